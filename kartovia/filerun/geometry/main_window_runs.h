#pragma once
// The file runs as the main window calls them, on the engine and the geometry files: the run over
// a source and a target, the shape-to-shape run, the protocol of single points and the naming of
// the files.

#include "kartovia/filerun/file_run.h"
#include "kartovia/filerun/geometry/geometry_files.h"
#include "kartovia/mainwin/main_file_runs.h"

namespace kv::filerun::geometry {

class MainWindowRuns : public mainwin::MainWindowFileRuns {
 public:
  // The engine and the geometry files must outlive the object.
  MainWindowRuns(FileRunEngine& engine, GeometryFiles& geometry) : engine_(engine), geometry_(geometry) {}

  void BERECHNENDATEI() override { engine_.BERECHNENDATEI(); }
  void BERECHNENSHAPE() override { geometry_.BERECHNENSHAPE(); }
  void SCHREIBEPROTOKOLL(double x, double y, std::string_view text, double height, double targetX, double targetY,
                         std::string_view targetText, double targetHeight) override {
    engine_.SCHREIBEPROTOKOLL(x, y, text, height, targetX, targetY, targetText, targetHeight);
  }
  void ACTIVATEDATEIQ(std::string_view file) override { engine_.ACTIVATEDATEIQ(file); }
  void ACTIVATEDATEIZ(std::string_view file) override { engine_.ACTIVATEDATEIZ(file); }
  void DEACTIVATEDATEIEN() override { engine_.DEACTIVATEDATEIEN(); }
  void writeProtocolNote(std::string_view note) override { engine_.writeProtocolNote(note); }

 private:
  FileRunEngine& engine_;
  GeometryFiles& geometry_;
};

}  // namespace kv::filerun::geometry
