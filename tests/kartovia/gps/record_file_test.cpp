// The record file: choosing (the protocol file refused by identity), opening new or appended,
// the overwrite question, closing, and viewing through the launcher with argument vectors.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "gps_harness.h"
#include "kartovia/util/inifiles.h"

using kvtest::GpsHarness;
namespace fs = std::filesystem;
namespace ui = platform::ui;

TEST(GpsRecordFile, ChoosingSetsNameFolderAndStatus) {
  GpsHarness h;
  h.shell.gpsDir = h.dir.path() + "/";
  const std::string chosen = h.dir / "a b;c.gps";
  h.dialogs.answerFileDialog(ui::FileChoice{chosen, 1});
  h.gps->BUTDATEIWAEHL();
  ASSERT_EQ(h.dialogs.fileDialogs().size(), 1u);
  const ui::FileDialogRequest& r = h.dialogs.fileDialogs()[0];
  EXPECT_FALSE(r.open);
  EXPECT_EQ(r.caption, "KARTOVIA -- T9");
  EXPECT_EQ(r.initialName, "T25.gps");
  EXPECT_EQ(r.initialDirectory, h.dir.path() + "/");
  ASSERT_EQ(r.filters.size(), 2u);
  EXPECT_EQ(r.filters[0].description, "T23");
  EXPECT_EQ(r.filters[0].patterns, std::vector<std::string>{"*.gps"});
  EXPECT_EQ(r.filters[1].patterns, std::vector<std::string>{"*.*"});
  EXPECT_FALSE(r.confirmOverwrite);
  EXPECT_EQ(h.gps->_CDATEINAMEG, chosen);
  EXPECT_EQ(h.gps->form.text("SLEDATEINAME"), chosen);
  EXPECT_EQ(h.gps->form.text("TEXTDATEISTAT"), "T31");
  EXPECT_EQ(h.shell.beeps, std::vector<int>{0});

  // Cancelled: the name stays; the next dialog starts in its folder.
  fs::create_directories(h.dir / "sub");
  h.gps->_CDATEINAMEG = h.dir / "sub/x.gps";
  h.gps->BUTDATEIWAEHL();
  EXPECT_EQ(h.dialogs.fileDialogs()[1].initialDirectory, h.dir / "sub/");
  EXPECT_EQ(h.gps->_CDATEINAMEG, h.dir / "sub/x.gps");
}

TEST(GpsRecordFile, TheProtocolFileIsRefusedByIdentity) {
  GpsHarness h;
  fs::create_directories(h.dir / "proto");
  h.shell.protocolDir = h.dir / "proto/";
  const std::string protocol = h.dir / "proto/protokol.dat";
  writeFile(protocol, "protocol\r\n");
  fs::create_symlink(protocol, h.dir / "link.dat");
  for (const std::string& name : {protocol, h.dir / "proto/../proto/protokol.dat", h.dir / "link.dat"}) {
    h.shell.errors.clear();
    h.dialogs.answerFileDialog(ui::FileChoice{name, 1});
    h.gps->BUTDATEIWAEHL();
    EXPECT_EQ(h.shell.errorTexts(), std::vector<std::string>{"T24"}) << name;
    EXPECT_EQ(h.gps->_CDATEINAMEG, "") << name;
    EXPECT_EQ(h.gps->form.text("SLEDATEINAME"), "") << name;
  }
  EXPECT_EQ(readFile(protocol), "protocol\r\n");

  // A name kept from before is checked when the dialog is cancelled, also before the file exists.
  fs::remove(protocol);
  h.gps->_CDATEINAMEG = h.dir / "proto/./protokol.dat";
  h.gps->BUTDATEIWAEHL();
  EXPECT_EQ(h.gps->_CDATEINAMEG, "");
  // Another name of the folder is fine.
  h.dialogs.answerFileDialog(ui::FileChoice{h.dir / "proto/PROTOKOL.DAT", 1});
  h.gps->BUTDATEIWAEHL();
  EXPECT_EQ(h.gps->_CDATEINAMEG, h.dir / "proto/PROTOKOL.DAT");
}

