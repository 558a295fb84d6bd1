#pragma once
// DLGDATEI: the file-settings window's logic in plain C++. It keeps no settings of its own: it
// shows the main window's file-run settings in its controls (UEBERNEHMEN), hands them back
// (SPEICHERN, which ends with the main window's SETLOGIC), enables the controls that apply to
// the chosen pair of kinds (ANPASSEN), checks the fields when they lose the focus, chooses the
// run's files through the main window, restores the defaults, and saves and loads KND files.
//
// Seams:
//  - The main window's model (DTAKOORDTRANS): the settings under their own names, _CDKOM, the
//    file names, SETLOGIC and STANDARDDATEIPARA.
//  - FileSettingsHost: the shell (registry, menu, error window, Config, languages, help, web
//    pages, status bar, user INI file, the settings-file dialog) and the main window's file
//    commands (ACTIVATEDATEIQ, ..., PRODATEIBEARBZIEL).
//  - FileSettingsView: the window on screen (the holders' mirror, focus, caption, placement,
//    tooltips, repaint, closing); the registry entry is the view's ToolWindow.
//  - Message boxes and file dialogs through platform::ui::userDialogs().
//
// The window's focus: the view reports every focus change of an edit (EDITFOCUSCHANGE); the
// model remembers the edit that has the focus, so that DEACTIVATE and CLOSE run its focus-loss
// check themselves, once, before they hand the settings over (a window that is no longer active
// gets no focus events), and the late focus-loss event of that edit is then passed over.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kartovia/filerun/filesettings/dlgDatei_frm.h"
#include "kartovia/mainwin/dtaKoordTrans.h"
#include "kartovia/shell/child_windows.h"
#include "kartovia/shell/config.h"
#include "kartovia/shell/dlg_konfig.h"
#include "kartovia/shell/languages.h"
#include "kartovia/shell/menu_builder.h"
#include "kartovia/shell/message_windows.h"

namespace kv::filesettings {

// The registry key, its kind, the window menu item, the position section.
inline constexpr std::string_view kRegistryKey = "DATEIKONF";
inline constexpr std::string_view kMenuItem = "MENUE1_3_3";
inline constexpr std::string_view kPlacementSection = "DateiKonfFenster";

class FileSettingsHost {
 public:
  virtual ~FileSettingsHost() = default;
  // ---- The shell ----
  virtual void REGISTERCHILD(shell::ToolWindow& window, std::string key, int kind) = 0;
  virtual void REMOVECHILD(shell::ToolWindow& window) = 0;
  // The shell's menu; null while there is none.
  virtual shell::MENUEXTRA* menu() = 0;
  virtual shell::DLGFEHLER& errorWindow() = 0;
  virtual shell::Config& config() = 0;
  virtual const shell::Localisation& languages() const = 0;
  // The user INI file ("" for none: positions are neither read nor written).
  virtual std::string userIniFile() const = 0;
  // The help topic of the keyword; a web page.
  virtual void showHelp(std::string_view keyword) = 0;
  virtual void OPENURL(std::string_view address) = 0;
  // A control's description in the shell's status bar.
  virtual void statusText(const std::string& text) = 0;
  // Runs the settings-file dialog modally.
  virtual void runSettingsDialog(shell::DLGKONFIG& dialog) = 0;
  // ---- The main window's file commands ----
  virtual void ACTIVATEDATEIQ(const std::string& file) = 0;
  virtual void ACTIVATEDATEIZ(const std::string& file) = 0;
  virtual void DEACTIVATEDATEIEN() = 0;
  virtual void PRODATEIBEARBQUELL() = 0;
  virtual void PRODATEIBEARBZIEL() = 0;
};

class FileSettingsView : public mainwin::ControlOwner {
 public:
  // The window as the registry holds it.
  virtual shell::ToolWindow& toolWindow() = 0;
  // The platform window that owns the window's dialogs (null: none).
  virtual const platform::ui::Window* dialogOwner() const = 0;
  virtual bool isVisibleWindow() const = 0;
  virtual bool isMinimisedWindow() const = 0;
  virtual void setCaption(const std::string& caption) = 0;
  // The window's origin (the coordinates the windowing layer reports and takes), and placing it
  // there, kept inside the screen.
  virtual shell::ToolWindowPlacement windowOrigin() const = 0;
  virtual void placeAt(int x, int y) = 0;
  // Whether the controls' descriptions serve as their tooltips.
  virtual void setTooltips(bool on) = 0;
  virtual void repaintWindow() = 0;
  // Ends the window (the windowing layer's end-dialog); its close runs CLOSE.
  virtual void endWindow() = 0;
  // ControlOwner: the edits' change events are not used here.
  void onEditTextChanged(mainwin::EditModel&) override {}
};

class DLGDATEI : public DLGDATEI_FRM, public shell::SettingsFileOwner {
 public:
  // The main window, the host and the view must outlive the window.
  DLGDATEI(mainwin::DTAKOORDTRANS& mainWindow, FileSettingsHost& host, FileSettingsView& view);
  ~DLGDATEI() override;

