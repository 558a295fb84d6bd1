// Shapefiles built from the intermediate point file: every fixture and made files of the other
// types through TRANSSHAPE2TEMP and TRANSTEMP2SHAPE unchanged, compared with the source by
// ogrinfo, shapelib and dbfdump; record groups, parts, file types and the 3-D mode.

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

#include "geometry_fixture.h"

namespace kv::filerun::geometry {
namespace {

using namespace testing;

// The geometries ogrinfo shows, one per line.
std::vector<std::string> ogrGeometries(const std::string& path) {
  std::vector<std::string> out;
  std::istringstream lines(runProgram({"ogrinfo", "-ro", "-al", "-q", path}));
  for (std::string line; std::getline(lines, line);) {
    const auto start = line.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    static const char* kinds[] = {"POINT", "MULTIPOINT", "LINESTRING", "MULTILINESTRING", "POLYGON", "MULTIPOLYGON"};
    for (const char* k : kinds)
      if (line.compare(start, std::strlen(k), k) == 0) {
        // Measures aside: the target's Z records carry M 0, its M types none.
        std::string g = line.substr(start);
        static const std::regex zm(" ZM \\("), m(" M \\("), fourth("(-?[0-9.e+]+ -?[0-9.e+]+ -?[0-9.e+]+) -?[0-9.e+]+");
        static const std::regex third("(-?[0-9.e+]+ -?[0-9.e+]+) -?[0-9.e+]+");
        if (std::regex_search(g, zm)) g = std::regex_replace(std::regex_replace(g, zm, " Z ("), fourth, "$1");
        if (std::regex_search(g, m)) g = std::regex_replace(std::regex_replace(g, m, " ("), third, "$1");
        out.push_back(g);
        break;
      }
  }
  return out;
}

// The shapefile through the point file into a new shapefile; the builder's result.
bool roundTrip(GeometryFixture& f, const std::string& source, const std::string& target) {
  auto& w = f.w();
  f.kinds("SHP", "SHP");
  w._CDATEINAMEQ = source;
  w._CDATEINAMEZ = target;
  EXPECT_TRUE(f.openSourceAndPoints());
  EXPECT_TRUE(f.geometry.TRANSSHAPE2TEMP());
  EXPECT_TRUE(f.openTarget());
  w._LTEMPUEBERSCHREIBEN = false;  // nothing was read back: every point stands as converted
  const bool ok = f.geometry.TRANSTEMP2SHAPE(f.engine.target());
  int error = 0;
  EXPECT_TRUE(f.engine.commitTarget(error));
  f.closeAll();
  return ok;
}

void expectSameShapes(const std::string& source, const std::string& target, const std::string& name) {
  const auto a = readWithShapelib(source);
  const auto b = readWithShapelib(target);
  ASSERT_TRUE(a && b) << name;
  std::size_t j = 0;
  for (const ShapelibShape& s : *a) {
    if (s.points.empty()) continue;  // null shapes give no records
    ASSERT_LT(j, b->size()) << name;
    const ShapelibShape& t = (*b)[j++];
    int type = s.type > 20 ? s.type - 20 : s.type;
    EXPECT_EQ(t.type, type) << name;
    ASSERT_EQ(t.points.size(), s.points.size()) << name;
    if (type != 1 && type != 11) {
      EXPECT_EQ(t.partStarts, s.partStarts) << name;
    }
    for (std::size_t k = 0; k < s.points.size(); ++k) {
      EXPECT_EQ(t.points[k][0], s.points[k][0]) << name;
      EXPECT_EQ(t.points[k][1], s.points[k][1]) << name;
      if (type > 10) {
        EXPECT_EQ(t.points[k][2], s.points[k][2]) << name;
        EXPECT_EQ(t.points[k][3], 0.0) << name;  // Z records carry M 0
      }
    }
  }
  EXPECT_EQ(j, b->size()) << name;
}

TEST(ShapeTarget, FixturesThroughThePointFile) {
  const auto fixtures = fixtureShapefiles();
  if (fixtures.empty()) GTEST_SKIP() << "no shapefile fixtures in " << fixturesFolder();
  const bool ogr = haveProgram("/usr/bin/ogrinfo");
  for (const std::string& shp : fixtures) {
    GeometryFixture f;
    shell::programFlags().threeDMode = false;
    const std::string name = fs::path(shp).filename().string();
    const std::string out = f.folder.file("out.shp");
    ASSERT_TRUE(roundTrip(f, shp, out)) << name << ": " << f.host.errors.back();
    const std::string source = shapelibOracle(shp, f);
    expectSameShapes(source, out, name);
    if (ogr) {
      const auto expected = ogrGeometries(source);
      const auto got = ogrGeometries(out);
      // Null shapes are no features of the target.
      std::vector<std::string> nonEmpty;
      for (const auto& g : expected)
        if (g.find("EMPTY") == std::string::npos) nonEmpty.push_back(g);
      EXPECT_EQ(got, nonEmpty) << name;
    }
    if (haveProgram("/usr/bin/dbfdump")) {
      // One RID row per record, the source's record numbers.
      const std::string rids = runProgram({"dbfdump", f.folder.file("out.dbf")});
      const auto shapes = readWithShapelib(out);
      EXPECT_EQ(static_cast<std::size_t>(std::count(rids.begin(), rids.end(), '\n')), shapes->size() + 1) << name;
    }
  }
}

TEST(ShapeTarget, MadeTypesThroughThePointFile) {
  struct Made {
    const char* name;
    std::int32_t type;
    std::string content;
    bool ok;
  } made[] = {
      {"polygonz", 15, ShapefileBuilder::poly(15, {{{0, 0, 1}, {0, 1, 2}, {1, 1, 3}, {0, 0, 1}}, {{5, 5, 9}, {5, 6, 8}, {6, 6, 7}, {5, 5, 9}}}), true},
      {"multipointz", 18, ShapefileBuilder::multipoint(18, {{1, 1, 3}, {2, 2, 4}}), true},
      {"pointm", 21, ShapefileBuilder::point(21, 3, 4), true},
      {"polylinem", 23, ShapefileBuilder::poly(23, {{{0, 0, 0}, {1, 0, 0}}, {{2, 2, 0}, {3, 3, 0}}}), true},
      {"multipatch", 31, ShapefileBuilder::poly(31, {{{0, 0, 1}, {0, 1, 2}, {1, 1, 3}}}), false},
  };
  for (const Made& m : made) {
    GeometryFixture f;
    shell::programFlags().threeDMode = false;
    const std::string source = f.folder.file(std::string(m.name) + ".shp");
    ShapefileBuilder(m.type).add(1, m.content).add(2, m.content).write(source);
    const std::string out = f.folder.file("out.shp");
    EXPECT_EQ(roundTrip(f, source, out), m.ok) << m.name;
    if (!m.ok) {
      EXPECT_EQ(f.host.errors.back(), "ID 1: " + f.text(45)) << m.name;
      continue;
    }
    expectSameShapes(source, out, m.name);
    if (haveProgram("/usr/bin/ogrinfo")) {
      EXPECT_EQ(ogrGeometries(out).size(), 2u) << m.name;
    }
  }
}

TEST(ShapeTarget, GroupsPartsTypesAndThreeD) {
  GeometryFixture f;
  auto& w = f.w();
  const std::string out = f.folder.file("Groups.SHP");
  const std::vector<PointRecord> records = {
      {7, 1, 1, 1, 1, 2, 0},                                                              // a point
      {8, 3, 1, 2, 0, 0, 0}, {8, 3, 2, 2, 1, 1, 0}, {8, 3, 1, 2, 2, 2, 0},                // parts 1, 2, 1 again
      {9, 5, kLabelPart, 3, 50, 50, 0}, {9, 5, 1, 3, 0, 0, 0}, {9, 5, 1, 3, 0, 1, 0}, {9, 5, 1, 3, 1, 0, 0},
      {7, 1, 1, 4, 3, 4, 0},  // the same RID again, its own shape
  };
  for (const bool threeD : {false, true}) {
    shell::programFlags().threeDMode = threeD;
    f.hints.clear();
    f.kinds("GEN", "SHP");
    w._CDATEINAMEZ = out;
    ASSERT_TRUE(f.openTarget());
    ASSERT_TRUE(f.geometry.OEFFNENDATEIT());
    writeFile(f.folder.path() / "kartovia.tmp", encodeRecords(records));
    w._LTEMPUEBERSCHREIBEN = false;
    EXPECT_TRUE(f.geometry.TRANSTEMP2SHAPE(f.engine.target()));
    int error = 0;
    ASSERT_TRUE(f.engine.commitTarget(error));
    f.closeAll();
    // The companions in the case of the .SHP.
    ASSERT_TRUE(fs::exists(f.folder.file("Groups.SHX")));
    ASSERT_TRUE(fs::exists(f.folder.file("Groups.DBF")));
    const auto shapes = readWithShapelib(out);
    ASSERT_TRUE(shapes);
    ASSERT_EQ(shapes->size(), 4u);
    EXPECT_EQ((*shapes)[1].partStarts, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ((*shapes)[2].points.size(), 3u);  // the label point is no vertex
    EXPECT_EQ((*shapes)[2].type, threeD ? 15 : 5);
    const std::string shp = readFile(out);
    const auto header = sf::decodeMainHeader(std::span<const std::uint8_t, 100>(
        reinterpret_cast<const std::uint8_t*>(shp.data()), 100));
    EXPECT_EQ(header.shapeType, 0);  // mixed types
    EXPECT_EQ(header.fileLengthWords * 2, static_cast<std::int32_t>(shp.size()));
    EXPECT_EQ(header.box, (sf::Box{0, 0, 3, 4}));
    EXPECT_EQ(std::count(f.hints.begin(), f.hints.end(), f.text(78)), threeD ? 1 : 0);
    if (haveProgram("/usr/bin/dbfdump")) {
      const std::string rids = runProgram({"dbfdump", f.folder.file("Groups.DBF")});
      EXPECT_NE(rids.find("RID"), std::string::npos) << rids;
      for (const char* rid : {"7", "8", "9"}) {
        EXPECT_NE(rids.find(rid), std::string::npos) << rids;
      }
    }
  }
  // An empty point file: header only, text 23.
  f.kinds("GEN", "SHP");
  ASSERT_TRUE(f.openTarget());
  w._LPROTOKOLLOFFEN = f.engine.OEFFNENDATEIP();
  ASSERT_TRUE(f.geometry.OEFFNENDATEIT());
  EXPECT_FALSE(f.geometry.TRANSTEMP2SHAPE(f.engine.target()));
  EXPECT_EQ(f.host.errors.back(), f.text(23));
  f.closeAll();
  EXPECT_NE(f.protocol().find(f.text(23)), std::string::npos);
}

// A second run onto an older shapefile: the set the run writes replaces the old one whole, the
// old companions it does not write (a system, a code page, spatial indexes of other records) go,
// and the protocol names the written index and table only once they stand. A run that is not
// committed leaves the older set as it was and names neither.
TEST(ShapeTarget, AnOlderTargetSetIsReplacedWhole) {
  GeometryFixture f;
  shell::programFlags().threeDMode = false;
  auto& w = f.w();
  const std::string out = f.folder.file("old.shp");
  ShapefileBuilder old(1);
  for (int i = 1; i <= 30; ++i) old.add(i, ShapefileBuilder::point(1, i, i));
  old.write(out);
  for (const char* stale : {"old.dbf", "old.prj", "old.cpg", "old.qix", "old.sbn", "old.sbx"})
    writeFile(f.folder.file(stale), "of the older records");
  writeFile(f.folder.file("old.txt"), "no companion of a shapefile");
  const auto before = f.folder.names();
  std::map<std::string, std::string> oldBytes;
  for (const std::string& name : before) oldBytes[name] = readFile(f.folder.file(name));
  std::vector<PointRecord> records;
  for (int i = 1; i <= 12; ++i) records.push_back({i, 1, 1, i, 0.5 * i, 2.0 * i, 0});
  const std::string indexLine = f.text(66) + ": " + f.folder.file("old.shx");
  const std::string tableLine = f.text(67) + ": " + f.folder.file("old.dbf");
  for (const bool commit : {false, true}) {
    f.kinds("GEN", "SHP");
    w._CDATEINAMEZ = out;
    ASSERT_TRUE(f.openTarget());
    w._LPROTOKOLLOFFEN = f.engine.OEFFNENDATEIP();
    ASSERT_TRUE(f.geometry.OEFFNENDATEIT());
    writeFile(f.folder.path() / "kartovia.tmp", encodeRecords(records));
    w._LTEMPUEBERSCHREIBEN = false;
    ASSERT_TRUE(f.geometry.TRANSTEMP2SHAPE(f.engine.target())) << f.host.errors.back();
    int error = 0;
    if (commit) {
      ASSERT_TRUE(f.engine.commitTarget(error));
    }
    f.closeAll();
    const std::vector<std::string> lines = crlfLines(f.protocol());
    const auto named = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_EQ(named(indexLine), commit) << f.protocol();
    EXPECT_EQ(named(tableLine), commit) << f.protocol();
    if (!commit) {
      for (const auto& [name, bytes] : oldBytes) {
        EXPECT_EQ(readFile(f.folder.file(name)), bytes) << name;
      }
      continue;
    }
    EXPECT_EQ(f.folder.names(),
              (std::vector<std::string>{"old.dbf", "old.shp", "old.shx", "old.txt", "protokol.dat"}));
    expectReadersAgree(out, 12);
  }
}

}  // namespace
}  // namespace kv::filerun::geometry
