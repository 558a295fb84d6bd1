// Draw objects for pictures: bitmap painting, direct pictures, metafile playback, and the picture
// file writers that copy the canvas (or a world box of it) into a file and paint nothing.
//
// Pictures are placed with their lower-left pixel on the device point they are given, as every
// box of the library; the file writers copy exactly the rows and columns of their area.
#pragma once

#include "kartovia/graphics/core/objectShape.h"

#include <optional>
#include <string>

namespace kv {

// A bitmap painted from a file, a resource or a bitmap object. Mode 101 at its own size at the
// world origin, 102 tiled and 103 stretched over a canvas-sized box there; any other mode is an
// alignment code for the world point, and the bitmap is stretched into the world box unless its
// width or height is 0. Rotation (applied first): 1 a quarter turn clockwise, 2 a half turn,
// 3 a quarter turn anticlockwise, 4 upside down, 5 mirrored; 10 and more also invert the colours.
// With transparent TRUE the key colour (a COLORREF, 9999: the picture's top-left pixel after the
// rotation) is left out. A bitmap object is only read.
class OBJECTSOURCEBMP : public OBJECTSHAPE {
 public:
  OBJECTSOURCEBMP& INIT(GRAPHICS& context, double x, double y, double width, double height, ImageSource source,
                        std::optional<double> mode = std::nullopt, std::optional<bool> transparent = std::nullopt,
                        std::optional<double> keyColour = std::nullopt,
                        std::optional<double> rotation = std::nullopt);
  void DRAW() override;
  OBJECTSOURCEBMP& DESTROY() override;

  double _FPOSX = 0.0, _FPOSY = 0.0, _FWIDTH = 0.0, _FHEIGHT = 0.0;
  ImageSource _USOURCE;
  WORD _WALIGN = 0;
  WORD _WROTATION = 0;
  bool _LTRANSPARENT = false;
  DWORD _DWKEYCOLOR = 9999;
};

// A picture file drawn straight onto the device at its natural size, or stretched into the world
// box when its width and height are not 0; transparent parts of the picture leave the canvas.
class OBJECTDIRECTBMP : public OBJECTSHAPE {
 public:
  OBJECTDIRECTBMP& INIT(GRAPHICS& context, double x, double y, double width, double height, std::string file,
                        std::optional<double> align = std::nullopt);
  void DRAW() override;

  double _FPOSX = 0.0, _FPOSY = 0.0, _FWIDTH = 0.0, _FHEIGHT = 0.0;
  std::string _UFILE;
  DWORD _NALIGN = 0;
};

// A metafile (the platform's SVG picture) played into the world box, or into the whole canvas from
// the world origin when the width or the height is 0; stretched without keeping its aspect.
class OBJECTENHMETA : public OBJECTSHAPE {
 public:
  OBJECTENHMETA& INIT(GRAPHICS& context, double x, double y, double width, double height, std::string file,
                      std::optional<double> align = std::nullopt);
  void DRAW() override;
  OBJECTENHMETA& DESTROY() override;

  double _FPOSX = 0.0, _FPOSY = 0.0, _FWIDTH = 0.0, _FHEIGHT = 0.0;
  std::string _UFILE;
  DWORD _NALIGN = 0;
};

// The shared part of the picture-file writers: the area in device pixels of the source (the back
// buffer of a screen window, else the device's DC), the whole canvas when the width or the height
// is 0.
class PictureFileObject : public OBJECTSHAPE {
 public:
  PictureFileObject& INIT(GRAPHICS& context, double x, double y, double width, double height, std::string file,
                          std::optional<double> align = std::nullopt);
  PictureFileObject& DESTROY() override;

  double _FPOSX = 0.0, _FPOSY = 0.0, _FWIDTH = 0.0, _FHEIGHT = 0.0;
  std::string _CFILE;
  WORD _WALIGN = 0;

 protected:
  struct Area {
    LONG x = 0, y = 0, w = 0, h = 0;
  };
  platform::gdi::DeviceContext* sourceDC() const;
  // The area before it is kept on the canvas.
  Area requestedArea() const;
  // The canvas as upright bitmap of the area (top row first); null when it cannot be read.
  platform::gdi::BitmapHandle uprightCopy(const Area& area) const;
};

// The canvas or an area of it as a BMP file by the library's own writer; the area is kept on the
// canvas and is at least one pixel.
class OBJECTBMPFILE : public PictureFileObject {
 public:
  void DRAW() override;
};

// The canvas or an area of it saved as a BMP file through the picture service; the area is kept
// on the canvas and is at least one pixel.
class OBJECTIMGFILE : public PictureFileObject {
 public:
  void DRAW() override;
};

// The canvas or an area of it as a GIF file, upright; area as OBJECTIMGFILE.
class OBJECTGIFFILE : public PictureFileObject {
 public:
  void DRAW() override;
};

}  // namespace kv
