/*
 * Runs a table of mask and name pairs through wildcardMatch and reports the failing pair.
 */
#include <gtest/gtest.h>

#include "platform/files/files.h"

namespace {

// The rows ask for letter case to be ignored in the extension but kept in the stem, and for "*.*"
// to match a name without a dot.
TEST(Files, WildcardMatch) {
    struct Row {
        const char* mask;
        const char* name;
        bool expected;
    } rows[] = {
        {"*.kna", "a.kna", true},    {"*.kna", "a.KNA", true},   {"*.KNA", "a.kna", true},
        {"A*.kna", "a1.kna", false}, {"*", "anything", true},    {"*.*", "noext", true},
        {"?.txt", "ab.txt", false},  {"a?c", "abc", true},       {"*.txt", "a.b.txt", true},
        {"kvx_*.lng", "kvx_eng.lng", true}, {"kvx_*.lng", "kvx_eng.lngx", false}, {"", "a", false},
        {"a*b*c", "axxbyyc", true},  {"a*b*c", "axxbyy", false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(platform::wildcardMatch(r.mask, r.name), r.expected) << r.mask << " " << r.name;
}

}  // namespace
