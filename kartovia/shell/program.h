#pragma once
// The program's fixed identity: name, version and the texts of the build that the shell shows.

#include <string_view>

namespace kv::shell {

// Window and message-box captions, the shell's background text, the INI file's Version value.
inline constexpr std::string_view kProgramName = "KARTOVIA";
// Shell caption, about dialog and the INI version rule; always "nn.nn".
inline constexpr std::string_view kProgramVersion = "17.02";
inline constexpr double kProgramVersionNumber = 17.02;
// The copyright holder, written into the INI file and drawn on the shell's background.
inline constexpr std::string_view kCopyrightHolder = "The kartovia developers";

}  // namespace kv::shell
