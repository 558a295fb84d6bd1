#include "kartovia/params/dlgAktPar.h"

#include "kartovia/params/param_layouts.h"

namespace kv::params {

namespace {
constexpr const char* kCrLf = "\r\n";
}

const FrameTraits& dlgAktParTraits() {
  static const FrameTraits traits{"DLGAKTPAR", "AKTPAR", "MENUE1_3_2", "AktuellParamFenster", "a_systempara",
                                  {100}, 2, false, 0, false, 101, {}, {}};
  return traits;
}

DLGAKTPAR::DLGAKTPAR(ParamsContext context) : ParamDialog(dlgAktParTraits(), dlgAktParLayout(), context) {}

void DLGAKTPAR::initLastStep() {
  AKTUALISIEREN();
}

void DLGAKTPAR::spracheTail() {
  _LNEUAUFBAU = true;
  AKTUALISIEREN();
}

std::string DLGAKTPAR::buildText(int qs, int zs, int qb, int zb) const {
  std::string t;
  if (const auto d = library().getcoordsys(qs))
    t += text(2) + kCrLf + *d + kCrLf;
  else
    t += text(6) + kCrLf;
  t += kCrLf;
  if (const auto d = library().getcoordsys(zs))
    t += text(3) + kCrLf + *d + kCrLf;
  else
    t += text(7) + kCrLf;
  t += kCrLf;
  if (const auto d = library().getellsys(qb, zb, qs, zs))
    t += *d + kCrLf;
  else
    t += text(8) + kCrLf;
  t += kCrLf;
  if (const auto d = library().getrefsys(qb, zb, qs, zs))
    t += text(4) + kCrLf + *d;
  else
    t += text(9);
  return t;
}

void DLGAKTPAR::AKTUALISIEREN() {
  auto& w = main();
  const auto qs = static_cast<std::uint16_t>(w.ODCCOMKOORDQ.value());
  const auto zs = static_cast<std::uint16_t>(w.ODCCOMKOORDZ.value());
  const auto qb = static_cast<std::uint16_t>(w.ODCCOMBEZQ.value());
  const auto zb = static_cast<std::uint16_t>(w.ODCCOMBEZZ.value());
  const auto isUser = [](std::uint16_t s) { return s == 1000 || s == 1100; };
  const bool user = isUser(qs) || isUser(zs);
  const bool changed = qs != _WKOORDSYSQ || zs != _WKOORDSYSZ || qb != _WBEZSYSQ || zb != _WBEZSYSZ;
  if (!changed && qb != 1000 && !user && !_LNEUAUFBAU) return;
  const std::string t = buildText(qs, zs, qb, zb);
  _WKOORDSYSQ = qs;
  _WKOORDSYSZ = zs;
  _WBEZSYSQ = qb;
  _WBEZSYSZ = zb;
  _LNEUAUFBAU = false;
  ++rebuilds_;
  edit("AKTPAR").setText(t);
}

void DLGAKTPAR::editGained(EditModel& e) {
  if (view()) view()->statusText(e.hyperLabel().description);
}

}  // namespace kv::params
