#pragma once
// The main window's form: its layout table (88 controls, ids 100 to 187, in dialog units) and
// DTAKOORDTRANS_FRM, which holds one control holder per row under the control's instance-variable
// name and the 34 named fields. The Qt form window builds its widgets from the same table and
// binds each widget to the holder of its id.
//
// Holders are declared in id order, so `controls()` is in the table's creation and Tab order.

#include <string>
#include <string_view>
#include <vector>

#include "kartovia/mainwin/controls.h"
#include "kartovia/util/values.h"
#include "platform/ui/layout.h"

namespace kv::mainwin {

// The layout table "dtaKoordTrans_frm": a child window with a thin border at 30,27, 404 x 324
// dialog units, font "MS Shell Dlg" 8, the eight fonts F1 to F8 and the 88 controls. Rows of the
// owner-drawn buttons have the kind Custom with the class "GFORMPUSHBUTTON". What the table
// cannot say: the six coordinate fields select their whole text when they take the focus
// (focus-select mode 3), the two decimals fields overwrite (overwrite mode 2), button 160 shows
// the picture BMPSMILEY at its own size, and the texts 182, 183 and the frames 184, 185 take the
// text colour of colour constant 1.
const platform::ui::FormLayout& dtaKoordTransLayout();

class DTAKOORDTRANS_FRM : protected ControlOwner {
 public:
  DTAKOORDTRANS_FRM();
  DTAKOORDTRANS_FRM(const DTAKOORDTRANS_FRM&) = delete;
  DTAKOORDTRANS_FRM& operator=(const DTAKOORDTRANS_FRM&) = delete;
  ~DTAKOORDTRANS_FRM() override = default;

  // The 88 holders in id order.
  const std::vector<ControlModel*>& controls() const { return controls_; }
  ControlModel* byId(int id) const;
  // By hyperlabel name (KOORDQX, COMKONTQ, ...).
  ControlModel* byName(std::string_view name) const;

  // The 34 fields by name: the text of an edit, the value of a list's chosen entry, TRUE or
  // FALSE for a check box. Reading an unknown name gives NIL. Writing puts a text into an edit,
  // a number into a list (its value), a logical into a check box, and returns the value; a value
  // of another kind, or an unknown name, changes nothing.
  static const std::vector<std::string>& fieldNames();
  Value FIELDGET(std::string_view field) const;
  Value FIELDPUT(std::string_view field, const Value& value);

  // The table row of a control id (the first row for an id the table lacks).
  static const platform::ui::ControlRow& row(int id);

