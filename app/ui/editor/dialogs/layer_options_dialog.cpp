/*
 * Builds a dialog whose controls write straight into one layer, so the canvas shows each change
 * while the dialog is open. Every control goes through set(), which changes the layer, has
 * refresh() copy the layer back into the controls, and then notifies the controller. The layer is
 * thus the only state, and the controls merely mirror it. editLayerOptions() is the entry point:
 * it records the undo step before the dialog exists, so code that opens the dialog in another way
 * has to take its own checkpoint.
 */
#include "ui/editor/dialogs/layer_options_dialog.h"

#include "controller/editor_controller.h"
#include "models/blend_modes.h"
#include "settings/localized.h"
#include "settings/settings.h"
#include "ui/theme/theme.h"
#include "ui/widgets/color_button.h"
#include "ui/widgets/labeled_slider.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace lumetra {

namespace {
constexpr int kLabelColumn = 110;
}

// The title reads layer->name before the pointer is moved into m_layer; this holds because the
// base class is initialised before the members. From the body onwards only m_layer may be used.
LayerOptionsDialog::LayerOptionsDialog(EditorController &controller, LayerPtr layer, QWidget *parent)
    : CardDialog(localized(QStringLiteral("Options du calque"), QStringLiteral("Layer options")) +
                     QStringLiteral(" – ") + layer->name,
                 400, parent),
      m_controller(controller), m_layer(std::move(layer))
{
    // The layer keeps opacity as a fraction while the slider works in percent: 0.35 is shown as
    // 35, and a drag to 80 stores 0.8. refresh() applies the same factor of 100, so the two must
    // change together.
    m_opacity = addSlider(localized(QStringLiteral("Opacité %"), QStringLiteral("Opacity %")), m_layer->opacity * 100,
                          0, 100, [](Layer &l, double v) { l.opacity = v / 100; });

    auto *blendRow = new QHBoxLayout;
    auto *blendLabel = new QLabel(localized(QStringLiteral("Fusion"), QStringLiteral("Blend")), this);
    blendLabel->setFixedWidth(kLabelColumn);
    blendRow->addWidget(blendLabel);
    m_blend = new QComboBox(this);
    const bool french = Settings::instance().lang == QLatin1String("fr");
    for (BlendMode mode : blendModes())
        m_blend->addItem(lumetra::blendLabel(mode, french), blendKey(mode));
    // A mode kept from another editor's file is listed for its layer only.
    if (!isOffered(m_layer->blend))
        m_blend->addItem(lumetra::blendLabel(m_layer->blend, french), blendKey(m_layer->blend));
    // activated is emitted only when the user picks an entry, not when refresh() sets the index.
    // The mode is found through the key stored as item data, so the translated labels and the
    // order of the list play no part in it.
    connect(m_blend, &QComboBox::activated, this, [this](int index) {
        const BlendMode mode = blendModeOrNormal(m_blend->itemData(index).toString());
        set([mode](Layer &l) { l.blend = mode; });
    });
    blendRow->addWidget(m_blend, 1);
    content()->addLayout(blendRow);

    auto *rule = new QFrame(this);
    rule->setFixedHeight(1);
    // HexArgb writes the alpha into the colour name, so a translucent line colour keeps its
    // transparency in the style sheet.
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(toQColor(currentAccent().line).name(QColor::HexArgb)));
    content()->addWidget(rule);

    auto *shadowRow = new QHBoxLayout;
    auto *shadowLabel = new QLabel(localized(QStringLiteral("Ombre portée"), QStringLiteral("Drop shadow")), this);
    shadowLabel->setFixedWidth(kLabelColumn);
    shadowRow->addWidget(shadowLabel);
    shadowRow->addStretch(1);
    // The colour is optional, and none means no shadow. Choosing none passes through set() like
    // any other change, and refresh() then hides the three sliders below.
    m_shadowButton = new ColorButton(
        m_layer->shadowColor, [this](OptColor c) { set([c](Layer &l) { l.shadowColor = c; }); }, true,
        QSize(34, 24), this);
    shadowRow->addWidget(m_shadowButton);
    content()->addLayout(shadowRow);

    m_blur = addSlider(localized(QStringLiteral("Flou"), QStringLiteral("Blur")), m_layer->shadowBlur, 0, 80,
                       [](Layer &l, double v) { l.shadowBlur = v; });
    m_dx = addSlider(localized(QStringLiteral("Décalage X"), QStringLiteral("Offset X")), m_layer->shadowDx, -100, 100,
                     [](Layer &l, double v) { l.shadowDx = v; });
    m_dy = addSlider(localized(QStringLiteral("Décalage Y"), QStringLiteral("Offset Y")), m_layer->shadowDy, -100, 100,
                     [](Layer &l, double v) { l.shadowDy = v; });

    m_ok = addAction(QStringLiteral("OK"), true, true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    // Must come after the last control is created, because refresh() touches all of them. It also
    // gives the shadow rows their first visibility.
    refresh();
}

// Wraps a setter for one layer field in a slider callback that runs it through set(). The outer
// lambda holds its own copy of change, since it is called long after this method has returned; the
// inner one may take references because set() runs it at once.
LabeledSlider *LayerOptionsDialog::addSlider(const QString &label, double value, double min, double max,
                                             std::function<void(Layer &, double)> change)
{
    // The undo step of the whole dialog was recorded at opening: no step per drag here.
    auto *slider = new LabeledSlider(
        label, value, min, max, [this, change](double v) { set([&](Layer &l) { change(l, v); }); }, {}, {}, this);
    slider->label()->setFixedWidth(kLabelColumn);
    slider->valueText()->setFixedWidth(40);
    content()->addWidget(slider);
    return slider;
}

// The layer is changed first, so that both refresh() and whoever reacts to the notification read
// the new value.
void LayerOptionsDialog::set(const std::function<void(Layer &)> &change)
{
    change(*m_layer);
    refresh();
    m_controller.notify(Change::document);
}

void LayerOptionsDialog::refresh()
{
    const Layer &l = *m_layer;
    m_opacity->setValue(l.opacity * 100);
    {
        const QSignalBlocker blocker(m_blend);
        // findData returns -1 for a key that is not in the list; max turns that into 0, so the
        // first entry is shown instead of an empty box.
        m_blend->setCurrentIndex(std::max(0, m_blend->findData(blendKey(l.blend))));
    }
    m_shadowButton->setColor(l.shadowColor);
    const bool shadow = l.shadowColor.has_value();
    m_blur->setValue(l.shadowBlur);
    m_dx->setValue(l.shadowDx);
    m_dy->setValue(l.shadowDy);
    // Without a shadow colour the rows are only hidden. Blur and offsets stay in the layer and
    // reappear unchanged when a colour is chosen again.
    for (LabeledSlider *row : {m_blur, m_dx, m_dy})
        row->setVisible(shadow);
}

void editLayerOptions(QWidget *parent, EditorController &controller)
{
    const LayerPtr layer = controller.selected();
    if (!layer)
        return;
    // The checkpoint has to precede the dialog: the controls edit the layer directly, so a later
    // one would record a state that is already changed.
    controller.checkpoint(steps::layerOptions());
    controller.notify(Change::history); // the step is taken even when nothing changes: undo and the title follow
    LayerOptionsDialog dialog(controller, layer, parent);
    dialog.run();
}

} // namespace lumetra
