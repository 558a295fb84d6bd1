// The commands of the main window that show files and places outside it: the source, target and
// protocol files in their viewers, the source point on the web map and in Google Earth, and the
// map service's notice. The shell's menu and the window's buttons reach them by name.

#include "kartovia/mainwin/window/main_transformation_window.h"

namespace kv::mainwin {

void MainTransformationWindow::peripheralCommand(std::string_view name, const std::optional<std::string>& argument) {
  // The call point of the model's viewer and web-map methods (PRODATEIBEARBQUELL,
  // PRODATEIBEARBZIEL, PRODATEIBEARBPROTO, PROGOOGLEMAPS, PROGOOGLEEARTH with the file, or without
  // one, BUTGOOGLEINFO): each name runs the model method of that name. Until the model has
  // them, the commands open nothing.
  (void)name;
  (void)argument;
}

}  // namespace kv::mainwin
