/*
 * Tests the bar of tool options, its busy sign and the live theme switch. State flows both ways: a
 * test changes the controller and calls notify() or setTool(), and the bar must show it; or it
 * operates a control, and the controller's options must change without an undo step. The busy sign
 * takes its time from a clock the test can replace, which lets the delay before the progress bar
 * be checked to the millisecond. The last test puts the bar beside the tool palette and reads the
 * pixels they draw.
 */
#include "ui/editor/busy_indicator.h"
#include "ui/editor/tool_info.h"
#include "ui/editor/tool_options.h"
#include "ui/editor/tool_palette.h"
#include "ui/theme/shown_theme.h"
#include "ui/theme/theme_animator.h"
#include "ui/widgets/labeled_slider.h"

#include "controller/editor_controller.h"
#include "ui/settings_reset.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace lumetra {
namespace {

// The callback given to the bar counts requests to apply the crop, so no real crop has to take
// place.
struct OptionsBar : ::testing::Test {
    void SetUp() override
    {
        test::resetSettings();
        bar = std::make_unique<ToolOptionsBar>(controller, [this] { ++crops; });
        bar->resize(1400, 40);
        bar->show();
    }
    // Which controls the bar shows, as one letter each: Size, Opacity, Hardness, Tolerance,
    // outline/fill Checks, Radial, Pressure ticks, crop Buttons.
    QString shown() const
    {
        // The letters come out in the order of this table and not in the order on screen, so the
        // bucket with opacity and tolerance gives "OT". isVisible() is false for a child of a
        // hidden window, which is why SetUp() shows the bar.
        QString s;
        const std::pair<QWidget *, char> controls[] = {
            {bar->sizeSlider(), 'S'},      {bar->opacitySlider(), 'O'},    {bar->hardnessSlider(), 'H'},
            {bar->toleranceSlider(), 'T'}, {bar->outlineBox(), 'C'},       {bar->radialBox(), 'R'},
            {bar->pressureSizeBox(), 'P'}, {bar->applyCropButton(), 'B'},
        };
        for (const auto &[widget, letter] : controls)
            if (widget->isVisible())
                s += QLatin1Char(letter);
        return s;
    }

