#pragma once
// The editor's 21 tools, in the palette's order. How the screens show and treat each one is the
// UI's tool table, one row per tool.

namespace lumetra {

enum class Tool {
    move,
    hand,
    selRect,
    selEllipse,
    selLasso,
    selPolygon,
    wand,
    crop,
    pipette,
    brush,
    airbrush,
    eraser,
    bucket,
    gradient,
    line,
    rect,
    ellipse,
    clone,
    blur,
    text,
    zoom, // the last: kToolCount counts from it
};

constexpr int kToolCount = int(Tool::zoom) + 1;

constexpr bool isSelectionTool(Tool tool)
{
    return tool == Tool::selRect || tool == Tool::selEllipse || tool == Tool::selLasso ||
           tool == Tool::selPolygon || tool == Tool::wand;
}

} // namespace lumetra
