#include "render/text/kept_glyph_coverage.h"

#include <QHash>

namespace lumetra {

size_t qHash(const GlyphShapeKey &key, size_t seed)
{
    return qHashMulti(seed, key.glyph, key.width256, key.scale, key.m11, key.m12, key.m21, key.m22, key.fx, key.fy);
}

namespace {

// A few screens of text at most.
constexpr qsizetype kMostBytes = qsizetype(16) << 20;

struct Kept {
    QHash<GlyphShapeKey, KeptGlyphCoverage> coverages;
    qsizetype bytes = 0;
};

Kept &kept()
{
    thread_local Kept kept;
    return kept;
}

} // namespace

const KeptGlyphCoverage *keptGlyphCoverage(const GlyphShapeKey &key)
{
    const auto found = kept().coverages.constFind(key);
    return found == kept().coverages.constEnd() ? nullptr : &*found;
}

void keepGlyphCoverage(const GlyphShapeKey &key, KeptGlyphCoverage coverage)
{
    Kept &k = kept();
    const qsizetype bytes = coverage.coverage.sizeInBytes();
    if (k.bytes + bytes > kMostBytes) { // a new size or angle replaces what the old one kept
        k.coverages.clear();
        k.bytes = 0;
    }
    k.bytes += bytes;
    k.coverages.insert(key, std::move(coverage));
}

} // namespace lumetra
