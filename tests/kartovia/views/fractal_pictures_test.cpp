// The fractal window's picture cycle: family and step of a counter, the family variation numbers,
// the preset entries and the order in which they take their random numbers.

#include <gtest/gtest.h>

#include <cmath>

#include "kartovia/views/fractal_pictures.h"

namespace {

using kv::views::FractalShared;
using platform::Value;

double entry(const kv::views::FractalPicture& p, int n) {
    return (*p.parameters)[static_cast<std::size_t>(n - 1)].number().value_or(std::nan(""));
}

TEST(FractalPictures, FamilyAndStepOfTheCounter) {
    struct Row {
        int picture;  // 1-based, as users count
        int family, step, stepValue;
    } rows[] = {{1, 1, 1, 1}, {2, 1, 2, 3}, {4, 1, 4, 3}, {5, 1, 5, 2}, {6, 2, 1, 1},
                {16, 4, 1, 1}, {25, 5, 5, 2}, {26, 1, 1, 1}, {65536, 3, 1, 1}};
    for (const Row& r : rows) {
        FractalShared shared;
        platform::ScriptedRandomSource random({0.5});
        const auto p = kv::views::fractalPicture(static_cast<std::uint16_t>(r.picture - 1), shared, random);
        EXPECT_EQ(p.family, r.family) << "picture " << r.picture;
        EXPECT_EQ(p.step, r.step) << "picture " << r.picture;
        EXPECT_EQ(p.stepValue, r.stepValue) << "picture " << r.picture;
        EXPECT_EQ(entry(p, 18), r.stepValue) << "picture " << r.picture;
    }
}

TEST(FractalPictures, VariationNumbersAreDrawnAtAFamilysFirstPictureOnly) {
    FractalShared shared;
    platform::ScriptedRandomSource first({0.1, 0.2, 0.3, 0.4, 0.5, 0.9});
    kv::views::fractalPicture(0, shared, first);
    EXPECT_EQ(shared.z, (std::array<float, 5>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f}));
    EXPECT_EQ(first.drawn, 5u + 9u) << "five variation numbers, then nine entries";
    platform::ScriptedRandomSource later({0.7});
    const auto p = kv::views::fractalPicture(1, shared, later);
    EXPECT_EQ(later.drawn, 9u);
    EXPECT_EQ(shared.z[0], 0.1f);
    EXPECT_DOUBLE_EQ(entry(p, 7), 3.9 + 0.2 * static_cast<double>(0.1f));
}

TEST(FractalPictures, PresetEntriesOfEveryFamily) {
    // Variation numbers 0.5 each; every entry's own number 0.99 (the largest values).
    struct Row {
        int family;
        std::vector<double> window;
        double iterationsMax, bailout, factor;
        std::optional<double> c1, c2;
        double curveMin;
    } rows[] = {
        {1, {0.4, -0.4, 0.7, -0.7}, 63, 3.9 + 0.1, 1.9 + 0.1, -1.27 + 0.01, 0.03 + 0.01, 2},
        {2, {-0.625, -0.69, -0.419, -0.475}, 63, 3.9 + 0.1, 1.5 + 0.1, std::nullopt, std::nullopt, 2},
        {3, {0.5, -0.5, 0.7, -0.7}, 63, 3.99 + 0.01, 1.99 + 0.01, -1.27 + 0.01, 0.07 + 0.01, 2},
        {4, {1, -1, 1, -1}, 63, 2.09 + 0.13, -1.68 + 0.13, -0.35 + 0.02, 0.2 + 0.02, 1},
        {5, {0.7, -0.7, 1.6, -1.6}, 63, 4.1 + 0.1, 1.3 + 0.1, -1.27 - 0.01, 0.33 + 0.01, 1},
    };
    for (const Row& r : rows) {
        FractalShared shared;
        shared.z = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
        platform::ScriptedRandomSource random({0.99});
        const std::uint16_t counter = static_cast<std::uint16_t>((r.family - 1) * 5 + 1);  // a second picture
        const auto p = kv::views::fractalPicture(counter, shared, random);
        SCOPED_TRACE(r.family);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(entry(p, i + 1), r.window[static_cast<std::size_t>(i)]);
        EXPECT_EQ(entry(p, 5), r.iterationsMax);
        EXPECT_TRUE((*p.parameters)[5].isNil());
        EXPECT_DOUBLE_EQ(entry(p, 7), r.bailout);
        EXPECT_DOUBLE_EQ(entry(p, 8), r.factor);
        if (r.c1) {
            EXPECT_DOUBLE_EQ(entry(p, 9), *r.c1);
            EXPECT_DOUBLE_EQ(entry(p, 10), *r.c2);
        } else {
            EXPECT_TRUE((*p.parameters)[8].isNil());
            EXPECT_TRUE((*p.parameters)[9].isNil());
        }
        EXPECT_EQ(entry(p, 11), 6);
        EXPECT_EQ(entry(p, 12), 7);
        EXPECT_EQ(entry(p, 13), 4);
        EXPECT_EQ(entry(p, 14), 6);
        EXPECT_EQ(entry(p, 16), 4);
        EXPECT_EQ(entry(p, 17), 4);
        EXPECT_EQ(entry(p, 19), 2);
        EXPECT_EQ(entry(p, 20), 5);
        EXPECT_EQ(entry(p, 21), 0);
        EXPECT_EQ(entry(p, 22), 6);
        EXPECT_EQ(random.seeds, r.family == 3 ? std::vector<std::uint32_t>{0} : std::vector<std::uint32_t>{})
            << "family 3 re-seeds before entry 15";
        // The smallest numbers give the lower ends.
        platform::ScriptedRandomSource zero({0.0});
        const auto low = kv::views::fractalPicture(counter, shared, zero);
        EXPECT_EQ(entry(low, 5), r.family == 4 ? 32 : 48);
        EXPECT_EQ(entry(low, 13), r.curveMin);
        EXPECT_EQ(entry(low, 11), 3);
    }
}

TEST(FractalPictures, RandomColourNumbers) {
    EXPECT_EQ(kv::views::randomColourNumber(0.0, 412), 1);
    EXPECT_EQ(kv::views::randomColourNumber(1.5 / 413, 412), 1) << "0 and 1 both give colour 1";
    EXPECT_EQ(kv::views::randomColourNumber(2.5 / 413, 412), 2);
    EXPECT_EQ(kv::views::randomColourNumber(0.9999999, 412), 412);
}

}  // namespace
