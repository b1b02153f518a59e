/*
 * Edits the selected image layer: presets, sliders, flips and a reset. One-shot changes go through
 * edit, which takes a checkpoint, changes the layer and notifies the controller; sliders write
 * their value and notify, and leave the checkpoint to a second callback. The controller's changed
 * signal leads to refresh, which copies the layer's values into the widgets. Cell previews come
 * from this panel's own cache: paintPreset requests the missing ones and the ready signal repaints
 * the grid.
 */
#include "ui/editor/panels/image_panel.h"

#include "settings/localized.h"
#include "settings/settings.h"
#include "ui/editor/panels/filter_previews.h"
#include "ui/editor/panels/flow_layout.h"
#include "ui/editor/panels/panel_buttons.h"
#include "ui/editor/panels/preview_cache.h"
#include "ui/editor/panels/preview_grid.h"
#include "ui/theme/theme.h"
#include "ui/widgets/labeled_slider.h"
#include "ui/widgets/section.h"

#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace lumetra {

namespace {
constexpr int kPreviewKilobytes = 16 * 1024;
constexpr double kLabelGap = 3;
constexpr double kLabelHeight = 14;

QString percent(double value) { return LabeledSlider::wholeNumber(value * 100); }

bool french() { return Settings::instance().lang == QStringLiteral("fr"); }

// The key doubles as the French name, and stands in where a preset has no English one.
QString presetLabel(const FilterPreset &preset)
{
    return french() || preset.english.isEmpty() ? preset.key : preset.english;
}
} // namespace

