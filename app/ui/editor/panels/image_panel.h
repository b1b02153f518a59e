#pragma once
// The properties of the selected image layer: the filter presets previewed on the layer's own
// picture, the preset's strength, six adjustments, and mirror, flip and reset. Built once; it
// refreshes its controls when the document or the selected layer changes, and its previews only
// when the picture does. A click is one undo step, a slider drag too.

#include "controller/editor_controller.h"

#include <QImage>
#include <QWidget>
#include <array>
#include <memory>

class QPushButton;

namespace lumetra {

class LabeledSlider;
class PreviewCache;
class PreviewGrid;
class Section;

class ImagePanel : public QWidget {
    Q_OBJECT
public:
    enum class Adjustment { brightness, contrast, saturation, warmth, hue, blur };

    explicit ImagePanel(EditorController &controller, QWidget *parent = nullptr);

    PreviewGrid *presetGrid() const { return m_grid; }
    LabeledSlider *strengthSlider() const { return m_strength; }
    LabeledSlider *slider(Adjustment which) const { return m_sliders[size_t(which)]; }
    QPushButton *mirrorButton() const { return m_mirror; }
    QPushButton *flipButton() const { return m_flip; }
    QPushButton *resetButton() const { return m_reset; }
    PreviewCache &previews() const { return *m_previews; }
    // The preview shown for a preset (null while it is being computed).
    QImage previewOf(int presetIndex) const;

private:
    std::shared_ptr<ImageLayer> layer() const;
    void refresh(Changes what);
    void retranslate();
    // One undo step: checkpoint, the change, then the notice.
    void edit(const StepName &name, const std::function<void(ImageLayer &)> &change);
    LabeledSlider *adjustmentSlider(double Adjust::*field, double min, double max,
                                    std::function<QString(double)> format = {});
    void paintPreset(QPainter &painter, int index, const QRectF &cell);
    QSize previewPixels(const QRectF &cell) const;

    EditorController &m_controller;
    PreviewCache *m_previews;
    Section *m_filters;
    Section *m_adjustments;
    PreviewGrid *m_grid;
    LabeledSlider *m_strength;
    std::array<LabeledSlider *, 6> m_sliders{};
    QPushButton *m_mirror;
    QPushButton *m_flip;
    QPushButton *m_reset;
    // The last preview each preset showed, drawn while a new size or picture is computed.
    mutable std::vector<QImage> m_shown;
    qint64 m_shownImage = 0;
};

} // namespace lumetra
