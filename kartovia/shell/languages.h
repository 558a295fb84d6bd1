#pragma once
// Language files and text look-up: the language table (one row per usable kvx_???.lng file of
// the program data directory), the current interface language, the default-language rule and
// the look-ups every window fetches its texts with, falling back text by text to the English
// file.
//
// Language files are INI files in their own code page (LANG_CODEPAGE_FILE). Every text comes
// back as UTF-8, converted with the code page of the file it was read from, so a file in any
// code page shows correctly; such a file raises no code-page warning.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kartovia/catalogue/catalogue_sources.h"
#include "kartovia/shell/menu_builder.h"
#include "kartovia/util/localisation.h"

namespace kv::shell {

struct LanguageRow {
    std::string code;         // lower case: LANG_ISO, else characters 5 to 7 of the file name
    std::string path;         // program data directory + file name
    std::string displayName;  // LANG_TEXT, UTF-8
    std::uint16_t codePage = 0;  // the file's code page to convert from; 0 = used as read (UTF-8)
    bool warning = false;     // the language dialog warns before switching to it
    friend bool operator==(const LanguageRow&, const LanguageRow&) = default;
};

using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
// The process's environment.
EnvironmentLookup processEnvironment();

// The name of the user's locale as it stands ("de_CH.UTF-8"): LC_ALL, LC_MESSAGES, LANG, the
// first that is set and not empty. When that names no language (unset, C, POSIX) the system's
// locale decides (LANG and friends in the given files, by default /etc/default/locale and
// /etc/locale.conf; the first file that sets one). "" when neither sets one.
std::string localeName(const EnvironmentLookup& environment,
                       const std::vector<std::string>& systemLocaleFiles = {
                           "/etc/default/locale", "/etc/locale.conf"});

// The language of a locale name as an ISO 639 code in lower case ("de" of "de_DE.UTF-8@euro");
// "" for C and POSIX. The territory in upper case ("DE"); "" when the name has none.
std::string languageOfLocale(std::string_view locale);
std::string territoryOfLocale(std::string_view locale);

// The language of the user's locale (localeName): "" when it names none.
std::string localeLanguage(const EnvironmentLookup& environment,
                           const std::vector<std::string>& systemLocaleFiles = {
                               "/etc/default/locale", "/etc/locale.conf"});

// The interface language code for a locale language: de ger, fr fra, pt prt, ca/es/eu spa,
// el ell, sl slv, any other eng.
std::string languageCodeForLocale(std::string_view isoLanguage);

class LanguageTable {
public:
    // The placeholder row alone (no usable language file).
    LanguageTable() : LanguageTable(std::string()) {}

    // SPRACHENLADEN: one row per file matching kvx_???.lng in the folder (name order) that has
    // a LANG_TEXT; the placeholder row when there is none.
    static LanguageTable SPRACHENLADEN(const std::string& programDataDirectory);

    const std::vector<LanguageRow>& rows() const { return rows_; }

    // Codes compare exactly (the table's are lower case); the first row with the code counts.
    bool ISSPRACHE(std::string_view code) const;
    std::string GETSPRACHPFAD(std::string_view code) const;
    std::uint16_t GETSPRACHCODEPAGE(std::string_view code) const;

    // SPRACHEZUWEISEN: the code for the locale language when the table has it, else "eng" when
    // the table has it, else the first row's code.
    std::string SPRACHEZUWEISEN(std::string_view isoLanguage) const;

private:
    explicit LanguageTable(const std::string& programDataDirectory);
    std::vector<LanguageRow> rows_;
};

// The 100 numbered texts of a window class; text n for n = 1 to 100, "-" where missing.
class NumberedTexts {
public:
    static constexpr int kCount = 100;
    NumberedTexts() { texts_.fill("-"); }
    const std::string& text(int n) const;
    void set(int n, std::string text);
    friend bool operator==(const NumberedTexts&, const NumberedTexts&) = default;

private:
    std::array<std::string, kCount> texts_;
};

// A numbered text with each "#" in it standing for the number.
std::string withNumber(std::string text, long long number);

// A control's caption and description ("" where nothing was found).
struct ControlText {
    std::string caption;
    std::string description;
    friend bool operator==(const ControlText&, const ControlText&) = default;
};

// The language state of the program: the language table and the current language code, with
// the look-ups. It serves the utility functions (kv::LocalisationServices: install it with
// kv::setLocalisationServices) and the region catalogue (its language code).
class Localisation : public LocalisationServices, public catalogue::LanguageCodeSource {
public:
    explicit Localisation(LanguageTable table, EnvironmentLookup environment = processEnvironment(),
                          std::vector<std::string> systemLocaleFiles = {"/etc/default/locale",
                                                                        "/etc/locale.conf"});

    const LanguageTable& table() const { return table_; }

    // The current language code: "eng" until the settings are read.
    const std::string& language() const { return language_; }
    void setLanguage(std::string code) { language_ = std::move(code); }

    // The default language from the user's locale (SPRACHEZUWEISEN).
    std::string SPRACHEZUWEISEN() const;
    // The user's locale name as localeName reads it from this object's environment and files.
    std::string localeName() const;
    // The start language from the stored Config value: it when ISSPRACHE accepts it, else the
    // default language. Sets and returns the current code.
    const std::string& chooseStartLanguage(std::string_view stored);

    bool ISSPRACHE(std::string_view code) const { return table_.ISSPRACHE(code); }

    // LocalisationServices
    std::string GETSPRACHPFAD(std::string_view code) const override { return table_.GETSPRACHPFAD(code); }
    std::uint16_t GETSPRACHCODEPAGE(std::string_view code) const override {
        return table_.GETSPRACHCODEPAGE(code);
    }
    std::string currentLanguage() const override { return language_; }
    // catalogue::LanguageCodeSource
    std::string languageCode() const override { return language_; }

    // The numbered texts of the section CLASS_SUFFIX (suffix default "STRING"): texts up to the
    // first number missing in both files; "<LF>" becomes CR LF and "<#>" "#".
    NumberedTexts GETSPRACHFILETEXT(std::string_view className,
                                    std::optional<std::string_view> suffix = std::nullopt) const;

    // The texts of the window's child controls, given in the window's order by the names of their
    // hyperlabels (nothing for a control without one): NAME_C, NAME_D of CLASS_CONTROL.
    // Captions get CR LF for "<LF>", descriptions a single LF. Lets pending events through first.
    std::vector<ControlText> GETSPRACHFILECONTROL(
        std::string_view className, const std::vector<std::optional<std::string>>& controls) const;

    // The texts of a menu table's rows, looked up in CLASS_MENUE under each row's handler or
    // title symbol (DUMMY for separators); escapes are left as they are.
    MenuLanguageTable GETSPRACHFILEMENUE(std::string_view className, const MenuTable& table) const;

    // One text of the current language, else of the English file, in UTF-8; nothing when both
    // lack it (or hold only blanks). No escapes are resolved.
    std::optional<std::string> lookUp(std::string_view section, std::string_view key) const;

    // The help page of the current language in the user directory: kartovid.html for "ger",
    // kartovie.html otherwise.
    std::string helpFile(const std::string& userDirectory) const;

private:
    struct Files;
    Files files() const;
    std::optional<std::string> lookUp(const Files& f, const std::string& section,
                                      const std::string& key) const;

    LanguageTable table_;
    std::string language_ = "eng";
    EnvironmentLookup environment_;
    std::vector<std::string> systemLocaleFiles_;
};

}  // namespace kv::shell
