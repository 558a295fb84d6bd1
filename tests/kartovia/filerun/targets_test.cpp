// Targets complete-or-nothing: a failed or stopped run leaves the old target as it was or a
// complete new one, and never a temporary file.

#include <gtest/gtest.h>

#include "run_fixture.h"

namespace kv::filerun {
namespace {

using testing::crlfLines;
using testing::FileSizeLimit;
using testing::RunFixture;

constexpr const char* kGeographic = "00080001000600100000F00080001000600100000F";

std::string manyLines(int n) {
  std::string source;
  for (int i = 0; i < n; ++i) source += "9.5 50." + std::to_string(i % 1000) + "\r\n";
  return source;
}

TEST(FileRunTargets, AFailingWriteLeavesTheOldTarget) {
  for (const bool extend : {false, true}) {
    RunFixture f;
    f.w().GRUNDEINSTELLUNG(kGeographic, 0, true);
    f.w()._LDATEIERWEITERN = extend;
    f.files("in.txt", manyLines(20000), "out.txt");
    testing::writeFile(f.folder.file("out.txt"), "old line\r\n");
    {
      // The source (about 260 kB) is written already; the target may not grow that far.
      FileSizeLimit limit(150000);
      f.run();
    }
    EXPECT_EQ(f.file("out.txt"), "old line\r\n") << (extend ? "cut back" : "untouched");
    EXPECT_EQ(f.folder.names(), (std::vector<std::string>{"in.txt", "out.txt", "protokol.dat"})) << "no temporary";
    const auto protocol = crlfLines(f.protocol());
    ASSERT_GE(protocol.size(), 3u);
    EXPECT_NE(protocol[protocol.size() - 2].find(": File too large"), std::string::npos) << protocol[protocol.size() - 2];
    ASSERT_EQ(f.host.errors.size(), 1u);
    EXPECT_NE(f.host.errors[0].find(", 1 " + f.w()._ASPRACHTEXTE.text(7)), std::string::npos) << f.host.errors[0];
    EXPECT_EQ(f.main.beeps, std::vector<int>{16});
  }
}

TEST(FileRunTargets, AnAbortLeavesACompleteNewTarget) {
  RunFixture f;
  f.w().GRUNDEINSTELLUNG(kGeographic, 0, true);
  f.w()._LSEPARATORZIEL = true;
  f.files("in.txt", manyLines(30000), "out.txt");
  testing::writeFile(f.folder.file("out.txt"), "old line\r\n");
  f.engine.beforeRead = [&f](int line) {
    if (line == 12345) f.w()._NLAUFSTATUS = 2;
  };
  f.run();
  const std::string text = f.file("out.txt");
  const auto lines = crlfLines(text);
  EXPECT_EQ(lines.size(), 12345u) << "every record before the abort";
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  for (const auto& line : lines) ASSERT_EQ(line.find(';'), line.rfind(';')) << "whole lines only: " << line;
  EXPECT_EQ(f.folder.names(), (std::vector<std::string>{"in.txt", "out.txt", "protokol.dat"}));
}

TEST(FileRunTargets, AFailingIntermediateFileLeavesTheOldTarget) {
  RunFixture f;
  f.w()._LTEXTZIEL = false;
  f.w()._LKMLZIEL = true;
  f.w()._LTEXTQUELL = false;
  f.w()._LGENERQUELL = true;
  f.geometry.openResult = false;
  f.files("in.gen", "gen", "out.kml");
  testing::writeFile(f.folder.file("out.kml"), "old");
  f.run();
  EXPECT_EQ(f.file("out.kml"), "old");
  EXPECT_EQ(f.folder.names(), (std::vector<std::string>{"in.gen", "out.kml", "protokol.dat"}));
}

TEST(FileRunTargets, AFailedGeometryTargetIsDropped) {
  RunFixture f;
  f.w().GRUNDEINSTELLUNG(kGeographic, 0, true);
  f.w()._LTEXTZIEL = false;
  f.w()._LSHAPEZIEL = true;
  f.geometry.targetResult = false;
  f.files("in.txt", "9 50\r\n", "out.shp");
  testing::writeFile(f.folder.file("out.shp"), "old");
  f.run();
  EXPECT_EQ(f.file("out.shp"), "old");
  EXPECT_EQ(f.folder.names(), (std::vector<std::string>{"in.txt", "out.shp", "protokol.dat"}))
      << "neither the shapefile nor its index";
  EXPECT_EQ(f.main.beeps, std::vector<int>{16});
}

}  // namespace
}  // namespace kv::filerun
