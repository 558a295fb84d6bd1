/*
 * Checks how a result text reaches the caller under the two allocation policies. With the policy
 * on, the library keeps a copy in a slot of its state and hands out that pointer; with it off,
 * returnText first checks that the caller's memory is writable and then copies into it. A refusal
 * raises error 103 and records the bytes needed. Pages with chosen protection supply the bad
 * memory without crashing the test.
 */
#include "frame/attach.h"
#include "frame/result.h"
#include "frame/state.h"
#include "landmath32.h"
#include "lm_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Attaching leaves the allocation policy on, so tests of the other policy switch it off first.
class Result : public ::testing::Test {
protected:
    void SetUp() override { lm::attachLibrary(lmtest::basicFixture().c_str()); }
    void TearDown() override { lm::detachLibrary(); }
};

// Two pages: the first writable, the second with the given protection.
struct Pages {
    explicit Pages(int secondProtection)
    {
        size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        base = static_cast<char*>(mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        // Both pages must be filled before the second one is protected, since writing to it
        // afterwards would crash the test.
        std::memset(base, 'x', 2 * size);
        mprotect(base + size, size, secondProtection);
    }
    ~Pages() { munmap(base, 2 * size); }
    char* base;
    std::size_t size;
};

TEST_F(Result, PolicyOnKeepsOneCopyPerSlot)
{
    char* first = nullptr;
    char* again = nullptr;
    ASSERT_TRUE(lm::returnText("first", lm::Slot::Axis1, &first));
    EXPECT_STREQ(first, "first");
    EXPECT_EQ(lm::state().slots[static_cast<int>(lm::Slot::Axis1)], first);
    // getcoordaxis and getcoordaxis3d share the slot: the second text replaces the first.
    ASSERT_TRUE(lm::returnText("second text", lm::Slot::Axis1, &again));
    EXPECT_STREQ(again, "second text");
    // The slot holds the newest pointer, so callers sharing a slot must use a text before the next
    // call; this test too reads only the newer one from here on.
    EXPECT_EQ(lm::state().slots[static_cast<int>(lm::Slot::Axis1)], again);
    char* other = nullptr;
    ASSERT_TRUE(lm::returnText("other", lm::Slot::Axis2, &other));
    EXPECT_STREQ(again, "second text") << "another slot leaves it alone";
}

TEST_F(Result, PolicyOffCopiesIntoAWritableBuffer)
{
    setstringallocate(0);
    char buffer[32];
    std::memset(buffer, '#', sizeof buffer);
    char* out = buffer;
    ASSERT_TRUE(lm::returnText("abc", lm::Slot::ErrorCode, &out));
    EXPECT_STREQ(buffer, "abc");
    // "abc" with its terminator fills indexes 0 to 3, so the marker at 4 must still be there.
    EXPECT_EQ(buffer[4], '#') << "exactly strlen + 1 bytes";
    EXPECT_EQ(lm::state().slots[static_cast<int>(lm::Slot::ErrorCode)], nullptr);
}

// Each refusal has to come back as a return value and an error record, not as a memory fault.
TEST_F(Result, PolicyOffRefusesMemoryThatIsNotWritable)
{
    setstringallocate(0);
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* unmapped = mmap(nullptr, page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    munmap(unmapped, page);
    Pages readOnly(PROT_READ);
    Pages none(PROT_NONE);
    const struct {
        const char* name;
        char* buffer;
        const char* text;
    } cases[] = {
        {"read-only page", readOnly.base + readOnly.size, "Kein Fehler"},
        {"inaccessible page", none.base + none.size, "Kein Fehler"},
        {"unmapped page", static_cast<char*>(unmapped), "Kein Fehler"},
        {"text running into a read-only page", readOnly.base + readOnly.size - 4, "0123456789"},
        {"null buffer", nullptr, "abc"},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so that a 103 can only come from the call below.
        lm::state().error = {};
        char* out = c.buffer;
        EXPECT_FALSE(lm::returnText(c.text, lm::Slot::ErrorCode, &out)) << c.name;
        EXPECT_EQ(lm::state().error.code, 103) << c.name;
        // The detail counts the terminator: "Kein Fehler" needs 12 bytes.
        EXPECT_EQ(lm::state().error.detail, static_cast<int>(std::strlen(c.text) + 1)) << c.name;
    }
    EXPECT_EQ(std::memcmp(readOnly.base + readOnly.size - 4, "xxxx", 4), 0) << "nothing written";
}

// The failed call replaces the pending error with 103, and the next call, given a good buffer,
// returns the text of that failure. "No error" has 8 characters, so the text asks for 9 bytes.
TEST_F(Result, GeterrorcodeIntoReadOnlyMemoryReportsTheByteCount)
{
    setstringallocate(0);
    setlanguage(2);
    Pages readOnly(PROT_READ);
    char* out = readOnly.base + readOnly.size;
    EXPECT_EQ(geterrorcode(&out), 0);
    char buffer[80];
    out = buffer;
    ASSERT_EQ(geterrorcode(&out), 1);
    EXPECT_STREQ(buffer, "Allocated memory must have a minimum size of 9 bytes") << "\"No error\" + 1";
}

TEST_F(Result, NullResultPointerIsAnError)
{
    // This runs with the policy on: even then the library needs somewhere to store the pointer.
    EXPECT_EQ(geterrorcode(nullptr), 0);
    EXPECT_EQ(lm::state().error.code, 103);
}

// Uses no fixture, because the probe works on bare memory without an attached library. A range
// fails as soon as one byte lies on the protected page, as size + 1 shows, and an empty range
// counts as writable.
TEST(Writability, ProbeLeavesTheBytesAlone)
{
    Pages pages(PROT_READ);
    pages.base[0] = 'q';
    EXPECT_TRUE(lm::isWritable(pages.base, pages.size));
    EXPECT_EQ(pages.base[0], 'q');
    EXPECT_FALSE(lm::isWritable(pages.base, pages.size + 1));
    EXPECT_FALSE(lm::isWritable(pages.base + pages.size, 1));
    EXPECT_TRUE(lm::isWritable(pages.base, 0));
}

}  // namespace
