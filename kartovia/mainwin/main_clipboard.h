#pragma once
// The clipboard as the main window's edit commands use it: plain text only. The program hands in
// the shell's clipboard (a QClipboard adapter in the window layer); tests use MemoryClipboard.

#include <string>

namespace kv::mainwin {

class MainWindowClipboard {
 public:
  virtual ~MainWindowClipboard() = default;
  // Empties the clipboard.
  virtual void CLEAR() = 0;
  // Puts the text on it (UTF-8).
  virtual void INSERT(const std::string& text) = 0;
  // The size of the text on it; 0 when it holds none.
  virtual std::size_t GETITEMSIZE() const = 0;
  // Its text ("" when it holds none).
  virtual std::string RETRIEVESTRING() const = 0;
};

// A clipboard in memory.
class MemoryClipboard : public MainWindowClipboard {
 public:
  void CLEAR() override {
    text_.clear();
    ++clears;
  }
  void INSERT(const std::string& text) override { text_ = text; }
  std::size_t GETITEMSIZE() const override { return text_.size(); }
  std::string RETRIEVESTRING() const override { return text_; }
  int clears = 0;

 private:
  std::string text_;
};

}  // namespace kv::mainwin
