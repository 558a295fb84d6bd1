// The windowing class library's small value classes that the drawing core passes around.
#pragma once

#include "platform/gdi/gdi.h"

#include <cstdint>
#include <string>

namespace kv {

using LONG = std::int32_t;
using DWORD = std::uint32_t;
using WORD = std::uint16_t;
using COLORREF = platform::gdi::COLORREF;

struct POINT {
  LONG X = 0;
  LONG Y = 0;
  friend bool operator==(const POINT&, const POINT&) = default;
};

struct DIMENSION {
  LONG WIDTH = 0;
  LONG HEIGHT = 0;
  friend bool operator==(const DIMENSION&, const DIMENSION&) = default;
};

// A box in a window's pixel coordinates with the y axis upward: its left and lower edge and
// its size (an expose event's area, a device's canvas area).
struct BOUNDINGBOX {
  LONG Left = 0;
  LONG Bottom = 0;
  LONG Width = 0;
  LONG Height = 0;
  friend bool operator==(const BOUNDINGBOX&, const BOUNDINGBOX&) = default;
};

// A colour of the windowing library.
struct COLOR {
  COLOR() = default;
  COLOR(long red, long green, long blue) : RED(red), GREEN(green), BLUE(blue) {}
  long RED = 0;
  long GREEN = 0;
  long BLUE = 0;
  friend bool operator==(const COLOR&, const COLOR&) = default;
};

// A bitmap resource: its name (a resource number stands as its decimal text) and the module that
// holds it, a directory or a Qt resource folder; empty for the program's own bitmaps (":/bitmaps").
struct RESOURCEID {
  RESOURCEID() = default;
  RESOURCEID(std::string resourceName, std::string moduleFolder = {})
      : name(std::move(resourceName)), module(std::move(moduleFolder)) {}
  RESOURCEID(long number, std::string moduleFolder = {})
      : name(std::to_string(number)), module(std::move(moduleFolder)) {}
  std::string name;
  std::string module;
  friend bool operator==(const RESOURCEID&, const RESOURCEID&) = default;
};

// A bitmap object of the windowing library: a named bitmap whose handle can be replaced.
class BITMAP {
 public:
  // A bitmap object without a bitmap, named for a resource.
  explicit BITMAP(std::string resourceName) : name_(std::move(resourceName)) {}
  // The bitmap of a resource; no handle when the resource does not exist or is no picture.
  explicit BITMAP(const RESOURCEID& resource);
  const std::string& NAME() const { return name_; }
  const platform::gdi::BitmapHandle& HANDLE() const { return handle_; }
  void SETHANDLE(platform::gdi::BitmapHandle handle) { handle_ = std::move(handle); }

 private:
  std::string name_;
  platform::gdi::BitmapHandle handle_;
};

// A control of a window as the drawing core sees it: its lower-left corner in the window's canvas
// pixels (y upward) and its size in pixels. The windows' control classes implement it.
class CONTROL {
 public:
  virtual ~CONTROL() = default;
  virtual POINT ORIGIN() const = 0;
  virtual DIMENSION SIZE() const = 0;
};

}  // namespace kv
