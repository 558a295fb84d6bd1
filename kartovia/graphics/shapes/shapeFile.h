// SHAPEFILE: one shapefile that a GRAPHICS context displays. It reads through ShapeFileReader
// (shapeReader.h: header, record index, queries) and draws the records fitted into a drawing
// area of the context: the view box (the file box, or a selection box) fills the area, x and y
// scaled independently, y upward. Polylines, polygons and multipatch parts are converted once
// into device points and drawn with the device-coordinate draw objects; points and multipoints
// with the context's point primitives.
//
// Colour modes: 0 the context's colours (outlines with fill flag 0, or filled with fill flag 1),
// 1 one colour per record position from an array, 2 random colours. In modes 1 and 2 each record
// keeps its colour in the index, so redraws of an open file repeat it; SETSHAPECOLORNORMAL forgets
// the colours. Random colours come from the program's random source (platform/runtime/random.h),
// which tests replace.
//
// Drawing saves and restores the context's mapping, world origin, line and fill colours, the
// clip rectangle when it clips, and the device's mouse pointer (the wait pointer meanwhile, on
// screen windows only). A pass that only builds the index (a query) leaves the context's colours
// as they were. A view box without width or height draws nothing.
//
// The registry (SHAPEHANDLE) creates, forwards to and destroys these objects.
#pragma once

#include "kartovia/graphics/core/graphics.h"
#include "kartovia/graphics/shapes/shapeReader.h"

#include "platform/gdi/gdi.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kv {

class SHAPEHANDLE;

class SHAPEFILE {
 public:
  SHAPEFILE();
  ~SHAPEFILE();
  SHAPEFILE(const SHAPEFILE&) = delete;
  SHAPEFILE& operator=(const SHAPEFILE&) = delete;

  // ---- reading (opening, header, index, queries) ----
  SHAPEFILE& INIT(std::string name, SHAPEHANDLE* registry, GRAPHICS& context, std::string path);
  SHAPEFILE& DESTROY();
  bool READFILEHEADER();
  bool RUNSHAPEFIRST(bool draw);
  SHAPEFILE& GETSHAPEFIGCOORDREC(double position, LONG& recordId, LONG& type,
                                 std::optional<ShapeCoordinates>& coordinates);
  SHAPEFILE& GETSHAPEFIGBOXREC(double position, LONG& recordId, LONG& type, std::optional<PointArray>& box);
  SHAPEFILE& GETSHAPEFIGBOXID(double recordId, LONG& position, LONG& type, std::optional<PointArray>& box);
  SHAPEFILE& GETSHAPEFIGCOORDID(double recordId, LONG& position, LONG& type,
                                std::optional<ShapeCoordinates>& coordinates);
  SHAPEFILE& GETSHAPEFILEBOX(LONG& count, std::optional<PointArray>& box);
  // The decoders of the coordinate queries; nothing for data that is not sound.
  static std::optional<ShapeCoordinates> COORDPOINT(std::span<const std::uint8_t> data);
  static std::optional<ShapeCoordinates> COORDMULTIPOINT(std::span<const std::uint8_t> data);
  static std::optional<ShapeCoordinates> COORDPOLYLINE(std::span<const std::uint8_t> data);
  static std::optional<ShapeCoordinates> COORDPOLYGON(std::span<const std::uint8_t> data);
  static std::optional<ShapeCoordinates> COORDMULTIPATCH(std::span<const std::uint8_t> data);

