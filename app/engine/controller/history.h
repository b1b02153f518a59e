#pragma once
// Undo and redo stacks of document copies. A copy has its own layer records; the pictures of its
// image layers are held apart (HeldImage), one record per picture whatever the number of steps
// that show it. A picture stays flat and shared while anyone else uses it; once only the history
// keeps it, a background worker cuts it into tiles in a store keyed by content, so a brush stroke
// costs the tiles it touched and a filter its compressed tiles. Recording never waits for the
// worker: pictures queue, each tiled against the one before it. Beyond the memory budget (less the
// pictures waiting) the oldest tiles go to a spill file. Undo and redo give back the same pixels,
// byte for byte.

#include "controller/step_name.h"
#include "history/held_image.h"
#include "history/kept_history.h"
#include "history/memory_budget.h"
#include "history/tile_store.h"
#include "models/document.h"

#include <QThreadPool>
#include <atomic>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace lumetra {

class History {
    struct Step {
        Document doc; // image layers without their pictures, which are in images
        std::vector<std::shared_ptr<HeldImage>> images; // by layer position; null for the others
        // Undo: the change made from doc. Redo: the change that gave doc.
        StepName name;
    };

public:
    static constexpr int kLimit = 40;

    // A stack as its users see it: its size and its steps as whole documents.
    class Stack {
    public:
        size_t size() const { return m_steps->size(); }
        bool empty() const { return m_steps->empty(); }
        // The step as a document with its pictures, rebuilt when they are only tiles.
        Document operator[](size_t i) const { return restored((*m_steps)[i]); }
        Document back() const { return restored(m_steps->back()); }
        // The name of the change the step stands for (reading no picture).
        const StepName &name(size_t i) const { return (*m_steps)[i].name; }

    private:
        friend class History;
        explicit Stack(const std::deque<Step> &steps) : m_steps(&steps) {}
        const std::deque<Step> *m_steps;
    };

    struct Memory {
        qint64 flatBytes = 0; // flat pictures only the history keeps (near steps, not yet tiled)
        int queuedPictures = 0; // waiting for the worker or being tiled
        qint64 referenceBytes = 0; // the picture tiled last, kept to tile the next one against
        TileStoreFigures tiles;
    };

    // budget: bytes of tiles kept in memory (see TileStore); opener: where spilled tiles go.
    explicit History(qint64 budget = defaultHistoryBudget(), TileStore::SpillOpener opener = {});
    ~History();
    History(const History &) = delete;
    History &operator=(const History &) = delete;

    // Records a new step, the document before the change of that name: trims the oldest beyond
    // the limit and forgets what was undone.
    void record(Document before, StepName name);
    // Takes count steps back in one go, remembering current and the steps passed for redo;
    // nullopt when there are fewer. Only the step reached is rebuilt: the others move across as
    // they are. A step whose pictures cannot be rebuilt throws (TileReadError, bad_alloc) and
    // nothing changes.
    std::optional<Document> undo(Document current, size_t count = 1);
    std::optional<Document> redo(Document current, size_t count = 1);
    void clear();

    // The steps as they are now, for a file to keep (see KeptHistory). Cheap; the UI thread's.
    KeptHistory kept() const;
    // Replaces every step with steps read back, their tiles in tileStore(); the oldest beyond the
    // limit are dropped.
    void adopt(KeptHistory steps);
    // Where pictures read back for adopt keep their tiles; thread-safe.
    std::shared_ptr<TileStore> tileStore() const { return m_store; }

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    Stack undoStack() const { return Stack(m_undo); }
    Stack redoStack() const { return Stack(m_redo); }

    // Queues for tiling the pictures that only the history keeps. Cheap: the controller calls it
    // after every change.
    void compact();
    // Waits for the queued tiling (tests and benchmarks measure after it).
    void settle();
    void setBudget(qint64 bytes);
    // Off: every picture stays a flat shared copy, as before tiles existed (for comparisons).
    void setTiling(bool on) { m_tiling = on; }
    Memory memory() const;

private:
    Step hold(Document doc, StepName name);
    // Moves count steps from one stack to the other, as count single moves would, and gives the
    // document reached.
    std::optional<Document> travel(std::deque<Step> &from, std::deque<Step> &to, Document current, size_t count);
    static Document restored(const Step &step);
    // Keeps the pictures just restored known, so recording them again finds their tiles.
    void remember(const Step &step);
    void queueConversion(const std::shared_ptr<HeldImage> &held);

    std::deque<Step> m_undo; // oldest first
    std::deque<Step> m_redo; // most recently undone last
    std::vector<std::shared_ptr<HeldImage>> m_current; // pictures of the last restored step
    std::unordered_map<qint64, std::weak_ptr<HeldImage>> m_byKey; // by the flat picture's identity
    std::shared_ptr<TileStore> m_store;
    quint64 m_stamp = 0;
    bool m_tiling = true;
    // What the worker has to do. Shared with its jobs; the reference is the worker's alone.
    struct Queue {
        std::atomic<int> pictures = 0;
        std::atomic<qint64> bytes = 0;
        std::atomic<qint64> referenceBytes = 0;
        TilingReference reference;
    };
    std::shared_ptr<Queue> m_queue = std::make_shared<Queue>();
    QThreadPool m_worker;
};

} // namespace lumetra
