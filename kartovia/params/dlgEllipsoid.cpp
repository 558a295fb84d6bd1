#include "kartovia/params/dlgEllipsoid.h"

#include <algorithm>
#include <cstdio>

#include "kartovia/params/param_layouts.h"
#include "kartovia/util/numtext.h"
#include "platform/runtime/numbers.h"

namespace kv::params {

namespace {

constexpr int kInvalid = 2;
constexpr int kPredefinedSuffix = 3;
constexpr int kDefaultsQuestion = 6;
constexpr int kNoDescription = 7;
constexpr std::uint16_t kOwnAxes = 1000;

constexpr double kMinAxis = 6000000.0;
constexpr double kMaxAxis = 6700000.0;
constexpr double kMaxInverseFlattening = 2000.0;

std::string axisText(double v) { return fieldNumber(Value(v), 14); }
std::string flatteningText(double v) { return fieldNumber(Value(v), 10); }
std::string radioName(int entry) { return "RADIOBUTTON" + std::to_string(entry); }

bool axisInRange(double v) { return v >= kMinAxis && v <= kMaxAxis; }

}  // namespace

bool calcEllPar(double a, double& b, double& f, int mode) {
  if (mode == 1) {
    f = 0.0;
    if (!axisInRange(a) || !axisInRange(b) || a < b) return false;
    if (a - b == 0.0) return true;
    f = a / (a - b);
    return f >= 0.0 && f <= kMaxInverseFlattening;
  }
  if (mode == 2) {
    b = 0.0;
    if (!axisInRange(a) || f < 0.0 || f > kMaxInverseFlattening) return false;
    if (f == 0.0) {
      b = a;
      return true;
    }
    b = a - a / f;
    return axisInRange(b) && a > b;
  }
  return false;
}

const FrameTraits& dlgEllipsoidTraits() {
  static const FrameTraits traits{"DLGELLIPSOID", "ELLIPSOID", "MENUE1_3_8", "EllipsoidFenster", "a_userellipsoid",
                                  {110, 111, 122, 123, 132, 133}, 1, true, 127, false, 110,
                                  {136, 137, 138, 139, 140, 141, 142, 143}, {}};
  return traits;
}

struct DLGELLIPSOID::Side {
  bool source;
  int firstEntry;  // 1 or 11
  std::uint16_t& number;
  double& a;
  double& b;
  double& mainA;
  double& mainB;
  EditModel& editA;
  EditModel& editB;
  EditModel& editF;
};

DLGELLIPSOID::Side DLGELLIPSOID::side(bool source) {
  auto& w = main();
  if (source)
    return Side{true, 1, _WELLQ, _FHAGRQ, _FHAKLQ, w._NHAGRQ, w._NHAKLQ, edit("HAGRQ"), edit("HAKLQ"), edit("FLATTQ")};
  return Side{false, 11, _WELLZ, _FHAGRZ, _FHAKLZ, w._NHAGRZ, w._NHAKLZ, edit("HAGRZ"), edit("HAKLZ"), edit("FLATTZ")};
}

DLGELLIPSOID::DLGELLIPSOID(ParamsContext context)
    : ParamDialog(dlgEllipsoidTraits(), dlgEllipsoidLayout(), context) {}

void DLGELLIPSOID::initPreparation() {
  _WANZAHL = kPositions;
  _FHAGRQ = _FHAKLQ = _FHAGRZ = _FHAKLZ = 0.0;
}

void DLGELLIPSOID::initLastStep() {
  UEBERNEHMEN();
}

void DLGELLIPSOID::UEBERNEHMEN() {
  auto& w = main();
  _WELLQ = w._NELLQ;
  _WELLZ = w._NELLZ;
  edit("HAGRQ").setText(axisText(w._NHAGRQ));
  edit("HAKLQ").setText(axisText(w._NHAKLQ));
  edit("HAGRZ").setText(axisText(w._NHAGRZ));
  edit("HAKLZ").setText(axisText(w._NHAKLZ));
  for (bool source : {true, false}) {
    Side s = side(source);
    if (s.number == kOwnAxes) {
      s.a = s.mainA;
      s.b = s.mainB;
    }
  }
  _CKOMMENTAR = w._CEKOM.empty() ? text(kNoDescription) : w._CEKOM;
  ANPASSEN();
  _LGESPEICHERT = true;
}

void DLGELLIPSOID::ANPASSEN() {
  for (int p = 1; p <= _WANZAHL; ++p) {
    radio(radioName(p)).setChecked(kNumbers[static_cast<std::size_t>(p - 1)] == _WELLQ);
    radio(radioName(_WANZAHL + p)).setChecked(kNumbers[static_cast<std::size_t>(p - 1)] == _WELLZ);
  }
  adapt(side(true));
  adapt(side(false));
}

void DLGELLIPSOID::adapt(Side s) {
  if (s.number != kOwnAxes) {
    const std::optional<Axes> axes = s.source ? library().getellsource(s.number) : library().getelltarget(s.number);
    if (axes) {
      s.editA.setText(axisText(axes->a));
      s.editB.setText(axisText(axes->b));
    }
    s.editA.setEnabled(false);
    s.editB.setEnabled(false);
    s.editF.setEnabled(false);
  } else {
    s.editA.setEnabled(true);
    s.editB.setEnabled(true);
    s.editF.setEnabled(true);
    if (s.a <= 0.0) {
      s.editA.setText(axisText(s.mainA));
      s.a = s.mainA;
    } else {
      s.editA.setText(axisText(s.a));
    }
    if (s.b <= 0.0) {
      s.editB.setText(axisText(s.mainB));
      s.b = s.mainB;
    } else {
      s.editB.setText(axisText(s.b));
    }
  }
  double b = platform::Val(s.editB.text()), f = 0.0;
  if (CALCELLPAR(platform::Val(s.editA.text()), b, f, 1))
    s.editF.setText(flatteningText(f));
  else
    s.editF.setText("");
}

bool DLGELLIPSOID::CALCELLPAR(double a, double& b, double& f, int mode) {
  const bool ok = calcEllPar(a, b, f, mode);
  if (ok)
    hideError();
  else
    showError(text(kInvalid));
  return ok;
}

void DLGELLIPSOID::editLost(EditModel& e) {
  const std::string entry = entryText();
  for (bool source : {true, false}) {
    Side s = side(source);
    if (&e == &s.editA || &e == &s.editB) {
      const double x = platform::Val(NORMNUM(Value(e.text()), 14, true));
      e.setText(axisText(x));
      if (e.text() != entry) {
        (&e == &s.editA ? s.a : s.b) = x;
        double b = s.b, f = 0.0;
        if (CALCELLPAR(s.a, b, f, 1))
          s.editF.setText(flatteningText(f));
        else
          s.editF.setText("");
      }
    } else if (&e == &s.editF) {
      const double x = platform::Val(NORMNUM(Value(e.text()), 10, true));
      e.setText(flatteningText(x));
      if (e.text() != entry) {
        double b = 0.0, f = x;
        if (CALCELLPAR(s.a, b, f, 2)) {
          s.editB.setText(axisText(b));
          s.b = b;
        } else {
          s.editB.setText("");
          s.b = 0.0;
        }
      }
    } else {
      continue;
    }
    if (e.text() != entry) _LGESPEICHERT = false;
    return;
  }
}

void DLGELLIPSOID::BUTTONCLICK(std::string_view name) {
  for (int p = 1; p <= _WANZAHL; ++p)
    if (radio(radioName(p)).checked()) {
      _WELLQ = kNumbers[static_cast<std::size_t>(p - 1)];
      break;
    }
  for (int p = 1; p <= _WANZAHL; ++p)
    if (radio(radioName(_WANZAHL + p)).checked()) {
      _WELLZ = kNumbers[static_cast<std::size_t>(p - 1)];
      break;
    }
  if (name.find("RADIOBUTTON") != std::string_view::npos) {
    ANPASSEN();
    _LGESPEICHERT = false;
  }
}

void DLGELLIPSOID::SPEICHERN() {
  auto& w = main();
  bool accepted[2] = {false, false};
  for (bool source : {true, false}) {
    Side s = side(source);
    const double a = platform::Val(s.editA.text());
    double b = platform::Val(s.editB.text()), f = 0.0;
    if (!calcEllPar(a, b, f, 1)) continue;
    accepted[source ? 0 : 1] = true;
    (source ? w._NELLQ : w._NELLZ) = s.number;
    s.mainA = a;
    s.mainB = platform::Val(s.editB.text());
  }
  const int n = accepted[0] && accepted[1] ? 3 : accepted[0] ? 1 : accepted[1] ? 2 : 0;
  if (n != 0) w.BENUTZERELLIPSOID(n);
  w._CEKOM = _CKOMMENTAR;
  if (n == 3) {
    _LGESPEICHERT = true;
  } else {
    showError(text(kInvalid));
    _LGESPEICHERT = false;
  }
}

void DLGELLIPSOID::BUTSTANDARD() {
  if (!askYesNo(text(kDefaultsQuestion))) return;
  main().STANDARDELLIPSOID(3);
  UEBERNEHMEN();
}

bool DLGELLIPSOID::command(std::string_view name) {
  if (name == "BUTSTANDARD") {
    BUTSTANDARD();
    return true;
  }
  return ParamDialog::command(name);
}

void DLGELLIPSOID::spracheTail() {
  for (int entry = 1; entry <= 2 * _WANZAHL; ++entry) {
    const std::uint16_t number = kNumbers[static_cast<std::size_t>((entry - 1) % _WANZAHL)];
    const std::optional<std::string> name = library().getellname(number);
    if (!name) continue;
    RadioButtonModel& r = radio(radioName(entry));
    r.setHyperLabel(mainwin::HyperLabel{r.name(), *name, number == kOwnAxes ? *name : *name + " " + text(kPredefinedSuffix)});
  }
}

std::vector<std::string> DLGELLIPSOID::kneLines(const std::string& description) const {
  char q[8], z[8];
  std::snprintf(q, sizeof q, "%04u", static_cast<unsigned>(_WELLQ));
  std::snprintf(z, sizeof z, "%04u", static_cast<unsigned>(_WELLZ));
  return {q, z, edit("HAGRQ").text(), edit("HAKLQ").text(), edit("HAGRZ").text(), edit("HAKLZ").text(), description};
}

void DLGELLIPSOID::PROKONFSICHERN(const std::string& description) {
  saveSettings(shell::kKNE, kneLines(description), description);
}

std::string DLGELLIPSOID::PROKONFLADEN() {
  std::string path;
  std::optional<std::vector<std::string>> lines = loadSettings(shell::kKNE, 7, &path);
  if (!lines) return _CKOMMENTAR;
  const auto number = [](const std::string& t) {
    return static_cast<std::uint16_t>(std::clamp(platform::Val(t), 0.0, 65535.0));
  };
  const std::uint16_t source = number((*lines)[0]), target = number((*lines)[1]);
  const auto offered = [](std::uint16_t n) { return std::find(kNumbers.begin(), kNumbers.end(), n) != kNumbers.end(); };
  // An axis of its own that its field cannot show (it would show stars, and a file saved from
  // the fields would read back as no axis at all).
  const auto shown = [&](std::uint16_t n, std::size_t line) {
    return n != kOwnAxes || axisText(platform::Val((*lines)[line])).find('*') == std::string::npos;
  };
  if (!offered(source) || !offered(target) || !shown(source, 2) || !shown(source, 3) || !shown(target, 4) ||
      !shown(target, 5)) {
    // No button stands for such an ellipsoid: the library would answer another number's axes,
    // those of the user ellipsoids the file then overwrites. The file is refused as a whole.
    showError(path + ": " + text(12));
    return _CKOMMENTAR;
  }
  _WELLQ = source;
  _WELLZ = target;
  edit("HAGRQ").setText((*lines)[2]);
  edit("HAKLQ").setText((*lines)[3]);
  edit("HAGRZ").setText((*lines)[4]);
  edit("HAKLZ").setText((*lines)[5]);
  _CKOMMENTAR = (*lines)[6];
  if (_WELLQ == kOwnAxes) {
    _FHAGRQ = platform::Val(edit("HAGRQ").text());
    _FHAKLQ = platform::Val(edit("HAKLQ").text());
  }
  if (_WELLZ == kOwnAxes) {
    _FHAGRZ = platform::Val(edit("HAGRZ").text());
    _FHAKLZ = platform::Val(edit("HAKLZ").text());
  }
  ANPASSEN();
  SPEICHERN();
  return _CKOMMENTAR;
}

}  // namespace kv::params
