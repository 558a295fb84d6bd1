// The commands of the main window that show files and places outside it: the source, target and
// protocol files in their viewers, the source point on the web map and in Google Earth, and the
// map service's notice. The shell's menu and the window's buttons reach them by name.

#include "kartovia/mainwin/window/main_transformation_window.h"

namespace kv::mainwin {

void MainTransformationWindow::peripheralCommand(std::string_view name, const std::optional<std::string>& argument) {
  DTAKOORDTRANS& m = *model_;
  if (name == "PRODATEIBEARBQUELL")
    m.PRODATEIBEARBQUELL();
  else if (name == "PRODATEIBEARBZIEL")
    m.PRODATEIBEARBZIEL();
  else if (name == "PRODATEIBEARBPROTO")
    m.PRODATEIBEARBPROTO();
  else if (name == "PROGOOGLEMAPS")
    m.PROGOOGLEMAPS();
  else if (name == "PROGOOGLEEARTH")
    m.PROGOOGLEEARTH(argument);
  else if (name == "BUTGOOGLEINFO")
    m.BUTGOOGLEINFO();
}

}  // namespace kv::mainwin
