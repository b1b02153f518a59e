#pragma once
// The properties of the selected text layer, in eight sections: the text, the font family, the 22
// style presets previewed in that family, formatting, fill colours, outlines, shadow and glow, and
// the background box. Built once; it follows the selected layer. A discrete change, a slider drag
// and a run of typing are each one undo step.

#include "controller/editor_controller.h"

#include <QWidget>
#include <array>
#include <memory>

class QLabel;
class QToolButton;

namespace lumetra {

class ColorButton;
class FontButton;
class LabeledSlider;
class PreviewGrid;
class Section;
class TextField;

class TextPanel : public QWidget {
    Q_OBJECT
public:
    enum class Slider {
        size, spacing, lineHeight, curve, outlineWidth, outline2Width, shadowBlur, shadowDx, shadowDy, boxRadius,
        boxPadding
    };
    enum class Swatch { fill, fill2, outline, outline2, shadow, box };
    enum class Toggle { bold, italic, alignLeft, alignCenter, alignRight };

    explicit TextPanel(EditorController &controller, QWidget *parent = nullptr);

    TextField *textField() const { return m_field; }
    FontButton *fontButton() const { return m_font; }
    PreviewGrid *presetGrid() const { return m_presets; }
    LabeledSlider *slider(Slider which) const { return m_sliders[size_t(which)]; }
    ColorButton *swatch(Swatch which) const { return m_swatches[size_t(which)]; }
    QToolButton *toggle(Toggle which) const { return m_toggles[size_t(which)]; }
    bool isTyping() const { return m_typing; }
    // The style preview shown in a cell (null while it is being computed).
    QImage presetPreview(int index) const;

private:
    std::shared_ptr<TextLayer> layer() const;
    void refresh(Changes what);
    void retranslate();
    void edit(const std::function<void(TextLayer &)> &change);
    void typed();
    LabeledSlider *addSlider(Section *section, Slider which, double min, double max,
                             const std::function<double *(TextLayer &)> &field,
                             std::function<QString(double)> format = {});
    ColorButton *addSwatch(Swatch which, bool allowNone, const std::function<void(TextLayer &, OptColor)> &store);
    QWidget *swatchRow(QLabel *label, std::initializer_list<QWidget *> trailing);
    void paintPreset(QPainter &painter, int index, const QRectF &cell);

    EditorController &m_controller;
    std::optional<int> m_layerId;
    // A run of typing: one undo step from its first keystroke until the field is left or the
    // document changes otherwise. runStart is the text before it.
    bool m_typing = false;
    QString m_runStart;
    bool m_typingNotice = false; // the change being told is the field's own
    std::array<Section *, 8> m_sections{};
    TextField *m_field;
    FontButton *m_font;
    PreviewGrid *m_presets;
    std::array<LabeledSlider *, 11> m_sliders{};
    std::array<ColorButton *, 6> m_swatches{};
    std::array<QToolButton *, 5> m_toggles{};
    std::array<QLabel *, 4> m_rowLabels{};
};

} // namespace lumetra
