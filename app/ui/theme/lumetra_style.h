#pragma once
// The program's widget style: Fusion with compact metrics and tooltips after 400 ms.

#include <QProxyStyle>

namespace lumetra {

class LumetraStyle : public QProxyStyle {
    Q_OBJECT
public:
    LumetraStyle();
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr, const QWidget *widget = nullptr) const override;
};

} // namespace lumetra
