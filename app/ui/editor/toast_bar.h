#pragma once
// The page's transient message: shown at the bottom centre for 3000 ms, then gone by itself. A
// new message replaces the one shown and starts its own 3000 ms.

#include <QLabel>
#include <QTimer>

namespace lumetra {

class ToastBar : public QLabel {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 3000;

    explicit ToastBar(QWidget *parent);

    void showMessage(const QString &message);
    // Bottom centre of the parent, above the status line.
    void place();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QTimer m_timer;
};

} // namespace lumetra
