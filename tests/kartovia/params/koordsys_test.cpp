// The user coordinate-system dialog's model: types by place, parameter rows kept per type,
// normalising on leaving an edit, completeness and what reaches the main window and the library,
// the *.knk file.

#include <gtest/gtest.h>

#include "kartovia/params/dlgKoordSys.h"
#include "params_fixture.h"

namespace kv::params {
namespace {

using testing::ParamsFixture;

std::vector<std::string> radios(int system) {
  std::vector<std::string> names;
  for (int place = 1; place <= 16; ++place) names.push_back("RADIO" + std::to_string(system * 100 + place));
  return names;
}

void choosePlace(DLGKOORDSYS& d, int system, int place) {
  ParamsFixture::click(d, "RADIO" + std::to_string(system * 100 + place), radios(system));
}

TEST(KoordSys, PlacesCarryTheirTypesAndTheLibraryNamesThem) {
  const int types1[16] = {1, 2, 15, 3, 4, 10, 5, 6, 7, 8, 9, 13, 14, 12, 16, 11};
  for (int place = 1; place <= 16; ++place) {
    EXPECT_EQ(DLGKOORDSYS::typeAt(1, place), types1[place - 1]) << place;
    EXPECT_EQ(DLGKOORDSYS::typeAt(2, place), place == 11 ? 19 : types1[place - 1]) << place;
  }
  ParamsFixture p;
  auto d = p.open<DLGKOORDSYS>();
  for (int system = 1; system <= 2; ++system)
    for (int place = 1; place <= 16; ++place) {
      const auto name = p.library.getusercoordtyp(DLGKOORDSYS::typeAt(system, place));
      ASSERT_TRUE(name);
      const auto& r = d->radio("RADIO" + std::to_string(system * 100 + place));
      EXPECT_EQ(r.text(), *name);
      EXPECT_EQ(r.hyperLabel().description, *name);
    }
  // Place 11 of system 2 is type 19 with its own labels; of system 1 type 9.
  choosePlace(*d, 2, 11);
  choosePlace(*d, 1, 11);
  EXPECT_EQ(d->_WTYP1, 9);
  EXPECT_EQ(d->_WTYP2, 19);
  EXPECT_EQ(d->label("TEXTZ1").text(), "Central meridian [degrees]");
  EXPECT_EQ(d->label("TEXTQ4").text(), "False northing [m]");
}

TEST(KoordSys, TakesTheMainWindowsDefaultsAndShowsTheTypesParameters) {
  ParamsFixture p;
  auto d = p.open<DLGKOORDSYS>();
  // No user systems yet: both become type 2 with the main window's defaults.
  EXPECT_EQ(p.fx.w()._NKOORD1, 2);
  EXPECT_EQ(d->_WTYP1, 2);
  EXPECT_TRUE(d->radio("RADIO102").checked());
  EXPECT_TRUE(d->radio("RADIO202").checked());
  const char* shown[8] = {"-177.0", "6.0", "500000.0", "0.0", "0.9996", "", "", ""};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(d->edit("PAR1" + std::to_string(i + 1)).text(), shown[i]) << i;
    EXPECT_EQ(d->edit("PAR1" + std::to_string(i + 1)).enabled(), i < 5) << i;
    EXPECT_EQ(d->label("TEXTQ" + std::to_string(i + 1)).text().empty(), i >= 5) << i;
  }
  EXPECT_EQ(d->_APARANZAHL[2], 5);
  EXPECT_TRUE(d->_LGESPEICHERT);
  EXPECT_EQ(d->_CKOMMENTAR, d->_ATEXTE.text(7));
}

TEST(KoordSys, RowsAreKeptPerTypeAndANewTypeStartsEmpty) {
  ParamsFixture p;
  auto d = p.open<DLGKOORDSYS>();
  ParamsFixture::type(*d, "PAR13", "400000");
  choosePlace(*d, 1, 3);  // type 15
  EXPECT_EQ(d->_WTYP1, 15);
  EXPECT_EQ(d->edit("PAR11").text(), "");
  EXPECT_TRUE(d->edit("PAR11").enabled());
  ParamsFixture::type(*d, "PAR11", "12");
  choosePlace(*d, 1, 2);  // back to type 2
  EXPECT_EQ(d->edit("PAR13").text(), "400000.0");
  choosePlace(*d, 1, 3);
  EXPECT_EQ(d->edit("PAR11").text(), "12.0");
}

TEST(KoordSys, LeavingAnEditNormalisesAndOnlyARealChangeCounts) {
  struct Case {
    const char* before;
    const char* typed;
    const char* shown;
    bool changed;
  } cases[] = {
      {"0.9996", "1,5", "1.5", true},
      {"0.9996", "2.50000", "2.5", true},
      {"0.9996", "7", "7.0", true},
      {"0.9996", "abc", "0.0", true},
      {"0.9996", "1234567890123", "************", true},
      {"2.5", "2.50", "2.5", false},
      {"0.9996", "0.99960", "0.9996", false},
  };
  for (const Case& c : cases) {
    ParamsFixture p;
    auto d = p.open<DLGKOORDSYS>();
    d->edit("PAR15").setText(c.before);
    d->_APARAMETER1[2][4] = c.before;
    d->_LGESPEICHERT = true;
    ParamsFixture::type(*d, "PAR15", c.typed);
    EXPECT_EQ(d->edit("PAR15").text(), c.shown) << c.typed;
    EXPECT_EQ(d->_APARAMETER1[2][4], c.changed ? c.shown : c.before) << c.typed;
    EXPECT_EQ(d->_LGESPEICHERT, !c.changed) << c.typed;
  }
}

TEST(KoordSys, HandsCompleteSystemsOverAndReportsAPartlyFilledOne) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> typed;
    std::vector<std::string> recorded;  // setusercoordsys calls
    bool message;
    std::uint16_t type1, type2;
  } cases[] = {
      {"both complete", {{"PAR11", "9"}},
       {"setusercoordsys1(2, 9, 6, 5e+05, 0, 0.9996, 0, 0, 0)", "setusercoordsys2(2, -177, 6, 5e+05, 0, 0.9996, 0, 0, 0)"},
       false, 2, 2},
      {"system 2 partly filled", {{"PAR11", "9"}, {"PAR23", ""}},
       {"setusercoordsys1(2, 9, 6, 5e+05, 0, 0.9996, 0, 0, 0)"}, true, 2, 0},
      {"system 1 partly filled", {{"PAR12", ""}, {"PAR21", "3"}},
       {"setusercoordsys2(2, 3, 6, 5e+05, 0, 0.9996, 0, 0, 0)"}, true, 0, 2},
  };
  for (const Case& c : cases) {
    ParamsFixture p;
    auto d = p.open<DLGKOORDSYS>();
    p.fx.library.clear();
    for (const auto& [edit, text] : c.typed) ParamsFixture::type(*d, edit, text);
    EXPECT_FALSE(d->_LGESPEICHERT) << c.name;
    d->DEACTIVATE();
    EXPECT_EQ(p.fx.library.callsOf({"setusercoordsys1", "setusercoordsys2"}), c.recorded) << c.name;
    EXPECT_EQ(p.errorShown() && p.errorText() == d->_ATEXTE.text(2), c.message) << c.name;
    EXPECT_EQ(d->_LGESPEICHERT, !c.message) << c.name;
    EXPECT_EQ(p.fx.w()._NKOORD1, c.type1) << c.name;
    EXPECT_EQ(p.fx.w()._NKOORD2, c.type2) << c.name;
  }
}

