/*
 * Builds one fixed set of widgets and shows or hides them to suit the current tool. The
 * controller's options hold the state: a slider or check box writes its field there and notifies a
 * tool change. When the controller reports a change of tool or busy state, showTool reads the
 * options back into the widgets. A settings change enters through retranslate, which renews texts
 * and colours and then ends in showTool as well.
 */
#include "ui/editor/tool_options.h"

#include "controller/editor_controller.h"
#include "settings/localized.h"
#include "settings/settings.h"
#include "ui/editor/busy_indicator.h"
#include "ui/editor/tool_info.h"
#include "ui/theme/theme.h"
#include "ui/widgets/labeled_slider.h"
#include "ui/widgets/muted_label.h"
#include "ui/theme/themed_colors.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace lumetra {

namespace {

// Holds a control with its gap after it, so a hidden control leaves no gap behind.
QWidget *withGapAfter(QWidget *control, int gap, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, gap, 0);
    // Adding the control to the layout makes holder its parent, whatever parent it was created
    // with. showWithGap depends on that.
    layout->addWidget(control);
    return holder;
}

// Only for a control that went through withGapAfter, whose parent is its own holder. For one
// placed straight in the row, such as the cancel button, the parent is the bar itself, and hiding
// that would hide everything.
void showWithGap(QWidget *control, bool visible)
{
    control->parentWidget()->setVisible(visible);
}

} // namespace

// Serves as the value format of the sliders that hold fractions: 0.05, the lowest opacity the
// slider offers, is scaled to 5 and reads "5 %".
QString pct(double value)
{
    return LabeledSlider::wholeNumber(value * 100) + QStringLiteral(" %");
}

// The pieces are appended as they are, so one meant to follow another carries its own separator in
// front. A selection tool with closePolygon ends in "Esc: deselect   ·   double-click: close"; on
// a tool without the selection text, that flag would start the line with the separator.
QString toolHints(Tool tool, bool cloneSourceSet)
{
    const ToolHints shown = toolInfo(tool).hints;
    QString hints;
    if (isSelectionTool(tool))
        hints += localized(QStringLiteral("Maj : ajouter   ·   Alt : retirer   ·   Échap : désélectionner"),
                           QStringLiteral("Shift: add   ·   Alt: subtract   ·   Esc: deselect"));
    if (shown.testFlag(ToolHint::closePolygon))
        hints += localized(QStringLiteral("   ·   double-clic : fermer"), QStringLiteral("   ·   double-click: close"));
    if (shown.testFlag(ToolHint::cloneSource))
        hints += cloneSourceSet ? localized(QStringLiteral("Source définie"), QStringLiteral("Source set"))
                                : localized(QStringLiteral("Alt+clic pour choisir la source"),
                                            QStringLiteral("Alt+click to pick the source"));
    if (shown.testFlag(ToolHint::straighten))
        hints += localized(QStringLiteral("   Maj : droit / carré"), QStringLiteral("   Shift: straight / square"));
    if (shown.testFlag(ToolHint::pickColors))
        hints += localized(QStringLiteral("Clic : avant-plan   ·   clic droit : arrière-plan"),
                           QStringLiteral("Click: foreground   ·   right-click: background"));
    return hints;
}

