#include "kartovia/params/dlgBezugSys.h"

#include <algorithm>

#include "kartovia/params/param_layouts.h"
#include "kartovia/util/numtext.h"
#include "platform/runtime/numbers.h"

namespace kv::params {

namespace {

constexpr int kRotationsTitle = 2;
constexpr int kRotationsTitleIso = 3;
constexpr int kDefaultsQuestion = 6;
constexpr int kNoDescription = 7;

const char* const kMethods[4] = {"HELMERTFRAME", "HELMERTVECTOR", "HELMERTISO19111", "MOLODENSKI"};

std::string normalised(const Value& v) { return fieldNumber(v, 12); }

// Rotations and scale of a set: positions 3 to 6 of its seven values.
bool isRotationOrScale(std::size_t i) { return i % 7 >= 3; }

}  // namespace

const FrameTraits& dlgBezugSysTraits() {
  static const FrameTraits traits{"DLGBEZUGSYS", "BEZSYS", "MENUE1_3_1", "BezSysFenster", "a_userbezugssystem",
                                  {106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119},
                                  1, true, 124, false, 106,
                                  {153, 154, 155, 156, 143, 144, 147, 151},
                                  {157, 159, 160, 161, 162, 163, 145, 146, 148, 149, 150, 158}};
  return traits;
}

const std::array<std::string, 14>& DLGBEZUGSYS::editNames() {
  static const std::array<std::string, 14> names = {"VX1", "VY1", "VZ1", "DRX1", "DRY1", "DRZ1", "MAS1",
                                                    "VX2", "VY2", "VZ2", "DRX2", "DRY2", "DRZ2", "MAS2"};
  return names;
}

DLGBEZUGSYS::DLGBEZUGSYS(ParamsContext context) : ParamDialog(dlgBezugSysTraits(), dlgBezugSysLayout(), context) {}

std::array<double*, 14> DLGBEZUGSYS::mainValues() {
  auto& w = main();
  return {&w._NVX1, &w._NVY1, &w._NVZ1, &w._NDRX1, &w._NDRY1, &w._NDRZ1, &w._NMAS1,
          &w._NVX2, &w._NVY2, &w._NVZ2, &w._NDRX2, &w._NDRY2, &w._NDRZ2, &w._NMAS2};
}

void DLGBEZUGSYS::initLastStep() {
  UEBERNEHMEN();
}

void DLGBEZUGSYS::UEBERNEHMEN() {
  auto& w = main();
  _WMETHODE = w._WDATYP;
  _WUEBERGAENGE = w._WUETYP;
  const auto values = mainValues();
  for (std::size_t i = 0; i < 14; ++i) {
    std::string t = normalised(Value(*values[i]));
    if (i >= 7 && _WUEBERGAENGE != 2) t = "0.0";
    if (isRotationOrScale(i) && _WMETHODE == 4) t = "0.0";
    edit(editNames()[i]).setText(t);
  }
  _CKOMMENTAR = w._CBKOM.empty() ? text(kNoDescription) : w._CBKOM;
  ANPASSEN();
  _LGESPEICHERT = true;
}

void DLGBEZUGSYS::rotationTitles() {
  const std::string& title = text(_WMETHODE == 3 ? kRotationsTitleIso : kRotationsTitle);
  label("TEXTGRUPPE4").setText(title);
  label("TEXTGRUPPE8").setText(title);
}

void DLGBEZUGSYS::ANPASSEN() {
  if (_WMETHODE == 0 || _WMETHODE > 4) _WMETHODE = 1;
  if (_WUEBERGAENGE == 0 || _WUEBERGAENGE > 2) _WUEBERGAENGE = 1;
  radio("UEBERGANG1").setChecked(_WUEBERGAENGE == 1);
  radio("UEBERGANG2").setChecked(_WUEBERGAENGE == 2);
  for (int m = 1; m <= 4; ++m) radio(kMethods[m - 1]).setChecked(_WMETHODE == m);
  const bool two = _WUEBERGAENGE == 2;
  const bool rotations = _WMETHODE != 4;
  for (std::size_t i = 0; i < 14; ++i) {
    bool enabled = true;
    if (i >= 7 && !two) enabled = false;
    if (isRotationOrScale(i) && !rotations) enabled = false;
    edit(editNames()[i]).setEnabled(enabled);
  }
  rotationTitles();
}

void DLGBEZUGSYS::editLost(EditModel& e) {
  if (std::find(editNames().begin(), editNames().end(), e.name()) != editNames().end())
    e.setText(normalised(Value(e.text())));
  if (e.text() != entryText()) _LGESPEICHERT = false;
}

void DLGBEZUGSYS::BUTTONCLICK(std::string_view name) {
  bool isRadio = name == "UEBERGANG1" || name == "UEBERGANG2";
  for (int m = 1; m <= 4; ++m)
    if (name == kMethods[m - 1]) isRadio = true;
  if (!isRadio) return;
  for (int m = 1; m <= 4; ++m)
    if (radio(kMethods[m - 1]).checked()) {
      _WMETHODE = static_cast<std::uint16_t>(m);
      break;
    }
  if (radio("UEBERGANG1").checked())
    _WUEBERGAENGE = 1;
  else if (radio("UEBERGANG2").checked())
    _WUEBERGAENGE = 2;
  ANPASSEN();
  _LGESPEICHERT = false;
}

void DLGBEZUGSYS::SPEICHERN() {
  auto& w = main();
  w._WDATYP = _WMETHODE;
  w._WUETYP = _WUEBERGAENGE;
  const auto values = mainValues();
  for (std::size_t i = 0; i < 14; ++i) {
    double v = platform::Val(edit(editNames()[i]).text());
    if (isRotationOrScale(i) && _WMETHODE == 4) v = 0.0;
    if (i >= 7 && _WUEBERGAENGE != 2) v = 0.0;
    *values[i] = v;
  }
  w._CBKOM = _CKOMMENTAR;
  w.BENUTZERBEZSYS();
  _LGESPEICHERT = true;
}

void DLGBEZUGSYS::BUTSTANDARD() {
  if (!askYesNo(text(kDefaultsQuestion))) return;
  main().STANDARDBEZSYS();
  UEBERNEHMEN();
}

void DLGBEZUGSYS::BUTUSERELLIPSOID() { openEllipsoidWindow(); }

bool DLGBEZUGSYS::command(std::string_view name) {
  if (name == "BUTSTANDARD") {
    BUTSTANDARD();
    return true;
  }
  if (name == "BUTUSERELLIPSOID") {
    BUTUSERELLIPSOID();
    return true;
  }
  return ParamDialog::command(name);
}

void DLGBEZUGSYS::spracheTail() {
  const std::string& title = text(radio("HELMERTISO19111").checked() ? kRotationsTitleIso : kRotationsTitle);
  label("TEXTGRUPPE4").setText(title);
  label("TEXTGRUPPE8").setText(title);
}

std::vector<std::string> DLGBEZUGSYS::kntLines(const std::string& description) const {
  std::vector<std::string> lines{std::to_string(_WMETHODE), std::to_string(_WUEBERGAENGE)};
  for (std::size_t i = 0; i < 14; ++i)
    lines.push_back(isRotationOrScale(i) && _WMETHODE == 4 ? std::string("0.0") : edit(editNames()[i]).text());
  lines.push_back(description);
  return lines;
}

void DLGBEZUGSYS::PROKONFSICHERN(const std::string& description) {
  saveSettings(shell::kKNT, kntLines(description), description);
}

std::string DLGBEZUGSYS::PROKONFLADEN() {
  std::optional<std::vector<std::string>> lines = loadSettings(shell::kKNT, 17);
  if (!lines) return _CKOMMENTAR;
  const auto number = [](const std::string& t) {
    return static_cast<std::uint16_t>(std::clamp(platform::Val(t), 0.0, 65535.0));
  };
  _WMETHODE = number((*lines)[0]);
  _WUEBERGAENGE = number((*lines)[1]);
  for (std::size_t i = 0; i < 14; ++i) edit(editNames()[i]).setText((*lines)[2 + i]);
  _CKOMMENTAR = (*lines)[16];
  ANPASSEN();
  SPEICHERN();
  return _CKOMMENTAR;
}

}  // namespace kv::params
