// lumetra-cli wand IN X Y TOLERANCE OUT: the magic wand's outline of a picture placed at the
// document's top-left at scale 1, as an SVG path (OUT.svg) or filled without anti-aliasing with the
// non-zero rule into a grey mask (OUT.png).

#include "cli/cli_args.h"
#include "cli/cli_mask_png.h"
#include "cli/command.h"
#include "render/wand.h"
#include "files/atomic_write.h"

#include <QFileInfo>
#include <QPainter>
#include <cmath>

namespace lumetra::cli {

namespace {

const QString kUsage = QStringLiteral("IN X Y TOLERANCE OUT.svg|OUT.png");

QString coordinate(double v)
{
    const double whole = std::round(v);
    return std::abs(v - whole) < 1e-9 ? QString::number(qint64(whole)) : QString::number(v, 'f', 4);
}

QByteArray svgOf(const QPainterPath &path, int width, int height)
{
    QString d;
    // A lone move (a point outside the picture selects nothing) is no outline at all.
    for (int i = 0; !path.isEmpty() && i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        // A move after the first element starts another subpath, so the one before is closed here;
        // the last is closed after the loop. Two outlines give "M…L…ZM…L…Z". Elements other than
        // moves are written as straight lines.
        if (e.isMoveTo() && i > 0)
            d += QStringLiteral("Z");
        d += (e.isMoveTo() ? QStringLiteral("M") : QStringLiteral("L")) + coordinate(e.x) + QLatin1Char(' ') +
             coordinate(e.y);
    }
    if (!d.isEmpty())
        d += QStringLiteral("Z");
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">\n"
                          "<path fill-rule=\"nonzero\" d=\"%3\"/>\n</svg>\n")
        .arg(width)
        .arg(height)
        .arg(d)
        .toUtf8();
}

FillMask rasterise(const QPainterPath &path, int width, int height)
{
    QImage grey(width, height, QImage::Format_Grayscale8);
    // A new QImage holds uninitialised pixels, and the fill below touches only those inside the
    // outline.
    grey.fill(0);
    QPainterPath filled = path;
    // QPainterPath defaults to the odd-even rule; the copy takes the non-zero one so that the mask
    // agrees with the SVG's fill-rule.
    filled.setFillRule(Qt::WindingFill);
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&grey);
        painter.fillPath(filled, Qt::white);
    }
    FillMask mask(size_t(width) * size_t(height));
    // Rows are read by scan line because QImage pads them to four bytes, while the mask is packed:
    // at width 5 a row takes 8 bytes in the image and 5 in the mask.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            mask[size_t(y) * size_t(width) + size_t(x)] = grey.constScanLine(y)[x] ? 1 : 0;
    return mask;
}

int runWand(const QStringList &args)
{
    expectArguments(args, 5, kUsage);
    const double x = numberArgument(args[1], QStringLiteral("X"));
    const double y = numberArgument(args[2], QStringLiteral("Y"));
    const double tolerance = toleranceArgument(args[3]);
    const QString out = args[4];
    const QString extension = QFileInfo(out).suffix().toLower();
    // Checked before the picture is decoded; lower-casing lets .PNG through, and the final else
    // can then only mean png.
    if (extension != QLatin1String("svg") && extension != QLatin1String("png"))
        throw CliError(QStringLiteral("OUT must end in .svg or .png: %1").arg(out));
    const Image image = decodeArgument(args[0]);
    // The position given is the layer's centre: half the size puts the top-left at 0,0, so a 5 by
    // 4 picture is centred at 2.5, 2.
    const ImageLayer layer(1, image, QFileInfo(args[0]).completeBaseName(), {}, 1, image.width() / 2.0,
                           image.height() / 2.0);
    const QPainterPath outline = magicWand(layer, QPointF(x, y), tolerance);
    if (extension == QLatin1String("svg"))
        writeFileAtomically(out, svgOf(outline, image.width(), image.height()));
    else
        writeMaskPng(rasterise(outline, image.width(), image.height()), image.width(), image.height(), out);
    return 0;
}

const CommandRegistration registration({QStringLiteral("wand"), kUsage, runWand});

} // namespace

} // namespace lumetra::cli
