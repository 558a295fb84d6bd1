#pragma once
// DLGAKTPAR: the library's description of the transformation chosen in the main window (source
// and target coordinate system, ellipsoids, change of reference system) as one read-only text.
// It follows the main window's selections (AKTUALISIEREN) and edits nothing.

#include <cstdint>
#include <string>

#include "kartovia/params/param_dialog.h"

namespace kv::params {

const FrameTraits& dlgAktParTraits();

class DLGAKTPAR : public ParamDialog {
 public:
  explicit DLGAKTPAR(ParamsContext context);

  // Between the frame's PROFILLADEN and SPRACHE.
  void initPreparation() override { _LNEUAUFBAU = false; }
  void initLastStep() override;
  // Rebuilds the text when the selection or a user-defined system may have changed.
  void AKTUALISIEREN();
  // The text for the four numbers as the library describes them now.
  std::string buildText(int sourceSystem, int targetSystem, int sourceReference, int targetReference) const;

  std::uint16_t _WKOORDSYSQ = 0, _WKOORDSYSZ = 0, _WBEZSYSQ = 0, _WBEZSYSZ = 0;
  bool _LNEUAUFBAU = false;
  // Rebuilds so far (for the tests of the rebuild rules).
  int rebuilds() const { return rebuilds_; }

 protected:
  void editGained(EditModel& edit) override;
  void spracheTail() override;

 private:
  int rebuilds_ = 0;
};

}  // namespace kv::params
