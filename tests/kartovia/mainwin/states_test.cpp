// Control states and modes: the lock and unlock of the window, its tool windows, the close box
// and the menu; the derived file-run flags; the 2D/3D switch; the check-box and radio clicks;
// the defaults button.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "kartovia/shell/shell_menu.h"
#include "main_window_fixture.h"
#include "platform/ui/userDialogs.h"

namespace kv::mainwin {
namespace {

using testing::MainWindowFixture;

// The menu's platform side: the enable and check calls in order.
class RecordingMenu : public shell::MenuBinding {
 public:
  std::vector<std::pair<int, bool>> enabled, checked;
  void appendPopup(int, const std::string&, int) override {}
  void appendItem(int, const std::string&) override {}
  void appendSeparator() override {}
  void setLabel(int, const std::string&, const std::string&) override {}
  void checkItem(int id, bool on) override { checked.emplace_back(id, on); }
  void enableItem(int id, bool on) override { enabled.emplace_back(id, on); }
  void setAccelerators(const std::vector<shell::Accelerator>&) override {}
  void attach() override {}
};

class StandInWindow : public shell::ToolWindow {
 public:
  explicit StandInWindow(bool visible) : visible_(visible) {}
  std::vector<bool> enables;
  bool visible_;
  void BUTBEENDEN() override {}
  bool isMinimised() const override { return false; }
  bool isVisibleWindow() const override { return visible_; }
  void SHOW(int) override {}
  void TOTOP() override {}
  void placeTopLeft(int, int) override {}
  void enableWindow(bool on) override { enables.push_back(on); }
};

// The window with the shell's menu, close box and commands recorded.
struct Locked {
  MainWindowFixture f;
  RecordingMenu binding;
  shell::MENUEXTRA menu{binding, shell::SETMENUEITEMS()};
  std::vector<bool> closeBox;
  std::vector<std::string> commands;
  Locked() {
    f.shellModels().setMenu(&menu);
    f.shellModels().setCloseBox([this](bool on) { closeBox.push_back(on); });
    f.shellModels().setCommands([this](std::string_view c) {
      commands.emplace_back(c);
      // The shell's own command: the flag toggled, the window told.
      if (c == "PROBEREICHSGRENZEN") {
        shell::programFlags().areaCheck = !shell::programFlags().areaCheck;
        f.w().PROBEREICHSGRENZEN();
      }
    });
    // The menu made after INIT: its 3D mark as INIT's switch into 2D leaves it.
    menu.UNCHECKITEM("MENUE1_2_10");
    binding.enabled.clear();
    binding.checked.clear();
  }
  std::vector<std::string> enabledItems(bool on) const {
    std::vector<std::string> out;
    for (const auto& [id, state] : binding.enabled)
      if (state == on)
        for (const auto& row : menu.items())
          if (menu.SUCHEITEM(row.symbol) == id && !row.symbol.empty()) {
            out.push_back(row.symbol);
            break;
          }
    return out;
  }
};

const std::vector<std::string> kLockedItems{"MENUE1_1_10", "MENUE1_3_1", "MENUE1_3_2", "MENUE1_3_3",
                                            "MENUE1_3_4",  "MENUE1_3_5", "MENUE1_3_6", "MENUE1_3_7",
                                            "MENUE1_3_8",  "MENUE1_3_11", "MENUE1_3_12"};

std::set<int> disabledIds(const DTAKOORDTRANS& w) {
  std::set<int> ids;
  for (const ControlModel* c : w.controls())
    if (!c->enabled()) ids.insert(c->id());
  return ids;
}

TEST(MainWindowStates, LockDisablesTheSixtyControlsAndElevenItems) {
  Locked l;
  DTAKOORDTRANS& w = l.f.w();
  StandInWindow dialog(true), hidden(false), graphics(true), fractal(true);
  l.f.registry().REGISTERCHILD(&dialog, "DATEIKONF", shell::kKindDialog);
  l.f.registry().REGISTERCHILD(&hidden, "BEZSYS", shell::kKindDialog);
  l.f.registry().REGISTERCHILD(&graphics, "SHAPEQUELL", shell::kKindGraphics);
  l.f.registry().REGISTERCHILD(&fractal, "FRAKTALE", shell::kKindFractal);
  // Every control enabled first, so that the lock's own set shows.
  for (ControlModel* c : w.controls()) c->setEnabled(true);

  // In a batch: nothing at all.
  shell::programFlags().batchActive = true;
  w.CONTROLZUGRIFF(false);
  EXPECT_TRUE(disabledIds(w).empty());
  EXPECT_TRUE(l.binding.enabled.empty());
  EXPECT_TRUE(l.closeBox.empty());
  EXPECT_TRUE(dialog.enables.empty());
  shell::programFlags().batchActive = false;

  w.CONTROLZUGRIFF(false);
  std::set<int> expected;
  for (int id = 100; id <= 119; ++id) expected.insert(id);
  for (int id = 123; id <= 146; ++id) expected.insert(id);
  for (int id = 148; id <= 160; ++id) expected.insert(id);
  for (int id : {162, 186, 187}) expected.insert(id);
  ASSERT_EQ(expected.size(), 60u);
  EXPECT_EQ(disabledIds(w), expected);
  EXPECT_EQ(l.enabledItems(false), kLockedItems);
  EXPECT_TRUE(l.enabledItems(true).empty());
  EXPECT_FALSE(l.menu.ISDISABLED("MENUE1_3_9")) << "the GPS window's item stays";
  EXPECT_EQ(l.closeBox, std::vector<bool>{false});
  EXPECT_EQ(dialog.enables, std::vector<bool>{false});
  EXPECT_EQ(graphics.enables, std::vector<bool>{false});
  EXPECT_TRUE(hidden.enables.empty()) << "invisible: untouched";
  EXPECT_TRUE(fractal.enables.empty()) << "fractal windows: untouched";

  // Hidden meanwhile: it stays disabled.
  graphics.visible_ = false;
  l.binding.enabled.clear();
  w.CONTROLZUGRIFF(true);
  EXPECT_EQ(l.enabledItems(true), kLockedItems);
  EXPECT_EQ(l.closeBox, (std::vector<bool>{false, true}));
  EXPECT_EQ(dialog.enables, (std::vector<bool>{false, true}));
  EXPECT_EQ(graphics.enables, std::vector<bool>{false});
  // Germany, UTM on both sides: every list enabled again; the without-zone boxes follow the zones.
  EXPECT_TRUE(w.ODCCOMBEZQ.enabled());
  EXPECT_TRUE(w.ODCCOMSTRZ.enabled());
  EXPECT_FALSE(w.ODCOHNESTRQ.enabled()) << "automatic zone: no without-zone flag";
  for (auto* reg : {&dialog, &hidden, &graphics, &fractal}) l.f.registry().REMOVECHILD(reg);
}

TEST(MainWindowStates, UnlockKeepsListsThatHaveNothingToChoose) {
  Locked l;
  DTAKOORDTRANS& w = l.f.w();
  // A geographic target (no zones); the source system with the Lagestatus property.
  w.GRUNDEINSTELLUNG("00040004000300040000F00040041000601620000F", 0, true);
  ASSERT_EQ(w.ODCCOMKOORDZ.value(), 6);
  w._AEIGENSCHAFT.push_back(w.ODCCOMKOORDQ.value());
  w.CONTROLZUGRIFF(false);
  w.CONTROLZUGRIFF(true);
  EXPECT_FALSE(w.ODCCOMBEZQ.enabled()) << "a Lagestatus system's reference list";
  EXPECT_TRUE(w.ODCCOMBEZZ.enabled());
  EXPECT_FALSE(w.ODCCOMSTRZ.enabled()) << "a system without zones";
  EXPECT_TRUE(w.ODCCOMSTRQ.enabled());
  EXPECT_TRUE(w.ODCELLHGTQ.enabled()) << "enabled in 2D too, and still read-only";
  EXPECT_TRUE(w.ODCELLHGTQ.readOnly());
}

TEST(MainWindowStates, DerivedFileRunFlags) {
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  struct Row {
    const char* name;
    std::function<void(DTAKOORDTRANS&)> set;
    std::array<bool, 6> flags;  // text, field, filter copy, value copy, filter, point name
  };
  const Row rows[] = {
      {"text lines to text, copying the text", [](DTAKOORDTRANS& w) { w._LTEXTUEBERNAHME = true; },
       {true, false, false, false, false, false}},
      {"the same, not organised in lines",
       [](DTAKOORDTRANS& w) {
         w._LTEXTUEBERNAHME = true;
         w._LZEILENUNAB = true;
       },
       {false, false, false, false, false, false}},
      {"shapefile source, text target",
       [](DTAKOORDTRANS& w) {
         w._LTEXTUEBERNAHME = true;
         w._LTEXTQUELL = false;
         w._LSHAPEQUELL = true;
       },
       {true, false, false, false, false, false}},
      {"generate source, text target",
       [](DTAKOORDTRANS& w) {
         w._LTEXTUEBERNAHME = true;
         w._LTEXTQUELL = false;
         w._LGENERQUELL = true;
       },
       {true, false, false, false, false, false}},
      {"CSV to dBase with field copying",
       [](DTAKOORDTRANS& w) {
         w._LFELDUEBERNAHME = true;
         w._LTEXTQUELL = false;
         w._LCSVQUELL = true;
         w._LTEXTZIEL = false;
         w._LDBASEZIEL = true;
       },
       {false, false, false, false, false, false}},
      {"dBase to dBase with field copying",
       [](DTAKOORDTRANS& w) {
         w._LFELDUEBERNAHME = true;
         w._LTEXTQUELL = false;
         w._LDBASEQUELL = true;
         w._LTEXTZIEL = false;
         w._LDBASEZIEL = true;
       },
       {false, true, false, false, false, false}},
      {"dBase source, three lines skipped",
       [](DTAKOORDTRANS& w) {
         w._LTEXTQUELL = false;
         w._LDBASEQUELL = true;
         w._NZEILENUEBERLESEN = 3;
       },
       {false, false, false, false, true, false}},
      {"dBase source, search words only",
       [](DTAKOORDTRANS& w) {
         w._LTEXTQUELL = false;
         w._LDBASEQUELL = true;
         w._LWORTFILTERAKTIV = true;
         w._NWORTFILTERCOUNT = 2;
       },
       {false, false, false, false, false, false}},
      {"text lines, filtered lines and limited values copied",
       [](DTAKOORDTRANS& w) {
         w._LFILTERUEBERNAHME = true;
         w._LWERTBESCHRAENKEN = true;
         w._LLEERZEILEAKTIV = true;
       },
       {false, false, true, true, true, false}},
      {"a KML target without positions", [](DTAKOORDTRANS& w) {
         w._LTEXTZIEL = false;
         w._LKMLZIEL = true;
       },
       {false, false, false, false, false, false}},
      {"a KML target with a description position",
       [](DTAKOORDTRANS& w) {
         w._LTEXTZIEL = false;
         w._LKMLZIEL = true;
         w._NPUNKTBESPOS = 4;
       },
       {false, false, false, false, false, true}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    w.STANDARDDATEIPARA();
    r.set(w);
    w.SETLOGIC();
    EXPECT_EQ((std::array{w._LTEXTUEBERNAHMEAKTIV, w._LFELDUEBERNAHMEAKTIV, w._LFILTERUEBERNAHMEAKTIV,
                          w._LWERTUEBERNAHMEAKTIV, w._LFILTERAKTIV, w._LPUNKTNAMEAKTIV}),
              r.flags);
  }
}

TEST(MainWindowStates, TwoAndThreeDimensions) {
  struct Row {
    const char* name;
    bool from, to;
    bool heightsKept, targetKept;
  };
  const Row rows[] = {
      {"3D to 3D: nothing", true, true, true, true},
      {"3D to 2D: heights and target cleared", true, false, false, false},
      {"2D to 3D: heights cleared, target kept", false, true, false, true},
      {"2D to 2D: nothing", false, false, true, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Locked l;
    DTAKOORDTRANS& w = l.f.w();
    w.PROSET3DMODUS(r.from, true);
    for (EditModel* e : {&w.ODCELLHGTQ, &w.ODCELLHGTZ, &w.ODCKOORDZX, &w.ODCKOORDZY}) e->setText("7");
    l.binding.checked.clear();
    l.f.view.focus.clear();
    w.PROSET3DMODUS(r.to, true);
    EXPECT_EQ(shell::programFlags().threeDMode, r.to);
    EXPECT_EQ(w.ODCELLHGTQ.text(), r.heightsKept ? "7" : "");
    EXPECT_EQ(w.ODCELLHGTZ.text(), r.heightsKept ? "7" : "");
    EXPECT_EQ(w.ODCKOORDZX.text(), r.targetKept ? "7" : "");
    EXPECT_EQ(w.OCCRADIO3D.checked(), r.to);
    EXPECT_EQ(w.OCCRADIO2D.checked(), !r.to);
    EXPECT_EQ(w.ODCELLHGTQ.readOnly(), !r.to);
    EXPECT_EQ(w.ODCELLHGTQ.brush(), r.to ? 1 : 2);
    EXPECT_EQ(w.ODCTEXT7.enabled(), r.to);
    EXPECT_EQ(w.ODCTEXT13.enabled(), r.to);
    EXPECT_EQ(l.menu.ISCHECKED("MENUE1_2_10"), r.to);
    if (r.from != r.to) {
      EXPECT_EQ(l.binding.checked.size(), 1u) << "the mark set once";
      EXPECT_EQ(l.f.view.focus, std::vector<std::string>{"KOORDQX"});
    }
  }
}

TEST(MainWindowStates, Clicks) {
  Locked l;
  DTAKOORDTRANS& w = l.f.w();
  // A click on the 3D radio button in 2D mode: the mode changes once, both buttons show it.
  w.OCCRADIO3D.setChecked(true);
  w.BUTTONCLICK({"RADIO3D"});
  EXPECT_TRUE(shell::programFlags().threeDMode);
  EXPECT_TRUE(w.OCCRADIO3D.checked());
  EXPECT_FALSE(w.OCCRADIO2D.checked());
  EXPECT_EQ(l.binding.checked.size(), 1u);
  EXPECT_TRUE(l.menu.ISCHECKED("MENUE1_2_10"));
  EXPECT_EQ(l.f.view.focus.back(), "KOORDQX");
  // The area-check box toggles the flag exactly once.
  const bool area = shell::programFlags().areaCheck;
  w.BUTTONCLICK({"BEREICHSGRENZEN"});
  EXPECT_EQ(shell::programFlags().areaCheck, !area);
  EXPECT_EQ(w.ODCBEREICHSGRENZEN.checked(), !area);
  EXPECT_EQ(l.commands, std::vector<std::string>{"PROBEREICHSGRENZEN"});
  // A constants box: focus to its first field, the values taken.
  w.ODCKONSTZIEL.setChecked(true);
  w.ODCXKONSTZ.setText(" 12.5 ");
  w.BUTTONCLICK({"KONSTZIEL"});
  EXPECT_TRUE(w._LKONSTZIEL);
  EXPECT_EQ(w._CXKONSTZ, "12.5");
  EXPECT_EQ(l.f.view.focus.back(), "XKONSTZ");
  // The without-zone boxes get only the box's own handling.
  l.f.view.focus.clear();
  w.BUTTONCLICK({"OHNESTRQ"});
  EXPECT_TRUE(l.f.view.focus.empty());
}

TEST(MainWindowStates, DefaultsButton) {
  struct Row {
    const char* name;
    bool batch, gps;
    std::optional<int> reply;
    bool reset;       // constants and factors reset
    bool selections;  // selections and mode reset
  };
  const Row rows[] = {
      {"Yes", false, false, platform::ui::IDYES, true, true},
      {"No", false, false, platform::ui::IDNO, false, false},
      {"a batch: no question", true, false, std::nullopt, true, true},
      {"the GPS hand-over: constants and factors only", false, true, std::nullopt, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    MainWindowFixture f;
    DTAKOORDTRANS& w = f.w();
    platform::ui::ScriptedUserDialogs dialogs;
    platform::ui::ScopedUserDialogs scoped(dialogs);
    if (r.reply) dialogs.answerMessageBox(*r.reply);
    w.GRUNDEINSTELLUNG("00040004000200010003F00080001000300100000F", 0, true);
    w.PROSET3DMODUS(true, true);
    w.ODCKONSTQUELL.setChecked(true);
    w.ODCMULTIZIEL.setChecked(true);
    w.ODCXKONSTQ.setText("5");
    w.ODCYMULTIZ.setText("2");
    w.SPEICHERN();
    shell::programFlags().batchActive = r.batch;
    shell::programFlags().gpsTransfer = r.gps;
    w.BUTSTANDARD();
    EXPECT_EQ(dialogs.messageBoxes().size(), r.reply ? 1u : 0u);
    if (r.reply) {
      EXPECT_EQ(dialogs.messageBoxes()[0].text, w._ASPRACHTEXTE.text(34));
      EXPECT_EQ(dialogs.messageBoxes()[0].type, 36u);
    }
    EXPECT_EQ(w._LKONSTQUELL, !r.reset);
    EXPECT_EQ(w.ODCKONSTQUELL.checked(), !r.reset);
    EXPECT_EQ(w._LMULTIZIEL, !r.reset);
    EXPECT_EQ(w._CXKONSTQ, r.reset ? "0.0" : "5");
    EXPECT_EQ(w.ODCYMULTIZ.text(), r.reset ? "1.0" : "2");
    EXPECT_EQ(w._CYMULTIZ, r.reset ? "1.0" : "2");
    EXPECT_EQ(w.ODCCOMKOORDQ.value(), r.selections ? 3 : 2);
    EXPECT_EQ(shell::programFlags().threeDMode, !r.selections);
  }
  // A file run in progress: nothing, not even the question.
  MainWindowFixture f;
  platform::ui::ScriptedUserDialogs dialogs;
  platform::ui::ScopedUserDialogs scoped(dialogs);
  shell::programFlags().fileRunBusy = true;
  f.w().BUTSTANDARD();
  EXPECT_TRUE(dialogs.messageBoxes().empty());
}

}  // namespace
}  // namespace kv::mainwin
