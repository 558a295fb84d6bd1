// Conversion of a 3-arc-second tile from an ESRI ASCII grid into the binary tile
// format: 6000 rows of 6000 16-bit signed little-endian heights, north to south. A
// larger grid gives its south-east 6000 x 6000 block.
#pragma once

#include <string>

namespace lm {

// Converts `input` into `output`. The output appears complete or not at all (it is
// written under a temporary name and renamed); an output present before stays as it
// was after a failure. Errors: 19 input cannot be opened or is no regular file (a
// folder, a FIFO, a device; none is waited for), or a header count beyond 32 bits; 28
// output cannot be created; 20 header without its counts, a missing line or a row with
// too few values; 21 a failed write.
bool convertAsciiGrid(const std::string& input, const std::string& output);

// The binary tile's path for an ASCII file: the path without its extension (cut at the
// last "." of the file name). Empty when the file name has no ".".
std::string binaryTilePath(const std::string& asciiPath);

}  // namespace lm