ToolOptionsBar::ToolOptionsBar(EditorController &controller, std::function<void()> onApplyCrop, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setFixedHeight(40);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    // With no spacing of its own, the row has only the holders' margins and the explicit
    // addSpacing calls as gaps, so a hidden holder takes no room at all.
    row->setSpacing(0);

    m_icon = new QLabel(this);
    m_icon->setFixedSize(18, 18);
    row->addWidget(m_icon);
    row->addSpacing(8);
    m_name = new QLabel(this);
    QFont semiBold = m_name->font();
    semiBold.setWeight(QFont::DemiBold);
    m_name->setFont(semiBold);
    row->addWidget(m_name);
    row->addSpacing(18);

    // Option changes are not undo steps: no start callback.
    ToolOptions &o = controller.options;
    // The setters refer to the controller's own options and run long after this constructor
    // returns, so the controller must outlive the bar. Size runs from 1 to 400 as a plain number;
    // the other three are fractions shown as percentages. Opacity stops at 0.05, so this slider
    // cannot bring it to zero.
    m_size = addSlider(1, 400, [&o](double v) { o.brushSize = v; }, false);
    m_opacity = addSlider(0.05, 1, [&o](double v) { o.opacity = v; }, true);
    m_hardness = addSlider(0, 1, [&o](double v) { o.hardness = v; }, true);
    m_tolerance = addSlider(0, 1, [&o](double v) { o.tolerance = v; }, true);
    for (LabeledSlider *slider : {m_size, m_opacity, m_hardness, m_tolerance})
        row->addWidget(withGapAfter(slider, 12, this));

    m_outline = addCheck([&o](bool on) { o.strokeShapes = on; });
    m_fill = addCheck([&o](bool on) { o.fillShapes = on; });
    m_radial = addCheck([&o](bool on) { o.radialGradient = on; });
    m_pressureSize = addCheck([&o](bool on) { o.pressureSize = on; });
    m_pressureOpacity = addCheck([&o](bool on) { o.pressureOpacity = on; });
    for (QCheckBox *box : {m_outline, m_fill, m_radial, m_pressureSize, m_pressureOpacity})
        row->addWidget(withGapAfter(box, 10, this));

    m_hints = mutedLabel(QString(), 12, this);
    row->addWidget(m_hints);

    m_applyCrop = new QPushButton(this);
    QWidget *applyHolder = withGapAfter(m_applyCrop, 8, this);
    m_applyCrop->setIconSize(QSize(18, 18));
    m_applyCrop->setCursor(Qt::PointingHandCursor);
    // The callback is moved into the connection, so the parameter must not be used further down.
    // An empty function is accepted: the test avoids the exception that calling one would throw.
    connect(m_applyCrop, &QPushButton::clicked, this, [onApplyCrop = std::move(onApplyCrop)] {
        if (onApplyCrop)
            onApplyCrop();
    });
    row->addWidget(applyHolder);
    m_cancelCrop = new QPushButton(this);
    m_cancelCrop->setFlat(true);
    m_cancelCrop->setCursor(Qt::PointingHandCursor);
    // Cancelling is a switch to the move tool. The bar changes nothing itself here; it follows
    // when the controller reports the new tool.
    connect(m_cancelCrop, &QPushButton::clicked, this, [this] { m_controller.setTool(Tool::move); });
    row->addWidget(m_cancelCrop);

    // The stretch takes up the free width, which keeps the busy indicator at the right end
    // whichever controls are visible.
    row->addStretch(1);
    m_busy = new BusyIndicator(this);
    row->addWidget(m_busy);

    keepBackground(this, &Accent::panel);

    // Gives the widgets their first texts, colours, values and visibility, so it has to come after
    // the last of them is created.
    retranslate();
    // Other kinds of change are ignored. showTool also reads the clone source, so that hint is
    // renewed only when a change arrives with one of these two flags.
    connect(&controller, &EditorController::changed, this, [this](Changes what) {
        if (what & (Change::tool | Change::busy))
            showTool();
    });
    connect(&Settings::instance(), &Settings::changed, this, &ToolOptionsBar::retranslate);
}

// The slider starts at min, and its real value comes with the next showTool. The callback stores
// the value before it notifies, because showTool reads the options back: in the other order it
// could put the old value on the slider.
LabeledSlider *ToolOptionsBar::addSlider(double min, double max, std::function<void(double)> set, bool percent)
{
    auto *slider = new LabeledSlider(
        QString(), min, min, max,
        [this, set = std::move(set)](double v) {
            set(v);
            m_controller.notify(Change::tool);
        },
        {}, percent ? LabeledSlider::Format(pct) : LabeledSlider::Format(), this);
    slider->setFixedWidth(230);
    // Lifts the width limits of the caption, so that a longer word such as "Tolérance" can take
    // the room it needs within the slider's fixed width.
    slider->label()->setMinimumWidth(0);
    slider->label()->setMaximumWidth(QWIDGETSIZE_MAX);
    makeMuted(slider->label(), 12);
    // A fixed width for the number keeps the track from changing length as the text goes from "5
    // %" to "100 %".
    slider->valueText()->setFixedWidth(38);
    return slider;
}

QCheckBox *ToolOptionsBar::addCheck(std::function<void(bool)> set)
{
    auto *box = new QCheckBox(this);
    QFont font = box->font();
    font.setPixelSize(13); // 12.5 rounded: pixel sizes are whole
    box->setFont(font);
    box->setCursor(Qt::PointingHandCursor);
    // toggled fires for changes made from code as well as for clicks, which is why showTool blocks
    // the box's signals while it sets the state.
    connect(box, &QCheckBox::toggled, this, [this, set = std::move(set)](bool on) {
        set(on);
        m_controller.notify(Change::tool);
    });
    return box;
}

