#include "kartovia/params/params_library.h"

#include "kartovia/mainwin/main_library.h"
#include "landmath32.h"

namespace kv::params {

namespace {

template <class Call>
std::optional<std::string> textOf(Call call) {
  char* text = nullptr;
  if (call(&text) != 1 || text == nullptr) return std::nullopt;
  return mainwin::fromWindows1252(text);
}

}  // namespace

std::optional<std::string> Landmath32ParamsLibrary::getusercoordtyp(int type) {
  return textOf([&](char** t) { return ::getusercoordtyp(type, t); });
}
std::optional<std::string> Landmath32ParamsLibrary::getusercoordpar(int type) {
  return textOf([&](char** t) { return ::getusercoordpar(type, t); });
}
std::optional<std::string> Landmath32ParamsLibrary::getellname(int ellipsoid) {
  return textOf([&](char** t) { return ::getellname(ellipsoid, t); });
}
std::optional<Axes> Landmath32ParamsLibrary::getellsource(int ellipsoid) {
  Axes axes;
  if (::getellsource(ellipsoid, &axes.a, &axes.b) != 1) return std::nullopt;
  return axes;
}
std::optional<Axes> Landmath32ParamsLibrary::getelltarget(int ellipsoid) {
  Axes axes;
  if (::getelltarget(ellipsoid, &axes.a, &axes.b) != 1) return std::nullopt;
  return axes;
}
std::optional<std::string> Landmath32ParamsLibrary::getcoordsys(int system) {
  return textOf([&](char** t) { return ::getcoordsys(system, t); });
}
std::optional<std::string> Landmath32ParamsLibrary::getellsys(int srcRef, int tgtRef, int srcSys, int tgtSys) {
  return textOf([&](char** t) { return ::getellsys(srcRef, tgtRef, srcSys, tgtSys, t); });
}
std::optional<std::string> Landmath32ParamsLibrary::getrefsys(int srcRef, int tgtRef, int srcSys, int tgtSys) {
  return textOf([&](char** t) { return ::getrefsys(srcRef, tgtRef, srcSys, tgtSys, t); });
}
std::optional<std::string> Landmath32ParamsLibrary::getntvheader(const std::string& path, bool ascii) {
  return textOf([&](char** t) { return ::getntvheader(path.c_str(), ascii ? 1 : 0, t); });
}
// The library numbers sub-grids from 1 (0 describes them all).
std::optional<std::string> Landmath32ParamsLibrary::getntvfirstgridheader(const std::string& path, bool ascii) {
  return textOf([&](char** t) { return ::getntvgridheader(path.c_str(), ascii ? 1 : 0, 1, t); });
}
bool Landmath32ParamsLibrary::convntvascii2bin(const std::string& asciiPath, const std::string& binaryPath) {
  return ::convntvascii2bin(asciiPath.c_str(), binaryPath.c_str()) == 1;
}
bool Landmath32ParamsLibrary::setntvbinaryfile(const std::string& path) { return ::setntvbinaryfile(path.c_str()) == 1; }
bool Landmath32ParamsLibrary::setntvbinautofile(const std::string& path) {
  return ::setntvbinautofile(path.c_str()) == 1;
}
std::string Landmath32ParamsLibrary::geterrorcode() {
  char* text = nullptr;
  ::geterrorcode(&text);
  return text != nullptr ? mainwin::fromWindows1252(text) : std::string();
}

ParamsLibrary& paramsLibrary() {
  static Landmath32ParamsLibrary library;
  return library;
}

}  // namespace kv::params
