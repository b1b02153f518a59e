#include "render/text/text_layout.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainterPathStroker>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace lumetra {

namespace {

// Wide enough for thousands of characters, small enough for the layout's fixed-point numbers.
constexpr double kUnlimitedWidth = 1.0e7;

// Every kind of line break becomes the layout's own line separator.
QString withLineSeparators(const QString &text)
{
    QString body = text;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar &ch : body)
        if (ch == u'\n' || ch == u'\r' || ch == QChar::ParagraphSeparator)
            ch = QChar::LineSeparator;
    return body;
}

// The weight the face was designed with (OS/2 table); 400 when it does not say.
int faceWeight(const QRawFont &font)
{
    const QByteArray os2 = font.fontTable("OS/2");
    if (os2.size() < 6)
        return 400;
    return (uchar(os2[4]) << 8) | uchar(os2[5]);
}

bool isRegionalIndicator(const QString &character)
{
    if (character.size() != 2 || !character[0].isHighSurrogate())
        return false;
    const char32_t code = QChar::surrogateToUcs4(character[0], character[1]);
    return code >= 0x1F1E6 && code <= 0x1F1FF;
}

// Outlines at the reference size are the same at every painting: they are kept, per face and
// glyph, so that a repaint does not ask the font engine again.
struct FaceKey {
    QString family;
    QString style;
    int weight;
    int slant;
    int pixelSize64;
    bool operator==(const FaceKey &) const = default;
};

FaceKey faceKey(const QRawFont &raw)
{
    return {raw.familyName(), raw.styleName(), raw.weight(), int(raw.style()), int(raw.pixelSize() * 64)};
}

size_t qHash(const FaceKey &face, size_t seed = 0)
{
    return qHashMulti(seed, face.family, face.style, face.weight, face.slant, face.pixelSize64);
}

struct GlyphKey {
    FaceKey face;
    quint32 glyph;
    bool operator==(const GlyphKey &) const = default;
};

size_t qHash(const GlyphKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.face.family, key.face.style, key.face.weight, key.face.slant, key.face.pixelSize64, key.glyph);
}

// A number that stands for one glyph of one face for as long as the process runs.
quint64 glyphIdentity(const FaceKey &face, quint32 glyph)
{
    thread_local QHash<FaceKey, quint32> faces;
    auto found = faces.constFind(face);
    if (found == faces.constEnd())
        found = faces.insert(face, quint32(faces.size() + 1));
    return (quint64(*found) << 32) | glyph;
}

const QPainterPath &glyphOutline(const QRawFont &raw, const FaceKey &face, quint32 glyph)
{
    constexpr qsizetype kMaxKept = 20000; // a few megabytes of outlines at most
    thread_local QHash<GlyphKey, QPainterPath> kept;
    const GlyphKey key{face, glyph};
    auto found = kept.constFind(key);
    if (found != kept.constEnd())
        return *found;
    if (kept.size() >= kMaxKept)
        kept.clear();
    return *kept.insert(key, raw.pathForGlyph(glyph));
}

double startOffset(TextAlign align, bool rtl, double free)
{
    switch (align) {
    case TextAlign::left: return 0;
    case TextAlign::right: return free;
    case TextAlign::center: return free / 2;
    case TextAlign::end: return rtl ? 0 : free;
    case TextAlign::start:
    case TextAlign::justify: // without a width limit every line ends in a break and is not justified
        break;
    }
    return rtl ? free : 0;
}

} // namespace

