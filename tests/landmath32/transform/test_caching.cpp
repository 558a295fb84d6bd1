// Parameter caching: with setstaticuse(1) a mixed sequence of conversions (systems,
// references, zones, 2D and 3D, area checks, user definitions, errors) gives the same
// bits as reloading on every call; the cases the cache key does not tell apart (zones,
// area flag, 2D/3D) never reuse constants computed for another case.
#include "catalogue/catalogue.h"
#include "lm_transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace lmtest;

namespace {

class Caching : public TransformTest {};

using Step = std::function<Outcome()>;

// Wraps the return code of a setting call as an Outcome, so that settings can stand among the
// conversions in a list of steps and be compared like them. The coordinates keep their initial
// values. The library's error code is read only after a failure; on success the error is 0.
Outcome settings(int rc)
{
    Outcome o;
    o.rc = rc;
    o.error = rc ? 0 : lm::state().error.code;
    return o;
}

// The call writes straight into the Outcome, so whatever a failing call does to its outputs
// becomes part of the comparison.
Outcome meri(double x, double y, int system, int reference, int zone)
{
    Outcome o;
    o.rc = meritrans(x, y, &o.x, &o.y, system, reference, zone);
    o.error = o.rc ? 0 : lm::state().error.code;
    return o;
}

// Like meri, for the entry point that takes a form for source and target. The remaining arguments
// are passed as 0.
Outcome form(double x, double y, int src, int srcForm, int tgt, int tgtForm)
{
    Outcome o;
    o.rc = coordtrans3(x, y, src, 0, srcForm, &o.x, &o.y, tgt, 0, tgtForm, 0);
    o.error = o.rc ? 0 : lm::state().error.code;
    return o;
}

// Builds the steps without running them. Their order is part of the test: a setting holds for the
// steps after it until it is set again, and neighbouring steps are chosen to share a key or to
// change it. The list can be run twice in a row, because its first five steps set the user
// definitions again and it switches the area checks off after using them.
std::vector<Step> mixedSequence()
{
    // Steps that use these two capture them by value, since they run after this function has
    // returned. A capture by reference would dangle.
    const double gkE = 3475123.456, gkN = 5550987.654;
    return {
        [] { return settings(setusercoordsys1(2, -177, 6, 500000, 0, 0.9996, 0, 0, 0)); },
        [] { return settings(setusercoordsys2(1, 10.333333333333333, 0, 150000, -5000000, 1, 0, 0, 0)); },
        [] { return settings(setuserellsource(ref::dhdn, 0, 0)); },
        [] { return settings(setuserelltarget(ref::wgs84, 0, 0)); },
        [] { return settings(setuserrefsys(1, 598.1, 73.7, 418.2, -0.202, -0.045, 2.455, 6.7)); },
        // One key, four roads: general, zone change, sister shift with both zones 0, general again.
        [] { return ex(9.3, 50.1, {sys::degrees, ref::wgs84}, {sys::utm, ref::wgs84}); },
        [] { return ex(32512345.6, 5551234.5, {sys::utm, ref::wgs84}, {sys::utm, ref::wgs84, 33, 0}); },
        [] { return ex(32512345.6, 5551234.5, {sys::utm, ref::wgs84}, {sys::utm, ref::wgs84}); },
        [] { return ex(512345.6, 5551234.5, {sys::utm, ref::wgs84, 32, 1}, {sys::utm, ref::wgs84, 32, 0}); },
        [] { return ex(32512345.6, 5551234.5, {sys::utm, ref::wgs84, 31, 0}, {sys::utm, ref::wgs84, 31, 0}); },
        // The southern system under its own key, the same roads.
        [] { return ex(32512345.6, 4551234.5, {sys::utmSouth, ref::wgs84}, {sys::utmSouth, ref::wgs84, 31, 0}); },
        [] { return ex(512345.6, 4551234.5, {sys::utmSouth, ref::wgs84, 32, 1}, {sys::utmSouth, ref::wgs84, 32, 0}); },
        [] { return ex(32512345.6, 4551234.5, {sys::utm, ref::wgs84}, {sys::utmSouth, ref::wgs84}); },
        [] { return ex(32512345.6, 4551234.5, {sys::utm, ref::wgs84, 32, 0}, {sys::utmSouth, ref::wgs84, 32, 0}); },
        // A datum shift, 2D and 3D under one key.
        [=] { return ex(gkE, gkN, {sys::gk3, ref::dhdn}, {sys::utm, ref::etrs89, 32, 1}); },
        [=] { return ex3d(gkE, gkN, 321.5, {sys::gk3, ref::dhdn}, {sys::utm, ref::etrs89, 32, 1}); },
        [=] { return ex(gkE, gkN, {sys::gk3, ref::dhdn}, {sys::utm, ref::etrs89, 33, 0}); },
        // Area checks switched on under the same key, a failure, the same key again.
        [] { return settings(setcoordarea(1)); },
        [=] { return ex(gkE, gkN, {sys::gk3, ref::dhdn}, {sys::utm, ref::etrs89, 32, 1}); },
        [] { return ex(3475123.4, 6850987.6, {sys::gk3, ref::dhdn}, {sys::utm, ref::etrs89, 32, 1}); },
        [=] { return ex(gkE, gkN, {sys::gk3, ref::dhdn}, {sys::utm, ref::etrs89, 32, 1}); },
        [] { return ex(10.2, 47.2, {sys::degrees, ref::mgi}, {sys::austriaGk, ref::mgi}); },
        [] { return ex(13.2, 47.2, {sys::degrees, ref::mgi}, {sys::austriaGk, ref::mgi}); },
        [] { return ex(12345.6, 234567.8, {sys::austriaGk, ref::mgi}, {sys::austriaBmn, ref::mgi}); },
        [] { return ex(212345.6, 234567.8, {sys::austriaGk, ref::mgi}, {sys::austriaBmn, ref::mgi}); },
        [] { return settings(setcoordarea(0)); },
        [] { return ex(212345.6, 234567.8, {sys::austriaGk, ref::mgi}, {sys::austriaBmn, ref::mgi}); },
        // Other ellipsoids and types.
        [=] { return ex3d(4475123.4, 5550987.6, 80, {sys::gk6, 0}, {sys::utm, 0, 33, 0}); },
        [] { return ex(32512345.6, 5551234.5, {sys::utm, ref::wgs84}, {sys::utmPole, ref::wgs84}); },
        [] { return ex(-10000.5, -3300000.25, {sys::lo29, 0}, {sys::degrees, ref::wgs84}); },
        [] { return ex3d(400123.4, 300456.7, 55, {sys::bng, 0}, {sys::utm, ref::etrs89, 30, 1}); },
        [] { return ex(8.5, 3.5, {sys::degrees, ref::wgs84}, {sys::utm, ref::wgs84, 36, 1}); },   // error 8
        [] { return ex(8.5, 3.5, {sys::degrees, ref::wgs84}, {sys::utm, ref::wgs84, 32, 1}); },
        // User systems and the special references.
        [] { return ex(32512345.6, 5551234.5, {1000, 1100}, {sys::degrees, 0}); },
        [] { return ex(32512345.6, 5551234.5, {1000, 1150}, {1000, 1150, 33, 0}); },
        [] { return ex(12345.6, 234567.8, {1100, 1100}, {sys::austriaGk, 0}); },
        [=] { return ex3d(gkE, gkN, 10, {sys::gk3, 1000}, {sys::utm, 0}); },
        [] { return settings(setuserelltarget(1000, 6378388, 6356911.946)); },
        [] { return ex(32512345.6, 5551234.5, {1000, 1150}, {1000, 1150, 33, 0}); },
        [=] { return ex3d(gkE, gkN, 10, {sys::gk3, 1000}, {sys::utm, 0}); },
        [] { return settings(setusercoordsys1(2, -180, 6, 500000, 0, 0.9996, 0, 0, 0)); },
        [] { return ex(32512345.6, 5551234.5, {1000, 1100}, {sys::degrees, 0}); },
        [=] { return ex(gkE, gkN, {sys::gk3, 1200}, {sys::utm, ref::wgs84}); },
        [] { return meri(32512345.6, 5551234.5, sys::utm, ref::wgs84, 33); },
        [] { return meri(32512345.6, 5551234.5, sys::utm, ref::wgs84, 0); },
        [] { return meri(33312345.6, 5551234.5, sys::utm, ref::wgs84, 32); },
        [] { return form(9.5, 50.5, sys::dms, 0, sys::utm, 0); },
        [] { return form(9.5, 50.5, sys::degrees, 0, sys::dms, 0); },
        [] { return ex(9.5, 50.5, {sys::degrees, ref::gridA}, {sys::degrees, ref::gridB}); },   // error 23
        [] { return ex(9.5, 50.5, {sys::degrees, ref::wgs84}, {sys::utm, ref::wgs84}); },
        [] { return ex(9.5, 50.5, {sys::degrees, ref::wgs84}, {sys::utm, ref::wgs84, 32, 1}); },
    };
}

// Runs every step in order and does not stop at a failure, because failures and what follows them
// are part of what is compared. The result at index i belongs to step i.
std::vector<Outcome> run(const std::vector<Step>& steps)
{
    std::vector<Outcome> out;
    for (const Step& s : steps)
        out.push_back(s());
    return out;
}

TEST_F(Caching, MixedSequenceGivesTheSameBitsAsReloadingEveryCall)
{
    const std::vector<Step> steps = mixedSequence();
    // The reloading pass comes first and serves as the reference for both cached passes.
    ASSERT_EQ(setstaticuse(0), 1);
    const std::vector<Outcome> reloading = run(steps);
    // Attaching anew lets the cached pass start from a freshly attached library instead of from
    // what the reloading pass left behind.
    lm::detachLibrary();
    lm::attachLibrary(transformFixture().c_str());
    ASSERT_EQ(setstaticuse(1), 1);
    const std::vector<Outcome> cold = run(steps);
    const std::vector<Outcome> warm = run(steps);   // the same calls with everything kept
    ASSERT_EQ(reloading.size(), cold.size());
    int failures = 0;
    // Both passes are held against the reloading one, so a message tells whether a step already
    // differed with a cold cache or only once constants had been kept.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(cold[i], reloading[i]) << "step " << i << " (cold cache)";
        EXPECT_EQ(warm[i], reloading[i]) << "step " << i << " (warm cache)";
        failures += reloading[i].rc == 0;
    }
    // Guards the test itself: if edits to the list removed its failing steps, recovery after an
    // error would no longer be covered.
    EXPECT_GE(failures, 4) << "the sequence has its failures";
}

