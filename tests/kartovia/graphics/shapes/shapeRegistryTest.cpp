// The shape-file registry of a context: which methods create it, the look-up by name (letter
// case, leading parts, the empty name, a leading blank), opening once, refused files, closing one
// of two files, and no file descriptor left open after the context's DESTROY.
#include "kartovia/graphics/core/colorTable.h"
#include "kartovia/graphics/shapes/shapeHandle.h"

#include "drawingFixture.h"
#include "shapeTestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace kv;
using kvtest::MemoryCanvas;
using shapetest::TempDir;

namespace {

// Runs the shape registry of a drawing context against small shapefiles written afresh for each
// test. A test makes a canvas, registers files under a name through the context's methods, then
// checks both what the queries answer and the registry's own lists and current-file pointer. The
// registry is reached through the context's untyped handle, which is null until some method
// creates it, so a creating call has to come before any direct look inside. The last test compares
// counts of open file descriptors around the context's life.
class ShapeRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SETCOLORARRAY();
    installShapeRegistry();
    // One closed ring in A and two lines in B: the record counts 1 and 2 differ, so a count alone
    // tells which file answered.
    shapetest::writeShapes(a, SHPT_POLYGON, {{SHPT_POLYGON, {0}, {}, {0, 0, 10, 10, 0}, {0, 10, 10, 0, 0}}});
    shapetest::writeShapes(b, SHPT_ARC, {{SHPT_ARC, {0}, {}, {0, 20}, {0, 20}}, {SHPT_ARC, {0}, {}, {5, 6}, {5, 6}}});
  }
  // The cast keeps a null handle null, so callers may use the members only after a call that has
  // created the registry.
  SHAPEHANDLE* registry(GRAPHICS& g) { return static_cast<SHAPEHANDLE*>(g.shapeHandle()); }
  LONG count(GRAPHICS& g, const std::string& name) {
    // Starts at a value that is no count, so a query that leaves n alone cannot pass for one that
    // answered 0.
    LONG n = -7;
    std::optional<PointArray> box;
    g.GETSHAPEFILEBOX(name, n, box);
    return n;
  }
  // Must stay declared before the two paths, which are built from it; its destructor removes the
  // folder with the files.
  TempDir dir;
  std::string a = dir / "roads.shp", b = dir / "rivers.shp";
};

// Reading the folder takes a descriptor of its own, which is counted too. It is the same extra one
// in each call, so only differences between two results mean anything.
int openDescriptors() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

TEST_F(ShapeRegistryTest, MethodsWithoutARegistryCreateNone) {
  const std::vector<std::pair<const char*, std::function<void(GRAPHICS&)>>> ifPresent = {
      {"SETSHAPEFILECLOSE", [&](GRAPHICS& g) { g.SETSHAPEFILECLOSE(a); }},
      {"PAINTSHAPEFIGURES", [&](GRAPHICS& g) { g.PAINTSHAPEFIGURES(a); }},
      {"SETSHAPEUNSELECTBOX", [&](GRAPHICS& g) { g.SETSHAPEUNSELECTBOX(a); }},
      {"SETSHAPEUNSELECTAREA", [&](GRAPHICS& g) { g.SETSHAPEUNSELECTAREA(a); }},
      {"SETSHAPEEXTRACTREC", [&](GRAPHICS& g) { g.SETSHAPEEXTRACTREC(a, {1}, true); }},
      {"SETSHAPEUNEXTRACTREC", [&](GRAPHICS& g) { g.SETSHAPEUNEXTRACTREC(a); }},
  };
  for (const auto& [name, call] : ifPresent) {
    // A new canvas for each call, since a registry created by one method would hide what the next
    // one does.
    MemoryCanvas c(20, 20);
    call(c.g());
    EXPECT_EQ(c.g().shapeHandle(), nullptr) << name;
  }
  const std::vector<std::pair<const char*, std::function<void(GRAPHICS&)>>> created = {
      {"SETSHAPECOLORRANDOM", [&](GRAPHICS& g) { g.SETSHAPECOLORRANDOM(a); }},
      {"SETSHAPECOLORNORMAL", [&](GRAPHICS& g) { g.SETSHAPECOLORNORMAL(a); }},
      {"SETSHAPECOLORTRANS", [&](GRAPHICS& g) { g.SETSHAPECOLORTRANS(a); }},
      {"SETSHAPECOLORARRAY", [&](GRAPHICS& g) { g.SETSHAPECOLORARRAY(a, std::vector<COLORREF>{1}); }},
      {"SETSHAPESELECTBOX", [&](GRAPHICS& g) { g.SETSHAPESELECTBOX(a, 0, 0, 1, 1); }},
      {"SETSHAPESELECTAREA", [&](GRAPHICS& g) { g.SETSHAPESELECTAREA(a, 0, 0, 1, 1); }},
  };
  for (const auto& [name, call] : created) {
    MemoryCanvas c(20, 20);
    call(c.g());
    // Stops the test here on null, because the next line reads through the handle.
    ASSERT_NE(c.g().shapeHandle(), nullptr) << name;
    EXPECT_TRUE(registry(c.g())->_ASHAPENAMES.empty()) << name << " opens nothing";
  }
  // The queries create an empty registry and answer for a name it does not hold.
  MemoryCanvas c(20, 20);
  GRAPHICS& g = c.g();
  // The outputs start with recognisable values, which shows what a failed look-up writes: n goes
  // from 5 to 0 and type from 3 to -1, while id keeps 42 and the box keeps its 7.
  std::optional<PointArray> box = PointArray{{7}};
  LONG n = 5;
  g.GETSHAPEFILEBOX(a, n, box);
  EXPECT_NE(g.shapeHandle(), nullptr);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(box, PointArray{{7}}) << "the box is left as it was";
  LONG id = 42, type = 3;
  std::optional<ShapeCoordinates> coords;
  g.GETSHAPEFIGCOORDREC(a, 1, id, type, coords);
  EXPECT_EQ(type, -1);
  EXPECT_EQ(id, 42);
  // Set again, as the -1 left by the query before would otherwise satisfy the next check.
  type = 3;
  g.GETSHAPEFIGBOXID(a, 1, id, type, box);
  EXPECT_EQ(type, -1);
  EXPECT_EQ(box, PointArray{{7}});
}

