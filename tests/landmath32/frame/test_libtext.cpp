/*
 * Covers LibText, the library's text class: construction and copying, positions counted from 1,
 * searching and trimming, and conversion between text and numbers. Most of the tests are tables of
 * a computed result beside the expected one, and out-of-range input is expected to give an empty
 * or clipped text or 0, not a failure. No library state is needed, so nothing is attached. The
 * last test changes the locale of the whole process and sets it back at its end.
 */
#include "frame/libtext.h"
#include "lm_test.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

using lm::LibText;

namespace {

// Null and the character '\0' both give an empty text, so a caller need not test for them first.
// Assigning a character and calling fill replace the old content instead of adding to it, and a
// fill count of 0 empties the text.
TEST(LibText, ConstructionAndAssignment)
{
    EXPECT_EQ(LibText(), "");
    EXPECT_TRUE(LibText().isEmpty());
    // The cast selects the const char* constructor.
    EXPECT_EQ(LibText(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(LibText('x'), "x");
    EXPECT_TRUE(LibText('\0').isEmpty());
    LibText t("abc");
    LibText copy = t;
    copy += "d";
    EXPECT_EQ(t, "abc") << "copies own their storage";
    EXPECT_EQ(copy, "abcd");
    t = 'z';
    EXPECT_EQ(t, "z");
    t.fill(3, '-');
    EXPECT_EQ(t, "---");
    t.fill(0, '-');
    EXPECT_TRUE(t.isEmpty());
    // Read as a signed char, 0xE4 would be -28; firstCode must give 228. An empty text gives 0.
    EXPECT_EQ(LibText("\xE4x").firstCode(), 0xE4) << "codes are unsigned bytes";
    EXPECT_EQ(LibText().firstCode(), 0);
}

// Positions outside the text give an empty result: in six characters, charAt(0) and charAt(7) are
// both empty. The second argument of substring is a count, so substring(2, 3) is the three
// characters from position 2, and a count that is too large is clipped at the end, as with
// substring(5, 10). A negative count for right works like 0.
TEST(LibText, PositionsAreOneBased)
{
    const LibText s("abcdef");
    const struct {
        const char* name;
        LibText got;
        const char* expected;
    } cases[] = {
        {"charAt 1", s.charAt(1), "a"},
        {"charAt 6", s.charAt(6), "f"},
        {"charAt 7", s.charAt(7), ""},
        {"charAt 0", s.charAt(0), ""},
        {"from 3", s.from(3), "cdef"},
        {"from 7", s.from(7), ""},
        {"substring 2,3", s.substring(2, 3), "bcd"},
        {"substring past end", s.substring(5, 10), "ef"},
        {"substring 7,1", s.substring(7, 1), ""},
        {"left 2", s.left(2), "ab"},
        {"left 99", s.left(99), "abcdef"},
        {"left 0", s.left(0), ""},
        {"right 2", s.right(2), "ef"},
        {"right 99", s.right(99), "abcdef"},
        {"right -1", s.right(-1), ""},
        {"repeat 3", LibText("ab").repeat(3), "ababab"},
        {"repeat 0", LibText("ab").repeat(0), ""},
        {"concat", LibText("ab") + LibText("cd") + "ef", "abcdef"},
        {"c string first", "x" + LibText("y"), "xy"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.name;
    EXPECT_EQ(s.at(3), 'c');
    EXPECT_EQ(s.length(), 6);
}

// Since positions start at 1, 0 is free to mean that nothing was found.
TEST(LibText, SearchEditAndCompare)
{
    EXPECT_EQ(LibText("abab").find("ab"), 1);
    EXPECT_EQ(LibText("abab").findLast("ab"), 3);
    // The matches start at 1 and 2 and share the middle letter, so a search that skipped past each
    // match would wrongly stop at 1.
    EXPECT_EQ(LibText("aaa").findLast("aa"), 2) << "occurrences may overlap";
    EXPECT_EQ(LibText("abab").find(""), 1);
    // An empty search text is treated differently by the two directions: find reports position 1,
    // findLast reports 0.
    EXPECT_EQ(LibText("abab").findLast(""), 0);
    EXPECT_EQ(LibText("abab").find("x"), 0);
    EXPECT_EQ(LibText("abc").reverse(), "cba");
    EXPECT_EQ(LibText("  ab \t").trim(), "ab");
    // Code 1 counts as a blank just as space and tab do. Each one-sided trim must leave the other
    // end alone, which is why the text has a blank at both ends.
    EXPECT_EQ(LibText("\x01x\x20").trimRight(), "\x01x");
    EXPECT_EQ(LibText("\x01x\x20").trimLeft(), "x ");
    EXPECT_EQ(LibText("\xA0x\xA0").trim(), "\xA0x\xA0") << "codes above 127 are never blanks";
    // Only the ASCII letters change; the byte 0xE4 stays as it is, although it is a lower-case
    // letter in Latin-1.
    EXPECT_EQ(LibText("aZ\xE4z1").toUpper(), "AZ\xE4Z1");
    EXPECT_TRUE(LibText("ab") == LibText("ab"));
    EXPECT_FALSE(LibText("ab") == LibText("aB"));
    EXPECT_TRUE(LibText("ab") != "abc");
}

// Parsing skips leading blanks, takes the longest number at the start and ignores the rest; text
// without a number gives 0. The integer readers stop at the decimal point, so "-3.25e2xyz" is -325
// as a double but -3 as an integer. That wraps to 4294967293 in 32 bits and to 65533 in 16 bits.
// In the same way 70000 becomes 4464 in 16 bits.
TEST(LibText, NumbersFromText)
{
    const struct {
        const char* text;
        double d;
        unsigned u16, u32;
    } cases[] = {
        {"12.5", 12.5, 12, 12},
        {"  -3.25e2xyz", -325, 65533, 4294967293u},   // %u wraps negative numbers
        {"+7", 7, 7, 7},
        {"abc", 0, 0, 0},
        {"", 0, 0, 0},
        {"70000", 70000, 70000 & 0xFFFF, 70000},
        {"1,5", 1, 1, 1},
    };
    for (const auto& c : cases) {
        const LibText t(c.text);
        EXPECT_DOUBLE_EQ(t.toDouble(), c.d) << '"' << c.text << '"';
        EXPECT_EQ(t.toUInt16(), c.u16) << '"' << c.text << '"';
        EXPECT_EQ(t.toUInt32(), c.u32) << '"' << c.text << '"';
    }
}

// The arguments are value, width and decimals. Stars do not simply mean that the digits lack room:
// 1.5 in width 4 with 2 decimals gives four stars although "1.50" has four characters, while
// 123456.25 in width 4 with 1 decimal runs over its field. Zero padding goes between the sign and
// the digits, so -17 in width 5 is "-0017".
TEST(LibText, NumberFormats)
{
    const struct {
        const char* name;
        LibText got;
        const char* expected;
    } cases[] = {
        {"decimals do not fit", LibText::formatDouble(1.5, 4, 2), "****"},
        {"blank padded", LibText::formatDouble(1.5, 6, 2), "  1.50"},
        {"zero padded", LibText::formatDoubleZero(1.5, 6, 2), "001.50"},
        {"zero padded negative", LibText::formatDoubleZero(-1.5, 7, 2), "-001.50"},
        {"version 14.05", LibText::formatDoubleZero(14.05, 5, 2), "14.05"},
        {"version 09.06", LibText::formatDoubleZero(9.06, 5, 2), "09.06"},
        {"no decimals", LibText::formatDouble(15.7, 4, 0), "  16"},
        {"negative no decimals", LibText::formatDouble(-180, 4, 0), "-180"},
        {"wider than field", LibText::formatDouble(123456.25, 4, 1), "123456.2"},
        {"narrow field", LibText::formatDouble(0.125, 1, 2), "*"},
        {"twelve wide", LibText::formatDoubleZero(6378137, 12, 4), "6378137.0000"},
        {"twelve wide small", LibText::formatDoubleZero(0.5, 12, 6), "00000.500000"},
        {"int", LibText::formatInt(17, 5), "   17"},
        {"int zero", LibText::formatIntZero(-17, 5), "-0017"},
        {"u16", LibText::formatUInt16(70000, 6), "  4464"},
        {"u16 zero", LibText::formatUInt16Zero(906, 4), "0906"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.name << ": got \"" << c.got.c_str() << '"';
}

// The C library's printf and strtod follow the process locale, so under a German locale they would
// write and expect a decimal comma. LibText must keep the point in both directions.
TEST(LibText, NumbersIgnoreTheProcessLocale)
{
    // A locale with a decimal comma: an installed one, or one compiled for this test.
    lmtest::TempDir dir;
    const char* chosen = nullptr;
    // The same locale goes by different spellings on different systems, so the first one that
    // setlocale accepts is used.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
        if (std::setlocale(LC_NUMERIC, name)) {
            chosen = name;
            break;
        }
    if (!chosen) {
        const std::string target = dir.dir() + "de_DE.UTF-8";
        const lmtest::RunResult r = lmtest::run({"/usr/bin/localedef", "-c", "-i", "de_DE", "-f", "UTF-8", target});
        ::setenv("LOCPATH", dir.path().c_str(), 1);
        // A nonzero exit status does not rule the locale out; whether setlocale can load the
        // result decides.
        if (r.status >= 0 && std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
            chosen = "de_DE.UTF-8";
    }
    if (!chosen) {
        ::unsetenv("LOCPATH");
        // Without a comma locale the checks below would pass whatever LibText did, so the test is
        // skipped instead of passed.
        GTEST_SKIP() << "no locale with a decimal comma is available (localedef failed)";
    }
    char probe[16];
    // Proves that the locale is in force before anything is concluded from it.
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5") << "the locale uses a decimal comma";
    EXPECT_EQ(LibText::formatDouble(1.5, 6, 2), "  1.50");
    // -2.25 is exact in binary and lies midway between two results, and the tie goes to the even
    // digit, giving -2.2.
    EXPECT_EQ(LibText::formatDoubleZero(-2.25, 7, 1), "-0002.2");
    EXPECT_DOUBLE_EQ(LibText("2.25").toDouble(), 2.25);
    // The comma ends the number even though the locale would accept it.
    EXPECT_DOUBLE_EQ(LibText("2,25").toDouble(), 2);
    // The locale belongs to the whole process and would otherwise affect later tests.
    std::setlocale(LC_NUMERIC, "C");
    ::unsetenv("LOCPATH");
}

}  // namespace
