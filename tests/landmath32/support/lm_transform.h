// Helpers of the transformation tests: a fixture attached to the transformation test
// catalogue, one-call wrappers of the transformation exports that return everything a
// call produced, and distances for tolerances.
#pragma once

#include "frame/attach.h"
#include "frame/state.h"
#include "landmath32.h"
#include "lm_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <string>

namespace lmtest {

// Reference and system numbers of the transformation test catalogue.
namespace sys {
constexpr int dms = 1, degrees = 6, dm = 32, gon = 33, seconds = 34;
constexpr int gk3 = 2, utm = 3, gk6 = 4, utmSouth = 60, bng = 5;
constexpr int austriaGk = 14, austriaBmn = 29, austriaM28 = 619;
constexpr int lo29 = 201, utmPole = 200, zonedNoStatus = 51;
constexpr int soldnerA = 39, soldnerB = 40, soldnerEast = 50, soldnerWest = 618;
constexpr int lambertA = 58, lambertB = 59, geocentric = 500, mgrs = 90, textPass = 91;
constexpr int incomplete = 95;
}  // namespace sys
namespace ref {
constexpr int wgs84 = 10, etrs89 = 4, dhdn = 1, pulkovo = 3, mgi = 5, ed50 = 7, osgb36 = 13, local = 99;
constexpr int gridA = 20, gridB = 21, gridC = 22, gridD = 23;
}  // namespace ref

// Everything one transformation call produced.
struct Outcome {
    int rc = -1;
    int error = 0;   // the library's error code after a failed call, 0 after a success
    double x = -1.5, y = -2.5, h = -3.5;   // sentinels: a failure must leave them
    std::string text;
    bool textWritten = false;

    bool untouched() const { return x == -1.5 && y == -2.5 && h == -3.5 && !textWritten; }
    // Same bits in every field.
    friend bool operator==(const Outcome& a, const Outcome& b)
    {
        return a.rc == b.rc && a.error == b.error && std::memcmp(&a.x, &b.x, sizeof a.x) == 0 &&
               std::memcmp(&a.y, &b.y, sizeof a.y) == 0 && std::memcmp(&a.h, &b.h, sizeof a.h) == 0 &&
               a.text == b.text && a.textWritten == b.textWritten;
    }
};

inline std::ostream& operator<<(std::ostream& os, const Outcome& o)
{
    os.precision(17);
    return os << "{rc " << o.rc << " error " << o.error << " x " << o.x << " y " << o.y << " h " << o.h << " text '"
              << o.text << "'}";
}

struct Side {
    int system = 0;
    int reference = 0;
    int zone = 0;
    int nozone = 0;
};

inline Outcome finish(int rc, char* text, Outcome o)
{
    o.rc = rc;
    o.error = rc ? 0 : lm::state().error.code;
    if (text) {
        o.text = text;
        o.textWritten = true;
    }
    return o;
}

inline Outcome ex(double x, double y, Side from, Side to, const char* alnum = nullptr)
{
    Outcome o;
    char* text = nullptr;
    const int rc = coordtransex(x, y, alnum, from.system, from.reference, from.zone, from.nozone, &o.x, &o.y, &text,
                                to.system, to.reference, to.zone, to.nozone);
    return finish(rc, text, o);
}

inline Outcome ex3d(double x, double y, double h, Side from, Side to, const char* alnum = nullptr)
{
    Outcome o;
    char* text = nullptr;
    const int rc = coordtrans3dex(x, y, alnum, h, from.system, from.reference, from.zone, from.nozone, &o.x, &o.y,
                                  &text, &o.h, to.system, to.reference, to.zone, to.nozone);
    return finish(rc, text, o);
}

// The error text of the last failure in the current language (resets the code).
inline std::string errorText()
{
    char* text = nullptr;
    EXPECT_EQ(geterrorcode(&text), 1);
    return text ? text : "";
}

// Metres of a difference in degrees at a latitude (sphere of 6371 km: tolerances only).
inline double metresLon(double dlon, double lat) { return std::fabs(dlon) * 111194.9 * std::cos(lat / 57.29577951308232); }
inline double metresLat(double dlat) { return std::fabs(dlat) * 111194.9; }

class TransformTest : public ::testing::Test {
protected:
    void SetUp() override { lm::attachLibrary(transformFixture().c_str()); }
    void TearDown() override { lm::detachLibrary(); }
};

}  // namespace lmtest
