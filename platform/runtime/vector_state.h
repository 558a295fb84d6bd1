#pragma once
// The state of the processor's vector registers between pieces of work.

namespace platform {

// Clears the upper halves of the AVX registers (vzeroupper where the processor has them). Code of
// the libraries below the program (Qt's event handling, for one) can leave them in use; the
// program is built for the x86-64 baseline, so all its arithmetic is SSE code, which then waits
// on those halves: a file run after such code took up to half as long again, its floating-point
// work most. Called where control comes back from such code.
void clearUpperVectorHalves();

}  // namespace platform
