// GRAPHICS: the drawing context of one output device.
//
// World coordinates have their y axis upward; a world point (x, y) lies at device pixel
// (_NOFFSETX + toPixel(x * _FFACTORX), _NOFFSETY + toPixel(y * _FFACTORY)). Device coordinates
// grow to the right and upward on every device: the device contexts handed to draw objects and
// the back buffer carry platform::gdi::Mapping::yAxisUp, and the pixel rules of platform/gdi
// (gdi.h) apply, which the draw objects' +-1 offsets rely on.
//
// Drawing is immediate: a painting method creates a draw object (an OBJECTSHAPE), has the device
// draw it (pass 1 into the device's DC, pass 2 into the back buffer of a screen window) and
// destroys it (paintObject). The context keeps no list of what was drawn.
//
// Rules that draw objects rely on:
//  - a box with device corners (X1, Y1) and (X2, Y2) is drawn as rectangle(X1, Y1 - 1, X2 + 1, Y2)
//    and covers X1..X2 by Y1..Y2, so a box W wide covers W + 1 columns; fills and blits of a box
//    whose lower edge is y pass y - 1 the same way;
//  - lines leave out their end pixel; consecutive lineTo calls join without gap or overlap;
//  - text is placed with TA_BOTTOM: its cell's lowest pixel row is one above the point's row;
//  - a positive font angle turns text clockwise on the y-up canvas (the escapement follows the
//    DC's logical axes), and GETORIGINPOINTANGLE turns the alignment offsets the same way;
//  - setting a pixel and writing text ignore the mix mode, pens and brushes obey it;
//  - every pen, brush, font and mode a pass sets is put back before the pass ends (see
//    OBJECTSHAPE); a null handle from a failed creation leaves the DC's own object in place.
//
// Methods keep the names and argument orders of the graphics library; arguments that callers may
// leave out are std::optional, arguments that are either a colour number or a COLOR are
// ColorArg, a font code or face name is FontFace. Setters return the context.
#pragma once

#include "kartovia/graphics/core/graphicsFunctions.h"
#include "kartovia/graphics/core/outputDevice.h"
#include "kartovia/graphics/core/platformTypes.h"

#include "platform/gdi/gdi.h"
#include "platform/runtime/value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kv {

// A colour argument: a colour number (an index into the colour table) or a COLOR object. An
// empty argument is neither; the setters ignore it.
class ColorArg {
 public:
  ColorArg() = default;
  ColorArg(int number) : value_(static_cast<double>(number)) {}
  ColorArg(long number) : value_(static_cast<double>(number)) {}
  ColorArg(double number) : value_(number) {}
  ColorArg(const COLOR& colour) : value_(colour) {}
  bool isNumber() const { return std::holds_alternative<double>(value_); }
  bool isColor() const { return std::holds_alternative<COLOR>(value_); }
  double number() const { return std::get<double>(value_); }
  const COLOR& color() const { return std::get<COLOR>(value_); }

 private:
  std::variant<std::monostate, double, COLOR> value_;
};

// A font code (the Windows pitch-and-family value) or a face name; empty when neither.
class FontFace {
 public:
  FontFace() = default;
  FontFace(int code) : value_(static_cast<long>(code)) {}
  FontFace(long code) : value_(code) {}
  FontFace(double code) : value_(static_cast<long>(toPixel(code))) {}
  FontFace(const char* face) : value_(std::string(face)) {}
  FontFace(std::string face) : value_(std::move(face)) {}
  bool isCode() const { return std::holds_alternative<long>(value_); }
  bool isName() const { return std::holds_alternative<std::string>(value_); }
  bool empty() const { return std::holds_alternative<std::monostate>(value_); }
  long code() const { return std::get<long>(value_); }
  const std::string& name() const { return std::get<std::string>(value_); }
  friend bool operator==(const FontFace&, const FontFace&) = default;

 private:
  std::variant<std::monostate, long, std::string> value_;
};

// An array of points {x, y} (line groups also take segments {x1, y1, x2, y2}, splines points
// {x, y, weight}).
using PointArray = std::vector<std::vector<double>>;

// A point of a point or marker group with its own colour, or without one (empty colour argument).
struct GroupPoint {
  double x = 0.0;
  double y = 0.0;
  ColorArg colour;
};

