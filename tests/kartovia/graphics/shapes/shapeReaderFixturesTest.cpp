// The shapefile reader against shapelib over every fixture: record count, and for each record
// the type, record ID, box and coordinates from the queries; the file box from the header.
#include "kartovia/graphics/shapes/shapeReader.h"

#include "shapeTestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using kv::shapes::IndexVerdict;
using kv::shapes::ShapeFileReader;
using shapetest::TempDir;

int plainType(int shapelibType) {
  switch (shapelibType) {
    case SHPT_POINT: case SHPT_POINTZ: case SHPT_POINTM: return 1;
    case SHPT_ARC: case SHPT_ARCZ: case SHPT_ARCM: return 3;
    case SHPT_POLYGON: case SHPT_POLYGONZ: case SHPT_POLYGONM: return 5;
    case SHPT_MULTIPOINT: case SHPT_MULTIPOINTZ: case SHPT_MULTIPOINTM: return 8;
    case SHPT_MULTIPATCH: return 31;
    default: return 0;
  }
}

std::int32_t recordNumberAt(const std::string& bytes, unsigned offset) {
  if (offset + 4 > bytes.size()) return -1;
  std::uint32_t v = 0;
  for (unsigned i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return static_cast<std::int32_t>(v);
}

// shapelib opens a file without .shx only when it may rebuild one: a copy in a folder of its own.
// An index that does not fit its .shp is left behind the same way, so that shapelib reads the
// records in order as the reader does then.
SHPHandle openOracle(const std::string& path, const TempDir& scratch, bool inOrder) {
  if (!inOrder)
    if (SHPHandle h = SHPOpen(path.c_str(), "rb")) return h;
  const std::string copy = scratch / std::filesystem::path(path).filename().string();
  std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::permissions(copy, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  SAHooks hooks;
  SASetupDefaultHooks(&hooks);
  return SHPOpenLLEx(copy.c_str(), "rb", &hooks, 1);
}

void compareWithShapelib(const std::string& path) {
  SCOPED_TRACE(path);
  const std::string bytes = shapetest::readBytes(path);
  ShapeFileReader reader(path);
  const bool usable = reader.readHeader();
  std::uint32_t n = 0;
  kv::shapefile::Box box;
  ASSERT_TRUE(reader.fileBoxQuery(n, box));

  TempDir scratch;
  SHPHandle oracle = openOracle(path, scratch, reader.indexVerdict().kind == IndexVerdict::Kind::Untrusted);
  ASSERT_NE(oracle, nullptr) << "shapelib cannot open the file";
  int count = 0, fileType = 0;
  double lo[4], hi[4];
  SHPGetInfo(oracle, &count, &fileType, lo, hi);
  EXPECT_EQ(usable, lo[0] < hi[0] && lo[1] < hi[1]) << "the header is refused exactly when its box is flat";
  EXPECT_EQ(n, static_cast<std::uint32_t>(count));
  EXPECT_EQ(box, (kv::shapefile::Box{lo[0], lo[1], hi[0], hi[1]}));

  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE("record " + std::to_string(i + 1));
    SHPObject* o = SHPReadObject(oracle, i);
    ASSERT_NE(o, nullptr);
    const auto b = reader.boxAt(i + 1);
    const auto c = reader.coordinatesAt(i + 1);
    const int type = plainType(o->nSHPType);
    ASSERT_EQ(b.type, type);
    ASSERT_EQ(c.type, type);
    // The record number stored in the record header at the offset shapelib reads the record from.
    EXPECT_EQ(b.recordId, recordNumberAt(bytes, oracle->panRecOffset[i]));
    EXPECT_EQ(c.recordId, b.recordId);
    if (type == 0) {
      EXPECT_FALSE(b.box);
      EXPECT_FALSE(c.parts);
      SHPDestroyObject(o);
      continue;
    }
    ASSERT_TRUE(b.box);
    EXPECT_EQ(*b.box, (kv::shapefile::Box{o->dfXMin, o->dfYMin, o->dfXMax, o->dfYMax}));
    ASSERT_TRUE(c.parts);
    std::vector<std::vector<kv::shapes::Vertex>> expected;
    if (type == 1 || type == 8) {
      expected.emplace_back();
      for (int v = 0; v < o->nVertices; ++v) expected.back().push_back({o->padfX[v], o->padfY[v]});
    } else {
      for (int p = 0; p < o->nParts; ++p) {
        expected.emplace_back();
        const int end = p + 1 < o->nParts ? o->panPartStart[p + 1] : o->nVertices;
        for (int v = o->panPartStart[p]; v < end; ++v) expected.back().push_back({o->padfX[v], o->padfY[v]});
      }
    }
    EXPECT_EQ(*c.parts, expected);
    // The same record found by its ID.
    const auto byId = reader.coordinatesOf(b.recordId);
    EXPECT_EQ(byId.position, static_cast<std::uint32_t>(i + 1));
    EXPECT_EQ(byId.parts, c.parts);
    SHPDestroyObject(o);
  }
  SHPClose(oracle);
}

TEST(ShapeReaderFixtures, EveryFixtureReadsAsShapelibReadsIt) {
  const auto files = shapetest::fixtureFiles();
  if (files.empty()) GTEST_SKIP() << "no fixture folder ../shared/fixtures/shp";
  for (const std::string& path : files) compareWithShapelib(path);
}

TEST(ShapeReaderFixtures, FileWithoutIndexFileReadsSequentially) {
  const std::string folder = shapetest::fixtureFolder();
  if (folder.empty()) GTEST_SKIP() << "no fixture folder";
  const std::string latin1 = folder + "/latin1.shp";
  ASSERT_FALSE(std::filesystem::exists(folder + "/latin1.shx"));
  compareWithShapelib(latin1);
}

// 3dpoints.shx names 8 of the 22 records in its header, and its entries 6, 7, 20 and 21 point
// into other records: the records are read in order, all 22 of them.
TEST(ShapeReaderFixtures, AnIndexThatDoesNotFitIsLeftAside) {
  const std::string folder = shapetest::fixtureFolder();
  if (folder.empty()) GTEST_SKIP() << "no fixture folder";
  ShapeFileReader reader(folder + "/3dpoints.shp");
  ASSERT_TRUE(reader.buildIndex({}));
  EXPECT_EQ(reader.indexVerdict().kind, IndexVerdict::Kind::Untrusted);
  EXPECT_EQ(reader.indexVerdict().firstUnfit, 6u);
  ASSERT_EQ(reader.recordCount(), 22u);
  for (std::uint32_t i = 1; i <= 22; ++i) {
    EXPECT_EQ(reader.boxAt(i).recordId, static_cast<std::int32_t>(i));
    EXPECT_EQ(reader.boxAt(i).type, 1);
  }
}

TEST(ShapeReaderFixtures, TooLongFileReadsThroughItsIndexFileOnly) {
  const std::string folder = shapetest::fixtureFolder();
  if (folder.empty()) GTEST_SKIP() << "no fixture folder";
  // Its index lists every whole record; the 4 bytes behind the last one hold no record.
  ShapeFileReader withShx(folder + "/corrupt_too_long.shp");
  EXPECT_TRUE(withShx.readHeader());
  ASSERT_TRUE(withShx.buildIndex({}));
  EXPECT_EQ(withShx.indexVerdict().kind, IndexVerdict::Kind::Used);
  EXPECT_EQ(withShx.recordCount(), 10u);
  for (std::uint32_t i = 1; i <= 10; ++i) EXPECT_EQ(withShx.coordinatesAt(i).type, 3) << i;

  // Alone, the bytes behind the tenth record are a short record header: the pass fails.
  TempDir dir;
  std::filesystem::copy_file(folder + "/corrupt_too_long.shp", dir / "corrupt_too_long.shp");
  ShapeFileReader alone(dir / "corrupt_too_long.shp");
  EXPECT_TRUE(alone.readHeader());
  EXPECT_FALSE(alone.buildIndex({}));
  EXPECT_FALSE(alone.indexed());
  EXPECT_EQ(alone.boxAt(1).type, -1);
  std::uint32_t n = 99;
  kv::shapefile::Box box;
  EXPECT_FALSE(alone.fileBoxQuery(n, box));
  EXPECT_EQ(n, 0u);
}

}  // namespace
