/*
 * Exercises the text panel on a selected text layer, from keystrokes, colour picks and preset
 * clicks through to the layer's fields and the undo history. A test acts on the panel's widgets
 * and reads the layer back with text(), or edits the layer directly and calls notify() so that the
 * panel catches up. Much of it is about what counts as one undo step: a run of typing is one step
 * until the field loses focus or an undo comes from outside. Previews are computed in the
 * background by a shared cache, so tests paint, wait and then look.
 */
#include "files/field_limits.h"
#include "models/text_presets.h"
#include "ui/editor/panels/font_button.h"
#include "ui/editor/panels/font_gallery.h"
#include "ui/editor/panels/panel_fixture.h"
#include "ui/editor/panels/preview_grid.h"
#include "ui/editor/panels/shared_previews.h"
#include "ui/editor/panels/text_field.h"
#include "ui/editor/panels/text_panel.h"
#include "ui/contrast.h"
#include "ui/theme/shown_theme.h"
#include "ui/widgets/color_button.h"
#include "ui/widgets/color_dialog.h"
#include "ui/widgets/dialog_driver.h"
#include "ui/widgets/labeled_slider.h"

#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTextCursor>
#include <QToolButton>

namespace lumetra {
namespace {

using Slider = TextPanel::Slider;

// Starts with one selected layer that reads "Bonjour". The base SetUp() runs first, so the panel
// is built with the French settings in place.
class TextPanelTest : public test::PanelFixture<TextPanel> {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        controller.addText(QStringLiteral("Bonjour"));
        show(300, 1400);
    }
    // Looks up the selected layer afresh at each call, so no pointer is kept across an undo. The
    // result is null if the selection is not a text layer.
    std::shared_ptr<TextLayer> text() const { return std::dynamic_pointer_cast<TextLayer>(controller.selected()); }
    void type(const QString &keys)
    {
        panel->textField()->setFocus();
        QTest::keyClicks(panel->textField(), keys);
    }
    // Picks a colour in the dialog the swatch opens: a hex text, or "None".
    void pick(TextPanel::Swatch which, const QString &hex)
    {
        // The handler is registered before the click, because it has to act on the dialog which
        // that click opens. An empty hex stands for "None".
        test::whenShown<ColorDialog>([hex](ColorDialog *dialog) {
            ASSERT_NE(dialog, nullptr);
            if (hex.isEmpty()) {
                QTest::mouseClick(dialog->noneButton(), Qt::LeftButton);
                return;
            }
            dialog->hexEntry()->setText(hex);
            // setText() does not count as editing in a QLineEdit, so Return is pressed to enter
            // the value before OK.
            QTest::keyClick(dialog->hexEntry(), Qt::Key_Return);
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        });
        QTest::mouseClick(panel->swatch(which), Qt::LeftButton);
    }
};

// The name follows the first line of the text: "Salut\nà tous" gives "Salut". An empty text gives
// the default name in the current language, and a line of 10000 letters is kept whole.
TEST_F(TextPanelTest, TypingIsOneUndoStepAndNamesTheLayer)
{
    struct Case {
        QString lang, typed, name;
    };
    const Case cases[] = {
        {"fr", "Salut\nà tous", "Salut"},
        {"fr", "", "Texte"},
        {"en", "", "Text"},
        {"en", QString(10000, u'x'), QString(10000, u'x')},
    };
    for (const Case &c : cases) {
        test::resetSettings(c.lang);
        panel->textField()->selectAll();
        const int steps = this->steps();
        // The keystroke opens the run; replacing everything afterwards belongs to the same run, so
        // the two edits together add one step.
        type(QStringLiteral("z"));
        panel->textField()->selectAll();
        if (c.typed.isEmpty())
            QTest::keyClick(panel->textField(), Qt::Key_Backspace);
        else
            panel->textField()->insertPlainText(c.typed);
        EXPECT_EQ(text()->text, c.typed);
        EXPECT_EQ(text()->name, c.name);
        EXPECT_EQ(this->steps(), steps + 1) << "one run of typing, one step";
        // Without this the next case would continue the same run and add no step of its own.
        panel->textField()->clearFocus(); // clicking outside ends the run
        EXPECT_FALSE(panel->isTyping());
    }
    type(QStringLiteral("!"));
    const int steps = this->steps();
    controller.undo();
    EXPECT_EQ(panel->textField()->toPlainText(), text()->text) << "an undo shows in the field";
    EXPECT_LT(this->steps(), steps);
}

// The field takes no more than a description or a project may hold: a long paste is cut where it
// went in, whatever stood before and after it.
TEST_F(TextPanelTest, ALongPasteIsCutToWhatAProjectKeeps)
{
    panel->textField()->setFocus();
    panel->textField()->selectAll();
    panel->textField()->insertPlainText(QStringLiteral("ab"));
    QTextCursor between = panel->textField()->textCursor();
    between.setPosition(1);
    panel->textField()->setTextCursor(between);
    panel->textField()->insertPlainText(QString(kMaxTextLength + 5000, u'x'));
    // "a" and "b" already take two places, so kMaxTextLength - 2 letters of the paste fit. The "b"
    // must survive: cutting the end of the whole text instead would lose it.
    const QString expected = QLatin1Char('a') + QString(kMaxTextLength - 2, u'x') + QLatin1Char('b');
    EXPECT_EQ(panel->textField()->toPlainText(), expected);
    EXPECT_EQ(text()->text, expected);
}

// The field's own Ctrl+Z that takes a run of typing back leaves no step behind: the document is
// as before the run, with nothing to undo for it. An undo from outside ends the run.
TEST_F(TextPanelTest, UndoingTheTypingInTheFieldLeavesNoEmptyStep)
{
    const int steps = this->steps();
    type(QStringLiteral("abc"));
    ASSERT_EQ(this->steps(), steps + 1);
    // The key goes to the field, which undoes its own edits; controller.undo() further down takes
    // the other path, through the document's history.
    QTest::keyClick(panel->textField(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(panel->textField()->toPlainText(), QStringLiteral("Bonjour"));
    EXPECT_EQ(text()->text, QStringLiteral("Bonjour"));
    EXPECT_EQ(this->steps(), steps) << "no step that changes nothing";

    type(QStringLiteral("d")); // typing again is a run of its own
    EXPECT_EQ(this->steps(), steps + 1);
    controller.undo(); // from the menu, the field still focused
    EXPECT_EQ(panel->textField()->toPlainText(), QStringLiteral("Bonjour"));
    EXPECT_FALSE(panel->isTyping());
    // The field has kept its focus throughout, so a new run must start without the focus coming
    // back first. If the panel still believed itself in the old run, this letter would change the
    // text with no step to undo it.
    type(QStringLiteral("e"));
    EXPECT_EQ(this->steps(), steps + 1) << "the keystroke after an undo is recorded";
    controller.undo();
    EXPECT_EQ(text()->text, QStringLiteral("Bonjour"));
}

// The text beside a slider shows the stored value even when the handle cannot reach it: 900 is
// written out while the handle rests at its maximum. The curve is stored as a fraction and shown
// times 100, so -1 reads "-100"; the line height keeps its two decimals.
TEST_F(TextPanelTest, SlidersShowStoredValuesAndDrawOutOfRangeOnesAtTheirEnd)
{
    text()->fontSize = 900;
    text()->curve = -1;
    text()->lineHeight = 1.15;
    controller.notify(Change::document);
    LabeledSlider *size = panel->slider(Slider::size);
    EXPECT_EQ(size->valueText()->text(), QStringLiteral("900"));
    EXPECT_EQ(size->slider()->value(), size->slider()->maximum());
    EXPECT_EQ(panel->slider(Slider::curve)->valueText()->text(), QStringLiteral("-100"));
    EXPECT_EQ(panel->slider(Slider::lineHeight)->valueText()->text(), QStringLiteral("1.15"));
}

TEST_F(TextPanelTest, AFirstShadowGetsDefaultsAndLaterShadowsStay)
{
    // The blur slider is hidden as long as the layer has no shadow to apply it to.
    EXPECT_TRUE(panel->slider(Slider::shadowBlur)->isHidden());
    pick(TextPanel::Swatch::shadow, QStringLiteral("ff8800"));
    ASSERT_EQ(text()->shadows.size(), 1u);
    // The six hex digits carry no alpha, so the picked colour becomes opaque: ff8800 is stored as
    // 0xFFFF8800. The other three numbers are the defaults of a first shadow, the last being the
    // blur of 12 that the slider shows.
    EXPECT_EQ(text()->shadows[0], (TextShadowSpec{0xFFFF8800, 4, 6, 12}));
    EXPECT_FALSE(panel->slider(Slider::shadowBlur)->isHidden());
    EXPECT_EQ(panel->slider(Slider::shadowBlur)->valueText()->text(), QStringLiteral("12"));

    applyTextPreset(textPresets()[9], *text()); // "Relief 3D": nine shadows
    controller.notify(Change::document);
    const std::vector<TextShadowSpec> before = text()->shadows;
    pick(TextPanel::Swatch::shadow, QStringLiteral("00ff00"));
    ASSERT_EQ(text()->shadows.size(), before.size());
    EXPECT_EQ(text()->shadows[0].color, 0xFF00FF00u);
    // Picking a colour recolours the first shadow alone; the others must match the copy taken
    // before the pick.
    EXPECT_TRUE(std::equal(before.begin() + 1, before.end(), text()->shadows.begin() + 1));

    // "None" drops the whole list, not just the first shadow, and the blur slider goes with it.
    pick(TextPanel::Swatch::shadow, QString()); // None
    EXPECT_TRUE(text()->shadows.empty());
    EXPECT_TRUE(panel->slider(Slider::shadowBlur)->isHidden());
}

TEST_F(TextPanelTest, NoColourKeepsTheFillAndRemovesTheGradient)
{
    text()->color2 = 0xFF0000FF;
    controller.notify(Change::document);
    pick(TextPanel::Swatch::fill2, QString());
    EXPECT_FALSE(text()->color2);
    // Read just before the box colour is picked, to show that colouring the box leaves the
    // letters' own colour alone.
    const Color fill = text()->color;
    pick(TextPanel::Swatch::box, QStringLiteral("101010"));
    EXPECT_EQ(text()->boxColor, OptColor(0xFF101010));
    EXPECT_FALSE(panel->slider(Slider::boxRadius)->isHidden());
    EXPECT_EQ(text()->color, fill);
}

TEST_F(TextPanelTest, PresetsTogglesAndAlignmentAreOneStepEach)
{
    const int steps = this->steps();
    QTest::mouseClick(panel->presetGrid(), Qt::LeftButton, {}, panel->presetGrid()->cellRect(6).center().toPoint());
    EXPECT_EQ(text()->preset, textPresets()[6].name);
    EXPECT_EQ(text()->outlineWidth, 8);
    QTest::mouseClick(panel->toggle(TextPanel::Toggle::bold), Qt::LeftButton);
    QTest::mouseClick(panel->toggle(TextPanel::Toggle::alignRight), Qt::LeftButton);
    EXPECT_TRUE(text()->bold);
    EXPECT_EQ(text()->align, TextAlign::right);
    EXPECT_TRUE(panel->toggle(TextPanel::Toggle::alignRight)->isChecked());
    EXPECT_FALSE(panel->toggle(TextPanel::Toggle::alignCenter)->isChecked());
    // One step for the preset, one for bold and one for the alignment.
    EXPECT_EQ(this->steps(), steps + 3);
}

TEST_F(TextPanelTest, PresetPreviewsAreComputedOncePerFamily)
{
    panel->presetGrid()->repaint();
    waitFor(sharedPreviews());
    for (int i = 0; i < int(textPresets().size()); ++i)
        EXPECT_FALSE(panel->presetPreview(i).isNull()) << i;
    text()->fontSize = 300; // not something the previews show
    controller.notify(Change::document);
    panel->presetGrid()->repaint();
    // Checked straight after painting, with no wait: a nonzero count would mean that the new size
    // had started previews again.
    EXPECT_EQ(sharedPreviews().running(), 0);

    // The family does matter to the previews, so they are computed again. A family that is not
    // installed must still give a picture and not an empty cell.
    text()->font = QStringLiteral("No Such Family"); // falls back like the painter does
    controller.notify(Change::document);
    panel->presetGrid()->repaint();
    waitFor(sharedPreviews());
    EXPECT_FALSE(panel->presetPreview(0).isNull());
}

// Every style shows on its tile in both themes: white letters get a dark tile, dark ones a light.
TEST_F(TextPanelTest, EveryPresetTileSetsItsLettersOff)
{
    for (const bool dark : {false, true}) {
        test::resetSettings(QStringLiteral("fr"), dark);
        ShownTheme::instance().finish();
        panel->presetGrid()->repaint();
        waitFor(sharedPreviews());
        const QImage shown = panel->presetGrid()->grab().toImage();
        for (int i = 0; i < int(textPresets().size()); ++i) {
            // The cell is shrunk by 3 px on each side, so its border does not count towards the
            // contrast.
            const QRect cell = panel->presetGrid()->cellRect(i).toAlignedRect().adjusted(3, 3, -3, -3);
            EXPECT_GE(test::contrastIn(shown, cell), 3) << textPresets()[size_t(i)].name.toStdString() << " dark " << dark;
        }
    }
}

TEST_F(TextPanelTest, TheGalleryChoosesAFamilyAndDismissalChangesNothing)
{
    const int steps = this->steps();
    // Escape closes the gallery without a choice, which must leave both the font and the undo
    // history as they were.
    test::whenShown<FontGallery>([](FontGallery *gallery) {
        ASSERT_NE(gallery, nullptr);
        QTest::keyClick(gallery, Qt::Key_Escape);
    });
    QTest::mouseClick(panel->fontButton(), Qt::LeftButton);
    EXPECT_EQ(this->steps(), steps);
    EXPECT_EQ(text()->font, QStringLiteral("Great Vibes"));

    // The grids come in a fixed order, the third being the Arabic one, and its cell 1 is "Amiri".
    // The ASSERTs return from this handler alone, so the checks after the click still run.
    test::whenShown<FontGallery>([](FontGallery *gallery) {
        ASSERT_NE(gallery, nullptr);
        ASSERT_EQ(gallery->grids().size(), 3u);
        EXPECT_EQ(gallery->grids()[0]->count(), 2);
        EXPECT_EQ(gallery->grids()[1]->count(), 18);
        EXPECT_EQ(gallery->grids()[2]->count(), 12);
        PreviewGrid *arabic = gallery->grids()[2];
        QTest::mouseClick(arabic, Qt::LeftButton, {}, arabic->cellRect(1).center().toPoint());
    });
    QTest::mouseClick(panel->fontButton(), Qt::LeftButton);
    EXPECT_EQ(text()->font, QStringLiteral("Amiri"));
    EXPECT_EQ(panel->fontButton()->family(), QStringLiteral("Amiri"));
    EXPECT_EQ(this->steps(), steps + 1);
}

} // namespace
} // namespace lumetra
