// GRAPHICS: pictures on the canvas and the canvas as picture files.
#include "kartovia/graphics/core/graphics.h"
#include "kartovia/graphics/core/imageObjects.h"
#include "kartovia/graphics/core/pictureFiles.h"

namespace kv {

// Draws bitmaps and metafiles on the canvas and writes the canvas, or an area of it, to picture
// files. The methods hold no drawing code: each picks an object type and hands its arguments to
// paintObject, directly when drawing and through writePicture when writing. writePicture first
// checks that the device can give a picture. The three bitmap methods without a position pass
// zeros for the box and a special code of 101, 102 or 103 in the alignment slot, which is all that
// tells them apart.
GRAPHICS& GRAPHICS::PAINTBMPRESTORE(const ImageSource& source, std::optional<bool> transparent,
                                    std::optional<double> keyColour, std::optional<double> rotation) {
  return paintObject<OBJECTSOURCEBMP>(0.0, 0.0, 0.0, 0.0, source, 101.0, transparent, keyColour, rotation);
}

GRAPHICS& GRAPHICS::PAINTBMPREPEAT(const ImageSource& source, std::optional<bool> transparent,
                                   std::optional<double> keyColour, std::optional<double> rotation) {
  return paintObject<OBJECTSOURCEBMP>(0.0, 0.0, 0.0, 0.0, source, 102.0, transparent, keyColour, rotation);
}

GRAPHICS& GRAPHICS::PAINTBMPCANVAS(const ImageSource& source, std::optional<bool> transparent,
                                   std::optional<double> keyColour, std::optional<double> rotation) {
  return paintObject<OBJECTSOURCEBMP>(0.0, 0.0, 0.0, 0.0, source, 103.0, transparent, keyColour, rotation);
}

// Takes no size from the caller and passes 0 for width and height, while the alignment stays the
// caller's choice.
GRAPHICS& GRAPHICS::PAINTBMPORIGINAL(double x, double y, const ImageSource& source, std::optional<double> align,
                                     std::optional<bool> transparent, std::optional<double> keyColour,
                                     std::optional<double> rotation) {
  return paintObject<OBJECTSOURCEBMP>(x, y, 0.0, 0.0, source, align, transparent, keyColour, rotation);
}

GRAPHICS& GRAPHICS::PAINTBMPSTRETCHED(double x, double y, double width, double height, const ImageSource& source,
                                      std::optional<double> align, std::optional<bool> transparent,
                                      std::optional<double> keyColour, std::optional<double> rotation) {
  return paintObject<OBJECTSOURCEBMP>(x, y, width, height, source, align, transparent, keyColour, rotation);
}

// Takes a file name instead of an ImageSource and uses its own object type, so transparency, key
// colour and rotation cannot be given here.
GRAPHICS& GRAPHICS::PAINTBMPDIRECT(double x, double y, double width, double height, const std::string& file,
                                   std::optional<double> align) {
  return paintObject<OBJECTDIRECTBMP>(x, y, width, height, file, align);
}

GRAPHICS& GRAPHICS::PAINTENHMETAAREA(double x, double y, double width, double height, const std::string& file,
                                     std::optional<double> align) {
  return paintObject<OBJECTENHMETA>(x, y, width, height, file, align);
}

// Passes a zero box and no alignment at all, which leaves the last argument to the default used by
// paintObject.
GRAPHICS& GRAPHICS::PAINTENHMETACANVAS(const std::string& file) {
  return paintObject<OBJECTENHMETA>(0.0, 0.0, 0.0, 0.0, file);
}

// The file name is needed twice: the first parameter serves only the note on a refused write, and
// args must contain it again for the object itself. Callers must pass the same name in both
// places, or the note would name a different file.
template <class Object, class... Args>
GRAPHICS& GRAPHICS::writePicture(const std::string& file, Args&&... args) {
  // This test must come before paintObject, so that no picture object is painted for a printer or
  // without a device. The refusal is noted as a failed write and the call still returns the
  // GRAPHICS, so chained calls go on and the caller gets no error from the return value.
  if (GETDEVICETYPE() == 1 || _ODEVICE == nullptr) {
    // Printers write no pictures.
    notePictureWrite(file, false);
    return *this;
  }
  return paintObject<Object>(std::forward<Args>(args)...);
}

// The zero box with alignment 0 stands for the whole canvas; the area form passes the caller's box
// and alignment instead. The IMG and GIF pairs follow the same pattern and differ only in the
// object type.
GRAPHICS& GRAPHICS::SETBMPCANVASTOFILE(const std::string& file) {
  return writePicture<OBJECTBMPFILE>(file, 0.0, 0.0, 0.0, 0.0, file, 0.0);
}

GRAPHICS& GRAPHICS::SETBMPAREATOFILE(double x, double y, double width, double height, const std::string& file,
                                     std::optional<double> align) {
  return writePicture<OBJECTBMPFILE>(file, x, y, width, height, file, align);
}

GRAPHICS& GRAPHICS::SETIMGCANVASTOFILE(const std::string& file) {
  return writePicture<OBJECTIMGFILE>(file, 0.0, 0.0, 0.0, 0.0, file, 0.0);
}

GRAPHICS& GRAPHICS::SETIMGAREATOFILE(double x, double y, double width, double height, const std::string& file,
                                     std::optional<double> align) {
  return writePicture<OBJECTIMGFILE>(file, x, y, width, height, file, align);
}

GRAPHICS& GRAPHICS::SETGIFCANVASTOFILE(const std::string& file) {
  return writePicture<OBJECTGIFFILE>(file, 0.0, 0.0, 0.0, 0.0, file, 0.0);
}

// The alignment is handed on as an optional, so an omitted one reaches the object still empty and
// is not turned into 0 here.
GRAPHICS& GRAPHICS::SETGIFAREATOFILE(double x, double y, double width, double height, const std::string& file,
                                     std::optional<double> align) {
  return writePicture<OBJECTGIFFILE>(file, x, y, width, height, file, align);
}

}  // namespace kv
