// The line-organised text readers: values around the separator and by position, alphanumeric
// coordinates, the pieces kept for the writer, limits, names and the frame's errors.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "kartovia/shell/program_flags.h"
#include "run_fixture.h"

namespace kv::filerun {
namespace {

using testing::RunFixture;

enum class Reader { NumSep, NumPos, AlphaSep, AlphaPos };

struct Reading {
  int code = -1;
  double x = NAN, y = NAN, h = NAN;
  std::string text;
  std::string message;
  std::string before, between1, between2, after;  // _CTEXTVOR, _CTEXTZWISCHEN1/2, _CTEXTNACH
  std::string name, description;
};

// Reads the bytes as the source, `calls` lines with the reader.
std::vector<Reading> read(RunFixture& f, Reader reader, const std::string& bytes, int calls = 1) {
  testing::writeFile(f.folder.path() / "source.txt", bytes);
  f.w()._CDATEINAMEQ = f.folder.file("source.txt");
  testing::setLogic(f.w());
  std::string message;
  EXPECT_TRUE(f.engine.OEFFNENDATEIQ(message)) << message;
  std::vector<Reading> out;
  for (int line = 1; line <= calls; ++line) {
    Reading r;
    switch (reader) {
      case Reader::NumSep: r.code = f.engine.LESEKOORDTEXTNUMZEILESEP(r.x, r.y, r.h, r.message, line); break;
      case Reader::NumPos: r.code = f.engine.LESEKOORDTEXTNUMZEILEVAL(r.x, r.y, r.h, r.message, line); break;
      case Reader::AlphaSep: r.code = f.engine.LESEKOORDTEXTALPHAZEILESEP(r.text, r.h, r.message, line); break;
      case Reader::AlphaPos: r.code = f.engine.LESEKOORDTEXTALPHAZEILEVAL(r.text, r.h, r.message, line); break;
    }
    const auto& w = f.w();
    r.before = w._CTEXTVOR;
    r.between1 = w._CTEXTZWISCHEN1;
    r.between2 = w._CTEXTZWISCHEN2;
    r.after = w._CTEXTNACH;
    r.name = w._CPUNKTNAME;
    r.description = w._CPUNKTBESCHREIBUNG;
    out.push_back(r);
  }
  f.engine.SCHLIESSENDATEIQ();
  return out;
}

struct NumericCase {
  const char* what;
  std::string line;
  std::function<void(mainwin::DTAKOORDTRANS&)> settings;
  int code;
  double x = NAN, y = NAN, h = NAN;
};

void expectNumeric(Reader reader, const std::vector<NumericCase>& cases) {
  for (const NumericCase& c : cases) {
    RunFixture f;
    f.w()._LSEPARATORQUELL = reader == Reader::NumSep;
    if (c.settings) c.settings(f.w());
    const Reading r = read(f, reader, c.line + "\r\n").front();
    EXPECT_EQ(r.code, c.code) << c.what << ": " << c.line << " " << r.message;
    if (c.code != 0) {
      EXPECT_TRUE(std::isnan(r.x)) << c.what << ": values stay untouched";
      continue;
    }
    EXPECT_DOUBLE_EQ(r.x, c.x) << c.what;
    EXPECT_DOUBLE_EQ(r.y, c.y) << c.what;
    if (!std::isnan(c.h)) {
      EXPECT_DOUBLE_EQ(r.h, c.h) << c.what;
    }
  }
}

const auto threeD = [](mainwin::DTAKOORDTRANS&) { shell::programFlags().threeDMode = true; };
const auto decimalComma = [](mainwin::DTAKOORDTRANS& w) { w._LDEZIKOMMA = true; };

TEST(FileRunLineReaders, SeparatorReaderValues) {
  expectNumeric(Reader::NumSep, {
      {"plain", "3500000.5;5600000.25", nullptr, 0, 3500000.5, 5600000.25, 0.0},
      {"signs", "-5;-6.5", nullptr, 0, -5, -6.5},
      {"blanks around the separator", "12  ;  7", nullptr, 0, 12, 7},
      {"quoted values", "\"12.5\";\"7.25\"", nullptr, 0, 12.5, 7.25},
      {"a point name before the separator", "P12;5600000", nullptr, 0, 12, 5600000},
      {"a unit behind the second value", "12;7m", nullptr, 0, 12, 7},
      {"two points before the separator", "1.2.3;5", nullptr, 1},
      {"a sign and a sign", "5;+-5", nullptr, 1},
      {"two points after the separator", "5;1.5.3", nullptr, 1},
      {"a digit before a taken sign", "5-3;1", nullptr, 1},
      {"a comma without decimal commas", "1,5;7", nullptr, 1},
      {"a comma behind the second value", "7;1,5", nullptr, 1},
      {"a decimal comma", "1,5;7,25", decimalComma, 0, 1.5, 7.25},
      {"a decimal comma as separator too",
       "1,5", [](mainwin::DTAKOORDTRANS& w) { w._LDEZIKOMMA = true; w._CSEPARATORQUELL = ","; }, 1},
      {"a lone point", ".;5", nullptr, 1},
      {"no separator", "12 7", nullptr, 1},
      {"a blank separator and a leading blank", " 12 34", [](mainwin::DTAKOORDTRANS& w) { w._CSEPARATORQUELL = " "; },
       1},
      {"swapped", "1;2", [](mainwin::DTAKOORDTRANS& w) { w._LKOORDVERTAUSCHTQ = true; }, 0, 2, 1},
      {"the third field", "a;b;1;2", [](mainwin::DTAKOORDTRANS& w) { w._NLESEPOSITION = 3; }, 0, 1, 2},
      {"3D behind the next separator", "1;2;3", threeD, 0, 1, 2, 3},
      {"3D right behind the second value", "1;2 3.5", threeD, 0, 1, 2, 3.5},
      {"3D: text before the next separator is dropped", "1;2x;-3", threeD, 0, 1, 2, -3},
      {"3D without a height", "1;2", threeD, 1},
      {"3D with a malformed height", "1;2;+-3", threeD, 1},
  });
}

TEST(FileRunLineReaders, PositionReaderValues) {
  const auto widths = [](std::uint16_t x, std::uint16_t y) {
    return [x, y](mainwin::DTAKOORDTRANS& w) {
      w._NZEICHENXANZAHL = x;
      w._NZEICHENYANZAHL = y;
    };
  };
  expectNumeric(Reader::NumPos, {
      {"plain", "3500000.123 5600000.456", nullptr, 0, 3500000.123, 5600000.456},
      {"digits before the values count", "P12 3500000 5600000", nullptr, 0, 12, 3500000},
      {"unless the position points behind them", "P12 3500000 5600000",
       [](mainwin::DTAKOORDTRANS& w) { w._NLESEPOSITION = 5; }, 0, 3500000, 5600000},
      {"a width cuts the value", "1234.567 89", widths(5, 99), 0, 1234, 567},
      {"the width of the second value counts its blanks", "1     23456", widths(99, 7), 0, 1, 23},
      {"negative single digits", "-5 x -6", nullptr, 0, -5, -6},
      {"a sign before a sign", "+-5 7", nullptr, 0, -5, 7},
      {"two points", "1.2.3 4", nullptr, 1},
      {"a comma without decimal commas", "12,5 7", nullptr, 1},
      {"a decimal comma", "12,5 7,5", decimalComma, 0, 12.5, 7.5},
      {"one value only", "12", nullptr, 1},
      {"3D", "1 2 3", threeD, 0, 1, 2, 3},
      {"3D height cut by its width", "1 2 34567",
       [](mainwin::DTAKOORDTRANS& w) { shell::programFlags().threeDMode = true; w._NZEICHENZANZAHL = 3; }, 0, 1, 2,
       34},
      {"swapped", "1 2", [](mainwin::DTAKOORDTRANS& w) { w._LKOORDVERTAUSCHTQ = true; }, 0, 2, 1},
  });
}

TEST(FileRunLineReaders, ValueLimits) {
  const auto limits = [](const char* xmin, const char* xmax, bool copy, bool swap) {
    return [=](mainwin::DTAKOORDTRANS& w) {
      w._LWERTBESCHRAENKEN = true;
      w._CXMIN = xmin;
      w._CXMAX = xmax;
      w._CYMIN = "100";
      w._CYMAX = " ";
      w._LFILTERUEBERNAHME = copy;
      w._LKOORDVERTAUSCHTQ = swap;
    };
  };
  for (const Reader reader : {Reader::NumSep, Reader::NumPos}) {
    const std::string sep = reader == Reader::NumSep ? ";" : " ";
    expectNumeric(reader, {
        {"a value equal to the minimum passes", "10" + sep + "100", limits("10", "20", false, false), 0, 10, 100},
        {"below the minimum", "9" + sep + "100", limits("10", "20", false, false), 3},
        {"above the maximum, copied", "21" + sep + "100", limits("10", "20", true, false), 7},
        {"the northing's minimum", "10" + sep + "99", limits("10", "20", false, false), 3},
        {"no maximum for a blank bound", "10" + sep + "1000000", limits("10", "20", false, false), 0, 10, 1000000},
        {"swapped: the first value against the northing", "150" + sep + "15", limits("10", "20", false, true), 0,
         15, 150},
        {"swapped: rejected", "15" + sep + "150", limits("10", "20", false, true), 3},
    });
  }
  // A copied line is kept whole for the copy.
  RunFixture f;
  limits("10", "20", true, false)(f.w());
  f.w()._LSEPARATORQUELL = true;
  const Reading r = read(f, Reader::NumSep, "pt 5;100 x\r\n").front();
  EXPECT_EQ(r.code, 7);
  EXPECT_EQ(r.before, "pt 5;100 x");
}

TEST(FileRunLineReaders, PiecesForTheWriter) {
  {
    RunFixture f;
    f.w()._LSEPARATORQUELL = true;
    f.w()._LTEXTUEBERNAHME = true;
    f.w()._NLESEPOSITION = 2;
    const Reading r = read(f, Reader::NumSep, "a;\"12.5\";\"7.25\";b\r\n").front();
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.before, "a;") << "the leading text ends before the opening quote";
    EXPECT_EQ(r.after, ";b") << "the trailing text starts behind the closing quote";
    EXPECT_EQ(r.between1, "");
  }
  {
    RunFixture f;
    f.w()._LTEXTUEBERNAHME = true;
    shell::programFlags().threeDMode = true;
    const Reading r = read(f, Reader::NumPos, "a 1 b 2 c 3 d\r\n").front();
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.before, "a ");
    EXPECT_EQ(r.between1, " b");
    EXPECT_EQ(r.between2, " c");
    EXPECT_EQ(r.after, " d");
  }
  {
    // One separator with the values in the third field: the whole line for the copy, text 23.
    RunFixture f;
    f.w()._LSEPARATORQUELL = true;
    f.w()._LTEXTUEBERNAHME = true;
    f.w()._NLESEPOSITION = 3;
    const Reading r = read(f, Reader::NumSep, "a;1 2\r\n").front();
    EXPECT_EQ(r.code, 6);
    EXPECT_EQ(r.before, "a;1 2");
    EXPECT_EQ(r.message, f.w()._ASPRACHTEXTE.text(5) + " 1: " + f.w()._ASPRACHTEXTE.text(23));
  }
}

