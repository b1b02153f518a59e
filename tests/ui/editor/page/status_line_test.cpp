/*
 * Checks the line in the canvas area that shows document size, zoom and pointer position, and the
 * overlay shown while files are dragged in. The text function is tested alone with a table of
 * cases; the other tests work on an editor page, most of them sending it mouse, key or drag events
 * and comparing the widgets with the canvas state. The two contrast tests measure a grabbed image
 * of the canvas area, so theme, document and drag state must be in place before each grab.
 * Settings and ShownTheme are shared instances, so each round sets its theme anew.
 */
#include "page_fixture.h"

#include "ui/contrast.h"
#include "ui/theme/shown_theme.h"
#include "ui/canvas/canvas_view_state.h"
#include "ui/editor/canvas_area.h"
#include "ui/editor/canvas_link.h"
#include "ui/editor/drop_overlay.h"
#include "ui/editor/status_line.h"

#include <QLineF>
#include <QMimeData>

namespace lumetra::test {
namespace {

TEST(StatusText, SizeZoomAndPointer)
{
    struct Case {
        QSizeF size;
        double zoom;
        std::optional<QPointF> hover;
        const char *expected;
    };
    // Sizes, zoom and positions are rounded to whole numbers, halves away from zero: 1080.5 gives
    // 1081, 33.5 gives 34, 12.5 gives 13 and -3.5 gives -4. The last case makes sure that -0.4
    // reads "0" and not "-0".
    const Case cases[] = {
        {{1080, 1350}, 100, std::nullopt, "1080 × 1350 px   ·   100 %"},
        {{1080.5, 1349.4}, 33.5, std::nullopt, "1081 × 1349 px   ·   34 %"},
        {{640, 480}, 250, QPointF(12.5, -3.5), "640 × 480 px   ·   250 %   ·   x 13  y -4"},
        {{640, 480}, 100, QPointF(-0.4, 700.2), "640 × 480 px   ·   100 %   ·   x 0  y 700"},
    };
    for (const Case &k : cases)
        EXPECT_EQ(statusText(k.size, k.zoom, k.hover), QString::fromUtf8(k.expected));
}

TEST(StatusLineBeforeLayout, ReadsAHundredPercent)
{
    // This test builds its own page without the fixture, so it has to reset the shared settings
    // itself. The page is not shown, and the zoom must still read 100 %.
    test::resetSettings();
    OpenRequest request;
    EditorPage page(&request, {}, {.prompts = std::make_shared<FakePrompts>(), .dialogs = EditorDialogs{}, .quit = [] {}});
    EXPECT_EQ(page.canvasArea()->statusLine()->text(), QStringLiteral("1080 × 1350 px   ·   100 %"));
}

using StatusLineTest = PageTest;

TEST_F(StatusLineTest, FollowsThePointerAndTheDocument)
{
    StatusLine *status = page->canvasArea()->statusLine();
    QWidget *canvas = page->canvas().widget();
    CanvasViewState &state = *page->canvas().state();
    const QPoint at(200, 150);
    QTest::mouseMove(canvas, at);
    ASSERT_TRUE(state.hoverDoc);
    const QPointF doc = state.toDoc(at);
    EXPECT_TRUE(status->text().endsWith(QStringLiteral("   ·   x %1  y %2").arg(std::lround(doc.x())).arg(std::lround(doc.y()))))
        << status->text().toStdString();
    // The leading space makes the whole number match: with a zoom of 50 %, a line reading "150 %"
    // would not pass.
    EXPECT_TRUE(status->text().contains(QStringLiteral(" %1 %").arg(std::lround(state.zoom * 100))));

    // A keyboard zoom moves the view under a pointer that stays still: the point shown follows.
    QTest::keyClick(page, Qt::Key_1, Qt::ControlModifier);
    const QPointF zoomed = state.toDoc(at);
    // A move of more than 2 changes x or y by more than 1.4, so at least one rounded number must
    // differ. Without this, a line that was not updated could pass the next check.
    ASSERT_GT(QLineF(zoomed, doc).length(), 2);
    EXPECT_TRUE(status->text().endsWith(
        QStringLiteral("   ·   x %1  y %2").arg(std::lround(zoomed.x())).arg(std::lround(zoomed.y()))))
        << status->text().toStdString();

    state.setHover(std::nullopt); // the pointer left the canvas
    // Ending in the percent sign means the pointer part is gone altogether, separator included.
    EXPECT_TRUE(status->text().endsWith(QStringLiteral(" %")));
    c().newDocument({300, 200}, std::nullopt);
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("300 × 200 px")));
    EXPECT_EQ(status->x(), 12);
    // QRect::bottom() is y + height - 1, so one more is taken off to get the true gap of 10 pixels
    // below the line.
    EXPECT_EQ(page->canvasArea()->height() - status->geometry().bottom() - 1, 10);
}

