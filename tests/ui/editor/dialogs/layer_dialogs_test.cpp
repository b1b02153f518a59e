/*
 * Checks the dialogs that edit a layer, and what they do to the layer and to the undo history. The
 * fixture owns a controller with one selected text layer. Dialogs are driven from whenShown
 * handlers registered before the blocking call, while the apply functions are given an answer
 * directly, with an empty optional standing for a dismissed dialog. Tests of the history count
 * steps from a value taken just before the action, because the fixture's own setup may already
 * have added some.
 */
#include "ui/editor/dialogs/edit_text_dialog.h"
#include "ui/editor/dialogs/layer_options_dialog.h"
#include "ui/editor/dialogs/rename_dialog.h"
#include "ui/editor/dialogs/stroke_fill_dialog.h"
#include "ui/widgets/color_button.h"
#include "ui/widgets/color_dialog.h"
#include "ui/widgets/labeled_slider.h"
#include "ui/widgets/swatch_square.h"

#include "controller/editor_controller.h"
#include "ui/settings_reset.h"
#include "ui/widgets/dialog_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace lumetra {
namespace {

// Shared ground for the layer tests: a text layer that is both named and reading Bonjour, selected
// because the options dialog and the rename function are given the controller and no layer.
struct LayerDialogs : ::testing::Test {
    void SetUp() override
    {
        test::resetSettings();
        text = controller.addText(QStringLiteral("Bonjour"));
        text->name = QStringLiteral("Bonjour");
        controller.select(text->id);
    }
    // Runs the layer options dialog and hands it to act, which closes it.
    void withLayerOptions(std::function<void(LayerOptionsDialog *)> act)
    {
        // The handler keeps its own copy of act, and it must be in place before editLayerOptions,
        // which returns only when the dialog is closed.
        test::whenShown<LayerOptionsDialog>([act](LayerOptionsDialog *dialog) {
            ASSERT_NE(dialog, nullptr);
            act(dialog);
            // If act leaves the dialog open it is accepted here; otherwise the call below would
            // never return. An act that closes it is left alone.
            if (dialog->isVisible())
                QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        });
        editLayerOptions(&page, controller);
    }
    size_t steps() const { return controller.history().undoStack().size(); }

