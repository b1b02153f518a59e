#pragma once
// The letter of each tool, as the tool table gives it, for the key map.

#include "controller/tool.h"

#include <QChar>
#include <array>
#include <utility>

namespace lumetra {

const std::array<std::pair<Tool, QChar>, kToolCount> &toolLetters();

} // namespace lumetra