// Where a picture comes from: a string names a picture file when such a file exists, else a
// bitmap resource of the program; a RESOURCEID a bitmap resource of a module; a bitmap object its
// bitmap (which is only read); a number is a memory device's request for a new bitmap.
class ImageSource {
 public:
  ImageSource() = default;
  ImageSource(int number) : value_(static_cast<double>(number)) {}
  ImageSource(double number) : value_(number) {}
  ImageSource(const char* name) : value_(std::string(name)) {}
  ImageSource(std::string name) : value_(std::move(name)) {}
  ImageSource(RESOURCEID resource) : value_(std::move(resource)) {}
  ImageSource(std::shared_ptr<BITMAP> bitmap) : value_(std::move(bitmap)) {}
  bool isNumber() const { return std::holds_alternative<double>(value_); }
  double number() const { return std::get<double>(value_); }
  bool isName() const { return std::holds_alternative<std::string>(value_); }
  const std::string& name() const { return std::get<std::string>(value_); }
  bool isResource() const { return std::holds_alternative<RESOURCEID>(value_); }
  const RESOURCEID& resource() const { return std::get<RESOURCEID>(value_); }
  bool isBitmap() const { return std::holds_alternative<std::shared_ptr<BITMAP>>(value_); }
  const std::shared_ptr<BITMAP>& bitmap() const { return std::get<std::shared_ptr<BITMAP>>(value_); }

 private:
  std::variant<std::monostate, double, std::string, RESOURCEID, std::shared_ptr<BITMAP>> value_;
};

// Results of the shape queries: a box is {{Xmin, Ymin}, {Xmax, Ymax}}; coordinates are {x, y} for
// a point, the list of {x, y} of a multipoint, or one list of {x, y} per part of a polyline,
// polygon or multipatch. An empty optional is "no array".
using ShapeParts = std::vector<PointArray>;
using ShapeCoordinates = std::variant<std::vector<double>, PointArray, ShapeParts>;

// The per-context registry of open shape files; the shape-file display's SHAPEHANDLE implements
// it and installs the factory that creates it (setShapeRegistryFactory). Each method addresses a
// file by its name (look-up rules: SHAPEHANDLE) and passes the rest on to that file. The defaults
// here are those of a registry that holds no file: nothing happens, queries answer type -1 and
// the file box a count of 0.
class ShapeFileCache {
 public:
  virtual ~ShapeFileCache() = default;
  // Closes and releases every shape file the cache holds.
  virtual void DESTROY() = 0;
  virtual void PAINTSHAPEFIGURES(std::string_view name);
  virtual void SETSHAPESELECTBOX(std::string_view name, double xmin, double ymin, double xmax, double ymax);
  virtual void SETSHAPEUNSELECTBOX(std::string_view name);
  virtual void SETSHAPESELECTAREA(std::string_view name, double x, double y, double width, double height);
  virtual void SETSHAPEUNSELECTAREA(std::string_view name);
  virtual void SETSHAPECOLORRANDOM(std::string_view name);
  virtual void SETSHAPECOLORNORMAL(std::string_view name);
  virtual void SETSHAPECOLORTRANS(std::string_view name);
  virtual void SETSHAPECOLORARRAY(std::string_view name, const std::optional<std::vector<COLORREF>>& colours);
  virtual void SETSHAPEUNEXTRACTREC(std::string_view name);
  virtual void SETSHAPEEXTRACTREC(std::string_view name, const std::vector<double>& positions, bool invert);
  virtual void GETSHAPEFIGCOORDREC(std::string_view name, double position, LONG& recordId, LONG& type,
                                   std::optional<ShapeCoordinates>& coordinates);
  virtual void GETSHAPEFIGBOXREC(std::string_view name, double position, LONG& recordId, LONG& type,
                                 std::optional<PointArray>& box);
  virtual void GETSHAPEFIGBOXID(std::string_view name, double recordId, LONG& position, LONG& type,
                                std::optional<PointArray>& box);
  virtual void GETSHAPEFIGCOORDID(std::string_view name, double recordId, LONG& position, LONG& type,
                                  std::optional<ShapeCoordinates>& coordinates);
  virtual void GETSHAPEFILEBOX(std::string_view name, LONG& count, std::optional<PointArray>& box);
  virtual void SETSHAPEFILECLOSE(std::string_view name);
  virtual void SETSHAPEFILEOBJECT(std::string_view name, std::string_view path);
};

class GRAPHICS {
 public:
  GRAPHICS();
  ~GRAPHICS();
  GRAPHICS(const GRAPHICS&) = delete;
  GRAPHICS& operator=(const GRAPHICS&) = delete;

