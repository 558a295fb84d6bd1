// Kept constants computed from fetched inputs: a reload fetches the inputs every time and
// computes only when they have changed; failures keep nothing.
#include "frame/attach.h"
#include "frame/kept.h"
#include "frame/state.h"
#include "lm_test.h"

#include <gtest/gtest.h>

namespace {

struct Inputs {
    double a = 0, b = 0;
};

struct Constants {
    double sum = 0;
    int renewed = 0;
};

class KeptFromInputs : public ::testing::Test {
protected:
    void SetUp() override { lm::attachLibrary(lmtest::basicFixture().c_str()); }
    void TearDown() override { lm::detachLibrary(); }

    // One call as a routine makes it; the fetch reads `source`.
    const Constants* get(lm::Code key)
    {
        return kept.get(
            {key, 0},
            [this](Inputs& in) {
                ++fetches;
                if (!fetchSucceeds)
                    return false;
                in = source;
                return true;
            },
            [this](const Inputs& in, Constants& c) {
                ++computations;
                if (!(in.a > 0)) {
                    lm::setLibError(12);
                    return false;
                }
                c.sum = in.a + in.b;
                return true;
            },
            [](Constants& c) { ++c.renewed; });
    }

    lm::KeptFrom<lm::CodePair, Inputs, Constants> kept;
    Inputs source{1, 2};
    bool fetchSucceeds = true;
    int fetches = 0, computations = 0;
};

TEST_F(KeptFromInputs, AReloadFetchesEveryTimeAndComputesOnlyWhatChanged)
{
    lm::LibraryState& s = lm::state();
    s.reload = true;
    struct Step {
        const char* what;
        lm::Code key;
        Inputs source;
        int fetches, computations, renewed;
        double sum;
    };
    const Step steps[] = {
        {"first call", 1, {1, 2}, 1, 1, 0, 3},
        {"same inputs", 1, {1, 2}, 2, 1, 1, 3},
        {"same inputs again", 1, {1, 2}, 3, 1, 2, 3},
        {"one input changed", 1, {1, 5}, 4, 2, 0, 6},
        {"zero", 1, {1, 0.0}, 5, 3, 0, 1},
        {"-0: another bit pattern", 1, {1, -0.0}, 6, 4, 0, 1},
        {"another key, same inputs", 2, {1, -0.0}, 7, 5, 0, 1},
        {"back to the first key", 1, {1, -0.0}, 8, 6, 0, 1},
    };
    for (const Step& st : steps) {
        source = st.source;
        const Constants* c = get(st.key);
        ASSERT_NE(c, nullptr) << st.what;
        EXPECT_EQ(fetches, st.fetches) << st.what;
        EXPECT_EQ(computations, st.computations) << st.what;
        EXPECT_EQ(c->renewed, st.renewed) << st.what;
        EXPECT_EQ(c->sum, st.sum) << st.what;
    }

    // Without a reload and in the same generation the kept constants are used unfetched.
    s.reload = false;
    const int before = fetches;
    ASSERT_NE(get(1), nullptr);
    EXPECT_EQ(fetches, before);
    // A new generation fetches again (and finds the same inputs).
    lm::bumpGeneration();
    ASSERT_NE(get(1), nullptr);
    EXPECT_EQ(fetches, before + 1);
    EXPECT_EQ(computations, 6);
}

TEST_F(KeptFromInputs, FailuresKeepNothing)
{
    lm::state().reload = true;
    ASSERT_NE(get(1), nullptr);

    // A failed fetch gives nothing, and the next call fetches again.
    fetchSucceeds = false;
    EXPECT_EQ(get(1), nullptr);
    fetchSucceeds = true;
    lm::state().reload = false;
    const Constants* c = get(1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(fetches, 3);
    EXPECT_EQ(computations, 1) << "the inputs were those of the kept constants";

    // A failed computation gives nothing and is not taken for the constants of its
    // inputs: the same inputs compute again.
    lm::state().reload = true;
    source = {-1, 2};
    EXPECT_EQ(get(1), nullptr);
    EXPECT_EQ(lm::state().error.code, 12);
    EXPECT_EQ(get(1), nullptr);
    EXPECT_EQ(computations, 3);
    source = {1, 2};
    c = get(1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(computations, 4) << "the constants were dropped with the failure";
    EXPECT_EQ(c->sum, 3);
}

}  // namespace
