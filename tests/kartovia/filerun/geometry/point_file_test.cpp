// The intermediate point file: designations of its records, appending, writing back in place,
// the marks of records whose point was not written back, erasing the file.

#include <gtest/gtest.h>

#include "geometry_fixture.h"

namespace kv::filerun::geometry {
namespace {

using namespace testing;

TEST(PointFile, DesignationsOfRecords) {
  GeometryFixture f;
  auto& w = f.w();
  w._LSHAPEQUELL = true;
  w._LTEXTZIEL = true;
  ASSERT_TRUE(f.geometry.OEFFNENDATEIT());
  EXPECT_FALSE(w._LTEMPUEBERSCHREIBEN);
  writeFile(f.folder.path() / "kartovia.tmp",
            encodeRecords({{7, 5, 1, 12, 1.5, 2.5, 3.5}, {3, 5, kLabelPart, 2, 0, 0, 0}}) + "partial");
  w._LTEXTUEBERNAHMEAKTIV = true;
  struct Case {
    bool separator;
    const char* first;
    const char* second;
  } cases[] = {{true, "RID:7;Shp:5;Prt:1;Rec:12", "RID:3;Shp:5;Prt:-9999;Rec:2"},
               {false, "RID:000000000007 Shp:05 Prt:00001 Rec:00012", "RID:000000000003 Shp:05 Prt:-9999 Rec:00002"}};
  for (const Case& c : cases) {
    w._LSEPARATORZIEL = c.separator;
    w._CSEPARATORZIEL = ";";
    f.geometry.SCHLIESSENDATEIT();
    ASSERT_TRUE(f.geometry.OEFFNENDATEIT());
    writeFile(f.folder.path() / "kartovia.tmp",
              encodeRecords({{7, 5, 1, 12, 1.5, 2.5, 3.5}, {3, 5, kLabelPart, 2, 0, 0, 0}}) + "partial");
    double x = 0, y = 0, z = 0;
    w._CTEXTNACH = "old";
    ASSERT_EQ(f.geometry.LESEKOORDTEMP(x, y, z), kRecordRead);
    EXPECT_EQ(w._CTEXTVOR, c.first);
    EXPECT_EQ(w._CTEXTNACH, "");
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(z, 3.5);
    ASSERT_EQ(f.geometry.LESEKOORDTEMP(x, y, z), kRecordRead);
    EXPECT_EQ(w._CTEXTVOR, c.second);
    // The bytes of an incomplete last record are no record.
    EXPECT_EQ(f.geometry.LESEKOORDTEMP(x, y, z), kSourceEnd);
  }
  f.geometry.SCHLIESSENDATEIT();
  EXPECT_FALSE(fs::exists(f.folder.path() / "kartovia.tmp"));
  EXPECT_EQ(w._PDATEIT, 0);
  f.geometry.SCHLIESSENDATEIT();  // nothing left to close or erase
}

TEST(PointFile, AppendingAndWritingBackInPlace) {
  for (const bool threeD : {false, true}) {
    GeometryFixture f;
    shell::programFlags().threeDMode = threeD;
    auto& w = f.w();
    f.kinds("TXT", "GEN");
    ASSERT_TRUE(f.geometry.OEFFNENDATEIT());
    EXPECT_FALSE(w._LTEMPUEBERSCHREIBEN);
    for (int n = 1; n <= 3; ++n) f.geometry.SCHREIBEKOORDTEMP(n * 1.0, n * 2.0, n * 3.0, n);
    // Records appended reach the file when the builder rewinds it (or the file closes).
    f.geometry.SCHLIESSENDATEIT();
  }
  GeometryFixture f;
  shell::programFlags().threeDMode = true;
  auto& w = f.w();
  f.kinds("TXT", "GEN");
  ASSERT_TRUE(f.geometry.OEFFNENDATEIT());
  for (int n = 1; n <= 3; ++n) f.geometry.SCHREIBEKOORDTEMP(n * 1.0, n * 2.0, n * 3.0, n);
  double x = 0, y = 0, z = 0;
  EXPECT_EQ(f.geometry.LESEKOORDTEMP(x, y, z), kRecordRead);  // appended records are read back
  const auto records = pointRecords(f.pointFile());
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[2].rid, 3);
  EXPECT_EQ(records[2].sequence, 3);
  EXPECT_EQ(records[2].type, 11);
  EXPECT_EQ(records[2].part, 1);
  EXPECT_EQ(records[2].z, 9.0);
  f.geometry.SCHLIESSENDATEIT();

  // In place: the second record's point fails and is not written back.
  f.kinds("SHP", "GEN");
  w._LPROTOKOLLOFFEN = f.engine.OEFFNENDATEIP();
  ASSERT_TRUE(f.geometry.OEFFNENDATEIT());
  EXPECT_TRUE(w._LTEMPUEBERSCHREIBEN);
  std::vector<PointRecord> many;
  for (int i = 0; i < 10000; ++i) many.push_back({i, 1, 1, i + 1, double(i), 0.0, 0.0});
  writeFile(f.folder.path() / "kartovia.tmp", encodeRecords(many));
  for (int i = 0; i < 10000; ++i) {
    ASSERT_EQ(f.geometry.LESEKOORDTEMP(x, y, z), kRecordRead);
    if (i != 1) f.geometry.SCHREIBEKOORDTEMP(x + 0.5, y + 1, 2, i + 1);
  }
  EXPECT_EQ(f.geometry.LESEKOORDTEMP(x, y, z), kSourceEnd);
  TargetFile target;
  int error = 0;
  w._CDATEINAMEZ = f.folder.file("out.gen");
  ASSERT_TRUE(target.create(w._CDATEINAMEZ, error));
  shell::programFlags().threeDMode = false;
  EXPECT_TRUE(f.geometry.TRANSTEMP2GENER(target));
  ASSERT_TRUE(target.commit(error));
  const auto back = pointRecords(f.pointFile());
  ASSERT_EQ(back.size(), 10000u);
  EXPECT_EQ(back[0].x, 0.5);
  EXPECT_EQ(back[1].x, 1.0);  // untransformed
  EXPECT_EQ(back[9999].x, 9999.5);
  EXPECT_EQ(back[9999].y, 1.0);
  const std::string gen = readFile(f.folder.path() / "out.gen");
  EXPECT_EQ(gen.substr(0, 27), "0,0.5,1.0\r\n2,2.5,1.0\r\n3,3.5");
  f.closeAll();
  EXPECT_NE(f.protocol().find("ID 1: " + f.text(80)), std::string::npos);
}

}  // namespace
}  // namespace kv::filerun::geometry
