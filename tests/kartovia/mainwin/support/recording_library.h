/*
 * Sits between the window under test and a real Landmath32Library: each override first appends its
 * call to one shared list and then, as a rule, passes the same arguments on, so the window works
 * with genuine answers. Three public switches replace the answers of coordtrans4, getcoordname and
 * getcoordform3d; the call is noted before a switch is looked at, so a refused call is in the list
 * too. Results and output arguments are not kept. Numbers enter the list through one formatter,
 * which tests can also use for the lines they expect, so that calls compare as plain text.
 */
#pragma once
// The geodetic library as the main window's tests use it: every call goes to the real library
// (Landmath32Library) and is kept, with its arguments, as one line "name(arg, arg, ...)"; the
// tests read the calls in order. A few calls can be made to fail on purpose.

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kartovia/mainwin/main_library.h"

namespace kv::mainwin::testing {

class RecordingLibrary : public MainWindowLibrary {
 public:
  // Every call, in order.
  std::vector<std::string> calls;
  // getcoordname refuses these systems (a system the library cannot name).
  std::set<int> unnamedSystems;
  // coordtrans4 refuses every point.
  bool refuseNotationChange = false;
  // getcoordform3d answers these masks for these systems (masks the catalogue does not hold).
  std::map<int, CoordinateForm> forms;

  // Empties the list alone: the three switches stay as set, and so does whatever the real library
  // holds from earlier calls.
  void clear() { calls.clear(); }
  // The calls whose names are among the given ones ("getcoordname", ...), in order.
  std::vector<std::string> callsOf(const std::set<std::string>& names) const {
    std::vector<std::string> out;
    // The text before the bracket must equal a given name in full; a shared beginning is not
    // enough. note() puts a bracket into each line, so the search finds one.
    for (const auto& c : calls)
      if (names.count(c.substr(0, c.find('(')))) out.push_back(c);
    return out;
  }
  // The names of all calls, in order.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& c : calls) out.push_back(c.substr(0, c.find('(')));
    return out;
  }