TEST_F(StatusLineTest, DraggedFilesShowTheOverlayAndDropInOrder)
{
    CanvasArea *area = page->canvasArea();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(picture(QStringLiteral("one.png"), {30, 20})),
                  QUrl::fromLocalFile(picture(QStringLiteral("two.png")))});
    // Drag events are sent straight to the widget, as no real drag runs in the test. `data` is
    // only pointed to, so it must outlive both events.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &enter);
    EXPECT_TRUE(area->dragging());
    EXPECT_EQ(DropOverlay::message(), QStringLiteral("Déposez vos images"));
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &drop);
    EXPECT_FALSE(area->dragging());
    settle();
    ASSERT_EQ(c().doc.layers.size(), 2u);
    // The two sizes tell the order: the document takes the 30 × 20 of the first file, and the
    // second becomes the layer above it.
    EXPECT_EQ(c().doc.docSize, QSizeF(30, 20));
    EXPECT_EQ(c().doc.layers[1]->name, QStringLiteral("two"));
}

// The status line reads wherever the document reaches under it, in either theme.
TEST_F(StatusLineTest, TheStatusLineReadsOverAnyPictureInBothThemes)
{
    StatusLine *status = page->canvasArea()->statusLine();
    for (const bool dark : {false, true})
        for (const OptColor picture : {OptColor(0xFFFFFFFF), OptColor(0xFF000000)}) {
            SettingsUpdate theme;
            theme.dark = dark;
            Settings::instance().update(theme);
            ShownTheme::instance().finish();
            c().newDocument({4000, 4000}, picture);
            page->canvas().actualSize(); // the document fills the canvas area, under the line too
            // The grab includes the child widgets, so the line is measured as painted over the
            // document and not on its own.
            const QImage shown = page->canvasArea()->grab().toImage();
            EXPECT_GE(contrastIn(shown, status->geometry()), 4.5) << "dark " << dark << " on " << std::hex << *picture;
        }
}

// The message reads over any picture, in either theme: the area around its words holds a clear
// light and a clear dark.
TEST_F(StatusLineTest, TheDropMessageReadsOverAnyPictureInBothThemes)
{
    CanvasArea *area = page->canvasArea();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(picture(QStringLiteral("one.png")))});
    for (const bool dark : {false, true})
        for (const OptColor picture : {OptColor(0xFFFFFFFF), OptColor(0xFF000000), OptColor(0xFFB9A6F0)}) {
            SettingsUpdate theme;
            theme.dark = dark;
            Settings::instance().update(theme);
            ShownTheme::instance().finish();
            c().newDocument({4000, 4000}, picture); // the picture fills the canvas area
            QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(area, &enter);
            const QImage shown = area->grab().toImage();
            // The overlay gives no rectangle for its words, so it is worked out here from its font
            // at 26 pixels, centred in the area. A change to how the message is drawn has to be
            // repeated here, or the contrast is measured in the wrong place.
            QFont font = area->overlay()->font();
            font.setPixelSize(26);
            QRect words = QFontMetrics(font).boundingRect(DropOverlay::message());
            words.moveCenter(area->rect().center());
            EXPECT_GE(contrastIn(shown, words), 4.5) << "dark " << dark << " on " << std::hex << *picture;
            // Ends the drag so that the next round starts with a fresh enter event.
            QDragLeaveEvent leave;
            QApplication::sendEvent(area, &leave);
        }
}

} // namespace
} // namespace lumetra::test