  // ---- life cycle and device set-up ----
  // The canvas is the device's whole canvas area, following its size; the forms with one or
  // three numbers behave the same way.
  GRAPHICS& INIT(OUTPUTDEVICE& device);
  GRAPHICS& INIT(OUTPUTDEVICE& device, LONG);
  GRAPHICS& INIT(OUTPUTDEVICE& device, LONG, LONG, LONG);
  // A canvas of width x height device pixels at (0, 0).
  GRAPHICS& INIT(OUTPUTDEVICE& device, LONG width, LONG height);
  // A canvas of width x height device pixels with its lower-left corner at (left, bottom).
  GRAPHICS& INIT(OUTPUTDEVICE& device, LONG left, LONG bottom, LONG width, LONG height);
  // Releases everything the context owns and its link to the device; a second call does nothing.
  GRAPHICS& DESTROY();

  GRAPHICS& INTERNSETDEVPAR();
  GRAPHICS& INTERNGETDEVVALUES();
  GRAPHICS& INTERNGENREFRESHBMP();
  GRAPHICS& INTERNFREEREFRESHBMP();
  GRAPHICS& INTERNFREESAVEDBMP();
  // Copies an area of the back buffer (window pixels, y upward) onto the screen window.
  GRAPHICS& INTERNREFRESH(const BOUNDINGBOX& area);
  GRAPHICS& INTERNGENSTRINGFONT();

  // ---- queries ----
  LONG GETDEVICEWIDTH() const { return _NMAXWIDTH; }
  LONG GETDEVICEHEIGHT() const { return _NMAXHEIGHT; }
  LONG GETDEVICETYPE() const;
  double GETPHYSCOORDX(double x) const { return x * _FFACTORX + _NORIGINX; }
  double GETPHYSCOORDY(double y) const { return y * _FFACTORY + _NORIGINY; }
  double GETWORLDCOORDX(double x) const { return (x - _NORIGINX) / _FFACTORX; }
  double GETWORLDCOORDY(double y) const { return (y - _NORIGINY) / _FFACTORY; }
  double GETWORLDPOINTX(double points) const { return points / _FFACTORX * (_NPIXPROINCHX / 72.0); }
  double GETWORLDPOINTY(double points) const { return points / _FFACTORY * (_NPIXPROINCHY / 72.0); }
  // COLORREF of the back-buffer pixel at a world point; 0xFFFFFFFF without a back buffer.
  DWORD GETPOINTCOLOR(double x, double y);
  // Width and height of a text in world units with the current font.
  double GETSTRINGWIDTH(std::string_view text);
  double GETSTRINGHEIGHT(std::string_view text);

  // ---- setters ----
  GRAPHICS& SETWORLDORIGIN(double x, double y);
  GRAPHICS& SETWORLDSYSTEM(double factorX, double factorY);
  GRAPHICS& SETWORLDSYSNORM(std::optional<bool> centred = std::nullopt);
  GRAPHICS& SETBACKGROUNDCOLOR(const ColorArg& colour = {});
  GRAPHICS& SETLINECOLOR(const ColorArg& colour);
  GRAPHICS& SETSTRINGCOLOR(const ColorArg& colour);
  GRAPHICS& SETFILLHATCHCOLOR(const ColorArg& colour);
  GRAPHICS& SETFILLCOLOR(const ColorArg& colour);
  GRAPHICS& SETGRADIENTCOLOR(const ColorArg& colour);
  // Appends a colour to the table and returns its colour number.
  LONG SETCOLORCODE(double red, double green, double blue);
  GRAPHICS& SETFILLHATCH(double code);
  // Up to 8 rows (top row first) of up to 8 colours each.
  GRAPHICS& SETFILLPATTERN(const std::vector<std::vector<ColorArg>>& rows);
  GRAPHICS& SETLINEPATTERN(double style);
  GRAPHICS& SETLINEWIDTH(double pixels);
  GRAPHICS& SETLINECAP(double code);
  GRAPHICS& SETRASTERMODE(double mode);
  GRAPHICS& SETMARKERSIZE(double size);
  GRAPHICS& SETMARKERSURFACE(double kind);
  GRAPHICS& SETMARKERLINEWIDTH(double pixels);
  GRAPHICS& SETSTRINGFONT(const FontFace& face = {}, std::optional<double> width = std::nullopt,
                          std::optional<double> height = std::nullopt, std::optional<double> design = std::nullopt,
                          std::optional<double> respond = std::nullopt, std::optional<double> angle = std::nullopt,
                          std::optional<double> quality = std::nullopt);
  GRAPHICS& SETSTRINGSHADOW(double distance, const ColorArg& colour, double direction);
  GRAPHICS& SETBLACKANDWHITE(std::optional<bool> on = true);
  // The clip rectangle: lower-left corner and size, in canvas pixels (mode 0 or missing) or in
  // world units (mode 1).
  GRAPHICS& SETCLIPREGION(double x, double y, double width, double height, std::optional<double> mode = std::nullopt);