LaidOutText layOutText(const TextLayer &layer, const QString &text, const TextStyle &style)
{
    const bool rtl = layer.isRtl();
    const QFont font = referenceFont(style);
    QTextLayout layout(withLineSeparators(text.isEmpty() ? QStringLiteral(" ") : text), font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); // lines are placed below, by hand
    layout.setTextOption(option);

    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(kUnlimitedWidth);
    layout.endLayout();

    // Every line is lineHeight × size high, its ascent and descent scaled in proportion.
    const QFontMetricsF metrics(font);
    const double lineStep = style.lineHeight * kReferencePixelSize;
    const double extent = metrics.ascent() + metrics.descent();
    const double baseline = extent > 0 ? metrics.ascent() * lineStep / extent : 0;
    double width = 0;
    for (int i = 0; i < layout.lineCount(); ++i)
        width = std::max(width, layout.lineAt(i).horizontalAdvance());
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        const double x = startOffset(layer.align, rtl, width - line.horizontalAdvance());
        line.setPosition(QPointF(x, i * lineStep + baseline - line.ascent()));
    }

    LaidOutText result;
    const double scale = style.fontSize / kReferencePixelSize;
    result.size = QSizeF(width * scale, layout.lineCount() * lineStep * scale);
    result.lineHeight = lineStep * scale;
    const bool wantsBold = style.weight >= 600;
    const QTransform toSize = QTransform::fromScale(scale, scale);
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const FaceKey face = faceKey(raw);
        const bool emboldened = wantsBold && faceWeight(raw) < 600;
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i) {
            const QPainterPath &outline = glyphOutline(raw, face, indexes[i]);
            if (outline.isEmpty())
                continue;
            GlyphShape glyph;
            glyph.reference = outline;
            glyph.placement = QTransform::fromTranslate(positions[i].x(), positions[i].y()) * toSize;
            glyph.path = glyph.placement.map(outline);
            glyph.bounds = glyph.path.controlPointRect();
            glyph.identity = glyphIdentity(face, indexes[i]);
            glyph.emboldened = emboldened;
            result.glyphs.push_back(std::move(glyph));
        }
    }
    // As much as a font engine adds to a face it has to embolden: a 24th of the size.
    if (std::any_of(result.glyphs.begin(), result.glyphs.end(), [](const GlyphShape &g) { return g.emboldened; }))
        result.emboldenWidth = style.fontSize / 24;
    return result;
}

QRectF LaidOutText::bounds() const
{
    QRectF all;
    for (const GlyphShape &glyph : glyphs)
        all |= glyph.bounds;
    return all;
}

void LaidOutText::translate(QPointF offset)
{
    for (GlyphShape &glyph : glyphs) {
        glyph.path.translate(offset);
        glyph.bounds.translate(offset);
        glyph.placement *= QTransform::fromTranslate(offset.x(), offset.y());
    }
}

const QPainterPath &keptGlyphStroke(const GlyphShape &glyph, double width)
{
    // The placement scales uniformly and moves: the stroke is made around the glyph at its own
    // size (the stroker approximates offset curves within a fixed distance: made at the
    // reference size and enlarged, that error grew with the text), then moved into place.
    static const QPainterPath none;
    const double scale = std::sqrt(std::abs(glyph.placement.determinant()));
    if (!(scale > 0) || !(width > 0))
        return none;
    constexpr qsizetype kMaxKept = 4000;
    thread_local QHash<QPair<quint64, QPair<qint64, qint64>>, QPainterPath> kept;
    const QPair<quint64, QPair<qint64, qint64>> key(glyph.identity, {std::llround(width * 256), std::llround(scale * 4096)});
    auto found = kept.constFind(key);
    if (found == kept.constEnd()) {
        if (kept.size() >= kMaxKept)
            kept.clear();
        QPainterPathStroker stroker;
        stroker.setWidth(width);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        found = kept.insert(key, stroker.createStroke(QTransform::fromScale(scale, scale).map(glyph.reference)));
    }
    return *found;
}

QPointF glyphOrigin(const GlyphShape &glyph) { return glyph.placement.map(QPointF(0, 0)); }

QStringList userCharacters(const QString &text)
{
    QStringList characters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    bool openFlag = false; // the last character is a regional indicator waiting for its pair
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        const QString character = text.mid(start, end - start);
        start = end;
        // This Qt splits flags into their two regional indicators; a flag is one character.
        const bool indicator = isRegionalIndicator(character);
        if (indicator && openFlag) {
            characters.back() += character;
            openFlag = false;
            continue;
        }
        openFlag = indicator;
        characters.append(character);
    }
    return characters;
}

} // namespace lumetra
