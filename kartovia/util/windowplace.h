#pragma once
// Window placement and control enabling: centring a window over its owner or on the screen,
// restoring a stored position inside the visible area, the screen sizes, the caption's close box,
// and enabling or disabling all controls of a window at once.
//
// Positions are origins with the y axis upward: the lower-left corner in the owner's canvas, or
// on the primary screen for a window without owner (platform/ui/window.h); sizes are the whole
// window's. Screen sizes come from platform/ui/screen.h (tests fix them there). Library
// kv_util_windows (it needs the window layer; the rest of the utility library does not).

#include <optional>
#include <span>

namespace platform::ui {
class Control;
class Window;
}  // namespace platform::ui

namespace kv {

// Width and height of the primary screen.
int GETFIRSTMONITORWIDTH();
int GETFIRSTMONITORHEIGHT();
// The box round all screens when more than one monitor is attached, else the primary screen
// (the graphics library's functions of the same names are the same ones).
int GETMONITORWIDTH();
int GETMONITORHEIGHT();

// Centres the window over its owner (its whole size) or, without owner, over the primary screen;
// vertically the caption's height is left out. Halves of odd sizes are rounded down.
void FENAUFFENZENTRIEREN(platform::ui::Window& window);
// Moves the window, size unchanged, to the centre of the primary screen (screen pixels from the
// top left).
void FENZENTRIEREN(platform::ui::Window& window);
// Sets size and origin, kept inside the available area: the owner's canvas, or the monitors
// without owner. Width and height default to the current ones and are at least 100 and at most
// the area; with fromTop, y is the distance of the window's top edge from the area's top.
void FENAUFFENPOSITIONIEREN(platform::ui::Window& window, int x, int y, std::optional<int> width = std::nullopt,
                            std::optional<int> height = std::nullopt, std::optional<bool> fromTop = std::nullopt);
// The caption's close box on or off; nothing for a null window.
void ENABLECAPTIONEXIT(platform::ui::Window* window);
void DISABLECAPTIONEXIT(platform::ui::Window* window);
// Enables (disables) every control of the window except static texts, group boxes and the
// controls given (compared by identity).
void ENABLEALLACTIVCONTROLS(platform::ui::Window& window,
                            std::span<const platform::ui::Control* const> except = {});
void DISABLEALLACTIVCONTROLS(platform::ui::Window& window,
                             std::span<const platform::ui::Control* const> except = {});

}  // namespace kv
