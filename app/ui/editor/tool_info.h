#pragma once
// The 21 tools as the screens show them: icon, French and English labels and shortcut letter.
// The palette, the options bar, the key map and the canvas all read this one table.

#include "controller/tool.h"
#include "ui/theme/editor_icons.h"

#include <QChar>
#include <QString>
#include <array>

namespace lumetra {

struct ToolInfo {
    Tool tool;
    EditorIcon icon;
    QString french;
    QString english;
    QChar letter;

    // The label in the interface language.
    QString label() const;
    // The label followed by the letter, as the palette's tooltips show it.
    QString tooltip() const;
};

// The table in palette order.
const std::array<ToolInfo, kToolCount> &toolInfos();
const ToolInfo &toolInfo(Tool tool);

} // namespace lumetra
