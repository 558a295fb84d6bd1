#include <gtest/gtest.h>

#include "kartovia/util/textsearch.h"

namespace {

TEST(TextSearch, Fastat) {
    struct Row {
        const char* search;
        const char* text;
        std::uint16_t n;
        std::uint32_t expected;
    } rows[] = {
        {";", "a;b;c", 2, 4}, {";", "a;b;c", 3, 0}, {";", "a;b;c", 0, 0}, {"aa", "aaaa", 1, 1},
        {"aa", "aaaa", 2, 2}, {"aa", "aaaa", 3, 3}, {"aa", "aaaa", 4, 0}, {"abcd", "abc", 1, 0},
        {"", "abc", 1, 0},    {"bc", "abcbc", 2, 4},
    };
    for (const auto& r : rows)
        EXPECT_EQ(kv::FASTAT(r.search, r.text, r.n), r.expected)
            << r.search << " in " << r.text << " #" << r.n;
}

TEST(TextSearch, CharReplaceAndTrim) {
    EXPECT_EQ(kv::FASTCHARREPLACE("a;b/c", ";/", "  "), "a b c");
    EXPECT_EQ(kv::FASTCHARREPLACE("a;b/c", ";/", " "), "a b/c");
    EXPECT_EQ(kv::FASTCHARREPLACE("aa", "aa", "xy"), "xx");  // first pair wins
    EXPECT_EQ(kv::FASTCHARREPLACE("", ";", " "), "");
    EXPECT_EQ(kv::FASTCHARREPLACE("abc", "", "x"), "abc");
    EXPECT_EQ(kv::FASTALLTRIMCHAR(" ;5; ", ";"), "5");
    EXPECT_EQ(kv::FASTALLTRIMCHAR(";;;", ";"), "");
    EXPECT_EQ(kv::FASTALLTRIMCHAR("a", ";"), "a");
    EXPECT_EQ(kv::FASTALLTRIMCHAR("  x y  ", ""), "x y");
    EXPECT_EQ(kv::FASTALLTRIMCHAR("", ";"), "");
}

TEST(TextSearch, ReplaceInPlace) {
    struct Row {
        std::uint32_t pos;
        const char* insert;
        const char* expected;
    } rows[] = {
        {8, "XYZ", "abcdefgXYZ"}, {9, "XYZ", "abcdefghij"}, {0, "XY", "XYcdefghij"},
        {1, "XY", "XYcdefghij"},  {10, "Z", "abcdefghiZ"},  {11, "", "abcdefghij"},
    };
    for (const auto& r : rows) {
        std::string s = "abcdefghij";
        std::string& same = kv::FASTREPLACE(s, r.pos, r.insert);
        EXPECT_EQ(&same, &s);
        EXPECT_EQ(s, r.expected) << "position " << r.pos;
    }
}

TEST(TextSearch, Ring) {
    std::string b = "abcde";
    kv::FASTRING(b, 5, "f", 1);
    EXPECT_EQ(b, "bcdef");
    kv::FASTRING(b, 5, "xyz", 2);
    EXPECT_EQ(b, "defxy");
    kv::FASTRING(b, 5, "1234567", 7);  // more than the buffer holds: its last 5
    EXPECT_EQ(b, "34567");
    kv::FASTRING(b, 99, "9", 3);  // lengths beyond the data are cut, nothing overruns
    EXPECT_EQ(b, "45679");
}

TEST(TextSearch, IsVal) {
    struct Row {
        const char* text;
        bool expected;
    } rows[] = {
        {"+1", true},   {"  .5", true}, {"1.2.3", true}, {"..5", false}, {"", false},
        {"abc", false}, {"  -.5", true}, {"-", false},   {".", false},   {" - 5", false},
        {".-5", false}, {"12abc", true}, {"--1", false}, {"\t1", false},
    };
    for (const auto& r : rows) EXPECT_EQ(kv::FASTISVAL(r.text), r.expected) << "'" << r.text << "'";
}

TEST(TextSearch, BigEndian) {
    EXPECT_EQ(kv::CHLTOBIGEND(9994), std::string("\x00\x00\x27\x0A", 4));
    EXPECT_EQ(kv::CHBIGENDTOL(std::string("\xFF\xFF\xFF\xFE", 4)), -2);
    EXPECT_EQ(kv::CHBIGENDTOL(std::string("\x00\x00\x27\x0A\x55", 5)), 9994);
    for (std::int32_t v : {0, 1, -1, 9994, 2147483647, -2147483647 - 1, 123456789})
        EXPECT_EQ(kv::CHBIGENDTOL(kv::CHLTOBIGEND(v)), v) << v;
}

}  // namespace
