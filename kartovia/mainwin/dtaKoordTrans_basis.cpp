// The main window's life: construction, INIT, DESTROY, the holders' mirror and the services
// every other part of the window uses.

#include "kartovia/mainwin/dtaKoordTrans.h"
#include "kartovia/mainwin/dtaKoordTrans_side.h"
#include "kartovia/shell/program_flags.h"
#include "kartovia/util/services.h"

namespace kv::mainwin {

namespace {
// The function-local static gives the whole process one slot, and returning it by reference lets
// INIT and the destructor write to it. Until an INIT has run, the slot is null and
// mainWindowObject hands out null.
DTAKOORDTRANS*& globalMainWindow() {
  static DTAKOORDTRANS* window = nullptr;
  return window;
}
}  // namespace

DTAKOORDTRANS* mainWindowObject() { return globalMainWindow(); }

// The catalogue gets *this while the window is still under construction, so its constructor may
// keep the reference but must not read members initialised after it.
DTAKOORDTRANS::DTAKOORDTRANS(MainWindowLibrary& library, MainWindowShell& shell)
    : library_(library), shell_(shell), catalogue_(shell.languages(), *this, library) {}

DTAKOORDTRANS::~DTAKOORDTRANS() {
  // If a second window has run INIT since, the slot belongs to that one and must survive the end
  // of this object.
  if (globalMainWindow() == this) globalMainWindow() = nullptr;
}

// The entries are matched by position, so their order must stay parallel to the one in target(); a
// swap between fields of the same type would compile unnoticed.
DTAKOORDTRANS::Side DTAKOORDTRANS::source() {
  return {true,          ODCCOMKONTQ,    ODCCOMLANDQ, ODCCOMKOORDQ, ODCCOMBEZQ, ODCCOMSTRQ, ODCOHNESTRQ,
          ODCKOORDQX,    ODCKOORDQY,     ODCELLHGTQ,  ODCTEXT1,     ODCTEXT2,   ODCTEXT7,   ODCTEXT5,
          _AKOORDSYSTEMEQ, _ABEZUGSSYSTEMEQ, _LSTREIFENQ, _NKOORDTYPQ, _NNKSQ,  _NNKSMAXQ,  _NNKSMAXHQ};
}

DTAKOORDTRANS::Side DTAKOORDTRANS::target() {
  return {false,         ODCCOMKONTZ,    ODCCOMLANDZ, ODCCOMKOORDZ, ODCCOMBEZZ, ODCCOMSTRZ, ODCOHNESTRZ,
          ODCKOORDZX,    ODCKOORDZY,     ODCELLHGTZ,  ODCTEXT3,     ODCTEXT4,   ODCTEXT13,  ODCTEXT6,
          _AKOORDSYSTEMEZ, _ABEZUGSSYSTEMEZ, _LSTREIFENZ, _NKOORDTYPZ, _NNKSZ,  _NNKSMAXZ,  _NNKSMAXHZ};
}

DTAKOORDTRANS& DTAKOORDTRANS::INIT() {
  // The form's holders exist with the object; from here on everything finds the window.
  globalMainWindow() = this;

  // These groups must be filled before FARBENNEU runs below, because it skips an empty group.
  _AEINGABEFELDER = {&ODCKOORDQX, &ODCKOORDQY, &ODCELLHGTQ, &ODCNKSSOLLQ, &ODCNKSSOLLZ, &ODCXKONSTQ, &ODCYKONSTQ,
                     &ODCXMULTIQ, &ODCYMULTIQ, &ODCXKONSTZ, &ODCYKONSTZ, &ODCXMULTIZ, &ODCYMULTIZ};
  _AAUSGABEFELDER = {&ODCKOORDZX, &ODCKOORDZY, &ODCELLHGTZ};
  _AAUSWAHLLISTEN = {&ODCCOMKONTQ, &ODCCOMLANDQ, &ODCCOMKOORDQ, &ODCCOMBEZQ, &ODCCOMSTRQ,
                     &ODCCOMKONTZ, &ODCCOMLANDZ, &ODCCOMKOORDZ, &ODCCOMBEZZ, &ODCCOMSTRZ};

  _LDATEIMODUS = false;
  _LPROTOKOLLOFFEN = false;
  _LBERECHNENBUTTON = false;
  _LSTREIFENQ = false;
  _LSTREIFENZ = false;
  _CDATEINAMEQ.clear();
  _CDATEINAMEZ.clear();
  _NLAUFSTATUS = 0;
  _NNKSQ = 100;
  _NNKSZ = 100;

  // The switch into 2D always runs in full: the flag is set to differ from the request first.
  shell::programFlags().threeDMode = true;
  PROSET3DMODUS(false, true);
  FARBENNEU();
  PROBEREICHSGRENZEN();
  PROAUTOBEZSYSTEM();
  SPRACHE();

  catalogue_.DATENEIGENSCHAFT();
  catalogue_.DATENKONTINENT();
  // The entries are built from _AKONTINENTE, so the catalogue calls come first; the lists must be
  // full before the profile selects in them.
  const std::vector<ListEntry> continents = continentEntries();
  ODCCOMKONTQ.FILLUSING(continents);
  ODCCOMKONTZ.FILLUSING(continents);

  // The settings profile of the last run: user parameters, mode, decimals, selections, files.
  PROFILINI2PRG();

  SETFOCUS(ODCKOORDQX);
  // SETFOCUS only passes the request to a view, if there is one, so the focused field is recorded
  // here separately.
  _OFOCUS = &ODCKOORDQX;
  return *this;
}

// The profile is written first, while the tables and groups are still filled. The global pointer
// stays set until the destructor runs.
void DTAKOORDTRANS::DESTROY() {
  PROFILPRG2INI();
  _AEINGABEFELDER.clear();
  _AAUSGABEFELDER.clear();
  _AAUSWAHLLISTEN.clear();
  _AKOORDSYSTEME.clear();
  _AKOORDSYSTEMEQ.clear();
  _AKOORDSYSTEMEZ.clear();
  _ABEZUGSSYSTEME.clear();
  _ABEZUGSSYSTEMEQ.clear();
  _ABEZUGSSYSTEMEZ.clear();
  _AFELDERVORN.clear();
  _AFELDERHINTEN.clear();
  _ASPRACHTEXTE = shell::NumberedTexts();
  _OFOCUS = nullptr;
  visible_ = false;
}

std::vector<ListEntry> DTAKOORDTRANS::continentEntries() const {
  std::vector<ListEntry> continents;
  continents.reserve(_AKONTINENTE.size());
  // The row's number becomes the list value. LISTBOXSELECT takes the value equal to the row count
  // as the world-wide entry: with 7 rows, that is value 7.
  for (const auto& row : _AKONTINENTE) continents.push_back({fromWindows1252(row.name), row.number});
  return continents;
}

void DTAKOORDTRANS::SETFOCUS(ControlModel& control) { focusRequested(control); }

void DTAKOORDTRANS::controlChanged(ControlModel& control, ControlAspect aspect) {
  if (view_) view_->controlChanged(control, aspect);
}

void DTAKOORDTRANS::onEditTextChanged(EditModel& edit) { EDITCHANGE(edit); }

void DTAKOORDTRANS::focusRequested(ControlModel& control) {
  if (view_) view_->focusRequested(control);
}

DTAKOORDTRANS& DTAKOORDTRANS::SPRACHE() {
  std::vector<std::optional<std::string>> names;
  names.reserve(controls().size());
  // The names go out in the order of controls(), which is why texts[i] can be applied to
  // controls()[i] below.
  for (const ControlModel* c : controls()) names.emplace_back(c->name());
  const auto texts = shell_.languages().GETSPRACHFILECONTROL("DTAKOORDTRANS", names);
  _ASPRACHTEXTE = shell_.languages().GETSPRACHFILETEXT("DTAKOORDTRANS");
  // Controls the language files say nothing about keep their texts.
  for (std::size_t i = 0; i < controls().size() && i < texts.size(); ++i) {
    if (texts[i].caption.empty() && texts[i].description.empty()) continue;
    // Starting from a copy of the present label keeps the half that has no new text, such as the
    // caption when only a description arrives.
    HyperLabel label = controls()[i]->hyperLabel();
    if (!texts[i].caption.empty()) label.caption = texts[i].caption;
    if (!texts[i].description.empty()) label.description = texts[i].description;
    controls()[i]->setHyperLabel(std::move(label));
  }
  // INIT fills the lists itself; a shown window rebuilds them in the new language with the
  // same choices, the coordinates staying in their fields.
  if (!visible_) return *this;
  catalogue_.DATENKONTINENT();
  const std::vector<ListEntry> continents = continentEntries();
  for (ListModel* list : {&ODCCOMKONTQ, &ODCCOMKONTZ}) {
    // The value is read before the refill and set again afterwards, so the choice is kept by
    // continent number and not by list position.
    const int value = list->value();
    list->FILLUSING(continents);
    list->setValue(value);
  }
  // The continents must be back in place by now, because selectionString() is evaluated before
  // GRUNDEINSTELLUNG starts.
  GRUNDEINSTELLUNG(selectionString(), 0, false);
  return *this;
}

DTAKOORDTRANS& DTAKOORDTRANS::FARBENNEU() {
  const auto paint = [](const auto& group, int brush) {
    // The first control stands for its whole group: if it already has the brush, the others are
    // not touched.
    if (group.empty() || group.front()->brush() == brush) return;
    for (ControlModel* c : group) c->setBrush(brush);
  };
  paint(_AEINGABEFELDER, 1);
  paint(_AAUSGABEFELDER, 2);
  paint(_AAUSWAHLLISTEN, 3);
  const bool threeD = shell::programFlags().threeDMode;
  ODCELLHGTQ.setReadOnly(!threeD);
  // This has to follow the painting of the input group, which contains this field and may just
  // have given it brush 1. In 2D it ends up read-only with brush 2, like the output fields.
  ODCELLHGTQ.setBrush(threeD ? 1 : 2);
  return *this;
}

std::string DTAKOORDTRANS::windowText(int n) const { return _ASPRACHTEXTE.text(n); }

int DTAKOORDTRANS::userCoordType(int system) const {
  if (system == 1000) return _NKOORD1;
  if (system == 1100) return _NKOORD2;
  return 0;
}

double DTAKOORDTRANS::userCoordParameter2(int system) const {
  if (system == 1000) return _NPAR12;
  if (system == 1100) return _NPAR22;
  return 0.0;
}

// A system other than 1000 or 1100 has no second parameter here, so the value is dropped; the
// matching getter returns 0.0 for it.
void DTAKOORDTRANS::setUserCoordParameter2(int system, double value) {
  if (system == 1000) _NPAR12 = value;
  if (system == 1100) _NPAR22 = value;
}

void DTAKOORDTRANS::refreshCurrentParameters() {
  shell::ToolWindow* window = nullptr;
  if (!shell_.registry().WINGET("AKTPAR", window)) return;
  // The cast also covers a window that does not implement the receiver interface: it yields null
  // and the refresh is skipped.
  if (auto* receiver = dynamic_cast<AktualisierenReceiver*>(window)) receiver->AKTUALISIEREN();
}

void DTAKOORDTRANS::showSilentError(int text) {
  // The message itself is sent with the silent beep setting; the tone comes separately from the
  // shell, and only while the window is visible.
  shell_.errorWindow().FEHLERMELDUNG(_ASPRACHTEXTE.text(text), kv::kBeepSilent);
  if (visible_) shell_.TON(16);
}

}  // namespace kv::mainwin