    // Declared before the bar, which holds on to it, so it is destroyed after the bar.
    EditorController controller;
    std::unique_ptr<ToolOptionsBar> bar;
    int crops = 0;
};

TEST_F(OptionsBar, ShowsTheOptionsThatApplyToEachTool)
{
    struct Case {
        Tool tool;
        const char *controls;
        const char *hints;
    };
    const Case cases[] = {
        {Tool::move, "", ""},
        {Tool::hand, "", ""},
        {Tool::text, "", ""},
        {Tool::zoom, "", ""},
        {Tool::brush, "SOHP", ""},
        {Tool::airbrush, "SOP", ""},
        {Tool::eraser, "SOHP", ""},
        {Tool::blur, "S", ""},
        {Tool::clone, "S", "Alt+clic pour choisir la source"},
        {Tool::bucket, "OT", ""},
        {Tool::wand, "T", "Maj : ajouter   ·   Alt : retirer   ·   Échap : désélectionner"},
        {Tool::selRect, "", "Maj : ajouter   ·   Alt : retirer   ·   Échap : désélectionner"},
        {Tool::selEllipse, "", "Maj : ajouter   ·   Alt : retirer   ·   Échap : désélectionner"},
        {Tool::selLasso, "", "Maj : ajouter   ·   Alt : retirer   ·   Échap : désélectionner"},
        {Tool::selPolygon, "",
         "Maj : ajouter   ·   Alt : retirer   ·   Échap : désélectionner   ·   double-clic : fermer"},
        {Tool::line, "SO", "   Maj : droit / carré"},
        {Tool::rect, "SOC", "   Maj : droit / carré"},
        {Tool::ellipse, "SOC", "   Maj : droit / carré"},
        {Tool::gradient, "OR", "   Maj : droit / carré"},
        {Tool::pipette, "", "Clic : avant-plan   ·   clic droit : arrière-plan"},
        {Tool::crop, "B", ""},
    };
    // Adding a tool without adding a row here fails at once.
    ASSERT_EQ(std::size(cases), size_t(kToolCount));
    for (const Case &c : cases) {
        controller.setTool(c.tool);
        EXPECT_EQ(shown(), QString::fromLatin1(c.controls)) << int(c.tool);
        // The two pressure boxes appear together, so one letter stands for both in shown().
        EXPECT_EQ(bar->pressureOpacityBox()->isVisible(), bar->pressureSizeBox()->isVisible()) << int(c.tool);
        EXPECT_EQ(bar->hints()->text(), QString::fromUtf8(c.hints)) << int(c.tool);
        // A tool without a hint hides the label instead of leaving an empty one.
        EXPECT_EQ(bar->hints()->isVisible(), *c.hints != 0);
        EXPECT_EQ(bar->toolName()->text(), toolInfo(c.tool).label());
    }
}

TEST_F(OptionsBar, EnglishTextsAndTheCloneSource)
{
    test::resetSettings(QStringLiteral("en"));
    controller.setTool(Tool::clone);
    EXPECT_EQ(bar->toolName()->text(), QStringLiteral("Clone stamp (Alt+click = source)"));
    EXPECT_EQ(bar->sizeSlider()->label()->text(), QStringLiteral("Size"));
    EXPECT_EQ(bar->hints()->text(), QStringLiteral("Alt+click to pick the source"));
    // Setting the source does not tell the bar; the hint changes from the instruction to "Source
    // set" when notify() makes it read the controller again.
    controller.cloneSource = QPointF(3, 4);
    controller.notify(Change::tool);
    EXPECT_EQ(bar->hints()->text(), QStringLiteral("Source set"));
    controller.setTool(Tool::crop);
    EXPECT_EQ(bar->applyCropButton()->text(), QStringLiteral("Apply (Enter)"));
    // With no arguments the settings go back to French, and the button's text follows while the
    // crop tool stays active.
    test::resetSettings();
    EXPECT_EQ(bar->applyCropButton()->text(), QStringLiteral("Valider (Entrée)"));
}

TEST_F(OptionsBar, SlidersShowRoundedValuesAndSetTheOptionsWithoutUndoSteps)
{
    controller.setTool(Tool::brush);
    controller.options.hardness = 0.8;
    // 20 / 1.2 is about 16.67 and shows as 17, while 24.4 further down shows as 24: the text
    // rounds to the nearest whole number, not down.
    controller.options.brushSize = 20 / 1.2; // one press of the key that shrinks the brush
    controller.notify(Change::tool);
    EXPECT_EQ(bar->hardnessSlider()->valueText()->text(), QStringLiteral("80 %"));
    EXPECT_EQ(bar->sizeSlider()->valueText()->text(), QStringLiteral("17"));
    controller.options.brushSize = 24.4;
    controller.notify(Change::tool);
    EXPECT_EQ(bar->sizeSlider()->valueText()->text(), QStringLiteral("24"));

    QSlider *opacity = bar->opacitySlider()->slider();
    // The lowest position stands for 5 %, not 0, so the slider cannot make a tool paint nothing.
    opacity->setValue(opacity->minimum());
    EXPECT_DOUBLE_EQ(controller.options.opacity, 0.05);
    EXPECT_EQ(bar->opacitySlider()->valueText()->text(), QStringLiteral("5 %"));
    EXPECT_FALSE(controller.canUndo());
    EXPECT_FALSE(controller.modified);

    controller.setTool(Tool::rect);
    // Read beforehand, so the check holds whichever state the option starts in.
    const bool fill = controller.options.fillShapes;
    bar->fillBox()->click();
    EXPECT_EQ(controller.options.fillShapes, !fill);
    EXPECT_FALSE(controller.canUndo());

    // The pen's ticks: size on and opacity off to begin with, shared by the painting tools.
    controller.setTool(Tool::airbrush);
    EXPECT_EQ(bar->pressureSizeBox()->text(), QStringLiteral("Pression : taille"));
    EXPECT_EQ(bar->pressureOpacityBox()->text(), QStringLiteral("Pression : opacité"));
    EXPECT_TRUE(bar->pressureSizeBox()->isChecked());
    EXPECT_FALSE(bar->pressureOpacityBox()->isChecked());
    bar->pressureSizeBox()->click();
    bar->pressureOpacityBox()->click();
    EXPECT_FALSE(controller.options.pressureSize);
    EXPECT_TRUE(controller.options.pressureOpacity);
    // The ticks live in the controller's options and not per tool, so what was clicked under the
    // airbrush shows under the eraser.
    controller.setTool(Tool::eraser);
    EXPECT_FALSE(bar->pressureSizeBox()->isChecked());
    EXPECT_TRUE(bar->pressureOpacityBox()->isChecked());
    EXPECT_FALSE(controller.canUndo());
    test::resetSettings(QStringLiteral("en"));
    EXPECT_EQ(bar->pressureSizeBox()->text(), QStringLiteral("Pressure: size"));
    EXPECT_EQ(bar->pressureOpacityBox()->text(), QStringLiteral("Pressure: opacity"));
}

TEST_F(OptionsBar, CropButtonsApplyOrLeaveTheCrop)
{
    controller.setTool(Tool::crop);
    QTest::mouseClick(bar->applyCropButton(), Qt::LeftButton);
    EXPECT_EQ(crops, 1);
    QTest::mouseClick(bar->cancelCropButton(), Qt::LeftButton);
    // Cancelling leaves the crop tool for the move tool and drops the rectangle, which also takes
    // the crop buttons away.
    EXPECT_EQ(controller.options.tool, Tool::move);
    EXPECT_FALSE(controller.cropRect);
    EXPECT_FALSE(bar->applyCropButton()->isVisible());
}

TEST_F(OptionsBar, TheBusyIndicatorShowsWhileAnOperationRuns)
{
    EXPECT_FALSE(bar->busyIndicator()->isVisible());
    controller.busy = true;
    controller.notify(Change::busy);
    EXPECT_TRUE(bar->busyIndicator()->isVisible());
    // The bar is 1400 wide, so the sign has to start beyond x = 1340.
    EXPECT_GT(bar->busyIndicator()->x(), bar->width() - 60) << "at the right end";
    controller.busy = false;
    controller.notify(Change::busy);
    EXPECT_FALSE(bar->busyIndicator()->isVisible());
}

// Measured work keeps the spinner for its first half second, then shows its bar, which the poll
// timer keeps reading; the end of the work takes the sign away.
TEST_F(OptionsBar, LongMeasuredWorkTurnsTheSpinnerIntoABarAfterTheDelay)
{
    BusyIndicator *sign = bar->busyIndicator();
    // The sign reads this variable through its clock, so assigning to it moves time on without any
    // waiting.
    qint64 now = 0;
    sign->setClock([&now] { return now; });
    auto progress = std::make_shared<WorkProgress>(WorkKind::exportPicture);
    progress->setTotal(200);
    // 100 of 200 makes the work half done, which the pixel comparison below depends on.
    progress->advance(100);
    controller.busy = true;
    controller.progress = progress;
    controller.notify(Change::busy);
    EXPECT_TRUE(sign->isVisible());
    EXPECT_FALSE(sign->barShown());
    // One millisecond short of the limit must still give the spinner, and exactly the limit gives
    // the bar.
    now = kProgressBarAfterMs - 1;
    sign->poll();
    EXPECT_FALSE(sign->barShown()) << "short work shows no bar";
    // The spinner is square, whereas the bar below is more than four times as wide as it is high.
    EXPECT_EQ(sign->width(), sign->height());

    now = kProgressBarAfterMs;
    // poll() is not called here; the macro runs the event loop until the sign's own timer does it.
    QTRY_VERIFY_WITH_TIMEOUT(sign->barShown(), 1000); // the timer's poll, not ours
    EXPECT_GT(sign->width(), 4 * sign->height());
    const QImage drawn = sign->grab().toImage();
    // At half progress the left end is filled and the right end is not, so the two colours differ.
    EXPECT_NE(drawn.pixelColor(4, sign->height() / 2), drawn.pixelColor(sign->width() - 4, sign->height() / 2))
        << "half filled";

    controller.busy = false;
    controller.progress.reset();
    controller.notify(Change::busy);
    EXPECT_FALSE(sign->isVisible());

    // New work waits its own half second.
    controller.busy = true;
    controller.progress = std::make_shared<WorkProgress>(WorkKind::saveProject);
    controller.notify(Change::busy);
    EXPECT_FALSE(sign->barShown());
}

TEST(ProgressSign, UnmeasuredWorkKeepsTheSpinner)
{
    WorkProgress sizeUnknown(WorkKind::saveProject);
    // Ten times the delay rules out time as the reason: without progress, or without a known
    // total, there is no share to draw. Once a total is set, the delay itself is enough.
    EXPECT_FALSE(showsProgressBar(nullptr, 10 * kProgressBarAfterMs));
    EXPECT_FALSE(showsProgressBar(&sizeUnknown, 10 * kProgressBarAfterMs));
    sizeUnknown.setTotal(1);
    EXPECT_TRUE(showsProgressBar(&sizeUnknown, kProgressBarAfterMs));
}

TEST(ProgressSign, LabelsInBothLanguages)
{
    struct Case {
        const char *lang;
        WorkKind kind;
        const char *label;
    };
    // "Export" is the same word in both languages, so the saving label is the one that shows the
    // language switch.
    const Case cases[] = {
        {"fr", WorkKind::exportPicture, "Export\u2026 42 %"},
        {"en", WorkKind::exportPicture, "Export\u2026 42 %"},
        {"fr", WorkKind::saveProject, "Enregistrement\u2026 42 %"},
        {"en", WorkKind::saveProject, "Saving\u2026 42 %"},
    };
    for (const Case &c : cases) {
        test::resetSettings(QString::fromLatin1(c.lang));
        EXPECT_EQ(progressLabel(c.kind, 42), QString::fromUtf8(c.label)) << c.lang;
    }
    test::resetSettings();
}

} // namespace
} // namespace lumetra