  // ---- painting (immediate mode: each call draws one draw object; all return the context) ----
  GRAPHICS& PAINTLINE(double x1, double y1, double x2, double y2);
  GRAPHICS& PAINTLINEGROUP(PointArray points, std::optional<double> offsetX = std::nullopt,
                           std::optional<double> offsetY = std::nullopt);
  GRAPHICS& PAINTPOINT(double x, double y);
  GRAPHICS& PAINTPOINTGROUP(std::vector<GroupPoint> points, std::optional<double> offsetX = std::nullopt,
                            std::optional<double> offsetY = std::nullopt);
  GRAPHICS& PAINTRECTANGLE(double x, double y, double width, double height, std::optional<double> fill = std::nullopt,
                           std::optional<double> align = std::nullopt);
  // The two points are opposite corners.
  GRAPHICS& PAINTRECTANGLEALIGNED(double x1, double y1, double x2, double y2, std::optional<double> fill = std::nullopt);
  GRAPHICS& PAINTELLIPSE(double x, double y, double radiusX, double radiusY, std::optional<double> fill = std::nullopt,
                         std::optional<double> align = std::nullopt);
  GRAPHICS& PAINTPOLYGON(PointArray points, std::optional<double> fill = std::nullopt);
  GRAPHICS& PAINTSTRING(double x, double y, std::string text, std::optional<double> align = std::nullopt,
                        std::optional<double> backMode = std::nullopt);
  GRAPHICS& PAINTRECTANGLEROUNDED(double x, double y, double width, double height, double cornerWidth,
                                  double cornerHeight, std::optional<double> fill = std::nullopt,
                                  std::optional<double> align = std::nullopt);
  // Arc, chord and pie between two compass angles (degrees; 0 up, 90 right).
  GRAPHICS& PAINTELLIPSECURVE(double x, double y, double radiusX, double radiusY, double startAngle, double endAngle,
                              std::optional<double> align = std::nullopt);
  GRAPHICS& PAINTELLIPSESEGMENT(double x, double y, double radiusX, double radiusY, double startAngle,
                                double endAngle, std::optional<double> fill = std::nullopt,
                                std::optional<double> align = std::nullopt);
  GRAPHICS& PAINTELLIPSESECTOR(double x, double y, double radiusX, double radiusY, double startAngle, double endAngle,
                               std::optional<double> fill = std::nullopt, std::optional<double> align = std::nullopt);
  GRAPHICS& PAINTSPLINE(PointArray points, std::optional<double> smoothing = std::nullopt);
  GRAPHICS& PAINTBEZIER(PointArray points, std::optional<bool> smooth = std::nullopt,
                        std::optional<double> fill = std::nullopt);
  GRAPHICS& PAINTERASECANVAS();
  GRAPHICS& PAINTFRAMECANVAS();
  GRAPHICS& PAINTERASEAREA(double x, double y, double width, double height, std::optional<double> align = std::nullopt);
  // Nothing on a printer.
  GRAPHICS& PAINTFLOODFILL(double x, double y);
  // Nothing without a save area.
  GRAPHICS& PAINTSAVEDAREA(double x, double y, double width, double height, std::optional<double> align = std::nullopt);
  // In black-and-white mode the three gradient painters draw with factor 5 on white.
  GRAPHICS& PAINTGRADIENTCANVAS(std::optional<double> factor = std::nullopt,
                                std::optional<double> direction = std::nullopt);
  // The standard window background.
  GRAPHICS& PAINTSPOTCANVAS(std::optional<double> factor = std::nullopt, std::optional<double> direction = std::nullopt);
  GRAPHICS& PAINTGRADIENTAREA(double x, double y, double width, double height, std::optional<double> align = std::nullopt,
                              std::optional<double> factor = std::nullopt,
                              std::optional<double> direction = std::nullopt);
  GRAPHICS& PAINTSTRINGRING(double x, double y, double radius, double angle, std::optional<double> arcAlign,
                            std::optional<double> side, std::string text, std::optional<double> align = std::nullopt);
  GRAPHICS& PAINTMARKER(double x, double y);
  GRAPHICS& PAINTMARKERGROUP(std::vector<GroupPoint> points, std::optional<double> shiftX = std::nullopt,
                             std::optional<double> shiftY = std::nullopt);
  GRAPHICS& PAINTSTRINGSHADOW(double x, double y, std::string text, std::optional<double> align = std::nullopt);
  GRAPHICS& PAINTSTRING3D(double x, double y, std::string text, std::optional<double> align = std::nullopt);
  // A shape centred on a control of a screen window, in canvas pixels: form 0 rounded rectangle,
  // 1 ellipse, 2 circle, 3 six-pointed and 4 twelve-pointed star; other forms draw nothing.
  GRAPHICS& PAINTCONTROL(const CONTROL& control, double form, std::optional<double> fill = std::nullopt);
  // Copies a box of the back buffer into the save area (screen windows only).
  GRAPHICS& SETSAVEAREA(double x, double y, double width, double height, std::optional<double> align = std::nullopt);

