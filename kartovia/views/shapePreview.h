#pragma once
// The decisions of the shape preview windows DTASHAPEQUELL and DTASHAPEZIEL without windows: the
// table of what differs between the two, the placement when a window opens and when it is
// refreshed (the height fitted to the shape's aspect ratio), and the coordinate read-out.
//
// Positions are window origins with the y axis upward (lower-left corner, y from the bottom edge
// of the screen); W and H are the monitors' width and height.

#include <optional>
#include <string>
#include <string_view>

namespace kv::views {

// What differs between the source and the target preview.
struct ShapePreviewKind {
    std::string_view className;    // language sections CLASS_STRING and CLASS_CONTROL
    std::string_view registryKey;  // child-window registry, kind 2
    std::string_view iniSection;   // key Ansicht of the user INI file
    std::string_view helpKeyword;
};
inline constexpr ShapePreviewKind kShapeQuell{"DTASHAPEQUELL", "SHAPEQUELL", "ShapeQuellFenster", "a_shapeviewer"};
inline constexpr ShapePreviewKind kShapeZiel{"DTASHAPEZIEL", "SHAPEZIEL", "ShapeZielFenster", "a_shapeviewer"};

// What a class remembers for the whole run, shared by its windows: the last read-out text and
// the control whose description the status bar shows.
struct ShapePreviewClassState {
    std::string readout;
    int describedControl = 0;
};

struct Placement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Placement&, const Placement&) = default;
};

// The width and height of a shapefile's box (GETSHAPESIZE).
struct ShapeSize {
    double width = 0.0;
    double height = 0.0;
};

// The height of a window `width` pixels wide showing a shape of that size, to the nearest whole
// pixel; far beyond any screen it is limited, which the clamping that follows makes no matter.
int fittedHeight(int width, const ShapeSize& shape);

// PROFILLADEN: the stored value (four five-character fields x, y, width, height; a field that is
// not a number reads as 0), or 50, 50, 500, 500 when it is empty, kept on the screen, then the
// height fitted to the shape when its size is known. What FENAUFFENPOSITIONIEREN then gets.
Placement openingPlacement(std::string_view stored, int monitorWidth, int monitorHeight,
                           const std::optional<ShapeSize>& shape);

// BUTAKTUAL: the current place with the height fitted to the shape and kept below the top of the
// screen (neither x nor the width is compared with the screen width).
Placement refreshedPlacement(const Placement& current, int monitorHeight, const ShapeSize& shape);

// The stored value of a placement: x, y, width and height, five digits each with leading zeros.
std::string placementText(const Placement& placement);

// The read-out of a world point: x and y rounded to two decimals, joined by " / " ("12.35 /
// 6.70"); a number that needs more than 15 characters is shown whole.
std::string readoutText(double x, double y);

}  // namespace kv::views
