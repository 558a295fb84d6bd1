// Hand-over of text results to the caller under the returned-string policy.
#pragma once

#include "frame/libtext.h"
#include "frame/state.h"

#include <cstddef>

namespace lm {

// Policy on: the text is copied into the slot (the previous copy is freed) and *out
// points at the copy. Policy off: *out is the caller's buffer; it is probed for
// strlen + 1 writable bytes (error 103 with that count when it is not) and the text
// is copied into it. Returns false after setting the error (18 or 103).
bool returnText(const LibText& text, Slot slot, char** out);

// Copies text with its terminating zero into a caller buffer after probing it;
// error 103 with the byte count when the buffer is not writable.
bool copyToCallerBuffer(const LibText& text, char* buffer);

// True when the n bytes at p are mapped and writable in this process. Probing
// rewrites the bytes with their own contents, so nothing changes.
bool isWritable(void* p, std::size_t n);

}  // namespace lm
