// BitArray: a set of small non-negative integers; bit 0 is the most significant bit of
// byte 0.
#pragma once

#include <cstdint>
#include <memory>

namespace lm {

struct BitArray {
    std::uint32_t bitCount = 0;
    std::unique_ptr<std::uint8_t[]> bytes;
};

BitArray* bitArrayCreate(std::uint32_t n);               // nullptr when allocation fails
void bitArrayFree(BitArray* set);                        // nullptr: nothing happens
void bitArraySet(BitArray* set, std::uint32_t b);        // ignored for b >= n or no set

// 0 for b >= n or no set. Inline: the transformation driver tests several code lists on
// every conversion.
inline int bitArrayTest(const BitArray* set, std::uint32_t b)
{
    if (set == nullptr || b >= set->bitCount)
        return 0;
    return (set->bytes[b / 8] & (0x80u >> (b % 8))) != 0 ? 1 : 0;
}

struct BitArrayDeleter {
    void operator()(BitArray* set) const { bitArrayFree(set); }
};
using BitArrayPtr = std::unique_ptr<BitArray, BitArrayDeleter>;

}  // namespace lm
