// The file views: the source, target and protocol files of a file run shown in an outside viewer
// (the configured one, the desktop's, a stand-in for the fixed program), a shapefile in its
// preview window, a KML target in Google Earth. Each view ends in at most one message.

#include <string>
#include <vector>

#include "kartovia/mainwin/dtaKoordTrans.h"
#include "kartovia/mainwin/dtaKoordTrans_text.h"
#include "kartovia/mainwin/main_viewers.h"
#include "kartovia/shell/program_flags.h"
#include "kartovia/shell/tool_window_factory.h"
#include "kartovia/util/filesys.h"
#include "kartovia/util/inifiles.h"
#include "platform/launch/launch.h"

namespace kv::mainwin {

namespace {

constexpr int kTextNoProtocol = 35;
constexpr int kTextNoViewer = 36;
constexpr int kTextNoSource = 37;
constexpr int kTextNoTarget = 39;
constexpr int kTextMissing = 68;

// The ways of showing a file, tried in a chain's order until one succeeds.
enum class Way {
  TextViewer,   // the command of Config key TextEditor
  DBaseViewer,  // the command of Config key dBaseEditor
  Desktop,      // the desktop's program for the file
  Editor,       // the stand-in of "notepad.exe"
  Spreadsheet,  // the stand-in of "excel.exe"
  GoogleEarth,  // PROGOOGLEEARTH with the file
};

struct Chain {
  std::vector<Way> ways;
  int failure;  // the text when every way failed
};

const Chain kTextChain{{Way::TextViewer, Way::Desktop, Way::Editor}, kTextNoViewer};
const Chain kDBaseChain{{Way::DBaseViewer, Way::Desktop, Way::Spreadsheet}, kTextNoViewer};
const Chain kProtocolChain{{Way::TextViewer, Way::Editor, Way::Desktop}, kTextNoProtocol};
const Chain kKmlChain{{Way::GoogleEarth, Way::TextViewer}, kTextNoViewer};

// A configured viewer: its command with the file as one more argument, never through a shell.
// A key read anew each time, so that a changed setting counts at the next view; blank: skipped.
bool startConfigured(const std::string& iniFile, const char* key, const std::string& file) {
  const std::string command = GETINISTRING("Config", key, iniFile);
  return !isBlank(command) && platform::launcher().startCommand(command, file);
}

bool startStandIn(const char* windowsProgram, const std::string& file) {
  const std::string program = platform::standInProgram(windowsProgram);
  return !program.empty() && platform::launcher().startProgram(program, {file});
}

bool showWith(DTAKOORDTRANS& w, Way way, const std::string& file) {
  switch (way) {
    case Way::TextViewer: return startConfigured(w.shell().userIniFile(), "TextEditor", file);
    case Way::DBaseViewer: return startConfigured(w.shell().userIniFile(), "dBaseEditor", file);
    case Way::Desktop: return platform::launcher().openWithDesktop(file);
    case Way::Editor: return startStandIn("notepad.exe", file);
    case Way::Spreadsheet: return startStandIn("excel.exe", file);
    case Way::GoogleEarth: return w.PROGOOGLEEARTH(file);
  }
  return false;
}

void run(DTAKOORDTRANS& w, const Chain& chain, const std::string& file) {
  for (const Way way : chain.ways)
    if (showWith(w, way, file)) return;
  w.shell().errorWindow().FEHLERMELDUNG(w._ASPRACHTEXTE.text(chain.failure));
}

// The side's preview window: the open one restored, raised and given the file; else a new one.
void showShape(DTAKOORDTRANS& w, std::string_view key, const std::string& file) {
  shell::ToolWindow* open = nullptr;
  if (w.shell().registry().WINGET(key, open) && open != nullptr) {
    if (auto* preview = dynamic_cast<ShapeFileReceiver*>(open)) {
      if (open->isMinimised()) open->SHOW(shell::kShowNormal);
      open->TOTOP();
      preview->setShapeFileName(file);
      preview->BUTAKTUAL();
      return;
    }
  }
  // The factory's creator shows the file, in the open window if there is one.
  shell::toolWindowFactory().open(key, file);
}

// The checks both file sides share; false when a message was shown.
bool viewable(DTAKOORDTRANS& w, const std::string& file, int noneChosen) {
  if (isBlank(file)) {
    w.shell().errorWindow().FEHLERMELDUNG(w._ASPRACHTEXTE.text(noneChosen));
    return false;
  }
  if (!FFILE(file)) {
    w.shell().errorWindow().FEHLERMELDUNG(w._ASPRACHTEXTE.text(kTextMissing));
    return false;
  }
  return true;
}

}  // namespace

DTAKOORDTRANS& DTAKOORDTRANS::PRODATEIBEARBQUELL() {
  if (shell::programFlags().fileRunBusy) return *this;
  const std::string file = _CDATEINAMEQ;
  if (!viewable(*this, file, kTextNoSource)) return *this;
  if (_LTEXTQUELL || _LCSVQUELL || _LGENERQUELL)
    run(*this, kTextChain, file);
  else if (_LDBASEQUELL)
    run(*this, kDBaseChain, file);
  else if (_LSHAPEQUELL)
    showShape(*this, "SHAPEQUELL", file);
  else
    shell_.errorWindow().FEHLERMELDUNG(_ASPRACHTEXTE.text(kTextNoViewer));
  return *this;
}

DTAKOORDTRANS& DTAKOORDTRANS::PRODATEIBEARBZIEL() {
  if (shell::programFlags().fileRunBusy) return *this;
  const std::string file = _CDATEINAMEZ;
  if (!viewable(*this, file, kTextNoTarget)) return *this;
  if (_LTEXTZIEL || _LCSVZIEL || _LGENERZIEL)
    run(*this, kTextChain, file);
  else if (_LDBASEZIEL)
    run(*this, kDBaseChain, file);
  else if (_LSHAPEZIEL)
    showShape(*this, "SHAPEZIEL", file);
  else if (_LKMLZIEL)
    run(*this, kKmlChain, file);
  else
    shell_.errorWindow().FEHLERMELDUNG(_ASPRACHTEXTE.text(kTextNoViewer));
  return *this;
}

DTAKOORDTRANS& DTAKOORDTRANS::PRODATEIBEARBPROTO() {
  if (shell::programFlags().fileRunBusy) return *this;
  // Only this run's protocol: a file left by an earlier run is not shown.
  if (!_LPROTOKOLLOFFEN) {
    shell_.errorWindow().FEHLERMELDUNG(_ASPRACHTEXTE.text(kTextNoProtocol));
    return *this;
  }
  run(*this, kProtocolChain, shell_.config().protocolDirectory + "protokol.dat");
  return *this;
}

DTAKOORDTRANS& DTAKOORDTRANS::BUTEDITPROTODATEI() { return PRODATEIBEARBPROTO(); }

}  // namespace kv::mainwin
