#include "platform/launch/qtLauncher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace platform {

bool QtLauncher::startProgram(const std::string& program, const std::vector<std::string>& arguments) {
  QStringList args;
  for (const std::string& a : arguments) args << QString::fromStdString(a);
  return QProcess::startDetached(QString::fromStdString(program), args);
}

bool QtLauncher::openWithDesktop(const std::string& fileOrUrl) {
  const QString text = QString::fromStdString(fileOrUrl);
  // A scheme of two or more letters makes a URL; anything else is a local path.
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
  const QUrl url = scheme.match(text).hasMatch() ? QUrl(text) : QUrl::fromLocalFile(text);
  return url.isValid() && QDesktopServices::openUrl(url);
}

std::string QtLauncher::defaultApplication(const std::string& mimeType) {
  QProcess query;
  query.start(QStringLiteral("xdg-mime"),
              {QStringLiteral("query"), QStringLiteral("default"), QString::fromStdString(mimeType)});
  if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
    return {};
  return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed().toStdString();
}

std::vector<std::string> QtLauncher::splitCommand(const std::string& command) {
  std::vector<std::string> words;
  for (const QString& word : QProcess::splitCommand(QString::fromStdString(command))) words.push_back(word.toStdString());
  return words;
}

void installQtLauncher() {
  static QtLauncher qtLauncher;
  setLauncher(&qtLauncher);
}

}  // namespace platform