  // ---- Life ----
  // Registers the window, checks the menu item, fills the groups, FARBENNEU, TOOLTIPNEU,
  // PROFILLADEN, SPRACHE, then UEBERNEHMEN.
  void INIT();
  // The window's close: the focused edit's check, SPEICHERN when changes are pending, BEENDEN.
  void CLOSE();
  // PROFILSICHERN, the registry entry and the menu's check mark removed.
  void BEENDEN();
  // The close button and the registry's close.
  void BUTBEENDEN();
  // The window was deactivated.
  void DEACTIVATE();
  bool ended() const { return ended_; }

  // ---- Settings and controls ----
  void UEBERNEHMEN();
  void SPEICHERN();
  void UEBERNEHMDATEIEN();
  void ANPASSEN();

  // ---- Events ----
  // A click on a check box or radio button (the view has set its mark) or a push button (its
  // method by name), and a selection in a kind list (the view has chosen entry `item`).
  void BUTTONCLICK(std::string_view control);
  void LISTBOXSELECT(std::string_view control, int item);
  // A focus change of an edit.
  void EDITFOCUSCHANGE(EditModel& edit, bool gotFocus);
  // The mouse went over another control (null: none): its description into the status bar.
  void DISPATCH(const ControlModel* hovered);
  // Tab released on a control.
  void STATUSDESC(const ControlModel& control);

  // ---- Buttons ----
  void BUTDATEINAMEOEFFNENQ();
  void BUTDATEINAMEOEFFNENZ();
  void BUTEDITQUELLDATEI();
  void BUTEDITZIELDATEI();
  void BUTSTANDARD();
  void BUTDATEISTANDARD();
  void BUTKONFIGURATION();
  void BUTHILFE();
  void BUTHILFEEINGABE();
  void BUTHILFEAUSGABE();
  void BUTHILFEFILTER();
  void BUTPORTRAIT();

  // ---- Settings file ----
  void PROKONFSICHERN(const std::string& description) override;
  std::string PROKONFLADEN() override;

  // ---- Tool-window protocol ----
  void SPRACHE();
  void FARBENNEU();
  void TOOLTIPNEU();
  void PROFILLADEN();
  void PROFILSICHERN();

  // ---- Instance variables ----
  std::vector<EditModel*> _AEDITS;
  std::vector<EditModel*> _ADATEINAMEN;
  std::vector<KindListModel*> _ADATFORM;
  bool _LGESPEICHERT = false;
  std::string _CKOMMENTAR;
  shell::NumberedTexts _ATEXTE;
  std::vector<KindEntry> _AFORMATEQ, _AFORMATEZ;

  // The text the focused edit had when it got the focus.
  const std::string& rememberedText() const { return remembered_; }

 private:
  // The field rule of an edit that lost the focus.
  void applyFieldRule(EditModel& edit);
  void compactWords(EditModel& first, EditModel& second, EditModel& third);
  void orderLimits(EditModel& low, EditModel& high);
  void focusLost(EditModel& edit);
  // The focused edit's check, then the focus to the close button.
  void commitFocusedEdit();
  void ensureTexts();
  shell::SettingsFileTexts settingsFileTexts(int caption) const;
  int askYesNo(int text) const;

  mainwin::DTAKOORDTRANS& w_;
  FileSettingsHost& host_;
  FileSettingsView& view_;
  EditModel* focused_ = nullptr;
  std::string remembered_;
  const ControlModel* hovered_ = nullptr;
  bool registered_ = false;
  bool ended_ = false;
};

}  // namespace kv::filesettings
