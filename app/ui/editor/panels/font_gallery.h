#pragma once
// The font family picker: the two classics, the Latin and the Arabic calligraphies, each family
// shown as a live sample. A click answers that family; a dismissal answers nothing.

#include "ui/widgets/card_dialog.h"

#include <optional>
#include <vector>

namespace lumetra {

class PreviewGrid;

struct FontGroup {
    QString title;
    QString sample;
    QStringList families;
};

// The three groups in display order, titled and sampled in the current language.
std::vector<FontGroup> fontGroups();

class FontGallery : public CardDialog {
    Q_OBJECT
public:
    static constexpr QSize kSize{720, 640};

    FontGallery(const QString &current, QWidget *parent = nullptr);

    // Runs the gallery over parent; the family clicked, or nothing when dismissed.
    static std::optional<QString> choose(QWidget *parent, const QString &current);

    std::optional<QString> chosen() const { return m_chosen; }
    const std::vector<PreviewGrid *> &grids() const { return m_grids; }

private:
    void paintFamily(QPainter &painter, const FontGroup &group, int index, const QRectF &cell);

    QString m_current;
    std::vector<FontGroup> m_groups;
    std::vector<PreviewGrid *> m_grids;
    std::optional<QString> m_chosen;
};

// Starts computing the gallery's samples in the background, so that it opens with them drawn.
void prepareFontSamples(qreal ratio);

} // namespace lumetra
