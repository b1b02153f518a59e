/*
 * Sends real mouse clicks to the palette, its swatches and its colour wells, and checks what
 * arrives in the controller. A click travels from the widget to controller.options, and the
 * widgets are then read again to see that they follow. The tool is also changed on the controller
 * directly, to test the opposite direction. Each test has its own controller, but the settings are
 * shared by the process and so are reset first.
 */
#include "ui/editor/color_wells.h"
#include "ui/editor/swatches.h"
#include "ui/editor/tool_info.h"
#include "ui/editor/tool_palette.h"
#include "ui/theme/theme.h"
#include "ui/widgets/color_button.h"
#include "ui/widgets/color_dialog.h"
#include "ui/widgets/swatch_square.h"

#include "controller/editor_controller.h"
#include "ui/settings_reset.h"
#include "ui/widgets/dialog_driver.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace lumetra {
namespace {

struct Palette : ::testing::Test {
    // Tool tips are compared in French and the fill with the accent, so settings left by an
    // earlier test would break both. The controller member is constructed before this runs.
    void SetUp() override { test::resetSettings(); }
    EditorController controller;
};

TEST_F(Palette, TwentyOneToolButtonsInOrderAndTheCurrentOneFilledWithTheAccent)
{
    ToolPalette palette(controller);
    palette.resize(76, 600);
    palette.show();
    ASSERT_EQ(palette.toolButtons().size(), kToolCount);
    // The button index doubles as the Tool value, and the lookups by int(Tool::brush) below rely
    // on it: a tool inserted in the enum needs its button at the same position.
    for (int i = 0; i < kToolCount; ++i) {
        EXPECT_EQ(palette.toolButtons()[i]->tool(), Tool(i));
        EXPECT_EQ(palette.toolButtons()[i]->toolTip(), toolInfo(Tool(i)).tooltip());
    }
    EXPECT_EQ(palette.toolButtons()[0]->toolTip(), QStringLiteral("Déplacer / transformer  (V)"));

    ToolButton *brush = palette.toolButtons()[int(Tool::brush)];
    QTest::mouseClick(brush, Qt::LeftButton);
    EXPECT_EQ(controller.options.tool, Tool::brush);
    QTest::mouseClick(brush, Qt::LeftButton);
    EXPECT_TRUE(brush->isChecked()) << "a second click keeps the tool current";

    const QColor accent = toQColor(currentAccent().accent);
    const QImage current = brush->grab().toImage();
    const QImage other = palette.toolButtons()[int(Tool::move)]->grab().toImage();
    EXPECT_EQ(current.pixelColor(3, 17).rgb(), accent.rgb()) << "filled with the accent colour";
    EXPECT_NE(other.pixelColor(3, 17).rgb(), accent.rgb());
    int whitePixels = 0;
    // Each comparison adds 0 or 1. Just exact white counts, so blended pixels at the icon's edges
    // are left out.
    for (int y = 0; y < current.height(); ++y)
        for (int x = 0; x < current.width(); ++x)
            whitePixels += current.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_GT(whitePixels, 10) << "the current tool's icon is white";

    controller.setTool(Tool::zoom);
    EXPECT_TRUE(palette.toolButtons()[int(Tool::zoom)]->isChecked());
    EXPECT_FALSE(brush->isChecked());

    // The palette already exists here, so its tool tips must be replaced when the language
    // changes, not merely chosen at construction.
    test::resetSettings(QStringLiteral("en"));
    EXPECT_EQ(palette.toolButtons()[int(Tool::blur)]->toolTip(), QStringLiteral("Blur (drop)  (U)"));
    test::resetSettings();
}

TEST_F(Palette, SwatchClicksSetOneColourAndTheWellsFollow)
{
    ToolPalette palette(controller);
    palette.show();
    const auto &squares = palette.swatches()->squares();
    ASSERT_EQ(squares.size(), 20);
    controller.options.primary = 0xFF000000;
    controller.options.secondary = 0xFFFFFFFF;
    // Counted after the two assignments above, so the final comparison covers just the clicks.
    const size_t steps = controller.history().undoStack().size();

    QTest::mouseClick(squares[2], Qt::RightButton);
    EXPECT_EQ(controller.options.secondary, 0xFF7B2FF7u);
    EXPECT_EQ(controller.options.primary, 0xFF000000u);
    EXPECT_EQ(palette.colorWells()->background()->color(), OptColor(0xFF7B2FF7));

    QTest::mouseClick(squares[5], Qt::LeftButton);
    EXPECT_EQ(controller.options.primary, 0xFFFF1744u);
    EXPECT_EQ(palette.colorWells()->foreground()->color(), OptColor(0xFFFF1744));
    EXPECT_EQ(controller.history().undoStack().size(), steps) << "colour choices are not undo steps";
}

TEST_F(Palette, WellsSwapResetAndIgnoreACancelledDialog)
{
    ColorWells wells(controller);
    wells.show();
    controller.options.primary = 0xFF123456;
    controller.options.secondary = 0xFF654321;
    QTest::mouseClick(wells.swapButton(), Qt::LeftButton);
    EXPECT_EQ(controller.options.primary, 0xFF654321u);
    EXPECT_EQ(wells.foreground()->color(), OptColor(0xFF654321));

    QTest::mouseClick(wells.blackAndWhiteButton(), Qt::LeftButton);
    EXPECT_EQ(controller.options.primary, 0xFF000000u);
    EXPECT_EQ(controller.options.secondary, 0xFFFFFFFFu);

    // Registered before the click that opens the dialog, because the check straight after that
    // click needs the dialog to be answered already. ASSERT_NE leaves the lambda, not the test.
    test::whenShown<ColorDialog>([](ColorDialog *dialog) {
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->noneButton(), nullptr);
        QTest::mouseClick(dialog->swatches()[4], Qt::LeftButton);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    });
    QTest::mouseClick(wells.foreground(), Qt::LeftButton);
    // Still the black set by the previous step, although swatch 4 was picked before cancelling.
    EXPECT_EQ(controller.options.primary, 0xFF000000u);

    // The same swatch confirmed with OK does change the well, which shows that the cancelled pick
    // was a different colour from black.
    test::whenShown<ColorDialog>([](ColorDialog *dialog) {
        QTest::mouseClick(dialog->swatches()[4], Qt::LeftButton);
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    });
    QTest::mouseClick(wells.background(), Qt::LeftButton);
    EXPECT_EQ(controller.options.secondary, 0xFFFF2DA6u);
    EXPECT_EQ(wells.background()->color(), OptColor(0xFFFF2DA6));
}

} // namespace
} // namespace lumetra
