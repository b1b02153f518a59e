#include "support/pixel_memory.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace lumetra {

namespace {

using Clock = std::chrono::steady_clock;

// Smaller images come from the ordinary allocator, which already reuses them cheaply; from this
// size on, rounding to whole huge pages adds at most half a block to a picture that may live long.
constexpr std::size_t kPoolFrom = std::size_t(4) << 20;
// Working memory lives only for one operation, so rounding costs nothing lasting: pooled from here.
constexpr std::size_t kScratchPoolFrom = std::size_t(256) << 10;
// Huge-page size: pooled blocks are rounded up to it, so nearby sizes share blocks.
constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr auto kIdleLife = std::chrono::seconds(4);

std::size_t keepLimit()
{
    // Enough for the few full-size buffers of one big operation, never more than an eighth of RAM.
    std::size_t limit = std::size_t(1) << 30;
#if defined(__linux__)
    const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
    if (pages > 0 && page > 0)
        limit = std::min(limit, std::size_t(pages) / 8 * std::size_t(page));
#endif
    return limit;
}

void *systemBlock(std::size_t size)
{
    void *p = std::aligned_alloc(kHugePage, size);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // One fault per 2 MB instead of per 4 KB; a kernel without huge pages ignores the advice.
    if (p)
        madvise(p, size, MADV_HUGEPAGE);
#endif
    return p;
}

struct Kept {
    void *data;
    std::size_t size;
    Clock::time_point since;
};

class Pool {
public:
    void *take(std::size_t size)
    {
        {
            std::lock_guard lock(m_mutex);
            // The most recently kept block of the size: its pages are the likeliest to be warm.
            for (auto it = m_kept.rbegin(); it != m_kept.rend(); ++it)
                if (it->size == size) {
                    void *data = it->data;
                    m_total -= size;
                    m_kept.erase(std::next(it).base());
                    return data;
                }
        }
        if (void *p = systemBlock(size))
            return p;
        releaseAll(); // kept blocks of other sizes may be what stands in the way
        if (void *p = systemBlock(size))
            return p;
        throw std::bad_alloc();
    }

    void give(void *data, std::size_t size) noexcept
    {
        std::vector<void *> drop;
        {
            std::lock_guard lock(m_mutex);
            try {
                m_kept.push_back({data, size, Clock::now()});
                m_total += size;
                while (m_total > m_limit) {
                    drop.push_back(m_kept.front().data);
                    m_total -= m_kept.front().size;
                    m_kept.erase(m_kept.begin());
                }
                startJanitor();
            } catch (...) { // no memory to keep it or to start the janitor: let it go
                if (!m_kept.empty() && m_kept.back().data == data) {
                    m_total -= size;
                    m_kept.pop_back();
                }
                if (std::find(drop.begin(), drop.end(), data) == drop.end())
                    std::free(data);
            }
        }
        m_wake.notify_one();
        for (void *p : drop)
            std::free(p);
    }

    void releaseAll()
    {
        std::vector<Kept> drop;
        {
            std::lock_guard lock(m_mutex);
            drop.swap(m_kept);
            m_total = 0;
        }
        for (const Kept &k : drop)
            std::free(k.data);
    }

