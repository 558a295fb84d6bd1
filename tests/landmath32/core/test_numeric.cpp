/*
 * Pins down the numeric helpers with inputs and expected results, including those where common
 * definitions disagree: halves below zero, modulo with negative operands, the sign of zero, and
 * ties or NaN in minimum and maximum.
 */
#include "core/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct Case1 {
    const char* name;
    double (*f)(double);
    double x;
    double expected;
};

TEST(Numeric, OneArgumentHelpers)
{
    const Case1 cases[] = {
        {"trunc 3.999", lm::mathTrunc, 3.999, 3},
        {"trunc -0.5", lm::mathTrunc, -0.5, 0},
        {"trunc -2.7", lm::mathTrunc, -2.7, -2},
        {"frac -1.25", lm::mathFrac, -1.25, -0.25},
        {"frac -2.75", lm::mathFrac, -2.75, -0.75},
        {"frac 2.0", lm::mathFrac, 2.0, 0},
        {"frac 7.5", lm::mathFrac, 7.5, 0.5},
        {"sign 0", lm::mathSign, 0.0, 1},
        {"sign -0", lm::mathSign, -0.0, 1},
        {"sign -3", lm::mathSign, -3, -1},
        {"sign 2", lm::mathSign, 2, 1},
        {"cot pi/4", lm::mathCot, M_PI / 4, 1},
        {"artanh 0.5", lm::mathArtanh, 0.5, std::atanh(0.5)},
        {"artanh -0.25", lm::mathArtanh, -0.25, std::atanh(-0.25)},
    };
    for (const Case1& c : cases)
        EXPECT_NEAR(c.f(c.x), c.expected, 1e-15) << c.name;
    // The tolerance check above accepts 0 and -0 alike, so the sign bit needs its own test.
    EXPECT_TRUE(std::signbit(lm::mathTrunc(-0.5))) << "trunc(-0.5) is -0";
    EXPECT_TRUE(std::isinf(lm::mathArtanh(1.0)));
}

TEST(Numeric, RoundHalfTowardPlusInfinity)
{
    // A negative n rounds left of the decimal point: 1235 with n = -1 is 123.5 tens, which goes up
    // to 124 and gives 1240. Halves below zero go up too, so -2.5 becomes -2, not -3.
    const struct {
        double x;
        int n;
        double expected;
    } cases[] = {
        {2.5, 0, 3},       {-2.5, 0, -2},         {1234.5, -1, 1230}, {1235, -1, 1240},
        {0.125, 2, 0.13},  {-0.125, 2, -0.12},    {1249, -2, 1200},   {1250, -2, 1300},
        {3.14159, 4, 3.1416}, {-1.5, 0, -1},      {12.3456789, 9, 12.3456789},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(lm::mathRound(c.x, c.n), c.expected) << "mathRound(" << c.x << ", " << c.n << ")";
}

TEST(Numeric, ModuloTakesTheDivisorsSign)
{
    // Apart from the 1e-14 row, which expects the dividend back, the results equal a - b * floor(a
    // / b): for -183 and 6 the quotient -30.5 floors to -31, and -183 + 186 = 3.
    const struct {
        double a, b, expected;
    } cases[] = {
        {-183, 6, 3}, {7, -3, -2}, {5, 1e-14, 5}, {-1, 360, 359}, {360, 360, 0}, {725, 360, 5}, {-7, -3, -1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(lm::mathMod(c.a, c.b), c.expected) << "mathMod(" << c.a << ", " << c.b << ")";
}

TEST(Numeric, MinMaxReturnTheSecondArgumentOnTiesAndNaN)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(lm::mathMin(1, 2), 1);
    EXPECT_EQ(lm::mathMin(3, 2), 2);
    EXPECT_EQ(lm::mathMax(1, 2), 2);
    EXPECT_EQ(lm::mathMax(3, 2), 3);
    // Ties: the second argument (distinguishable through the sign of zero).
    EXPECT_TRUE(std::signbit(lm::mathMin(0.0, -0.0)));
    EXPECT_TRUE(std::signbit(lm::mathMax(0.0, -0.0)));
    // An ordered comparison with NaN is false, so the second argument is expected whichever of the
    // two is NaN.
    EXPECT_EQ(lm::mathMin(nan, 4), 4);
    EXPECT_TRUE(std::isnan(lm::mathMin(4, nan)));
    EXPECT_EQ(lm::mathMax(nan, 4), 4);
}

}  // namespace
