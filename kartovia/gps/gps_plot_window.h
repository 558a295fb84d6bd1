#pragma once
// DTAGPSPOS: the position plot window. It draws the track of GpsPlotTrack (gps_plot.h) as
// longitude against latitude on its whole canvas: red circles joined by red lines, the edges
// labelled with their coordinates, blue scale bars with their length. A new position inside the
// area costs one marker and one line; a grown area, an expose, a colour change or a print draws
// everything.
//
// The window has no owner, registers in the shell's child-window registry as "GPSPOS" (kind 2),
// keeps its place and size in section GpsPosFenster (key Ansicht) of the user INI file and takes
// its texts from the language file (DTAGPSPOS_STRING, DTAGPSPOS_CONTROL). Its two buttons (close
// and help) stay at the right edge of the canvas. It deletes itself when it closes.

#include <string>

#include "kartovia/gps/gps_plot.h"
#include "kartovia/gps/gps_services.h"
#include "kartovia/graphics/windows/gChildAppWindow.h"
#include "kartovia/graphics/windows/gTransPushButton.h"
#include "kartovia/shell/child_windows.h"
#include "kartovia/shell/languages.h"

namespace kv::gps {

class DTAGPSPOS : public GCHILDAPPWINDOW,
                  public GpsPlotWindow,
                  public shell::ToolWindow,
                  public shell::SpracheReceiver,
                  public shell::FarbenneuReceiver,
                  public shell::TooltipneuReceiver,
                  public shell::StatusdescReceiver {
 public:
  static constexpr const char* kRegistryKey = "GPSPOS";
  static constexpr const char* kIniSection = "GpsPosFenster";

  // INIT: the window without owner, registered, placed from the INI file, its two buttons and
  // texts. The opener shows it.
  DTAGPSPOS();
  ~DTAGPSPOS() override;

  // GpsPlotWindow
  void NEWPOINT(double longitude, double latitude) override;
  void RESET() override;

  using GCHILDAPPWINDOW::PAINT;
  GraphicsWindowBase& PAINT(GRAPHICS* context) override;
  GraphicsWindowBase& EXPOSE(const EXPOSEEVENT* event) override;
  GraphicsWindowBase& DESTROY() override;

  void BUTBEENDEN() override;
  void BUTHILFE();
  void SPRACHE() override;
  void FARBENNEU() override;
  void TOOLTIPNEU() override;
  void STATUSDESC(platform::ui::Control& control) override;
  void PROFILLADEN();
  void PROFILSICHERN();

  // ToolWindow
  bool isMinimised() const override { return ISICONIC(); }
  void SHOW(int showState) override;
  void TOTOP() override { bringToTop(); }
  bool isVisibleWindow() const override { return isShown(); }
  void placeTopLeft(int x, int y) override;

  GpsPlotTrack track;
  shell::NumberedTexts _ATEXTE;
  int _ABUTTONABSTAND[2] = {62, 124};
  GTRANSPUSHBUTTON* _ABUTTONS[2] = {nullptr, nullptr};

  // Full drawings and newest-position drawings made (PAINT's two paths).
  int fullDrawings() const { return fullDrawings_; }
  int pointDrawings() const { return pointDrawings_; }

 private:
  void placeButtons();
  void drawAll(GRAPHICS& g);
  void drawNewest(GRAPHICS& g);
  void close();

  int fullDrawings_ = 0;
  int pointDrawings_ = 0;
  bool destroyed_ = false;
};

// The creator of the shell's tool-window factory (key "GPSPOS"): a new plot window, shown.
DTAGPSPOS* openGpsPlotWindow();

}  // namespace kv::gps
