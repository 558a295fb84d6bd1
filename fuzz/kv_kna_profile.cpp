// The main window's settings profile as it comes in: a *.kna file loaded (PROKONFLADEN with the
// file) or the section ProgrammFen of the user INI file (PROFILINI2PRG), applied to one window
// on the real library. Whatever was applied, the window's profile applied again gives the same
// profile.

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "fuzz_support.h"
#include "kartovia/mainwin/dtaKoordTrans.h"
#include "kartovia/mainwin/main_library.h"
#include "kartovia/mainwin/main_shell.h"

namespace {

namespace mw = kv::mainwin;
namespace shell = kv::shell;

// One window for the process: its start-up reads the whole catalogue.
struct Window {
    shell::Localisation languages{shell::LanguageTable::SPRACHENLADEN(KVFUZZ_RESOURCES_DIR),
                                  [](const char*) -> std::optional<std::string> { return std::nullopt; },
                                  {}};
    shell::MessageWindows messages{languages};
    shell::ChildWindowRegistry registry;
    mw::ShellModels models{languages, messages, registry, [](int) {}};
    mw::Landmath32Library library;
    std::optional<mw::DTAKOORDTRANS> window;

    Window() {
        languages.setLanguage("eng");
        registry.WININIT();
        models.config().settingsDirectory = kvfuzz::scratch() + "/";
        window.emplace(library, models);
        window->INIT();
        window->setVisible(true);
    }
};

}  // namespace

// Input: a byte (even: a *.kna file, odd: the user INI file), then the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Window w;
    mw::DTAKOORDTRANS& window = *w.window;
    kvfuzz::Input in(data, size);
    if (in.byte() & 1) {
        w.models.setUserIniFile(kvfuzz::writeScratch("user.ini", in.rest()));
        window.PROFILINI2PRG();
        w.models.setUserIniFile("");
    } else {
        window.PROKONFLADEN(kvfuzz::writeScratch("settings.kna", in.rest()));
    }
    const mw::Profile applied = window.PROFILPRG2ARRAY();
    if (window.PROFILARRAY2PRG(applied).PROFILPRG2ARRAY() != applied) {
        std::fprintf(stderr, "the window's own profile applied again changes it\n");
        std::abort();
    }
    return 0;
}
