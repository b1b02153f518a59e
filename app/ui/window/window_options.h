#pragma once
// The options applied to the window before it is first shown, in this order: no system title bar,
// leave full screen / maximised / minimised, size, centring, minimum size, title.

#include <QSize>
#include <QString>

namespace lumetra {

struct WindowOptions {
    bool hideSystemTitleBar = true;
    QSize size{1400, 880};
    bool center = true;
    QSize minimumSize{1100, 680};
    QString title = QStringLiteral("ORVEL LUMETRA");
};

} // namespace lumetra
