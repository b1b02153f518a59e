#pragma once
// "Historique" / "History": the list of the undo steps (HistoryList) in a dialog from the Edit
// menu. It stays open while the user goes from step to step; the document changes behind it.

#include "ui/widgets/card_dialog.h"

#include <functional>

class QScrollArea;

namespace lumetra {

class EditorController;
class HistoryList;

class HistoryDialog : public CardDialog {
    Q_OBJECT
public:
    // travel: goes that many steps back (negative) or forward, telling the user when it cannot.
    HistoryDialog(EditorController &controller, std::function<void(int steps)> travel, QWidget *parent = nullptr);

    HistoryList *list() const { return m_list; }

private:
    QScrollArea *m_scroll;
    HistoryList *m_list;
};

void showHistory(QWidget *parent, EditorController &controller, std::function<void(int steps)> travel);

} // namespace lumetra
