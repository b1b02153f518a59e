#pragma once
// The program's widget style: Fusion with compact metrics, tooltips after 400 ms, and tick boxes
// drawn from the palette's text colour so that they read on dark themes too.

#include <QProxyStyle>

namespace lumetra {

class LumetraStyle : public QProxyStyle {
    Q_OBJECT
public:
    LumetraStyle();
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr, const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};

} // namespace lumetra