  // ---- shape files (graphicsShapes.cpp) ----
  // The context's shape methods work through its registry (_OSHAPEHANDLE). The ones marked
  // "created" create the registry when there is none; the others do nothing without one. A
  // name that is not registered is passed over (queries: type -1, the count 0, the other
  // results untouched). All return the context.
  // The factory that creates a registry; the shape-file display installs it. Without one no
  // registry is created.
  using ShapeRegistryFactory = std::unique_ptr<ShapeFileCache> (*)(GRAPHICS& context);
  static void setShapeRegistryFactory(ShapeRegistryFactory factory);
  // Opens (or reuses) the file named by `name`, selects random colours or outlines and draws all
  // its figures fitted to the canvas.
  GRAPHICS& PAINTSHAPECANVAS(std::string_view name, bool randomColours);
  GRAPHICS& SETSHAPEFILEOBJECT(std::string_view name, std::string_view path);  // created
  GRAPHICS& SETSHAPEFILECLOSE(std::string_view name);
  GRAPHICS& PAINTSHAPEFIGURES(std::string_view name);
  GRAPHICS& SETSHAPECOLORRANDOM(std::string_view name);  // created
  GRAPHICS& SETSHAPECOLORNORMAL(std::string_view name);  // created
  GRAPHICS& SETSHAPECOLORTRANS(std::string_view name);   // created
  // RGB values, one per record position; an empty optional keeps the colours set before.
  GRAPHICS& SETSHAPECOLORARRAY(std::string_view name, const std::optional<std::vector<COLORREF>>& colours);  // created
  GRAPHICS& SETSHAPESELECTBOX(std::string_view name, double xmin, double ymin, double xmax, double ymax);  // created
  GRAPHICS& SETSHAPEUNSELECTBOX(std::string_view name);
  GRAPHICS& SETSHAPESELECTAREA(std::string_view name, double x, double y, double width, double height);  // created
  GRAPHICS& SETSHAPEUNSELECTAREA(std::string_view name);
  GRAPHICS& SETSHAPEEXTRACTREC(std::string_view name, const std::vector<double>& positions,
                               std::optional<bool> invert = std::nullopt);
  GRAPHICS& SETSHAPEUNEXTRACTREC(std::string_view name);
  // Queries (created): by record position (REC) or record ID (ID).
  GRAPHICS& GETSHAPEFIGCOORDREC(std::string_view name, double position, LONG& recordId, LONG& type,
                                std::optional<ShapeCoordinates>& coordinates);
  GRAPHICS& GETSHAPEFIGBOXREC(std::string_view name, double position, LONG& recordId, LONG& type,
                              std::optional<PointArray>& box);
  GRAPHICS& GETSHAPEFIGCOORDID(std::string_view name, double recordId, LONG& position, LONG& type,
                               std::optional<ShapeCoordinates>& coordinates);
  GRAPHICS& GETSHAPEFIGBOXID(std::string_view name, double recordId, LONG& position, LONG& type,
                             std::optional<PointArray>& box);
  GRAPHICS& GETSHAPEFILEBOX(std::string_view name, LONG& count, std::optional<PointArray>& box);

