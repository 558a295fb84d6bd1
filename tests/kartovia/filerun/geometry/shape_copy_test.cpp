// The shape-to-shape copy without the window and the engine: made shapefiles, a transform that
// shifts every point, and what the copy returns; the target set committed as the run commits it,
// then read by shpdump, dbfdump and ogrinfo (shapes, rows, the table's date). An index cut short
// or with a stray entry, a damaged record, a shapefile shorter than its header, a refused point
// and an abort; the source's own companions and no other files.

#include <gtest/gtest.h>

#include <cmath>

#include "geometry_fixture.h"
#include "kartovia/filerun/geometry/shape_copy.h"

namespace kv::filerun::geometry {
namespace {

using namespace testing;

// Shifts x by 1000 and y by 2000 (and z by 3); refuses a y that is not a number; stops after the
// given number of questions.
class ShiftingHost : public ShapeCopyHost {
 public:
  std::string text(int n) const override { return n == 95 ? "fits no more from entry #" : "T" + std::to_string(n); }
  bool stopRequested() override { return ++questions_ > stopAfter; }
  bool transform(bool withZ, ShapePoint& source, ShapePoint& target, std::string& error) override {
    if (std::isnan(source.y)) {
      error = "refused";
      return false;
    }
    target = {source.x + 1000, source.y + 2000, withZ ? source.z + 3 : 0.0};
    return true;
  }
  void transformed(std::int64_t, const ShapePoint&, const ShapePoint&) override {}
  void hint(std::string_view t) override { hints.emplace_back(t); }

  long stopAfter = 1L << 40;
  std::vector<std::string> hints;

