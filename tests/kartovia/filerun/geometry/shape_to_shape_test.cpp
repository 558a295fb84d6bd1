// The shape-to-shape run: blockgroups from WGS 84 into UTM zone 10 against ogr2ogr with the same
// pipeline (as a shapefile and, through the file run, as a text file), a PolylineZ from
// Gauss-Krüger zone 3 on DHDN into UTM zone 32 on ETRS89 in 3-D against cct; bytes that are no
// coordinates stay; companions; a refused point and an abort leave an older target as it was, a
// successful run replaces the whole set.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "geometry_fixture.h"
#include "kartovia/filerun/geometry/main_window_runs.h"

namespace kv::filerun::geometry {
namespace {

using namespace testing;

const std::string kUtm10 =
    "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=utm +zone=10 +ellps=WGS84";

// ogr2ogr's copy of the shapefile through the pipeline, read by shapelib.
std::optional<std::vector<ShapelibShape>> ogrCopy(Folder& folder, const std::string& shp) {
  const std::string out = folder.file("ogr.shp");
  int status = -1;
  runProgram({"ogr2ogr", "-f", "ESRI Shapefile", out, shp, "-ct", kUtm10}, &status);
  if (status != 0) return std::nullopt;
  return readWithShapelib(out);
}

TEST(ShapeToShape, BlockgroupsIntoUtm10LikeOgr2ogr) {
  const std::string source = fixturesFolder() + "/blockgroups.shp";
  if (!fs::exists(source)) GTEST_SKIP() << "fixture blockgroups.shp is absent";
  if (!haveProgram("/usr/bin/ogr2ogr")) GTEST_SKIP() << "ogr2ogr is not installed (gdal-bin)";
  GeometryFixture f;
  shell::programFlags().threeDMode = false;
  auto& w = f.w();
  w.GRUNDEINSTELLUNG(kWgs84ToUtm10, 0, true);
  const auto oracle = ogrCopy(f.folder, source);
  ASSERT_TRUE(oracle);
  f.kinds("SHP", "SHP");
  f.names(source, f.folder.file("utm.shp"));
  f.runShapes();
  ASSERT_TRUE(f.host.errors.empty()) << f.host.errors.front();
  const auto ours = readWithShapelib(f.folder.file("utm.shp"));
  ASSERT_TRUE(ours);
  ASSERT_EQ(ours->size(), oracle->size());
  double worst = 0;
  for (std::size_t i = 0; i < ours->size(); ++i) {
    ASSERT_EQ((*ours)[i].points.size(), (*oracle)[i].points.size()) << i;
    for (std::size_t k = 0; k < (*ours)[i].points.size(); ++k)
      worst = std::max({worst, std::abs((*ours)[i].points[k][0] - (*oracle)[i].points[k][0]),
                        std::abs((*ours)[i].points[k][1] - (*oracle)[i].points[k][1])});
  }
  EXPECT_LT(worst, 0.001);
  // The source's table is copied; no RID table is made; the protocol names the companions.
  EXPECT_EQ(readFile(f.folder.path() / "utm.dbf"), readFile(fixturesFolder() + "/blockgroups.dbf"));

  // The same through the file run into a text file.
  GeometryFixture g;
  shell::programFlags().threeDMode = false;
  g.w().GRUNDEINSTELLUNG(kWgs84ToUtm10, 0, true);
  g.kinds("SHP", "TXT");
  g.w()._LSEPARATORZIEL = true;
  g.w()._LNACHKOMMAOPT = true;
  g.names(source, g.folder.file("utm.txt"));
  g.run();
  ASSERT_TRUE(g.host.errors.empty()) << g.host.errors.front();
  std::istringstream lines(readFile(g.folder.path() / "utm.txt"));
  std::size_t shape = 0, point = 0, count = 0;
  worst = 0;
  for (std::string line; std::getline(lines, line);) {
    for (char& c : line)
      if (c == ';') c = ' ';
    std::istringstream fields(line);
    double x = 0, y = 0;
    if (!(fields >> x >> y)) continue;
    while (shape < oracle->size() && point >= (*oracle)[shape].points.size()) ++shape, point = 0;
    ASSERT_LT(shape, oracle->size());
    worst = std::max({worst, std::abs(x - (*oracle)[shape].points[point][0]),
                      std::abs(y - (*oracle)[shape].points[point][1])});
    ++point;
    ++count;
  }
  std::size_t expected = 0;
  for (const auto& s : *oracle) expected += s.points.size();
  EXPECT_EQ(count, expected);
  EXPECT_LT(worst, 0.001);
}

TEST(ShapeToShape, PolylineZIn3DLikeCct) {
  if (!haveProgram("/usr/bin/cct")) GTEST_SKIP() << "cct is not installed (proj-bin)";
  GeometryFixture f;
  shell::programFlags().threeDMode = true;
  auto& w = f.w();
  w.GRUNDEINSTELLUNG("00040004000200170003F00040004000300040032T", 0, true);
  const std::vector<std::array<double, 3>> pts = {
      {3500000.0, 5700000.0, 100.0}, {3420000.5, 5400000.25, 250.5}, {3650000.0, 6000000.0, -20.0}};
  const std::string source = f.folder.file("gk.shp");
  ShapefileBuilder(13).add(1, ShapefileBuilder::poly(13, {pts})).write(source);
  f.kinds("SHP", "SHP");
  f.names(source, f.folder.file("utm.shp"));
  f.runShapes();
  ASSERT_TRUE(f.host.errors.empty()) << f.host.errors.front();
  const auto ours = readWithShapelib(f.folder.file("utm.shp"));
  ASSERT_TRUE(ours && ours->size() == 1);
  std::string input;
  for (const auto& p : pts) input += std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]) + "\n";
  writeFile(f.folder.path() / "cct.in", input);
  const std::string out = runProgram(
      {"cct", "-d", "6", "+proj=pipeline", "+step", "+inv", "+proj=tmerc", "+lat_0=0", "+lon_0=9", "+k=1",
       "+x_0=3500000", "+y_0=0", "+ellps=bessel", "+step", "+proj=cart", "+ellps=bessel", "+step", "+proj=helmert",
       "+x=598.1", "+y=73.7", "+z=418.2", "+rx=0.202", "+ry=0.045", "+rz=-2.455", "+s=6.7",
       "+convention=position_vector", "+step", "+inv", "+proj=cart", "+ellps=GRS80", "+step", "+proj=utm",
       "+zone=32", "+ellps=GRS80", f.folder.file("cct.in")});
  std::istringstream lines(out);
  for (std::size_t k = 0; k < pts.size(); ++k) {
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(lines >> x >> y >> z) << out;
    std::string rest;
    std::getline(lines, rest);
    EXPECT_NEAR((*ours)[0].points[k][0], x, 0.001) << k;
    EXPECT_NEAR((*ours)[0].points[k][1], y, 0.001) << k;
    EXPECT_NEAR((*ours)[0].points[k][2], z, 0.001) << k;
  }
}

