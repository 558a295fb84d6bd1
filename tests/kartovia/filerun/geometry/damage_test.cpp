// Damaged shapefiles: every truncation and seeded byte flips of three fixtures, and made cases,
// through the source conversion and the shape-to-shape run. Each ends with its text (43, 44,
// 45) or converts; nothing reads or writes outside a record; every target left behind opens.

#include <gtest/gtest.h>

#include <random>

#include "geometry_fixture.h"

namespace kv::filerun::geometry {
namespace {

using namespace testing;

const char* kDamageFixtures[] = {"3dpoints", "corrupt_too_long", "blockgroups"};

// The texts a damaged source may end with.
bool expectedFailure(GeometryFixture& f, const std::string& message) {
  for (const int t : {43, 44, 45})
    if (message.find(f.text(t)) != std::string::npos) return true;
  return false;
}

// The source conversion of the bytes (with or without an index).
void convertDamaged(GeometryFixture& f, const std::string& shp, const std::string* shx, const std::string& what) {
  shell::programFlags().threeDMode = false;
  f.host.errors.clear();
  fs::remove(f.folder.file("d.shx"));
  const std::string path = f.folder.file("d.shp");
  writeFile(path, shp);
  if (shx) writeFile(f.folder.file("d.shx"), *shx);
  f.kinds("SHP", "TXT");
  f.w()._CDATEINAMEQ = path;
  if (!f.openSourceAndPoints()) {  // an empty file is refused when it is opened
    EXPECT_TRUE(shp.empty()) << what;
    return;
  }
  if (!f.geometry.TRANSSHAPE2TEMP()) {
    ASSERT_FALSE(f.host.errors.empty()) << what;
    EXPECT_TRUE(expectedFailure(f, f.host.errors.back())) << what << ": " << f.host.errors.back();
  }
  f.closeAll();
}

// The shape-to-shape run over the bytes: a target left behind is a readable shapefile with as
// many index entries and table rows as records.
void copyDamaged(GeometryFixture& f, const std::string& shp, const std::string* shx, const std::string& what,
                 bool ogr) {
  shell::programFlags().threeDMode = false;
  auto& w = f.w();
  for (const char* name : {"d.shx", "t.shp", "t.shx", "t.dbf"}) fs::remove(f.folder.file(name));
  w.GRUNDEINSTELLUNG(kWgs84Identity, 0, true);
  const std::string path = f.folder.file("d.shp");
  writeFile(path, shp);
  if (shx) writeFile(f.folder.file("d.shx"), *shx);
  f.kinds("SHP", "SHP");
  f.names(path, f.folder.file("t.shp"));
  f.runShapes();
  const std::string target = f.folder.file("t.shp");
  if (!fs::exists(target)) return;
  const auto shapes = readWithShapelib(target);
  ASSERT_TRUE(shapes) << what;
  DBFHandle table = DBFOpen(f.folder.file("t.dbf").c_str(), "rb");
  ASSERT_TRUE(table) << what;
  EXPECT_EQ(static_cast<std::size_t>(DBFGetRecordCount(table)), shapes->size()) << what;
  DBFClose(table);
  const std::string bytes = readFile(target);
  ASSERT_GE(bytes.size(), 100u) << what;
  EXPECT_EQ(2 * static_cast<std::size_t>(sf::getBigEndian32(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 24)),
            bytes.size())
      << what;
  if (ogr) {
    int status = -1;
    runProgram({"ogrinfo", "-ro", "-al", "-q", target}, &status);
    EXPECT_EQ(status, 0) << what;
  }
}

TEST(Damage, TruncationsAndByteFlipsOfFixtures) {
  bool any = false;
  const bool ogr = haveProgram("/usr/bin/ogrinfo");
  for (const char* name : kDamageFixtures) {
    const std::string base = fixturesFolder() + "/" + name;
    if (!fs::exists(base + ".shp")) continue;
    any = true;
    const std::string shp = readFile(base + ".shp");
    const std::string shx = readFile(base + ".shx");
    GeometryFixture f, copies;
    // Every truncation of the small files; of the large one a sample.
    const std::size_t step = shp.size() > 20000 ? 997 : 1;
    for (std::size_t n = 0; n < shp.size(); n += step) {
      const std::string cut = shp.substr(0, n);
      convertDamaged(f, cut, &shx, std::string(name) + " cut at " + std::to_string(n));
      convertDamaged(f, cut, nullptr, std::string(name) + " alone, cut at " + std::to_string(n));
      if (n % (step * 50) == 0)
        copyDamaged(copies, cut, &shx, std::string(name) + " copied, cut at " + std::to_string(n), ogr && n % (step * 400) == 0);
    }
    std::mt19937 random(29);
    for (int k = 0; k < 100; ++k) {
      std::string flipped = shp;
      std::string flippedIndex = shx;
      for (int j = 0; j < 4; ++j) {
        flipped[random() % flipped.size()] = static_cast<char>(random());
        if (!flippedIndex.empty()) flippedIndex[random() % flippedIndex.size()] = static_cast<char>(random());
      }
      const std::string what = std::string(name) + " flips " + std::to_string(k);
      convertDamaged(f, flipped, &flippedIndex, what);
      convertDamaged(f, flipped, nullptr, what + " alone");
      if (k % 10 == 0) copyDamaged(copies, flipped, &flippedIndex, what + " copied", ogr && k % 50 == 0);
    }
  }
  if (!any) GTEST_SKIP() << "no damage fixtures in " << fixturesFolder();
}

TEST(Damage, MadeCases) {
  GeometryFixture probe;
  const auto line = ShapefileBuilder::poly(3, {{{1, 1, 0}, {2, 2, 0}}, {{3, 3, 0}, {4, 4, 0}}});
  const auto with = [&](std::size_t at, std::int32_t value) {
    std::string c = line;
    sf::putLittleEndian32(reinterpret_cast<std::uint8_t*>(c.data()) + at, value);
    return c;
  };
  const std::string good = ShapefileBuilder(3).add(1, line).shp();
  std::string code9993 = good;
  sf::putBigEndian32(reinterpret_cast<std::uint8_t*>(code9993.data()), 9993);
  struct Case {
    const char* what;
    std::string shp;
    int text;  // 0: converts
  } cases[] = {
      {"99-byte header", good.substr(0, 99), 43},
      {"file code 9993", code9993, 44},
      {"N past the contents", ShapefileBuilder(3).add(1, with(40, 1000)).shp(), 43},
      {"P past the contents", ShapefileBuilder(3).add(1, with(36, 1000)).shp(), 43},
      {"negative P", ShapefileBuilder(3).add(1, with(36, -1)).shp(), 43},
      {"negative N", ShapefileBuilder(3).add(1, with(40, -5)).shp(), 43},
      {"huge P", ShapefileBuilder(3).add(1, with(36, 0x7fffffff)).shp(), 43},
      {"falling part starts", ShapefileBuilder(3).add(1, [&] {
         std::string c = with(44, 2);
         sf::putLittleEndian32(reinterpret_cast<std::uint8_t*>(c.data()) + 48, 1);
         return c;
       }()).shp(), 43},
      {"part start past N", ShapefileBuilder(3).add(1, with(48, 5)).shp(), 43},
      {"2-byte contents", ShapefileBuilder(3).add(1, line.substr(0, 2)).shp(), 43},
      {"unknown type", ShapefileBuilder(3).add(1, with(0, 7)).shp(), 45},
      {"well formed", good, 0},
  };
  for (const Case& c : cases) {
    for (const bool index : {true, false}) {
      GeometryFixture f;
      shell::programFlags().threeDMode = false;
      const std::string path = f.folder.file("m.shp");
      writeFile(path, c.shp);
      if (index) writeFile(f.folder.file("m.shx"), ShapefileBuilder(3).add(1, line).shx());
      f.kinds("SHP", "TXT");
      f.w()._CDATEINAMEQ = path;
      ASSERT_TRUE(f.openSourceAndPoints()) << c.what;
      const bool ok = f.geometry.TRANSSHAPE2TEMP();
      f.closeAll();
      if (c.text == 0) {
        EXPECT_TRUE(ok) << c.what;
        continue;
      }
      EXPECT_FALSE(ok) << c.what << (index ? " with index" : "");
      ASSERT_FALSE(f.host.errors.empty()) << c.what;
      EXPECT_NE(f.host.errors.back().find(f.text(c.text)), std::string::npos) << c.what << ": " << f.host.errors.back();
      copyDamaged(f, c.shp, nullptr, c.what, false);
    }
  }
  // An index entry that points past the end of the file: the index is left aside, the one
  // record read in order.
  GeometryFixture f;
  const std::string path = f.folder.file("x.shp");
  writeFile(path, good);
  std::string shx = ShapefileBuilder(3).add(1, line).add(2, line).shx();
  writeFile(f.folder.file("x.shx"), shx);
  f.kinds("SHP", "TXT");
  f.w()._CDATEINAMEQ = path;
  ASSERT_TRUE(f.openSourceAndPoints());
  EXPECT_TRUE(f.geometry.TRANSSHAPE2TEMP());
  EXPECT_EQ(pointRecords(f.pointFile()).size(), 4u);
  f.closeAll();
  std::string unfit = f.text(95);
  unfit.replace(unfit.find('#'), 1, "2");
  EXPECT_NE(f.protocol().find(f.folder.file("x.shx") + ": " + unfit), std::string::npos) << f.protocol();
}

}  // namespace
}  // namespace kv::filerun::geometry
