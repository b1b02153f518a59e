/*
 * Lets the user choose a colour held as HSV plus a separate opacity, which are the state that the
 * other controls display. Swatches, the first three bars and the hexadecimal entry all go through
 * set(), which stores the HSV and refreshes the text, bars and preview; the opacity bar changes
 * just m_alpha and the preview. The buttons store a pick before accepting, and ask() returns it
 * once the inherited run() reports acceptance.
 */
#include "ui/widgets/color_dialog.h"

#include "settings/localized.h"
#include "ui/theme/theme.h"
#include "ui/widgets/slider_scale.h"
#include "ui/widgets/swatch_colors.h"
#include "ui/widgets/swatch_square.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace lumetra {

namespace {
// Upper ends of the bars in ColorBar order. They must match the maximum given to addBar() for the
// same bar, since barMoved() receives values scaled by that one while showBars() and barValue()
// use these.
constexpr double kBarMax[] = {360, 1, 1, 1};
}

// The chosen colour over a checkerboard, so its opacity shows.
class ColorDialog::Preview : public QWidget {
public:
    explicit Preview(QWidget *parent) : QWidget(parent) { setFixedHeight(40); }
    void setColor(Color color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 8, 8);
        p.setClipPath(shape);
        p.fillRect(rect(), Qt::white);
        // Every other row starts one square in: y = 8 gives x = 8, while y = 0 and y = 16 give x =
        // 0.
        for (int y = 0; y < height(); y += 8)
            for (int x = (y / 8) % 2 * 8; x < width(); x += 16)
                p.fillRect(x, y, 8, 8, QColor(0xCC, 0xCC, 0xCC));
        p.fillPath(shape, toQColor(m_color));
    }

private:
    Color m_color = 0;
};

// The opacity is kept from 0 to 1, so an alpha of 51 becomes 51 / 255 = 0.2.
ColorDialog::ColorDialog(Color initial, bool allowNone, QWidget *parent)
    : CardDialog(localized(QStringLiteral("Couleur"), QStringLiteral("Color")), 320, parent),
      m_hsv(hsvOf(initial)), m_alpha(alphaOf(initial) / 255.0)
{
    auto *grid = new QGridLayout;
    grid->setSpacing(6);
    // Ten swatches to a row: index 13 lands in row 1, column 3. m_swatches has 20 places, so the
    // colour list must not be longer.
    for (int i = 0; i < int(kSwatchColors.size()); ++i) {
        auto *swatch = new SwatchSquare(kSwatchColors[i], 26, 5, this);
        // A swatch replaces hue, saturation and brightness; the opacity already chosen stays.
        connect(swatch, &SwatchSquare::clicked, this, [this, swatch] { set(hsvOf(swatch->color())); });
        grid->addWidget(swatch, i / 10, i % 10);
        m_swatches[i] = swatch;
    }
    content()->addLayout(grid);
    content()->addSpacing(4); // with the layout spacing: 12 above the preview

    m_preview = new Preview(this);
    content()->addWidget(m_preview);

    addBar(localized(QStringLiteral("Teinte"), QStringLiteral("Hue")), 360, ColorBar::hue);
    addBar(QStringLiteral("Saturation"), 1, ColorBar::saturation);
    addBar(localized(QStringLiteral("Luminosité"), QStringLiteral("Brightness")), 1, ColorBar::brightness);
    addBar(localized(QStringLiteral("Opacité"), QStringLiteral("Opacity")), 1, ColorBar::opacity);

    auto *hexRow = new QHBoxLayout;
    hexRow->setSpacing(0);
    auto *prefix = new QLabel(QStringLiteral("#  "), this);
    hexRow->addWidget(prefix);
    m_hex = new QLineEdit(hexOf(initial), this);
    m_hex->setMaxLength(32);
    connect(m_hex, &QLineEdit::returnPressed, this, &ColorDialog::submitHex);
    hexRow->addWidget(m_hex, 1);
    content()->addLayout(hexRow);

    if (allowNone) {
        m_none = addAction(localized(QStringLiteral("Aucune"), QStringLiteral("None")));
        connect(m_none, &QPushButton::clicked, this, [this] {
            // A pick without a colour, unlike the empty m_pick that a cancelled dialog leaves.
            m_pick = ColorPick{std::nullopt};
            accept();
        });
    }
    m_cancel = addCancelAction();
    // Primary but not the default button, so Enter in the hexadecimal field applies the entry and
    // leaves the dialog open.
    m_ok = addAction(QStringLiteral("OK"), true);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_pick = ColorPick{color()};
        accept();
    });

    // Has to follow the four addBar() calls, as it uses every pointer in m_bars.
    showBars();
    m_preview->setColor(color());
}

std::optional<ColorPick> ColorDialog::ask(QWidget *parent, Color initial, bool allowNone)
{
    ColorDialog dialog(initial, allowNone, parent);
    if (!dialog.run())
        return std::nullopt;
    return dialog.pick();
}

Color ColorDialog::color() const
{
    return colorOf(m_hsv, m_alpha);
}

double ColorDialog::barValue(ColorBar which) const
{
    return sliderValue(bar(which)->value(), 0, kBarMax[int(which)]);
}

QSlider *ColorDialog::addBar(const QString &label, double max, ColorBar which)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    auto *name = new QLabel(label, this);
    name->setFixedWidth(82);
    QFont font = name->font();
    font.setPixelSize(12);
    name->setFont(font);
    row->addWidget(name);
    auto *slider = new QSlider(Qt::Horizontal, this);
    slider->setRange(0, kSliderSteps);
    connect(slider, &QSlider::valueChanged, this,
            [this, which, max](int position) { barMoved(which, sliderValue(position, 0, max)); });
    row->addWidget(slider, 1);
    content()->addLayout(row);
    m_bars[int(which)] = slider;
    return slider;
}

void ColorDialog::barMoved(ColorBar which, double value)
{
    // Starts from the stored HSV, not from the RGB colour, which has no hue once it is grey.
    // Dragging saturation to 0 and back therefore keeps the hue.
    Hsv hsv = m_hsv;
    switch (which) {
    case ColorBar::hue: hsv.hue = value; break;
    case ColorBar::saturation: hsv.saturation = value; break;
    case ColorBar::brightness: hsv.value = value; break;
    case ColorBar::opacity:
        m_alpha = value; // the hexadecimal text holds no opacity
        m_preview->setColor(color());
        return;
    }
    set(hsv);
}

void ColorDialog::set(const Hsv &hsv)
{
    m_hsv = hsv;
    m_hex->setText(hexOf(color()));
    showBars();
    m_preview->setColor(color());
}

void ColorDialog::showBars()
{
    const double values[] = {m_hsv.hue, m_hsv.saturation, m_hsv.value, m_alpha};
    for (int i = 0; i < 4; ++i) {
        // Without the blocker, setValue() would call barMoved() and replace the exact stored value
        // with one rounded to a slider step.
        const QSignalBlocker blocker(m_bars[i]);
        m_bars[i]->setValue(sliderPosition(values[i], 0, kBarMax[i]));
    }
}

void ColorDialog::submitHex()
{
    // An entry that cannot be read changes nothing and stays as typed. A valid one is rewritten in
    // the form hexOf() gives, with the opacity kept.
    if (const std::optional<Color> rgb = rgbFromHexEntry(m_hex->text()))
        set(hsvOf(*rgb));
}

} // namespace lumetra
