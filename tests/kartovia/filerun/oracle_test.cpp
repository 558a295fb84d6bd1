// Whole headless runs against PROJ's cs2cs on the same source file (the cases of cs2cs_oracle.h).

#include <gtest/gtest.h>

#include "cs2cs_oracle.h"
#include "run_fixture.h"

namespace kv::filerun {
namespace {

using testing::RunFixture;

TEST(FileRunOracle, RunsAgreeWithCs2cs) {
  if (!testing::cs2csAvailable()) GTEST_SKIP() << "PROJ's cs2cs is not installed (proj-bin)";
  for (const testing::OracleCase& c : testing::oracleCases()) {
    RunFixture f;
    ASSERT_TRUE(testing::prepareOracleRun(f.w(), c));
    f.files("points.txt", testing::oracleSource(c), "out.txt");
    f.run();
    ASSERT_TRUE(f.host.errors.empty()) << c.name << ": " << f.host.errors.front();
    EXPECT_TRUE(testing::agreesWithCs2cs(c, f.folder.file("points.txt"), f.file("out.txt")));
  }
}

}  // namespace
}  // namespace kv::filerun
