#pragma once
// The layout tables of the five parameter windows, in dialog units: one row per control, the
// control's name as its hyperlabel name and its German default caption. The models build their
// control holders from these tables and the Qt windows their widgets, so both agree by id.
//
// Fonts: 1 is "Arial" 8 bold (radio buttons, labels, headings), 2 "Arial" 8 (edits, buttons).

#include "platform/ui/layout.h"

namespace kv::params {

const platform::ui::FormLayout& dlgKoordSysLayout();
const platform::ui::FormLayout& dlgEllipsoidLayout();
const platform::ui::FormLayout& dlgBezugSysLayout();
const platform::ui::FormLayout& dlgAktParLayout();
const platform::ui::FormLayout& dlgNtv2Layout();

// The text colours of the headings and frames (COLORREF): the window library's codes 1 and 4.
inline constexpr unsigned kTextColourCode1 = 0x00800000;  // dark blue
inline constexpr unsigned kTextColourCode4 = 0x00000080;  // dark red

}  // namespace kv::params
