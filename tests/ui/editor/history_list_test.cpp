// The history list: its rows after a run of named changes, and clicks and keys that go to a step
// in one change.

#include "controller/paint_ops.h"
#include "engine/controller/controller_fixtures.h"
#include "ui/editor/dialogs/history_dialog.h"
#include "ui/editor/history_list.h"
#include "ui/settings_reset.h"

#include <QSignalSpy>
#include <QTest>

namespace lumetra::test {
namespace {

class HistoryListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetSettings(QStringLiteral("fr"));
        makeDocument(c, {80, 60}, {{80, 60}});
        c.notify();
        // Ten changes of different kinds, each kept as the document it left.
        const std::vector<std::function<void()>> changes{
            [&] { finish(paintops::commitStroke(c, Tool::brush, {{5, 5}, {40, 30}})); },
            [&] { finish(c.runFilter(QStringLiteral("flou"))); },
            [&] { c.duplicateSelected(); },
            [&] { c.moveSelected(-1); },
            [&] { c.transformSelected(true); },
            [&] { c.addText(QStringLiteral("Bonjour")); },
            [&] { c.centerSelected(); },
            [&] { c.toggleVisibility(*c.doc.selectedId); },
            [&] { c.resizeDocument({100, 70}, false); },
            [&] { c.mergeDown(); },
        };
        // The index is the number of changes made: states[0] is the document before the first,
        // states[10] the one after the tenth. Rows of the list count the same way, so row n is
        // compared with states[n].
        states.push_back(c.doc.copy());
        for (const auto &change : changes) {
            change();
            states.push_back(c.doc.copy());
        }
    }
    // Undone steps come back in parentheses, so one comparison checks both the wording and which
    // side of the current row a step lies on.
    QStringList labels(const HistoryList &list) const
    {
        QStringList out;
        for (const HistoryRow &row : list.rows().rows)
            out << (row.redo ? "(" + HistoryList::label(row) + ")" : HistoryList::label(row));
        return out;
    }

    EditorController c;
    std::vector<Document> states;
    int travels = 0;
    // Counting before passing the call on lets a test tell a click that did nothing from a trip
    // that ends at an equal document.
    std::function<void(int)> travel = [this](int steps) {
        ++travels;
        c.travel(steps);
    };
};

TEST_F(HistoryListTest, ClickingARowGoesToThatStateInOneChange)
{
    HistoryList list(c, travel);
    list.show();
    EXPECT_EQ(labels(list), (QStringList{"État de départ", "Trait de pinceau", "Flou", "Calque dupliqué",
                                         "Ordre des calques", "Calque retourné", "Texte ajouté", "Calque centré",
                                         "Calque masqué", "Taille de la zone de travail",
                                         "Fusion avec le calque inférieur"}));
    EXPECT_EQ(list.rows().current, 10);

    QSignalSpy notices(&c, &EditorController::changed);
    QTest::mouseClick(&list, Qt::LeftButton, {}, list.rowRect(3).center());
    EXPECT_EQ(travels, 1);
    EXPECT_EQ(notices.count(), 1); // seven steps back, one change
    EXPECT_TRUE(c.doc.sameAs(states[3]));
    EXPECT_EQ(list.rows().current, 3);
    // Row 3 is current and stays bare; row 4 is the first undone step, hence its parentheses.
    EXPECT_EQ(labels(list).mid(3, 2), (QStringList{"Calque dupliqué", "(Ordre des calques)"}));
    EXPECT_EQ(labels(list).last(), QStringLiteral("(Fusion avec le calque inférieur)"));

    QTest::mouseClick(&list, Qt::LeftButton, {}, list.rowRect(8).center()); // forward again
    EXPECT_TRUE(c.doc.sameAs(states[8]));
    QTest::mouseClick(&list, Qt::LeftButton, {}, list.rowRect(8).center()); // where it is: nothing
    EXPECT_EQ(travels, 2);

    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_TRUE(c.doc.sameAs(states[7]));
    QTest::keyClick(&list, Qt::Key_End);
    EXPECT_TRUE(c.doc.sameAs(states[10]));
    QTest::keyClick(&list, Qt::Key_Down); // already the last: nothing
    QTest::keyClick(&list, Qt::Key_Home);
    EXPECT_TRUE(c.doc.sameAs(states[0]));
    // Two trips by mouse, then Up (8 to 7), End (7 to 10) and Home (10 to 0); Down on row 10 adds
    // none.
    EXPECT_EQ(travels, 5);

    // A new change forgets the steps undone; the list follows, in the language of the moment.
    resetSettings(QStringLiteral("en"));
    // Home left all ten steps undone, so this change takes their place and two rows remain.
    c.centerSelected();
    EXPECT_EQ(labels(list), (QStringList{"Starting state", "Layer centered"}));
}

TEST_F(HistoryListTest, TheDialogKeepsTheCurrentRowInView)
{
    // With the ten changes of SetUp this makes 40 steps, rows 0 to 40. Centring a layer that is
    // already centred still adds a step.
    for (int i = 0; i < 30; ++i)
        c.centerSelected();
    HistoryDialog dialog(c, travel);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    HistoryList *list = dialog.list();
    // Turns the visible pixels into the first and last row numbers. QRect::bottom() is the last
    // pixel inside, not the one after it: if rows were 20 high, 41 rows would end at pixel 819,
    // and 819 / 20 gives row 40. A hidden widget has an empty visible region, hence the wait
    // above.
    const auto shownRows = [&] {
        const QRect visible = list->visibleRegion().boundingRect();
        return std::pair(visible.top() / HistoryList::kRowHeight, visible.bottom() / HistoryList::kRowHeight);
    };
    EXPECT_EQ(list->rows().current, 40);
    EXPECT_EQ(shownRows().second, 40);
    QTest::keyClick(list, Qt::Key_Home);
    EXPECT_EQ(shownRows().first, 0);
    EXPECT_EQ(int(c.history().redoStack().size()), 40);
}

} // namespace
} // namespace lumetra::test
