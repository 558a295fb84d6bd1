// Reference-system matching beyond the cascade's scenarios: the helpers, the fixed-reference
// lock, the ellipsoid caption, catalogue pairs kept by their entries, and pending events that
// change the lists midway.

#include <gtest/gtest.h>

#include "main_window_fixture.h"

namespace kv::mainwin {
namespace {

using testing::listValues;
using testing::MainWindowFixture;
using Values = std::vector<int>;

TEST(MainWindowReferences, NeutralReferenceSystems) {
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  EXPECT_TRUE(w.ISNEUTRALBEZSYS(4));
  EXPECT_FALSE(w.ISNEUTRALBEZSYS(162)) << "grid-based";
  for (std::uint16_t paired : {1000, 1100, 1150, 1200}) EXPECT_FALSE(w.ISNEUTRALBEZSYS(paired));
  struct Row {
    catalogue::ReferenceList list;
    std::uint16_t defaultReference;
    std::uint16_t chosen;
  };
  const Row rows[] = {
      {{1200, 1100, 1150}, 1100, 1100},  // no ordinary entry: 1100 when listed
      {{1200, 1150}, 1100, 1200},        // else the first
      {{1000, 4}, 162, 4},               // a grid default: the first ordinary entry
      {{1000, 4}, 17, 17},               // an ordinary default stands
      {{}, 1000, 1000},                  // nothing to choose from
  };
  for (const Row& r : rows) EXPECT_EQ(w.NEUTRALBEZSYS(r.list, r.defaultReference), r.chosen);
}

TEST(MainWindowReferences, AFixedReferenceSystemCountsAsTheSideWhoseChoiceStands) {
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  w.GRUNDEINSTELLUNG("00040033046601090000F00040004000300040000F", 0, true);
  w.ODCCOMBEZZ.setValue(1100);
  w.BEZSYSQUELLABGL(true);  // taken as FALSE: the target's paired number is replaced
  EXPECT_FALSE(w.ODCCOMBEZQ.enabled());
  EXPECT_EQ(w.ODCCOMBEZQ.value(), 109);
  EXPECT_EQ(w.ODCCOMBEZZ.value(), 4);
  // Both ordinary, flag TRUE: nothing changes.
  w.GRUNDEINSTELLUNG("00040004000300010000F00040004000300040000F", 0, true);
  EXPECT_TRUE(w.ODCCOMBEZQ.enabled()) << "unlocked by the next alignment";
  w.BEZSYSQUELLABGL(true);
  EXPECT_EQ(listValues(w), (Values{4, 4, 3, 1, 0, 4, 4, 3, 4, 0}));
}

TEST(MainWindowReferences, TheEllipsoidCaption) {
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  const auto caption = [&](int sourceRef, int targetRef) {
    w.ODCCOMBEZQ.FILLUSING({{"source", sourceRef}});
    w.ODCCOMBEZQ.setCurrentItemNo(1);
    w.ODCCOMBEZZ.FILLUSING({{"target", targetRef}});
    w.ODCCOMBEZZ.setCurrentItemNo(1);
    w.ODCCOMKOORDQ.FILLUSING({{"geographic", 6}});
    w.ODCCOMKOORDQ.setCurrentItemNo(1);
    w.ODCCOMKOORDZ.FILLUSING({{"geographic", 6}});
    w.ODCCOMKOORDZ.setCurrentItemNo(1);
    w.ELLIPSUEBERGANG();
    return w.ODCTEXT10.text();
  };
  // Whole names: Clarke 1858 and Clarke 1866 are two ellipsoids.
  EXPECT_EQ(caption(340, 166), "Ellipsoid transition: Clarke 1858 --> Clarke 1866");
  EXPECT_EQ(caption(1, 10), "Ellipsoid transition: Bessel 1841 --> WGS84");
  EXPECT_EQ(caption(166, 166), "No ellipsoid transition (Clarke 1866)");
  EXPECT_EQ(caption(10, 10), "Ellipsoid WGS84 on both sides, no transition");
  EXPECT_EQ(caption(4, 4), "Ellipsoid GRS80 on both sides, no transition");
  EXPECT_EQ(caption(1200, 1200), "") << "the library's text without a transition";
  EXPECT_EQ(caption(9999, 10), "") << "a reference system the library does not know";
}

TEST(MainWindowReferences, EntriesKeepTheirCataloguePairs) {
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  // Germany's pairs begin 3:4, 2:17, 4:118. A system the library cannot name is left out, so
  // list positions and pair positions part; the reference comes from the entry's own pair.
  f.library.unnamedSystems = {2};
  w.KOORDQUELL();
  ASSERT_EQ(w.ODCCOMKOORDQ.GETITEMVALUE(2), 4);
  w.LISTBOXSELECT({"COMKOORDQ", 2});
  EXPECT_EQ(w.ODCCOMBEZQ.value(), 118);
  // One system paired twice: the second entry brings the second pair's reference.
  f.library.unnamedSystems.clear();
  auto& pairs = w._AKOORDSYSTEMEQ[static_cast<std::size_t>(w.ODCCOMLANDQ.value()) - 1];
  pairs.insert(pairs.begin() + 1, {3, 1});
  w.KOORDQUELL();
  ASSERT_EQ(w.ODCCOMKOORDQ.GETITEMVALUE(2), 3);
  w.LISTBOXSELECT({"COMKOORDQ", 2});
  EXPECT_EQ(w.ODCCOMKOORDQ.CURRENTITEMNO(), 2);
  EXPECT_EQ(w.ODCCOMBEZQ.value(), 1);
}

TEST(MainWindowReferences, PendingEventsMayChangeTheListsMidway) {
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  // While the source is aligned, another event rebuilds the target on another continent.
  f.pump.duringRound = [&] { f.choose(w.ODCCOMKONTZ, 8); };
  f.choose(w.ODCCOMBEZQ, 1);
  EXPECT_EQ(w.ODCCOMKONTZ.value(), 8);
  EXPECT_EQ(w.ODCCOMBEZQ.value(), 1);
  EXPECT_NE(w.ODCCOMKOORDZ.value(), 0);
  // And the target's tables vanish: every per-group look-up finds nothing and changes nothing.
  f.pump.duringRound = [&] {
    w._AKOORDSYSTEMEZ.clear();
    w._ABEZUGSSYSTEMEZ.clear();
  };
  w.ODCCOMBEZZ.setValue(1150);
  f.choose(w.ODCCOMBEZQ, 17);
  EXPECT_EQ(w.ODCCOMBEZQ.value(), 17);
  f.choose(w.ODCCOMKOORDZ, w.ODCCOMKOORDZ.GETITEMVALUE(2));
  EXPECT_GT(f.pump.rounds, 4);
}

}  // namespace
}  // namespace kv::mainwin
