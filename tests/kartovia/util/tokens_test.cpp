#include <gtest/gtest.h>

#include "kartovia/util/tokens.h"

namespace {

using kv::Value;

std::vector<std::string> texts(const kv::Array& a) {
    std::vector<std::string> out;
    for (const auto& v : a) out.push_back(v.isText() ? *v.textPtr() : "#" + std::to_string(*v.number()));
    return out;
}

TEST(Tokens, ArraySplits) {
    using V = std::vector<std::string>;
    struct Row {
        const char* name;
        V got;
        V expected;
    } rows[] = {
        {"white runs merge", kv::FASTTOKENWHITEARRAY3("  12,5;;7 ", " ;,\t", 100), {"12", "5", "7"}},
        {"NMEA fields", kv::FASTTOKENSEPARRAY3("$GPRMC,,A,,", ",", 20), {"$GPRMC", "", "A", ""}},
        {"lone separator", kv::FASTTOKENSEPARRAY3(",", ",", 20), {""}},
        {"empty text", kv::FASTTOKENSEPARRAY3("", ",", 20), {}},
        {"maximum 2", kv::FASTTOKENWHITEARRAY3("a b c d", " ", 2), {"a", "b"}},
        {"maximum 0", kv::FASTTOKENWHITEARRAY3("a b", " ", 0), {}},
        {"leading separator", kv::FASTTOKENSEPARRAY3(",a", ",", 20), {"", "a"}},
        {"trailing separator", kv::FASTTOKENSEPARRAY3("a,b,", ",", 20), {"a", "b"}},
        {"no separators", kv::FASTTOKENWHITEARRAY3("a b", "", 20), {"a b"}},
        {"blanks are content", kv::FASTTOKENSEPARRAY3(" a ; b", ";", 20), {" a ", " b"}},
        {"numeric white", texts(kv::FASTTOKENWHITEARRAY("1,5 2.5 x", " ", 20, true)),
         {"#1.500000", "#2.500000", "#0.000000"}},
        {"numeric sep keeps empty", texts(kv::FASTTOKENSEPARRAY("1;;2", ";", 20, true)),
         {"#1.000000", "", "#2.000000"}},
        {"not numeric", texts(kv::FASTTOKENSEPARRAY("1;;2", ";", 20, false)), {"1", "", "2"}},
    };
    for (const auto& r : rows) EXPECT_EQ(r.got, r.expected) << r.name;
}

TEST(Tokens, CountAndPosition) {
    EXPECT_EQ(kv::FASTTOKENWHITECOUNT3("a  b", " ", 2), "b");
    EXPECT_EQ(kv::FASTTOKENWHITECOUNT3("a  b", " ", 3), "");
    EXPECT_EQ(kv::FASTTOKENWHITECOUNT3("a  b", " ", 0), "");
    EXPECT_EQ(kv::FASTTOKENWHITECOUNT3(";;x;y", ";", 1), "x");
    struct Row {
        std::uint32_t start;
        const char* token;
        std::uint32_t first, last;
    } rows[] = {{3, "cd", 5, 6}, {2, "b", 2, 2}, {7, "", 0, 0}, {1, "ab", 1, 2}, {0, "ab", 1, 2}};
    for (const auto& r : rows) {
        std::uint32_t f = 99, l = 99;
        EXPECT_EQ(kv::FASTTOKENWHITEPOS("ab  cd", " ", r.start, f, l), r.token) << r.start;
        EXPECT_EQ(f, r.first) << r.start;
        EXPECT_EQ(l, r.last) << r.start;
    }
    std::uint32_t f = 9, l = 9;
    EXPECT_EQ(kv::FASTTOKENWHITEPOS("a   ", " ", 2, f, l), "");
    EXPECT_EQ(f + l, 0u);
}

TEST(Tokens, TokenLimit) {
    const std::string full(2048, 'x');
    const std::string over = full + ";";
    EXPECT_EQ(kv::FASTTOKENWHITEARRAY3(full, ";", 10), std::vector<std::string>{full});
    EXPECT_EQ(kv::FASTTOKENWHITEARRAY3("a;" + over + "b", ";", 10), std::vector<std::string>{"a"});
    EXPECT_EQ(kv::FASTTOKENSEPARRAY3("a;" + full + "y", ";", 10), std::vector<std::string>{"a"});
    EXPECT_EQ(kv::FASTTOKENWHITECOUNT3("a;" + full, ";", 2), full);
    EXPECT_EQ(kv::FASTTOKENWHITECOUNT3("a;" + over, ";", 2), "");
    EXPECT_EQ(kv::FASTTOKENWHITECOUNT3(over + "b", ";", 2), "b");  // skipped tokens have no limit
    std::uint32_t f = 9, l = 9;
    EXPECT_EQ(kv::FASTTOKENWHITEPOS(full, ";", 1, f, l), full);
    EXPECT_EQ(l, 2048u);
    EXPECT_EQ(kv::FASTTOKENWHITEPOS(over, ";", 1, f, l), "");
    EXPECT_EQ(f + l, 0u);
}

}  // namespace
