/*
 * Drives the layer list with simulated mouse events and checks the outcome in the controller's
 * document as well as in the widgets. A table test first covers the arithmetic that turns a drag
 * between rows into a move in the stack; the panel tests then fill the controller, show the panel,
 * and click, drag or read it. Rows run top-most first while doc.layers runs bottom first, so row r
 * of n stands for index n - 1 - r. Where the panel fades, lays out or computes thumbnails later, a
 * test waits for that state instead of reading it at once.
 */
#include "ui/editor/panels/layer_reorder.h"
#include "ui/editor/panels/layer_rows.h"
#include "ui/editor/panels/layers_panel.h"
#include "ui/editor/panels/panel_fixture.h"
#include "ui/widgets/labeled_slider.h"
#include "ui/contrast.h"
#include "ui/editor/panels/layer_thumbnail.h"
#include "ui/theme/shown_theme.h"

#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace lumetra {
namespace {

using Action = LayersPanel::Action;

// newRow is a gap between rows, from 0 above the first to count below the last, while the result
// holds stack indexes. In {0, 2, 4} row 0 is index 3; taking it out shifts the lower rows up by
// one, so gap 2 becomes row 1, which is index 2. Going up there is no shift: {3, 0, 4} moves index
// 0 to 3. The gaps oldRow and oldRow + 1 both leave the row in place and give no move.
TEST(LayerReorder, DragPositionsBecomeStackMoves)
{
    struct Case {
        int oldRow, newRow, count;
        std::optional<std::pair<int, int>> move;
    };
    const Case cases[] = {
        {0, 2, 4, std::pair{3, 2}}, // top row to just below the second: the example of the list
        {0, 4, 4, std::pair{3, 0}}, // top row to the very bottom
        {3, 0, 4, std::pair{0, 3}}, // bottom row to the top
        {2, 1, 4, std::pair{1, 2}}, // one up
        {1, 1, 4, std::nullopt},    // dropped where it was
        {1, 2, 4, std::nullopt},    // just below itself: the same place
        {0, 1, 1, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(stackMoveOfDrag(c.oldRow, c.newRow, c.count), c.move) << c.oldRow << "→" << c.newRow;
}

class LayersPanelTest : public test::PanelFixture<LayersPanel> {
protected:
    // Layer i lands at doc.layers[i], so the last one added is row 0, and a layer is left
    // selected. The widths differ by one pixel per layer.
    void addLayers(int count)
    {
        for (int i = 0; i < count; ++i)
            controller.addImage(test::gradientPicture(40 + i, 30), QStringLiteral("layer %1").arg(i));
    }
    // Takes the names from the document in row order, so a reorder is checked in the data and not
    // in what the list paints.
    QStringList rowNames() const
    {
        QStringList names;
        for (int row = 0; row < panel->rows()->rowCount(); ++row)
            names << controller.doc.layers[size_t(stackIndexOfRow(row, panel->rows()->rowCount()))]->name;
        return names;
    }
    void drag(int fromRow, int toY)
    {
        LayerRows *rows = panel->rows();
        const QPoint start = rows->rowRect(fromRow).center();
        QTest::mousePress(rows, Qt::LeftButton, {}, start);
        // A first move of 12 px towards the target, more than Qt's default start-drag distance of
        // 10, comes before the move to the final y. The widget thus sees a press, two moves and a
        // release, as in a real drag.
        QTest::mouseMove(rows, start + QPoint(0, toY > start.y() ? 12 : -12));
        QTest::mouseMove(rows, QPoint(start.x(), toY));
        QTest::mouseRelease(rows, Qt::LeftButton, {}, QPoint(start.x(), toY));
    }
};

TEST_F(LayersPanelTest, EmptyListAndHeaderButtonsFollowTheSelection)
{
    show(300, 400);
    EXPECT_TRUE(panel->emptyText()->isVisible());
    EXPECT_EQ(panel->emptyText()->text(), QStringLiteral("Ouvrez ou glissez une image"));
    for (Action action : {Action::moveUp, Action::moveDown, Action::duplicate, Action::remove})
        EXPECT_FALSE(panel->headerButton(action)->isEnabled());
    EXPECT_FALSE(panel->selectedBlock()->isVisible());

    // The layer is added after the panel is shown, so the panel has to follow the controller's
    // change by itself.
    addLayers(1);
    EXPECT_FALSE(panel->emptyText()->isVisible());
    EXPECT_EQ(panel->rows()->rowCount(), 1);
    EXPECT_TRUE(panel->headerButton(Action::remove)->isEnabled());
    EXPECT_TRUE(panel->selectedBlock()->isVisible());

    // The list still has its row here: the buttons and the block depend on the selection, not on
    // the number of layers.
    controller.select(std::nullopt);
    EXPECT_FALSE(panel->headerButton(Action::moveUp)->isEnabled());
    EXPECT_FALSE(panel->selectedBlock()->isVisible());
}

TEST_F(LayersPanelTest, RowsAreTopMostFirstAndClickSelects)
{
    addLayers(3);
    show(300, 400);
    EXPECT_EQ(rowNames(), (QStringList{"layer 2", "layer 1", "layer 0"}));
    // Row 2 of 3 is index 3 - 1 - 2 = 0, the bottom layer.
    QTest::mouseClick(panel->rows(), Qt::LeftButton, {}, panel->rows()->rowRect(2).center());
    EXPECT_EQ(controller.doc.selectedId, controller.doc.layers[0]->id);
    // The strength climbs over time, so the test waits for exactly 1.0 before it looks at the row
    // that lost the selection.
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->rows()->selectionStrength(2) == 1.0; }, 1000))
        << "the background fades in";
    EXPECT_EQ(panel->rows()->selectionStrength(0), 0.0);
}

