// Shows the file-settings window on the display over a shell started on a fresh user directory,
// on the main window's model, once for a text-to-text run and once for a shapefile-to-KML run,
// and saves what the screen shows of it:
//   kv_filesettings_screenshots <folder> <language>  ->  <folder>/filesettings-{text,shape}-<language>.png
#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <cstdio>
#include <filesystem>
#include <string>

#include "kartovia/filerun/filesettings/dlgDatei_window.h"
#include "kartovia/graphics/core/colorTable.h"
#include "kartovia/mainwin/dtaKoordTrans.h"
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
  const QPixmap shot = screen != nullptr ? screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                                         : QPixmap();
  if (shot.isNull() || !shot.save(file)) {
    std::fprintf(stderr, "kv_filesettings_screenshots: cannot save %s\n", qPrintable(file));
    return false;
  }
  std::printf("%s\n", qPrintable(file));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kv_filesettings_screenshots <folder> <language>\n");
    return 2;
  }
  QApplication app(argc, argv);
  platform::ui::installQtServices();
  kv::SETCOLORARRAY();
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const std::string language = argv[2];
  const QString suffix = QStringLiteral("-") + QString::fromStdString(language) + QStringLiteral(".png");
  const std::filesystem::path home = std::filesystem::temp_directory_path() / ("kvfileshots-" + language);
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
  kv::WRITEINISTRING("DateiKonfFenster", "Ansicht", "0002000020", d.userIniFile());

  bool ok = true;
  {
    kv::shell::WINSHELL shell(d);
    shell.SHOW();
    settle(300);
    kv::mainwin::Landmath32Library library;
    kv::mainwin::ShellModels models(shell.languages(), shell.messages(), shell.registry(), [](int) {});
    models.setConfig(shell.config());
    kv::mainwin::DTAKOORDTRANS main(library, models);
    main.INIT();
    main.STANDARDDATEIPARA();
    main._CDATEINAMEQ = "/home/vermessung/punkte.txt";
    main._CDATEINAMEZ = "/home/vermessung/punkte-utm.txt";
    {
      kv::filesettings::DLGDATEI_WINDOW* window = kv::filesettings::openFileSettingsWindow();
      if (window == nullptr) return 1;
      window->activateWindow();
      ok = save(*window, folder + "/filesettings-text" + suffix) && ok;
      main._LTEXTQUELL = false;
      main._LSHAPEQUELL = true;
      main._LTEXTZIEL = false;
      main._LKMLZIEL = true;
      main._CDATEINAMEQ = "/home/vermessung/flurstuecke.shp";
      main._CDATEINAMEZ = "/home/vermessung/flurstuecke.kml";
      window->UEBERNEHMEN();
      ok = save(*window, folder + "/filesettings-shape" + suffix) && ok;
      window->requestClose();
      settle(100);
    }
    main.DESTROY();
    shell.requestClose();
  }
  std::filesystem::remove_all(home);
  return ok ? 0 : 1;
}
