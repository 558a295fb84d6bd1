// Image loading: picture files to bitmaps (any format Qt's image readers know, decided by the
// file's content), Windows bitmap files, and bitmap resources.
#pragma once

#include "kartovia/graphics/core/platformTypes.h"

#include "platform/gdi/gdi.h"

#include <string>

namespace kv {

// Windows' MulDiv: a * b / c rounded to the nearest integer (halves away from zero); -1 for c = 0.
LONG MULDIV(LONG a, LONG b, LONG c);

// A picture's size in HIMETRIC units (0.01 mm): its pixels at the reference 96 pixels per inch.
LONG pixelsToHimetric(LONG pixels);

// True when the name is that of an existing plain file.
bool isExistingFile(const std::string& fileName);
// True when the upper-cased name contains ".BMP": the loaders try such files as Windows bitmaps.
bool namesBitmapFile(const std::string& fileName);

// The picture of a file at the resolution of a memory DC compatible with `dc`: width and height are
// set to its size in pixels (0 and 0 first, so they stay 0 on failure). Without a DC only the size
// is reported and the result is null; with one the picture is rendered onto a new bitmap of that
// size (transparent parts on black, as a new bitmap is). Null for a missing or unreadable file.
platform::gdi::BitmapHandle LOADIMAGEOLE(const std::string& fileName, LONG& width, LONG& height,
                                         const platform::gdi::DeviceContext* dc = nullptr);
// A Windows bitmap file at its own size; null (sizes 0) for any other file.
platform::gdi::BitmapHandle LOADIMAGEAPI(const std::string& fileName, LONG& width, LONG& height);
// The run-time loader: an empty stub that sets the sizes to 0 and gives no bitmap.
platform::gdi::BitmapHandle LOADIMAGERUNTIME(const std::string& fileName, LONG& width, LONG& height);

// The bitmap of a resource: the file named like the resource (or with ".bmp" added) in the module's
// folder; null when there is none or it holds no picture.
platform::gdi::BitmapHandle loadBitmapResource(const RESOURCEID& resource);

// A bitmap object of a .bmp file; no handle when the file is missing or no Windows bitmap.
class BMPFROMFILE : public BITMAP {
 public:
  explicit BMPFROMFILE(const std::string& fileName);
};

}  // namespace kv
