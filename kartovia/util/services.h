#pragma once
// Array copy, beep and table opening.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kartovia/util/values.h"

namespace kv {


// A deep copy of a nest of arrays of the same shape; a sub-array that occurs several times is
// copied once and referenced as often, a nest containing itself gives a copy containing itself.
// Other elements are copied by value (texts, numbers, ...). The null array gives the null array.
ArrayRef ACLONE2(const ArrayRef& source);

// The recursive step of ACLONE2 (`_ACLONE2`; a leading underscore before a capital is reserved
// in C++): fills `target` (of the source's length) from `source`, looking up and recording the
// arrays already copied in the parallel lists `sources` and `copies`.
void ACLONE2_(const ArrayRef& source, const ArrayRef& target, std::vector<ArrayRef>& sources,
              std::vector<ArrayRef>& copies);

// Beep kinds.
inline constexpr int kBeepSilent = 1234;
// Sounds the beep of the kind (default 48, the exclamation); 1234 is silence. Falls back to the
// speaker tone when the desktop sound cannot be played.
void TON(std::optional<int> kind = std::nullopt);

// Opens a dBase table under the alias, shared or exclusive, read-only or writable, with or
// without NTX or MDX index files beside it. True when the table is open.
bool DBUSEUNIVERSAL(const std::string& path, std::string_view alias, bool shared, bool readOnly);

}  // namespace kv
