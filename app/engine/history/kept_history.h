#pragma once
// The steps of a history handed to something that keeps them elsewhere (a project file, the
// recovery copy) or read back from it. Taking them is cheap: layer records are copied, pictures
// are the history's own shared records, which are safe to read from another thread.

#include "controller/step_name.h"
#include "history/held_image.h"
#include "models/document.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace lumetra {

struct KeptStep {
    Document doc; // image layers without their pictures, which are in images
    std::vector<std::shared_ptr<HeldImage>> images; // by layer position; null for the others
    std::optional<StepName> name; // what the step did, when it was named
};

struct KeptHistory {
    std::vector<KeptStep> undo; // oldest first
    std::vector<KeptStep> redo; // most recently undone last
    bool empty() const { return undo.empty() && redo.empty(); }
};

} // namespace lumetra
