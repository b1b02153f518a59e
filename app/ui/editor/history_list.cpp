/*
 * Shows the undo history as a column of rows and turns clicks and keys into a number of steps to
 * travel. historyRows flattens the undo and redo stacks into one list with the index of the
 * current state. refresh rebuilds that list whenever the controller reports a history change, and
 * painting, sizing and hit testing all read it. goTo changes nothing itself: it calls the travel
 * callback, and the highlight moves once the controller reports the change.
 */
#include "ui/editor/history_list.h"

#include "controller/editor_controller.h"
#include "settings/localized.h"
#include "settings/settings.h"
#include "ui/theme/shown_theme.h"
#include "ui/theme/theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace lumetra {

namespace {
constexpr int kPadding = 10;
constexpr int kWidth = 300;
} // namespace

HistoryRows historyRows(const History &history)
{
    // An undo step is named after the change made from it, a redo step after the change that
    // gave it: row i + 1 is the state after the change of undo step i.
    HistoryRows out;
    out.rows.push_back({steps::named("État de départ", "Starting state"), false});
    const History::Stack undo = history.undoStack(), redo = history.redoStack();
    for (size_t i = 0; i < undo.size(); ++i)
        out.rows.push_back({undo.name(i), false});
    // Row 0 is the starting state, so the count of undo steps is also the current row. With two
    // undo steps and one redo step there are four rows: 0 to 2 are done, 2 is current, and 3 is
    // greyed.
    out.current = int(undo.size());
    // The redo stack is read from its end, because its last entry is the next one redo would bring
    // back and belongs just below the current row.
    for (size_t i = redo.size(); i-- > 0;)
        out.rows.push_back({redo.name(i), true});
    return out;
}

QString HistoryList::label(const HistoryRow &row)
{
    return localized(row.name.french, row.name.english);
}

HistoryList::HistoryList(EditorController &controller, std::function<void(int)> travel, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_travel(std::move(travel))
{
    setFocusPolicy(Qt::StrongFocus);
    connect(&m_controller, &EditorController::changed, this, [this](Changes what) {
        if (what.testFlag(Change::history))
            refresh();
    });
    // Labels are translated and colours looked up while painting, so a new theme or language needs
    // a repaint but no new rows.
    connect(&ShownTheme::instance(), &ShownTheme::changed, this, qOverload<>(&QWidget::update));
    connect(&Settings::instance(), &Settings::changed, this, qOverload<>(&QWidget::update));
    refresh();
}

void HistoryList::refresh()
{
    // The rows come first: sizeHint and rowRect below both depend on them. The signal goes last,
    // so that its rectangle has the new width. The call from the constructor reaches no listener,
    // as none can be connected yet.
    m_rows = historyRows(m_controller.history());
    updateGeometry();
    resize(sizeHint());
    update();
    emit currentMoved(rowRect(m_rows.current));
}

QRect HistoryList::rowRect(int row) const { return QRect(0, row * kRowHeight, width(), kRowHeight); }

QSize HistoryList::sizeHint() const { return QSize(kWidth, int(m_rows.rows.size()) * kRowHeight); }

void HistoryList::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const Accent &accent = currentAccent();
    QFont font = this->font();
    font.setPixelSize(13);
    for (int i = 0; i < int(m_rows.rows.size()); ++i) {
        const HistoryRow &row = m_rows.rows[size_t(i)];
        const QRect box = rowRect(i);
        const bool current = i == m_rows.current;
        if (current) {
            QColor background = toQColor(accent.accent);
            background.setAlphaF(0.27f);
            painter.fillRect(box, background);
        }
        // The font is set on the painter before the text is measured, since bold text is wider and
        // would otherwise be elided at the wrong place.
        font.setBold(current);
        painter.setFont(font);
        painter.setPen(toQColor(row.redo ? accent.faint : accent.text));
        const QRect text = box.adjusted(kPadding, 0, -kPadding, 0);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(label(row), Qt::ElideRight, text.width()));
    }
}

void HistoryList::goTo(int row)
{
    // There is at least the starting row, so the range is valid, and Up on the first row or Down
    // on the last ends as no move. From row 2, Home gives a travel of -2.
    row = std::clamp(row, 0, int(m_rows.rows.size()) - 1);
    if (row != m_rows.current && m_travel)
        m_travel(row - m_rows.current);
}

void HistoryList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // With rows 30 high, a press at y = 75 falls in row 2. A press below the last row is dropped
    // rather than clamped to it.
    const int row = int(event->position().y()) / kRowHeight;
    if (row >= 0 && row < int(m_rows.rows.size()))
        goTo(row);
}

void HistoryList::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up: goTo(m_rows.current - 1); break;
    case Qt::Key_Down: goTo(m_rows.current + 1); break;
    case Qt::Key_Home: goTo(0); break;
    case Qt::Key_End: goTo(int(m_rows.rows.size()) - 1); break;
    // Other keys go to the base class, which leaves them to the parent widget.
    default: QWidget::keyPressEvent(event); return;
    }
}

} // namespace lumetra
