// Area checks: bounds included, longitude before latitude, the error texts with rounded
// bounds, and bounds kept per system (a check for another system never uses the bounds
// of the last one).
#include "area/area_check.h"
#include "lm_transform.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lmtest;
using lmtest::w;

namespace {

class AreaCheck : public TransformTest {
protected:
    lm::Code error() const { return lm::state().error.code; }
};

// System 2: 5.5 to 15.5 east, 47 to 55.5 north.
TEST_F(AreaCheck, BoundsIncludedLongitudeFirst)
{
    const struct {
        double lon, lat;
        int error;
        double lower, upper;
    } rows[] = {
        {5.5, 47, 0, 0, 0},
        {15.5, 55.5, 0, 0, 0},
        {10, 50, 0, 0, 0},
        {5.4999999, 50, 101, 5.5, 15.5},
        {15.5000001, 50, 101, 5.5, 15.5},
        {10, 55.5000001, 102, 47, 55.5},
        {10, 46.9999999, 102, 47, 55.5},
        {4, 60, 101, 5.5, 15.5},   // both outside: the longitude is named
        {NAN, 50, 101, 5.5, 15.5},
    };
    for (bool source : {true, false})
        for (const auto& r : rows) {
            lm::state().error = {};
            const bool ok = source ? lm::checkSourceArea(r.lon, r.lat, sys::gk3)
                                   : lm::checkTargetArea(r.lon, r.lat, sys::gk3);
            EXPECT_EQ(ok, r.error == 0) << r.lon << " " << r.lat;
            EXPECT_EQ(error(), r.error) << r.lon << " " << r.lat;
            if (r.error) {
                EXPECT_EQ(lm::state().error.lower, r.lower) << r.lon << " " << r.lat;
                EXPECT_EQ(lm::state().error.upper, r.upper) << r.lon << " " << r.lat;
            }
        }
}

TEST_F(AreaCheck, ErrorTextsNameTheRoundedBounds)
{
    EXPECT_FALSE(lm::checkSourceArea(5, 50, sys::gk3));
    EXPECT_EQ(errorText(), w("Koordinate außerhalb des Bereichs 6 bis 16 Grad geogr. Länge"));
    EXPECT_FALSE(lm::checkTargetArea(-181, 0, sys::degrees));
    EXPECT_EQ(errorText(), w("Koordinate außerhalb des Bereichs -180 bis 180 Grad geogr. Länge"));
    setlanguage(2);
    EXPECT_FALSE(lm::checkTargetArea(10, 56, sys::gk3));
    EXPECT_EQ(errorText(), "Coordinate outside the range of latitude 47 to 56 degrees");
}

TEST_F(AreaCheck, EachSystemIsCheckedAgainstItsOwnBounds)
{
    // The reload flag is clear as inside a cached run of transformations.
    lm::state().reload = false;
    EXPECT_TRUE(lm::checkSourceArea(10, 50, sys::gk3));
    EXPECT_FALSE(lm::checkSourceArea(10, 50, sys::austriaGk)) << "Austria ends at 47.7 north";
    EXPECT_EQ(error(), 102);
    EXPECT_TRUE(lm::checkSourceArea(10, 50, sys::gk3));
}

TEST_F(AreaCheck, UnknownSystemGivesTheCatalogueError)
{
    EXPECT_FALSE(lm::checkTargetArea(10, 50, 777));
    EXPECT_EQ(error(), 12);
}

}  // namespace
