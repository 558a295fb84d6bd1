#pragma once
// SPRACHE as every dialog of the shell applies its language texts: the numbered texts of its
// class, caption text 1, and the captions and descriptions of its controls by their names; a
// control whose texts are both missing keeps those of its layout.

#include <string_view>

#include "kartovia/shell/languages.h"
#include "platform/ui/window.h"

namespace kv::shell {

// Applies the texts of `className` to the window and its controls and returns the numbered texts
// (the window keeps them as its _ATEXTE).
NumberedTexts applyLanguageTexts(platform::ui::Window& window, const Localisation& languages,
                                 std::string_view className);

}  // namespace kv::shell
