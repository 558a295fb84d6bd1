/*
 * Checks the free helpers for packing colours, truncation, angles, pixel rounding, version words
 * and monitor size against fixed expected values. The version word is stored between calls, so its
 * test depends on the order of its steps. The screen test needs a running QGuiApplication, because
 * it compares with Qt's primary screen.
 */
#include "kartovia/graphics/core/graphicsFunctions.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace kv;

namespace {

TEST(GraphicsFunctionsTest, GrgbTakesTheLowBytes) {
  EXPECT_EQ(GRGB(255, 0, 0), 255);
  // 256 has a zero low byte, so red adds nothing and the result is 1 * 256 + 1 * 65536 = 65792.
  EXPECT_EQ(GRGB(256, 1, 1), 65792);
  EXPECT_EQ(GRGB(0, 0, 160), 10485760);
  EXPECT_EQ(GRGB(-1, 0, 0), 255);
}

TEST(GraphicsFunctionsTest, GintegTruncatesTowardZero) {
  EXPECT_EQ(GINTEG(2.7), 2.0);
  EXPECT_EQ(GINTEG(-2.7), -2.0);
  EXPECT_EQ(GINTEG(0.0), 0.0);
}

TEST(GraphicsFunctionsTest, Gatan2IsQuadrantCorrect) {
  const double pi = std::numbers::pi;
  struct Row {
    double y, x, expected;
  };
  // The row {0, -1} expects -pi where std::atan2 gives +pi for a positive zero, so the two are not
  // interchangeable.
  const Row rows[] = {{0, 0, 0},       {1, 0, pi / 2},  {-1, 0, -pi / 2},      {0, -1, -pi},
                      {-1, -1, -3 * pi / 4}, {1, -1, 3 * pi / 4}, {1, 1, pi / 4}, {0, 1, 0}};
  for (const Row& row : rows) EXPECT_NEAR(GATAN2(row.y, row.x), row.expected, 1e-12) << row.y << ", " << row.x;
}

TEST(GraphicsFunctionsTest, Gasin) {
  EXPECT_EQ(GASIN(1), std::numbers::pi / 2);
  EXPECT_EQ(GASIN(-1), -std::numbers::pi / 2);
  EXPECT_NEAR(GASIN(0.5), std::numbers::pi / 6, 1e-12);
  EXPECT_EQ(GASIN(0), 0.0);
}

TEST(GraphicsFunctionsTest, PixelConversionRoundsAndStaysInRange) {
  EXPECT_EQ(toPixel(2.4), 2);
  EXPECT_EQ(toPixel(2.5), 3);
  EXPECT_EQ(toPixel(-2.5), -3);
  // NaN becomes 0 and huge values are clamped to 2^28 in either direction.
  EXPECT_EQ(toPixel(std::nan("")), 0);
  EXPECT_EQ(toPixel(1e300), 1 << 28);
  EXPECT_EQ(toPixel(-1e300), -(1 << 28));
  EXPECT_EQ(toWord(65537), 1);
}

TEST(GraphicsFunctionsTest, RuntimeVersionWordFromTheVersionText) {
  struct Row {
    const char* text;
    WORD word;
  };
  // In "2.7 and 2.0" the later 2.0 wins; text without a known release falls back to 27.
  const Row rows[] = {{"Runtime 2.0", 20}, {"2.7 and 2.0", 20}, {"2.5b", 25}, {"version 2.6", 26},
                      {"2.7", 27},         {"2.8 SP1", 28},     {"3.1", 27},  {"", 27}};
  for (const Row& row : rows) {
    EXPECT_EQ(GETRUNTIMEVERSION(row.text), row.word) << "'" << row.text << "'";
    EXPECT_EQ(runtimeVersionWord(), row.word);
  }
  // The last row left the word at 27, so without this reset the check after INITFUNCTION would
  // prove nothing.
  INITRUNTIMEVERSION();
  EXPECT_EQ(runtimeVersionWord(), 0);
  INITFUNCTION();
  EXPECT_EQ(runtimeVersionWord(), 27) << "our platform names no run-time release";
}

TEST(GraphicsFunctionsTest, VersionAndScreenQueries) {
  EXPECT_EQ(GETGRAPHICSVERSION(), 8.01);
  ASSERT_EQ(QGuiApplication::screens().size(), 1);
  EXPECT_EQ(graphics::GETMONITORWIDTH(), QGuiApplication::primaryScreen()->geometry().width()) << "one monitor: the screen";
  EXPECT_EQ(graphics::GETMONITORHEIGHT(), QGuiApplication::primaryScreen()->geometry().height());
  EXPECT_GT(graphics::GETMONITORWIDTH(), 0);
}

}  // namespace