TEST(FileRunLineReaders, NamesAndDescriptions) {
  RunFixture f;
  f.w()._LSEPARATORQUELL = true;
  f.w()._LTEXTZIEL = false;
  f.w()._LKMLZIEL = true;
  f.w()._NLESEPOSITION = 2;
  f.w()._NPUNKTBEZPOS = 1;
  f.w()._NPUNKTBESPOS = 4;
  const auto r = read(f, Reader::NumSep, " P1 ;12;13;\"corner; north\"\r\nP2;1;2\r\n", 2);
  EXPECT_EQ(r[0].code, 0);
  EXPECT_EQ(r[0].name, "P1");
  EXPECT_EQ(r[0].description, "corner; north");
  EXPECT_EQ(r[1].code, 0) << "a description beyond the line";
  EXPECT_EQ(r[1].name, "P2");
  EXPECT_EQ(r[1].description, "");
  RunFixture g;
  g.w()._LTEXTZIEL = false;
  g.w()._LKMLZIEL = true;
  g.w()._NPUNKTBEZPOS = 6;
  const Reading p = read(g, Reader::NumPos, "1 2 x Hill,7\r\n").front();
  EXPECT_EQ(p.code, 0);
  EXPECT_EQ(p.name, "Hill") << "the token at or after position 6";
}

