#include "platform/ui/qtServices.h"

#include "platform/ui/window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform::ui {

namespace {

QString qs(const std::string& text) {
  QString s = QString::fromStdString(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

QWidget* parentOf(const Window* owner) {
  if (owner != nullptr) return const_cast<Window*>(owner)->window();
  return QApplication::activeWindow();
}

struct ButtonRole {
  QMessageBox::StandardButton button;
  int reply;
};

std::vector<ButtonRole> buttonsOf(unsigned type) {
  switch (type & MB_BUTTONMASK) {
    case MB_OKCANCEL: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
      return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL: return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default: return {{QMessageBox::Ok, IDOK}};
  }
}

QStringList qtFilter(const FileFilter& filter) {
  QStringList patterns;
  for (const std::string& p : filter.patterns) {
    // "*.*" means every file, also one without a dot in its name.
    if (p == "*.*") {
      if (!patterns.contains(QStringLiteral("*"))) patterns << QStringLiteral("*");
      continue;
    }
    // Extensions compare without regard to case: offer the lower and the upper form too.
    const QString q = QString::fromStdString(p);
    for (const QString& v : {q, q.toLower(), q.toUpper()})
      if (!patterns.contains(v)) patterns << v;
  }
  return patterns;
}

}  // namespace

void QtEventPump::processPendingEvents() { QCoreApplication::processEvents(); }

void QtEventPump::processEventsFor(std::chrono::milliseconds duration) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < duration.count()) {
    const qint64 left = duration.count() - clock.elapsed();
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, static_cast<int>(left));
  }
}

int QtUserDialogs::messageBox(const MessageBoxRequest& request) {
  QMessageBox box(parentOf(request.owner));
  box.setWindowTitle(qs(request.caption));
  box.setText(qs(request.text));
  switch (request.type & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  const std::vector<ButtonRole> buttons = buttonsOf(request.type);
  QMessageBox::StandardButtons set;
  for (const ButtonRole& b : buttons) set |= b.button;
  box.setStandardButtons(set);
  const std::size_t def = ((request.type & MB_DEFMASK) >> 8);
  if (def < buttons.size()) box.setDefaultButton(buttons[def].button);
  for (const ButtonRole& b : buttons) {
    if (b.reply == IDCANCEL && request.cancelCaption)
      if (QAbstractButton* cancel = box.button(b.button)) cancel->setText(qs(*request.cancelCaption));
  }
  box.exec();
  const QAbstractButton* clicked = box.clickedButton();
  for (const ButtonRole& b : buttons)
    if (clicked != nullptr && clicked == box.button(b.button)) return b.reply;
  return unansweredReply(request.type);
}

std::optional<FileChoice> QtUserDialogs::fileDialog(const FileDialogRequest& request) {
  QFileDialog dialog(parentOf(request.owner), qs(request.caption), QString::fromStdString(request.initialDirectory));
  // Qt's own dialog: the same on every desktop, and one that tests can drive.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(!request.open           ? QFileDialog::AnyFile
                     : request.multiSelect ? QFileDialog::ExistingFiles
                                           : QFileDialog::ExistingFile);
  if (!request.open && !request.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  QStringList filters;
  for (const FileFilter& f : request.filters)
    filters << QStringLiteral("%1 (%2)").arg(qs(f.description), qtFilter(f).join(QLatin1Char(' ')));
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    const int index = std::clamp(request.filterIndex, 1, static_cast<int>(filters.size()));
    dialog.selectNameFilter(filters[index - 1]);
  }
  const QString name = QString::fromStdString(request.initialName);
  if (!name.isEmpty() && !name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?'))) dialog.selectFile(name);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  FileChoice choice;
  choice.path = dialog.selectedFiles().front().toStdString();
  if (request.open && request.multiSelect)
    for (const QString& file : dialog.selectedFiles()) choice.paths.push_back(file.toStdString());
  const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter());
  choice.filterIndex = chosen >= 0 ? static_cast<int>(chosen) + 1 : request.filterIndex;
  return choice;
}

void installQtServices() {
  static QtEventPump pump;
  static QtUserDialogs dialogs;
  setEventPump(&pump);
  setUserDialogs(&dialogs);
}

}  // namespace platform::ui
