/*
 * Edits the selected text layer with controls that are built once and refilled from the layer. A
 * control writes into the layer and notifies the controller; refresh(), run by the controller's
 * changed signal, copies the layer back into the controls. History steps are taken in three ways:
 * edit() takes one per action, a slider has its own callback for it, and typed() takes one for a
 * whole run of typing. The layer is looked up again at each use, and the edits do nothing when the
 * selection is not a text layer.
 */
#include "ui/editor/panels/text_panel.h"

#include "models/text_presets.h"
#include "settings/localized.h"
#include "settings/settings.h"
#include "ui/editor/panels/font_button.h"
#include "ui/editor/panels/font_gallery.h"
#include "ui/editor/panels/ink_backdrop.h"
#include "ui/editor/panels/panel_buttons.h"
#include "ui/editor/panels/preview_cache.h"
#include "ui/editor/panels/preview_grid.h"
#include "ui/editor/panels/shared_previews.h"
#include "ui/editor/panels/text_field.h"
#include "ui/editor/panels/text_preset_preview.h"
#include "ui/theme/theme.h"
#include "ui/widgets/color_button.h"
#include "ui/widgets/labeled_slider.h"
#include "ui/widgets/muted_label.h"
#include "ui/widgets/section.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumetra {

namespace {
// The values index m_sections, and the titles in retranslate() are listed in the same order.
enum SectionIndex { textSection, fontSection, styleSection, formatSection, colorSection, outlineSection,
                    shadowSection, boxSection };

bool french() { return Settings::instance().lang == QStringLiteral("fr"); }

// The literals are read as UTF-8, which the accented French ones need.
QString text(const char *fr, const char *en) { return localized(QString::fromUtf8(fr), QString::fromUtf8(en)); }

// The layer is named after the first line of its text.
QString nameFor(const QString &text)
{
    // "Summer\nSale" gives "Summer"; an empty text gets the localized word instead.
    const QString first = text.section(QLatin1Char('\n'), 0, 0);
    return text.isEmpty() ? localized(QStringLiteral("Texte"), QStringLiteral("Text")) : first;
}

// Serves twice: as the model of the first shadow when a colour is picked, and as the values given
// to the shadow sliders while the layer has none.
const TextShadowSpec kFirstShadow{0, 4, 6, 12};
} // namespace

