#pragma once
// The desktop's clipboard as the controller sees it: copies are offered to other programs, and a
// picture another program put there after our last copy is pasted in place of the internal clip.
// The editor page supplies it; the engine never touches the toolkit's clipboard itself.

#include "models/image.h"

#include <QSize>
#include <QString>
#include <stdexcept>

namespace lumetra {

// Another program's picture that cannot be pasted; what() is a sentence for the user, in the
// interface language.
class PasteRefusedError : public std::runtime_error {
public:
    explicit PasteRefusedError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// The refusal of a picture larger than the largest we open (the largest a project keeps).
PasteRefusedError pictureTooLargeToPaste(QSize size);

class SystemClipboard {
public:
    virtual ~SystemClipboard() = default;
    // Puts our copied pixels on the system clipboard, where they stand as ours.
    virtual void put(const Image &image) = 0;
    // True when the system clipboard holds a picture that is not our last copy.
    virtual bool hasForeignImage() const = 0;
    // That picture, or a null image when there is none. Throws PasteRefusedError when there is
    // one that cannot be read or is too large.
    virtual Image foreignImage() const = 0;
};

} // namespace lumetra
