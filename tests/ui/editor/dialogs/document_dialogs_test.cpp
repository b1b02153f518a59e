/*
 * Drives the document dialogs through their real widgets and checks what they answer or change.
 * Some tests build a dialog directly and read its fields and answer; others call the function that
 * opens it, which returns only after the dialog closes, so a whenShown handler that acts on the
 * dialog is registered beforehand. Where a colour is picked, a second handler is nested in the
 * first for the colour dialog. Labels and titles depend on the language in the settings, which
 * tests that compare them reset first and put back after using English.
 */
#include "ui/editor/dialogs/document_background_dialog.h"
#include "ui/editor/dialogs/frame_dialog.h"
#include "ui/editor/dialogs/gamma_dialog.h"
#include "ui/editor/dialogs/new_document_dialog.h"
#include "ui/editor/dialogs/number_field.h"
#include "ui/editor/dialogs/resize_dialog.h"
#include "ui/widgets/color_button.h"
#include "ui/widgets/color_dialog.h"
#include "ui/widgets/labeled_slider.h"

#include "controller/editor_controller.h"
#include "ui/settings_reset.h"
#include "ui/widgets/dialog_driver.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace lumetra {
namespace {

// Replaces the field's content with real key presses, so the dialog reacts as it does to a user.
// An empty text sends no key and leaves the field blank, which the default value cases rely on.
void type(NumberField *field, const QString &text)
{
    field->edit()->clear();
    QTest::keyClicks(field->edit(), text);
}

TEST(NewDocumentDialog, FormatsInBothLanguages)
{
    const QStringList french{"Publication Instagram (4:5)", "Carré (1:1)",       "Story, Reel, TikTok (9:16)",
                             "Miniature YouTube (16:9)",    "Bannière Facebook", "Affiche A4 (300 dpi)"};
    const QStringList english{"Instagram post (4:5)",     "Square (1:1)",    "Story, Reel, TikTok (9:16)",
                              "YouTube thumbnail (16:9)", "Facebook banner", "A4 poster (300 dpi)"};
    const QList<QSize> sizes{{1080, 1350}, {1080, 1080}, {1080, 1920}, {1280, 720}, {1640, 924}, {2480, 3508}};
    for (const auto &[lang, labels] : {std::pair{"fr", french}, std::pair{"en", english}}) {
        // The labels are read in the current language, so the settings change before the list is
        // requested.
        test::resetSettings(QString::fromLatin1(lang));
        const std::vector<DocumentFormat> formats = documentFormats();
        // The loop below indexes six entries, so a shorter list has to stop the test here.
        ASSERT_EQ(formats.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(formats[i].label, labels[i]);
            EXPECT_EQ(formats[i].size, sizes[i]);
        }
    }
    // Goes back to the default language, French, so that the English of the last pass does not
    // reach later tests.
    test::resetSettings();
}

TEST(NewDocumentDialog, OpensOnTheFirstFormatAndAChoiceFillsTheFields)
{
    test::resetSettings();
    NewDocumentDialog dialog;
    EXPECT_EQ(dialog.format(), QStringLiteral("Publication Instagram (4:5)"));
    EXPECT_TRUE(dialog.formatButtons()[0]->isChecked());
    EXPECT_EQ(dialog.widthField()->text(), QStringLiteral("1080"));
    EXPECT_EQ(dialog.heightField()->text(), QStringLiteral("1350"));
    EXPECT_EQ(dialog.backgroundButton()->color(), OptColor(0xFFFFFFFF));
    EXPECT_TRUE(dialog.backgroundButton()->allowsNone());

    QTest::mouseClick(dialog.formatButtons()[1], Qt::LeftButton);
    EXPECT_EQ(dialog.format(), QStringLiteral("Carré (1:1)"));
    EXPECT_EQ(dialog.widthField()->text(), QStringLiteral("1080"));
    EXPECT_EQ(dialog.heightField()->text(), QStringLiteral("1080"));

    type(dialog.widthField(), QStringLiteral("640"));
    EXPECT_TRUE(dialog.formatButtons()[1]->isChecked()) << "typing keeps the chosen row";
    // The answer comes from the fields and not from the checked row: the width is the typed 640,
    // the height is still the 1080 filled in by the square format.
    EXPECT_EQ(dialog.answer().size, QSizeF(640, 1080));
}

TEST(NewDocumentDialog, NumberFieldsAreReadWithDefaultsAndLimits)
{
    struct Case {
        const char *width, *height;
        QSizeF size;
    };
    // Blank text, letters and values that are not finite fall back to 1080 by 1350; 1e400 belongs
    // there because it overflows a double. Finite numbers are held between 16 and 12000, so 5, 0
    // and -300 become 16 while 20000 and 1e9 become 12000. A comma works as the decimal sign, and
    // spaces around a number are ignored.
    const Case cases[] = {
        {"", "", {1080, 1350}},          {"5", "20000", {16, 12000}},      {"100.5", "100,5", {100.5, 100.5}},
        {"abc", "NaN", {1080, 1350}},    {"1e9", "-300", {12000, 16}},     {"0", " 720 ", {16, 720}},
        {"inf", "1e400", {1080, 1350}},
    };
    NewDocumentDialog dialog;
    // This row fills in 1280 by 720, yet a blank field must still answer 1080 or 1350.
    QTest::mouseClick(dialog.formatButtons()[3], Qt::LeftButton); // defaults do not depend on the format
    for (const Case &c : cases) {
        type(dialog.widthField(), QString::fromLatin1(c.width));
        type(dialog.heightField(), QString::fromLatin1(c.height));
        EXPECT_EQ(dialog.answer().size, c.size) << c.width << " x " << c.height;
    }
}

TEST(NewDocumentDialog, AnswersOnCreateWithNoneForATransparentBackground)
{
    QWidget page;
    test::whenShown<NewDocumentDialog>([](NewDocumentDialog *dialog) {
        ASSERT_NE(dialog, nullptr);
        // Registered before the click on the colour button, because that click returns only when
        // the colour dialog has closed.
        test::whenShown<ColorDialog>([](ColorDialog *colors) {
            ASSERT_NE(colors, nullptr);
            QTest::mouseClick(colors->noneButton(), Qt::LeftButton);
        });
        QTest::mouseClick(dialog->backgroundButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog->backgroundButton()->color());
        QTest::mouseClick(dialog->createButton(), Qt::LeftButton);
    });
    const std::optional<NewDocumentResult> answer = askNewDocument(&page);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->size, QSizeF(1080, 1350));
    // An empty colour means transparent, which differs from the empty answer that a dismissed
    // dialog gives below.
    EXPECT_FALSE(answer->background);

