#pragma once
// What the parameter windows call of the geodetic library, in C++ terms: names and argument
// order of the exports. Text results are copied out of the library's buffer at once and turned
// from Windows-1252 into UTF-8; their CR LF line breaks stay (the views break lines at them).
// Paths go to the library as they are. A failure leaves the library's error for geterrorcode.

#include <optional>
#include <string>

namespace kv::params {

struct Axes {
  double a = 0.0;
  double b = 0.0;
};

class ParamsLibrary {
 public:
  virtual ~ParamsLibrary() = default;
  virtual std::optional<std::string> getusercoordtyp(int type) = 0;
  virtual std::optional<std::string> getusercoordpar(int type) = 0;
  virtual std::optional<std::string> getellname(int ellipsoid) = 0;
  virtual std::optional<Axes> getellsource(int ellipsoid) = 0;
  virtual std::optional<Axes> getelltarget(int ellipsoid) = 0;
  virtual std::optional<std::string> getcoordsys(int system) = 0;
  virtual std::optional<std::string> getellsys(int srcRef, int tgtRef, int srcSys, int tgtSys) = 0;
  virtual std::optional<std::string> getrefsys(int srcRef, int tgtRef, int srcSys, int tgtSys) = 0;
  // The overview header of a grid file; the header of its first sub-grid.
  virtual std::optional<std::string> getntvheader(const std::string& path, bool ascii) = 0;
  virtual std::optional<std::string> getntvfirstgridheader(const std::string& path, bool ascii) = 0;
  virtual bool convntvascii2bin(const std::string& asciiPath, const std::string& binaryPath) = 0;
  virtual bool setntvbinaryfile(const std::string& path) = 0;
  virtual bool setntvbinautofile(const std::string& path) = 0;
  // The text of the last error; resets it.
  virtual std::string geterrorcode() = 0;
};

// The real library.
class Landmath32ParamsLibrary : public ParamsLibrary {
 public:
  std::optional<std::string> getusercoordtyp(int type) override;
  std::optional<std::string> getusercoordpar(int type) override;
  std::optional<std::string> getellname(int ellipsoid) override;
  std::optional<Axes> getellsource(int ellipsoid) override;
  std::optional<Axes> getelltarget(int ellipsoid) override;
  std::optional<std::string> getcoordsys(int system) override;
  std::optional<std::string> getellsys(int srcRef, int tgtRef, int srcSys, int tgtSys) override;
  std::optional<std::string> getrefsys(int srcRef, int tgtRef, int srcSys, int tgtSys) override;
  std::optional<std::string> getntvheader(const std::string& path, bool ascii) override;
  std::optional<std::string> getntvfirstgridheader(const std::string& path, bool ascii) override;
  bool convntvascii2bin(const std::string& asciiPath, const std::string& binaryPath) override;
  bool setntvbinaryfile(const std::string& path) override;
  bool setntvbinautofile(const std::string& path) override;
  std::string geterrorcode() override;
};

// The program's library object.
ParamsLibrary& paramsLibrary();

}  // namespace kv::params
