#pragma once
// The file runs as the main window calls them: the run over a source and a target file, the
// shape-to-shape run, the protocol of single points, and the naming of the files of a run. The
// file-run engine implements it on the window's model; until one is installed (and in tests
// that only record), every call does nothing.

#include <string_view>

namespace kv::mainwin {

class MainWindowFileRuns {
 public:
  virtual ~MainWindowFileRuns() = default;
  // The run over every source and target kind but shape to shape; returns when it has ended,
  // been aborted or failed. It neither sets nor clears the run state.
  virtual void BERECHNENDATEI() {}
  // The shape-to-shape run, the same towards the window.
  virtual void BERECHNENSHAPE() {}
  // One protocol entry: source values after the source factors and constants, target values
  // after the target factors and constants.
  virtual void SCHREIBEPROTOKOLL(double /*x*/, double /*y*/, std::string_view /*text*/, double /*height*/,
                                 double /*targetX*/, double /*targetY*/, std::string_view /*targetText*/,
                                 double /*targetHeight*/) {}
  // Naming the files of a run; with both named the window is in file mode.
  virtual void ACTIVATEDATEIQ(std::string_view /*file*/) {}
  virtual void ACTIVATEDATEIZ(std::string_view /*file*/) {}
  // Both names cleared, file mode off.
  virtual void DEACTIVATEDATEIEN() {}
  // A note of the batch control file into the protocol, between the runs' own lines.
  virtual void writeProtocolNote(std::string_view /*note*/) {}
};

}  // namespace kv::mainwin
