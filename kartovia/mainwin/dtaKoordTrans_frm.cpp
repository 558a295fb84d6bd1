#include "kartovia/mainwin/dtaKoordTrans_frm.h"

#include <algorithm>

#include "platform/ui/styles.h"

namespace kv::mainwin {

namespace ui = platform::ui;

namespace {

using ui::ControlKind;
using ui::ControlRow;

constexpr std::uint32_t kChild = ui::WS_CHILD | ui::WS_VISIBLE;

// The particulars of the rows, as style bits.
constexpr std::uint32_t kCoordinate = kChild | ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_UPPERCASE | ui::ES_AUTOHSCROLL;
constexpr std::uint32_t kCoordinateEx = ui::WS_EX_CLIENTEDGE | ui::WS_EX_RIGHT;
constexpr std::uint32_t kDecimals = kChild | ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_UPPERCASE;
constexpr std::uint32_t kNumber = kChild | ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_RIGHT | ui::ES_AUTOHSCROLL;
constexpr std::uint32_t kList = kChild | ui::CBS_DROPDOWNLIST | ui::WS_VSCROLL | ui::WS_TABSTOP;
constexpr std::uint32_t kBox = kChild | ui::BS_AUTOCHECKBOX | ui::WS_TABSTOP;
constexpr std::uint32_t kCircular = kChild | ui::BS_CENTER | ui::BS_VCENTER | ui::WS_TABSTOP;
constexpr std::uint32_t kButton = kChild | ui::WS_TABSTOP;
constexpr const char* kFormButton = "GFORMPUSHBUTTON";

ControlRow coordinate(int id, const char* name, ui::DialogUnitRect r, bool readOnly = false) {
  return {id, ControlKind::Edit, name, "", r, kCoordinate | (readOnly ? ui::ES_READONLY : 0u), kCoordinateEx, 1};
}
ControlRow decimals(int id, const char* name, ui::DialogUnitRect r) {
  return {id, ControlKind::Edit, name, "", r, kDecimals, ui::WS_EX_CLIENTEDGE, 2, {}, 1};
}
ControlRow number(int id, const char* name, ui::DialogUnitRect r) {
  return {id, ControlKind::Edit, name, "", r, kNumber, ui::WS_EX_CLIENTEDGE, 4};
}
ControlRow list(int id, const char* name, ui::DialogUnitRect r, std::uint32_t extra = 0) {
  return {id, ControlKind::ComboBox, name, "", r, kList | extra, 0, 4};
}
ControlRow box(int id, const char* name, const char* text, ui::DialogUnitRect r, int font, std::uint32_t extra = 0) {
  return {id, ControlKind::CheckBox, name, text, r, kBox | extra, 0, font};
}
ControlRow circular(int id, const char* name, const char* text, ui::DialogUnitRect r, int font = 3,
                    std::uint32_t extra = 0) {
  return {id, ControlKind::Custom, name, text, r, kCircular | extra, 0, font, {}, 0, kFormButton};
}
ControlRow unitButton(int id, const char* name, ui::DialogUnitRect r) {
  return {id, ControlKind::Custom, name, "i", r, kChild | ui::WS_TABSTOP, 0, 5, {}, 0, kFormButton};
}
ControlRow button(int id, const char* name, const char* text, ui::DialogUnitRect r, int font = 4) {
  return {id, ControlKind::PushButton, name, text, r, kButton, 0, font};
}
ControlRow text(int id, const char* name, const char* caption, ui::DialogUnitRect r, int font,
                std::uint32_t style = ui::SS_RIGHT, std::uint32_t exStyle = 0) {
  return {id, ControlKind::Label, name, caption, r, kChild | style, exStyle, font};
}

ui::FormLayout makeLayout() {
  ui::FormLayout l;
  l.name = "DTAKOORDTRANS_FRM";
  l.rect = {30, 27, 404, 324};
  l.dialogFont = ui::FontDef("MS Shell Dlg", 8);
  l.style = ui::WS_CHILD | ui::WS_BORDER;
  l.fonts = {
      ui::FontDef("Courier New", 14, true),  // F1
      ui::FontDef("Arial", 8, true),         // F2
      ui::FontDef("Arial", 10, true),        // F3
      ui::FontDef("Arial", 8, false),        // F4
      ui::FontDef("Courier New", 12, true),  // F5
      ui::FontDef("Courier New", 16, true),  // F6
      ui::FontDef("Arial", 12, true),        // F7
      ui::FontDef("Courier New", 8, true),   // F8
  };
  l.controls = {
      coordinate(100, "KOORDQX", {69, 17, 128, 17}),
      coordinate(101, "KOORDQY", {69, 36, 128, 18}),
      coordinate(102, "ELLHGTQ", {69, 56, 128, 17}),
      decimals(103, "NKSSOLLQ", {69, 76, 13, 12}),
      circular(104, "BUTNOTATHILQ", "?", {85, 76, 13, 12}),
      circular(105, "BUTSYSTEMHILQ", "?", {5, 88, 13, 12}),
      list(106, "COMKONTQ", {5, 100, 192, 160}),
      list(107, "COMLANDQ", {5, 115, 192, 146}, ui::CBS_AUTOHSCROLL),
      list(108, "COMKOORDQ", {5, 130, 192, 131}),
      list(109, "COMBEZQ", {5, 145, 192, 116}),
      list(110, "COMSTRQ", {5, 160, 192, 101}),
      box(111, "OHNESTRQ", "Ostwert ohne Meridianstreifennummer", {5, 174, 192, 10}, 2),
      box(112, "KONSTQUELL", "Summanden", {5, 196, 85, 10}, 2),
      number(113, "XKONSTQ", {21, 206, 69, 13}),
      number(114, "YKONSTQ", {21, 221, 69, 12}),
      box(115, "MULTIQUELL", "Multiplikatoren", {96, 196, 85, 10}, 2),
      number(116, "XMULTIQ", {112, 206, 69, 13}),
      number(117, "YMULTIQ", {112, 221, 69, 12}),
      circular(118, "BUTSUMUHILQ", "?", {184, 194, 13, 12}),
      unitButton(119, "BUTMULTIQ", {184, 206, 13, 27}),
      coordinate(120, "KOORDZX", {272, 17, 128, 17}, true),
      coordinate(121, "KOORDZY", {272, 36, 128, 18}, true),
      coordinate(122, "ELLHGTZ", {272, 56, 128, 17}, true),
      decimals(123, "NKSSOLLZ", {272, 76, 13, 12}),
      circular(124, "BUTNOTATHILZ", "?", {288, 76, 13, 12}),
      circular(125, "BUTSYSTEMHILZ", "?", {208, 88, 13, 12}),
      list(126, "COMKONTZ", {208, 100, 192, 160}, ui::CBS_AUTOHSCROLL),
      list(127, "COMLANDZ", {208, 115, 192, 145}),
      list(128, "COMKOORDZ", {208, 130, 192, 131}),
      list(129, "COMBEZZ", {208, 145, 192, 116}),
      list(130, "COMSTRZ", {208, 160, 192, 101}),
      box(131, "OHNESTRZ", "Ostwert ohne Meridianstreifennummer", {208, 174, 192, 10}, 2),
      box(132, "KONSTZIEL", "Summanden", {208, 196, 85, 10}, 2),
      number(133, "XKONSTZ", {224, 206, 69, 13}),
      number(134, "YKONSTZ", {224, 221, 69, 12}),
      box(135, "MULTIZIEL", "Multiplikatoren", {298, 196, 86, 10}, 2),
      number(136, "XMULTIZ", {314, 206, 70, 13}),
      number(137, "YMULTIZ", {314, 221, 70, 12}),
      circular(138, "BUTSUMUHILZ", "?", {386, 194, 14, 12}),
      unitButton(139, "BUTMULTIZ", {386, 206, 14, 27}),
      {140, ControlKind::RadioButton, "RADIO2D", "2D", {2, 238, 22, 9}, kChild | ui::BS_AUTORADIOBUTTON | ui::WS_GROUP,
       0, 2},
      {141, ControlKind::RadioButton, "RADIO3D", "3D", {26, 238, 22, 9}, kChild | ui::BS_AUTORADIOBUTTON, 0, 2},
      circular(142, "BUT2D3DHIL", "?", {50, 236, 14, 12}),
      box(143, "AUTOBEZSYSTEM", "Bezugssystem automatisch", {85, 238, 157, 10}, 4, ui::BS_MULTILINE),
      box(144, "BEREICHSGRENZEN", "Bereichsgrenzen berücksichtigen", {245, 238, 157, 10}, 4, ui::BS_MULTILINE),
      button(145, "BUTDATEIPARAMETER", "Mit Dateien arbeiten", {2, 251, 96, 14}, 2),
      button(146, "BUTNTV2", "NTv2-Datei auswählen", {104, 251, 96, 14}),
      button(147, "BUTBERECHNEN", "Zielkoordinaten berechnen", {205, 251, 197, 14}, 3),
      button(148, "BUTUSERKOORDSYSTEM", "Benutzer-KoordSystem", {2, 268, 96, 15}),
      button(149, "BUTUSERBEZUGSSYSTEM", "Benutzer-Bezugssystem", {104, 268, 96, 15}),
      button(150, "BUTUSERELLIPSOID", "Benutzer-Ellipsoid", {205, 268, 96, 15}),
      button(151, "BUTAKTUELLEPARAMETER", "Systemparameter ansehen", {306, 268, 96, 15}),
      button(152, "BUTEDITPROTODATEI", "Protokolldatei ansehen", {2, 285, 96, 15}),
      button(153, "BUTGPS", "GPS-Daten empfangen", {104, 285, 96, 15}),
      button(154, "BUTGOOGLEMAPS", "GoogleMaps", {205, 285, 88, 15}),
      circular(155, "BUTGOOGLEINFO", "i", {296, 285, 16, 15}, 5),
      button(156, "BUTGOOGLEEARTH", "GoogleEarth", {314, 285, 88, 15}),
      button(157, "BUTSTANDARD", "Grundeinstellung", {2, 307, 83, 15}),
      button(158, "BUTKONFIGURATION", "Einstellung sichern / laden", {90, 307, 110, 15}),
      circular(159, "BUTINFO", "i", {218, 305, 19, 17}, 6),
      circular(160, "BUTFRAKTAL", "", {242, 305, 19, 17}, 7, ui::BS_BITMAP),
      button(161, "BUTTRANSHILFE", "Hilfe", {280, 307, 37, 15}),
      button(162, "BUTBEENDEN", "Programm beenden", {322, 307, 80, 15}),
      text(163, "TEXT1", "Länge", {5, 22, 61, 11}, 3),
      text(164, "TEXT2", "Breite", {5, 39, 61, 11}, 3),
      text(165, "TEXT7", "Ellips. Höhe", {5, 59, 61, 11}, 3),
      text(166, "TEXT3", "Länge", {208, 22, 61, 11}, 3),
      text(167, "TEXT4", "Breite", {208, 39, 61, 11}, 3),
      text(168, "TEXT13", "Ellips. Höhe", {208, 59, 61, 11}, 3),
      text(169, "TEXT5", "vgggmmss.n", {104, 73, 93, 25}, 8, ui::SS_LEFT, ui::WS_EX_RIGHT),
      text(170, "TEXT6", "vgggmmss.n", {306, 73, 94, 25}, 8, ui::SS_LEFT, ui::WS_EX_RIGHT),
      text(171, "TEXT8", "Dez.-St.", {8, 78, 58, 10}, 2),
      text(172, "TEXT9", "Dez.-St.", {208, 78, 61, 10}, 2),
      text(173, "TEXT10", "Ellipsoidübergang", {5, 184, 192, 9}, 4, ui::SS_LEFT),
      text(174, "TEXT11", "E ± ", {5, 209, 16, 10}, 2, ui::SS_LEFT),
      text(175, "TEXT12", "E ± ", {208, 209, 16, 10}, 2, ui::SS_LEFT),
      text(176, "TEXT14", "N ± ", {5, 224, 16, 9}, 2, ui::SS_LEFT),
      text(177, "TEXT15", "E x ", {96, 209, 16, 10}, 2, ui::SS_LEFT),
      text(178, "TEXT16", "N x ", {96, 224, 16, 9}, 2, ui::SS_LEFT),
      text(179, "TEXT17", "N ± ", {208, 224, 16, 9}, 2, ui::SS_LEFT),
      text(180, "TEXT18", "E x ", {298, 209, 16, 11}, 2, ui::SS_LEFT),
      text(181, "TEXT19", "N x ", {298, 224, 16, 9}, 2, ui::SS_LEFT),
      text(182, "TEXTGRUPPE1", "Quellkoordinaten (E/N/H)", {2, 2, 198, 10}, 3, ui::SS_LEFTNOWORDWRAP),
      text(183, "TEXTGRUPPE2", "Zielkoordinaten (E/N/H)", {205, 2, 197, 10}, 3, ui::SS_LEFTNOWORDWRAP),
      {184, ControlKind::GroupBox, "GRUPPE1", "", {2, 7, 198, 229}, kChild | ui::BS_GROUPBOX | ui::WS_GROUP, 0, 3},
      {185, ControlKind::GroupBox, "GRUPPE2", "", {205, 7, 197, 229}, kChild | ui::BS_GROUPBOX | ui::WS_GROUP, 0, 3},
      circular(186, "BUTKOPEINFHILQ", "?", {98, 76, 14, 12}),
      circular(187, "BUTKOPEINFHILZ", "?", {301, 76, 13, 12}),
  };
  return l;
}

}  // namespace

const ui::FormLayout& dtaKoordTransLayout() {
  static const ui::FormLayout layout = makeLayout();
  return layout;
}

const ui::ControlRow& DTAKOORDTRANS_FRM::row(int id) {
  const auto& rows = dtaKoordTransLayout().controls;
  const auto found = std::find_if(rows.begin(), rows.end(), [id](const ControlRow& r) { return r.id == id; });
  return found != rows.end() ? *found : rows.front();
}

DTAKOORDTRANS_FRM::DTAKOORDTRANS_FRM() {
  controls_ = {
      &ODCKOORDQX, &ODCKOORDQY, &ODCELLHGTQ, &ODCNKSSOLLQ, &OCCBUTNOTATHILQ, &OCCBUTSYSTEMHILQ,
      &ODCCOMKONTQ, &ODCCOMLANDQ, &ODCCOMKOORDQ, &ODCCOMBEZQ, &ODCCOMSTRQ, &ODCOHNESTRQ,
      &ODCKONSTQUELL, &ODCXKONSTQ, &ODCYKONSTQ, &ODCMULTIQUELL, &ODCXMULTIQ, &ODCYMULTIQ,
      &OCCBUTSUMUHILQ, &OCCBUTMULTIQ, &ODCKOORDZX, &ODCKOORDZY, &ODCELLHGTZ, &ODCNKSSOLLZ,
      &OCCBUTNOTATHILZ, &OCCBUTSYSTEMHILZ, &ODCCOMKONTZ, &ODCCOMLANDZ, &ODCCOMKOORDZ, &ODCCOMBEZZ,
      &ODCCOMSTRZ, &ODCOHNESTRZ, &ODCKONSTZIEL, &ODCXKONSTZ, &ODCYKONSTZ, &ODCMULTIZIEL,
      &ODCXMULTIZ, &ODCYMULTIZ, &OCCBUTSUMUHILZ, &OCCBUTMULTIZ, &OCCRADIO2D, &OCCRADIO3D,
      &OCCBUT2D3DHIL, &ODCAUTOBEZSYSTEM, &ODCBEREICHSGRENZEN, &OCCBUTDATEIPARAMETER, &OCCBUTNTV2,
      &OCCBUTBERECHNEN, &OCCBUTUSERKOORDSYSTEM, &OCCBUTUSERBEZUGSSYSTEM, &OCCBUTUSERELLIPSOID,
      &OCCBUTAKTUELLEPARAMETER, &OCCBUTEDITPROTODATEI, &OCCBUTGPS, &OCCBUTGOOGLEMAPS, &OCCBUTGOOGLEINFO,
      &OCCBUTGOOGLEEARTH, &OCCBUTSTANDARD, &OCCBUTKONFIGURATION, &OCCBUTINFO, &OCCBUTFRAKTAL,
      &OCCBUTTRANSHILFE, &OCCBUTBEENDEN, &ODCTEXT1, &ODCTEXT2, &ODCTEXT7, &ODCTEXT3, &ODCTEXT4,
      &ODCTEXT13, &ODCTEXT5, &ODCTEXT6, &ODCTEXT8, &ODCTEXT9, &ODCTEXT10, &ODCTEXT11, &ODCTEXT12,
      &ODCTEXT14, &ODCTEXT15, &ODCTEXT16, &ODCTEXT17, &ODCTEXT18, &ODCTEXT19, &ODCTEXTGRUPPE1,
      &ODCTEXTGRUPPE2, &ODCGRUPPE1, &ODCGRUPPE2, &OCCBUTKOPEINFHILQ, &OCCBUTKOPEINFHILZ,
  };
  for (ControlModel* c : controls_) c->setOwner(this);
}

ControlModel* DTAKOORDTRANS_FRM::byId(int id) const {
  const auto found = std::find_if(controls_.begin(), controls_.end(), [id](ControlModel* c) { return c->id() == id; });
  return found != controls_.end() ? *found : nullptr;
}

ControlModel* DTAKOORDTRANS_FRM::byName(std::string_view name) const {
  const auto found =
      std::find_if(controls_.begin(), controls_.end(), [name](ControlModel* c) { return c->name() == name; });
  return found != controls_.end() ? *found : nullptr;
}

const std::vector<std::string>& DTAKOORDTRANS_FRM::fieldNames() {
  static const std::vector<std::string> names = {
      "KOORDQX",    "KOORDQY",   "ELLHGTQ",   "NKSSOLLQ", "COMKONTQ",  "COMLANDQ",  "COMKOORDQ",
      "COMBEZQ",    "COMSTRQ",   "OHNESTRQ",  "KONSTQUELL", "XKONSTQ", "YKONSTQ",   "MULTIQUELL",
      "XMULTIQ",    "YMULTIQ",   "KOORDZX",   "KOORDZY",  "ELLHGTZ",   "NKSSOLLZ",  "COMKONTZ",
      "COMLANDZ",   "COMKOORDZ", "COMBEZZ",   "COMSTRZ",  "OHNESTRZ",  "KONSTZIEL", "XKONSTZ",
      "YKONSTZ",    "MULTIZIEL", "XMULTIZ",   "YMULTIZ",  "AUTOBEZSYSTEM", "BEREICHSGRENZEN",
  };
  return names;
}

namespace {
bool isField(std::string_view name) {
  const auto& names = DTAKOORDTRANS_FRM::fieldNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}
}  // namespace

Value DTAKOORDTRANS_FRM::FIELDGET(std::string_view field) const {
  if (!isField(field)) return {};
  ControlModel* c = byName(field);
  if (auto* e = dynamic_cast<EditModel*>(c)) return Value(e->text());
  if (auto* l = dynamic_cast<ListModel*>(c)) return Value(l->value());
  if (auto* b = dynamic_cast<CheckBoxModel*>(c)) return Value(b->checked());
  return {};
}

Value DTAKOORDTRANS_FRM::FIELDPUT(std::string_view field, const Value& value) {
  if (!isField(field)) return value;
  ControlModel* c = byName(field);
  if (auto* e = dynamic_cast<EditModel*>(c)) {
    if (auto t = asText(value)) e->setText(*t);
  } else if (auto* l = dynamic_cast<ListModel*>(c)) {
    if (auto n = asInt(value)) l->setValue(*n);
  } else if (auto* b = dynamic_cast<CheckBoxModel*>(c)) {
    if (auto v = asLogical(value)) b->setChecked(*v);
  }
  return value;
}

}  // namespace kv::mainwin
