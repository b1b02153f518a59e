#pragma once
// The accent colours of the current settings, for the viewer's own widgets.

#include "services/accent.h"

namespace lumetra {

Accent viewerAccent();

} // namespace lumetra
