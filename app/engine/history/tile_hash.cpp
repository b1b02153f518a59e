/*
 * Turns a tile's bytes into a 64-bit value in three stages: 32-byte blocks feed four running sums,
 * these fold into one value together with the size, and leftover bytes are mixed in before a final
 * scramble.
 */
#include "history/tile_hash.h"

#include <cstring>

namespace lumetra {

namespace {

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ULL;

std::uint64_t rotl(std::uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }

std::uint64_t load64(const unsigned char *p)
{
    // Copied rather than cast, since p may not be aligned for a 64-bit read. The word takes the
    // machine's byte order, and so does the hash.
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::uint64_t lane(std::uint64_t acc, std::uint64_t word) { return rotl(acc + word * kPrime2, 31) * kPrime1; }

// Spreads every input bit over the whole result.
std::uint64_t avalanche(std::uint64_t h)
{
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime3;
    h ^= h >> 32;
    return h;
}

} // namespace

std::uint64_t tileHash(const unsigned char *p, std::size_t size)
{
    // Four independent lanes keep the multiplier busy on every cycle.
    std::uint64_t a = kPrime1 + kPrime2, b = kPrime2, c = 0, d = 0 - kPrime1;
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        a = lane(a, load64(p + i));
        b = lane(b, load64(p + i + 8));
        c = lane(c, load64(p + i + 16));
        d = lane(d, load64(p + i + 24));
    }
    std::uint64_t h = rotl(a, 1) + rotl(b, 7) + rotl(c, 12) + rotl(d, 18) + size;
    // A full 64x64 tile is 16384 bytes, exactly 512 blocks, and skips both tail loops. A 5x1 edge
    // tile has 20 bytes: two words here, then four single bytes.
    for (; i + 8 <= size; i += 8)
        h = rotl(h ^ lane(0, load64(p + i)), 27) * kPrime1 + kPrime3;
    for (; i < size; ++i)
        h = rotl(h ^ (p[i] * kPrime3), 11) * kPrime1;
    return avalanche(h);
}

} // namespace lumetra
