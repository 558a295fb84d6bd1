// The placement and read-out decisions of the shape preview windows, without windows.
#include "kartovia/views/shapePreview.h"

#include <gtest/gtest.h>

namespace {

using kv::views::Placement;
using kv::views::ShapeSize;

TEST(ShapePreviewPlacement, OpeningPlacement) {
  constexpr int W = 1920, H = 1080;
  struct Row {
    const char* name;
    std::string stored;
    std::optional<ShapeSize> shape;
    Placement expected;
  };
  const std::vector<Row> rows = {
      {"no value, no shape", "", std::nullopt, {50, 50, 500, 500}},
      {"no value, a shape twice as wide as high", "", ShapeSize{200, 100}, {50, 50, 500, 250}},
      {"width and height below the minimum", "00000000000005000050", std::nullopt, {0, 0, 100, 100}},
      {"x past W - 50 leaves 50 pixels", "01900000500050000500", std::nullopt, {1870, 50, 50, 500}},
      {"y past H - 50", "00100012000050000500", std::nullopt, {100, 1030, 500, 50}},
      {"a shape four times as high, y 50", "00050000500050000500", ShapeSize{100, 400}, {50, 0, 500, 1080}},
      {"fields that are no numbers read as 0", "abcde00050xxxxx00300", std::nullopt, {0, 50, 100, 300}},
      {"a short value: the missing fields are 0", "0007000080", std::nullopt, {70, 80, 100, 100}},
      {"negative x and y come back as 0", "-0010-0005004000040", std::nullopt, {0, 0, 400, 100}},
      {"a box with Xmax below Xmin: the minimum height", "", ShapeSize{-6, 3}, {50, 50, 500, 100}},
      {"a fractional height is rounded", "00010000100030100300", ShapeSize{3, 2}, {10, 10, 301, 201}},
      {"a very tall shape", "", ShapeSize{1e-300, 1e300}, {50, 0, 500, 1080}},
  };
  for (const Row& r : rows)
    EXPECT_EQ(kv::views::openingPlacement(r.stored, W, H, r.shape), r.expected) << r.name;
}

TEST(ShapePreviewPlacement, RefreshedPlacementAndStoredText) {
  EXPECT_EQ(kv::views::refreshedPlacement({100, 900, 400, 300}, 1080, ShapeSize{4, 1}), (Placement{100, 900, 400, 100}));
  EXPECT_EQ(kv::views::refreshedPlacement({100, 900, 400, 300}, 1080, ShapeSize{1, 1}), (Placement{100, 680, 400, 400}))
      << "lowered so that the top stays on the screen";
  EXPECT_EQ(kv::views::refreshedPlacement({3000, 10, 400, 300}, 1080, ShapeSize{2, 1}), (Placement{3000, 10, 400, 200}))
      << "x is not compared with the screen width";
  EXPECT_EQ(kv::views::placementText({50, 50, 500, 500}), "00050000500050000500");
  EXPECT_EQ(kv::views::placementText({0, 7, 1920, 1080}), "00000000070192001080");
  EXPECT_EQ(kv::views::fittedHeight(500, ShapeSize{3, 1}), 167);
  EXPECT_EQ(kv::views::fittedHeight(500, ShapeSize{0, 1}), 1000000000);
}

TEST(ShapePreviewReadout, Texts) {
  struct Row {
    double x, y;
    const char* text;
  };
  const std::vector<Row> rows = {
      {12.345, 6.7, "12.35 / 6.70"},
      {-0.004, 0.005, "0.00 / 0.01"},
      {-1.236, 2.5, "-1.24 / 2.50"},
      {5432109.876, 123.0, "5432109.88 / 123.00"},
      {1e15, -123456789012.345, "1000000000000000.00 / -123456789012.35"},
  };
  for (const Row& r : rows) EXPECT_EQ(kv::views::readoutText(r.x, r.y), r.text) << r.x << " " << r.y;
}

}  // namespace
