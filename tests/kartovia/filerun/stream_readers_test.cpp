// The stream readers: per reader a table of calls over one file (codes, values, the offset after
// each call), records that cross the reads' windows, offsets beyond 2 GiB, a failing read in a
// whole run, and the same points read as lines and as a stream.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <random>
#include <set>

#include "kartovia/shell/program_flags.h"
#include "run_fixture.h"

namespace kv::filerun {
namespace {

using testing::crlfLines;
using testing::RunFixture;
using Settings = std::function<void(mainwin::DTAKOORDTRANS&)>;

enum class Reader { NumSep, NumVal, AlphaSep, AlphaVal };

struct Call {
  int code;
  std::int64_t position;  // after the call
  double x = NAN, y = NAN, h = NAN;
  std::string text = {};
};

struct Reading {
  int code = -1;
  std::int64_t position = -1;
  double x = NAN, y = NAN, h = NAN;
  std::string text, message;
};

Reading call(RunFixture& f, Reader reader, int record = 1) {
  Reading r;
  switch (reader) {
    case Reader::NumSep: r.code = f.engine.LESEKOORDTEXTNUMBLOCKSEP(r.x, r.y, r.h, r.message, record); break;
    case Reader::NumVal: r.code = f.engine.LESEKOORDTEXTNUMBLOCKVAL(r.x, r.y, r.h, r.message, record); break;
    case Reader::AlphaSep: r.code = f.engine.LESEKOORDTEXTALPHABLOCKSEP(r.text, r.h, r.message, record); break;
    case Reader::AlphaVal: r.code = f.engine.LESEKOORDTEXTALPHABLOCKVAL(r.text, r.h, r.message, record); break;
  }
  r.position = f.w()._NBLOCKPOS;
  return r;
}

void open(RunFixture& f, const std::string& bytes) {
  testing::writeFile(f.folder.path() / "stream.txt", bytes);
  f.w()._CDATEINAMEQ = f.folder.file("stream.txt");
  f.w()._LZEILENUNAB = true;
  testing::setLogic(f.w());
  std::string message;
  ASSERT_TRUE(f.engine.OEFFNENDATEIQ(message)) << message;
}

struct Case {
  const char* what;
  std::string bytes;
  Settings settings;
  std::vector<Call> calls;
};

void expectCalls(Reader reader, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    RunFixture f;
    f.w()._CSEPARATORQUELL = ";";
    if (reader == Reader::AlphaSep || reader == Reader::AlphaVal) f.w()._NKOORDTYPQ = 1;
    if (c.settings) c.settings(f.w());
    open(f, c.bytes);
    for (std::size_t i = 0; i < c.calls.size(); ++i) {
      const Call& want = c.calls[i];
      const Reading r = call(f, reader, static_cast<int>(i) + 1);
      EXPECT_EQ(r.code, want.code) << c.what << ", call " << i + 1;
      EXPECT_EQ(r.position, want.position) << c.what << ", call " << i + 1;
      if (want.code != 0) continue;
      if (reader == Reader::NumSep || reader == Reader::NumVal) {
        EXPECT_DOUBLE_EQ(r.x, want.x) << c.what << ", call " << i + 1;
        EXPECT_DOUBLE_EQ(r.y, want.y) << c.what << ", call " << i + 1;
      } else {
        EXPECT_EQ(r.text, want.text) << c.what << ", call " << i + 1;
      }
      if (!std::isnan(want.h)) {
        EXPECT_DOUBLE_EQ(r.h, want.h) << c.what << ", call " << i + 1;
      }
    }
    f.engine.SCHLIESSENDATEIQ();
    shell::programFlags().threeDMode = false;
  }
}

const Settings threeD = [](mainwin::DTAKOORDTRANS&) { shell::programFlags().threeDMode = true; };

TEST(FileRunStream, SeparatorReader) {
  const std::string ninetyEight(98, ' ');
  expectCalls(Reader::NumSep, {
      {"a record and its line end", "12.5;7.3\r\n", nullptr, {{0, 9, 12.5, 7.3, 0.0}, {3, 10}, {2, 10}}},
      {"two records", "1;2\r\n3;4", nullptr, {{0, 4, 1, 2}, {0, 9, 3, 4}, {2, 9}}},
      {"a letter before the first separator", "A;5 6;7", nullptr, {{0, 8, 6, 7}, {2, 8}}},
      {"quoted values", "\"12\";\"7\"", nullptr, {{0, 8, 12, 7}}},
      {"blanks around the separator", "12 ; 7", nullptr, {{0, 7, 12, 7}}},
      {"decimal comma", "12,5;7,3", [](mainwin::DTAKOORDTRANS& w) { w._LDEZIKOMMA = true; }, {{0, 9, 12.5, 7.3}}},
      {"swapped and tested against the Y limits", "5000;3000 5000;3000",
       [](mainwin::DTAKOORDTRANS& w) {
         w._LKOORDVERTAUSCHTQ = true;
         w._LWERTBESCHRAENKEN = true;
         w._CYMAX = "6000";
       },
       {{0, 10, 3000, 5000}}},
      // The next read begins behind the separator, and behind the number it would begin in.
      {"the first value outside", "5000;3000",
       [](mainwin::DTAKOORDTRANS& w) {
         w._LKOORDVERTAUSCHTQ = true;
         w._LWERTBESCHRAENKEN = true;
         w._CYMAX = "4000";
       },
       {{8, 9}}},
      {"3D behind a separator", "1;2;3", threeD, {{0, 6, 1, 2, 3}}},
      {"3D behind a blank", "1;2 3", threeD, {{0, 6, 1, 2, 3}}},
      {"3D with a letter for the height", "1;2;a", threeD, {{1, 3}}},
      {"2D height", "1;2", nullptr, {{0, 4, 1, 2, 0.0}}},
      {"a malformed first value", "1.2.3;5 7;8", nullptr, {{1, 7}, {0, 12, 7, 8}}},
      {"a malformed second value", "5;+-5", nullptr, {{1, 5}}},
      {"a sign before the first value's sign", "+-5;7 1;2", nullptr, {{1, 5}, {0, 10, 1, 2}}},
      {"a value reaching past the value read", "1;" + ninetyEight + "12345", nullptr, {{0, 106, 1, 12345}}},
  });
}

TEST(FileRunStream, CharacterCountReader) {
  const Settings counts = [](mainwin::DTAKOORDTRANS& w) {
    w._NZEICHENXANZAHL = 4;
    w._NZEICHENYANZAHL = 4;
  };
  expectCalls(Reader::NumVal, {
      {"blanks before the values", "  12  34", counts, {{0, 8, 12, 34}}},
      {"values that touch", "1234567890", counts, {{0, 8, 1234, 5678}, {1, 10}}},
      {"letters between", "x=12.5 y=7.3", nullptr, {{0, 12, 12.5, 7.3}, {2, 12}}},
      {"the first value outside", "5 6 7 8",
       [](mainwin::DTAKOORDTRANS& w) {
         w._LWERTBESCHRAENKEN = true;
         w._CXMAX = "4";
       },
       {{8, 3}, {8, 7}}},
      {"a malformed value", "1.2.3 4 5 6", nullptr, {{1, 11}, {2, 11}}},
      {"a sign before a sign", "+-5 7 8 9", nullptr, {{1, 3}, {0, 7, 7, 8}}},
      {"a signed point number", "-.5 7", nullptr, {{0, 5, -0.5, 7}}},
      {"3D", "1 2 3 ", threeD, {{0, 5, 1, 2, 3}}},
  });
}

TEST(FileRunStream, AlphanumericReaders) {
  const std::string ref1 = "32UNV1234567890";  // 15 characters
  const std::string ref2 = "33UUP9876543210";
  expectCalls(Reader::AlphaSep, {
      {"runs without a digit or a letter", "AB;12;X1Y", nullptr, {{0, 10, 0, 0, 0, "X1Y"}, {2, 10}}},
      {"3D heights", ref1 + ";123.4 " + ref2 + ";-5", threeD,
       {{0, 16, 0, 0, 123.4, ref1}, {0, 38, 0, 0, -5, ref2}}},
  });
  expectCalls(Reader::AlphaVal, {
      {"a run without a letter", "Point 17: " + ref1,
       [](mainwin::DTAKOORDTRANS& w) { w._NZEICHENXANZAHL = 15; }, {{3, 9}, {0, 25, 0, 0, 0, ref1}}},
      {"3D", "AB12 x 5.5;CD34", [](mainwin::DTAKOORDTRANS& w) {
         shell::programFlags().threeDMode = true;
         w._NZEICHENXANZAHL = 15;
       },
       {{0, 11, 0, 0, 5.5, "AB12"}}},
  });
}

// Records that reach past a search read or lie beyond 2 GiB, and an empty file.
TEST(FileRunStream, WindowsAndOffsets) {
  {
    // A record that begins before byte 1000 and ends behind it is read whole by the next call.
    RunFixture f;
    open(f, std::string(995, 'x') + "12.345;6.5");
    const Reading first = call(f, Reader::NumSep);
    EXPECT_EQ(first.code, 3);
    EXPECT_EQ(first.position, 995);
    const Reading second = call(f, Reader::NumSep);
    EXPECT_EQ(second.code, 0);
    EXPECT_DOUBLE_EQ(second.x, 12.345);
    EXPECT_DOUBLE_EQ(second.y, 6.5);
  }
  {
    // A sparse file: a record behind byte 2^31.
    RunFixture f;
    open(f, "x");
    const std::int64_t far = (std::int64_t{1} << 31) + 10;
    const int fd = ::open(f.folder.file("stream.txt").c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "77.5;88.25", 10, far), 10);
    ::close(fd);
    f.w()._NBLOCKPOS = far - 300;
    const Reading r = call(f, Reader::NumSep);
    EXPECT_EQ(r.code, 0);
    EXPECT_DOUBLE_EQ(r.x, 77.5);
    EXPECT_DOUBLE_EQ(r.y, 88.25);
    EXPECT_EQ(r.position, far + 11);
  }
  for (const Reader reader : {Reader::NumSep, Reader::NumVal, Reader::AlphaSep, Reader::AlphaVal}) {
    // A file that is empty by the time it is read.
    RunFixture f;
    open(f, "12;5");
    ASSERT_EQ(::truncate(f.folder.file("stream.txt").c_str(), 0), 0);
    EXPECT_EQ(call(f, reader).code, 2);
  }
}

