#pragma once
// Shapes that become a selection are read by the non-zero winding rule: a self-crossing outline
// (a lasso drawn as a star) keeps its centre. A QPainterPath starts with the odd-even rule, so
// every shape entering the selection goes through here. Results of path booleans are not: they
// come without crossings but with holes oriented like their outlines, right only under the
// odd-even rule they carry.

#include <QPainterPath>

namespace lumetra {

inline QPainterPath windingPath(QPainterPath path)
{
    path.setFillRule(Qt::WindingFill);
    return path;
}

} // namespace lumetra