TEST_F(ShapeRegistryTest, LookUpByName) {
  MemoryCanvas c(20, 20);
  GRAPHICS& g = c.g();
  // The form in which the registry stores a name; expected entries are compared with this, not
  // with the path as written.
  const std::string upper = SHAPEHANDLE::keyOf(a);
  g.SETSHAPEFILEOBJECT(a, a);
  ASSERT_EQ(registry(g)->_ASHAPENAMES, std::vector<std::string>{upper});
  SHAPEFILE* file = registry(g)->_OSHAPEFILE;
  ASSERT_NE(file, nullptr);

  struct Row {
    std::string name;
    bool finds;
  };
  const std::vector<Row> rows = {
      {a, true},
      {upper, true},
      {a.substr(0, a.size() - 4), true},  // a leading part
      {"", true},                         // the first entry
      {" " + a, false},
      {a + "x", false},
  };
  // A row marked false only requires that this file is not the result.
  for (const Row& row : rows) EXPECT_EQ(registry(g)->find(row.name) == file, row.finds) << "'" << row.name << "'";

  // Opening the same name again reads nothing: the file is gone, the entry stays.
  std::filesystem::remove(a);
  // The path differs and does not exist, yet the name matches an entry, so the path plays no part
  // and the current file stays the same object.
  g.SETSHAPEFILEOBJECT(upper, "/nowhere.shp");
  EXPECT_EQ(registry(g)->_ASHAPEFILES.size(), 1u);
  EXPECT_EQ(registry(g)->_OSHAPEFILE, file);
  EXPECT_EQ(count(g, a), 1);

  // A leading blank is a separate entry (of the same path, blanks trimmed).
  g.SETSHAPEFILEOBJECT(" " + b, " " + b + " ");
  EXPECT_EQ(registry(g)->_ASHAPENAMES.size(), 2u);
  EXPECT_EQ(count(g, " " + b), 2);
}

TEST_F(ShapeRegistryTest, RefusedFilesAreNotRegistered) {
  const std::string flat = dir / "flat.shp";
  // A single point at (1, 1) gives a file whose box has neither width nor height.
  shapetest::writeShapes(flat, SHPT_POINT, {{SHPT_POINT, {}, {}, {1}, {1}}});
  for (const std::string& path : {flat, dir / "missing.shp", dir.path()}) {
    MemoryCanvas c(20, 20);
    GRAPHICS& g = c.g();
    g.PAINTSHAPECANVAS(path, true);
    EXPECT_TRUE(registry(g)->_ASHAPENAMES.empty()) << path;
    EXPECT_EQ(registry(g)->_OSHAPEFILE, nullptr);
    EXPECT_EQ(count(g, path), 0);
    // 20 x 20 pixels, all still white.
    EXPECT_EQ(kvtest::countColour(c.image(), 0xFFFFFFFFu), 400) << "nothing drawn";
  }
}