// Follows the reload flag and the count of file reads from call to call. The test relies on
// caching being on when it starts, as it does not switch it on.
TEST_F(Caching, OneKeyMeansNoReloadAndAFailureMeansReload)
{
    ASSERT_EQ(ex(9.5, 50.5, {sys::degrees, ref::wgs84}, {sys::utm, ref::wgs84}).rc, 1);
    EXPECT_TRUE(lm::state().reload);
    // Taken after the first call has loaded what it needs, so any later read changes the count.
    const std::uint64_t reads = lm::catalogue().fileReads();
    // Only the point differs from the call before, and a point is not part of the key.
    ASSERT_EQ(ex(9.6, 50.6, {sys::degrees, ref::wgs84}, {sys::utm, ref::wgs84}).rc, 1);
    EXPECT_FALSE(lm::state().reload);
    EXPECT_EQ(lm::catalogue().fileReads(), reads) << "nothing read again";
    // Zone 40 has its central meridian at 40 * 6 - 183 = 57 degrees, more than 47 degrees from
    // this point, so the conversion fails.
    EXPECT_EQ(ex(9.6, 50.6, {sys::degrees, ref::wgs84}, {sys::utm, ref::wgs84, 40, 0}).rc, 0);
    // The same request as the last good one. It would need no reload had the failure not come
    // between.
    ASSERT_EQ(ex(9.6, 50.6, {sys::degrees, ref::wgs84}, {sys::utm, ref::wgs84}).rc, 1);
    EXPECT_TRUE(lm::state().reload) << "the failure cleared the key";
    ASSERT_EQ(setstaticuse(0), 1);
    // Repeats the request just made, which with caching on would have been served from what was
    // kept.
    ASSERT_EQ(ex(9.6, 50.6, {sys::degrees, ref::wgs84}, {sys::utm, ref::wgs84}).rc, 1);
    EXPECT_TRUE(lm::state().reload) << "caching off reloads every call";
}

