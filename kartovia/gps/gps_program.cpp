#include "kartovia/gps/gps_program.h"

#include "kartovia/gps/gps_plot_window.h"
#include "kartovia/mainwin/dtaKoordTrans.h"
#include "kartovia/shell/program_flags.h"
#include "kartovia/shell/shell_window.h"
#include "kartovia/util/services.h"
#include "platform/launch/launch.h"
#include "platform/runtime/random.h"
#include "platform/ui/eventPump.h"
#include "platform/ui/userDialogs.h"

namespace kv::gps {

namespace {

const std::string kBlanks15(15, ' ');

shell::ShellMainWindow* shellMainWindow() {
  shell::WINSHELL* sh = shell::shellObject();
  return sh != nullptr ? sh->mainWindow() : nullptr;
}

// The main window: its model converts and selects; the shell's main window names the files.
class ProgramMainWindow final : public GpsMainWindow {
 public:
  void BERECHNENWERTGPS(double longitude, double latitude, double height, std::string& east, std::string& north,
                        std::string& heightText) override {
    if (mainwin::DTAKOORDTRANS* m = mainwin::mainWindowObject()) {
      m->BERECHNENWERTGPS(longitude, latitude, height, east, north, heightText);
      return;
    }
    east = north = heightText = kBlanks15;
  }
  void setGpsTransfer(bool on) override { shell::programFlags().gpsTransfer = on; }
  bool is3DMode() const override { return shell::programFlags().threeDMode; }
  void CONTROLZUGRIFF(bool enable) override {
    if (shell::ShellMainWindow* m = shellMainWindow()) m->CONTROLZUGRIFF(enable);
  }
  void BUTSTANDARD() override {
    if (mainwin::DTAKOORDTRANS* m = mainwin::mainWindowObject()) m->BUTSTANDARD();
  }
  void DEACTIVATEDATEIEN() override {
    if (shell::ShellMainWindow* m = shellMainWindow()) m->DEACTIVATEDATEIEN();
  }
  int sourceSystem() const override {
    mainwin::DTAKOORDTRANS* m = mainwin::mainWindowObject();
    return m != nullptr ? m->ODCCOMKOORDQ.value() : 0;
  }
  int sourceReference() const override {
    mainwin::DTAKOORDTRANS* m = mainwin::mainWindowObject();
    return m != nullptr ? m->ODCCOMBEZQ.value() : 0;
  }
  void GRUNDEINSTELLUNG(const std::string& selection, int side, bool clear) override {
    if (mainwin::DTAKOORDTRANS* m = mainwin::mainWindowObject()) m->GRUNDEINSTELLUNG(selection, side, clear);
  }
  void ACTIVATEDATEIQ(const std::string& file) override {
    if (shell::ShellMainWindow* m = shellMainWindow()) m->ACTIVATEDATEIQ(file);
  }
  void ACTIVATEDATEIZ(const std::string& file) override {
    if (shell::ShellMainWindow* m = shellMainWindow()) m->ACTIVATEDATEIZ(file);
  }
  void STANDARDDATEIPARA() override {
    if (mainwin::DTAKOORDTRANS* m = mainwin::mainWindowObject()) m->STANDARDDATEIPARA();
  }
  void setTextUebernahme(bool on) override {
    if (mainwin::DTAKOORDTRANS* m = mainwin::mainWindowObject()) m->_LTEXTUEBERNAHME = on;
  }
  void SETLOGIC() override {
    if (mainwin::DTAKOORDTRANS* m = mainwin::mainWindowObject()) m->SETLOGIC();
  }
};

class ProgramShell final : public GpsShell {
 public:
  explicit ProgramShell(shell::WINSHELL& sh) : sh_(sh) {}
  void FEHLERMELDUNG(const std::string& text, std::optional<int> sound) override {
    sh_.messages().error.FEHLERMELDUNG(text, sound);
  }
  void TON(int kind) override { kv::TON(kind); }
  GpsPlotWindow* plotWindow() override { return dynamic_cast<GpsPlotWindow*>(WINGET(DTAGPSPOS::kRegistryKey)); }
  std::string gpsDirectory() const override { return sh_.config().gpsDirectory; }
  void setGpsDirectory(const std::string& directory) override { sh_.config().gpsDirectory = directory; }
  std::string protocolDirectory() const override { return sh_.config().protocolDirectory; }
  shell::ToolWindow* WINGET(std::string_view key) override {
    shell::ToolWindow* window = nullptr;
    return sh_.WINGET(key, window) ? window : nullptr;
  }
  shell::DLGFEHLER& errorWindow() override { return sh_.messages().error; }
  std::string& settingsDirectory() override { return sh_.config().settingsDirectory; }

 private:
  shell::WINSHELL& sh_;
};

platform::SerialDeviceFolders& serialFolders() {
  static platform::SerialDeviceFolders folders;
  return folders;
}

}  // namespace

struct GpsProgram::Parts {
  explicit Parts(shell::WINSHELL& sh)
      : shell(sh), ports(sh.directories().userIniFile(), serialFolders()), gpsShell(sh) {}
  shell::WINSHELL& shell;
  SerialPortFactory ports;
  ProgramMainWindow mainWindow;
  ProgramShell gpsShell;
  SystemClock clock;
};

// A child of the shell: it goes with the shell, so a shell made later (where an earlier one was)
// never gets the earlier one's INI file and devices.
GpsProgram::GpsProgram(shell::WINSHELL& sh) : QObject(&sh), parts_(std::make_unique<Parts>(sh)) {}

GpsProgram::~GpsProgram() = default;

GpsProgram* GpsProgram::instance() {
  shell::WINSHELL* sh = shell::shellObject();
  if (sh == nullptr) return nullptr;
  for (QObject* child : sh->children())
    if (auto* program = dynamic_cast<GpsProgram*>(child)) return program;
  return new GpsProgram(*sh);
}

void GpsProgram::setSerialDeviceFolders(platform::SerialDeviceFolders folders) {
  serialFolders() = std::move(folders);
}

GpsWindowServices GpsProgram::services() {
  Parts& p = *parts_;
  return GpsWindowServices{p.ports,
                           p.mainWindow,
                           p.gpsShell,
                           platform::ui::userDialogs(),
                           platform::ui::eventPump(),
                           platform::launcher(),
                           p.clock,
                           platform::randomSource(),
                           p.shell.directories().userIniFile()};
}

}  // namespace kv::gps
