// Keys, mouse and clipboard of the coordinate fields, without Qt: Enter through the source fields
// and the computation it starts, the Ctrl shortcuts, leaving file mode from a source field, and
// cut, copy, paste and delete of whole points as a table of cases.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kartovia/shell/program_flags.h"
#include "main_window_fixture.h"
#include "platform/ui/userDialogs.h"

namespace kv::mainwin {
namespace {

using testing::MainWindowFixture;

// The file-settings window: counts the refreshes of its file names.
class FileSettingsStandIn : public shell::ToolWindow, public UebernehmDateienReceiver {
 public:
  int refreshes = 0;
  void UEBERNEHMDATEIEN() override { ++refreshes; }
  void BUTBEENDEN() override {}
  bool isMinimised() const override { return false; }
  bool isVisibleWindow() const override { return true; }
  void SHOW(int) override {}
  void TOTOP() override {}
  void placeTopLeft(int, int) override {}
};

std::size_t protocolEntries(const testing::RecordingFileRuns& runs) {
  std::size_t n = 0;
  for (const auto& c : runs.calls) n += c.rfind("SCHREIBEPROTOKOLL(", 0) == 0;
  return n;
}

// Gauss-Krueger zone 3 (reference 1) to UTM (reference 10), as the compute tests choose it.
void chooseGaussKruegerToUtm(DTAKOORDTRANS& w) {
  w.GRUNDEINSTELLUNG("00040004000200010003F00080001000300100000F", 0, true);
}

TEST(MainWindowKeys, EnterWalksTheSourceFieldsAndComputesOnce) {
  struct Case {
    bool threeD;
    std::vector<std::string> fields;  // Enter pressed in these fields, in order
    std::vector<std::string> focus;   // the focus requests that follow (the computation ends in x)
    std::size_t protocol;
  };
  const Case cases[] = {
      {false, {"KOORDQX", "KOORDQY"}, {"KOORDQY", "KOORDQX", "KOORDQX"}, 1},
      {true, {"KOORDQX", "KOORDQY", "ELLHGTQ"}, {"KOORDQY", "ELLHGTQ", "KOORDQX", "KOORDQX"}, 1},
      // Enter elsewhere does nothing: targets, constants, decimals, the height in 2D.
      {false, {"KOORDZX", "KOORDZY", "XKONSTQ", "NKSSOLLQ", "ELLHGTQ"}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.threeD ? "3D" : "2D");
    MainWindowFixture f;
    DTAKOORDTRANS& w = f.w();
    chooseGaussKruegerToUtm(w);
    w.PROSET3DMODUS(c.threeD, true);
    w.ODCKOORDQX.setText("3512345.678");
    w.ODCKOORDQY.setText("5540000.123");
    w.ODCELLHGTQ.setText("215.5");
    f.view.focus.clear();
    f.fileRuns.calls.clear();
    for (const auto& field : c.fields) w.TASTEKEYBOARD(field, false, 13);
    EXPECT_EQ(f.view.focus, c.focus);
    EXPECT_EQ(protocolEntries(f.fileRuns), c.protocol);
    EXPECT_EQ(w.berechnenCalls(), static_cast<int>(c.protocol));
    if (c.protocol == 1) {
      EXPECT_FALSE(w.ODCKOORDZX.text().empty()) << "the point is converted";
    }
    EXPECT_FALSE(w._LBERECHNENBUTTON);
  }
}

TEST(MainWindowKeys, CtrlShortcutsOnlyFromPointFields) {
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  MemoryClipboard clipboard;
  w.setClipboard(&clipboard);
  clipboard.INSERT("456.12;789.23");
  w._OFOCUS = &w.ODCKOORDZY;
  EXPECT_TRUE(w.takesEditKey("KOORDZY", true, 86));
  w.TASTEKEYBOARD("KOORDZY", true, 86);
  EXPECT_EQ(w.ODCKOORDQX.text(), "456.12");
  EXPECT_EQ(w.ODCKOORDQY.text(), "789.23");
  w.ODCKOORDQX.setText("");
  w._OFOCUS = &w.ODCXKONSTQ;
  EXPECT_FALSE(w.takesEditKey("XKONSTQ", true, 86));
  w.TASTEKEYBOARD("XKONSTQ", true, 86);
  EXPECT_EQ(w.ODCKOORDQX.text(), "") << "a constant field runs no clipboard command";
  EXPECT_FALSE(w.takesEditKey("KOORDQX", false, 86)) << "without Ctrl a V is a letter";
  EXPECT_FALSE(w.takesEditKey("ELLHGTQ", true, 86)) << "the height in 2D is an ordinary edit";
}

TEST(MainWindowKeys, FileModeKeyOrClickInASourceFieldOffersToLeaveIt) {
  struct Case {
    const char* name;
    bool key;  // a key (else a click)
    bool asked;
  };
  const Case cases[] = {
      {"KOORDQX", true, true}, {"KOORDQY", false, true}, {"KOORDZX", true, false},
      {"KOORDZY", false, false}, {"COMKONTQ", false, false}, {"ELLHGTQ", true, false},  // 2D
  };
  for (const Case& c : cases) {
    for (int reply : {platform::ui::IDNO, platform::ui::IDYES}) {
      SCOPED_TRACE(std::string(c.name) + (reply == platform::ui::IDYES ? " Yes" : " No"));
      MainWindowFixture f;
      DTAKOORDTRANS& w = f.w();
      FileSettingsStandIn settings;
      f.registry().REGISTERCHILD(&settings, "DATEIKONF", shell::kKindDialog);
      MemoryClipboard clipboard;
      w.setClipboard(&clipboard);
      w._LDATEIMODUS = true;
      shell::programFlags().fileMode = true;
      w._CDATEINAMEQ = "/data/in.txt";
      w._CDATEINAMEZ = "/data/out.txt";
      w.ODCKOORDQX.setReadOnly(true);
      w.ODCKOORDQY.setReadOnly(true);
      w.ODCKOORDQX.setText("1 2");
      w._OFOCUS = &w.ODCKOORDQX;
      platform::ui::ScriptedUserDialogs dialogs;
      platform::ui::ScopedUserDialogs scoped(dialogs);
      dialogs.answerMessageBox(reply);
      // Ctrl+C in file mode copies nothing.
      if (c.key)
        w.TASTEKEYBOARD(c.name, true, 67);
      else
        w.TASTEGEDRMOUSE(c.name);
      EXPECT_EQ(clipboard.GETITEMSIZE(), 0u);
      ASSERT_EQ(dialogs.messageBoxes().size(), c.asked ? 1u : 0u);
      const bool left = c.asked && reply == platform::ui::IDYES;
      if (c.asked) {
        EXPECT_EQ(dialogs.messageBoxes()[0].text, w._ASPRACHTEXTE.text(62));
      }
      EXPECT_EQ(w._LDATEIMODUS, !left);
      EXPECT_EQ(shell::programFlags().fileMode, !left);
      EXPECT_EQ(w._CDATEINAMEQ.empty(), left);
      EXPECT_EQ(w._CDATEINAMEZ.empty(), left);
      EXPECT_EQ(settings.refreshes, left ? 1 : 0);
      EXPECT_EQ(w.ODCKOORDQX.readOnly(), !left);
      EXPECT_EQ(w.ODCKOORDQY.readOnly(), !left);
      f.registry().REMOVECHILD(&settings);
    }
  }
}

struct ClipboardCase {
  const char* name;
  bool threeD;
  const char* focus;
  const char* command;  // "copy", "cut", "paste", "delete"
  std::size_t selStart, selEnd;
  const char* clipboardBefore;
  // Expected: the clipboard text and the six fields afterwards (source x, y, h, target x, y, h).
  const char* clipboardAfter;
  std::vector<std::string> fields;
};

TEST(MainWindowClipboard, Commands) {
  const ClipboardCase cases[] = {
      {"copy target y without selection, 2D", false, "KOORDZY", "copy", 0, 0, "old", "500000.5 5000000.25",
       {" 456.12", "789.23 ", "", " 500000.5", "5000000.25 ", ""}},
      {"copy source height, 3D", true, "ELLHGTQ", "copy", 0, 0, "old", "456.12 789.23 12.5",
       {" 456.12", "789.23 ", "12.5", " 500000.5", "5000000.25 ", "7"}},
      {"copy a selection", false, "KOORDQX", "copy", 1, 5, "old", "456.",
       {" 456.12", "789.23 ", "", " 500000.5", "5000000.25 ", ""}},
      {"copy of empty fields leaves the clipboard", false, "KOORDQX", "copy", 0, 0, "old", "old",
       {"", "", "", "", "", ""}},
      {"cut without selection empties the side", false, "KOORDQX", "cut", 0, 0, "old", "456.12 789.23",
       {"", "", "", " 500000.5", "5000000.25 ", ""}},
      {"cut a selection", false, "KOORDQX", "cut", 1, 4, "old", "456", {" .12", "789.23 ", "", " 500000.5", "5000000.25 ", ""}},
      {"cut a blank selection cuts the side", false, "KOORDQX", "cut", 0, 1, "old", "456.12 789.23",
       {"", "", "", " 500000.5", "5000000.25 ", ""}},
      {"paste two values from a target field", false, "KOORDZX", "paste", 0, 0, "456.12;789.23", "456.12;789.23",
       {"456.12", "789.23", "", " 500000.5", "5000000.25 ", ""}},
      {"paste a spreadsheet row", false, "KOORDQX", "paste", 0, 0, "456.12\t789.23\r\n", "456.12\t789.23\r\n",
       {"456.12", "789.23", "", " 500000.5", "5000000.25 ", ""}},
      {"paste three values in 3D", true, "KOORDQY", "paste", 0, 0, "1 2 3", "1 2 3",
       {"1", "2", "3", " 500000.5", "5000000.25 ", "7"}},
      {"paste three values in 2D drops the third", false, "KOORDQY", "paste", 0, 0, "1/2/3", "1/2/3",
       {"1", "2", "", " 500000.5", "5000000.25 ", ""}},
      // A run of separators is one separator: the northing stays the northing.
      {"paste two numbers with two blanks, 3D", true, "KOORDQX", "paste", 0, 0, "456.12  789.23", "456.12  789.23",
       {"456.12", "789.23", "12.5", " 500000.5", "5000000.25 ", "7"}},
      {"paste with a separator and a blank", false, "KOORDQX", "paste", 0, 0, "456.12; 789.23", "456.12; 789.23",
       {"456.12", "789.23", "", " 500000.5", "5000000.25 ", ""}},
      {"paste one value over a selection", false, "KOORDQY", "paste", 0, 1, "12,5", "12,5",
       {" 456.12", "12.589.23 ", "", " 500000.5", "5000000.25 ", ""}},
      {"paste one value from a target field", false, "KOORDZY", "paste", 0, 0, "  42  ", "  42  ",
       {"42", "789.23 ", "", " 500000.5", "5000000.25 ", ""}},
      // 61 characters: the 60 parsed hold one value only.
      {"paste reads 60 characters", false, "KOORDZX", "paste", 0, 0, nullptr, nullptr,
       {"1", "789.23 ", "", " 500000.5", "5000000.25 ", ""}},
      {"paste of separators only", false, "KOORDQX", "paste", 0, 0, " ;/ ", " ;/ ",
       {" 456.12", "789.23 ", "", " 500000.5", "5000000.25 ", ""}},
      {"delete on the target side", true, "KOORDZY", "delete", 0, 0, "old", "old",
       {" 456.12", "789.23 ", "12.5", "", "", ""}},
  };
  for (const ClipboardCase& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindowFixture f;
    DTAKOORDTRANS& w = f.w();
    MemoryClipboard clipboard;
    w.setClipboard(&clipboard);
    w.PROSET3DMODUS(c.threeD, true);
    const bool empty = std::string(c.name).find("empty fields") != std::string::npos;
    if (!empty) {
      w.ODCKOORDQX.setText(" 456.12");
      w.ODCKOORDQY.setText("789.23 ");
      w.ODCKOORDZX.setText(" 500000.5");
      w.ODCKOORDZY.setText("5000000.25 ");
      if (c.threeD) {
        w.ODCELLHGTQ.setText("12.5");
        w.ODCELLHGTZ.setText("7");
      }
    }
    const std::string before = c.clipboardBefore ? c.clipboardBefore : "1" + std::string(59, ' ') + "2";
    clipboard.INSERT(before);
    auto* focus = dynamic_cast<EditModel*>(w.byName(c.focus));
    ASSERT_NE(focus, nullptr);
    w._OFOCUS = focus;
    focus->setSelection({c.selStart, c.selEnd});
    const std::string command = c.command;
    if (command == "copy") w.TASTEKOPIEREN();
    if (command == "cut") w.TASTEAUSSCHNEIDEN();
    if (command == "paste") w.TASTEEINFUEGEN();
    if (command == "delete") w.TASTELOESCHEN();
    EXPECT_EQ(clipboard.RETRIEVESTRING(), c.clipboardAfter ? std::string(c.clipboardAfter) : before);
    const std::vector<std::string> fields{w.ODCKOORDQX.text(), w.ODCKOORDQY.text(), w.ODCELLHGTQ.text(),
                                          w.ODCKOORDZX.text(), w.ODCKOORDZY.text(), w.ODCELLHGTZ.text()};
    EXPECT_EQ(fields, c.fields);
  }
}

TEST(MainWindowClipboard, OtherFieldsUseThePlatformsCommands) {
  struct RecordingView : testing::RecordingView {
    std::vector<StandardEdit> commands;
    void standardEdit(StandardEdit command) override { commands.push_back(command); }
  } view;
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  w.setView(&view);
  MemoryClipboard clipboard;
  w.setClipboard(&clipboard);
  clipboard.INSERT("1 2");
  w._OFOCUS = &w.ODCNKSSOLLQ;
  w.TASTEKOPIEREN();
  w.TASTEAUSSCHNEIDEN();
  w.TASTEEINFUEGEN();
  w.TASTELOESCHEN();
  using S = MainWindowView::StandardEdit;
  EXPECT_EQ(view.commands, (std::vector<S>{S::Copy, S::Cut, S::Paste, S::Clear}));
  EXPECT_EQ(w.ODCKOORDQX.text(), "");
  EXPECT_EQ(clipboard.RETRIEVESTRING(), "1 2");
  w.setView(&f.view);
}

TEST(MainWindowClipboard, SelectionsCountWholeCharacters) {
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  MemoryClipboard clipboard;
  w.setClipboard(&clipboard);
  // "32U" with a letter of two bytes in UTF-8 before it: the selection of that letter alone.
  w.ODCKOORDQX.setText("Ä32U");
  w._OFOCUS = &w.ODCKOORDQX;
  w.ODCKOORDQX.setSelection({0, 2});
  w.TASTEAUSSCHNEIDEN();
  EXPECT_EQ(clipboard.RETRIEVESTRING(), "Ä");
  EXPECT_EQ(w.ODCKOORDQX.text(), "32U");
  // 60 characters of a text of two-byte letters are 120 bytes.
  clipboard.INSERT(std::string(30, 'A') + "ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ" + "ZZZ");
  w.ODCKOORDQX.setSelection({0, 3});
  w.TASTEEINFUEGEN();
  EXPECT_EQ(w.ODCKOORDQX.text(), std::string(30, 'A') + "ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ");
}

}  // namespace
}  // namespace kv::mainwin
