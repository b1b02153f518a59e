/*
 * Converts a picture's pixels to sRGB from a QColorSpace, which is built either from an ICC
 * profile or from chromaticities with a coded transfer.
 */
#include "codecs/colour_to_srgb.h"

namespace lumetra {

QImage convertedToSrgb(QImage image, const QColorSpace &space)
{
    if (image.isNull() || !space.isValid() || space == QColorSpace::SRgb)
        return image;
    // Only labels the pixels, replacing any space the image already carried; the conversion that
    // follows takes this label as its source and changes the values.
    image.setColorSpace(space);
    image.convertToColorSpace(QColorSpace::SRgb);
    return image;
}

QImage convertedToSrgb(QImage image, const QByteArray &iccProfile)
{
    if (iccProfile.isEmpty())
        return image;
    return convertedToSrgb(std::move(image), QColorSpace::fromIccProfile(iccProfile));
}

QColorSpace colourSpaceFromPrimaries(QPointF white, QPointF red, QPointF green, QPointF blue, int transfer)
{
    switch (transfer) {
    case 8: // linear
        return QColorSpace(white, red, green, blue, QColorSpace::TransferFunction::Linear);
    case 4: // gamma 2.2
        return QColorSpace(white, red, green, blue, QColorSpace::TransferFunction::Gamma, 2.2f);
    case 5: // gamma 2.8
        return QColorSpace(white, red, green, blue, QColorSpace::TransferFunction::Gamma, 2.8f);
    // An unknown code does not fail: 99, like 1, keeps the given primaries and gets sRGB's curve.
    default: // sRGB, the BT.709 family and what Qt cannot express
        return QColorSpace(white, red, green, blue, QColorSpace::TransferFunction::SRgb);
    }
}

} // namespace lumetra
