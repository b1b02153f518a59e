// A brush, airbrush or eraser stroke drawn into the one new image of the layer, band by band: only
// the tiles the stroke's soft edge can reach are rasterised, blurred and blended, so a long thin
// stroke across a large picture costs its own pixels, not its bounding box's. A mouse stroke is its
// path drawn with the brush's width; a pen stroke is the pen coverage of its discs.

#include "controller/paint_ops.h"

#include "render/draw_over_area.h"
#include "render/gaussian_blur.h"
#include "render/simd.h"
#include "render/working_copy.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace lumetra {

namespace {

using Premultiplied = std::array<unsigned, 4>;

Premultiplied premultiplied(const QColor &color)
{
    const unsigned a = unsigned(color.alpha());
    auto channel = [a](int c) { return (unsigned(c) * a + 127) / 255; };
    return {channel(color.red()), channel(color.green()), channel(color.blue()), a};
}

// The colour drawn over dst weighted by mask: source-over, or with Erase destination-out of the
// colour's alpha. No coverage leaves a pixel as it is, so none is skipped: the loop runs without
// branches, many pixels at a time.
template <bool Erase>
LUMETRA_INLINE void blendColorRowImpl(uchar *__restrict dst, Premultiplied color, const uchar *__restrict mask,
                                      int count)
{
    for (int i = 0; i < count; ++i) {
        const unsigned m = mask[i];
        uchar *d = dst + i * 4;
        const unsigned keep = 255 - (color[3] * m + 127) / 255;
        for (int k = 0; k < 4; ++k) {
            const unsigned kept = (d[k] * keep + 127) / 255;
            d[k] = uchar(Erase ? kept : (color[k] * m + 127) / 255 + kept);
        }
    }
}

LUMETRA_HOT_LOOP void paintColorRow(uchar *dst, Premultiplied color, const uchar *mask, int count)
{
    blendColorRowImpl<false>(dst, color, mask, count);
}

LUMETRA_HOT_LOOP void eraseColorRow(uchar *dst, Premultiplied color, const uchar *mask, int count)
{
    blendColorRowImpl<true>(dst, color, mask, count);
}

// mask × clip, in place.
LUMETRA_HOT_LOOP void cutMaskRow(uchar *__restrict mask, const uchar *__restrict clip, int count)
{
    for (int i = 0; i < count; ++i)
        mask[i] = uchar((mask[i] * clip[i] + 127) / 255);
}

// Where a stroke lands and how it is spread.
struct StrokeGrid {
    QRect region; // pixels whose hard coverage is drawn: beyond it the stroke counts as absent
    QRect visit;  // pixels that may change: the region cut to the image
    int margin;   // how far the soft edge carries coverage, in pixels (0 when hard)
    int tile;     // side of the tiles visited
};

// A path of its own: a path caches its bounds when first asked, so threads never share one.
QPainterPath ownCopy(const QPainterPath &path)
{
    QPainterPath copy;
    copy.setFillRule(path.fillRule());
    copy.addPath(path);
    return copy;
}

// The parts of a polyline that pass within reach of rows [top, bottom] (pixel space), each a run of
// consecutive segments. Round caps and joins make a stroke the union of its segments' round-ended
// bodies, so those rows get exactly what the whole stroke gives them, for a fraction of the
// stroking. A path with curves is kept whole.
QPainterPath piecesNear(const QPainterPath &path, const QTransform &toPixels, double reach, double top, double bottom)
{
    for (int i = 0; i < path.elementCount(); ++i)
        if (path.elementAt(i).isCurveTo())
            return path;
    QPainterPath pieces;
    QPointF previous, previousPixel;
    bool open = false;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPointF point = path.elementAt(i);
        const QPointF pixel = toPixels.map(point);
        if (path.elementAt(i).isLineTo()) {
            const bool near = std::max(pixel.y(), previousPixel.y()) >= top - reach &&
                              std::min(pixel.y(), previousPixel.y()) <= bottom + reach;
            if (near && !open)
                pieces.moveTo(previous);
            if (near)
                pieces.lineTo(point);
            open = near;
        } else {
            open = false;
        }
        previous = point;
        previousPixel = pixel;
    }
    return pieces;
}

