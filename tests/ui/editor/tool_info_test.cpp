#include "ui/editor/tool_info.h"
#include "ui/theme/icons.h"

#include "ui/settings_reset.h"

#include <QFontMetricsF>
#include <QSet>
#include <gtest/gtest.h>

namespace lumetra {
namespace {

TEST(EditorIcons, EveryMeaningHasItsOwnDrawnGlyphInTheBundledFont)
{
    ASSERT_TRUE(icons::registerIconFont());
    const QFontMetricsF metrics(icons::iconFont(24));
    for (int i = 0; i < kEditorIconCount; ++i) {
        const char16_t cp = glyphOf(EditorIcon(i));
        EXPECT_TRUE(metrics.inFontUcs4(cp)) << "icon " << i;
        EXPECT_GT(metrics.boundingRect(QString(QChar(cp))).width(), 8) << "icon " << i;
    }
}

TEST(ToolInfo, TwentyOneToolsInPaletteOrderWithDistinctLettersAndIcons)
{
    QString letters;
    QSet<char16_t> glyphs;
    for (int i = 0; i < kToolCount; ++i) {
        const ToolInfo &info = toolInfos()[i];
        EXPECT_EQ(info.tool, Tool(i));
        EXPECT_EQ(&toolInfo(Tool(i)), &info);
        letters += info.letter;
        glyphs.insert(glyphOf(info.icon));
    }
    EXPECT_EQ(letters, QStringLiteral("VHMELPWCIBAXGDNROSUTZ"));
    EXPECT_EQ(glyphs.size(), kToolCount);
}

TEST(ToolInfo, LabelsAndTooltipsFollowTheLanguage)
{
    struct Case {
        const char *lang;
        Tool tool;
        const char *tooltip;
    };
    for (const Case &c : {Case{"fr", Tool::clone, "Tampon de clonage (Alt+clic = source)  (S)"},
                          Case{"en", Tool::clone, "Clone stamp (Alt+click = source)  (S)"},
                          Case{"fr", Tool::eraser, "Gomme  (X)"}, Case{"en", Tool::zoom, "Zoom (Alt = out)  (Z)"}}) {
        test::resetSettings(QString::fromLatin1(c.lang));
        EXPECT_EQ(toolInfo(c.tool).tooltip(), QString::fromUtf8(c.tooltip));
    }
    test::resetSettings();
}

} // namespace
} // namespace lumetra
