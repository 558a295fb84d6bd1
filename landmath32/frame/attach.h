// Attaching and detaching the library. The shared library calls them from its load-time
// entry; white-box tests call them directly with a catalogue directory of their own.
#pragma once

#include "frame/libtext.h"

namespace lm {

// Sets every state field to its value at attach, opens LandmathBn.bin in `directory`
// (ending with '/'; a fatal report ends the process when the file is unusable) and
// takes the axes of ellipsoid 10 for both user ellipsoids. An attached library is
// detached first.
void attachLibrary(const LibText& directory);

// Frees the catalogue, the grid and elevation objects and every result slot.
void detachLibrary();

}  // namespace lm
