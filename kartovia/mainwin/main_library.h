#pragma once
// What the main window calls of the geodetic library: its exports with the same names and
// argument order, in C++ terms. Every text result is copied at once out of the library's buffer
// and turned from Windows-1252 into UTF-8; texts going in are turned back. Numbers go by value,
// results by reference; a call that fails leaves its outputs as they were, and the library keeps
// its error for geterrorcode.
//
// Landmath32Library calls the real library. Tests put a recording wrapper around it (it forwards
// every call and keeps its name and arguments), so the window runs on the real library and
// catalogue while the tests see what it asked, in order.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "kartovia/catalogue/catalogue_sources.h"

namespace kv::mainwin {

// The names of a system's values (getcoordaxis3d).
struct AxisNames {
  std::string first;
  std::string second;
  std::string height;
  friend bool operator==(const AxisNames&, const AxisNames&) = default;
};

// The input masks of a system's values (getcoordform3d): the texts, their lengths in characters
// as the library counts them, and the single-value flag (1: the coordinate is one alphanumeric
// text, the second mask is empty).
struct CoordinateForm {
  std::string mask1;
  int length1 = 0;
  std::string mask2;
  int length2 = 0;
  std::string maskHeight;
  int lengthHeight = 0;
  int single = 0;
  friend bool operator==(const CoordinateForm&, const CoordinateForm&) = default;
};

// The axes of an ellipsoid (getellsource).
struct EllipsoidAxes {
  double semiMajor = 0.0;
  double semiMinor = 0.0;
};

// The standard reference system of a coordinate system with its name, cut before its first comma
// (getcoordstdrefsys).
struct StandardReference {
  int reference = 0;
  std::string name;
};

// The eight parameters of a user-defined coordinate system.
using UserCoordParameters = std::array<double, 8>;

class MainWindowLibrary : public catalogue::LibraryLanguage {
 public:
  // setlanguage (1 German, 2 English): 1 when accepted (catalogue::LibraryLanguage).
  int setlanguage(int language) override = 0;

  // Transformation. The alphanumeric source text is std::nullopt for numeric notations (the
  // library gets a null pointer); alnumOut receives the alphanumeric target coordinate.
  virtual bool coordtransex(double x, double y, const std::optional<std::string>& alnumIn, int srcSys, int srcRef,
                            int srcZone, int srcNoZone, double& xOut, double& yOut, std::string& alnumOut,
                            int tgtSys, int tgtRef, int tgtZone, int tgtNoZone) = 0;
  virtual bool coordtrans3dex(double x, double y, const std::optional<std::string>& alnumIn, double h, int srcSys,
                              int srcRef, int srcZone, int srcNoZone, double& xOut, double& yOut,
                              std::string& alnumOut, double& hOut, int tgtSys, int tgtRef, int tgtZone,
                              int tgtNoZone) = 0;
  virtual bool coordtrans4(double x, double y, int srcSys, int srcRef, double& xOut, double& yOut, int tgtSys,
                           int tgtRef, int tgtZone) = 0;
  // The text of the last error in the library's language; resets the error.
  virtual std::string geterrorcode() = 0;

  // Catalogue queries; std::nullopt when the library refuses.
  virtual std::optional<std::string> getcoordname(int sys) = 0;
  virtual std::optional<std::string> getrefname(int ref) = 0;
  virtual std::optional<StandardReference> getcoordstdrefsys(int sys) = 0;
  // The zone status (1: the system uses zone numbers).
  virtual std::optional<int> getcoordstrstatus(int sys) = 0;
  virtual std::optional<AxisNames> getcoordaxis3d(int sys) = 0;
  virtual std::optional<CoordinateForm> getcoordform3d(int sys, int lengthXY, int lengthH) = 0;
  // The several lines (CR LF) naming the two sides' ellipsoids.
  virtual std::optional<std::string> getellsys(int srcRef, int tgtRef, int srcSys, int tgtSys) = 0;
  virtual std::optional<EllipsoidAxes> getellsource(int ell) = 0;
  // Always answers: non-zero when the reference system is grid-based.
  virtual int getntvrefstatus(int ref) = 0;
  virtual std::optional<int> getntvrefbelong(int ref) = 0;
  virtual std::optional<int> getntvrefequiv(int ref) = 0;

  // User-defined entries: true when the library accepts them.
  virtual bool setuserrefsys(int on, double dx, double dy, double dz, double rx, double ry, double rz,
                             double scale) = 0;
  virtual bool setuserellsource(int ell, double a, double b) = 0;
  virtual bool setuserelltarget(int ell, double a, double b) = 0;
  virtual bool setusercoordsys1(int type, const UserCoordParameters& p) = 0;
  virtual bool setusercoordsys2(int type, const UserCoordParameters& p) = 0;
  virtual bool setntvbinautofile(const std::string& path) = 0;
};

// The real library (liblandmath32).
class Landmath32Library : public MainWindowLibrary {
 public:
  int setlanguage(int language) override;
  bool coordtransex(double x, double y, const std::optional<std::string>& alnumIn, int srcSys, int srcRef,
                    int srcZone, int srcNoZone, double& xOut, double& yOut, std::string& alnumOut, int tgtSys,
                    int tgtRef, int tgtZone, int tgtNoZone) override;
  bool coordtrans3dex(double x, double y, const std::optional<std::string>& alnumIn, double h, int srcSys,
                      int srcRef, int srcZone, int srcNoZone, double& xOut, double& yOut, std::string& alnumOut,
                      double& hOut, int tgtSys, int tgtRef, int tgtZone, int tgtNoZone) override;
  bool coordtrans4(double x, double y, int srcSys, int srcRef, double& xOut, double& yOut, int tgtSys, int tgtRef,
                   int tgtZone) override;
  std::string geterrorcode() override;
  std::optional<std::string> getcoordname(int sys) override;
  std::optional<std::string> getrefname(int ref) override;
  std::optional<StandardReference> getcoordstdrefsys(int sys) override;
  std::optional<int> getcoordstrstatus(int sys) override;
  std::optional<AxisNames> getcoordaxis3d(int sys) override;
  std::optional<CoordinateForm> getcoordform3d(int sys, int lengthXY, int lengthH) override;
  std::optional<std::string> getellsys(int srcRef, int tgtRef, int srcSys, int tgtSys) override;
  std::optional<EllipsoidAxes> getellsource(int ell) override;
  int getntvrefstatus(int ref) override;
  std::optional<int> getntvrefbelong(int ref) override;
  std::optional<int> getntvrefequiv(int ref) override;
  bool setuserrefsys(int on, double dx, double dy, double dz, double rx, double ry, double rz,
                     double scale) override;
  bool setuserellsource(int ell, double a, double b) override;
  bool setuserelltarget(int ell, double a, double b) override;
  bool setusercoordsys1(int type, const UserCoordParameters& p) override;
  bool setusercoordsys2(int type, const UserCoordParameters& p) override;
  bool setntvbinautofile(const std::string& path) override;
};

// Windows-1252 text (the library's and the region catalogue's) as UTF-8, and back; characters
// Windows-1252 lacks become "?".
std::string fromWindows1252(std::string_view text);
std::string toWindows1252(std::string_view text);

}  // namespace kv::mainwin