TextPanel::TextPanel(EditorController &controller, QWidget *parent) : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("text-panel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Titles stay empty here; retranslate() sets them at the end of the constructor.
    for (Section *&section : m_sections) {
        section = new Section(QString(), this);
        column->addWidget(section);
    }
    column->addStretch(1);

    m_field = new TextField(m_sections[textSection]);
    m_sections[textSection]->addWidget(m_field);
    // Slots run in the order they were connected, and the field connected its own in its
    // constructor, so changedByUndo() is already up to date when typed() reads it.
    connect(m_field, &QPlainTextEdit::textChanged, this, &TextPanel::typed);
    // Leaving the field ends the run: the next keystroke takes a new history step.
    connect(m_field, &TextField::left, this, [this] { m_typing = false; });

    m_font = new FontButton(QString(), [this](const QString &family) { edit([&](TextLayer &l) { l.font = family; }); },
                            m_sections[fontSection]);
    m_sections[fontSection]->addWidget(m_font);

    // Four columns, gaps of 6, square cells. The index given to each callback is a position in
    // textPresets().
    m_presets = new PreviewGrid(
        int(textPresets().size()), {4, 6, 1},
        [this](QPainter &painter, int index, const QRectF &cell) { paintPreset(painter, index, cell); },
        [this](int index) { edit([index](TextLayer &l) { applyTextPreset(textPresets()[size_t(index)], l); }); },
        m_sections[styleSection]);
    m_presets->setToolTips([](int index) {
        const TextPreset &preset = textPresets()[size_t(index)];
        // A preset without an English name shows its only name in both languages.
        return french() || preset.english.isEmpty() ? preset.name : preset.english;
    });
    m_sections[styleSection]->addWidget(m_presets);
    // The grid is the receiver, so the connection ends with it although the shared cache lives on.
    // The repaint then finds the pictures that were missing.
    connect(&sharedPreviews(), &PreviewCache::ready, m_presets, qOverload<>(&QWidget::update));

    Section *format = m_sections[formatSection];
    // Each slider gets a function that returns the address of its field, so one write routine in
    // addSlider() serves them all.
    addSlider(format, Slider::size, 8, 600, [](TextLayer &l) { return &l.fontSize; });
    addSlider(format, Slider::spacing, -10, 60, [](TextLayer &l) { return &l.letterSpacing; });
    addSlider(format, Slider::lineHeight, 0.6, 3, [](TextLayer &l) { return &l.lineHeight; },
              [](double v) { return QString::number(v, 'f', 2); });
    // Stored from -1 to 1 but shown as a percentage: 0.25 reads 25.
    addSlider(format, Slider::curve, -1, 1, [](TextLayer &l) { return &l.curve; },
              [](double v) { return LabeledSlider::wholeNumber(v * 100); });
    auto *toggles = new QWidget(format);
    auto *toggleRow = new QHBoxLayout(toggles);
    toggleRow->setContentsMargins(0, 0, 0, 0);
    toggleRow->setSpacing(2);
    // The icons, the actions below and the states in refresh() share one order. The first two
    // actions flip a flag; the other three set an alignment.
    const std::array<EditorIcon, 5> glyphs{EditorIcon::bold, EditorIcon::italic, EditorIcon::alignLeft,
                                           EditorIcon::alignCenter, EditorIcon::alignRight};
    const std::array<std::function<void(TextLayer &)>, 5> actions{
        [](TextLayer &l) { l.bold = !l.bold; }, [](TextLayer &l) { l.italic = !l.italic; },
        [](TextLayer &l) { l.align = TextAlign::left; }, [](TextLayer &l) { l.align = TextAlign::center; },
        [](TextLayer &l) { l.align = TextAlign::right; }};
    for (size_t i = 0; i < m_toggles.size(); ++i) {
        m_toggles[i] = iconButton(glyphs[i], 20, QString(), toggles, true);
        // Uses clicked, which setChecked() does not emit, so refilling the buttons in refresh()
        // makes no edit. Clicking the alignment already set unchecks its button; the next
        // refresh() checks it again.
        connect(m_toggles[i], &QToolButton::clicked, this, [this, action = actions[i]] { edit(action); });
        toggleRow->addWidget(m_toggles[i]);
        // Pushes the alignment buttons to the right, away from bold and italic.
        if (i == 1)
            toggleRow->addStretch(1);
    }
    format->addWidget(toggles);

    for (QLabel *&label : m_rowLabels)
        label = nullptr;
    m_rowLabels[0] = mutedLabel(QString(), 13, this);
    addSwatch(Swatch::fill, false, [](TextLayer &l, OptColor c) {
        if (c) // no colour keeps the fill
            l.color = *c;
    });
    // Here "no colour" is stored as such, which leaves the layer without a second colour.
    addSwatch(Swatch::fill2, true, [](TextLayer &l, OptColor c) { l.color2 = c; });
    m_sections[colorSection]->addWidget(swatchRow(m_rowLabels[0], {swatch(Swatch::fill), swatch(Swatch::fill2)}));

    Section *outline = m_sections[outlineSection];
    addSlider(outline, Slider::outlineWidth, 0, 40, [](TextLayer &l) { return &l.outlineWidth; });
    addSwatch(Swatch::outline, false, [](TextLayer &l, OptColor c) {
        if (c)
            l.outlineColor = *c;
    });
    addSlider(outline, Slider::outline2Width, 0, 40, [](TextLayer &l) { return &l.outline2Width; });
    addSwatch(Swatch::outline2, false, [](TextLayer &l, OptColor c) {
        if (c)
            l.outline2Color = *c;
    });
    // addSlider() leaves these two sliders out of the section, because each shares a row with its
    // colour swatch. Both must exist by now.
    for (auto [which, swatchOf] : {std::pair{Slider::outlineWidth, Swatch::outline},
                                   std::pair{Slider::outline2Width, Swatch::outline2}}) {
        auto *row = new QWidget(outline);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(slider(which), 1);
        line->addWidget(swatch(swatchOf));
        outline->addWidget(row);
    }

    m_rowLabels[1] = mutedLabel(QString(), 13, this);
    // Choosing no colour removes every shadow, not just the first. Choosing one recolours the
    // first shadow, or creates it when there is none.
    addSwatch(Swatch::shadow, true, [](TextLayer &l, OptColor c) {
        if (!c)
            l.shadows.clear();
        else if (l.shadows.empty()) {
            TextShadowSpec first = kFirstShadow;
            first.color = *c;
            l.shadows.push_back(first);
        } else {
            l.shadows.front().color = *c; // later shadows stay as they are
        }
    });
    m_sections[shadowSection]->addWidget(swatchRow(m_rowLabels[1], {swatch(Swatch::shadow)}));
    Section *shadow = m_sections[shadowSection];
    // Without a shadow there is no field to point at, and the null address makes the slider's
    // write do nothing. The address is asked for at each write because the list can be emptied or
    // refilled in between.
    addSlider(shadow, Slider::shadowBlur, 0, 80, [](TextLayer &l) { return l.shadows.empty() ? nullptr : &l.shadows.front().blur; });
    addSlider(shadow, Slider::shadowDx, -60, 60, [](TextLayer &l) { return l.shadows.empty() ? nullptr : &l.shadows.front().dx; });
    addSlider(shadow, Slider::shadowDy, -60, 60, [](TextLayer &l) { return l.shadows.empty() ? nullptr : &l.shadows.front().dy; });

    m_rowLabels[2] = mutedLabel(QString(), 13, this);
    addSwatch(Swatch::box, true, [](TextLayer &l, OptColor c) { l.boxColor = c; });
    m_sections[boxSection]->addWidget(swatchRow(m_rowLabels[2], {swatch(Swatch::box)}));
    addSlider(m_sections[boxSection], Slider::boxRadius, 0, 200, [](TextLayer &l) { return &l.boxRadius; });
    addSlider(m_sections[boxSection], Slider::boxPadding, 0, 150, [](TextLayer &l) { return &l.boxPadding; });

    connect(&m_controller, &EditorController::changed, this, &TextPanel::refresh);
    connect(&Settings::instance(), &Settings::changed, this, &TextPanel::retranslate);
    // Both calls go through the arrays of sections, sliders, swatches and buttons, so they must
    // come after all of these are filled.
    retranslate();
    refresh(allChanges);
    prepareFontSamples(devicePixelRatioF());
}

