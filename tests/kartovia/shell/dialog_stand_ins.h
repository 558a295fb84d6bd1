#pragma once
// Tool windows for the dialog tests: a form window and a graphics window that stand in the
// registry as the program's tool windows will, with caption, visibility and their platform window.
// The form window fills its canvas with one colour; the graphics window paints a frame on a
// printer's context (white inside) and its colour on the screen. Each counts FARBENNEU.

#include <string>

#include "kartovia/graphics/windows/gChildAppWindow.h"
#include "kartovia/graphics/windows/gDialogWindow.h"
#include "kartovia/shell/child_windows.h"
#include "kartovia/shell/shell_window.h"
#include "shell_fakes.h"

namespace shelltest {

template <class Base>
class StandIn : public Base, public kv::shell::ToolWindow, public kv::shell::FarbenneuReceiver {
public:
    StandIn(std::string caption, kv::COLOR colour) : Base(nullptr), colour_(colour) {
        this->setCaption(caption);
        this->setCanvasSize({180, 120});
    }
    ~StandIn() override {
        if (auto* shell = kv::shell::shellObject()) shell->REMOVECHILD(this);
    }
    void BUTBEENDEN() override {
        if (auto* shell = kv::shell::shellObject()) shell->REMOVECHILD(this);
        this->hideWindow();
    }
    bool isMinimised() const override { return minimised; }
    void SHOW(int) override {}
    void TOTOP() override { ++raised; }
    bool isVisibleWindow() const override { return this->isShown(); }
    void placeTopLeft(int x, int y) override { this->setOrigin({x, y}); }
    void FARBENNEU() override {
        ++colourChanges;
        this->PAINTNEW();
    }

    using Base::PAINT;
    kv::GraphicsWindowBase& PAINT(kv::GRAPHICS* context) override {
        if (context != nullptr) {
            // On a printer: white with a black frame round the canvas.
            const kv::LONG w = context->GETDEVICEWIDTH(), h = context->GETDEVICEHEIGHT();
            context->SETBACKGROUNDCOLOR(15).PAINTERASECANVAS();
            context->SETLINECOLOR(16).SETLINEWIDTH(4).PAINTRECTANGLE(2, 2, w - 5, h - 5);
            ++printed;
            return *this;
        }
        if (this->_OGRAPHICS) this->_OGRAPHICS->SETBACKGROUNDCOLOR(colour_).PAINTERASECANVAS();
        return *this;
    }

    bool minimised = false;  // what the window reports, whatever it shows
    int raised = 0, colourChanges = 0, printed = 0;

private:
    kv::COLOR colour_;
};

using FormStandIn = StandIn<kv::GDIALOGWINDOW>;
using GraphicsStandIn = StandIn<kv::GCHILDAPPWINDOW>;

// The main window as the shell sees it, counting FARBENNEU.
struct FakeMainWindow : kv::shell::FakeShellMainWindow {
    void FARBENNEU() override { ++colourChanges; }
    int colourChanges = 0;
};

}  // namespace shelltest
