#pragma once
// The window list of DLGFENOUT, the window output dialog: the shell window first, then the tool
// windows that can be printed (mode 0) or saved as picture files (mode 1) at this moment, looked
// up in the child-window registry under their keys, each with its picture name and its kind
// letter ("F" form windows, printed as a picture of the window; "G" graphics windows, which
// paint themselves on the printer).

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "kartovia/shell/child_windows.h"

namespace kv::shell {

inline constexpr int kOutputPrint = 0;
inline constexpr int kOutputPictures = 1;

struct OutputRow {
    std::string caption;        // the check box's caption
    ToolWindow* window = nullptr;  // null: the shell window
    std::string pictureName;    // "kvx_MainWin", ...
    char kind = 'F';
};

// What the window layer says of a tool window now: its caption and whether it is shown.
struct WindowFacts {
    std::string caption;
    bool visible = false;
};
using WindowFactsOf = std::function<WindowFacts(ToolWindow&)>;

// Row 1 is the shell with `shellCaption`; a tool window is listed when it is registered, visible
// and (but for "DATEIKONF") not minimised, with its caption now; "FRAKTALE" in mode 1 only. The
// kind letter follows the kind the window registered with: 1 "F", 2 and 3 "G".
std::vector<OutputRow> outputRows(const ChildWindowRegistry& registry, int mode, const std::string& shellCaption,
                                  const WindowFactsOf& factsOf);

// How much the dialog grows for n rows: 19 pixels a row less one, and in mode 1 two rows of 19
// and a gap of 5 for the format buttons.
int outputGrowth(std::size_t rows, int mode);

}  // namespace kv::shell
