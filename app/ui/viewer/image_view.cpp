/*
 * Draws one picture fitted to the widget, turned, then zoomed and panned, and turns mouse, wheel
 * and pinch input into changes of that view transform. The show methods switch between loading,
 * picture and error, and each rearms the one-time shownPainted signal. Zooming and dragging both
 * go through applyGesture, which checks the result before storing and announcing it, whereas
 * setViewTransform stores silently. Painting chooses between the display picture and the whole one
 * by the width drawn.
 */
#include "ui/viewer/image_view.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace lumetra {

namespace {
// How much of the picture must stay inside the view while panning.
constexpr double kPanKeep = 48.0;

// C++ keeps the sign of the dividend in a remainder, hence the added 4: -1 gives -1, then 3, which
// is the same turn.
int turnsModulo(int turns) { return ((turns % 4) + 4) % 4; }
} // namespace

ImageView::ImageView(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(false);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ImageView::showLoading(const QImage &placeholder)
{
    m_display = QImage();
    m_whole = QImage();
    // Forgetting the size makes the next showPicture with a valid size count as a new picture.
    m_wholeSize = QSize();
    m_wholeAsked = false;
    m_placeholder = placeholder;
    m_error.clear();
    m_paintedShown = false;
    update();
}

void ImageView::setPlaceholder(const QImage &placeholder)
{
    if (!isLoading())
        return;
    m_placeholder = placeholder;
    update();
}

void ImageView::showPicture(const QImage &display, QSize wholeSize)
{
    // An unchanged size is taken as the same picture decoded afresh, for example for a larger
    // view, so a whole picture already held is kept and not asked for again.
    if (wholeSize != m_wholeSize) {
        m_whole = QImage();
        m_wholeAsked = false;
    }
    m_display = display;
    m_wholeSize = wholeSize;
    m_placeholder = QImage();
    m_error.clear();
    m_paintedShown = false;
    update();
}

void ImageView::setWholePicture(const QImage &whole)
{
    // A whole picture that arrives late, after the view has moved on to one of another size, is
    // dropped here.
    if (m_display.isNull() || whole.size() != m_wholeSize)
        return;
    m_whole = whole;
    update();
}

void ImageView::showUnreadable(const QString &text)
{
    m_display = QImage();
    m_whole = QImage();
    m_placeholder = QImage();
    m_wholeSize = QSize();
    m_error = text;
    m_paintedShown = false;
    update();
}

void ImageView::setQuarterTurns(int turns)
{
    m_turns = turns;
    update();
}

void ImageView::setViewTransform(const QTransform &transform)
{
    m_transform = transform;
    update();
}

QRectF ImageView::fittedRect() const
{
    // The picture's box after turning, fitted whole and centred in the view. The placeholder
    // stands in with its own proportions, which are the picture's.
    const QSizeF picture = !m_display.isNull() ? QSizeF(m_wholeSize.isValid() ? m_wholeSize : m_display.size())
                                              : QSizeF(m_placeholder.size());
    if (picture.isEmpty() || width() <= 0 || height() <= 0)
        return {};
    // An odd number of quarter turns swaps the sides. A 4000 × 3000 picture turned once in an 800
    // × 800 view becomes 3000 × 4000, scales by 0.2 and lands at (100, 0) with size 600 × 800.
    const bool sideways = turnsModulo(m_turns) % 2 == 1;
    const QSizeF turned = sideways ? picture.transposed() : picture;
    const double scale = std::min(width() / turned.width(), height() / turned.height());
    const QSizeF size = turned * scale;
    return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

double ImageView::drawnWidth() const
{
    const QRectF box = fittedRect();
    const bool sideways = turnsModulo(m_turns) % 2 == 1;
    const double upright = sideways ? box.height() : box.width();
    // The hypotenuse is the zoom factor, which panning leaves untouched. An upright width of 600
    // at zoom 2 on a screen of ratio 1.5 gives 1800 device pixels.
    return upright * std::hypot(m_transform.m11(), m_transform.m12()) * devicePixelRatioF();
}

const QImage &ImageView::drawnSource() const
{
    if (m_display.isNull())
        return m_placeholder;
    // The display picture is sharp until the drawn size exceeds it.
    if (!m_whole.isNull() && drawnWidth() > m_display.width() * 1.05)
        return m_whole;
    return m_display;
}

void ImageView::paintEvent(QPaintEvent *)
{
    paintShown();
    // The painter inside paintShown has ended by now, and the flag is set before emitting, so a
    // repaint caused by a receiver does not emit again.
    if (!isLoading() && !m_paintedShown) {
        m_paintedShown = true;
        emit shownPainted();
    }
}

void ImageView::paintShown()
{
    QPainter p(this);
    if (!m_error.isEmpty()) {
        QFont font = p.font();
        font.setPixelSize(15);
        p.setFont(font);
        p.setPen(QColor(255, 255, 255, 150));
        p.drawText(rect(), Qt::AlignCenter, m_error);
        return;
    }
    const QRectF box = fittedRect();
    if (box.isEmpty())
        return;
    const bool sideways = turnsModulo(m_turns) % 2 == 1;
    const QSizeF upright = sideways ? box.size().transposed() : box.size();

    const QImage &source = drawnSource();
    // Zoomed in past the display picture: ask once for the whole one.
    if (!m_display.isNull() && m_whole.isNull() && !m_wholeAsked && m_display.size() != m_wholeSize &&
        std::hypot(m_transform.m11(), m_transform.m12()) > 1.0 + 1e-9 && drawnWidth() > m_display.width() * 1.05) {
        m_wholeAsked = true;
        // Queued so that receivers run after this paint is over; they may change the very images
        // being drawn.
        QMetaObject::invokeMethod(this, &ImageView::wholePictureWanted, Qt::QueuedConnection);
    }

    // The last call acts first on the coordinates: the upright target, centred on the origin, is
    // rotated, moved to the box's centre, then zoomed and panned.
    p.setTransform(m_transform);
    p.translate(box.center());
    p.rotate(90.0 * turnsModulo(m_turns));
    const QRectF target(QPointF(-upright.width() / 2, -upright.height() / 2), upright);
    // Drawn pixel for pixel when it fits exactly (the usual case: decoded for this view), which
    // is a plain copy; filtered otherwise.
    const QTransform device = p.deviceTransform();
    const QRectF onScreen = device.mapRect(target);
    // A zoomed or turned view has a transform beyond plain translation and is therefore filtered
    // even when the sizes agree.
    const bool pixelForPixel = device.type() <= QTransform::TxTranslate && std::abs(onScreen.width() - source.width()) < 0.5 &&
                               std::abs(onScreen.height() - source.height()) < 0.5;
    p.setRenderHint(QPainter::SmoothPixmapTransform, !pixelForPixel);
    p.drawImage(target, source);
}

void ImageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    emit resized();
}

void ImageView::applyGesture(const QTransform &next)
{
    const double scale = std::hypot(next.m11(), next.m12());
    // The tiny tolerance lets through a zoom clamped exactly to a limit, which rounding may have
    // nudged past it.
    if (scale < kMinScale - 1e-9 || scale > kMaxScale + 1e-9)
        return;
    const QRectF box = fittedRect();
    if (!box.isEmpty()) {
        const QRectF keep = QRectF(rect()).adjusted(kPanKeep, kPanKeep, -kPanKeep, -kPanKeep);
        // Never push a visible picture out of reach; one already out may come back.
        if (!next.mapRect(box).intersects(keep) && m_transform.mapRect(box).intersects(keep))
            return;
    }
    m_transform = next;
    update();
    emit viewTransformChanged(m_transform);
}

void ImageView::zoomAbout(QPointF at, double factor)
{
    const double scale = std::hypot(m_transform.m11(), m_transform.m12());
    const double bounded = std::clamp(scale * factor, kMinScale, kMaxScale);
    if (scale <= 0 || std::abs(bounded - scale) < 1e-12)
        return;
    const double f = bounded / scale;
    // Qt applies the leftmost matrix first: the anchor moves to the origin, the scale acts, and
    // the anchor moves back. With the anchor at x = 100 and a factor of 2, x = 100 stays put and x
    // = 110 goes to 120.
    applyGesture(m_transform * QTransform::fromTranslate(-at.x(), -at.y()) * QTransform::fromScale(f, f) *
                 QTransform::fromTranslate(at.x(), at.y()));
}

void ImageView::wheelEvent(QWheelEvent *event)
{
    // One ordinary wheel notch reports 120, and finer devices report fractions of it. The power
    // makes two half notches zoom exactly as far as one whole notch.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0)
        zoomAbout(event->position(), std::pow(1.15, steps));
    event->accept();
}

void ImageView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_lastDrag = event->position();
        setCursor(Qt::ClosedHandCursor);
    }
}

void ImageView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const QPointF delta = event->position() - m_lastDrag;
    // Moved on even when applyGesture refuses the step, so refused movement does not pile up into
    // a jump.
    m_lastDrag = event->position();
    applyGesture(m_transform * QTransform::fromTranslate(delta.x(), delta.y()));
}

void ImageView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = false;
        unsetCursor();
    }
}

void ImageView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends this instead of a second press, so no drag begins on it.
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

bool ImageView::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            zoomAbout(gesture->position(), 1.0 + gesture->value());
            return true;
        }
    }
    return QWidget::event(event);
}

} // namespace lumetra