TEST(ShapeToShape, OnlyCoordinatesChangeAndCompanionsFollow) {
  for (const bool identity : {true, false}) {
    GeometryFixture f;
    shell::programFlags().threeDMode = false;
    auto& w = f.w();
    w.GRUNDEINSTELLUNG(identity ? kWgs84Identity : kWgs84ToUtm10, 0, true);
    const std::string source = f.folder.file("src.shp");
    ShapefileBuilder b(15);
    b.add(1, ShapefileBuilder::poly(15, {{{-122.5, 37.7, 1}, {-122.5, 37.8, 2}, {-122.4, 37.8, 3}, {-122.5, 37.7, 1}}}))
        .add(2, ShapefileBuilder::point(0, 0, 0).substr(0, 4))
        .add(3, ShapefileBuilder::multipoint(28, {{-122.45, 37.75, 0}}));
    b.write(source);
    for (const char* ext : {".prj", ".aux", ".sbn", ".qix", ".cpg"}) writeFile(f.folder.file(std::string("src") + ext), ext);
    f.kinds("SHP", "SHP");
    f.names(source, f.folder.file("dst.shp"));
    f.runShapes();
    ASSERT_TRUE(f.host.errors.empty()) << f.host.errors.front();
    const std::string in = readFile(source), out = readFile(f.folder.path() / "dst.shp");
    ASSERT_EQ(in.size(), out.size());
    if (identity) {
      // The values within 1 µm; the bytes that are no coordinates stay (the multipoint M record's
      // M range and values among them).
      const auto a = readWithShapelib(source), c = readWithShapelib(f.folder.file("dst.shp"));
      ASSERT_TRUE(a && c);
      for (std::size_t i = 0; i < a->size(); ++i)
        for (std::size_t k = 0; k < (*a)[i].points.size(); ++k)
          for (int d = 0; d < 3; ++d) {
            EXPECT_NEAR((*c)[i].points[k][d], (*a)[i].points[k][d], 1e-6);
          }
      EXPECT_EQ(in.substr(100, 12), out.substr(100, 12));  // record header and shape type
      EXPECT_EQ(in.substr(in.size() - 24), out.substr(out.size() - 24));  // M range and M value
      EXPECT_TRUE(fs::exists(f.folder.file("dst.prj")));
    } else {
      EXPECT_FALSE(fs::exists(f.folder.file("dst.prj")));
      EXPECT_NE(f.protocol().find(f.folder.file("src.prj") + ": " + f.text(82)), std::string::npos) << f.protocol();
    }
    // No file of another kind, and no code-page file without the table it would describe.
    EXPECT_FALSE(fs::exists(f.folder.file("dst.aux")));
    EXPECT_FALSE(fs::exists(f.folder.file("dst.cpg")));
    EXPECT_FALSE(fs::exists(f.folder.file("dst.sbn")));
    EXPECT_FALSE(fs::exists(f.folder.file("dst.qix")));
    EXPECT_NE(f.protocol().find(f.folder.file("src.sbn") + ": " + f.text(83)), std::string::npos);
    // A new RID table: one row per record, the null record too.
    DBFHandle table = DBFOpen(f.folder.file("dst.dbf").c_str(), "rb");
    ASSERT_TRUE(table);
    EXPECT_EQ(DBFGetRecordCount(table), 3);
    EXPECT_EQ(DBFReadIntegerAttribute(table, 2, 0), 3);
    DBFClose(table);
    EXPECT_EQ(f.host.successes.size(), 1u);
  }
}

