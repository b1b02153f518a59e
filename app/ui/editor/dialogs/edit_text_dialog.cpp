/*
 * Asks for a text layer's new text and records it as one undo step. editLayerText() joins the two
 * halves: askLayerText() runs the dialog and gives an answer only after OK, and applyLayerText()
 * compares it with the layer before changing anything. The dialog edits its own copy, so the layer
 * keeps its text while the dialog is open.
 */
#include "ui/editor/dialogs/edit_text_dialog.h"

#include "controller/editor_controller.h"
#include "files/field_limits.h"
#include "settings/localized.h"
#include "ui/widgets/text_length_limit.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace lumetra {

EditTextDialog::EditTextDialog(const TextLayer &layer, QWidget *parent)
    : CardDialog(localized(QStringLiteral("Modifier le texte"), QStringLiteral("Edit text")), 420, parent)
{
    m_field = new QPlainTextEdit(layer.text, this);
    QFont font(layer.font);
    font.setPixelSize(26);
    m_field->setFont(font);
    // Tab leaves the field instead of being typed, which lets the keyboard reach OK although Enter
    // does not press it.
    m_field->setTabChangesFocus(true);
    limitTextLength(m_field, kMaxTextLength);
    content()->addWidget(m_field);
    connect(m_field, &QPlainTextEdit::textChanged, this, &EditTextDialog::fitHeight);
    // textChanged only reports later edits, so the opening text needs its own call.
    fitHeight();

    m_ok = addAction(QStringLiteral("OK"), true); // not the default: Enter starts a new line
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_result = m_field->toPlainText();
        accept();
    });
    m_field->setFocus();
    m_field->moveCursor(QTextCursor::End);
}

void EditTextDialog::fitHeight()
{
    int lines = 0;
    // Adds up displayed lines, so a wrapped paragraph counts for several; a block not laid out yet
    // counts as one.
    for (QTextBlock block = m_field->document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    const double lineHeight = QFontMetricsF(m_field->font()).lineSpacing();
    // Frame, document margins and the dialog's field padding (4 above and below), and a little air.
    const double chrome = 2 * m_field->frameWidth() + 2 * m_field->document()->documentMargin() + 8 + 4;
    m_field->setFixedHeight(int(std::ceil(std::clamp(lines, 2, 5) * lineHeight + chrome)));
}

std::optional<QString> askLayerText(QWidget *parent, const TextLayer &layer)
{
    EditTextDialog dialog(layer, parent);
    if (!dialog.run())
        return std::nullopt;
    return dialog.chosen();
}

void applyLayerText(EditorController &controller, TextLayer &layer, const std::optional<QString> &answer)
{
    if (!answer || *answer == layer.text)
        return;
    // Must precede both changes below, so that one undo restores text and name together.
    controller.checkpoint(steps::textEdited());
    layer.text = *answer;
    // "Hello" above "World" names the layer "Hello".
    const QString firstLine = answer->section(QLatin1Char('\n'), 0, 0);
    layer.name = answer->isEmpty() ? localized(QStringLiteral("Texte"), QStringLiteral("Text")) : firstLine;
    controller.notify(documentEdit);
}

void editLayerText(QWidget *parent, EditorController &controller, const std::shared_ptr<TextLayer> &layer)
{
    if (!layer)
        return;
    applyLayerText(controller, *layer, askLayerText(parent, *layer));
}

} // namespace lumetra
