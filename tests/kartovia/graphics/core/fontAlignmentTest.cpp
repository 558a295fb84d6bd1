/*
 * Checks how string font settings turn into the fields of a logical font, and how alignment codes
 * turn a reference point into the lower-left corner of a text box. The font tests set the world
 * system first, then the font, and read the stored font back through _PFONT. The alignment tests
 * pass a point by reference and compare its moved coordinates. Both meet in the rotated case,
 * where the angle stored by SETSTRINGFONT decides the direction of the alignment offsets.
 */
#include "kartovia/graphics/core/graphics.h"

#include "drawingFixture.h"

#include <gtest/gtest.h>

using namespace kv;
namespace gdi = platform::gdi;
using kvtest::MemoryCanvas;

namespace {

TEST(StringFontTest, PixelSizesByRespondCode) {
  struct Row {
    int canvasW, canvasH;
    double factorX, factorY;
    double width, height, respond, angle;
    int pixelWidth, pixelHeight, escapement;
    const char* name;
  };
  // With unit 0 sizes scale by canvas width / 640 and height / 480, and with unit 5 by 96 / 72, so
  // 10 points become 13 pixels. At 90 degrees on 800 x 400 the factors 1.25 and 0.833 change
  // places: width 10 gives 8 and height 10 gives 13. Escapement is in tenths of a degree, so
  // 26.565 is stored as 266.
  const Row rows[] = {
      {640, 480, 1, 1, 10, 10, 0, 0, 10, 10, 0, "default font on 640 x 480"},
      {1280, 960, 1, 1, 10, 10, 0, 0, 20, 20, 0, "default font on 1280 x 960"},
      {320, 480, 1, 1, 10, 10, 0, 0, 5, 10, 0, "relative to 640 x 480 per axis"},
      {640, 480, 2, 3, 10, 10, 1, 0, 20, 30, 0, "world units"},
      {640, 480, 1, 1, 7, 9, 2, 0, 7, 9, 0, "pixels"},
      {1000, 500, 1, 1, 10, 10, 3, 0, 10, 5, 0, "thousandths of the canvas"},
      {560, 1120, 1, 1, 10, 10, 4, 0, 10, 20, 0, "1/560 of each side"},
      {640, 480, 1, 1, 6, 10, 5, 0, 8, 13, 0, "points at 96 pixels per inch"},
      {640, 480, 1, 1, 10, 10, 9, 0, 0, 0, 0, "unknown unit"},
      {800, 400, 1, 1, 10, 10, 0, 90, 8, 13, 900, "90 degrees: width by the vertical factor"},
      {800, 400, 1, 1, 10, 10, 2, 45, 10, 10, 266, "45 degrees on 800 x 400 becomes 26.565"},
      {800, 400, 1, 1, 10, 10, 2, -30, 10, 10, 300, "negative angles by their magnitude"},
      {500, 500, 1, 1, 10, 10, 2, 30, 10, 10, 300, "square canvas keeps the angle"},
  };
  for (const Row& row : rows) {
    MemoryCanvas c(row.canvasW, row.canvasH);
    GRAPHICS& g = c.g();
    g.SETWORLDSYSTEM(row.factorX, row.factorY);
    // The world factors must be in place before this call, because the pixel size is worked out
    // here and a later SETWORLDSYSTEM does not rebuild the font.
    g.SETSTRINGFONT(32, row.width, row.height, 0, row.respond, row.angle);
    const gdi::LogFont& lf = g._PFONT->logFont();
    EXPECT_EQ(lf.width, row.pixelWidth) << row.name;
    EXPECT_EQ(lf.height, -row.pixelHeight) << row.name << ": a negative height asks for the character height";
    EXPECT_EQ(g.fontPixelHeight(), row.pixelHeight) << row.name;
    EXPECT_EQ(lf.escapement, row.escapement) << row.name;
    EXPECT_EQ(lf.orientation, row.escapement) << row.name;
  }
}

TEST(StringFontTest, EffectiveAngle) {
  struct Row {
    double angle, w, h, expected;
  };
  // Oblique angles follow the canvas proportions: 45 degrees on 800 x 400 becomes atan(400 / 800)
  // = 26.5651, and 135 becomes 180 - 26.5651 = 153.4349, in its own quadrant. The row with -30
  // expects plain 30 although the canvas is not square, so a negative angle loses its sign and
  // gets no correction.
  const Row rows[] = {{0, 800, 400, 0},       {90, 800, 400, 90},     {180, 800, 400, 180},
                      {45, 800, 400, 26.5651}, {45, 400, 800, 63.4349}, {-30, 800, 400, 30},
                      {30, 500, 500, 30},      {135, 800, 400, 153.4349}, {300, 500, 500, 300}};
  for (const Row& row : rows)
    EXPECT_NEAR(GRAPHICS::effectiveFontAngle(row.angle, row.w, row.h), row.expected, 1e-4)
        << row.angle << " on " << row.w << " x " << row.h;
}

TEST(StringFontTest, DesignDigits) {
  struct Row {
    double design;
    int weight;
    bool italic, underline, strikeOut;
  };
  // The parts add up: 1000 strikes out, 100 underlines, 10 makes italic, and the rest selects the
  // weight, so 1112 is bold with all three flags. The 2000 row is not a digit-by-digit reading. It
  // behaves as if 1000, 100 and 10 were each taken off once, leaving 890, which is no known weight
  // and gives normal.
  const Row rows[] = {{0, gdi::FW_NORMAL, false, false, false},   {1, gdi::FW_LIGHT, false, false, false},
                      {2, gdi::FW_BOLD, false, false, false},     {3, gdi::FW_NORMAL, false, false, false},
                      {12, gdi::FW_BOLD, true, false, false},     {100, gdi::FW_NORMAL, false, true, false},
                      {1112, gdi::FW_BOLD, true, true, true},     {2000, gdi::FW_NORMAL, true, true, true},
                      {1001, gdi::FW_LIGHT, false, false, true}};
  for (const Row& row : rows) {
    MemoryCanvas c(640, 480);
    c.g().SETSTRINGFONT(FontFace(), std::nullopt, std::nullopt, row.design);
    const gdi::LogFont& lf = c.g()._PFONT->logFont();
    EXPECT_EQ(lf.weight, row.weight) << "design " << row.design;
    EXPECT_EQ(lf.italic, row.italic) << "design " << row.design;
    EXPECT_EQ(lf.underline, row.underline) << "design " << row.design;
    EXPECT_EQ(lf.strikeOut, row.strikeOut) << "design " << row.design;
  }
}

TEST(StringFontTest, QualityAndFaceCodes) {
  struct QualityRow {
    double code;
    int quality;
  };
  // Code 7 stands for the unlisted codes and must end in the same proof quality as codes 0 and 2.
  for (const QualityRow row : {QualityRow{0, gdi::PROOF_QUALITY}, QualityRow{1, gdi::DRAFT_QUALITY},
                               QualityRow{2, gdi::PROOF_QUALITY}, QualityRow{3, gdi::NONANTIALIASED_QUALITY},
                               QualityRow{4, gdi::ANTIALIASED_QUALITY}, QualityRow{7, gdi::PROOF_QUALITY}}) {
    MemoryCanvas c(64, 48);
    c.g().SETSTRINGFONT(FontFace(), std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, row.code);
    EXPECT_EQ(c.g()._PFONT->logFont().quality, row.quality) << "quality code " << row.code;
  }
  struct FaceRow {
    FontFace face;
    int pitchAndFamily;
    const char* faceName;
  };
  // A numeric face goes into pitchAndFamily and leaves the name empty, while a named face leaves
  // pitchAndFamily at 0.
  const FaceRow faces[] = {{FontFace(32), 32, ""}, {FontFace(16), 16, ""}, {FontFace("Arial"), 0, "Arial"},
                           {FontFace(""), 0, ""}};
  for (const FaceRow& row : faces) {
    MemoryCanvas c(64, 48);
    c.g().SETSTRINGFONT(row.face);
    const gdi::LogFont& lf = c.g()._PFONT->logFont();
    EXPECT_EQ(lf.pitchAndFamily, row.pitchAndFamily) << "face " << row.faceName;
    EXPECT_EQ(lf.faceName, row.faceName);
    EXPECT_EQ(lf.charSet, gdi::ANSI_CHARSET);
  }
}

TEST(StringFontTest, TheFontFollowsSetStringFontNotTheCanvas) {
  MemoryCanvas c(640, 480);
  GRAPHICS& g = c.g();
  const gdi::FontHandle before = g._PFONT;
  g.SETWORLDSYSTEM(3, 3);
  // Recomputing the device parameters must leave the font handle alone, so comparing handles is
  // enough to show that nothing was rebuilt.
  g.INTERNSETDEVPAR();
  EXPECT_EQ(g._PFONT, before);
  g.SETSTRINGFONT();
  EXPECT_NE(g._PFONT, before) << "every SETSTRINGFONT builds a new font";
}

TEST(AlignmentTest, EveryCodeMovesThePointToTheLowerLeftCorner) {
  struct Row {
    std::optional<double> code;
    LONG x, y;
  };
  // Codes 0 to 7 name the spot of the box on which the point sits, going clockwise from the
  // lower-left corner, and 10 is the centre. For the 40 x 20 box, code 4 is the upper-right
  // corner, so (100, 100) becomes (60, 80). Other codes, or none, leave the point where it is.
  const Row rows[] = {{0, 100, 100}, {1, 100, 90},  {2, 100, 80},  {3, 80, 80},   {4, 60, 80},
                      {5, 60, 90},   {6, 60, 100},  {7, 80, 100},  {10, 80, 90},  {8, 100, 100},
                      {9, 100, 100}, {11, 100, 100}, {100, 100, 100}, {std::nullopt, 100, 100}};
  MemoryCanvas c(640, 480);
  for (const Row& row : rows) {
    LONG x = 100, y = 100;
    c.g().GETORIGINPOINT(x, y, 40, 20, row.code);
    EXPECT_EQ(x, row.x) << "code " << row.code.value_or(-1);
    EXPECT_EQ(y, row.y) << "code " << row.code.value_or(-1);
    // At angle 0 the rotated form is the same.
    LONG rx = 100, ry = 100;
    c.g().GETORIGINPOINTANGLE(rx, ry, 40, 20, row.code);
    EXPECT_EQ(rx, row.x) << "rotated, code " << row.code.value_or(-1);
    EXPECT_EQ(ry, row.y) << "rotated, code " << row.code.value_or(-1);
  }
}

TEST(AlignmentTest, HalfSizesOfOddBoxesRound) {
  MemoryCanvas c(64, 48);
  LONG x = 100, y = 100;
  c.g().GETORIGINPOINT(x, y, 5, 3, 10);
  // Halves go up on both axes: 97.5 becomes 98 and 98.5 becomes 99. Rounding halves to the even
  // number would give 98 twice.
  EXPECT_EQ(x, 98) << "100 - 2.5";
  EXPECT_EQ(y, 99) << "100 - 1.5";
}

TEST(AlignmentTest, RotatedCodesTurnTheOffsetsWithTheText) {
  // On the y-up canvas a positive font angle turns text clockwise; the offsets turn with it.
  struct Row {
    double angle;
    double code;
    LONG x, y;
  };
  // An offset (dx, dy) turns to (dx cos a + dy sin a, dy cos a - dx sin a) and is then subtracted
  // from the point. In the last row 100 - 34.64 = 65.36 rounds to 65, and 100 + 20 gives 120.
  const Row rows[] = {
      {90, 10, 90, 120},   // centre offset (20, 10) turned to (10, -20)
      {90, 4, 80, 140},    // corner (40, 20) turned to (20, -40)
      {90, 7, 100, 120},   // (20, 0) turned to (0, -20)
      {180, 10, 120, 110}, // (20, 10) turned to (-20, -10)
      {30, 6, 65, 120},    // (40, 0) turned to (34.64, -20)
  };
  for (const Row& row : rows) {
    MemoryCanvas c(500, 500);  // square: no aspect correction
    c.g().SETSTRINGFONT(FontFace(), std::nullopt, std::nullopt, std::nullopt, std::nullopt, row.angle);
    LONG x = 100, y = 100;
    c.g().GETORIGINPOINTANGLE(x, y, 40, 20, row.code);
    EXPECT_EQ(x, row.x) << "angle " << row.angle << " code " << row.code;
    EXPECT_EQ(y, row.y) << "angle " << row.angle << " code " << row.code;
  }
}

}  // namespace
