/*
 * Exercises the library's frame: attaching and detaching, the exported setters and text getters,
 * the pending error, the event pump, the lock and the fatal exits. These parts meet in the one
 * LibraryState behind lm::state(), which the tests read directly to see what an export changed.
 * The fixture attaches to the basic catalogue before each test and detaches afterwards, so a test
 * may leave flags, language or error code changed. The death tests run their fatal call in a child
 * process, because that call ends the process.
 */
#include "catalogue/catalogue.h"
#include "frame/attach.h"
#include "frame/fatal.h"
#include "frame/lock.h"
#include "frame/pump.h"
#include "frame/state.h"
#include "landmath32.h"
#include "lm_test.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

using lmtest::w;

namespace {

// Reads the pending error through the export, which also resets it, so a second call gives the
// no-error text. It relies on the library supplying the memory, as it does after attaching. The
// text is copied into a std::string at once because a later call may replace it, and null becomes
// an empty string because std::string must not be built from null.
std::string errorText()
{
    char* text = nullptr;
    EXPECT_EQ(geterrorcode(&text), 1);
    return text ? text : "";
}

class Frame : public ::testing::Test {
protected:
    void SetUp() override { lm::attachLibrary(lmtest::basicFixture().c_str()); }
    void TearDown() override { lm::detachLibrary(); }
};

TEST_F(Frame, FreshLibraryHasNoErrorInGermanThenEnglish)
{
    EXPECT_EQ(errorText(), "Kein Fehler");
    EXPECT_EQ(setlanguage(2), 1);
    EXPECT_EQ(errorText(), "No error");
}

// Setting 12 and reading twice shows the reset: the first read delivers the text of 12, the second
// finds no error.
TEST_F(Frame, GeterrorcodeResetsTheCode)
{
    lm::setLibError(12);
    EXPECT_EQ(errorText(), w("Ungültiges Koordinatensystem"));
    EXPECT_EQ(errorText(), "Kein Fehler");
}

TEST_F(Frame, AttachValues)
{
    const lm::LibraryState& s = lm::state();
    EXPECT_EQ(s.language, 1);
    EXPECT_TRUE(s.stringAllocate);
    EXPECT_FALSE(s.eventLoop);
    EXPECT_FALSE(s.locking);
    EXPECT_FALSE(s.silent);
    EXPECT_FALSE(s.areaChecks);
    EXPECT_FALSE(s.cachingOff);
    EXPECT_TRUE(s.reload);
    EXPECT_EQ(s.cacheKey, lm::CacheKey{});
    // Compared exactly, because this is the constant 180/pi as a double and no rounding difference
    // is expected.
    EXPECT_EQ(s.degPerRad, 57.29577951308232);
    EXPECT_EQ(s.libraryDirectory, lmtest::basicFixture().c_str());
    // Both user ellipsoids start as ellipsoid 10 (WGS 84 in the fixture).
    EXPECT_EQ(s.userSource.a, 6378137.0);
    // The minor axis follows from b = a * (1 - f) with f = 1/298.257223563, about 6356752.314 m.
    // The comparison allows a few units in the last place, since the library may order the
    // arithmetic differently.
    EXPECT_DOUBLE_EQ(s.userSource.b, 6378137.0 * (1 - 1 / 298.257223563));
    EXPECT_EQ(s.userTarget.a, s.userSource.a);
    EXPECT_EQ(s.userTarget.b, s.userSource.b);
    EXPECT_EQ(s.userSystem[0].type, 0);
    EXPECT_EQ(s.userTransition.defined, 0);
    ASSERT_NE(s.catalogue, nullptr);
}

// One loop serves six exports: each row pairs a setter with a pointer to the state member it
// writes. The inverse column is for setstaticuse, whose argument 1 means caching on while the
// member records caching off.
TEST_F(Frame, FlagSetters)
{
    lm::LibraryState& s = lm::state();
    const struct {
        const char* name;
        int (*set)(int);
        bool lm::LibraryState::*field;
        bool inverse;
    } setters[] = {
        {"setstringallocate", setstringallocate, &lm::LibraryState::stringAllocate, false},
        {"setstaticuse", setstaticuse, &lm::LibraryState::cachingOff, true},
        {"setcoordarea", setcoordarea, &lm::LibraryState::areaChecks, false},
        {"setsilence", setsilence, &lm::LibraryState::silent, false},
        {"seteventloop", seteventloop, &lm::LibraryState::eventLoop, false},
        {"setmultithreading", setmultithreading, &lm::LibraryState::locking, false},
    };
    for (const auto& f : setters) {
        // The value 7 shows that a nonzero argument other than 1 also switches a flag on.
        EXPECT_EQ(f.set(7), 1) << f.name;
        EXPECT_EQ(s.*f.field, !f.inverse) << f.name << "(7)";
        EXPECT_EQ(f.set(0), 1) << f.name;
        EXPECT_EQ(s.*f.field, f.inverse) << f.name << "(0)";
        // 0x10000 has zero in its low 16 bits and so counts as 0. The flag already stands at its
        // off value from the step before, so a setter that looked at the whole int would change it
        // and fail here.
        EXPECT_EQ(f.set(0x10000), 1) << f.name;
        EXPECT_EQ(s.*f.field, f.inverse) << f.name << ": only the low 16 bits count";
    }
}

// A refused language returns 0 and leaves both the current language and the pending error as they
// were; the 11 set first would show an overwrite.
TEST_F(Frame, SetlanguageRefusesUnknownLanguagesSilently)
{
    lm::setLibError(11);
    EXPECT_EQ(setlanguage(3), 0);
    EXPECT_EQ(setlanguage(0), 0);
    EXPECT_EQ(lm::state().language, 1);
    EXPECT_EQ(lm::state().error.code, 11) << "no error code of its own";
    // 0x10002 & 0xFFFF is 2, so this selects English.
    EXPECT_EQ(setlanguage(0x10002), 1) << "low 16 bits";
    EXPECT_EQ(lm::state().language, 2);
}

TEST_F(Frame, SetinternerrsysChangesNothing)
{
    lm::setLibError(9);
    EXPECT_EQ(setinternerrsys(5), 1);
    EXPECT_EQ(lm::state().error.code, 9);
    EXPECT_EQ(lm::state().language, 1);
}

// Storing bounds and raising an error are separate steps: setErrorBounds keeps the cache key,
// setLibError clears it. The bounds are set first and must survive the raising, as the final text
// with -5 and 5 shows.
TEST_F(Frame, ErrorsClearTheCacheKey)
{
    lm::state().cacheKey = {1, 2, 3, 4};
    lm::setErrorBounds(-5, 5);
    EXPECT_EQ(lm::state().cacheKey, (lm::CacheKey{1, 2, 3, 4})) << "details alone keep the key";
    lm::setLibError(101);
    EXPECT_EQ(lm::state().cacheKey, lm::CacheKey{});
    EXPECT_EQ(setlanguage(2), 1);
    EXPECT_EQ(errorText(), "Coordinate outside the range of longitude -5 to 5 degrees");
}

TEST_F(Frame, VersionAndAuthor)
{
    char* text = nullptr;
    ASSERT_EQ(getdllversion(&text), 1);
    // Copied now because the pointer is reused for getauthor below.
    const std::string version = text;
    EXPECT_TRUE(version == "14.06 Release Win32" || version == "14.06 Debug Win32") << version;
    ASSERT_EQ(getauthor(&text), 1);
    EXPECT_NE(std::string(text).find("landmath32"), std::string::npos);
}

TEST_F(Frame, PumpDispatchesOnEvery101stCall)
{
    // Being static, the counter can be used by the lambda without a capture, which lets the lambda
    // convert to a plain function pointer. It is set to 0 again for repeated runs in one process.
    static int dispatched = 0;
    dispatched = 0;
    lm::setEventDispatcher([] { ++dispatched; });
    for (int i = 1; i <= 100; ++i)
        lm::pumpEvents();
    EXPECT_EQ(dispatched, 0) << "nothing during the first 100 calls";
    lm::pumpEvents();
    EXPECT_EQ(dispatched, 1) << "the 101st call dispatches";
    // Dispatching sets the counter back to 0, so the next dispatch needs another full 101 calls
    // and comes on call 202.
    EXPECT_EQ(lm::state().pumpCounter, 0u);
    for (int i = 0; i < 101; ++i)
        lm::pumpEvents();
    EXPECT_EQ(dispatched, 2);
    lm::setEventDispatcher(nullptr);
    // 202 is twice 101, so the counter passes through two complete rounds and ends at 0 again.
    for (int i = 0; i < 202; ++i)
        lm::pumpEvents();   // without a dispatcher nothing happens, the counter still runs
    EXPECT_EQ(lm::state().pumpCounter, 0u);
}

TEST_F(Frame, ExportsTakeTheLockOnlyWhileLockingIsOn)
{
    using namespace std::chrono_literals;
    auto callFromAnotherThread = [] {
        // The async policy forces a real second thread. A deferred task would run inside get() on
        // this thread, which already owns the recursive lock, and would show nothing.
        return std::async(std::launch::async, [] {
            char* text = nullptr;
            return geterrorcode(&text);
        });
    };
    lm::libraryLock().lock();
    setmultithreading(1);
    auto blocked = callFromAnotherThread();
    EXPECT_EQ(blocked.wait_for(100ms), std::future_status::timeout) << "the export waits for the lock";
    lm::libraryLock().unlock();
    // An assertion, because get() on a call that is still blocked would hang the test.
    ASSERT_EQ(blocked.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(blocked.get(), 1);

    setmultithreading(0);
    lm::libraryLock().lock();
    auto free = callFromAnotherThread();
    EXPECT_EQ(free.wait_for(10s), std::future_status::ready) << "no lock while locking is off";
    lm::libraryLock().unlock();
    EXPECT_EQ(free.get(), 1);

    // The lock is recursive: an export called while the same thread holds it.
    setmultithreading(1);
    // With a lock that is not recursive, the export below would wait for its own thread and never
    // return.
    lm::libraryLock().lock();
    EXPECT_EQ(setlanguage(2), 1);
    lm::libraryLock().unlock();
    setmultithreading(0);
}

// The data file is copied under a name in different case, and the directory is given without its
// final slash. The stored directory must have the slash added, and reading a system name proves
// that the copied catalogue was really loaded.
TEST_F(Frame, AttachFindsTheDataFileIgnoringCase)
{
    lmtest::TempDir dir;
    lmtest::writeFile(dir.path() / "landmathBN.BIN", lmtest::readFile(lmtest::basicFixture() + "LandmathBn.bin"));
    lm::attachLibrary(dir.path().string().c_str());   // without the trailing slash
    EXPECT_EQ(lm::state().libraryDirectory, dir.dir().c_str());
    lm::LibText name;
    EXPECT_TRUE(lm::catalogue().systemName(2, name));
    EXPECT_EQ(name.str(), w("Gauß-Krüger Zone 3"));
}

using FrameDeathTest = Frame;

TEST_F(FrameDeathTest, FatalReportWritesToStandardErrorAndExits)
{
    // This style starts the test binary afresh for the child instead of continuing from a fork,
    // which matters in a program that also starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(lm::fatalReport("Something is wrong", 3), ::testing::ExitedWithCode(3), "^Something is wrong\n$");
}

TEST_F(FrameDeathTest, MissingDataFileEndsTheProcessWithFailure)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    lmtest::TempDir empty;
    // The predicate accepts any nonzero exit code, since only failure is promised here, but
    // WIFEXITED rules out death by a signal.
    EXPECT_EXIT(lm::attachLibrary(empty.dir().c_str()), [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 0; },
                "^File LandmathBn.bin not found\n$");
}

}  // namespace
