#pragma once
// The shell window's menu: its table of 65 rows (four popups: program, edit, windows, help), the
// check marks set at start from the options, and the states of the four edit items, decided
// anew each time a popup opens (MENUINIT).
//
// Marks and states and who keeps them:
//  - MENUE1_1_5, _8, _9, _13: the options Tooltip, Begruessung, EndeNachfrage, DateiNachfrage;
//    set here at start, afterwards only by their own commands.
//  - MENUE1_2_10 (3D mode): checked in the table; the main window's PROSET3DMODUS keeps it.
//  - MENUE1_2_5, MENUE1_2_6 (automatic reference system, area check): checked in the table, both
//    flags being on at start; afterwards only their commands.
//  - MENUE1_3_7, _1, _8, _2, _3, _9, _10: each tool window checks its item when it opens and
//    unchecks it when it closes.
//  - MENUE1_1_10, MENUE1_3_1 to _8, _11, _12: the main window's CONTROLZUGRIFF disables them
//    during file, batch and receiver-search runs.
//  - MENUE1_2_1 to _4 (cut, copy, paste, delete): MENUINIT.
// Every mark goes through the menu by item symbol, so a language switch restores them all.

#include <optional>
#include <string>

#include "kartovia/shell/config.h"
#include "kartovia/shell/menu_builder.h"
#include "kartovia/shell/shell_main_window.h"

namespace kv::shell {

// SETMENUEITEMS: the shell's menu table, always the same 65 rows (ids 24500 + row).
MenuTable SETMENUEITEMS();

// MENUEGRUNDEINSTELLUNG: checks the four option items whose options are on.
void MENUEGRUNDEINSTELLUNG(MENUEXTRA& menu, const Config& config);

// Whether cut, copy, paste and delete are enabled.
struct EditItemStates {
    bool cut = true;
    bool copy = true;
    bool paste = true;
    bool del = true;
    friend bool operator==(const EditItemStates&, const EditItemStates&) = default;
};

// The edit items for the main window's focus and fields, the 3D mode and the clipboard (nothing:
// the clipboard holds no data; otherwise its text, "" for data that is not text). Nothing when no
// control has had the focus: the items then keep their states.
//  - A coordinate field has the focus: KOORDQX, KOORDQY (and ELLHGTQ in 3D mode) on the source
//    side, KOORDZX, KOORDZY (ELLHGTZ in 3D) on the target side. Paste is enabled when the first
//    character of the clipboard text (its first 30 characters, blanks removed at both ends) is
//    coordinate text for the source side; cut and copy when the first character of the side's
//    "X Y" is coordinate text for that side; delete unless "X Y" is empty. Coordinate text: a
//    digit, ".", "-", "+", or a capital letter where the side's coordinate type is not 0.
//  - Any other control: paste when the clipboard holds data; cut, copy and delete always.
std::optional<EditItemStates> editItemStates(const MenuFocusFields& fields, bool threeDMode,
                                             const std::optional<std::string>& clipboard);

// MENUINIT: with a main window that has a focused control, refocuses it (refocusForMenu), sets
// the four edit items from editItemStates with programFlags().threeDMode and lets the pending
// events through. Without a main window or a focused control nothing changes.
void MENUINIT(MENUEXTRA& menu, ShellMainWindow* mainWindow, const std::optional<std::string>& clipboard);

}  // namespace kv::shell
