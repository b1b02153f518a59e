#include "ui/editor/tool_letters.h"

namespace lumetra {

// The tool table is not part of the program yet: its letters, in its order.
const std::array<std::pair<Tool, QChar>, kToolCount> &toolLetters()
{
    static const std::array<std::pair<Tool, QChar>, kToolCount> letters{{
        {Tool::move, u'V'},     {Tool::hand, u'H'},     {Tool::selRect, u'M'},   {Tool::selEllipse, u'E'},
        {Tool::selLasso, u'L'}, {Tool::selPolygon, u'P'}, {Tool::wand, u'W'},    {Tool::crop, u'C'},
        {Tool::pipette, u'I'},  {Tool::brush, u'B'},    {Tool::airbrush, u'A'},  {Tool::eraser, u'X'},
        {Tool::bucket, u'G'},   {Tool::gradient, u'D'}, {Tool::line, u'N'},      {Tool::rect, u'R'},
        {Tool::ellipse, u'O'},  {Tool::clone, u'S'},    {Tool::blur, u'U'},      {Tool::text, u'T'},
        {Tool::zoom, u'Z'},
    }};
    return letters;
}

} // namespace lumetra
