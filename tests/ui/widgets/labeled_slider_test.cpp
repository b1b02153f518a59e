/*
 * Exercises a labelled slider row and a titled section as real widgets, the row through synthetic
 * mouse, wheel and key events. The row gets two callbacks, one for the start of a gesture and one
 * for each new value, and counting their calls shows how input is grouped into undo steps. The
 * drag test also wires them to an EditorController to check the recorded history. The accent test
 * goes through the shared settings and theme, which it resets before and after.
 */
#include "ui/widgets/labeled_slider.h"
#include "ui/widgets/section.h"

#include "controller/editor_controller.h"
#include "ui/settings_reset.h"
#include "ui/theme/shown_theme.h"
#include "ui/theme/theme_animator.h"

#include <QLabel>
#include <QSlider>
#include <QWheelEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace lumetra {
namespace {

// The handle as the slider itself lays it out (under any application style sheet): the option
// filled from its public state as QSlider fills it.
QPoint handleCentre(QSlider *slider)
{
    // QSlider::initStyleOption is protected, so the option is filled by hand; initFrom supplies
    // only what widgets have in common, such as rectangle, direction and state.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    // For a horizontal slider two reversals cancel: inverted appearance in a right-to-left layout
    // gives true != true, so false, and the minimum stays at the left.
    option.upsideDown = slider->orientation() == Qt::Horizontal
                            ? slider->invertedAppearance() != (option.direction == Qt::RightToLeft)
                            : !slider->invertedAppearance();
    // Must come after upsideDown, which reads the direction set by initFrom; left at
    // right-to-left, it could mirror the handle a second time.
    option.direction = Qt::LeftToRight; // upsideDown holds it
    if (slider->orientation() == Qt::Horizontal) // style sheets pick their :horizontal rules by it
        option.state |= QStyle::State_Horizontal;
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
}

TEST(LabeledSlider, ADragIsOneUndoStepRecordedBeforeItsFirstChange)
{
    EditorController controller;
    controller.doc.layers.push_back(std::make_shared<TextLayer>(controller.takeId(), QStringLiteral("t"), QStringLiteral("t")));
    // Undo puts back other layer objects: the callbacks always reach the document's current one.
    const auto layer = [&]() -> Layer & { return *controller.doc.layers.back(); };
    layer().opacity = 0.2;
    int starts = 0;
    std::vector<double> changes;
    LabeledSlider row(
        QStringLiteral("Opacité"), 0.2, 0, 1,
        [&](double v) {
            EXPECT_EQ(controller.history().undoStack().size(), 1u) << "the step is recorded before the change";
            changes.push_back(v);
            layer().opacity = v;
        },
        [&] {
            ++starts;
            controller.checkpoint(steps::layerMoved());
        });
    row.resize(500, 30);
    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));

    QSlider *slider = row.slider();
    const QPoint from = handleCentre(slider);
    // The handle travels the width less its own length, so 0.6 of this span is 0.6 of the range:
    // 0.2 + 0.6 gives the 0.8 expected below.
    const int span = slider->width() - (slider->style()->pixelMetric(QStyle::PM_SliderLength, nullptr, slider));
    const QPoint to = from + QPoint(qRound(0.6 * span), 0);
    QTest::mousePress(slider, Qt::LeftButton, {}, from);
    // Each move covers a tenth of the range, so the value passes through about 0.3, 0.4 and so on;
    // a step recorded per move would show as several starts.
    for (int step = 1; step <= 6; ++step)
        QTest::mouseMove(slider, from + (to - from) * step / 6);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, to);

    EXPECT_EQ(starts, 1);
    EXPECT_GE(changes.size(), 3u);
    EXPECT_NEAR(layer().opacity, 0.8, 0.02);
    EXPECT_EQ(controller.history().undoStack().size(), 1u);
    // Gives 0.2 only because the checkpoint came before the first change; taken after it, the step
    // would hold about 0.3.
    controller.undo();
    EXPECT_DOUBLE_EQ(layer().opacity, 0.2);

    // A key press outside a drag is a step of its own.
    slider->setFocus();
    // Undo has taken the drag's step off the stack, so this key's own checkpoint brings the size
    // back to the 1 that the change callback expects.
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(starts, 2);
}

