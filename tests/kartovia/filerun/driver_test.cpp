// The file run's driver with a scripted reader: reader codes and the counters, the protocol lines,
// the summary and its window, the beep, the display, the KML and geometry calls, the abort, and
// the opening failures.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kartovia/shell/program_flags.h"
#include "run_fixture.h"

namespace kv::filerun {
namespace {

using testing::crlfLines;
using testing::RunFixture;
using testing::ScriptedRecord;

// Runs the file run from start to finish in a temporary folder and checks what it leaves behind:
// the target, the protocol, the summary and the recorded host, geometry and beep calls. Most tests
// queue records in a ScriptedRun, whose reader hands them out one per pass; the others set up a
// RunFixture directly. Format flags, coordinate settings and dialog answers must be in place
// before run(). The before hooks of the records act during the run, which is how a test injects an
// abort or a timer tick at a chosen pass. Expected messages are built from the numbered texts
// rather than written out.
constexpr const char* kGeographic = "00080001000600100000F00080001000600100000F";

// Two coordinates with a third value of 0, under the code that marks a record as read.
ScriptedRecord point(double x, double y) { return {kRecordRead, {x, y, 0, {}}, {}, nullptr}; }
// Carries no coordinates, so a pass that transforms on such a code works with the values of the
// point before it. The copied text is what codes 4, 6 and 7 put into the target.
ScriptedRecord code(int c, std::string copied = {}) { return {c, {}, std::move(copied), nullptr}; }

struct ScriptedRun {
  RunFixture f;
  const shell::NumberedTexts& texts() { return f.w()._ASPRACHTEXTE; }
  std::string t(int n) { return texts().text(n); }
  // The source needs some content although the script replaces its lines, because an empty source
  // is refused at opening. Source and target are set up as text here; a test with another target
  // format changes the flags itself before run().
  explicit ScriptedRun(std::deque<ScriptedRecord> script, const std::string& target = "target.txt") {
    f.w().GRUNDEINSTELLUNG(kGeographic, 0, true);
    f.files("source.txt", "scripted\r\n", target);
    f.engine.scripted = true;
    f.engine.script = std::move(script);
  }
};

TEST(FileRunDriver, ReaderCodesAndCounters) {
  ScriptedRun r({point(9, 50), code(1), code(3), code(4, "copy 4"), code(5), code(6, "copy 6"), code(7, "copy 7"), code(8),
         point(10, 51), code(9), point(11, 52)});
  // Error lines go to the protocol in either case; this flag puts them into the target as well.
  r.f.w()._LSCHREIBEFEHLER = true;
  r.f.run();
  // Passes 1 to 11, then the end of the source: line and record counters as the reader saw them.
  std::vector<std::pair<int, int>> counters;
  // The reader sees the number the next record would get, hence the + 1. Passes 2 to 9 all see 2,
  // because nothing is transformed between pass 1 and pass 9; pass 12 sees 5 after four records.
  int records = 0;
  for (int pass = 1; pass <= 12; ++pass) {
    counters.emplace_back(pass, records + 1);
    // Records transformed: passes 1, 9, 10 (a code outside 0 to 8 counts as 0; its values are
    // the last ones read), 11.
    if (pass == 1 || pass == 9 || pass == 10 || pass == 11) ++records;
  }
  EXPECT_EQ(r.f.engine.counters, counters);
  // Four records come from passes 1, 9, 10 and 11, two errors from passes 2 and 6. The error part
  // is present because the count is not zero; a run without errors reports the records alone.
  const std::string summary = "4 " + r.t(9) + ", 2 " + r.t(7);
  ASSERT_EQ(r.f.host.errors.size(), 1u);
  EXPECT_EQ(r.f.host.errors.back(), summary);
  EXPECT_EQ(r.f.host.errorSounds.back(), 1234);
  EXPECT_TRUE(r.f.host.successes.empty());
  EXPECT_EQ(r.f.main.beeps, std::vector<int>{16});
  const auto target = crlfLines(r.f.file("target.txt"));
  // Four coordinate lines, two error lines and three copied texts make nine. The check is an
  // ASSERT because the lines are indexed below.
  ASSERT_EQ(target.size(), 9u) << r.f.file("target.txt");
  EXPECT_EQ(target[1], "scripted error 2") << "error lines into the text target";
  EXPECT_EQ(target[2], "copy 4");
  // Code 6 does both: the error line comes first, then the copied text.
  EXPECT_EQ(target[3], "scripted error 6");
  EXPECT_EQ(target[4], "copy 6");
  EXPECT_EQ(target[5], "copy 7");
  const auto protocol = crlfLines(r.f.protocol());
  EXPECT_EQ(protocol, (std::vector<std::string>{r.f.folder.file("source.txt") + " --> " + r.f.folder.file("target.txt"),
                                                "scripted error 2", "scripted error 6", summary}));
}

TEST(FileRunDriver, ARunWithoutErrors) {
  ScriptedRun r({point(9, 50), point(10, 51)});
  r.f.run();
  EXPECT_TRUE(r.f.host.errors.empty());
  EXPECT_EQ(r.f.host.successes, std::vector<std::string>{"2 " + r.t(9)});
  EXPECT_EQ(r.f.main.beeps, std::vector<int>{0});
  // The order is part of the contract: pointer, timer and controls are switched in turn and given
  // back in reverse, so the controls return before the wait pointer goes.
  EXPECT_EQ(r.f.host.calls, (std::vector<std::string>{"wait(1)", "timer(500)", "CONTROLZUGRIFF(0)",
                                                      "CONTROLZUGRIFF(1)", "timer()", "wait(0)"}));
  EXPECT_FALSE(shell::programFlags().fileRunBusy);
  // The file fields go back to 0 once the run is over, as they do after a failed opening.
  EXPECT_EQ(r.f.w()._PDATEIQ, 0);
  EXPECT_EQ(r.f.w()._PDATEIZ, 0);
  EXPECT_EQ(r.f.w()._PDATEIP, 0);
  EXPECT_EQ(crlfLines(r.f.file("target.txt")).size(), 2u);
}

TEST(FileRunDriver, EveryLineFilteredIsNoError) {
  // Code 5 counts neither as a record nor as an error. The outcome depends on the error count, so
  // zero records with zero errors still reach the success window.
  ScriptedRun r({code(5), code(5)});
  r.f.run();
  EXPECT_EQ(r.f.host.successes, std::vector<std::string>{"0 " + r.t(9)});
  EXPECT_EQ(r.f.main.beeps, std::vector<int>{0});
}

TEST(FileRunDriver, NoRecordTransformed) {
  // Points far from the target's zone, which is given without its prefix.
  ScriptedRun r({point(179, 50), point(178, 51)});
  // Replaces the settings made by the ScriptedRun constructor, so it has to come before run().
  r.f.w().GRUNDEINSTELLUNG("00080001000600100000F00080001000300100032T", 0, true);
  r.f.run();
  // A point that is read but cannot be transformed counts as an error and not as a record: 0
  // records, 2 errors.
  EXPECT_EQ(r.f.host.errors, std::vector<std::string>{"0 " + r.t(9) + ", 2 " + r.t(7)});
  const auto protocol = crlfLines(r.f.protocol());
  ASSERT_EQ(protocol.size(), 4u);
  // rfind with position 0 tests for a prefix. The wording after it belongs to the library, so the
  // next check merely demands that there is some.
  EXPECT_EQ(protocol[1].rfind(r.t(5) + " 1: ", 0), 0u) << "the library's error with the line number: " << protocol[1];
  EXPECT_GT(protocol[1].size(), (r.t(5) + " 1: ").size());
  EXPECT_EQ(protocol[2].rfind(r.t(5) + " 2: ", 0), 0u);
  EXPECT_EQ(r.f.main.beeps, std::vector<int>{16});
}

TEST(FileRunDriver, AbortAtAPass) {
  std::deque<ScriptedRecord> script;
  for (int i = 0; i < 6; ++i) script.push_back(point(9, 50 + i * 0.01));
  ScriptedRun r(std::move(script));
  auto& w = r.f.w();
  r.f.engine.script[2].before = [&w] { w._NLAUFSTATUS = 2; };
  r.f.w()._LSCHREIBEFEHLER = true;
  r.f.run();
  const std::string abortLine = r.t(5) + " 4: " + r.t(6);
  const auto target = crlfLines(r.f.file("target.txt"));
  ASSERT_EQ(target.size(), 4u);
  EXPECT_EQ(target.back(), abortLine) << "the abort line is the target's last line";
  const auto protocol = crlfLines(r.f.protocol());
  ASSERT_EQ(protocol.size(), 3u);
  EXPECT_EQ(protocol[1], abortLine);
  // The abort itself counts as an error, so three finished records give "3 records, 1 error" and
  // the error beep.
  EXPECT_EQ(protocol[2], "3 " + r.t(9) + ", 1 " + r.t(7));
  // Six records were queued and three consumed.
  EXPECT_EQ(r.f.engine.script.size(), 3u) << "no further record is read";
  EXPECT_EQ(r.f.main.beeps, std::vector<int>{16});
}

TEST(FileRunDriver, TheDisplayFollowsTheTicks) {
  ScriptedRun r({point(9, 50), point(9.5, 50.5), point(10, 51)});
  auto& w = r.f.w();
  w.ODCTEXT6.setText("notation");
  std::vector<std::string> status;
  // Runs before the second record is read, so it captures what the first record left on the
  // display without any tick.
  r.f.engine.script[1].before = [&] { status.push_back(w.ODCTEXT6.text()); };
  // A tick before the third record.
  r.f.engine.script[2].before = [&] { w._LTIMERTICK = true; };
  r.f.run();
  ASSERT_EQ(status.size(), 1u);
  EXPECT_EQ(status[0], r.t(5) + ": 1\n" + r.t(7) + ": 0") << "the first record refreshes the display";
  EXPECT_EQ(w.ODCTEXT6.text(), "notation") << "the status text comes back";
  EXPECT_FALSE(w.ODCKOORDQX.text().empty()) << "the last values are shown";
  // The run clears the flag when it takes the tick; left set, it would force another refresh.
  EXPECT_FALSE(w._LTIMERTICK);
}

TEST(FileRunDriver, AFailingReadEndsTheRunAndKeepsTheTarget) {
  RunFixture f;
  f.w().GRUNDEINSTELLUNG(kGeographic, 0, true);
  std::string source;
  for (int i = 0; i < 8000; ++i) source += "9.5 50.5 line " + std::to_string(i) + "\r\n";
  f.files("source.txt", source, "target.txt");
  testing::writeFile(f.folder.path() / "target.txt", "old\r\n");
  // From line 5000 on, reads of the source fail.
  f.engine.beforeRead = [&f](int line) {
    if (line != 5000) return;
    // dup2 puts a directory behind the descriptor the run already holds, so its next read fails
    // with "Is a directory". Closing the spare descriptor leaves the replaced one open.
    const int directory = ::open(f.folder.dir().c_str(), O_RDONLY | O_DIRECTORY);
    ::dup2(directory, f.w()._PDATEIQ);
    ::close(directory);
  };
  f.run();
  const auto protocol = crlfLines(f.protocol());
  ASSERT_GE(protocol.size(), 3u);
  // The summary is the last protocol line, the read error the one before it.
  const std::string& errorLine = protocol[protocol.size() - 2];
  EXPECT_NE(errorLine.find(": Is a directory"), std::string::npos) << errorLine;
  const int lines = static_cast<int>(crlfLines(f.file("target.txt")).size());
  EXPECT_GT(lines, 1000) << "the records read before stay in the target";
  EXPECT_LT(lines, 8000);
  // Lines already buffered are still processed after the switch, so the failing line is not
  // exactly 5000. It is derived from the target instead: with n lines written, the error must name
  // line n + 1.
  EXPECT_EQ(errorLine.rfind(f.w()._ASPRACHTEXTE.text(5) + " " + std::to_string(lines + 1) + ": ", 0), 0u);
  EXPECT_EQ(f.host.errors.size(), 1u) << "the summary in the error window";
}

TEST(FileRunDriver, TheKmlQuestion) {
  for (const int reply : {platform::ui::IDYES, platform::ui::IDNO, platform::ui::IDCANCEL}) {
    ScriptedRun r({point(9, 50)}, "target.kml");
    testing::writeFile(r.f.folder.path() / "target.kml", "old");
    auto& w = r.f.w();
    w._LTEXTZIEL = false;
    w._LKMLZIEL = true;
    // These settings start the target side at 3 in ODCCOMKOORDZ, which brings up the question. Yes
    // changes it to 6; No runs on with 3; Cancel ends the run before the first read.
    w.GRUNDEINSTELLUNG("00080001000600100000F00040004000300040032T", 0, true);
    r.f.dialogs.answerMessageBox(reply);
    r.f.run();
    ASSERT_EQ(r.f.dialogs.messageBoxes().size(), 1u);
    const auto& box = r.f.dialogs.messageBoxes()[0];
    EXPECT_EQ(box.caption, "KARTOVIA");
    EXPECT_EQ(box.text, r.t(71));
    EXPECT_EQ(box.type, platform::ui::MB_YESNOCANCEL | platform::ui::MB_ICONQUESTION);
    if (reply == platform::ui::IDYES) {
      EXPECT_EQ(w.ODCCOMKOORDZ.value(), 6);
      EXPECT_EQ(w.ODCCOMBEZZ.value(), 10);
    } else {
      EXPECT_EQ(w.ODCCOMKOORDZ.value(), 3);
    }
    if (reply == platform::ui::IDCANCEL) {
      // Cancel is reported with the same text as an abort, but alone, without line number or
      // counts.
      EXPECT_EQ(r.f.host.errors, std::vector<std::string>{r.t(6)});
      EXPECT_EQ(crlfLines(r.f.protocol()).back(), r.t(6));
      EXPECT_EQ(r.f.file("target.kml"), "old") << "the old target stays";
      EXPECT_EQ(r.f.engine.script.size(), 1u) << "no record is read";
      EXPECT_EQ(r.f.main.beeps, std::vector<int>{16});
    } else {
      // -1 comes before the first record and -2 after the last; a positive argument is the
      // record's number.
      EXPECT_EQ(r.f.geometry.calls,
                (std::vector<std::string>{"SCHREIBEKOORDKML(-1)", "SCHREIBEKOORDKML(1)", "SCHREIBEKOORDKML(-2)"}));
    }
    EXPECT_EQ(r.f.folder.names(), (std::vector<std::string>{"protokol.dat", "source.txt", "target.kml"}));
  }
}

TEST(FileRunDriver, TheKmlQuestionTakesYesInABatch) {
  ScriptedRun r({point(9, 50)}, "target.kml");
  auto& w = r.f.w();
  w._LTEXTZIEL = false;
  w._LKMLZIEL = true;
  w.GRUNDEINSTELLUNG("00080001000600100000F00040004000300040032T", 0, true);
  shell::programFlags().batchActive = true;
  r.f.run();
  // The flag is shared by the whole program, so it is reset before the checks or later tests would
  // run as if in a batch.
  shell::programFlags().batchActive = false;
  EXPECT_TRUE(r.f.dialogs.messageBoxes().empty()) << "no box waits while a batch runs";
  EXPECT_EQ(w.ODCCOMKOORDZ.value(), 6) << "the target side switched, as after a Yes";
  EXPECT_EQ(w.ODCCOMBEZZ.value(), 10);
  EXPECT_EQ(r.f.geometry.calls,
            (std::vector<std::string>{"SCHREIBEKOORDKML(-1)", "SCHREIBEKOORDKML(1)", "SCHREIBEKOORDKML(-2)"}));
}

TEST(FileRunDriver, KmlHeaderAndFooter) {
  // No record: the header before the footer; an abort: the footer all the same.
  {
    // Code 5 yields no record, so nothing but the end of the run can trigger the header.
    ScriptedRun r({code(5)}, "target.kml");
    r.f.w()._LTEXTZIEL = false;
    r.f.w()._LKMLZIEL = true;
    r.f.run();
    EXPECT_EQ(r.f.file("target.kml"), "<kml>\r\n</kml>\r\n");
  }
  {
    ScriptedRun r({point(9, 50), point(9, 51), point(9, 52)}, "target.kml");
    auto& w = r.f.w();
    w._LTEXTZIEL = false;
    w._LKMLZIEL = true;
    w._NPUNKTBEZPOS = 1;
    r.f.engine.script[0].before = [&w] { w._CPUNKTNAME = "P1"; };
    // Set while the second record is fetched: that one is still written, the third is not, giving
    // header, two points and footer.
    r.f.engine.script[1].before = [&w] { w._NLAUFSTATUS = 2; };
    r.f.run();
    const auto lines = crlfLines(r.f.file("target.kml"));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "<kml>");
    EXPECT_EQ(lines[1].rfind("<point name=\"P1\">", 0), 0u);
    EXPECT_EQ(lines.back(), "</kml>") << "an aborted KML run is closed too";
  }
}

TEST(FileRunDriver, AGeometryRun) {
  for (const bool abort : {false, true}) {
    RunFixture f;
    auto& w = f.w();
    w.GRUNDEINSTELLUNG(kGeographic, 0, true);
    w._LTEXTQUELL = false;
    w._LSHAPEQUELL = true;
    w._LTEXTZIEL = false;
    w._LSHAPEZIEL = true;
    f.files("in.shp", "shape", "out.shp");
    testing::writeFile(f.folder.path() / "out.shp", "old");
    f.geometry.sourcePoints = {{9, 50, 0, {}}, {10, 51, 0, {}}};
    // The abort arrives while the source is being converted, before the loop. The loop then stops
    // at its first pass, which is why the protocol names record 1.
    if (abort) f.geometry.duringConversion = [&w] { w._NLAUFSTATUS = 2; };
    f.run();
    std::vector<std::string> calls{"OEFFNENDATEIT", "TRANSSHAPE2TEMP"};
    if (!abort) {
      // Records go to an intermediate file first, and the shapefile is built from it in one step
      // at the end. Skipping that step after an abort keeps the old target intact, while the
      // closing call is made on both paths.
      calls.insert(calls.end(), {"SCHREIBEKOORDTEMP(1)", "SCHREIBEKOORDTEMP(2)", "TRANSTEMP2SHAPE"});
    }
    calls.push_back("SCHLIESSENDATEIT");
    EXPECT_EQ(f.geometry.calls, calls);
    if (abort) {
      EXPECT_EQ(f.file("out.shp"), "old") << "the target is not built after an abort";
      EXPECT_EQ(f.folder.names(), (std::vector<std::string>{"in.shp", "out.shp", "protokol.dat"}));
      EXPECT_EQ(crlfLines(f.protocol())[1], w._ASPRACHTEXTE.text(42) + " 1: " + w._ASPRACHTEXTE.text(6))
          << "a shapefile source counts records";
    } else {
      EXPECT_EQ(crlfLines(f.file("out.shp")).size(), 2u);
      EXPECT_EQ(f.file("out.shx"), "index") << "the files of the shapefile appear together";
      EXPECT_EQ(f.host.successes, std::vector<std::string>{"2 " + w._ASPRACHTEXTE.text(9)});
    }
    EXPECT_FALSE(w._LGEOMETRIELAUF);
  }
}

TEST(FileRunDriver, AFailedConversionOfTheSource) {
  RunFixture f;
  auto& w = f.w();
  w._LTEXTQUELL = false;
  w._LGENERQUELL = true;
  w.ODCTEXT6.setText("notation");
  f.files("in.gen", "gen", "out.txt");
  f.geometry.sourceResult = false;
  // The script stays empty; the scripted reader is there for its counters, which would show a pass
  // if the loop were entered.
  f.engine.scripted = true;
  f.run();
  EXPECT_TRUE(f.engine.counters.empty()) << "the loop is not entered";
  EXPECT_TRUE(f.host.errors.empty() && f.host.successes.empty()) << "no summary";
  // Unlike a failed opening, this failure comes after the run has begun, so it beeps and the wait
  // pointer has to be taken back.
  EXPECT_EQ(f.main.beeps, std::vector<int>{16});
  EXPECT_EQ(f.host.calls.back(), "wait(0)");
  EXPECT_EQ(f.folder.names(), (std::vector<std::string>{"in.gen", "protokol.dat"})) << "no target";
}

TEST(FileRunDriver, OpeningFailures) {
  const struct {
    const char* what;
    std::function<void(RunFixture&)> setup;
    // A function rather than a string, since paths and texts exist only once the fixture of the
    // case has been built.
    std::function<std::string(RunFixture&)> message;
  } cases[] = {
      {"alphanumeric coordinates on a shapefile",
       [](RunFixture& f) {
         f.w()._LTEXTZIEL = false;
         f.w()._LSHAPEZIEL = true;
         f.w()._NKOORDTYPZ = 1;
         f.files("in.txt", "1 2", "out.shp");
       },
       [](RunFixture& f) { return f.w()._ASPRACHTEXTE.text(46); }},
      {"a missing source",
       [](RunFixture& f) {
         f.files("in.txt", "1 2", "out.txt");
         // files() writes the source and names it to the run; removing it afterwards leaves a
         // valid name with nothing behind it.
         std::filesystem::remove(f.folder.path() / "in.txt");
       },
       [](RunFixture& f) { return f.folder.file("in.txt") + ": " + f.w()._ASPRACHTEXTE.text(27); }},
      {"an empty source", [](RunFixture& f) { f.files("in.txt", "", "out.txt"); },
       [](RunFixture& f) { return f.folder.file("in.txt") + ": " + f.w()._ASPRACHTEXTE.text(28); }},
      {"a source that is a pipe",
       [](RunFixture& f) {
         f.files("in.txt", "1 2", "out.txt");
         // A pipe exists but is no regular file. Opening it for reading normally blocks until a
         // writer appears, so it must be refused with the same text as a missing source, not
         // waited on.
         std::filesystem::remove(f.folder.path() / "in.txt");
         ::mkfifo(f.folder.file("in.txt").c_str(), 0600);
       },
       [](RunFixture& f) { return f.folder.file("in.txt") + ": " + f.w()._ASPRACHTEXTE.text(27); }},
      {"a shapefile source without .shp",
       [](RunFixture& f) {
         f.w()._LTEXTQUELL = false;
         f.w()._LSHAPEQUELL = true;
         f.files("in.txt", "1 2", "out.txt");
       },
       [](RunFixture& f) { return f.folder.file("in.txt") + ": " + f.w()._ASPRACHTEXTE.text(13); }},
      {"a KML target without .kml",
       [](RunFixture& f) {
         f.w()._LTEXTZIEL = false;
         f.w()._LKMLZIEL = true;
         f.files("in.txt", "1 2", "out.txt");
       },
       [](RunFixture& f) { return f.folder.file("out.txt") + ": " + f.w()._ASPRACHTEXTE.text(14); }},
      {"an intermediate point file that cannot be created",
       [](RunFixture& f) {
         f.w()._LTEXTZIEL = false;
         f.w()._LGENERZIEL = true;
         // The message names the intermediate file, not the target the user chose.
         f.geometry.openResult = false;
         f.files("in.txt", "1 2", "out.gen");
       },
       [](RunFixture& f) { return f.geometry.temporaryFileName() + ": " + f.w()._ASPRACHTEXTE.text(27); }},
  };
  for (const auto& c : cases) {
    RunFixture f;
    // Something in the protocol already: the failure follows a blank line.
    f.w()._LPROTOKOLLOFFEN = true;
    testing::writeFile(f.folder.path() / "protokol.dat", "before\r\n");
    c.setup(f);
    // Taken after the setup, which itself creates and removes files, so that the comparison covers
    // the run alone.
    const auto before = f.folder.names();
    f.w().ODCTEXT6.setText("notation");
    f.run();
    const std::string message = c.message(f);
    EXPECT_EQ(f.host.errors, std::vector<std::string>{message}) << c.what;
    // The old content stays and the message is appended after a blank line, without the "source
    // --> target" heading of a run that got started.
    EXPECT_EQ(f.protocol(), "before\r\n\r\n" + message + "\r\n") << c.what;
    EXPECT_TRUE(f.host.calls.empty()) << c.what << ": controls, pointer and timer untouched";
    EXPECT_TRUE(f.main.beeps.empty()) << c.what;
    EXPECT_EQ(f.w()._PDATEIQ, 0) << c.what;
    EXPECT_EQ(f.w()._PDATEIZ, 0) << c.what;
    EXPECT_EQ(f.w()._PDATEIP, 0) << c.what;
    EXPECT_EQ(f.folder.names(), before) << c.what << ": nothing is left behind";
    EXPECT_FALSE(f.w()._LGEOMETRIELAUF);
  }
}

}  // namespace
}  // namespace kv::filerun
