#pragma once
// The KND settings file of the file-settings window: 47 lines, the header "KARTOVIA KND", the
// description, the states of 44 controls in a fixed order and the closing line "F". Texts are
// written as the fields hold them (the separators' empty text as one blank), kind codes as the
// combo boxes' values, check boxes and the 'AND' buttons as "T" or "F". The file itself (CR LF,
// UTF-8 or Windows-1252, written complete or not at all) is the shell's settings-file helper's.

#include <string>
#include <vector>

#include "kartovia/filerun/filesettings/dlgDatei_frm.h"

namespace kv::filesettings {

// Lines in a file, the header included.
inline constexpr std::size_t kKndLineCount = 47;

// Lines 2 to 47: the description, then the controls, then "F".
std::vector<std::string> kndLines(const DLGDATEI_FRM& form, const std::string& description);

// Lines 2 to 47 of a file read into the controls (a line that is missing reads as empty: its
// field empty, its box cleared, its 'OR' button pressed; lines after 47 are ignored). Returns
// the description of line 2. Values are not checked: any text goes into its field in full.
std::string applyKndLines(DLGDATEI_FRM& form, const std::vector<std::string>& lines);

}  // namespace kv::filesettings