// Pixels of the new image, written band by band from several threads (rows never shared).
struct Pixels {
    uchar *bits;
    qsizetype bytesPerLine;
    uchar *row(int y) const { return bits + y * bytesPerLine; }
};

// Draws bands of the stroke into the new image's pixels.
class BandPainter {
public:
    BandPainter(const StrokeGrid &grid, const QTransform &toPixels, const StrokePaint &paint, const QPainterPath &path,
                const std::vector<PenDisc> &discs, const std::optional<QPainterPath> &clip, double sigma)
        : m_grid(grid), m_toPixels(toPixels), m_pen(Qt::black, paint.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin),
          m_reach(paint.width / 2 * std::sqrt(std::abs(toPixels.determinant())) + 2),
          m_path(discs.empty() ? ownCopy(path) : QPainterPath()), m_discs(discs),
          m_clip(clip ? std::optional(ownCopy(*clip)) : std::nullopt), m_sigma(sigma),
          m_color(premultiplied(paint.color)), m_erase(paint.erase)
    {
    }

    void paint(const Pixels &out, int band) const
    {
        const QRect &visit = m_grid.visit;
        const int T = m_grid.tile, m = m_grid.margin;
        const int top = visit.top() + band * T;
        const int rows = std::min(T, visit.bottom() + 1 - top);
        // The hard coverage of the rows whose soft edge reaches the band.
        const QRect drawn = QRect(m_grid.region.left(), top - m, m_grid.region.width(), rows + 2 * m) & m_grid.region;
        QImage hard(drawn.size(), QImage::Format_Alpha8);
        if (hard.isNull())
            throw std::bad_alloc();
        hard.fill(0);
        if (!m_discs.empty()) {
            drawPenCoverage(hard, drawn.topLeft(), m_discs, drawn);
        } else {
            QPainter p(&hard);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(-drawn.left(), -drawn.top());
            p.setTransform(m_toPixels, true);
            p.strokePath(piecesNear(m_path, m_toPixels, m_reach, drawn.top(), drawn.bottom() + 1), m_pen);
        }
        // Columns with any coverage, counted from the left, to find the tiles it can reach.
        std::vector<int> before(size_t(drawn.width()) + 1, 0);
        for (int y = 0; y < drawn.height(); ++y) {
            const uchar *row = hard.constScanLine(y);
            for (int x = 0; x < drawn.width(); ++x)
                before[size_t(x) + 1] |= row[x];
        }
        for (int x = 0; x < drawn.width(); ++x)
            before[size_t(x) + 1] = before[size_t(x)] + (before[size_t(x) + 1] != 0);
        auto reached = [&](int left, int right) { // image columns [left, right]
            const int from = std::clamp(left - m - drawn.left(), 0, drawn.width());
            const int to = std::clamp(right + m + 1 - drawn.left(), 0, drawn.width());
            return before[size_t(to)] > before[size_t(from)];
        };
        // Runs of consecutive reached tiles are spread together: one margin per run.
        for (int left = visit.left(); left <= visit.right();) {
            if (!reached(left, std::min(left + T, visit.right() + 1) - 1)) {
                left += T;
                continue;
            }
            int right = std::min(left + T, visit.right() + 1);
            while (right <= visit.right() && reached(right, std::min(right + T, visit.right() + 1) - 1))
                right = std::min(right + T, visit.right() + 1);
            blendRun(out, hard, drawn, QRect(left, top, right - left, rows));
            left = right;
        }
    }

private:
    void blendRun(const Pixels &out, const QImage &hard, const QRect &drawn, const QRect &run) const
    {
        const int m = m_grid.margin;
        const QRect spread = QRect(run.left() - m, drawn.top(), run.width() + 2 * m, drawn.height()) & drawn;
        QImage soft = hard.copy(spread.translated(-drawn.topLeft()));
        if (soft.isNull())
            throw std::bad_alloc();
        blurMask(soft, m_sigma);
        QImage clip;
        if (m_clip) {
            clip = QImage(run.size(), QImage::Format_Alpha8);
            if (clip.isNull())
                throw std::bad_alloc();
            clip.fill(0);
            QPainter p(&clip);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(-run.left(), -run.top());
            p.fillPath(*m_clip, Qt::black);
        }
        for (int y = run.top(); y <= run.bottom(); ++y) {
            uchar *mask = soft.scanLine(y - spread.top()) + (run.left() - spread.left());
            if (m_clip)
                cutMaskRow(mask, clip.constScanLine(y - run.top()), run.width());
            uchar *row = out.row(y) + run.left() * 4;
            m_erase ? eraseColorRow(row, m_color, mask, run.width()) : paintColorRow(row, m_color, mask, run.width());
        }
    }

