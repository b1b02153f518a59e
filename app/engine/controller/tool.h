#pragma once
// The editor's 21 tools.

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
    zoom,
};

constexpr int kToolCount = 21;

constexpr bool isSelectionTool(Tool tool)
{
    return tool == Tool::selRect || tool == Tool::selEllipse || tool == Tool::selLasso ||
           tool == Tool::selPolygon || tool == Tool::wand;
}

} // namespace lumetra
