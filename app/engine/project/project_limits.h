#pragma once
// What a project file may hold. The reader refuses more (each layer costs a decode and a render,
// each pixel memory); the writer refuses to write what the reader would refuse, so a saved
// project always opens again. Both ask the same questions here.

#include "codecs/image_decoder.h"

#include <QSize>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace lumetra {

constexpr int kMaxProjectLayers = 4000;
// No zip without zip64 is larger.
constexpr qint64 kMaxProjectFileBytes = qint64(0xFFFFFFFF);
// Pixels of all the layer pictures we decode together: four of the largest picture we open.
constexpr qint64 kMaxProjectPixels = qint64(4) * kMaxImageSide * kMaxImageSide;
// Bytes the layer pictures may inflate to together: those pixels as PNG at 4 bytes each, with
// room for the format's own overhead.
constexpr qint64 kMaxProjectInflatedBytes = kMaxProjectPixels * 4 + kMaxProjectPixels / 16 + 64 * 1024 * 1024;
// Entries of the archive: up to two pictures a layer and the fixed ones.
constexpr int kMaxProjectEntries = 2 * kMaxProjectLayers + 16;

// Why a layer picture of this size cannot be kept in a project, or nothing when it can.
inline std::optional<QString> projectPictureProblem(QSize size)
{
    if (size.width() <= kMaxImageSide && size.height() <= kMaxImageSide)
        return std::nullopt;
    return QStringLiteral("the picture is too large (%1 × %2; at most %3 × %3)")
        .arg(size.width())
        .arg(size.height())
        .arg(kMaxImageSide);
}

inline QString projectPixelsProblem()
{
    return QStringLiteral("the layers hold more than %1 pixels together").arg(kMaxProjectPixels);
}

} // namespace lumetra
