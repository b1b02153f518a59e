#include "render/text_painter.h"

namespace lumetra {

// Text layers draw nothing until the text engine lands; their layout size stays as it is.
void paintText(QPainter &, TextLayer &) {}

} // namespace lumetra
