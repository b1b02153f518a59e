#pragma once
// What the shell hands the viewer page.

#include <QString>
#include <functional>

namespace lumetra {

struct ViewerCallbacks {
    std::function<void(const QString &path)> onEdit; // hand this picture to the editor
    std::function<void()> onClose;                   // back to the editor, document unchanged
    std::function<void()> onSettings;                // show the settings dialog
};

} // namespace lumetra