TEST_F(ShapeRegistryTest, ClosingOneFileKeepsTheOther) {
  MemoryCanvas c(21, 21);
  GRAPHICS& g = c.g();
  g.SETSHAPEFILEOBJECT(a, a).SETSHAPEFILEOBJECT(b, b);
  g.SETSHAPEFILECLOSE(a);
  // B was registered last and stays open, yet after the close no file is current until a call
  // names one.
  EXPECT_EQ(registry(g)->_OSHAPEFILE, nullptr);
  ASSERT_EQ(registry(g)->_ASHAPENAMES, std::vector<std::string>{SHAPEHANDLE::keyOf(b)});
  EXPECT_EQ(count(g, a), 0);
  EXPECT_EQ(count(g, ""), 2) << "B's entry is the first now";
  g.PAINTSHAPEFIGURES(b);
  EXPECT_EQ(c.at(0, 0), 0u);
  LONG position = 0, type = 0;
  std::optional<ShapeCoordinates> coords;
  g.GETSHAPEFIGCOORDID(b, 2, position, type, coords);
  EXPECT_EQ(position, 2);
  EXPECT_EQ(type, 3);
  ASSERT_TRUE(coords);
  EXPECT_EQ(std::get<ShapeParts>(*coords), (ShapeParts{{{5, 5}, {6, 6}}}));
  // No entry matches this name, so B must survive the call.
  g.SETSHAPEFILECLOSE("nothing");
  EXPECT_EQ(registry(g)->_ASHAPEFILES.size(), 1u);
}

TEST_F(ShapeRegistryTest, QueriesThroughTheContext) {
  MemoryCanvas c(21, 21);
  GRAPHICS& g = c.g();
  g.SETSHAPEFILEOBJECT(a, a);
  LONG id = 0, type = 0;
  std::optional<PointArray> box;
  g.GETSHAPEFIGBOXREC(a, 1, id, type, box);
  EXPECT_EQ(id, 1);
  EXPECT_EQ(type, 5);
  EXPECT_EQ(box, (PointArray{{0, 0}, {10, 10}}));
  // For a registered file a missed record empties the box, whereas an unregistered name leaves it
  // as it was.
  g.GETSHAPEFIGBOXREC(a, 1.5, id, type, box);
  EXPECT_EQ(type, -1) << "no record sits between two positions";
  EXPECT_FALSE(box);
  LONG n = 0;
  g.SETSHAPESELECTBOX(a, 2, 2, 3, 3);
  g.GETSHAPEFILEBOX(a, n, box);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(box, (PointArray{{0, 0}, {10, 10}})) << "the header's box, not the selection";
  std::optional<ShapeCoordinates> coords;
  g.GETSHAPEFIGCOORDREC(a, 1, id, type, coords);
  ASSERT_TRUE(coords);
  EXPECT_EQ(std::get<ShapeParts>(*coords), (ShapeParts{{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}}));
  // Points come back as one pair, multipoints as a list.
  const std::string p = dir / "p.shp", m = dir / "m.shp";
  // The x and y values are separate lists: record 2 has x 3 and y 4 and comes back as the pair 3,
  // 4.
  shapetest::writeShapes(p, SHPT_POINT, {{SHPT_POINT, {}, {}, {1}, {2}}, {SHPT_POINT, {}, {}, {3}, {4}}});
  shapetest::writeShapes(m, SHPT_MULTIPOINT, {{SHPT_MULTIPOINT, {}, {}, {1, 3}, {2, 4}}});
  g.SETSHAPEFILEOBJECT(p, p).SETSHAPEFILEOBJECT(m, m);
  g.GETSHAPEFIGCOORDREC(p, 2, id, type, coords);
  EXPECT_EQ(std::get<std::vector<double>>(*coords), (std::vector<double>{3, 4}));
  g.GETSHAPEFIGCOORDREC(m, 1, id, type, coords);
  EXPECT_EQ(type, 8);
  EXPECT_EQ(std::get<PointArray>(*coords), (PointArray{{1, 2}, {3, 4}}));
}

TEST_F(ShapeRegistryTest, DestroyLeavesNoFileOpen) {
  // Taken after the fixture has written its files, so only what the context opens can change the
  // count.
  const int before = openDescriptors();
  {
    MemoryCanvas c(21, 21);
    GRAPHICS& g = c.g();
    g.SETSHAPEFILEOBJECT(a, a).SETSHAPEFILEOBJECT(b, b).PAINTSHAPEFIGURES(a).PAINTSHAPEFIGURES(b);
    EXPECT_EQ(openDescriptors(), before + 2) << "one descriptor per registered file; the .shx is closed after the pass";
    g.DESTROY();
    EXPECT_EQ(g.shapeHandle(), nullptr);
    // Checked while the canvas still exists, so it is DESTROY that has closed the files and not
    // the canvas's destructor.
    EXPECT_EQ(openDescriptors(), before);
  }
  EXPECT_EQ(openDescriptors(), before);
}

}  // namespace
