// GIF export: GIF87a files with one image of 256 colours, coded by our own LZW encoder at a fixed
// code width of 9 bits (the dictionary is cleared before it would need a tenth bit). Decoded
// without loss by Qt, GDAL and giflib.
#include "kartovia/graphics/core/pictureFiles.h"

#include <algorithm>
#include <new>

namespace kv {

namespace gdi = platform::gdi;

namespace {

// The 20 static colours of the Windows default palette, in its order.
constexpr std::uint8_t kStaticColours[20][3] = {
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};

constexpr unsigned kClearCode = 256;
constexpr unsigned kFirstCode = 258;
constexpr unsigned kLastCode = 511;

// The LZW dictionary of one row: (prefix code, next index) -> code. Each slot holds the code in
// its low 9 bits and the generation that wrote it above them; clearing starts a new generation
// instead of wiping the table.
class Dictionary {
 public:
  Dictionary() : slots_(512 * 256, 0) {}
  void clear() {
    if (++generation_ == kGenerations) {
      std::fill(slots_.begin(), slots_.end(), 0u);
      generation_ = 1;
    }
  }
  int find(unsigned prefix, unsigned index) const {
    const std::uint32_t slot = slots_[prefix * 256 + index];
    return (slot >> 9) == generation_ ? static_cast<int>(slot & 0x1FFu) : -1;
  }
  void add(unsigned prefix, unsigned index, unsigned code) { slots_[prefix * 256 + index] = (generation_ << 9) | code; }

 private:
  static constexpr std::uint32_t kGenerations = 1u << 23;
  std::vector<std::uint32_t> slots_;
  std::uint32_t generation_ = 1;
};

void codeRow(GifCodeStream& out, Dictionary& dictionary, const std::uint8_t* row, int width) {
  out.OUTPUTBITS(kClearCode);
  dictionary.clear();
  unsigned next = kFirstCode;
  unsigned prefix = row[0];
  for (int i = 1; i < width; ++i) {
    const unsigned p = row[i];
    const int known = dictionary.find(prefix, p);
    if (known >= 0) {
      prefix = static_cast<unsigned>(known);
      continue;
    }
    dictionary.add(prefix, p, next);
    out.OUTPUTBITS(prefix);
    prefix = p;
    if (next == kLastCode) {
      out.OUTPUTBITS(kClearCode);
      dictionary.clear();
      next = kFirstCode;
    } else {
      ++next;
    }
  }
  out.OUTPUTBITS(prefix);
}

void put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// The encoder is one process-wide instance: a second call while one runs is turned away.
bool gEncoderBusy = false;

}  // namespace

void FILLHALFTONEPAL(std::array<RGBQUAD, 256>& table) {
  table.fill(RGBQUAD{});
  std::size_t k = 0;
  for (const auto& c : kStaticColours) table[k++] = RGBQUAD{c[2], c[1], c[0], 0};
  for (int r = 0; r < 6 && k < table.size(); ++r)
    for (int g = 0; g < 6 && k < table.size(); ++g)
      for (int b = 0; b < 6 && k < table.size(); ++b)
        table[k++] = RGBQUAD{static_cast<std::uint8_t>(51 * b), static_cast<std::uint8_t>(51 * g),
                             static_cast<std::uint8_t>(51 * r), 0};
}

std::uint8_t halftoneIndex(COLORREF colour) {
  const int r = gdi::redOf(colour), g = gdi::greenOf(colour), b = gdi::blueOf(colour);
  auto distance = [&](int cr, int cg, int cb) { return (r - cr) * (r - cr) + (g - cg) * (g - cg) + (b - cb) * (b - cb); };
  int best = 0, bestDistance = distance(kStaticColours[0][0], kStaticColours[0][1], kStaticColours[0][2]);
  for (int i = 1; i < 20 && bestDistance > 0; ++i) {
    const int d = distance(kStaticColours[i][0], kStaticColours[i][1], kStaticColours[i][2]);
    if (d < bestDistance) best = i, bestDistance = d;
  }
  // The cube is a grid: its nearest entry has the nearest level in each channel. The black
  // entries after the cube never beat entry 0.
  const int lr = (r + 25) / 51, lg = (g + 25) / 51, lb = (b + 25) / 51;
  if (distance(51 * lr, 51 * lg, 51 * lb) < bestDistance) best = 20 + 36 * lr + 6 * lg + lb;
  return static_cast<std::uint8_t>(best);
}

std::uint16_t POW2(unsigned n) {
  static const std::array<std::uint16_t, 9> kPowers = [] {
    std::array<std::uint16_t, 9> p{};
    p[0] = 1;
    for (unsigned i = 1; i < p.size(); ++i) p[i] = static_cast<std::uint16_t>(p[i - 1] * 2);
    return p;
  }();
  return n < kPowers.size() ? kPowers[n] : 0;
}

GifCodeStream::GifCodeStream() { code_.reserve(16); }

void GifCodeStream::OUTPUTBITS(unsigned code) {
  for (unsigned bit = 0; bit < 9; ++bit) {
    if (bitPosition_ == 8) {
      if (block_[0] == 255) {
        code_.insert(code_.end(), block_.begin(), block_.end());
        block_[0] = 1;
      } else {
        ++block_[0];
      }
      block_[block_[0]] = 0;
      bitPosition_ = 0;
    }
    if ((code >> bit) & 1u) block_[block_[0]] |= static_cast<std::uint8_t>(1u << bitPosition_);
    ++bitPosition_;
  }
}

std::vector<std::uint8_t> GifCodeStream::subBlocks() const {
  std::vector<std::uint8_t> out = code_;
  if (block_[0] > 0) out.insert(out.end(), block_.begin(), block_.begin() + block_[0] + 1);
  return out;
}

std::vector<std::uint8_t> gifImageData(std::span<const std::uint8_t> indices, int width, int height) {
  GifCodeStream out;
  Dictionary dictionary;
  if (width < 1 || height < 1 || indices.size() < static_cast<std::size_t>(width) * height) return {};
  for (int r = 0; r < height; ++r) codeRow(out, dictionary, indices.data() + static_cast<std::size_t>(r) * width, width);
  return out.subBlocks();
}

std::vector<std::uint8_t> gifFileBytes(std::span<const std::uint8_t> indices, int width, int height) {
  const std::vector<std::uint8_t> data = gifImageData(indices, width, height);
  std::array<RGBQUAD, 256> table;
  FILLHALFTONEPAL(table);
  std::vector<std::uint8_t> out;
  out.reserve(792 + data.size() + 2);
  for (char c : {'G', 'I', 'F', '8', '7', 'a'}) out.push_back(static_cast<std::uint8_t>(c));
  put16(out, static_cast<unsigned>(width));
  put16(out, static_cast<unsigned>(height));
  // Global table of 256 entries, 8 bits of colour resolution, background 0, no aspect ratio.
  out.insert(out.end(), {0xF7, 0x00, 0x00});
  for (const RGBQUAD& q : table) out.insert(out.end(), {q.rgbRed, q.rgbGreen, q.rgbBlue});
  out.push_back(0x2C);
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<unsigned>(width));
  put16(out, static_cast<unsigned>(height));
  out.insert(out.end(), {0x07, 0x08});
  out.insert(out.end(), data.begin(), data.end());
  out.insert(out.end(), {0x00, 0x3B});
  return out;
}