TEST_F(LayersPanelTest, DraggingReordersBothWays)
{
    addLayers(4);
    show(300, 400);
    const int h = LayerRows::kRowHeight;
    // Four pixels into row 2 is closest to the gap above that row, gap 2, so "layer 3" ends as row
    // 1.
    drag(0, 2 * h + 4); // the top row to just below the second
    EXPECT_EQ(rowNames(), (QStringList{"layer 2", "layer 3", "layer 1", "layer 0"}));
    drag(3, 4); // the bottom row to the top
    EXPECT_EQ(rowNames(), (QStringList{"layer 0", "layer 2", "layer 3", "layer 1"}));
    const int steps = this->steps();
    // The drop is 10 px below the middle of row 1. Whether that counts as the gap above or below
    // the row, it stays where it is, and a drag without a move must not reach the undo history.
    drag(1, h + h / 2 + 10); // within its own row: nothing moves, no undo step
    EXPECT_EQ(this->steps(), steps);
}

TEST_F(LayersPanelTest, HidingKeepsTheSelectionAndIsOneStep)
{
    addLayers(2);
    show(300, 400);
    const int selected = *controller.doc.selectedId;
    const int steps = this->steps();
    // The eye clicked belongs to row 1, the bottom layer, which is not the selected one. A click
    // that also selected the row would change selectedId and fail below.
    QTest::mouseClick(panel->rows(), Qt::LeftButton, {}, panel->rows()->eyeRect(1).center());
    EXPECT_FALSE(controller.doc.layers[0]->visible);
    EXPECT_EQ(controller.doc.selectedId, selected);
    EXPECT_EQ(this->steps(), steps + 1);
}

TEST_F(LayersPanelTest, MoveButtonsAtTheEndsReachTheController)
{
    addLayers(2);
    show(300, 400);
    controller.select(controller.doc.layers[1]->id); // the top one
    // Counts the changes announced over both clicks. Moving up the layer that is already on top
    // changes nothing and must stay silent, so the move down accounts for the single notice.
    int notices = 0;
    QObject::connect(&controller, &EditorController::changed, [&] { ++notices; });
    QTest::mouseClick(panel->headerButton(Action::moveUp), Qt::LeftButton);
    EXPECT_EQ(controller.doc.layers[1]->id, *controller.doc.selectedId) << "the controller keeps it on top";
    QTest::mouseClick(panel->headerButton(Action::moveDown), Qt::LeftButton);
    EXPECT_EQ(controller.doc.layers[0]->id, *controller.doc.selectedId);
    EXPECT_EQ(notices, 1);
}

