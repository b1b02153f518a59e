/*
 * Builds a dialog of one grid per font group, whose cells are drawn from samples computed in the
 * background. A cell looks its sample up in the shared cache; when it is missing, the cell asks
 * for the whole group's samples and stays without one until the cache's ready signal repaints the
 * grid. prepareFontSamples fills the same cache ahead of time, which works only while its cell
 * size and colour match those used in painting, since both are part of the key. A click stores the
 * family and closes the dialog, and choose reads it back.
 */
#include "ui/editor/panels/font_gallery.h"

#include "resources/font_registry.h"
#include "settings/localized.h"
#include "ui/editor/panels/font_sample.h"
#include "ui/editor/panels/preview_grid.h"
#include "ui/editor/panels/shared_previews.h"
#include "ui/theme/theme.h"
#include "ui/widgets/muted_label.h"
#include "ui/theme/themed_colors.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace lumetra {

namespace {
constexpr int kContentWidth = FontGallery::kSize.width() - 48;
constexpr int kSidePadding = 16;
constexpr double kCellPadding = 6;
constexpr double kNameHeight = 14;
const PreviewGrid::Shape kShape{3, 8, 2.4};

// The sample's area in a cell of the gallery: inside the padding, above the family's name.
QRectF sampleArea(const QRectF &cell)
{
    return cell.adjusted(kCellPadding, kCellPadding, -kCellPadding, -kCellPadding - kNameHeight - 2);
}

QColor sampleColor() { return toQColor(currentAccent().text); }

// Every cell of the gallery has the same size: the list's width shared by three columns.
QSizeF galleryCell()
{
    // (672 - 32 - 16) / 3 = 208 wide, and 208 / 2.4 = about 86.7 high. It has to agree with the
    // cells the grid lays out, or samples prepared ahead are not found.
    const double width = (kContentWidth - 2 * kSidePadding - 2 * kShape.spacing) / double(kShape.columns);
    return {width, width / kShape.aspect};
}

QString sampleJob(const FontGroup &group, QSize pixels)
{
    // The colour is part of the name because it is baked into the samples: a new accent makes a
    // new job.
    return QStringLiteral("samples:%1|%2|%3x%4")
        .arg(group.title)
        .arg(sampleColor().rgba())
        .arg(pixels.width())
        .arg(pixels.height());
}

void requestSamples(const FontGroup &group, QSize pixels, qreal ratio)
{
    // Copied here so that the job holds its own values: the group may be gone, and the accent
    // changed, by the time it runs.
    const QStringList families = group.families;
    const QString text = group.sample;
    const QColor color = sampleColor();
    sharedPreviews().request(sampleJob(group, pixels),
                             [=] { return fontSamples(families, text, color, pixels, ratio); });
}

// A 208 by 86.7 cell leaves 196 by 58.7 for the sample, so 392 by 117 pixels at a ratio of 2.
QSize samplePixels(const QRectF &cell, qreal ratio) { return (sampleArea(cell).size() * ratio).toSize(); }
} // namespace

std::vector<FontGroup> fontGroups()
{
    return {{localized(QStringLiteral("Classiques"), QStringLiteral("Classic")),
             localized(QStringLiteral("Bonjour"), QStringLiteral("Hello")), classicFamilies()},
            {localized(QStringLiteral("Calligraphies latines"), QStringLiteral("Latin calligraphy")),
             localized(QStringLiteral("Élégance"), QStringLiteral("Elegance")), latinCalligraphyFamilies()},
            {localized(QStringLiteral("Calligraphies arabes"), QStringLiteral("Arabic calligraphy")),
             QStringLiteral("بسم الله"), arabicCalligraphyFamilies()}};
}

void prepareFontSamples(qreal ratio)
{
    // Only the cell's size counts here. The ratio has to be that of the screen the gallery opens
    // on, since it sets the pixel size in the key.
    const QRectF cell(QPointF(0, 0), galleryCell());
    for (const FontGroup &group : fontGroups())
        requestSamples(group, samplePixels(cell, ratio), ratio);
}

FontGallery::FontGallery(const QString &current, QWidget *parent)
    : CardDialog(localized(QStringLiteral("Calligraphies"), QStringLiteral("Calligraphy")), kContentWidth, parent),
      m_current(current), m_groups(fontGroups())
{
    setObjectName(QStringLiteral("font-gallery"));
    content()->addWidget(mutedLabel(localized(QStringLiteral("Arial et Times New Roman, puis les calligraphies"),
                                              QStringLiteral("Arial and Times New Roman, then calligraphy")),
                                    13, this));
    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(kSidePadding, 0, kSidePadding, 0);
    column->setSpacing(8);
    for (size_t g = 0; g < m_groups.size(); ++g) {
        auto *title = new QLabel(m_groups[g].title, list);
        QFont font = title->font();
        font.setWeight(QFont::Bold);
        title->setFont(font);
        keepTextColor(title, &Accent::accent);
        column->addWidget(title);
        // The grid's callbacks keep this reference, so m_groups must not be resized or reassigned
        // after this.
        const FontGroup &group = m_groups[g];
        auto *grid = new PreviewGrid(
            int(group.families.size()), kShape,
            [this, &group](QPainter &painter, int index, const QRectF &cell) { paintFamily(painter, group, index, cell); },
            [this, &group](int index) {
                // Stored before the dialog closes, so chosen() has it when run returns.
                m_chosen = group.families[index];
                accept();
            },
            list);
        grid->setObjectName(QStringLiteral("font-group-%1").arg(g));
        // The grid is the receiver, so the connection to the shared cache ends with it.
        connect(&sharedPreviews(), &PreviewCache::ready, grid, qOverload<>(&QWidget::update));
        column->addWidget(grid);
        m_grids.push_back(grid);
    }
    column->addSpacing(16);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(kSize.height() - 150);
    content()->addWidget(scroll);
    addCancelAction();
}

std::optional<QString> FontGallery::choose(QWidget *parent, const QString &current)
{
    FontGallery gallery(current, parent);
    gallery.run();
    return gallery.chosen();
}

void FontGallery::paintFamily(QPainter &painter, const FontGroup &group, int index, const QRectF &cell)
{
    const QString &family = group.families[index];
    const Accent &accent = currentAccent();
    paintCellFrame(painter, cell, 10, family == m_current, toQColor(accent.tile));
    const QRectF area = sampleArea(cell);
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = samplePixels(cell, ratio);
    // Drawn at its pixel size over the ratio, which keeps the sample at one to one with the
    // screen's pixels.
    if (const QImage *sample = sharedPreviews().find(fontSampleKey(family, group.sample, sampleColor(), pixels)))
        painter.drawImage(QRectF(area.topLeft(), QSizeF(pixels) / ratio), *sample);
    else
        requestSamples(group, pixels, ratio);
    QFont font = painter.font();
    font.setPixelSize(11); // 10.5 rounded: pixel sizes are whole
    painter.setFont(font);
    QColor name = toQColor(accent.text);
    name.setAlphaF(0.62f);
    painter.setPen(name);
    const QRectF label(cell.left() + kCellPadding, area.bottom() + 2, cell.width() - 2 * kCellPadding, kNameHeight);
    painter.drawText(label, Qt::AlignHCenter | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(family, Qt::ElideRight, int(label.width())));
}

} // namespace lumetra
