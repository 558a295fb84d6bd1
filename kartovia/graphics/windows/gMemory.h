// GMEMORY: an output device that is a bitmap in memory (device type 2). A GRAPHICS context draws
// into its memory DC, whose bitmap can be handed out as a bitmap handle or object.
#pragma once

#include "kartovia/graphics/core/graphics.h"
#include "kartovia/graphics/core/outputDevice.h"

#include "platform/gdi/gdi.h"

#include <memory>
#include <optional>
#include <string>

namespace kv {

class GMEMORY : public OUTPUTDEVICE {
 public:
  // Where the bitmap comes from: a picture file, a bitmap resource of the program (a string that
  // names no file) or of a module, a bitmap object (copied, never changed), or the number 2 for a
  // new bitmap of the wanted size.
  using Source = ImageSource;

  GMEMORY() = default;
  // Finalisation: a device discarded without DESTROY releases everything here.
  ~GMEMORY() override;
  GMEMORY(const GMEMORY&) = delete;
  GMEMORY& operator=(const GMEMORY&) = delete;

  // Width and height are the wanted size in pixels (0 keeps the picture's own size; for a new
  // bitmap 0 stands for 500); a picture of another size is stretched to it. The paint-now flag
  // (default true) makes INIT call PAINTNEW at its end. Without a bitmap the device has no memory
  // DC and no context (device type 0).
  GMEMORY& INIT(const Source& source, std::optional<double> width = std::nullopt,
                std::optional<double> height = std::nullopt, std::optional<bool> paintNow = std::nullopt);
  // Prepares the context and calls PAINT; a canvas of 10 pixels or less is left alone.
  GMEMORY& PAINTNEW() override;
  // Empty; a subclass draws here through _OGRAPHICS.
  GMEMORY& PAINT() override;
  GMEMORY& DESTROY();
  void AXIT() { DESTROY(); }

  using OUTPUTDEVICE::DRAW;
  // Calls the object's DRAW directly; the object draws into _PBITMAPDC.
  void DRAW(DRAWOBJECT& object) override;

  platform::gdi::DeviceContext* GETMEMORYDC() const { return _PBITMAPDC.get(); }
  // A copy of the bitmap as it is at the first call, kept and owned by the device.
  platform::gdi::BitmapHandle GETMEMORYHANDLE();
  // A bitmap object holding a copy of the bitmap as it is at the first call.
  std::shared_ptr<BITMAP> GETMEMORYOBJECT();
  // The whole canvas as a BMP file (SETBMPCANVASTOFILE); whether it was written: lastPictureWrite().
  GMEMORY& GETMEMORYFILE(const std::string& file);

  BOUNDINGBOX CANVASAREA() const override { return BOUNDINGBOX{0, 0, _NCANVASWIDTH, _NCANVASHEIGHT}; }
  platform::gdi::DeviceContext* bitmapDC() const override { return _PBITMAPDC.get(); }
  // The background also becomes the memory DC's text background colour.
  void setBackground(const COLOR& colour) override;

  std::unique_ptr<GRAPHICS> _OGRAPHICS;
  LONG _NCANVASWIDTH = 0;
  LONG _NCANVASHEIGHT = 0;
  platform::gdi::BitmapHandle _PBITMAP;
  platform::gdi::BitmapHandle _PBITMAPOLD;
  platform::gdi::BitmapHandle _PHANDLECOPY;
  platform::gdi::BitmapHandle _POBJECTCOPY;
  std::shared_ptr<BITMAP> _OBITMAP;
  std::unique_ptr<platform::gdi::DeviceContext> _PBITMAPDC;

 private:
  platform::gdi::BitmapHandle copyOfBitmap() const;
};

}  // namespace kv
