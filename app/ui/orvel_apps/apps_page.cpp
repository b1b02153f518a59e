/*
 * Builds a frameless modal dialog, a gradient band over a scrolling list of cards, and runs it
 * over a window. The short constructor passes the standard list and Store opener to the long one,
 * which does all the building: each entry becomes a card, and its identifiers decide what its
 * button does. showAppsPage veils the window, places the page inside it, blocks until the page
 * closes and then removes the veil. Texts follow the flag given by the caller, while light or dark
 * colours come from the settings.
 */
#include "ui/orvel_apps/apps_page.h"

#include "resources/assets.h"
#include "settings/settings.h"
#include "ui/orvel_apps/app_icon.h"
#include "ui/orvel_apps/store_page.h"
#include "ui/theme/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumetra {

namespace {
constexpr QRgb kRed = 0xFFE10600;
constexpr QRgb kDeepRed = 0xFF7A0A12;
constexpr char16_t kAppsGlyph = 0xE5C3;
constexpr char16_t kDownloadGlyph = 0xE2C4;
constexpr char16_t kClockGlyph = 0xE8B5;
constexpr int kMaxWidth = 820;
constexpr int kWindowMargin = 32;

// The red band at the top of the page.
class HeaderBand : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, width(), 0);
        gradient.setColorAt(0, QColor::fromRgba(kRed));
        gradient.setColorAt(1, QColor::fromRgba(kDeepRed));
        QPainterPath band; // the page's top corners are rounded, the band follows them
        // The shape reaches 14 below the widget, so its lower rounded corners fall outside the
        // clip and the band ends in a straight edge.
        band.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 14), 14, 14);
        painter.setClipRect(rect());
        painter.fillPath(band, gradient);
    }
};

QLabel *textLabel(const QString &text, const QString &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Plain text stops Qt from detecting markup, so a text with angle brackets shows exactly as
    // written.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(style);
    return label;
}
} // namespace

AppsPage::AppsPage(const QString &productId, bool english, QWidget *parent)
    : AppsPage(productId, english, orvelApps(), openStorePage, parent)
{
}

// The list is needed only while the cards are built and is gone once the constructor returns; the
// opener is kept for later clicks.
AppsPage::AppsPage(const QString &productId, bool english, std::vector<OrvelApp> apps, OpenStore openStore,
                   QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), m_productId(productId), m_english(english),
      m_openStore(std::move(openStore))
{
    setObjectName(QStringLiteral("apps-page"));
    // The window must be see-through for the corners left out by the rounded background in
    // paintEvent to show what lies behind.
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);
    setWindowTitle(english ? QStringLiteral("Our apps") : QStringLiteral("Nos applications"));
    setMaximumWidth(kMaxWidth);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header());

    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("apps-list"));
    list->setAttribute(Qt::WA_TranslucentBackground);
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(20, 18, 20, 20);
    rows->setSpacing(10);
    for (const OrvelApp &app : apps)
        rows->addWidget(card(app));
    // The stretch takes the spare height, so a short list stays at the top instead of spreading
    // its cards apart.
    rows->addStretch(1);

    auto *scroll = new QScrollArea(this);
    // The list was created without a parent; from here the scroll area owns it.
    scroll->setWidget(list);
    // The list follows the width of the viewport, which makes the long descriptions wrap. This
    // matters because the horizontal bar is off and anything wider could not be scrolled to.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false); // setWidget turned it on: the page's colour must show through
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    column->addWidget(scroll, 1);
}

