// The batch control file kartovia.$$$: any bytes dropped into the user directory, taken up by two
// polls and worked through against a main window that only records. The batch always ends with
// its flag cleared, the controls locked and unlocked once each, the control file gone, and the
// compute button pressed only with the position's own pair in file mode; every note written into
// the protocol is told to the caller, in the same order, and a closing batch with notes ends with
// the status of a batch with errors.
//
// Inputs whose $BATCHRENAME would move the control file out of the scratch folder are left out.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "kartovia/shell/batch_work.h"
#include "kartovia/shell/program_flags.h"
#include "kartovia/shell/startup.h"

namespace {

namespace shell = kv::shell;
namespace fs = std::filesystem;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "batch control file: %s\n", what);
    std::abort();
}

struct Main : shell::ShellMainWindow {
    shell::MessageWindows* messages = nullptr;
    std::string source, target;
    int locks = 0, unlocks = 0;
    void SPRACHE() override {}
    void TOOLTIPNEU() override {}
    void FARBENNEU() override {}
    void GROESSENEU() override {}
    void SETFOCUS() override {}
    void shellSizing() override {}
    void shellExitSizeMove() override {}
    void shellActivation(bool) override {}
    void ENDWINDOW(bool) override {}
    shell::MenuFocusFields menuFocusFields() const override { return {}; }
    void refocusForMenu() override {}
    void TASTEAUSSCHNEIDEN() override {}
    void TASTEKOPIEREN() override {}
    void TASTEEINFUEGEN() override {}
    void TASTELOESCHEN() override {}
    void PROSET3DMODUS(bool, bool) override {}
    void PROAUTOBEZSYSTEM() override {}
    void PROBEREICHSGRENZEN() override {}
    void PROGOOGLEMAPS() override {}
    void PROGOOGLEEARTH(const std::optional<std::string>&) override {}
    void BUTGOOGLEINFO() override {}
    void PRODATEIBEARBQUELL() override {}
    void PRODATEIBEARBZIEL() override {}
    void PRODATEIBEARBPROTO() override {}
    std::string PROKONFLADEN(const std::string& file) override {
        if (file.empty()) fail("a settings file without a name would open the dialog");
        return {};
    }
    void BUTBERECHNEN() override {
        if (!shell::programFlags().fileMode || source.empty() || target.empty())
            fail("the compute button pressed without a pair in file mode");
    }
    void CONTROLZUGRIFF(bool enable) override {
        if (shell::programFlags().batchActive) fail("controls switched while the flag is set");
        ++(enable ? unlocks : locks);
    }
    void name(std::string& own, const std::string& other, const std::string& file) {
        own = file;
        if (!own.empty() && own == other) {
            messages->error.FEHLERMELDUNG("refused");
            own.clear();
        }
        shell::programFlags().fileMode = !source.empty() && !target.empty();
    }
    void ACTIVATEDATEIQ(const std::string& f) override { name(source, target, f); }
    void ACTIVATEDATEIZ(const std::string& f) override { name(target, source, f); }
    void DEACTIVATEDATEIEN() override {
        source.clear(), target.clear();
        shell::programFlags().fileMode = false;
    }
    std::string sourceFileName() const override { return source; }
    std::string targetFileName() const override { return target; }
    void writeProtocolNote(const std::string& note) override { notes.push_back(note); }
    std::vector<std::string> notes;
};

struct Host : shell::BatchHost {
    std::string user, data;
    shell::Localisation languages{shell::LanguageTable::SPRACHENLADEN(KVFUZZ_RESOURCES_DIR)};
    shell::MessageWindows messages{languages};
    shell::NumberedTexts texts = languages.GETSPRACHFILETEXT("WINSHELL");
    Main main;
    bool closed = false;

    shell::ShellMainWindow* mainWindow() const override { return closed ? nullptr : const_cast<Main*>(&main); }
    std::string batchUserDirectory() const override { return user; }
    std::string batchUserDataDirectory() const override { return data; }
    shell::MessageWindows& batchMessages() override { return messages; }
    std::string shellText(int number) const override { return texts.text(number); }
    void batchAreaCheckToggle() override { shell::programFlags().areaCheck = !shell::programFlags().areaCheck; }
    void batchShow(int) override {}
    void batchExit(int status) override {
        if (!shell::programFlags().batchActive) fail("closing without the flag: the closing question would wait");
        closed = true;
        exitStatus = status;
    }
    void SHOWMODUS() override {}
    void tellCaller(std::string_view text) override { told += text; }
    std::string told;
    int exitStatus = -1;
};

Host& host() {
    static Host* h = [] {
        auto* made = new Host;
        made->user = kvfuzz::scratch() + "/";
        made->data = made->user + "UserData/";
        fs::create_directories(made->data + "out");
        for (const char* f : {"a.txt", "b.TXT", "c.csv", "out/a.txt"}) kvfuzz::writeScratch(std::string("UserData/") + f, "1 2\n");
        made->main.messages = &made->messages;
        return made;
    }();
    return *h;
}

// Every rename target stays inside the scratch folder.
bool renamesStayInside(std::string_view bytes, const Host& h) {
    std::size_t start = 0;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = bytes.size();
        const shell::BatchLine l = shell::readBatchLine(bytes.substr(start, end - start));
        if (l.command == shell::BatchCommand::BATCHRENAME && !l.value.empty()) {
            const fs::path to = fs::path(shell::batchValue(l.value, h.user, h.data)).lexically_normal();
            if (to.is_relative() || to.string().rfind(h.user, 0) != 0) return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Host& h = host();
    const std::string_view bytes = kvfuzz::bytesOf(data, size);
    if (!renamesStayInside(bytes, h)) return 0;
    shell::programFlags() = shell::ProgramFlags();
    h.closed = false;
    h.main.locks = h.main.unlocks = 0;
    h.main.source.clear(), h.main.target.clear();
    h.main.notes.clear();
    h.told.clear();
    h.exitStatus = -1;
    const std::string control = kvfuzz::writeScratch("kartovia.$$$", bytes);
    {
        shell::BatchWork work(h);
        work.BATCHWORK();
        work.BATCHWORK();
    }
    if (shell::programFlags().batchActive) fail("the flag stays set");
    if (h.main.locks != 1 || h.main.unlocks != 1) fail("the controls are not locked and unlocked once");
    std::error_code ec;
    if (fs::exists(control, ec)) fail("the control file stays");
    std::size_t at = 0;
    for (std::string note : h.main.notes) {
        for (std::size_t cr; (cr = note.find("\r\n")) != std::string::npos;) note.replace(cr, 2, "\n  ");
        at = h.told.find(note + "\n", at);
        if (at == std::string::npos) fail("a note of the protocol was not told to the caller");
        at += note.size();
    }
    if (h.closed && !h.main.notes.empty() && h.exitStatus != shell::kExitBatchWithErrors)
        fail("a batch with notes ended with another status");
    return 0;
}
