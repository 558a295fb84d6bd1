#include "kartovia/gps/gps_form.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace kv::gps {

namespace {

struct ControlRow {
  int id;
  const char* name;
  ControlKind kind;
  const char* caption;
};

constexpr ControlKind PB = ControlKind::PushButton;
constexpr ControlKind CB = ControlKind::CheckBox;
constexpr ControlKind ED = ControlKind::Edit;
constexpr ControlKind CO = ControlKind::ComboBox;
constexpr ControlKind FT = ControlKind::FixedText;
constexpr ControlKind GB = ControlKind::GroupBox;

// The form's controls in id order.
constexpr ControlRow kControls[] = {
    {100, "BUTFINDEN", PB, "Schnittstelle finden"},
    {101, "BUTOEFFNEN", PB, "Schnittstelle öffnen"},
    {102, "BUTSCHLIESSEN", PB, "Schnittstelle schließen"},
    {103, "COMPORT", CO, ""},
    {104, "COMBAUD", CO, ""},
    {105, "COMBITS", CO, ""},
    {106, "COMPARI", CO, ""},
    {107, "COMSTOP", CO, ""},
    {108, "BUTDATEIWAEHL", PB, "Datei wählen"},
    {109, "BUTDATEIOEFFNEN", PB, "Datei öffnen"},
    {110, "BUTDATEIEDIT", PB, "Datei ansehen"},
    {111, "BUTDATEISCHLIES", PB, "Datei schließen"},
    {112, "CHECKERWEITERN", CB, "Datei um neue GPS-Messungen erweitern"},
    {113, "BUTDATEITRANSF", PB, "Datei transformieren"},
    {114, "SLEDATEINAME", ED, ""},
    {115, "SLESEKUND", ED, ""},
    {116, "BUTTRIGGSTART", PB, "Triggerung starten"},
    {117, "BUTTRIGGSTOP", PB, "Triggerung stoppen"},
    {118, "BUTMESSEN", PB, "Manuell messen"},
    {119, "CHECKECHTZEIT", CB, "Echtzeit-Messung"},
    {120, "CHECKSIMULATE", CB, "GPS simulieren"},
    {121, "SLELAENGE", ED, ""},
    {122, "CHECKLAENGE", CB, ""},
    {123, "SLEBREITE", ED, ""},
    {124, "CHECKBREITE", CB, ""},
    {125, "SLEHOEHEE", ED, ""},
    {126, "CHECKHOEHEE", CB, ""},
    {127, "SLEHOEHEN", ED, ""},
    {128, "CHECKHOEHEN", CB, ""},
    {129, "SLEGESCHW", ED, ""},
    {130, "CHECKGESCHW", CB, ""},
    {131, "SLERICHT", ED, ""},
    {132, "CHECKRICHT", CB, ""},
    {133, "SLEZEIT", ED, ""},
    {134, "CHECKZEIT", CB, ""},
    {135, "SLESATEL", ED, ""},
    {136, "CHECKSATEL", CB, ""},
    {137, "SLEPUNKTNUM", ED, ""},
    {138, "CHECKPUNKTNUM", CB, ""},
    {139, "BUTWERTTRANSF", PB, "Koordinaten transformieren"},
    {140, "BUTDIAGRAMM", PB, ""},
    {141, "BUTURHEBERHINWEIS", PB, ""},
    {142, "SLEOSTZ", ED, ""},
    {143, "CHECKOSTZ", CB, ""},
    {144, "SLENORDZ", ED, ""},
    {145, "CHECKNORDZ", CB, ""},
    {146, "SLEHOEHEZ", ED, ""},
    {147, "CHECKHOEHEZ", CB, ""},
    {148, "SLEPUNKTBESCH", ED, ""},
    {149, "CHECKPUNKTBESCH", CB, ""},
    {150, "BUTSTANDARD", PB, "Grundeinstellung"},
    {151, "BUTKONFIGURATION", PB, "Einstellung sichern / laden"},
    {152, "BUTHILFE", PB, "Hilfe"},
    {153, "BUTBEENDEN", PB, "Fenster schließen"},
    {154, "TEXTPORT", FT, "Port"},
    {155, "TEXTBAUD", FT, "Baud"},
    {156, "TEXTBITS", FT, "Bits"},
    {157, "TEXTPARI", FT, "Parität"},
    {158, "TEXTSTOP", FT, "Stopbits"},
    {159, "TEXTCOMSTAT", FT, "Schnittstelle ist geschlossen"},
    {160, "TEXTPUNKTBESCH", FT, "Punktbeschreibung"},
    {161, "TEXTGPSSTAT", FT, "GPS ist geschlossen"},
    {162, "TEXTLAENGE", FT, "Länge [gggmm]"},
    {163, "TEXTGESCHW", FT, "Geschw. [sm/h]"},
    {164, "TEXTZEIT", FT, "GPS-Zeit [hms]"},
    {165, "TEXTANZPUNKTE", FT, "Punktnummer"},
    {166, "TEXTBREITE", FT, "Breite [ggmm]"},
    {167, "TEXTRICHT", FT, "Richtung [ggg]"},
    {168, "TEXTSATEL", FT, "Anz. Satelliten"},
    {169, "TEXTTRIGGINT", FT, "Triggerintervall [sec]"},
    {170, "TEXTGPSSATZ", FT, "NMEA-Datensatz"},
    {171, "TEXTDATEISTAT", FT, "Datei ist geschlossen"},
    {172, "TEXTOSTZ", FT, "Berechn. Ostwert"},
    {173, "TEXTNORDZ", FT, "Berechn. Nordwert"},
    {174, "TEXTHOEHEE", FT, "Ellips. Höhe [m]"},
    {175, "TEXTHOEHEN", FT, "Normalhöhe [m]"},
    {176, "TEXTHOEHEZ", FT, "Berechn. Ellips. Höhe"},
    {177, "TEXTGRUPPE1", FT, "Serielle Schnittstelle"},
    {178, "TEXTGRUPPE2", FT, "Triggerung"},
    {179, "TEXTGRUPPE3", FT, "GPS-Datei"},
    {180, "TEXTGRUPPE4", FT, "GPS-Messung"},
    {181, "GRUPPE1", GB, ""},
    {182, "GRUPPE2", GB, ""},
    {183, "GRUPPE3", GB, ""},
    {184, "GRUPPE4", GB, ""},
};

}  // namespace