// Builds the band with its title and close button, and keeps that button in m_close for
// closeButton. The caller only has to place the band in its layout.
QWidget *AppsPage::header()
{
    auto *band = new HeaderBand(this);
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(28, 22, 12, 22);
    row->setSpacing(0);

    auto *icon = new QLabel(band);
    icon->setPixmap(icons::icon(kAppsGlyph, Qt::white, 30).pixmap(30, 30));
    row->addWidget(icon);
    row->addSpacing(14);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = textLabel(m_english ? QStringLiteral("Our apps") : QStringLiteral("Nos applications"),
                            QStringLiteral("color: white; font-size: 24px; font-weight: 800;"), band);
    title->setObjectName(QStringLiteral("apps-title"));
    texts->addWidget(title);
    texts->addWidget(textLabel(
        m_english ? QStringLiteral("The ORVEL suite for Windows, free on the Microsoft Store")
                  : QStringLiteral("La suite ORVEL pour Windows, gratuite sur le Microsoft Store"),
        QStringLiteral("color: rgba(255, 255, 255, 179); font-size: 13.5px;"), band));
    // The stretch factor gives the texts all the spare width, which pushes the close button to the
    // right edge.
    row->addLayout(texts, 1);

    auto *close = new QToolButton(band);
    close->setObjectName(QStringLiteral("apps-close"));
    close->setIcon(icons::icon(icons::close, Qt::white, 22));
    close->setIconSize(QSize(22, 22));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setToolTip(m_english ? QStringLiteral("Close") : QStringLiteral("Fermer"));
    // Rejecting ends the exec call in showAppsPage, which then goes on to remove the veil.
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    row->addWidget(close, 0, Qt::AlignTop);
    m_close = close;
    return band;
}

// Returns a card without a parent; it gets one when the constructor adds it to the layout of the
// list. The colours are chosen once, here, from the current settings.
QWidget *AppsPage::card(const OrvelApp &app)
{
    const bool dark = Settings::instance().dark;
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("app-") + app.identifier);
    // The selector names this one card, so the background and the radius do not spread to the
    // labels inside it. The identifier becomes part of the style sheet and must therefore be valid
    // in a selector.
    card->setStyleSheet(QStringLiteral("QFrame#app-%1 { background: %2; border-radius: 10px; }")
                            .arg(app.identifier, dark ? QStringLiteral("#202026") : QStringLiteral("#F6F6F8")));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(16);

    auto *icon = new QLabel(card);
    icon->setFixedSize(54, 54);
    // Rendered at the page's own pixel ratio, so the tile fills the 54 by 54 label without being
    // scaled again.
    icon->setPixmap(appIcon(app.identifier, 54, devicePixelRatioF(), dark));
    row->addWidget(icon, 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto *name = textLabel(m_english ? app.nameEn : app.nameFr,
                           QStringLiteral("font-size: 16px; font-weight: 800; letter-spacing: 0.4px; color: %1;")
                               .arg(dark ? QStringLiteral("white") : QStringLiteral("#1A1A1E")),
                           card);
    name->setObjectName(QStringLiteral("app-name"));
    texts->addWidget(name);
    auto *description =
        textLabel(m_english ? app.descriptionEn : app.descriptionFr,
                  QStringLiteral("font-size: 13.2px; line-height: 1.35; color: %1;")
                      .arg(dark ? QStringLiteral("rgba(255, 255, 255, 179)") : QStringLiteral("rgba(0, 0, 0, 138)")),
                  card);
    description->setWordWrap(true);
    texts->addWidget(description);
    row->addLayout(texts, 1);

    row->addWidget(action(app), 0, Qt::AlignVCenter);
    return card;
}

