// Generate files: the numbers of a line, the reader's features, the writer's blocks, and the
// fixtures' lines and polygons written as generate files and read back.

#include <gtest/gtest.h>

#include "geometry_fixture.h"
#include "kartovia/filerun/geometry/generate_numbers.h"

namespace kv::filerun::geometry {
namespace {

using namespace testing;

TEST(GenerateNumbers, SeparatorsAndExponents) {
  struct Case {
    std::string line;
    std::vector<double> values;
  } cases[] = {
      {"12 345.5 6789.25", {12, 345.5, 6789.25}},
      {"12,345.5,6789.25", {12, 345.5, 6789.25}},
      {"12; 345.5 ;6789.25", {12, 345.5, 6789.25}},
      {"7 1.5E3 2", {7, 1500, 2}},
      {"7 1.5e3 2", {7, 1500, 2}},          // a lower-case e is an exponent too
      {"7 e5 2", {7, 5, 2}},                // an e after a separator separates
      {"1 2 3 4 5", {1, 2, 3, 4}},          // four numbers at most
      {std::string(140, ' ') + "1 2 3", {0, 1, 2, 3}},  // a long line stays one line
      {"-1.25,+2.5", {-1.25, 2.5}},
  };
  for (const Case& c : cases) {
    const GenerateNumbers n = scanGenerateLine(c.line);
    ASSERT_EQ(n.count, static_cast<int>(c.values.size())) << c.line;
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      EXPECT_EQ(n.value[i], c.values[i]) << c.line << " #" << i;
    }
  }
  EXPECT_EQ(generateId("7"), 7);
  EXPECT_EQ(generateId("-1"), -1);
  EXPECT_EQ(generateId("7.0"), 7);
  EXPECT_FALSE(generateId("7.5"));
  EXPECT_FALSE(generateId("3000000000"));
}

// The generate source through the reader: its result and records.
bool readGenerate(GeometryFixture& f, const std::string& text, std::vector<PointRecord>& records) {
  const std::string path = f.folder.file("in.gen");
  writeFile(path, text);
  f.kinds("GEN", "TXT");
  f.w()._CDATEINAMEQ = path;
  EXPECT_TRUE(f.openSourceAndPoints());
  const bool ok = f.geometry.TRANSGENER2TEMP();
  records = pointRecords(f.pointFile());
  f.closeAll();
  return ok;
}

// The records through the writer.
std::string writeGenerate(GeometryFixture& f, const std::vector<PointRecord>& records, bool& ok) {
  const std::string path = f.folder.file("out.gen");
  f.kinds("GEN", "GEN");
  f.w()._CDATEINAMEZ = path;
  EXPECT_TRUE(f.openTarget());
  EXPECT_TRUE(f.geometry.OEFFNENDATEIT());
  writeFile(f.folder.path() / "kartovia.tmp", encodeRecords(records));
  f.w()._LTEMPUEBERSCHREIBEN = false;
  ok = f.geometry.TRANSTEMP2GENER(f.engine.target());
  int error = 0;
  EXPECT_TRUE(f.engine.commitTarget(error));
  f.closeAll();
  return readFile(path);
}

TEST(Generate, ReaderFeatures) {
  GeometryFixture f;
  shell::programFlags().threeDMode = false;
  std::vector<PointRecord> r;
  // A polygon with a label point whose ring is left open, then a closed line (a polygon), then two
  // parts of id 5, in a line file (END twice at its end).
  ASSERT_TRUE(readGenerate(f,
                           "7,100.5,200.5\n0,0\n0,10\n10,10\nEND\n3\n1 1\n2 2\n1 1\nend\n5\n0 0\n1 1\nEND\n5\n2 2\n3 3\n"
                           "END\nEND\n",
                           r));
  ASSERT_EQ(r.size(), 5u + 3u + 4u);
  EXPECT_EQ(r[0].part, kLabelPart);
  EXPECT_EQ(r[0].x, 100.5);
  EXPECT_EQ(r[4].x, 0.0);  // the closing copy of the first vertex
  EXPECT_EQ(r[4].y, 0.0);
  EXPECT_EQ(r[5].type, 5);  // the closed line became a polygon
  EXPECT_EQ(r[8].part, 1);
  EXPECT_EQ(r[10].part, 2);
  EXPECT_EQ(r[10].sequence, r[8].sequence + 1);
  // A first feature with id -1 is the second part of the start's previous id.
  ASSERT_TRUE(readGenerate(f, "-1\n0 0\n1 1\nEND\nEND\n", r));
  EXPECT_EQ(r[0].part, 2);
  // A point file (a single END at its end), with and without heights.
  ASSERT_TRUE(readGenerate(f, "1,10.0,20.0\n2 11 21 5\nEND\n", r));
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1].type, 11);
  EXPECT_EQ(r[1].z, 5.0);
  // Malformed: an id that is no whole number, an id line with 2 numbers, a line over 4096 bytes.
  for (const std::string& bad : {std::string("7.5\n0 0\n1 1\nEND\nEND\n"), std::string("7 1\n0 0\nEND\nEND\n"),
                                "3\n" + std::string(5000, '1') + " 2\nEND\nEND\n"}) {
    EXPECT_FALSE(readGenerate(f, bad, r)) << bad.substr(0, 20);
    EXPECT_EQ(f.host.errors.back().substr(0, f.text(5).size() + 1), f.text(5) + " ") << f.host.errors.back();
    EXPECT_NE(f.host.errors.back().find(f.text(79)), std::string::npos);
  }
  EXPECT_EQ(f.host.errors.back(), f.text(5) + " 2: " + f.text(79));
}

