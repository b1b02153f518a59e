/*
 * Exercises the colour dialog, and the button that opens it, by typing, moving bars and clicking,
 * then reads back the text, the colour and the answer. Colours carry their alpha in the top byte,
 * while the entry shows only the six digits below it, so typing or clicking a swatch keeps the
 * opacity. pick() stays empty until OK or None is clicked; a pick without a colour means none. The
 * button tests prepare their handler with whenShown() before the click that opens the dialog.
 */
#include "ui/widgets/color_button.h"
#include "ui/widgets/color_dialog.h"
#include "ui/widgets/swatch_square.h"

#include "ui/settings_reset.h"
#include "ui/widgets/dialog_driver.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace lumetra {
namespace {

// Replaces the text in one go rather than key by key; Return then submits it.
void submitHex(ColorDialog &dialog, const QString &text)
{
    dialog.hexEntry()->setText(text);
    QTest::keyClick(dialog.hexEntry(), Qt::Key_Return);
}

TEST(ColorDialog, HexadecimalEntry)
{
    test::resetSettings();
    struct Case {
        Color initial;
        const char *typed;
        const char *shownAfter;
        Color colorAfter;
    };
    // Number signs are dropped wherever they stand. Text that cannot be read stays in the entry
    // and leaves the colour alone, while a short number is padded on the left, so "0" becomes
    // 000000.
    const Case cases[] = {
        {0xFF2962FF, "ff8800", "FF8800", 0xFFFF8800},
        {0xFF2962FF, "#ff8800", "FF8800", 0xFFFF8800},
        {0xFF2962FF, "##FF#8800", "FF8800", 0xFFFF8800},
        {0x80123456, "80FF0000", "FF0000", 0x80FF0000}, // leading alpha ignored, opacity kept
        {0xFF2962FF, "xyz", "xyz", 0xFF2962FF},
        {0xFF2962FF, "", "", 0xFF2962FF},
        {0xFF2962FF, "0", "000000", 0xFF000000},
    };
    for (const Case &c : cases) {
        ColorDialog dialog(c.initial, false);
        submitHex(dialog, QString::fromLatin1(c.typed));
        EXPECT_EQ(dialog.hexEntry()->text(), QString::fromLatin1(c.shownAfter)) << c.typed;
        EXPECT_EQ(dialog.color(), c.colorAfter) << c.typed;
        EXPECT_FALSE(dialog.pick()) << "Enter in the entry does not answer";
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    ColorDialog orange(0xFF000000, false);
    submitHex(orange, QStringLiteral("ff8800"));
    // For FF8800 red is the maximum and blue is 0, so the hue is 60 × 136 / 255 = 32 degrees and
    // the saturation is full.
    EXPECT_NEAR(orange.barValue(ColorBar::hue), 32, 0.05);
    EXPECT_NEAR(orange.barValue(ColorBar::saturation), 1, 1e-9);
}

TEST(ColorDialog, OpensOnTheInitialColourAndKeepsGreysAtHueZero)
{
    // In a grey the three channels are equal, which leaves the hue undefined; the dialog settles
    // on 0. The alpha 0x80 is 128 of 255.
    ColorDialog dialog(0x80808080, false);
    EXPECT_EQ(dialog.hexEntry()->text(), QStringLiteral("808080"));
    EXPECT_EQ(dialog.color(), 0x80808080u);
    EXPECT_EQ(dialog.barValue(ColorBar::hue), 0);
    EXPECT_EQ(dialog.barValue(ColorBar::saturation), 0);
    EXPECT_NEAR(dialog.barValue(ColorBar::opacity), 128 / 255.0, 1e-3);
}

TEST(ColorDialog, OpacityBarChangesThePreviewColourButNotTheText)
{
    ColorDialog dialog(0xFF2962FF, false);
    // Half of 255 is 127.5, expected below as 0x80, or 128.
    dialog.bar(ColorBar::opacity)->setValue(dialog.bar(ColorBar::opacity)->maximum() / 2);
    EXPECT_EQ(dialog.hexEntry()->text(), QStringLiteral("2962FF"));
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    ASSERT_TRUE(dialog.pick());
    EXPECT_EQ(dialog.pick()->color, OptColor(0x802962FF));
}

TEST(ColorDialog, HueBarRewritesTheTextAndSwatchesKeepTheOpacity)
{
    ColorDialog dialog(0x40FF0000, false);
    // A third of the bar is 120 of 360 degrees, which turns red into pure green.
    dialog.bar(ColorBar::hue)->setValue(dialog.bar(ColorBar::hue)->maximum() / 3); // 120°
    EXPECT_EQ(dialog.hexEntry()->text(), QStringLiteral("00FF00"));
    QTest::mouseClick(dialog.swatches()[13], Qt::LeftButton); // 0xFF2962FF
    // The swatch supplies only red, green and blue; the alpha 0x40 is the one the dialog opened
    // with.
    EXPECT_EQ(dialog.color(), 0x402962FFu);
    EXPECT_EQ(dialog.hexEntry()->text(), QStringLiteral("2962FF"));
}

TEST(ColorDialog, AnswersNoneOnlyWhenAllowedAndNothingOnCancel)
{
    test::resetSettings(QStringLiteral("en"));
    // When none is not allowed the button does not exist at all, so callers must expect a null
    // pointer.
    ColorDialog strict(0xFF000000, false);
    EXPECT_EQ(strict.noneButton(), nullptr);

    ColorDialog lenient(0xFF000000, true);
    ASSERT_NE(lenient.noneButton(), nullptr);
    EXPECT_EQ(lenient.noneButton()->text(), QStringLiteral("None"));
    QTest::mouseClick(lenient.noneButton(), Qt::LeftButton);
    // None is an answer, so pick() is set and its colour is empty. Cancelling, below, leaves
    // pick() itself empty.
    ASSERT_TRUE(lenient.pick());
    EXPECT_FALSE(lenient.pick()->color);

    ColorDialog cancelled(0xFF000000, true);
    QTest::mouseClick(cancelled.cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(cancelled.pick());
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    test::resetSettings();
}

TEST(ColorButton, ReportsThePickAndNothingWhenCancelled)
{
    test::resetSettings();
    std::vector<OptColor> calls;
    ColorButton button(std::nullopt, [&](OptColor c) { calls.push_back(c); }, true);
    button.show();

    // Prepared before the click, because the checks after it expect the dialog to have been
    // answered by the time mouseClick() returns.
    test::whenShown<ColorDialog>([](ColorDialog *dialog) {
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->color(), 0xFFFFFFFFu) << "none starts from opaque white";
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(button.color());

    test::whenShown<ColorDialog>([](ColorDialog *dialog) {
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->noneButton(), Qt::LeftButton);
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    // Choosing none does reach the callback, with an empty colour, whereas cancelling made no
    // call.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0]);

    button.setColor(0xFF00695C);
    test::whenShown<ColorDialog>([](ColorDialog *dialog) {
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->hexEntry()->text(), QStringLiteral("00695C"));
        // A swatch only changes the colour in the dialog; it takes OK to report it.
        QTest::mouseClick(dialog->swatches()[6], Qt::LeftButton);
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], OptColor(0xFFFF6D00));
    EXPECT_EQ(button.color(), OptColor(0xFF00695C)) << "the owner sets the colour it keeps";
}

TEST(ColorButton, EscapeAndAClickOutsideDismissTheDialog)
{
    QWidget window;
    window.resize(400, 300);
    int calls = 0;
    auto *button = new ColorButton(0xFF000000, [&](OptColor) { ++calls; }, false, QSize(34, 24), &window);
    window.show();

    test::whenShown<ColorDialog>([](ColorDialog *dialog) {
        ASSERT_NE(dialog, nullptr);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::mouseClick(button, Qt::LeftButton);

    bool outsideReachedWindow = false;
    auto *outside = new QPushButton(&window);
    outside->move(200, 200);
    outside->show();
    QObject::connect(outside, &QPushButton::clicked, [&] { outsideReachedWindow = true; });
    test::whenShown<ColorDialog>([outside](ColorDialog *dialog) {
        ASSERT_NE(dialog, nullptr);
        // The click aimed at the other button has to close the dialog and go no further, so that
        // button's handler must not run.
        QTest::mouseClick(outside, Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
    });
    QTest::mouseClick(button, Qt::LeftButton);
    // Neither Escape nor the click outside counts as a pick, so the callback was not called in
    // either round.
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(outsideReachedWindow) << "the dismissing click does not act on the page";
}

} // namespace
} // namespace lumetra
