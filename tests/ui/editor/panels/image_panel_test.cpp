/*
 * Drives the image panel with real clicks and drags on an opened picture, then compares the
 * selected layer, the value texts and the undo history. Control goes both ways: clicks on the
 * panel change the layer through the controller, while values written straight into the layer
 * reach the panel only after a notify. Previews are computed in the background once the preset
 * grid is painted, so tests that read them repaint first and then wait.
 */
#include "models/adjust.h"
#include "ui/editor/panels/image_panel.h"
#include "ui/editor/panels/preview_grid.h"
#include "ui/editor/panels/panel_fixture.h"
#include "ui/widgets/labeled_slider.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace lumetra {
namespace {

class ImagePanelTest : public test::PanelFixture<ImagePanel> {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        // The picture is opened after the base SetUp and before the panel is shown, so each test
        // starts with an image layer selected.
        controller.openImage(test::gradientPicture(64, 48), QStringLiteral("photo"), QString());
        show();
    }
    // Looks the layer up anew at each call, so no test holds on to one that an undo may have
    // replaced. The result is null if the selected layer is not an image.
    std::shared_ptr<ImageLayer> image() const { return std::dynamic_pointer_cast<ImageLayer>(controller.selected()); }
    void clickPreset(int index)
    {
        QTest::mouseClick(panel->presetGrid(), Qt::LeftButton, {}, panel->presetGrid()->cellRect(index).center().toPoint());
    }
    // Gives the preset's place in presets(), which is also its cell in the grid, or -1 for an
    // unknown key.
    int presetIndex(const QString &key)
    {
        for (size_t i = 0; i < presets().size(); ++i)
            if (presets()[i].key == key)
                return int(i);
        return -1;
    }
};

TEST_F(ImagePanelTest, APresetClickResetsStrengthAndShowsItsSlider)
{
    EXPECT_TRUE(panel->strengthSlider()->isHidden()) << "no strength slider with Aucun";
    const int sepia = presetIndex(QStringLiteral("Sépia"));
    clickPreset(sepia);
    EXPECT_EQ(image()->adjust.preset, QStringLiteral("Sépia"));
    EXPECT_FALSE(panel->strengthSlider()->isHidden());
    EXPECT_EQ(panel->strengthSlider()->valueText()->text(), QStringLiteral("100"));

    image()->adjust.strength = 0.3;
    // The strength was written directly into the layer, so the panel has to be told before its
    // text follows, 0.3 reading "30".
    controller.notify(Change::document);
    EXPECT_EQ(panel->strengthSlider()->valueText()->text(), QStringLiteral("30"));
    const int before = steps();
    // Clicking the preset already chosen is not ignored: strength goes from 0.3 back to 1, and
    // that counts as one undo step.
    clickPreset(sepia); // the same preset again
    EXPECT_DOUBLE_EQ(image()->adjust.strength, 1);
    EXPECT_EQ(steps(), before + 1);

    clickPreset(presetIndex(QStringLiteral("Aucun")));
    EXPECT_TRUE(panel->strengthSlider()->isHidden());
}

TEST_F(ImagePanelTest, ResetKeepsTheFlipsAndIsOneUndoStep)
{
    QTest::mouseClick(panel->mirrorButton(), Qt::LeftButton);
    QTest::mouseClick(panel->flipButton(), Qt::LeftButton);
    ASSERT_TRUE(image()->flipH && image()->flipV);
    // Set directly on the layer, so these changes add no undo step of their own. The undo below
    // must still bring them back, since it returns to the state just before the reset.
    image()->adjust.brightness = 0.4;
    image()->adjust.preset = QStringLiteral("Nuit");
    const int before = steps();

    QTest::mouseClick(panel->resetButton(), Qt::LeftButton);
    EXPECT_EQ(image()->adjust, Adjust());
    EXPECT_TRUE(image()->flipH && image()->flipV);
    EXPECT_EQ(steps(), before + 1);

    controller.undo();
    EXPECT_DOUBLE_EQ(image()->adjust.brightness, 0.4);
    EXPECT_EQ(image()->adjust.preset, QStringLiteral("Nuit"));
    EXPECT_EQ(panel->slider(ImagePanel::Adjustment::brightness)->valueText()->text(), QStringLiteral("40"));
}

