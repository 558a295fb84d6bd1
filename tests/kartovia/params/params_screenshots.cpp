// Shows the five parameter windows on the display, one after the other over a shell started on a
// fresh user directory with the main window's model, and saves what the screen shows of each:
//   kv_params_screenshots <folder> <language>  ->  <folder>/<window>-<language>.png
// for koordsys, ellipsoid, bezugsys, aktpar and ntv2 (with BETA2007.gsb when proj-data is there).
#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <cstdio>
#include <filesystem>
#include <string>

#include "kartovia/graphics/core/colorTable.h"
#include "kartovia/mainwin/dtaKoordTrans.h"
#include "kartovia/params/param_window.h"
#include "kartovia/shell/shell_window.h"
#include "kartovia/util/inifiles.h"
#include "platform/ui/qtServices.h"

namespace {

void settle(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

bool save(QWidget& window, const QString& file) {
  settle(700);
  QScreen* screen = window.screen();
  const QRect frame = window.frameGeometry();
  const QPixmap shot =
      screen != nullptr ? screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()) : QPixmap();
  if (shot.isNull() || !shot.save(file)) {
    std::fprintf(stderr, "kv_params_screenshots: cannot save %s\n", qPrintable(file));
    return false;
  }
  std::printf("%s\n", qPrintable(file));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kv_params_screenshots <folder> <language>\n");
    return 2;
  }
  QApplication app(argc, argv);
  platform::ui::installQtServices();
  kv::SETCOLORARRAY();
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const std::string language = argv[2];
  const QString suffix = QStringLiteral("-") + QString::fromStdString(language) + QStringLiteral(".png");

  const std::filesystem::path home = std::filesystem::temp_directory_path() / ("kvparamshots-" + language);
  std::filesystem::remove_all(home);
  kv::shell::Directories d;
  d.programDirectory = (home / "bin/").string();
  d.programDataDirectory = std::string(KARTOVIA_SOURCE_DIR) + "/resources/";
  d.userDirectory = (home / "user/").string();
  d.userDataDirectory = (home / "user/UserData/").string();
  d.iniDirectory = d.userDirectory;
  std::filesystem::create_directories(d.userDataDirectory);
  kv::WRITEINISTRING("Config", "Sprache", language, d.userIniFile());
  kv::WRITEINISTRING("Config", "Begruessung", "F", d.userIniFile());
  kv::WRITEINISTRING("Config", "EndeNachfrage", "F", d.userIniFile());

  bool ok = true;
  {
    kv::shell::WINSHELL shell(d);
    shell.SHOW();
    settle(300);
    kv::mainwin::ShellModels services(shell.languages(), shell.messages(), shell.registry());
    services.setConfig(shell.config());
    kv::mainwin::Landmath32Library library;
    kv::mainwin::DTAKOORDTRANS main(library, services);
    main.INIT();
    if (std::filesystem::exists("/usr/share/proj/BETA2007.gsb")) main._CDATEINAMENTV2 = "/usr/share/proj/BETA2007.gsb";
    kv::params::registerParamWindows();
    for (const char* key : {"KOORDSYS", "ELLIPSOID", "BEZSYS", "AKTPAR", "NTV2"}) {
      kv::params::ParamWindow* w = kv::params::openParamWindow(key);
      if (w == nullptr) {
        ok = false;
        continue;
      }
      w->activateWindow();
      ok = save(*w, folder + "/" + QString(key).toLower() + suffix) && ok;
      w->BUTBEENDEN();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    main.DESTROY();
    shell.requestClose();
  }
  std::filesystem::remove_all(home);
  return ok ? 0 : 1;
}
