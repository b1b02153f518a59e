/*
 * Lays the files out in one row at a fixed pitch and paints the entries that overlap the viewport,
 * asking the loader for each thumbnail as it paints. The hidden horizontal scroll bar holds the
 * offset: the animation and the wheel set it, and painting and hit testing read it back. A
 * finished decode repaints its entry, and a move of the bar drops requests for entries that left
 * the view. updateRange() must follow a change of file count or width.
 */
#include "ui/viewer/thumbnail_strip.h"

#include "ui/viewer/viewer_glyphs.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>

namespace lumetra {

ThumbnailStrip::ThumbnailStrip(ThumbnailLoader::Decoder decoder, QColor accent, QWidget *parent)
    : QAbstractScrollArea(parent), m_loader(std::move(decoder)), m_accent(accent)
{
    setFixedHeight(kHeight);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("background: transparent;"));
    m_scroll.setTargetObject(horizontalScrollBar());
    m_scroll.setPropertyName("value");
    m_scroll.setDuration(200);
    m_scroll.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_loader, &ThumbnailLoader::ready, this, [this](const QString &path) {
        // The list may have changed since the request; a path no longer in it gives -1 and
        // repaints nothing.
        const int i = m_files.indexOf(path);
        if (i >= 0)
            viewport()->update(entryRect(i).toAlignedRect().adjusted(-3, -3, 3, 3));
    });
}

void ThumbnailStrip::setFiles(const QStringList &files, int current)
{
    m_files = files;
    m_current = current;
    updateRange();
    viewport()->update();
}

void ThumbnailStrip::setCurrent(int current)
{
    m_current = current;
    viewport()->update();
}

void ThumbnailStrip::setAccent(const QColor &accent)
{
    m_accent = accent;
    viewport()->update();
}

void ThumbnailStrip::scrollToCurrent()
{
    QScrollBar *bar = horizontalScrollBar();
    // Entry 10 gives 920 - 300 = 620, entry 2 gives -116 and so 0. updateRange() keeps the maximum
    // at 0 or more, as clamp needs its bounds in order.
    const int target = std::clamp(m_current * kPitch - 300, 0, bar->maximum());
    m_scroll.stop();
    m_scroll.setStartValue(bar->value());
    m_scroll.setEndValue(target);
    m_scroll.start();
}

void ThumbnailStrip::updateRange()
{
    // The last entry has no gap after it: 10 files take 12 + 920 - 6 = 926 pixels, so an 800 pixel
    // viewport scrolls from 0 to 126.
    const int content = kPadding * 2 + int(m_files.size()) * kPitch - (m_files.isEmpty() ? 0 : kPitch - kEntryWidth);
    horizontalScrollBar()->setRange(0, std::max(0, content - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(kPitch / 2);
}

QRectF ThumbnailStrip::entryRect(int index) const
{
    return QRectF(kPadding + index * kPitch - horizontalScrollBar()->value(), kPadding, kEntryWidth,
                  viewport()->height() - 2 * kPadding);
}

void ThumbnailStrip::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateRange();
}

void ThumbnailStrip::scrollContentsBy(int, int)
{
    dropOffscreenRequests();
    viewport()->update();
}

void ThumbnailStrip::dropOffscreenRequests()
{
    QSet<QString> visible;
    const int offset = horizontalScrollBar()->value();
    // At offset 190, (190 - 6) / 92 is 2, and entry 2 starts exactly there. paintEvent() uses the
    // same bounds; they must agree, or requests for painted entries would be dropped.
    const int first = std::max(0, (offset - kPadding) / kPitch);
    const int last = std::min(int(m_files.size()) - 1, (offset + viewport()->width()) / kPitch);
    for (int i = first; i <= last; ++i)
        visible.insert(m_files[i]);
    m_loader.keepOnly(visible);
}

void ThumbnailStrip::paintEvent(QPaintEvent *)
{
    // Set before the requests below, which carry it to the decoder: 86 × 72 at a ratio of 1.5 is
    // 129 × 108.
    m_loader.setCell((QSizeF(kEntryWidth, viewport()->height() - 2 * kPadding) * viewport()->devicePixelRatioF()).toSize());
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const int offset = horizontalScrollBar()->value();
    const int first = std::max(0, (offset - kPadding) / kPitch);
    const int last = std::min(int(m_files.size()) - 1, (offset + viewport()->width()) / kPitch);
    for (int i = first; i <= last; ++i) {
        const QRectF box = entryRect(i);
        QPainterPath rounded;
        rounded.addRoundedRect(box, 6, 6);
        bool failed = false;
        const QImage thumb = m_loader.thumbnail(m_files[i], &failed);
        p.fillPath(rounded, QColor(255, 255, 255, 14));
        if (!thumb.isNull()) {
            // Cropped to fill the entry.
            const QSizeF fill = QSizeF(thumb.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
            // The centred part of the thumbnail with the entry's proportions: 160 × 120 in an 86 ×
            // 72 box fills 96 × 72, so the source is 143.3 wide from x = 8.3, at full height.
            const QRectF source((thumb.width() - box.width() * thumb.width() / fill.width()) / 2,
                                (thumb.height() - box.height() * thumb.height() / fill.height()) / 2,
                                box.width() * thumb.width() / fill.width(), box.height() * thumb.height() / fill.height());
            p.save();
            p.setClipPath(rounded);
            p.drawImage(box, thumb, source);
            p.restore();
        } else if (failed) {
            drawGlyph(p, QRectF(box.center() - QPointF(14, 14), QSizeF(28, 28)), ViewerGlyph::brokenImage,
                      QColor(255, 255, 255, 120));
        }
        if (i == m_current) {
            p.setPen(QPen(m_accent, 2.5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(box.adjusted(1.25, 1.25, -1.25, -1.25), 6, 6);
        }
    }
}

void ThumbnailStrip::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Position in the content, past the left padding: 190 is 2 × 92 + 6 and picks entry 2, while
    // 180 is 92 + 88, in the gap after entry 1, and picks none.
    const double x = event->position().x() + horizontalScrollBar()->value() - kPadding;
    if (x < 0)
        return;
    const int index = int(x) / kPitch;
    if (index < m_files.size() && int(x) % kPitch < kEntryWidth)
        emit picked(index);
}

void ThumbnailStrip::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    // A vertical wheel scrolls the row too, unless there is horizontal movement. The bar clamps
    // the value.
    const int step = delta.x() != 0 ? delta.x() : delta.y();
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - step);
    event->accept();
}

} // namespace lumetra
