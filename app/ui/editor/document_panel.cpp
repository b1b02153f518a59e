/*
 * Shows the document's background colour and a short help text. The colour button writes to the
 * document through the controller, and refresh() carries the colour the other way, from the
 * document to the button. Texts have their own refreshTexts(), so a change of language can be
 * followed without rebuilding the panel; the section title stays out of it as a fixed word.
 */
#include "ui/editor/document_panel.h"

#include "controller/editor_controller.h"
#include "settings/localized.h"
#include "ui/theme/theme.h"
#include "ui/widgets/color_button.h"
#include "ui/widgets/section.h"
#include "ui/theme/themed_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace lumetra {

QString DocumentPanel::helpText()
{
    return localized(QStringLiteral("Double-clic sur un texte pour le modifier.\nMolette : zoom. Espace ou bouton du milieu : "
                                    "déplacer la vue.\nClic droit : menu. Lettres : outils (B pinceau, M sélection…)."),
                     QStringLiteral("Double-click a text to edit it.\nWheel: zoom. Space or middle button: move the view.\n"
                                    "Right-click: menu. Letters: tools (B brush, M selection…)."));
}

DocumentPanel::DocumentPanel(EditorController &controller, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_section(new Section(QStringLiteral("Document"), this)),
      m_label(new QLabel), m_help(new QLabel)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_section);
    column->addStretch(1);

    m_button = new ColorButton(controller.doc.background, [this](OptColor color) {
        // The checkpoint precedes the assignment so that undo restores the former colour; the
        // notification follows it so that listeners read the new one.
        m_controller.checkpoint(steps::background());
        m_controller.doc.background = color; // none: transparent
        m_controller.notify(documentEdit);
    }, true);
    auto *row = new QWidget;
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    QFont labelFont = m_label->font();
    // setPixelSize() takes whole pixels only, so the size is converted to points: at 96 dpi, 12.5
    // * 72 / 96 gives 9.375 points.
    labelFont.setPointSizeF(12.5 * 72 / m_label->logicalDpiY()); // 12.5 pixels
    m_label->setFont(labelFont);
    rowLayout->addWidget(m_label);
    rowLayout->addStretch(1);
    rowLayout->addWidget(m_button);
    m_section->addWidget(row);

    auto *gap = new QWidget;
    gap->setFixedHeight(8);
    m_section->addWidget(gap);
    QFont helpFont = m_help->font();
    helpFont.setPixelSize(12);
    m_help->setFont(helpFont);
    m_help->setWordWrap(true);
    m_section->addWidget(m_help);

    // The labels are still empty here; this call gives them their first text.
    refreshTexts();
    refresh();
}

void DocumentPanel::refresh() { m_button->setColor(m_controller.doc.background); }

void DocumentPanel::refreshTexts()
{
    m_label->setText(localized(QStringLiteral("Couleur de fond"), QStringLiteral("Background color")));
    // Line height 1.5.
    m_help->setText(QStringLiteral("<div style=\"line-height:150%\">") +
                    helpText().toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) + QStringLiteral("</div>"));
    keepTextColor(m_help, &Accent::muted);
}

} // namespace lumetra
