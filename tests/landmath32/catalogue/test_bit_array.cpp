/*
 * Checks the two lowest layers under the catalogue reader: the bit set, whose bits count from the
 * top of each byte and which ignores numbers outside its size, and the functions that take
 * little-endian values out of a raw record.
 */
#include "catalogue/bit_array.h"
#include "catalogue/fields.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(BitArray, BitZeroIsTheMostSignificantBitOfByteZero)
{
    lm::BitArrayPtr set(lm::bitArrayCreate(17));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->bitCount, 17u);
    for (std::uint32_t b = 0; b < 17; ++b)
        EXPECT_EQ(lm::bitArrayTest(set.get(), b), 0) << "bit " << b << " starts clear";
    // Bit b is in byte b / 8 under the mask 0x80 >> (b % 8), so 0, 8 and 16 each fill the top bit
    // of a byte.
    lm::bitArraySet(set.get(), 0);
    lm::bitArraySet(set.get(), 8);
    lm::bitArraySet(set.get(), 16);
    EXPECT_EQ(set->bytes[0], 0x80);
    EXPECT_EQ(set->bytes[1], 0x80) << "bit 8 is the most significant bit of the second byte";
    EXPECT_EQ(set->bytes[2], 0x80);
    EXPECT_EQ(lm::bitArrayTest(set.get(), 8), 1);
    EXPECT_EQ(lm::bitArrayTest(set.get(), 9), 0);
    lm::bitArraySet(set.get(), 17);   // outside: ignored
    lm::bitArraySet(set.get(), 1000);
    EXPECT_EQ(lm::bitArrayTest(set.get(), 17), 0);
    EXPECT_EQ(lm::bitArrayTest(set.get(), 1000), 0);
    EXPECT_EQ(lm::bitArrayTest(nullptr, 0), 0);
    lm::bitArraySet(nullptr, 0);
    lm::bitArrayFree(nullptr);
}

TEST(FieldReaders, LittleEndianValuesAtOneBasedPositions)
{
    const std::uint8_t buffer[] = {0xFF, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12,
                                   0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F,   // 1.5 at 8
                                   0x00, 0x00, 0xC0, 0x3F};                          // 1.5f at 16
    // Position 2 means buffer[1]: the bytes 34 12 give 0x1234.
    EXPECT_EQ(lm::readWordAt(buffer, 2), 0x1234);
    EXPECT_EQ(lm::readLongAt(buffer, 4), 0x12345678u);
    EXPECT_EQ(lm::readDoubleAt(buffer, 8), 1.5);
    EXPECT_EQ(lm::readFloatAt(buffer, 16), 1.5f);
    EXPECT_EQ(lm::readWordAt(buffer, 1), 0x34FF);
}

}  // namespace
