#pragma once
// Reading a whole file from disk without trusting what the path names: anything but a regular file
// (a device that never ends, a FIFO that blocks, a folder) is refused before it is opened, and no
// more than a given number of bytes is ever read.

#include "support/pixel_memory.h"

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace lumetra {

// A file that could not be read; what() is one line naming the path and the reason.
class FileReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// All bytes of the regular file at path (a symbolic link to one is followed), or FileReadError
// when it is something else, cannot be read or holds more than maxBytes.
QByteArray readRegularFile(const QString &path, qint64 maxBytes);

// The same, read into memory from the pixel pool (a big picture's file lands in memory the last
// one used instead of fresh pages): the bytes are valid only while `memory` lives, and no copy of
// them may outlive it.
QByteArray readRegularFile(const QString &path, qint64 maxBytes, PixelMemory &memory);

} // namespace lumetra