std::shared_ptr<TextLayer> TextPanel::layer() const
{
    // Null both when nothing is selected and when the selected layer is of another kind; callers
    // test for it.
    return std::dynamic_pointer_cast<TextLayer>(m_controller.selected());
}

LabeledSlider *TextPanel::addSlider(Section *section, Slider which, double min, double max,
                                    const std::function<double *(TextLayer &)> &field,
                                    std::function<QString(double)> format)
{
    // The value callback takes no history step of its own. That is left to the second callback, so
    // several values can share one step.
    auto *slider = new LabeledSlider(
        QString(), 0, min, max,
        [this, field](double value) {
            const auto text = layer();
            double *target = text ? field(*text) : nullptr;
            if (!target)
                return;
            *target = value;
            m_controller.notify(documentEdit);
        },
        [this] { m_controller.checkpoint(steps::textStyle()); }, std::move(format), section);
    // Stored under its enum value; the lists of values in refresh() and labels in retranslate()
    // depend on that position.
    m_sliders[size_t(which)] = slider;
    const bool inRow = which == Slider::outlineWidth || which == Slider::outline2Width;
    if (!inRow)
        section->addWidget(slider);
    return slider;
}

ColorButton *TextPanel::addSwatch(Swatch which, bool allowNone, const std::function<void(TextLayer &, OptColor)> &store)
{
    // The button keeps its own copy of store, since the reference passed in may not outlive this
    // call. Each pick goes through edit() and so makes one history step.
    auto *button = new ColorButton(
        std::nullopt, [this, store](OptColor color) { edit([&](TextLayer &l) { store(l, color); }); }, allowNone,
        QSize(34, 24), this);
    m_swatches[size_t(which)] = button;
    return button;
}

QWidget *TextPanel::swatchRow(QLabel *label, std::initializer_list<QWidget *> trailing)
{
    auto *row = new QWidget(this);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(label);
    line->addStretch(1);
    // Adding a widget to the layout also moves it into the row, whatever its parent was.
    for (QWidget *widget : trailing)
        line->addWidget(widget);
    return row;
}

