// The context's shape methods: each reaches the file of its name through the context's registry.
#include "kartovia/graphics/core/graphics.h"

namespace kv {

namespace {
// One factory serves every context. It is read only when a context needs a registry, so contexts
// without one pick up a factory installed later.
GRAPHICS::ShapeRegistryFactory gShapeRegistryFactory = nullptr;
}  // namespace

// ---- an empty registry ----
void ShapeFileCache::PAINTSHAPEFIGURES(std::string_view) {}
// These bodies ignore their arguments, so with an empty registry a selection, colour or extract
// setting has no effect and reports nothing.
void ShapeFileCache::SETSHAPESELECTBOX(std::string_view, double, double, double, double) {}
void ShapeFileCache::SETSHAPEUNSELECTBOX(std::string_view) {}
void ShapeFileCache::SETSHAPESELECTAREA(std::string_view, double, double, double, double) {}
void ShapeFileCache::SETSHAPEUNSELECTAREA(std::string_view) {}
void ShapeFileCache::SETSHAPECOLORRANDOM(std::string_view) {}
void ShapeFileCache::SETSHAPECOLORNORMAL(std::string_view) {}
void ShapeFileCache::SETSHAPECOLORTRANS(std::string_view) {}
void ShapeFileCache::SETSHAPECOLORARRAY(std::string_view, const std::optional<std::vector<COLORREF>>&) {}
void ShapeFileCache::SETSHAPEUNEXTRACTREC(std::string_view) {}
void ShapeFileCache::SETSHAPEEXTRACTREC(std::string_view, const std::vector<double>&, bool) {}
// A type of -1 is the only answer here. The record id and the coordinates keep what the caller had
// in them, so type has to be checked before they are used.
void ShapeFileCache::GETSHAPEFIGCOORDREC(std::string_view, double, LONG&, LONG& type,
                                         std::optional<ShapeCoordinates>&) {
  type = -1;
}
void ShapeFileCache::GETSHAPEFIGBOXREC(std::string_view, double, LONG&, LONG& type, std::optional<PointArray>&) {
  type = -1;
}
void ShapeFileCache::GETSHAPEFIGBOXID(std::string_view, double, LONG&, LONG& type, std::optional<PointArray>&) {
  type = -1;
}
void ShapeFileCache::GETSHAPEFIGCOORDID(std::string_view, double, LONG&, LONG& type,
                                        std::optional<ShapeCoordinates>&) {
  type = -1;
}
// Reports no figures through the count and leaves the box untouched.
void ShapeFileCache::GETSHAPEFILEBOX(std::string_view, LONG& count, std::optional<PointArray>&) { count = 0; }
void ShapeFileCache::SETSHAPEFILECLOSE(std::string_view) {}
void ShapeFileCache::SETSHAPEFILEOBJECT(std::string_view, std::string_view) {}

// ---- the context's methods ----

void GRAPHICS::setShapeRegistryFactory(ShapeRegistryFactory factory) { gShapeRegistryFactory = factory; }

namespace {
// The registry, created when there is none and a factory is installed.
ShapeFileCache* createdRegistry(GRAPHICS& g) {
  // An existing registry is kept, even when another factory has been installed since. Without a
  // registry and a factory the result is null, so callers test it before use.
  if (g.shapeHandle() == nullptr && gShapeRegistryFactory != nullptr) g.setShapeHandle(gShapeRegistryFactory(g));
  return g.shapeHandle();
}
}  // namespace

// The name serves as both registry key and file path. The file must be registered before its
// colours are set, and the colours before painting. SETSHAPEFILEOBJECT also creates the registry
// if it can, which matters because PAINTSHAPEFIGURES does not create one.
GRAPHICS& GRAPHICS::PAINTSHAPECANVAS(std::string_view name, bool randomColours) {
  SETSHAPEFILEOBJECT(name, name);
  if (randomColours) {
    SETSHAPECOLORRANDOM(name);
  } else {
    SETSHAPECOLORTRANS(name);
  }
  return PAINTSHAPEFIGURES(name);
}

GRAPHICS& GRAPHICS::SETSHAPEFILEOBJECT(std::string_view name, std::string_view path) {
  // Uses createdRegistry because registering a file must work as the first shape call on a
  // context. Without a factory the call does nothing.
  if (ShapeFileCache* r = createdRegistry(*this)) r->SETSHAPEFILEOBJECT(name, path);
  return *this;
}

GRAPHICS& GRAPHICS::SETSHAPEFILECLOSE(std::string_view name) {
  // Closing uses only an existing registry: without one no file can be open, and creating one just
  // to close a name would be pointless.
  if (ShapeFileCache* r = shapeHandle()) r->SETSHAPEFILECLOSE(name);
  return *this;
}

GRAPHICS& GRAPHICS::PAINTSHAPEFIGURES(std::string_view name) {
  // Painting never creates a registry, so before any call that does, nothing is drawn.
  if (ShapeFileCache* r = shapeHandle()) r->PAINTSHAPEFIGURES(name);
  return *this;
}

GRAPHICS& GRAPHICS::SETSHAPECOLORRANDOM(std::string_view name) {
  if (ShapeFileCache* r = createdRegistry(*this)) r->SETSHAPECOLORRANDOM(name);
  return *this;
}

GRAPHICS& GRAPHICS::SETSHAPECOLORNORMAL(std::string_view name) {
  if (ShapeFileCache* r = createdRegistry(*this)) r->SETSHAPECOLORNORMAL(name);
  return *this;
}

GRAPHICS& GRAPHICS::SETSHAPECOLORTRANS(std::string_view name) {
  if (ShapeFileCache* r = createdRegistry(*this)) r->SETSHAPECOLORTRANS(name);
  return *this;
}

// An empty optional is handed on as it is, so the registry, not this method, decides what missing
// colours mean.
GRAPHICS& GRAPHICS::SETSHAPECOLORARRAY(std::string_view name, const std::optional<std::vector<COLORREF>>& colours) {
  if (ShapeFileCache* r = createdRegistry(*this)) r->SETSHAPECOLORARRAY(name, colours);
  return *this;
}

// The box is given by its two corners, unlike SETSHAPESELECTAREA, which takes a point with width
// and height.
GRAPHICS& GRAPHICS::SETSHAPESELECTBOX(std::string_view name, double xmin, double ymin, double xmax, double ymax) {
  if (ShapeFileCache* r = createdRegistry(*this)) r->SETSHAPESELECTBOX(name, xmin, ymin, xmax, ymax);
  return *this;
}

GRAPHICS& GRAPHICS::SETSHAPEUNSELECTBOX(std::string_view name) {
  // Removing a selection needs no new registry, since a context without one holds no selection.
  if (ShapeFileCache* r = shapeHandle()) r->SETSHAPEUNSELECTBOX(name);
  return *this;
}

GRAPHICS& GRAPHICS::SETSHAPESELECTAREA(std::string_view name, double x, double y, double width, double height) {
  if (ShapeFileCache* r = createdRegistry(*this)) r->SETSHAPESELECTAREA(name, x, y, width, height);
  return *this;
}

GRAPHICS& GRAPHICS::SETSHAPEUNSELECTAREA(std::string_view name) {
  if (ShapeFileCache* r = shapeHandle()) r->SETSHAPEUNSELECTAREA(name);
  return *this;
}

GRAPHICS& GRAPHICS::SETSHAPEEXTRACTREC(std::string_view name, const std::vector<double>& positions,
                                       std::optional<bool> invert) {
  // A missing invert flag counts as false. The registry is not created here, so the positions have
  // an effect only when an earlier call has made one.
  if (ShapeFileCache* r = shapeHandle()) r->SETSHAPEEXTRACTREC(name, positions, invert.value_or(false));
  return *this;
}

GRAPHICS& GRAPHICS::SETSHAPEUNEXTRACTREC(std::string_view name) {
  if (ShapeFileCache* r = shapeHandle()) r->SETSHAPEUNEXTRACTREC(name);
  return *this;
}

// The lookup goes by position and returns the record id; GETSHAPEFIGCOORDID goes the other way.
// Without a registry only type is written, to -1, the same answer an empty registry gives, so
// callers need a single check.
GRAPHICS& GRAPHICS::GETSHAPEFIGCOORDREC(std::string_view name, double position, LONG& recordId, LONG& type,
                                        std::optional<ShapeCoordinates>& coordinates) {
  if (ShapeFileCache* r = createdRegistry(*this)) {
    r->GETSHAPEFIGCOORDREC(name, position, recordId, type, coordinates);
  } else {
    type = -1;
  }
  return *this;
}

// Follows the same rule as GETSHAPEFIGCOORDREC: with type -1 from the missing registry, recordId
// and box are unchanged.
GRAPHICS& GRAPHICS::GETSHAPEFIGBOXREC(std::string_view name, double position, LONG& recordId, LONG& type,
                                      std::optional<PointArray>& box) {
  if (ShapeFileCache* r = createdRegistry(*this)) {
    r->GETSHAPEFIGBOXREC(name, position, recordId, type, box);
  } else {
    type = -1;
  }
  return *this;
}

// Takes a record id and returns the position, so the two numbers swap roles compared with
// GETSHAPEFIGCOORDREC.
GRAPHICS& GRAPHICS::GETSHAPEFIGCOORDID(std::string_view name, double recordId, LONG& position, LONG& type,
                                       std::optional<ShapeCoordinates>& coordinates) {
  if (ShapeFileCache* r = createdRegistry(*this)) {
    r->GETSHAPEFIGCOORDID(name, recordId, position, type, coordinates);
  } else {
    type = -1;
  }
  return *this;
}

GRAPHICS& GRAPHICS::GETSHAPEFIGBOXID(std::string_view name, double recordId, LONG& position, LONG& type,
                                     std::optional<PointArray>& box) {
  if (ShapeFileCache* r = createdRegistry(*this)) {
    r->GETSHAPEFIGBOXID(name, recordId, position, type, box);
  } else {
    type = -1;
  }
  return *this;
}

GRAPHICS& GRAPHICS::GETSHAPEFILEBOX(std::string_view name, LONG& count, std::optional<PointArray>& box) {
  if (ShapeFileCache* r = createdRegistry(*this)) {
    r->GETSHAPEFILEBOX(name, count, box);
  } else {
    // The count is the failure signal here, as this query has no type; box keeps its earlier
    // content.
    count = 0;
  }
  return *this;
}

}  // namespace kv
