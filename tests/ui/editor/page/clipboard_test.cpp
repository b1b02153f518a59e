// Copy and paste with the system clipboard: ours, another program's, both in either order, none.

#include "page_fixture.h"

#include "ui/editor/editor_menu_bar.h"

#include <QAction>
#include <QBuffer>
#include <QImageReader>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace lumetra::test {
namespace {

class ClipboardTest : public PageTest {
protected:
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        PageTest::TearDown();
    }
    // A fresh document with one red 40 × 30 layer selected, empty clips everywhere.
    void freshDocument()
    {
        QGuiApplication::clipboard()->clear();
        c().newDocument(QSizeF(200, 150), 0xFFFFFFFF);
        QImage red(40, 30, QImage::Format_ARGB32);
        red.fill(Qt::red);
        c().addImage(Image(red), QStringLiteral("red"));
        c().clip.reset();
        c().notify(Change::clipboard);
    }
    // Another program copies a 17 × 13 green picture.
    static void foreignCopy()
    {
        QImage green(17, 13, QImage::Format_ARGB32);
        green.fill(Qt::green);
        QGuiApplication::clipboard()->setImage(green);
    }
    bool pasteEnabled() const
    {
        const std::vector<QAction *> actions = page->menuBar()->actionsOf(QStringLiteral("edit.paste"));
        return !actions.empty() && actions.front()->isEnabled();
    }
};

TEST_F(ClipboardTest, PasteTakesTheNewerOfOurCopyAndAnotherProgramsPicture)
{
    struct Case {
        const char *name;
        std::function<void(EditorController &)> before;
        std::optional<QSize> pasted; // none: paste disabled and does nothing
    };
    const auto ours = [](EditorController &c) { ASSERT_TRUE(c.copy()); };
    const std::vector<Case> cases{
        {"none", [](EditorController &) {}, std::nullopt},
        {"ours", ours, QSize(40, 30)},
        {"another program's", [](EditorController &) { foreignCopy(); }, QSize(17, 13)},
        {"ours, then another program's", [&](EditorController &c) { ours(c); foreignCopy(); }, QSize(17, 13)},
        {"another program's, then ours", [&](EditorController &c) { foreignCopy(); ours(c); }, QSize(40, 30)},
    };
    for (const Case &k : cases) {
        freshDocument();
        k.before(c());
        EXPECT_EQ(pasteEnabled(), k.pasted.has_value()) << k.name;
        const size_t layers = c().doc.layers.size();
        c().paste();
        if (!k.pasted) {
            EXPECT_EQ(c().doc.layers.size(), layers) << k.name;
            continue;
        }
        ASSERT_EQ(c().doc.layers.size(), layers + 1) << k.name;
        const auto pasted = std::dynamic_pointer_cast<ImageLayer>(c().selected());
        ASSERT_TRUE(pasted) << k.name;
        EXPECT_EQ(pasted->image.size(), *k.pasted) << k.name;
        EXPECT_EQ(QPointF(pasted->x, pasted->y), c().doc.center()) << k.name;
    }
}

// Another program offers PNG bytes: an ordinary photo is more than the toolkit's own 128 MB
// conversion takes; one beyond the largest picture we open is refused, and both are told.
TEST_F(ClipboardTest, AnotherProgramsLargePictureIsPastedAndOneTooLargeIsRefusedWithAMessage)
{
    struct Case {
        QSize offered;
        std::optional<QSize> pasted;
        const char *message; // part of the toast when refused
    };
    const Case cases[] = {
        {QSize(6000, 6000), QSize(6000, 6000), nullptr},
        {QSize(20000, 60), std::nullopt, "Image trop grande pour être collée (20000 × 60 ; au plus 16384 × 16384)"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.offered.width());
        freshDocument();
        QImageReader::setAllocationLimit(128); // the toolkit's own, whatever an earlier decode made it
        QImage picture(k.offered, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "PNG"));
        picture = QImage();
        auto *data = new QMimeData;
        data->setData(QStringLiteral("image/png"), png);
        QGuiApplication::clipboard()->setMimeData(data);
        ASSERT_TRUE(pasteEnabled());
        const size_t layers = c().doc.layers.size();
        page->menuBar()->actionsOf(QStringLiteral("edit.paste")).front()->trigger();
        if (k.pasted) {
            ASSERT_EQ(c().doc.layers.size(), layers + 1);
            EXPECT_EQ(c().doc.layers.back()->asImage()->image.size(), *k.pasted);
        } else {
            EXPECT_EQ(c().doc.layers.size(), layers);
            EXPECT_TRUE(toastText().contains(QString::fromUtf8(k.message))) << toastText().toStdString();
        }
    }
}

// A picture handed over in memory, larger than the largest we open, never becomes a layer.
TEST_F(ClipboardTest, AnImageTooLargeForAProjectIsNotPasted)
{
    freshDocument();
    QImage wide(20000, 60, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    QGuiApplication::clipboard()->setImage(wide);
    const size_t layers = c().doc.layers.size();
    EXPECT_THROW(c().paste(), PasteRefusedError);
    EXPECT_EQ(c().doc.layers.size(), layers);
}

TEST_F(ClipboardTest, CopyPutsAPngWithAlphaThatOtherProgramsRead)
{
    freshDocument();
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(80, 60, 40, 30)); // the layer's bounds, centred
    c().doc.selection = ellipse;
    ASSERT_TRUE(c().copy());
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data && data->hasFormat(QStringLiteral("image/png")));
    const QImage png = QImage::fromData(data->data(QStringLiteral("image/png")), "PNG");
    ASSERT_EQ(png.size(), QSize(40, 30));
    EXPECT_TRUE(png.hasAlphaChannel());
    EXPECT_EQ(qAlpha(png.pixel(0, 0)), 0) << "outside the selection";
    EXPECT_EQ(png.pixelColor(20, 15), QColor(Qt::red));
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(40, 30));
}

} // namespace
} // namespace lumetra::test
