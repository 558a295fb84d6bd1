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

}  // namespace

struct GpsProgram::Parts {
  shell::WINSHELL* shell = nullptr;
  std::unique_ptr<SerialPortFactory> ports;
  ProgramMainWindow mainWindow;
  std::unique_ptr<ProgramShell> gpsShell;
  SystemClock clock;
};

GpsProgram::GpsProgram() : parts_(std::make_shared<Parts>()) {}

GpsProgram* GpsProgram::instance() {
  static GpsProgram program;
  shell::WINSHELL* sh = shell::shellObject();
  if (sh == nullptr) return nullptr;
  // A new shell (tests make one after the other) gets parts of its own.
  if (program.parts_->shell != sh) {
    // Windows of the shell before may still hold the old parts.
    static std::vector<std::shared_ptr<Parts>> earlier;
    earlier.push_back(program.parts_);
    program.parts_ = std::make_shared<Parts>();
    program.parts_->shell = sh;
    program.parts_->ports = std::make_unique<SerialPortFactory>(sh->directories().userIniFile());
    program.parts_->gpsShell = std::make_unique<ProgramShell>(*sh);
  }
  return &program;
}

GpsWindowServices GpsProgram::services() {
  Parts& p = *parts_;
  return GpsWindowServices{*p.ports,
                           p.mainWindow,
                           *p.gpsShell,
                           platform::ui::userDialogs(),
                           platform::ui::eventPump(),
                           platform::launcher(),
                           p.clock,
                           platform::randomSource(),
                           p.shell->directories().userIniFile()};
}

}  // namespace kv::gps
