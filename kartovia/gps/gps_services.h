#pragma once
// What the GPS core needs of its surroundings, as small interfaces: the serial port, the main
// window, the GPS window's own window operations, the shell and the clock; the pseudo-random
// source is the run time's (platform/runtime/random.h). The GPS window (Qt) and the program
// implement them; tests give fakes that record.
//
// Everything is called on the window thread.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/serial/serial.h"

namespace kv::shell {
class DLGFEHLER;
class SettingsFileOwner;
class ToolWindow;
}  // namespace kv::shell
namespace platform {
class Launcher;
class RandomSource;
}
namespace platform::ui {
class EventPump;
class UserDialogs;
class Window;
}  // namespace platform::ui

namespace kv::gps {

// The devices COM1 ... COM10 stand for (a path "" where a port has none).
using PortDevices = std::array<platform::SerialDevice, 10>;
platform::SerialDevicePaths pathsOf(const PortDevices& devices);

// The GPS window's serial ports.
class PortFactory {
 public:
  virtual ~PortFactory() = default;
  // What the ports stand for now: asked again whenever the window opens or searches a port, as
  // receivers are plugged in and out.
  virtual PortDevices portDevices() = 0;
  // A port object on those devices; its notifications go to `window`.
  std::unique_ptr<platform::SERIALMT> createPort(platform::CommEventSink* window);
};

// The program's ports: a key COMn of section Serial in the user INI file (a device path) gives
// COMn its device; the other ports take the serial devices that exist and no key names, in the
// order of platform::existingSerialDevices. Ports beyond the devices found have none.
PortDevices serialPortDevices(const std::string& iniFile, const platform::SerialDeviceFolders& folders = {});

class SerialPortFactory final : public PortFactory {
 public:
  explicit SerialPortFactory(std::string iniFile, platform::SerialDeviceFolders folders = {})
      : iniFile_(std::move(iniFile)), folders_(std::move(folders)) {}
  PortDevices portDevices() override { return serialPortDevices(iniFile_, folders_); }

 private:
  std::string iniFile_;
  platform::SerialDeviceFolders folders_;
};

// The main window as the GPS window drives it.
class GpsMainWindow {
 public:
  virtual ~GpsMainWindow() = default;
  // DTAKOORDTRANS:BERECHNENWERTGPS: converts a position in the GPS notation (degrees and minutes
  // run together, negative west and south) with the main window's selections; east, north and
  // height come back as the main window formats them (15 blanks each on failure).
  virtual void BERECHNENWERTGPS(double longitude, double latitude, double ellipsoidalHeight,
                                std::string& east, std::string& north, std::string& height) = 0;
  // The program-wide GPS transfer flag (set only around calls into the main window).
  virtual void setGpsTransfer(bool on) = 0;
  // The program's 3D mode.
  virtual bool is3DMode() const = 0;
  // DTAKOORDTRANS:CONTROLZUGRIFF: the main window's controls on or off.
  virtual void CONTROLZUGRIFF(bool enable) = 0;

