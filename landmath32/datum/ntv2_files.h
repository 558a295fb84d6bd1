// NTv2 grid files as files: the conversion of the ASCII form into the binary one, the
// number of sub-grids and the text descriptions of the overview header and the sub-grid
// headers, for either form. None of them touches the library's open grid. Only regular
// files are read (a folder, a FIFO or a device is error 19, and none is waited for).
#pragma once

#include "frame/libtext.h"

#include <cstdint>

namespace lm {

// Converts an ASCII NTv2 file into a binary one. The binary file is written completely
// or not at all (an earlier file of that name stays as it was on failure). Errors: 19
// (ASCII file not openable), 28 (binary file not creatable), 20 (read error), 21 (write
// error).
bool convertNtvAsciiToBinary(const char* asciiPath, const char* binaryPath);

// NUM_FILE of a file (low 16 bits); error 19 or 20.
bool ntvGridCount(const char* path, bool ascii, std::int16_t& count);

// The overview header as text lines; error 19 or 20.
bool ntvHeaderText(const char* path, bool ascii, LibText& text);

// Sub-grid gridNo (1-based), or every sub-grid for 0; error 19, 20 (also for sub-grid
// headers of fewer than eleven records, and for fewer sub-grids in the file than asked
// for), or 27 for a number beyond NUM_FILE.
bool ntvGridHeaderText(const char* path, bool ascii, int gridNo, LibText& text);

}  // namespace lm
