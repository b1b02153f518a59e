#pragma once
// The bar above the canvas: the current tool's icon and name, the options that apply to it, hints
// about modifier keys, the crop buttons and a busy indicator while a pixel operation runs.

#include "controller/tool.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace lumetra {

class BusyIndicator;
class EditorController;
class LabeledSlider;

// The muted hints the bar shows for a tool, in their order ("" for none).
QString toolHints(Tool tool, bool cloneSourceSet);

// A fraction as a whole percentage: 0.8 gives "80 %".
QString pct(double value);

class ToolOptionsBar : public QWidget {
    Q_OBJECT
public:
    // onApplyCrop runs for the crop tool's apply button.
    ToolOptionsBar(EditorController &controller, std::function<void()> onApplyCrop, QWidget *parent = nullptr);

    QLabel *toolName() const { return m_name; }
    LabeledSlider *sizeSlider() const { return m_size; }
    LabeledSlider *opacitySlider() const { return m_opacity; }
    LabeledSlider *hardnessSlider() const { return m_hardness; }
    LabeledSlider *toleranceSlider() const { return m_tolerance; }
    QCheckBox *outlineBox() const { return m_outline; }
    QCheckBox *fillBox() const { return m_fill; }
    QCheckBox *radialBox() const { return m_radial; }
    QCheckBox *pressureSizeBox() const { return m_pressureSize; }
    QCheckBox *pressureOpacityBox() const { return m_pressureOpacity; }
    QLabel *hints() const { return m_hints; }
    QPushButton *applyCropButton() const { return m_applyCrop; }
    QPushButton *cancelCropButton() const { return m_cancelCrop; }
    BusyIndicator *busyIndicator() const { return m_busy; }

private:
    LabeledSlider *addSlider(double min, double max, std::function<void(double)> set, bool percent);
    QCheckBox *addCheck(std::function<void(bool)> set);
    void showTool();
    void retranslate();

    EditorController &m_controller;
    QLabel *m_icon;
    QLabel *m_name;
    LabeledSlider *m_size;
    LabeledSlider *m_opacity;
    LabeledSlider *m_hardness;
    LabeledSlider *m_tolerance;
    QCheckBox *m_outline;
    QCheckBox *m_fill;
    QCheckBox *m_radial;
    QCheckBox *m_pressureSize;
    QCheckBox *m_pressureOpacity;
    QLabel *m_hints;
    QPushButton *m_applyCrop;
    QPushButton *m_cancelCrop;
    BusyIndicator *m_busy;
};

} // namespace lumetra