  int setlanguage(int language) override {
    // Integers go through num() as doubles, which hold an int exactly.
    note("setlanguage", {num(language)});
    return real_.setlanguage(language);
  }
  bool coordtransex(double x, double y, const std::optional<std::string>& alnumIn, int srcSys, int srcRef,
                    int srcZone, int srcNoZone, double& xOut, double& yOut, std::string& alnumOut, int tgtSys,
                    int tgtRef, int tgtZone, int tgtNoZone) override {
    // A missing text is written as null and a present one in quotes, so a test can tell no text
    // from an empty one. The output references are left out, since the line is written before the
    // library fills them.
    note("coordtransex", {num(x), num(y), alnumIn ? "\"" + *alnumIn + "\"" : "null", num(srcSys), num(srcRef),
                          num(srcZone), num(srcNoZone), num(tgtSys), num(tgtRef), num(tgtZone), num(tgtNoZone)});
    return real_.coordtransex(x, y, alnumIn, srcSys, srcRef, srcZone, srcNoZone, xOut, yOut, alnumOut, tgtSys,
                              tgtRef, tgtZone, tgtNoZone);
  }
  bool coordtrans3dex(double x, double y, const std::optional<std::string>& alnumIn, double h, int srcSys,
                      int srcRef, int srcZone, int srcNoZone, double& xOut, double& yOut, std::string& alnumOut,
                      double& hOut, int tgtSys, int tgtRef, int tgtZone, int tgtNoZone) override {
    note("coordtrans3dex", {num(x), num(y), alnumIn ? "\"" + *alnumIn + "\"" : "null", num(h), num(srcSys),
                            num(srcRef), num(srcZone), num(srcNoZone), num(tgtSys), num(tgtRef), num(tgtZone),
                            num(tgtNoZone)});
    return real_.coordtrans3dex(x, y, alnumIn, h, srcSys, srcRef, srcZone, srcNoZone, xOut, yOut, alnumOut, hOut,
                                tgtSys, tgtRef, tgtZone, tgtNoZone);
  }
  bool coordtrans4(double x, double y, int srcSys, int srcRef, double& xOut, double& yOut, int tgtSys, int tgtRef,
                   int tgtZone) override {
    note("coordtrans4", {num(x), num(y), num(srcSys), num(srcRef), num(tgtSys), num(tgtRef), num(tgtZone)});
    if (refuseNotationChange) {
      // Leaves an error behind as the library would: a point it cannot take.
      double ignoredX = 0, ignoredY = 0;
      // Goes to real_ directly, so this extra call does not show in the list, and writes to
      // throwaway variables, so the caller's xOut and yOut keep what they held.
      real_.coordtrans4(1e9, 1e9, 6, 1100, ignoredX, ignoredY, 32, 1100, 0);
      return false;
    }
    return real_.coordtrans4(x, y, srcSys, srcRef, xOut, yOut, tgtSys, tgtRef, tgtZone);
  }
  std::string geterrorcode() override {
    note("geterrorcode", {});
    return real_.geterrorcode();
  }
  std::optional<std::string> getcoordname(int sys) override {
    note("getcoordname", {num(sys)});
    // The request is already in the list here, and the real library is not asked.
    if (unnamedSystems.count(sys)) return std::nullopt;
    return real_.getcoordname(sys);
  }
  std::optional<std::string> getrefname(int ref) override {
    note("getrefname", {num(ref)});
    return real_.getrefname(ref);
  }
  std::optional<StandardReference> getcoordstdrefsys(int sys) override {
    note("getcoordstdrefsys", {num(sys)});
    return real_.getcoordstdrefsys(sys);
  }
  std::optional<int> getcoordstrstatus(int sys) override {
    note("getcoordstrstatus", {num(sys)});
    return real_.getcoordstrstatus(sys);
  }
  std::optional<AxisNames> getcoordaxis3d(int sys) override {
    note("getcoordaxis3d", {num(sys)});
    return real_.getcoordaxis3d(sys);
  }
  std::optional<CoordinateForm> getcoordform3d(int sys, int lengthXY, int lengthH) override {
    note("getcoordform3d", {num(sys), num(lengthXY), num(lengthH)});
    // The system alone selects the stored answer; the two lengths are recorded but play no part in
    // it. A system without an entry gets the real answer.
    if (const auto f = forms.find(sys); f != forms.end()) return f->second;
    return real_.getcoordform3d(sys, lengthXY, lengthH);
  }
  std::optional<std::string> getellsys(int srcRef, int tgtRef, int srcSys, int tgtSys) override {
    note("getellsys", {num(srcRef), num(tgtRef), num(srcSys), num(tgtSys)});
    return real_.getellsys(srcRef, tgtRef, srcSys, tgtSys);
  }
  std::optional<EllipsoidAxes> getellsource(int ell) override {
    note("getellsource", {num(ell)});
    return real_.getellsource(ell);
  }
  int getntvrefstatus(int ref) override {
    note("getntvrefstatus", {num(ref)});
    return real_.getntvrefstatus(ref);
  }
  std::optional<int> getntvrefbelong(int ref) override {
    note("getntvrefbelong", {num(ref)});
    return real_.getntvrefbelong(ref);
  }
  std::optional<int> getntvrefequiv(int ref) override {
    note("getntvrefequiv", {num(ref)});
    return real_.getntvrefequiv(ref);
  }
  bool setuserrefsys(int on, double dx, double dy, double dz, double rx, double ry, double rz,
                     double scale) override {
    note("setuserrefsys", {num(on), num(dx), num(dy), num(dz), num(rx), num(ry), num(rz), num(scale)});
    return real_.setuserrefsys(on, dx, dy, dz, rx, ry, rz, scale);
  }
  bool setuserellsource(int ell, double a, double b) override {
    note("setuserellsource", {num(ell), num(a), num(b)});
    return real_.setuserellsource(ell, a, b);
  }
  bool setuserelltarget(int ell, double a, double b) override {
    note("setuserelltarget", {num(ell), num(a), num(b)});
    return real_.setuserelltarget(ell, a, b);
  }
  bool setusercoordsys1(int type, const UserCoordParameters& p) override {
    // The type stands first in the line and the parameters follow in their stored order, so a line
    // opening with "setusercoordsys1(0," is a call with type 0.
    note("setusercoordsys1", parameters(type, p));
    return real_.setusercoordsys1(type, p);
  }
  bool setusercoordsys2(int type, const UserCoordParameters& p) override {
    note("setusercoordsys2", parameters(type, p));
    return real_.setusercoordsys2(type, p);
  }
  bool setntvbinautofile(const std::string& path) override {
    // The path goes in without quotes, unlike the texts of the coordinate calls.
    note("setntvbinautofile", {path});
    return real_.setntvbinautofile(path);
  }

  // A number as the call lines write it: shortest round-trip text ("-0.2062648062470964").
  static std::string num(double v) {
    // 17 significant digits bring a double back unchanged. With sign, point and exponent they need
    // at most 24 characters, so the buffer has room.
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    // Shorter when the shorter text reads back to the same number.
    for (int precision = 1; precision < 17; ++precision) {
      char shorter[40];
      std::snprintf(shorter, sizeof shorter, "%.*g", precision, v);
      if (std::strtod(shorter, nullptr) == v) return shorter;
    }
    return text;
  }

 private:
  void note(const char* name, const std::vector<std::string>& args) {
    std::string line = std::string(name) + "(";
    // The separator goes before every argument but the first, so a call without arguments becomes
    // "geterrorcode()".
    for (std::size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + args[i];
    calls.push_back(line + ")");
  }
  static std::vector<std::string> parameters(int type, const UserCoordParameters& p) {
    std::vector<std::string> out{num(type)};
    for (double v : p) out.push_back(num(v));
    return out;
  }
  Landmath32Library real_;
};

}  // namespace kv::mainwin::testing
