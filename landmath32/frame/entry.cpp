// Load-time entry of liblandmath32.so: attach when the library is loaded, detach when it
// is unloaded or the process ends. Only the shared library contains this file.
#include "frame/attach.h"
#include "frame/directory.h"

namespace {

__attribute__((constructor)) void landmath32Attach() { lm::attachLibrary(lm::libraryDirectory()); }

__attribute__((destructor)) void landmath32Detach() { lm::detachLibrary(); }

}  // namespace
