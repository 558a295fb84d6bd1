#include "kartovia/mainwin/main_shell.h"

#include "kartovia/util/services.h"

namespace kv::mainwin {

ShellModels::ShellModels(const shell::Localisation& languages, shell::MessageWindows& messages,
                         const shell::ChildWindowRegistry& registry, std::function<void(int)> beep)
    : languages_(languages), messages_(messages), registry_(registry), beep_(std::move(beep)) {}

void ShellModels::TON(int kind) {
  if (beep_)
    beep_(kind);
  else
    kv::TON(kind);
}

}  // namespace kv::mainwin
