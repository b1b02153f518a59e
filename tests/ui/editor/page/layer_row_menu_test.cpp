// The layers panel's row menu on the editor page: a right click selects the row's layer and offers
// the layer commands of the command table, which act as one undo step.

#include "page_fixture.h"

#include "ui/editor/panels/layer_rows.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>

namespace lumetra::test {
namespace {

using LayerRowMenuTest = PageTest;

// Right-clicks a row; when the menu shows, records its entries and picks the one labelled choice.
QStringList rightClickRow(LayerRows *rows, int row, const QString &choice)
{
    QStringList shown;
    QTimer::singleShot(50, rows, [&] {
        QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            shown << (action->isEnabled() ? "+" : "-") + action->text();
            if (action->text() == choice)
                menu->setActiveAction(action);
        }
        QTest::keyClick(menu, choice.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
    });
    QTest::mouseClick(rows, Qt::RightButton, {}, rows->rowRect(row).center());
    return shown;
}

TEST_F(LayerRowMenuTest, RightClickSelectsTheRowAndRunsALayerCommand)
{
    c().addImage(Image(QImage(40, 30, QImage::Format_ARGB32)), QStringLiteral("bas"));
    c().addImage(Image(QImage(40, 30, QImage::Format_ARGB32)), QStringLiteral("haut"));
    auto *rows = page->findChild<LayerRows *>();
    ASSERT_NE(rows, nullptr);
    const LayerPtr bottom = c().doc.layers.front();
    const size_t steps = c().history().undoStack().size();

    // The bottom layer is the second row; the menu opens on it, selected.
    EXPECT_EQ(rightClickRow(rows, 1, QString()),
              (QStringList{"+Dupliquer le calque", "+Supprimer le calque", "+Fusionner avec le calque inférieur",
                           "+Renommer…", "+Options du calque…", "+Masquer le calque"}));
    EXPECT_EQ(c().selected(), bottom);
    EXPECT_EQ(c().history().undoStack().size(), steps); // selecting records nothing

    rightClickRow(rows, 1, QStringLiteral("Masquer le calque"));
    EXPECT_FALSE(bottom->visible);
    EXPECT_EQ(c().history().undoStack().size(), steps + 1);
    EXPECT_TRUE(rightClickRow(rows, 1, QString()).contains(QStringLiteral("+Afficher le calque")));

    rightClickRow(rows, 0, QStringLiteral("Supprimer le calque"));
    EXPECT_EQ(c().doc.layers.size(), 1u);
    EXPECT_EQ(c().doc.layers.front(), bottom);
    c().undo();
    EXPECT_EQ(c().doc.layers.size(), 2u);

    // Below the last row there is no layer: no menu, nothing selected anew.
    QTest::mouseClick(rows, Qt::RightButton, {}, QPoint(10, rows->rowRect(1).bottom() + 5));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

} // namespace
} // namespace lumetra::test
