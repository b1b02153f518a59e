#include "render/mask_trace.h"

#include <array>
#include <cstring>

namespace lumetra {

namespace {

// Directions in clockwise order on screen (y downwards).
enum Dir : int { right = 0, down = 1, left = 2, up = 3 };

class Tracer {
public:
    Tracer(const FillMask &mask, int width, int height)
        : m_stride(qsizetype(width) + 1), m_vertices(size_t(m_stride * (qsizetype(height) + 1)), 0)
    {
        m_step = {1, m_stride, -1, -m_stride};
        // Vertex (vx, vy) has index vy × stride + vx; its pixels are the four around it, outside the
        // image counting as outside. Rows of branch-free byte arithmetic, which the compiler vectorises.
        const std::vector<std::uint8_t> outside(size_t(width) + 2, 0);
        std::vector<std::uint8_t> above(size_t(width) + 2, 0), below(size_t(width) + 2, 0);
        for (qsizetype vy = 0; vy <= height; ++vy) {
            // Pixel rows vy − 1 and vy with one outside pixel at each end.
            std::swap(above, below);
            if (vy < height)
                std::memcpy(below.data() + 1, mask.data() + size_t(vy) * size_t(width), size_t(width));
            else
                below = outside;
            std::uint8_t *out = m_vertices.data() + vy * m_stride;
            for (qsizetype vx = 0; vx <= width; ++vx) {
                const std::uint8_t bits = bitsFrom(above[size_t(vx)], above[size_t(vx) + 1], below[size_t(vx)],
                                                   below[size_t(vx) + 1]);
                out[vx] = std::uint8_t(bits << 4 | bits);
            }
        }
    }

    QPainterPath run()
    {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        const qsizetype count = qsizetype(m_vertices.size());
        for (qsizetype v = 0; v < count; ++v)
            while (const std::uint8_t bits = m_vertices[size_t(v)] & 0x0F)
                traceLoop(path, v, firstBit(bits));
        return path;
    }

private:
    // Edges leaving a vertex, with the inside pixel on the right of the direction of travel;
    // a, b above (left, right), c, d below.
    static std::uint8_t bitsFrom(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d)
    {
        a = a != 0;
        b = b != 0;
        c = c != 0;
        d = d != 0;
        return std::uint8_t((d & !b) << right | (c & !d) << down | (a & !c) << left | (b & !a) << up);
    }

    static int firstBit(std::uint8_t bits)
    {
        for (int d = 0; d < 4; ++d)
            if (bits & (1 << d))
                return d;
        return 0;
    }

    // Where two inside pixels touch only at this corner, turn right to stay on the same pixel:
    // the pairing of incoming to outgoing edges is then fixed, so every loop closes on its first edge.
    static int nextDir(std::uint8_t bits, int incoming)
    {
        if (bits == ((1 << right) | (1 << left)) || bits == ((1 << down) | (1 << up)))
            return (incoming + 1) % 4;
        return firstBit(bits);
    }

    void traceLoop(QPainterPath &path, qsizetype v, int dir)
    {
        path.moveTo(double(v % m_stride), double(v / m_stride));
        for (;;) {
            m_vertices[size_t(v)] &= std::uint8_t(~(1 << dir));
            v += m_step[dir];
            const std::uint8_t cell = m_vertices[size_t(v)];
            const int turn = nextDir(cell >> 4, dir);
            if (turn != dir)
                path.lineTo(double(v % m_stride), double(v / m_stride)); // straight stretches need no point
            if (!(cell & (1 << turn)))
                break; // back on the loop's first edge
            dir = turn;
        }
        path.closeSubpath();
    }

    qsizetype m_stride;
    // Per vertex: its outgoing edges (high four bits) and those not yet traced (low four bits).
    std::vector<std::uint8_t> m_vertices;
    std::array<qsizetype, 4> m_step{};
};

} // namespace

QPainterPath traceMask(const FillMask &mask, int width, int height)
{
    if (width <= 0 || height <= 0 || mask.size() < size_t(width) * size_t(height))
        return {};
    return Tracer(mask, width, height).run();
}

} // namespace lumetra
