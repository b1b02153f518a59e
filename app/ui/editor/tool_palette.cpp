/*
 * Lays out the tool buttons, colour wells and swatches in one scrolling column. A click goes to
 * the controller, which owns the current tool; the buttons' ticks are a copy that showCurrentTool
 * renews after a click and after a reported tool change. Buttons look up icon and colours each
 * time they paint, so a settings change needs only new tooltips, a repaint and the backgrounds.
 */
#include "ui/editor/tool_palette.h"

#include "controller/editor_controller.h"
#include "settings/settings.h"
#include "ui/editor/color_wells.h"
#include "ui/editor/swatches.h"
#include "ui/editor/tool_info.h"
#include "ui/theme/theme.h"
#include "ui/theme/themed_colors.h"

#include <QGridLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace lumetra {

namespace {
constexpr int kWidth = 76;
constexpr int kButton = 34;
constexpr int kSpacing = 2;
// The last button of a row needs no gap after it, hence the added kSpacing: (76 + 2) / (34 + 2)
// gives 2 in whole numbers, and kContent is then 2 * 34 + 2 = 70.
constexpr int kColumns = (kWidth + kSpacing) / (kButton + kSpacing);
constexpr int kContent = kColumns * kButton + (kColumns - 1) * kSpacing;
} // namespace

ToolButton::ToolButton(Tool tool, QWidget *parent) : QAbstractButton(parent), m_tool(tool)
{
    setFixedSize(kButton, kButton);
    setCheckable(true);
    setAutoExclusive(false); // the controller says which tool is current
    setCursor(Qt::PointingHandCursor);
    // Clicking a tool leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

void ToolButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Accent &accent = currentAccent();
    QColor fill = Qt::transparent;
    // The tick wins over hovering, so the current tool looks the same under the pointer.
    if (isChecked())
        fill = toQColor(accent.accent);
    else if (underMouse()) {
        fill = toQColor(accent.text);
        fill.setAlphaF(0.08);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), 6, 6);
    paintEditorIcon(p, QRectF(rect()), toolInfo(m_tool).icon, isChecked() ? QColor(Qt::white) : toQColor(accent.text),
                    19);
}

ToolPalette::ToolPalette(EditorController &controller, QWidget *parent)
    : QScrollArea(parent), m_controller(controller)
{
    setFixedWidth(kWidth);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);

    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    const int side = (kWidth - kContent) / 2;
    // The margins are 3 pixels each here. The right one takes the remainder, so an odd difference
    // would still add up to kWidth.
    column->setContentsMargins(side, 8, kWidth - kContent - side, 8);
    column->setSpacing(0);

    auto *grid = new QGridLayout;
    grid->setSpacing(kSpacing);
    for (const ToolInfo &info : toolInfos()) {
        auto *button = new ToolButton(info.tool, content);
        connect(button, &QAbstractButton::clicked, this, [this, tool = info.tool] {
            m_controller.setTool(tool);
            showCurrentTool(); // a click on the current tool must not untick it
        });
        // The list's size before the append is this button's index: with two columns, index 5
        // lands in row 2, column 1, and the last of the 21 stands alone in row 10.
        grid->addWidget(button, int(m_buttons.size()) / kColumns, int(m_buttons.size()) % kColumns);
        m_buttons.append(button);
    }
    column->addLayout(grid);
    column->addSpacing(12);
    m_wells = new ColorWells(controller, content);
    column->addWidget(m_wells, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    m_swatches = new Swatches(controller, kContent, content);
    column->addWidget(m_swatches, 0, Qt::AlignHCenter);
    column->addStretch(1);
    setWidget(content);

    // Must follow setWidget, because widget() is null until then.
    applyTheme();
    showCurrentTool();
    connect(&controller, &EditorController::changed, this, [this](Changes what) {
        if (what.testFlag(Change::tool))
            showCurrentTool();
    });
    connect(&Settings::instance(), &Settings::changed, this, &ToolPalette::applyTheme);
}

void ToolPalette::showCurrentTool()
{
    // setChecked does not emit clicked, so this cannot lead back to setTool.
    for (ToolButton *button : m_buttons)
        button->setChecked(button->tool() == m_controller.options.tool);
}

void ToolPalette::applyTheme()
{
    for (ToolButton *button : m_buttons) {
        button->setToolTip(toolInfo(button->tool()).tooltip());
        button->update();
    }
    for (QWidget *part : {static_cast<QWidget *>(this), viewport(), widget()})
        keepBackground(part, &Accent::panel);
}

} // namespace lumetra
