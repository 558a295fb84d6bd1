#include <gtest/gtest.h>

#include "kartovia/util/codepages.h"
#include "platform/codepage/codepage.h"

namespace {

using kv::Value;

TEST(CodePages, MultiByteToMultiByte) {
    struct Row {
        const char* name;
        std::string text;
        Value from, to;
        bool ok;
        std::string expected;
    } rows[] = {
        {"same code page", "\xE4\x81", Value(1252), Value(1252), true, "\xE4\x81"},
        {"1252 to system", "Stra\xDF" "e \x80", Value(1252), Value(0), true, "Stra\xC3\x9F" "e \xE2\x82\xAC"},
        {"UTF-8 as 2", "\xC3\xA4", Value(2), Value(1252), true, "\xE4"},
        {"language code", "\xC6\xE8", Value("ru"), Value(65001), true, "\xD0\x96\xD0\xB8"},
        {"empty text", "", Value(1252), Value(1250), true, ""},
        {"unmappable", "\xE2\x82\xAC\xD0\x96", Value(0), Value(1252), true, "\x80?"},
        {"invalid number is the system code page", "\xC3\xA4", Value(12345), Value(1252), true, "\xE4"},
        {"OEM 850 to 1252", "\x84", Value(850), Value(1252), true, "\xE4"},
    };
    for (const auto& r : rows) {
        std::string out = "old";
        std::size_t len = 99;
        EXPECT_EQ(kv::CONVMULTIBYTE2MULTIBYTE(r.text, r.from, out, len, r.to), r.ok) << r.name;
        EXPECT_EQ(out, r.expected) << r.name;
        EXPECT_EQ(len, r.expected.size()) << r.name;
    }
    std::string out = "old";
    std::size_t len = 3;
    EXPECT_FALSE(kv::CONVMULTIBYTE2MULTIBYTE("x", Value(true), out, len, Value(0)));
    EXPECT_EQ(out, "old");  // unresolvable code page: outputs untouched
    EXPECT_EQ(len, 3u);
}

TEST(CodePages, WideTexts) {
    std::string wide;
    std::size_t len = 0;
    ASSERT_TRUE(kv::CONVMULTIBYTE2UNICODE("a\xE4", Value(1252), wide, len));
    EXPECT_EQ(wide, std::string("a\0\xE4\0", 4));
    EXPECT_EQ(len, 4u);
    std::string back;
    std::size_t backLen = 0;
    ASSERT_TRUE(kv::CONVUNICODE2MULTIBYTE(wide, len, Value(0), back, backLen));
    EXPECT_EQ(back, "a\xC3\xA4");
    // Byte length 0: up to the zero unit, and the output ends with a zero byte.
    ASSERT_TRUE(kv::CONVUNICODE2MULTIBYTE(std::string("b\0\0\0c\0", 6), 0, Value(1252), back, backLen));
    EXPECT_EQ(back, std::string("b\0", 2));
    EXPECT_EQ(backLen, 2u);
    ASSERT_TRUE(kv::CONVMULTIBYTE2UNICODE("", Value(1252), wide, len));
    EXPECT_EQ(len, 0u);
    EXPECT_TRUE(kv::CONVUNICODE2MULTIBYTE("x", 1, Value(1252), back, backLen));  // nothing to convert
    EXPECT_EQ(backLen, 0u);
    // A surrogate pair survives the way to UTF-8.
    ASSERT_TRUE(kv::CONVUNICODE2MULTIBYTE(std::string("\x3D\xD8\x00\xDE", 4), 4, Value(2), back, backLen));
    EXPECT_EQ(back, "\xF0\x9F\x98\x80");
}

TEST(CodePages, LanguageIdentifiers) {
    struct Row {
        const char* code;
        std::uint16_t langId;
    } rows[] = {{"DE", 0x0407}, {"de", 0x0407}, {"xx", 0x0400}, {"sr", 0x041A}, {"bs", 0x041A},
                {"en", 0x0409}, {"zh", 0x0404}, {"", 0x0400},   {"mn", 0x0450}};
    for (int pass = 0; pass < 2; ++pass)  // the second pass goes through the cache
        for (const auto& r : rows) EXPECT_EQ(kv::LANG2LANGID(r.code), r.langId) << r.code;
    struct CpRow {
        const char* code;
        unsigned cp;
    } cps[] = {{"ru", 1251}, {"de", 1252}, {"pl", 1250}, {"el", 1253}, {"ja", 932},
               {"hy", 65001}, {"xx", 65001}, {"DE", 1252}};
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& r : cps) EXPECT_EQ(kv::LANG2CODEPAGE(r.code), r.cp) << r.code;
    EXPECT_EQ(kv::PRIMARYLANGID(0x0407), 7);
    EXPECT_EQ(kv::MAKELANGID(7, 1), 0x0407);
    EXPECT_EQ(kv::MAKELCID(0x0407, 0), 0x0407u);
    EXPECT_EQ(kv::MAKELCID(0x0407, 1), 0x10407u);
}

TEST(CodePages, OemCodePageFollowsLocale) {
    const char* saved = std::getenv("LC_ALL");
    std::string keep = saved ? saved : "";
    struct Row {
        const char* locale;
        unsigned cp;
    } rows[] = {{"de_DE.UTF-8", 850}, {"en_US.UTF-8", 437}, {"ru_RU.UTF-8", 866}, {"C", 437},
                {"pl_PL", 852}, {"en_GB.UTF-8", 850}};
    for (const auto& r : rows) {
        setenv("LC_ALL", r.locale, 1);
        EXPECT_EQ(platform::codepage::GetOEMCP(), r.cp) << r.locale;
    }
    if (saved) setenv("LC_ALL", keep.c_str(), 1);
    else unsetenv("LC_ALL");
}

}  // namespace