  EditModel ODCKOORDQX{row(100)};
  EditModel ODCKOORDQY{row(101)};
  EditModel ODCELLHGTQ{row(102)};
  EditModel ODCNKSSOLLQ{row(103)};
  ButtonModel OCCBUTNOTATHILQ{row(104)};
  ButtonModel OCCBUTSYSTEMHILQ{row(105)};
  ListModel ODCCOMKONTQ{row(106)};
  ListModel ODCCOMLANDQ{row(107)};
  ListModel ODCCOMKOORDQ{row(108)};
  ListModel ODCCOMBEZQ{row(109)};
  ListModel ODCCOMSTRQ{row(110)};
  CheckBoxModel ODCOHNESTRQ{row(111)};
  CheckBoxModel ODCKONSTQUELL{row(112)};
  EditModel ODCXKONSTQ{row(113)};
  EditModel ODCYKONSTQ{row(114)};
  CheckBoxModel ODCMULTIQUELL{row(115)};
  EditModel ODCXMULTIQ{row(116)};
  EditModel ODCYMULTIQ{row(117)};
  ButtonModel OCCBUTSUMUHILQ{row(118)};
  ButtonModel OCCBUTMULTIQ{row(119)};
  EditModel ODCKOORDZX{row(120)};
  EditModel ODCKOORDZY{row(121)};
  EditModel ODCELLHGTZ{row(122)};
  EditModel ODCNKSSOLLZ{row(123)};
  ButtonModel OCCBUTNOTATHILZ{row(124)};
  ButtonModel OCCBUTSYSTEMHILZ{row(125)};
  ListModel ODCCOMKONTZ{row(126)};
  ListModel ODCCOMLANDZ{row(127)};
  ListModel ODCCOMKOORDZ{row(128)};
  ListModel ODCCOMBEZZ{row(129)};
  ListModel ODCCOMSTRZ{row(130)};
  CheckBoxModel ODCOHNESTRZ{row(131)};
  CheckBoxModel ODCKONSTZIEL{row(132)};
  EditModel ODCXKONSTZ{row(133)};
  EditModel ODCYKONSTZ{row(134)};
  CheckBoxModel ODCMULTIZIEL{row(135)};
  EditModel ODCXMULTIZ{row(136)};
  EditModel ODCYMULTIZ{row(137)};
  ButtonModel OCCBUTSUMUHILZ{row(138)};
  ButtonModel OCCBUTMULTIZ{row(139)};
  RadioButtonModel OCCRADIO2D{row(140)};
  RadioButtonModel OCCRADIO3D{row(141)};
  ButtonModel OCCBUT2D3DHIL{row(142)};
  CheckBoxModel ODCAUTOBEZSYSTEM{row(143)};
  CheckBoxModel ODCBEREICHSGRENZEN{row(144)};
  ButtonModel OCCBUTDATEIPARAMETER{row(145)};
  ButtonModel OCCBUTNTV2{row(146)};
  ButtonModel OCCBUTBERECHNEN{row(147)};
  ButtonModel OCCBUTUSERKOORDSYSTEM{row(148)};
  ButtonModel OCCBUTUSERBEZUGSSYSTEM{row(149)};
  ButtonModel OCCBUTUSERELLIPSOID{row(150)};
  ButtonModel OCCBUTAKTUELLEPARAMETER{row(151)};
  ButtonModel OCCBUTEDITPROTODATEI{row(152)};
  ButtonModel OCCBUTGPS{row(153)};
  ButtonModel OCCBUTGOOGLEMAPS{row(154)};
  ButtonModel OCCBUTGOOGLEINFO{row(155)};
  ButtonModel OCCBUTGOOGLEEARTH{row(156)};
  ButtonModel OCCBUTSTANDARD{row(157)};
  ButtonModel OCCBUTKONFIGURATION{row(158)};
  ButtonModel OCCBUTINFO{row(159)};
  ButtonModel OCCBUTFRAKTAL{row(160)};
  ButtonModel OCCBUTTRANSHILFE{row(161)};
  ButtonModel OCCBUTBEENDEN{row(162)};
  LabelModel ODCTEXT1{row(163)};
  LabelModel ODCTEXT2{row(164)};
  LabelModel ODCTEXT7{row(165)};
  LabelModel ODCTEXT3{row(166)};
  LabelModel ODCTEXT4{row(167)};
  LabelModel ODCTEXT13{row(168)};
  LabelModel ODCTEXT5{row(169)};
  LabelModel ODCTEXT6{row(170)};
  LabelModel ODCTEXT8{row(171)};
  LabelModel ODCTEXT9{row(172)};
  LabelModel ODCTEXT10{row(173)};
  LabelModel ODCTEXT11{row(174)};
  LabelModel ODCTEXT12{row(175)};
  LabelModel ODCTEXT14{row(176)};
  LabelModel ODCTEXT15{row(177)};
  LabelModel ODCTEXT16{row(178)};
  LabelModel ODCTEXT17{row(179)};
  LabelModel ODCTEXT18{row(180)};
  LabelModel ODCTEXT19{row(181)};
  LabelModel ODCTEXTGRUPPE1{row(182)};
  LabelModel ODCTEXTGRUPPE2{row(183)};
  GroupBoxModel ODCGRUPPE1{row(184)};
  GroupBoxModel ODCGRUPPE2{row(185)};
  ButtonModel OCCBUTKOPEINFHILQ{row(186)};
  ButtonModel OCCBUTKOPEINFHILZ{row(187)};

 protected:
  // ControlOwner: the derived window handles the events and forwards changes to its view.
  void controlChanged(ControlModel&, ControlAspect) override {}
  void onEditTextChanged(EditModel&) override {}
  void focusRequested(ControlModel&) override {}

 private:
  std::vector<ControlModel*> controls_;
};

}  // namespace kv::mainwin