TEST(KoordSys, EmptyingAllParametersGivesTypeZeroWithoutMessage) {
  ParamsFixture p;
  auto d = p.open<DLGKOORDSYS>();
  for (int i = 1; i <= 5; ++i) ParamsFixture::type(*d, "PAR2" + std::to_string(i), "");
  p.fx.library.clear();
  d->DEACTIVATE();
  EXPECT_EQ(p.fx.w()._NKOORD2, 0);
  EXPECT_FALSE(p.errorShown());
  EXPECT_EQ(p.fx.library.callsOf({"setusercoordsys1", "setusercoordsys2"}),
            std::vector<std::string>{"setusercoordsys1(2, -177, 6, 5e+05, 0, 0.9996, 0, 0, 0)"});
}

TEST(KoordSys, AReClickMarksChangedAndNoChangeHandsNothingOver) {
  ParamsFixture p;
  auto d = p.open<DLGKOORDSYS>();
  p.fx.library.clear();
  d->DEACTIVATE();
  d->CLOSE();
  EXPECT_TRUE(p.fx.library.callsOf({"setusercoordsys1", "setusercoordsys2"}).empty());
  choosePlace(*d, 1, 2);  // the pressed one
  EXPECT_FALSE(d->_LGESPEICHERT);
  d->DEACTIVATE();
  EXPECT_EQ(p.fx.library.callsOf({"setusercoordsys1", "setusercoordsys2"}).size(), 2u);
}

TEST(KoordSys, FocusOutAndDeactivationInEitherOrderHandOverOnce) {
  for (bool focusOutFirst : {true, false}) {
    ParamsFixture p;
    auto d = p.open<DLGKOORDSYS>();
    p.fx.library.clear();
    EditModel& e = d->edit("PAR11");
    d->EDITFOCUSCHANGE(e, true);
    e.setText("3,25");
    if (focusOutFirst) d->EDITFOCUSCHANGE(e, false);
    d->DEACTIVATE();
    if (!focusOutFirst) d->EDITFOCUSCHANGE(e, false);
    EXPECT_EQ(e.text(), "3.25");
    EXPECT_EQ(p.fx.library.callsOf({"setusercoordsys1"}),
              std::vector<std::string>{"setusercoordsys1(2, 3.25, 6, 5e+05, 0, 0.9996, 0, 0, 0)"})
        << focusOutFirst;
    EXPECT_TRUE(d->_LGESPEICHERT);
  }
}

TEST(KoordSys, DefaultsOnlyAfterYes) {
  ParamsFixture p;
  auto d = p.open<DLGKOORDSYS>();
  ParamsFixture::type(*d, "PAR11", "9");
  d->DEACTIVATE();
  p.dialogs.answerMessageBox(platform::ui::IDNO);
  d->BUTSTANDARD();
  EXPECT_EQ(p.fx.w()._NPAR11, 9.0);
  p.dialogs.answerMessageBox(platform::ui::IDYES);
  d->BUTSTANDARD();
  EXPECT_EQ(p.fx.w()._NPAR11, -177.0);
  EXPECT_EQ(d->edit("PAR11").text(), "-177.0");
}

}  // namespace
}  // namespace kv::params
