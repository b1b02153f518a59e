#pragma once
// Bringing a decoded picture into sRGB, whatever described its colours: an ICC profile or the
// coded colour description (primaries and transfer) of video-based formats.

#include <QByteArray>
#include <QColorSpace>
#include <QImage>

namespace lumetra {

// The picture converted to sRGB from `space`; unchanged when the space is invalid or sRGB already.
QImage convertedToSrgb(QImage image, const QColorSpace &space);
// The same from an ICC profile; a profile Qt cannot read leaves the picture as it is.
QImage convertedToSrgb(QImage image, const QByteArray &iccProfile);

// A colour space from chromaticities and a coded transfer characteristic (ITU-T H.273 numbering).
// Transfers Qt cannot express (PQ, HLG) are taken as sRGB's: the picture is shown, not tone mapped.
QColorSpace colourSpaceFromPrimaries(QPointF white, QPointF red, QPointF green, QPointF blue, int transfer);

} // namespace lumetra
