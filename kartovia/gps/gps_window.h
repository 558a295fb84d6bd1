#pragma once
// The GPS tool window on Qt: the form DLGGPS_FRM (85 controls of a layout table on the graphics
// dialog window) bound to the plain C++ core DLGGPS (dlggps.h). The window mirrors the core's
// control holders (ControlObserver) and hands every user action back: a push button calls the
// core's method of its name, a check box's click its BUTTONCLICK, an edit's focus change its
// EDITFOCUSCHANGE, an edit's typing the holder's text; the serial port's notifications and the
// window timers 1 and 2 reach its DISPATCH on the window thread. It implements the core's window
// operations (GpsWindowOps) and takes part in the shell's tool-window protocol: registered as
// "GPS" (kind 1) with the menu item MENUE1_3_9 checked while it is open, language, colours,
// tooltips, status-bar descriptions, the close message.
//
// The window has no owner and is modeless. It is deleted later, once the handler that closed it
// has returned (a close asked for during a receiver search waits for the search's end).

#include <QPointer>
#include <map>
#include <memory>
#include <string>

#include "kartovia/gps/dlggps.h"
#include "kartovia/graphics/windows/gDialogWindow.h"
#include "kartovia/shell/child_windows.h"
#include "kartovia/shell/config.h"

namespace kv::gps {

// The form: 281 x 363 dialog units, its fonts Arial 8 pt bold (1) and regular (2).
const platform::ui::FormLayout& DLGGPS_FRM();

// Everything the window needs besides itself; the program's comes from programGpsServices().
struct GpsWindowServices {
  PortFactory& ports;
  GpsMainWindow& mainWindow;
  GpsShell& shell;
  platform::ui::UserDialogs& dialogs;
  platform::ui::EventPump& events;
  platform::Launcher& launcher;
  GpsClock& clock;
  platform::RandomSource& random;
  std::string iniFile;
};

class GpsWindow : public GDIALOGWINDOW,
                  public shell::ToolWindow,
                  public shell::SpracheReceiver,
                  public shell::FarbenneuReceiver,
                  public shell::TooltipneuReceiver,
                  public shell::StatusdescReceiver,
                  private GpsWindowOps,
                  private ControlObserver {
 public:
  static constexpr const char* kRegistryKey = "GPS";

  // INIT: the form, registration and menu check mark, colours, tooltips, texts, the core's INIT
  // (profile, port re-opening). The caller shows the window.
  explicit GpsWindow(const GpsWindowServices& services);
  ~GpsWindow() override;

  DLGGPS& model() { return *model_; }
  platform::ui::Control& control(std::string_view name) const;

  // The tool-window protocol.
  void BUTBEENDEN() override;
  void SPRACHE() override;
  void FARBENNEU() override;
  void TOOLTIPNEU() override;
  void STATUSDESC(platform::ui::Control& control) override;
  bool isMinimised() const override { return ISICONIC(); }
  bool isVisibleWindow() const override { return isShown(); }
  void SHOW(int showState) override;
  void TOTOP() override { bringToTop(); }
  void placeTopLeft(int x, int y) override;

  // The window's own buttons.
  void BUTHILFE();
  void BUTURHEBERHINWEIS();
  void BUTDIAGRAMM();

  // How often each control array was recoloured (the three arrays of FARBENNEU).
  int recolourings(int array) const { return recolourings_[array]; }

 protected:
  using GDIALOGWINDOW::PAINT;
  GraphicsWindowBase& PAINT(GRAPHICS* context) override;
  void onTimer(int id) override;
  void onControlClicked(platform::ui::Control& control) override;
  void onControlFocus(platform::ui::Control& control, bool gained) override;
  void onControlSelection(platform::ui::Control& control) override;
  void onClose() override;

 private:
  class Sink;
  // GpsWindowOps
  platform::CommEventSink* commSink() override;
  const platform::ui::Window* dialogOwner() const override { return this; }
  void setTimer(int id, std::uint32_t milliseconds) override;
  void killTimer(int id) override;
  void setWaitCursor(bool wait) override;
  void DISABLECAPTIONEXIT() override;
  void ENABLECAPTIONEXIT() override;
  void closeWindow() override;
  void windowOrigin(int& x, int& y) const override;
  void placeWindow(int x, int y) override;
  void openSettingsDialog(shell::SettingsFileOwner& owner, const std::string& description) override;
  // ControlObserver
  void controlChanged(const Control& control) override;

  void bindControls();
  void BEENDEN();
  void deliverComm(unsigned wParam);
  void takeEdits();

  std::unique_ptr<Sink> sink_;
  std::unique_ptr<DLGGPS> model_;
  GpsShell& shell_;
  std::map<std::string, platform::ui::Control*, std::less<>> controls_;
  int recolourings_[3] = {0, 0, 0};
  bool mirroring_ = false;
  bool ended_ = false;
};

// The creator of the shell's tool-window factory (key "GPS"): a new GPS window with the
// program's services, shown.
GpsWindow* openGpsWindow();

}  // namespace kv::gps
