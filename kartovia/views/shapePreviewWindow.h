#pragma once
// The shape preview windows DTASHAPEQUELL (the source shapefile of a file run) and DTASHAPEZIEL
// (the target): one implementation, the differences as data (shapePreview.h).
//
// A window draws the whole shapefile fitted into its canvas over the program's window background,
// as outlines or in random colours (BUTFARBE), through its own context's shape methods: every
// painting opens the file, draws it and closes it again, and keeps the file's box and the scale
// for the read-out at the lower right, which shows the world coordinate under the mouse. Four
// transparent buttons lie along the lower edge: colour mode, refresh, help and close. The window
// registers as a tool window of kind 2, keeps its place in the user INI file (key Ansicht) and
// fits its height to the shape when it opens and on a refresh.
//
// PAINT lets pending events through before it draws; a close or a repaint that arrives then takes
// effect after PAINT has returned, never in the middle of it.

#include <QObject>
#include <array>
#include <string>

#include "kartovia/graphics/windows/gChildAppWindow.h"
#include "kartovia/graphics/windows/gTransPushButton.h"
#include "kartovia/shell/child_windows.h"
#include "kartovia/shell/languages.h"
#include "kartovia/views/shapePreview.h"
#include "platform/ui/controls.h"

namespace kv::views {

class ShapePreviewWindow : public GCHILDAPPWINDOW,
                           public shell::ToolWindow,
                           public shell::SpracheReceiver,
                           public shell::FarbenneuReceiver,
                           public shell::TooltipneuReceiver {
public:
    // INIT: the window (no owner: a window of its own on the desktop), its registry entry, the file
    // name, its place, the buttons and the read-out, the tooltips and the language texts. The
    // creator shows it.
    ShapePreviewWindow(const ShapePreviewKind& kind, ShapePreviewClassState& classState,
                       platform::ui::Window* owner, std::string fileName);
    ~ShapePreviewWindow() override;

    const ShapePreviewKind& kindOf() const { return kind_; }

    // ---- painting ----
    // The picture on `context` (a printer's) or on the window's own context.
    using GCHILDAPPWINDOW::PAINT;
    GraphicsWindowBase& PAINT(GRAPHICS* context) override;
    GraphicsWindowBase& PAINTNEW() override;
    // The superclass's expose, then the controls back in place after a size change.
    GraphicsWindowBase& EXPOSE(const EXPOSEEVENT* event) override;
    // The read-out for a mouse position in canvas pixels (y upward).
    void MOUSEMOVE(int x, int y);

    // ---- commands (the buttons' names) ----
    void BUTFARBE();
    void BUTAKTUAL();
    void BUTHILFE();
    void BUTBEENDEN() override;

    // ---- broadcasts ----
    void SPRACHE() override;
    void FARBENNEU() override;
    void TOOLTIPNEU() override;
    // The control's description in the shell's status bar.
    void STATUSDESC(platform::ui::Control& control);

    void PROFILLADEN();
    void PROFILSICHERN();
    // Saves the place, removes the controls and the registry entry, releases the context.
    GraphicsWindowBase& DESTROY() override;

    // ---- tool window ----
    bool isMinimised() const override { return ISICONIC(); }
    void SHOW(int showState) override;
    void TOTOP() override { bringToTop(); }
    bool isVisibleWindow() const override { return isShown(); }
    void placeTopLeft(int x, int y) override;

    // ---- fields ----
    bool _LFARBE = false;
    std::array<platform::ui::Control*, 5> _ACONTROLS{};
    shell::NumberedTexts _ATEXTE;
    std::array<int, 5> _APOSX{};
    double _FXMIN = 0.0, _FYMIN = 0.0, _FXMAX = 0.0, _FYMAX = 0.0;
    double _FFAKTORX = 0.0, _FFAKTORY = 0.0;
    std::string _CFILENAME;

    // The read-out control (element 5).
    platform::ui::Label* readout() const { return static_cast<platform::ui::Label*>(_ACONTROLS[4]); }
    // How often PAINT has drawn (tests).
    int paintCount() const { return paints_; }

protected:
    void onClose() override;
    bool queryClose() override;
    void onControlHovered(platform::ui::Control& control) override;
    void onControlKey(platform::ui::Control& control, const platform::ui::KeyInfo& key) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeControls();
    void placeReadout();

    const ShapePreviewKind& kind_;
    ShapePreviewClassState& classState_;
    bool destroyed_ = false;
    bool painting_ = false;
    bool closePending_ = false;
    bool repaintPending_ = false;
    int paints_ = 0;
};

class DTASHAPEQUELL : public ShapePreviewWindow {
public:
    explicit DTASHAPEQUELL(platform::ui::Window* owner, std::string fileName);
    // The class's remembered read-out text and described control.
    static ShapePreviewClassState& classState();
};

class DTASHAPEZIEL : public ShapePreviewWindow {
public:
    explicit DTASHAPEZIEL(platform::ui::Window* owner, std::string fileName);
    static ShapePreviewClassState& classState();
};

// The shapefile part of the main window's file-view commands: when a window is registered under
// "SHAPEQUELL" ("SHAPEZIEL") it is restored when minimised, brought to the top, given the file
// name and refreshed (BUTAKTUAL); otherwise a new window without owner is made for the file and
// shown. The new window deletes itself when it closes. Returns the window.
ShapePreviewWindow* showShapeQuell(const std::string& fileName);
ShapePreviewWindow* showShapeZiel(const std::string& fileName);

}  // namespace kv::views
