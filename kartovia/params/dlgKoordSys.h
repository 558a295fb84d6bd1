#pragma once
// DLGKOORDSYS: the two user-defined coordinate systems (1000 and 1100). Per system one of
// sixteen projection types by radio button and up to eight parameters; the library names the
// types and their parameters. Complete sets go to the main window (its _NKOORD1, _NPAR11 ...,
// BENUTZERKOORDSYS); *.knk settings files (20 lines).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kartovia/params/param_dialog.h"

namespace kv::params {

const FrameTraits& dlgKoordSysTraits();

class DLGKOORDSYS : public ParamDialog {
 public:
  static constexpr int kPlaces = 16;
  static constexpr int kMaxType1 = 16;
  static constexpr int kMaxType2 = 19;
  // The type number of place n (1 to 16) of system 1 and 2.
  static int typeAt(int system, int place);

  explicit DLGKOORDSYS(ParamsContext context);

  void initPreparation() override;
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
  // The 19 lines of a *.knk file after its header, for the description.
  std::vector<std::string> knkLines(const std::string& description) const;

  using Row = std::array<std::string, 8>;
  std::uint16_t _WTYPANZAHL = 16;
  std::uint16_t _WTYP1 = 0, _WTYP2 = 0;
  // Rows by type number (index 0 unused).
  std::array<Row, kMaxType1 + 1> _APARAMETER1{};
  std::array<Row, kMaxType2 + 1> _APARAMETER2{};
  // Parameter counts by type number (index 0 unused); none for a type not shown yet.
  std::array<std::optional<int>, kMaxType2 + 1> _APARANZAHL{};

 protected:
  void editLost(EditModel& edit) override;
  void spracheTail() override;

 private:
  struct Side;
  Side side(int system);
  void adapt(Side s);
};

}  // namespace kv::params
