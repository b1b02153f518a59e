/*
 * Lays the fixed colours out as a grid of squares. A click writes the square's colour into the
 * controller's options and then announces a tool change; the tooltips follow the settings'
 * language. The controller is held by reference in the click handlers, so it must outlive this
 * widget.
 */
#include "ui/editor/swatches.h"

#include "controller/editor_controller.h"
#include "settings/localized.h"
#include "settings/settings.h"
#include "ui/widgets/swatch_colors.h"
#include "ui/widgets/swatch_square.h"

#include <QGridLayout>

namespace lumetra {

namespace {
constexpr int kSide = 16;
constexpr int kSpacing = 2;
} // namespace

Swatches::Swatches(EditorController &controller, int width, QWidget *parent) : QWidget(parent)
{
    // n columns need n × 16 + (n − 1) × 2, hence the added spacing: a width of 70 gives 72 / 18 =
    // 4. The minimum of 1 keeps the divisions below from dividing by zero.
    const int columns = std::max(1, (width + kSpacing) / (kSide + kSpacing));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(kSpacing);
    for (int i = 0; i < int(kSwatchColors.size()); ++i) {
        auto *square = new SwatchSquare(kSwatchColors[i], kSide, 2, this);
        connect(square, &SwatchSquare::clicked, this, [&controller, square](Qt::MouseButton button) {
            (button == Qt::RightButton ? controller.options.secondary : controller.options.primary) = square->color();
            controller.notify(Change::tool); // a colour choice is not an undo step
        });
        grid->addWidget(square, i / columns, i % columns);
        m_squares.append(square);
    }
    retranslate();
    connect(&Settings::instance(), &Settings::changed, this, &Swatches::retranslate);
}

void Swatches::retranslate()
{
    const QString tip = localized(QStringLiteral("Clic : avant-plan, clic droit : arrière-plan"),
                                  QStringLiteral("Click: foreground, right-click: background"));
    for (SwatchSquare *square : m_squares)
        square->setToolTip(tip);
}

} // namespace lumetra
