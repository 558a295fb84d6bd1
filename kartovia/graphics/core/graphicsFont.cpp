// GRAPHICS: the string font, alignment codes and their rotated form.
#include "kartovia/graphics/core/graphics.h"

#include <cmath>
#include <numbers>

namespace kv {

namespace gdi = platform::gdi;

namespace {

// Keeps the string font and works out where text must start for a given alignment. SETSTRINGFONT
// stores the attributes it is given and INTERNGENSTRINGFONT builds _PFONT from all the stored
// ones, the canvas size in _ODIM and the scale factors. After a change to any of these the font
// must be generated again, or it keeps its old size and slope. The font and GETORIGINPOINTANGLE
// both take their angle from effectiveFontAngle, so that the text and its starting point turn
// together.
constexpr double kRadian = std::numbers::pi / 180.0;

// Offsets of the anchor point from a box's lower-left corner by alignment code.
std::pair<double, double> anchorOffset(std::optional<double> align, double w, double h) {
  // Codes 1 to 7 run clockwise round the box from the middle of the left edge to the middle of the
  // bottom edge, and 10 is the centre. A missing or unlisted code leaves the anchor at the
  // lower-left corner.
  switch (align ? toPixel(*align) : 0) {
    case 1: return {0, h / 2};
    case 2: return {0, h};
    case 3: return {w / 2, h};
    case 4: return {w, h};
    case 5: return {w, h / 2};
    case 6: return {w, 0};
    case 7: return {w / 2, 0};
    case 10: return {w / 2, h / 2};
    default: return {0, 0};
  }
}

}  // namespace

// An omitted argument keeps its stored value, so one attribute can be changed alone. A face that
// is neither a code nor a name is ignored in the same way.
GRAPHICS& GRAPHICS::SETSTRINGFONT(const FontFace& face, std::optional<double> width, std::optional<double> height,
                                  std::optional<double> design, std::optional<double> respond,
                                  std::optional<double> angle, std::optional<double> quality) {
  if (face.isCode() || face.isName()) _UFONTFACE = face;
  if (width) _FFONTWIDTH = *width;
  if (height) _FFONTHEIGHT = *height;
  if (respond) _NFONTRESPOND = toDword(*respond);
  if (design) _NFONTDESIGN = toDword(*design);
  if (angle) _FFONTANGLE = *angle;
  if (quality) _NFONTQUALITY = toDword(*quality);
  return INTERNGENSTRINGFONT();
}

double GRAPHICS::effectiveFontAngle(double angle, double canvasWidth, double canvasHeight) {
  // A negative angle is taken as an exact device angle, without correction for the canvas shape:
  // -30 gives 30 on any canvas.
  if (angle < 0) return -angle;
  if (std::fmod(angle, 90.0) != 0) {
    // The direction of (W cos a, H sin a), in [0, 360).
    const double alpha = GATAN2(canvasWidth, canvasHeight);
    // Working 90 degrees ahead is undone in the return below. On a 200 by 100 canvas, 45 gives t =
    // 116.57 and so 26.57, the slope of the canvas diagonal; a square canvas leaves the angle as
    // it was.
    const double t = GATAN2(std::sin((angle + 90) * kRadian) * std::sin(alpha),
                            std::cos((angle + 90) * kRadian) * std::cos(alpha)) / kRadian;
    return t - 90 >= 0 ? t - 90 : t + 270;
  }
  return angle;
}

GRAPHICS& GRAPHICS::INTERNGENSTRINGFONT() {
  _PFONT.reset();
  const double W = _ODIM.WIDTH, H = _ODIM.HEIGHT;
  const double theta = effectiveFontAngle(_FFONTANGLE, W, H);
  const double fw = _FFONTWIDTH, fh = _FFONTHEIGHT;

  LONG wp = 0, hp = 0;
  if (_NFONTRESPOND == 5) {
    // Sizes in points, 72 to the inch: 12 points at 96 pixels per inch give 16 pixels.
    wp = toPixel(fw * _NPIXPROINCHX / 72.0);
    hp = toPixel(fh * _NPIXPROINCHY / 72.0);
  } else if (_NFONTRESPOND == 2) {
    wp = toPixel(fw);
    hp = toPixel(fh);
  } else {
    double a = 0, b = 0;
    switch (_NFONTRESPOND) {
      case 0: a = W / 640; b = H / 480; break;
      case 1: a = _FFACTORX; b = _FFACTORY; break;
      case 3: a = W / 1000; b = H / 1000; break;
      case 4: a = W / 560; b = H / 560; break;
      // An unknown mode leaves both factors at 0, so both pixel sizes become 0.
      default: break;
    }
    if (theta == 0) {
      wp = toPixel(a * fw);
      hp = toPixel(b * fh);
    } else {
      // Turned text mixes the two axis scales. At theta = 90 the width scales with b and the
      // height with a: with a = 2 and b = 1, a 10 by 20 font becomes 10 wide and 40 high.
      const double phi = (theta + 90) * kRadian;
      wp = toPixel(fw * std::hypot(a * std::sin(phi), b * std::cos(phi)));
      hp = toPixel(fh * std::hypot(b * std::sin(phi), a * std::cos(phi)));
    }
  }
  _NFONTPIXHEIGHT = hp;

  gdi::LogFont lf;
  lf.height = -hp;  // the character height, not the cell height
  lf.width = wp;
  // Escapement counts tenths of a degree, so 26.57 becomes 266.
  lf.escapement = theta > 0 ? toPixel(theta * 10) : 0;
  lf.orientation = lf.escapement;
  // The design number is read by decimal digits from the top down, because a larger part would
  // also pass the smaller tests. 112 means underlined, italic and bold. Each part is taken off
  // only once, so the upper digits must be 0 or 1.
  DWORD design = _NFONTDESIGN;
  if (design >= 1000) {
    lf.strikeOut = true;
    design -= 1000;
  }
  if (design >= 100) {
    lf.underline = true;
    design -= 100;
  }
  if (design >= 10) {
    lf.italic = true;
    design -= 10;
  }
  lf.weight = design == 1 ? gdi::FW_LIGHT : (design == 2 ? gdi::FW_BOLD : gdi::FW_NORMAL);
  switch (_NFONTQUALITY) {
    case 1: lf.quality = gdi::DRAFT_QUALITY; break;
    case 3: lf.quality = gdi::NONANTIALIASED_QUALITY; break;
    case 4: lf.quality = gdi::ANTIALIASED_QUALITY; break;
    default: lf.quality = gdi::PROOF_QUALITY; break;
  }
  if (_UFONTFACE.isCode()) {
    lf.pitchAndFamily = static_cast<int>(_UFONTFACE.code() & 0xFF);
  } else if (_UFONTFACE.isName() && !_UFONTFACE.name().empty()) {
    lf.faceName = _UFONTFACE.name();
  }
  lf.charSet = gdi::ANSI_CHARSET;
  // TrueType fonts are enabled, not required.
  lf.outPrecision = gdi::OUT_TT_PRECIS;
  lf.clipPrecision = gdi::CLIP_STROKE_PRECIS;
  _PFONT = gdi::createFont(lf);
  return *this;
}

// x and y come in as the anchor point and leave as the box's lower-left corner. Rounding follows
// the subtraction: x = 10 with an offset of 2.5 gives 8.
GRAPHICS& GRAPHICS::GETORIGINPOINT(LONG& x, LONG& y, double width, double height, std::optional<double> align) {
  const auto [dx, dy] = anchorOffset(align, width, height);
  x = toPixel(x - dx);
  y = toPixel(y - dy);
  return *this;
}

GRAPHICS& GRAPHICS::GETORIGINPOINT(double& x, double& y, double width, double height, std::optional<double> align) {
  const auto [dx, dy] = anchorOffset(align, width, height);
  x -= dx;
  y -= dy;
  return *this;
}

GRAPHICS& GRAPHICS::GETORIGINPOINTANGLE(LONG& x, LONG& y, double width, double height, std::optional<double> align) {
  const auto [dx, dy] = anchorOffset(align, width, height);
  const double phi = (effectiveFontAngle(_FFONTANGLE, _ODIM.WIDTH, _ODIM.HEIGHT) + 90) * kRadian;
  // The offsets turned the way the device turns rotated text (clockwise on the y-up canvas).
  const LONG ox = toPixel(dx * std::sin(phi) - dy * std::cos(phi));
  // At theta = 90 an offset of (40, 10) turns into (10, -40), so x falls by 10 and y rises by 40.
  // At theta = 0 the offsets stay as they are.
  const LONG oy = toPixel(dx * std::cos(phi) + dy * std::sin(phi));
  x -= ox;
  y -= oy;
  return *this;
}

}  // namespace kv
