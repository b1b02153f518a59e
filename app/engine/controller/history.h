#pragma once
// Undo and redo stacks of document snapshots. A snapshot copies the layer records but shares the
// immutable images, so a step costs a few small records whatever the picture sizes.

#include "models/color.h"
#include "models/layers.h"

#include <QPainterPath>
#include <QSizeF>
#include <deque>
#include <optional>

namespace lumetra {

// The recorded part of the document; immutable once made.
struct Snapshot {
    QSizeF docSize;
    OptColor background;
    LayerList layers; // exact copies, owned by the snapshot alone
    std::optional<int> selectedId;
    std::optional<QPainterPath> selection;

    // Same values, layers compared field by field and images by identity.
    bool sameAs(const Snapshot &other) const;
};

class History {
public:
    static constexpr int kLimit = 40;

    // Records a new step: trims the oldest beyond the limit and forgets what was undone.
    void record(Snapshot before);
    // Takes the newest step back, remembering current for redo; nullopt when there is none.
    std::optional<Snapshot> undo(Snapshot current);
    std::optional<Snapshot> redo(Snapshot current);
    void clear();

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    const std::deque<Snapshot> &undoStack() const { return m_undo; }
    const std::deque<Snapshot> &redoStack() const { return m_redo; }

private:
    std::deque<Snapshot> m_undo; // oldest first
    std::deque<Snapshot> m_redo; // most recently undone last
};

} // namespace lumetra
