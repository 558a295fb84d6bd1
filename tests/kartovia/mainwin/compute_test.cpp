// The compute command and the single point: typed points against PROJ's cct and GeographicLib's
// GeoConvert (factors and constants applied around the oracle), the library's refusal, the
// protocol seam, and the file-mode road with its question, the settings window and the run state.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "kartovia/shell/tool_window_factory.h"
#include "lm_test.h"
#include "main_window_fixture.h"
#include "platform/runtime/numbers.h"
#include "platform/ui/userDialogs.h"
#include "proj_oracle.h"

namespace kv::mainwin {
namespace {

using testing::MainWindowFixture;

// Results are compared as numbers, so the way a field formats its text does not matter to the
// tolerance checks.
double valueOf(const EditModel& edit) { return platform::Val(edit.text()); }

// Gauss-Krueger zone 3 on reference 1 to UTM on reference 10.
const std::string kGaussKruegerToUtm =
    "+proj=pipeline +step +inv +proj=tmerc +lon_0=9 +x_0=3500000 +ellps=bessel +step +proj=cart +ellps=bessel "
    "+step +proj=helmert +x=582 +y=105 +z=414 +rx=-1.04 +ry=-0.35 +rz=3.08 +s=8.3 "
    "+convention=coordinate_frame +step +inv +proj=cart +ellps=WGS84 +step +proj=utm +zone=32 +ellps=WGS84";

// Selections of the pairs the oracles compare.
const std::string kGridSelection = "00040041000601620000F00040041000601630000F";
// The two halves differ only in one group, 0006 against 0051; the second is the value the test
// then expects in ODCCOMKOORDZ.
const std::string kMgrsSelection = "00080001000600100000F00080001005100100000F";

// The defaults change nothing: factors of 1, constants of 0 and both switches off. The switches
// are separate from the values, so a row can give values that must have no effect.
struct Adjust {
  double fx = 1.0, fy = 1.0, cx = 0.0, cy = 0.0;
  bool factors = false, constants = false;
};

// Fills the source or the target side of the window. The values go in as text, and they are
// written even when their switch is off, which the row with the ignored texts relies on.
void setAdjust(DTAKOORDTRANS& w, bool source, const Adjust& a) {
  char text[4][32];
  std::snprintf(text[0], sizeof text[0], "%.10g", a.fx);
  std::snprintf(text[1], sizeof text[1], "%.10g", a.fy);
  std::snprintf(text[2], sizeof text[2], "%.10g", a.cx);
  std::snprintf(text[3], sizeof text[3], "%.10g", a.cy);
  (source ? w._LMULTIQUELL : w._LMULTIZIEL) = a.factors;
  (source ? w._CXMULTIQ : w._CXMULTIZ) = text[0];
  (source ? w._CYMULTIQ : w._CYMULTIZ) = text[1];
  (source ? w._LKONSTQUELL : w._LKONSTZIEL) = a.constants;
  (source ? w._CXKONSTQ : w._CXKONSTZ) = text[2];
  (source ? w._CYKONSTQ : w._CYKONSTZ) = text[3];
}

// One setup for the single point, run with both test points. The zone and its prefix go into the
// selection string, the adjustments into the window's fields.
struct Row {
  const char* name;
  bool threeD;
  int targetZone;          // 0: automatic, the zone number as prefix of the easting
  bool targetWithoutZone;  // the given zone without its prefix
  Adjust source, target;
};

// PROJ knows nothing of the window's factors, constants and zone prefixes. The test therefore
// adjusts the typed point itself, lets PROJ do the bare transformation and adjusts the result, in
// the same order as the window has to.
TEST(MainWindowCompute, SinglePointAgreesWithProj) {
  std::string why;
  if (!lmtest::ProjOracle::available(&why)) GTEST_SKIP() << why;
  const Row rows[] = {
      {"2D, automatic zone", false, 0, false, {}, {}},
      {"3D, automatic zone", true, 0, false, {}, {}},
      {"2D, zone 32 given without prefix", false, 32, true, {}, {}},
      {"3D, zone 32 given without prefix", true, 32, true, {}, {}},
      {"3D, source factors and constants", true, 0, false, {1.0001, 0.9999, -12.5, 40.25, true, true}, {}},
      {"2D, target factors and constants", false, 0, false, {}, {0.9996, 1.0004, 500.0, -1000.0, true, true}},
      {"3D, both sides, no prefix", true, 32, true, {1.00002, 1.0, 3.0, 0.0, true, true},
       {1.0, 0.99995, -7.5, 12.0, true, true}},
      {"switches off: the texts are ignored", false, 0, false, {2.0, 2.0, 99.0, 99.0, false, false},
       {2.0, 2.0, 99.0, 99.0, false, false}},
  };
  const std::array<lmtest::Triple, 2> points{{{3512345.678, 5540000.123, 215.5}, {3456789.012, 5801234.5, -12.25}}};
  // The leading 3 of the source easting is the zone number. It is taken off before a factor is
  // applied, since otherwise the zone would be scaled as well.
  constexpr double kPrefix = 3000000.0;
  for (const Row& r : rows) {
    for (const auto& p : points) {
      SCOPED_TRACE(std::string(r.name) + " at " + std::to_string(p[0]));
      // A new window for each point starts with empty call lists, so the counts at the end concern
      // this one computation.
      MainWindowFixture f;
      DTAKOORDTRANS& w = f.w();
      char target[48];
      // For zone 32 without prefix the target half becomes 00080001000300100032T. As the checks
      // below show, 0003 arrives as the coordinate system, 0010 as the reference, 0032 as the zone
      // and T as the tick for leaving out the prefix.
      std::snprintf(target, sizeof target, "00080001000300100%03d%c", r.targetZone, r.targetWithoutZone ? 'T' : 'F');
      w.GRUNDEINSTELLUNG(std::string("00040004000200010003F") + target, 0, true);
      // These checks make sure the selection was taken over. A wrong selection would otherwise
      // show up only as a puzzling difference from PROJ.
      ASSERT_EQ(w.ODCCOMKOORDQ.value(), 2);
      ASSERT_EQ(w.ODCCOMBEZQ.value(), 1);
      ASSERT_EQ(w.ODCCOMSTRQ.value(), 3);
      ASSERT_EQ(w.ODCCOMKOORDZ.value(), 3);
      ASSERT_EQ(w.ODCCOMBEZZ.value(), 10);
      ASSERT_EQ(w.ODCCOMSTRZ.value(), r.targetZone);
      ASSERT_EQ(w.ODCOHNESTRZ.checked(), r.targetWithoutZone);
      w.PROSET3DMODUS(r.threeD, true);
      setAdjust(w, true, r.source);
      setAdjust(w, false, r.target);
      char text[3][32];
      // The points have no more than three decimals and the heights no more than two, so nothing
      // is lost between the typed text and the number given to PROJ.
      std::snprintf(text[0], sizeof text[0], "%.3f", p[0]);
      std::snprintf(text[1], sizeof text[1], "%.3f", p[1]);
      std::snprintf(text[2], sizeof text[2], "%.2f", p[2]);
      w.ODCKOORDQX.setText(text[0]);
      w.ODCKOORDQY.setText(text[1]);
      w.ODCELLHGTQ.setText(text[2]);
      // Pressed as a button and not called as BERECHNEN, because only the button's way writes the
      // protocol entry expected at the end.
      w.BUTBERECHNEN();
      ASSERT_FALSE(f.errorWindow().visible()) << f.errorWindow().GETFEHLER();

      // The source adjusted before the oracle, the target after it.
      double x = p[0], y = p[1];
      if (r.source.factors) {
        // With a factor of 1.0001, 3512345.678 becomes 3000000 + 512345.678 * 1.0001 =
        // 3512396.913. The constant of -12.5 comes after that and gives 3512384.413.
        x = kPrefix + (x - kPrefix) * r.source.fx;
        y *= r.source.fy;
      }
      if (r.source.constants) {
        x += r.source.cx;
        y += r.source.cy;
      }
      // A 2D computation has no height to offer, so PROJ gets 0 whatever was typed into the height
      // field.
      const double h = r.threeD ? p[2] : 0.0;
      const auto out = lmtest::ProjOracle::run(kGaussKruegerToUtm, {{x, y, h}});
      ASSERT_TRUE(out);
      double e = (*out)[0][0], n = (*out)[0][1];
      // The prefix is 32 million with automatic zone too, since both points lie in zone 32.
      const double prefix = r.targetWithoutZone ? 0.0 : 32000000.0;
      if (r.target.factors) {
        e *= r.target.fx;
        n *= r.target.fy;
      }
      // The prefix is added between the factors and the constants. A bare easting of 512000 with
      // factor 0.9996 and constant 500 becomes 511795.2, then 32511795.2 and finally 32512295.2.
      e += prefix;
      if (r.target.constants) {
        e += r.target.cx;
        n += r.target.cy;
      }
      // The tolerance is one millimetre, the last decimal of the typed coordinates.
      EXPECT_NEAR(valueOf(w.ODCKOORDZX), e, 0.001);
      EXPECT_NEAR(valueOf(w.ODCKOORDZY), n, 0.001);
      if (r.threeD)
        EXPECT_NEAR(valueOf(w.ODCELLHGTZ), (*out)[0][2], 0.001);
      else
        EXPECT_EQ(w.ODCELLHGTZ.text(), "") << "2D: the height field is not written";
      // The source fields show the point as typed, not adjusted.
      EXPECT_NEAR(valueOf(w.ODCKOORDQX), p[0], 1e-9);
      EXPECT_NEAR(valueOf(w.ODCKOORDQY), p[1], 1e-9);
      // Both function names are asked for, so a call to the wrong one, or to both, would be
      // noticed.
      const auto transforms = f.library.callsOf({"coordtransex", "coordtrans3dex"});
      ASSERT_EQ(transforms.size(), 1u);
      // Each recorded call begins with the function name and an opening bracket; the text before
      // the bracket is the name alone.
      EXPECT_EQ(transforms[0].substr(0, transforms[0].find('(')), r.threeD ? "coordtrans3dex" : "coordtransex");
      ASSERT_EQ(f.fileRuns.calls.size(), 1u) << "one protocol entry under the button";
      EXPECT_EQ(f.fileRuns.calls[0].rfind("SCHREIBEPROTOKOLL(", 0), 0u);
    }
  }
}

// A grid-based pair through the NTv2 file that a profile names.
TEST(MainWindowCompute, GridShiftAgreesWithProj) {
  std::string why;
  if (!lmtest::ProjOracle::available(&why)) GTEST_SKIP() << why;
  const std::string grid = "/usr/share/proj/BETA2007.gsb";
  if (!std::filesystem::exists(grid)) GTEST_SKIP() << grid << " is not installed (proj-data)";
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  // The grid file reaches the window through a profile entry, the same file that PROJ is told to
  // use below. The result can only agree if both read the same shifts.
  w.PROFILARRAY2PRG({{"ParaDateiNtv2BinAuto", grid}});
  ASSERT_EQ(w._CDATEINAMENTV2, grid);
  w.GRUNDEINSTELLUNG(kGridSelection, 0, true);
  ASSERT_EQ(w.ODCCOMBEZQ.value(), 162);
  ASSERT_EQ(w.ODCCOMBEZZ.value(), 163);
  const std::vector<lmtest::Triple> points{{9.5, 50.25, 0.0}, {13.125, 52.5, 0.0}, {7.0, 48.0, 0.0}};
  const auto out = lmtest::ProjOracle::run("+proj=hgridshift +grids=BETA2007.gsb", points);
  ASSERT_TRUE(out);
  for (std::size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    // to_string writes six decimals, which is enough to give these points exactly.
    w.ODCKOORDQX.setText(std::to_string(points[i][0]));
    w.ODCKOORDQY.setText(std::to_string(points[i][1]));
    w.BERECHNEN();
    ASSERT_FALSE(f.errorWindow().visible()) << f.errorWindow().GETFEHLER();
    // A tenth of a millionth of a degree is about a centimetre; compare in metres.
    EXPECT_NEAR((valueOf(w.ODCKOORDZX) - (*out)[i][0]) * 111320.0 * std::cos(points[i][1] * M_PI / 180), 0.0, 0.001);
    // One degree of latitude is taken as 111320 metres, so a millimetre is about 9e-9 degrees. For
    // longitude the cosine shortens the degree, to about 71 km at latitude 50.25.
    EXPECT_NEAR((valueOf(w.ODCKOORDZY) - (*out)[i][1]) * 111320.0, 0.0, 0.001);
  }
}

// Runs a program on a file of input lines and returns its output lines. The result is empty if the
// program fails or does not answer each input line with one output line, so the caller needs to
// check only the size.
std::vector<std::string> runProgram(std::vector<std::string> argv, const std::vector<std::string>& lines) {
  lmtest::TempDir dir;
  std::string input;
  for (const std::string& l : lines) input += l + "\n";
  lmtest::writeFile(dir.path() / "in.txt", input);
  argv.push_back("--input-file");
  // The input file lives in the temporary directory, so the program has to finish before dir goes
  // out of scope; run therefore comes first and its output is read afterwards.
  argv.push_back((dir.path() / "in.txt").string());
  const lmtest::RunResult r = lmtest::run(argv);
  std::vector<std::string> out;
  std::istringstream s(r.out);
  for (std::string l; std::getline(s, l);) out.push_back(l);
  return r.status == 0 && out.size() == lines.size() ? out : std::vector<std::string>{};
}

TEST(MainWindowCompute, LetteredTargetAgreesWithGeoConvert) {
  const std::string geoConvert = "/usr/bin/GeoConvert";
  if (!std::filesystem::exists(geoConvert)) GTEST_SKIP() << "GeographicLib's GeoConvert is not installed";
  // The points lie in the north-east, the north-west and the south-east, so both signs of
  // longitude and latitude occur.
  const std::vector<std::pair<double, double>> points{{9.123456, 50.654321}, {-73.98765, 40.74844}, {151.2, -33.9}};
  std::vector<std::string> lines;
  for (const auto& [lon, lat] : points) {
    char line[64];
    // GeoConvert reads the latitude first, while the window takes the longitude in its X field.
    // Swapping the two would give a different place.
    std::snprintf(line, sizeof line, "%.8f %.8f", lat, lon);
    lines.push_back(line);
  }
  // The options ask for the lettered grid reference, rounded to whole metres.
  const auto expected = runProgram({geoConvert, "-m", "-p", "0"}, lines);
  ASSERT_EQ(expected.size(), points.size()) << "GeoConvert failed";
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  w.GRUNDEINSTELLUNG(kMgrsSelection, 0, true);
  ASSERT_EQ(w.ODCCOMKOORDZ.value(), 51);
  ASSERT_NE(w._NKOORDTYPZ, 0);
  // Factors and constants never touch a lettered side.
  setAdjust(w, false, {2.0, 2.0, 1000.0, 1000.0, true, true});
  for (std::size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    w.ODCKOORDQX.setText(std::to_string(points[i].first));
    w.ODCKOORDQY.setText(std::to_string(points[i].second));
    w.BERECHNEN();
    ASSERT_FALSE(f.errorWindow().visible()) << f.errorWindow().GETFEHLER();
    // The reference is compared as text, letters and digits together. The whole of it stands in
    // the X field, and Y has to be empty.
    EXPECT_EQ(w.ODCKOORDZX.text(), expected[i]);
    EXPECT_EQ(w.ODCKOORDZY.text(), "");
  }
}

TEST(MainWindowCompute, RefusedPointShowsTheLibrarysTextAndWritesNoProtocol) {
  MainWindowFixture f;  // Germany: UTM zone 32 both sides, automatic zone
  DTAKOORDTRANS& w = f.w();
  w.GRUNDEINSTELLUNG("00040004000200010003F00080001000300100000F", 0, true);
  // Old results are put in first, so that the empty fields later prove that a refusal clears them.
  w.ODCKOORDZX.setText("old");
  w.ODCKOORDZY.setText("old");
  // The source is typed with leading blanks and, in Y, with a decimal comma. The easting is far
  // too large, so the library refuses the point, yet the text has to be tidied all the same.
  w.ODCKOORDQX.setText("  9999999999.5");
  w.ODCKOORDQY.setText("5540000,25");
  w.BUTBERECHNEN();
  // Fetching the text twice would show here as a second call.
  const auto errors = f.library.callsOf({"geterrorcode"});
  ASSERT_EQ(errors.size(), 1u) << "the library's text fetched once";
  EXPECT_NE(f.errorWindow().GETFEHLER(), "");
  EXPECT_TRUE(f.errorWindow().visible());
  EXPECT_EQ(w.ODCKOORDZX.text(), "");
  EXPECT_EQ(w.ODCKOORDZY.text(), "");
  EXPECT_NEAR(valueOf(w.ODCKOORDQX), 9999999999.5, 1e-6) << "the source normalised: " << w.ODCKOORDQX.text();
  EXPECT_EQ(w.ODCKOORDQX.text().find(' '), std::string::npos);
  EXPECT_TRUE(f.fileRuns.calls.empty()) << "no protocol entry";
  ASSERT_FALSE(f.view.focus.empty());
  // After the message the cursor goes back to the first source field, where the user has to
  // correct the point.
  EXPECT_EQ(f.view.focus.back(), "KOORDQX");
  // The next press hides the message before it computes.
  w.ODCKOORDQX.setText("3512345.678");
  // Only the easting is replaced; the northing typed before stays, and together they make a point
  // that can be computed.
  w.BUTBERECHNEN();
  EXPECT_FALSE(f.errorWindow().visible()) << "hidden before the computation";
}

// The guards run one after another on the same window, so the recorded calls add up and the later
// checks expect running totals.
TEST(MainWindowCompute, PointModeGuards) {
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  // Both empty: nothing at all.
  w.ODCKOORDQX.setText("  ");
  w.ODCKOORDQY.setText("");
  // Anything recorded while the window was set up is thrown away, so an entry found later comes
  // from the button.
  f.view.focus.clear();
  w.BUTBERECHNEN();
  // A field holding only blanks counts as empty, just like the one without text.
  EXPECT_TRUE(f.library.callsOf({"coordtransex", "coordtrans3dex"}).empty());
  EXPECT_TRUE(f.view.focus.empty());
  // Only the second: the focus goes to the first, nothing computed.
  w.ODCKOORDQY.setText("5540000");
  w.BUTBERECHNEN();
  EXPECT_TRUE(f.library.callsOf({"coordtransex", "coordtrans3dex"}).empty());
  ASSERT_EQ(f.view.focus.size(), 1u);
  EXPECT_EQ(f.view.focus[0], "KOORDQX");
  // A computation not started by the button or Enter writes no protocol entry.
  w.ODCKOORDQX.setText("500000");
  w.BERECHNEN();
  // BERECHNEN called directly does compute the point; what it leaves out is the protocol entry.
  EXPECT_EQ(f.library.callsOf({"coordtransex"}).size(), 1u);
  EXPECT_TRUE(f.fileRuns.calls.empty());
  EXPECT_FALSE(w._LBERECHNENBUTTON);
  w.BUTBERECHNEN();
  EXPECT_EQ(f.fileRuns.calls.size(), 1u);
  EXPECT_FALSE(w._LBERECHNENBUTTON) << "only for the button's command";
  // A file run in progress (busy): nothing.
  shell::programFlags().fileRunBusy = true;
  w.BUTBERECHNEN();
  // The total is still 2, one from the direct call and one from the button, so the press during
  // the file run added nothing.
  EXPECT_EQ(f.library.callsOf({"coordtransex"}).size(), 2u);
}

// The settings window's stand-in: registers under DATEIKONF when made, counts its raises.
class SettingsWindowStandIn : public shell::ToolWindow {
 public:
  int raised = 0;
  void BUTBEENDEN() override {}
  bool isMinimised() const override { return false; }
  bool isVisibleWindow() const override { return true; }
  void SHOW(int) override {}
  void TOTOP() override { ++raised; }
  void placeTopLeft(int, int) override {}
};

// One way through the file mode: the conditions before the button is pressed, the answer to the
// question, and the run that must follow.
struct FileModeCase {
  const char* name;
  bool batch;
  bool ask;
  std::optional<int> reply;  // the question's answer; none when no question is expected
  bool registered;           // the settings window is open already
  bool shapes;               // both files shapefiles
  const char* run;           // the run expected, "" for none
};

TEST(MainWindowCompute, FileModeAsksRunsAndRestores) {
  const FileModeCase cases[] = {
      {"Yes runs the file run", false, true, platform::ui::IDYES, false, false, "BERECHNENDATEI"},
      {"Yes with two shapefiles runs the shape run", false, true, platform::ui::IDYES, false, true, "BERECHNENSHAPE"},
      {"No opens the settings window", false, true, platform::ui::IDNO, false, false, ""},
      {"No raises the open settings window", false, true, platform::ui::IDNO, true, false, ""},
      {"closing the box counts as No", false, true, platform::ui::IDCANCEL, true, false, ""},
      {"a batch runs without asking", true, true, std::nullopt, false, false, "BERECHNENDATEI"},
      {"the question switched off", false, false, std::nullopt, false, false, "BERECHNENDATEI"},
  };
  for (const FileModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindowFixture f;
    DTAKOORDTRANS& w = f.w();
    // The scripted dialogs answer in place of real message boxes for as long as scoped lives,
    // which is one case.
    platform::ui::ScriptedUserDialogs dialogs;
    platform::ui::ScopedUserDialogs scoped(dialogs);
    // An answer is prepared only where a question is expected; the number of boxes shown is
    // checked after the press.
    if (c.reply) dialogs.answerMessageBox(*c.reply);
    SettingsWindowStandIn open, made;
    int creations = 0;
    // The creator holds references to variables of this loop pass, so it must be taken out of the
    // factory before the pass ends.
    shell::toolWindowFactory().registerCreator("DATEIKONF", [&](std::string_view) -> shell::ToolWindow* {
      ++creations;
      f.registry().REGISTERCHILD(&made, "DATEIKONF", shell::kKindDialog);
      return &made;
    });
    if (c.registered) f.registry().REGISTERCHILD(&open, "DATEIKONF", shell::kKindDialog);
    shell::programFlags().batchActive = c.batch;
    f.shellModels().config().fileQuestion = c.ask;
    w._LDATEIMODUS = true;
    w._LSHAPEQUELL = c.shapes;
    w._LSHAPEZIEL = c.shapes;
    // Both fields get a text so that the test can see whether a run clears them, and that a
    // declined run leaves them alone.
    w.ODCKOORDQX.setText("1");
    w.ODCKOORDZX.setText("2");
    // The button's label and caption are remembered to check that they come back after the run.
    const HyperLabel label = w.OCCBUTBERECHNEN.hyperLabel();
    const std::string caption = w.OCCBUTBERECHNEN.text();
    std::vector<std::string> during;
    // The hook is called in the middle of the run and notes the state that exists only then: the
    // run status, the button's caption and description, and the two fields.
    f.fileRuns.duringRun = [&] {
      during = {std::to_string(w._NLAUFSTATUS), w.OCCBUTBERECHNEN.text(), w.OCCBUTBERECHNEN.hyperLabel().description,
                w.ODCKOORDQX.text(), w.ODCKOORDZX.text()};
    };
    w.BUTBERECHNEN();
    ASSERT_EQ(dialogs.messageBoxes().size(), c.reply ? 1u : 0u);
    if (c.reply) {
      EXPECT_EQ(dialogs.messageBoxes()[0].caption, "KARTOVIA");
      EXPECT_EQ(dialogs.messageBoxes()[0].text, w._ASPRACHTEXTE.text(57));
      EXPECT_EQ(dialogs.messageBoxes()[0].type, 36u);
    }
    // The list also takes protocol entries, so only the calls whose name begins with BERECHNEN are
    // kept as runs.
    const std::vector<std::string> runs = [&] {
      std::vector<std::string> r;
      for (const auto& call : f.fileRuns.calls)
        if (call.rfind("BERECHNEN", 0) == 0) r.push_back(call);
      return r;
    }();
    // These three hold for each case: after a run everything is back, and without a run nothing
    // was changed.
    EXPECT_EQ(w._NLAUFSTATUS, 0);
    EXPECT_EQ(w.OCCBUTBERECHNEN.text(), caption);
    EXPECT_EQ(w.OCCBUTBERECHNEN.hyperLabel(), label);
    if (*c.run) {
      ASSERT_EQ(runs, std::vector<std::string>{c.run});
      const std::string text11 = w._ASPRACHTEXTE.text(11);
      // During the run the status is 1, the button shows text 11 in both places, and the source
      // and target fields are empty.
      EXPECT_EQ(during, (std::vector<std::string>{"1", text11, text11, "", ""}));
      EXPECT_EQ(creations, 0);
    } else {
      EXPECT_TRUE(runs.empty());
      EXPECT_EQ(w.ODCKOORDQX.text(), "1") << "nothing cleared";
      // A window that is not registered is created once. A registered one is brought to the front
      // instead, and no second one is made.
      EXPECT_EQ(creations, c.registered ? 0 : 1);
      EXPECT_EQ(open.raised, c.registered ? 1 : 0);
    }
    // In file mode the button must not also compute the single point, although a source text is
    // present.
    EXPECT_TRUE(f.library.callsOf({"coordtransex", "coordtrans3dex"}).empty());
    EXPECT_EQ(std::count_if(f.fileRuns.calls.begin(), f.fileRuns.calls.end(),
                            [](const std::string& s) { return s.rfind("SCHREIBEPROTOKOLL", 0) == 0; }),
              0);
    shell::toolWindowFactory().registerCreator("DATEIKONF", {});
    if (c.registered) f.registry().REMOVECHILD(&open);
    if (creations) f.registry().REMOVECHILD(&made);
  }
}

// The second press happens inside the first: the hook runs while the outer BUTBERECHNEN is still
// working, as when the user clicks during a long run.
TEST(MainWindowCompute, ComputeDuringARunRequestsTheAbort) {
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  // With the question switched off, the press goes straight to the run and no dialog has to be
  // answered.
  f.shellModels().config().fileQuestion = false;
  w._LDATEIMODUS = true;
  std::vector<int> seen;
  f.fileRuns.duringRun = [&] {
    // The run sets the busy flag; the button pressed meanwhile only asks to stop.
    shell::programFlags().fileRunBusy = true;
    w.BUTBERECHNEN();
    // The status is read inside the run, because it is back at 0 once the outer call returns.
    seen.push_back(w._NLAUFSTATUS);
    // The flag is lowered again before the hook ends, as a run does when it finishes.
    shell::programFlags().fileRunBusy = false;
  };
  w.BUTBERECHNEN();
  // The status moves from 1, running, to 2, the request to stop. The second press changes only
  // this number and leaves the stopping to the run itself.
  EXPECT_EQ(seen, std::vector<int>{2});
  EXPECT_EQ(f.fileRuns.calls, std::vector<std::string>{"BERECHNENDATEI"}) << "no second run";
  EXPECT_EQ(w._NLAUFSTATUS, 0);
}

}  // namespace
}  // namespace kv::mainwin
