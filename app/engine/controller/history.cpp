#include "controller/history.h"

#include "history/spill_file.h"

#include <QDir>
#include <algorithm>
#include <mutex>

namespace lumetra {

namespace {
constexpr int kMaxQueued = 2;
} // namespace

History::History(qint64 budget, TileStore::SpillOpener opener)
    : m_store(std::make_shared<TileStore>(budget, std::move(opener)))
{
    // One worker: tiling is background work and the UI keeps the other cores.
    m_worker.setMaxThreadCount(1);
    // Spill files left by a run that crashed are removed when the next run starts.
    static std::once_flag cleaned;
    std::call_once(cleaned, [] { removeStaleSpillFiles(QDir::tempPath()); });
}

History::~History()
{
    m_worker.clear();
    m_worker.waitForDone();
}

History::Step History::hold(Document doc)
{
    Step step{std::move(doc), {}};
    if (!m_tiling)
        return step;
    ++m_stamp;
    step.images.resize(step.doc.layers.size());
    for (size_t i = 0; i < step.doc.layers.size(); ++i) {
        ImageLayer *layer = step.doc.layers[i]->asImage();
        if (!layer || layer->image.isNull())
            continue;
        const qint64 key = layer->image.qimage().cacheKey();
        std::shared_ptr<HeldImage> held;
        if (auto it = m_byKey.find(key); it != m_byKey.end()) {
            held = it->second.lock();
            if (held && held->flatKey() != key)
                held.reset();
        }
        if (!held) {
            held = std::make_shared<HeldImage>(layer->image, m_stamp);
            m_byKey[key] = held;
        }
        step.images[i] = std::move(held);
        layer->image = Image(); // from now on only the held record keeps the pixels alive
    }
    return step;
}

Document History::restored(const Step &step)
{
    Document doc = step.doc.copy();
    for (size_t i = 0; i < step.images.size(); ++i)
        if (step.images[i])
            doc.layers[i]->asImage()->image = step.images[i]->flat();
    return doc;
}

void History::remember(const Step &step)
{
    m_current.clear();
    for (const auto &held : step.images)
        if (held) {
            m_current.push_back(held);
            m_byKey[held->flatKey()] = held; // a rebuilt picture has a new identity
        }
}

void History::record(Document before)
{
    m_undo.push_back(hold(std::move(before)));
    while (m_undo.size() > size_t(kLimit))
        m_undo.pop_front();
    m_redo.clear();
    // No compact here: the pictures of a new step are still the document's, and a checkpoint must
    // never wait for the worker. The change that follows lets them go and its notice compacts.
}

std::optional<Document> History::undo(Document current)
{
    if (m_undo.empty())
        return std::nullopt;
    Document step = restored(m_undo.back()); // first: when it cannot be rebuilt nothing changes
    m_redo.push_back(hold(std::move(current)));
    remember(m_undo.back());
    m_undo.pop_back();
    compact();
    return step;
}

std::optional<Document> History::redo(Document current)
{
    if (m_redo.empty())
        return std::nullopt;
    Document step = restored(m_redo.back());
    m_undo.push_back(hold(std::move(current))); // no trimming on redo: it only returns what undo took
    remember(m_redo.back());
    m_redo.pop_back();
    compact();
    return step;
}

void History::clear()
{
    m_worker.clear();
    m_worker.waitForDone(); // what was queued no longer counts
    *m_queued = 0;
    m_undo.clear();
    m_redo.clear();
    m_current.clear();
    m_byKey.clear();
}

KeptHistory History::kept() const
{
    auto keep = [](const Step &step) {
        KeptStep kept{step.doc.copy(), step.images, std::nullopt};
        kept.images.resize(kept.doc.layers.size());
        // Without tiling the pictures are still in the layers: held here for the file alone.
        for (size_t i = 0; i < kept.doc.layers.size(); ++i)
            if (ImageLayer *layer = kept.doc.layers[i]->asImage(); layer && !layer->image.isNull()) {
                if (!kept.images[i])
                    kept.images[i] = std::make_shared<HeldImage>(layer->image, 0);
                layer->image = Image();
            }
        return kept;
    };
    KeptHistory steps;
    for (const Step &step : m_undo)
        steps.undo.push_back(keep(step));
    for (const Step &step : m_redo)
        steps.redo.push_back(keep(step));
    return steps;
}

void History::adopt(KeptHistory steps)
{
    clear();
    const size_t skipped = steps.undo.size() > size_t(kLimit) ? steps.undo.size() - size_t(kLimit) : 0;
    for (size_t i = skipped; i < steps.undo.size(); ++i)
        m_undo.push_back({std::move(steps.undo[i].doc), std::move(steps.undo[i].images)});
    for (KeptStep &step : steps.redo)
        m_redo.push_back({std::move(step.doc), std::move(step.images)});
}

void History::queueConversion(const std::shared_ptr<HeldImage> &held)
{
    // Pictures waiting to be tiled are whole copies: when changes come faster than the worker
    // tiles them, wait for it rather than pile them up.
    if (m_queued->load() >= kMaxQueued)
        m_worker.waitForDone();
    ++*m_queued;
    m_worker.start([held, store = m_store, queued = m_queued] {
        held->convert(store);
        store->spillOverBudget();
        --*queued;
    });
}

void History::compact()
{
    if (!m_tiling)
        return;
    // The step just undone stays flat: redoing it at once is the likeliest next command.
    const Step *near = m_redo.empty() ? nullptr : &m_redo.back();
    auto isNear = [&](const std::shared_ptr<HeldImage> &held) {
        return near && std::find(near->images.begin(), near->images.end(), held) != near->images.end();
    };
    for (const std::deque<Step> *stack : {&m_undo, &m_redo})
        for (const Step &step : *stack)
            for (const auto &held : step.images) {
                if (!held || isNear(held))
                    continue;
                held->dropFlatIfTiled();
                if (held->claimConversion())
                    queueConversion(held);
            }
    if (m_byKey.size() > 64 + 4 * (m_undo.size() + m_redo.size()))
        std::erase_if(m_byKey, [](const auto &entry) { return entry.second.expired(); });
}

void History::settle()
{
    compact();
    m_worker.waitForDone();
}

void History::setBudget(qint64 bytes)
{
    m_store->setBudget(bytes);
    m_worker.start([store = m_store] { store->spillOverBudget(); });
}

History::Memory History::memory() const
{
    Memory memory;
    std::vector<const HeldImage *> seen;
    for (const std::deque<Step> *stack : {&m_undo, &m_redo})
        for (const Step &step : *stack)
            for (const auto &held : step.images)
                if (held && std::find(seen.begin(), seen.end(), held.get()) == seen.end()) {
                    seen.push_back(held.get());
                    memory.flatBytes += held->flatBytesHeldAlone();
                }
    memory.tiles = m_store->figures();
    return memory;
}

} // namespace lumetra