    const StrokeGrid &m_grid;
    const QTransform m_toPixels;
    const QPen m_pen;
    const double m_reach; // how far the stroke's body reaches from its centre line, in pixels
    const QPainterPath m_path;
    const std::vector<PenDisc> &m_discs; // pixel space; empty for a mouse stroke
    const std::optional<QPainterPath> m_clip;
    const double m_sigma;
    const Premultiplied m_color;
    const bool m_erase;
};

} // namespace

bool takesPressure(const ToolOptions &options, Tool tool)
{
    const bool painting = tool == Tool::brush || tool == Tool::airbrush || tool == Tool::eraser;
    return painting && (options.pressureSize || options.pressureOpacity);
}

std::vector<PenDisc> penDiscs(const ToolOptions &options, Tool tool, const std::vector<QPointF> &points,
                              const std::vector<double> &pressures)
{
    if (!takesPressure(options, tool) || points.empty() || pressures.size() != points.size())
        return {};
    std::vector<PenDisc> discs;
    discs.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const double pressure = std::clamp(pressures[i], 0.0, 1.0);
        const double width = options.pressureSize ? std::max(options.brushSize * pressure, 1.0) : options.brushSize;
        discs.push_back({points[i], width / 2, options.pressureOpacity ? pressure : 1.0});
    }
    return discs;
}

Image paintStroke(const ImageLayer &layer, const StrokePaint &paint, const QPainterPath &path,
                  const std::optional<QPainterPath> &clip, const std::vector<PenDisc> &discs)
{
    const QTransform toPixels = layer.docToPixels();
    const double pixelSigma = paint.blurSigma / layer.scale; // the soft edge scales with the layer
    const double reach = paint.width / 2 + 3 * paint.blurSigma + 2;
    const QRectF centres = discs.empty() ? path.boundingRect() : penBounds(discs, 0, discs.size() - 1);
    const QRect strokeBounds = toPixels.mapRect(centres.adjusted(-reach, -reach, reach, reach)).toAlignedRect();
    // The soft edge is made from the whole stroke, then cut: what lies beyond the image's edge
    // still blurs back in, up to as far as the blur reaches.
    const int blurReach = int(std::ceil(4 * pixelSigma)) + 2;
    const QRect image(QPoint(0, 0), layer.image.size());
    StrokeGrid grid;
    grid.region = strokeBounds.intersected(image.adjusted(-blurReach, -blurReach, blurReach, blurReach));
    grid.visit = grid.region & image;
    if (grid.visit.isEmpty())
        return layer.image;
    grid.margin = pixelSigma > 0 ? blurReach : 0;
    grid.tile = std::max(kOverlayTile, 2 * grid.margin);

    const std::optional<QPainterPath> clipPixels = clip ? std::optional(toPixels.map(*clip)) : std::nullopt;
    QImage out = workingCopy(layer.image.qimage());
    if (out.isNull())
        throw std::bad_alloc();
    const Pixels pixels{out.bits(), out.bytesPerLine()};
    const int bands = (grid.visit.height() + grid.tile - 1) / grid.tile;
    // Bands write disjoint rows; each rasterises on buffers and paths of its own.
    const std::vector<PenDisc> discPixels = mappedDiscs(discs, toPixels);
    forEachBand(bands, [&](int band) {
        BandPainter(grid, toPixels, paint, path, discPixels, clipPixels, pixelSigma).paint(pixels, band);
    });
    return Image(out);
}

} // namespace lumetra