namespace lumetra {
namespace {

// The colour of a pixel of the widget as it is drawn on screen.
QColor drawnAt(QWidget *widget, QPoint at)
{
    // grab() renders the widget with its children, so the point is in the widget's own
    // coordinates.
    return widget->grab().toImage().pixelColor(at);
}

// The options bar and the tool column switch theme live, with the application's style sheet
// following the theme as on screen (which used to put their old backgrounds back).
TEST(ThemeSwitch, TheOptionsBarAndTheToolColumnTakeTheNewThemeAtOnce)
{
    test::resetSettings(QStringLiteral("fr"), true);
    // The animator is set up before the widgets exist, so the application's style sheet is already
    // in place when they are first shown.
    ThemeAnimator animator;
    animator.apply(currentTheme());
    EditorController controller;
    ToolOptionsBar bar(controller, [] {});
    ToolPalette palette(controller);
    bar.resize(800, 40);
    palette.resize(80, 600);
    bar.show();
    palette.show();
    // The test starts dark, so each pass is a real change, and light is reached twice: once from
    // the start and once after a return to dark.
    for (const bool dark : {false, true, false}) {
        test::resetSettings(QStringLiteral("fr"), dark);
        ShownTheme::instance().finish();
        const QColor panel = toQColor(currentAccent().panel);
        // The points lie near the right end of the bar and near the bottom of the palette, where
        // the background shows rather than a control.
        EXPECT_EQ(drawnAt(&bar, QPoint(790, 20)), panel) << (dark ? "dark" : "light");
        EXPECT_EQ(drawnAt(&palette, QPoint(40, 590)), panel) << (dark ? "dark" : "light");
    }
    test::resetSettings();
    // Finishes the switch back as well, so a later test does not start in the middle of a
    // transition.
    ShownTheme::instance().finish();
}

} // namespace
} // namespace lumetra