TEST_F(Caching, ARoadTheReloadingCallDidNotTakeComputesForItsOwnSystem)
{
    // Conversions of system 3 leave the general-road routines computed for system 3.
    ASSERT_EQ(ex(9.5, 50.5, {sys::degrees, ref::wgs84}, {sys::utm, ref::wgs84}).rc, 1);
    // Together with the call before, this uses system 3 once as target and once as source, so both
    // directions have been computed for it.
    ASSERT_EQ(ex(32500000, 5500000, {sys::utm, ref::wgs84}, {sys::degrees, ref::wgs84}).rc, 1);
    // A new key whose reloading call takes the zone change ...
    ASSERT_EQ(ex(32500000, 4500000, {sys::utmSouth, ref::wgs84}, {sys::utmSouth, ref::wgs84, 33, 0}).rc, 1);
    // ... then the general road under the same key: system 60's constants (false
    // northing 10,000 km), not those of system 3.
    const Outcome o = ex(500000, 4500000, {sys::utmSouth, ref::wgs84, 32, 1}, {sys::utmSouth, ref::wgs84, 32, 0});
    // Source and target differ only in the zone prefix. The easting gains it, 32 * 1000000 +
    // 500000 = 32500000, and the northing must come back unchanged, which it would not with
    // constants of another false northing.
    ASSERT_EQ(o.rc, 1) << o;
    EXPECT_NEAR(o.x, 32500000, 2e-4);
    EXPECT_NEAR(o.y, 4500000, 2e-4);   // the round trip of the series
}

