#include "controller/history.h"

#include "history/spill_file.h"

#include <QDir>
#include <algorithm>
#include <mutex>

namespace lumetra {

namespace {
// The picture tiled last stays as the next one's reference while nothing waits only when it takes
// at most this share of the budget.
constexpr qint64 kReferenceShare = 8;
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

History::Step History::hold(Document doc, StepName name)
{
    Step step{std::move(doc), {}, std::move(name)};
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

void History::record(Document before, StepName name)
{
    m_undo.push_back(hold(std::move(before), std::move(name)));
    while (m_undo.size() > size_t(kLimit))
        m_undo.pop_front();
    m_redo.clear();
    // No compact here: the pictures of a new step are still the document's, and a checkpoint must
    // never wait for the worker. The change that follows lets them go and its notice compacts.
}

std::optional<Document> History::undo(Document current, size_t count)
{
    return travel(m_undo, m_redo, std::move(current), count);
}

std::optional<Document> History::redo(Document current, size_t count)
{
    // No trimming on redo: it only returns what undo took.
    return travel(m_redo, m_undo, std::move(current), count);
}

std::optional<Document> History::travel(std::deque<Step> &from, std::deque<Step> &to, Document current, size_t count)
{
    if (count == 0 || from.size() < count)
        return std::nullopt;
    const size_t target = from.size() - count;
    Document reached = restored(from[target]); // first: when it cannot be rebuilt nothing changes
    // A step's name belongs to the change between two documents: each document crossing over
    // takes the name of the change that now leads to it from the other side.
    to.push_back(hold(std::move(current), from.back().name));
    for (size_t i = from.size() - 1; i > target; --i) {
        Step crossing = std::move(from[i]);
        crossing.name = from[i - 1].name;
        to.push_back(std::move(crossing));
    }
    remember(from[target]);
    from.erase(from.begin() + std::ptrdiff_t(target), from.end());
    compact();
    return reached;
}

void History::clear()
{
    m_worker.clear();
    m_worker.waitForDone(); // what was queued no longer counts
    m_queue->pictures = 0;
    m_queue->bytes = 0;
    m_queue->reference = TilingReference();
    m_queue->referenceBytes = 0;
    m_undo.clear();
    m_redo.clear();
    m_current.clear();
    m_byKey.clear();
}

KeptHistory History::kept() const
{
    auto keep = [](const Step &step) {
        KeptStep kept{step.doc.copy(), step.images, step.name};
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
        m_undo.push_back({std::move(steps.undo[i].doc), std::move(steps.undo[i].images),
                          steps.undo[i].name.value_or(steps::unnamed())});
    for (KeptStep &step : steps.redo)
        m_redo.push_back({std::move(step.doc), std::move(step.images), step.name.value_or(steps::unnamed())});
}

void History::queueConversion(const std::shared_ptr<HeldImage> &held)
{
    // Never waits: the UI thread queues and goes on. Pictures are tiled oldest first, each against
    // the one tiled before it, so a stroke costs the worker its area and the queue stays short;
    // while pictures wait, the store spills tiles to leave room for them within the budget.
    const qint64 bytes = held->flatBytesHeldAlone();
    ++m_queue->pictures;
    m_queue->bytes += bytes;
    m_worker.start([held, bytes, store = m_store, queue = m_queue] {
        held->convert(store, queue->reference);
        queue->bytes -= bytes;
        store->spillOverBudget(queue->bytes);
        // Kept while nothing waits when it is small beside the budget, so that the first stroke
        // after a pause is tiled by its area too; a huge picture is let go at once.
        const qint64 kept = queue->reference.flat.isNull() ? 0 : qint64(queue->reference.flat.qimage().sizeInBytes());
        const qint64 budget = store->budget();
        if (--queue->pictures == 0 && budget > 0 && kept > budget / kReferenceShare)
            queue->reference = TilingReference();
        queue->referenceBytes = queue->reference.flat.isNull() ? 0 : kept;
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
    memory.queuedPictures = m_queue->pictures;
    memory.referenceBytes = m_queue->referenceBytes;
    memory.tiles = m_store->figures();
    return memory;
}

} // namespace lumetra
