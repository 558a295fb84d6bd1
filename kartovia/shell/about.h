#pragma once
// DLGURHEBER's content: the information text that helps support (the program's directories, the
// versions of the geodetic and the graphics library, the operating system and the memory), the
// notice, and the makers' web and mail addresses.

#include <string>
#include <string_view>

#include "kartovia/shell/languages.h"

namespace kv::shell {

// The makers' site, whose home page is "home.htm" (German) or "homee.htm" (any other language),
// and their mail address.
inline constexpr std::string_view kMakersSite = "https://kartovia.example.org/";
inline constexpr std::string_view kMakersMail = "mailto:info@kartovia.example.org";
// The caption of the web button.
inline constexpr std::string_view kMakersSiteCaption = "kartovia.example.org";

// What the information text shows.
struct AboutFacts {
    std::string programDirectory;   // as it is (file names keep their case)
    std::string userDirectory;
    std::string userDataDirectory;
    std::string protocolDirectory;
    std::string libraryVersion;     // getdllversion
    double graphicsVersion = 0.0;   // GETGRAPHICSVERSION
    int runtimeVersion = 0;         // GETRUNTIMEVERSION
    std::string operatingSystem;    // name and version
    double totalMemory = 0.0;       // MEMORYEX 0, bytes
    double availableMemory = 0.0;   // MEMORYEX 1, bytes
    double memoryLoad = 0.0;        // MEMORYEX 100, percent
};

// Ten entries of a heading line (text, ":") and a value line (a TAB, the value), CR LF between
// lines, none after the last.
std::string aboutInformation(const AboutFacts& facts, const NumberedTexts& texts);
// Bytes as whole kilobytes: "8388608 KB".
std::string kilobytes(double bytes);
// The home page for the language code: "home.htm" for exactly "ger", else "homee.htm".
std::string aboutWebAddress(std::string_view languageCode);

}  // namespace kv::shell
