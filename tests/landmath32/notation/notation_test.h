// The fixture of the notation tests: the library attached to the notation test catalogue
// (tests/landmath32/fixtures/notation), its system numbers, and one-call conversions.
#pragma once

#include "frame/attach.h"
#include "frame/state.h"
#include "landmath32.h"
#include "lm_transform.h"

#include <gtest/gtest.h>

#include <string>

namespace lmtest::notation {

namespace sys {
constexpr int degrees = 6, dms = 1, dmsMeridian = 2, gon = 3, gonParis = 4, degreesFerro = 5, dm = 7, seconds = 8;
constexpr int utm = 30, bng = 31, irish = 32;
constexpr int mgrs = 51, mgrsCm = 52, mgrs10km = 54, mgrsNumeric = 64;
constexpr int bngLetters = 53, bngLetters10m = 57, bngLettersCm = 58, irishLetters = 56, irishLetters100m = 60;
constexpr int locator = 62, georef = 63;
}  // namespace sys
namespace ref {
constexpr int wgs84 = 10, osgb36 = 13, tm75 = 35;
}  // namespace ref

inline int lastError() { return lm::state().error.code; }

// Geographic degrees on the system's own reference to a lettered grid: the reference,
// or "error <code>".
inline std::string toText(double lon, double lat, int system, int reference)
{
    const Outcome o = ex(lon, lat, {sys::degrees, reference}, {system, reference});
    return o.rc ? o.text : "error " + std::to_string(o.error);
}

// A reference of a lettered grid to geographic degrees on the system's own reference.
inline Outcome fromText(const std::string& text, int system, int reference)
{
    return ex(0, 0, {system, reference}, {sys::degrees, reference}, text.c_str());
}

class NotationTest : public ::testing::Test {
protected:
    void SetUp() override { lm::attachLibrary(LM_FIXTURE_NOTATION); }
    void TearDown() override { lm::detachLibrary(); }
};

}  // namespace lmtest::notation
