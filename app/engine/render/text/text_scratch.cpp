/*
 * Hands out zeroed images over per-thread buffers, one per use, which grow to the largest request
 * and do not shrink.
 */
#include "render/text/text_scratch.h"

#include <array>
#include <cstring>
#include <new>
#include <vector>

namespace lumetra {

QImage textScratch(TextScratch use, QSize size, QImage::Format format)
{
    // The last enumerator sizes this array, so tinted must stay last.
    thread_local std::array<std::vector<uchar>, size_t(TextScratch::tinted) + 1> memory;
    if (size.isEmpty())
        return {};
    const int depth = QImage::toPixelFormat(format).bitsPerPixel() / 8;
    // Rows round up to four bytes: 5 one-byte pixels take 8.
    const qsizetype bytesPerLine = (qsizetype(size.width()) * depth + 3) / 4 * 4;
    const qsizetype bytes = bytesPerLine * size.height();
    std::vector<uchar> &kept = memory[size_t(use)];
    try {
        if (qsizetype(kept.size()) < bytes)
            kept.resize(size_t(bytes));
    } catch (const std::bad_alloc &) {
        return {};
    }
    std::memset(kept.data(), 0, size_t(bytes));
    return QImage(kept.data(), size.width(), size.height(), bytesPerLine, format);
}

} // namespace lumetra
