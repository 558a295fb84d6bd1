// Control states and modes: the lock around long operations (CONTROLZUGRIFF), the clicks on the
// check boxes and radio buttons (BUTTONCLICK), the area-check box and the 2D/3D mode.

#include <algorithm>
#include <array>

#include "kartovia/mainwin/dtaKoordTrans.h"
#include "kartovia/shell/program_flags.h"

namespace kv::mainwin {

namespace {

// The menu items locked with the window, in the order they are switched.
constexpr std::array<std::string_view, 11> kLockedItems{
    "MENUE1_1_10", "MENUE1_3_1", "MENUE1_3_2", "MENUE1_3_3",  "MENUE1_3_4", "MENUE1_3_5",
    "MENUE1_3_6",  "MENUE1_3_7", "MENUE1_3_8", "MENUE1_3_11", "MENUE1_3_12"};

bool isTextOrFrame(const ControlModel& c) {
  return c.controlClass() == ControlClass::Label || c.controlClass() == ControlClass::GroupBox;
}

}  // namespace

DTAKOORDTRANS& DTAKOORDTRANS::CONTROLZUGRIFF(bool enable) {
  if (shell::programFlags().batchActive) return *this;
  const auto& registry = shell_.registry();
  for (std::size_t i = 0; i < registry.size(); ++i) {
    const shell::ChildEntry& entry = registry.entry(i);
    if ((entry.kind == shell::kKindDialog || entry.kind == shell::kKindGraphics) && entry.window &&
        entry.window->isVisibleWindow())
      entry.window->enableWindow(enable);
  }
  shell_.enableCloseBox(enable);

  std::vector<const ControlModel*> keep;
  if (enable) {
    const auto lagestatus = [this](int system) {
      return std::find(_AEIGENSCHAFT.begin(), _AEIGENSCHAFT.end(), system) != _AEIGENSCHAFT.end();
    };
    const auto zoned = [this](int system) {
      const auto status = library_.getcoordstrstatus(system);
      return status && *status != 0;
    };
    if (lagestatus(ODCCOMKOORDQ.value())) keep.push_back(&ODCCOMBEZQ);
    if (lagestatus(ODCCOMKOORDZ.value())) keep.push_back(&ODCCOMBEZZ);
    if (!zoned(ODCCOMKOORDQ.value())) keep.push_back(&ODCCOMSTRQ);
    if (!zoned(ODCCOMKOORDZ.value())) keep.push_back(&ODCCOMSTRZ);
  } else {
    // The abort button, the fields a run shows its progress in, and the help.
    keep = {&OCCBUTBERECHNEN, &ODCKOORDZX, &ODCKOORDZY, &ODCELLHGTZ, &OCCBUTTRANSHILFE};
  }
  for (ControlModel* c : controls())
    if (!isTextOrFrame(*c) && std::find(keep.begin(), keep.end(), c) == keep.end()) c->setEnabled(enable);
  if (enable) {
    STRNUMQUELL();
    STRNUMZIEL();
  }
  if (shell::MENUEXTRA* menu = shell_.menu())
    for (std::string_view item : kLockedItems) enable ? menu->ENABLEITEM(item) : menu->DISABLEITEM(item);
  return *this;
}

DTAKOORDTRANS& DTAKOORDTRANS::BUTTONCLICK(const ButtonClickEvent& event) {
  const std::string& name = event.NAMESYM;
  // The radio group keeps one of its two buttons pressed.
  if (name == "RADIO2D" || name == "RADIO3D") {
    OCCRADIO2D.setChecked(name == "RADIO2D");
    OCCRADIO3D.setChecked(name == "RADIO3D");
  }
  const auto toField = [this](EditModel& field) {
    SETFOCUS(field);
    SPEICHERN();
  };
  if (name == "BEREICHSGRENZEN") {
    shell_.shellCommand("PROBEREICHSGRENZEN");
    PROBEREICHSGRENZEN();
    SETFOCUS(ODCKOORDQX);
  } else if (name == "AUTOBEZSYSTEM") {
    shell_.shellCommand("PROAUTOBEZSYSTEM");
    PROAUTOBEZSYSTEM();
    SETFOCUS(ODCKOORDQX);
  } else if (name == "KONSTQUELL") {
    toField(ODCXKONSTQ);
  } else if (name == "MULTIQUELL") {
    toField(ODCXMULTIQ);
  } else if (name == "KONSTZIEL") {
    toField(ODCXKONSTZ);
  } else if (name == "MULTIZIEL") {
    toField(ODCXMULTIZ);
  } else if (name == "RADIO2D" || name == "RADIO3D") {
    PROSET3DMODUS(name == "RADIO3D", false);
    SETFOCUS(ODCKOORDQX);
  }
  return *this;
}

DTAKOORDTRANS& DTAKOORDTRANS::PROSET3DMODUS(bool threeD, bool radios) {
  auto& flags = shell::programFlags();
  if (flags.threeDMode == threeD) return *this;
  flags.threeDMode = threeD;
  if (radios) {
    OCCRADIO2D.setChecked(!threeD);
    OCCRADIO3D.setChecked(threeD);
    // As a click on the pressed button: its handling finds the mode set and moves the focus.
    BUTTONCLICK({threeD ? "RADIO3D" : "RADIO2D"});
  }
  ODCELLHGTQ.setText("");
  ODCELLHGTZ.setText("");
  if (shell::MENUEXTRA* menu = shell_.menu()) threeD ? menu->CHECKITEM("MENUE1_2_10") : menu->UNCHECKITEM("MENUE1_2_10");
  if (!threeD) {
    ODCKOORDZX.setText("");
    ODCKOORDZY.setText("");
  }
  ODCELLHGTQ.setBrush(threeD ? 1 : 2);
  ODCELLHGTQ.setReadOnly(!threeD);
  ODCTEXT7.setEnabled(threeD);
  ODCTEXT13.setEnabled(threeD);
  return *this;
}

DTAKOORDTRANS& DTAKOORDTRANS::PROBEREICHSGRENZEN() {
  ODCBEREICHSGRENZEN.setChecked(shell::programFlags().areaCheck);
  return *this;
}

}  // namespace kv::mainwin
