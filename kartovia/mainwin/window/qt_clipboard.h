#pragma once
// The main window's clipboard on Qt: the text of QClipboard (the shell's clipboard object).

#include "kartovia/mainwin/main_clipboard.h"

class QClipboard;

namespace kv::mainwin {

class QtClipboard : public MainWindowClipboard {
 public:
  // The application's clipboard unless one is given.
  explicit QtClipboard(QClipboard* clipboard = nullptr);
  void CLEAR() override;
  void INSERT(const std::string& text) override;
  // The size of the text in bytes of UTF-8; 0 without text.
  std::size_t GETITEMSIZE() const override;
  std::string RETRIEVESTRING() const override;

 private:
  QClipboard* clipboard() const;
  QClipboard* clipboard_;
};

}  // namespace kv::mainwin
