// Picture files: GIF87a files with one 256-colour image from the library's own LZW encoder, and
// Windows BMP files (24 bits per pixel, rows bottom-up), of bitmaps and of windows.
//
// Files are written completely or not at all: the picture goes to a temporary file that replaces
// the target only when every byte is written, so a failed write leaves an existing file as it was.
// The writers keep their results (the window savers none, the context's file methods the
// context); lastPictureWrite() tells whether the latest picture file was written.
#pragma once

#include "kartovia/graphics/core/outputDevice.h"
#include "kartovia/graphics/core/platformTypes.h"

#include "platform/gdi/gdi.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kv {

// The latest picture-file write: the file asked for and whether it was written completely. Every
// writer of the graphics library records here, also when it writes nothing (a printer device, a
// window or area that cannot be read, an empty name).
struct PictureWrite {
  std::string file;
  bool written = false;
};
const PictureWrite& lastPictureWrite();
void notePictureWrite(const std::string& file, bool written);

struct RGBQUAD {
  std::uint8_t rgbBlue = 0;
  std::uint8_t rgbGreen = 0;
  std::uint8_t rgbRed = 0;
  std::uint8_t rgbReserved = 0;
  friend bool operator==(const RGBQUAD&, const RGBQUAD&) = default;
};

// ---- GIF ----------------------------------------------------------------------------------------

// The 256-colour halftone table: the 20 static colours of the Windows default palette, the
// 6 x 6 x 6 colour cube of steps of 51 (blue fastest) from entry 20 on, black from entry 236.
void FILLHALFTONEPAL(std::array<RGBQUAD, 256>& table);
// The entry of the halftone table nearest to a colour (Euclidean in RGB; the lower entry of equals).
std::uint8_t halftoneIndex(COLORREF colour);

// 2 to the power n for n from 0 to 8.
std::uint16_t POW2(unsigned n);

// The code stream of one image: 9-bit codes packed least significant bit first into data
// sub-blocks of at most 255 bytes.
class GifCodeStream {
 public:
  GifCodeStream();
  void OUTPUTBITS(unsigned code);
  // The sub-blocks with their count bytes, the open one included; the stream stays usable.
  std::vector<std::uint8_t> subBlocks() const;

 private:
  std::vector<std::uint8_t> code_;  // finished sub-blocks
  std::array<std::uint8_t, 256> block_{};
  int bitPosition_ = 8;
};

// Codes one image of palette indices (rows top to bottom, `width` indices each): every row starts
// with the clear code 256, the dictionary holds the codes 258 to 511 and is cleared as soon as 511
// is assigned, so the codes never need more than 9 bits; no end code is written.
std::vector<std::uint8_t> gifImageData(std::span<const std::uint8_t> indices, int width, int height);
// The bytes of a GIF87a file of one image of halftone-table indices: screen descriptor with the
// global table, image descriptor, minimum code size 8, the image data, terminator and trailer.
std::vector<std::uint8_t> gifFileBytes(std::span<const std::uint8_t> indices, int width, int height);

// Writes the bitmap as a GIF87a file; its bottom row becomes the picture's first row. Colours are
// reduced to the nearest halftone entry without dithering. False when the bitmap is empty or wider
// or higher than 65535 pixels, when the file cannot be written, or while another call runs. The DC
// is the one the bitmap is selected into (unused: the bitmap is read directly).
bool SAVEIMAGEGIF(const std::string& file, const platform::gdi::DeviceContext* dc,
                  const platform::gdi::BitmapHandle& bitmap);
// A window's client area (or the whole window) as a GIF file, upright. Records its outcome in
// lastPictureWrite().
void SAVEWIN2GIF(OUTPUTDEVICE& window, const std::string& file, bool wholeWindow = false);

// ---- BMP ----------------------------------------------------------------------------------------

// The bytes of a 24-bit BMP file of a top-down picture: file header, 40-byte info header, rows
// bottom-up padded to multiples of 4 bytes.
std::vector<std::uint8_t> bmpFileBytes(const QImage& picture);
// Writes the bitmap as a BMP file, upright. False for an empty name or bitmap or a failed write.
bool SAVEIMAGEOLE(const std::string& file, const platform::gdi::BitmapHandle& bitmap);
// A window's client area (or the whole window) as a BMP file. Records its outcome in
// lastPictureWrite().
void SAVEWIN2BMP(OUTPUTDEVICE& window, const std::string& file, bool wholeWindow = false);

// Writes the parts one after the other to a temporary file and puts it in the place of `file`;
// false (and `file` untouched) when any step fails.
bool writeFileCompletely(const std::string& file, std::span<const std::span<const std::uint8_t>> parts);

}  // namespace kv