 private:
  long questions_ = 0;
};

// 110 point records 1 ... 110.
ShapefileBuilder points110() {
  ShapefileBuilder b(1);
  for (int i = 1; i <= 110; ++i) b.add(i, ShapefileBuilder::point(1, i, 50.0 + i));
  return b;
}

// A copy of the source into dst.shp of the folder, committed when it is whole.
struct Copied {
  ShapeCopyResult result;
  bool committed = false;
};
Copied copyInto(Folder& folder, const std::string& source, ShiftingHost& host, bool sameSystem = false) {
  Copied c;
  const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  TargetFile target;
  int error = 0;
  EXPECT_TRUE(target.create(folder.file("dst.shp"), error));
  c.result = copyShapefile({fd, source, folder.file("dst.shp"), false, sameSystem}, target, host);
  if (!c.result.failure) c.committed = target.commit(error);
  ::close(fd);
  return c;
}

TEST(ShapeCopy, EveryRecordWhateverTheIndexSays) {
  const ShapefileBuilder b = points110();
  const std::string shx = b.shx();
  // The entry of record 11 points 8 bytes into record 10: a stray entry.
  std::string stray = shx;
  sf::putBigEndian32(reinterpret_cast<std::uint8_t*>(stray.data()) + 100 + 8 * 10,
                     sf::getBigEndian32(reinterpret_cast<const std::uint8_t*>(shx.data()) + 100 + 8 * 9) + 4);
  struct Case {
    const char* what;
    std::optional<std::string> shx;
    std::string note;  // "" for none, "read" for text 65
  } cases[] = {
      {"whole index", shx, "read"},
      {"no index", std::nullopt, ""},
      {"index cut after 10 entries", shx.substr(0, 100 + 8 * 10), "fits no more from entry 11"},
      {"a stray entry", stray, "fits no more from entry 11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder folder;
    const std::string source = folder.file("src.shp");
    b.write(source, false);
    if (c.shx) writeFile(folder.file("src.shx"), *c.shx);
    ShiftingHost host;
    const Copied copied = copyInto(folder, source, host);
    ASSERT_FALSE(copied.result.failure) << *copied.result.failure;
    ASSERT_TRUE(copied.committed);
    EXPECT_EQ(copied.result.records, 110);
    EXPECT_EQ(copied.result.points, 110);
    if (c.note.empty()) {
      EXPECT_TRUE(copied.result.notes.empty());
    } else {
      ASSERT_EQ(copied.result.notes.size(), 1u);
      EXPECT_EQ(copied.result.notes[0],
                c.note == "read" ? "T65: " + folder.file("src.shx") : folder.file("src.shx") + ": " + c.note);
    }
    EXPECT_EQ(copied.result.written, (std::vector<std::string>{"T67: " + folder.file("dst.dbf"),
                                                               "T66: " + folder.file("dst.shx")}));
    // Shapes, index entries and table rows agree, as the outside readers see them.
    const auto shapes = readWithShapelib(folder.file("dst.shp"));
    ASSERT_TRUE(shapes);
    ASSERT_EQ(shapes->size(), 110u);
    EXPECT_EQ((*shapes)[109].id, 109);
    EXPECT_EQ((*shapes)[109].points[0][0], 1110.0);
    EXPECT_EQ(readFile(folder.file("dst.shx")).size(), 100u + 8 * 110);
    expectReadersAgree(folder.file("dst.shp"), 110);
  }
}

TEST(ShapeCopy, AFailureSaysWhereAndWhy) {
  const std::string good = points110().shp();
  // Record 5's content length reaches past the end of the file.
  std::string longRecord = good;
  sf::putBigEndian32(reinterpret_cast<std::uint8_t*>(longRecord.data()) + 100 + 28 * 4 + 4, 4000);
  ShapefileBuilder refused(1);
  for (int i = 1; i <= 6; ++i) refused.add(i, ShapefileBuilder::point(1, i, i == 4 ? std::nan("") : 1.0));
  struct Case {
    const char* what;
    std::string shp;
    long stopAfter;
    std::string failure;
    std::int64_t points;
  } cases[] = {
      {"a record past the end", longRecord, 1L << 40, "T42 5: T43", 4},
      {"cut at a record's end", good.substr(0, 100 + 28 * 50), 1L << 40, "T42 51: T43", 50},
      {"cut inside a record", good.substr(0, 100 + 28 * 50 + 9), 1L << 40, "T42 51: T43", 50},
      {"a header of 60 bytes", good.substr(0, 60), 1L << 40, "T43", 0},
      {"a refused point", refused.shp(), 1L << 40, "refused", 3},
      {"an abort", good, 13, "T6", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder folder;
    const std::string source = folder.file("src.shp");
    writeFile(source, c.shp);
    ShiftingHost host;
    host.stopAfter = c.stopAfter;
    const Copied copied = copyInto(folder, source, host);
    ASSERT_TRUE(copied.result.failure);
    EXPECT_EQ(*copied.result.failure, c.failure);
    EXPECT_EQ(copied.result.points, c.points);
    EXPECT_FALSE(copied.committed);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"src.shp"}) << "nothing of the target stays";
  }
}

// The source's table goes with its code-page file; its projection file only where the system
// stays; its spatial indexes never; nothing of another kind or of a longer name. An older
// target's files of those kinds that the run does not write go with the commit.
TEST(ShapeCopy, TheSourcesOwnCompanionsAndNoOtherFiles) {
  for (const bool sameSystem : {false, true}) {
    SCOPED_TRACE(sameSystem ? "same system" : "other system");
    Folder folder;
    const std::string source = folder.file("poly.shp");
    ShapefileBuilder(1).add(7, ShapefileBuilder::point(1, 1, 2)).write(source);
    writeFile(folder.file("poly.dbf"), readFile(fixturesFolder() + "/multipnt.dbf"));
    for (const char* name : {"poly.cpg", "poly.prj", "poly.sbn", "poly.qix", "poly.csv", "poly.txt", "poly.shp.xml",
                             "poly.backup.dbf"})
      writeFile(folder.file(name), name);
    // The older target, and a file of the user's beside it.
    for (const char* name : {"dst.prj", "dst.sbx", "dst.qix", "dst.cpg", "dst.csv", "dst.txt", "dst.dbf"})
      writeFile(folder.file(name), std::string("old ") + name);
    if (!fs::exists(folder.file("poly.dbf")) || readFile(folder.file("poly.dbf")).empty()) GTEST_SKIP() << "no fixtures";
    ShiftingHost host;
    const Copied copied = copyInto(folder, source, host, sameSystem);
    ASSERT_FALSE(copied.result.failure) << *copied.result.failure;
    ASSERT_TRUE(copied.committed);
    EXPECT_EQ(readFile(folder.file("dst.dbf")), readFile(folder.file("poly.dbf")));
    EXPECT_EQ(readFile(folder.file("dst.cpg")), "poly.cpg");
    EXPECT_EQ(fs::exists(folder.file("dst.prj")), sameSystem);
    if (sameSystem) {
      EXPECT_EQ(readFile(folder.file("dst.prj")), "poly.prj");
    }
    for (const char* gone : {"dst.sbn", "dst.sbx", "dst.qix", "dst.shp.xml", "dst.backup.dbf"})
      EXPECT_FALSE(fs::exists(folder.file(gone))) << gone;
    EXPECT_EQ(readFile(folder.file("dst.csv")), "old dst.csv");
    EXPECT_EQ(readFile(folder.file("dst.txt")), "old dst.txt");
    std::vector<std::string> notes = {"T65: " + folder.file("poly.shx")};
    if (!sameSystem) notes.push_back(folder.file("poly.prj") + ": T82");
    notes.push_back(folder.file("poly.sbn") + ": T83");
    notes.push_back(folder.file("poly.qix") + ": T83");
    EXPECT_EQ(copied.result.notes, notes);
    std::vector<std::string> written = {"T66: " + folder.file("dst.shx"),
                                        folder.file("poly.dbf") + " --> " + folder.file("dst.dbf"),
                                        folder.file("poly.cpg") + " --> " + folder.file("dst.cpg")};
    if (sameSystem) written.push_back(folder.file("poly.prj") + " --> " + folder.file("dst.prj"));
    EXPECT_EQ(copied.result.written, written);
    std::vector<std::string> names = folder.names();
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n[0] == '.'; }), 0)
        << "no temporary file stays";
  }
}

}  // namespace
}  // namespace kv::filerun::geometry
