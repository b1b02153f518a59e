/*
 * Picks a size that fits, then lets the renderer paint in document coordinates through a scaled
 * painter.
 */
#include "project/project_preview.h"

#include "render/render_error.h"
#include "render/renderer.h"

#include <QPainter>

namespace lumetra {

Image renderPreview(const Document &document, int maxSide)
{
    const QSize side = document.docSize.toSize().scaled(maxSide, maxSide, Qt::KeepAspectRatio);
    // A 4000 × 10 document at 256 scales to 256 × 0, which becomes 256 × 1.
    const QSize size = side.boundedTo(document.docSize.toSize()).expandedTo(QSize(1, 1));
    QImage pixels = Image::newPixels(size.width(), size.height());
    if (pixels.isNull())
        throw RenderError(QStringLiteral("no memory for the project's preview"));
    QPainter p(&pixels);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Each axis has its own factor, since whole pixels can't keep the exact proportions.
    p.scale(size.width() / document.docSize.width(), size.height() / document.docSize.height());
    paintDocument(p, document.background, document.layers, document.docSize);
    p.end();
    return Image(pixels);
}

} // namespace lumetra
