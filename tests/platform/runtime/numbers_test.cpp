#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <optional>

#include "platform/runtime/numbers.h"
#include "platform/runtime/value.h"

namespace {

TEST(Numbers, FixedPointRendering) {
    struct Row {
        double v;
        int width, decimals;
        const char* expected;
    } rows[] = {
        {12.5, 8, 2, "   12.50"}, {-12.5, 8, 2, "  -12.50"}, {3.14159, 1, 0, "3"},
        {123.0, 2, 0, "**"},      {0.5, 3, 0, "  1"},       {-0.5, 3, 0, " -1"},
        {0.125, 5, 2, " 0.13"},   {2.675, 5, 2, " 2.67"},   {-0.001, 5, 2, " 0.00"},
        {1e300, 15, 2, "***************"}, {NAN, 3, 0, "***"}, {5, 0, 0, ""},
        {5000000000.0, 10, 0, "5000000000"}, {7, 3, -2, "  7"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(platform::Str(r.v, r.width, r.decimals), r.expected)
            << r.v << " " << r.width << " " << r.decimals;
}

TEST(Numbers, TextToNumber) {
    std::setlocale(LC_ALL, "de_DE.UTF-8");  // must not matter
    struct Row {
        const char* text;
        double expected;
    } rows[] = {
        {"12.5", 12.5}, {"  -3.25xyz", -3.25}, {"+7", 7},  {".5", 0.5},   {"5.", 5},
        {"abc", 0},     {"", 0},               {"-", 0},   {"1e3", 1000}, {"2E-2", 0.02},
        {"12e", 12},    {"\t4", 4},            {"1,5", 1}, {"1e999", INFINITY}, {"- 1", 0},
    };
    for (const auto& r : rows) EXPECT_EQ(platform::Val(r.text), r.expected) << "'" << r.text << "'";
    std::setlocale(LC_ALL, "C");
}

TEST(Numbers, WholeNumberWithinItsRange) {
    struct Row {
        const char* text;
        std::optional<int> expected;  // within -5 to 20
    } rows[] = {
        {"15", 15},           {"-5", -5},           {"20.9", 20},       {"-5.9", -5},
        {"abc", 0},           {"21", std::nullopt}, {"-6", std::nullopt}, {"1e10", std::nullopt},
        {"9e999", std::nullopt}, {"-9e999", std::nullopt}, {"4294967311", std::nullopt},
    };
    for (const auto& r : rows) EXPECT_EQ(platform::ValInt(r.text, -5, 20), r.expected) << "'" << r.text << "'";
    EXPECT_EQ(platform::ValInt("2147483647", INT32_MIN, INT32_MAX), INT32_MAX);
    EXPECT_EQ(platform::ValInt("2147483648", INT32_MIN, INT32_MAX), std::nullopt);
}

TEST(Numbers, RoundToInteger) {
    EXPECT_EQ(platform::RoundToInteger(2.5), 3);
    EXPECT_EQ(platform::RoundToInteger(-2.5), -3);
    EXPECT_EQ(platform::RoundToInteger(2.49), 2);
    EXPECT_EQ(platform::RoundToInteger(NAN), 0);
    EXPECT_EQ(platform::RoundToInteger(1e300), INT64_MAX);
}

TEST(Values, KindsAndSharing) {
    using platform::Value;
    EXPECT_TRUE(Value().isNil());
    EXPECT_TRUE(Value(true).isLogical());
    EXPECT_TRUE(Value(3).isNumber());
    EXPECT_TRUE(Value("x").isText());
    EXPECT_FALSE(Value("x").number());
    EXPECT_EQ(Value(2).number(), 2.0);
    auto a = platform::makeArray({Value(1)});
    Value v(a), w = v;
    EXPECT_EQ(v, w);  // same array
    EXPECT_NE(Value(platform::makeArray({Value(1)})), v);
    (*w.array())[0] = Value("changed");
    EXPECT_EQ(*(*a)[0].textPtr(), "changed");
}

}  // namespace
