#pragma once
// The GPS windows' surroundings in the program: the serial ports (the devices that exist and the
// section Serial of the user INI file), the main window (its model for the conversions and
// selections, the shell's main window for the file names and its controls), the shell's error
// window, beep, registry, directories and the clock. One object per shell, made when the shell's
// first GPS window opens and ending with the shell.

#include <QObject>
#include <memory>

#include "kartovia/gps/gps_services.h"
#include "kartovia/gps/gps_window.h"

namespace kv::shell {
class WINSHELL;
}

namespace kv::gps {

class GpsProgram : public QObject {
 public:
  // The services of the current shell; null while there is no shell.
  static GpsProgram* instance();
  // Where the serial devices are looked for: the system's folders unless set (tests give stand-
  // in folders). For the shells made afterwards.
  static void setSerialDeviceFolders(platform::SerialDeviceFolders folders);

  ~GpsProgram() override;
  GpsWindowServices services();

 private:
  explicit GpsProgram(shell::WINSHELL& shell);
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace kv::gps
