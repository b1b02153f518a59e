#pragma once
// Big pixel buffers, kept a few seconds after use and handed out again for the same size.
//
// On the machines we run on, the first touch of a fresh page costs more than the pixel work done
// on it: a fresh 48 MB buffer takes far longer to fault in than to fill. Blocks from 4 MB up are
// therefore asked for in huge pages and, once given back, kept for the next request of the same
// rounded size. Blocks idle for a few seconds are returned to the system, and the pool never keeps
// more than a bounded total, so a burst of big pictures does not stay resident.

#include <QImage>

#include <cstddef>
#include <new>

namespace lumetra {

// Working memory for one operation: a block of at least size() uninitialised bytes, aligned for any
// pixel type, going back to the pool when destroyed (pooled from 256 KB). Throws std::bad_alloc when
// the memory cannot be had.
class PixelMemory {
public:
    PixelMemory() = default;
    explicit PixelMemory(std::size_t bytes);
    ~PixelMemory();
    PixelMemory(PixelMemory &&other) noexcept;
    PixelMemory &operator=(PixelMemory &&other) noexcept;
    PixelMemory(const PixelMemory &) = delete;
    PixelMemory &operator=(const PixelMemory &) = delete;

    void *data() const { return m_data; }
    std::size_t size() const { return m_size; }

private:
    void *m_data = nullptr;
    std::size_t m_size = 0;
};

// The pool's allocation behind PixelMemory, for containers: blocks from 4 MB up are pooled, smaller
// ones come from the ordinary allocator. A block goes back with the size it was taken with.
void *takePixelBlock(std::size_t bytes);
void givePixelBlock(void *data, std::size_t bytes) noexcept;

// An allocator for pixel-sized containers (a fill mask), so that they reuse pooled memory.
template <class T>
struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U> &) noexcept
    {
    }
    T *allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T *>(takePixelBlock(n * sizeof(T)));
    }
    void deallocate(T *p, std::size_t n) noexcept { givePixelBlock(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PixelAllocator<U> &) const noexcept
    {
        return true;
    }
};

// An uninitialised image whose pixels come from the pool and go back to it when its last copy is
// gone. Null for an empty size or one QImage cannot hold; throws std::bad_alloc without memory.
QImage pooledImage(int width, int height, QImage::Format format);

// The same for the pictures a viewer makes at about the screen's size, one per picture shown: pooled
// from 1 MB, so that each reuses the memory of one gone before instead of faulting in fresh pages.
QImage pooledScreenImage(int width, int height, QImage::Format format);

// Asks for huge pages under the not yet touched buffer [data, data + size) that another allocator
// made (a QByteArray's), so that its first touch faults once per 2 MB. Does nothing for small
// buffers or where the system has no such advice.
void adviseHugePages(void *data, std::size_t size);

// Gives every kept block back to the system now.
void releaseIdlePixelMemory();

// Bytes the pool keeps for reuse at this moment (for tests and benchmarks).
std::size_t idlePixelMemory();

} // namespace lumetra
