// Where the library lies, and where its data file lies in a directory.
#pragma once

#include "frame/libtext.h"

#include <string>

namespace lm {

// Directory of the loaded module that contains this function, ending with '/'.
LibText libraryDirectory();

// Path of the file called `name` in `directory` (which ends with '/'); when no file of
// exactly that name exists, the first entry whose name matches ignoring case.
std::string findFileInDirectory(const std::string& directory, const std::string& name);

}  // namespace lm
