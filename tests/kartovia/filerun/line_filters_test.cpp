// Line filters: leading lines, empty lines, words AND/OR, selection; the copy of a left-out line.

#include <gtest/gtest.h>

#include <functional>

#include "run_fixture.h"

namespace kv::filerun {
namespace {

using testing::RunFixture;

TEST(FileRunLineFilters, Verdicts) {
  const auto words = [](bool filter, const char* w1, const char* w2, bool all) {
    return [=](mainwin::DTAKOORDTRANS& w) {
      std::uint16_t count = w1[0] ? (w2[0] ? 2 : 1) : 0;
      if (filter) {
        w._LWORTFILTERAKTIV = true;
        w._CWORTFILTER1 = w1;
        w._CWORTFILTER2 = w2;
        w._NWORTFILTERCOUNT = count;
        w._LWORTFILTERUND = all;
      } else {
        w._LWORTSELEKTAKTIV = true;
        w._CWORTSELEKT1 = w1;
        w._CWORTSELEKT2 = w2;
        w._NWORTSELEKTCOUNT = count;
        w._LWORTSELEKTUND = all;
      }
    };
  };
  const auto skip = [](std::uint16_t n) { return [n](mainwin::DTAKOORDTRANS& w) { w._NZEILENUEBERLESEN = n; }; };
  const auto emptyLines = [](mainwin::DTAKOORDTRANS& w) { w._LLEERZEILEAKTIV = true; };
  const struct {
    const char* what;
    std::function<void(mainwin::DTAKOORDTRANS&)> settings;
    std::string line;
    int lineNumber;
    int verdict;      // without copying
    std::string kept;  // _CTEXTVOR afterwards ("-" untouched)
  } cases[] = {
      {"a leading line, even one with a filter word", skip(2), "ABC 1 2  ", 2, 5, "ABC 1 2"},
      {"behind the leading lines", skip(2), "1 2", 3, 0, "-"},
      {"an empty line", emptyLines, "", 5, 5, ""},
      {"blanks and tabs count as empty", emptyLines, " \t ", 5, 5, ""},
      {"AND: both words in other case", words(true, "ABC", "XYZ", true), "xyz 1 abc", 1, 5, "xyz 1 abc"},
      {"AND: one word only passes", words(true, "ABC", "XYZ", true), "abc 1 2", 1, 0, "-"},
      {"OR: one word", words(true, "ABC", "XYZ", false), "1 xyz 2", 1, 5, "1 xyz 2"},
      {"selection of P: a line without it", words(false, "P", "", false), "1 2", 1, 5, "1 2"},
      {"selection of P: a line with p", words(false, "P", "", false), "p1 1 2", 1, 0, "-"},
      {"selection AND: one word missing", words(false, "A", "B", true), "a 1 2", 1, 5, "a 1 2"},
  };
  for (const auto& c : cases) {
    for (const bool copy : {false, true}) {
      RunFixture f;
      c.settings(f.w());
      f.w()._LFILTERUEBERNAHME = copy;
      testing::setLogic(f.w());
      f.w()._CTEXTVOR = "-";
      const int expected = c.verdict == 5 && copy ? 4 : c.verdict;
      EXPECT_EQ(f.engine.FILTERZEILE(c.line, c.lineNumber), expected) << c.what << (copy ? " (copy)" : "");
      EXPECT_EQ(f.w()._CTEXTVOR, c.kept) << c.what;
    }
  }
  // Filter and selection at once: the filter word decides first.
  RunFixture f;
  words(true, "X", "", false)(f.w());
  words(false, "X", "", false)(f.w());
  EXPECT_EQ(f.engine.FILTERZEILE("x 1 2", 1), 5);
}

TEST(FileRunLineFilters, TheCopyOfALine) {
  RunFixture f;
  f.w()._LTEXTZIEL = false;
  f.w()._LCSVQUELL = true;
  f.w()._LCSVZIEL = true;
  f.w()._CSEPARATORQUELL = ";";
  f.w()._CSEPARATORZIEL = ",";
  int error = 0;
  ASSERT_TRUE(f.engine.target().create(f.folder.file("copy.csv"), error));
  // A separator inside a quoted field stays a character of its value; the field count stays.
  f.w()._CTEXTVOR = "a;\"b;c\";d,e;";
  f.engine.SCHREIBEFILTERSATZ();
  f.w()._CTEXTVOR = "";
  f.engine.SCHREIBEFILTERSATZ();
  // Another target kind copies the line as it is.
  f.w()._LCSVZIEL = false;
  f.w()._CTEXTVOR = "x;y";
  f.engine.SCHREIBEFILTERSATZ();
  ASSERT_TRUE(f.engine.commitTarget(error));
  EXPECT_EQ(f.file("copy.csv"), "a,b;c,\"d,e\",\r\n\r\nx;y\r\n");
}

}  // namespace
}  // namespace kv::filerun
