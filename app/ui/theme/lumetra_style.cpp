#include "ui/theme/lumetra_style.h"

#include <QStyleFactory>

namespace lumetra {

LumetraStyle::LumetraStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int LumetraStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *returnData) const
{
    if (hint == SH_ToolTip_WakeUpDelay)
        return 400;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

int LumetraStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    // Compact density: tighter buttons and layouts than the desktop default.
    switch (metric) {
    case PM_ButtonMargin:
        return 4;
    case PM_LayoutHorizontalSpacing:
    case PM_LayoutVerticalSpacing:
        return 4;
    case PM_LayoutLeftMargin:
    case PM_LayoutRightMargin:
    case PM_LayoutTopMargin:
    case PM_LayoutBottomMargin:
        return 6;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

} // namespace lumetra