// The three conversions are the same request with the same numbers. What changes between them is
// the definition behind those numbers, so a key made of the numbers alone would not notice.
TEST_F(Caching, UserDefinitionsTakeEffectAtTheNextCall)
{
    ASSERT_EQ(setusercoordsys1(2, -177, 6, 500000, 0, 0.9996, 0, 0, 0), 1);
    const Outcome first = ex(9.5, 50.5, {sys::degrees, 1100}, {1000, 1100, 32, 1});
    // Replaces the ellipsoid behind reference 1100 on the target side and leaves the user system
    // alone.
    ASSERT_EQ(setuserelltarget(ref::dhdn, 0, 0), 1);
    const Outcome bessel = ex(9.5, 50.5, {sys::degrees, 1100}, {1000, 1100, 32, 1});
    ASSERT_EQ(first.rc, 1);
    ASSERT_EQ(bessel.rc, 1);
    EXPECT_GT(std::fabs(first.y - bessel.y), 10) << "the new target ellipsoid is used";
    // Lowers the false easting from 500000 to 400000 with everything else as before. The easting
    // must then drop by exactly that 100000, and the zone prefix plays no part because the target
    // asks for none.
    ASSERT_EQ(setusercoordsys1(2, -177, 6, 400000, 0, 0.9996, 0, 0, 0), 1);
    const Outcome moved = ex(9.5, 50.5, {sys::degrees, 1100}, {1000, 1100, 32, 1});
    EXPECT_NEAR(moved.x, bessel.x - 100000, 1e-6) << "the new false easting is used";
}

