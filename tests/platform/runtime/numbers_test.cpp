#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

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

// Fixed decimals against the C library's exact conversion: the nearest text, and exact halves
// (which printf rounds to even) away from zero.
TEST(Numbers, FixedDecimalsAreCorrectlyRounded) {
    const auto printed = [](double v, int decimals) {
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
        std::string t = buffer;
        // The sign only in front of a digit other than 0, as StrTrimmed writes it.
        if (t.front() == '-' && t.find_first_of("123456789") == std::string::npos) t.erase(0, 1);
        return t;
    };
    struct Tie {
        double v;
        int decimals;
        const char* expected;
    } ties[] = {
        {0.5, 0, "1"},       {1.5, 0, "2"},         {2.5, 0, "3"},         {-2.5, 0, "-3"},
        {0.125, 2, "0.13"},  {-0.125, 2, "-0.13"},  {0.375, 2, "0.38"},    {1.0625, 3, "1.063"},
        {4503599627370495.5, 0, "4503599627370496"}, {2251799813685247.5, 0, "2251799813685248"},
        {0.00048828125, 10, "0.0004882813"},        {3512345.6785, 3, "3512345.678"},
        {1e22, 0, "10000000000000000000000"},        {123456789.0, 9, "123456789.000000000"},
    };
    for (const Tie& t : ties) EXPECT_EQ(platform::StrTrimmed(t.v, t.decimals), t.expected) << t.v << " " << t.decimals;
    // Beside each tie the C library and StrTrimmed agree.
    for (const Tie& t : ties)
        for (const double v : {std::nextafter(t.v, 0.0), std::nextafter(t.v, 2 * t.v)})
            EXPECT_EQ(platform::StrTrimmed(v, t.decimals), printed(v, t.decimals)) << v << " " << t.decimals;

    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> decimalsOf(0, 20), exponentOf(-12, 24);
    for (int i = 0; i < 200000; ++i) {
        const int decimals = decimalsOf(random);
        double v = unit(random) * std::pow(10.0, exponentOf(random));
        if (i % 3 == 0) v = -v;
        // Values that end in the decimals' last place, and halves of it.
        if (i % 5 == 0) v = std::round(v * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
        if (i % 7 == 0) v = (std::floor(v * std::pow(10.0, decimals)) + 0.5) / std::pow(10.0, decimals);
        const std::string ours = platform::StrTrimmed(v, decimals);
        const std::string theirs = printed(v, decimals);
        if (ours == theirs) continue;
        // Only an exact half may differ, and then ours is the one away from zero. A half's
        // expansion ends one decimal further, in a 5, so the C library writes it exactly there.
        // (The next number up is no oracle once its distance exceeds the last decimal's place.)
        std::string half = printed(std::fabs(v), decimals + 1);
        ASSERT_EQ(half.back(), '5') << std::hexfloat << v << " " << decimals;
        half.pop_back();
        if (half.back() == '.') half.pop_back();
        std::size_t k = half.size();
        while (k > 0 && (half[k - 1] == '9' || half[k - 1] == '.')) {
            if (half[k - 1] == '9') half[k - 1] = '0';
            --k;
        }
        if (k == 0)
            half.insert(0, 1, '1');
        else
            ++half[k - 1];
        if (v < 0) half.insert(0, 1, '-');
        ASSERT_EQ(ours, half) << std::hexfloat << v << " " << decimals;
    }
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
