// Through the real liblandmath32.so: the load-time entry, the data file beside the
// library and the fatal reports of a child process.
#include "landmath32.h"
#include "lm_test.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

TEST(SharedLibrary, FreshProcessHasNoError)
{
    char* text = nullptr;
    ASSERT_EQ(geterrorcode(&text), 1);
    EXPECT_STREQ(text, "Kein Fehler");
    ASSERT_EQ(setlanguage(2), 1);
    ASSERT_EQ(geterrorcode(&text), 1);
    EXPECT_STREQ(text, "No error");
    setlanguage(1);
}

TEST(SharedLibrary, CProgramRunsBesideTheRealCatalogue)
{
    const lmtest::RunResult r = lmtest::run({LM_C_PROBE});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("error 1 Kein Fehler\nerror 1 No error\nbuffer 1 No error\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("version 1 14.06 "), std::string::npos) << r.out;
}

// A copy of the probe and the library in a folder of its own, where dladdr finds the
// library and so the data file (or its absence) beside it.
class Relocated : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::copy_file(LM_C_PROBE, dir.path() / "probe");
        // Under its SONAME, the name the probe loads.
        fs::copy_file(LM_SHARED_LIBRARY, dir.path() / LM_SHARED_LIBRARY_SONAME);
    }
    lmtest::RunResult runProbe() { return lmtest::run({(dir.path() / "probe").string()}); }
    std::string catalogue() { return lmtest::readFile(fs::path(LM_SHARED_LIBRARY).parent_path() / "LandmathBn.bin"); }
    lmtest::TempDir dir;
};

TEST_F(Relocated, MissingDataFileEndsTheProcessWithAMessageAndFailure)
{
    const lmtest::RunResult r = runProbe();
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.err, "File LandmathBn.bin not found\n");
    EXPECT_EQ(r.out, "") << "no export ran";
}

TEST_F(Relocated, WrongVersionShowsThreeLines)
{
    std::string bytes = catalogue();
    ASSERT_GT(bytes.size(), 14u);
    bytes[10] = static_cast<char>(1405 & 0xFF);
    bytes[11] = static_cast<char>(1405 >> 8);
    lmtest::writeFile(dir.path() / "LandmathBn.bin", bytes);
    const lmtest::RunResult r = runProbe();
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.err, "Wrong LandmathBn.bin file version\r\nLandmathBn: 14.05\r\nLANDMATH32: 14.06\n");
}

TEST_F(Relocated, DataFileNameIsMatchedIgnoringCase)
{
    lmtest::writeFile(dir.path() / "landmathbn.bin", catalogue());
    const lmtest::RunResult r = runProbe();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("error 1 Kein Fehler"), std::string::npos) << r.out;
}

}  // namespace
