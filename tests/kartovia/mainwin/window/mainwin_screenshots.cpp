// The screenshots of scripts/mainwin-screenshots: the real program entry with the main window;
// once it is shown, a point is typed into the source fields (x, Enter, y, Enter, height, Enter)
// as a user types it, and the shell window with the converted point is saved.
//   kv_mainwin_screenshots <file.png> [language]
// With a language code the mouse then rests on the compute button (its description in the
// status bar) and the shell's language command changes to that language before the picture.

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <string>

#include "kartovia/mainwin/window/main_transformation_window.h"
#include "kartovia/shell/program_main.h"
#include "kartovia/shell/shell_window.h"
#include "language_change.h"

namespace {

void typeInto(kv::mainwin::MainTransformationWindow& w, const kv::mainwin::EditModel& field, const char* text) {
  auto* edit = dynamic_cast<QLineEdit*>(&w.widgetOf(field)->widget());
  edit->setFocus();
  QTest::qWait(50);
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::qWait(50);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: kv_mainwin_screenshots <file.png> [language]\n");
    return 2;
  }
  const QString file = QString::fromLocal8Bit(argv[1]);
  const std::string language = argc == 3 ? argv[2] : "";
  int status = 0;
  kv::shell::ProgramHooks hooks;
  hooks.openMainWindow = [&](kv::shell::WINSHELL& shell) {
    kv::mainwin::MainTransformationWindow* w = kv::mainwin::openMainWindow(shell);
    QTimer::singleShot(300, [w, &shell, file, language, &status] {
      kv::mainwin::DTAKOORDTRANS& m = w->model();
      // Gauss-Krueger zone 3 (Germany) to UTM, in 3D.
      m.GRUNDEINSTELLUNG("00040004000200010003F00080001000300100000F", 0, true);
      m.PROSET3DMODUS(true, true);
      QTest::qWait(100);
      typeInto(*w, m.ODCKOORDQX, "3512345.678");
      typeInto(*w, m.ODCKOORDQY, "5540000.123");
      typeInto(*w, m.ODCELLHGTQ, "215.5");
      if (!language.empty()) {
        QWidget& compute = w->widgetOf(m.OCCBUTBERECHNEN)->widget();
        QCursor::setPos(compute.mapToGlobal(compute.rect().center()));
        QTest::mouseMove(&compute);
        QTest::qWait(200);
        kvtest::changeLanguage(shell, language);
      }
      QTest::qWait(300);
      if (!shell.grab().save(file)) {
        std::fprintf(stderr, "kv_mainwin_screenshots: cannot save %s\n", qPrintable(file));
        status = 1;
      }
      QCoreApplication::exit(status);
    });
  };
  char* args[] = {argv[0], nullptr};
  int count = 1;
  const int run = kv::shell::runProgram(count, args, hooks);
  return status != 0 ? status : run;
}
