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

    // Nothing shown while the picture decodes.
    void showLoading();
    void showPicture(const QImage &full);
    // A copy of full reduced to about the screen's size, drawn instead of full whenever it holds
    // enough pixels. Ignored when full is no longer the shown picture.
    void setScreenCopy(const QImage &full, const QImage &copy);
    void showUnreadable(const QString &text);

    void setQuarterTurns(int turns);
    void setViewTransform(const QTransform &transform);
    const QTransform &viewTransform() const { return m_transform; }

    bool isShowingPicture() const { return !m_full.isNull(); }
    const QImage &picture() const { return m_full; }
    bool isShowingError() const { return !m_error.isEmpty(); }
    const QString &errorText() const { return m_error; }

signals:
    // A gesture changed the transform; the page stores it.
    void viewTransformChanged(const QTransform &transform);
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    // Scales about a point of the view, within the gesture bounds.
    void zoomAbout(QPointF at, double factor);
    void applyGesture(const QTransform &next);
    QRectF fittedRect() const;

    QImage m_full;
    QImage m_screen;
    QString m_error;
    int m_turns = 0;
    QTransform m_transform;
    bool m_dragging = false;
    QPointF m_lastDrag;
};

} // namespace lumetra
