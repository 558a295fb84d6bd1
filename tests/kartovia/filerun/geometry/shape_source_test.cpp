// Shapefiles into the intermediate point file: every fixture's points, heights and parts as
// shapelib's SHPReadObject reads them; the index and its absence; the 3-D hint; the pace of the
// event pump over many features (generate files too).

#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "geometry_fixture.h"

namespace kv::filerun::geometry {
namespace {

using namespace testing;

// The point file of a shapefile source: the conversion's result and its records.
struct Converted {
  bool ok = false;
  std::vector<PointRecord> records;
};

Converted convert(GeometryFixture& f, const std::string& shp) {
  f.kinds("SHP", "TXT");
  f.w()._CDATEINAMEQ = shp;
  Converted c;
  if (!f.openSourceAndPoints()) return c;
  c.ok = f.geometry.TRANSSHAPE2TEMP();
  c.records = pointRecords(f.pointFile());
  f.closeAll();
  return c;
}

// The records compared with shapelib's shapes (index order; a null shape gives no records, but
// counts in the sequence numbers).
void expectLikeShapelib(const std::vector<PointRecord>& records, const std::vector<ShapelibShape>& shapes,
                        const std::string& name) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const ShapelibShape& s = shapes[i];
    const bool heights = s.type >= 11 && s.type <= 18;
    std::size_t part = 0;
    for (std::size_t k = 0; k < s.points.size(); ++k, ++at) {
      ASSERT_LT(at, records.size()) << name << " shape " << i;
      const PointRecord& r = records[at];
      while (part + 1 < s.partStarts.size() && static_cast<int>(k) >= s.partStarts[part + 1]) ++part;
      EXPECT_EQ(r.sequence, static_cast<int>(i + 1)) << name << " shape " << i;
      EXPECT_EQ(r.type, s.type) << name << " shape " << i;
      EXPECT_EQ(r.x, s.points[k][0]) << name << " shape " << i << " point " << k;
      EXPECT_EQ(r.y, s.points[k][1]) << name << " shape " << i << " point " << k;
      EXPECT_EQ(r.z, heights ? s.points[k][2] : 0.0) << name << " shape " << i << " point " << k;
      EXPECT_EQ(r.part, static_cast<int>(part + 1)) << name << " shape " << i << " point " << k;
    }
  }
  EXPECT_EQ(at, records.size()) << name;
}

TEST(ShapeSource, EveryFixtureAsShapelibReadsIt) {
  const auto fixtures = fixtureShapefiles();
  if (fixtures.empty()) GTEST_SKIP() << "no shapefile fixtures in " << fixturesFolder();
  for (const std::string& shp : fixtures) {
    GeometryFixture f;
    shell::programFlags().threeDMode = false;
    const std::string name = fs::path(shp).filename().string();
    const Converted c = convert(f, shp);
    ASSERT_TRUE(c.ok) << name << ": " << (f.host.errors.empty() ? "" : f.host.errors.back());
    const std::string oracle = shapelibOracle(shp, f);
    const std::string stem = shp.substr(0, shp.size() - 4);
    if (oracle == shp) {
      EXPECT_NE(f.protocol().find(f.text(65) + ": " + stem + ".shx"), std::string::npos) << name;
    }
    const auto shapes = readWithShapelib(oracle);
    ASSERT_TRUE(shapes) << name;
    expectLikeShapelib(c.records, *shapes, name);
  }
}

TEST(ShapeSource, IndexDecidesWhatIsRead) {
  const std::string tooLong = fixturesFolder() + "/corrupt_too_long.shp";
  if (!fs::exists(tooLong)) GTEST_SKIP() << "fixture corrupt_too_long.shp is absent";
  {
    GeometryFixture f;
    const Converted c = convert(f, tooLong);
    EXPECT_TRUE(c.ok);
    std::set<int> groups;
    for (const PointRecord& r : c.records) groups.insert(r.sequence);
    EXPECT_EQ(groups.size(), 10u);
  }
  {
    // Without its index the record past the file's length is found damaged.
    GeometryFixture f;
    const std::string copy = f.folder.file("alone.shp");
    fs::copy_file(tooLong, copy);
    const Converted c = convert(f, copy);
    EXPECT_FALSE(c.ok);
    ASSERT_FALSE(f.host.errors.empty());
    EXPECT_NE(f.host.errors.back().find(f.text(43)), std::string::npos) << f.host.errors.back();
  }
}

