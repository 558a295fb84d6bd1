#include "kartovia/params/dlgKoordSys.h"

#include <cmath>
#include <cstdio>

#include "kartovia/params/param_layouts.h"
#include "kartovia/util/numtext.h"
#include "platform/runtime/numbers.h"

namespace kv::params {

namespace {

constexpr int kTypes1[16] = {1, 2, 15, 3, 4, 10, 5, 6, 7, 8, 9, 13, 14, 12, 16, 11};
constexpr int kTypes2[16] = {1, 2, 15, 3, 4, 10, 5, 6, 7, 8, 19, 13, 14, 12, 16, 11};

constexpr int kIncomplete = 2;
constexpr int kDefaultsQuestion = 6;
constexpr int kNoDescription = 7;

std::string radioName(int system, int place) { return "RADIO" + std::to_string(system * 100 + place); }
std::string editName(int system, int i) { return "PAR" + std::to_string(system * 10 + i); }
std::string labelName(int system, int i) { return (system == 1 ? "TEXTQ" : "TEXTZ") + std::to_string(i); }

std::string normalised(double value) { return fieldNumber(Value(value), 12); }

// Cuts the library's parameter descriptions at CR LF into at most eight labels, up to the
// first empty one.
std::vector<std::string> labelsOf(const std::string& text) {
  std::vector<std::string> labels;
  const std::string all = text + "\r\n";
  std::size_t from = 0;
  while (labels.size() < 8) {
    const std::size_t end = all.find("\r\n", from);
    if (end == std::string::npos) break;
    std::string piece = all.substr(from, end - from);
    if (piece.empty()) break;
    labels.push_back(std::move(piece));
    from = end + 2;
  }
  return labels;
}

}  // namespace

const FrameTraits& dlgKoordSysTraits() {
  static const FrameTraits traits{
      "DLGKOORDSYS", "KOORDSYS", "MENUE1_3_7", "KoordSysFenster", "a_userkoordsystem",
      {116, 117, 118, 119, 120, 121, 122, 123, 140, 141, 142, 143, 144, 145, 146, 147},
      1, true, 152, false, 116, {169, 170, 171, 172, 173, 174, 175, 176}, {}};
  return traits;
}

int DLGKOORDSYS::typeAt(int system, int place) {
  if (place < 1 || place > kPlaces) return 0;
  return system == 1 ? kTypes1[place - 1] : kTypes2[place - 1];
}

struct DLGKOORDSYS::Side {
  int system;
  std::uint16_t& type;
  std::string* row;  // the row of the current type; null for type 0
  std::uint16_t& mainType;
  std::array<double*, 8> mainParameters;
};

DLGKOORDSYS::Side DLGKOORDSYS::side(int system) {
  auto& w = main();
  if (system == 1) {
    std::string* row = (_WTYP1 >= 1 && _WTYP1 <= kMaxType1) ? _APARAMETER1[_WTYP1].data() : nullptr;
    return Side{1, _WTYP1, row, w._NKOORD1,
                {&w._NPAR11, &w._NPAR12, &w._NPAR13, &w._NPAR14, &w._NPAR15, &w._NPAR16, &w._NPAR17, &w._NPAR18}};
  }
  std::string* row = (_WTYP2 >= 1 && _WTYP2 <= kMaxType2) ? _APARAMETER2[_WTYP2].data() : nullptr;
  return Side{2, _WTYP2, row, w._NKOORD2,
              {&w._NPAR21, &w._NPAR22, &w._NPAR23, &w._NPAR24, &w._NPAR25, &w._NPAR26, &w._NPAR27, &w._NPAR28}};
}

DLGKOORDSYS::DLGKOORDSYS(ParamsContext context) : ParamDialog(dlgKoordSysTraits(), dlgKoordSysLayout(), context) {}

void DLGKOORDSYS::initPreparation() {
  _WTYPANZAHL = kPlaces;
  _APARANZAHL.fill(std::nullopt);
  for (Row& r : _APARAMETER1) r.fill("");
  for (Row& r : _APARAMETER2) r.fill("");
}

void DLGKOORDSYS::initLastStep() {
  UEBERNEHMEN();
}

void DLGKOORDSYS::UEBERNEHMEN() {
  auto& w = main();
  std::uint16_t t1 = std::min<std::uint16_t>(w._NKOORD1, kMaxType1);
  std::uint16_t t2 = std::min<std::uint16_t>(w._NKOORD2, kMaxType2);
  if (t1 == 0) {
    w.STANDARDKOORDSYS(1);
    t1 = 2;
  }
  if (t2 == 0) {
    w.STANDARDKOORDSYS(2);
    t2 = 2;
  }
  _WTYP1 = t1;
  _WTYP2 = t2;
  for (int system = 1; system <= 2; ++system) {
    Side s = side(system);
    for (int i = 0; i < 8; ++i) s.row[i] = normalised(*s.mainParameters[static_cast<std::size_t>(i)]);
  }
  _CKOMMENTAR = isBlank(w._CKKOM) ? text(kNoDescription) : w._CKKOM;
  ANPASSEN();
  _LGESPEICHERT = true;
}

void DLGKOORDSYS::ANPASSEN() {
  for (int place = 1; place <= _WTYPANZAHL; ++place) {
    radio(radioName(1, place)).setChecked(typeAt(1, place) == _WTYP1);
    radio(radioName(2, place)).setChecked(typeAt(2, place) == _WTYP2);
  }
  adapt(side(1));
  adapt(side(2));
}

void DLGKOORDSYS::adapt(Side s) {
  if (s.type == 0 || s.row == nullptr) return;
  const std::optional<std::string> descriptions = library().getusercoordpar(s.type);
  if (!descriptions) return;
  const std::vector<std::string> labels = labelsOf(*descriptions);
  const int n = static_cast<int>(labels.size());
  _APARANZAHL[s.type] = n;
  for (int i = 1; i <= 8; ++i) {
    EditModel& e = edit(editName(s.system, i));
    LabelModel& l = label(labelName(s.system, i));
    if (i <= n) {
      e.setText(s.row[i - 1]);
      e.setEnabled(true);
      l.setText(labels[static_cast<std::size_t>(i - 1)]);
    } else {
      e.setText("");
      e.setEnabled(false);
      l.setText("");
    }
  }
}

void DLGKOORDSYS::BUTTONCLICK(std::string_view name) {
  for (int system = 1; system <= 2; ++system) {
    for (int place = 1; place <= _WTYPANZAHL; ++place) {
      if (radio(radioName(system, place)).checked()) {
        (system == 1 ? _WTYP1 : _WTYP2) = static_cast<std::uint16_t>(typeAt(system, place));
        break;
      }
    }
  }
  if (name.find("RADIO") != std::string_view::npos) {
    ANPASSEN();
    _LGESPEICHERT = false;
  }
}

void DLGKOORDSYS::editLost(EditModel& e) {
  std::string t = e.text();
  if (isBlank(t) && isBlank(entryText())) return;
  if (!isBlank(t)) {
    t = fieldNumber(Value(t), 12);
    e.setText(t);
  }
  for (int system = 1; system <= 2; ++system) {
    for (int i = 1; i <= 8; ++i) {
      if (&edit(editName(system, i)) != &e) continue;
      Side s = side(system);
      if (s.type == 0 || s.row == nullptr) return;
      if (t == entryText()) return;
      s.row[i - 1] = t;
      _LGESPEICHERT = false;
      return;
    }
  }
}

void DLGKOORDSYS::SPEICHERN() {
  bool complete[3] = {false, false, false};
  bool partly = false;
  for (int system = 1; system <= 2; ++system) {
    Side s = side(system);
    bool full = false, values = false;
    if (s.row != nullptr) {
      const std::optional<int> count = _APARANZAHL[s.type];
      if (count) {
        full = true;
        for (int i = 0; i < *count; ++i) {
          if (isBlank(s.row[i]))
            full = false;
          else
            values = true;
        }
      } else {
        // A type whose parameters the library never described cannot be checked.
        values = true;
      }
    }
    complete[system] = full;
    if (full) {
      s.mainType = s.type;
      for (int i = 0; i < 8; ++i) *s.mainParameters[static_cast<std::size_t>(i)] = platform::Val(s.row[i]);
    } else {
      s.mainType = 0;
      if (values) partly = true;
    }
  }
  const int n = complete[1] && complete[2] ? 3 : complete[1] ? 1 : complete[2] ? 2 : 0;
  if (n != 0) {
    main().BENUTZERKOORDSYS(n);
    _LGESPEICHERT = true;
    main()._CKKOM = _CKOMMENTAR;
  }
  if (partly) {
    showError(text(kIncomplete));
    _LGESPEICHERT = false;
  }
}

void DLGKOORDSYS::BUTSTANDARD() {
  if (!askYesNo(text(kDefaultsQuestion))) return;
  main().STANDARDKOORDSYS(3);
  UEBERNEHMEN();
}

void DLGKOORDSYS::BUTUSERELLIPSOID() { openEllipsoidWindow(); }

bool DLGKOORDSYS::command(std::string_view name) {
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

void DLGKOORDSYS::spracheTail() {
  for (int system = 1; system <= 2; ++system) {
    for (int place = 1; place <= _WTYPANZAHL; ++place) {
      const std::optional<std::string> name = library().getusercoordtyp(typeAt(system, place));
      if (!name) continue;  // the layout's or language file's caption stays
      RadioButtonModel& r = radio(radioName(system, place));
      r.setHyperLabel(mainwin::HyperLabel{r.name(), *name, *name});
    }
  }
  ANPASSEN();
}

std::vector<std::string> DLGKOORDSYS::knkLines(const std::string& description) const {
  std::vector<std::string> lines;
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02u", static_cast<unsigned>(_WTYP1));
  lines.emplace_back(buffer);
  std::snprintf(buffer, sizeof buffer, "%02u", static_cast<unsigned>(_WTYP2));
  lines.emplace_back(buffer);
  const Row empty{};
  const Row& r1 = (_WTYP1 >= 1 && _WTYP1 <= kMaxType1) ? _APARAMETER1[_WTYP1] : empty;
  const Row& r2 = (_WTYP2 >= 1 && _WTYP2 <= kMaxType2) ? _APARAMETER2[_WTYP2] : empty;
  lines.insert(lines.end(), r1.begin(), r1.end());
  lines.insert(lines.end(), r2.begin(), r2.end());
  lines.push_back(description);
  return lines;
}

void DLGKOORDSYS::PROKONFSICHERN(const std::string& description) {
  saveSettings(shell::kKNK, knkLines(description), description);
}

std::string DLGKOORDSYS::PROKONFLADEN() {
  std::string path;
  std::optional<std::vector<std::string>> lines = loadSettings(shell::kKNK, 19, &path);
  if (!lines) return _CKOMMENTAR;
  const auto typeOf = [](const std::string& t, int max) {
    const double v = platform::Val(t);
    return (v >= 1 && v <= max && v == std::floor(v)) ? static_cast<int>(v) : 0;
  };
  const int t1 = typeOf((*lines)[0], kMaxType1), t2 = typeOf((*lines)[1], kMaxType2);
  if (t1 == 0 || t2 == 0) {
    // No row holds such a type: the file is refused as a whole.
    showError(path + ": " + text(12));
    return _CKOMMENTAR;
  }
  _WTYP1 = static_cast<std::uint16_t>(t1);
  _WTYP2 = static_cast<std::uint16_t>(t2);
  for (int i = 0; i < 8; ++i) {
    _APARAMETER1[_WTYP1][static_cast<std::size_t>(i)] = (*lines)[static_cast<std::size_t>(2 + i)];
    _APARAMETER2[_WTYP2][static_cast<std::size_t>(i)] = (*lines)[static_cast<std::size_t>(10 + i)];
    edit(editName(1, i + 1)).setText((*lines)[static_cast<std::size_t>(2 + i)]);
    edit(editName(2, i + 1)).setText((*lines)[static_cast<std::size_t>(10 + i)]);
  }
  _CKOMMENTAR = (*lines)[18];
  ANPASSEN();
  SPEICHERN();
  return _CKOMMENTAR;
}

}  // namespace kv::params
