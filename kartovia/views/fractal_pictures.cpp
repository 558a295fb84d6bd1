#include "kartovia/views/fractal_pictures.h"

#include <algorithm>
#include <cmath>

namespace kv::views {

using platform::Value;

FractalShared& fractalShared() {
    static FractalShared shared;
    return shared;
}

int randomColourNumber(double u, int n) {
    return std::max(1, std::min(n, static_cast<int>(std::trunc(u * (n + 1)))));
}

namespace {

// The whole part of a * u for a fresh u.
double wholeOf(double a, platform::RandomSource& random) { return std::trunc(a * random.uniform()); }

}  // namespace

FractalPicture fractalPicture(std::uint16_t counter, FractalShared& shared, platform::RandomSource& random) {
    FractalPicture p;
    p.step = counter % 5 + 1;
    p.preset = counter % 25 + 1;
    p.family = (p.preset - 1) / 5 + 1;
    p.stepValue = p.step == 1 ? 1 : (p.step == 5 ? 2 : 3);
    if (p.step == 1)
        for (float& z : shared.z) z = static_cast<float>(random.uniform());
    const auto z = [&](int i) { return static_cast<double>(shared.z[static_cast<std::size_t>(i - 1)]); };
    const int f = p.family;

    p.parameters = platform::makeArray(22);
    const auto e = [&](int entry) -> Value& { return (*p.parameters)[static_cast<std::size_t>(entry - 1)]; };
    // The starting window of the family (entries 1 to 4).
    static constexpr double kWindows[5][4] = {{0.4, -0.4, 0.7, -0.7},
                                              {-0.625, -0.69, -0.419, -0.475},
                                              {0.5, -0.5, 0.7, -0.7},
                                              {1, -1, 1, -1},
                                              {0.7, -0.7, 1.6, -1.6}};
    for (int i = 0; i < 4; ++i) e(i + 1) = kWindows[f - 1][i];
    e(5) = f == 4 ? 32 + wholeOf(32, random) : 48 + wholeOf(16, random);
    // Entry 6 stays empty.
    static constexpr double kBailout[5][2] = {{3.9, 0.2}, {3.9, 0.2}, {3.99, 0.02}, {2.09, 0.26}, {4.1, 0.2}};
    static constexpr double kFactor[5][2] = {{1.9, 0.2}, {1.5, 0.2}, {1.99, 0.02}, {-1.68, 0.26}, {1.3, 0.2}};
    e(7) = kBailout[f - 1][0] + kBailout[f - 1][1] * z(1);
    e(8) = kFactor[f - 1][0] + kFactor[f - 1][1] * z(2);
    switch (f) {
        case 1: e(9) = -1.27 + 0.02 * z(3); e(10) = 0.03 + 0.02 * z(4); break;
        case 3: e(9) = -1.27 + 0.02 * z(3); e(10) = 0.07 + 0.02 * z(4); break;
        case 4: e(9) = -0.35 + 0.04 * z(1); e(10) = 0.2 + 0.04 * z(2); break;
        case 5: e(9) = -1.27 - 0.02 * z(3); e(10) = 0.33 + 0.02 * z(4); break;
        default: break;  // family 2: the Mandelbrot set
    }
    const bool wideCurves = f >= 4;
    e(11) = 3 + wholeOf(3.33, random);
    e(12) = wholeOf(8, random);
    e(13) = wideCurves ? 1 + wholeOf(4, random) : 2 + wholeOf(3, random);
    e(14) = 3 + wholeOf(3.33, random);
    if (f == 3) random.seed(0);
    e(15) = wholeOf(8, random);
    e(16) = wideCurves ? 1 + wholeOf(4, random) : 2 + wholeOf(3, random);
    e(17) = wholeOf(5, random);
    e(18) = p.stepValue;
    e(19) = wholeOf(3, random);
    e(20) = 5;
    e(21) = 0;
    e(22) = std::trunc(13 * z(5));
    return p;
}

}  // namespace kv::views
