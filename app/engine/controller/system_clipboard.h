#pragma once
// The desktop's clipboard as the controller sees it: copies are offered to other programs, and a
// picture another program put there after our last copy is pasted in place of the internal clip.
// The editor page supplies it; the engine never touches the toolkit's clipboard itself.

#include "models/image.h"

namespace lumetra {

class SystemClipboard {
public:
    virtual ~SystemClipboard() = default;
    // Puts our copied pixels on the system clipboard, where they stand as ours.
    virtual void put(const Image &image) = 0;
    // True when the system clipboard holds a picture that is not our last copy.
    virtual bool hasForeignImage() const = 0;
    // That picture, or a null image when there is none (or it cannot be read).
    virtual Image foreignImage() const = 0;
};

} // namespace lumetra
