// KND files of the file-settings window as they come in: the file read (UTF-8 or Windows-1252)
// and its lines put into the window's controls, whatever their number and contents. The
// controls saved and loaded again give the same 46 lines.

#include <cstdio>
#include <cstdlib>

#include "fuzz_support.h"
#include "kartovia/filerun/filesettings/knd_file.h"
#include "kartovia/shell/settings_files.h"

namespace {

namespace fs = kv::filesettings;

void fillKinds(fs::DLGDATEI_FRM& form) {
    std::vector<fs::KindEntry> kinds = {{"Text", "TXT"}, {"CSV", "CSV"}, {"dBase", "DBF"}, {"Shape", "SHP"}, {"Gen", "GEN"}};
    form.DATFORMQUELL.FILLUSING(kinds);
    kinds.push_back({"KML", "KML"});
    form.DATFORMZIEL.FILLUSING(kinds);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kv::shell::SettingsFileRead read =
        kv::shell::readSettingsFile(kvfuzz::writeScratch("in.knd", kvfuzz::bytesOf(data, size)), kv::shell::kKND);
    if (read.status != kv::shell::SettingsFileRead::Status::Loaded) return 0;
    fs::DLGDATEI_FRM form;
    fillKinds(form);
    const std::string description = fs::applyKndLines(form, read.lines);
    const std::vector<std::string> lines = fs::kndLines(form, description);
    if (lines.size() != fs::kKndLineCount - 1) {
        std::fprintf(stderr, "a KND file is written with %zu lines\n", lines.size() + 1);
        std::abort();
    }
    const std::string written = kv::shell::settingsFileBytes(kv::shell::kKND, lines);
    const kv::shell::SettingsFileRead again =
        kv::shell::readSettingsFile(kvfuzz::writeScratch("again.knd", written), kv::shell::kKND);
    fs::DLGDATEI_FRM second;
    fillKinds(second);
    if (again.status != kv::shell::SettingsFileRead::Status::Loaded ||
        fs::kndLines(second, fs::applyKndLines(second, again.lines)) != lines) {
        std::fprintf(stderr, "a KND file saved and loaded again reads differently\n");
        std::abort();
    }
    return 0;
}
