/*
 * Builds the band once in the constructor, then keeps it current along two separate paths. A
 * settings change runs rebuild(), which refreshes the texts, tooltips, selected language and mode
 * icon; a change of the shown theme runs applyColors(), which restyles the primary button and
 * repaints the gradient. m_options stays the live state: the setters write into it and push the
 * result to the widgets, while the save and settings callbacks are looked up in it at each click.
 * Chips receive their drawing as a closure, and the flag closures read the language setting while
 * painting.
 */
#include "ui/title_bar/title_bar.h"
#include "ui/title_bar/settings_actions.h"

#include "resources/assets.h"
#include "settings/localized.h"
#include "settings/settings.h"
#include "ui/theme/icons.h"
#include "ui/theme/shown_theme.h"
#include "ui/theme/theme.h"
#include "ui/title_bar/chip.h"
#include "ui/title_bar/color_menu.h"
#include "ui/title_bar/drag_area.h"
#include "ui/title_bar/flags.h"
#include "ui/title_bar/window_buttons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace lumetra {

namespace {

// White at 14 %: 0.14 * 255 = 35.7 rounds to an alpha of 36, so the bar's gradient shows through
// the group.
const QColor kChipGroup(255, 255, 255, qRound(0.14 * 255));

Chip::Painter iconPainter(char16_t codePoint, QColor color, qreal size)
{
    // Captured by value because the painter runs long after this call has returned.
    return [=](QPainter &p, const QRectF &box) { icons::paintIcon(p, box, codePoint, color, size); };
}

Chip::Painter flagPainter(void (*paintFlag)(QPainter &, const QRectF &), const QString &code)
{
    // The language is read at paint time, not captured, so after a language change the chip needs
    // only an update(), which rebuild() requests.
    return [=](QPainter &p, const QRectF &box) {
        // save() and restore() keep the opacity and the clip from leaking into whatever is painted
        // next with the same painter.
        p.save();
        p.setOpacity(Settings::instance().lang == code ? 1.0 : 0.55);
        QPainterPath clip;
        clip.addRoundedRect(box, 2, 2);
        p.setClipPath(clip);
        paintFlag(p, box);
        p.restore();
    };
}

// The rounded translucent box that holds the quick-setting chips.
class ChipGroup : public QWidget {
public:
    // Only the height is fixed; the width follows from the layout of the chips inside.
    explicit ChipGroup(QWidget *parent) : QWidget(parent) { setFixedHeight(32); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kChipGroup);
        p.drawRoundedRect(rect(), 8, 8);
    }
};

class Divider : public QWidget {
public:
    // A 1 wide line with 3 free on each side makes 7, which is why paintEvent() draws at x = 3.
    explicit Divider(QWidget *parent) : QWidget(parent) { setFixedSize(1 + 2 * 3, 18); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(QRect(3, 0, 1, 18), QColor(255, 255, 255, qRound(0.3 * 255)));
    }
};

} // namespace

