// SHAPEHANDLE: the shape-file registry of one GRAPHICS context. It keeps the shapefiles the
// context has opened, each a SHAPEFILE under its upper-cased name, owns them and passes the
// context's shape calls on to the file of the name given.
//
// Look-up: the name asked for is upper-cased (blanks are kept) and the first registered name
// that begins with it is the match; so a leading part of a registered name finds that entry and
// the empty name finds the first entry. Only files whose header is usable are registered; opening
// a registered name again reuses its file unchanged (state and index included).
//
// installShapeRegistry() makes every context create a SHAPEHANDLE when its first shape call
// needs a registry.
#pragma once

#include "kartovia/graphics/core/graphics.h"
#include "kartovia/graphics/shapes/shapeFile.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

class SHAPEHANDLE : public ShapeFileCache {
 public:
  // INIT: the owning context.
  explicit SHAPEHANDLE(GRAPHICS& context);
  ~SHAPEHANDLE() override;
  SHAPEHANDLE(const SHAPEHANDLE&) = delete;
  SHAPEHANDLE& operator=(const SHAPEHANDLE&) = delete;

  // Destroys every registered file, first to last, and forgets the context.
  void DESTROY() override;
  void PAINTSHAPEFIGURES(std::string_view name) override;
  void SETSHAPESELECTBOX(std::string_view name, double xmin, double ymin, double xmax, double ymax) override;
  void SETSHAPEUNSELECTBOX(std::string_view name) override;
  void SETSHAPESELECTAREA(std::string_view name, double x, double y, double width, double height) override;
  void SETSHAPEUNSELECTAREA(std::string_view name) override;
  void SETSHAPECOLORRANDOM(std::string_view name) override;
  void SETSHAPECOLORNORMAL(std::string_view name) override;
  void SETSHAPECOLORTRANS(std::string_view name) override;
  void SETSHAPECOLORARRAY(std::string_view name, const std::optional<std::vector<COLORREF>>& colours) override;
  void SETSHAPEUNEXTRACTREC(std::string_view name) override;
  void SETSHAPEEXTRACTREC(std::string_view name, const std::vector<double>& positions, bool invert) override;
  void GETSHAPEFIGCOORDREC(std::string_view name, double position, LONG& recordId, LONG& type,
                           std::optional<ShapeCoordinates>& coordinates) override;
  void GETSHAPEFIGBOXREC(std::string_view name, double position, LONG& recordId, LONG& type,
                         std::optional<PointArray>& box) override;
  void GETSHAPEFIGBOXID(std::string_view name, double recordId, LONG& position, LONG& type,
                        std::optional<PointArray>& box) override;
  void GETSHAPEFIGCOORDID(std::string_view name, double recordId, LONG& position, LONG& type,
                          std::optional<ShapeCoordinates>& coordinates) override;
  void GETSHAPEFILEBOX(std::string_view name, LONG& count, std::optional<PointArray>& box) override;
  // Removes the entry of the name and destroys its file.
  void SETSHAPEFILECLOSE(std::string_view name) override;
  // Reuses the registered file of the name, or opens the path (blanks trimmed) and registers it
  // when its header is usable.
  void SETSHAPEFILEOBJECT(std::string_view name, std::string_view path) override;

  // The file registered under the name (look-up above); null when none.
  SHAPEFILE* find(std::string_view name) const;
  // The name as the registry keeps it.
  static std::string keyOf(std::string_view name);

  std::vector<std::string> _ASHAPENAMES;
  std::vector<std::unique_ptr<SHAPEFILE>> _ASHAPEFILES;
  SHAPEFILE* _OSHAPEFILE = nullptr;
  GRAPHICS* _OGRAPHICS = nullptr;

 private:
  std::ptrdiff_t indexOf(std::string_view name) const;
};

// Makes the contexts create a SHAPEHANDLE as their registry (GRAPHICS::setShapeRegistryFactory).
void installShapeRegistry();

}  // namespace kv
