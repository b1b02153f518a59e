#include "page_fixture.h"

#include "ui/editor/canvas_link.h"
#include "ui/editor/page_operations.h"

namespace lumetra::test {
namespace {

// A pixel operation that fails on its worker leaves the layer as it was and tells the user why.
TEST_F(PageTest, AFailedFilterIsToldAndChangesNothing)
{
    // A layer without pixels: the filter gives back no picture, which the controller refuses.
    auto empty = std::make_shared<ImageLayer>(c().takeId(), Image(), QStringLiteral("empty"));
    c().doc.layers.push_back(empty);
    c().doc.selectedId = empty->id;
    c().notify();

    page->operations().filter(QStringLiteral("negatif"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toastText().isEmpty(); }, 10000));
    EXPECT_TRUE(toastText().contains(QStringLiteral("the pixel operation produced no image"))) << toastText().toStdString();
    EXPECT_FALSE(c().canUndo());
    EXPECT_FALSE(c().busy);
}

// A key no filter has is refused before the document is touched, and the user is told.
TEST_F(PageTest, AnUnknownFilterIsToldAndRecordsNothing)
{
    QImage pixels(20, 10, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::blue);
    c().addImage(Image(pixels), QStringLiteral("a"));
    c().modified = false;
    const Document before = c().doc.copy();
    const size_t steps = c().history().undoStack().size();

    page->operations().filter(QStringLiteral("floo"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toastText().isEmpty(); }, 10000));
    EXPECT_EQ(toastText(), QStringLiteral("Opération impossible : unknown filter \u201cfloo\u201d"));
    EXPECT_TRUE(c().doc.sameAs(before));
    EXPECT_FALSE(c().modified);
    EXPECT_EQ(c().history().undoStack().size(), steps);
}

} // namespace
} // namespace lumetra::test

namespace lumetra::test {
namespace {

// The same for work a canvas gesture commits: a bucket click on a layer without pixels.
TEST_F(PageTest, AFailedCanvasFillIsTold)
{
    auto empty = std::make_shared<ImageLayer>(c().takeId(), Image(), QStringLiteral("empty"));
    c().doc.layers.push_back(empty);
    c().doc.selectedId = empty->id;
    c().setTool(Tool::bucket);

    QWidget *canvas = page->canvas().widget();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toastText().isEmpty(); }, 10000));
    EXPECT_FALSE(c().canUndo());
    EXPECT_FALSE(c().busy);
}

} // namespace
} // namespace lumetra::test