TEST_F(Caching, ReloadingAfterOtherEllipsoidsGivesTheSameBits)
{
    // Reloading on every call keeps the constants its unchanged inputs gave, also after
    // conversions on a dozen other ellipsoids have taken over what the series share.
    ASSERT_EQ(setstaticuse(0), 1);
    // Six longitudes by four latitudes give 24 points. They lie between 6 and 12 degrees east, so
    // all fall in zone 32 and the request stays the same but for the point.
    const auto points = [] {
        std::vector<Outcome> out;
        for (double lon : {6.4, 7.3, 8.1, 9.9, 10.7, 11.6})
            for (double lat : {47.3, 49.9, 52.2, 54.8})
                out.push_back(ex(lon, lat, {sys::degrees, ref::wgs84}, {sys::utm, ref::wgs84}));
        return out;
    };
    const std::vector<Outcome> first = points();
    // One good point shows that the conversions work at all; without it, two equal series of
    // failures would pass.
    ASSERT_EQ(first.front().rc, 1) << first.front();
    ASSERT_EQ(setusercoordsys1(2, -177, 6, 500000, 0, 0.9996, 0, 0, 0), 1);
    ASSERT_EQ(setuserelltarget(ref::wgs84, 0, 0), 1);
    // Each round changes both axes, from 6378187 and 6356792.3 up to 6378737 and 6357232.3, so no
    // two rounds share an ellipsoid and none equals the one used by the points.
    for (int i = 1; i <= 12; ++i) {
        ASSERT_EQ(setuserellsource(1000, 6378137.0 + 50 * i, 6356752.3 + 40 * i), 1);
        const Outcome o = ex(32512345.6, 5551234.5, {1000, 1150}, {sys::degrees, 1150});
        ASSERT_EQ(o.rc, 1) << "ellipsoid " << i << ": " << o;
    }
    // The same points as before, compared without tolerance: constants left over from one of the
    // twelve ellipsoids would show even in the last digit.
    const std::vector<Outcome> again = points();
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(again[i], first[i]) << "point " << i;
}

TEST_F(Caching, ARequestRepeatedAtOnceTakesItsKeptRoadWithTheSameBits)
{
    // Every step twice in a row: the second call of each pair finds the road the first
    // decided (or, after a failure, decides it anew).
    std::vector<Step> steps;
    // Step k of the sequence lands at 2k and 2k + 1. Settings are doubled too, which only sets the
    // same values again.
    for (const Step& s : mixedSequence()) {
        steps.push_back(s);
        steps.push_back(s);
    }
    ASSERT_EQ(setstaticuse(0), 1);
    // The reloading pass runs the doubled list as well, so that both results line up index by
    // index.
    const std::vector<Outcome> reloading = run(steps);
    lm::detachLibrary();
    lm::attachLibrary(transformFixture().c_str());
    ASSERT_EQ(setstaticuse(1), 1);
    const std::vector<Outcome> cached = run(steps);
    ASSERT_EQ(reloading.size(), cached.size());
    // Turns the index back into that of the sequence: index 7 is reported as step 3 (repeated).
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(cached[i], reloading[i]) << "step " << i / 2 << (i % 2 ? " (repeated)" : "");
}