// Wheel notches over the slider; true when the last one was accepted (an ignored wheel is handed
// on to the widgets around it: the scroll area of the panel).
bool turnWheel(QSlider *slider, int notches)
{
    const QPointF centre = slider->rect().center();
    bool accepted = false;
    for (int i = 0; i < notches; ++i) {
        // An angle delta of -120 is one notch towards the user, which lowers the value.
        QWheelEvent wheel(centre, slider->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(slider, &wheel);
        accepted = wheel.isAccepted();
    }
    return accepted;
}

TEST(LabeledSlider, AWheelGoesToThePanelUnlessTheSliderHasTheFocusAndThenARunOfNotchesIsOneStep)
{
    int starts = 0;
    int changes = 0;
    LabeledSlider row(
        QStringLiteral("Taille"), 50, 0, 100, [&](double) { ++changes; }, [&] { ++starts; });
    row.resize(400, 30);
    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    // Only a widget in the active window holds the keyboard focus, so the hasFocus() wait below
    // depends on this.
    row.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&row));
    row.slider()->clearFocus(); // the only control of the window took the focus when it came up

    EXPECT_FALSE(turnWheel(row.slider(), 2)) << "left for the panel to scroll";
    EXPECT_EQ(changes, 0);
    EXPECT_DOUBLE_EQ(row.value(), 50);
    EXPECT_FALSE(row.slider()->hasFocus()) << "the wheel does not give the focus";

    row.slider()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return row.slider()->hasFocus(); }, 2000));
    EXPECT_TRUE(turnWheel(row.slider(), 3));
    EXPECT_EQ(changes, 3);
    EXPECT_LT(row.value(), 50);
    EXPECT_EQ(starts, 1) << "three notches in a row are one gesture";
}

TEST(LabeledSlider, ShowsTheFormattedOrRoundedValueAndClampsOnlyTheSlider)
{
    struct Case {
        double value;
        LabeledSlider::Format format;
        const char *text;
        int position; // of 10000
    };
    const LabeledSlider::Format percent = [](double v) { return LabeledSlider::wholeNumber(v * 100) + " %"; };
    // Halves round away from zero (2.5 to 3, -2.5 to -3) and -0.4 shows no minus sign. On the
    // range 0 to 40 the position is value / 40 * 10000, so 24.4 gives 6100; 500 and -2.5 stop at
    // the ends while the text still shows them.
    const Case cases[] = {
        {24.4, {}, "24", 6100}, {2.5, {}, "3", 625},     {-2.5, {}, "-3", 0},
        {-0.4, {}, "0", 0},     {500, {}, "500", 10000}, {0.8, percent, "80 %", 200},
    };
    for (const Case &c : cases) {
        const bool fraction = bool(c.format);
        LabeledSlider row(QStringLiteral("x"), c.value, fraction ? 0.0 : 0.0, fraction ? 1.0 : 40.0, nullptr, nullptr,
                          c.format);
        EXPECT_EQ(row.valueText()->text(), QString::fromUtf8(c.text)) << c.value;
        if (!fraction) {
            EXPECT_EQ(row.slider()->value(), c.position) << c.value;
        }
    }
}

TEST(Section, ShowsItsTitleInUpperCaseAboveItsChildren)
{
    Section section(QStringLiteral("Réglages"));
    auto *child = new QLabel(QStringLiteral("x"));
    // The section becomes the Qt parent and so deletes the child, hence the plain new.
    section.addWidget(child);
    EXPECT_EQ(section.titleLabel()->text(), QStringLiteral("RÉGLAGES"));
    EXPECT_EQ(child->parentWidget(), &section);
    section.setTitle(QStringLiteral("Text"));
    EXPECT_EQ(section.titleLabel()->text(), QStringLiteral("TEXT"));
}

TEST(Section, ItsTitleTakesANewAccentAndKeepsItThroughTheApplicationsStyleSheet)
{
    test::resetSettings();
    ThemeAnimator animator; // as on screen: the application's style sheet follows the theme
    animator.apply(currentTheme());
    Section section(QStringLiteral("Calques"));
    section.show();
    // Style sheet colours reach a widget when it is polished, so that is forced before the palette
    // is read.
    const auto shown = [&] {
        section.titleLabel()->ensurePolished();
        return section.titleLabel()->palette().color(QPalette::WindowText);
    };
    for (const char *accent : {"caramel", "green", "violet"}) {
        SettingsUpdate change;
        change.accent = QString::fromLatin1(accent);
        Settings::instance().update(change);
        ShownTheme::instance().finish();
        EXPECT_EQ(shown(), toQColor(currentAccent().accent)) << accent;
    }
    test::resetSettings(QStringLiteral("fr"), false); // and to the light theme
    ShownTheme::instance().finish();
    EXPECT_EQ(shown(), toQColor(currentAccent().accent)) << "light";
    // The settings are shared by the whole process, so they are reset again for the tests that
    // follow.
    test::resetSettings();
    ShownTheme::instance().finish();
}

} // namespace
} // namespace lumetra
