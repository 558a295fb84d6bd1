// The web map and the single-point KML file: the notice and its stored answer, the addresses
// opened (German and English), the substitute reference system, the KML file against xmllint
// and GDAL's ogrinfo, its failure to be written, and the three ways of opening a KML file.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "kartovia/mainwin/main_viewers.h"
#include "kartovia/util/inifiles.h"
#include "kartovia/util/sysinfo.h"
#include "lm_test.h"
#include "launcher_printing.h"
#include "main_window_fixture.h"
#include "platform/launch/launch.h"
#include "platform/ui/userDialogs.h"
#include "proj_oracle.h"

namespace kv::mainwin {
namespace {

namespace fs = std::filesystem;
using testing::MainWindowFixture;
using testing::MainWindowOptions;
using Kind = platform::RecordingLauncher::Kind;
using Request = platform::RecordingLauncher::Request;

// Geographic degrees on WGS 84 as the source; Gauss-Krueger zone 3 on reference 1.
const std::string kGeographicSource = "00080001000600100000F";
const std::string kGaussKruegerSource = "00040004000200010003F";
const std::string kAnyTarget = "00080001005100100000F";

class Sandbox {
 public:
  Sandbox() : root_(fs::temp_directory_path() / ("kv-webmap-" + std::to_string(::getpid()))) {
    fs::remove_all(root_);
    fs::create_directories(root_ / "protocol");
    fs::create_directories(root_ / "home");
    if (const char* home = std::getenv("HOME")) oldHome_ = home;
    ::setenv("HOME", (root_ / "home").c_str(), 1);
  }
  ~Sandbox() {
    if (oldHome_)
      ::setenv("HOME", oldHome_->c_str(), 1);
    else
      ::unsetenv("HOME");
    fs::remove_all(root_);
  }
  std::string ini() const { return (root_ / "kartovia.ini").string(); }
  std::string protocol() const { return (root_ / "protocol").string() + "/"; }
  std::string kml() const { return protocol() + "kartovia.kml"; }
  std::string home() const { return (root_ / "home").string(); }
  std::string accept() const { return GETINISTRING("Copyright", "GoogleAccept", ini()); }

