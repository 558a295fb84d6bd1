#include "kartovia/params/param_layouts.h"

#include <string>
#include <vector>

#include "platform/ui/styles.h"

namespace kv::params {

namespace ui = platform::ui;
using K = ui::ControlKind;

namespace {

constexpr std::uint32_t kChild = ui::WS_VISIBLE | ui::WS_CHILD;
constexpr std::uint32_t kButton = kChild | ui::WS_TABSTOP;
constexpr std::uint32_t kEdit = kChild | ui::WS_TABSTOP | ui::WS_BORDER | ui::ES_AUTOHSCROLL;
constexpr std::uint32_t kRadio = kChild | ui::BS_AUTORADIOBUTTON;
constexpr std::uint32_t kLabel = kChild | ui::SS_LEFT | ui::SS_NOPREFIX;
constexpr std::uint32_t kFrame = kChild | ui::BS_GROUPBOX;
constexpr int kBold = 1;
constexpr int kPlain = 2;

ui::FormLayout frame(const char* name, int width, int height, const char* font) {
  ui::FormLayout l;
  l.name = name;
  l.rect = {10, 19, width, height};
  l.dialogFont = ui::FontDef(font, 8);
  l.style = ui::WS_POPUP | ui::WS_SYSMENU;
  l.fonts = {ui::FontDef("Arial", 8, true), ui::FontDef("Arial", 8)};
  return l;
}

}  // namespace

const ui::FormLayout& dlgKoordSysLayout() {
  static const ui::FormLayout layout = [] {
    ui::FormLayout l = frame("DLGKOORDSYS_FRM", 434, 310, "MS Shell Dlg");
    const int radioY[16] = {12, 22, 32, 41, 51, 61, 71, 81, 91, 100, 110, 120, 130, 140, 150, 160};
    const int editY[8] = {187, 199, 211, 224, 236, 248, 260, 273};
    const int labelY[8] = {189, 201, 214, 226, 238, 251, 263, 275};
    for (int side = 0; side < 2; ++side) {
      const int x = side == 0 ? 5 : 221;
      const int radioBase = side == 0 ? 100 : 124;
      for (int i = 0; i < 16; ++i) {
        const int id = radioBase + i;
        int h = (id == 102 || id == 108 || id == 115) ? 9 : 10;
        int y = radioY[i];
        if (id == 131) y = 80, h = 11;
        l.controls.emplace_back(id, K::RadioButton, "RADIO" + std::to_string((side + 1) * 100 + i + 1),
                                "Koordinatensystem", ui::DialogUnitRect{x, y, 208, h},
                                kRadio | (i == 0 ? ui::WS_GROUP | ui::WS_TABSTOP : 0u), 0, kBold);
      }
      const int editBase = side == 0 ? 116 : 140;
      for (int i = 0; i < 8; ++i) {
        const int id = editBase + i;
        int ex = x, w = 51, h = 11;
        if (id == 123) ex = 6, w = 50;
        if (id == 140 || id == 144) ex = 222;
        if (id == 144) w = 50;
        if (id == 122 || id == 146) h = 12;
        l.controls.emplace_back(id, K::Edit, "PAR" + std::to_string((side + 1) * 10 + i + 1), "",
                                ui::DialogUnitRect{ex, editY[i], w, h}, kEdit, 0, kPlain);
      }
      const int labelBase = side == 0 ? 153 : 161;
      for (int i = 0; i < 8; ++i) {
        const int id = labelBase + i;
        const int h = (id == 158 || id == 160 || id == 166 || id == 168) ? 9 : 10;
        l.controls.emplace_back(id, K::Label, std::string(side == 0 ? "TEXTQ" : "TEXTZ") + std::to_string(i + 1),
                                "Parameterbezeichnung", ui::DialogUnitRect{x + 54, labelY[i], 155, h}, kLabel, 0,
                                kBold);
      }
    }
    l.controls.emplace_back(148, K::PushButton, "BUTUSERELLIPSOID", "Benutzer-Ellipsoid", ui::DialogUnitRect{2, 292, 75, 15},
                            kButton, 0, kPlain);
    l.controls.emplace_back(149, K::PushButton, "BUTKONFIGURATION", "Einstellung sichern / laden",
                            ui::DialogUnitRect{163, 292, 96, 15}, kButton, 0, kPlain);
    l.controls.emplace_back(150, K::PushButton, "BUTSTANDARD", "Grundeinstellung", ui::DialogUnitRect{83, 292, 75, 15},
                            kButton, 0, kPlain);
    l.controls.emplace_back(151, K::PushButton, "BUTHILFE", "Hilfe", ui::DialogUnitRect{331, 292, 27, 15}, kButton, 0,
                            kPlain);
    l.controls.emplace_back(152, K::PushButton, "BUTBEENDEN", "Fenster schließen", ui::DialogUnitRect{362, 292, 70, 15},
                            kButton, 0, kPlain);
    l.controls.emplace_back(169, K::Label, "TEXTGRUPPE1", "Typ des 1. benutzerdefinierten Koordinatensystems",
                            ui::DialogUnitRect{2, 2, 214, 10}, kLabel, 0, kBold);
    l.controls.emplace_back(170, K::Label, "TEXTGRUPPE2", "Typ des 2. benutzerdefinierten Koordinatensystems",
                            ui::DialogUnitRect{218, 2, 214, 10}, kLabel, 0, kBold);
    l.controls.emplace_back(171, K::Label, "TEXTGRUPPE3", "Parameter des 1. benutzerdef. Koordinatensystems",
                            ui::DialogUnitRect{2, 174, 214, 10}, kLabel, 0, kBold);
    l.controls.emplace_back(172, K::Label, "TEXTGRUPPE4", "Parameter des 2. benutzerdef. Koordinatensystems",
                            ui::DialogUnitRect{218, 174, 214, 10}, kLabel, 0, kBold);
    l.controls.emplace_back(173, K::GroupBox, "GRUPPE1", "", ui::DialogUnitRect{2, 7, 214, 165}, kFrame, 0, kBold);
    l.controls.emplace_back(174, K::GroupBox, "GRUPPE2", "", ui::DialogUnitRect{218, 7, 214, 165}, kFrame, 0, kBold);
    l.controls.emplace_back(175, K::GroupBox, "GRUPPE3", "", ui::DialogUnitRect{2, 179, 214, 109}, kFrame, 0, kBold);
    l.controls.emplace_back(176, K::GroupBox, "GRUPPE4", "", ui::DialogUnitRect{218, 179, 214, 109}, kFrame, 0, kBold);
    return l;
  }();
  return layout;
}

const ui::FormLayout& dlgEllipsoidLayout() {
  static const ui::FormLayout layout = [] {
    ui::FormLayout l = frame("DLGELLIPSOID_FRM", 332, 190, "MS Shell Dlg");
    const int radioY[10] = {12, 22, 32, 41, 51, 61, 71, 81, 91, 100};
    constexpr std::uint32_t edit = kEdit | ui::ES_RIGHT;
    for (int side = 0; side < 2; ++side) {
      const int x = side == 0 ? 8 : 173;
      const int base = side == 0 ? 100 : 112;
      for (int i = 0; i < 10; ++i)
        l.controls.emplace_back(base + i, K::RadioButton, "RADIOBUTTON" + std::to_string(side * 10 + i + 1), "Ellipsoid",
                                ui::DialogUnitRect{x, radioY[i], 152, i == 9 ? 12 : 11},
                                kRadio | (i == 0 ? ui::WS_GROUP | ui::WS_TABSTOP : 0u), 0, kBold);
    }
    l.controls.emplace_back(110, K::Edit, "HAGRQ", "", ui::DialogUnitRect{8, 130, 64, 11}, edit, 0, kPlain);
    l.controls.emplace_back(111, K::Edit, "HAKLQ", "", ui::DialogUnitRect{8, 142, 64, 11}, edit, 0, kPlain);
    l.controls.emplace_back(122, K::Edit, "HAGRZ", "", ui::DialogUnitRect{173, 130, 64, 11}, edit, 0, kPlain);
    l.controls.emplace_back(123, K::Edit, "HAKLZ", "", ui::DialogUnitRect{173, 142, 64, 11}, edit, 0, kPlain);
    l.controls.emplace_back(124, K::PushButton, "BUTKONFIGURATION", "Einstellung sichern / laden",
                            ui::DialogUnitRect{82, 174, 96, 15}, kButton, 0, kPlain);
    l.controls.emplace_back(125, K::PushButton, "BUTSTANDARD", "Grundeinstellung", ui::DialogUnitRect{2, 174, 75, 15},
                            kButton, 0, kPlain);
    l.controls.emplace_back(126, K::PushButton, "BUTHILFE", "Hilfe", ui::DialogUnitRect{221, 174, 32, 15}, kButton, 0,
                            kPlain);
    l.controls.emplace_back(127, K::PushButton, "BUTBEENDEN", "Fenster schliessen", ui::DialogUnitRect{258, 174, 72, 15},
                            kButton, 0, kPlain);
    l.controls.emplace_back(128, K::Label, "TEXT1", "Große Halbachse [m]", ui::DialogUnitRect{77, 132, 85, 10}, kLabel, 0,
                            kBold);
    l.controls.emplace_back(129, K::Label, "TEXT2", "Kleine Halbachse [m]", ui::DialogUnitRect{77, 145, 85, 10}, kLabel,
                            0, kBold);
    l.controls.emplace_back(130, K::Label, "TEXT3", "Große Halbachse [m]", ui::DialogUnitRect{242, 132, 86, 10}, kLabel,
                            0, kBold);
    l.controls.emplace_back(131, K::Label, "TEXT4", "Kleine Halbachse [m]", ui::DialogUnitRect{242, 145, 86, 10}, kLabel,
                            0, kBold);
    l.controls.emplace_back(132, K::Edit, "FLATTQ", "", ui::DialogUnitRect{8, 155, 64, 11}, edit, 0, kPlain);
    l.controls.emplace_back(133, K::Edit, "FLATTZ", "", ui::DialogUnitRect{173, 155, 64, 11}, edit, 0, kPlain);
    l.controls.emplace_back(134, K::Label, "TEXT5", "Abplattung [1/f]", ui::DialogUnitRect{77, 157, 85, 10}, kLabel, 0,
                            kBold);
    l.controls.emplace_back(135, K::Label, "TEXT6", "Abplattung [1/f]", ui::DialogUnitRect{242, 157, 86, 10}, kLabel, 0,
                            kBold);
    l.controls.emplace_back(136, K::Label, "TEXTGRUPPE3", "Auswahl des Quellellipsoids", ui::DialogUnitRect{2, 2, 163, 9},
                            kLabel, 0, kBold);
    l.controls.emplace_back(137, K::Label, "TEXTGRUPPE4", "Auswahl des Zielellipsoids", ui::DialogUnitRect{168, 2, 162, 9},
                            kLabel, 0, kBold);
    l.controls.emplace_back(138, K::Label, "TEXTGRUPPE1", "Parameter des Quellellipsoids",
                            ui::DialogUnitRect{2, 118, 163, 8}, kLabel, 0, kBold);
    l.controls.emplace_back(139, K::Label, "TEXTGRUPPE2", "Parameter des Zielellipsoids",
                            ui::DialogUnitRect{168, 118, 162, 8}, kLabel, 0, kBold);
    l.controls.emplace_back(140, K::GroupBox, "GRUPPE1", "", ui::DialogUnitRect{2, 123, 163, 46}, kFrame, 0, kBold);
    l.controls.emplace_back(141, K::GroupBox, "GRUPPE2", "", ui::DialogUnitRect{168, 123, 162, 46}, kFrame, 0, kBold);
    l.controls.emplace_back(142, K::GroupBox, "GRUPPE3", "", ui::DialogUnitRect{2, 7, 163, 108}, kFrame, 0, kBold);
    l.controls.emplace_back(143, K::GroupBox, "GRUPPE4", "", ui::DialogUnitRect{168, 7, 162, 108}, kFrame, 0, kBold);
    return l;
  }();
  return layout;
}

const ui::FormLayout& dlgBezugSysLayout() {
  static const ui::FormLayout layout = [] {
    ui::FormLayout l = frame("DLGBEZUGSYS_FRM", 402, 184, "MS Shell Dlg");
    auto radio = [&](int id, const char* name, const char* text, ui::DialogUnitRect r, bool group) {
      l.controls.emplace_back(id, K::RadioButton, name, text, r, kRadio | (group ? ui::WS_GROUP | ui::WS_TABSTOP : 0u),
                              0, kBold);
    };
    radio(100, "HELMERTFRAME", "Helmert 7-Parameter (Standard)", {8, 14, 144, 11}, true);
    radio(101, "HELMERTVECTOR", "Helmert 7-Parameter (Bursa-Wolf)", {8, 36, 144, 12}, false);
    radio(102, "HELMERTISO19111", "Helmert 7-Parameter (ISO 19111)", {8, 59, 144, 11}, false);
    radio(103, "MOLODENSKI", "Molodenski 3-Parameter", {8, 78, 144, 11}, false);
    radio(104, "UEBERGANG1", "Ein Bezugssystemwechsel", {8, 115, 144, 11}, true);
    radio(105, "UEBERGANG2", "Zwei Bezugssystemwechsel", {8, 137, 144, 11}, false);
    const char* names[7] = {"VX", "VY", "VZ", "DRX", "DRY", "DRZ", "MAS"};
    const char* labels[7] = {"X-Vektor", "Y-Vektor", "Z-Vektor", "X-Winkel", "Y-Winkel", "Z-Winkel", "Korrektur"};
    const int editY[7] = {27, 41, 56, 86, 100, 115, 145};
    const int labelY[7] = {29, 44, 59, 88, 103, 118, 147};
    for (int set = 0; set < 2; ++set) {
      for (int i = 0; i < 7; ++i) {
        const int id = 106 + set * 7 + i;
        l.controls.emplace_back(id, K::Edit, std::string(names[i]) + std::to_string(set + 1), "",
                                ui::DialogUnitRect{set == 0 ? 165 : 288, editY[i], 64, i == 4 ? 12 : 11}, kEdit, 0,
                                kPlain);
        const int labelId = (set == 0 ? 125 : 134) + i;
        l.controls.emplace_back(labelId, K::Label, "TEXT" + std::to_string((set == 0 ? 5 : 15) + i), labels[i],
                                ui::DialogUnitRect{set == 0 ? 234 : 357, labelY[i], set == 0 ? 38 : 37, i == 2 ? 9 : 10},
                                kLabel, 0, kBold);
      }
    }
    auto button = [&](int id, const char* name, const char* text, ui::DialogUnitRect r) {
      l.controls.emplace_back(id, K::PushButton, name, text, r, kButton, 0, kPlain);
    };
    button(120, "BUTUSERELLIPSOID", "Benutzer-Ellipsoid", {2, 167, 78, 15});
    button(121, "BUTKONFIGURATION", "Einstellung sichern / laden", {165, 167, 96, 15});
    button(122, "BUTSTANDARD", "Grundeinstellung", {85, 167, 75, 15});
    button(123, "BUTHILFE", "Hilfe", {301, 167, 27, 15});
    button(124, "BUTBEENDEN", "Fenster schliessen", {333, 167, 67, 15});
    auto label = [&](int id, const char* name, const char* text, ui::DialogUnitRect r) {
      l.controls.emplace_back(id, K::Label, name, text, r, kLabel, 0, kBold);
    };
    label(132, "TEXT12", "Coordinate Frame Rotation", {20, 25, 132, 11});
    label(133, "TEXT13", "Position Vector Transformation", {20, 48, 132, 11});
    label(152, "TEXT24", "Europäischer Standard ISO 19111", {21, 68, 131, 12});
    label(141, "TEXT22", "Quelle --> Ziel", {21, 125, 131, 11});
    label(142, "TEXT23", "Quelle --> Gemeinsam --> Ziel", {21, 147, 131, 11});
    label(153, "TEXTGRUPPE6", "Transformationsmethode", {2, 2, 152, 9});
    label(155, "TEXTGRUPPE10", "Bezugssystemwechsel", {2, 105, 152, 9});
    label(154, "TEXTGRUPPE1", "Erster Bezugssystemwechsel", {157, 2, 120, 9});
    label(156, "TEXTGRUPPE2", "Zweiter Bezugssystemwechsel", {280, 2, 120, 9});
    label(157, "TEXTGRUPPE3", "Drei Verschiebungen [m]", {160, 14, 114, 9});
    label(159, "TEXTGRUPPE7", "Drei Verschiebungen [m]", {282, 14, 115, 9});
    label(160, "TEXTGRUPPE4", "Drei Drehungen [sec]", {160, 73, 114, 9});
    label(161, "TEXTGRUPPE8", "Drei Drehungen [sec]", {282, 73, 115, 9});
    label(162, "TEXTGRUPPE5", "Maßstabskorrektur [ppm]", {160, 132, 114, 9});
    label(163, "TEXTGRUPPE9", "Maßstabskorrektur [ppm]", {282, 132, 115, 9});
    auto box = [&](int id, const char* name, ui::DialogUnitRect r) {
      l.controls.emplace_back(id, K::GroupBox, name, "", r, kFrame, 0, kBold);
    };
    box(147, "GRUPPE6", {2, 7, 152, 86});
    box(151, "GRUPPE10", {2, 110, 152, 52});
    box(143, "GRUPPE1", {157, 7, 120, 155});
    box(144, "GRUPPE2", {280, 7, 120, 155});
    box(158, "GRUPPE3", {160, 19, 114, 52});
    box(148, "GRUPPE7", {282, 19, 115, 52});
    box(145, "GRUPPE4", {160, 78, 114, 52});
    box(150, "GRUPPE8", {282, 78, 115, 52});
    box(146, "GRUPPE5", {160, 137, 114, 23});
    box(149, "GRUPPE9", {282, 137, 115, 23});
    return l;
  }();
  return layout;
}

const ui::FormLayout& dlgAktParLayout() {
  static const ui::FormLayout layout = [] {
    ui::FormLayout l = frame("DLGAKTPAR_FRM", 221, 292, "MS Sans Serif");
    l.controls.emplace_back(100, K::Edit, "AKTPAR", "", ui::DialogUnitRect{0, 0, 220, 275},
                            kButton | ui::WS_BORDER | ui::WS_VSCROLL | ui::ES_MULTILINE | ui::ES_READONLY, 0, kBold);
    l.controls.emplace_back(101, K::PushButton, "BUTHILFE", "Help", ui::DialogUnitRect{109, 277, 44, 15}, kButton, 0,
                            kPlain, "Hilfetext zu den Koordinatensystem- und Bezugssystemparametern darstellen");
    l.controls.emplace_back(102, K::PushButton, "BUTBEENDEN", "Close Window", ui::DialogUnitRect{156, 277, 64, 15},
                            kButton, 0, kPlain, "Fenster schließen");
    return l;
  }();
  return layout;
}

const ui::FormLayout& dlgNtv2Layout() {
  static const ui::FormLayout layout = [] {
    ui::FormLayout l = frame("DLGNTV2_FRM", 248, 306, "MS Sans Serif");
    l.controls.emplace_back(100, K::PushButton, "BUTDATEIWAEHL", "Datei wählen", ui::DialogUnitRect{181, 32, 64, 12},
                            kButton, 0, kBold);
    l.controls.emplace_back(101, K::Edit, "SLEDATEINAME", "", ui::DialogUnitRect{2, 17, 243, 12},
                            kEdit | ui::ES_READONLY, 0, kBold);
    l.controls.emplace_back(102, K::PushButton, "BUTURHEBERHINWEIS", "", ui::DialogUnitRect{2, 283, 24, 22},
                            kButton | ui::BS_ICON, 0, kBold);
    l.controls.emplace_back(103, K::PushButton, "BUTHILFE", "Hilfe", ui::DialogUnitRect{146, 290, 30, 15}, kButton, 0,
                            kPlain);
    l.controls.emplace_back(104, K::PushButton, "BUTBEENDEN", "Fenster schließen", ui::DialogUnitRect{181, 290, 64, 15},
                            kButton, 0, kPlain);
    l.controls.emplace_back(105, K::Label, "TEXTDATEIHINWEIS", "NTv2-Datei für den gitterbasierten Bezugssystemwechsel",
                            ui::DialogUnitRect{2, 4, 278, 10}, kLabel, 0, kBold);
    l.controls.emplace_back(106, K::Edit, "MLEDATEIPARA", "", ui::DialogUnitRect{0, 46, 247, 234},
                            kButton | ui::WS_BORDER | ui::WS_VSCROLL | ui::ES_MULTILINE | ui::ES_READONLY, 0, kBold);
    l.controls.emplace_back(107, K::Label, "TEXTDATEIPARA", "Parameter der NTv2-Datei", ui::DialogUnitRect{2, 34, 174, 10},
                            kLabel, 0, kBold);
    l.controls.emplace_back(108, K::PushButton, "BUTDOWNLOAD", "Download NTv2-Dateien", ui::DialogUnitRect{53, 290, 88, 15},
                            kButton, 0, kPlain);
    return l;
  }();
  return layout;
}

}  // namespace kv::params
