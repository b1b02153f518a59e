/*
 * Moves pixels between images and the packed byte arrays the kernels work on: copyPixels fills a
 * buffer from freshBuffer for a kernel to change, and adoptPixels wraps the finished bytes as an
 * image without another copy.
 */
#include "render/filters/fresh_buffer.h"

#include "render/filters/pixel_rows.h"
#include "support/pixel_memory.h"

#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace lumetra::filters {

QByteArray freshBuffer(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    adviseHugePages(bytes.data(), size_t(size));
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    // Only whole pages inside the buffer; an older kernel refuses the advice and nothing changes.
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    // The start is rounded up and the end down to a page: with 4096-byte pages, 5000 to 20000
    // becomes 8192 to 16384.
    const auto begin = (reinterpret_cast<uintptr_t>(bytes.data()) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<uintptr_t>(bytes.data()) + static_cast<uintptr_t>(size)) & ~(page - 1);
    if (end > begin + 64 * page)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
    return bytes;
}

QByteArray copyPixels(const Image &image)
{
    const int width = image.width(), height = image.height();
    const qsizetype row = static_cast<qsizetype>(width) * 4;
    QByteArray bytes = freshBuffer(row * height);
    // Taken once, before the rows are shared out; each thread then writes only its own rows.
    char *to = bytes.data();
    const uchar *from = image.constBits();
    // Source rows may be padded, so they advance by stride while the packed copy advances by row.
    const qsizetype stride = image.bytesPerLine();
    parallelRows(width, height, [=](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            std::memcpy(to + row * y, from + stride * y, static_cast<size_t>(row));
    });
    return bytes;
}

Image adoptPixels(QByteArray bytes, int width, int height)
{
    if (width <= 0 || height <= 0 || bytes.size() != static_cast<qsizetype>(width) * height * 4)
        return {};
    // The array moves to the heap because the image outlives this call; QImage runs the cleanup
    // function when the last copy sharing the pixels goes.
    auto *owner = new QByteArray(std::move(bytes));
    const QImage pixels(reinterpret_cast<const uchar *>(owner->constData()), width, height, width * 4, Image::kFormat,
                        [](void *info) { delete static_cast<QByteArray *>(info); }, owner);
    return Image(pixels);
}

} // namespace lumetra::filters