TEST(ShapeSource, PartsLengthsAndHints) {
  GeometryFixture f;
  shell::programFlags().threeDMode = true;
  const std::string shp = f.folder.file("made.SHP");
  ShapefileBuilder b(3);
  b.add(1, ShapefileBuilder::point(0, 0, 0).substr(0, 4))  // a null shape
      .add(5, ShapefileBuilder::poly(3, {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{5, 5, 0}, {6, 6, 0}}}))
      .add(9, ShapefileBuilder::poly(13, {{{0, 0, 4}, {1, 0, 5}}}))
      .add(10, ShapefileBuilder::poly(23, {{{0, 0, 4}, {1, 0, 5}}}, false))  // M part left out
      .add(11, ShapefileBuilder::multipoint(18, {{1, 1, 3}, {2, 2, 4}}));
  b.write(shp);
  // The index in the case of the .SHP: .SHX.
  fs::rename(f.folder.file("made.shx"), f.folder.file("made.SHX"));
  const Converted c = convert(f, shp);
  ASSERT_TRUE(c.ok) << f.host.errors.back();
  ASSERT_EQ(c.records.size(), 11u);
  EXPECT_EQ(c.records[0].rid, 5);
  EXPECT_EQ(c.records[0].sequence, 2);  // the null shape counts
  EXPECT_EQ(c.records[2].part, 1);
  EXPECT_EQ(c.records[3].part, 2);
  EXPECT_EQ(c.records[5].z, 4.0);
  EXPECT_EQ(c.records[6].z, 5.0);
  EXPECT_EQ(c.records[7].z, 0.0);  // an M type has no heights
  EXPECT_EQ(c.records[7].rid, 10);
  EXPECT_EQ(c.records[9].z, 3.0);
  EXPECT_EQ(c.records[10].type, 18);
  // 3-D mode: the 2-D polyline shows text 77 once (the null shape before it does not).
  EXPECT_EQ(std::count(f.hints.begin(), f.hints.end(), f.text(77)), 1);
  EXPECT_NE(f.protocol().find(f.text(65) + ": " + f.folder.file("made.SHX")), std::string::npos);
}

// An index that lies about its .shp (cut short, a stray entry into a record, entries before byte
// 100 or past the end): the whole file run converts all 110 records, read in order, and its
// protocol says from which entry on the index did not fit. A .shp shorter than its header says
// ends the run with text 43 where its records end.
TEST(ShapeSource, AnIndexThatLiesIsLeftAsideInTheRun) {
  ShapefileBuilder b(1);
  for (int i = 1; i <= 110; ++i) b.add(i, ShapefileBuilder::point(1, 8.0 + i * 1e-3, 50.0));
  const std::string shx = b.shx();
  const auto withEntry = [&](int entry, std::int32_t offsetWords) {
    std::string s = shx;
    sf::putBigEndian32(reinterpret_cast<std::uint8_t*>(s.data()) + 100 + 8 * (entry - 1), offsetWords);
    return s;
  };
  struct Case {
    const char* what;
    std::string shx;
    int unfit;  // 0: the index is used
  } cases[] = {
      {"whole", shx, 0},
      {"cut after 10 entries", shx.substr(0, 100 + 8 * 10), 11},
      {"cut in the middle of an entry", shx.substr(0, 100 + 8 * 10 + 3), 11},
      {"a stray entry into record 10", withEntry(11, (100 + 28 * 9 + 8) / 2), 11},
      {"an entry before byte 100", withEntry(1, 10), 1},
      {"an entry past the end", withEntry(110, 1 << 20), 110},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GeometryFixture f;
    shell::programFlags().threeDMode = false;
    f.w().GRUNDEINSTELLUNG(kWgs84Identity, 0, true);
    const std::string source = f.folder.file("src.shp");
    b.write(source, false);
    writeFile(f.folder.file("src.shx"), c.shx);
    f.kinds("SHP", "TXT");
    f.names(source, f.folder.file("dst.txt"));
    f.run();
    ASSERT_TRUE(f.host.errors.empty()) << f.host.errors.front();
    EXPECT_EQ(f.host.successes, std::vector<std::string>{"110 " + f.text(9)});
    EXPECT_EQ(crlfLines(readFile(f.folder.path() / "dst.txt")).size(), 110u);
    std::string line = f.text(65) + ": " + f.folder.file("src.shx");
    if (c.unfit != 0) {
      line = f.text(95);
      line.replace(line.find('#'), 1, std::to_string(c.unfit));
      line = f.folder.file("src.shx") + ": " + line;
    }
    EXPECT_NE(f.protocol().find(line + "\r\n"), std::string::npos) << f.protocol();
  }
  for (const bool index : {true, false}) {
    SCOPED_TRACE(index ? "cut .shp with its index" : "cut .shp alone");
    GeometryFixture f;
    const std::string source = f.folder.file("src.shp");
    writeFile(source, b.shp().substr(0, 100 + 28 * 60));
    if (index) writeFile(f.folder.file("src.shx"), shx);
    f.kinds("SHP", "TXT");
    f.w()._CDATEINAMEQ = source;
    ASSERT_TRUE(f.openSourceAndPoints());
    EXPECT_FALSE(f.geometry.TRANSSHAPE2TEMP());
    f.closeAll();
    ASSERT_EQ(f.host.errors.size(), 1u);
    EXPECT_EQ(f.host.errors.front(), f.text(42) + " 61: " + f.text(43));
  }
}