bool SAVEIMAGEGIF(const std::string& file, const gdi::DeviceContext*, const gdi::BitmapHandle& bitmap) {
  if (gEncoderBusy) {
    notePictureWrite(file, false);
    return false;
  }
  gEncoderBusy = true;
  struct Release {
    ~Release() { gEncoderBusy = false; }
  } release;
  bool written = false;
  try {
    if (bitmap && !file.empty()) {
      const QImage& image = bitmap->image();
      const int w = image.width(), h = image.height();
      if (w >= 1 && h >= 1 && w <= 65535 && h <= 65535) {
        // The bitmap's bottom row is the picture's first row.
        std::vector<std::uint8_t> indices(static_cast<std::size_t>(w) * h);
        // Pictures repeat their colours: a small cache of colours already reduced.
        constexpr std::size_t kCacheSize = 1u << 14;
        std::vector<std::uint32_t> cachedColour(kCacheSize, 0xFFFFFFFFu);
        std::vector<std::uint8_t> cachedIndex(kCacheSize, 0);
        for (int r = 0; r < h; ++r) {
          const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(h - 1 - r));
          std::uint8_t* out = indices.data() + static_cast<std::size_t>(r) * w;
          for (int x = 0; x < w; ++x) {
            const QRgb c = line[x] & 0xFFFFFFu;
            const std::size_t slot = ((c * 0x9E3779B1u) >> 18) & (kCacheSize - 1);
            if (cachedColour[slot] != c) {
              cachedColour[slot] = c;
              cachedIndex[slot] = halftoneIndex(gdi::rgb(qRed(c), qGreen(c), qBlue(c)));
            }
            out[x] = cachedIndex[slot];
          }
        }
        const std::vector<std::uint8_t> bytes = gifFileBytes(indices, w, h);
        const std::span<const std::uint8_t> parts[] = {bytes};
        written = writeFileCompletely(file, parts);
      }
    }
  } catch (const std::bad_alloc&) {
    written = false;
  }
  notePictureWrite(file, written);
  return written;
}

void SAVEWIN2GIF(OUTPUTDEVICE& window, const std::string& file, bool wholeWindow) {
  const gdi::BitmapHandle picture = window.windowPicture(wholeWindow);
  if (!picture) {
    notePictureWrite(file, false);
    return;
  }
  gdi::DeviceContext windowDC(picture);
  const int w = picture->width(), h = picture->height();
  const std::unique_ptr<gdi::DeviceContext> memory = gdi::DeviceContext::createCompatible(&windowDC);
  const gdi::BitmapHandle bitmap = gdi::createBitmap(w, h);
  if (!bitmap) {
    notePictureWrite(file, false);
    return;
  }
  const gdi::BitmapHandle old = memory->select(bitmap);
  // Upside down: the GIF writer starts with the bitmap's bottom row.
  memory->stretchBlt(0, h, w, -h, &windowDC, 0, 0, w, h, gdi::SRCCOPY);
  SAVEIMAGEGIF(file, memory.get(), bitmap);
  memory->select(old);
}

}  // namespace kv
