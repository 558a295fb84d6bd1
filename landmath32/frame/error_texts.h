// Texts of the library's error codes in German (language 1) and English (language 2).
#pragma once

#include "frame/libtext.h"
#include "frame/state.h"

namespace lm {

// The text of an error record in the given language (Windows-1252). Codes 100 to 105
// are composed from the record's details.
LibText errorText(const ErrorRecord& error, Code language);

}  // namespace lm