TEST(FileRunLineReaders, TheFrame) {
  RunFixture f;
  f.w()._LSEPARATORQUELL = true;
  const std::string longLine(1001, '7');
  const auto r = read(f, Reader::NumSep, "1;2\r\n" + longLine + ";5\r\n\r\n \t \r\n3;4", 6);
  const auto& texts = f.w()._ASPRACHTEXTE;
  EXPECT_EQ(r[0].code, 0);
  EXPECT_EQ(r[1].code, 1);
  EXPECT_EQ(r[1].message, texts.text(5) + " 2: " + texts.text(21));
  EXPECT_EQ(r[2].code, 1) << "the rest of the over-long line is no line of its own";
  EXPECT_EQ(r[2].message, texts.text(5) + " 3: " + texts.text(22));
  EXPECT_EQ(r[3].code, 1) << "blanks and tabs only";
  EXPECT_EQ(r[4].code, 0);
  EXPECT_DOUBLE_EQ(r[4].x, 3);
  EXPECT_EQ(r[5].code, 2) << "the last line needs no line end";
  EXPECT_EQ(f.protocol(), "") << "no protocol is open";
}

TEST(FileRunLineReaders, EmptyLinesAreCopiedUnderTextTakeover) {
  RunFixture f;
  f.w()._LSEPARATORQUELL = true;
  f.w()._LTEXTUEBERNAHME = true;
  f.w()._CTEXTVOR = "stale";
  const Reading r = read(f, Reader::NumSep, "   \r\n").front();
  EXPECT_EQ(r.code, 6);
  EXPECT_EQ(r.before, "");
}

