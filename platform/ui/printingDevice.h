// Where a printer job goes: a printer by name (the default printer when empty) or a PDF file,
// with orientation, copies and paper. Plain data, so that models and the printer setup of the
// user dialogs (userDialogs.h) can hold one; printer.h runs jobs on it.
#pragma once

#include <string>

namespace platform::ui {

struct PrintingDevice {
  enum class Orientation { Portrait, Landscape };
  std::string printerName;  // "": the default printer
  std::string pdfFile;      // set: the job is written to this PDF file instead
  Orientation orientation = Orientation::Portrait;
  int copies = 1;
  // The paper by the name of its size as the printers list it ("A4", "Letter"); "": a printer's
  // own paper, and for a PDF file a page of pageWidthMm x pageHeightMm.
  std::string paperSize;
  double pageWidthMm = 210.0;
  double pageHeightMm = 297.0;
  // PDF files only (a printer uses its own).
  double marginMm = 10.0;
  int resolution = 300;
  friend bool operator==(const PrintingDevice&, const PrintingDevice&) = default;
};

}  // namespace platform::ui
