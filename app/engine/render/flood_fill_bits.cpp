#include "render/flood_fill_bits.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumetra {

namespace {

// The runs of set bits in m that hold a bit of seeds (seeds ⊆ m), within one word.
inline std::uint64_t runsHolding(std::uint64_t m, std::uint64_t seeds)
{
    // Upwards: a seed's carry runs through the rest of its run. A further seed in the same run
    // stops the carry where it sits and is left out here; the downward fill below holds it.
    const std::uint64_t up = ((m + seeds) ^ m) & m;
    // Downwards: reach doubles at each step (1, 2, 4 … 32 bits).
    std::uint64_t down = seeds, open = m;
    down |= open & (down >> 1);
    open &= open >> 1;
    down |= open & (down >> 2);
    open &= open >> 2;
    down |= open & (down >> 4);
    open &= open >> 4;
    down |= open & (down >> 8);
    open &= open >> 8;
    down |= open & (down >> 16);
    open &= open >> 16;
    down |= open & (down >> 32);
    return up | down;
}

// Which of the n (≤ 64) pixels at p are within threshold of seed: bit i for pixel i.
std::uint64_t similarBits(const std::uint8_t *p, int n, std::uint32_t seed, int threshold)
{
    std::uint64_t bits = 0;
    int i = 0;
#if defined(__SSE2__)
    const __m128i seeds = _mm_set1_epi32(int(seed));
    if (threshold == 0) {
        for (; i + 4 <= n; i += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i * 4));
            const int same = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(v, seeds)));
            bits |= std::uint64_t(same) << i;
        }
    } else {
        const __m128i lowBytes = _mm_set1_epi16(0xFF), ones = _mm_set1_epi16(1);
        const __m128i limit = _mm_set1_epi32(threshold + 1);
        for (; i + 4 <= n; i += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i * 4));
            const __m128i diff = _mm_or_si128(_mm_subs_epu8(v, seeds), _mm_subs_epu8(seeds, v));
            const __m128i pairs = _mm_add_epi16(_mm_and_si128(diff, lowBytes), _mm_srli_epi16(diff, 8));
            const __m128i sums = _mm_madd_epi16(pairs, ones); // the four bytes of each pixel
            const int near = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmplt_epi32(sums, limit)));
            bits |= std::uint64_t(near) << i;
        }
    }
#endif
    std::uint8_t s[4];
    std::memcpy(s, &seed, 4);
    for (; i < n; ++i) {
        const std::uint8_t *q = p + i * 4;
        const int d = std::abs(q[0] - s[0]) + std::abs(q[1] - s[1]) + std::abs(q[2] - s[2]) + std::abs(q[3] - s[3]);
        bits |= std::uint64_t(d <= threshold) << i;
    }
    return bits;
}

// The growth's working state: which pixels are similar, worked out a word at a time when first
// needed, and the rows waiting to be looked at again with the words where a neighbour changed.
class Grower {
public:
    Grower(const std::uint8_t *pixels, int width, int height, int words, int threshold, std::uint64_t *filled)
        : m_pixels(pixels), m_width(width), m_height(height), m_words(words), m_threshold(threshold),
          m_filled(filled), m_scratch(std::size_t(width > 0 ? height : 0) * std::size_t(words) * 9),
          m_pending(std::size_t(height), {1, 0})
    {
        const std::size_t count = std::size_t(height) * std::size_t(words);
        m_similar = static_cast<std::uint64_t *>(m_scratch.data());
        m_known = reinterpret_cast<std::uint8_t *>(m_similar + count);
        std::memset(m_known, 0, count);
    }

    // Grows from (sx, sy); gives the rows filled.
    std::pair<int, int> grow(int sx, int sy)
    {
        std::memcpy(&m_seed, m_pixels + (std::size_t(sy) * std::size_t(m_width) + std::size_t(sx)) * 4, 4);
        const int k = sx / 64;
        const std::uint64_t bit = std::uint64_t(1) << (sx % 64);
        if (!(similar(sy, k) & bit))
            return {0, -1};
        fillRow(sy, k, k, [&](int) { return bit; });
        for (std::size_t next = 0; next < m_queue.size(); ++next) {
            if (next > 4096 && next * 2 > m_queue.size()) { // drop the rows already taken
                m_queue.erase(m_queue.begin(), m_queue.begin() + std::ptrdiff_t(next));
                next = 0;
            }
            const int y = m_queue[next];
            const auto [k0, k1] = std::exchange(m_pending[std::size_t(y)], {1, 0});
            const std::uint64_t *above = y > 0 ? rowOf(y - 1) : nullptr;
            const std::uint64_t *below = y + 1 < m_height ? rowOf(y + 1) : nullptr;
            const std::uint64_t *own = rowOf(y);
            fillRow(y, k0, k1, [&](int w) {
                const std::uint64_t reach = ((above ? above[w] : 0) | (below ? below[w] : 0)) & ~own[w];
                return reach ? reach & similar(y, w) : 0;
            });
        }
        return {m_first, m_last};
    }

private:
    std::uint64_t *rowOf(int y) const { return m_filled + std::size_t(y) * std::size_t(m_words); }