    test::whenShown<NewDocumentDialog>([](NewDocumentDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_FALSE(askNewDocument(&page));
}

TEST(ResizeDialog, ImageSizeKeepsTheProportionsOfTheDocument)
{
    test::resetSettings();
    ResizeDialog dialog(QSizeF(1080, 1350), false);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Taille de l'image"));
    EXPECT_TRUE(dialog.keepRatio()->isChecked());
    EXPECT_EQ(dialog.widthField()->text(), QStringLiteral("1080"));

    // The other side follows the document's ratio: 540 * 1350 / 1080 = 675, and in the other
    // direction 100 * 1080 / 1350 = 80.
    type(dialog.widthField(), QStringLiteral("540"));
    EXPECT_EQ(dialog.heightField()->text(), QStringLiteral("675"));
    type(dialog.heightField(), QStringLiteral("100"));
    EXPECT_EQ(dialog.widthField()->text(), QStringLiteral("80"));
    type(dialog.widthField(), QStringLiteral("abc"));
    EXPECT_EQ(dialog.heightField()->text(), QStringLiteral("100")) << "no number: the other field stays";

    // The unreadable width falls back to the document's 1080 and the height keeps its typed 100.
    // The answer is not tied to the ratio again, so the two need not match it.
    const ResizeResult answer = dialog.answer();
    EXPECT_EQ(answer.size, QSizeF(1080, 100)) << "letters keep the document width";
    EXPECT_TRUE(answer.scaleLayers);
}

TEST(ResizeDialog, CanvasSizeStartsFreeWithItsNoteAndCanBeTied)
{
    test::resetSettings(QStringLiteral("en"));
    ResizeDialog dialog(QSizeF(1000.4, 500), true);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Canvas size"));
    EXPECT_FALSE(dialog.keepRatio()->isChecked());
    // A fractional document size is shown rounded to whole pixels.
    EXPECT_EQ(dialog.widthField()->text(), QStringLiteral("1000"));
    bool noteShown = false;
    for (QLabel *label : dialog.findChildren<QLabel *>())
        noteShown |= label->text() == QStringLiteral("The image stays centered; only the canvas changes.");
    EXPECT_TRUE(noteShown);

    type(dialog.widthField(), QStringLiteral("2000"));
    EXPECT_EQ(dialog.heightField()->text(), QStringLiteral("500"));
    dialog.keepRatio()->click();
    // Tying uses the document's ratio, not that of the fields at the time: 300 * 1000.4 / 500 is
    // about 600, whereas the 2000 by 500 on screen would have given 1200.
    type(dialog.heightField(), QStringLiteral("300"));
    EXPECT_EQ(dialog.widthField()->text(), QStringLiteral("600"));

    type(dialog.widthField(), QStringLiteral("99999"));
    const ResizeResult answer = dialog.answer();
    // The tied height is about 49980, so both sides pass the limit. Each is cut to 12000 on its
    // own, which gives a square and not the document's proportions.
    EXPECT_EQ(answer.size, QSizeF(12000, 12000));
    EXPECT_FALSE(answer.scaleLayers);
    test::resetSettings();
}

TEST(FrameDialog, StartsAt30PixelsInThePrimaryColourWithinItsRange)
{
    FrameDialog dialog(0xFF7B2FF7, QSizeF(1080, 1350));
    EXPECT_EQ(dialog.widthSlider()->valueText()->text(), QStringLiteral("30 px"));
    EXPECT_EQ(dialog.colorButton()->color(), OptColor(0xFF7B2FF7));
    QSlider *slider = dialog.widthSlider()->slider();
    // QSlider holds a value within its range, so overshooting by 100 lands on the end, which must
    // stand for a width of 300 here and 2 below.
    slider->setValue(slider->maximum() + 100);
    EXPECT_DOUBLE_EQ(dialog.width(), 300);
    slider->setValue(slider->minimum() - 100);
    EXPECT_DOUBLE_EQ(dialog.width(), 2);
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    ASSERT_TRUE(dialog.chosen());
    EXPECT_DOUBLE_EQ(dialog.chosen()->width, 2);
    EXPECT_EQ(dialog.chosen()->color, 0xFF7B2FF7u);
}

TEST(FrameDialog, NeverFramesBeyondTheLargestPictureTheEditorOpens)
{
    FrameDialog nearLimit(0xFF000000, QSizeF(16000, 900));
    // The frame adds its width on both sides: 16000 + 2 * 192 = 16384, the largest side allowed.
    EXPECT_DOUBLE_EQ(nearLimit.maximumWidth(), 192);
    EXPECT_TRUE(nearLimit.okButton()->isEnabled());

    FrameDialog atLimit(0xFF000000, QSizeF(300, 16384));
    // With one side already at 16384 not even the smallest frame of 2 fits, so there is nothing to
    // accept.
    EXPECT_FALSE(atLimit.okButton()->isEnabled());
}

TEST(GammaDialog, AnswersTheGammaOnlyOnOk)
{
    GammaDialog dialog;
    EXPECT_EQ(dialog.slider()->valueText()->text(), QStringLiteral("1.00"));
    QSlider *slider = dialog.slider()->slider();
    // The slider runs evenly from 0.2 to 3.0, a span of 2.8, so a gamma of 2.0 sits at 1.8 / 2.8
    // of its length. Rounding to a whole slider step is why the check on the result has a
    // tolerance.
    slider->setValue(qRound((2.0 - 0.2) / 2.8 * slider->maximum()));
    EXPECT_EQ(dialog.slider()->valueText()->text(), QStringLiteral("2.00"));
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    ASSERT_TRUE(dialog.chosen());
    // The filter takes the inverse of the gamma shown: 1 / 2.0 = 0.5.
    EXPECT_NEAR(dialog.chosen()->filterValue(), 0.5, 1e-3);

    QWidget page;
    test::whenShown<GammaDialog>([](GammaDialog *shown) {
        ASSERT_NE(shown, nullptr);
        // The slider is moved before Escape, so the empty answer shows that a changed value is
        // dropped as well.
        shown->slider()->slider()->setValue(0);
        QTest::keyClick(shown, Qt::Key_Escape);
    });
    EXPECT_FALSE(askGamma(&page));
}

TEST(DocumentBackgroundDialog, APickIsAppliedAtOnceAsOneUndoStep)
{
    EditorController controller;
    QWidget page;
    test::whenShown<DocumentBackgroundDialog>([](DocumentBackgroundDialog *dialog) {
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->colorButton()->color(), OptColor(0xFFFFFFFF));
        test::whenShown<ColorDialog>([](ColorDialog *colors) {
            ASSERT_NE(colors, nullptr);
            QTest::mouseClick(colors->noneButton(), Qt::LeftButton);
        });
        QTest::mouseClick(dialog->colorButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible()) << "the pick closes the dialog";
    });
    editDocumentBackground(&page, controller);
    EXPECT_FALSE(controller.doc.background);
    // The document starts white, so one entry on the stack and one undo that brings white back
    // show that the pick was recorded as a single step.
    EXPECT_EQ(controller.history().undoStack().size(), 1u);
    controller.undo();
    EXPECT_EQ(controller.doc.background, OptColor(0xFFFFFFFF));

    test::whenShown<DocumentBackgroundDialog>([](DocumentBackgroundDialog *dialog) { dialog->reject(); });
    editDocumentBackground(&page, controller);
    EXPECT_EQ(controller.doc.background, OptColor(0xFFFFFFFF));
    // The undo above emptied the stack, so a step recorded by the dismissed dialog would show up
    // here.
    EXPECT_FALSE(controller.canUndo());
}

} // namespace
} // namespace lumetra
