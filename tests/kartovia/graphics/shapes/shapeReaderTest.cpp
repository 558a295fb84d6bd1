// The shapefile reader on made files: the header check, the index pass with and without an index
// file, the queries, and damaged files (broken records, every truncation and seeded byte flips
// of real files) that must never be read outside their buffers.
#include "kartovia/graphics/shapes/shapeReader.h"

#include "shapeTestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

namespace {

using kv::shapes::IndexVerdict;
using kv::shapes::RecordAnswer;
using kv::shapes::ShapeFileReader;
using kv::shapes::Vertex;
using shapetest::le32;
using shapetest::RawRecord;
using shapetest::TempDir;

using Parts = std::vector<std::vector<Vertex>>;

// Three good polylines: a square, a single segment, two parts.
std::vector<shapetest::Shape> goodShapes() {
  return {{SHPT_ARC, {0}, {}, {0, 0, 10, 10, 0}, {0, 10, 10, 0, 0}},
          {SHPT_ARC, {0}, {}, {5, 6}, {5, 6}},
          {SHPT_ARC, {0, 2}, {}, {1, 2, 3, 4}, {1, 2, 3, 4}}};
}

std::string square(std::int32_t type = 5) {
  return shapetest::polyContents(type, 1, 5, {0}, {}, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
}

TEST(ShapeReader, BigEndianIntegers) {
  EXPECT_EQ(kv::GCHBIGENDTOL(std::string("\x00\x00\x27\x0A", 4)), 9994);
  EXPECT_EQ(kv::GCHBIGENDTOL(std::string("\xFF\xFF\xFF\xFE", 4)), -2);
  EXPECT_EQ(kv::GCHBIGENDTOL(std::string("\x7F\xFF\xFF\xFF", 4)), 2147483647);
}

TEST(ShapeReader, HeadersAndIndexPasses) {
  struct Case {
    const char* name;
    std::function<std::string(const TempDir&)> make;  // the .shp path
    std::function<void(ShapeFileReader&, const std::string&)> check;
  };
  const std::vector<Case> cases = {
      {"header of 99 bytes",
       [](const TempDir& d) {
         shapetest::writeShapes(d / "a.shp", SHPT_ARC, goodShapes());
         shapetest::writeBytes(d / "a.shp", shapetest::readBytes(d / "a.shp").substr(0, 99));
         return d / "a.shp";
       },
       [](ShapeFileReader& r, const std::string& path) {
         EXPECT_FALSE(r.readHeader());
         double w = 1, h = 1;
         EXPECT_FALSE(kv::GETSHAPESIZE(path, w, h));
         EXPECT_EQ(w, 0.0);
         EXPECT_EQ(h, 0.0);
       }},
      {"file code 9993",
       [](const TempDir& d) {
         shapetest::rawShapefile(d / "a.shp", 5, 0, 0, 10, 10, {{1, square()}});
         std::string b = shapetest::readBytes(d / "a.shp");
         b[3] = 0x09;
         shapetest::writeBytes(d / "a.shp", b);
         return d / "a.shp";
       },
       [](ShapeFileReader& r, const std::string& path) {
         EXPECT_FALSE(r.readHeader());
         double w = 1, h = 1;
         EXPECT_FALSE(kv::GETSHAPESIZE(path, w, h));
         EXPECT_EQ(w, 0.0);
       }},
      {"zero width",
       [](const TempDir& d) {
         shapetest::rawShapefile(d / "a.shp", 1, 3, 0, 3, 10, {{1, shapetest::pointContents(3, 0)}});
         return d / "a.shp";
       },
       [](ShapeFileReader& r, const std::string& path) {
         EXPECT_FALSE(r.readHeader());
         double w = 1, h = 1;
         EXPECT_FALSE(kv::GETSHAPESIZE(path, w, h));
         EXPECT_EQ(w, 0.0);
         EXPECT_EQ(h, 10.0);
         // Without the registry the file still reads.
         EXPECT_EQ(r.coordinatesAt(1).parts, (Parts{{{3, 0}}}));
       }},
      {"Xmax below Xmin",
       [](const TempDir& d) {
         shapetest::rawShapefile(d / "a.shp", 5, 10, 0, 4, 3, {{1, square()}});
         return d / "a.shp";
       },
       [](ShapeFileReader& r, const std::string& path) {
         EXPECT_FALSE(r.readHeader());
         double w = 0, h = 0;
         EXPECT_TRUE(kv::GETSHAPESIZE(path, w, h));
         EXPECT_EQ(w, -6.0);
         EXPECT_EQ(h, 3.0);
       }},
      {"usable header",
       [](const TempDir& d) {
         shapetest::writeShapes(d / "a.shp", SHPT_ARC, goodShapes());
         return d / "a.shp";
       },
       [](ShapeFileReader& r, const std::string& path) {
         EXPECT_TRUE(r.readHeader());
         EXPECT_EQ(r.fileBox(), (kv::shapefile::Box{0, 0, 10, 10}));
         EXPECT_EQ(r.fileLength(), std::filesystem::file_size(path));
         double w = 0, h = 0;
         EXPECT_TRUE(kv::GETSHAPESIZE(path, w, h));
         EXPECT_EQ(w, 10.0);
       }},
      {"short .shx: the .shp read in order",
       [](const TempDir& d) {
         shapetest::writeShapes(d / "a.shp", SHPT_ARC, goodShapes());
         shapetest::writeBytes(d / "a.shx", shapetest::readBytes(d / "a.shx").substr(0, 100 + 16));
         return d / "a.shp";
       },
       [](ShapeFileReader& r, const std::string&) {
         ASSERT_TRUE(r.buildIndex({}));
         EXPECT_EQ(r.recordCount(), 3u);
         EXPECT_EQ(r.indexVerdict().kind, IndexVerdict::Kind::Untrusted);
         EXPECT_EQ(r.indexVerdict().firstUnfit, 3u);
       }},
      {"no .shx: sequential up to the file length",
       [](const TempDir& d) {
         shapetest::writeShapes(d / "a.shp", SHPT_ARC, goodShapes());
         std::filesystem::remove(d / "a.shx");
         return d / "a.shp";
       },
       [](ShapeFileReader& r, const std::string&) {
         EXPECT_TRUE(r.readHeader());
         ASSERT_TRUE(r.buildIndex({}));
         EXPECT_EQ(r.recordCount(), 3u);
         EXPECT_EQ(r.coordinatesAt(3).parts, (Parts{{{1, 1}, {2, 2}}, {{3, 3}, {4, 4}}}));
       }},
      {"upper-case name finds its upper-case .shx",
       [](const TempDir& d) {
         shapetest::writeShapes(d / "a.shp", SHPT_ARC, goodShapes());
         std::filesystem::rename(d / "a.shp", d / "A.SHP");
         std::filesystem::rename(d / "a.shx", d / "A.SHX");
         return d / "A.SHP";
       },
       [](ShapeFileReader& r, const std::string&) {
         ASSERT_TRUE(r.buildIndex({}));
         EXPECT_EQ(r.recordCount(), 3u);
         EXPECT_EQ(r.indexVerdict().kind, IndexVerdict::Kind::Used) << "the .SHX drove the pass";
         EXPECT_EQ(r.indexVerdict().entries, 3u);
       }},
      {".shx length that differs and fits is used",
       [](const TempDir& d) {
         // The polygon record holds 8 bytes more than its header says; the .shx knows.
         const std::vector<RawRecord> recs = {
             {1, square() + std::string(8, '\0'), static_cast<std::int32_t>(square().size() / 2)},
             {2, shapetest::pointContents(5, 5)}};
         shapetest::rawShapefile(d / "a.shp", 5, 0, 0, 10, 10, recs);
         std::string shx = shapetest::readBytes(d / "a.shx");
         shx.replace(104, 4, shapetest::be32(static_cast<std::int32_t>(square().size() / 2 + 4)));
         shapetest::writeBytes(d / "a.shx", shx);
         return d / "a.shp";
       },
       [](ShapeFileReader& r, const std::string&) {
         ASSERT_TRUE(r.buildIndex({}));
         ASSERT_EQ(r.recordCount(), 2u);
         EXPECT_EQ(r.entries()[0].dataLength, square().size() + 8 - 36);
         EXPECT_EQ(r.coordinatesAt(2).parts, (Parts{{{5, 5}}}));
       }},
      {".shx length that runs past the file: the header's",
       [](const TempDir& d) {
         shapetest::rawShapefile(d / "a.shp", 5, 0, 0, 10, 10, {{1, square()}});
         std::string shx = shapetest::readBytes(d / "a.shx");
         shx.replace(104, 4, shapetest::be32(5000));
         shapetest::writeBytes(d / "a.shx", shx);
         return d / "a.shp";
       },
       [](ShapeFileReader& r, const std::string&) {
         ASSERT_TRUE(r.buildIndex({}));
         EXPECT_EQ(r.entries()[0].dataLength, square().size() - 36);
       }},
      {"negative .shx length: the header's",
       [](const TempDir& d) {
         shapetest::rawShapefile(d / "a.shp", 5, 0, 0, 10, 10, {{1, square()}});
         std::string shx = shapetest::readBytes(d / "a.shx");
         shx.replace(104, 4, shapetest::be32(-40));
         shapetest::writeBytes(d / "a.shx", shx);
         return d / "a.shp";
       },
       [](ShapeFileReader& r, const std::string&) {
         ASSERT_TRUE(r.buildIndex({}));
         EXPECT_EQ(r.coordinatesAt(1).type, 5);
       }},
      {"record past the file length fails the pass",
       [](const TempDir& d) {
         shapetest::rawShapefile(d / "a.shp", 5, 0, 0, 10, 10, {{1, square()}, {2, square(), 500}}, false);
         return d / "a.shp";
       },
       [](ShapeFileReader& r, const std::string&) {
         EXPECT_FALSE(r.buildIndex({}));
         EXPECT_FALSE(r.indexed());
         EXPECT_EQ(r.boxAt(1).type, -1) << "a query runs the pass again and fails too";
       }},
      {"negative record length fails the pass",
       [](const TempDir& d) {
         shapetest::rawShapefile(d / "a.shp", 5, 0, 0, 10, 10, {{1, square(), -2}}, false);
         return d / "a.shp";
       },
       [](ShapeFileReader& r, const std::string&) { EXPECT_FALSE(r.buildIndex({})); }},
      {"short record header fails the pass",
       [](const TempDir& d) {
         shapetest::rawShapefile(d / "a.shp", 5, 0, 0, 10, 10, {{1, square()}}, false, 500);
         shapetest::writeBytes(d / "a.shp", shapetest::readBytes(d / "a.shp") + std::string(3, '\0'));
         return d / "a.shp";
       },
       [](ShapeFileReader& r, const std::string&) { EXPECT_FALSE(r.buildIndex({})); }},
      {"end of file within the file length ends the pass",
       [](const TempDir& d) {
         shapetest::rawShapefile(d / "a.shp", 5, 0, 0, 10, 10, {{1, square()}}, false, 500);
         return d / "a.shp";
       },
       [](ShapeFileReader& r, const std::string&) {
         ASSERT_TRUE(r.buildIndex({}));
         EXPECT_EQ(r.recordCount(), 1u);
       }},
      {"zero-length record",
       [](const TempDir& d) {
         shapetest::rawShapefile(d / "a.shp", 5, 0, 0, 10, 10, {{1, square()}, {2, ""}, {3, square()}}, false);
         return d / "a.shp";
       },
       [](ShapeFileReader& r, const std::string&) {
         ASSERT_TRUE(r.buildIndex({}));
         ASSERT_EQ(r.recordCount(), 3u);
         const auto& e = r.entries()[1];
         EXPECT_EQ(e.recordId, 0);
         EXPECT_EQ(e.type, 0);
         EXPECT_EQ(e.colour, 0u);
         EXPECT_EQ(e.dataOffset, 0u);
         EXPECT_EQ(r.boxAt(2).type, 0);
         EXPECT_FALSE(r.boxAt(2).box);
         EXPECT_EQ(r.boxAt(3).recordId, 3) << "the next record starts right behind the empty one's header";
       }},
      {"content of one word and a null shape",
       [](const TempDir& d) {
         shapetest::rawShapefile(d / "a.shp", 5, 0, 0, 10, 10,
                                 {{4, std::string(2, '\0')}, {5, le32(0)}, {6, le32(77) + std::string(40, 'x')}, {7, square()}},
                                 false);
         return d / "a.shp";
       },
       [](ShapeFileReader& r, const std::string&) {
         ASSERT_TRUE(r.buildIndex({}));
         ASSERT_EQ(r.recordCount(), 4u);
         for (int i = 0; i < 3; ++i) {
           const auto& e = r.entries()[static_cast<std::size_t>(i)];
           EXPECT_EQ(e.recordId, 4 + i);
           EXPECT_EQ(e.type, 0);
           EXPECT_EQ(e.colour, kv::shapes::kNoColour);
           const RecordAnswer a = r.coordinatesAt(i + 1);
           EXPECT_EQ(a.type, 0);
           EXPECT_EQ(a.recordId, 4 + i);
           EXPECT_FALSE(a.parts);
         }
         EXPECT_EQ(r.boxAt(4).type, 5);
       }},
      {"point Z: type 1, box of X and Y",
       [](const TempDir& d) {
         shapetest::rawShapefile(d / "a.shp", 11, 0, 0, 10, 10,
                                 {{1, shapetest::pointContents(2, 3, 11) + shapetest::le64(99) + shapetest::le64(0)}});
         return d / "a.shp";
       },
       [](ShapeFileReader& r, const std::string&) {
         const RecordAnswer a = r.boxAt(1);
         EXPECT_EQ(a.type, 1);
         EXPECT_EQ(a.box, (kv::shapefile::Box{2, 3, 2, 3}));
       }},
      {"duplicate record IDs: the first in file order",
       [](const TempDir& d) {
         shapetest::rawShapefile(d / "a.shp", 5, 0, 0, 10, 10,
                                 {{1, shapetest::pointContents(1, 1)}, {7, shapetest::pointContents(2, 2)},
                                  {7, shapetest::pointContents(3, 3)}});
         return d / "a.shp";
       },
       [](ShapeFileReader& r, const std::string&) {
         const RecordAnswer a = r.coordinatesOf(7);
         EXPECT_EQ(a.position, 2u);
         EXPECT_EQ(a.parts, (Parts{{{2, 2}}}));
         EXPECT_EQ(r.boxOf(7).position, 2u);
         const RecordAnswer none = r.boxOf(8);
         EXPECT_EQ(none.type, -1);
         EXPECT_EQ(none.position, 0u);
       }},
      {"positions 0 and n + 1",
       [](const TempDir& d) {
         shapetest::writeShapes(d / "a.shp", SHPT_ARC, goodShapes());
         return d / "a.shp";
       },
       [](ShapeFileReader& r, const std::string&) {
         for (std::int64_t p : {0, 4, -1}) {
           for (const RecordAnswer& a : {r.boxAt(p), r.coordinatesAt(p)}) {
             EXPECT_EQ(a.type, -1) << p;
             EXPECT_EQ(a.recordId, 0) << p;
             EXPECT_FALSE(a.box);
             EXPECT_FALSE(a.parts);
           }
         }
         EXPECT_EQ(r.boxAt(3).type, 3);
       }},
      {"valid header without records: an empty index, built once",
       [](const TempDir& d) {
         shapetest::rawShapefile(d / "a.shp", 5, 0, 0, 10, 10, {}, false);
         return d / "a.shp";
       },
       [](ShapeFileReader& r, const std::string& path) {
         EXPECT_TRUE(r.readHeader());
         std::uint32_t n = 9;
         kv::shapefile::Box box;
         EXPECT_TRUE(r.fileBoxQuery(n, box));
         EXPECT_EQ(n, 0u);
         EXPECT_TRUE(r.indexed());
         // A record appended afterwards is not seen: the queries do not run the pass again.
         shapetest::rawShapefile(path, 5, 0, 0, 10, 10, {{1, square()}}, false);
         EXPECT_TRUE(r.fileBoxQuery(n, box));
         EXPECT_EQ(n, 0u);
         EXPECT_EQ(r.boxAt(1).type, -1);
       }},
      {"missing file",
       [](const TempDir& d) { return d / "none.shp"; },
       [](ShapeFileReader& r, const std::string& path) {
         EXPECT_FALSE(r.isOpen());
         EXPECT_FALSE(r.readHeader());
         EXPECT_FALSE(r.buildIndex({}));
         EXPECT_EQ(r.coordinatesAt(1).type, -1);
         double w = 1, h = 1;
         EXPECT_FALSE(kv::GETSHAPESIZE(path, w, h));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = c.make(dir);
    ShapeFileReader reader(path);
    c.check(reader, path);
  }
}

// Broken records between two good ones: each is indexed as a null record (no box, no
// coordinates); the good ones keep their places and coordinates.
// Every way an index can lie about its .shp: the pass reads the .shp in order instead and every
// record comes, and the verdict names the first entry that does not fit.
TEST(ShapeReader, AnIndexThatLiesIsNotFollowed) {
  const std::vector<RawRecord> records = {{1, square()}, {2, shapetest::pointContents(5, 5)}, {3, square(3)}};
  const std::uint32_t point = 100 + 8 + static_cast<std::uint32_t>(square().size());  // record 2's header
  const std::uint32_t third = point + 8 + 20;
  // An index of the given entries (offset, length, in bytes) with a header that names them all.
  const auto index = [](const std::vector<std::pair<std::int64_t, std::int64_t>>& entries) {
    std::string body;
    for (const auto& [offset, length] : entries)
      body += shapetest::be32(static_cast<std::int32_t>(offset / 2)) + shapetest::be32(static_cast<std::int32_t>(length / 2));
    return shapetest::mainHeader(5, 0, 0, 10, 10, static_cast<std::int32_t>((100 + body.size()) / 2)) + body;
  };
  const std::int64_t sq = static_cast<std::int64_t>(square().size());
  const std::string good = index({{100, sq}, {point, 20}, {third, sq}});
  std::string noCode = good;
  noCode[3] = 0x09;
  std::string halfEntry = good;
  halfEntry.replace(24, 4, shapetest::be32(static_cast<std::int32_t>((100 + 8 * 3 - 4) / 2)));
  struct Case {
    const char* what;
    std::string shx;
    IndexVerdict::Kind kind;
    std::uint64_t firstUnfit;
  } cases[] = {
      {"whole", good, IndexVerdict::Kind::Used, 0},
      {"cut inside its second entry", good.substr(0, 100 + 12), IndexVerdict::Kind::Untrusted, 2},
      {"cut to its header", good.substr(0, 100), IndexVerdict::Kind::Untrusted, 1},
      {"a header of 60 bytes", good.substr(0, 60), IndexVerdict::Kind::Untrusted, 1},
      {"no file code", noCode, IndexVerdict::Kind::Untrusted, 1},
      {"a length of half an entry", halfEntry, IndexVerdict::Kind::Untrusted, 1},
      {"an entry before byte 100", index({{40, sq}, {point, 20}, {third, sq}}), IndexVerdict::Kind::Untrusted, 1},
      {"an entry past the .shp", index({{100, sq}, {point, 20}, {third + 4000, sq}}), IndexVerdict::Kind::Untrusted, 3},
      {"a length past the .shp", index({{100, sq}, {point, 20}, {third, sq + 400}}), IndexVerdict::Kind::Untrusted, 3},
      {"an entry falling back", index({{100, sq}, {point, 20}, {100, sq}}), IndexVerdict::Kind::Untrusted, 3},
      {"overlapping entries", index({{100, sq + 16}, {point, 20}, {third, sq}}), IndexVerdict::Kind::Untrusted, 2},
      {"a stray entry into a record", index({{100, sq}, {point + 8, 12}, {third, sq}}), IndexVerdict::Kind::Untrusted, 2},
      {"a negative length", index({{100, sq}, {point, -20}, {third, sq}}), IndexVerdict::Kind::Untrusted, 2},
      {"a record left out", index({{100, sq}, {third, sq}}), IndexVerdict::Kind::Untrusted, 2},
      {"the last record left out", index({{100, sq}, {point, 20}}), IndexVerdict::Kind::Untrusted, 3},
      {"no entries", index({}), IndexVerdict::Kind::Untrusted, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir d;
    shapetest::rawShapefile(d / "a.shp", 5, 0, 0, 10, 10, records, false);
    shapetest::writeBytes(d / "a.shx", c.shx);
    ShapeFileReader r(d / "a.shp");
    ASSERT_TRUE(r.buildIndex({}));
    EXPECT_EQ(r.indexVerdict().kind, c.kind);
    EXPECT_EQ(r.indexVerdict().firstUnfit, c.firstUnfit);
    ASSERT_EQ(r.recordCount(), 3u);
    for (std::int32_t id = 1; id <= 3; ++id) EXPECT_EQ(r.boxAt(id).recordId, id);
    EXPECT_EQ(r.coordinatesAt(2).parts, (Parts{{{5, 5}}}));
  }
}

TEST(ShapeReader, BrokenRecordsAreNullRecords) {
  using shapetest::polyContents;
  const std::vector<std::pair<double, double>> four = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  struct Broken {
    const char* name;
    std::string contents;
  };
  const std::vector<Broken> broken = {
      {"point without Y", le32(1) + shapetest::le64(1)},
      {"polygon without its box", le32(5) + std::string(20, '\0')},
      {"polygon without N", polyContents(5, 1, 4, {}, {}, {}).substr(0, 40)},
      {"polygon whose N passes the data", polyContents(5, 1, 9, {0}, {}, four)},
      {"polygon whose P passes the data", polyContents(5, 9, 4, {0}, {}, four)},
      {"polygon with negative P", polyContents(5, -1, 4, {0}, {}, four)},
      {"polygon with negative N", polyContents(5, 1, -4, {0}, {}, four)},
      {"polyline with P near 2^31", polyContents(3, 0x7FFFFFFF, 4, {0}, {}, four)},
      {"polygon with falling part starts", polyContents(5, 3, 4, {0, 3, 1}, {}, four)},
      {"polygon with a part start past N", polyContents(5, 2, 4, {0, 5}, {}, four)},
      {"polygon with a negative first start", polyContents(5, 2, 4, {-2, 2}, {}, four)},
      {"multipoint whose N passes the data", le32(8) + std::string(32, '\0') + le32(3) + std::string(32, '\0')},
      {"multipoint with negative N", le32(8) + std::string(32, '\0') + le32(-1)},
      {"multipoint without N", le32(18) + std::string(32, '\0')},
      {"multipatch without its part types", polyContents(31, 2, 4, {0, 2}, {}, four)},
  };
  for (const Broken& b : broken) {
    SCOPED_TRACE(b.name);
    TempDir dir;
    shapetest::rawShapefile(dir / "a.shp", 5, 0, 0, 10, 10,
                            {{1, square()}, {2, b.contents}, {3, shapetest::pointContents(4, 5)}}, false);
    ShapeFileReader r(dir / "a.shp");
    ASSERT_TRUE(r.buildIndex({}));
    ASSERT_EQ(r.recordCount(), 3u);
    const RecordAnswer bad = r.coordinatesAt(2);
    EXPECT_EQ(bad.type, 0);
    EXPECT_EQ(bad.recordId, 2);
    EXPECT_FALSE(bad.parts);
    EXPECT_FALSE(r.boxAt(2).box);
    EXPECT_EQ(r.coordinatesAt(1).parts, (Parts{{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}}));
    EXPECT_EQ(r.coordinatesAt(3).parts, (Parts{{{4, 5}}}));
    // The decoders refuse the data on their own as well.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(b.contents.data());
    const kv::shapes::RecordKind kind = kv::shapes::recordKind(kv::shapefile::getLittleEndian32(bytes));
    if (kind.indexType != 0 && b.contents.size() >= kind.skip) {
      Parts parts;
      EXPECT_FALSE(kv::shapes::decodePointData(kind.indexType, {bytes + kind.skip, b.contents.size() - kind.skip}, parts));
    }
  }
}

// Part starts that are sound but uneven: the parts take the points one after another.
TEST(ShapeReader, PartsTakeThePointsInOrder) {
  using shapetest::polyContents;
  const std::vector<std::pair<double, double>> five = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
  TempDir dir;
  shapetest::rawShapefile(dir / "a.shp", 5, 0, 0, 10, 10,
                          {{1, polyContents(3, 3, 5, {0, 2, 2}, {}, five)},
                           {2, polyContents(3, 1, 5, {3}, {}, five)},
                           {3, polyContents(31, 2, 5, {0, 3}, {0, 1}, five)},
                           {4, polyContents(5, 0, 5, {}, {}, five)}},
                          false);
  ShapeFileReader r(dir / "a.shp");
  EXPECT_EQ(r.coordinatesAt(1).parts, (Parts{{{0, 0}, {1, 1}}, {}, {{2, 2}, {3, 3}, {4, 4}}}));
  EXPECT_EQ(r.coordinatesAt(2).parts, (Parts{{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}})) << "a single part has N points";
  EXPECT_EQ(r.coordinatesAt(3).parts, (Parts{{{0, 0}, {1, 1}, {2, 2}}, {{3, 3}, {4, 4}}}));
  EXPECT_EQ(r.coordinatesAt(4).type, 5);
  EXPECT_EQ(r.coordinatesAt(4).parts, Parts{}) << "no parts, no lists";
}

// Whatever a damaged file holds, the pass and every query stay inside their buffers (the
// sanitizer build checks that) and every record indexed as not null decodes from bytes inside
// the file.
void exerciseDamaged(const std::string& path) {
  ShapeFileReader r(path);
  r.readHeader();
  if (!r.buildIndex([](std::uint32_t, kv::shapes::IndexEntry& entry, std::span<const std::uint8_t> data) {
        // What the drawing reads: every point of every part.
        Parts parts;
        ASSERT_TRUE(kv::shapes::decodePointData(entry.type, data, parts));
      }))
    return;
  const std::uint64_t size = std::filesystem::file_size(path);
  for (std::uint32_t i = 1; i <= r.recordCount() + 1; ++i) {
    const RecordAnswer a = r.coordinatesAt(i);
    const RecordAnswer b = r.boxOf(a.recordId);
    (void)b;
    if (i > r.recordCount()) {
      EXPECT_EQ(a.type, -1);
      continue;
    }
    const auto& e = r.entries()[i - 1];
    if (e.type != 0) {
      EXPECT_LE(e.dataOffset + e.dataLength, size);
      EXPECT_TRUE(a.parts.has_value()) << i;
    }
  }
}

std::vector<std::string> damageFixtures() {
  std::vector<std::string> names;
  const std::string folder = shapetest::fixtureFolder();
  if (folder.empty()) return names;
  for (const char* n : {"3dpoints", "corrupt_too_long", "latin1"}) names.push_back(folder + "/" + n);
  return names;
}

TEST(ShapeReaderDamage, EveryTruncation) {
  const auto fixtures = damageFixtures();
  if (fixtures.empty()) GTEST_SKIP() << "no fixture folder";
  for (const std::string& base : fixtures) {
    SCOPED_TRACE(base);
    const std::string shp = shapetest::readBytes(base + ".shp");
    const bool hasShx = std::filesystem::exists(base + ".shx");
    const std::string shx = hasShx ? shapetest::readBytes(base + ".shx") : std::string();
    TempDir dir(shapetest::memoryFolder());
    const std::string path = dir / "t.shp";
    if (hasShx) shapetest::writeBytes(dir / "t.shx", shx);
    for (std::size_t n = 0; n < shp.size(); ++n) {
      shapetest::writeBytes(path, shp.substr(0, n));
      exerciseDamaged(path);
    }
    if (!hasShx) continue;
    shapetest::writeBytes(path, shp);
    for (std::size_t n = 0; n < shx.size(); ++n) {
      shapetest::writeBytes(dir / "t.shx", shx.substr(0, n));
      exerciseDamaged(path);
    }
  }
}

TEST(ShapeReaderDamage, SeededByteFlips) {
  const auto fixtures = damageFixtures();
  if (fixtures.empty()) GTEST_SKIP() << "no fixture folder";
  std::mt19937 random(20261217);
  for (const std::string& base : fixtures) {
    SCOPED_TRACE(base);
    const std::string shp = shapetest::readBytes(base + ".shp");
    const bool hasShx = std::filesystem::exists(base + ".shx");
    const std::string shx = hasShx ? shapetest::readBytes(base + ".shx") : std::string();
    TempDir dir(shapetest::memoryFolder());
    const std::string path = dir / "t.shp";
    for (int round = 0; round < 4000; ++round) {
      std::string a = shp, b = shx;
      const int flips = 1 + static_cast<int>(random() % 4);
      for (int f = 0; f < flips; ++f) {
        std::string& target = (hasShx && random() % 4 == 0) ? b : a;
        // Most flips go to the headers and counts, where a byte changes the most.
        const std::size_t span = random() % 2 == 0 ? std::min<std::size_t>(target.size(), 160) : target.size();
        target[random() % span] = static_cast<char>(random() & 0xFF);
      }
      shapetest::writeBytes(path, a);
      if (hasShx) shapetest::writeBytes(dir / "t.shx", b);
      exerciseDamaged(path);
    }
  }
}

}  // namespace