// Random files of numbers, malformed numbers, letters, quotes, blanks, separators and line ends:
// every call that does not end the file moves the offset on, the calls reach the end, and every
// value delivered is one of the whole numbers of the file (never a piece of a longer one). The
// fillers never begin or end with a digit, a sign or a point, so that each number stays whole.
TEST(FileRunStream, RandomFiles) {
#if defined(__SANITIZE_ADDRESS__)
  constexpr int kFiles = 20000;  // the sanitizer build runs every test at a fraction of the speed
#else
  constexpr int kFiles = 100000;
#endif
  std::mt19937 random(20261217);
  const std::vector<std::string> fillers = {";", " ", " ; ", "\"", "x", "\r\n", "AB", ",", "=", ";\"", "\";", "  ",
                                            " 1.2.3 ", " +-5 ", " 5-3;7 ", " 32UNV12 ", "P7:", ";;", "\t"};
  RunFixture f;
  f.w()._CSEPARATORQUELL = ";";
  f.w()._LZEILENUNAB = true;
  testing::setLogic(f.w());
  const std::string path = f.folder.file("random.txt");
  f.w()._CDATEINAMEQ = path;
  std::uniform_int_distribution<int> digit(0, 9);
  for (int file = 0; file < kFiles; ++file) {
    const Reader reader = static_cast<Reader>(file % 4);
    const bool numeric = reader == Reader::NumSep || reader == Reader::NumVal;
    shell::programFlags().threeDMode = file % 8 >= 4;
    f.w()._NKOORDTYPQ = numeric ? 0 : 1;
    f.w()._NZEICHENXANZAHL = f.w()._NZEICHENYANZAHL = f.w()._NZEICHENZANZAHL = numeric ? 99 : 15;
    // The whole numbers: those of the fillers, and six digits (the first not 0), a point and two
    // decimals, some signed.
    std::set<double> values = {7, 32, 12};
    std::string bytes;
    const int tokens = 1 + static_cast<int>(random() % (file % 50 == 0 ? 400 : 24));
    for (int t = 0; t < tokens; ++t) {
      if (random() % 2 == 0) {
        std::string number = (random() % 4 == 0 ? "-" : "") + std::to_string(1 + digit(random));
        for (int d = 0; d < 5; ++d) number += static_cast<char>('0' + digit(random));
        number += '.';
        number += static_cast<char>('0' + digit(random));
        number += static_cast<char>('0' + digit(random));
        values.insert(std::stod(number));
        bytes += number;
      }
      bytes += fillers[random() % fillers.size()];
    }
    // A new file each time: rewriting a truncated one makes some file systems write it out at once.
    ::unlink(path.c_str());
    testing::writeFile(path, bytes);
    std::string message;
    ASSERT_TRUE(f.engine.OEFFNENDATEIQ(message)) << message;
    const auto length = static_cast<std::int64_t>(bytes.size());
    for (std::int64_t calls = 0;; ++calls) {
      ASSERT_LE(calls, length + 1) << "no end: " << bytes;
      const std::int64_t before = f.w()._NBLOCKPOS;
      const Reading r = call(f, reader, static_cast<int>(calls) + 1);
      if (r.code == 2) break;
      ASSERT_GT(r.position, before) << "code " << r.code << " at " << before << ": " << bytes;
      if (r.code != 0 || !numeric) continue;
      for (const double v : {r.x, r.y})
        ASSERT_TRUE(values.count(v)) << v << " is no whole number of " << bytes;
      if (shell::programFlags().threeDMode) {
        ASSERT_TRUE(values.count(r.h)) << r.h << " is no whole number of " << bytes;
      }
    }
    f.engine.SCHLIESSENDATEIQ();
  }
  shell::programFlags().threeDMode = false;
}

