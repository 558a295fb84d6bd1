// The GPS window's settings: the settings string both ways, the *.kng file (bytes, round trip,
// failures, what loading closes), the defaults button, and the profile section GpsFenster with
// the automatic re-opening at INIT.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "gps_harness.h"
#include "kartovia/gps/gps_settings.h"
#include "kartovia/util/inifiles.h"

using kvtest::GpsHarness;
namespace fs = std::filesystem;
namespace ui = platform::ui;

namespace {

struct Shown {
  int port, baud, bits, parity, stop;
  std::string interval;
};

Shown shown(const kv::gps::DLGGPS& g) {
  return {*g.form.value("COMPORT"), *g.form.value("COMBAUD"), *g.form.value("COMBITS"), *g.form.value("COMPARI"),
          *g.form.value("COMSTOP"), g.form.text("SLESEKUND")};
}

std::string checkedBoxes(const kv::gps::DLGGPS& g) {
  std::string s;
  for (std::string_view box : kv::gps::settingsFlagBoxes()) s += g.form.checked(box) ? 'T' : 'F';
  return s;
}

// A receiver that answers until the port has been accepted.
class Answering {
 public:
  explicit Answering(kvtest::Pty& pty) : thread_([this, &pty] {
    while (!stop_) {
      // A short queue: what the port reads is fresh.
      if (pty.queued() < 100) pty.trySend("$GPTXT,01,01,02,ANTSTATUS=OK*3B\r\n");
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }) {}
  ~Answering() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace

TEST(GpsSettings, SettingsStringsAreAppliedWithTheirFallbacks) {
  GpsHarness h;
  struct Case {
    std::string settings;
    Shown expected;
    std::string flags;
  };
  const std::string defaults = "FFTTFFFFFFTFFFF";
  const std::vector<Case> cases = {
      {std::string(29, '0'), {1, 6, 1, 0, 0, "10"}, defaults},
      {std::string(31, '0'), {1, 6, 1, 0, 0, "10"}, defaults},
      {std::string(30, ' '), {1, 6, 1, 0, 0, "10"}, defaults},
      {"", {1, 6, 1, 0, 0, "10"}, defaults},
      // Out of the lists: port 11, baud 00, parity 03, stop 01 fall back.
      {"1100010301TFTTTTTTTTTTTTT00005", {1, 6, 1, 0, 0, "5"}, "TFTTTTTTTTTTTTT"},
      {"0310020202tTFFFFFFFFFFFFT00000", {3, 10, 2, 2, 2, "1"}, "FTFFFFFFFFFFFFT"},
      {"1001010100FFTTFFFFFFTTTTF12345", {10, 1, 1, 1, 0, "12345"}, "FFTTFFFFFFTTTTF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    h.gps->form.setChecked("CHECKECHTZEIT", true);
    h.gps->GRUNDEINSTELLUNG(c.settings);
    const Shown s = shown(*h.gps);
    EXPECT_EQ(s.port, c.expected.port);
    EXPECT_EQ(s.baud, c.expected.baud);
    EXPECT_EQ(s.bits, c.expected.bits);
    EXPECT_EQ(s.parity, c.expected.parity);
    EXPECT_EQ(s.stop, c.expected.stop);
    EXPECT_EQ(s.interval, c.expected.interval);
    EXPECT_EQ(checkedBoxes(*h.gps), c.flags);
  }
  // Enabling is left alone; the string from the controls never stores the computed values.
  EXPECT_FALSE(h.gps->form.enabled("CHECKOSTZ"));
  EXPECT_EQ(h.gps->settingsString(), "1001010100FFTTFFFFFFTFFFF12345");
}

TEST(GpsSettings, TheStringFromTheControlsHasItsFixedWidth) {
  GpsHarness h;
  EXPECT_EQ(h.gps->settingsString(), kv::gps::kDefaultGpsSettings);
  h.gps->form.setText("SLESEKUND", "");
  EXPECT_EQ(h.gps->settingsString().substr(25), "00000");
  h.gps->form.setText("SLESEKUND", "123456");  // too wide for its 5 digits
  EXPECT_EQ(h.gps->settingsString().size(), 30u);
  h.gps->form.setItems("COMBAUD", {});  // no selection: the fallback digits
  EXPECT_EQ(h.gps->settingsString().substr(0, 10), "0103010000");
}

TEST(GpsSettings, SavesTheKngFileByteForByteAndLoadsItBack) {
  GpsHarness h;
  ui::ScopedUserDialogs scope(h.dialogs);
  h.shell.settingsDir = h.dir.path() + "/";
  h.gps->GRUNDEINSTELLUNG("0305020100TTFTTFTFTFTTTTT00042");
  h.gps->_CDATEINAMEG = "/data/Track 1.gps";
  h.gps->form.setText("SLEDATEINAME", " /data/Track 1.gps ");
  const std::string path = h.dir / "mine.kng";
  h.dialogs.answerFileDialog(ui::FileChoice{path, 1});
  h.gps->PROKONFSICHERN("  Messung Süd ");
  const ui::FileDialogRequest& r = h.dialogs.fileDialogs().at(0);
  EXPECT_FALSE(r.open);
  EXPECT_EQ(r.caption, "KARTOVIA -- T21");
  EXPECT_EQ(r.filters.at(0).description, "T17");
  EXPECT_EQ(r.filters.at(1).description, "T18");
  EXPECT_EQ(r.initialDirectory, h.dir.path() + "/");
  EXPECT_EQ(readFile(path),
            "KARTOVIA KNG\r\n3\r\n5\r\n2\r\n1\r\n0\r\nT\r\nT\r\nF\r\nT\r\nT\r\nF\r\nT\r\nF\r\nT\r\nF\r\nT\r\nT\r\n42\r\n"
            "/data/Track 1.gps\r\nMessung Süd\r\n");
  EXPECT_EQ(h.gps->_CGKOM, "Messung Süd");

  // Back to the defaults, then loaded: everything but the computed values comes back.
  h.gps->GRUNDEINSTELLUNG();
  h.gps->_CGKOM = "other";
  h.gps->form.setChecked("CHECKOSTZ", true);
  h.dialogs.answerFileDialog(ui::FileChoice{path, 1});
  EXPECT_EQ(h.gps->PROKONFLADEN(), "Messung Süd");
  EXPECT_EQ(h.dialogs.fileDialogs().at(1).caption, "KARTOVIA -- T16");
  EXPECT_EQ(h.gps->settingsString(), "0305020100TTFTTFTFTFTFFFT00042");
  EXPECT_FALSE(h.gps->form.checked("CHECKOSTZ"));
  EXPECT_EQ(h.gps->_CDATEINAMEG, "/data/Track 1.gps");
  EXPECT_EQ(h.gps->form.text("SLEDATEINAME"), "/data/Track 1.gps");
}

TEST(GpsSettings, FailuresKeepTheOldFileAndTheSettings) {
  GpsHarness h;
  ui::ScopedUserDialogs scope(h.dialogs);
  const std::string path = h.dir / "old.kng";
  writeFile(path, "KARTOVIA KNA\r\nsomething else\r\n");

  // A wrong header: text 20, nothing applied.
  h.gps->GRUNDEINSTELLUNG("0305020100TTFTTFTFTFTTTTT00042");
  h.gps->_CGKOM = "kept";
  h.dialogs.answerFileDialog(ui::FileChoice{path, 1});
  EXPECT_EQ(h.gps->PROKONFLADEN(), "kept");
  EXPECT_EQ(h.shell.messages.error.GETFEHLER(), path + ": T20");
  EXPECT_EQ(h.gps->settingsString(), "0305020100TTFTTFTFTFTFFFT00042");

  // Cancelled: nothing at all.
  h.dialogs.answerFileDialog(std::nullopt);
  EXPECT_EQ(h.gps->PROKONFLADEN(), "kept");

  // A folder that cannot be written: the name, ": " and text 19; the old file stays whole.
  if (::geteuid() != 0) {
    ::chmod(h.dir.path().c_str(), 0500);
    h.dialogs.answerFileDialog(ui::FileChoice{path, 1});
    h.gps->PROKONFSICHERN("new");
    ::chmod(h.dir.path().c_str(), 0700);
    EXPECT_EQ(h.shell.messages.error.GETFEHLER(), path + ": T19");
    EXPECT_EQ(readFile(path), "KARTOVIA KNA\r\nsomething else\r\n");
    EXPECT_EQ(h.gps->_CGKOM, "kept");
  }

  // Missing lines: the defaults, and an empty file name and description.
  writeFile(path, "KARTOVIA KNG\r\n2\r\n5\r\nT\r\n");
  h.dialogs.answerFileDialog(ui::FileChoice{path, 1});
  EXPECT_EQ(h.gps->PROKONFLADEN(), "");
  EXPECT_EQ(h.gps->settingsString(), kv::gps::kDefaultGpsSettings);
  EXPECT_EQ(h.gps->_CDATEINAMEG, "");
}

TEST(GpsSettings, LoadingClosesAnOpenPortAndAnOpenRecordFile) {
  GpsHarness h;
  ui::ScopedUserDialogs scope(h.dialogs);
  kvtest::Pty pty;
  ASSERT_TRUE(h.openOn(pty));
  const std::string record = h.dir / "track.gps";
  h.gps->_CDATEINAMEG = record;
  h.gps->BUTDATEIOEFFNEN();
  ASSERT_TRUE(h.gps->_LDATEIOFFEN);

  const std::string path = h.dir / "other.kng";
  writeFile(path, "KARTOVIA KNG\r\n1\r\n6\r\n1\r\n0\r\n0\r\nF\r\nF\r\nT\r\nT\r\nF\r\nF\r\nF\r\nF\r\nF\r\nF\r\nT\r\nF\r\n10\r\n" +
                      h.dir / "elsewhere.gps" + "\r\nloaded\r\n");
  h.dialogs.answerFileDialog(ui::FileChoice{path, 1});
  EXPECT_EQ(h.gps->PROKONFLADEN(), "loaded");
  EXPECT_FALSE(h.gps->_LPORTOFFEN);
  EXPECT_FALSE(h.gps->_LDATEIOFFEN);
  EXPECT_EQ(h.gps->form.text("TEXTCOMSTAT"), "T2");
  EXPECT_EQ(h.gps->form.text("TEXTDATEISTAT"), "T30");
  EXPECT_EQ(h.gps->_CDATEINAMEG, h.dir / "elsewhere.gps");
}

TEST(GpsSettings, TheDefaultsButtonAsksFirst) {
  GpsHarness h;
  kvtest::Pty pty;
  ASSERT_TRUE(h.openOn(pty));
  h.gps->GRUNDEINSTELLUNG("0305020100TTFTTFTFTFTTTTT00042");
  h.gps->_CGKOM = "mine";
  h.gps->_CDATEINAMEG = h.dir / "t.gps";
  h.gps->form.setText("SLEDATEINAME", h.gps->_CDATEINAMEG);
  h.gps->BUTDATEIOEFFNEN();
  ASSERT_TRUE(h.gps->_LDATEIOFFEN);

  h.dialogs.answerMessageBox(ui::IDNO);
  h.gps->BUTSTANDARD();
  const ui::MessageBoxRequest& box = h.dialogs.messageBoxes().at(0);
  EXPECT_EQ(box.caption, "KARTOVIA");
  EXPECT_EQ(box.text, "T22");
  EXPECT_EQ(box.type, ui::MB_YESNO | ui::MB_ICONQUESTION);
  EXPECT_TRUE(h.gps->_LPORTOFFEN);
  EXPECT_TRUE(h.gps->_LDATEIOFFEN);
  EXPECT_EQ(h.gps->settingsString(), "0305020100TTFTTFTFTFTFFFT00042");
  EXPECT_EQ(h.gps->_CGKOM, "mine");

  h.dialogs.answerMessageBox(ui::IDYES);
  h.gps->BUTSTANDARD();
  EXPECT_FALSE(h.gps->_LPORTOFFEN);
  EXPECT_FALSE(h.gps->_LDATEIOFFEN);
  EXPECT_EQ(h.gps->settingsString(), kv::gps::kDefaultGpsSettings);
  EXPECT_EQ(h.gps->_CGKOM, "T5");
  EXPECT_EQ(h.gps->_CDATEINAMEG, "");
  EXPECT_EQ(h.gps->form.text("SLEDATEINAME"), "");
}

TEST(GpsSettings, TheConfigurationButtonOpensTheDialogWithTheDescription) {
  GpsHarness h;
  h.gps->_CGKOM = "Feldmessung";
  h.gps->BUTKONFIGURATION();
  EXPECT_EQ(h.window.log.back(), "settings dialog Feldmessung");
}

// ---- The profile section ------------------------------------------------------------------------

TEST(GpsProfile, FirstStartGivesTheDefaults) {
  GpsHarness h;
  EXPECT_EQ(h.window.originX, 50);
  EXPECT_EQ(h.window.originY, 50);
  EXPECT_EQ(h.gps->settingsString(), kv::gps::kDefaultGpsSettings);
  EXPECT_EQ(h.gps->form.value("COMPORT"), 1);
  EXPECT_EQ(h.gps->form.selectedPosition("COMBAUD"), 6);  // 4800
  EXPECT_EQ(h.gps->form.text("SLESEKUND"), "10");
  EXPECT_EQ(h.gps->_CDATEINAMEG, "");
  EXPECT_EQ(h.gps->_CGKOM, "T5");
  EXPECT_FALSE(h.gps->_LPORTOFFEN);
  EXPECT_FALSE(h.gps->_LPORTWAROFFEN);
}

TEST(GpsProfile, StoredValuesComeBackAndAMovedRecordFileIsLookedForInTheUserDirectory) {
  GpsHarness h([](GpsHarness& h) {
    const std::string ini = h.dir / "kartovia.ini";
    kv::WRITEINISTRING("GpsFenster", "Ansicht", "00120abcde", ini);
    kv::WRITEINISTRING("GpsFenster", "Parameter", "0305020100TTFTTFTFTFTTTTT00042", ini);
    kv::WRITEINISTRING("GpsFenster", "ParaDateiG", "/gone/away/Track.gps", ini);
    kv::WRITEINISTRING("GpsFenster", "ParaKomGps", "Fahrt", ini);
    writeFile(h.dir / "Track.gps", "");
  });
  EXPECT_EQ(h.window.originX, 120);
  EXPECT_EQ(h.window.originY, 0);  // not a number
  EXPECT_EQ(h.gps->settingsString(), "0305020100TTFTTFTFTFTFFFT00042");
  EXPECT_TRUE(h.gps->form.checked("CHECKOSTZ"));  // applied, though never stored
  EXPECT_FALSE(h.gps->form.enabled("CHECKOSTZ"));
  EXPECT_EQ(h.gps->_CDATEINAMEG, h.dir / "Track.gps");
  EXPECT_EQ(h.gps->form.text("SLEDATEINAME"), h.dir / "Track.gps");
  EXPECT_EQ(h.gps->_CGKOM, "Fahrt");

  // Closing writes every key; a minimised window keeps its place.
  h.window.originX = 7;
  h.window.originY = 321;
  h.window.minimised = true;
  h.gps->BEENDEN();
  const std::string ini = h.dir / "kartovia.ini";
  EXPECT_EQ(kv::GETINISTRING("GpsFenster", "Ansicht", ini), "00120abcde");
  EXPECT_EQ(kv::GETINISTRING("GpsFenster", "Parameter", ini), "0305020100TTFTTFTFTFTFFFT00042");
  EXPECT_EQ(kv::GETINISTRING("GpsFenster", "ParaDateiG", ini), h.dir / "Track.gps");
  EXPECT_EQ(kv::GETINISTRING("GpsFenster", "ParaKomGps", ini), "Fahrt");
  EXPECT_EQ(kv::GETINISTRING("GpsFenster", "Status", ini), "FF");
  h.gps.reset();

  GpsHarness again([&](GpsHarness& g) { fs::copy_file(ini, g.dir / "kartovia.ini"); });
  again.window.minimised = false;
  again.window.originX = 7;
  again.window.originY = 321;
  again.gps->BEENDEN();
  EXPECT_EQ(kv::GETINISTRING("GpsFenster", "Ansicht", again.dir / "kartovia.ini"), "0000700321");
  again.gps.reset();
}

TEST(GpsProfile, StatusReopensPortTriggeringAndRecordFileInTurn) {
  kvtest::Pty pty;
  struct Case {
    const char* status;
    bool port, file;
  };
  for (const Case& c : {Case{"tF", true, false}, Case{"FT", false, false}, Case{"T", true, false},
                        Case{"TT", true, true}}) {
    SCOPED_TRACE(c.status);
    std::unique_ptr<Answering> receiver;
    GpsHarness h([&](GpsHarness& h) {
      const std::string ini = h.dir / "kartovia.ini";
      writeFile(h.dir / "track.gps", "");
      kv::WRITEINISTRING("GpsFenster", "ParaDateiG", h.dir / "track.gps", ini);
      kv::WRITEINISTRING("GpsFenster", "Status", c.status, ini);
      kv::WRITEINISTRING("GpsFenster", "Parameter", "0106010000FTTTFFFFFFTFFFF00010", ini);  // extend the file
      h.ports.devices = kvtest::devicesWith({{1, &pty}});
      receiver = std::make_unique<Answering>(pty);
    });
    receiver.reset();
    h.deliver(std::chrono::milliseconds(30));
    EXPECT_EQ(h.gps->_LPORTOFFEN, c.port);
    EXPECT_EQ(h.gps->_LTRIGGERUNG, c.port);
    EXPECT_EQ(h.gps->_LDATEIOFFEN, c.file);
    // Closed with both open: the next start knows.
    h.gps->BEENDEN();
    EXPECT_EQ(kv::GETINISTRING("GpsFenster", "Status", h.dir / "kartovia.ini"),
              std::string(c.port ? "T" : "F") + (c.file ? "T" : "F"));
    h.gps.reset();
  }
}

TEST(GpsProfile, APortThatCannotBeOpenedStartsNothing) {
  GpsHarness h([](GpsHarness& h) {
    const std::string ini = h.dir / "kartovia.ini";
    writeFile(h.dir / "track.gps", "");
    kv::WRITEINISTRING("GpsFenster", "ParaDateiG", h.dir / "track.gps", ini);
    kv::WRITEINISTRING("GpsFenster", "Status", "TT", ini);
    h.ports.devices = kvtest::devicesWith({});
  });
  EXPECT_FALSE(h.gps->_LPORTOFFEN);
  EXPECT_FALSE(h.gps->_LTRIGGERUNG);
  EXPECT_FALSE(h.gps->_LDATEIOFFEN);
  EXPECT_EQ(h.shell.errorTexts(), std::vector<std::string>{"COM1 (/nonexistent/kartovia-test-tty1): T47"});
  EXPECT_EQ(h.gps->form.text("TEXTCOMSTAT"), "T3");
}

TEST(GpsLanguage, TheParityListFollowsOnlyWhileVisible) {
  GpsHarness h;
  h.gps->form.setValue("COMPARI", 2);
  kv::shell::NumberedTexts texts;
  for (int n = 1; n <= kv::shell::NumberedTexts::kCount; ++n) texts.set(n, "E" + std::to_string(n));
  h.gps->SPRACHE(texts, false);
  EXPECT_EQ(h.gps->form["COMPARI"].items.at(0).display, "T40");
  EXPECT_EQ(h.gps->form.text("TEXTCOMSTAT"), "E2");  // status lines at once
  EXPECT_EQ(h.gps->form.text("TEXTGPSSTAT"), "E11");
  EXPECT_EQ(h.gps->form.text("TEXTDATEISTAT"), "E30");
  h.gps->SPRACHE(texts, true);
  EXPECT_EQ(h.gps->form["COMPARI"].items.at(2).display, "E42");
  EXPECT_EQ(h.gps->form.value("COMPARI"), 2);
  EXPECT_EQ(h.gps->form["COMBAUD"].items.size(), 10u);
}