TEST(GpsRecordFile, OpeningCreatesAppendsOrAsks) {
  GpsHarness h;
  const std::string file = h.dir / "track.gps";
  h.gps->BUTDATEIOEFFNEN();
  EXPECT_EQ(h.shell.errorTexts().back(), "T32");

  // A new file is created whatever the append box says.
  h.gps->_CDATEINAMEG = file;
  h.gps->BUTDATEIOEFFNEN();
  EXPECT_TRUE(h.gps->_LDATEIOFFEN);
  EXPECT_EQ(h.gps->form.text("TEXTDATEISTAT"), "T29");
  EXPECT_TRUE(fs::exists(file));
  h.gps->BUTDATEIOEFFNEN();
  EXPECT_EQ(h.shell.errorTexts().back(), "T26");
  h.gps->BUTDATEIWAEHL();
  EXPECT_EQ(h.shell.errorTexts().back(), "T26");
  h.gps->BUTDATEISCHLIES();
  EXPECT_EQ(h.gps->form.text("TEXTDATEISTAT"), "T30");
  EXPECT_EQ(h.gps->_CDATEINAMEG, file);
  h.gps->BUTDATEISCHLIES();
  EXPECT_EQ(h.shell.errorTexts().back(), "T27");

  // Appending asks nothing.
  writeFile(file, "old\r\n");
  h.gps->form.setChecked("CHECKERWEITERN", true);
  h.gps->BUTDATEIOEFFNEN();
  ASSERT_TRUE(h.gps->_LDATEIOFFEN);
  h.measure({"$GPRMC,1,A,4807.0381,N,01131.0002,E,0,0,230394,,*00"});
  h.gps->BUTDATEISCHLIES();
  EXPECT_EQ(readFile(file), "old\r\n001131.0002 04807.0381 0000000001\r\n");
  EXPECT_TRUE(h.dialogs.messageBoxes().empty());

  // Overwriting asks: No leaves all, Yes empties the file.
  h.gps->form.setChecked("CHECKERWEITERN", false);
  h.dialogs.answerMessageBox(ui::IDNO);
  h.gps->BUTDATEIOEFFNEN();
  EXPECT_FALSE(h.gps->_LDATEIOFFEN);
  ASSERT_EQ(h.dialogs.messageBoxes().size(), 1u);
  EXPECT_EQ(h.dialogs.messageBoxes()[0].caption, "KARTOVIA -- T9");
  EXPECT_EQ(h.dialogs.messageBoxes()[0].text, file + " T35");
  EXPECT_EQ(h.dialogs.messageBoxes()[0].type, 36u);
  EXPECT_EQ(readFile(file).size(), 40u);
  h.dialogs.answerMessageBox(ui::IDYES);
  h.gps->BUTDATEIOEFFNEN();
  EXPECT_TRUE(h.gps->_LDATEIOFFEN);
  EXPECT_EQ(readFile(file), "");
}

TEST(GpsRecordFile, AFileThatCannotBeCreatedClearsTheName) {
  GpsHarness h;
  const std::string file = h.dir / "missing/track.gps";
  h.gps->_CDATEINAMEG = file;
  h.gps->form.setText("SLEDATEINAME", file);
  h.gps->BUTDATEIOEFFNEN();
  EXPECT_EQ(h.shell.errorTexts(), std::vector<std::string>{file + ": T19"});
  EXPECT_FALSE(h.gps->_LDATEIOFFEN);
  EXPECT_EQ(h.gps->_CDATEINAMEG, "");
  EXPECT_EQ(h.gps->form.text("SLEDATEINAME"), "");
  EXPECT_EQ(h.gps->form.text("TEXTDATEISTAT"), "T30");
}

TEST(GpsRecordFile, ViewingStartsProgramsWithArgumentVectors) {
  using K = platform::RecordingLauncher::Kind;
  GpsHarness h;
  h.gps->BUTDATEIEDIT();
  EXPECT_EQ(h.shell.errorTexts().back(), "T27");

  const std::string file = h.dir / "a b;$(touch x).gps";
  h.gps->_CDATEINAMEG = file;
  ASSERT_TRUE(kv::WRITEINISTRING("Config", "TextEditor", "\"my viewer\" --new-window", h.dir / "kartovia.ini"));
  h.gps->BUTDATEIEDIT();
  ASSERT_EQ(h.launcher.requests().size(), 1u);
  EXPECT_EQ(h.launcher.requests()[0],
            (platform::RecordingLauncher::Request{K::Program, "my viewer", {"--new-window", file}}));

  // The viewer fails: the desktop's handler, then the text editor found on the search path.
  fs::create_directories(h.dir / "bin");
  writeFile(h.dir / "bin/mousepad", "#!/bin/sh\n");
  fs::permissions(h.dir / "bin/mousepad", fs::perms::owner_all);
  const char* oldPath = std::getenv("PATH");
  const std::string savedPath = oldPath ? oldPath : "";
  ::setenv("PATH", (h.dir.path() + "/bin").c_str(), 1);
  h.launcher.answerProgram(false);
  h.launcher.answerDesktop(false);
  h.launcher.answerProgram(false);
  h.gps->BUTDATEIEDIT();
  ::setenv("PATH", savedPath.c_str(), 1);
  const std::vector<platform::RecordingLauncher::Request> expected = {
      {K::Program, "my viewer", {"--new-window", file}},
      {K::Program, "my viewer", {"--new-window", file}},
      {K::Desktop, file, {}},
      {K::Program, h.dir / "bin/mousepad", {file}}};
  EXPECT_EQ(h.launcher.requests(), expected);
  EXPECT_EQ(h.shell.errorTexts().back(), "T28");

  // Without a configured viewer the desktop's handler comes first.
  ASSERT_TRUE(kv::WRITEINISTRING("Config", "TextEditor", "", h.dir / "kartovia.ini"));
  h.gps->BUTDATEIEDIT();
  EXPECT_EQ(h.launcher.requests().back(), (platform::RecordingLauncher::Request{K::Desktop, file, {}}));
  EXPECT_FALSE(fs::exists(h.dir / "x"));
}
