// The user transition dialog's model (enabling by method and transitions, what reaches the main
// window) and the current-parameters window's model (when it rebuilds, what its text holds).

#include <gtest/gtest.h>

#include "kartovia/params/dlgAktPar.h"
#include "kartovia/params/dlgBezugSys.h"
#include "params_fixture.h"

namespace kv::params {
namespace {

using testing::ParamsFixture;

const std::vector<std::string> kMethods = {"HELMERTFRAME", "HELMERTVECTOR", "HELMERTISO19111", "MOLODENSKI"};
const std::vector<std::string> kCounts = {"UEBERGANG1", "UEBERGANG2"};

TEST(BezugSys, EnablingFollowsMethodAndTransitions) {
  struct Case {
    int method, count;
    bool rotations1, shifts2, rotations2;
  } cases[] = {
      {1, 1, true, false, false}, {2, 2, true, true, true}, {3, 1, true, false, false},
      {3, 2, true, true, true},   {4, 1, false, false, false}, {4, 2, false, true, false},
  };
  ParamsFixture p;
  auto d = p.open<DLGBEZUGSYS>();
  EXPECT_TRUE(d->radio("HELMERTFRAME").checked());
  EXPECT_TRUE(d->radio("UEBERGANG1").checked());
  EXPECT_EQ(d->edit("VX1").text(), "0.0");
  for (const Case& c : cases) {
    ParamsFixture::click(*d, kMethods[static_cast<std::size_t>(c.method - 1)], kMethods);
    ParamsFixture::click(*d, kCounts[static_cast<std::size_t>(c.count - 1)], kCounts);
    const auto& n = DLGBEZUGSYS::editNames();
    for (std::size_t i = 0; i < 14; ++i) {
      const bool rotation = i % 7 >= 3;
      const bool expected = i < 7 ? (!rotation || c.rotations1) : (rotation ? c.rotations2 : c.shifts2);
      EXPECT_EQ(d->edit(n[i]).enabled(), expected) << c.method << "/" << c.count << " " << n[i];
    }
    EXPECT_EQ(d->label("TEXTGRUPPE4").text(), d->_ATEXTE.text(c.method == 3 ? 3 : 2));
    EXPECT_EQ(d->label("TEXTGRUPPE8").text(), d->_ATEXTE.text(c.method == 3 ? 3 : 2));
  }
}

TEST(BezugSys, HandsOverOnlyWhatMethodAndTransitionsUse) {
  struct Case {
    int method, count;
    std::string recorded;
  } cases[] = {
      {1, 1, "setuserrefsys(1, 1, 2, 3, 0.5, 0.25, -1.5, 2)"},
      {1, 2, "setuserrefsys(1, 11, 12, 13, 1.5, 1.25, -0.5, 3)"},
      {2, 1, "setuserrefsys(1, 1, 2, 3, -0.5, -0.25, 1.5, 2)"},
      {4, 2, "setuserrefsys(1, 11, 12, 13, 0, 0, 0, 0)"},
  };
  for (const Case& c : cases) {
    ParamsFixture p;
    auto d = p.open<DLGBEZUGSYS>();
    ParamsFixture::click(*d, kCounts[1], kCounts);
    const std::vector<std::string> typed = {"1", "2", "3", "0,5", "0.25", "-1.5", "2",
                                            "10", "10", "10", "1", "1", "1", "1"};
    for (std::size_t i = 0; i < 14; ++i) ParamsFixture::type(*d, DLGBEZUGSYS::editNames()[i], typed[i]);
    EXPECT_EQ(d->edit("DRX1").text(), "0.5");
    ParamsFixture::click(*d, kMethods[static_cast<std::size_t>(c.method - 1)], kMethods);
    ParamsFixture::click(*d, kCounts[static_cast<std::size_t>(c.count - 1)], kCounts);
    p.fx.library.clear();
    d->CLOSE();
    EXPECT_EQ(p.fx.library.callsOf({"setuserrefsys"}), std::vector<std::string>{c.recorded}) << c.method << "/" << c.count;
    EXPECT_EQ(p.fx.w()._WDATYP, c.method);
    EXPECT_EQ(p.fx.w()._NVX2, c.count == 2 ? 10.0 : 0.0);
    EXPECT_TRUE(d->_LGESPEICHERT);
  }
}

TEST(BezugSys, LettersBecomeZeroAndAnUnchangedFieldKeepsTheState) {
  ParamsFixture p;
  auto d = p.open<DLGBEZUGSYS>();
  ParamsFixture::type(*d, "VX1", "0.0");
  EXPECT_TRUE(d->_LGESPEICHERT);
  ParamsFixture::type(*d, "VY1", "abc");
  EXPECT_EQ(d->edit("VY1").text(), "0.0");
  EXPECT_TRUE(d->_LGESPEICHERT);
  ParamsFixture::type(*d, "VZ1", "1,25");
  EXPECT_EQ(d->edit("VZ1").text(), "1.25");
  EXPECT_FALSE(d->_LGESPEICHERT);
}

// ---- Current parameters ----

TEST(AktPar, RebuildsOnlyWhenTheSelectionOrAUserSystemMayHaveChanged) {
  ParamsFixture p;
  auto d = p.open<DLGAKTPAR>();
  const int after = d->rebuilds();
  d->AKTUALISIEREN();
  EXPECT_EQ(d->rebuilds(), after) << "same numbers: untouched";
  d->SPRACHE();
  EXPECT_EQ(d->rebuilds(), after + 1) << "a language change rebuilds";
  auto& w = p.fx.w();
  // A user-defined system or transition always rebuilds.
  w.ODCCOMKOORDQ.FILLUSING({{"user", 1000, 0}});
  w.ODCCOMKOORDQ.setCurrentItemNo(1);
  d->AKTUALISIEREN();
  d->AKTUALISIEREN();
  EXPECT_EQ(d->rebuilds(), after + 3);
  w.ODCCOMKOORDQ.FILLUSING({{"user", 1100, 0}});
  w.ODCCOMKOORDQ.setCurrentItemNo(1);
  d->AKTUALISIEREN();
  d->AKTUALISIEREN();
  EXPECT_EQ(d->rebuilds(), after + 5);
  w.ODCCOMKOORDQ.FILLUSING({{"plain", 2, 0}});
  w.ODCCOMKOORDQ.setCurrentItemNo(1);
  w.ODCCOMBEZQ.FILLUSING({{"user", 1000, 0}});
  w.ODCCOMBEZQ.setCurrentItemNo(1);
  d->AKTUALISIEREN();
  d->AKTUALISIEREN();
  EXPECT_EQ(d->rebuilds(), after + 7);
}

TEST(AktPar, TextLayoutWithFallbacksAndNoFinalLineBreak) {
  ParamsFixture p;
  auto d = p.open<DLGAKTPAR>();
  const std::string t = d->buildText(2, 60000, 0, 0);  // an unknown target system
  const auto source = p.library.getcoordsys(2);
  ASSERT_TRUE(source);
  const std::string head = d->_ATEXTE.text(2) + "\r\n" + *source + "\r\n\r\n" + d->_ATEXTE.text(7) + "\r\n\r\n";
  EXPECT_EQ(t.substr(0, head.size()), head);
  EXPECT_NE(t.substr(t.size() - 2), "\r\n");
  const std::string none = d->buildText(60000, 60001, 60000, 60001);
  EXPECT_EQ(none, d->_ATEXTE.text(6) + "\r\n\r\n" + d->_ATEXTE.text(7) + "\r\n\r\n" + d->_ATEXTE.text(8) +
                      "\r\n\r\n" + d->_ATEXTE.text(9));
  // The window shows what it built for the main window's selection.
  EXPECT_EQ(d->edit("AKTPAR").text(),
            d->buildText(p.fx.w().ODCCOMKOORDQ.value(), p.fx.w().ODCCOMKOORDZ.value(), p.fx.w().ODCCOMBEZQ.value(),
                         p.fx.w().ODCCOMBEZZ.value()));
}

}  // namespace
}  // namespace kv::params