  // ---- pictures (graphicsImages.cpp) ----
  // Transparent TRUE leaves out the key colour (a COLORREF; 9999, the default, is the colour of the
  // picture's top-left pixel); rotation codes: 1 clockwise, 2 half turn, 3 anticlockwise, 4 upside
  // down, 5 mirrored, 10 added for inverted colours.
  GRAPHICS& PAINTBMPRESTORE(const ImageSource& source, std::optional<bool> transparent = std::nullopt,
                            std::optional<double> keyColour = std::nullopt, std::optional<double> rotation = std::nullopt);
  GRAPHICS& PAINTBMPREPEAT(const ImageSource& source, std::optional<bool> transparent = std::nullopt,
                           std::optional<double> keyColour = std::nullopt, std::optional<double> rotation = std::nullopt);
  GRAPHICS& PAINTBMPCANVAS(const ImageSource& source, std::optional<bool> transparent = std::nullopt,
                           std::optional<double> keyColour = std::nullopt, std::optional<double> rotation = std::nullopt);
  GRAPHICS& PAINTBMPORIGINAL(double x, double y, const ImageSource& source, std::optional<double> align = std::nullopt,
                             std::optional<bool> transparent = std::nullopt,
                             std::optional<double> keyColour = std::nullopt,
                             std::optional<double> rotation = std::nullopt);
  GRAPHICS& PAINTBMPSTRETCHED(double x, double y, double width, double height, const ImageSource& source,
                              std::optional<double> align = std::nullopt, std::optional<bool> transparent = std::nullopt,
                              std::optional<double> keyColour = std::nullopt,
                              std::optional<double> rotation = std::nullopt);
  GRAPHICS& PAINTBMPDIRECT(double x, double y, double width, double height, const std::string& file,
                           std::optional<double> align = std::nullopt);
  // Metafiles are the platform's SVG pictures.
  GRAPHICS& PAINTENHMETAAREA(double x, double y, double width, double height, const std::string& file,
                             std::optional<double> align = std::nullopt);
  GRAPHICS& PAINTENHMETACANVAS(const std::string& file);
  // Picture files of the canvas or of a world rectangle of it (the whole canvas when the width or the
  // height is 0); nothing on a printer. Whether a file was written: lastPictureWrite().
  GRAPHICS& SETBMPCANVASTOFILE(const std::string& file);
  GRAPHICS& SETBMPAREATOFILE(double x, double y, double width, double height, const std::string& file,
                             std::optional<double> align = std::nullopt);
  GRAPHICS& SETIMGCANVASTOFILE(const std::string& file);
  GRAPHICS& SETIMGAREATOFILE(double x, double y, double width, double height, const std::string& file,
                             std::optional<double> align = std::nullopt);
  GRAPHICS& SETGIFCANVASTOFILE(const std::string& file);
  GRAPHICS& SETGIFAREATOFILE(double x, double y, double width, double height, const std::string& file,
                             std::optional<double> align = std::nullopt);

  // ---- colour conversions (they use only the colour table) ----
  static COLORREF CHANGENUM2RGB(double number);
  static COLORREF CHANGENUM2BGR(double number);
  static COLORREF CHANGECOLOR2RGB(const COLOR& colour);
  static COLORREF CHANGECOLOR2BGR(const COLOR& colour);
  static COLOR CHANGERGB2COLOR(COLORREF rgb);
  static COLORREF CHANGERGB2INVERT(COLORREF rgb);
  static COLORREF CHANGERGB2GRAY(COLORREF rgb);
  static LONG CHANGERGB2NUM(COLORREF rgb);
  // The RGB form of a colour argument; nothing for an empty one.
  static std::optional<COLORREF> resolveColor(const ColorArg& colour);

  // ---- alignment ----
  // Moves (x, y), device pixels, to the lower-left corner of a width x height box that the
  // alignment code anchors at (x, y).
  GRAPHICS& GETORIGINPOINT(LONG& x, LONG& y, double width, double height, std::optional<double> align);
  // The same in world units, without rounding.
  GRAPHICS& GETORIGINPOINT(double& x, double& y, double width, double height, std::optional<double> align);
  // The same for a box rotated by the font angle.
  GRAPHICS& GETORIGINPOINTANGLE(LONG& x, LONG& y, double width, double height, std::optional<double> align);
  // The font angle used on the device, in degrees: negative angles by their magnitude, angles that
  // are no multiple of 90 corrected for the canvas aspect.
  static double effectiveFontAngle(double angle, double canvasWidth, double canvasHeight);

