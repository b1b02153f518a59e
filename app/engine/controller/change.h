#pragma once
// What a controller notification may have changed, so that a screen refreshes only what it shows.

#include <QFlags>

namespace lumetra {

enum class Change : unsigned {
    document = 1u << 0,      // size, background, the layers or any field of a layer
    selectedLayer = 1u << 1, // which layer is selected
    selection = 1u << 2,     // the selection path
    tool = 1u << 3,          // tool, options, colours, crop rectangle, clone source
    busy = 1u << 4,          // a pixel operation started or ended
    clipboard = 1u << 5,     // the internal clip
    history = 1u << 6,       // undo and redo availability, modified, path
};
Q_DECLARE_FLAGS(Changes, Change)
Q_DECLARE_OPERATORS_FOR_FLAGS(Changes)

inline constexpr Changes allChanges = Change::document | Change::selectedLayer | Change::selection | Change::tool |
                                     Change::busy | Change::clipboard | Change::history;

// A recorded edit of the layers: what changed plus the new undo step.
inline constexpr Changes documentEdit = Change::document | Change::history;

} // namespace lumetra
