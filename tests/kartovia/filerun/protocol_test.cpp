// The protocol file: single points (systems entry, values line, each logged once), error lines,
// and the protocol's life across runs and program starts.

#include <gtest/gtest.h>

#include "kartovia/shell/program_flags.h"
#include "run_fixture.h"

namespace kv::filerun {
namespace {

using testing::crlfLines;
using testing::RunFixture;

// Settings string for GRUNDEINSTELLUNG; SinglePoints asserts that it selects 6 on the source side
// and 3 on the target side.
constexpr const char* kGeographicToUtm = "00080001000600100000F00040004000300040032T";

// A list without a current entry gives an empty text, so the pointer is not dereferenced when
// null.
std::string shown(const mainwin::ListModel& list) { return list.currentEntry() ? list.currentEntry()->text : ""; }

// Cuts the text before the first " (", so "A (b)" gives "A"; without one, find returns npos and
// substr keeps the whole text.
std::string zone(const mainwin::ListModel& list) {
  const std::string t = shown(list);
  return t.substr(0, t.find(" ("));
}

TEST(FileRunProtocol, SinglePoints) {
  RunFixture f;
  auto& w = f.w();
  w.GRUNDEINSTELLUNG(kGeographicToUtm, 0, true);
  ASSERT_EQ(w.ODCCOMKOORDQ.value(), 6);
  ASSERT_EQ(w.ODCCOMKOORDZ.value(), 3);
  // The decimals of the logged values: 12.5 appears as 12.500 on the source side, 500000 as
  // 500000.00 on the target side.
  w._NNKSMAXQ = 3;
  w._NNKSMAXZ = 2;
  const std::string systems = shown(w.ODCCOMKOORDQ) + "; " + shown(w.ODCCOMBEZQ) + " --> ";
  const std::string target = shown(w.ODCCOMKOORDZ) + "; " + zone(w.ODCCOMSTRZ) + "; " + shown(w.ODCCOMBEZZ);
  f.engine.SCHREIBEPROTOKOLL(-12.5, 50.25, "", 0, 500000, 5570000.125, "", 0);
  f.engine.SCHREIBEPROTOKOLL(-12.5, 50.25, "", 0, 500000, 5570000.125, "", 0);
  f.engine.SCHREIBEPROTOKOLL(9, 50, "", 0, 1, 2, "", 0);
  // Three calls leave four lines: two for the systems and one for each distinct point. Every
  // number fills 15 characters, sign and point included, and 5570000.125 is rounded to .13.
  EXPECT_EQ(crlfLines(f.protocol()),
            (std::vector<std::string>{systems, target,
                                      "-0000000012.500 00000000050.250 --> 000000500000.00 000005570000.13",
                                      "00000000009.000 00000000050.000 --> 000000000001.00 000000000002.00"}))
      << "no separator before the first line; the same point once; the same systems once";

  // Another target reference system: a separator, the systems anew, the values.
  const int reference = w.ODCCOMBEZZ.value();
  for (const auto& entry : w.ODCCOMBEZZ.entries())
    if (entry.value != reference) {
      w.ODCCOMBEZZ.setValue(entry.value);
      break;
    }
  ASSERT_NE(w.ODCCOMBEZZ.value(), reference);
  f.engine.SCHREIBEPROTOKOLL(9, 50, "", 0, 1, 3, "", 0);
  const auto lines = crlfLines(f.protocol());
  // The four earlier lines, the blank separator, two systems lines and one values line.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[6], shown(w.ODCCOMKOORDZ) + "; " + zone(w.ODCCOMSTRZ) + "; " + shown(w.ODCCOMBEZZ));
  EXPECT_EQ(lines[7], "00000000009.000 00000000050.000 --> 000000000001.00 000000000003.00");
  EXPECT_EQ(w._PDATEIP, 0) << "closed again";
}

TEST(FileRunProtocol, HeightsAndAlphanumericValues) {
  RunFixture f;
  auto& w = f.w();
  w.GRUNDEINSTELLUNG(kGeographicToUtm, 0, true);
  shell::programFlags().threeDMode = true;
  w._NNKSMAXQ = 1;
  // The target is now logged from the text argument, so the two zeros passed as its coordinates do
  // not appear.
  w._NKOORDTYPZ = 1;
  f.engine.SCHREIBEPROTOKOLL(1, 2, "", 3.25, 0, 0, "32UMV123", -4);
  // Twelve zeros and "1.0" again make 15 characters; the heights take 9 with four decimals, as in
  // -004.0000.
  const std::string zeros(12, '0');
  EXPECT_EQ(crlfLines(f.protocol()).back(), zeros + "1.0 " + zeros + "2.0 0003.2500 --> 32UMV123 -004.0000");
}

TEST(FileRunProtocol, ErrorLinesGoToATextTargetOnlyWhenAsked) {
  RunFixture f;
  auto& w = f.w();
  ASSERT_TRUE(f.engine.OEFFNENDATEIP());
  int error = 0;
  ASSERT_TRUE(f.engine.target().create(f.folder.file("t.txt"), error));
  f.engine.SCHREIBEFEHLER("one");
  w._LSCHREIBEFEHLER = true;
  f.engine.SCHREIBEFEHLER("two");
  // With the text target switched off, "three" reaches the protocol alone, although error lines
  // are still asked for.
  w._LTEXTZIEL = false;
  w._LCSVZIEL = true;
  f.engine.SCHREIBEFEHLER("three");
  // The target has to be committed before it is read, since a staged file appears under its name
  // only then.
  ASSERT_TRUE(f.engine.commitTarget(error));
  f.engine.SCHLIESSENDATEIP();
  EXPECT_EQ(f.file("t.txt"), "two\r\n");
  EXPECT_EQ(f.protocol(), "one\r\ntwo\r\nthree\r\n");
}

TEST(FileRunProtocol, RunsAppendUntilTheNextStart) {
  RunFixture f;
  f.w().GRUNDEINSTELLUNG("00080001000600100000F00080001000600100000F", 0, true);
  f.files("a.txt", "1 2\r\n", "b.txt");
  f.run();
  f.run();
  const auto lines = crlfLines(f.protocol());
  const std::string header = f.folder.file("a.txt") + " --> " + f.folder.file("b.txt");
  // Each run writes a header and a summary; the blank line between the runs makes five.
  ASSERT_EQ(lines.size(), 5u) << f.protocol();
  EXPECT_EQ(lines[0], header);
  EXPECT_EQ(lines[2], "") << "the second run after a blank line";
  EXPECT_EQ(lines[3], header);
  EXPECT_EQ(lines[1], lines[4]) << "the summaries";
  // The next program start (a new window: the protocol not yet opened): a new protocol.
  f.w()._LPROTOKOLLOFFEN = false;
  // Appending again would give eight lines, so a count of two shows that the old ones are gone.
  f.run();
  EXPECT_EQ(crlfLines(f.protocol()).size(), 2u);
}

}  // namespace
}  // namespace kv::filerun
