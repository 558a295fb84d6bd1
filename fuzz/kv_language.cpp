// Language files: the input as the one language file of a program data directory (and, steered by
// the first byte, as the English file behind a second language), read into the language table,
// then every class it names looked up as numbered texts, control texts, menu texts and lists.

#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "kartovia/shell/languages.h"
#include "kartovia/shell/menu_builder.h"
#include "kartovia/util/inifiles.h"
#include "kartovia/util/localisation.h"
#include "platform/profile/profile.h"

namespace {

using namespace kv::shell;

std::string gFolder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gFolder = kvfuzz::scratch() + "data/";
    std::filesystem::create_directories(gFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::Input in(data, size);
    const bool asEnglish = in.byte() & 1;
    const std::string text(in.rest());
    platform::profile::clearCache();
    std::filesystem::remove(gFolder + "kvx_eng.lng");
    std::filesystem::remove(gFolder + "kvx_fzz.lng");
    kvfuzz::writeScratch("data/kvx_fzz.lng", text);
    if (asEnglish) kvfuzz::writeScratch("data/kvx_eng.lng", text);

    Localisation languages(LanguageTable::SPRACHENLADEN(gFolder),
                           [](const char*) -> std::optional<std::string> { return std::nullopt; }, {});
    languages.setLanguage(languages.SPRACHEZUWEISEN());
    if (languages.table().rows().size() > 1) languages.setLanguage(languages.table().rows().back().code);
    kv::LocalisationServices* previous = kv::setLocalisationServices(&languages);

    // The classes and keys the file names: "[CLASS_SUFFIX]" and "KEY=".
    std::vector<std::string> classes, keys;
    for (kvfuzz::Input lines(text); !lines.empty();) {
        const std::string_view line = lines.until('\n');
        if (line.starts_with('[')) {
            const std::string_view name = line.substr(1, line.find(']') - 1);
            classes.emplace_back(name.substr(0, name.rfind('_')));
        } else if (const std::size_t eq = line.find('='); eq != std::string_view::npos && eq > 2) {
            keys.emplace_back(line.substr(0, eq - 2));  // without _C, _D
        }
    }
    if (classes.size() > 8) classes.resize(8);
    if (keys.size() > 16) keys.resize(16);
    std::vector<std::optional<std::string>> controls(keys.begin(), keys.end());
    controls.emplace_back();
    MenuTable menu;
    for (const std::string& k : keys) menu.push_back(MenuRow::item("MENUE1_1_1", k, false, false));
    for (const std::string& c : classes) {
        languages.GETSPRACHFILETEXT(c);
        languages.GETSPRACHFILETEXT(c, std::string_view("UNIT"));
        languages.GETSPRACHFILECONTROL(c, controls);
        languages.GETSPRACHFILEMENUE(c, menu);
        for (const std::string& k : keys) languages.lookUp(c + "_STRING", k);
        kv::GETSPRACHFILELIST(c);
        kv::GETSPRACHFILELIST(c, std::string_view("DATFORMQ"));
    }
    kv::setLocalisationServices(previous);
    return 0;
}
