#pragma once
// The GPS window's settings string and its *.kng settings file, as plain functions over the
// window's controls.
//
// The settings string has exactly 30 characters: the item values of the five combo boxes (port,
// baud rate, data bits, parity, stop bits) as 2 digits each, fifteen flags ("T" checked) and the
// trigger interval in seconds as 5 digits. Flags 12 to 14 are the computed-value boxes, which are
// never stored: a string built from the controls or from a file has "F" there.
//
// A *.kng file holds after its header "KARTOVIA KNG" 20 lines: the five item values, flags 1 to
// 11, flag 15, the interval, the record file's name and the description.

#include <string>
#include <string_view>
#include <vector>

#include "kartovia/gps/gps_form.h"

namespace kv::gps {

// COM1, 4800 baud, 8 data bits, no parity, one stop bit; longitude, latitude and point number;
// interval 10 s.
inline constexpr std::string_view kDefaultGpsSettings = "0106010000FFTTFFFFFFTFFFF00010";

// The check boxes of flags 1 to 15 in order.
const std::vector<std::string_view>& settingsFlagBoxes();

// Applies a settings string to the controls; a blank one, or one not 30 characters long, applies
// the defaults. A combo value that none of the combo's items carries falls back (port 1, baud 6,
// data bits 1, parity 0, stop bits 0); the interval is at least 1. Enabling is left alone.
void applySettingsString(GpsForm& form, std::string_view settings);

// The settings string of the controls; flags 12 to 14 "F".
std::string settingsStringOf(const GpsForm& form);

// What a *.kng file gives.
struct KngContent {
  std::string settings;     // a settings string (shorter than 30 characters when lines are missing)
  std::string recordFile;   // line 20
  std::string description;  // line 21
};

// The 20 lines after the header for the controls and the description.
std::vector<std::string> kngLines(const GpsForm& form, std::string_view description);
// The content of the lines after the header; missing lines read as empty.
KngContent kngContent(const std::vector<std::string>& lines);

}  // namespace kv::gps
