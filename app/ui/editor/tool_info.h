#pragma once
// The 21 tools as the screens know them, one row each: icon, French and English labels and
// shortcut letter, how the canvas handles the pointer for it, and what the options bar shows.
// The palette, the options bar, the key map and the canvas all read this one table; a tool's facts
// are written nowhere else.

#include "controller/tool.h"
#include "ui/theme/editor_icons.h"

#include <QChar>
#include <QFlags>
#include <QString>
#include <array>

namespace lumetra {

// How the canvas turns a press, moves and a release into operations: one gesture class each.
enum class ToolGesture { pan, transform, marquee, freehand, polygon, shape, click };

// The pointer over the canvas. brushOutline hides it: the canvas draws the brush's outline instead.
enum class ToolCursor { cross, sizeAll, openHand, textBeam, zoomIn, brushOutline };

// What a secondary click (the button released where it went down) does.
enum class SecondaryClick { contextMenu, pickBackground, zoomOut };

// The controls of the options bar.
enum class ToolControl : unsigned {
    size = 1u << 0,
    opacity = 1u << 1,
    hardness = 1u << 2,
    tolerance = 1u << 3,
    shapeChecks = 1u << 4, // outline and fill
    radial = 1u << 5,
    cropButtons = 1u << 6, // apply and cancel
    pressure = 1u << 7,    // what a pen's pressure sets: size, opacity
};
Q_DECLARE_FLAGS(ToolControls, ToolControl)
Q_DECLARE_OPERATORS_FOR_FLAGS(ToolControls)

// The options bar's hints about keys and clicks. The selection tools' hint goes with
// isSelectionTool, so it has no flag here.
enum class ToolHint : unsigned {
    closePolygon = 1u << 0, // double-click closes
    cloneSource = 1u << 1,  // Alt+click picks the source, or the source is set
    straighten = 1u << 2,   // Shift straightens or squares
    pickColors = 1u << 3,   // which button picks which colour
};
Q_DECLARE_FLAGS(ToolHints, ToolHint)
Q_DECLARE_OPERATORS_FOR_FLAGS(ToolHints)

struct ToolInfo {
    Tool tool;
    EditorIcon icon;
    QString french;
    QString english;
    QChar letter;
    ToolGesture gesture;
    ToolCursor cursor = ToolCursor::cross;
    SecondaryClick secondaryClick = SecondaryClick::contextMenu;
    ToolControls controls = {};
    ToolHints hints = {};

    // The label in the interface language.
    QString label() const;
    // The label followed by the letter, as the palette's tooltips show it.
    QString tooltip() const;
    bool showsBrushOutline() const { return cursor == ToolCursor::brushOutline; }
};

// The table in palette order, which is the order of Tool.
const std::array<ToolInfo, kToolCount> &toolInfos();
const ToolInfo &toolInfo(Tool tool);

} // namespace lumetra
