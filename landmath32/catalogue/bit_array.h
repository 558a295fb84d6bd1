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
int bitArrayTest(const BitArray* set, std::uint32_t b);  // 0 for b >= n or no set

struct BitArrayDeleter {
    void operator()(BitArray* set) const { bitArrayFree(set); }
};
using BitArrayPtr = std::unique_ptr<BitArray, BitArrayDeleter>;

}  // namespace lm
