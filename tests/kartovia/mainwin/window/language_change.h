// The shell's language command as a user gives it: its language dialog answered with the
// language of the code ("ger", "eng", ...), through scripted shell dialogs.
#pragma once

#include <string>

#include "kartovia/shell/choice_dialogs.h"
#include "kartovia/shell/shell_commands.h"
#include "kartovia/shell/shell_dialogs.h"
#include "kartovia/shell/shell_window.h"

namespace kvtest {

inline void changeLanguage(kv::shell::WINSHELL& shell, const std::string& code) {
  kv::shell::ScriptedShellDialogs dialogs;
  kv::shell::ScopedShellDialogs scoped(dialogs);
  dialogs.answer([code](kv::shell::ShellDialog& d) {
    auto& choice = dynamic_cast<kv::shell::DLGSPRACHE&>(d);
    for (int row = 1; row <= static_cast<int>(choice.entries().size()); ++row) {
      choice.select(row);
      if (choice.CSPRACHE() == code) break;
    }
    choice.CHOOSEWEITER();
  });
  shell.commands().invoke("PROSPRACHE");
}

}  // namespace kvtest