TEST(Generate, WriterGoldens) {
  GeometryFixture f;
  shell::programFlags().threeDMode = false;
  bool ok = false;
  // A polygon with a label and two rings, a line of two parts, a point, a multipoint.
  const std::vector<PointRecord> records = {
      {7, 5, kLabelPart, 1, 5, 5, 0}, {7, 5, 1, 1, 0, 0, 0}, {7, 5, 1, 1, 0, 10, 0}, {7, 5, 1, 1, 10, 10, 0},
      {7, 5, 2, 1, 2, 2, 0},          {7, 5, 2, 1, 3, 3, 0}, {7, 5, 2, 1, 2, 3, 0},
      {8, 3, 1, 2, 1.5, 2.25, 0},     {8, 3, 2, 2, 3, 4, 0},
      {9, 1, 1, 3, 8.123456789, -0.5, 0},
      {10, 8, 1, 4, 1, 1, 0},         {10, 8, 1, 4, 2, 2, 0},
  };
  EXPECT_EQ(writeGenerate(f, records, ok),
            "7,5.0,5.0\r\n0.0,0.0\r\n0.0,10.0\r\n10.0,10.0\r\n0.0,0.0\r\nEND\r\n7,2.0,2.0\r\n2.0,2.0\r\n3.0,3.0\r\n"
            "2.0,3.0\r\n2.0,2.0\r\nEND\r\n"
            "8\r\n1.5,2.25\r\nEND\r\n8\r\n3.0,4.0\r\nEND\r\n"
            "9,8.12345679,-0.5\r\n"
            "10\r\n1.0,1.0\r\n2.0,2.0\r\nEND\r\n"
            "END\r\n");
  EXPECT_TRUE(ok);
  // 3-D mode: heights everywhere and hint 78 once; an empty point file: text 23 and END.
  shell::programFlags().threeDMode = true;
  EXPECT_EQ(writeGenerate(f, {{1, 1, 1, 1, 2, 3, 4}, {2, 1, 1, 2, 5, 6, 7}}, ok), "1,2.0,3.0,4.0\r\n2,5.0,6.0,7.0\r\nEND\r\n");
  EXPECT_EQ(std::count(f.hints.begin(), f.hints.end(), f.text(78)), 1);
  EXPECT_EQ(writeGenerate(f, {}, ok), "END\r\n");
  EXPECT_FALSE(ok);
  EXPECT_EQ(f.host.errors.back(), f.text(23));
}

TEST(Generate, FixturesWrittenAndReadBack) {
  for (const char* name : {"pline", "polygon"}) {
    const std::string shp = fixturesFolder() + "/" + name + ".shp";
    if (!fs::exists(shp)) GTEST_SKIP() << "fixture " << name << " is absent";
    GeometryFixture f;
    shell::programFlags().threeDMode = false;
    f.kinds("SHP", "GEN");
    f.w()._CDATEINAMEQ = shp;
    ASSERT_TRUE(f.openSourceAndPoints());
    ASSERT_TRUE(f.geometry.TRANSSHAPE2TEMP());
    const auto converted = pointRecords(f.pointFile());
    f.closeAll();
    bool ok = false;
    const std::string gen = writeGenerate(f, converted, ok);
    ASSERT_TRUE(ok) << name;
    std::vector<PointRecord> back;
    ASSERT_TRUE(readGenerate(f, gen, back)) << name << ": " << f.host.errors.back();
    // Each block is one part of a shape: its vertices in order (a polygon's id line carries
    // its first vertex as the label point).
    const auto shapes = readWithShapelib(shp);
    ASSERT_TRUE(shapes);
    std::size_t at = 0;
    for (const ShapelibShape& s : *shapes) {
      for (std::size_t p = 0; p < s.partStarts.size(); ++p) {
        const std::size_t from = s.partStarts[p];
        const std::size_t to = p + 1 < s.partStarts.size() ? s.partStarts[p + 1] : s.points.size();
        if (back[at].part == kLabelPart) ++at;
        for (std::size_t k = from; k < to; ++k, ++at) {
          ASSERT_LT(at, back.size()) << name;
          EXPECT_NEAR(back[at].x, s.points[k][0], 1e-8) << name;
          EXPECT_NEAR(back[at].y, s.points[k][1], 1e-8) << name;
        }
      }
    }
    EXPECT_EQ(at, back.size()) << name;
  }
}

}  // namespace
}  // namespace kv::filerun::geometry
