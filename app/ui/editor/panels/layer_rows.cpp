/*
 * Draws one 48-pixel row per layer and turns mouse input into controller calls. The widget keeps
 * no copy of the layers: painting and hit tests read the controller's document, and list rows are
 * mapped to stack indices, which run the other way. Once the document has changed, refresh must
 * run so that the height and the selection fade follow. A thumbnail missing from the cache is
 * requested while painting, and the cache's ready signal brings the repaint that draws it. Press,
 * move and release share the pressed row and the drag flag, so that one release means either a
 * drop or a click.
 */
#include "ui/editor/panels/layer_rows.h"

#include "ui/editor/panels/ink_backdrop.h"
#include "ui/editor/panels/layer_reorder.h"
#include "ui/editor/panels/layer_thumbnail.h"
#include "ui/editor/panels/preview_cache.h"
#include "ui/theme/editor_icons.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace lumetra {

namespace {
// The top byte is alpha, 0x44 or about 27 %, which the fade scales down: at half strength the row
// gets about 13 %.
constexpr QRgb kSelectedBackground = 0x448A3FFC;
constexpr int kPadding = 10;
constexpr int kEyeSize = 32;
} // namespace

LayerRows::LayerRows(EditorController &controller, PreviewCache &thumbnails, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_thumbnails(thumbnails), m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("layer-rows"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_animation->setDuration(200);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_fade = value.toDouble();
        update();
    });
    // A finished thumbnail repaints all the rows, since the signal is not matched to the row that
    // asked for it.
    connect(&m_thumbnails, &PreviewCache::ready, this, qOverload<>(&QWidget::update));
    // Taken here so that the first refresh sees no change and shows the selection at full strength
    // instead of fading it in.
    m_selected = m_controller.doc.selectedId;
}

QSize LayerRows::sizeHint() const { return {240, rowCount() * kRowHeight}; }

void LayerRows::refresh()
{
    if (m_controller.doc.selectedId != m_selected) {
        m_previous = m_selected;
        m_selected = m_controller.doc.selectedId;
        // With 0 set at once, no paint can show the new row at the strength left over from the
        // last fade.
        m_fade = 0;
        // Starting an animation that is still running does nothing, so a second selection within
        // 200 ms needs the stop to fade from the beginning.
        m_animation->stop();
        m_animation->start();
    }
    setFixedHeight(rowCount() * kRowHeight);
    update();
}

LayerPtr LayerRows::layerAtRow(int row) const
{
    // A row of -1 maps to the index rowCount(), which the range test turns into null, so callers
    // may pass the result of rowAt unchecked.
    const int index = stackIndexOfRow(row, rowCount());
    return index >= 0 && index < rowCount() ? m_controller.doc.layers[size_t(index)] : nullptr;
}

QRect LayerRows::rowRect(int row) const { return QRect(0, row * kRowHeight, width(), kRowHeight); }

QRect LayerRows::eyeRect(int row) const
{
    const QRect r = rowRect(row);
    // QRect::right() is the last pixel inside, hence the + 1: in a row 240 wide the button spans
    // 198 to 229 and leaves 10 pixels free.
    return QRect(r.right() - kPadding - kEyeSize + 1, r.top() + (kRowHeight - kEyeSize) / 2, kEyeSize, kEyeSize);
}

int LayerRows::rowAt(int y) const
{
    const int row = y / kRowHeight;
    // Integer division rounds towards zero, so y = -10 would give row 0 without the test on y.
    return y >= 0 && row < rowCount() ? row : -1;
}

int LayerRows::insertionAt(int y) const
{
    // Half a row is added to find the nearest gap between rows: y = 23 gives 0, y = 24 gives 1.
    // The clamp lets a drop above or below the list land at its end.
    return std::clamp((y + kRowHeight / 2) / kRowHeight, 0, rowCount());
}

double LayerRows::selectionStrength(int row) const
{
    // The two strengths add up to 1 during a fade, and the previous row stays at 0 afterwards.
    // With no layer selected the empty optional equals no id, so the old row just fades out.
    const LayerPtr layer = layerAtRow(row);
    if (!layer)
        return 0;
    if (m_selected == layer->id)
        return m_fade;
    if (m_previous == layer->id)
        return 1 - m_fade;
    return 0;
}

void LayerRows::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int n = rowCount();
    for (int row = 0; row < n; ++row) {
        // The dragged row leaves its slot blank here and is drawn last, over the others.
        if (m_dragging && row == m_pressedRow)
            continue;
        paintRow(painter, *layerAtRow(row), rowRect(row), selectionStrength(row));
    }
    // The row is checked against the current count because layers may have gone since the press.
    if (m_dragging && m_pressedRow >= 0 && m_pressedRow < n) {
        // The place it would land, then the dragged row under the pointer.
        const int y = insertionAt(m_dragY) * kRowHeight;
        painter.fillRect(QRect(kPadding, y - 1, width() - 2 * kPadding, 2), toQColor(currentTheme().colors.primary));
        QRect floating = rowRect(m_pressedRow);
        floating.moveTop(m_dragY - kRowHeight / 2);
        QColor shade = toQColor(currentAccent().panel);
        painter.fillRect(floating, shade);
        paintRow(painter, *layerAtRow(m_pressedRow), floating, selectionStrength(m_pressedRow));
    }
}

