#pragma once
// The steps of the undo history as rows, oldest first: the starting state, then one row per
// recorded change named in the interface language. The row of the document as it is now is
// highlighted; the rows that redo would bring back are greyed. Clicking a row, or Up, Down, Home
// and End, goes to that state in one change through travel (steps back when negative).

#include "controller/step_name.h"

#include <QWidget>
#include <functional>
#include <vector>

namespace lumetra {

class EditorController;
class History;

struct HistoryRow {
    StepName name;
    bool redo = false; // a step undone, that redo would bring back
};

// The rows of a history, and which of them is the document now.
struct HistoryRows {
    std::vector<HistoryRow> rows;
    int current = 0;
};
HistoryRows historyRows(const History &history);

class HistoryList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 30;

    HistoryList(EditorController &controller, std::function<void(int steps)> travel, QWidget *parent = nullptr);

    const HistoryRows &rows() const { return m_rows; }
    QRect rowRect(int row) const;
    // The row's label as shown, in the interface language.
    static QString label(const HistoryRow &row);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // The rows changed; the current one is at that rectangle.
    void currentMoved(QRect current);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refresh();
    void goTo(int row);

    EditorController &m_controller;
    std::function<void(int)> m_travel;
    HistoryRows m_rows;
};

} // namespace lumetra