constexpr const char* kGeographic = "00080001000600100000F00080001000600100000F";

// The same points as a file of lines and as one stream give the same target.
TEST(FileRunStream, LinesAndStreamAgree) {
  std::string source;
  for (int i = 0; i < 3000; ++i)
    source += std::to_string(5 + i % 7) + "." + std::to_string(i) + ";" + std::to_string(47 + i % 5) + "." +
              std::to_string(i * 7 % 1000) + (i % 3 == 0 ? " " : "\r\n");
  std::string targets[2];
  for (const bool stream : {false, true}) {
    RunFixture f;
    f.w().GRUNDEINSTELLUNG(kGeographic, 0, true);
    f.w()._LZEILENUNAB = stream;
    f.w()._LSEPARATORZIEL = true;
    f.files("in.txt", stream ? source : [&] {
      std::string lines = source;
      for (std::size_t at = lines.find(' '); at != std::string::npos; at = lines.find(' ', at)) lines.replace(at, 1, "\r\n");
      return lines;
    }(), "out.txt");
    f.run();
    targets[stream ? 1 : 0] = f.file("out.txt");
    EXPECT_EQ(crlfLines(targets[stream ? 1 : 0]).size(), 3000u);
  }
  EXPECT_EQ(targets[0], targets[1]);
}

// A read that fails ends the run as a failing read: an error line, the summary in the error window.
TEST(FileRunStream, AFailingReadEndsTheRun) {
  RunFixture f;
  f.w().GRUNDEINSTELLUNG(kGeographic, 0, true);
  f.w()._LZEILENUNAB = true;
  std::string source;
  for (int i = 0; i < 20000; ++i) source += "9.5;50.5 ";
  f.files("in.txt", source, "out.txt");
  int directory = -1;
  f.engine.beforeRead = [&](int) {
    if (directory < 0 && f.w()._NBLOCKPOS > 1000) {
      directory = ::open(f.folder.dir().c_str(), O_RDONLY | O_DIRECTORY);
      ::dup2(directory, f.w()._PDATEIQ);
    }
  };
  f.run();
  if (directory >= 0) ::close(directory);
  const std::string protocol = f.protocol();
  EXPECT_NE(protocol.find("Is a directory"), std::string::npos) << protocol;
  ASSERT_EQ(f.host.errors.size(), 1u);
  EXPECT_NE(f.host.errors[0].find(", 1 " + f.w()._ASPRACHTEXTE.text(7)), std::string::npos) << f.host.errors[0];
}

}  // namespace
}  // namespace kv::filerun
