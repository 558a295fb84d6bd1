#include "kartovia/mainwin/window/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kv::mainwin {

QtClipboard::QtClipboard(QClipboard* clipboard) : clipboard_(clipboard) {}

QClipboard* QtClipboard::clipboard() const { return clipboard_ != nullptr ? clipboard_ : QGuiApplication::clipboard(); }

void QtClipboard::CLEAR() {
  if (QClipboard* c = clipboard()) c->clear();
}

void QtClipboard::INSERT(const std::string& text) {
  if (QClipboard* c = clipboard()) c->setText(QString::fromStdString(text));
}

std::size_t QtClipboard::GETITEMSIZE() const { return RETRIEVESTRING().size(); }

std::string QtClipboard::RETRIEVESTRING() const {
  QClipboard* c = clipboard();
  return c != nullptr ? c->text().toStdString() : std::string();
}

}  // namespace kv::mainwin
