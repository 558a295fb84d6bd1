// Window and control style bits of the layout tables (the Windows values the dialog layouts are
// written in). What each bit does on a control is said in controls.h.
#pragma once

#include <cstdint>

namespace platform::ui {

// Window styles.
enum : std::uint32_t {
  WS_TABSTOP = 0x00010000,   // reached by Tab
  WS_GROUP = 0x00020000,     // starts a group (radio buttons, arrow-key groups)
  WS_SYSMENU = 0x00080000,   // caption with the close box
  WS_HSCROLL = 0x00100000,
  WS_VSCROLL = 0x00200000,
  WS_BORDER = 0x00800000,
  WS_DISABLED = 0x08000000,
  WS_VISIBLE = 0x10000000,
  WS_CHILD = 0x40000000,
  WS_POPUP = 0x80000000,
};
// Extended window styles.
enum : std::uint32_t {
  WS_EX_TRANSPARENT = 0x00000020,
  WS_EX_CLIENTEDGE = 0x00000200,
  WS_EX_RIGHT = 0x00001000,  // text aligned right
  WS_EX_STATICEDGE = 0x00020000,
};
// Edit styles.
enum : std::uint32_t {
  ES_LEFT = 0x0000,
  ES_CENTER = 0x0001,
  ES_RIGHT = 0x0002,
  ES_MULTILINE = 0x0004,
  ES_UPPERCASE = 0x0008,
  ES_LOWERCASE = 0x0010,
  ES_PASSWORD = 0x0020,
  ES_AUTOVSCROLL = 0x0040,
  ES_AUTOHSCROLL = 0x0080,
  ES_READONLY = 0x0800,
  ES_NUMBER = 0x2000,
};
// Button styles.
enum : std::uint32_t {
  BS_PUSHBUTTON = 0x0000,
  BS_DEFPUSHBUTTON = 0x0001,
  BS_CHECKBOX = 0x0002,
  BS_AUTOCHECKBOX = 0x0003,
  BS_RADIOBUTTON = 0x0004,
  BS_3STATE = 0x0005,
  BS_AUTO3STATE = 0x0006,
  BS_GROUPBOX = 0x0007,
  BS_AUTORADIOBUTTON = 0x0009,
  BS_OWNERDRAW = 0x000B,
  BS_TYPEMASK = 0x000F,
  BS_LEFTTEXT = 0x0020,
  BS_ICON = 0x0040,
  BS_BITMAP = 0x0080,
  BS_LEFT = 0x0100,
  BS_RIGHT = 0x0200,
  BS_CENTER = 0x0300,
  BS_TOP = 0x0400,
  BS_BOTTOM = 0x0800,
  BS_VCENTER = 0x0C00,
  BS_MULTILINE = 0x2000,
  BS_NOTIFY = 0x4000,
  BS_FLAT = 0x8000,
};
// Static text styles.
enum : std::uint32_t {
  SS_LEFT = 0x0000,
  SS_CENTER = 0x0001,
  SS_RIGHT = 0x0002,
  SS_LEFTNOWORDWRAP = 0x000C,
  SS_TYPEMASK = 0x001F,
  SS_NOPREFIX = 0x0080,
  SS_SUNKEN = 0x1000,
};
// Combo box, list box and slider styles.
enum : std::uint32_t {
  CBS_SIMPLE = 0x0001,
  CBS_DROPDOWN = 0x0002,
  CBS_DROPDOWNLIST = 0x0003,
  CBS_AUTOHSCROLL = 0x0040,
  CBS_SORT = 0x0100,
  LBS_NOTIFY = 0x0001,
  LBS_SORT = 0x0002,
  LBS_MULTIPLESEL = 0x0008,
  TBS_AUTOTICKS = 0x0001,
  TBS_VERT = 0x0002,
  TBS_NOTICKS = 0x0010,
};

}  // namespace platform::ui
