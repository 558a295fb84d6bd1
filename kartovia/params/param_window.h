#pragma once
// The Qt window of a parameter dialog: a modeless graphics dialog window built from the model's
// layout table, mirroring the model's holders and forwarding the user's actions to it, and the
// frame's window steps by the model's traits: registration in the shell's registry (kind 1) and
// the menu's check mark while open, position in the user INI file, the gradient background, the
// colour fields, tooltips, status-bar descriptions, help, closing.
//
// Radio buttons: a click reaches the model as BUTTONCLICK (also a click on the pressed button);
// marks set by the model raise nothing and may release every button of a group.
//
// The window deletes itself when it closes. Without a shell or a main window object it cannot be
// made (openParamWindow gives null).

#include <memory>
#include <string>
#include <string_view>

#include "kartovia/graphics/windows/gDialogWindow.h"
#include "kartovia/mainwin/main_shell.h"
#include "kartovia/params/param_dialog.h"
#include "kartovia/shell/child_windows.h"

namespace kv::shell {
class WINSHELL;
}

namespace kv::params {

class ParamWindow : public GDIALOGWINDOW,
                    public shell::ToolWindow,
                    public shell::SpracheReceiver,
                    public shell::FarbenneuReceiver,
                    public shell::TooltipneuReceiver,
                    public shell::UebernehmenReceiver,
                    public shell::StatusdescReceiver,
                    public mainwin::AktualisierenReceiver,
                    public ParamDialogView {
 public:
  // INIT: the frame's steps around the model's own ones; not yet shown.
  ParamWindow(shell::WINSHELL& shell, std::unique_ptr<ParamDialog> model);
  ~ParamWindow() override;

  ParamDialog& model() const { return *model_; }
  // The widget of a control by its name.
  platform::ui::Control* control(std::string_view name) const;

  // ---- Frame ----
  void BUTBEENDEN() override;
  void SPRACHE() override;
  void FARBENNEU() override;
  void TOOLTIPNEU() override;
  void UEBERNEHMEN() override { model_->UEBERNEHMEN(); }
  void STATUSDESC(platform::ui::Control& control) override;
  void AKTUALISIEREN() override;
  void PROFILLADEN();
  void PROFILSICHERN();
  void BEENDEN();
  GraphicsWindowBase& PAINT(GRAPHICS* context) override;
  using GDIALOGWINDOW::PAINT;

  // ---- ToolWindow ----
  bool isMinimised() const override { return ISICONIC(); }
  bool isVisibleWindow() const override { return isShown(); }
  void SHOW(int showState) override;
  void TOTOP() override { bringToTop(); }
  void enableWindow(bool enabled) override { setEnabled(enabled); }
  void placeTopLeft(int x, int y) override;

  // ---- ParamDialogView ----
  void controlChanged(ControlModel& control, mainwin::ControlAspect aspect) override;
  void focusRequested(ControlModel& control) override;
  void captionChanged(const std::string& caption) override { setCaption(caption); }
  void repaint() override { PAINTNEW(); }
  void statusText(const std::string& text) override;
  const platform::ui::Window* ownerWindow() const override { return this; }

 protected:
  void onActivate() override;
  void onDeactivate() override;
  void onControlFocus(platform::ui::Control& control, bool gained) override;
  void onControlClicked(platform::ui::Control& control) override;
  void onControlHovered(platform::ui::Control& control) override;
  void onClose() override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void mirror(ControlModel& holder);
  void pushed(const std::string& name);
  void syncVisible();

  shell::WINSHELL& shell_;
  std::unique_ptr<ParamDialog> model_;
  bool mirroring_ = false;
  bool ended_ = false;
};

// The creators of the shell's tool-window factory: the window of the key ("KOORDSYS",
// "ELLIPSOID", "BEZSYS", "AKTPAR", "NTV2"), made on the shell object and the main window object
// and shown; null when either is missing or the key is none of these.
ParamWindow* openParamWindow(std::string_view key);
// Registers the five creators with the program's factory.
void registerParamWindows();

}  // namespace kv::params
