#pragma once
// The narrow column at the editor's left: the 21 tool buttons, the colour wells and the swatches.

#include "controller/tool.h"

#include <QAbstractButton>
#include <QScrollArea>

namespace lumetra {

class ColorWells;
class EditorController;
class Swatches;

// One tool: its icon in a rounded square, filled with the accent colour while it is current.
class ToolButton : public QAbstractButton {
    Q_OBJECT
public:
    ToolButton(Tool tool, QWidget *parent = nullptr);
    Tool tool() const { return m_tool; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Tool m_tool;
};

class ToolPalette : public QScrollArea {
    Q_OBJECT
public:
    explicit ToolPalette(EditorController &controller, QWidget *parent = nullptr);

    const QList<ToolButton *> &toolButtons() const { return m_buttons; }
    ColorWells *colorWells() const { return m_wells; }
    Swatches *swatches() const { return m_swatches; }

private:
    void showCurrentTool();
    void applyTheme();

    EditorController &m_controller;
    QList<ToolButton *> m_buttons;
    ColorWells *m_wells;
    Swatches *m_swatches;
};

} // namespace lumetra