// The tool's name, icon and hints depend on the language or theme too, but they also change with
// the tool, so they are left to the showTool call at the end.
void ToolOptionsBar::retranslate()
{
    m_size->setLabel(localized(QStringLiteral("Taille"), QStringLiteral("Size")));
    m_opacity->setLabel(localized(QStringLiteral("Opacité"), QStringLiteral("Opacity")));
    m_hardness->setLabel(localized(QStringLiteral("Dureté"), QStringLiteral("Hardness")));
    m_tolerance->setLabel(localized(QStringLiteral("Tolérance"), QStringLiteral("Tolerance")));
    m_outline->setText(localized(QStringLiteral("Contour"), QStringLiteral("Outline")));
    m_fill->setText(localized(QStringLiteral("Remplir"), QStringLiteral("Fill")));
    m_radial->setText(localized(QStringLiteral("Circulaire"), QStringLiteral("Radial")));
    m_pressureSize->setText(localized(QStringLiteral("Pression : taille"), QStringLiteral("Pressure: size")));
    m_pressureOpacity->setText(localized(QStringLiteral("Pression : opacité"), QStringLiteral("Pressure: opacity")));
    const QString penOnly = localized(QStringLiteral("Avec un stylet : la pression règle la taille ou l'opacité du trait"),
                                      QStringLiteral("With a pen: its pressure sets the stroke's size or opacity"));
    m_pressureSize->setToolTip(penOnly);
    m_pressureOpacity->setToolTip(penOnly);
    m_applyCrop->setText(localized(QStringLiteral("Valider (Entrée)"), QStringLiteral("Apply (Enter)")));
    m_cancelCrop->setText(localized(QStringLiteral("Annuler"), QStringLiteral("Cancel")));
    // Their own style sheets, so that a theme change cannot put older colours back.
    const Accent &accent = currentAccent();
    // One colour for both the button's text and its check mark. The icon is drawn anew because a
    // style sheet's text colour does not recolour a finished icon.
    const QColor onAccent = toQColor(currentTheme().scheme.onPrimary);
    m_applyCrop->setIcon(editorIcon(EditorIcon::check, onAccent, 18));
    m_applyCrop->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 14px;"
                       " padding: 5px 14px; font-weight: 600; }")
            .arg(toQColor(accent.accent).name(), onAccent.name()));
    m_cancelCrop->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 5px 10px; font-weight: 600; }")
                                    .arg(toQColor(accent.accent).name()));
    showTool();
}

// Copies state one way, from the controller to the widgets. Hidden controls receive their values
// too, so they are already right when a later tool reveals them.
void ToolOptionsBar::showTool()
{
    const ToolOptions &o = m_controller.options;
    const ToolInfo &info = toolInfo(o.tool);
    m_icon->setPixmap(editorIcon(info.icon, toQColor(currentAccent().accent), 18).pixmap(18, 18));
    m_name->setText(info.label());

    const ToolControls shown = info.controls;
    showWithGap(m_size, shown.testFlag(ToolControl::size));
    m_size->setValue(o.brushSize);
    showWithGap(m_opacity, shown.testFlag(ToolControl::opacity));
    m_opacity->setValue(o.opacity);
    showWithGap(m_hardness, shown.testFlag(ToolControl::hardness));
    m_hardness->setValue(o.hardness);
    showWithGap(m_tolerance, shown.testFlag(ToolControl::tolerance));
    m_tolerance->setValue(o.tolerance);

    const std::pair<QCheckBox *, bool> checks[] = {{m_outline, o.strokeShapes},
                                                   {m_fill, o.fillShapes},
                                                   {m_radial, o.radialGradient},
                                                   {m_pressureSize, o.pressureSize},
                                                   {m_pressureOpacity, o.pressureOpacity}};
    for (const auto &[box, on] : checks) {
        // Without this, a box whose state changes would write its option again and notify, which
        // can lead back into this function before the remaining boxes are set. The blocker lasts
        // for one turn of the loop.
        const QSignalBlocker blocker(box);
        box->setChecked(on);
    }
    // Outline and fill share one flag, as do the two pressure boxes below, so each pair appears
    // and disappears together.
    showWithGap(m_outline, shown.testFlag(ToolControl::shapeChecks));
    showWithGap(m_fill, shown.testFlag(ToolControl::shapeChecks));
    showWithGap(m_radial, shown.testFlag(ToolControl::radial));
    showWithGap(m_pressureSize, shown.testFlag(ToolControl::pressure));
    showWithGap(m_pressureOpacity, shown.testFlag(ToolControl::pressure));

    const QString hints = toolHints(o.tool, m_controller.cloneSource.has_value());
    m_hints->setText(hints);
    m_hints->setVisible(!hints.isEmpty());

    showWithGap(m_applyCrop, shown.testFlag(ToolControl::cropButtons));
    m_cancelCrop->setVisible(shown.testFlag(ToolControl::cropButtons));
    // The progress is handed over only while an operation runs; otherwise null takes its place, so
    // the indicator is not left with that of a finished one.
    m_busy->setWork(m_controller.busy ? m_controller.progress : nullptr);
    m_busy->setVisible(m_controller.busy);
}

} // namespace lumetra
