/*
 * Checks the shared colour table and the static conversions between colour numbers, COLORREF
 * values and COLOR objects. The table is global: SETCOLORARRAY fills it, SETCOLORCODE appends to
 * it, and the conversions by number read it. Tests that append to or clear it therefore depend on
 * the refill in SetUp.
 */
#include "kartovia/graphics/core/colorTable.h"
#include "kartovia/graphics/core/graphics.h"

#include "drawingFixture.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

class ColorTableTest : public ::testing::Test {
 protected:
  // Brings the table back to its 411 colours, without which the next appended number would not be
  // 412.
  void SetUp() override { SETCOLORARRAY(); }
};

TEST_F(ColorTableTest, HoldsTheBuiltInColours) {
  struct Row {
    int number;
    ColorEntry rgb;
  };
  const Row rows[] = {
      {1, {0, 0, 160}},      {2, {0, 160, 0}},       {3, {0, 160, 160}},     {4, {160, 0, 0}},
      {5, {255, 0, 255}},    {6, {160, 160, 0}},     {7, {192, 192, 192}},   {8, {128, 128, 128}},
      {9, {0, 0, 255}},      {10, {0, 255, 0}},      {11, {0, 255, 255}},    {12, {255, 0, 0}},
      {13, {255, 160, 255}}, {14, {255, 255, 0}},    {15, {255, 255, 255}},  {16, {0, 0, 0}},
      {17, {240, 248, 255}}, {26, {69, 139, 116}},   {27, {240, 255, 255}},  {100, {143, 188, 143}},
      {143, {32, 32, 32}},   {146, {128, 128, 128}}, {148, {192, 192, 192}}, {149, {210, 210, 210}},
      {150, {240, 240, 240}}, {264, {0, 0, 128}},    {300, {255, 239, 213}}, {367, {255, 250, 250}},
      {407, {205, 186, 150}}, {411, {139, 139, 0}},
  };
  ASSERT_EQ(colorTable().size(), 411u);
  // Numbers count from 1 and the vector from 0, hence the - 1.
  for (const Row& row : rows) EXPECT_EQ(colorTable()[row.number - 1], row.rgb) << "colour " << row.number;
  for (const ColorEntry& e : colorTable()) {
    EXPECT_TRUE(e.red >= 0 && e.red <= 255 && e.green >= 0 && e.green <= 255 && e.blue >= 0 && e.blue <= 255);
  }
}

TEST_F(ColorTableTest, NumbersConvertToBothColourForms) {
  // A COLORREF has red in its lowest byte. Number 1 is blue 160, so rgb is 160 x 65536 = 10485760
  // and bgr is 160. Numbers outside 1 to 411 give 0, the same value as black.
  struct Row {
    double number;
    COLORREF rgb;
    COLORREF bgr;
  };
  const Row rows[] = {
      {15, 16777215, 16777215}, {1, 10485760, 160},   {12, 255, 16711680}, {8, 0x808080, 0x808080},
      {0, 0, 0},                {-3, 0, 0},           {412, 0, 0},         {9, 0xFF0000, 0x0000FF},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(GRAPHICS::CHANGENUM2RGB(row.number), row.rgb) << "number " << row.number;
    EXPECT_EQ(GRAPHICS::CHANGENUM2BGR(row.number), row.bgr) << "number " << row.number;
  }
}

TEST_F(ColorTableTest, SetColorCodeAppendsWithoutLookingUp) {
  GRAPHICS g;
  EXPECT_EQ(g.SETCOLORCODE(64, 128, 192), 412);
  EXPECT_EQ(GRAPHICS::CHANGENUM2RGB(412), 64u + 256u * 128u + 65536u * 192u);
  // The same colour again gets a new number, so callers that repeat a call make the table grow.
  EXPECT_EQ(g.SETCOLORCODE(64, 128, 192), 413);
  EXPECT_EQ(g.SETCOLORCODE(1, 2, 3), 414);
  EXPECT_EQ(GRAPHICS::CHANGENUM2RGB(414), 1u + 256u * 2u + 65536u * 3u);
}

TEST_F(ColorTableTest, OnlyTheFirstInitFillsTheTable) {
  colorTable().clear();
  kvtest::MemoryCanvas first(16, 16);
  EXPECT_EQ(colorTable().size(), 411u);
  first.g().SETCOLORCODE(1, 2, 3);
  kvtest::MemoryCanvas second(16, 16);
  // A refill by the second canvas would bring the size back to 411 and lose the appended colour.
  EXPECT_EQ(colorTable().size(), 412u) << "a later INIT keeps the extended table";
}

TEST_F(ColorTableTest, NearestColourNumber) {
  // (10, 10, 170) has no entry and goes to number 1, (0, 0, 160), which is 10 away in each
  // channel. (192, 192, 192) stands in the table as 7 and 148, and the lower number is expected.
  struct Row {
    COLORREF rgb;
    LONG number;
  };
  const Row rows[] = {{platform::gdi::rgb(255, 255, 255), 15}, {platform::gdi::rgb(0, 0, 0), 16},
                      {platform::gdi::rgb(192, 192, 192), 7},  {platform::gdi::rgb(254, 254, 254), 15},
                      {platform::gdi::rgb(10, 10, 170), 1},    {platform::gdi::rgb(128, 128, 128), 8}};
  for (const Row& row : rows) EXPECT_EQ(GRAPHICS::CHANGERGB2NUM(row.rgb), row.number) << std::hex << row.rgb;
  colorTable().clear();
  EXPECT_EQ(GRAPHICS::CHANGERGB2NUM(0), 0) << "empty table";
}

TEST_F(ColorTableTest, GreyInverseAndColourObjects) {
  // Equal channels keep their value, as 77 does, while the mixed colours listed come out at 128 or
  // above.
  struct Row {
    COLORREF rgb;
    int grey;
  };
  const Row rows[] = {{platform::gdi::rgb(0, 0, 0), 0},       {platform::gdi::rgb(255, 255, 255), 255},
                      {platform::gdi::rgb(1, 2, 3), 128},     {platform::gdi::rgb(255, 0, 0), 141},
                      {platform::gdi::rgb(0, 255, 0), 170},   {platform::gdi::rgb(0, 0, 255), 148},
                      {platform::gdi::rgb(255, 255, 0), 184}, {platform::gdi::rgb(77, 77, 77), 77}};
  for (const Row& row : rows)
    EXPECT_EQ(GRAPHICS::CHANGERGB2GRAY(row.rgb), platform::gdi::rgb(row.grey, row.grey, row.grey)) << std::hex << row.rgb;
  EXPECT_EQ(GRAPHICS::CHANGERGB2INVERT(0xFFFFFF), 0u);
  // 160 is red alone, so red becomes 255 - 160 = 95 and the two empty channels become 255.
  EXPECT_EQ(GRAPHICS::CHANGERGB2INVERT(160), 95u + 256u * 255u + 65536u * 255u);
  const COLORREF v = platform::gdi::rgb(12, 34, 56);
  EXPECT_EQ(GRAPHICS::CHANGECOLOR2RGB(GRAPHICS::CHANGERGB2COLOR(v)), v);
  EXPECT_EQ(GRAPHICS::CHANGECOLOR2BGR(COLOR(12, 34, 56)), platform::gdi::rgb(56, 34, 12));
  // 256 keeps 0, 257 keeps 1 and -1 keeps 255, so components out of range wrap and are not
  // clamped.
  EXPECT_EQ(GRAPHICS::CHANGECOLOR2RGB(COLOR(256, 257, -1)), platform::gdi::rgb(0, 1, 255)) << "low bytes only";
}

}  // namespace
