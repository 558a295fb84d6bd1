// Resolution of the user coordinate-system numbers 1000 and 1100 by the catalogue
// queries, and the small helpers their texts are built with.
#pragma once

#include "frame/libtext.h"
#include "frame/state.h"

namespace lm {

enum class UserRule {
    Strict,    // 1000 + t1 / 1100 + t2; error 10 while the type is not above 0
    Lenient,   // 1000 + t1 / 1100 + t2, or 1001 / 1101 while the type is not above 0
    Marker,    // 1001 / 1101: only says that the side is a user system
};

// False after error 10 (strict rule only).
bool resolveSystem(UserRule rule, Code& system);

// German text for language 1, English otherwise; both given in UTF-8.
LibText byLanguage(const char* german, const char* english);

extern const char* const kCrLf;

}  // namespace lm
