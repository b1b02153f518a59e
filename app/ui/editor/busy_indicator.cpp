/*
 * Draws a turning arc while work runs and swaps it for a labelled bar once measured work has
 * lasted long enough. setWork stores the work and restarts its delay; poll() then decides between
 * the two looks, showBar applies the change and paintEvent draws the one m_bar selects. Both
 * timers stop while the widget is hidden.
 */
#include "ui/editor/busy_indicator.h"

#include "settings/localized.h"
#include "ui/theme/theme.h"

#include <QPainter>

namespace lumetra {

namespace {

constexpr int kSide = 18;
constexpr int kBarWidth = 170;

} // namespace

bool showsProgressBar(const WorkProgress *progress, qint64 elapsedMs)
{
    return progress && progress->total() > 0 && elapsedMs >= kProgressBarAfterMs;
}

QString progressLabel(WorkKind kind, int percent)
{
    QString what;
    switch (kind) {
    case WorkKind::exportPicture:
        what = QStringLiteral("Export\u2026");
        break;
    case WorkKind::saveProject:
        what = localized(QStringLiteral("Enregistrement\u2026"), QStringLiteral("Saving\u2026"));
        break;
    }
    // The last % stays as it is, since arg() replaces only a % followed by a number.
    return QStringLiteral("%1 %2 %").arg(what).arg(percent);
}

BusyIndicator::BusyIndicator(QWidget *parent) : QWidget(parent)
{
    setFixedSize(kSide, kSide);
    m_since.start();
    m_spin.setInterval(16);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        // 45 steps of 8° at 16 ms each make a full turn in about 0.72 seconds.
        m_angle = (m_angle + 8) % 360;
        update();
    });
    m_poll.setInterval(100);
    connect(&m_poll, &QTimer::timeout, this, &BusyIndicator::poll);
}

qint64 BusyIndicator::elapsed() const
{
    return (m_clock ? m_clock() : m_since.elapsed()) - m_startedAt;
}

void BusyIndicator::setWork(std::shared_ptr<const WorkProgress> progress)
{
    if (progress == m_progress)
        return;
    m_progress = std::move(progress);
    m_startedAt = m_clock ? m_clock() : m_since.elapsed();
    if (isVisible() && m_progress)
        m_poll.start();
    else
        m_poll.stop();
    // Polled at once, so that a bar left by earlier work goes away even when the timer has just
    // been stopped.
    poll();
}

void BusyIndicator::poll()
{
    showBar(showsProgressBar(m_progress.get(), elapsed()));
    // The percentage may have moved although the look has not changed.
    if (m_bar)
        update();
}

void BusyIndicator::showBar(bool bar)
{
    if (bar == m_bar)
        return;
    m_bar = bar;
    setFixedSize(bar ? kBarWidth : kSide, kSide);
    if (bar)
        m_spin.stop();
    else if (isVisible())
        m_spin.start();
    update();
}

void BusyIndicator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = toQColor(currentAccent().accent);
    if (!m_bar) {
        p.setPen(QPen(accent, 2, Qt::SolidLine, Qt::RoundCap));
        // Qt counts anticlockwise in sixteenths of a degree, so the negated angle turns the arc
        // clockwise.
        p.drawArc(QRectF(rect()).adjusted(1, 1, -1, -1), -m_angle * 16, 270 * 16);
        return;
    }
    // m_progress is set here: showsProgressBar refuses null, and setWork polls before it returns.
    const double fraction = m_progress->fraction();
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(accent, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(track, 4, 4);
    if (fraction > 0) {
        // A half-strength accent, so that the theme's text colour reads over the filled part too.
        QColor fill = accent;
        fill.setAlphaF(0.45);
        p.save();
        // Clipping the whole rounded bar keeps its left corners round: at 42 % about 71 of the
        // track's 169 pixels are filled.
        p.setClipRect(QRectF(track.left(), track.top(), track.width() * fraction, track.height()));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(track, 4, 4);
        p.restore();
    }
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(toQColor(currentAccent().text));
    p.drawText(rect(), Qt::AlignCenter, progressLabel(m_progress->kind(), int(fraction * 100)));
}

void BusyIndicator::showEvent(QShowEvent *)
{
    if (!m_bar)
        m_spin.start();
    // Time spent hidden counts towards the delay, as m_startedAt is left alone.
    if (m_progress)
        m_poll.start();
}

void BusyIndicator::hideEvent(QHideEvent *)
{
    m_spin.stop();
    m_poll.stop();
}

} // namespace lumetra
