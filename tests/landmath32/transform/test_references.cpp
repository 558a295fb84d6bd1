// Reference-system numbers in the driver: defaults, the special numbers 1000, 1100, 1150
// and 1200, equivalent and parameterless references, and grid-based pairs.
#include "lm_transform.h"

#include <gtest/gtest.h>

#include <memory>

using namespace lmtest;

namespace {

class References : public TransformTest {};

// UTM zone 32 coordinates of a point near Frankfurt.
constexpr double kE = 32475000, kN = 5550000;

TEST_F(References, ZeroIsTheDefaultOfEachSide)
{
    // System 2 defaults to DHDN, system 3 to WGS 84: a datum shift.
    const Outcome defaults = ex(3475000, 5550000, {sys::gk3, 0}, {sys::utm, 0});
    const Outcome explicitRefs = ex(3475000, 5550000, {sys::gk3, ref::dhdn}, {sys::utm, ref::wgs84});
    ASSERT_EQ(defaults.rc, 1) << defaults;
    EXPECT_EQ(defaults, explicitRefs);
}

TEST_F(References, Reference1200UsesTheSourceDefaultOnBothSides)
{
    const Outcome special = ex(3475000, 5550000, {sys::gk3, 1200}, {sys::utm, ref::wgs84});
    const Outcome bessel = ex(3475000, 5550000, {sys::gk3, ref::dhdn}, {sys::utm, ref::dhdn});
    ASSERT_EQ(special.rc, 1) << special;
    EXPECT_EQ(special, bessel);
    EXPECT_EQ(ex(3475000, 5550000, {sys::gk3, ref::dhdn}, {sys::utm, 1200}), bessel);
}

TEST_F(References, Reference1100KeepsEachSideOnItsOwnDefaultWithoutShift)
{
    const Outcome special = ex(3475000, 5550000, {sys::gk3, 1100}, {sys::utm, 0});
    // By hand: Gauss-Krueger inverse on Bessel, UTM forward on WGS 84, no shift between.
    const Outcome geo = ex(3475000, 5550000, {sys::gk3, ref::dhdn}, {sys::degrees, ref::dhdn});
    const Outcome utm = ex(geo.x, geo.y, {sys::degrees, ref::wgs84}, {sys::utm, ref::wgs84});
    ASSERT_EQ(special.rc, 1) << special;
    EXPECT_EQ(special.x, utm.x);
    EXPECT_EQ(special.y, utm.y);
    // User systems take the user ellipsoids 1001 and 1002.
    ASSERT_EQ(setusercoordsys1(2, -177, 6, 500000, 0, 0.9996, 0, 0, 0), 1);
    ASSERT_EQ(setuserellsource(ref::dhdn, 0, 0), 1);
    const Outcome user = ex(kE, kN, {1000, 1100}, {sys::degrees, 0});
    const Outcome bessel = ex(kE, kN, {sys::utm, ref::dhdn}, {sys::degrees, ref::dhdn});
    ASSERT_EQ(user.rc, 1) << user;
    EXPECT_EQ(user.x, bessel.x);
    EXPECT_EQ(user.y, bessel.y);
}

TEST_F(References, Reference1000IsTheUserTransition)
{
    const Outcome undefined = ex(kE, kN, {sys::utm, 1000}, {sys::utm, 0});
    EXPECT_EQ(undefined.error, 10);
    EXPECT_TRUE(undefined.untouched());
    // The DHDN set between Bessel and GRS 80 as a user transition gives the catalogue's
    // result for DHDN to ETRS89.
    ASSERT_EQ(setuserellsource(ref::dhdn, 0, 0), 1);
    ASSERT_EQ(setuserelltarget(ref::etrs89, 0, 0), 1);
    ASSERT_EQ(setuserrefsys(1, 598.1, 73.7, 418.2, -0.202, -0.045, 2.455, 6.7), 1);
    const Outcome user = ex3d(3475000, 5550000, 100, {sys::gk3, 1000}, {sys::utm, 0});
    const Outcome catalogue = ex3d(3475000, 5550000, 100, {sys::gk3, ref::dhdn}, {sys::utm, ref::etrs89});
    ASSERT_EQ(user.rc, 1) << user;
    EXPECT_NEAR(user.x, catalogue.x, 1e-9);
    EXPECT_NEAR(user.y, catalogue.y, 1e-9);
    EXPECT_NEAR(user.h, catalogue.h, 1e-9);
    ASSERT_EQ(setuserrefsys(0, 0, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(ex(kE, kN, {sys::utm, 0}, {sys::utm, 1000}).error, 10);
}

TEST_F(References, Reference1150UsesTheUserEllipsoidsWithoutShift)
{
    ASSERT_EQ(setuserellsource(ref::dhdn, 0, 0), 1);
    const Outcome special = ex(kE, kN, {sys::utm, 1150}, {sys::degrees, 0});
    const Outcome bessel = ex(kE, kN, {sys::utm, ref::dhdn}, {sys::degrees, ref::dhdn});
    ASSERT_EQ(special.rc, 1) << special;
    EXPECT_EQ(special.x, bessel.x);
    EXPECT_EQ(special.y, bessel.y);
}

TEST_F(References, EquivalentAndParameterlessReferences)
{
    // ETRS89 and WGS 84 are equivalent: no shift, each side on its own ellipsoid.
    const Outcome equivalent = ex3d(9.5, 50.5, 100, {sys::degrees, ref::etrs89}, {sys::degrees, ref::wgs84});
    EXPECT_EQ(equivalent.x, 9.5);
    EXPECT_EQ(equivalent.y, 50.5);
    EXPECT_EQ(equivalent.h, 100);
    // A reference without parameters on one side: no shift, no error.
    const Outcome local = ex(9.5, 50.5, {sys::degrees, ref::local}, {sys::degrees, ref::wgs84});
    EXPECT_EQ(local.rc, 1);
    EXPECT_EQ(local.x, 9.5);
    // An unknown number above 999 fails with 9 unless the other side has no parameters.
    EXPECT_EQ(ex(9.5, 50.5, {sys::degrees, 1300}, {sys::degrees, ref::wgs84}).error, 9);
    EXPECT_EQ(ex(9.5, 50.5, {sys::degrees, ref::local}, {sys::degrees, 1300}).rc, 1);
}

TEST_F(References, GridBasedPairs)
{
    // One side grid-based, the other not.
    EXPECT_EQ(ex(9.5, 50.5, {sys::degrees, ref::gridA}, {sys::degrees, ref::wgs84}).error, 9);
    // No grid open and no automatic file.
    const Outcome none = ex(9.5, 50.5, {sys::degrees, ref::gridA}, {sys::degrees, ref::gridB});
    EXPECT_EQ(none.error, 23);
    EXPECT_TRUE(none.untouched());
    setlanguage(2);
    EXPECT_EQ(errorText(), "NTv2 grid file not initialised");
    // With a grid open, the partners must match.
    struct OpenGrid : lm::LibraryObject {};
    lm::state().ntvGrid = std::make_unique<OpenGrid>();
    EXPECT_EQ(ex(9.5, 50.5, {sys::degrees, ref::gridA}, {sys::degrees, ref::gridD}).error, 9);
    // An object that is not an NTv2 grid shifts nothing.
    EXPECT_EQ(ex(9.5, 50.5, {sys::degrees, ref::gridA}, {sys::degrees, ref::gridB}).error, 23);
    lm::state().ntvGrid.reset();
    // A named automatic file that cannot be opened: its error, and the name is dropped.
    lm::state().ntvAutoFile = "/nonexistent/grid.gsb";
    EXPECT_EQ(ex(9.5, 50.5, {sys::degrees, ref::gridA}, {sys::degrees, ref::gridB}).error, 19);
    EXPECT_TRUE(lm::state().ntvAutoFile.isEmpty());
    EXPECT_EQ(ex(9.5, 50.5, {sys::degrees, ref::gridA}, {sys::degrees, ref::gridB}).error, 23);
}

}  // namespace