void TextPanel::edit(const std::function<void(TextLayer &)> &change)
{
    const auto text = layer();
    if (!text)
        return;
    // The step is taken before the change, so that it holds the layer as it was.
    m_controller.checkpoint(steps::textStyle());
    change(*text);
    m_controller.notify(documentEdit);
}

void TextPanel::typed()
{
    const auto text = layer();
    if (!text)
        return;
    const QString typed = m_field->toPlainText();
    // Only the first keystroke of a run takes a step: typing "abc" into an empty layer makes one,
    // with "" kept as m_runStart. The later keystrokes just write the text.
    if (!m_typing) {
        m_controller.checkpoint(steps::textEdited());
        m_typing = true;
        // Must be read before the layer's text is overwritten below.
        m_runStart = text->text;
    } else if (m_field->changedByUndo() && typed == m_runStart) {
        // The field's own undo took the whole run back: so does the document, and the run's step
        // goes rather than staying as a step that changes nothing.
        m_typing = false;
        try {
            m_controller.undo();
            return;
        } catch (const HistoryStepError &) {
            // The step cannot be read back: the text is written as any keystroke is.
        }
    }
    text->text = typed;
    text->name = nameFor(text->text);
    // Tells a refresh() that runs inside notify() that the change is this panel's typing. Without
    // it each keystroke would look like a foreign edit and end its own run.
    m_typingNotice = true;
    m_controller.notify(documentEdit);
    m_typingNotice = false;
}

void TextPanel::refresh(Changes what)
{
    // Changes that touch neither the document nor the selection cannot alter what is shown here.
    if (!what.testAnyFlags(Change::document | Change::selectedLayer))
        return;
    const auto text = layer();
    // Empty when no text layer is selected, so going to another kind of layer and back also ends a
    // run.
    const std::optional<int> id = text ? std::optional(text->id) : std::nullopt;
    // Another layer, or a change that is not this run's (an undo, a slider, the canvas): the next
    // keystroke starts a new run.
    if (id != m_layerId || (what.testFlag(Change::document) && !m_typingNotice)) {
        m_layerId = id;
        m_typing = false;
    }
    // The controls keep their last values; they are filled again once a text layer is selected.
    if (!text)
        return;
    // Compared first because setting the text resets the cursor and the field's own undo history,
    // which must survive the refresh after each keystroke.
    if (m_field->toPlainText() != text->text) // an undo, or another layer
        m_field->showText(text->text);
    m_font->setFamily(text->font);
    const bool hasShadow = !text->shadows.empty();
    const TextShadowSpec shadow = hasShadow ? text->shadows.front() : kFirstShadow;
    // Entry i goes to m_sliders[i], so the order must be that of the Slider enum: the curve,
    // fourth here, also has the fourth label in retranslate().
    const std::array<double, 11> values{text->fontSize,  text->letterSpacing, text->lineHeight,   text->curve,
                                        text->outlineWidth, text->outline2Width, shadow.blur,    shadow.dx,
                                        shadow.dy,       text->boxRadius,     text->boxPadding};
    for (size_t i = 0; i < values.size(); ++i)
        m_sliders[i]->setValue(values[i]);
    // Without a shadow these sliders have nothing to write to.
    for (Slider which : {Slider::shadowBlur, Slider::shadowDx, Slider::shadowDy})
        slider(which)->setVisible(hasShadow);
    for (Slider which : {Slider::boxRadius, Slider::boxPadding})
        slider(which)->setVisible(text->boxColor.has_value());
    swatch(Swatch::fill)->setColor(text->color);
    swatch(Swatch::fill2)->setColor(text->color2);
    swatch(Swatch::outline)->setColor(text->outlineColor);
    swatch(Swatch::outline2)->setColor(text->outline2Color);
    swatch(Swatch::shadow)->setColor(hasShadow ? OptColor(shadow.color) : std::nullopt);
    swatch(Swatch::box)->setColor(text->boxColor);
    const std::array<bool, 5> on{text->bold, text->italic, text->align == TextAlign::left,
                                 text->align == TextAlign::center, text->align == TextAlign::right};
    for (size_t i = 0; i < on.size(); ++i)
        m_toggles[i]->setChecked(on[i]);
    // The cells depend on the layer's font and on which preset is current, and both may have
    // changed.
    m_presets->update();
}