    EditorController controller;
    std::shared_ptr<TextLayer> text;
    QWidget page;
};

TEST_F(LayerDialogs, LayerOptionsWithoutChangesStillRecordOneStep)
{
    text->opacity = 0.5;
    const size_t before = steps();
    // Cleared so that the check below shows the dialog itself marking the document as modified.
    controller.modified = false;
    withLayerOptions([](LayerOptionsDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Options du calque – Bonjour"));
        EXPECT_EQ(dialog->opacitySlider()->valueText()->text(), QStringLiteral("50"));
        // The layer has no shadow colour, so its shadow rows are hidden. isVisibleTo asks about
        // the row within the dialog, whether or not the dialog itself is on screen.
        EXPECT_FALSE(dialog->shadowBlurSlider()->isVisibleTo(dialog));
    });
    EXPECT_EQ(steps(), before + 1);
    EXPECT_TRUE(controller.modified);
    EXPECT_DOUBLE_EQ(text->opacity, 0.5);
}

TEST_F(LayerDialogs, ALongLayerNameNeitherWidensTheCardNorHidesItsButton)
{
    int shortWidth = 0;
    // The width with the short name is the reference that the 240 letter name must not exceed.
    withLayerOptions([&](LayerOptionsDialog *dialog) { shortWidth = dialog->width(); });
    text->name = QString(240, QLatin1Char('W'));
    withLayerOptions([&](LayerOptionsDialog *dialog) {
        EXPECT_EQ(dialog->width(), shortWidth);
        EXPECT_TRUE(dialog->rect().contains(dialog->okButton()->geometry()));
        EXPECT_TRUE(dialog->windowTitle().endsWith(text->name)) << "the whole name stays in the window's title";
    });
}

TEST_F(LayerDialogs, EditsAreLiveAndOneUndoRestoresTheLayer)
{
    int notified = 0;
    QObject::connect(&controller, &EditorController::changed, [&] { ++notified; });
    const size_t before = steps();
    withLayerOptions([&](LayerOptionsDialog *dialog) {
        QSlider *opacity = dialog->opacitySlider()->slider();
        opacity->setValue(opacity->maximum() / 4);
        opacity->setValue(opacity->maximum() / 5);
        // A fifth of the slider's range is an opacity of 0.2. It is read while the dialog is still
        // open, so the layer has to change before OK.
        EXPECT_DOUBLE_EQ(text->opacity, 0.2) << "the layer follows every movement";
        const int multiply = dialog->blendList()->findData(QStringLiteral("Produit"));
        dialog->blendList()->setCurrentIndex(multiply);
        // QComboBox sends activated only for a choice made by the user, so setting the index from
        // code is not enough and the signal is sent by hand.
        emit dialog->blendList()->activated(multiply);
    });
    // Two slider movements and one blend choice make at least three notices, yet they must add
    // just one undo step.
    EXPECT_GE(notified, 3);
    EXPECT_EQ(text->blend, BlendMode::multiply);
    EXPECT_EQ(steps(), before + 1);
    controller.undo();
    // The layer is asked from the controller again, since the pointer held by the fixture may not
    // be the object in the document after an undo.
    const LayerPtr restored = controller.selected();
    EXPECT_DOUBLE_EQ(restored->opacity, 1);
    EXPECT_EQ(restored->blend, BlendMode::normal);
}

TEST_F(LayerDialogs, ShadowRowsFollowTheShadowColourAndKeepTheirValues)
{
    // The blur is set while there is no shadow colour: it must appear once a colour is picked and
    // outlive the colour's removal.
    text->shadowBlur = 30;
    withLayerOptions([&](LayerOptionsDialog *dialog) {
        test::whenShown<ColorDialog>([](ColorDialog *colors) {
            // The second swatch is opaque black, as the check on the shadow colour expects.
            QTest::mouseClick(colors->swatches()[1], Qt::LeftButton);
            QTest::mouseClick(colors->okButton(), Qt::LeftButton);
        });
        QTest::mouseClick(dialog->shadowButton(), Qt::LeftButton);
        EXPECT_EQ(text->shadowColor, OptColor(0xFF000000));
        EXPECT_TRUE(dialog->shadowBlurSlider()->isVisibleTo(dialog));
        EXPECT_EQ(dialog->shadowBlurSlider()->valueText()->text(), QStringLiteral("30"));

        test::whenShown<ColorDialog>([](ColorDialog *colors) { QTest::mouseClick(colors->noneButton(), Qt::LeftButton); });
        QTest::mouseClick(dialog->shadowButton(), Qt::LeftButton);
        EXPECT_FALSE(text->shadowColor);
        EXPECT_FALSE(dialog->shadowDySlider()->isVisibleTo(dialog));
    });
    // Taking the colour away hides the rows but leaves the blur on the layer, so a later shadow
    // would start from 30 again.
    EXPECT_DOUBLE_EQ(text->shadowBlur, 30);
}

TEST_F(LayerDialogs, BlendListShowsTheLayersModeByItsLabel)
{
    // In English the entries read differently from the French ones used elsewhere, which shows
    // that the list displays translated labels.
    test::resetSettings(QStringLiteral("en"));
    text->blend = BlendMode::multiply;
    LayerOptionsDialog dialog(controller, text);
    EXPECT_EQ(dialog.blendList()->count(), 16);
    EXPECT_EQ(dialog.blendList()->currentText(), QStringLiteral("Multiply"));
    // A mode kept from another editor's file is listed for its layer.
    text->blend = BlendMode::destinationIn;
    LayerOptionsDialog kept(controller, text);
    // One entry more than the usual 16, added because this layer's mode is not among them. Without
    // it the list could not show the mode that the layer has.
    EXPECT_EQ(kept.blendList()->count(), 17);
    EXPECT_EQ(kept.blendList()->currentText(), QStringLiteral("Destination in"));
    test::resetSettings();
}

TEST_F(LayerDialogs, RenameTrimsAndIgnoresBlankNames)
{
    struct Case {
        std::optional<QString> answer;
        const char *name;
        size_t newSteps;
    };
    const Case cases[] = {
        {QStringLiteral("   "), "Bonjour", 0},
        {std::nullopt, "Bonjour", 0},
        {QStringLiteral("  Titre  "), "Titre", 1},
        {QStringLiteral("Titre"), "Titre", 1}, // the same name still records a step
    };
    // The cases run in order on one layer and build on each other: the last one gives Titre to a
    // layer that the third has already renamed to Titre.
    for (const Case &c : cases) {
        const size_t before = steps();
        applyLayerName(controller, c.answer);
        EXPECT_EQ(text->name, QString::fromUtf8(c.name));
        EXPECT_EQ(steps(), before + c.newSteps);
    }
}

TEST_F(LayerDialogs, RenameAnswersEnterAndDismissalGivesNothing)
{
    test::whenShown<RenameDialog>([](RenameDialog *dialog) {
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->field()->text(), QStringLiteral("Bonjour"));
        // The field is changed before Enter, so the answer has to come from the field and not from
        // the name passed in.
        dialog->field()->setText(QStringLiteral("Ciel"));
        QTest::keyClick(dialog->field(), Qt::Key_Return);
    });
    EXPECT_EQ(askLayerName(&page, QStringLiteral("Bonjour")), QStringLiteral("Ciel"));

