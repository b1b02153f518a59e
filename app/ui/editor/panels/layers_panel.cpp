/*
 * Lays out the layers panel and keeps it in step with the controller. Buttons, slider and blend
 * box act on the selected layer through the controller, whose changed signal leads back to
 * refresh, where the controls are set from the document again. Widgets are built without text:
 * retranslate fills it in, at the end of construction and whenever the settings change. Scrolling
 * to the selected row is a separate, delayed step, taken only when the selected layer or its row
 * has changed.
 */
#include "ui/editor/panels/layers_panel.h"

#include "models/blend_modes.h"
#include "settings/localized.h"
#include "settings/settings.h"
#include "ui/editor/panels/layer_reorder.h"
#include "ui/editor/panels/layer_rows.h"
#include "ui/editor/panels/panel_buttons.h"
#include "ui/editor/panels/preview_cache.h"
#include "ui/theme/theme.h"
#include "ui/widgets/labeled_slider.h"
#include "ui/widgets/muted_label.h"
#include "ui/widgets/wheel_guard.h"
#include "ui/theme/themed_colors.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumetra {

namespace {
// At 4 bytes a pixel a 40 × 32 thumbnail takes 5 KB, or 20 KB at a device ratio of 2, so this is
// room for about 200 of the larger ones.
constexpr int kThumbnailKilobytes = 4 * 1024;
bool french() { return Settings::instance().lang == QStringLiteral("fr"); }
} // namespace

