// The settings-file family (KNA, KND, KNG, KNK, KNE, KNT): a file read as one kind, in UTF-8 or
// Windows-1252, with or without a byte-order mark. A file read in is written back as the
// program writes it and reads again to the same lines.

#include <array>
#include <cstdio>
#include <cstdlib>

#include "fuzz_support.h"
#include "kartovia/shell/settings_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace shell = kv::shell;
    static constexpr std::array<const shell::SettingsFileKind*, 6> kKinds = {
        &shell::kKNA, &shell::kKND, &shell::kKNG, &shell::kKNK, &shell::kKNE, &shell::kKNT};
    kvfuzz::Input in(data, size);
    const shell::SettingsFileKind& kind = *kKinds[in.choice(kKinds.size())];
    const shell::SettingsFileRead read = shell::readSettingsFile(kvfuzz::writeScratch("settings", in.rest()), kind);
    if (read.status != shell::SettingsFileRead::Status::Loaded) return 0;
    const std::string written = shell::settingsFileBytes(kind, read.lines);
    const shell::SettingsFileRead again = shell::readSettingsFile(kvfuzz::writeScratch("settings", written), kind);
    if (again.status != shell::SettingsFileRead::Status::Loaded || again.lines != read.lines) {
        std::fprintf(stderr, "a settings file written back reads differently\n");
        std::abort();
    }
    return 0;
}
