#include "kartovia/graphics/shapes/shapeHandle.h"

#include <QString>

namespace kv {

SHAPEHANDLE::SHAPEHANDLE(GRAPHICS& context) : _OGRAPHICS(&context) {}

SHAPEHANDLE::~SHAPEHANDLE() { SHAPEHANDLE::DESTROY(); }

std::string SHAPEHANDLE::keyOf(std::string_view name) {
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toUpper().toStdString();
}

std::ptrdiff_t SHAPEHANDLE::indexOf(std::string_view name) const {
  const std::string key = keyOf(name);
  for (std::size_t i = 0; i < _ASHAPENAMES.size(); ++i)
    if (_ASHAPENAMES[i].starts_with(key)) return static_cast<std::ptrdiff_t>(i);
  return -1;
}

SHAPEFILE* SHAPEHANDLE::find(std::string_view name) const {
  const std::ptrdiff_t i = indexOf(name);
  return i < 0 ? nullptr : _ASHAPEFILES[static_cast<std::size_t>(i)].get();
}

void SHAPEHANDLE::DESTROY() {
  for (auto& file : _ASHAPEFILES)
    if (file) file->DESTROY();
  _ASHAPEFILES.clear();
  _ASHAPENAMES.clear();
  _OSHAPEFILE = nullptr;
  _OGRAPHICS = nullptr;
}

void SHAPEHANDLE::SETSHAPEFILEOBJECT(std::string_view name, std::string_view path) {
  while (!path.empty() && path.front() == ' ') path.remove_prefix(1);
  while (!path.empty() && path.back() == ' ') path.remove_suffix(1);
  if (SHAPEFILE* found = find(name)) {
    _OSHAPEFILE = found;
    return;
  }
  _OSHAPEFILE = nullptr;
  if (_OGRAPHICS == nullptr) return;
  auto file = std::make_unique<SHAPEFILE>();
  file->INIT(keyOf(name), this, *_OGRAPHICS, std::string(path));
  if (!file->READFILEHEADER()) {
    file->DESTROY();
    return;
  }
  _OSHAPEFILE = file.get();
  _ASHAPENAMES.push_back(keyOf(name));
  _ASHAPEFILES.push_back(std::move(file));
}

void SHAPEHANDLE::SETSHAPEFILECLOSE(std::string_view name) {
  const std::ptrdiff_t i = indexOf(name);
  if (i < 0) return;
  std::unique_ptr<SHAPEFILE> file = std::move(_ASHAPEFILES[static_cast<std::size_t>(i)]);
  _ASHAPEFILES.erase(_ASHAPEFILES.begin() + i);
  _ASHAPENAMES.erase(_ASHAPENAMES.begin() + i);
  file->DESTROY();
  _OSHAPEFILE = nullptr;
}

void SHAPEHANDLE::PAINTSHAPEFIGURES(std::string_view name) {
  if (SHAPEFILE* f = find(name)) f->PAINTSHAPEFIGURES();
}
void SHAPEHANDLE::SETSHAPESELECTBOX(std::string_view name, double xmin, double ymin, double xmax, double ymax) {
  if (SHAPEFILE* f = find(name)) f->SETSHAPESELECTBOX(xmin, ymin, xmax, ymax);
}
void SHAPEHANDLE::SETSHAPEUNSELECTBOX(std::string_view name) {
  if (SHAPEFILE* f = find(name)) f->SETSHAPEUNSELECTBOX();
}
void SHAPEHANDLE::SETSHAPESELECTAREA(std::string_view name, double x, double y, double width, double height) {
  if (SHAPEFILE* f = find(name)) f->SETSHAPESELECTAREA(x, y, width, height);
}
void SHAPEHANDLE::SETSHAPEUNSELECTAREA(std::string_view name) {
  if (SHAPEFILE* f = find(name)) f->SETSHAPEUNSELECTAREA();
}
void SHAPEHANDLE::SETSHAPECOLORRANDOM(std::string_view name) {
  if (SHAPEFILE* f = find(name)) f->SETSHAPECOLORRANDOM();
}
void SHAPEHANDLE::SETSHAPECOLORNORMAL(std::string_view name) {
  if (SHAPEFILE* f = find(name)) f->SETSHAPECOLORNORMAL();
}
void SHAPEHANDLE::SETSHAPECOLORTRANS(std::string_view name) {
  if (SHAPEFILE* f = find(name)) f->SETSHAPECOLORTRANS();
}
void SHAPEHANDLE::SETSHAPECOLORARRAY(std::string_view name, const std::optional<std::vector<COLORREF>>& colours) {
  if (SHAPEFILE* f = find(name)) f->SETSHAPECOLORARRAY(colours);
}
void SHAPEHANDLE::SETSHAPEUNEXTRACTREC(std::string_view name) {
  if (SHAPEFILE* f = find(name)) f->SETSHAPEUNEXTRACTREC();
}
void SHAPEHANDLE::SETSHAPEEXTRACTREC(std::string_view name, const std::vector<double>& positions, bool invert) {
  if (SHAPEFILE* f = find(name)) f->SETSHAPEEXTRACTREC(positions, invert);
}

void SHAPEHANDLE::GETSHAPEFIGCOORDREC(std::string_view name, double position, LONG& recordId, LONG& type,
                                      std::optional<ShapeCoordinates>& coordinates) {
  if (SHAPEFILE* f = find(name)) {
    f->GETSHAPEFIGCOORDREC(position, recordId, type, coordinates);
  } else {
    type = -1;
  }
}
void SHAPEHANDLE::GETSHAPEFIGBOXREC(std::string_view name, double position, LONG& recordId, LONG& type,
                                    std::optional<PointArray>& box) {
  if (SHAPEFILE* f = find(name)) {
    f->GETSHAPEFIGBOXREC(position, recordId, type, box);
  } else {
    type = -1;
  }
}
void SHAPEHANDLE::GETSHAPEFIGBOXID(std::string_view name, double recordId, LONG& position, LONG& type,
                                   std::optional<PointArray>& box) {
  if (SHAPEFILE* f = find(name)) {
    f->GETSHAPEFIGBOXID(recordId, position, type, box);
  } else {
    type = -1;
  }
}
void SHAPEHANDLE::GETSHAPEFIGCOORDID(std::string_view name, double recordId, LONG& position, LONG& type,
                                     std::optional<ShapeCoordinates>& coordinates) {
  if (SHAPEFILE* f = find(name)) {
    f->GETSHAPEFIGCOORDID(recordId, position, type, coordinates);
  } else {
    type = -1;
  }
}
void SHAPEHANDLE::GETSHAPEFILEBOX(std::string_view name, LONG& count, std::optional<PointArray>& box) {
  if (SHAPEFILE* f = find(name)) {
    f->GETSHAPEFILEBOX(count, box);
  } else {
    count = 0;
  }
}

namespace {
std::unique_ptr<ShapeFileCache> makeShapeHandle(GRAPHICS& context) { return std::make_unique<SHAPEHANDLE>(context); }
}  // namespace

void installShapeRegistry() { GRAPHICS::setShapeRegistryFactory(&makeShapeHandle); }

}  // namespace kv
