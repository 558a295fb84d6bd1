#pragma once
// The frame that the five parameter windows share, as a plain C++ model: the table of what
// differs between them (FrameTraits), the control holders built from the window's layout table,
// the text table, the language step, and for the three user-parameter dialogs the change state,
// the description of their settings, the hand-over on deactivation and closing and the settings
// dialog.
//
// The Qt window (param_window.h) builds its widgets from the same layout table, mirrors the
// holders (ParamDialogView), and reports what the user does: edits' typing (the holder's text),
// focus changes (EDITFOCUSCHANGE), clicks of radio buttons (the holders' marks, then
// BUTTONCLICK) and push buttons (command). What only a window on the screen does (registry,
// menu mark, position, paint, tooltips, help) is the window's, by the traits.
//
// Focus: an inactive window moves no focus, and an edit's focus-out may arrive before or after
// the window's deactivation. The model remembers the edit that has the focus; its lost-focus
// step runs once: at the focus-out, or in DEACTIVATE or CLOSE when the focus-out has not come
// yet (a focus-out arriving later is then ignored).
//
// The models reach the main window only through its model (DTAKOORDTRANS and its shell
// services: texts, error window, registry, Config) and the library through ParamsLibrary.

#include <string>
#include <string_view>
#include <vector>

#include "kartovia/mainwin/controls.h"
#include "kartovia/util/values.h"
#include "kartovia/mainwin/dtaKoordTrans.h"
#include "kartovia/params/params_library.h"
#include "kartovia/shell/dlg_konfig.h"
#include "kartovia/shell/languages.h"
#include "kartovia/shell/settings_files.h"
#include "platform/ui/layout.h"

namespace platform::ui {
class Window;
}

namespace kv::params {

using mainwin::ControlModel;
using mainwin::EditModel;
using mainwin::LabelModel;
using mainwin::RadioButtonModel;

// What differs between the five windows.
struct FrameTraits {
  const char* className;   // language sections CLASS_STRING and CLASS_CONTROL
  const char* key;         // registry key, kind 1
  const char* menuItem;    // checked while the window is open
  const char* iniSection;  // key Ansicht: the position
  const char* helpKeyword;
  std::vector<int> colourFields;  // control ids with the program colour's background
  int brush;                      // program colour 1 or 2
  bool userParameters;            // hands over on deactivation and closing; settings dialog
  int closeButtonId;              // focused by DEACTIVATE and CLOSE (0: none)
  bool languageFirst;             // SPRACHE before PROFILLADEN in INIT
  int initFocusId;                // focused at the end of INIT (0: none)
  std::vector<int> textColour1;   // headings and frames in text colour code 1
  std::vector<int> textColour4;   // ... in code 4
};

// The view of a model: mirrors the holders, gives the focus, shows texts.
class ParamDialogView {
 public:
  virtual ~ParamDialogView() = default;
  virtual void controlChanged(ControlModel& control, mainwin::ControlAspect aspect) = 0;
  virtual void focusRequested(ControlModel& control) = 0;
  virtual void captionChanged(const std::string& caption) = 0;
  virtual void repaint() = 0;
  // The shell status bar's control description.
  virtual void statusText(const std::string& text) = 0;
  // The window as owner of the file dialogs and boxes (null: none).
  virtual const platform::ui::Window* ownerWindow() const = 0;
};

// The main window's model and the library.
struct ParamsContext {
  mainwin::DTAKOORDTRANS& main;
  ParamsLibrary& library;
};

class ParamDialog : protected mainwin::ControlOwner, public shell::SettingsFileOwner {
 public:
  ParamDialog(const FrameTraits& traits, const platform::ui::FormLayout& layout, ParamsContext context);
  ~ParamDialog() override;
  ParamDialog(const ParamDialog&) = delete;
  ParamDialog& operator=(const ParamDialog&) = delete;

  const FrameTraits& traits() const { return traits_; }
  const platform::ui::FormLayout& layout() const { return layout_; }
  // The holders in id order.
  const std::vector<ControlModel*>& controls() const { return controls_; }
  ControlModel* byId(int id) const;
  ControlModel* byName(std::string_view name) const;
  EditModel& edit(std::string_view name) const;
  RadioButtonModel& radio(std::string_view name) const;
  LabelModel& label(std::string_view name) const;

  void setView(ParamDialogView* view) { view_ = view; }
  ParamDialogView* view() const { return view_; }
  // Shown on the screen (the window says so); focus events count only then.
  bool visible() const { return visible_; }
  void setVisible(bool visible) { visible_ = visible; }