LayersPanel::LayersPanel(EditorController &controller, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_thumbnails(new PreviewCache(kThumbnailKilobytes, this))
{
    setObjectName(QStringLiteral("layers-panel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(12, 8, 8, 4);
    m_title = new QLabel(this);
    QFont font = m_title->font();
    font.setPixelSize(11);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    m_title->setFont(font);
    header->addWidget(m_title);
    header->addStretch(1);
    // The index ties each glyph to its connection below and to its tip in retranslate, so the
    // three must be reordered together.
    const EditorIcon glyphs[4] = {EditorIcon::arrowUp, EditorIcon::arrowDown, EditorIcon::copy, EditorIcon::bin};
    for (int i = 0; i < 4; ++i) {
        m_buttons[i] = iconButton(glyphs[i], 18, QString(), this);
        header->addWidget(m_buttons[i]);
    }
    column->addLayout(header);
    // The stack runs bottom first, so one place up in the list is one index higher.
    connect(m_buttons[0], &QToolButton::clicked, this, [this] { m_controller.moveSelected(+1); });
    connect(m_buttons[1], &QToolButton::clicked, this, [this] { m_controller.moveSelected(-1); });
    connect(m_buttons[2], &QToolButton::clicked, this, [this] { m_controller.duplicateSelected(); });
    connect(m_buttons[3], &QToolButton::clicked, this, [this] { m_controller.deleteSelected(); });

    m_list = new QWidget(this);
    auto *stack = new QStackedLayout(m_list);
    m_empty = new QLabel(m_list);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    // The label is added first and so is page 0, the scroll area page 1: refresh switches between
    // them by number.
    stack->addWidget(m_empty);
    auto *scroll = m_scroll = new QScrollArea(m_list);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *rowsHolder = new QWidget;
    auto *rowsColumn = new QVBoxLayout(rowsHolder);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    m_rows = new LayerRows(m_controller, *m_thumbnails, rowsHolder);
    rowsColumn->addWidget(m_rows);
    // The stretch takes the spare height, which keeps a short list at the top.
    rowsColumn->addStretch(1);
    scroll->setWidget(rowsHolder);
    stack->addWidget(scroll);
    column->addWidget(m_list, 1);

    m_block = new QWidget(this);
    auto *block = new QVBoxLayout(m_block);
    block->setContentsMargins(12, 0, 12, 8);
    block->setSpacing(4);
    // The change callback only writes the value and notifies. The undo step is taken in the
    // callback after it, so the values passed along a drag add none. Opacity is stored from 0 to 1
    // and shown as a percentage: 0.5 reads 50 %.
    m_opacity = new LabeledSlider(
        QString(), 1, 0, 1,
        [this](double value) {
            if (LayerPtr layer = m_controller.selected()) {
                layer->opacity = value;
                m_controller.notify(documentEdit);
            }
        },
        [this] { m_controller.checkpoint(steps::layerOpacity()); },
        [](double value) { return LabeledSlider::wholeNumber(value * 100) + QStringLiteral(" %"); }, m_block);
    block->addWidget(m_opacity);
    auto *blendRow = new QHBoxLayout;
    m_blendLabel = mutedLabel(QString(), 13, m_block);
    m_blendLabel->setFixedWidth(96);
    blendRow->addWidget(m_blendLabel);
    m_blend = new QComboBox(m_block);
    takeWheelOnlyWithFocus(m_blend);
    // Each item carries its mode's key as data, and lookups go by that key, so they do not depend
    // on the language of the visible text.
    for (BlendMode mode : blendModes())
        m_blend->addItem(QString(), blendKey(mode));
    blendRow->addWidget(m_blend, 1);
    block->addLayout(blendRow);
    column->addWidget(m_block);
    // activated fires only for a choice made by the user, so refresh can set the index without
    // causing an undo step.
    connect(m_blend, &QComboBox::activated, this, [this](int index) {
        LayerPtr layer = m_controller.selected();
        if (!layer)
            return;
        // The checkpoint comes before the write, so that undo returns to the old mode.
        m_controller.checkpoint(steps::blendMode());
        layer->blend = blendModeOrNormal(m_blend->itemData(index).toString());
        m_controller.notify(documentEdit);
    });

    connect(&m_controller, &EditorController::changed, this, &LayersPanel::refresh);
    connect(&Settings::instance(), &Settings::changed, this, &LayersPanel::retranslate);
    // The signals report later changes only, so both run once by hand to fill in the first state.
    retranslate();
    refresh(allChanges);
}

void LayersPanel::setRowMenu(std::function<void(QPoint)> onRowMenu) { m_rows->setRowMenu(std::move(onRowMenu)); }

void LayersPanel::refresh(Changes what)
{
    // Other kinds of change touch nothing shown here.
    if (!what.testAnyFlags(Change::document | Change::selectedLayer))
        return;
    const LayerPtr selected = m_controller.selected();
    for (QToolButton *button : m_buttons) {
        button->setEnabled(bool(selected));
        restyleButton(button);
    }
    static_cast<QStackedLayout *>(m_list->layout())->setCurrentIndex(m_controller.doc.layers.empty() ? 0 : 1);
    // The rows take their new height first, since followSelection works from their count and
    // geometry.
    m_rows->refresh();
    followSelection();
    m_block->setVisible(bool(selected));
    if (selected) {
        m_opacity->setValue(selected->opacity);
        const QSignalBlocker blocker(m_blend);
        // A mode kept from another editor's file, not offered, is shown while its layer is selected.
        while (m_blend->count() > kOfferedBlendModeCount)
            m_blend->removeItem(m_blend->count() - 1);
        // The extra item goes last, where the loop above removes it at the next refresh, so such
        // modes never pile up.
        if (!isOffered(selected->blend))
            m_blend->addItem(blendLabel(selected->blend, french()), blendKey(selected->blend));
        // findData gives -1 for an unknown key, and the box then falls back to its first item.
        m_blend->setCurrentIndex(std::max(0, m_blend->findData(blendKey(selected->blend))));
    }
}

void LayersPanel::followSelection()
{
    const LayerPtr selected = m_controller.selected();
    const int count = m_rows->rowCount();
    // The reversal works both ways, so the function that turns a row into an index also turns an
    // index into a row: of 5 layers, index 4 is row 0.
    const std::optional<std::pair<int, int>> now =
        selected ? std::optional(std::pair{selected->id, stackIndexOfRow(m_controller.doc.indexOf(selected->id), count)})
                 : std::nullopt;
    // Refreshes that leave the layer and its row alone, such as those of an opacity drag, stop
    // here, so they do not undo the user's own scrolling. A reorder changes the row and does
    // scroll.
    if (now == m_followed)
        return;
    // An empty selection is stored too, so selecting the same layer again later brings it back
    // into view.
    m_followed = now;
    if (!now)
        return;
    // After the list's new height has been laid out, or the scroll range would still be the old one.
    QTimer::singleShot(0, this, [this, row = now->second] {
        // Layers may have been removed between the request and this call.
        if (row >= m_rows->rowCount())
            return;
        const QRect r = m_rows->rowRect(row);
        const QPoint centre = m_rows->mapTo(m_scroll->widget(), r.center());
        // The vertical margin is half a row on each side of its centre, so the whole row comes
        // into view and not just its middle.
        m_scroll->ensureVisible(centre.x(), centre.y(), 0, r.height() / 2);
    });
}

void LayersPanel::retranslate()
{
    keepTextColor(m_title, &Accent::accent);
    m_title->setText(localized(QStringLiteral("CALQUES"), QStringLiteral("LAYERS")));
    const QString tips[4] = {localized(QStringLiteral("Monter"), QStringLiteral("Move up")),
                             localized(QStringLiteral("Descendre"), QStringLiteral("Move down")),
                             localized(QStringLiteral("Dupliquer"), QStringLiteral("Duplicate")),
                             localized(QStringLiteral("Supprimer"), QStringLiteral("Delete"))};
    for (int i = 0; i < 4; ++i) {
        m_buttons[i]->setToolTip(tips[i]);
        restyleButton(m_buttons[i]);
    }
    m_empty->setText(localized(QStringLiteral("Ouvrez ou glissez une image"), QStringLiteral("Open or drop an image")));
    keepTextColor(m_empty, &Accent::faint);
    m_opacity->setLabel(localized(QStringLiteral("Opacité"), QStringLiteral("Opacity")));
    m_blendLabel->setText(localized(QStringLiteral("Fusion"), QStringLiteral("Blend")));
    makeMuted(m_blendLabel, 13);
    // Texts are rebuilt from the stored keys in place, which keeps the current choice and also
    // covers an extra mode added by refresh.
    for (int i = 0; i < m_blend->count(); ++i)
        m_blend->setItemText(i, blendLabel(blendModeOrNormal(m_blend->itemData(i).toString()), french()));
    // The rows hold no translated text, but a settings change may bring new theme colours, which
    // they read while painting.
    m_rows->update();
}

} // namespace lumetra