void LayerRows::paintRow(QPainter &painter, const Layer &layer, const QRect &row, double selection)
{
    if (selection > 0) {
        // fromRgba keeps the alpha byte, which QColor's own QRgb constructor would ignore.
        QColor background = QColor::fromRgba(kSelectedBackground);
        background.setAlphaF(float(background.alphaF() * selection));
        painter.fillRect(row, background);
    }
    const Accent &accent = currentAccent();
    const QRectF thumb(row.left() + kPadding, row.top() + (kRowHeight - kThumbSize.height()) / 2.0, kThumbSize.width(),
                       kThumbSize.height());
    paintThumb(painter, layer, thumb);

    const QRect eye(row.right() - kPadding - kEyeSize + 1, row.top() + (kRowHeight - kEyeSize) / 2, kEyeSize, kEyeSize);
    paintEditorIcon(painter, eye, layer.visible ? EditorIcon::eye : EditorIcon::eyeOff,
                    toQColor(layer.visible ? accent.text : accent.faint), 20);

    QFont font = this->font();
    if (const TextLayer *text = layer.asText()) {
        font = QFont(text->font);
        font.setPixelSize(17);
    } else {
        font.setPixelSize(13);
    }
    painter.setFont(font);
    painter.setPen(toQColor(accent.text));
    // The text starts 12 pixels after the thumbnail and stops 6 before the eye: 62 to 192 in a row
    // 240 wide.
    const QRect title(int(thumb.right()) + 12, row.top(), eye.left() - int(thumb.right()) - 18, kRowHeight);
    // A name read from a file may hold line breaks: the row shows it on its one line.
    QString name = layer.name;
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(name, Qt::ElideRight, title.width()));
}

void LayerRows::paintThumb(QPainter &painter, const Layer &layer, const QRectF &box)
{
    const Accent &accent = currentAccent();
    painter.save();
    QPainterPath rounded;
    rounded.addRoundedRect(box, 4, 4);
    const TextLayer *text = layer.asText();
    // The alpha is forced to opaque for both the tile and the letters, so a text layer with a
    // clear fill still shows its sample.
    painter.fillPath(rounded, toQColor(text ? tileBehind(text->color | 0xFF000000u) : accent.tile));
    painter.setClipPath(rounded);
    if (const ImageLayer *image = layer.asImage(); image && !image->image.isNull()) {
        // Sized in device pixels, 80 × 64 at a ratio of 2, and part of the key, so a move to
        // another screen asks for a sharper picture.
        const QSize pixels = (QSizeF(kThumbSize) * devicePixelRatioF()).toSize();
        if (const QImage *found = m_thumbnails.find(thumbnailKey(image->image, pixels)))
            painter.drawImage(box, *found);
        else {
            // The job holds its own copy of the image, as the layer may be changed or deleted
            // before it runs.
            const Image source = image->image;
            m_thumbnails.request(thumbnailKey(source, pixels), [source, pixels] { return layerThumbnail(source, pixels); });
        }
    } else if (text) {
        QFont font(text->font);
        font.setPixelSize(16);
        painter.setFont(font);
        painter.setPen(toQColor(text->color | 0xFF000000u));
        painter.drawText(box, Qt::AlignCenter, QStringLiteral("Aa"));
    }
    // The clip ends before the border is drawn, or it would cut into the line. The half-pixel
    // inset below centres the 1-pixel pen on whole pixels.
    painter.setClipping(false);
    painter.setPen(QPen(toQColor(accent.line), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter.restore();
}

void LayerRows::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressedRow = rowAt(event->position().toPoint().y());
    m_pressPoint = event->position().toPoint();
    m_dragging = false;
}

void LayerRows::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressedRow < 0 || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint point = event->position().toPoint();
    // Until the pointer has travelled the system's drag distance, a shaky click stays a click.
    // Once begun, a drag stays one even if the pointer comes back.
    if (!m_dragging && (point - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    m_dragging = true;
    m_dragY = point.y();
    update();
}

void LayerRows::mouseReleaseEvent(QMouseEvent *event)
{
    // A right click while the left button holds a row is ignored, so the menu cannot open in the
    // middle of a drag.
    if (event->button() == Qt::RightButton && m_pressedRow < 0) {
        if (const LayerPtr layer = layerAtRow(rowAt(event->position().toPoint().y()))) {
            // The layer is selected before the menu opens, so the menu finds it as the selected
            // one.
            if (m_controller.doc.selectedId != layer->id)
                m_controller.select(layer->id);
            if (m_onRowMenu)
                m_onRowMenu(event->globalPosition().toPoint());
        }
        return;
    }
    if (event->button() != Qt::LeftButton || m_pressedRow < 0)
        return;
    const int row = m_pressedRow;
    const bool dragged = m_dragging;
    // The press ends before any of the returns below, so no path leaves a row floating.
    m_pressedRow = -1;
    m_dragging = false;
    update();
    const LayerPtr layer = layerAtRow(row);
    if (!layer)
        return;
    const QPoint point = event->position().toPoint();
    if (dragged) {
        // With 4 layers, row 0 dropped at gap 2 becomes reorder(3, 2). Gaps 0 and 1 both leave it
        // in place and give no move.
        if (const auto move = stackMoveOfDrag(row, insertionAt(point.y()), rowCount()))
            m_controller.reorder(move->first, move->second);
        return;
    }
    // Releasing on another row without a drag cancels the click.
    if (rowAt(point.y()) != row)
        return;
    // Only the release point decides between the eye and selecting.
    if (eyeRect(row).contains(point)) {
        m_controller.toggleVisibility(layer->id);
    } else {
        m_controller.select(layer->id);
    }
}

} // namespace lumetra
