#pragma once
// Undo and redo stacks of document copies. A copy has its own layer records but shares the
// immutable images, so a step costs a few small records whatever the picture sizes.

#include "models/document.h"

#include <deque>
#include <optional>

namespace lumetra {

class History {
public:
    static constexpr int kLimit = 40;

    // Records a new step: trims the oldest beyond the limit and forgets what was undone.
    void record(Document before);
    // Takes the newest step back, remembering current for redo; nullopt when there is none.
    std::optional<Document> undo(Document current);
    std::optional<Document> redo(Document current);
    void clear();

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    const std::deque<Document> &undoStack() const { return m_undo; }
    const std::deque<Document> &redoStack() const { return m_redo; }

private:
    std::deque<Document> m_undo; // oldest first
    std::deque<Document> m_redo; // most recently undone last
};

} // namespace lumetra