  // The hand-over of the record file or of the measuring (called while the GPS transfer flag is
  // set): the defaults button (with the flag: constants and factors off, selections kept), the
  // file names cleared, the source selection (side 1 = source), the source and target files,
  // the default file-run settings, the option that copies the text around the coordinates and
  // the derived file-run flags.
  virtual void BUTSTANDARD() = 0;
  virtual void DEACTIVATEDATEIEN() = 0;
  // The values of COMKOORDQ and COMBEZQ.
  virtual int sourceSystem() const = 0;
  virtual int sourceReference() const = 0;
  virtual void GRUNDEINSTELLUNG(const std::string& selection, int side, bool clear) = 0;
  virtual void ACTIVATEDATEIQ(const std::string& file) = 0;
  virtual void ACTIVATEDATEIZ(const std::string& file) = 0;
  virtual void STANDARDDATEIPARA() = 0;
  virtual void setTextUebernahme(bool on) = 0;  // _LTEXTUEBERNAHME
  virtual void SETLOGIC() = 0;
};

// The position plot window (registered under "GPSPOS").
class GpsPlotWindow {
 public:
  virtual ~GpsPlotWindow() = default;
  virtual void NEWPOINT(double longitude, double latitude) = 0;
  virtual void RESET() = 0;
};

// The shell's services.
class GpsShell {
 public:
  virtual ~GpsShell() = default;
  // DLGFEHLER:FEHLERMELDUNG (sound default 16; 1234 = silent).
  virtual void FEHLERMELDUNG(const std::string& text, std::optional<int> sound = std::nullopt) = 0;
  // TON: the beep of the kind (0 default beep, 16 stop sound).
  virtual void TON(int kind) = 0;
  // WINGET("GPSPOS"): the open plot window, null when there is none.
  virtual GpsPlotWindow* plotWindow() = 0;
  // The GPS directory (Config key DateiPfadG, ending with "/").
  virtual std::string gpsDirectory() const = 0;
  virtual void setGpsDirectory(const std::string& directory) = 0;
  // The protocol directory (DateiPfadP, ending with "/"); it holds "protokol.dat".
  virtual std::string protocolDirectory() const = 0;
  // WINGET: the first window registered under the key, null when there is none.
  virtual kv::shell::ToolWindow* WINGET(std::string_view key) = 0;
  // The settings files' error window and their directory (Config DateiPfadK, ending with "/").
  virtual kv::shell::DLGFEHLER& errorWindow() = 0;
  virtual std::string& settingsDirectory() = 0;
};

// The GPS window's own operations.
class GpsWindowOps {
 public:
  virtual ~GpsWindowOps() = default;
  // Where the serial port delivers (the window's event queue).
  virtual platform::CommEventSink* commSink() = 0;
  // Owner of the window's message boxes and file dialogs (null: none).
  virtual const platform::ui::Window* dialogOwner() const = 0;
  // Window timers by id: periodic, a running one of the id is replaced; killing a stopped one
  // does nothing. Each tick reaches DLGGPS::DISPATCH as WM_TIMER with the id.
  virtual void setTimer(int id, std::uint32_t milliseconds) = 0;
  virtual void killTimer(int id) = 0;
  // The mouse pointer over the window: the wait pointer or the arrow.
  virtual void setWaitCursor(bool wait) = 0;
  // The close box of the caption.
  virtual void DISABLECAPTIONEXIT() = 0;
  virtual void ENABLECAPTIONEXIT() = 0;
  // Ends the window (the platform then closes it and its close runs DLGGPS::BEENDEN); called by
  // BUTBEENDEN, and after a receiver search when the close came while it ran.
  virtual void closeWindow() = 0;
  // The window's origin on the screen (pixels from the top left) and its placing there, kept on
  // the screen (FENAUFFENPOSITIONIEREN with the window's size).
  virtual void windowOrigin(int& x, int& y) const = 0;
  virtual void placeWindow(int x, int y) = 0;
  virtual bool isMinimised() const = 0;
  // The settings dialog (DLGKONFIG) over the window, modal, with the description; it calls the
  // owner back.
  virtual void openSettingsDialog(kv::shell::SettingsFileOwner& owner, const std::string& description) = 0;
};

// The local time of the computer.
struct LocalTime {
  int year = 2000;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class GpsClock {
 public:
  virtual ~GpsClock() = default;
  virtual LocalTime now() const = 0;
  // Milliseconds of a clock that only moves forward (not the time of day): how long the
  // receiver has been silent.
  virtual std::uint64_t milliseconds() const = 0;
};

// The computer's clock.
class SystemClock final : public GpsClock {
 public:
  LocalTime now() const override;
  std::uint64_t milliseconds() const override;
};

// Everything a DLGGPS is given. The objects must outlive the window.
struct GpsServices {
  PortFactory& ports;
  GpsMainWindow& mainWindow;
  GpsWindowOps& window;
  GpsShell& shell;
  platform::ui::UserDialogs& dialogs;
  platform::ui::EventPump& events;
  platform::Launcher& launcher;
  GpsClock& clock;
  // The program passes platform::randomSource().
  platform::RandomSource& random;
  // kartovia.ini of the user directory (sections Config and Serial).
  std::string iniFile;
};

}  // namespace kv::gps