  // ---- drawing ----
  bool PAINTSHAPEFIGURES();
  bool RUNSHAPEARRAY();
  SHAPEFILE& SETSHAPESELECTBOX(double xmin, double ymin, double xmax, double ymax);
  SHAPEFILE& SETSHAPEUNSELECTBOX();
  bool TESTSELECTION(double xmin, double ymin, double xmax, double ymax) const;
  SHAPEFILE& SETSHAPESELECTAREA(double x, double y, double width, double height);
  SHAPEFILE& SETSHAPEUNSELECTAREA();
  SHAPEFILE& SETSHAPECOLORRANDOM();
  SHAPEFILE& SETSHAPECOLORNORMAL();
  SHAPEFILE& SETSHAPECOLORTRANS();
  SHAPEFILE& SETSHAPECOLORARRAY(const std::optional<std::vector<COLORREF>>& colours);
  COLORREF GETSHAPECOLOR(std::uint32_t position);
  SHAPEFILE& SETSHAPEEXTRACTREC(const std::vector<double>& positions, bool invert);
  SHAPEFILE& SETSHAPEUNEXTRACTREC();
  bool TESTEXTRACTION(std::uint32_t position) const;
  // Draw one record from its point data (checked again; data that is not sound draws nothing).
  SHAPEFILE& DRAWPOINT(std::span<const std::uint8_t> data);
  SHAPEFILE& DRAWMULTIPOINT(std::span<const std::uint8_t> data);
  SHAPEFILE& DRAWPOLYLINE(std::span<const std::uint8_t> data);
  SHAPEFILE& DRAWPOLYGON(std::span<const std::uint8_t> data);
  SHAPEFILE& DRAWMULTIPATCH(std::span<const std::uint8_t> data);

  // The reader (tests and the benchmark look at its index).
  shapes::ShapeFileReader* reader() { return reader_.get(); }

  // ---- fields ----
  GRAPHICS* _OGRAPHICS = nullptr;
  SHAPEHANDLE* _OSHAPEHANDLE = nullptr;
  std::int32_t _NSHAPETYPE = 0;
  std::uint64_t _NFILELENGTH = 0;
  WORD _WFILLED = 0;
  WORD _WCOLORMODE = 0;
  std::string _CNAME;
  std::string _CFILEPATH;
  double _FAREAX = 0.0;
  double _FAREAY = 0.0;
  double _FAREAWIDTH = 0.0;
  double _FAREAHEIGHT = 0.0;
  bool _LSELECTBOX = false;
  bool _LSELECTTEST = false;
  bool _LEXTRACT = false;
  bool _LEXTRACTINVERT = false;
  bool _LSELECTAREA = false;
  bool _LRECORDCOLORS = false;
  double _R8VIEWXMIN = 0.0, _R8VIEWYMIN = 0.0, _R8VIEWXMAX = 0.0, _R8VIEWYMAX = 0.0;
  double _R8FILEXMIN = 0.0, _R8FILEYMIN = 0.0, _R8FILEXMAX = 0.0, _R8FILEYMAX = 0.0;
  std::vector<COLORREF> _ACOLORS;
  std::vector<double> _AEXTRACT;

 private:
  // The drawing step of a record: its colour into the context (and the entry) when record
  // colours are on, then, when drawing, the record unless the selection or the filter skips it.
  void recordStep(std::uint32_t position, shapes::IndexEntry& entry, std::span<const std::uint8_t> data, bool draw);
  void drawRecord(std::int32_t type, std::span<const std::uint8_t> data);
  void applyRecordColour(std::int32_t type, COLORREF colour);
  bool skipped(std::uint32_t position, const shapes::IndexEntry& entry) const;
  // The points of a record in device coordinates, into the scratch buffer; false when it cannot
  // be allocated.
  bool devicePoints(const shapes::PartLayout& layout, std::uint32_t first, std::uint32_t count);
  void drawPolyRecord(std::span<const std::uint8_t> data, bool polygon);
  // Sets single pixels in the line colour (points and multipoints), given in device coordinates.
  void paintPixels(std::span<const platform::gdi::Point> pixels);

  // The mapping of the drawing under way: device x = [x * fx_] + offsetX_ (64-bit offsets).
  double fx_ = 1.0;
  double fy_ = 1.0;
  std::int64_t offsetX_ = 0;
  std::int64_t offsetY_ = 0;

  std::unique_ptr<shapes::ShapeFileReader> reader_;
  std::vector<platform::gdi::Point> points_;
  std::vector<LONG> counts_;
  std::vector<DWORD> lineCounts_;
};

}  // namespace kv
