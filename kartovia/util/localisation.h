#pragma once
// The localisation services of the application shell, as the utility functions use them. The
// shell implements LocalisationServices from its language table and installs it at start-up;
// until then (and in tests without one) every language has no file and code page 0.

#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

class LocalisationServices {
public:
    virtual ~LocalisationServices() = default;
    // Full path of the language file of the first row of the language table with this code;
    // "" when no row has it.
    virtual std::string GETSPRACHPFAD(std::string_view languageCode) const = 0;
    // Code page of that language's file; 0 when no row has the code or the file needs no
    // conversion.
    virtual std::uint16_t GETSPRACHCODEPAGE(std::string_view languageCode) const = 0;
    // The three-letter code of the interface language (the Config key "Sprache").
    virtual std::string currentLanguage() const = 0;
};

// Installs the services (not owned; nullptr removes them). Returns the previous ones.
LocalisationServices* setLocalisationServices(LocalisationServices* services);
LocalisationServices* localisationServices();

// The installed services' answers, or "" / 0 / "" without services.
std::string GETSPRACHPFAD(std::string_view languageCode);
std::uint16_t GETSPRACHCODEPAGE(std::string_view languageCode);
std::string currentLanguageCode();

}  // namespace kv