    std::uint64_t similar(int y, int w)
    {
        const std::size_t i = std::size_t(y) * std::size_t(m_words) + std::size_t(w);
        if (!m_known[i]) {
            const int x = w * 64;
            m_similar[i] = similarBits(m_pixels + (std::size_t(y) * std::size_t(m_width) + std::size_t(x)) * 4,
                                       std::min(64, m_width - x), m_seed, m_threshold);
            m_known[i] = 1;
        }
        return m_similar[i];
    }

    // Fills the runs of row y that hold seedsAt(w) for the words w in [k0, k1], with the parts of
    // those runs that reach into other words, and asks the rows above and below to look again where
    // the row changed. Filled pixels always make up whole runs of similar pixels.
    template <typename Seeds>
    void fillRow(int y, int k0, int k1, Seeds seedsAt)
    {
        std::uint64_t *f = rowOf(y);
        int c0 = INT_MAX, c1 = -1;
        bool carry = false; // the run at the top of the last word goes on into this one
        for (int w = k0; w < m_words && (w <= k1 || carry); ++w) {
            const std::uint64_t seeds = (w <= k1 ? seedsAt(w) : 0) | std::uint64_t(carry);
            carry = false;
            if (!seeds)
                continue;
            const std::uint64_t gained = runsHolding(similar(y, w), seeds) & ~f[w];
            if (!gained)
                continue;
            f[w] |= gained;
            c0 = std::min(c0, w);
            c1 = std::max(c1, w);
            carry = (gained >> 63) && w + 1 < m_words && !(f[w + 1] & 1) && (similar(y, w + 1) & 1);
        }
        if (c1 < 0)
            return;
        // Runs that reached the bottom of a word go on into the word before.
        for (int w = c1; w > 0 && w >= c0; --w)
            if ((f[w] & 1) && !(f[w - 1] >> 63) && (similar(y, w - 1) >> 63)) {
                f[w - 1] |= runsHolding(similar(y, w - 1), std::uint64_t(1) << 63);
                c0 = std::min(c0, w - 1);
            }
        m_first = std::min(m_first, y);
        m_last = std::max(m_last, y);
        lookAgain(y - 1, c0, c1);
        lookAgain(y + 1, c0, c1);
    }

    void lookAgain(int y, int k0, int k1)
    {
        if (y < 0 || y >= m_height)
            return;
        auto &range = m_pending[std::size_t(y)];
        if (range.first > range.second) {
            range = {k0, k1};
            m_queue.push_back(y);
        } else {
            range = {std::min(range.first, k0), std::max(range.second, k1)};
        }
    }

    const std::uint8_t *m_pixels;
    const int m_width, m_height, m_words, m_threshold;
    std::uint64_t *const m_filled;
    std::uint32_t m_seed = 0;
    PixelMemory m_scratch; // m_similar, then m_known: released when the growth ends
    std::uint64_t *m_similar = nullptr;
    std::uint8_t *m_known = nullptr;
    // First in, first out: rows are taken along the region's growing edge, where they are in cache.
    std::vector<int> m_queue;
    std::vector<std::pair<int, int>> m_pending; // per row: the words to look at again (none: first > second)
    int m_first = INT_MAX, m_last = -1;
};

} // namespace

FloodBits::FloodBits(const std::uint8_t *pixels, int width, int height, int sx, int sy, int threshold)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_words((m_width + 63) / 64),
      m_memory(std::size_t(m_height) * std::size_t(m_words) * sizeof(std::uint64_t))
{
    m_filled = static_cast<std::uint64_t *>(m_memory.data());
    std::memset(m_filled, 0, std::size_t(m_height) * std::size_t(m_words) * sizeof(std::uint64_t));
    if (sx < 0 || sy < 0 || sx >= m_width || sy >= m_height || threshold < 0)
        return;
    // No two pixels differ by more than 4 × 255: a larger threshold lets everything in.
    Grower grower(pixels, m_width, m_height, m_words, std::min(threshold, 4 * 255), m_filled);
    const auto [first, last] = grower.grow(sx, sy);
    if (first <= last) {
        m_first = first;
        m_last = last;
    }
}

void FloodBits::writeBytes(std::uint8_t *out) const
{
    // Eight bits to eight bytes of 0 or 1, by table.
    static const auto spread = [] {
        std::array<std::uint64_t, 256> table{};
        for (int b = 0; b < 256; ++b)
            for (int i = 0; i < 8; ++i)
                if (b >> i & 1)
                    table[std::size_t(b)] |= std::uint64_t(1) << (8 * i);
        return table;
    }();
    const std::size_t w = std::size_t(m_width);
    for (int y = m_first; y <= m_last; ++y) {
        const std::uint64_t *bits = row(y);
        std::uint8_t *line = out + std::size_t(y) * w;
        for (int k = 0; k < m_words; ++k) {
            if (!bits[k])
                continue;
            for (int j = 0; j < 8; ++j) {
                const std::uint8_t eight = std::uint8_t(bits[k] >> (8 * j));
                const std::size_t x = std::size_t(k) * 64 + std::size_t(j) * 8;
                if (!eight || x >= w)
                    continue;
                std::memcpy(line + x, &spread[eight], std::min<std::size_t>(8, w - x));
            }
        }
    }
}

} // namespace lumetra
