#pragma once
// DTAFRAKTALE: the decorative fractal window. It shows the pictures of fractal_pictures.h on its
// whole canvas, a new one 5 minutes after the last (2 minutes' retries while it is hidden or
// minimised), at a left click, and after a resize; an uncovered window is restored from the back
// buffer. While a picture is drawn the shell is disabled and the process-wide drawing flag keeps
// every fractal window from starting another; the events that arrive meanwhile are let through
// once the picture is done, still under the flag.
//
// The window has no owner, registers in the shell's child-window registry as "FRAKTALE" (kind 3),
// keeps its place in section FraktalFenster (key Ansicht) of the user INI file and takes its texts
// from the language file (DTAFRAKTALE_STRING, DTAFRAKTALE_CONTROL). It deletes itself when it
// closes; a close asked for while its picture lets events through takes effect when the picture
// is done. Without a shell object (tests of the window alone) it registers nowhere and keeps no
// place.
//
// The picture counter is 16 bits wide and wraps to 0 after 65535 pictures, which only moves the
// window back to the start of its 25-picture cycle. The close button's font is a bold 8-point
// sans face.

#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>

#include "kartovia/graphics/windows/gChildAppWindow.h"
#include "kartovia/graphics/windows/gTransPushButton.h"
#include "kartovia/shell/child_windows.h"
#include "kartovia/shell/languages.h"

namespace kv::views {

class DTAFRAKTALE : public GCHILDAPPWINDOW,
                    public shell::ToolWindow,
                    public shell::SpracheReceiver,
                    public shell::TooltipneuReceiver,
                    public shell::StatusdescReceiver {
public:
    static constexpr const char* kRegistryKey = "FRAKTALE";
    static constexpr const char* kIniSection = "FraktalFenster";

    // INIT: the window without owner, registered, placed from the INI file, with its close button
    // and its texts; the random source re-seeded with 0. The first picture comes with the first
    // display.
    DTAFRAKTALE();
    ~DTAFRAKTALE() override;

    // The next picture on the window's own context (a context passed is ignored).
    using GCHILDAPPWINDOW::PAINT;
    GraphicsWindowBase& PAINT(GRAPHICS* context) override;
    GraphicsWindowBase& TIMEREVENT(DWORD period) override;
    GraphicsWindowBase& EXPOSE(const EXPOSEEVENT* event) override;
    // A released mouse button: the left one draws the next picture.
    void MOUSEBUTTONUP(Qt::MouseButton button);
    // Closes the window (the close button and the shell's close broadcast).
    void BUTBEENDEN() override;
    void FENAKTIVESSCHLIESSEN() { BUTBEENDEN(); }
    void SPRACHE() override;
    void TOOLTIPNEU() override;
    void STATUSDESC(platform::ui::Control& control) override;
    void PROFILLADEN();
    void PROFILSICHERN();
    GraphicsWindowBase& DESTROY() override;

    // ToolWindow
    bool isMinimised() const override { return ISICONIC(); }
    void SHOW(int showState) override;
    void TOTOP() override { bringToTop(); }
    bool isVisibleWindow() const override { return isShown(); }
    void placeTopLeft(int x, int y) override;

    // ---- state ----
    std::uint16_t _WBILDZAEHLER = 0;
    shell::NumberedTexts _ATEXTE;
    int _ABUTTONABSTAND[1] = {67};
    GTRANSPUSHBUTTON* _ABUTTONS[1] = {nullptr};
    std::int32_t _NBILDINTERVALL = 300000;
    std::int32_t _NWARTEINTERVALL = 120000;

    GTRANSPUSHBUTTON* closeButton() const { return _ABUTTONS[0]; }
    // True from the start of a picture's drawing to its end (events let through included).
    bool painting() const { return painting_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeCloseButton();
    void close();

    bool painting_ = false;
    bool closeAsked_ = false;
    bool destroyed_ = false;
};

// The creator of the shell's tool-window factory (key "FRAKTALE"): a new fractal window, shown.
// The window deletes itself when it closes; the pointer is for the caller to look at it.
DTAFRAKTALE* openFractalWindow();

}  // namespace kv::views
