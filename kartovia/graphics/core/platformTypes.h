// The windowing class library's small value classes that the drawing core passes around.
#pragma once

#include "platform/gdi/gdi.h"

#include <array>
#include <cstdint>
#include <string>

namespace kv {

using LONG = std::int32_t;
using DWORD = std::uint32_t;
using WORD = std::uint16_t;
using COLORREF = platform::gdi::COLORREF;

// Stand-ins for the types of COM interfaces (comObjects.h): result codes, counts, handles and
// interface identifiers with the widths the interfaces give them.
using HRESULT = std::int32_t;
using ULONG = std::uint32_t;
using BOOL = std::int32_t;
using SHORT = std::int16_t;
using OLE_HANDLE = std::uint32_t;
using LARGE_INTEGER = std::int64_t;
using ULARGE_INTEGER = std::uint64_t;
using HDC = platform::gdi::DeviceContext*;
using RECT = platform::gdi::Rect;
// A stream's statistics record; the skeletons never write one.
struct STATSTG;

constexpr HRESULT S_OK = 0;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);

struct GUID {
  std::uint32_t Data1 = 0;
  std::uint16_t Data2 = 0;
  std::uint16_t Data3 = 0;
  std::array<std::uint8_t, 8> Data4{};
  friend bool operator==(const GUID&, const GUID&) = default;
};
using IID = GUID;
// {00000000-0000-0000-C000-000000000046}
inline constexpr IID IID_IUnknown{0x00000000u, 0x0000u, 0x0000u, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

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