TEST_F(LayersPanelTest, OpacityAndBlendEditTheSelectedLayer)
{
    addLayers(1);
    show(300, 400);
    // The layer is edited behind the panel's back, so notify() is what makes the controls read it
    // again. 0.456 is shown as 45.6 % rounded to 46 %.
    controller.selected()->opacity = 0.456;
    controller.selected()->blend = BlendMode::multiply;
    controller.notify(Change::document);
    EXPECT_EQ(panel->opacitySlider()->valueText()->text(), QStringLiteral("46 %"));
    // The entries carry the French name as their data whatever the language shown, so blend modes
    // are looked up by it.
    EXPECT_EQ(panel->blendBox()->currentData().toString(), QStringLiteral("Produit"));

    const int steps = this->steps();
    const int screen = panel->blendBox()->findData(QStringLiteral("Écran"));
    ASSERT_GE(screen, 0);
    panel->blendBox()->setCurrentIndex(screen);
    // setCurrentIndex() does not emit activated(), which QComboBox keeps for a choice made by the
    // user, so the test emits it to stand for that choice.
    emit panel->blendBox()->activated(screen);
    EXPECT_EQ(controller.selected()->blend, BlendMode::screen);
    EXPECT_EQ(this->steps(), steps + 1);

    // Switching the language renames the entries in place and keeps the chosen one.
    test::resetSettings(QStringLiteral("en"));
    EXPECT_EQ(panel->blendBox()->currentText(), QStringLiteral("Screen"));
}

TEST_F(LayersPanelTest, TheListScrollsToTheLayerSelectedAfterADeletion)
{
    addLayers(15);
    show(300, 400);
    auto *scroll = panel->findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    // True when the whole height of the row lies inside the viewport; a row cut at either edge
    // counts as not shown.
    const auto rowShown = [&](int row) {
        const QRect r = panel->rows()->rowRect(row);
        const QPoint top = panel->rows()->mapTo(scroll->viewport(), r.topLeft());
        return top.y() >= 0 && top.y() + r.height() <= scroll->viewport()->height();
    };
    // The scroll range exists once the layout has run, so setting the bar before this wait could
    // leave it at 0.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scroll->verticalScrollBar()->maximum() > 0; }, 2000));
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QTest::mouseClick(panel->rows(), Qt::LeftButton, {}, panel->rows()->rowRect(14).center());
    ASSERT_EQ(controller.selected()->name, QStringLiteral("layer 0"));
    // Makes sure the final check means something: row 0 has to be out of view before the deletion
    // for the list to have to scroll.
    ASSERT_FALSE(rowShown(0));

    QTest::mouseClick(panel->headerButton(Action::remove), Qt::LeftButton);
    ASSERT_EQ(controller.selected()->name, QStringLiteral("layer 14")); // the top-most, row 0
    EXPECT_TRUE(QTest::qWaitFor([&] { return rowShown(0); }, 2000));
}

// A text row's "Aa" in the layer's colour sits on a tile it stands out from, in either theme.
TEST_F(LayersPanelTest, TextThumbnailsShowTheirLettersInBothThemes)
{
    // Black and white are the two extremes: a single tile colour per theme would swallow one of
    // them.
    for (const Color ink : {0xFF000000u, 0xFFFFFFFFu}) {
        controller.addText(QStringLiteral("texte"))->color = ink;
        controller.notify(Change::document);
    }
    show(300, 400);
    for (const bool dark : {false, true}) {
        test::resetSettings(QStringLiteral("fr"), dark);
        // Ends the theme transition, so the picture is taken in the final colours and not in a
        // blend of both themes.
        ShownTheme::instance().finish();
        const QImage shot = panel->rows()->grab().toImage();
        for (int row = 0; row < 2; ++row) {
            const QRect r = panel->rows()->rowRect(row);
            // Two pixels are left out at the top and bottom of the centred thumbnail, so the
            // contrast measured is that of the letters on the tile and not of its edge.
            const QRect thumb(r.left() + 12, r.top() + (LayerRows::kRowHeight - kThumbSize.height()) / 2 + 2,
                              kThumbSize.width() - 4, kThumbSize.height() - 4);
            EXPECT_GE(test::contrastIn(shot, thumb), 3) << "row " << row << " dark " << dark;
        }
    }
}

TEST_F(LayersPanelTest, ImageRowsGetThumbnails)
{
    addLayers(2);
    show(300, 400);
    // Painting is what asks for the thumbnails, so the list is painted once before the wait and
    // grabbed again afterwards with the finished pictures.
    panel->rows()->repaint();
    waitFor(panel->thumbnails());
    EXPECT_EQ(panel->thumbnails().running(), 0);
    QImage shot = panel->rows()->grab().toImage();
    // The thumbnail of the top row shows its gradient: not the plain tile colour.
    const QColor left = shot.pixelColor(14, LayerRows::kRowHeight / 2);
    // Both samples share one height, so they differ by the red that rises from left to right in
    // gradientPicture(); a flat tile would give the same colour twice.
    const QColor right = shot.pixelColor(44, LayerRows::kRowHeight / 2);
    EXPECT_NE(left, right);
}

} // namespace
} // namespace lumetra
