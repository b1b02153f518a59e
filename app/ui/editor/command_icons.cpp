/*
 * Answers every request with a null icon, ignoring its arguments.
 */
#include "ui/editor/command_icons.h"

namespace lumetra {

QIcon commandIcon(std::optional<CommandIcon>, const QColor &, int) { return {}; }

} // namespace lumetra