  // ---- fractals and charts (kartovia/graphics/charts, library kv_graphics_charts) ----
  // Their array arguments are dynamic values (platform/runtime/value.h): arrays are completed in
  // the caller's array; colours are colour numbers or COLOR objects, sizes numbers or DIMENSION
  // objects, formatters and functions code blocks of one number.
  // The fractal of a parameter array (objectFractal.h) in the world rectangle anchored at (x, y).
  GRAPHICS& PAINTFRACTAL(double x, double y, double width, double height, std::optional<double> align,
                         const platform::Value& parameters);
  // The empty chart of a chart descriptor (chartDescriptor.h, chartFrame.cpp).
  GRAPHICS& PAINTCHARTEMPTY(double x, double y, const platform::Value& chart);
  // Axis ranges and steps from data rows (chartScaling.cpp); the origins may be null.
  GRAPHICS& SETAUTOSCALE(const platform::Value& chart, const platform::Value& data, const platform::Value& intervalsX,
                         const platform::Value& intervalsY, const platform::Value& mode = {},
                         double* originX = nullptr, double* originY = nullptr);
  platform::Value SETLOGARITHMIC(const platform::Value& data, const platform::Value& functionX,
                                 const platform::Value& functionY, const platform::Value& mode = {});
  platform::Value SETMATHGRAPHARRAY(const platform::Value& function, double from, double to, double count);
  // Bar charts (chartBars.cpp).
  GRAPHICS& PAINTCHARTBAR(double x, double y, const platform::Value& chart, const platform::Value& data,
                          const platform::Value& colour = {});
  GRAPHICS& PAINTCHARTPILLAR(double x, double y, const platform::Value& chart, const platform::Value& data,
                             const platform::Value& colours = {});
  GRAPHICS& PAINTCHARTMULTIBAR(double x, double y, const platform::Value& chart, const platform::Value& data,
                               const platform::Value& colours = {}, const platform::Value& overlap = {});
  // The legend box (chartLegend.cpp).
  GRAPHICS& PAINTCHARTLEGEND(double x, double y, const platform::Value& legend, const platform::Value& entries,
                             const platform::Value& align = {});
  // Line, spline and scatter series (chartLines.cpp).
  GRAPHICS& PAINTCHARTLINE(double x, double y, const platform::Value& chart, const platform::Value& data,
                           const platform::Value& marker = {}, const platform::Value& colour = {});
  GRAPHICS& PAINTCHARTSPLINE(double x, double y, const platform::Value& chart, const platform::Value& data,
                             const platform::Value& weight = {}, const platform::Value& marker = {},
                             const platform::Value& colour = {});
  GRAPHICS& PAINTCHARTSCATTER(double x, double y, const platform::Value& chart, const platform::Value& data);
  // Stacked areas (chartIntegral.cpp).
  GRAPHICS& PAINTCHARTINTEGRAL(double x, double y, const platform::Value& chart, const platform::Value& data,
                               const platform::Value& colours = {}, const platform::Value& outline = {},
                               const platform::Value& marker = {});
  // The pie (chartPie.cpp).
  GRAPHICS& PAINTCHARTPIE(double x, double y, double radius, const platform::Value& data,
                          const platform::Value& border = {}, const platform::Value& textColour = {});

  // ---- drawing ----
  // Creates a draw object with this context and the arguments, has the device draw it and
  // destroys it; the building block of every painting method.
  template <class Object, class... Args>
  GRAPHICS& paintObject(Args&&... args) {
    Object object;
    object.INIT(*this, std::forward<Args>(args)...);
    if (_ODEVICE != nullptr) _ODEVICE->DRAW(object);
    object.DESTROY();
    return *this;
  }
  // World to device pixels and world lengths to pixels.
  LONG deviceX(double x) const { return _NOFFSETX + toPixel(x * _FFACTORX); }
  LONG deviceY(double y) const { return _NOFFSETY + toPixel(y * _FFACTORY); }
  LONG lengthX(double w) const { return toPixel(w * _FFACTORX); }
  LONG lengthY(double h) const { return toPixel(h * _FFACTORY); }

