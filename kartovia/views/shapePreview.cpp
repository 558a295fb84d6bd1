#include "kartovia/views/shapePreview.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/runtime/numbers.h"

namespace kv::views {

int fittedHeight(int width, const ShapeSize& shape) {
    const double h = static_cast<double>(width) * shape.height / shape.width;
    if (!std::isfinite(h)) return h > 0 ? 1000000000 : -1000000000;
    return static_cast<int>(std::lround(std::clamp(h, -1.0e9, 1.0e9)));
}

namespace {

int field(std::string_view stored, std::size_t at) {
    if (at >= stored.size()) return 0;
    const double v = platform::Val(stored.substr(at, 5));
    return std::isfinite(v) ? static_cast<int>(std::clamp(v, -1.0e9, 1.0e9)) : 0;
}

// The height fitted to the shape, with y lowered so that the window does not reach above the top
// of the screen, and the height kept between 100 and the room above y.
void fitHeight(Placement& p, int monitorHeight, const ShapeSize& shape) {
    p.height = fittedHeight(p.width, shape);
    if (static_cast<long long>(p.y) + p.height > monitorHeight) p.y = std::max(monitorHeight - p.height, 0);
    p.height = std::min(std::max(p.height, 100), monitorHeight - p.y);
}

}  // namespace

Placement openingPlacement(std::string_view stored, int monitorWidth, int monitorHeight,
                           const std::optional<ShapeSize>& shape) {
    Placement p{50, 50, 500, 500};
    if (!stored.empty()) {
        p.x = std::min(std::max(field(stored, 0), 0), monitorWidth - 50);
        p.y = std::min(std::max(field(stored, 5), 0), monitorHeight - 50);
        p.width = std::min(std::max(field(stored, 10), 100), monitorWidth - p.x);
        p.height = std::min(std::max(field(stored, 15), 100), monitorHeight - p.y);
    }
    if (shape) fitHeight(p, monitorHeight, *shape);
    return p;
}

Placement refreshedPlacement(const Placement& current, int monitorHeight, const ShapeSize& shape) {
    Placement p = current;
    fitHeight(p, monitorHeight, shape);
    return p;
}

std::string placementText(const Placement& p) {
    char text[64];
    std::snprintf(text, sizeof text, "%05d%05d%05d%05d", p.x, p.y, p.width, p.height);
    return text;
}

namespace {

std::string twoDecimals(double v) {
    // Halves away from zero on the decimal value (12.345 gives 12.35).
    const double scaled = v * 100.0;
    const double rounded = std::isfinite(scaled) ? std::round(scaled) / 100.0 : v;
    char text[400];
    const auto r = std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed, 2);
    if (r.ec != std::errc()) return "*";
    std::string s(text, r.ptr);
    if (s == "-0.00") s = "0.00";
    return s;
}

}  // namespace

std::string readoutText(double x, double y) { return twoDecimals(x) + " / " + twoDecimals(y); }

}  // namespace kv::views
