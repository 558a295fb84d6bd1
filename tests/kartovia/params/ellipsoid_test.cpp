// The user ellipsoid dialog's model: the bounds of CALCELLPAR, the remembered axes, the derived
// values, and what each side hands over.

#include <gtest/gtest.h>

#include "kartovia/params/dlgEllipsoid.h"
#include "params_fixture.h"

namespace kv::params {
namespace {

using testing::ParamsFixture;

std::vector<std::string> group(bool source) {
  std::vector<std::string> names;
  for (int i = 1; i <= 10; ++i) names.push_back("RADIOBUTTON" + std::to_string(source ? i : 10 + i));
  return names;
}

void choose(DLGELLIPSOID& d, bool source, int position) {
  ParamsFixture::click(d, "RADIOBUTTON" + std::to_string(source ? position : 10 + position), group(source));
}

TEST(Ellipsoid, CalcEllParBounds) {
  struct Case {
    double a, b, f;
    int mode;
    bool ok;
    double derived;  // f (mode 1) or b (mode 2)
  } cases[] = {
      {6400000, 6400000, 0, 1, true, 0.0},          // a sphere
      {6700000, 6000000, 0, 1, true, 6700000.0 / 700000.0},
      {6000000, 6000000, 0, 1, true, 0.0},
      {6700000.5, 6600000, 0, 1, false, 0.0},
      {6400000, 5999999.9, 0, 1, false, 0.0},
      {6400000, 6400001, 0, 1, false, 0.0},         // a < b
      {6400000, 6396800, 0, 1, true, 2000.0},       // 1/f 2000 exactly
      {6400000, 6396801, 0, 1, false, 6400000.0 / 3199.0},  // 1/f above 2000
      {6400000, 0, 0, 2, true, 6400000.0},          // 1/f 0: a sphere
      {6400000, 0, 2000, 2, true, 6396800.0},
      {6400000, 0, 2000.1, 2, false, 0.0},
      {6400000, 0, 0.5, 2, false, 0.0},             // b negative
      {6400000, 0, 298.257223563, 2, true, 6400000 - 6400000 / 298.257223563},
  };
  for (const Case& c : cases) {
    double b = c.b, f = c.f;
    EXPECT_EQ(calcEllPar(c.a, b, f, c.mode), c.ok) << c.a << " " << c.b << " " << c.f;
    if (c.ok) {
      EXPECT_NEAR(c.mode == 1 ? f : b, c.derived, 1e-6) << c.a << " " << c.b << " " << c.f;
    }
  }
  double b = 6400000, f = 0;
  EXPECT_FALSE(calcEllPar(6400000, b, f, 3));
}

TEST(Ellipsoid, ShowsTheCatalogueAxesDisabledAndOwnAxesEditable) {
  ParamsFixture p;
  auto d = p.open<DLGELLIPSOID>();
  // The main window's defaults: ellipsoid 10 on both sides, predefined.
  EXPECT_TRUE(d->radio("RADIOBUTTON1").checked());
  EXPECT_EQ(d->edit("HAGRQ").text(), "6378137.0");
  EXPECT_EQ(d->edit("HAKLQ").text(), "6356752.314245");
  EXPECT_EQ(d->edit("FLATTQ").text(), "298.257224");
  EXPECT_FALSE(d->edit("HAGRQ").enabled());
  choose(*d, true, 10);
  EXPECT_EQ(d->_WELLQ, 1000);
  EXPECT_TRUE(d->edit("HAGRQ").enabled());
  EXPECT_TRUE(d->edit("FLATTQ").enabled());
  EXPECT_FALSE(d->_LGESPEICHERT);
  // The radio captions are the library's names; predefined ones get text 3 in their description.
  EXPECT_EQ(d->radio("RADIOBUTTON3").text(), "Bessel 1841");
  EXPECT_EQ(d->radio("RADIOBUTTON3").hyperLabel().description, "Bessel 1841 " + d->_ATEXTE.text(3));
  EXPECT_EQ(d->radio("RADIOBUTTON20").hyperLabel().description, d->radio("RADIOBUTTON20").text());
}

TEST(Ellipsoid, OwnAxesAreRememberedAcrossSwitching) {
  ParamsFixture p;
  auto d = p.open<DLGELLIPSOID>();
  choose(*d, true, 10);
  ParamsFixture::type(*d, "HAGRQ", "6400000");
  ParamsFixture::type(*d, "HAKLQ", "6380000");
  EXPECT_EQ(d->edit("FLATTQ").text(), "320.0");
  choose(*d, true, 3);  // Bessel
  EXPECT_EQ(d->edit("HAGRQ").text(), "6377397.155");
  choose(*d, true, 10);
  EXPECT_EQ(d->edit("HAGRQ").text(), "6400000.0");
  EXPECT_EQ(d->edit("HAKLQ").text(), "6380000.0");
  // 1/f typed: b follows; an invalid 1/f empties b and forgets it.
  ParamsFixture::type(*d, "FLATTQ", "400");
  EXPECT_EQ(d->edit("HAKLQ").text(), "6384000.0");
  ParamsFixture::type(*d, "FLATTQ", "0,5");
  EXPECT_EQ(d->edit("HAKLQ").text(), "");
  EXPECT_EQ(d->_FHAKLQ, 0.0);
  EXPECT_TRUE(p.errorShown());
  EXPECT_EQ(p.errorText(), d->_ATEXTE.text(2));
}

TEST(Ellipsoid, SameValueInAnotherFormChangesNothing) {
  ParamsFixture p;
  auto d = p.open<DLGELLIPSOID>();
  choose(*d, false, 10);
  ParamsFixture::type(*d, "HAGRZ", "6400000");
  d->DEACTIVATE();
  ASSERT_TRUE(d->_LGESPEICHERT);
  ParamsFixture::type(*d, "HAGRZ", "6400000.000");
  EXPECT_TRUE(d->_LGESPEICHERT);
}

TEST(Ellipsoid, OnlyAcceptedSidesAreHandedOver) {
  ParamsFixture p;
  auto d = p.open<DLGELLIPSOID>();
  choose(*d, true, 10);
  choose(*d, false, 10);
  ParamsFixture::type(*d, "HAGRQ", "6800000");  // beyond the dialog's bound, within the library's
  ParamsFixture::type(*d, "HAGRZ", "6400000");
  ParamsFixture::type(*d, "HAKLZ", "6390000");
  p.fx.library.clear();
  d->DEACTIVATE();
  // The source side keeps its ellipsoid in the main window and the library.
  EXPECT_EQ(p.fx.library.callsOf({"setuserellsource", "setuserelltarget"}),
            std::vector<std::string>{"setuserelltarget(1e+03, 6.4e+06, 6.39e+06)"});
  EXPECT_EQ(p.fx.w()._NELLQ, 10);
  EXPECT_EQ(p.fx.w()._NHAGRQ, 6378137.0);
  EXPECT_EQ(p.fx.w()._NELLZ, 1000);
  EXPECT_EQ(p.fx.w()._NHAGRZ, 6400000.0);
  EXPECT_FALSE(d->_LGESPEICHERT);
  EXPECT_EQ(p.errorText(), d->_ATEXTE.text(2));
  // Mended, both go.
  ParamsFixture::type(*d, "HAGRQ", "6390000");
  ParamsFixture::type(*d, "HAKLQ", "6370000");
  p.fx.library.clear();
  d->DEACTIVATE();
  EXPECT_EQ(p.fx.library.callsOf({"setuserellsource", "setuserelltarget"}),
            (std::vector<std::string>{"setuserellsource(1e+03, 6.39e+06, 6.37e+06)",
                                      "setuserelltarget(1e+03, 6.4e+06, 6.39e+06)"}));
  EXPECT_TRUE(d->_LGESPEICHERT);
}

TEST(Ellipsoid, APredefinedSideHandsItsDisplayedAxes) {
  ParamsFixture p;
  auto d = p.open<DLGELLIPSOID>();
  choose(*d, true, 3);  // Bessel on the source
  p.fx.library.clear();
  d->DEACTIVATE();
  EXPECT_EQ(p.fx.w()._NELLQ, 1);
  EXPECT_EQ(p.fx.w()._NHAKLQ, 6356078.962818);
  EXPECT_EQ(p.fx.library.callsOf({"setuserellsource"}),
            std::vector<std::string>{"setuserellsource(1e+03, 6377397.155, 6356078.962818)"});
}

}  // namespace
}  // namespace kv::params