// A kept road must not skip the checks that depend on the point. Each bad call comes directly
// after good ones of the same request, when the road is already decided.
TEST_F(Caching, AKeptRoadStillChecksEveryPoint)
{
    struct Row {
        const char* what;
        std::function<Outcome()> call;
        int error;   // 0: succeeds
    };
    const Row rows[] = {
        {"easting beyond the input range", [] { return ex(130000000.5, 50.1, {sys::degrees, ref::wgs84}, {sys::utm, ref::wgs84}); }, 6},
        {"northing beyond the input range", [] { return ex(9.3, -100000000.5, {sys::degrees, ref::wgs84}, {sys::utm, ref::wgs84}); }, 6},
        {"height beyond its range", [] { return ex3d(9.3, 50.1, 60000, {sys::degrees, ref::wgs84}, {sys::utm, ref::wgs84}); }, 29},
        {"alphanumeric source without its text", [] { return ex(0, 0, {sys::mgrs, ref::wgs84}, {sys::degrees, ref::wgs84}); }, 18},
    };
    for (const Row& r : rows) {
        // The road of the same request, kept by a good point just before.
        const auto good = [&r]() -> Outcome {
            // The expected error selects the matching good request: 18 needs the alphanumeric
            // text, 29 the 3D call, and the rest share the plain 2D call. A new row with another
            // kind of request needs its own branch here, or the road kept would not be the one
            // tested.
            if (r.error == 18)
                return ex(0, 0, {sys::mgrs, ref::wgs84}, {sys::degrees, ref::wgs84}, "32UMA1234567890");
            if (r.error == 29)
                return ex3d(9.3, 50.1, 100, {sys::degrees, ref::wgs84}, {sys::utm, ref::wgs84});
            return ex(9.3, 50.1, {sys::degrees, ref::wgs84}, {sys::utm, ref::wgs84});
        };
        const Outcome before = good();
        ASSERT_EQ(before.rc, 1) << r.what << ": " << before;
        // The second call takes the road that the first one decided and must agree with it.
        ASSERT_EQ(good(), before) << r.what;
        const Outcome bad = r.call();
        EXPECT_EQ(bad.rc, 0) << r.what;
        EXPECT_EQ(bad.error, r.error) << r.what;
        // A refused point must leave the caller's outputs as they were.
        EXPECT_TRUE(bad.untouched()) << r.what;
        // The failure must not spoil the next good call, whether the road is kept or decided
        // again.
        EXPECT_EQ(good(), before) << r.what << ": the point after the failure";
    }
}

TEST_F(Caching, TheWithoutZoneFlagsTellRoadsApart)
{
    // Requests that differ only in a without-zone flag, in turns: each call gives what a
    // reload gives, with or without the zone prefix as asked.
    struct Row {
        const char* what;
        // Makes the same call with the without-zone flag at 0 or 1, on the source or the target
        // side as the row says.
        std::function<Outcome(int flag)> call;
    };
    const Row rows[] = {
        {"target of the general road",
         [](int flag) { return ex(9.3, 50.1, {sys::degrees, ref::wgs84}, {sys::utm, ref::wgs84, 32, flag}); }},
        {"source of the general road",
         [](int flag) {
             // The same easting goes in under both flags, so the flag alone decides whether it is
             // read as carrying a zone prefix.
             return ex(512345.6, 5551234.5, {sys::utm, ref::wgs84, 32, flag}, {sys::degrees, ref::wgs84});
         }},
        {"target of the zone change",
         [](int flag) { return ex(32512345.6, 5551234.5, {sys::utm, ref::wgs84}, {sys::utm, ref::wgs84, 33, flag}); }},
        {"source of the zone change",
         [](int flag) {
             return ex(512345.6, 5551234.5, {sys::utm, ref::wgs84, 32, flag}, {sys::utm, ref::wgs84, 33, 0});
         }},
    };
    for (const Row& r : rows) {
        ASSERT_EQ(setstaticuse(0), 1);
        // Indexed by the flag, so reloaded[1] is the answer without zone. The return codes are not
        // checked: an error is a valid reference too, as long as the cached call gives the same
        // one.
        const Outcome reloaded[] = {r.call(0), r.call(1)};
        // If both flags gave the same outcome, a mix-up between their roads could not be seen.
        ASSERT_NE(reloaded[0], reloaded[1]) << r.what << ": " << reloaded[0] << " / " << reloaded[1];
        ASSERT_EQ(setstaticuse(1), 1);
        // The order covers all four successions, 0 after 0, 1 after 0, 1 after 1 and 0 after 1, so
        // each flag is tried both with its own road just kept and with the other one's.
        for (int flag : {0, 0, 1, 1, 0, 1, 0})
            EXPECT_EQ(r.call(flag), reloaded[flag]) << r.what << ", without zone " << flag;
    }
}

}  // namespace
