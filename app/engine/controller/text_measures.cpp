/*
 * Caches each text layer's measured size by id, beside a copy of its text and style. A refresh
 * compares that copy with the layer's present styling and lays the text out again when they
 * differ.
 */
#include "controller/text_measures.h"

#include "render/text/text_painter.h"

#include <unordered_set>

namespace lumetra {

namespace {

// What the measured size depends on: the text and its style, nothing of where the layer sits.
TextLayer stylingOf(const TextLayer &layer)
{
    TextLayer styling(0, QString(), layer.text);
    layer.copyStyleTo(styling);
    styling.layoutSize = QSizeF();
    return styling;
}

} // namespace

void TextMeasures::refresh(const LayerList &layers)
{
    std::unordered_set<int> present;
    for (const LayerPtr &layer : layers) {
        TextLayer *text = layer ? layer->asText() : nullptr;
        if (!text)
            continue;
        present.insert(text->id);
        TextLayer styling = stylingOf(*text);
        auto known = m_byId.find(text->id);
        if (known == m_byId.end() || !known->second.styling.sameAs(styling)) {
            const QSizeF size = measureText(*text);
            known = m_byId.insert_or_assign(text->id, Measured{std::move(styling), size}).first;
        }
        // Set on a hit too: another layer object under a known id may not carry the size yet.
        text->layoutSize = known->second.size;
    }
    std::erase_if(m_byId, [&](const auto &entry) { return !present.contains(entry.first); });
}

} // namespace lumetra
