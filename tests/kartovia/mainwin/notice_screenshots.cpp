// Shows the map service's notice of the main window (BUTGOOGLEINFO) on the display and saves
// what the screen shows of it, then answers Yes and checks that the answer was stored:
//   kv_notice_screenshots <folder> <language>  ->  <folder>/notice-<language>.png
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <string>

#include "kartovia/mainwin/dtaKoordTrans.h"
#include "kartovia/util/inifiles.h"
#include "platform/ui/qtServices.h"

namespace {

void settle(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

QMessageBox* shownBox() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr && box->isVisible()) return box;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kv_notice_screenshots <folder> <language>\n");
    return 2;
  }
  QApplication app(argc, argv);
  platform::ui::installQtServices();
  const QString file =
      QString::fromLocal8Bit(argv[1]) + QStringLiteral("/notice-") + QString::fromLocal8Bit(argv[2]) + ".png";
  const std::filesystem::path home = std::filesystem::temp_directory_path() / ("kvnotice-" + std::string(argv[2]));
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home);
  const std::string ini = (home / "kartovia.ini").string();

  kv::shell::Localisation languages(kv::shell::LanguageTable::SPRACHENLADEN(KARTOVIA_SOURCE_DIR "/resources/"));
  languages.setLanguage(argv[2]);
  kv::shell::MessageWindows messages(languages);
  kv::shell::ChildWindowRegistry registry;
  registry.WININIT();
  kv::mainwin::ShellModels shell(languages, messages, registry, [](int) {});
  shell.setUserIniFile(ini);
  kv::mainwin::Landmath32Library library;
  kv::mainwin::DTAKOORDTRANS window(library, shell);
  window.INIT();

  bool saved = false;
  QTimer::singleShot(0, [&] {
    settle(700);
    QMessageBox* box = shownBox();
    if (box == nullptr) return;
    const QRect frame = box->frameGeometry();
    const QPixmap shot = box->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    saved = !shot.isNull() && shot.save(file);
    if (QAbstractButton* yes = box->button(QMessageBox::Yes)) yes->click();
  });
  window.BUTGOOGLEINFO();
  window.DESTROY();
  registry.WINEXIT();
  const bool stored = kv::GETINISTRING("Copyright", "GoogleAccept", ini) == "Yes";
  std::filesystem::remove_all(home);
  if (!saved || !stored) {
    std::fprintf(stderr, "kv_notice_screenshots: %s\n", saved ? "the answer was not stored" : "no notice to save");
    return 1;
  }
  std::printf("%s\n", qPrintable(file));
  return 0;
}
