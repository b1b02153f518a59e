#pragma once
// A rendering that cannot be done: the document or one of its layers needs more pixels than can be
// held. what() names what failed and why, in one line. A failed rendering is never an empty image.

#include <QString>
#include <stdexcept>

namespace lumetra {

class RenderError : public std::runtime_error {
public:
    explicit RenderError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// The largest buffer the renderer makes, in pixels: a 16384 × 16384 picture (1 GiB).
inline constexpr qint64 kMaxRenderPixels = qint64(16384) * 16384;

} // namespace lumetra