// Picks one of three states, and the order matters: the product's own entry is tested first, so it
// shows as installed and disabled even when it has a Store identifier. Among the others, a Store
// identifier gives a working download button, and an empty one gives a disabled notice.
QPushButton *AppsPage::action(const OrvelApp &app)
{
    const bool dark = Settings::instance().dark;
    auto *button = new QPushButton;
    button->setFixedWidth(150);
    button->setIconSize(QSize(18, 18));
    // The key that actionOf searches by. The object name could not serve, since it is set only on
    // download buttons.
    button->setProperty("app", app.identifier);
    const QString outlined = QStringLiteral("QPushButton { background: transparent; border: 1px solid %1;"
                                            " border-radius: 8px; padding: 9px 8px; color: %2; }")
                                 .arg(dark ? QStringLiteral("rgba(255, 255, 255, 46)") : QStringLiteral("rgba(0, 0, 0, 46)"),
                                      dark ? QStringLiteral("rgba(255, 255, 255, 120)") : QStringLiteral("rgba(0, 0, 0, 110)"));
    const QColor mutedIcon = dark ? QColor(255, 255, 255, 120) : QColor(0, 0, 0, 110);
    if (app.identifier == m_productId) {
        button->setText(m_english ? QStringLiteral("Installed") : QStringLiteral("Installé"));
        button->setIcon(icons::icon(icons::check, mutedIcon, 18));
        button->setStyleSheet(outlined);
        button->setEnabled(false);
    } else if (!app.storeId.isEmpty()) {
        button->setObjectName(QStringLiteral("download-") + app.identifier);
        button->setText(m_english ? QStringLiteral("Download") : QStringLiteral("Télécharger"));
        button->setIcon(icons::icon(kDownloadGlyph, Qt::white, 18));
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton { background: #E10600; color: white; border: none;"
                                             " border-radius: 8px; padding: 14px 8px; font-weight: 700; }"
                                             "QPushButton:hover { background: #F0230F; }"));
        // Copied for the click handler, because app refers to an element of a list that no longer
        // exists when the user clicks.
        const QString storeId = app.storeId;
        connect(button, &QPushButton::clicked, this, [this, storeId] {
            // The opener can be passed in empty, and calling an empty std::function throws.
            if (m_openStore)
                m_openStore(storeId); // the page stays open: several pages can be opened in turn
        });
    } else {
        button->setText(m_english ? QStringLiteral("Coming soon") : QStringLiteral("Bientôt"));
        button->setIcon(icons::icon(kClockGlyph, mutedIcon, 18));
        button->setStyleSheet(outlined);
        button->setEnabled(false);
    }
    return button;
}

// Searches the whole tree of children. The close button is a QToolButton, so it is not among the
// results.
QPushButton *AppsPage::actionOf(const QString &identifier) const
{
    for (QPushButton *button : findChildren<QPushButton *>())
        if (button->property("app").toString() == identifier)
            return button;
    return nullptr;
}

void AppsPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // On a translucent window this fill is the page's background. Its radius of 14 matches the top
    // corners of the header band.
    painter.setBrush(Settings::instance().dark ? QColor::fromRgba(0xFF16161A) : QColor(Qt::white));
    painter.drawRoundedRect(rect(), 14, 14);
}

namespace {
// The black veil over the window while the page is open.
class Barrier : public QWidget {
public:
    // Takes the window's size once, at construction. A child added to a window already on screen
    // stays hidden until it is shown, and raising it puts it above its siblings.
    explicit Barrier(QWidget *window) : QWidget(window)
    {
        setGeometry(window->rect());
        show();
        raise();
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor(0, 0, 0, 138)); }
};
} // namespace

// Returns only after the page has closed. Without a context there is no veil and no computed
// place, and the dialog opens without a parent.
void showAppsPage(QWidget *context, const QString &productId, bool english)
{
    QWidget *window = context ? context->window() : nullptr;
    Barrier *barrier = window ? new Barrier(window) : nullptr;
    AppsPage page(productId, english, window);
    if (window) {
        const QRect area = window->rect().adjusted(kWindowMargin, kWindowMargin, -kWindowMargin, -kWindowMargin);
        const int width = std::min(area.width(), kMaxWidth);
        // Centred across and filling the height between the margins. A window of 1280 by 800
        // leaves an area of 1216 by 736 at (32, 32); the width is capped at 820, the centre is
        // 639, so the page starts at x 229.
        const QRect shown(area.center().x() - width / 2, area.top(), width, area.height());
        // A dialog is a top-level window even with a parent, so its place must be given in screen
        // coordinates.
        page.setGeometry(QRect(window->mapToGlobal(shown.topLeft()), shown.size()));
    }
    page.exec();
    delete barrier;
}

} // namespace lumetra
