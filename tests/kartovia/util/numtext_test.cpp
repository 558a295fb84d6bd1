#include <gtest/gtest.h>

#include "kartovia/util/numtext.h"

namespace {

using kv::Value;

struct Row {
    const char* name;
    std::string got;
    std::string expected;
};

TEST(NumText, NormalisingFamily) {
    const Row rows[] = {
        {"12.5", kv::NORMNUM(12.5), "12.50000000"},
        {"12.5 trim", kv::NORMNUM(12.5, 15, true), "12.5"},
        {"10 trim", kv::NORMNUM(10, 15, true), "10.0"},
        {"0", kv::NORMNUM(0), "0.00000000"},
        {"0 trim", kv::NORMNUM(0, 15, true), "0.0"},
        {"7 integer digits", kv::NORMNUM(1234567.25), "1234567.2500000"},
        {"text with comma", kv::NORMNUM("3,75"), "3.75000000"},
        {"comma flag", kv::NORMNUM("3,75", std::nullopt, std::nullopt, true), "3,75000000"},
        {"length 4", kv::NORMNUM(123.456, 4), " 123"},
        {"too long", kv::NORMNUM(12345.6, 3), "***"},
        {"14 integer digits", kv::NORMNUM(12345678901234.0), "12345678901234"},
        {"13 integer digits", kv::NORMNUM(1234567890123.25), "1234567890123.3"},
        {"14 digits length 20", kv::NORMNUM(12345678901234.0, 20), "12345678901234.0"},
        {"negative", kv::NORMNUM(-0.5, 15, true), "-0.5"},
        {"L = p - 1 rounds", kv::NORMNUM(123.6, 3), "124"},
        {"zero -12.5", kv::NORMNUMZERO(-12.5, 8, true), "-00012.5"},
        {"zero 12.5", kv::NORMNUMZERO(12.5, 8, true), "000012.5"},
        {"blank 12.5", kv::NORMNUMBLANK(12.5, 8, true), "    12.5"},
        {"blank asterisks", kv::NORMNUMBLANK(12345.6, 3), "***"},
        {"zero comma", kv::NORMNUMZERO(-12.5, 8, true, true), "-00012,5"},
        {"length 0", kv::NORMNUM(1.5, 0), ""},
        {"length negative", kv::NORMNUMZERO(1.5, -3), ""},
        {"wrong kind is 0", kv::NORMNUM(Value(true), 15, true), "0.0"},
    };
    for (const auto& r : rows) EXPECT_EQ(r.got, r.expected) << r.name;
}

TEST(NumText, FixedDecimalsFamily) {
    const Row rows[] = {
        {"pi", kv::FORMNUM(3.14159), "3.14"},
        {"0 decimals", kv::FORMNUM(3.14159, 15, 0), "3"},
        {"negative 3 decimals", kv::FORMNUM(-2.5, 15, 3), "-2.500"},
        {"width 6 keeps width", kv::FORMNUM(12345.678, 6, 2), " 12346"},
        {"zero padded", kv::FORMNUMZERO(-12.5, 8, 2), "-0012.50"},
        {"zero positive", kv::FORMNUMZERO(12.5, 8, 2), "00012.50"},
        {"blank padded", kv::FORMNUMBLANK(-12.5, 8, 2), "  -12.50"},
        {"blank comma", kv::FORMNUMBLANK(-12.5, 8, 2, true), "  -12,50"},
        {"no comma without decimals", kv::FORMNUM(3.7, 15, 0, true), "4"},
        {"comma", kv::FORMNUM("1,25", 15, 2, true), "1,25"},
        {"half away from zero", kv::FORMNUM(0.125, 15, 2), "0.13"},
        {"negative half", kv::FORMNUM(-2.5, 15, 0), "-3"},
        {"below the tie", kv::FORMNUM(2.675, 15, 2), "2.67"},
        {"rounding carries a digit", kv::FORMNUM(9.5, 15, 0), "10"},
        {"carry 999999.6", kv::FORMNUM(999999.6, 15, 0), "1000000"},
        {"zero width too small", kv::FORMNUMZERO(123456.0, 4, 2), "****"},
        {"zero reduces decimals", kv::FORMNUMZERO(12.346, 5, 3), "12.35"},
        {"negative decimals", kv::FORMNUM(12.3, 15, -1), "*"},
        {"huge number", kv::FORMNUMBLANK(1e20, 15, 2), "***************"},
        // The main window asks for 100 decimals to mean "as many as fit".
        {"decimals beyond any rendering", kv::FORMNUM(60351615.731556669, 15, 100), "60351615.731557"},
        {"negative, decimals beyond", kv::FORMNUMZERO(-4183274.4216291038, 15, 100), "-4183274.421629"},
    };
    for (const auto& r : rows) EXPECT_EQ(r.got, r.expected) << r.name;
}

TEST(NumText, Integ) {
    EXPECT_EQ(kv::INTEG(-2.7), -2.0);
    EXPECT_EQ(kv::INTEG(2.7), 2.0);
    EXPECT_EQ(kv::INTEG(0.0), 0.0);
}

}  // namespace