// A source of single points lets pending events through at most about once a millisecond, not
// once per feature (a pump round costs microseconds on screen), and an abort asked in the first
// round still stops the conversion there.
TEST(ShapeSource, PointSourcesPumpAtTheirPace) {
  constexpr int kPoints = 20000;
  testing::Folder sources;
  ShapefileBuilder points(1);
  std::string generate;
  for (int i = 0; i < kPoints; ++i) {
    points.add(i + 1, ShapefileBuilder::point(1, 9.0 + i * 1e-5, 50.0));
    generate += std::to_string(i + 1) + " " + std::to_string(9.0 + i * 1e-5) + " 50.0\n";
  }
  generate += "END\n";
  points.write(sources.file("points.shp"));
  writeFile(sources.path() / "points.gen", generate);
  for (const std::string kind : {"SHP", "GEN"}) {
    for (const bool abort : {false, true}) {
      SCOPED_TRACE(kind + (abort ? ", aborted" : ""));
      GeometryFixture f;
      f.kinds(kind, "TXT");
      f.w()._CDATEINAMEQ = sources.file(kind == "SHP" ? "points.shp" : "points.gen");
      ASSERT_TRUE(f.openSourceAndPoints());
      f.w()._LTIMERTICK = false;
      f.main.pump.rounds = 0;
      if (abort) f.main.pump.duringRound = [&f] { f.w()._NLAUFSTATUS = 2; };
      f.w()._NLAUFSTATUS = 1;
      const auto start = std::chrono::steady_clock::now();
      const bool ok = kind == "SHP" ? f.geometry.TRANSSHAPE2TEMP() : f.geometry.TRANSGENER2TEMP();
      const auto elapsed = std::chrono::steady_clock::now() - start;
      f.w()._NLAUFSTATUS = 0;
      const std::size_t records = pointRecords(f.pointFile()).size();
      f.closeAll();
      if (abort) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(f.main.pump.rounds, 1);
        ASSERT_FALSE(f.host.errors.empty());
        EXPECT_EQ(f.host.errors.back(), f.text(6));
        EXPECT_EQ(records, 0u);
      } else {
        EXPECT_TRUE(ok);
        EXPECT_EQ(records, static_cast<std::size_t>(kPoints));
        EXPECT_GE(f.main.pump.rounds, 1);
        EXPECT_LE(f.main.pump.rounds, std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() + 2);
      }
    }
  }
}

}  // namespace
}  // namespace kv::filerun::geometry
