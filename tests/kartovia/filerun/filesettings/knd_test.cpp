// KND settings files: the golden file of a fixed state, loading and saving again, the refusals,
// short files, an unwritable folder, texts beyond a field's limit.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "filesettings_fixture.h"
#include "kartovia/filerun/filesettings/knd_file.h"

namespace kv::filesettings {
namespace {

using testing::FileSettingsFixture;
using testing::readBytes;
using testing::writeBytes;

// The fixed state: the defaults with these controls changed.
void fixedState(DLGDATEI& d) {
  d.DATFORMQUELL.setValue("CSV");
  d.SEPARATORQUELL.setChecked(true);
  d.LESEPOSITION.setText("2");
  d.PUNKTBEZPOS.setText("1");
  d.DEZIKOMMA.setChecked(true);
  d.ZEILENUEBERLESEN.setText("1");
  d.LEERZEILEAKTIV.setChecked(true);
  d.WORTFILTERAKTIV.setChecked(true);
  d.WORTFILTER1.setText("ABC");
  d.WORTFILTERUND.setChecked(true);
  d.WORTFILTERODER.setChecked(false);
  d.WERTBESCHRAENKEN.setChecked(true);
  d.XMIN.setText("600000.0");
  d.XMAX.setText("700000.0");
  d.YMIN.setText("5000000.0");
  d.YMAX.setText("6000000.0");
  d.DATFORMZIEL.setValue("KML");
  d.SEPARATORZIELWERT.setText("");
  d.QUELLUNDZIEL.setChecked(true);
  d.KOORDVERTAUSCHTZ.setChecked(true);
}

const char* const kGoldenLines[] = {
    "KARTOVIA KND", "Prüfpunkte Nord ä", "CSV", "F", "T", ";", "2", "1", "", "", "", "", "T", "F", "1", "T",
    "T", "ABC", "", "", "T", "F", "", "", "", "F", "T", "600000.0", "700000.0", "5000000.0", "6000000.0",
    "KML", "2", "T", "F", "F", " ", "F", "F", "T", "F", "F", "F", "F", "F", "T", "F"};

std::string golden(bool windows1252 = false) {
  std::string bytes;
  for (std::string line : kGoldenLines) {
    if (windows1252 && line == "Prüfpunkte Nord ä") line = "Pr\xFC" "fpunkte Nord \xE4";
    bytes += line + "\r\n";
  }
  return bytes;
}

TEST(FileSettingsKnd, AFixedStateGivesTheGoldenFileAndLoadsBackToTheSameBytes) {
  ASSERT_EQ(std::size(kGoldenLines), kKndLineCount);
  FileSettingsFixture f;
  fixedState(f.d());
  const std::string cdkom = f.w()._CDKOM;
  const bool saved = f.d()._LGESPEICHERT;
  f.dialogs.answerFileDialog(platform::ui::FileChoice(f.folder.file("fixed.knd")));
  f.d().PROKONFSICHERN("Prüfpunkte Nord ä");
  EXPECT_EQ(readBytes(f.folder.file("fixed.knd")), golden());
  // Saving changes the description only; the main window gets it with the next hand-over.
  EXPECT_EQ(f.d()._CKOMMENTAR, "Prüfpunkte Nord ä");
  EXPECT_EQ(f.w()._CDKOM, cdkom);
  EXPECT_EQ(f.d()._LGESPEICHERT, saved);

  // The file of the Windows program (ä as the byte E4) loads into the same state.
  for (bool windows1252 : {false, true}) {
    FileSettingsFixture g;
    writeBytes(g.folder.file("in.knd"), golden(windows1252));
    g.dialogs.answerFileDialog(platform::ui::FileChoice(g.folder.file("in.knd")));
    g.type(g.d().LESEPOSITION, "9");  // a pending change, replaced by the file
    EXPECT_EQ(g.d().PROKONFLADEN(), "Prüfpunkte Nord ä");
    EXPECT_EQ(kndLines(g.d(), "Prüfpunkte Nord ä"), kndLines(f.d(), "Prüfpunkte Nord ä")) << windows1252;
    // Loaded, ruled, handed over and saved.
    EXPECT_TRUE(g.d()._LGESPEICHERT);
    EXPECT_TRUE(g.w()._LCSVQUELL);
    EXPECT_TRUE(g.w()._LKMLZIEL);
    EXPECT_TRUE(g.w()._LWORTFILTERUND);
    EXPECT_EQ(g.w()._CDKOM, "Prüfpunkte Nord ä");
    EXPECT_EQ(g.w()._CSEPARATORZIEL, " ");
    EXPECT_TRUE(g.w()._LPUNKTNAMEAKTIV) << "SETLOGIC ran: a KML target with a point name";
    EXPECT_TRUE(g.d().PUNKTBEZPOS.enabled());
    EXPECT_FALSE(g.d().QUELLUNDZIEL.enabled());
    EXPECT_EQ(g.d().SEPARATORZIELWERT.text(), " ");
    // Saved again: the same bytes.
    g.dialogs.answerFileDialog(platform::ui::FileChoice(g.folder.file("again.knd")));
    g.d().PROKONFSICHERN(g.d()._CKOMMENTAR);
    EXPECT_EQ(readBytes(g.folder.file("again.knd")), golden());
  }
}

TEST(FileSettingsKnd, AMainWindowFileIsRefusedAndChangesNothing) {
  FileSettingsFixture f;
  std::string bytes = golden();
  bytes.replace(0, 12, "KARTOVIA KNA");
  writeBytes(f.folder.file("main.knd"), bytes);
  const auto before = kndLines(f.d(), f.d()._CKOMMENTAR);
  const bool sourceCsv = f.w()._LCSVQUELL;
  f.dialogs.answerFileDialog(platform::ui::FileChoice(f.folder.file("main.knd")));
  EXPECT_EQ(f.d().PROKONFLADEN(), "");
  EXPECT_EQ(f.main.errorWindow().GETFEHLER(), f.folder.file("main.knd") + ": " + f.d()._ATEXTE.text(8));
  EXPECT_EQ(kndLines(f.d(), f.d()._CKOMMENTAR), before);
  EXPECT_EQ(f.w()._LCSVQUELL, sourceCsv);
  // A cancelled dialog: nothing either, the description returned unchanged.
  f.d()._CKOMMENTAR = "kept";
  EXPECT_EQ(f.d().PROKONFLADEN(), "kept");
}

TEST(FileSettingsKnd, AShortFileReadsTheRestAsEmpty) {
  FileSettingsFixture f;
  fixedState(f.d());
  f.d().SPEICHERN();
  std::string bytes;
  for (std::size_t i = 0; i < 20; ++i) bytes += std::string(kGoldenLines[i]) + "\r\n";
  writeBytes(f.folder.file("short.knd"), bytes);
  f.dialogs.answerFileDialog(platform::ui::FileChoice(f.folder.file("short.knd")));
  f.d().PROKONFLADEN();
  DLGDATEI& d = f.d();
  EXPECT_EQ(d.WORTFILTER1.text(), "ABC") << "line 18 was there";
  EXPECT_FALSE(d.WORTFILTERUND.checked());
  EXPECT_TRUE(d.WORTFILTERODER.checked());
  EXPECT_TRUE(d.WORTSELEKTODER.checked());
  EXPECT_FALSE(d.WERTBESCHRAENKEN.checked());
  EXPECT_EQ(d.XMIN.text(), "");
  EXPECT_EQ(d.NACHKOMMAANZAHL.text(), "");
  EXPECT_EQ(d.SEPARATORZIELWERT.text(), "");
  EXPECT_EQ(d.DATFORMZIEL.value(), "") << "no entry for an empty kind";
  EXPECT_FALSE(d.QUELLUNDZIEL.checked());
  EXPECT_FALSE(d.KOORDVERTAUSCHTZ.checked());
  // Handed over: no target kind is the text kind, an empty separator one blank.
  EXPECT_TRUE(f.w()._LTEXTZIEL);
  EXPECT_FALSE(f.w()._LKMLZIEL);
  EXPECT_EQ(f.w()._CSEPARATORZIEL, " ");
  EXPECT_FALSE(f.w()._LWORTFILTERUND);
  // An unknown kind leaves every control enabled.
  EXPECT_TRUE(d.QUELLUNDZIEL.enabled());
  EXPECT_TRUE(d.NACHKOMMAAUTO.enabled());
}

TEST(FileSettingsKnd, AnUnwritableFolderGivesText7AndLeavesNoFile) {
  // A folder that cannot be written: read-only for a user; for root a name below a plain file.
  FileSettingsFixture f;
  std::string locked = f.folder.file("locked");
  if (::geteuid() == 0) {
    writeBytes(locked, "plain");
  } else {
    ASSERT_EQ(::mkdir(locked.c_str(), 0555), 0);
  }
  const auto before = testing::names(f.folder);
  f.dialogs.answerFileDialog(platform::ui::FileChoice(locked + "/settings.knd"));
  f.d().PROKONFSICHERN("new");
  EXPECT_EQ(f.main.errorWindow().GETFEHLER(), locked + "/settings.knd: " + f.d()._ATEXTE.text(7));
  EXPECT_EQ(testing::names(f.folder), before) << "no file, no temporary file";
  if (std::filesystem::is_directory(locked)) {
    EXPECT_TRUE(std::filesystem::is_empty(locked));
  }
  EXPECT_NE(f.d()._CKOMMENTAR, "new");
  EXPECT_EQ(f.main.shellModels().config().settingsDirectory, locked + "/") << "the folder is followed anyway";
  // A name that cannot be read: text 7 as well.
  f.dialogs.answerFileDialog(platform::ui::FileChoice(locked + "/missing.knd"));
  f.d().PROKONFLADEN();
  EXPECT_EQ(f.main.errorWindow().GETFEHLER(), locked + "/missing.knd: " + f.d()._ATEXTE.text(7));
}

TEST(FileSettingsKnd, NamesKeepTheirCaseAndGetTheExtension) {
  FileSettingsFixture f;
  f.dialogs.answerFileDialog(platform::ui::FileChoice(f.folder.file("Mein Satz"), 1));
  f.d().PROKONFSICHERN("x");
  EXPECT_TRUE(std::filesystem::exists(f.folder.file("Mein Satz.knd")));
  ASSERT_FALSE(f.dialogs.fileDialogs().empty());
  const auto& request = f.dialogs.fileDialogs().back();
  EXPECT_FALSE(request.confirmOverwrite);
  EXPECT_EQ(request.caption, "KARTOVIA -- " + f.d()._ATEXTE.text(9));
  EXPECT_EQ(request.filters.front().patterns, std::vector<std::string>{"*.KND"});
}

TEST(FileSettingsKnd, ALongTextStandsInFullInAShortField) {
  FileSettingsFixture f;
  std::string bytes = golden();
  const std::string thirty(30, '7');
  bytes.replace(bytes.find("\r\n2\r\n") + 2, 1, thirty);  // line 7, LESEPOSITION
  writeBytes(f.folder.file("long.knd"), bytes);
  f.dialogs.answerFileDialog(platform::ui::FileChoice(f.folder.file("long.knd")));
  f.d().PROKONFLADEN();
  EXPECT_EQ(f.d().LESEPOSITION.text(), thirty);
  EXPECT_EQ(f.w()._NLESEPOSITION, 65535);
}

}  // namespace
}  // namespace kv::filesettings
