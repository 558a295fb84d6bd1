#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/runtime/random.h"

namespace {

std::vector<double> draw(platform::RandomSource& source, int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) out.push_back(source.uniform());
    return out;
}

TEST(RandomSource, FixedSeedsRestartTheirSequenceAndZeroTakesAFreshOne) {
    platform::StandardRandomSource source;
    source.seed(17);
    const std::vector<double> first = draw(source, 50);
    source.seed(17);
    EXPECT_EQ(draw(source, 50), first);
    platform::StandardRandomSource other;
    other.seed(17);
    EXPECT_EQ(draw(other, 50), first) << "a fixed seed gives the same sequence in every source";
    source.seed(18);
    EXPECT_NE(draw(source, 50), first);

    source.seed(0);
    const std::vector<double> fresh = draw(source, 50);
    source.seed(0);
    EXPECT_NE(draw(source, 50), fresh);
}

TEST(RandomSource, NumbersAreUniformInTheHalfOpenUnitInterval) {
    platform::StandardRandomSource source;
    source.seed(4711);
    std::array<int, 10> bins{};
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
        const double u = source.uniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        ++bins[static_cast<int>(u * 10)];
    }
    // Chi-square with 9 degrees of freedom; 27.9 is its 0.999 quantile.
    double chi2 = 0;
    for (int b : bins) chi2 += (b - n / 10.0) * (b - n / 10.0) / (n / 10.0);
    EXPECT_LT(chi2, 27.9);
}

TEST(RandomSource, InstalledSourceServesTheProgramUntilTheScopeEnds) {
    platform::RandomSource& program = platform::randomSource();
    {
        platform::ScriptedRandomSource scripted({0.25, 0.5, 0.75});
        platform::ScopedRandomSource scope(scripted);
        EXPECT_EQ(&platform::randomSource(), &scripted);
        platform::randomSource().seed(0);
        platform::randomSource().seed(9);
        EXPECT_EQ(draw(platform::randomSource(), 4), (std::vector<double>{0.25, 0.5, 0.75, 0.25}));
        EXPECT_EQ(scripted.seeds, (std::vector<std::uint32_t>{0, 9}));
        EXPECT_EQ(scripted.drawn, 4u);
        {
            platform::ScriptedRandomSource inner({0.125});
            platform::ScopedRandomSource nested(inner);
            EXPECT_EQ(platform::randomSource().uniform(), 0.125);
        }
        EXPECT_EQ(&platform::randomSource(), &scripted);
    }
    EXPECT_EQ(&platform::randomSource(), &program);
    platform::ScriptedRandomSource empty({});
    EXPECT_EQ(empty.uniform(), 0.0);
}

}  // namespace
