// Sheet numbers of the 1:25000 series: the sheets of a position (edges and corners
// belong to every sheet they bound), the south-west corner of a sheet, and the sheets
// of the smaller scales.
#include "landmath32.h"
#include "lm_transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace lmtest;

namespace {

class MapSheets : public TransformTest {};

TEST_F(MapSheets, SheetsOfAPosition)
{
    const struct {
        double lon, lat;
        int rc;
        std::array<short, 4> sheets;
    } rows[] = {
        {13.4, 52.5, 1, {3446, 3546, 0, 0}},                   // on the border of two rows
        {13.45, 52.45, 1, {3546, 0, 0, 0}},
        {13 + 20.0 / 60, 52.4, 1, {3545, 3645, 3546, 3646}},   // a corner, column by column
        {22 + 20.0 / 60, 46.0, 1, {9999, 0, 0, 0}},            // the south-east corner of the grid
        {5 + 41.0 / 60, 55.9, 1, {100, 0, 0, 0}},              // sheet 0 looks like an empty place
        {6.0, 56.0, 1, {1, 2, 0, 0}},                          // the edge after 50 minutes is the whole degree
        {22.4, 46.0, 0, {0, 0, 0, 0}},
        {5 + 40.0 / 60, 55.95, 0, {0, 0, 0, 0}},               // sheet 0 alone
        {13.4, 45.9, 0, {0, 0, 0, 0}},
        {13.4, 56.1, 0, {0, 0, 0, 0}},
    };
    for (const auto& r : rows) {
        std::array<short, 4> s{-1, -1, -1, -1};
        EXPECT_EQ(kartgeo2tk(r.lon, r.lat, &s[0], &s[1], &s[2], &s[3]), r.rc) << r.lon << " " << r.lat;
        EXPECT_EQ(s, r.sheets) << r.lon << " " << r.lat;
        if (r.rc == 0) {
            EXPECT_EQ(lm::state().error.code, 16) << r.lon << " " << r.lat;
        }
    }
}

TEST_F(MapSheets, CornerOfASheet)
{
    const struct {
        int sheet;
        int rc;
        double lon, lat;
    } rows[] = {
        {3546, 1, 13.333333333333334, 52.4},
        {1, 1, 5.833333333333333, 55.9},
        {9999, 1, 22.166666666666668, 46.0},
        {3446, 1, 13.333333333333334, 52.5},
        {105, 1, 6.5, 55.8},
        {0, 0, -1, -1},
        {10000, 0, -1, -1},
        {-1, 0, -1, -1},             // 65535 as a 16-bit number
        {65536 + 3546, 1, 13.333333333333334, 52.4},
    };
    for (const auto& r : rows) {
        double lon = -1, lat = -1;
        EXPECT_EQ(karttk2geo(r.sheet, &lon, &lat), r.rc) << r.sheet;
        EXPECT_DOUBLE_EQ(lon, r.lon) << r.sheet;
        EXPECT_DOUBLE_EQ(lat, r.lat) << r.sheet;
        if (r.rc == 0) {
            EXPECT_EQ(lm::state().error.code, 17) << r.sheet;
        }
    }
    setlanguage(2);
    karttk2geo(0, nullptr, nullptr);
    EXPECT_EQ(lm::state().error.code, 103);
    double lon = 0, lat = 0;
    karttk2geo(0, &lon, &lat);
    EXPECT_EQ(errorText(), "Invalid TK25 number");
}

TEST_F(MapSheets, TheCornerLiesInTheSheet)
{
    // Every sheet's south-west corner is answered with the sheet among its four.
    for (int sheet : {101, 1234, 3546, 5000, 7777, 9901, 9999}) {
        double lon = 0, lat = 0;
        ASSERT_EQ(karttk2geo(sheet, &lon, &lat), 1);
        std::array<short, 4> s{};
        ASSERT_EQ(kartgeo2tk(lon, lat, &s[0], &s[1], &s[2], &s[3]), 1) << sheet;
        EXPECT_NE(std::find(s.begin(), s.end(), sheet), s.end()) << sheet;
    }
}

TEST_F(MapSheets, SheetsOfTheSmallerScales)
{
    const struct {
        int sheet;
        int rc;
        short s50, s100, s200;
    } rows[] = {
        {3546, 1, 3546, 3546, 3942},
        {3645, 1, 3744, 3942, 3942},
        {4800, 1, 5000, 0, 0},
        {4901, 1, 5000, 0, 0},
        {101, 1, 100, 0, 0},
        {102, 1, 102, 102, 102},    // rows 0 to 2 stay
        {305, 1, 304, 302, 302},
        {0, 0, -1, -1, -1},
        {10000, 0, -1, -1, -1},
    };
    for (const auto& r : rows) {
        short s50 = -1, s100 = -1, s200 = -1;
        EXPECT_EQ(karttknum(r.sheet, &s50, &s100, &s200), r.rc) << r.sheet;
        EXPECT_EQ(s50, r.s50) << r.sheet;
        EXPECT_EQ(s100, r.s100) << r.sheet;
        EXPECT_EQ(s200, r.s200) << r.sheet;
        if (r.rc == 0) {
            EXPECT_EQ(lm::state().error.code, 17) << r.sheet;
        }
    }
}

}  // namespace