 private:
  fs::path root_;
  std::optional<std::string> oldHome_;
};

// A window on the sandbox's INI file and protocol directory with a point typed in.
void prepare(MainWindowFixture& f, const Sandbox& box, const std::string& source, const char* x, const char* y) {
  f.shellModels().setUserIniFile(box.ini());
  f.shellModels().config().protocolDirectory = box.protocol();
  f.w().GRUNDEINSTELLUNG(source + kAnyTarget, 0, true);
  f.w().ODCKOORDQX.setText(x);
  f.w().ODCKOORDQY.setText(y);
  f.errorWindow().HIDEMELDUNG();
  f.library.clear();
}

MainWindowOptions inLanguage(const char* language) {
  MainWindowOptions options;
  options.language = language;
  return options;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The output of a command run through popen, with its exit status.
std::string commandOutput(const std::string& command, int& status) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) {
    status = -1;
    return out;
  }
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  status = ::pclose(pipe);
  return out;
}

std::vector<std::string> desktopTargets(const platform::RecordingLauncher& l) {
  std::vector<std::string> out;
  for (const auto& r : l.requests())
    if (r.kind == Kind::Desktop) out.push_back(r.target);
  return out;
}

TEST(MainWindowWebMap, PureTexts) {
  EXPECT_EQ(eightDecimals(9.123456789), "9.12345679");
  EXPECT_EQ(eightDecimals(-0.5), "-0.50000000");
  EXPECT_EQ(eightDecimals(180.0), "180.00000000");
  EXPECT_EQ(webMapUrl(-3.5, 40.25, "spa"),
            "https://maps.google.com/?q=40.25000000,-3.50000000+(KARTOVIA+coordinate)&z=14&output=embed&iwloc=N");
  const std::pair<const char*, const char*> terms[] = {
      {"ger", "de_DE"}, {"fra", "fr_FR"}, {"prt", "pt_PT"}, {"spa", "es_ES"},
      {"ell", "el_EL"}, {"slv", "sl_SL"}, {"eng", "en_EN"}, {"ita", "en_EN"}};
  for (const auto& [language, locale] : terms)
    EXPECT_EQ(webMapTermsUrl(language), std::string("https://www.google.com/intl/") + locale + "/help/terms_maps.html");
}

TEST(MainWindowWebMap, NoticeRepliesAndTheStoredAnswer) {
  struct Case {
    const char* name;
    const char* stored;  // nullptr: no key
    std::optional<int> reply;  // nullopt: no notice expected
    const char* after;
    bool mapOpens;
    bool termsOpen;
  };
  const Case cases[] = {
      {"first use, Yes", nullptr, platform::ui::IDYES, "Yes", true, false},
      {"first use, No", nullptr, platform::ui::IDNO, "No", false, false},
      {"first use, the terms button", nullptr, platform::ui::IDCANCEL, "No", false, true},
      {"an earlier No, the terms button keeps it", "No", platform::ui::IDCANCEL, "No", false, true},
      {"an earlier No, then Yes", "No", platform::ui::IDYES, "Yes", true, false},
      {"stored in capitals: no notice", "YES", std::nullopt, "YES", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    MainWindowFixture f(inLanguage("ger"));
    prepare(f, box, kGeographicSource, "9.123456789", "50.5");
    if (c.stored) WRITEINISTRING("Copyright", "GoogleAccept", c.stored, box.ini());
    platform::ui::ScriptedUserDialogs dialogs;
    platform::ui::ScopedUserDialogs scopedDialogs(dialogs);
    if (c.reply) dialogs.answerMessageBox(*c.reply);
    platform::RecordingLauncher launcher;
    platform::ScopedLauncher installed(launcher);

    f.w().PROGOOGLEMAPS();

    ASSERT_EQ(dialogs.messageBoxes().size(), c.reply ? 1u : 0u);
    if (c.reply) {
      const auto& box2 = dialogs.messageBoxes()[0];
      EXPECT_EQ(box2.caption, f.w()._ASPRACHTEXTE.text(75));
      EXPECT_EQ(box2.text, f.w()._ASPRACHTEXTE.text(73));
      EXPECT_EQ(box2.type, platform::ui::MB_ICONEXCLAMATION | platform::ui::MB_YESNOCANCEL);
      EXPECT_EQ(box2.cancelCaption, f.w()._ASPRACHTEXTE.text(74));
    }
    EXPECT_EQ(box.accept(), c.after);
    std::vector<std::string> opened;
    if (c.termsOpen) opened.push_back("https://www.google.com/intl/de_DE/help/terms_maps.html");
    if (c.mapOpens)
      opened.push_back(
          "https://maps.google.com/?q=50.50000000,9.12345679+(KARTOVIA+Koordinate)&z=14&output=embed&iwloc=N");
    EXPECT_EQ(desktopTargets(launcher), opened);
    EXPECT_FALSE(f.errorWindow().visible()) << f.errorWindow().GETFEHLER();
  }
}

TEST(MainWindowWebMap, GoldenAddressesOfAConvertedPoint) {
  std::string why;
  if (!lmtest::ProjOracle::available(&why)) GTEST_SKIP() << why;
  const std::string toWgs84 =
      "+proj=pipeline +step +inv +proj=tmerc +lon_0=9 +x_0=3500000 +ellps=bessel +step +proj=cart +ellps=bessel "
      "+step +proj=helmert +x=582 +y=105 +z=414 +rx=-1.04 +ry=-0.35 +rz=3.08 +s=8.3 "
      "+convention=coordinate_frame +step +inv +proj=cart +ellps=WGS84";
  const auto oracle = lmtest::ProjOracle::run(toWgs84, {{3512345.678, 5540000.123, 0.0}});
  ASSERT_TRUE(oracle);
  for (const char* language : {"ger", "eng"}) {
    SCOPED_TRACE(language);
    Sandbox box;
    MainWindowFixture f(inLanguage(language));
    prepare(f, box, kGaussKruegerSource, "3512345.678", "5540000.123");
    WRITEINISTRING("Copyright", "GoogleAccept", "Yes", box.ini());
    platform::RecordingLauncher launcher;
    platform::ScopedLauncher installed(launcher);

    double lon = 0.0, lat = 0.0;
    ASSERT_TRUE(f.w().BERECHNENGOOGLE(lon, lat)) << f.errorWindow().GETFEHLER();
    EXPECT_NEAR(lon, (*oracle)[0][0], 1e-8);
    EXPECT_NEAR(lat, (*oracle)[0][1], 1e-8);
    EXPECT_EQ(f.view.focus.back(), "KOORDQX");

    f.w().BUTGOOGLEMAPS();
    const std::string label = std::string(language) == "ger" ? "KARTOVIA+Koordinate" : "KARTOVIA+coordinate";
    EXPECT_EQ(desktopTargets(launcher), std::vector<std::string>{"https://maps.google.com/?q=" + eightDecimals(lat) +
                                                                 "," + eightDecimals(lon) + "+(" + label +
                                                                 ")&z=14&output=embed&iwloc=N"});
    EXPECT_FALSE(f.errorWindow().visible()) << f.errorWindow().GETFEHLER();
  }
}

TEST(MainWindowWebMap, SubstituteReferenceSystemIsNamedAndTheMapStillOpens) {
  Sandbox box;
  MainWindowFixture f;
  prepare(f, box, kGaussKruegerSource, "3512345.678", "5540000.123");
  WRITEINISTRING("Copyright", "GoogleAccept", "Yes", box.ini());
  DTAKOORDTRANS& w = f.w();
  ASSERT_GT(w.ODCCOMBEZQ.positionOf(1000), 0) << "the region offers the user-defined transition";
  w.ODCCOMBEZQ.setValue(1000);
  f.library.clear();
  platform::RecordingLauncher launcher;
  platform::ScopedLauncher installed(launcher);

  w.PROGOOGLEMAPS();

  // Converted on the reference system of the chosen pair, which the message names.
  const auto conversions = f.library.callsOf({"coordtransex"});
  ASSERT_EQ(conversions.size(), 1u);
  int used = 0;
  ASSERT_EQ(std::sscanf(conversions[0].c_str(), "coordtransex(3512345.678, 5540000.123, null, 2, %d, 3, 0,", &used), 1)
      << conversions[0];
  EXPECT_TRUE(w.ISNEUTRALBEZSYS(static_cast<std::uint16_t>(used))) << used;
  Landmath32Library real;
  const std::string name = real.getrefname(used).value_or("?");
  EXPECT_EQ(f.errorWindow().GETFEHLER(), w._ASPRACHTEXTE.text(12) + "\r\n" + name);
  EXPECT_EQ(desktopTargets(launcher).size(), 1u) << "the map opens all the same";
}

TEST(MainWindowWebMap, GridReferenceGivesWayToItsEquivalentSilently) {
  Sandbox box;
  MainWindowFixture f;
  f.shellModels().setUserIniFile(box.ini());
  DTAKOORDTRANS& w = f.w();
  w.GRUNDEINSTELLUNG("00040041000601620000F00040041000601630000F", 0, true);
  ASSERT_EQ(w.ODCCOMBEZQ.value(), 162);
  Landmath32Library real;
  ASSERT_NE(real.getntvrefstatus(162), 0);
  const std::optional<int> equivalent = real.getntvrefequiv(162);
  ASSERT_TRUE(equivalent);
  WRITEINISTRING("Copyright", "GoogleAccept", "Yes", box.ini());
  w.ODCKOORDQX.setText("13.4");
  w.ODCKOORDQY.setText("52.5");
  f.errorWindow().HIDEMELDUNG();
  f.library.clear();
  platform::RecordingLauncher launcher;
  platform::ScopedLauncher installed(launcher);

  w.PROGOOGLEMAPS();
  EXPECT_FALSE(f.errorWindow().visible()) << f.errorWindow().GETFEHLER();
  const auto conversions = f.library.callsOf({"coordtransex"});
  ASSERT_EQ(conversions.size(), 1u);
  EXPECT_NE(conversions[0].find("null, 6, " + std::to_string(*equivalent) + ","), std::string::npos) << conversions[0];
  EXPECT_EQ(desktopTargets(launcher).size(), 1u);
}

TEST(MainWindowWebMap, NoPointRefusalAndBusyRun) {
  Sandbox box;
  MainWindowFixture f;
  prepare(f, box, kGaussKruegerSource, "  ", "5540000.123");
  WRITEINISTRING("Copyright", "GoogleAccept", "Yes", box.ini());
  DTAKOORDTRANS& w = f.w();
  platform::RecordingLauncher launcher;
  platform::ScopedLauncher installed(launcher);

  w.PROGOOGLEMAPS();
  EXPECT_EQ(f.errorWindow().GETFEHLER(), w._ASPRACHTEXTE.text(23));
  EXPECT_EQ(f.view.focus.back(), "KOORDQX");
  EXPECT_FALSE(w.PROGOOGLEEARTH());
  EXPECT_FALSE(fs::exists(box.kml()));

  f.errorWindow().HIDEMELDUNG();
  w.ODCKOORDQX.setText("99999999999");
  double lon = 1.0, lat = 2.0;
  EXPECT_FALSE(w.BERECHNENGOOGLE(lon, lat));
  EXPECT_EQ(lon, 1.0);
  EXPECT_EQ(lat, 2.0);
  EXPECT_TRUE(f.errorWindow().visible()) << "the library's text";
  EXPECT_NE(f.errorWindow().GETFEHLER(), "");

  f.errorWindow().HIDEMELDUNG();
  WRITEINISTRING("Copyright", "GoogleAccept", "No", box.ini());
  platform::ui::ScriptedUserDialogs dialogs;
  platform::ui::ScopedUserDialogs scopedDialogs(dialogs);
  w.ODCKOORDQX.setText("3512345.678");
  shell::programFlags().fileRunBusy = true;
  w.PROGOOGLEMAPS();
  EXPECT_FALSE(w.PROGOOGLEEARTH());
  EXPECT_TRUE(dialogs.messageBoxes().empty()) << "not even the notice";
  EXPECT_TRUE(launcher.requests().empty());
  EXPECT_FALSE(f.errorWindow().visible());
}

TEST(MainWindowWebMap, SinglePointKmlGoldenValidAndReadByGdal) {
  Sandbox box;
  MainWindowFixture f(inLanguage("ger"));
  prepare(f, box, kGeographicSource, "9.123456789", "-50.5");
  WRITEINISTRING("Copyright", "GoogleAccept", "Yes", box.ini());
  f.w().PROSET3DMODUS(true, true);
  f.w().ODCELLHGTQ.setText("215.5");
  platform::RecordingLauncher launcher;
  platform::ScopedLauncher installed(launcher);
  launcher.answerMimeDefault("google-earth-pro.desktop");

  EXPECT_TRUE(f.w().PROGOOGLEEARTH());
  const std::string golden =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<kml xmlns=\"http://earth.google.com/kml/2.0\">\r\n"
      " <Folder>\r\n"
      "  <name>kartovia.kml</name>\r\n"
      "  <Placemark>\r\n"
      "   <name>KARTOVIA Koordinate</name>\r\n"
      "   <Point>\r\n"
      "    <coordinates>9.12345679,-50.50000000,0.0</coordinates>\r\n"
      "   </Point>\r\n"
      "  </Placemark>\r\n"
      " </Folder>\r\n"
      "</kml>\r\n";
  EXPECT_EQ(readFile(box.kml()), golden);
  const std::vector<Request> expected = {{Kind::MimeDefault, std::string(platform::kKmlMimeType), {}},
                                         {Kind::Desktop, box.kml(), {}}};
  EXPECT_EQ(launcher.requests(), expected);
  EXPECT_EQ(f.library.callsOf({"coordtrans3dex"}).size(), 1u) << "3D converts with the height";
}

TEST(MainWindowWebMap, KmlOfAConvertedPointReadsBackInXmllintAndOgrinfo) {
  int status = 0;
  commandOutput("command -v xmllint >/dev/null && command -v ogrinfo >/dev/null", status);
  if (status != 0) GTEST_SKIP() << "xmllint or ogrinfo is not installed";
  Sandbox box;
  MainWindowFixture f;
  prepare(f, box, kGaussKruegerSource, "3512345.678", "5540000.123");
  WRITEINISTRING("Copyright", "GoogleAccept", "Yes", box.ini());
  platform::RecordingLauncher launcher;
  platform::ScopedLauncher installed(launcher);
  double lon = 0.0, lat = 0.0;
  ASSERT_TRUE(f.w().BERECHNENGOOGLE(lon, lat));
  ASSERT_TRUE(f.w().PROGOOGLEEARTH());

  commandOutput("xmllint --noout '" + box.kml() + "' 2>&1", status);
  EXPECT_EQ(status, 0);
  const std::string info = commandOutput("ogrinfo -ro -al -q '" + box.kml() + "' 2>&1", status);
  ASSERT_EQ(status, 0) << info;
  std::size_t points = 0, at = 0;
  while ((at = info.find("POINT", at)) != std::string::npos) {
    ++points;
    const std::size_t open = info.find('(', at);
    ASSERT_NE(open, std::string::npos) << info;
    double x = 0.0, y = 0.0;
    ASSERT_EQ(std::sscanf(info.c_str() + open + 1, "%lf %lf", &x, &y), 2) << info;
    EXPECT_NEAR(x, lon, 1e-8) << info;
    EXPECT_NEAR(y, lat, 1e-8) << info;
    at = open;
  }
  EXPECT_EQ(points, 1u) << info;
  EXPECT_NE(info.find("KARTOVIA coordinate"), std::string::npos) << info;
}

TEST(MainWindowWebMap, KmlFileThatCannotBeWritten) {
  Sandbox box;
  MainWindowFixture f;
  prepare(f, box, kGeographicSource, "9.5", "50.5");
  WRITEINISTRING("Copyright", "GoogleAccept", "Yes", box.ini());
  const std::string missing = box.protocol() + "gone/";
  f.shellModels().config().protocolDirectory = missing;
  platform::RecordingLauncher launcher;
  platform::ScopedLauncher installed(launcher);

  EXPECT_FALSE(f.w().PROGOOGLEEARTH());
  EXPECT_EQ(f.errorWindow().GETFEHLER(), f.w()._ASPRACHTEXTE.text(27) + ": " + missing + "kartovia.kml");
  EXPECT_TRUE(launcher.requests().empty()) << "nothing is opened";
  EXPECT_FALSE(fs::exists(missing));
}

TEST(MainWindowWebMap, ThreeWaysOfOpeningTheKmlFile) {
  Sandbox box;
  if (!GETAPPPATH("google-earth-pro", "google/earth/pro").empty())
    GTEST_SKIP() << "Google Earth is installed here: the ways without it cannot be seen";
  MainWindowFixture f;
  prepare(f, box, kGeographicSource, "9.5", "50.5");
  WRITEINISTRING("Copyright", "GoogleAccept", "Yes", box.ini());
  const std::string kmlType(platform::kKmlMimeType);
  DTAKOORDTRANS& w = f.w();

  {
    SCOPED_TRACE("another program has the KML type, Google Earth is not installed: the desktop's program");
    platform::RecordingLauncher launcher;
    platform::ScopedLauncher installed(launcher);
    launcher.answerMimeDefault("org.kde.marble.desktop");
    EXPECT_TRUE(w.PROGOOGLEEARTH());
    const std::vector<Request> expected = {{Kind::MimeDefault, kmlType, {}}, {Kind::Desktop, box.kml(), {}}};
    EXPECT_EQ(launcher.requests(), expected);
  }
  {
    SCOPED_TRACE("nothing opens it: text 33 for the written file, silence for a given one");
    platform::RecordingLauncher launcher;
    platform::ScopedLauncher installed(launcher);
    launcher.answerDesktop(false);
    EXPECT_FALSE(w.PROGOOGLEEARTH());
    EXPECT_EQ(f.errorWindow().GETFEHLER(), w._ASPRACHTEXTE.text(33));
    f.errorWindow().HIDEMELDUNG();
    launcher.answerDesktop(false);
    EXPECT_FALSE(w.PROGOOGLEEARTH(box.protocol() + "given.kml"));
    EXPECT_FALSE(f.errorWindow().visible());
  }

  // Google Earth installed below a program folder but not associated with KML files.
  const fs::path earth = fs::path(box.home()) / ".local/bin/google/earth/pro";
  fs::create_directories(earth);
  std::ofstream(earth / "google-earth-pro") << "#!/bin/sh\n";
  fs::permissions(earth / "google-earth-pro", fs::perms::owner_all);
  const std::string program = (earth / "google-earth-pro").string();
  {
    SCOPED_TRACE("installed, not associated: started with the file as its argument");
    platform::RecordingLauncher launcher;
    platform::ScopedLauncher installed(launcher);
    const std::string given = box.protocol() + "run result; $(x).kml";
    EXPECT_TRUE(w.PROGOOGLEEARTH(given));
    const std::vector<Request> expected = {{Kind::MimeDefault, kmlType, {}}, {Kind::Program, program, {given}}};
    EXPECT_EQ(launcher.requests(), expected);
  }
  fs::remove_all(fs::path(box.home()) / ".local");
  {
    SCOPED_TRACE("the folder found once stays in use");
    platform::RecordingLauncher launcher;
    platform::ScopedLauncher installed(launcher);
    launcher.answerProgram(false);
    launcher.answerDesktop(true);
    EXPECT_TRUE(w.PROGOOGLEEARTH());
    const std::vector<Request> expected = {
        {Kind::MimeDefault, kmlType, {}}, {Kind::Program, program, {box.kml()}}, {Kind::Desktop, box.kml(), {}}};
    EXPECT_EQ(launcher.requests(), expected);
  }
}

}  // namespace
}  // namespace kv::mainwin
