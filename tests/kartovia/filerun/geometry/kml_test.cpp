// KML documents: the point run's writer (head and foot once, names and descriptions escaped and
// in UTF-8, the number text), the geometry writer (styles after the folder's name, rings and
// holes), the ring test, all validated by xmllint against the KML schema of what is written and
// read back by ogrinfo.

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>

#include "geometry_fixture.h"

namespace kv::filerun::geometry {
namespace {

using namespace testing;

const std::string kSchema = KARTOVIA_SOURCE_DIR "/tests/kartovia/filerun/geometry/data/kml22-written.xsd";

// xmllint's verdict on the document: true when it validates.
bool validates(const std::string& path, std::string* report = nullptr) {
  int status = -1;
  const std::string out = runProgram({"xmllint", "--noout", "--schema", kSchema, path}, &status);
  if (report) *report = out;
  return status == 0;
}

TEST(KmlNumbers, TextOfCoordinates) {
  const std::pair<double, const char*> cases[] = {
      {13.4, "13.4"}, {100.0, "100.0"}, {8.123456789, "8.12345679"}, {-0.5, "-0.5"}, {0.0, "0.0"},
      {-122.41941550, "-122.4194155"}, {1234567.891, "1234567.891"}};
  for (const auto& [v, t] : cases) {
    EXPECT_EQ(kmlNumber(v), t) << v;
  }
}

TEST(KmlText, EscapedAndUtf8) {
  EXPECT_EQ(kmlText("A&B <c> d"), "A&amp;B &lt;c&gt; d");
  EXPECT_EQ(kmlText("Stra\xc3\x9f" "e"), "Stra\xc3\x9f" "e");        // UTF-8 stays
  EXPECT_EQ(kmlText("Stra\xdf" "e \x80"), "Stra\xc3\x9f" "e \xe2\x82\xac");  // Windows-1252 read as such
  EXPECT_EQ(kmlText(std::string("a\x01" "b", 3)), "a b");             // no control characters in XML
}

// A point run's KML target with its head written: names from field 3, descriptions from field 4.
bool beginPointKml(GeometryFixture& f, TargetFile& target, const std::string& path) {
  int error = 0;
  if (!target.create(path, error)) return false;
  f.w()._NPUNKTBEZPOS = 3;
  f.w()._NPUNKTBESPOS = 4;
  f.geometry.SCHREIBEKOORDKML(target, 0, 0, 0, -1);
  return true;
}

// Every character of a name or description comes back from an XML reader as it went in: xmllint
// validates the document and gives each name and description's string value.
TEST(KmlText, EveryCharacterComesBack) {
  if (!haveProgram("/usr/bin/xmllint")) GTEST_SKIP() << "xmllint is not installed (libxml2-utils)";
  const std::pair<std::string, std::string> cases[] = {
      {"He said \"hi\"", "He said \"hi\""},
      {"\"quoted first\", then more", "\"quoted first\", then more"},
      {"it's 'single'", "it's 'single'"},
      {"a<b>&c;&amp;", "a<b>&c;&amp;"},
      {"tab\there", "tab\there"},
      {"line one\r\nline two\rthree\nfour", "line one\r\nline two\rthree\nfour"},
      {"M\xc3\xbcller & S\xc3\xb6hne \xe2\x82\xac", "M\xc3\xbcller & S\xc3\xb6hne \xe2\x82\xac"},
      {"M\xfcller \x80", "M\xc3\xbcller \xe2\x82\xac"},                       // Windows-1252
      {std::string("bell\x07 nul") + '\0' + "x", "bell  nul x"},            // no XML characters
      {"not a character: \xef\xbf\xbe.", "not a character:  ."},
      {"]]> <![CDATA[", "]]> <![CDATA["},
  };
  GeometryFixture f;
  shell::programFlags().threeDMode = false;
  auto& w = f.w();
  const std::string path = f.folder.file("names.kml");
  TargetFile target;
  int error = 0;
  ASSERT_TRUE(beginPointKml(f, target, path));
  int record = 0;
  for (const auto& [text, back] : cases) {
    w._CPUNKTNAME = text;
    w._CPUNKTBESCHREIBUNG = "(" + text + ")";
    f.geometry.SCHREIBEKOORDKML(target, 8.5, 50.5, 0, ++record);
  }
  f.geometry.SCHREIBEKOORDKML(target, 0, 0, 0, -2);
  ASSERT_TRUE(target.commit(error));
  std::string report;
  ASSERT_TRUE(validates(path, &report)) << report;
  // xmllint ends the string value with one line feed of its own.
  const auto value = [&](int placemark, const char* element) {
    std::string out = runProgram({"xmllint", "--xpath",
                                  "string(//*[local-name()='Placemark'][" + std::to_string(placemark) +
                                      "]/*[local-name()='" + element + "'])",
                                  path});
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  };
  record = 0;
  for (const auto& [text, back] : cases) {
    ++record;
    EXPECT_EQ(value(record, "name"), back) << text;
    EXPECT_EQ(value(record, "description"), "(" + back + ")") << text;
  }
}

TEST(PolygonHole, OrientationAtTheVertexOfGreatestX) {
  using Ring = std::vector<std::array<double, 3>>;
  EXPECT_FALSE(ISPOLYGONHOLE(Ring{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}}));  // clockwise
  EXPECT_TRUE(ISPOLYGONHOLE(Ring{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}));   // counter-clockwise
  // The greatest x first: its neighbours come from the end (closing vertex skipped).
  EXPECT_FALSE(ISPOLYGONHOLE(Ring{{2, 0, 0}, {0, -1, 0}, {0, 1, 0}, {2, 0, 0}}));
  EXPECT_TRUE(ISPOLYGONHOLE(Ring{{2, 0, 0}, {0, 1, 0}, {0, -1, 0}, {2, 0, 0}}));
  // Two vertices share the greatest x: the earlier one is E; here its turn says clockwise.
  EXPECT_FALSE(ISPOLYGONHOLE(Ring{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}));
  // A degenerate turn counts as a hole; so does a ring of one vertex.
  EXPECT_TRUE(ISPOLYGONHOLE(Ring{{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}));
  EXPECT_TRUE(ISPOLYGONHOLE(Ring{{0, 0, 0}}));
}

TEST(KmlPointRun, PlacemarksNamesAndFrame) {
  if (!haveProgram("/usr/bin/xmllint")) GTEST_SKIP() << "xmllint is not installed (libxml2-utils)";
  for (const bool threeD : {false, true}) {
    GeometryFixture f;
    shell::programFlags().threeDMode = threeD;
    auto& w = f.w();
    const std::string path = f.folder.file("points.kml");
    TargetFile target;
    int error = 0;
    ASSERT_TRUE(beginPointKml(f, target, path));
    f.geometry.SCHREIBEKOORDKML(target, 0, 0, 0, -1);  // the head stands once
    w._CPUNKTNAME = "A&B <1>";
    w._CPUNKTBESCHREIBUNG = "M\xfchle";  // Windows-1252
    f.geometry.SCHREIBEKOORDKML(target, 13.4, 52.5, 100.0, 1);
    w._CPUNKTNAME.clear();
    w._CPUNKTBESCHREIBUNG.clear();
    f.geometry.SCHREIBEKOORDKML(target, 8.123456789, -0.5, 35.25, 3);
    f.geometry.SCHREIBEKOORDKML(target, 1, 1, 1, 0);  // nothing
    f.geometry.SCHREIBEKOORDKML(target, 0, 0, 0, -2);
    f.geometry.SCHREIBEKOORDKML(target, 0, 0, 0, -2);  // the foot stands once
    ASSERT_TRUE(target.commit(error));
    const std::string kml = readFile(path);
    const std::string z1 = threeD ? ",100.0" : "", z3 = threeD ? ",35.25" : "";
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\r\n <Folder>\r\n"
        "  <name>VarnekSoft KARTOVIA generated KML file</name>\r\n"
        "  <Placemark>\r\n   <name>A&amp;B &lt;1&gt;</name>\r\n   <description>M\xc3\xbchle</description>\r\n"
        "   <Point>\r\n    <coordinates>13.4,52.5" + z1 + "</coordinates>\r\n   </Point>\r\n  </Placemark>\r\n"
        "  <Placemark>\r\n   <name>3</name>\r\n"
        "   <Point>\r\n    <coordinates>8.12345679,-0.5" + z3 + "</coordinates>\r\n   </Point>\r\n  </Placemark>\r\n"
        " </Folder>\r\n</kml>\r\n";
    EXPECT_EQ(kml, expected);
    std::string report;
    EXPECT_TRUE(validates(path, &report)) << report;
    if (haveProgram("/usr/bin/ogrinfo")) {
      const std::string info = runProgram({"ogrinfo", "-ro", "-al", path});
      EXPECT_NE(info.find(threeD ? "POINT Z (13.4 52.5 100)" : "POINT (13.4 52.5)"), std::string::npos) << info;
      EXPECT_NE(info.find(threeD ? "POINT Z (8.12345679 -0.5 35.25)" : "POINT (8.12345679 -0.5)"), std::string::npos);
      EXPECT_NE(info.find("Name (String) = A&B <1>"), std::string::npos) << info;
    }
  }
}

TEST(KmlSchema, RejectsWhatTheStandardDoesNotAllow) {
  if (!haveProgram("/usr/bin/xmllint")) GTEST_SKIP() << "xmllint is not installed (libxml2-utils)";
  Folder folder;
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Folder><name>n</name>";
  const std::string style = "<Style id=\"s\"><LineStyle><color>ffffffff</color><width>2</width></LineStyle></Style>";
  const std::string placemark = "<Placemark><name>1</name><Point><coordinates>1.0,2.0</coordinates></Point></Placemark>";
  const std::string foot = "</Folder></kml>\n";
  const std::pair<std::string, bool> cases[] = {
      {head + style + placemark + foot, true},
      {head + placemark + style + foot, false},  // a style after a placemark
      {head + "<Style id=\"s\"><LineStyle><width>2</width><color>ffffffff</color></LineStyle></Style>" + placemark +
           foot, false},  // width before color
  };
  int i = 0;
  for (const auto& [doc, ok] : cases) {
    const std::string path = folder.file("case" + std::to_string(i++) + ".kml");
    writeFile(path, doc);
    EXPECT_EQ(validates(path), ok) << doc;
  }
}

// A point file of groups, made by hand, into a KML document.
std::string kmlOf(GeometryFixture& f, const std::vector<PointRecord>& records, bool& result) {
  auto& w = f.w();
  f.kinds("SHP", "KML");
  const std::string path = f.folder.file("out.kml");
  w._LPROTOKOLLOFFEN = f.engine.OEFFNENDATEIP();
  EXPECT_TRUE(f.geometry.OEFFNENDATEIT());
  writeFile(f.folder.path() / "kartovia.tmp", encodeRecords(records));
  w._CDATEINAMEZ = path;
  TargetFile target;
  int error = 0;
  EXPECT_TRUE(target.create(path, error));
  result = f.geometry.TRANSTEMP2KML(target);
  EXPECT_TRUE(target.commit(error));
  f.geometry.SCHLIESSENDATEIT();
  f.engine.SCHLIESSENDATEIP();
  return readFile(path);
}

std::vector<PointRecord> ring(std::int32_t rid, std::int32_t type, std::int32_t part, std::int32_t seq,
                              const std::vector<std::array<double, 2>>& pts) {
  std::vector<PointRecord> out;
  for (const auto& p : pts) out.push_back({rid, type, part, seq, p[0], p[1], 7.0});
  return out;
}

template <class... R>
std::vector<PointRecord> join(R... parts) {
  std::vector<PointRecord> out;
  (out.insert(out.end(), parts.begin(), parts.end()), ...);
  return out;
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(KmlGeometry, PolygonsWithHolesLinesAndStyles) {
  if (!haveProgram("/usr/bin/xmllint")) GTEST_SKIP() << "xmllint is not installed (libxml2-utils)";
  GeometryFixture f;
  shell::programFlags().threeDMode = false;
  // Polygon 1: outer (clockwise), hole (counter-clockwise), outer, hole; the first ring open.
  const auto polygon = join(ring(11, 5, 1, 1, {{0, 0}, {0, 10}, {10, 10}, {10, 0}}),
                            ring(11, 5, 2, 1, {{2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}}),
                            ring(11, 5, 3, 1, {{20, 0}, {20, 10}, {30, 10}, {30, 0}, {20, 0}}),
                            ring(11, 5, 4, 1, {{22, 2}, {24, 2}, {24, 4}, {2, 4}, {22, 2}}),
                            ring(11, 5, 5, 1, {{40, 0}, {40, 1}, {40, 0}}));  // no area: left out
  const auto line = join(ring(12, 3, 1, 2, {{0, 0}, {1, 1}}), ring(12, 3, 2, 2, {{2, 2}, {3, 3}}),
                         ring(12, 3, 3, 2, {{4, 4}, {5, 5}}));
  const auto points = join(ring(13, 8, 1, 3, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}), ring(14, 1, 1, 4, {{5, 5}}));
  bool result = false;
  const std::string kml = kmlOf(f, join(polygon, line, points), result);
  EXPECT_TRUE(result);
  EXPECT_EQ(count(kml, "<Style id=\"VS_PlineStyle\">"), 1u);
  EXPECT_EQ(count(kml, "<Style id=\"VS_PolyStyle\">"), 1u);
  EXPECT_LT(kml.find("<Style"), kml.find("<Placemark>"));
  EXPECT_EQ(count(kml, "<outerBoundaryIs>"), 2u);
  EXPECT_EQ(count(kml, "<innerBoundaryIs>"), 2u);
  EXPECT_NE(kml.find("Polygon Shape&lt;br&gt;ID 11&lt;br&gt;Record 1&lt;br&gt;Part 3"), std::string::npos);
  // The open first ring got its closing vertex.
  EXPECT_NE(kml.find("       10.0,0.0\r\n       0.0,0.0\r\n      </coordinates>"), std::string::npos) << kml;
  for (int p = 1; p <= 3; ++p)
    EXPECT_NE(kml.find("PolyLine Shape&lt;br&gt;ID 12&lt;br&gt;Record 2&lt;br&gt;Part " + std::to_string(p)),
              std::string::npos);
  for (int p = 1; p <= 4; ++p) {
    EXPECT_NE(kml.find("Point No. " + std::to_string(p)), std::string::npos);
  }
  EXPECT_NE(f.protocol().find("ID 11, Part 5: " + f.text(81)), std::string::npos) << f.protocol();
  const std::string path = f.folder.file("out.kml");
  std::string report;
  EXPECT_TRUE(validates(path, &report)) << report;
  if (haveProgram("/usr/bin/ogrinfo")) {
    const std::string info = runProgram({"ogrinfo", "-ro", "-al", path});
    EXPECT_NE(info.find("POLYGON ((0 0,0 10,10 10,10 0,0 0),(2 2,4 2,4 4,2 4,2 2))"), std::string::npos) << info;
    EXPECT_NE(info.find("LINESTRING (2 2,3 3)"), std::string::npos) << info;
  }
}

TEST(KmlGeometry, FailuresKeepTheFrame) {
  GeometryFixture f;
  shell::programFlags().threeDMode = true;
  bool result = true;
  // An empty point file: head and foot, text 23.
  std::string kml = kmlOf(f, {}, result);
  EXPECT_FALSE(result);
  EXPECT_EQ(count(kml, "<Folder>"), 1u);
  EXPECT_EQ(count(kml, "</kml>"), 1u);
  ASSERT_FALSE(f.host.errors.empty());
  EXPECT_EQ(f.host.errors.back(), f.text(23));
  // A multipatch stops the writer at it; the point before it and the foot stand; a 2-D source
  // in 3-D mode gives hint 78 once and heights on every tuple.
  kml = kmlOf(f, join(ring(1, 1, 1, 1, {{1, 2}}), ring(2, 31, 1, 2, {{0, 0}, {1, 0}, {1, 1}})), result);
  EXPECT_FALSE(result);
  EXPECT_NE(kml.find("<coordinates>1.0,2.0,7.0</coordinates>"), std::string::npos) << kml;
  EXPECT_EQ(count(kml, "</kml>"), 1u);
  EXPECT_EQ(f.host.errors.back(), "ID 2: " + f.text(45));
  EXPECT_EQ(std::count(f.hints.begin(), f.hints.end(), f.text(78)), 1);
}

}  // namespace
}  // namespace kv::filerun::geometry

