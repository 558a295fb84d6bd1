/*
 * Font creation, measurement and text output are checked against metrics and against the ink left
 * on a bitmap. A LogFont becomes a font handle, which has to be selected into a DC before
 * textMetrics(), textExtent() or textOut() can reflect it. Exact glyph shapes are not compared;
 * tests look at the bounding box from inkBox() or at pixel counts, with some tolerance where glyph
 * design or rounding plays a part. The results depend on the substitute fonts being installed.
 */
#include "platform/gdi/gdi.h"

#include "pixelArt.h"

#include <QFont>
#include <QFontInfo>

#include <gtest/gtest.h>

#include <utility>

using namespace platform::gdi;

namespace {

struct Canvas {
  // The background mode is set to transparent, unlike a new DC's default, so textOut() leaves
  // glyph pixels without filling the cell.
  Canvas(int w, int h) : dc(std::make_unique<DeviceContext>()) {
    dc->select(createBitmap(w, h));
    dc->fillRect(Rect{0, 0, w, h}, stockWhiteBrush());
    dc->setBkMode(TRANSPARENT);
  }
  QImage& image() { return *dc->image(); }
  std::unique_ptr<DeviceContext> dc;
};

// A negative height asks for the character height, a positive one for the cell height. Escapement
// counts tenths of a degree, so 900 is a quarter turn, and orientation follows it to turn the
// glyphs with the baseline.
FontHandle font(int height, std::string face = "Arial", int escapement = 0, int quality = DEFAULT_QUALITY) {
  LogFont lf;
  lf.height = height;
  lf.faceName = std::move(face);
  lf.escapement = escapement;
  lf.orientation = escapement;
  lf.quality = quality;
  return createFont(lf);
}

// A known face name is matched without regard to case, and an unknown one falls back to Liberation
// Sans. Family and pitch decide when the name is empty, where FIXED_PITCH outweighs FF_SWISS.
TEST(FontTest, WindowsFacesMapToTheirInstalledSubstitutes) {
  struct Row {
    const char* face;
    int pitchAndFamily;
    const char* family;
  };
  const Row rows[] = {
      {"Arial", 0, "Liberation Sans"},
      {"arial", 0, "Liberation Sans"},
      {"Courier New", 0, "Liberation Mono"},
      {"Times New Roman", 0, "Liberation Serif"},
      {"MS Sans Serif", 0, "DejaVu Sans"},
      {"No Such Face 12", 0, "Liberation Sans"},
      {"", FF_SWISS, "Liberation Sans"},
      {"", FF_ROMAN, "Liberation Serif"},
      {"", FF_MODERN, "Liberation Mono"},
      {"", FIXED_PITCH | FF_SWISS, "Liberation Mono"},
      {"", FF_DONTCARE, "Liberation Sans"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(fontFamilyFor(row.face, row.pitchAndFamily), row.family) << "face '" << row.face << "'";
    LogFont lf;
    lf.faceName = row.face;
    lf.pitchAndFamily = row.pitchAndFamily;
    lf.height = -12;
    // QFontInfo tells which font Qt really resolved, whereas QFont repeats the one requested. This
    // check fails if the substitute is not installed, even when the name mapping is right.
    EXPECT_EQ(QFontInfo(createFont(lf)->qfont()).family().toStdString(), row.family)
        << "installed font for '" << row.face << "'";
  }
}

TEST(FontTest, LogFontSettingsReachTheRenderedFont) {
  LogFont lf;
  lf.height = -20;
  lf.weight = FW_BOLD;
  lf.italic = true;
  lf.underline = true;
  lf.strikeOut = true;
  lf.faceName = "Arial";
  const FontHandle f = createFont(lf);
  EXPECT_EQ(f->logFont(), lf);
  EXPECT_EQ(f->qfont().pixelSize(), 20);
  EXPECT_TRUE(f->qfont().bold());
  EXPECT_TRUE(f->qfont().italic());
  EXPECT_TRUE(f->qfont().underline());
  EXPECT_TRUE(f->qfont().strikeOut());
  // The quality has not been set up to here, so this covers the initial value of a LogFont, which
  // must switch smoothing off.
  EXPECT_EQ(f->qfont().styleStrategy() & QFont::NoAntialias, QFont::NoAntialias);
  lf.quality = ANTIALIASED_QUALITY;
  EXPECT_EQ(createFont(lf)->qfont().styleStrategy() & QFont::PreferAntialias, QFont::PreferAntialias);
}

TEST(FontTest, WidthSetsTheAverageCharacterWidth) {
  DeviceContext dc;
  for (int width : {5, 10, 20}) {
    LogFont lf;
    lf.height = -20;
    lf.width = width;
    lf.faceName = "Arial";
    dc.select(createFont(lf));
    EXPECT_NEAR(dc.textMetrics().averageCharWidth, width, 1) << "width " << width;
  }
}

TEST(FontTest, AverageCharacterWidthIsTheFiguresOfTheSubstitutedFonts) {
  // Arial's average width is 904/2048 em, Courier New's its fixed width of 1229/2048 em; a
  // width equal to that average leaves the glyphs as they are.
  DeviceContext dc;
  // At a height of 100 the figures are 904 / 2048 * 100 = 44.1 and 1229 / 2048 * 100 = 60.0.
  for (const auto& [face, expected] : {std::pair{"Arial", 44.1}, std::pair{"Courier New", 60.0}}) {
    LogFont lf;
    lf.height = -100;
    lf.faceName = face;
    dc.select(createFont(lf));
    const TextMetrics natural = dc.textMetrics();
    EXPECT_NEAR(natural.averageCharWidth, expected, 1) << face;
    const int plain = dc.textExtent("KARTOVIA").cx;
    // Asking for the natural average width should mean a stretch factor of one, so the extent may
    // differ by no more than a fiftieth, which covers rounding.
    lf.width = natural.averageCharWidth;
    dc.select(createFont(lf));
    EXPECT_NEAR(dc.textExtent("KARTOVIA").cx, plain, plain / 50) << face;
  }
}

// The cell is ascent plus descent and exceeds the character height, so -20 gives a cell above 20
// while +20 gives one of about 20.
TEST(FontTest, NegativeHeightIsTheCharacterHeightPositiveTheCellHeight) {
  DeviceContext dc;
  dc.select(font(-20));
  const TextMetrics em = dc.textMetrics();
  EXPECT_EQ(em.height, em.ascent + em.descent);
  EXPECT_GT(em.height, 20);
  dc.select(font(20));
  EXPECT_NEAR(dc.textMetrics().height, 20, 1);
}

TEST(TextTest, ExtentIsTheAdvanceByTheCellHeight) {
  DeviceContext dc;
  dc.select(font(-20));
  const Size one = dc.textExtent("W");
  const Size three = dc.textExtent("WWW");
  // Exact equality requires whole-pixel advances: a fraction rounded after adding up could make
  // three letters differ from three times one.
  EXPECT_EQ(three.cx, 3 * one.cx);
  EXPECT_EQ(one.cy, dc.textMetrics().height);
  EXPECT_EQ(dc.textExtent("").cx, 0);
}

TEST(TextTest, AlignmentPlacesTheCellAroundTheReferencePoint) {
  struct Row {
    unsigned align;
    const char* name;
    bool inkAbove;  // ink above the reference row (else below it)
    int side;       // -1 ink left of the reference column, 1 right of it, 0 on both sides
  };
  const Row rows[] = {
      {TA_TOP | TA_LEFT, "top left", false, 1},
      {TA_BOTTOM | TA_LEFT, "bottom left", true, 1},
      {TA_BOTTOM | TA_RIGHT, "bottom right", true, -1},
      {TA_TOP | TA_CENTER, "top centre", false, 0},
  };
  for (const Row& row : rows) {
    Canvas c(120, 80);
    c.dc->select(font(-20));
    c.dc->setTextAlign(row.align);
    c.dc->textOut(60, 40, "HHH");
    const QRect ink = kvtest::inkBox(c.image(), 0xFFFFFFu);
    // An empty box must stop the row here, because its bottom() is -1 and would pass the test for
    // ink above the reference row.
    ASSERT_FALSE(ink.isEmpty()) << row.name;
    if (row.inkAbove) {
      EXPECT_LT(ink.bottom(), 40) << row.name;
    } else {
      EXPECT_GE(ink.top(), 40) << row.name;
    }
    if (row.side > 0) {
      EXPECT_GE(ink.left(), 60) << row.name;
    } else if (row.side < 0) {
      EXPECT_LT(ink.right(), 60) << row.name;
    } else {
      EXPECT_TRUE(ink.left() < 60 && ink.right() > 60) << row.name;
    }
  }
}

// The blue cell counts as ink, so the box measures the whole background and not the letters. It
// has to agree exactly with textExtent().
TEST(TextTest, OpaqueModeFillsTheCellWithTheBackgroundColour) {
  Canvas c(120, 60);
  c.dc->select(font(-20));
  c.dc->setBkMode(OPAQUE);
  c.dc->setBkColor(rgb(0, 0, 255));
  c.dc->setTextAlign(TA_TOP | TA_LEFT);
  c.dc->textOut(10, 10, "Hi");
  const Size e = c.dc->textExtent("Hi");
  const QRect cell = kvtest::inkBox(c.image(), 0xFFFFFFu);
  EXPECT_EQ(cell, QRect(10, 10, e.cx, e.cy));
}

TEST(TextTest, TextIsNotAntialiasedUnlessTheFontAsksForIt) {
  for (int quality : {DEFAULT_QUALITY, PROOF_QUALITY, ANTIALIASED_QUALITY}) {
    Canvas c(200, 60);
    c.dc->select(font(-30, "Arial", 0, quality));
    c.dc->textOut(5, 5, "Sample text");
    const int black = kvtest::countColour(c.image(), 0xFF000000u);
    const int white = kvtest::countColour(c.image(), 0xFFFFFFFFu);
    // Whatever is neither black nor white is a blended edge pixel, so this count is zero exactly
    // when no smoothing took place.
    const int other = 200 * 60 - black - white;
    EXPECT_GT(black, 50) << "quality " << quality;
    if (quality == ANTIALIASED_QUALITY) {
      EXPECT_GT(other, 0) << "quality " << quality;
    } else {
      EXPECT_EQ(other, 0) << "quality " << quality;
    }
  }
}

TEST(TextTest, EscapementTurnsTheBaselineTowardLogicalMinusY) {
  // 90 degrees: on a y-down DC the text runs up the surface; on the drawing core's y-up DC the
  // same escapement runs down it.
  struct Row {
    bool yUp;
    bool runsUp;
  };
  for (const Row row : {Row{false, true}, Row{true, false}}) {
    Canvas c(80, 200);
    // The mapping turns y = 100 into row 199 - 100 = 99. The turn is defined in logical space, so
    // flipping the axis reverses the direction seen on the surface.
    if (row.yUp) c.dc->setMapping(Mapping::yAxisUp(200));
    c.dc->select(font(-20, "Arial", 900));
    c.dc->setTextAlign(TA_BASELINE | TA_LEFT);
    c.dc->textOut(40, 100, "HHHH");  // on the y-up DC logical y 100 is device row 99
    const QRect ink = kvtest::inkBox(c.image(), 0xFFFFFFu);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.height(), 3 * ink.width()) << "the text stands upright on the surface";
    if (row.runsUp) {
      // The limits near row 100 leave a little play at the baseline's start, while the second
      // check in each branch makes sure the text runs far enough in the expected direction.
      EXPECT_LT(ink.bottom(), 101);
      EXPECT_LT(ink.top(), 60);
    } else {
      EXPECT_GT(ink.top(), 98);
      EXPECT_GT(ink.bottom(), 140);
    }
  }
}

// The y-up mapping must move the text without flipping its glyphs. In a mirrored "L" the wide foot
// would be the top row and the comparison would fail.
TEST(TextTest, UprightTextOnAYUpDcIsNotMirrored) {
  // An "L" keeps its foot at the bottom: the lowest ink row is wider than the top one.
  Canvas c(60, 60);
  c.dc->setMapping(Mapping::yAxisUp(60));
  c.dc->select(font(-40));
  c.dc->setTextAlign(TA_BOTTOM | TA_LEFT);
  c.dc->textOut(10, 5, "L");
  const QRect ink = kvtest::inkBox(c.image(), 0xFFFFFFu);
  ASSERT_FALSE(ink.isEmpty());
  auto inkInRow = [&](int y) {
    int n = 0;
    for (int x = 0; x < 60; ++x) n += (c.image().pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu;
    return n;
  };
  EXPECT_GT(inkInRow(ink.bottom()), 2 * inkInRow(ink.top()));
  // Logical y = 5 is device row 59 - 5 = 54, the last row the cell may reach.
  EXPECT_LT(ink.bottom(), 55) << "the cell's bottom is at logical y = 5";
}

TEST(TextTest, DrawTextCentresInItsRectangleAndMeasures) {
  Canvas c(200, 60);
  c.dc->select(font(-16));
  Rect r{0, 0, 200, 60};
  // DT_CALCRECT writes the measured size into the rectangle passed in, so a copy is used and r
  // keeps the full area for the real drawing.
  Rect measured = r;
  const int h = c.dc->drawText("Centre", measured, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(h, c.dc->textMetrics().height);
  EXPECT_EQ(measured.right - measured.left, c.dc->textExtent("Centre").cx);
  EXPECT_EQ(kvtest::inkBox(c.image(), 0xFFFFFFu), QRect()) << "measuring draws nothing";
  c.dc->drawText("Centre", r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  const QRect ink = kvtest::inkBox(c.image(), 0xFFFFFFu);
  // The cell is what gets centred, and the ink sits unevenly inside it, as "Centre" has no
  // descenders. Hence the tolerance around (100, 30).
  EXPECT_NEAR(ink.center().x(), 100, 3);
  EXPECT_NEAR(ink.center().y(), 30, 4);
}

}  // namespace