// m_shown gets one slot per preset, empty until a preview is found, and is indexed like the grid's
// cells.
ImagePanel::ImagePanel(EditorController &controller, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_previews(new PreviewCache(kPreviewKilobytes, this)),
      m_shown(presets().size())
{
    setObjectName(QStringLiteral("image-panel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_filters = new Section(QString(), this);
    m_grid = new PreviewGrid(
        int(presets().size()), {4, 6, 0.8},
        [this](QPainter &painter, int index, const QRectF &cell) { paintPreset(painter, index, cell); },
        [this](int index) {
            const QString key = presets()[size_t(index)].key;
            // A newly picked preset starts at full strength, whatever the last one was set to.
            edit(steps::filterPreset(), [&](ImageLayer &layer) {
                layer.adjust.preset = key;
                layer.adjust.strength = 1;
            });
        },
        m_filters);
    m_filters->addWidget(m_grid);
    // The layer is looked up on each call, so the slider acts on the current selection and changes
    // nothing without an image.
    m_strength = new LabeledSlider(
        QString(), 1, 0, 1,
        [this](double value) {
            if (auto image = layer()) {
                image->adjust.strength = value;
                m_controller.notify(documentEdit);
            }
        },
        [this] { m_controller.checkpoint(steps::filterPreset()); }, percent, m_filters);
    m_filters->addWidget(m_strength);
    column->addWidget(m_filters);

    m_adjustments = new Section(QString(), this);
    // This order is shared with the values in refresh and the labels in retranslate, which address
    // the sliders by index. Without a format of its own a slider shows percent, so 0.25 reads as
    // 25.
    m_sliders = {adjustmentSlider(&Adjust::brightness, -1, 1), adjustmentSlider(&Adjust::contrast, -1, 1),
                 adjustmentSlider(&Adjust::saturation, -1, 1), adjustmentSlider(&Adjust::warmth, -1, 1),
                 adjustmentSlider(&Adjust::hue, -180, 180,
                                  [](double v) { return LabeledSlider::wholeNumber(v) + QStringLiteral("°"); }),
                 adjustmentSlider(&Adjust::blur, 0, 30, [](double v) { return QString::number(v, 'f', 1); })};
    for (LabeledSlider *slider : m_sliders)
        m_adjustments->addWidget(slider);
    m_adjustments->body()->addSpacing(6);
    auto *buttons = new QWidget(m_adjustments);
    auto *flow = new FlowLayout(8, buttons);
    m_mirror = outlinedButton(EditorIcon::flip, QString(), buttons);
    m_flip = outlinedButton(EditorIcon::flip, QString(), buttons);
    m_reset = outlinedButton(EditorIcon::restart, QString(), buttons);
    for (QPushButton *button : {m_mirror, m_flip, m_reset})
        flow->addWidget(button);
    m_adjustments->addWidget(buttons);
    column->addWidget(m_adjustments);
    column->addStretch(1);

    connect(m_mirror, &QPushButton::clicked, this, [this] { edit(steps::layerFlipped(), [](ImageLayer &l) { l.flipH = !l.flipH; }); });
    connect(m_flip, &QPushButton::clicked, this, [this] { edit(steps::layerFlipped(), [](ImageLayer &l) { l.flipV = !l.flipV; }); });
    // The flips are the layer's, not the adjustment's: they stay.
    connect(m_reset, &QPushButton::clicked, this, [this] { edit(steps::adjustmentsReset(), [](ImageLayer &l) { l.adjust = Adjust(); }); });
    // A finished batch only triggers a repaint; paintPreset then takes the images from the cache.
    connect(m_previews, &PreviewCache::ready, m_grid, qOverload<>(&QWidget::update));
    connect(&m_controller, &EditorController::changed, this, &ImagePanel::refresh);
    connect(&Settings::instance(), &Settings::changed, this, &ImagePanel::retranslate);
    // Last, because both calls reach the widgets built above; allChanges gets the first refresh
    // past its filter.
    retranslate();
    refresh(allChanges);
}

// Null when nothing is selected or the selection is another kind of layer; callers must test it.
std::shared_ptr<ImageLayer> ImagePanel::layer() const
{
    return std::dynamic_pointer_cast<ImageLayer>(m_controller.selected());
}

// The member pointer lets one builder serve all six adjustments. The slider's parent is
// m_adjustments, so that section must exist first.
LabeledSlider *ImagePanel::adjustmentSlider(double Adjust::*field, double min, double max,
                                            std::function<QString(double)> format)
{
    return new LabeledSlider(
        QString(), 0, min, max,
        [this, field](double value) {
            if (auto image = layer()) {
                image->adjust.*field = value;
                m_controller.notify(documentEdit);
            }
        },
        [this] { m_controller.checkpoint(steps::adjustment()); }, format ? std::move(format) : LabeledSlider::Format(percent),
        m_adjustments);
}

void ImagePanel::edit(const StepName &name, const std::function<void(ImageLayer &)> &change)
{
    auto image = layer();
    if (!image)
        return;
    // Before the change, so that the checkpoint can hold the earlier state.
    m_controller.checkpoint(name);
    change(*image);
    m_controller.notify(documentEdit);
}

void ImagePanel::refresh(Changes what)
{
    if (!what.testAnyFlags(Change::document | Change::selectedLayer))
        return;
    const auto image = layer();
    // Without an image the widgets show a default Adjust's values.
    const Adjust adjust = image ? image->adjust : Adjust();
    // Compared by key, not by label, so it holds in either language.
    m_strength->setVisible(adjust.preset != QStringLiteral("Aucun"));
    m_strength->setValue(adjust.strength);
    const std::array<double, 6> values{adjust.brightness, adjust.contrast, adjust.saturation,
                                       adjust.warmth,     adjust.hue,      adjust.blur};
    for (size_t i = 0; i < values.size(); ++i)
        m_sliders[i]->setValue(values[i]);
    m_grid->update(); // the current preset's border; previews come from the cache
}

// Runs on every settings change, not just a new language, so the buttons are restyled and the grid
// repainted here too.
void ImagePanel::retranslate()
{
    const auto text = [](const char *fr, const char *en) {
        return localized(QString::fromUtf8(fr), QString::fromUtf8(en));
    };
    m_filters->setTitle(text("Filtres", "Filters"));
    m_adjustments->setTitle(text("Réglages", "Adjustments"));
    m_strength->setLabel(text("Intensité", "Strength"));
    const std::array<QString, 6> labels{text("Luminosité", "Brightness"), text("Contraste", "Contrast"),
                                        text("Saturation", "Saturation"), text("Chaleur", "Warmth"),
                                        text("Teinte", "Hue"),            text("Flou", "Blur")};
    for (size_t i = 0; i < labels.size(); ++i)
        m_sliders[i]->setLabel(labels[i]);
    m_mirror->setText(text("Miroir", "Mirror"));
    m_flip->setText(text("Retourner", "Flip"));
    m_reset->setText(text("Réinitialiser", "Reset"));
    for (QPushButton *button : {m_mirror, m_flip, m_reset})
        restyleButton(button);
    m_grid->update();
}

// The picture's part of the cell in device pixels: an 80 by 100 cell leaves 83 above the gap and
// label, so 160 by 166 at a ratio of 2. The height must be computed as in paintPreset, or the
// image would be stretched.
QSize ImagePanel::previewPixels(const QRectF &cell) const
{
    const QSizeF box(cell.width(), std::max(1.0, cell.height() - kLabelGap - kLabelHeight));
    return (box * devicePixelRatioF()).toSize();
}

// A lookup only: it requests nothing, and is null until painting the cell has brought the preview
// into the cache.
QImage ImagePanel::previewOf(int presetIndex) const
{
    const auto image = layer();
    if (!image || image->image.isNull())
        return {};
    const QSize pixels = previewPixels(m_grid->cellRect(presetIndex));
    const QImage *found = m_previews->find(filterPreviewKey(image->image, presets()[size_t(presetIndex)].key, pixels));
    return found ? *found : QImage();
}

// Draws the cached preview, else the last one this cell showed, else a plain tile. The middle step
// keeps a picture in the cell while previews of a new size are computed after a resize.
void ImagePanel::paintPreset(QPainter &painter, int index, const QRectF &cell)
{
    const FilterPreset &preset = presets()[size_t(index)];
    const auto image = layer();
    const QRectF box(cell.left(), cell.top(), cell.width(), std::max(1.0, cell.height() - kLabelGap - kLabelHeight));
    if (image && !image->image.isNull()) {
        // The first cell painted with another picture empties every slot and records the key, so
        // the cells after it keep what they find.
        const qint64 picture = image->image.qimage().cacheKey();
        if (picture != m_shownImage) { // another picture: the old previews would mislead
            m_shown.assign(m_shown.size(), QImage());
            m_shownImage = picture;
        }
        const QSize pixels = previewPixels(cell);
        if (const QImage *found = m_previews->find(filterPreviewKey(image->image, preset.key, pixels)))
            m_shown[size_t(index)] = *found;
        else {
            // Held by value, so the worker does not reach into the layer. One job covers all
            // presets at this size, and the cells that miss share its name.
            const Image source = image->image;
            m_previews->request(filterPreviewJob(source, pixels), [source, pixels] { return filterPreviews(source, pixels); });
        }
    }
    // The clip is undone before the frame and label, which would otherwise be cut by it.
    painter.save();
    clipToCell(painter, box, 8);
    const QImage &shown = m_shown[size_t(index)];
    if (shown.isNull())
        painter.fillRect(box, toQColor(currentAccent().tile));
    else
        painter.drawImage(box, shown);
    painter.restore();
    // Without an image no cell is marked as current.
    const bool current = image && image->adjust.preset == preset.key;
    paintCellFrame(painter, box, 8, current, QColor());

    QFont font = painter.font();
    font.setPixelSize(11); // 10.5 rounded: pixel sizes are whole
    painter.setFont(font);
    painter.setPen(toQColor(currentAccent().text));
    const QRectF label(cell.left(), box.bottom() + kLabelGap, cell.width(), kLabelHeight);
    painter.drawText(label, Qt::AlignHCenter | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(presetLabel(preset), Qt::ElideRight, int(cell.width())));
}

} // namespace lumetra