GpsForm::GpsForm() {
  controls_.reserve(std::size(kControls));
  for (const ControlRow& row : kControls) {
    Control c;
    c.id = row.id;
    c.name = row.name;
    c.kind = row.kind;
    c.text = row.caption;
    controls_.push_back(std::move(c));
  }
}

const Control& GpsForm::operator[](std::string_view name) const {
  auto it = std::find_if(controls_.begin(), controls_.end(), [&](const Control& c) { return c.name == name; });
  if (it == controls_.end()) throw std::out_of_range("no GPS control " + std::string(name));
  return *it;
}

Control& GpsForm::at(std::string_view name) { return const_cast<Control&>(std::as_const(*this)[name]); }

void GpsForm::changed(const Control& control) {
  if (observer_ != nullptr) observer_->controlChanged(control);
}

int GpsForm::selectedPosition(std::string_view name) const {
  const Control& c = (*this)[name];
  if (!c.value) return 0;
  for (std::size_t i = 0; i < c.items.size(); ++i)
    if (c.items[i].value == *c.value) return static_cast<int>(i) + 1;
  return 0;
}

void GpsForm::setText(std::string_view name, std::string text) {
  Control& c = at(name);
  if (c.text == text) return;
  c.text = std::move(text);
  changed(c);
}

void GpsForm::setChecked(std::string_view name, bool checked) {
  Control& c = at(name);
  if (c.checked == checked) return;
  c.checked = checked;
  changed(c);
}

void GpsForm::setEnabled(std::string_view name, bool enabled) {
  Control& c = at(name);
  if (c.enabled == enabled) return;
  c.enabled = enabled;
  changed(c);
}

void GpsForm::setItems(std::string_view name, std::vector<ComboItem> items) {
  Control& c = at(name);
  c.items = std::move(items);
  if (c.value && std::none_of(c.items.begin(), c.items.end(), [&](const ComboItem& i) { return i.value == *c.value; }))
    c.value.reset();
  changed(c);
}

void GpsForm::setValue(std::string_view name, int value) {
  Control& c = at(name);
  const bool known = std::any_of(c.items.begin(), c.items.end(), [&](const ComboItem& i) { return i.value == value; });
  std::optional<int> next = known ? std::optional<int>(value) : std::nullopt;
  if (c.value == next) return;
  c.value = next;
  changed(c);
}

void GpsForm::enableAll(bool enable, const std::vector<std::string_view>& exceptions) {
  for (Control& c : controls_) {
    if (c.kind == ControlKind::FixedText || c.kind == ControlKind::GroupBox) continue;
    if (std::find(exceptions.begin(), exceptions.end(), c.name) != exceptions.end()) continue;
    if (c.enabled == enable) continue;
    c.enabled = enable;
    changed(c);
  }
}

void GpsForm::DISABLEALLACTIVCONTROLS(const std::vector<std::string_view>& exceptions) {
  enableAll(false, exceptions);
}

void GpsForm::ENABLEALLACTIVCONTROLS(const std::vector<std::string_view>& exceptions) {
  enableAll(true, exceptions);
}

}  // namespace kv::gps