    test::whenShown<RenameDialog>([](RenameDialog *dialog) { QTest::keyClick(dialog->field(), Qt::Key_Escape); });
    // Dismissal gives an empty optional, not an empty string, and applyLayerName treats that as no
    // change.
    EXPECT_EQ(askLayerName(&page, QStringLiteral("Bonjour")), std::nullopt);
}

TEST_F(LayerDialogs, EditTextNamesTheLayerAfterItsFirstLine)
{
    struct Case {
        std::optional<QString> answer;
        const char *text, *name;
        size_t newSteps;
    };
    // Unlike a rename, an unchanged text adds no step. A null QString is still an answer and
    // empties the text, while nullopt leaves it alone; with no first line to take, the name falls
    // back to Texte.
    const Case cases[] = {
        {QStringLiteral("Bonjour"), "Bonjour", "Bonjour", 0},
        {std::nullopt, "Bonjour", "Bonjour", 0},
        {QStringLiteral("Salut\nà tous"), "Salut\nà tous", "Salut", 1},
        {QString(), "", "Texte", 1},
    };
    for (const Case &c : cases) {
        const size_t before = steps();
        applyLayerText(controller, *text, c.answer);
        EXPECT_EQ(text->text, QString::fromUtf8(c.text));
        EXPECT_EQ(text->name, QString::fromUtf8(c.name));
        EXPECT_EQ(steps(), before + c.newSteps);
    }
}

TEST_F(LayerDialogs, EditTextStartsNewLinesOnEnterAndAnswersOnOk)
{
    test::whenShown<EditTextDialog>([](EditTextDialog *dialog) {
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->field()->font().family(), QStringLiteral("Great Vibes"));
        const int twoLines = dialog->field()->height();
        // Enter adds a line at the end of Bonjour and leaves the dialog open, so only the OK
        // button can deliver the answer in this test.
        QTest::keyClick(dialog->field(), Qt::Key_Return);
        QTest::keyClicks(dialog->field(), QStringLiteral("b"));
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(dialog->field(), Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible());
        // Seven line breaks in all make eight lines, for which the field must have grown from its
        // starting height.
        EXPECT_GT(dialog->field()->height(), twoLines);
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    });
    editLayerText(&page, controller, text);
    EXPECT_TRUE(text->text.startsWith(QStringLiteral("Bonjour\nb\n")));
    // Of the eight lines only the first goes into the name, so it stays as it was.
    EXPECT_EQ(text->name, QStringLiteral("Bonjour"));
}

TEST(StrokeFillDialog, DefaultsAndAnswers)
{
    test::resetSettings();
    // The first colour is the stroke's and the second the fill's. Both are held from the start,
    // though the fill is off and its colour is therefore absent from the first answer.
    StrokeFillDialog dialog(0xFF000000, 0xFFFFFFFF);
    EXPECT_TRUE(dialog.strokeBox()->isChecked());
    EXPECT_FALSE(dialog.fillBox()->isChecked());
    EXPECT_EQ(dialog.widthSlider()->valueText()->text(), QStringLiteral("4 px"));
    EXPECT_FALSE(dialog.strokeButton()->allowsNone());
    EXPECT_FALSE(dialog.fillButton()->allowsNone());

    StrokeFillResult answer = dialog.answer();
    EXPECT_EQ(answer.stroke, OptColor(0xFF000000));
    EXPECT_DOUBLE_EQ(answer.width, 4);
    EXPECT_FALSE(answer.fill);

    dialog.strokeBox()->click();
    // Turning the stroke off removes its colour from the answer but does not disable the width
    // slider.
    EXPECT_TRUE(dialog.widthSlider()->isEnabled());
    answer = dialog.answer();
    EXPECT_FALSE(answer.stroke);
    EXPECT_FALSE(answer.fill);

    dialog.fillBox()->click();
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    ASSERT_TRUE(dialog.chosen());
    // Ticking the fill brings back the white given at construction, without any colour being
    // picked.
    EXPECT_EQ(dialog.chosen()->fill, OptColor(0xFFFFFFFF));
}

} // namespace
} // namespace lumetra
