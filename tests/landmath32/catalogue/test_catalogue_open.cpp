/*
 * Opens altered copies of the fixture catalogue and checks what the opener accepts or refuses. The
 * bytes are edited in memory through small little-endian helpers, written to a temporary folder
 * and opened from there. Opening directly returns null and a message, while attaching the library
 * to the same kind of file ends the process, which the death tests at the end cover. The tests
 * that succeed also check the code lists and the directory as they are seen through the opened
 * catalogue.
 */
#include "catalogue/catalogue.h"
#include "catalogue/format.h"
#include "frame/attach.h"
#include "lm_test.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace {

namespace fmt = lm::format;

// The casts to unsigned char matter: where char is signed, a byte of 0x80 or more would be
// sign-extended and spoil the upper byte. The caller must keep at + 1 inside the string.
std::uint16_t u16(const std::string& b, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}
std::uint32_t u32(const std::string& b, std::size_t at) { return u16(b, at) | (static_cast<std::uint32_t>(u16(b, at + 2)) << 16); }
// Writes the low 16 bits, low byte first, and drops anything above them.
void setU16(std::string& b, std::size_t at, std::uint32_t v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void setU32(std::string& b, std::size_t at, std::uint32_t v)
{
    setU16(b, at, v & 0xFFFF);
    setU16(b, at + 2, v >> 16);
}
// Byte position of a field of directory entry i (H = 14 in the files we write).
std::size_t entry(int section, int field) { return 14 + 14 * static_cast<std::size_t>(section) + static_cast<std::size_t>(field); }

std::string fixtureBytes() { return lmtest::readFile(lmtest::basicFixture() + "LandmathBn.bin"); }

struct Opened {
    std::unique_ptr<lm::Catalogue> catalogue;
    std::string failure;
};

// The temporary folder object ends with this function while the catalogue is handed on, so later
// reads by the caller depend on the file that the catalogue already has open and not on its path.
Opened openBytes(const std::string& bytes)
{
    lmtest::TempDir dir;
    lmtest::writeFile(dir.path() / "LandmathBn.bin", bytes);
    lm::LibText failure;
    Opened o;
    o.catalogue = lm::Catalogue::open(dir.dir() + "LandmathBn.bin", 1, failure);
    o.failure = failure.str();
    return o;
}

class CatalogueOpen : public ::testing::Test {
protected:
    // The readers report through the library state.
    void SetUp() override { lm::attachLibrary(lmtest::basicFixture().c_str()); }
    void TearDown() override { lm::detachLibrary(); }
};

TEST_F(CatalogueOpen, FailuresGiveTheirMessages)
{
    // The damages use these header fields: directory end at 4, entry size at 8, version times 100
    // at 10, and at 12 the number of entries plus one, so writing 19 leaves 18 sections. Within an
    // entry, 0 is the section's offset, 4 its length, 8 the record length, 10 the length of a text
    // slot or of a read, and 12 the record count. A version of 906 is shown as 09.06 and 14060 as
    // 140.60.
    const struct {
        const char* name;
        std::function<void(std::string&)> damage;
        const char* message;
    } cases[] = {
        {"short header", [](std::string& b) { b.resize(10); }, "Error reading file LandmathBn.bin"},
        {"version 14.05", [](std::string& b) { setU16(b, 10, 1405); },
         "Wrong LandmathBn.bin file version\r\nLandmathBn: 14.05\r\nLANDMATH32: 14.06"},
        {"version 9.06", [](std::string& b) { setU16(b, 10, 906); },
         "Wrong LandmathBn.bin file version\r\nLandmathBn: 09.06\r\nLANDMATH32: 14.06"},
        {"version 140.6", [](std::string& b) { setU16(b, 10, 14060); },
         "Wrong LandmathBn.bin file version\r\nLandmathBn: 140.60\r\nLANDMATH32: 14.06"},
        {"directory beyond the file", [](std::string& b) { setU32(b, 4, static_cast<std::uint32_t>(b.size() + 1)); },
         "Error 1 reading file LandmathBn.bin"},
        {"18 sections", [](std::string& b) { setU16(b, 12, 19); },
         "Malformed file LandmathBn.bin: fewer than 19 sections in the directory"},
        {"no entry count", [](std::string& b) { setU16(b, 12, 0); },
         "Malformed file LandmathBn.bin: fewer than 19 sections in the directory"},
        {"entries of 13 bytes", [](std::string& b) { setU16(b, 8, 13); },
         "Malformed file LandmathBn.bin: directory entries shorter than 14 bytes"},
        {"more entries than the directory holds", [](std::string& b) { setU16(b, 12, 30); },
         "Malformed file LandmathBn.bin: directory shorter than its entries"},
        {"names outside the file", [](std::string& b) { setU32(b, entry(fmt::SystemNames, 0), static_cast<std::uint32_t>(b.size())); },
         "Malformed file LandmathBn.bin: section 2 lies outside the file"},
        {"too many reference records", [](std::string& b) { setU16(b, entry(fmt::References, 12), 60000); },
         "Malformed file LandmathBn.bin: section 8 lies outside the file"},
        {"name slot wider than half a record", [](std::string& b) { setU16(b, entry(fmt::SystemNames, 10), 121 + 120); },
         "Malformed file LandmathBn.bin: section 2: text slot wider than half a record"},
        {"area records too short", [](std::string& b) { setU16(b, entry(fmt::Areas, 8), 24); },
         "Malformed file LandmathBn.bin: section 4: records too short for their fields"},
        {"bounds read shorter than a bounds record", [](std::string& b) { setU16(b, entry(fmt::TypeBounds, 10), 200); },
         "Malformed file LandmathBn.bin: section 14: records too short for their fields"},
        {"alphanumeric list outside the file", [](std::string& b) { setU32(b, entry(fmt::AlphanumericList, 4), 1u << 30); },
         "Error 2 reading file LandmathBn.bin"},
        {"equivalent list outside the file", [](std::string& b) { setU32(b, entry(fmt::EquivalentList, 0), static_cast<std::uint32_t>(b.size() - 2)); },
         "Error 3 reading file LandmathBn.bin"},
        {"grid list outside the file", [](std::string& b) { setU32(b, entry(fmt::GridList, 0), static_cast<std::uint32_t>(b.size())); },
         "Error 4 reading file LandmathBn.bin"},
        {"noshift list outside the file", [](std::string& b) { setU32(b, entry(fmt::NoShiftList, 4), 100000); },
         "Error 5 reading file LandmathBn.bin"},
        {"list count beyond its length", [](std::string& b) { setU16(b, entry(fmt::GridList, 12), 3); },
         "Malformed file LandmathBn.bin: section 17 lies outside the file"},
    };
    for (const auto& c : cases) {
        // Each case starts from an undamaged copy, since the damage is done in place and would
        // otherwise add up.
        std::string bytes = fixtureBytes();
        c.damage(bytes);
        const Opened o = openBytes(bytes);
        EXPECT_EQ(o.catalogue, nullptr) << c.name;
        EXPECT_EQ(o.failure, c.message) << c.name;
    }
    lm::LibText failure;
    EXPECT_EQ(lm::Catalogue::open("/nonexistent/LandmathBn.bin", 1, failure), nullptr);
    EXPECT_EQ(failure, "File LandmathBn.bin not found");
    // A FIFO without a writer and a folder under the catalogue's name.
    lmtest::TempDir dir;
    // Opening a FIFO for reading normally blocks until a writer appears, so the opener must refuse
    // it without waiting. A hang is the failure this guards against.
    EXPECT_TRUE(lmtest::returnsWithoutAWriter(dir.path() / "LandmathBn.bin", [&] {
        // Cleared first, so the message checked below cannot be the one left by the previous
        // attempt.
        failure = "";
        EXPECT_EQ(lm::Catalogue::open(dir.dir() + "LandmathBn.bin", 1, failure), nullptr);
        EXPECT_EQ(failure, "File LandmathBn.bin not found");
    }));
    std::filesystem::create_directory(dir.path() / "folder");
    failure = "";
    EXPECT_EQ(lm::Catalogue::open(dir.dir() + "folder", 1, failure), nullptr);
    EXPECT_EQ(failure, "File LandmathBn.bin not found");
}

TEST_F(CatalogueOpen, CodeListsBecomeBitSets)
{
    std::string bytes = fixtureBytes();
    const Opened ok = openBytes(bytes);
    ASSERT_NE(ok.catalogue, nullptr) << ok.failure;
    EXPECT_TRUE(ok.catalogue->isAlphanumeric(9));
    EXPECT_FALSE(ok.catalogue->isAlphanumeric(8));
    EXPECT_TRUE(ok.catalogue->isGridReference(12));
    EXPECT_TRUE(ok.catalogue->hasNoShiftParameters(14));
    EXPECT_FALSE(ok.catalogue->hasNoShiftParameters(10));

    // A list value at or above the set's size is ignored; an empty list gives an empty set.
    const std::uint32_t alnum = u32(bytes, entry(fmt::AlphanumericList, 0));
    // Overwrites the first value of the list, which was 9; that is why 9 is no longer alphanumeric
    // afterwards.
    setU16(bytes, alnum, 999);
    // A count of zero leaves the list's bytes in the file but none of them may be used.
    setU16(bytes, entry(fmt::NoShiftList, 12), 0);
    const Opened patched = openBytes(bytes);
    ASSERT_NE(patched.catalogue, nullptr) << patched.failure;
    EXPECT_FALSE(patched.catalogue->isAlphanumeric(9));
    EXPECT_FALSE(patched.catalogue->isAlphanumeric(999));
    EXPECT_FALSE(patched.catalogue->hasNoShiftParameters(14));
}

TEST_F(CatalogueOpen, LargerDirectoryEntriesAreSkippedOver)
{
    // Rewrite the file with H = 20: each entry followed by six unused bytes.
    const std::string original = fixtureBytes();
    const int count = u16(original, 12) - 1;
    // The first entry starts at H, so the header takes one slot as well and the directory ends at
    // (count + 1) * H. With 19 entries that is 400 against 280 for 14-byte entries, and the data
    // moves by 120.
    const std::uint32_t h = 20, end = h + static_cast<std::uint32_t>(count) * h;
    const std::uint32_t shift = end - u32(original, 4);
    std::string bytes = original.substr(0, 14);
    setU32(bytes, 4, end);
    setU16(bytes, 8, h);
    // The gap after the 14 header bytes is filled with 0x7F, as are the tails of the entries, so a
    // reader that steps by 14 instead of H meets wrong values and not harmless zeros.
    bytes.resize(h, '\x7F');
    for (int i = 0; i < count; ++i) {
        std::string e = original.substr(entry(i, 0), 14);
        // Section offsets count from the start of the file and must move with the data.
        setU32(e, 0, u32(e, 0) + shift);
        bytes += e + std::string(6, '\x7F');
    }
    bytes += original.substr(u32(original, 4));
    const Opened o = openBytes(bytes);
    ASSERT_NE(o.catalogue, nullptr) << o.failure;
    EXPECT_EQ(o.catalogue->directory().size(), static_cast<std::size_t>(count));
    // Reading a name and a code list shows that the moved offsets reach the data, not merely that
    // the directory was accepted.
    lm::LibText name;
    EXPECT_TRUE(o.catalogue->referenceName(15, name));
    EXPECT_EQ(name, "ETRS89");
    EXPECT_TRUE(o.catalogue->isGridReference(13));
}

using CatalogueOpenDeathTest = CatalogueOpen;

// Run under a suite name ending in DeathTest, which GoogleTest schedules before the ordinary
// suites.
TEST_F(CatalogueOpenDeathTest, WrongVersionEndsTheProcess)
{
    // This style runs the test program anew for the dying statement and does not simply continue
    // from a fork, so the child does not inherit other threads' state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    lmtest::TempDir dir;
    std::string bytes = fixtureBytes();
    setU16(bytes, 10, 1405);
    lmtest::writeFile(dir.path() / "LandmathBn.bin", bytes);
    // The pattern is anchored at both ends, so the message must be all that is written to standard
    // error, and the exit must be a regular one with a nonzero status, not a signal.
    EXPECT_EXIT(lm::attachLibrary(dir.dir().c_str()),
                [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 0; },
                "^Wrong LandmathBn.bin file version\r\nLandmathBn: 14.05\r\nLANDMATH32: 14.06\n$");
}

TEST_F(CatalogueOpenDeathTest, MalformedFileEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    lmtest::TempDir dir;
    std::string bytes = fixtureBytes();
    // The field holds the count plus one, so 10 announces nine sections, fewer than the 19
    // required.
    setU16(bytes, 12, 10);
    lmtest::writeFile(dir.path() / "LandmathBn.bin", bytes);
    EXPECT_EXIT(lm::attachLibrary(dir.dir().c_str()),
                [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 0; },
                "^Malformed file LandmathBn.bin: fewer than 19 sections");
}

}  // namespace
