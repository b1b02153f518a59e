/*
 * Checks the static table of tools and the icon font it draws on. Row i of toolInfos() has to
 * describe Tool(i), since toolInfo() is looked up by tool, and its letter, icon and texts are
 * tested for completeness and for following the language.
 */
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
        // A character can be in the font and still be blank, so its drawn width at size 24 must
        // exceed 8.
        EXPECT_GT(metrics.boundingRect(QString(QChar(cp))).width(), 8) << "icon " << i;
    }
}

// Comparing addresses proves that toolInfo() hands out the table's own row and not another one.
// The expected string fixes order and letters together, while the set would come out smaller than
// kToolCount if two tools shared a glyph.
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

TEST(ToolInfo, EveryRowIsComplete)
{
    for (const ToolInfo &info : toolInfos()) {
        EXPECT_FALSE(info.french.isEmpty()) << int(info.tool);
        EXPECT_FALSE(info.english.isEmpty()) << int(info.tool);
        EXPECT_TRUE(info.letter >= u'A' && info.letter <= u'Z') << int(info.tool) << " has no shortcut letter";
        // The outline is drawn at the brush size: a tool that shows it lets the user set that size.
        if (info.showsBrushOutline()) {
            EXPECT_TRUE(info.controls.testFlag(ToolControl::size)) << int(info.tool);
        }
    }
}

// A tooltip is the label, two spaces and the shortcut letter in brackets, as in "Gomme  (X)".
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
