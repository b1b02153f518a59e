#include "render/mask_trace.h"

#include <array>

namespace lumetra {

namespace {

// Directions in clockwise order on screen (y downwards).
enum Dir : int { right = 0, down = 1, left = 2, up = 3 };
constexpr std::array<int, 4> kDx{1, 0, -1, 0};
constexpr std::array<int, 4> kDy{0, 1, 0, -1};

class Tracer {
public:
    Tracer(const FillMask &mask, int width, int height) : m_mask(mask), m_w(width), m_h(height) {}

    QPainterPath run()
    {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        const int vw = m_w + 1;
        m_pending.assign(size_t(vw) * size_t(m_h + 1), 0);
        for (int vy = 0; vy <= m_h; ++vy)
            for (int vx = 0; vx <= m_w; ++vx)
                m_pending[size_t(vy) * vw + vx] = outgoing(vx, vy);
        for (int vy = 0; vy <= m_h; ++vy)
            for (int vx = 0; vx <= m_w; ++vx)
                while (const std::uint8_t bits = m_pending[size_t(vy) * vw + vx])
                    traceLoop(path, vx, vy, firstBit(bits));
        return path;
    }

private:
    bool inside(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < m_w && y < m_h && m_mask[size_t(y) * size_t(m_w) + size_t(x)];
    }

    // Edges leaving vertex (vx, vy), with the inside pixel on the right of the direction of travel.
    std::uint8_t outgoing(int vx, int vy) const
    {
        const bool a = inside(vx - 1, vy - 1), b = inside(vx, vy - 1);
        const bool c = inside(vx - 1, vy), d = inside(vx, vy);
        std::uint8_t bits = 0;
        if (d && !b)
            bits |= 1 << right;
        if (c && !d)
            bits |= 1 << down;
        if (a && !c)
            bits |= 1 << left;
        if (b && !a)
            bits |= 1 << up;
        return bits;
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

    void traceLoop(QPainterPath &path, int vx, int vy, int dir)
    {
        const int vw = m_w + 1;
        path.moveTo(vx, vy);
        int x = vx, y = vy;
        for (;;) {
            m_pending[size_t(y) * vw + x] &= std::uint8_t(~(1 << dir));
            x += kDx[dir];
            y += kDy[dir];
            const int turn = nextDir(outgoing(x, y), dir);
            if (turn != dir)
                path.lineTo(x, y); // a corner; straight stretches need no point
            if (!(m_pending[size_t(y) * vw + x] & (1 << turn)))
                break; // back on the loop's first edge
            dir = turn;
        }
        path.closeSubpath();
    }

    const FillMask &m_mask;
    int m_w, m_h;
    std::vector<std::uint8_t> m_pending; // per vertex: outgoing edges not yet traced
};

} // namespace

QPainterPath traceMask(const FillMask &mask, int width, int height)
{
    if (width <= 0 || height <= 0 || mask.size() < size_t(width) * size_t(height))
        return {};
    return Tracer(mask, width, height).run();
}

} // namespace lumetra
