#include "ui/editor/document_panel.h"

#include "controller/editor_controller.h"
#include "services/settings.h"
#include "ui/editor/background_button.h"
#include "ui/theme/theme.h"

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
    : QWidget(parent), m_controller(controller), m_title(new QLabel(this)), m_label(new QLabel(this)),
      m_button(new BackgroundButton(this)), m_help(new QLabel(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(13);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    column->addWidget(m_title);

    auto *row = new QHBoxLayout;
    QFont labelFont = m_label->font();
    labelFont.setPixelSize(12); // 12.5 in a whole-pixel font size
    m_label->setFont(labelFont);
    row->addWidget(m_label);
    row->addStretch(1);
    row->addWidget(m_button);
    column->addLayout(row);

    column->addSpacing(8 - column->spacing());
    QFont helpFont = m_help->font();
    helpFont.setPixelSize(12);
    m_help->setFont(helpFont);
    m_help->setWordWrap(true);
    column->addWidget(m_help);
    column->addStretch(1);

    m_button->onChosen = [this](OptColor color) {
        m_controller.checkpoint();
        m_controller.doc.background = color;
        m_controller.notify(documentEdit);
    };
    refreshTexts();
    refresh();
}

void DocumentPanel::refresh() { m_button->setColor(m_controller.doc.background); }

void DocumentPanel::refreshTexts()
{
    m_title->setText(QStringLiteral("Document"));
    m_label->setText(localized(QStringLiteral("Couleur de fond"), QStringLiteral("Background color")));
    // Line height 1.5.
    m_help->setText(QStringLiteral("<div style=\"line-height:150%\">") + helpText().toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
                    QStringLiteral("</div>"));
    QPalette p = m_help->palette();
    p.setColor(QPalette::WindowText, toQColor(currentAccent().muted));
    m_help->setPalette(p);
}

} // namespace lumetra
