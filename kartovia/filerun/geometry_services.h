#pragma once
// What a file run uses of the geometry files (shapefiles, generate files, KML and the
// intermediate point file kartovia.tmp). Their implementation works on the main window's model
// (its _PDATEIQ, _PDATEIT, _LTEMPUEBERSCHREIBEN, _CPUNKTNAME, ... ) like the run itself; the run
// hands it the target it writes, so that the target stays complete-or-nothing: a geometry target
// writes through `target` (TargetFile::handle(), append, companion files for ".shx" and ".dbf")
// and the run commits or discards it.

#include <string>

#include "kartovia/filerun/run_files.h"

namespace kv::filerun {

class GeometryServices {
 public:
  virtual ~GeometryServices() = default;

  // The full name of the intermediate point file (the user directory's kartovia.tmp).
  virtual std::string temporaryFileName() const = 0;
  // Creates the intermediate point file (_PDATEIT) and sets _LTEMPUEBERSCHREIBEN; false when it
  // cannot be created (shows nothing: the run reports it).
  virtual bool OEFFNENDATEIT() = 0;
  // Closes and erases the intermediate point file.
  virtual void SCHLIESSENDATEIT() = 0;

  // The whole shapefile or generate source (open under _PDATEIQ) into the intermediate point
  // file; false after showing its own message, or when _NLAUFSTATUS turns to 2.
  virtual bool TRANSSHAPE2TEMP() = 0;
  virtual bool TRANSGENER2TEMP() = 0;

  // The next point of the intermediate point file: reader result 0, or 2 when no whole record is
  // left. Under text takeover it also puts the point's designation into _CTEXTVOR.
  virtual int LESEKOORDTEMP(double& x, double& y, double& h) = 0;
  // A transformed point into the intermediate point file.
  virtual void SCHREIBEKOORDTEMP(double x, double y, double h, int record) = 0;
  // A KML target of a run without geometry files: record -1 the header, -2 the footer, any other
  // number one placemark.
  virtual void SCHREIBEKOORDKML(TargetFile& target, double x, double y, double h, int record) = 0;

  // The geometry targets built from the intermediate point file; false after showing their own
  // message, or when _NLAUFSTATUS turns to 2.
  virtual bool TRANSTEMP2SHAPE(TargetFile& target) = 0;
  virtual bool TRANSTEMP2GENER(TargetFile& target) = 0;
  virtual bool TRANSTEMP2KML(TargetFile& target) = 0;
};

}  // namespace kv::filerun
