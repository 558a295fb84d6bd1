#pragma once
// The pictures of the fractal window: a cycle of 25 presets, five families of five pictures. The
// first picture of a family draws the family's starting window and stores a zoom rectangle, the
// next three draw the stored rectangle and store a smaller one, the fifth draws it once more;
// colours, iteration depth, colour modes, pixel order and detail measure are drawn at random for
// every picture, the family's variation numbers z1 to z5 once per family.
//
// Plain C++ on the platform's random source; the window (fractal_window.h) draws the arrays with
// GRAPHICS::PAINTFRACTAL.

#include <array>
#include <cstdint>

#include "platform/runtime/random.h"
#include "platform/runtime/value.h"

namespace kv::views {

// What every fractal window of the program shares: the drawing-in-progress flag and the family
// variation numbers z1 to z5 (drawn by whichever window draws a family's first picture).
struct FractalShared {
    bool drawing = false;
    std::array<float, 5> z{};
};
FractalShared& fractalShared();

struct FractalPicture {
    int preset = 1;     // 1 to 25
    int family = 1;     // 1 to 5
    int step = 1;       // 1 to 5 within the family
    int stepValue = 1;  // entry 18: 1 first picture, 3 the next three, 2 the fifth
    platform::ArrayRef parameters;  // the 22 entries of the fractal parameter array
};

// The picture that the window's counter (before it is increased) selects. Draws z1 to z5 anew
// into `shared` at a family's first picture, then one number per random entry in the order of
// the entries (family 3 re-seeds the source with 0 right before entry 15).
FractalPicture fractalPicture(std::uint16_t counter, FractalShared& shared, platform::RandomSource& random);

// A picture's colour number from a uniform number u and the table's length n: the whole part of
// u * (n + 1), at least 1 and at most n (so colour 1 is twice as likely as any other).
int randomColourNumber(double u, int n);

}  // namespace kv::views
