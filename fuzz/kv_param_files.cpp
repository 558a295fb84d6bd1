// The parameter windows' settings files as they come in: a *.knk, *.kne or *.knt file loaded by
// its dialog (PROKONFLADEN) into the main window and the real library. Whatever was loaded, the
// dialog saves it and loading that file gives the same file again.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "fuzz_support.h"
#include "kartovia/mainwin/dtaKoordTrans.h"
#include "kartovia/params/dlgBezugSys.h"
#include "kartovia/params/dlgEllipsoid.h"
#include "kartovia/params/dlgKoordSys.h"
#include "platform/ui/userDialogs.h"

namespace {

namespace mw = kv::mainwin;
namespace shell = kv::shell;
namespace pa = kv::params;

struct Window {
    shell::Localisation languages{shell::LanguageTable::SPRACHENLADEN(KVFUZZ_RESOURCES_DIR),
                                  [](const char*) -> std::optional<std::string> { return std::nullopt; },
                                  {}};
    shell::MessageWindows messages{languages};
    shell::ChildWindowRegistry registry;
    mw::ShellModels models{languages, messages, registry, [](int) {}};
    mw::Landmath32Library library;
    pa::Landmath32ParamsLibrary params;
    platform::ui::ScriptedUserDialogs dialogs;
    std::optional<mw::DTAKOORDTRANS> window;

    Window() {
        languages.setLanguage("eng");
        registry.WININIT();
        models.config().settingsDirectory = kvfuzz::scratch() + "/";
        platform::ui::setUserDialogs(&dialogs);
        window.emplace(library, models);
        window->INIT();
        window->setVisible(true);
    }
};

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

template <class Dialog>
void roundTrip(Window& w, const std::string& file, const char* saved) {
    Dialog d(pa::ParamsContext{*w.window, w.params});
    d.initPreparation();
    d.SPRACHE();
    d.initLastStep();
    d.setVisible(true);
    w.dialogs.answerFileDialog(platform::ui::FileChoice(file));
    const std::string description = d.PROKONFLADEN();
    const std::string first = kvfuzz::scratch() + "/" + saved;
    w.dialogs.answerFileDialog(platform::ui::FileChoice(first));
    d.PROKONFSICHERN(description);
    w.dialogs.answerFileDialog(platform::ui::FileChoice(first));
    d.PROKONFLADEN();
    const std::string second = kvfuzz::scratch() + "/again-" + saved;
    w.dialogs.answerFileDialog(platform::ui::FileChoice(second));
    d.PROKONFSICHERN(description);
    if (bytesOf(first) != bytesOf(second)) {
        std::fprintf(stderr, "a saved settings file loaded again saves differently\n");
        std::abort();
    }
}

}  // namespace

// Input: a byte (its value modulo 3: knk, kne, knt), then the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Window w;
    kvfuzz::Input in(data, size);
    const int kind = in.byte() % 3;
    const std::string file = kvfuzz::writeScratch("input", in.rest());
    if (kind == 0) roundTrip<pa::DLGKOORDSYS>(w, file, "saved.knk");
    if (kind == 1) roundTrip<pa::DLGELLIPSOID>(w, file, "saved.kne");
    if (kind == 2) roundTrip<pa::DLGBEZUGSYS>(w, file, "saved.knt");
    return 0;
}
