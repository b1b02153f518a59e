/*
 * Registers the bundled icon font and checks that it can draw the listed icons.
 */
#include "ui/theme/icons.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace lumetra {
namespace {

TEST(Icons, BundledFontHoldsEveryGlyphTheScreensUse)
{
    ASSERT_TRUE(icons::registerIconFont());
    const QFontMetricsF metrics(icons::iconFont(24));
    for (char16_t cp : {icons::palette, icons::lightMode, icons::darkMode, icons::settings, icons::undo, icons::redo,
                        icons::save, icons::edit, icons::check, icons::close}) {
        EXPECT_TRUE(metrics.inFontUcs4(cp)) << std::hex << int(cp);
        // A glyph can be present in a font and still be blank, so its drawn width is checked as
        // well.
        EXPECT_GT(metrics.boundingRect(QString(QChar(cp))).width(), 10) << std::hex << int(cp);
    }
}

} // namespace
} // namespace lumetra