TEST(FileRunLineReaders, ALineOfExactly1000BytesIsRead) {
  RunFixture f;
  f.w()._LSEPARATORQUELL = true;
  const std::string line = std::string(994, ' ') + "12;3.5";
  ASSERT_EQ(line.size(), 1000u);
  const auto r = read(f, Reader::NumSep, line + "\r\n1;2", 2);
  EXPECT_EQ(r[0].code, 0);
  EXPECT_DOUBLE_EQ(r[0].y, 3.5);
  EXPECT_EQ(r[1].code, 0);
}

TEST(FileRunLineReaders, AlphanumericSeparatorReader) {
  const struct {
    const char* line;
    bool threeDimensional;
    int code;
    const char* text;
    double h;
  } cases[] = {
      {"32UMV1234567890;", false, 0, "32UMV1234567890", 0},
      {"\"32UMV1234 \";x", false, 0, "32UMV1234", 0},
      {"ABC;", false, 1, "", 0},
      {"123;", false, 1, "", 0},
      {"A1;", false, 1, "", 0},
      {"32UMV1234;-12.5", true, 0, "32UMV1234", -12.5},
      {"32UMV1234; 12.5", true, 1, "", 0},
      {"32UMV1234;12,5", true, 1, "", 0},
  };
  for (const auto& c : cases) {
    RunFixture f;
    f.w()._LSEPARATORQUELL = true;
    shell::programFlags().threeDMode = c.threeDimensional;
    const Reading r = read(f, Reader::AlphaSep, std::string(c.line) + "\r\n").front();
    EXPECT_EQ(r.code, c.code) << c.line;
    if (c.code == 0) {
      EXPECT_EQ(r.text, c.text) << c.line;
      EXPECT_DOUBLE_EQ(r.h, c.h) << c.line;
    }
  }
  RunFixture f;
  f.w()._LSEPARATORQUELL = true;
  f.w()._LTEXTUEBERNAHME = true;
  f.w()._NLESEPOSITION = 2;
  const Reading r = read(f, Reader::AlphaSep, "p1;x \"32UMV1234\";corner\r\n").front();
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.before, "p1;x ");
  EXPECT_EQ(r.after, "corner");
}

TEST(FileRunLineReaders, AlphanumericPositionReader) {
  const struct {
    const char* line;
    std::uint16_t width;
    bool threeDimensional;
    int code;
    const char* text;
    double h;
  } cases[] = {
      {"Pt 32UMV1234", 99, false, 0, "32UMV1234", 0},
      {"P12 32UMV1234", 99, false, 0, "P12", 0},
      {"32", 99, false, 1, "", 0},
      {"32UMV1234 xx 12.5", 99, true, 0, "32UMV1234", 12.5},
      {"32UMV1234 12,5", 99, true, 1, "", 0},
      {"32UMV1234", 5, true, 0, "32UMV", 1234},
  };
  for (const auto& c : cases) {
    RunFixture f;
    f.w()._NZEICHENXANZAHL = c.width;
    shell::programFlags().threeDMode = c.threeDimensional;
    const Reading r = read(f, Reader::AlphaPos, std::string(c.line) + "\r\n").front();
    EXPECT_EQ(r.code, c.code) << c.line;
    if (c.code == 0) {
      EXPECT_EQ(r.text, c.text) << c.line;
      EXPECT_DOUBLE_EQ(r.h, c.h) << c.line;
    }
  }
  RunFixture f;
  f.w()._LTEXTUEBERNAHME = true;
  shell::programFlags().threeDMode = true;
  const Reading r = read(f, Reader::AlphaPos, "id 32UMV1234 xx 12.5 end\r\n").front();
  EXPECT_EQ(r.before, "id ");
  EXPECT_EQ(r.between2, " xx");
  EXPECT_EQ(r.after, " end");
}

}  // namespace
}  // namespace kv::filerun
