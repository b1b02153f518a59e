#pragma once
// The viewer's picture area: the picture whole and centred, turned by quarter turns, under the
// zoom-and-pan transform. Wheel and pinch zoom, drag pans, double click asks for full screen.

#include <QImage>
#include <QPoint>
#include <QTransform>
#include <QWidget>
#include <functional>

namespace lumetra {

class ImageView : public QWidget {
    Q_OBJECT
public:
    // Gestures keep the zoom between these multiples of the fitted size.
    static constexpr double kMinScale = 0.1;
    static constexpr double kMaxScale = 20.0;

    explicit ImageView(QWidget *parent = nullptr);

    // While the picture decodes: its thumbnail scaled to fit, or nothing until one is given.
    void showLoading(const QImage &placeholder = QImage());
    void setPlaceholder(const QImage &placeholder);
    bool isLoading() const { return m_display.isNull() && m_error.isEmpty(); }
    // The picture as decoded for the screen, and the size of the whole picture it shows.
    void showPicture(const QImage &display, QSize wholeSize);
    // The whole picture, drawn instead of the display one once the view is zoomed past it.
    // Ignored unless it is the whole of the shown picture.
    void setWholePicture(const QImage &whole);
    void showUnreadable(const QString &text);
    void setQuarterTurns(int turns);
    void setViewTransform(const QTransform &transform);
    const QTransform &viewTransform() const { return m_transform; }

    bool isShowingPicture() const { return !m_display.isNull(); }
    const QImage &picture() const { return m_display; }
    QSize wholeSize() const { return m_wholeSize; }
    bool hasWholePicture() const { return !m_whole.isNull(); }
    // The image a paint would draw now.
    const QImage &drawnSource() const;
    bool isShowingError() const { return !m_error.isEmpty(); }
    // The shown picture (or its error text) has reached the screen, not only its stand-in.
    bool hasPaintedShown() const { return m_paintedShown; }
    const QString &errorText() const { return m_error; }

signals:
    // A gesture changed the transform; the page stores it.
    void viewTransformChanged(const QTransform &transform);
    void doubleClicked();
    // Zoomed past the display picture: the whole one would be sharper. Once per picture.
    void wholePictureWanted();
    void resized();
    // Emitted once after the first paint of each picture or error text shown.
    void shownPainted();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    // Scales about a point of the view, within the gesture bounds.
    void paintShown();
    void zoomAbout(QPointF at, double factor);
    void applyGesture(const QTransform &next);
    QRectF fittedRect() const;
    // Width in device pixels the picture is drawn at.
    double drawnWidth() const;

    QImage m_display;
    QImage m_whole;
    QImage m_placeholder;
    QSize m_wholeSize;
    bool m_wholeAsked = false;
    QString m_error;
    bool m_paintedShown = false;
    int m_turns = 0;
    QTransform m_transform;
    bool m_dragging = false;
    QPointF m_lastDrag;
};

} // namespace lumetra