  LONG fontPixelHeight() const { return _NFONTPIXHEIGHT; }
  const FontFace& fontFace() const { return _UFONTFACE; }
  double fontWidth() const { return _FFONTWIDTH; }
  double fontHeight() const { return _FFONTHEIGHT; }
  LONG refreshWidth() const { return _NREFRESHWIDTH; }
  LONG refreshHeight() const { return _NREFRESHHEIGHT; }
  bool deviceSize() const { return _LDEVICESIZE; }
  ShapeFileCache* shapeHandle() const { return _OSHAPEHANDLE.get(); }
  void setShapeHandle(std::unique_ptr<ShapeFileCache> cache) { _OSHAPEHANDLE = std::move(cache); }
  double shadowDistance() const { return _FSHADOWDIST; }
  DWORD shadowDirection() const { return _NSHADOWDIR; }
  COLORREF shadowColor() const { return _NSHADOWCOLOR; }

  // ---- exported fields ----
  OUTPUTDEVICE* _ODEVICE = nullptr;
  POINT _OORIGIN;
  DIMENSION _ODIM;
  COLORREF _NBACKGRCOLOR = 0;
  COLORREF _NTEXTCOLOR = 0;
  COLORREF _NLINECOLOR = 0;
  COLORREF _NFILLCOLOR = 0;
  COLORREF _NFILLHATCHCOL = 0;
  COLORREF _NGRADIENTCOLOR = 0;
  LONG _NPOSX = 0;
  LONG _NPOSY = 0;
  DWORD _NFONTDESIGN = 0;
  DWORD _NFONTQUALITY = 0;
  DWORD _NFONTRESPOND = 0;
  DWORD _NPIXPROINCHX = 0;
  DWORD _NPIXPROINCHY = 0;
  LONG _NCLIPX = 0;
  LONG _NCLIPY = 0;
  LONG _NCLIPWIDTH = 0;
  LONG _NCLIPHEIGHT = 0;
  LONG _NORIGINX = 0;
  LONG _NORIGINY = 0;
  LONG _NOFFSETX = 0;
  LONG _NOFFSETY = 0;
  LONG _NFILLPATTERN = 0;
  LONG _NLINEWIDTH = 0;
  LONG _NLINEPATTERN = 0;
  LONG _NLINECAP = 0;
  LONG _NRASTERMODE = 0;
  LONG _NSCROLLOFFSX = 0;
  LONG _NSCROLLOFFSY = 0;
  LONG _NMARKERSURF = 0;
  LONG _NMARKERLINEWIDTH = 0;
  LONG _NWIDTH = 0;
  LONG _NHEIGHT = 0;
  LONG _NMAXWIDTH = 0;
  LONG _NMAXHEIGHT = 0;
  LONG _NTOPSPACE = 0;
  double _FFACTORX = 0.0;
  double _FFACTORY = 0.0;
  double _FFONTANGLE = 0.0;
  double _FMARKERSIZE = 0.0;
  bool _LBLACKWHITE = false;
  std::unique_ptr<platform::gdi::DeviceContext> _PREFRESHMEMDC;
  platform::gdi::BitmapHandle _PREFRESHBMP;
  platform::gdi::BitmapHandle _PREFRESHBMPOLD;
  std::unique_ptr<platform::gdi::DeviceContext> _PSAVEMEMDC;
  platform::gdi::FontHandle _PFONT;
  // The 8x8 fill pattern, bottom row first, pixels with blue in the low byte; empty after DESTROY.
  std::vector<DWORD> _AFILLPATTERN;
  float _R4TOP = 0.0f;
  float _R4BOTTOM = 0.0f;
  float _R4LEFT = 0.0f;
  float _R4RIGHT = 0.0f;

 private:
  GRAPHICS& initCanvas(OUTPUTDEVICE& device, std::optional<std::pair<POINT, DIMENSION>> canvas);
  // The black-and-white handling of the gradient painters around drawing one object.
  template <class Object, class... Args>
  GRAPHICS& paintGradient(Args&&... args);
  // The file methods: nothing on a printer.
  template <class Object, class... Args>
  GRAPHICS& writePicture(const std::string& file, Args&&... args);

  DWORD _NSHADOWDIR = 0;
  COLORREF _NSHADOWCOLOR = 0;
  LONG _NFONTPIXHEIGHT = 0;
  LONG _NREFRESHWIDTH = 0;
  LONG _NREFRESHHEIGHT = 0;
  double _FSHADOWDIST = 0.0;
  double _FFONTWIDTH = 0.0;
  double _FFONTHEIGHT = 0.0;
  platform::gdi::BitmapHandle _PSAVEBMPOLD;
  platform::gdi::BitmapHandle _PSAVEBMP;
  FontFace _UFONTFACE;
  bool _LDEVICESIZE = false;
  std::unique_ptr<ShapeFileCache> _OSHAPEHANDLE;
};

}  // namespace kv
