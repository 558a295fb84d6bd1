#pragma once
// DLGBEZUGSYS: the user reference-system transition: one of four methods (three Helmert
// variants, Molodenski), one or two transitions, three shifts, three rotations and a scale
// correction each. The values go to the main window (_WDATYP, _WUETYP, _NVX1 ... _NMAS2,
// BENUTZERBEZSYS); *.knt settings files (18 lines).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kartovia/params/param_dialog.h"

namespace kv::params {

const FrameTraits& dlgBezugSysTraits();

class DLGBEZUGSYS : public ParamDialog {
 public:
  // The 14 parameter edits in order VX1 ... MAS1, VX2 ... MAS2.
  static const std::array<std::string, 14>& editNames();

  explicit DLGBEZUGSYS(ParamsContext context);

  void initLastStep() override;
  void UEBERNEHMEN() override;
  void ANPASSEN();
  void BUTTONCLICK(std::string_view name) override;
  void SPEICHERN() override;
  void BUTSTANDARD();
  void BUTUSERELLIPSOID();
  bool command(std::string_view name) override;
  void PROKONFSICHERN(const std::string& description) override;
  std::string PROKONFLADEN() override;
  std::vector<std::string> kntLines(const std::string& description) const;

  std::uint16_t _WMETHODE = 1;
  std::uint16_t _WUEBERGAENGE = 1;

 protected:
  void editLost(EditModel& edit) override;
  void spracheTail() override;

 private:
  std::array<double*, 14> mainValues();
  void rotationTitles();
};

}  // namespace kv::params