    std::size_t idle()
    {
        std::lock_guard lock(m_mutex);
        return m_total;
    }

private:
    // One thread, started with the first kept block, returns blocks idle for kIdleLife. It is
    // detached and the pool is never destroyed, so neither outlives the other at exit.
    void startJanitor()
    {
        if (m_janitor)
            return;
        std::thread([this] {
            std::unique_lock lock(m_mutex);
            for (;;) {
                if (m_kept.empty()) {
                    m_wake.wait(lock);
                    continue;
                }
                const Clock::time_point due = m_kept.front().since + kIdleLife;
                if (Clock::now() < due) {
                    m_wake.wait_until(lock, due);
                    continue;
                }
                std::vector<void *> drop;
                while (!m_kept.empty() && m_kept.front().since + kIdleLife <= Clock::now()) {
                    drop.push_back(m_kept.front().data);
                    m_total -= m_kept.front().size;
                    m_kept.erase(m_kept.begin());
                }
                lock.unlock();
                for (void *p : drop)
                    std::free(p);
                lock.lock();
            }
        }).detach();
        m_janitor = true;
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<Kept> m_kept; // oldest first
    std::size_t m_total = 0;
    const std::size_t m_limit = keepLimit();
    bool m_janitor = false;
};

Pool &pool()
{
    static Pool *const instance = new Pool; // never destroyed: blocks may come back during exit
    return *instance;
}

std::size_t roundedSize(std::size_t bytes, std::size_t poolFrom)
{
    if (bytes < poolFrom)
        return bytes;
    if (bytes > std::numeric_limits<std::size_t>::max() - kHugePage)
        throw std::bad_alloc();
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

// size as roundedSize(…, poolFrom) gave it; given back with the same two values.
void *takeBlock(std::size_t size, std::size_t poolFrom)
{
    if (size == 0)
        size = 1;
    if (size >= poolFrom)
        return pool().take(size);
    return ::operator new(std::max<std::size_t>(size, 1), std::align_val_t(64));
}

void giveBlock(void *data, std::size_t size, std::size_t poolFrom) noexcept
{
    if (size == 0)
        size = 1;
    if (!data)
        return;
    if (size >= poolFrom)
        pool().give(data, size);
    else
        ::operator delete(data, std::align_val_t(64));
}

struct ImageBlock {
    void *data;
    std::size_t size;
    std::size_t poolFrom; // given back with the threshold it was taken with
};

} // namespace

PixelMemory::PixelMemory(std::size_t bytes) : m_size(roundedSize(bytes, kScratchPoolFrom))
{
    m_data = takeBlock(m_size, kScratchPoolFrom);
}

PixelMemory::~PixelMemory() { giveBlock(m_data, m_size, kScratchPoolFrom); }

PixelMemory::PixelMemory(PixelMemory &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0))
{
}

PixelMemory &PixelMemory::operator=(PixelMemory &&other) noexcept
{
    if (this != &other) {
        giveBlock(m_data, m_size, kScratchPoolFrom);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

namespace {

// Screen-sized pictures are pooled from here: a viewer makes one per picture shown.
constexpr std::size_t kScreenPoolFrom = std::size_t(1) << 20;

QImage pooledImageFrom(int width, int height, QImage::Format format, std::size_t poolFrom)
{
    const int depth = format == QImage::Format_Invalid ? 0 : int(QImage::toPixelFormat(format).bitsPerPixel());
    if (width <= 0 || height <= 0 || depth <= 0)
        return {};
    // Rows padded to 32 bits, as QImage lays out its own buffers.
    const qint64 stride = (qint64(width) * depth + 31) / 32 * 4;
    if (stride > std::numeric_limits<int>::max() || stride * height > std::numeric_limits<qsizetype>::max() / 2)
        return {};
    auto *block = new ImageBlock{nullptr, roundedSize(std::size_t(stride) * std::size_t(height), poolFrom), poolFrom};
    try {
        block->data = takeBlock(block->size, poolFrom);
    } catch (...) {
        delete block;
        throw;
    }
    QImage image(static_cast<uchar *>(block->data), width, height, qsizetype(stride), format,
                 [](void *info) {
                     auto *b = static_cast<ImageBlock *>(info);
                     giveBlock(b->data, b->size, b->poolFrom);
                     delete b;
                 },
                 block);
    if (image.isNull()) { // refused by QImage: its clean-up never runs
        giveBlock(block->data, block->size, poolFrom);
        delete block;
    }
    return image;
}

} // namespace

QImage pooledImage(int width, int height, QImage::Format format)
{
    return pooledImageFrom(width, height, format, kPoolFrom);
}

QImage pooledScreenImage(int width, int height, QImage::Format format)
{
    return pooledImageFrom(width, height, format, kScreenPoolFrom);
}

void *takePixelBlock(std::size_t bytes) { return takeBlock(roundedSize(bytes, kPoolFrom), kPoolFrom); }

void givePixelBlock(void *data, std::size_t bytes) noexcept
{
    if (bytes >= kPoolFrom)
        bytes = (bytes + kHugePage - 1) / kHugePage * kHugePage; // as roundedSize did when it was taken
    giveBlock(data, bytes, kPoolFrom);
}

void adviseHugePages(void *data, std::size_t size)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (size < kHugePage * 2)
        return;
    // Only the whole huge pages inside the buffer: advice must start on a page boundary.
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kHugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

void releaseIdlePixelMemory() { pool().releaseAll(); }

std::size_t idlePixelMemory() { return pool().idle(); }

} // namespace lumetra
