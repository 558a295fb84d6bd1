// GENHMETAFILE: an output device that records drawing into a metafile on disk (device type 3). The
// platform's metafile is SVG (platform/gdi plays it back): the context draws into a vector DC on an
// SVG generator, and the file appears, complete, only when DESTROY closes the recording.
//
// The SVG's viewBox is the canvas in pixels, y upward through the DC's mapping; a frame given in
// millimetres becomes the SVG's width and height in millimetres. The description's application
// part is the SVG's title, its picture part the SVG's description.
#pragma once

#include "kartovia/graphics/core/graphics.h"
#include "kartovia/graphics/core/outputDevice.h"

#include "platform/gdi/gdi.h"

#include <memory>
#include <optional>
#include <string>

class QPainter;
class QSaveFile;
class QSvgGenerator;

namespace kv {

class GENHMETAFILE : public OUTPUTDEVICE {
 public:
  GENHMETAFILE();
  // Finalisation: a device discarded without DESTROY closes its file here.
  ~GENHMETAFILE() override;
  GENHMETAFILE(const GENHMETAFILE&) = delete;
  GENHMETAFILE& operator=(const GENHMETAFILE&) = delete;

  // File name (default: the work directory followed by "plotwerk.emf"), width and height of the
  // frame in millimetres (only both above 0 count; otherwise a canvas of 500 x 500 pixels without
  // frame), the description (default "Enhanced Meta File"; text before the first ';' names the
  // application) and the paint-now flag (default true: PAINTNEW at the end). When the file cannot
  // be created the device and its context work all the same, draw nothing and write nothing.
  GENHMETAFILE& INIT(std::optional<std::string> file = std::nullopt, std::optional<double> width = std::nullopt,
                     std::optional<double> height = std::nullopt,
                     std::optional<std::string> description = std::nullopt,
                     std::optional<bool> paintNow = std::nullopt);
  // Prepares the context and calls PAINT; a canvas of 10 pixels or less is left alone.
  GENHMETAFILE& PAINTNEW() override;
  // Empty; a subclass draws here through _OGRAPHICS.
  GENHMETAFILE& PAINT() override;
  // Closes the recording (the file is complete on disk) and releases everything.
  GENHMETAFILE& DESTROY();
  void AXIT() { DESTROY(); }

  using OUTPUTDEVICE::DRAW;
  // Calls the object's DRAW directly; the object draws into _PMETAFILEDC.
  void DRAW(DRAWOBJECT& object) override;
  BOUNDINGBOX CANVASAREA() const override { return BOUNDINGBOX{0, 0, _NCANVASWIDTH, _NCANVASHEIGHT}; }
  platform::gdi::DeviceContext* metafileDC() const override { return _PMETAFILEDC.get(); }
  // The background also becomes the metafile DC's text background colour.
  void setBackground(const COLOR& colour) override;

  // The two parts of a description as the metafile stores them: application and picture.
  struct Description {
    std::string application;
    std::string picture;
  };
  static Description splitDescription(const std::string& description);

  std::unique_ptr<GRAPHICS> _OGRAPHICS;
  LONG _NCANVASWIDTH = 0;
  LONG _NCANVASHEIGHT = 0;
  platform::gdi::BitmapHandle _PREFBITMAP;
  std::unique_ptr<platform::gdi::DeviceContext> _PREFDC;
  platform::gdi::BitmapHandle _PREFBITMAPOLD;
  std::unique_ptr<platform::gdi::DeviceContext> _PMETAFILEDC;

 private:
  std::unique_ptr<QSaveFile> file_;
  std::unique_ptr<QSvgGenerator> generator_;
  std::unique_ptr<QPainter> painter_;
};

}  // namespace kv
