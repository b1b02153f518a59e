#pragma once
// "Layer options": opacity, blend mode and drop shadow of one layer, edited live. The whole
// dialog is one undo step, recorded when it opens; there is nothing to cancel.

#include "models/layers.h"
#include "ui/widgets/card_dialog.h"

#include <functional>

class QComboBox;

namespace lumetra {

class ColorButton;
class EditorController;
class LabeledSlider;

class LayerOptionsDialog : public CardDialog {
    Q_OBJECT
public:
    LayerOptionsDialog(EditorController &controller, LayerPtr layer, QWidget *parent = nullptr);

    LabeledSlider *opacitySlider() const { return m_opacity; }
    QComboBox *blendList() const { return m_blend; }
    ColorButton *shadowButton() const { return m_shadowButton; }
    LabeledSlider *shadowBlurSlider() const { return m_blur; }
    LabeledSlider *shadowDxSlider() const { return m_dx; }
    LabeledSlider *shadowDySlider() const { return m_dy; }
    QPushButton *okButton() const { return m_ok; }

private:
    LabeledSlider *addSlider(const QString &label, double value, double min, double max,
                             std::function<void(Layer &, double)> change);
    // Applies a change to the layer, shows it here and lets the canvas and panels follow.
    void set(const std::function<void(Layer &)> &change);
    void refresh();

    EditorController &m_controller;
    LayerPtr m_layer;
    LabeledSlider *m_opacity;
    QComboBox *m_blend;
    ColorButton *m_shadowButton;
    LabeledSlider *m_blur;
    LabeledSlider *m_dx;
    LabeledSlider *m_dy;
    QPushButton *m_ok;
};

// With a layer selected: records one undo step, then runs the dialog on that layer.
void editLayerOptions(QWidget *parent, EditorController &controller);

} // namespace lumetra
