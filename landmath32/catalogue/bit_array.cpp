#include "catalogue/bit_array.h"

#include <new>

namespace lm {

BitArray* bitArrayCreate(std::uint32_t n)
{
    auto* set = new (std::nothrow) BitArray;
    if (set == nullptr)
        return nullptr;
    const std::uint32_t byteCount = n == 0 ? 1 : (n - 1) / 8 + 1;
    set->bytes.reset(new (std::nothrow) std::uint8_t[byteCount]());
    if (!set->bytes) {
        delete set;
        return nullptr;
    }
    set->bitCount = n;
    return set;
}

void bitArrayFree(BitArray* set) { delete set; }

void bitArraySet(BitArray* set, std::uint32_t b)
{
    if (set == nullptr || b >= set->bitCount)
        return;
    set->bytes[b / 8] |= static_cast<std::uint8_t>(0x80u >> (b % 8));
}

}  // namespace lm
