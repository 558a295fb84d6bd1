// GMEMORY: an output device that is a bitmap in memory (device type 2). A GRAPHICS context draws
// into its memory DC, whose bitmap can be handed out as a bitmap handle or object.
#pragma once

#include "kartovia/graphics/core/graphics.h"
#include "kartovia/graphics/core/outputDevice.h"

#include "platform/gdi/gdi.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace kv {

class GMEMORY : public OUTPUTDEVICE {
 public:
  // Where the bitmap comes from: the number 2 asks for a new bitmap of the wanted size. Picture
  // files and bitmap resources (strings) give no bitmap yet.
  class Source {
   public:
    Source() = default;
    Source(int number) : value_(static_cast<double>(number)) {}
    Source(double number) : value_(number) {}
    Source(const char* name) : value_(std::string(name)) {}
    Source(std::string name) : value_(std::move(name)) {}
    bool isNumber() const { return std::holds_alternative<double>(value_); }
    double number() const { return std::get<double>(value_); }
    bool isName() const { return std::holds_alternative<std::string>(value_); }
    const std::string& name() const { return std::get<std::string>(value_); }

   private:
    std::variant<std::monostate, double, std::string> value_;
  };

  GMEMORY() = default;
  // Finalisation: a device discarded without DESTROY releases everything here.
  ~GMEMORY() override;
  GMEMORY(const GMEMORY&) = delete;
  GMEMORY& operator=(const GMEMORY&) = delete;

  // Width and height are the wanted size in pixels (for a new bitmap 0 stands for 500); the
  // paint-now flag (default true) makes INIT call PAINTNEW at its end.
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
