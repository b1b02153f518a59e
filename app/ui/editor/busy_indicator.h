#pragma once
// The busy sign of the options bar: a small spinning ring while work runs; once measured work has
// lasted half a second, a bar with its label and percentage instead ("Export… 42 %"), so that short
// work does not flash a bar.

#include "support/work_progress.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace lumetra {

// How long measured work shows the spinner before its bar.
inline constexpr qint64 kProgressBarAfterMs = 500;

// Whether work that has run elapsedMs shows its bar: measured, its size known and past the delay.
bool showsProgressBar(const WorkProgress *progress, qint64 elapsedMs);

// "Export… 42 %", "Enregistrement… 42 %" / "Saving… 42 %".
QString progressLabel(WorkKind kind, int percent);

class BusyIndicator : public QWidget {
    Q_OBJECT
public:
    explicit BusyIndicator(QWidget *parent = nullptr);

    // The work shown while visible (none: the spinner alone). Work other than the one shown starts
    // its delay again.
    void setWork(std::shared_ptr<const WorkProgress> progress);
    // Milliseconds since the work shown started; a steady clock unless a test drives it.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

    bool barShown() const { return m_bar; }
    // Reads the work again (the poll timer does every 100 ms).
    void poll();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showBar(bool bar);
    qint64 elapsed() const;

    QTimer m_spin;
    QTimer m_poll;
    int m_angle = 0;
    std::shared_ptr<const WorkProgress> m_progress;
    QElapsedTimer m_since;
    std::function<qint64()> m_clock;
    qint64 m_startedAt = 0;
    bool m_bar = false;
};

} // namespace lumetra
