#pragma once
// A fast 64-bit hash of a tile's bytes. It only finds candidates: equal tiles are confirmed by
// comparing their bytes, so a collision costs a compare, never a wrong picture.

#include <cstddef>
#include <cstdint>

namespace lumetra {

std::uint64_t tileHash(const unsigned char *bytes, std::size_t size);

} // namespace lumetra
