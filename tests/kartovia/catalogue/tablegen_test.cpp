// The table compiler refuses tables that do not add up, with the file and line of the fault.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The one continent row has six fields; the fifth, 3, must equal the number of region rows in the
// table file named by the sixth.
const std::string kContinents =
    "[continents]\n"
    "1 | 1 | Erde | Earth | 3 | earth.tbl\n";

const std::string kEarth =
    "# a comment\n"
    "[regions]\n"
    "1 | 2 | Multinational | 2 | Multinational | 1 | 1\n"
    "2 | 1 | \xC3\x96sterreich | 1 | Austria | 2 | 2\n"
    "3 | 3 | Alle | 3 | All | 0 | 0\n"
    "\n"
    "[lists]\n"
    "1 | Multinational | 3:10 | 10\n"
    "2 | Austria | 3-4:5 | 5 10\n";

// Changes the first match only and returns the text unaltered when nothing matches. A case whose
// pattern misses therefore compiles a valid table and fails on the exit status.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class TableCompiler : public ::testing::Test {
 protected:
  void SetUp() override {
    // A directory named after the running test keeps the tests' files apart; emptying it first
    // means that whatever is found later came from this run.
    dir_ = fs::path(KARTOVIA_BINARY_DIR) / "tablegen-test" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }

  // Runs the compiler on the two files; returns its exit status, its messages in `errors`.
  int run(const std::string& continents, const std::string& earth, std::string& errors,
          std::string& output) {
    // The temporary stream closes at the end of the statement, so the data is on disk before the
    // compiler starts.
    std::ofstream(dir_ / "data/continents.tbl", std::ios::binary) << continents;
    if (!earth.empty()) std::ofstream(dir_ / "data/earth.tbl", std::ios::binary) << earth;
    const fs::path out = dir_ / "tables.cpp";
    const fs::path log = dir_ / "errors.txt";
    // The cases of one test share the directory, so an output file from an earlier call must not
    // pass for this one's.
    fs::remove(out);
    const std::string command = std::string("\"") + KV_CATALOGUE_TABLEGEN + "\" \"" +
                                (dir_ / "data").string() + "\" \"" + out.string() + "\" 2>\"" +
                                log.string() + "\"";
    const int status = std::system(command.c_str());
    std::stringstream e;
    e << std::ifstream(log).rdbuf();
    errors = e.str();
    std::stringstream o;
    // Without an output file the string stays empty, which is how the refusal cases see that
    // nothing was written.
    if (fs::exists(out)) o << std::ifstream(out).rdbuf();
    output = o.str();
    return status;
  }

  fs::path dir_;
};

TEST_F(TableCompiler, ValidTablesBecomeWindows1252Arrays) {
  std::string errors;
  std::string output;
  ASSERT_EQ(run(kContinents, kEarth, errors, output), 0) << errors;
  // The UTF-8 bytes C3 96 are U+00D6, code 214 in Windows-1252, written as the octal escape \326.
  EXPECT_NE(output.find("{\"\\326sterreich\", \"Austria\"}"), std::string::npos) << output;
  // The pairs of group 1 and group 2 follow each other directly in one array, with the run already
  // expanded.
  EXPECT_NE(output.find("{3, 10}, {3, 5}, {4, 5}"), std::string::npos) << output;
  EXPECT_FALSE(fs::exists(dir_ / "tables.cpp.tmp"));
}

TEST_F(TableCompiler, FaultyTablesAreRefused) {
  struct Case {
    const char* what;
    std::string continents;
    std::string earth;
    const char* message;
  };
  // Each case breaks one rule and keeps the others, so that the intended check reports it. For
  // example, "3:5 3:6" still gives two pairs, and the multinational case swaps German rows 1 and 2
  // rather than repeating one.
  const Case cases[] = {
      {"pair count", kContinents, replaced(kEarth, "| 2 | 2\n", "| 3 | 2\n"),
       "earth.tbl:9: group 2 has 2 pairs, its region row says 3"},
      {"reference count", kContinents, replaced(kEarth, "| 2 | 2\n", "| 2 | 1\n"),
       "earth.tbl:9: group 2 has 2 references, its region row says 1"},
      {"group twice", kContinents, replaced(kEarth, "2 | 1 | \xC3\x96", "1 | 1 | \xC3\x96"),
       "earth.tbl:4: group 1 listed twice"},
      {"row twice", kContinents, replaced(kEarth, "2 | 1 | \xC3\x96sterreich | 1",
                                          "2 | 2 | \xC3\x96sterreich | 1"),
       "earth.tbl:4: German row 2 taken twice"},
      {"system twice", kContinents, replaced(kEarth, "3-4:5", "3:5 3:6"),
       "earth.tbl:9: coordinate system 3 twice in group 2"},
      {"reference twice", kContinents, replaced(kEarth, "| 5 10\n", "| 5 5\n"),
       "earth.tbl:9: reference system 5 twice in group 2"},
      {"backward run", kContinents, replaced(kEarth, "3-4:5", "4-3:5"),
       "earth.tbl:9: run 4-3 runs backwards"},
      {"missing lists", kContinents, replaced(kEarth, "2 | Austria | 3-4:5 | 5 10\n", ""),
       "earth.tbl:4: group 2 has no lists row"},
      {"name differs", kContinents, replaced(kEarth, "2 | Austria |", "2 | Austrla |"),
       "earth.tbl:9: group 2 is named differently in its region row"},
      {"all group lists", kContinents, kEarth + "3 | All | 1:10 | 10\n",
       "earth.tbl:10: group 3 out of range 1..2"},
      {"multinational row", kContinents,
       replaced(replaced(kEarth, "1 | 2 | Multinational", "1 | 1 | Multinational"),
                "2 | 1 | \xC3\x96", "2 | 2 | \xC3\x96"),
       "earth.tbl:3: the multinational group 1 must stand in row N-1"},
      {"no Windows-1252 code", kContinents, replaced(kEarth, "Alle", "Alle \xCE\xA9"),
       "earth.tbl:5: character U+937 has no Windows-1252 code"},
      {"bad UTF-8", kContinents, replaced(kEarth, "Alle", "Alle \xC3"),
       "earth.tbl:5: name is not valid UTF-8"},
      {"bad number", kContinents, replaced(kEarth, "3:10", "3:1x"),
       "earth.tbl:8: bad reference system \"1x\""},
      {"group count", replaced(kContinents, "| 3 |", "| 4 |"), kEarth,
       "earth.tbl: 3 region rows, but continents.tbl gives 4 groups"},
      {"missing file", replaced(kContinents, "earth.tbl", "moon.tbl"), kEarth,
       "moon.tbl: cannot be read"},
      {"file outside", replaced(kContinents, "earth.tbl", "../earth.tbl"), kEarth,
       "continents.tbl:2: table file must be a plain file name"},
      {"fields", replaced(kContinents, "| earth.tbl", ""), kEarth,
       "continents.tbl:2: a continent row has 6 fields"},
  };
  for (const Case& c : cases) {
    std::string errors;
    std::string output;
    EXPECT_NE(run(c.continents, c.earth, errors, output), 0) << c.what;
    // A substring search, so the message may have a path or other text around it.
    EXPECT_NE(errors.find(c.message), std::string::npos) << c.what << ": " << errors;
    EXPECT_TRUE(output.empty()) << c.what << ": no output may be left";
  }
}

}  // namespace
