#pragma once
// Readable test failures for the recording launcher's requests.

#include <ostream>

#include "platform/launch/launch.h"

namespace platform {

inline void PrintTo(const RecordingLauncher::Request& r, std::ostream* os) {
  static const char* const kinds[] = {"program", "desktop", "MIME default"};
  *os << kinds[static_cast<int>(r.kind)] << " \"" << r.target << "\"";
  for (const std::string& a : r.arguments) *os << " [" << a << "]";
}

}  // namespace platform
