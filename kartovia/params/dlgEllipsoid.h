#pragma once
// DLGELLIPSOID: the user ellipsoids of the source and the target side: one of nine catalogue
// ellipsoids or own axes (1000), a and b in metres and 1/f, the third value derived from the
// two typed and checked (CALCELLPAR). The numbers and axes go to the main window (_NELLQ ...,
// BENUTZERELLIPSOID); *.kne settings files (8 lines).
//
// Hand-over: only a side whose displayed axes CALCELLPAR accepts is handed over; a refused side
// keeps its previous ellipsoid in the main window and the library, text 2 is shown and the
// dialog stays changed (the library alone would take axes CALCELLPAR refuses).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kartovia/params/param_dialog.h"

namespace kv::params {

const FrameTraits& dlgEllipsoidTraits();

// The check of a set of ellipsoid parameters: mode 1 derives f (1/f) from a and b, mode 2 b
// from a and f. True when the set is valid.
bool calcEllPar(double a, double& b, double& f, int mode);

class DLGELLIPSOID : public ParamDialog {
 public:
  static constexpr int kPositions = 10;
  static constexpr std::array<std::uint16_t, kPositions> kNumbers = {10, 4, 1, 2, 3, 66, 6, 13, 36, 1000};

  explicit DLGELLIPSOID(ParamsContext context);

  void initPreparation() override;
  void initLastStep() override;
  void UEBERNEHMEN() override;
  void ANPASSEN();
  // The check with its message: hidden on success, text 2 on failure.
  bool CALCELLPAR(double a, double& b, double& f, int mode);
  void BUTTONCLICK(std::string_view name) override;
  void SPEICHERN() override;
  void BUTSTANDARD();
  bool command(std::string_view name) override;
  void PROKONFSICHERN(const std::string& description) override;
  std::string PROKONFLADEN() override;
  std::vector<std::string> kneLines(const std::string& description) const;

  std::uint16_t _WANZAHL = kPositions;
  std::uint16_t _WELLQ = 0, _WELLZ = 0;
  double _FHAGRQ = 0.0, _FHAKLQ = 0.0, _FHAGRZ = 0.0, _FHAKLZ = 0.0;

 protected:
  void editLost(EditModel& edit) override;
  void spracheTail() override;

 private:
  struct Side;
  Side side(bool source);
  void adapt(Side s);
};

}  // namespace kv::params
