// The window's life without Qt: opening, hand-over on deactivation and on closing, the defaults,
// the file buttons, the language, the position, help and status texts; and a hand-over while a
// file run is busy, which changes the next run only.

#include <gtest/gtest.h>

#include "filesettings_fixture.h"
#include "kartovia/shell/program_flags.h"
#include "kartovia/util/inifiles.h"

namespace kv::filesettings {
namespace {

using testing::FileSettingsFixture;
using testing::FileSettingsOptions;
using testing::readBytes;
using testing::writeBytes;
namespace ui = platform::ui;

TEST(FileSettingsWindowModel, InitRegistersPlacesAndFills) {
  FileSettingsOptions options;
  // INIT is held back so that the ini file and the reading position exist before it runs.
  options.init = false;
  FileSettingsFixture f(options);
  f.host.ini = f.folder.file("kartovia.ini");
  // The stored position is two numbers of five digits: 00123 is x = 123 and 00045 is y = 45, which
  // the view must receive.
  WRITEINISTRING("DateiKonfFenster", "Ansicht", "0012300045", f.host.ini);
  f.w()._NLESEPOSITION = 4;
  f.d().INIT();
  shell::ToolWindow* registered = nullptr;
  ASSERT_TRUE(f.main.registry().WINGET("DATEIKONF", registered));
  // The registry holds the view's tool window, not the window model itself.
  EXPECT_EQ(registered, &f.view.window);
  EXPECT_EQ(f.view.caption, f.d()._ATEXTE.text(1));
  EXPECT_NE(f.view.caption, "-");
  EXPECT_EQ(f.view.x, 123);
  EXPECT_EQ(f.view.y, 45);
  EXPECT_TRUE(f.view.tooltips);
  EXPECT_EQ(f.d().LESEPOSITION.text(), "4");
  EXPECT_TRUE(f.d()._LGESPEICHERT);
  // These counts have to be adjusted when an edit field or a file kind is added. The target offers
  // one kind more than the source.
  EXPECT_EQ(f.d()._AEDITS.size(), 20u);
  EXPECT_EQ(f.d().DATFORMQUELL.entries().size(), 5u);
  EXPECT_EQ(f.d().DATFORMZIEL.entries().size(), 6u);
  EXPECT_EQ(f.d().SEPARATORQUELLWERT.brush(), 1);
  EXPECT_EQ(f.d().DATEINAMEZ.brush(), 2);
  EXPECT_EQ(f.d().DATFORMZIEL.brush(), 3);
}

TEST(FileSettingsWindowModel, DeactivationChecksTheFocusedEditOnceAndHandsOver) {
  FileSettingsFixture f;
  DLGDATEI& d = f.d();
  // The real window: moving the focus makes the focused edit report its loss (late, here).
  EditModel* lateLoss = nullptr;
  // The empty callback means that moving the focus does not report the loss. The test delivers it
  // by hand after the hand-over.
  f.view.onFocus = [&](mainwin::ControlModel&) {};
  // Called directly rather than through type(), which would report the loss at once and leave
  // DEACTIVATE no focused edit to check.
  d.EDITFOCUSCHANGE(d.ZEICHENXANZAHL, true);
  d.ZEICHENXANZAHL.setText("25");
  lateLoss = &d.ZEICHENXANZAHL;
  // 25 is above the largest count, so the check inside DEACTIVATE cuts it to 20 before the
  // hand-over. Both the field and the setting must show 20.
  d.DEACTIVATE();
  EXPECT_EQ(d.ZEICHENXANZAHL.text(), "20");
  EXPECT_EQ(f.w()._NZEICHENXANZAHL, 20);
  EXPECT_TRUE(d._LGESPEICHERT);
  // DEACTIVATE moves the focus off the edit and on to a button.
  EXPECT_EQ(f.view.focus.back(), "BUTBEENDEN");
  // The edit's own loss arriving later changes nothing more.
  d.ZEICHENXANZAHL.setText("3");  // (a text that would count as a change)
  d.EDITFOCUSCHANGE(*lateLoss, false);
  EXPECT_TRUE(d._LGESPEICHERT);
  // A deactivation without changes hands nothing over.
  f.w()._NZEICHENXANZAHL = 7;
  d.DEACTIVATE();
  EXPECT_EQ(f.w()._NZEICHENXANZAHL, 7);
}

TEST(FileSettingsWindowModel, ClosingHandsAPendingChangeOverAndWritesThePosition) {
  FileSettingsFixture f;
  f.host.ini = f.folder.file("kartovia.ini");
  DLGDATEI& d = f.d();
  // The click leaves a change pending that only CLOSE can hand over, as no SPEICHERN or DEACTIVATE
  // follows.
  f.click(d.DEZIKOMMA);
  f.view.x = 7;
  f.view.y = 1234;
  d.CLOSE();
  EXPECT_TRUE(f.w()._LDEZIKOMMA);
  // Each coordinate is padded to five digits: 7 becomes 00007 and 1234 becomes 01234.
  EXPECT_EQ(GETINISTRING("DateiKonfFenster", "Ansicht", f.host.ini), "0000701234");
  shell::ToolWindow* registered = nullptr;
  EXPECT_FALSE(f.main.registry().WINGET("DATEIKONF", registered));
  EXPECT_TRUE(d.ended());
  // Minimised at the end: the stored position stays.
  FileSettingsFixture g;
  // The second window shares the ini file in the first fixture's folder, which still exists
  // because f lives to the end of the test. Had the minimised window written its position, 00099
  // would stand at the front.
  g.host.ini = f.host.ini;
  g.view.minimised = true;
  g.view.x = 99;
  g.d().CLOSE();
  EXPECT_EQ(GETINISTRING("DateiKonfFenster", "Ansicht", f.host.ini), "0000701234");
}

TEST(FileSettingsWindowModel, DefaultsOnlyAfterYes) {
  FileSettingsFixture f;
  f.w()._NLESEPOSITION = 9;
  // Set by hand, as no setting here calls for it. It must be gone after the defaults, which shows
  // that the derived flags are worked out again.
  f.w()._LFELDUEBERNAHMEAKTIV = true;
  f.w()._CDKOM = "mine";
  f.d().UEBERNEHMEN();
  // The answer has to be queued before the call, because BUTSTANDARD asks and goes on within the
  // same call.
  f.dialogs.answerMessageBox(ui::IDNO);
  f.d().BUTSTANDARD();
  EXPECT_EQ(f.w()._NLESEPOSITION, 9);
  EXPECT_EQ(f.d().LESEPOSITION.text(), "9");
  // An assertion that ends the test, since the next lines read the first element.
  ASSERT_EQ(f.dialogs.messageBoxes().size(), 1u);
  EXPECT_EQ(f.dialogs.messageBoxes()[0].text, f.d()._ATEXTE.text(2));
  EXPECT_EQ(f.dialogs.messageBoxes()[0].caption, "KARTOVIA");
  EXPECT_EQ(f.dialogs.messageBoxes()[0].type, ui::MB_YESNO | ui::MB_ICONQUESTION);
  f.dialogs.answerMessageBox(ui::IDYES);
  f.d().BUTSTANDARD();
  EXPECT_EQ(f.w()._NLESEPOSITION, 1);
  EXPECT_EQ(f.d().LESEPOSITION.text(), "1");
  EXPECT_EQ(f.w()._CDKOM, "");
  EXPECT_FALSE(f.w()._LFELDUEBERNAHMEAKTIV) << "the derived flags follow the defaults";
  EXPECT_TRUE(f.d()._LGESPEICHERT);
}

TEST(FileSettingsWindowModel, FileChoiceGoesThroughTheMainWindow) {
  FileSettingsFixture f;
  DLGDATEI& d = f.d();
  writeBytes(f.folder.file("in.txt"), "1 2\r\n");
  f.dialogs.answerFileDialog(ui::FileChoice(f.folder.file("in.txt")));
  d.BUTDATEINAMEOEFFNENQ();
  EXPECT_EQ(d.DATEINAMEQ.text(), f.folder.file("in.txt"));
  const ui::FileDialogRequest source = f.dialogs.fileDialogs().back();
  EXPECT_TRUE(source.open);
  // One filter more than the five source kinds. The index counts from 1, so filterIndex 2 means
  // filters[1], the text patterns checked below.
  EXPECT_EQ(source.filters.size(), 6u);
  EXPECT_EQ(source.filterIndex, 2);
  EXPECT_EQ(source.initialName, "*.txt");
  EXPECT_EQ(source.filters[1].patterns, (std::vector<std::string>{"*.txt", "*.dat"}));
  EXPECT_EQ(source.caption, "KARTOVIA -- " + d._ATEXTE.text(10));
  // The target: the same file is refused by the main window, the field stays empty.
  f.dialogs.answerFileDialog(ui::FileChoice(f.folder.file("in.txt")));
  // The chosen name is not written into the field directly: the main window has to accept it
  // first. As the source already uses this file, the field stays empty and an error is listed.
  d.BUTDATEINAMEOEFFNENZ();
  EXPECT_EQ(d.DATEINAMEZ.text(), "");
  EXPECT_FALSE(f.main.errorWindow().GETFEHLER().empty());
  const ui::FileDialogRequest target = f.dialogs.fileDialogs().back();
  EXPECT_FALSE(target.open);
  EXPECT_EQ(target.filters.size(), 7u);
  // No target is named yet, so the dialog proposes a default name in the current language with the
  // extension of the kind.
  EXPECT_EQ(target.initialName, d._ATEXTE.text(19) + ".txt");
  EXPECT_TRUE(target.confirmOverwrite);
  // Named; the next dialog offers it, since it is of the kind.
  f.dialogs.answerFileDialog(ui::FileChoice(f.folder.file("out.txt")));
  d.BUTDATEINAMEOEFFNENZ();
  EXPECT_EQ(d.DATEINAMEZ.text(), f.folder.file("out.txt"));
  d.BUTDATEINAMEOEFFNENZ();
  EXPECT_EQ(f.dialogs.fileDialogs().back().initialName, "out.txt");
  // The directory is split off the named target and keeps its closing slash, the form that dir()
  // gives.
  EXPECT_EQ(f.dialogs.fileDialogs().back().initialDirectory, f.folder.dir());
  // During a run nothing is chosen.
  shell::programFlags().fileRunBusy = true;
  const std::size_t asked = f.dialogs.fileDialogs().size();
  d.BUTDATEINAMEOEFFNENQ();
  d.BUTDATEINAMEOEFFNENZ();
  d.BUTDATEISTANDARD();
  // Neither button opened a file dialog, and BUTDATEISTANDARD did not even ask its question.
  EXPECT_EQ(f.dialogs.fileDialogs().size(), asked);
  EXPECT_TRUE(f.dialogs.messageBoxes().empty());
  shell::programFlags().fileRunBusy = false;
  // Releasing the files after Yes.
  f.dialogs.answerMessageBox(ui::IDYES);
  d.BUTDATEISTANDARD();
  EXPECT_EQ(f.dialogs.messageBoxes().back().text, d._ATEXTE.text(20));
  EXPECT_TRUE(f.w()._CDATEINAMEQ.empty());
  EXPECT_TRUE(f.w()._CDATEINAMEZ.empty());
  // Nothing named: no question.
  d.BUTDATEISTANDARD();
  // Still the one box from the release before: with both names empty there is nothing to release
  // and no question to ask.
  EXPECT_EQ(f.dialogs.messageBoxes().size(), 1u);
  d.BUTEDITQUELLDATEI();
  d.BUTEDITZIELDATEI();
  EXPECT_EQ(f.host.calls.back(), "PRODATEIBEARBZIEL");
}

TEST(FileSettingsWindowModel, TheOverwriteQuestionIsSkippedOnlyForExtendedTextCsvAndDbaseTargets) {
  FileSettingsFixture f;
  DLGDATEI& d = f.d();
  // question is the expected confirmOverwrite of the dialog. It is false only when extending is on
  // and the kind is TXT, CSV or DBF; for the other kinds extending makes no difference.
  struct Case {
    const char* kind;
    bool extend;
    bool question;
  };
  for (const Case& c : {Case{"TXT", true, false}, Case{"CSV", true, false}, Case{"DBF", true, false},
                        Case{"SHP", true, true}, Case{"GEN", true, true}, Case{"KML", true, true},
                        Case{"TXT", false, true}, Case{"SHP", false, true}}) {
    d.DATFORMZIEL.setValue(c.kind);
    d.DATEIERWEITERN.setChecked(c.extend);
    // No answer is queued, because only the recorded request matters here.
    d.BUTDATEINAMEOEFFNENZ();
    EXPECT_EQ(f.dialogs.fileDialogs().back().confirmOverwrite, c.question) << c.kind << " " << c.extend;
  }
}

TEST(FileSettingsWindowModel, ALanguageSwitchKeepsTheKindPositions) {
  FileSettingsFixture f;
  DLGDATEI& d = f.d();
  d.DATFORMQUELL.setValue("DBF");
  d.DATFORMZIEL.setValue("KML");
  // A copy of the text, since SPRACHE fills the list anew and a reference might no longer be
  // valid.
  const std::string english = d.DATFORMZIEL.entries().back().text;
  f.main.languages().setLanguage("ger");
  // Changing the language alone does not touch the window; SPRACHE reads the texts again. The
  // chosen keys must survive although the entries around them are replaced.
  d.SPRACHE();
  EXPECT_EQ(d.DATFORMQUELL.value(), "DBF");
  EXPECT_EQ(d.DATFORMZIEL.value(), "KML");
  EXPECT_EQ(f.view.caption, d._ATEXTE.text(1));
  EXPECT_EQ(f.view.caption, "Dateiparameter");
  EXPECT_NE(d.DATFORMZIEL.entries().back().text, english);
  // The base class has to be named because DLGDATEI has a method BUTSTANDARD, which hides the
  // button of the same name.
  EXPECT_EQ(d.DLGDATEI_FRM::BUTSTANDARD.text(), "Grundeinstellung");
}

TEST(FileSettingsWindowModel, HelpPictureAndStatusTexts) {
  FileSettingsFixture f;
  DLGDATEI& d = f.d();
  d.BUTTONCLICK("BUTHILFE");
  d.BUTTONCLICK("BUTHILFEEINGABE");
  d.BUTTONCLICK("BUTHILFEAUSGABE");
  d.BUTTONCLICK("BUTHILFEFILTER");
  EXPECT_EQ(f.host.help, (std::vector<std::string>{"a_dateiparameter", "a_Eingabe", "a_Ausgabe", "a_Filter"}));
  d.BUTTONCLICK("BUTPORTRAIT");
  EXPECT_EQ(f.host.urls, std::vector<std::string>{""});
  d.DISPATCH(&d.DEZIKOMMA);
  d.DISPATCH(&d.DEZIKOMMA);
  d.DISPATCH(&d.TEXT1);  // no description
  d.DISPATCH(&d.DEZIKOMMA);
  // Four calls give two texts. The repeated DEZIKOMMA adds none, TEXT1 has nothing to show, but
  // after it DEZIKOMMA counts as newly reached and is shown again.
  ASSERT_EQ(f.host.status.size(), 2u);
  EXPECT_EQ(f.host.status[0], d.DEZIKOMMA.hyperLabel().description);
  d.BUTTONCLICK("BUTBEENDEN");
  EXPECT_EQ(f.view.ends, 1);
}

constexpr const char* kGeographic = "00080001000600100000F00080001000600100000F";

TEST(FileSettingsWindowModel, AHandOverDuringARunChangesTheNextRunOnly) {
  FileSettingsFixture f;
  mainwin::DTAKOORDTRANS& w = f.w();
  w.GRUNDEINSTELLUNG(kGeographic, 0, true);
  std::string source;
  // Lines such as "9.0;50.5", with the same separator that is set for the source below.
  for (int i = 0; i < 200; ++i) source += "9." + std::to_string(i) + ";50.5\r\n";
  writeBytes(f.folder.file("in.txt"), source);
  f.engine.ACTIVATEDATEIQ(f.folder.file("in.txt"));
  f.engine.ACTIVATEDATEIZ(f.folder.file("out.txt"));
  DLGDATEI& d = f.d();
  d.SEPARATORQUELL.setChecked(true);
  d.SEPARATORQUELLWERT.setText(";");
  d.SEPARATORZIEL.setChecked(true);
  d.SEPARATORZIELWERT.setText(";");
  // Hands over ";" for both sides before the run starts. This is the state the whole run must
  // keep.
  d.SPEICHERN();
  // While the run lets events through, the user switches to the main window with a change.
  int rounds = 0;
  std::function<void()> changeOnce;
  changeOnce = [&] {
    ++rounds;
    // type() marks the change as pending, so that DEACTIVATE hands over. The kind set next carries
    // no event of its own and goes along with it.
    f.type(d.SEPARATORZIELWERT, "|");
    d.DATFORMZIEL.setValue("KML");
    d.DEACTIVATE();
    EXPECT_EQ(w._CSEPARATORZIEL, "|") << "the hand-over reaches the main window";
  };
  // The pump calls this while the engine lets events through, so the hand-over happens in the
  // middle of BERECHNENDATEI.
  f.main.pump.duringRound = changeOnce;
  w._NLAUFSTATUS = 1;
  f.engine.BERECHNENDATEI();
  w._NLAUFSTATUS = 0;
  // Proves that the change really fell into the run. Without it the checks on the output would
  // pass even if nothing had been handed over.
  EXPECT_EQ(rounds, 1);
  const std::string out = readBytes(f.folder.file("out.txt"));
  // The separator and kind from before the run must hold to the last line: no "|", at least one
  // ";", and no KML markup.
  EXPECT_EQ(out.find('|'), std::string::npos) << out.substr(0, 200);
  EXPECT_NE(out.find(';'), std::string::npos);
  EXPECT_EQ(out.find("<kml"), std::string::npos);
  // The next run gets what was handed over.
  EXPECT_EQ(w._CSEPARATORZIEL, "|");
  // The settings themselves have moved on to KML, with the text flag cleared, although the file
  // just written is text.
  EXPECT_TRUE(w._LKMLZIEL);
  EXPECT_FALSE(w._LTEXTZIEL);
}

}  // namespace
}  // namespace kv::filesettings
