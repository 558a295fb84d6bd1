/*
 * Checks the Windows-1252 conversions against iconv, which supplies the expected UTF-8 for byte
 * values 1 to 255. A second table holds text that must be refused, together with the offset at
 * which the refusal is reported.
 */
#include "core/cp1252.h"
#include "lm_test.h"

#include <gtest/gtest.h>

#include <iconv.h>

namespace {

// UTF-8 of one Windows-1252 byte according to iconv; empty when iconv has no mapping.
std::string iconvUtf8(unsigned char byte)
{
    iconv_t cd = iconv_open("UTF-8", "WINDOWS-1252");
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* src = in;
    char* dst = out;
    std::size_t left = 1, room = sizeof out;
    const std::size_t rc = iconv(cd, &src, &left, &dst, &room);
    iconv_close(cd);
    // iconv lowers room by the bytes it writes, so the difference is the output length: the euro
    // sign, byte 0x80, leaves 5 of 8 and gives 3 bytes.
    return rc == static_cast<std::size_t>(-1) ? std::string() : std::string(out, sizeof out - room);
}

TEST(Cp1252, EveryByteRoundTripsLikeIconv)
{
    for (int b = 1; b < 256; ++b) {
        const std::string expected = iconvUtf8(static_cast<unsigned char>(b));
        if (expected.empty())
            continue;   // one of the unassigned bytes
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(lm::cp1252ToUtf8(byte), expected) << "byte " << b;
        // Starts from iconv's text, not from our own output, so errors in the two directions
        // cannot cancel out.
        const auto back = lm::utf8To1252(expected);
        ASSERT_TRUE(back.has_value()) << "byte " << b;
        EXPECT_EQ(*back, byte) << "byte " << b;
    }
}

TEST(Cp1252, RefusesWhatItCannotEncode)
{
    const struct {
        const char* name;
        std::string utf8;
        std::size_t position;
    } cases[] = {
        {"Latin A with macron", "ab\xC4\x80", 2},
        {"CJK", "\xE4\xB8\xAD", 0},
        {"truncated sequence", "x\xC3", 1},
        {"overlong slash", "\xC0\xAF", 0},
        {"lone continuation", "\x80", 0},
        {"surrogate", "a\xED\xA0\x80", 1},
    };
    for (const auto& c : cases) {
        // No row expects 99, so a refusal that leaves the position unset fails the check below.
        std::size_t at = 99;
        EXPECT_FALSE(lm::utf8To1252(c.utf8, &at).has_value()) << c.name;
        EXPECT_EQ(at, c.position) << c.name;
    }
    EXPECT_EQ(lm::cp1252("Höhe €"), lmtest::w("Höhe €"));
}

}  // namespace