  // The dialog's own preparation and last step of INIT, between and after the frame's steps
  // (the window runs the frame's steps in the traits' order around them).
  virtual void initPreparation() {}
  virtual void initLastStep() {}

  // ---- Frame messages -----------------------------------------------------------------------
  // Control texts and the text table of the current language; caption := text 1; then the
  // dialog's tail.
  void SPRACHE();
  // User-parameter dialogs: the focused edit's pending lost-focus step, the focus to the close
  // button, SPEICHERN when changed. DEACTIVATE only while visible; the others nothing.
  void DEACTIVATE();
  void CLOSE();
  // An edit gained or lost the focus (the view reports both).
  void EDITFOCUSCHANGE(EditModel& edit, bool gained);
  // A click on a radio button (the holders' marks already follow the user's click) or a
  // push button, by the control's name.
  virtual void BUTTONCLICK(std::string_view name) { (void)name; }
  // Push buttons the model handles itself, by name; false for a name it does not know (the
  // window's own: BUTHILFE, BUTBEENDEN, ...).
  virtual bool command(std::string_view name);
  // The settings dialog (user-parameter dialogs).
  void BUTKONFIGURATION();

  // User-parameter dialogs: main window to dialog, and back.
  virtual void UEBERNEHMEN() {}
  virtual void SPEICHERN() {}
  void PROKONFSICHERN(const std::string&) override {}
  std::string PROKONFLADEN() override { return _CKOMMENTAR; }

  // The edit whose lost-focus step is pending (null: none).
  EditModel* focusedEdit() const { return focused_; }

  shell::NumberedTexts _ATEXTE;
  bool _LGESPEICHERT = true;
  std::string _CKOMMENTAR;

 protected:
  virtual void editGained(EditModel& edit) { (void)edit; }
  virtual void editLost(EditModel& edit) { (void)edit; }
  virtual void spracheTail() {}

  mainwin::DTAKOORDTRANS& main() const { return context_.main; }
  ParamsLibrary& library() const { return context_.library; }
  const shell::Localisation& languages() const;
  const std::string& text(int n) const { return _ATEXTE.text(n); }
  // The error window: a message with the default sound, or hidden.
  void showError(const std::string& message);
  void hideError();
  // A Yes/No question with the question icon, titled with the program name: true for Yes.
  bool askYesNo(const std::string& question) const;
  // The settings-file texts of the dialogs: caption text `caption`, filters texts 9 and 10,
  // messages texts 11 and 12.
  shell::SettingsFileTexts settingsTexts(int caption) const;
  shell::SettingsFiles settingsFiles() const;
  // The save flow of the dialog's settings file (caption text 13); the description becomes
  // _CKOMMENTAR once the file is written.
  void saveSettings(const shell::SettingsFileKind& kind, const std::vector<std::string>& lines,
                    const std::string& description);
  // The load flow (caption text 8): the lines after the header, at least `lines` of them (a file
  // that ends early gives empty ones); nothing after a cancel or a reported failure. `path`
  // receives the file chosen.
  std::optional<std::vector<std::string>> loadSettings(const shell::SettingsFileKind& kind, std::size_t lines,
                                                       std::string* path = nullptr);
  // The user ellipsoid window: brought to the top when open, else opened.
  void openEllipsoidWindow();
  void requestFocus(ControlModel& control);

  // The text that the edit held when it gained the focus (one for all windows).
  static std::string& entryText();

 private:
  // ControlOwner
  void controlChanged(ControlModel& control, mainwin::ControlAspect aspect) override;
  void onEditTextChanged(EditModel&) override {}
  void focusRequested(ControlModel& control) override;
  void runPendingLostFocus();
  void handOver();

  const FrameTraits& traits_;
  const platform::ui::FormLayout& layout_;
  ParamsContext context_;
  std::vector<ControlModel*> controls_;
  ParamDialogView* view_ = nullptr;
  bool visible_ = false;
  EditModel* focused_ = nullptr;
};

// Texts: blank (empty or blanks only).
bool isBlank(std::string_view text);

// A number normalised for an entry field (NORMNUM with the trim flag) without the leading
// blank that normalising keeps when the rounded integer part leaves one place of the length:
// the field shows, and a settings file saves, the text that reading it back gives again.
std::string fieldNumber(const Value& value, int length);

}  // namespace kv::params
