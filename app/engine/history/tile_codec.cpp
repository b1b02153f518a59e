#include "history/tile_codec.h"

#include <memory>
#include <vector>
#include <zstd.h>

namespace lumetra {

namespace {

// Level 1 compresses photographic tiles at several hundred MB/s; higher levels save little more.
constexpr int kLevel = 1;
// Each byte is stored as its difference from the same channel of the pixel before: smooth
// gradients (blurred pictures, skies) become runs of small values that compress, where the raw
// bytes never repeat.
constexpr int kPixel = 4;

struct CContextFree {
    void operator()(ZSTD_CCtx *c) const { ZSTD_freeCCtx(c); }
};
struct DContextFree {
    void operator()(ZSTD_DCtx *d) const { ZSTD_freeDCtx(d); }
};

// One context per thread: making one costs more than compressing a tile.
ZSTD_CCtx *compressContext()
{
    thread_local std::unique_ptr<ZSTD_CCtx, CContextFree> context(ZSTD_createCCtx());
    return context.get();
}

ZSTD_DCtx *decompressContext()
{
    thread_local std::unique_ptr<ZSTD_DCtx, DContextFree> context(ZSTD_createDCtx());
    return context.get();
}

} // namespace

QByteArray compressTile(const unsigned char *bytes, int size)
{
    ZSTD_CCtx *context = compressContext();
    if (!context)
        return {};
    thread_local std::vector<unsigned char> scratch;
    scratch.resize(size_t(size));
    // Through a plain pointer: the loop would otherwise look the thread's buffer up at every byte.
    unsigned char *deltas = scratch.data();
    for (int i = 0; i < size; ++i)
        deltas[i] = i < kPixel ? bytes[i] : (unsigned char)(bytes[i] - bytes[i - kPixel]);
    const int worthIt = size - size / 8;
    QByteArray packed(qsizetype(ZSTD_compressBound(size_t(size))), Qt::Uninitialized);
    const size_t n =
        ZSTD_compressCCtx(context, packed.data(), size_t(packed.size()), deltas, size_t(size), kLevel);
    if (ZSTD_isError(n) || n >= size_t(worthIt))
        return {};
    packed.resize(qsizetype(n));
    packed.squeeze();
    return packed;
}

bool decompressTile(const QByteArray &packed, unsigned char *out, int rawSize)
{
    ZSTD_DCtx *context = decompressContext();
    if (!context)
        return false;
    const size_t n = ZSTD_decompressDCtx(context, out, size_t(rawSize), packed.constData(), size_t(packed.size()));
    if (ZSTD_isError(n) || n != size_t(rawSize))
        return false;
    for (int i = kPixel; i < rawSize; ++i)
        out[i] = (unsigned char)(out[i] + out[i - kPixel]);
    return true;
}

} // namespace lumetra
