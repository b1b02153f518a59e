/*
 * Sets up what the panel tests share: known settings, a controller, a host window and the panel
 * under test. SetUp() fixes French and the dark theme, a test fills the controller before or after
 * show(), and panel stays null until show() has created it.
 */
#pragma once
// A controller holding a small photo layer and, on request, text layers, with a panel shown in a
// window wide enough for its grid.

#include "controller/editor_controller.h"
#include "ui/editor/panels/preview_cache.h"
#include "ui/settings_reset.h"

#include <QImage>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace lumetra::test {

// Red runs from 0 to 255 across and green from 0 to 255 down, with blue fixed at 90: at width 41,
// x = 20 gives 20 * 255 / 40 = 127. The max(1, ...) keeps a side of one pixel from dividing by
// zero.
inline Image gradientPicture(int width, int height)
{
    QImage pixels(width, height, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.setPixel(x, y, qRgb(x * 255 / std::max(1, width - 1), y * 255 / std::max(1, height - 1), 90));
    return Image(pixels);
}

template <class Panel>
class PanelFixture : public ::testing::Test {
protected:
    void SetUp() override { resetSettings(QStringLiteral("fr"), true); }

    void show(int width = 300, int height = 900)
    {
        // The window is the Qt parent and deletes the panel.
        panel = new Panel(controller, &window);
        panel->setGeometry(0, 0, width, height);
        window.resize(width, height);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Runs the event loop for up to 10 seconds until no preview is being computed.
    static void waitFor(PreviewCache &cache)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return cache.running() == 0; }, 10000));
    }

    int steps() const { return int(controller.history().undoStack().size()); }

    // The controller is declared before the window, so the window and its panel are destroyed
    // while the controller they refer to still exists.
    EditorController controller;
    QWidget window;
    Panel *panel = nullptr;
};

} // namespace lumetra::test
