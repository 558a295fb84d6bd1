#include "kartovia/mainwin/main_library.h"

#include <algorithm>

#include "landmath32.h"
#include "platform/codepage/codepage.h"

namespace kv::mainwin {

namespace cp = platform::codepage;

namespace {

constexpr unsigned kWindows1252 = 1252;

bool ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A library text, copied out of its buffer at once.
std::string taken(const char* text) { return text ? fromWindows1252(text) : std::string(); }

std::optional<std::string> textResult(int ok, const char* text) {
  if (!ok) return std::nullopt;
  return taken(text);
}

}  // namespace

std::string fromWindows1252(std::string_view text) {
  if (ascii(text)) return std::string(text);
  return cp::convert(text, kWindows1252, cp::CP_UTF8).value_or(std::string(text));
}

std::string toWindows1252(std::string_view text) {
  if (ascii(text)) return std::string(text);
  return cp::convert(text, cp::CP_UTF8, kWindows1252).value_or(std::string(text));
}

int Landmath32Library::setlanguage(int language) { return ::setlanguage(language); }

bool Landmath32Library::coordtransex(double x, double y, const std::optional<std::string>& alnumIn, int srcSys,
                                     int srcRef, int srcZone, int srcNoZone, double& xOut, double& yOut,
                                     std::string& alnumOut, int tgtSys, int tgtRef, int tgtZone, int tgtNoZone) {
  const std::optional<std::string> in = alnumIn ? std::optional(toWindows1252(*alnumIn)) : std::nullopt;
  double xo = xOut, yo = yOut;
  char* text = nullptr;
  if (!::coordtransex(x, y, in ? in->c_str() : nullptr, srcSys, srcRef, srcZone, srcNoZone, &xo, &yo, &text, tgtSys,
                      tgtRef, tgtZone, tgtNoZone))
    return false;
  xOut = xo;
  yOut = yo;
  if (text) alnumOut = taken(text);
  return true;
}

bool Landmath32Library::coordtrans3dex(double x, double y, const std::optional<std::string>& alnumIn, double h,
                                       int srcSys, int srcRef, int srcZone, int srcNoZone, double& xOut,
                                       double& yOut, std::string& alnumOut, double& hOut, int tgtSys, int tgtRef,
                                       int tgtZone, int tgtNoZone) {
  const std::optional<std::string> in = alnumIn ? std::optional(toWindows1252(*alnumIn)) : std::nullopt;
  double xo = xOut, yo = yOut, ho = hOut;
  char* text = nullptr;
  if (!::coordtrans3dex(x, y, in ? in->c_str() : nullptr, h, srcSys, srcRef, srcZone, srcNoZone, &xo, &yo, &text,
                        &ho, tgtSys, tgtRef, tgtZone, tgtNoZone))
    return false;
  xOut = xo;
  yOut = yo;
  hOut = ho;
  if (text) alnumOut = taken(text);
  return true;
}

bool Landmath32Library::coordtrans4(double x, double y, int srcSys, int srcRef, double& xOut, double& yOut,
                                    int tgtSys, int tgtRef, int tgtZone) {
  double xo = xOut, yo = yOut;
  if (!::coordtrans4(x, y, srcSys, srcRef, &xo, &yo, tgtSys, tgtRef, tgtZone)) return false;
  xOut = xo;
  yOut = yo;
  return true;
}

std::string Landmath32Library::geterrorcode() {
  char* text = nullptr;
  ::geterrorcode(&text);
  return taken(text);
}

std::optional<std::string> Landmath32Library::getcoordname(int sys) {
  char* text = nullptr;
  const int ok = ::getcoordname(sys, &text);
  return textResult(ok, text);
}

std::optional<std::string> Landmath32Library::getrefname(int ref) {
  char* text = nullptr;
  const int ok = ::getrefname(ref, &text);
  return textResult(ok, text);
}

std::optional<StandardReference> Landmath32Library::getcoordstdrefsys(int sys) {
  char* text = nullptr;
  short ref = 0;
  if (!::getcoordstdrefsys(sys, &text, &ref)) return std::nullopt;
  return StandardReference{ref, taken(text)};
}

std::optional<int> Landmath32Library::getcoordstrstatus(int sys) {
  int status = 0;
  if (!::getcoordstrstatus(sys, &status)) return std::nullopt;
  return status;
}

std::optional<AxisNames> Landmath32Library::getcoordaxis3d(int sys) {
  char* first = nullptr;
  char* second = nullptr;
  char* height = nullptr;
  if (!::getcoordaxis3d(sys, &first, &second, &height)) return std::nullopt;
  return AxisNames{taken(first), taken(second), taken(height)};
}

std::optional<CoordinateForm> Landmath32Library::getcoordform3d(int sys, int lengthXY, int lengthH) {
  char* m1 = nullptr;
  char* m2 = nullptr;
  char* mh = nullptr;
  short l1 = 0, l2 = 0, lh = 0, single = 0;
  if (!::getcoordform3d(sys, lengthXY, lengthH, &m1, &l1, &m2, &l2, &mh, &lh, &single)) return std::nullopt;
  return CoordinateForm{taken(m1), l1, taken(m2), l2, taken(mh), lh, single};
}

std::optional<std::string> Landmath32Library::getellsys(int srcRef, int tgtRef, int srcSys, int tgtSys) {
  char* text = nullptr;
  const int ok = ::getellsys(srcRef, tgtRef, srcSys, tgtSys, &text);
  return textResult(ok, text);
}

std::optional<EllipsoidAxes> Landmath32Library::getellsource(int ell) {
  double a = 0.0, b = 0.0;
  if (!::getellsource(ell, &a, &b)) return std::nullopt;
  return EllipsoidAxes{a, b};
}

int Landmath32Library::getntvrefstatus(int ref) {
  int status = 0;
  ::getntvrefstatus(ref, &status);
  return status;
}

std::optional<int> Landmath32Library::getntvrefbelong(int ref) {
  short partner = 0;
  if (!::getntvrefbelong(ref, &partner)) return std::nullopt;
  return partner;
}

std::optional<int> Landmath32Library::getntvrefequiv(int ref) {
  short equivalent = 0;
  if (!::getntvrefequiv(ref, &equivalent)) return std::nullopt;
  return equivalent;
}

bool Landmath32Library::setuserrefsys(int on, double dx, double dy, double dz, double rx, double ry, double rz,
                                      double scale) {
  return ::setuserrefsys(on, dx, dy, dz, rx, ry, rz, scale) != 0;
}

bool Landmath32Library::setuserellsource(int ell, double a, double b) { return ::setuserellsource(ell, a, b) != 0; }

bool Landmath32Library::setuserelltarget(int ell, double a, double b) { return ::setuserelltarget(ell, a, b) != 0; }

bool Landmath32Library::setusercoordsys1(int type, const UserCoordParameters& p) {
  return ::setusercoordsys1(type, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]) != 0;
}

bool Landmath32Library::setusercoordsys2(int type, const UserCoordParameters& p) {
  return ::setusercoordsys2(type, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]) != 0;
}

bool Landmath32Library::setntvbinautofile(const std::string& path) {
  return ::setntvbinautofile(path.c_str()) != 0;
}

}  // namespace kv::mainwin
