/*
 * Shows the document's history in a scrolling list of fixed height. The dialog hands the travel
 * callback to the list and returns no result of its own; its part is to scroll whenever the list
 * reports that the current row has moved.
 */
#include "ui/editor/dialogs/history_dialog.h"

#include "settings/localized.h"
#include "ui/editor/history_list.h"

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace lumetra {

namespace {
constexpr int kListHeight = 420;
} // namespace

HistoryDialog::HistoryDialog(EditorController &controller, std::function<void(int)> travel, QWidget *parent)
    : CardDialog(localized(QStringLiteral("Historique"), QStringLiteral("History")), 300, parent),
      m_scroll(new QScrollArea(this)), m_list(new HistoryList(controller, std::move(travel)))
{
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFixedHeight(kListHeight);
    m_scroll->viewport()->setAutoFillBackground(false);
    // The list was created without a parent; from here the scroll area owns it.
    m_scroll->setWidget(m_list);
    m_list->setAutoFillBackground(false); // the card shows through, as setWidget turned it on
    content()->addWidget(m_scroll);
    // The row of the document as it is stays in view as the user steps through.
    connect(m_list, &HistoryList::currentMoved, this, [this](QRect current) {
        // A margin of one row height around the row's centre shows the whole row and half a row
        // beyond it.
        m_scroll->ensureVisible(current.center().x(), current.center().y(), 0, current.height());
    });
    // Brings the current row into view at opening, before any move has been reported.
    m_scroll->ensureVisible(0, m_list->rowRect(m_list->rows().current).center().y(), 0, HistoryList::kRowHeight);
    QPushButton *close = addAction(localized(QStringLiteral("Fermer"), QStringLiteral("Close")), true, true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    m_list->setFocus();
}

void showHistory(QWidget *parent, EditorController &controller, std::function<void(int)> travel)
{
    HistoryDialog dialog(controller, std::move(travel), parent);
    dialog.run();
}

} // namespace lumetra
