/*
 * Shows the controller's primary and secondary colours as two overlapping buttons and writes the
 * user's picks back. The controller's options hold the colours: a pick is stored there and
 * announced as a tool change, and the listener connected in the constructor answers with
 * refresh(), which copies both values into the buttons. Tool changes announced elsewhere reach the
 * buttons by the same path.
 */
#include "ui/editor/color_wells.h"

#include "controller/editor_controller.h"
#include "settings/localized.h"
#include "settings/settings.h"
#include "ui/editor/glyph_action.h"
#include "ui/widgets/color_button.h"

namespace lumetra {

ColorWells::ColorWells(EditorController &controller, QWidget *parent) : QWidget(parent), m_controller(controller)
{
    // Fixed first, because the corner buttons are placed from width() and height(): 64 - 16 puts
    // the swap at x = 48, and 58 - 14 puts black and white at y = 44. The wells overlap by 16
    // across and 18 down, which leaves those two corners free.
    setFixedSize(64, 58);
    const QSize well(34, 34);
    // Neither well offers "none": a painting colour always exists.
    m_background = new ColorButton(
        controller.options.secondary,
        [this](OptColor c) {
            if (c) {
                m_controller.options.secondary = *c;
                m_controller.notify(Change::tool);
            }
        },
        false, well, this);
    m_background->move(22, 18);
    m_foreground = new ColorButton(
        controller.options.primary,
        [this](OptColor c) {
            if (c) {
                m_controller.options.primary = *c;
                m_controller.notify(Change::tool);
            }
        },
        false, well, this);
    m_foreground->move(4, 2);
    m_foreground->raise();

    m_swap = new GlyphAction(EditorIcon::swapColors, 16, this);
    m_swap->move(width() - 16, 0);
    connect(m_swap, &QAbstractButton::clicked, this, [this] { m_controller.swapColors(); });

    m_blackWhite = new GlyphAction(EditorIcon::contrast, 14, this);
    m_blackWhite->move(0, height() - 14);
    connect(m_blackWhite, &QAbstractButton::clicked, this, [this] {
        // Both colours are set before the single notification, so no listener sees the new primary
        // beside the old secondary.
        m_controller.options.primary = 0xFF000000;
        m_controller.options.secondary = 0xFFFFFFFF;
        m_controller.notify(Change::tool);
    });

    // Both calls touch the buttons, so they come after these are created.
    retranslate();
    refresh();
    connect(&controller, &EditorController::changed, this, [this](Changes what) {
        if (what.testFlag(Change::tool))
            refresh();
    });
    connect(&Settings::instance(), &Settings::changed, this, &ColorWells::retranslate);
}

QWidget *ColorWells::swapButton() const
{
    return m_swap;
}

QWidget *ColorWells::blackAndWhiteButton() const
{
    return m_blackWhite;
}

void ColorWells::refresh()
{
    m_foreground->setColor(m_controller.options.primary);
    m_background->setColor(m_controller.options.secondary);
}

void ColorWells::retranslate()
{
    m_background->setToolTip(localized(QStringLiteral("Couleur d'arrière-plan"), QStringLiteral("Background color")));
    m_foreground->setToolTip(localized(QStringLiteral("Couleur d'avant-plan"), QStringLiteral("Foreground color")));
    // The key X selects the eraser; the tooltip's letter is only a reminder of the usual key.
    m_swap->setToolTip(localized(QStringLiteral("Inverser les couleurs (X)"), QStringLiteral("Swap colors (X)")));
    m_blackWhite->setToolTip(localized(QStringLiteral("Noir et blanc"), QStringLiteral("Black and white")));
    update();
}

} // namespace lumetra