TEST_F(ImagePanelTest, PreviewsShowThePresetAloneAndIgnoreTheSliders)
{
    panel->presetGrid()->repaint(); // painting asks for the previews
    waitFor(panel->previews());
    const int invert = presetIndex(QStringLiteral("Inversé"));
    const QImage none = panel->previewOf(presetIndex(QStringLiteral("Aucun")));
    const QImage inverted = panel->previewOf(invert);
    ASSERT_FALSE(none.isNull());
    ASSERT_FALSE(inverted.isNull());
    const QPoint middle(none.width() / 2, none.height() / 2);
    // Inverting turns a red value r into 255 - r, so 100 would become 155. A difference of 2 is
    // allowed for rounding.
    EXPECT_NEAR(qRed(inverted.pixel(middle)), 255 - qRed(none.pixel(middle)), 2);

    // A brightness drag: one undo step, and the previews stay those already computed.
    QSlider *slider = panel->slider(ImagePanel::Adjustment::brightness)->slider();
    const int before = steps();
    // Press, two moves and release make one drag from the middle to 4 pixels from the right end.
    // The value changes along the way, but only one undo step may result.
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, slider->height() / 2));
    QTest::mouseMove(slider, QPoint(slider->width() * 3 / 4, slider->height() / 2));
    QTest::mouseMove(slider, QPoint(slider->width() - 4, slider->height() / 2));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width() - 4, slider->height() / 2));
    EXPECT_GT(image()->adjust.brightness, 0.5);
    EXPECT_EQ(steps(), before + 1);
    panel->presetGrid()->repaint();
    // Nothing running straight after a repaint means that painting asked for no new preview, so
    // the slider did not make the old ones stale.
    EXPECT_EQ(panel->previews().running(), 0);
    EXPECT_EQ(panel->previewOf(invert), inverted);
}

TEST_F(ImagePanelTest, ExtremePicturesGetPreviews)
{
    // A single pixel, a very wide strip and a very tall one: scaling any of them to a small cell
    // could round a side down to zero.
    for (const QSize size : {QSize(1, 1), QSize(16000, 2), QSize(3, 9000)}) {
        controller.openImage(test::gradientPicture(size.width(), size.height()), QStringLiteral("odd"), QString());
        panel->presetGrid()->repaint();
        waitFor(panel->previews());
        const QImage preview = panel->previewOf(0);
        EXPECT_FALSE(preview.isNull()) << size.width() << "×" << size.height();
        // The preview has the cell's size less 17 in height, in device pixels. A cell 80 × 77 on a
        // screen with ratio 2 would need 160 × 120, whatever the picture's shape.
        EXPECT_EQ(preview.size(), (QSizeF(panel->presetGrid()->cellRect(0).width(),
                                          panel->presetGrid()->cellRect(0).height() - 17) *
                                   panel->devicePixelRatioF())
                                      .toSize());
    }
}

TEST_F(ImagePanelTest, ValueTextsFollowTheirFormats)
{
    // Each value has its own format: hue is rounded to whole degrees, blur keeps one decimal with
    // 7.25 going up to 7.3, and contrast is shown times 100.
    image()->adjust.hue = -42.6;
    image()->adjust.blur = 7.25;
    image()->adjust.contrast = -1;
    controller.notify(Change::document);
    EXPECT_EQ(panel->slider(ImagePanel::Adjustment::hue)->valueText()->text(), QStringLiteral("-43°"));
    EXPECT_EQ(panel->slider(ImagePanel::Adjustment::blur)->valueText()->text(), QStringLiteral("7.3"));
    EXPECT_EQ(panel->slider(ImagePanel::Adjustment::contrast)->valueText()->text(), QStringLiteral("-100"));
}

} // namespace
} // namespace lumetra