namespace kv::filerun::geometry {
namespace {

using namespace testing;

TEST(KmlGeometry, BlockgroupsThroughAFileRun) {
  const std::string source = fixturesFolder() + "/blockgroups.shp";
  if (!fs::exists(source)) GTEST_SKIP() << "fixture blockgroups.shp is absent";
  if (!haveProgram("/usr/bin/xmllint") || !haveProgram("/usr/bin/ogrinfo")) GTEST_SKIP() << "xmllint or ogrinfo missing";
  GeometryFixture f;
  shell::programFlags().threeDMode = false;
  f.w().GRUNDEINSTELLUNG(kWgs84Identity, 0, true);
  f.kinds("SHP", "KML");
  const std::string target = f.folder.file("blockgroups.kml");
  f.names(source, target);
  f.run();
  ASSERT_TRUE(f.host.errors.empty()) << f.host.errors.front();
  std::string report;
  EXPECT_TRUE(validates(target, &report)) << report.substr(0, 2000);
  // Every ring of the source in the document (holes as inner boundaries) within 1e-8 degrees.
  const auto shapes = readWithShapelib(source);
  ASSERT_TRUE(shapes);
  std::size_t rings = 0;
  for (const auto& s : *shapes) rings += s.partStarts.size();
  const std::string kml = readFile(target);
  EXPECT_EQ(count(kml, "<outerBoundaryIs>") + count(kml, "<innerBoundaryIs>"), rings);
  const std::string info = runProgram({"ogrinfo", "-ro", "-al", "-q", target});
  std::size_t polygons = 0;
  for (auto at = info.find("POLYGON (("); at != std::string::npos; at = info.find("POLYGON ((", at + 1)) ++polygons;
  EXPECT_EQ(polygons, static_cast<std::size_t>(count(kml, "<Placemark>")));
  // The first vertex of the first ring, as ogrinfo reads it back.
  const auto& first = (*shapes)[0].points[0];
  const auto at = info.find("POLYGON ((");
  ASSERT_NE(at, std::string::npos);
  double x = 0, y = 0;
  ASSERT_EQ(std::sscanf(info.c_str() + at + 10, "%lf %lf", &x, &y), 2);
  EXPECT_NEAR(x, first[0], 1e-8);
  EXPECT_NEAR(y, first[1], 1e-8);
}

}  // namespace
}  // namespace kv::filerun::geometry