// The options are moved into the member first, so the body must read m_options and not the emptied
// parameter.
TitleBar::TitleBar(TitleBarOptions options, QWidget *parent) : QWidget(parent), m_options(std::move(options))
{
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 0, 0);
    row->setSpacing(0);

    auto *logo = new QLabel(this);
    logo->setFixedSize(26, 26);
    const QPixmap logoImage(assetPath(QStringLiteral("assets/logo.png")));
    if (!logoImage.isNull()) {
        // Scaled to physical pixels, then tagged with the ratio so that it still takes 26 logical
        // ones: at a ratio of 1.5 the image fits in 39 by 39. If the file can't be loaded, the
        // label stays as an empty 26 by 26 space.
        QPixmap scaled = logoImage.scaled(QSize(26, 26) * devicePixelRatioF(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(devicePixelRatioF());
        logo->setPixmap(scaled);
    }
    row->addWidget(logo);
    row->addSpacing(8);

    auto *product = new QLabel(QStringLiteral("ORVEL LUMETRA"), this);
    QFont productFont = product->font();
    // 13 pixels given in points at 96 dpi: 13 * 72 / 96 = 9.75.
    productFont.setPointSizeF(13 * 72.0 / 96.0);
    productFont.setWeight(QFont::ExtraBold);
    productFont.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    product->setFont(productFont);
    product->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    row->addWidget(product);

    m_drag = new DragArea(this);
    // The only stretching item of the row: it takes the spare width and so pushes the chips and
    // buttons to the right edge.
    row->addWidget(m_drag, 1);

    auto *group = new ChipGroup(this);
    auto *chips = new QHBoxLayout(group);
    chips->setContentsMargins(4, 0, 4, 0);
    chips->setSpacing(2);
    m_fr = new Chip(QSize(22, 15), flagPainter(paintFrFlag, QStringLiteral("fr")), group);
    m_en = new Chip(QSize(22, 15), flagPainter(paintUkFlag, QStringLiteral("en")), group);
    m_fr->setToolTip(QStringLiteral("Français"));
    m_en->setToolTip(QStringLiteral("English"));
    // The language and mode actions don't touch the bar themselves; it follows through
    // Settings::changed and rebuild().
    m_fr->setAction([] { setLanguage(QStringLiteral("fr")); });
    m_en->setAction([] { setLanguage(QStringLiteral("en")); });
    m_color = new Chip(QSize(18, 18), iconPainter(icons::palette, Qt::white, 18), group);
    // Created without a painter, since its icon depends on the mode; rebuild() sets it before the
    // constructor ends.
    m_mode = new Chip(QSize(18, 18), {}, group);
    m_mode->setAction([] { setDark(!Settings::instance().dark); });
    m_settings = new Chip(QSize(18, 18), iconPainter(icons::settings, Qt::white, 18), group);
    // The callback is looked up on each click, and an empty one makes the click do nothing.
    m_settings->setAction([this] {
        if (m_options.onSettings)
            m_options.onSettings();
    });
    chips->addWidget(m_fr);
    chips->addWidget(m_en);
    chips->addWidget(new Divider(group));
    chips->addWidget(m_color);
    chips->addWidget(m_mode);
    chips->addWidget(m_settings);
    row->addWidget(group, 0, Qt::AlignVCenter);

    m_colorMenu = new ColorMenu(m_color, this);
    m_color->setAction([this] { m_colorMenu->toggle(); });

    row->addSpacing(8);
    // Both chips start blank; setUndo() and setRedo() below give them their icon and action.
    m_undo = new Chip(QSize(20, 20), {}, this);
    m_redo = new Chip(QSize(20, 20), {}, this);
    row->addWidget(m_undo, 0, Qt::AlignVCenter);
    row->addWidget(m_redo, 0, Qt::AlignVCenter);

    row->addSpacing(6);
    m_primary = new QPushButton(this);
    m_primary->setCursor(Qt::PointingHandCursor);
    m_primary->setIcon(icons::icon(icons::save, Qt::white, 18));
    m_primary->setIconSize(QSize(18, 18));
    m_primary->setFixedHeight(30);
    connect(m_primary, &QPushButton::clicked, this, [this] {
        if (m_options.onSave)
            m_options.onSave();
    });
    row->addWidget(m_primary, 0, Qt::AlignVCenter);

    row->addSpacing(8);
    m_windowButtons = new WindowButtons(this);
    row->addWidget(m_windowButtons, 0, Qt::AlignTop);

    // m_options already holds these values, but only the setters pass them on to the chips and the
    // drag area. They need the widgets created above, as do rebuild() and applyColors(), which are
    // called by hand because the signals report later changes only.
    setUndo(m_options.onUndo);
    setRedo(m_options.onRedo);
    setTitle(m_options.title);
    rebuild();
    applyColors();
    connect(&Settings::instance(), &Settings::changed, this, &TitleBar::rebuild);
    connect(&ShownTheme::instance(), &ShownTheme::changed, this, &TitleBar::applyColors);
}

void TitleBar::setTitle(const QString &title)
{
    m_options.title = title;
    m_drag->setTitle(title);
}

QString TitleBar::title() const { return m_drag->title(); }

void TitleBar::setUnprotected(std::optional<QString> detail)
{
    // No value removes the sign, while an empty string still shows it. The text is translated at
    // this moment and rebuild() doesn't refresh it, so the owner calls again after a language
    // change.
    if (!detail)
        return m_drag->setWarning(std::nullopt, {});
    m_drag->setWarning(localized(QStringLiteral("Non protégé"), QStringLiteral("Not protected")), *detail);
}

void TitleBar::setUndo(std::function<void()> onUndo)
{
    m_options.onUndo = std::move(onUndo);
    // Tested on the stored function, since the parameter has just been moved from. An empty one
    // greys the icon to 38 % white: 0.38 * 255 = 96.9, an alpha of 97.
    const bool on = bool(m_options.onUndo);
    m_undo->setContent(iconPainter(icons::undo, on ? QColor(Qt::white) : QColor(255, 255, 255, qRound(0.38 * 255)), 20));
    m_undo->setAction(m_options.onUndo);
}

void TitleBar::setRedo(std::function<void()> onRedo)
{
    m_options.onRedo = std::move(onRedo);
    const bool on = bool(m_options.onRedo);
    m_redo->setContent(iconPainter(icons::redo, on ? QColor(Qt::white) : QColor(255, 255, 255, qRound(0.38 * 255)), 20));
    m_redo->setAction(m_options.onRedo);
}

void TitleBar::setSaveLabel(std::optional<QString> label)
{
    // Kept in the options so that a later rebuild() for a language change keeps the label; none
    // brings back the translated default.
    m_options.saveLabel = std::move(label);
    rebuild();
}

void TitleBar::rebuild()
{
    const Settings &settings = Settings::instance();
    m_fr->setSelected(settings.lang == QLatin1String("fr"));
    m_en->setSelected(settings.lang == QLatin1String("en"));
    // Repainted even if the selection is unchanged, because the flag's opacity comes from the
    // setting at paint time.
    m_fr->update();
    m_en->update();
    m_color->setToolTip(lumetra::localized(QStringLiteral("Couleur du logiciel"), QStringLiteral("App color")));
    // Icon and tooltip name the mode a click leads to, not the current one: in dark mode the chip
    // shows the light-mode icon.
    if (settings.dark) {
        m_mode->setToolTip(lumetra::localized(QStringLiteral("Mode clair"), QStringLiteral("Light mode")));
        m_mode->setContent(iconPainter(icons::lightMode, QColor(0xFFFFD54F), 18));
    } else {
        m_mode->setToolTip(lumetra::localized(QStringLiteral("Mode sombre"), QStringLiteral("Dark mode")));
        m_mode->setContent(iconPainter(icons::darkMode, Qt::white, 18));
    }
    m_settings->setToolTip(lumetra::localized(QStringLiteral("Réglages"), QStringLiteral("Settings")));
    m_undo->setToolTip(lumetra::localized(QStringLiteral("Annuler (Ctrl+Z)"), QStringLiteral("Undo (Ctrl+Z)")));
    m_redo->setToolTip(lumetra::localized(QStringLiteral("Rétablir (Ctrl+Y)"), QStringLiteral("Redo (Ctrl+Y)")));

    // A custom label also replaces the tooltip, so the Ctrl+S hint appears only with the default
    // text.
    if (m_options.saveLabel) {
        m_primary->setText(*m_options.saveLabel);
        m_primary->setToolTip(*m_options.saveLabel);
    } else {
        m_primary->setText(lumetra::localized(QStringLiteral("Enregistrer"), QStringLiteral("Save")));
        m_primary->setToolTip(lumetra::localized(QStringLiteral("Enregistrer (Ctrl+S)"), QStringLiteral("Save (Ctrl+S)")));
    }
    update();
}

void TitleBar::applyColors()
{
    const QColor fill = ShownTheme::instance().seed();
    // The colours are part of the style text, so the whole sheet is set again on each change.
    // lighter(112) multiplies the brightness by 1.12 and darker(110) divides it by 1.1. The radius
    // of 15 is half the button's fixed height of 30, which gives round ends; change them together.
    m_primary->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; font-weight: 700; border: none;"
                                            " border-radius: 15px; padding: 0 14px; }"
                                            "QPushButton:hover { background: %2; }"
                                            "QPushButton:pressed { background: %3; }")
                                 .arg(fill.name(), fill.lighter(112).name(), fill.darker(110).name()));
    update();
}

void TitleBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Read afresh on each paint, so the update() in applyColors() is enough to show new colours.
    const auto &stops = shownAccent().titleGradient;
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0.0, toQColor(stops[0]));
    gradient.setColorAt(0.5, toQColor(stops[1]));
    gradient.setColorAt(1.0, toQColor(stops[2]));
    p.fillRect(rect(), gradient);
}

} // namespace lumetra
