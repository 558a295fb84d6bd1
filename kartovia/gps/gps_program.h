#pragma once
// The GPS windows' surroundings in the program: the serial ports of the user INI file, the main
// window (its model for the conversions and selections, the shell's main window for the file
// names and its controls), the shell's error window, beep, registry, directories and the clock.
// One object for the program run; it exists while the shell does.

#include <memory>

#include "kartovia/gps/gps_services.h"
#include "kartovia/gps/gps_window.h"

namespace kv::gps {

class GpsProgram {
 public:
  // The program's services, made at the first call; null while there is no shell.
  static GpsProgram* instance();

  GpsWindowServices services();

 private:
  GpsProgram();
  struct Parts;
  std::shared_ptr<Parts> parts_;
};

}  // namespace kv::gps
