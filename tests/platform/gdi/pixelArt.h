// Pictures of image areas as text, so that a failing pixel test shows what was drawn.
#pragma once

#include <QImage>

#include <string>

namespace kvtest {

// One character per pixel, rows top-down, each row ended by '\n':
// '.' white, '#' black, 'R' red, 'G' green, 'B' blue, 'Y' yellow, 'C' cyan, 'M' magenta,
// 'o' any other colour, ' ' outside the image.
inline char pixelChar(QRgb c) {
  switch (c & 0xFFFFFFu) {
    case 0xFFFFFF: return '.';
    case 0x000000: return '#';
    case 0xFF0000: return 'R';
    case 0x00FF00: return 'G';
    case 0x0000FF: return 'B';
    case 0xFFFF00: return 'Y';
    case 0x00FFFF: return 'C';
    case 0xFF00FF: return 'M';
    default: return 'o';
  }
}

inline std::string art(const QImage& image, int x, int y, int width, int height) {
  std::string out;
  for (int row = y; row < y + height; ++row) {
    for (int col = x; col < x + width; ++col)
      out += image.valid(col, row) ? pixelChar(image.pixel(col, row)) : ' ';
    out += '\n';
  }
  return out;
}

inline std::string art(const QImage& image) { return art(image, 0, 0, image.width(), image.height()); }

// Number of pixels of one colour (RGB, alpha ignored).
inline int countColour(const QImage& image, QRgb colour) {
  int n = 0;
  for (int row = 0; row < image.height(); ++row)
    for (int col = 0; col < image.width(); ++col)
      if ((image.pixel(col, row) & 0xFFFFFFu) == (colour & 0xFFFFFFu)) ++n;
  return n;
}

// Smallest rectangle holding every pixel that differs from `background`; empty when none does.
inline QRect inkBox(const QImage& image, QRgb background) {
  QRect box;
  for (int row = 0; row < image.height(); ++row)
    for (int col = 0; col < image.width(); ++col)
      if ((image.pixel(col, row) & 0xFFFFFFu) != (background & 0xFFFFFFu)) box |= QRect(col, row, 1, 1);
  return box;
}

}  // namespace kvtest