// The files of the target set beside dst.shp and their bytes.
std::map<std::string, std::string> targetSet(const Folder& folder) {
  std::map<std::string, std::string> out;
  for (const std::string& name : folder.names())
    if (name.rfind("dst.", 0) == 0 || name.rfind(".dst.", 0) == 0) out[name] = readFile(folder.file(name));
  return out;
}

// A first run onto the target: 110 points in WGS 84 (first.shp with its .prj), the system kept.
bool firstRun(GeometryFixture& f, const std::string& target) {
  f.w().GRUNDEINSTELLUNG(kWgs84Identity, 0, true);
  ShapefileBuilder first(1);
  for (int i = 1; i <= 110; ++i) first.add(i, ShapefileBuilder::point(1, -122.0, 37.0 + i * 1e-3));
  first.write(f.folder.file("first.shp"));
  writeFile(f.folder.file("first.prj"), "GEOGCS[\"WGS 84\"]");
  f.names(f.folder.file("first.shp"), target);
  f.runShapes();
  return f.host.errors.empty() && fs::exists(f.folder.file("dst.prj"));
}

// A refused point or an abort in a second run onto an older target: every file of the target is
// as the first run left it (shpdump and dbfdump still see its 110 shapes and rows), and the
// protocol names no file of the second run but says that the target stayed. Without an older
// target nothing is left.
TEST(ShapeToShape, AFailingRunLeavesTheTargetAsItWas) {
  for (const bool older : {true, false}) {
    for (const bool abort : {false, true}) {
      SCOPED_TRACE(std::string(older ? "older target, " : "new target, ") + (abort ? "abort" : "refused point"));
      GeometryFixture f;
      shell::programFlags().threeDMode = false;
      auto& w = f.w();
      f.kinds("SHP", "SHP");
      const std::string target = f.folder.file("dst.shp");
      if (older) {
        ASSERT_TRUE(firstRun(f, target));
      }
      const auto before = targetSet(f.folder);
      w.GRUNDEINSTELLUNG(abort ? kWgs84Identity : kWgs84ToUtm10, 0, true);
      const std::string source = f.folder.file("src.shp");
      ShapefileBuilder b(1);
      for (int i = 1; i <= 5000; ++i) b.add(i, ShapefileBuilder::point(1, -122.0, i == 4000 ? std::nan("") : 37.0 + i * 1e-5));
      b.write(source);
      if (abort) f.main.pump.duringRound = [&] { w._NLAUFSTATUS = 2; };
      f.names(source, target);
      const std::size_t protocolBefore = f.protocol().size();
      f.runShapes();
      f.main.pump.duringRound = nullptr;
      ASSERT_EQ(f.host.errors.size(), 1u) << (f.host.successes.empty() ? "" : f.host.successes.back());
      EXPECT_NE(f.host.errors.front().find(", " + f.text(41) + ": " + (abort ? f.text(6) : "")), std::string::npos)
          << f.host.errors.front();
      EXPECT_EQ(targetSet(f.folder), before);
      if (older) {
        expectReadersAgree(target, 110);
      } else {
        EXPECT_TRUE(before.empty());
      }
      const std::string second = f.protocol().substr(protocolBefore);
      EXPECT_EQ(second.find(f.text(66)), std::string::npos) << second;
      EXPECT_EQ(second.find(f.text(67)), std::string::npos) << second;
      EXPECT_NE(second.find(target + ": " + f.text(96) + "\r\n"), std::string::npos) << second;
    }
  }
}

