// The five user-definition setters: bounds, excluded values and ordering of the user
// coordinate systems, the user ellipsoids' axes and copies, the user transition's
// limits; what each clears of the cache key; nothing changes on a refusal.
#include "lm_transform.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lmtest;

namespace {

class UserDefinitions : public TransformTest {
protected:
    lm::Code error() const { return lm::state().error.code; }
    const lm::UserCoordSystem& user1() const { return lm::state().userSystem[0]; }
};

TEST_F(UserDefinitions, CoordinateSystemBounds)
{
    // Type 1: p1 -180..180, p2 -90..90, p3 and p4 wide, p5 0.5..1.5 excluding 1.25.
    const struct {
        const char* label;
        double p[8];
        bool ok;
    } rows[] = {
        {"inside", {9, 0, 500000, 0, 1}, true},
        {"limits included", {-180, 90, -10000000, 20000000, 1.5}, true},
        {"below a minimum", {-180.0000001, 0, 0, 0, 1}, false},
        {"above a maximum", {9, 90.0000001, 0, 0, 1}, false},
        {"within 1e-6 of the excluded value", {9, 0, 0, 0, 1.2500009}, false},
        {"just beyond 1e-6 of it", {9, 0, 0, 0, 1.2500011}, true},
        {"NaN", {NAN, 0, 0, 0, 1}, false},
    };
    for (const auto& r : rows) {
        ASSERT_EQ(setusercoordsys1(1, 10, 10, 10, 10, 1, 0, 0, 0), 1);
        lm::state().error = {};
        const int rc = setusercoordsys1(1, r.p[0], r.p[1], r.p[2], r.p[3], r.p[4], 77, 77, 77);
        EXPECT_EQ(rc, r.ok ? 1 : 0) << r.label;
        if (r.ok) {
            EXPECT_EQ(user1().p[0], r.p[0]) << r.label;
            EXPECT_EQ(user1().p[5], 0) << "parameters beyond the type's count are 0";
        } else {
            EXPECT_EQ(error(), 13) << r.label;
            EXPECT_EQ(user1().p[0], 10) << "unchanged: " << r.label;
        }
    }
}

TEST_F(UserDefinitions, OrderingConstraint)
{
    // Type 4: parameter 2 must exceed parameter 1 by more than 1e-6.
    EXPECT_EQ(setusercoordsys2(4, 10, 10.0000005, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(error(), 13);
    EXPECT_EQ(setusercoordsys2(4, 10, 10.00001, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(lm::state().userSystem[1].type, 4);
}

TEST_F(UserDefinitions, TypesAndUndefining)
{
    EXPECT_EQ(setusercoordsys1(77, 0, 0, 0, 0, 0, 0, 0, 0), 0) << "no such type";
    EXPECT_EQ(error(), 12);
    // Type 99: three parameters with fixed bounds; 1099 has no projection type.
    EXPECT_EQ(setusercoordsys1(99, 180, 90, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(setusercoordsys1(99, 179, 90, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(ex(1, 2, {1000, 0}, {sys::degrees, 0}).error, 12);
    // Type 0 undefines.
    EXPECT_EQ(setusercoordsys1(0, 5, 5, 5, 5, 5, 5, 5, 5), 1);
    EXPECT_EQ(user1().type, 0);
    EXPECT_EQ(user1().p[0], 0);
    char* text = nullptr;
    EXPECT_EQ(getcoordsys(1000, &text), 0);
    EXPECT_EQ(error(), 10);
}

TEST_F(UserDefinitions, Ellipsoids)
{
    const struct {
        int ell;
        double a, b;
        bool ok;
        double expectA;
    } rows[] = {
        {1000, 7000000, 6000000, true, 7000000},
        {1000, 7000000, 7000000, true, 7000000},   // a sphere
        {1000, 6000000, 7000000, false, 0},        // a < b
        {1000, 7000000.001, 6000000, false, 0},
        {1000, NAN, 6000000, false, 0},
        {0, 1, 2, true, 6378137},                  // 0 means ellipsoid 10
        {ref::dhdn, 1, 2, true, 6377397.155},
        {555, 1, 2, false, 0},
    };
    for (const auto& r : rows) {
        ASSERT_EQ(setuserellsource(1000, 6500000, 6400000), 1);
        lm::state().error = {};
        EXPECT_EQ(setuserellsource(r.ell, r.a, r.b), r.ok ? 1 : 0) << r.ell << " " << r.a << " " << r.b;
        EXPECT_EQ(lm::state().userSource.a, r.ok ? r.expectA : 6500000) << r.ell << " " << r.a;
        if (!r.ok) {
            EXPECT_EQ(error(), r.ell == 1000 ? 13 : 11);
        }
    }
    // 1002 is the user target ellipsoid: setuserellsource(1002) copies it.
    ASSERT_EQ(setuserelltarget(1000, 6600000, 6500000), 1);
    ASSERT_EQ(setuserellsource(1002, 0, 0), 1);
    EXPECT_EQ(lm::state().userSource.a, 6600000);
    EXPECT_EQ(lm::state().userSource.b, 6500000);
}

TEST_F(UserDefinitions, TransitionLimits)
{
    EXPECT_EQ(setuserrefsys(1, 10000, -10000, 0, 60, -60, 0, 1000), 1) << "limits included";
    EXPECT_EQ(lm::state().userTransition.scale, 1000 * 0.000001 + 1);
    EXPECT_EQ(setuserrefsys(1, 10000.001, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(error(), 13);
    EXPECT_EQ(lm::state().userTransition.dx, 10000) << "unchanged";
    EXPECT_EQ(setuserrefsys(1, 0, 0, 0, 0, 0, 60.5, 0), 0);
    EXPECT_EQ(setuserrefsys(1, 0, 0, 0, 0, 0, 0, -1000.5), 0);
    EXPECT_EQ(setuserrefsys(0, 5, 5, 5, 5, 5, 5, 5), 1);
    EXPECT_EQ(lm::state().userTransition.defined, 0);
    EXPECT_EQ(lm::state().userTransition.scale, 0);
    EXPECT_EQ(ex(32500000, 5500000, {sys::utm, 1000}, {sys::utm, 0}).error, 10);
}

TEST_F(UserDefinitions, EachSetterClearsItsPartOfTheCacheKey)
{
    const lm::CacheKey full{1, 2, 3, 4};
    lm::state().cacheKey = full;
    ASSERT_EQ(setusercoordsys1(0, 0, 0, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(lm::state().cacheKey, (lm::CacheKey{0, 0, 3, 4}));
    lm::state().cacheKey = full;
    ASSERT_EQ(setuserrefsys(0, 0, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(lm::state().cacheKey, (lm::CacheKey{1, 2, 0, 0}));
    lm::state().cacheKey = full;
    ASSERT_EQ(setuserelltarget(0, 0, 0), 1);
    EXPECT_EQ(lm::state().cacheKey, lm::CacheKey{});
}

}  // namespace