void TextPanel::retranslate()
{
    // Listed in the order of SectionIndex.
    const std::array<QString, 8> titles{text("Texte", "Text"),           text("Calligraphie", "Calligraphy"),
                                        QStringLiteral("Styles"),         text("Mise en forme", "Formatting"),
                                        text("Couleur", "Color"),         text("Contour", "Outline"),
                                        text("Ombre et lueur", "Shadow and glow"), text("Fond", "Background")};
    for (size_t i = 0; i < titles.size(); ++i)
        m_sections[i]->setTitle(titles[i]);
    // Listed in the order of the values in refresh(), one label for each slider.
    const std::array<QString, 11> labels{text("Taille", "Size"),          text("Espacement", "Spacing"),
                                         text("Interligne", "Line height"), text("Courbure", "Curve"),
                                         text("Épaisseur", "Width"),        text("2e contour", "2nd outline"),
                                         text("Flou", "Blur"),              text("Décalage X", "Offset X"),
                                         text("Décalage Y", "Offset Y"),    text("Arrondi", "Rounding"),
                                         text("Marge", "Padding")};
    for (size_t i = 0; i < labels.size(); ++i)
        m_sliders[i]->setLabel(labels[i]);
    m_rowLabels[0]->setText(text("Remplissage", "Fill"));
    m_rowLabels[1]->setText(text("Couleur", "Color"));
    m_rowLabels[2]->setText(text("Couleur du fond", "Background color"));
    for (QLabel *label : m_rowLabels)
        if (label)
            makeMuted(label, 13);
    swatch(Swatch::fill2)->setToolTip(text("Seconde couleur (dégradé)", "Second color (gradient)"));
    // This handler runs on any settings change, the theme included, so colours are renewed here
    // along with the words.
    for (QToolButton *button : m_toggles)
        restyleButton(button);
    m_presets->update();
}

// Only looks in the cache and starts no job: the result is a null image while the preview is not
// ready or no text layer is selected.
QImage TextPanel::presetPreview(int index) const
{
    const auto text = layer();
    if (!text)
        return {};
    // In device pixels, computed as in paintPreset() so that both build the same key: a cell of
    // 55.5 at ratio 2 gives 111.
    const QSize pixels = (m_presets->cellRect(index).size() * devicePixelRatioF()).toSize();
    const QImage *found = sharedPreviews().find(presetPreviewKey(textPresets()[size_t(index)].name, text->font, pixels));
    return found ? *found : QImage();
}

void TextPanel::paintPreset(QPainter &painter, int index, const QRectF &cell)
{
    const auto text = layer();
    const TextPreset &preset = textPresets()[size_t(index)];
    const bool current = text && text->preset == preset.name;
    // A throwaway layer that takes on the preset, used just to choose a backdrop for its ink. The
    // tile can thus be drawn before its preview exists, or with no text layer at all.
    TextLayer styled(0, QString(), QString());
    preset.apply(styled);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(tileBehind(inkOf(styled))));
    painter.drawRoundedRect(cell, 8, 8);
    if (text) {
        const qreal ratio = devicePixelRatioF();
        const QSize pixels = (cell.size() * ratio).toSize();
        // Drawn at its pixel size divided by the ratio, so it is not rescaled: 111 pixels at ratio
        // 2 cover 55.5.
        if (const QImage *found = sharedPreviews().find(presetPreviewKey(preset.name, text->font, pixels)))
            painter.drawImage(QRectF(cell.topLeft(), QSizeF(pixels) / ratio), *found);
        else {
            const QString family = text->font;
            // The job is named by font and size, not by preset, so the missing cells of one paint
            // all ask for the same job and request() starts it once. It captures copies because it
            // runs on another thread and may outlive the panel.
            sharedPreviews().request(presetPreviewJob(family, pixels),
                                     [family, pixels, ratio] { return presetPreviews(family, pixels, ratio); });
        }
    }
    // Drawn last so the border lies over the preview; the invalid colour means no fill, which
    // would hide the picture.
    paintCellFrame(painter, cell, 8, current, QColor());
}

} // namespace lumetra