// A second run that succeeds over an older target: every file of the set is new and they agree;
// the older target's projection file (another system now) and a spatial index made for its
// records are gone; the protocol names the files once the run has put them in place.
TEST(ShapeToShape, ASuccessfulRunReplacesTheWholeSet) {
  GeometryFixture f;
  shell::programFlags().threeDMode = false;
  auto& w = f.w();
  f.kinds("SHP", "SHP");
  const std::string target = f.folder.file("dst.shp");
  ASSERT_TRUE(firstRun(f, target));
  writeFile(f.folder.file("dst.qix"), "a spatial index of the first run's records");

  w.GRUNDEINSTELLUNG(kWgs84ToUtm10, 0, true);
  ShapefileBuilder second(1);
  for (int i = 1; i <= 50; ++i) second.add(i, ShapefileBuilder::point(1, -122.5, 37.5 + i * 1e-3));
  second.write(f.folder.file("second.shp"));
  f.names(f.folder.file("second.shp"), target);
  const std::size_t protocolBefore = f.protocol().size();
  f.runShapes();
  ASSERT_TRUE(f.host.errors.empty()) << f.host.errors.front();
  EXPECT_EQ(f.folder.names(), (std::vector<std::string>{"dst.dbf", "dst.shp", "dst.shx", "first.prj", "first.shp",
                                                        "first.shx", "protokol.dat", "second.shp", "second.shx"}));
  expectReadersAgree(target, 50);
  EXPECT_EQ(readFile(f.folder.file("dst.shx")).size(), 100u + 8 * 50);
  const std::string protocol = f.protocol().substr(protocolBefore);
  const std::vector<std::string> lines = crlfLines(protocol);
  const auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
  const auto summary = at("50 " + f.text(9));
  EXPECT_LT(at(f.text(65) + ": " + f.folder.file("second.shx")), summary) << protocol;
  EXPECT_LT(at(f.text(66) + ": " + f.folder.file("dst.shx")), summary) << protocol;
  EXPECT_LT(at(f.text(67) + ": " + f.folder.file("dst.dbf")), summary) << protocol;
}

}  // namespace
}  // namespace kv::filerun::geometry

namespace kv::filerun::geometry {
namespace {

using namespace testing;

TEST(MainWindowRuns, TheShapeRunThroughTheWindowsInterface) {
  GeometryFixture f;
  shell::programFlags().threeDMode = false;
  f.w().GRUNDEINSTELLUNG(kWgs84Identity, 0, true);
  const std::string source = f.folder.file("src.shp");
  ShapefileBuilder(1).add(1, ShapefileBuilder::point(1, 8.5, 50.5)).write(source);
  MainWindowRuns runs(f.engine, f.geometry);
  mainwin::MainWindowFileRuns& window = runs;
  f.kinds("SHP", "SHP");
  window.ACTIVATEDATEIQ(source);
  window.ACTIVATEDATEIZ(f.folder.file("dst.shp"));
  EXPECT_TRUE(f.w()._LDATEIMODUS);
  f.w()._NLAUFSTATUS = 1;
  window.BERECHNENSHAPE();
  f.w()._NLAUFSTATUS = 0;
  const auto shapes = readWithShapelib(f.folder.file("dst.shp"));
  ASSERT_TRUE(shapes);
  EXPECT_EQ(shapes->size(), 1u);
  EXPECT_EQ(f.host.successes, (std::vector<std::string>{"1 " + f.text(9)}));
}

}  // namespace
}  // namespace kv::filerun::geometry
