/*
 * Asks for a new width and height, either for the whole image or for the canvas alone. The canvas
 * flag picks the title, the starting state of the proportions box and the note, and is returned
 * inverted as scaleLayers. While the user types, sync() may rewrite the opposite field; the result
 * is read from both fields only when OK is pressed.
 */
#include "ui/editor/dialogs/resize_dialog.h"

#include "settings/localized.h"
#include "ui/editor/dialogs/decimal_text.h"
#include "ui/editor/dialogs/document_limits.h"
#include "ui/editor/dialogs/number_field.h"
#include "ui/widgets/muted_label.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumetra {

ResizeDialog::ResizeDialog(QSizeF size, bool canvas, QWidget *parent)
    : CardDialog(canvas ? localized(QStringLiteral("Taille de la zone de travail"), QStringLiteral("Canvas size"))
                        : localized(QStringLiteral("Taille de l'image"), QStringLiteral("Image size")),
                 360, parent),
      m_size(size), m_canvas(canvas)
{
    auto *fields = new QHBoxLayout;
    fields->setSpacing(12);
    const QString px = QStringLiteral("px");
    m_width = new NumberField(localized(QStringLiteral("Largeur"), QStringLiteral("Width")),
                              wholeText(size.width()), px, this);
    m_height = new NumberField(localized(QStringLiteral("Hauteur"), QStringLiteral("Height")),
                               wholeText(size.height()), px, this);
    fields->addWidget(m_width);
    fields->addWidget(m_height);
    content()->addLayout(fields);

    m_keepRatio = new QCheckBox(localized(QStringLiteral("Garder les proportions"), QStringLiteral("Keep proportions")),
                                this);
    // An image starts with its proportions locked, a canvas with them free. Ticking the box later
    // moves no number until the next edit of a field.
    m_keepRatio->setChecked(!canvas);
    content()->addWidget(m_keepRatio);

    if (canvas) {
        QLabel *note = mutedLabel(localized(QStringLiteral("L'image reste centrée ; seule la zone de travail change."),
                                            QStringLiteral("The image stays centered; only the canvas changes.")),
                                  12, this);
        note->setWordWrap(true);
        content()->addWidget(note);
    }

    // textEdited fires for the user's typing only, not for the text sync sets.
    connect(m_width->edit(), &QLineEdit::textEdited, this, [this] { sync(true); });
    connect(m_height->edit(), &QLineEdit::textEdited, this, [this] { sync(false); });

    addCancelAction();
    m_ok = addAction(QStringLiteral("OK"), true, true);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_result = answer();
        accept();
    });
}

// The ratio comes from m_size, not from the current fields, so rounding does not build up as the
// user types. For a document of 1600 by 800 it is 2: typing 1000 as the width sets the height to
// 500, and typing 300 as the height sets the width to 600.
void ResizeDialog::sync(bool fromWidth)
{
    // Written as a negated comparison so that a NaN height is turned away along with zero, before
    // the division below.
    if (!m_keepRatio->isChecked() || !(m_size.height() > 0))
        return;
    const double ratio = m_size.width() / m_size.height();
    const std::optional<double> typed = parseDecimal((fromWidth ? m_width : m_height)->text());
    // A half-typed or empty field leaves the other one alone.
    if (!typed)
        return;
    if (fromWidth)
        m_height->edit()->setText(wholeText(*typed / ratio));
    else
        m_width->edit()->setText(wholeText(*typed * ratio));
}

// Each side is limited separately, after the proportions were applied: fields holding 20 and 10
// give 20 by 16.
ResizeResult ResizeDialog::answer() const
{
    const double width = parseDecimal(m_width->text()).value_or(m_size.width());
    const double height = parseDecimal(m_height->text()).value_or(m_size.height());
    return {QSizeF(clampDocumentSide(width), clampDocumentSide(height)), !m_canvas};
}

std::optional<ResizeResult> askResize(QWidget *parent, QSizeF size, bool canvas)
{
    ResizeDialog dialog(size, canvas, parent);
    if (!dialog.run())
        return std::nullopt;
    return dialog.chosen();
}

} // namespace lumetra
