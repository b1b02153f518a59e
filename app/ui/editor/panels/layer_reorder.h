#pragma once
// The arithmetic between the layer list (top-most first) and the layer stack (bottom first).

#include <optional>
#include <utility>

namespace lumetra {

// The stack index shown by the list row at position row, with count layers.
inline int stackIndexOfRow(int row, int count) { return count - 1 - row; }

// A row dragged from position oldRow to newRow, where newRow counts the dragged row as still
// present (moving down, it is one past the final place): the reorder (from, to) in stack indices,
// to being the final one. Nothing when the row would land where it was.
inline std::optional<std::pair<int, int>> stackMoveOfDrag(int oldRow, int newRow, int count)
{
    const int from = count - 1 - oldRow;
    const int to = count - 1 - newRow + (oldRow < newRow ? 1 : 0);
    if (from == to)
        return std::nullopt;
    return std::pair{from, to};
}

} // namespace lumetra
