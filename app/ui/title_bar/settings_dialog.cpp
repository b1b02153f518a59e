/*
 * Builds the language and colour dialog and keeps it in step with the settings. Clicks on the
 * language buttons write straight to the shared settings, whose change signal then comes back to
 * refresh the texts and checked states; the swatch grid does its own writing. Theme changes take a
 * separate route that rebuilds the style sheets and repaints the card. Nothing is held back for
 * confirmation, so OK just closes the dialog, and dismissing it another way undoes nothing.
 */
#include "ui/title_bar/settings_dialog.h"
#include "ui/title_bar/settings_actions.h"

#include "settings/localized.h"
#include "settings/settings.h"
#include "ui/theme/shown_theme.h"
#include "ui/title_bar/swatch_grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumetra {

SettingsDialog::SettingsDialog(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    // One of the program's cards, as every other dialog: its title inside, no window frame.
    setModal(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(8);

    m_title = new QLabel(this);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(20);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    column->addWidget(m_title);
    column->addSpacing(8);

    m_languageHeading = new QLabel(this);
    column->addWidget(m_languageHeading);
    // No spacing between the two buttons, so that they read as one control split in the middle;
    // the equal stretch gives them the same width.
    auto *segments = new QHBoxLayout;
    segments->setSpacing(0);
    m_fr = new QPushButton(QStringLiteral("Français"), this);
    m_en = new QPushButton(QStringLiteral("English"), this);
    for (QPushButton *b : {m_fr, m_en}) {
        b->setCheckable(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setMinimumHeight(34);
        segments->addWidget(b, 1);
    }
    // The handler changes the setting and not the dialog itself: the texts follow through
    // Settings::changed.
    connect(m_fr, &QPushButton::clicked, this, [] { setLanguage(QStringLiteral("fr")); });
    connect(m_en, &QPushButton::clicked, this, [] { setLanguage(QStringLiteral("en")); });
    column->addLayout(segments);

    column->addSpacing(20);
    m_colorHeading = new QLabel(this);
    column->addWidget(m_colorHeading);
    m_swatches = new SwatchGrid({.diameter = 38, .spacing = 10, .width = 380, .gradient = false, .ringWidth = 3,
                                 .ringOnSurface = false, .checkSize = 20},
                                this);
    column->addWidget(m_swatches);

    column->addSpacing(12);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    // As the default button, OK also answers the Enter key.
    m_ok->setDefault(true);
    m_ok->setCursor(Qt::PointingHandCursor);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    actions->addWidget(m_ok);
    column->addLayout(actions);

    // The swatch grid's 380 plus the left and right margins of 24 each, 428 in all.
    setFixedWidth(380 + 48);
    // Both run once by hand because the signals connected below report later changes only. Passing
    // this as the receiver ends the connections with the dialog, which the shared objects outlive.
    rebuild();
    applyColors();
    connect(&Settings::instance(), &Settings::changed, this, &SettingsDialog::rebuild);
    connect(&ShownTheme::instance(), &ShownTheme::changed, this, &SettingsDialog::applyColors);
}

// Refreshes what depends on the settings, texts as well as checked states. setChecked does not
// emit clicked, so this cannot write the language back and loop.
void SettingsDialog::rebuild()
{
    const Settings &settings = Settings::instance();
    setWindowTitle(lumetra::localized(QStringLiteral("Langue et couleur"), QStringLiteral("Language and color")));
    m_title->setText(windowTitle());
    m_languageHeading->setText(lumetra::localized(QStringLiteral("Langue"), QStringLiteral("Language")));
    m_colorHeading->setText(lumetra::localized(QStringLiteral("Couleur du logiciel"), QStringLiteral("App color")));
    m_fr->setChecked(settings.lang == QLatin1String("fr"));
    // A language other than "fr" counts as English, so after this exactly one button is checked.
    m_en->setChecked(settings.lang != QLatin1String("fr"));
    m_swatches->update();
}

// Colours live in style sheets here, so each theme change has to build the strings again. The
// headings and OK use the plain colour name, while text, line and selection use HexArgb, which
// keeps their alpha.
void SettingsDialog::applyColors()
{
    const Accent &accent = shownAccent();
    const QString heading = QStringLiteral("color: %1; font-weight: 700;").arg(toQColor(accent.accent).name());
    m_languageHeading->setStyleSheet(heading);
    m_colorHeading->setStyleSheet(heading);
    const QString text = toQColor(accent.text).name(QColor::HexArgb);
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(text));
    const QString line = toQColor(accent.line).name(QColor::HexArgb);
    const QString selected = toQColor(accent.accentSoft).name(QColor::HexArgb);
    // The numbers, not the order in the string, pick the arguments: %1 is the line colour, %2 the
    // corner rules, %3 the checked background and %4 the text colour.
    const QString segment = QStringLiteral("QPushButton { color: %4; border: 1px solid %1; padding: 6px 12px; background: transparent; %2 }"
                                           "QPushButton:checked { background: %3; font-weight: 700; }");
    // The radius of 17 is half the minimum height of 34, which makes the outer ends half circles.
    m_fr->setStyleSheet(segment.arg(line, QStringLiteral("border-top-left-radius: 17px; border-bottom-left-radius: 17px;"), selected, text));
    // Without a left border here, the French button's right border is the single line between the
    // two.
    m_en->setStyleSheet(segment.arg(line, QStringLiteral("border-top-right-radius: 17px; border-bottom-right-radius: 17px; border-left: none;"), selected, text));
    m_ok->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; font-weight: 700;"
                                       " padding: 8px 16px; border-radius: 16px; }"
                                       "QPushButton:hover { background: %2; }")
                            .arg(toQColor(accent.accent).name(), selected));
    // The card's background and border come from paintEvent, which the style sheets above do not
    // reach.
    update();
}

void SettingsDialog::paintEvent(QPaintEvent *)
{
    // Painted rather than set as a palette, which a change of the application's style sheet
    // would put back to an earlier colour.
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(shownAccent().panel));
    painter.setPen(toQColor(shownAccent().line));
    // A 1-wide outline reaches one pixel beyond the rectangle's size at the right and bottom; the
    // reduction keeps those edges inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void SettingsDialog::showModal(QWidget *parent)
{
    // exec() runs its own event loop until the dialog closes, so a local object lives long enough
    // and is destroyed on return. The result is ignored because the settings have already been
    // written.
    SettingsDialog dialog(parent);
    dialog.exec();
}

} // namespace lumetra
