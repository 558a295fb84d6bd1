#pragma once
// The geometry files of file runs on the main window's model: the intermediate point file
// (OEFFNENDATEIT, LESEKOORDTEMP, SCHREIBEKOORDTEMP, SCHLIESSENDATEIT), shapefile and generate
// sources converted into it (TRANSSHAPE2TEMP, TRANSGENER2TEMP), the targets built from it
// (TRANSTEMP2SHAPE, TRANSTEMP2GENER, TRANSTEMP2KML), the KML writer of point runs
// (SCHREIBEKOORDKML) and the shape-to-shape run (BERECHNENSHAPE).
//
// Nothing read from a file is trusted: every count, length and position is checked against what
// the file holds before it is used. Targets go through the engine's TargetFile (the .shx and .dbf
// as its companions), so they are renamed into place complete or dropped; every write is
// checked, and a failed one ends the conversion with the file's name and the system's error.
// Shapefile positions are 64-bit; a target that would pass the 32-bit word lengths of the
// format stops with an error.
//
// In place (a geometry source into a geometry target) a record read but not written back holds
// a point the run could not transform: the target builders leave its feature out and write its
// RID to the protocol.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kartovia/filerun/file_run.h"
#include "kartovia/filerun/geometry/kml_document.h"
#include "kartovia/filerun/geometry/point_file.h"
#include "kartovia/filerun/geometry_services.h"

namespace kv::filerun::geometry {

class GeometryFiles : public GeometryServices {
 public:
  // `userDirectory` ends with "/" and holds kartovia.tmp; `hint` shows a text in the hint
  // window. The window and the host must outlive the object.
  GeometryFiles(mainwin::DTAKOORDTRANS& window, FileRunHost& host, std::string userDirectory,
                std::function<void(std::string_view)> hint);
  // The engine whose protocol and files the conversions use (before the first run).
  void attach(FileRunEngine& engine) { engine_ = &engine; }

  std::string temporaryFileName() const override;
  bool OEFFNENDATEIT() override;
  void SCHLIESSENDATEIT() override;
  bool TRANSSHAPE2TEMP() override;
  bool TRANSGENER2TEMP() override;
  int LESEKOORDTEMP(double& x, double& y, double& h) override;
  void SCHREIBEKOORDTEMP(double x, double y, double h, int record) override;
  void SCHREIBEKOORDKML(TargetFile& target, double x, double y, double h, int record) override;
  bool TRANSTEMP2SHAPE(TargetFile& target) override;
  bool TRANSTEMP2GENER(TargetFile& target) override;
  bool TRANSTEMP2KML(TargetFile& target) override;

  // The shape-to-shape run, started by the compute command instead of the file run; the caller
  // has set _NLAUFSTATUS to 1 and sets it back to 0.
  void BERECHNENSHAPE();

 private:
  std::string text(int n) const;
  // The text in the error window (sound 16) and as a protocol line; false.
  bool fail(const std::string& message);
  // A line into the protocol when it is open.
  void protocolLine(std::string_view line);
  // The lines into the protocol once the target is committed (they name its files).
  void announceWhenCommitted(TargetFile& target, std::vector<std::string> lines);
  // Pending events, at most about once a millisecond: pump() for each point reads the clock
  // every few points, pumpFeature() for each feature at every call.
  void pump();
  void pumpFeature();
  // The progress text (63 or 64 with a count) when the display flag is due.
  void progress(int textNumber, std::int64_t count);
  // Settles the mark of the record read last (a record not written back stays untransformed).
  void settleLastRead();
  // The point file flushed and rewound for a builder; false after the message.
  bool rewindForBuilder();
  // "file: system error".
  std::string writeFailure(const std::string& file, int error) const;

  mainwin::DTAKOORDTRANS& w_;
  FileRunHost& host_;
  FileRunEngine* engine_ = nullptr;
  std::string userDirectory_;
  std::function<void(std::string_view)> hint_;
  PointFile points_;
  // In-place mode: the record read last is not written back yet; the records never written.
  bool lastReadPending_ = false;
  std::vector<std::uint64_t> untransformed_;
  KmlDocument kml_;
  std::int64_t lastPumpNs_ = 0;
  int pumpCountdown_ = 0;
};

}  // namespace kv::filerun::geometry
