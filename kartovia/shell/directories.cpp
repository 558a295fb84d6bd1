#include "kartovia/shell/directories.h"

#include <cmath>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kartovia/shell/program.h"
#include "kartovia/util/filesys.h"
#include "kartovia/util/inifiles.h"
#include "kartovia/util/sysinfo.h"
#include "platform/files/files.h"
#include "platform/runtime/numbers.h"

namespace kv::shell {
namespace fs = std::filesystem;
namespace {

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// The folder with its missing parents; true when it exists afterwards.
bool makeWithParents(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    return ISDIR(folder);
}

// $XDG_DATA_HOME, or ~/.local/share: the XDG base directory for user data. A relative
// XDG_DATA_HOME is ignored, as the base directory rules ask.
std::string xdgDataHome(const StartupContext& context) {
    auto env = [&](const char* name) -> std::string {
        if (!context.environment) return {};
        return context.environment(name).value_or("");
    };
    std::string data = env("XDG_DATA_HOME");
    if (!data.empty() && data.front() == '/') return data;
    std::string home = env("HOME");
    if (home.empty() || home.front() != '/') {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
            home = pw->pw_dir;
        else
            return {};
    }
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    return home + "/.local/share";
}

// A login name usable as one folder name.
bool usableFolderName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// The number in the last five characters of the Version value; 0 when missing or unreadable.
double storedVersion(const std::string& iniFile) {
    std::string value = GETINISTRING("Copyright", "Version", iniFile);
    if (value.size() > 5) value = value.substr(value.size() - 5);
    return platform::Val(value);
}

void writeVersion(const std::string& iniFile) {
    WRITEINISTRING("Copyright", "Version",
                   std::string(kProgramName) + " " + std::string(kProgramVersion), iniFile);
}

void eraseFile(const std::string& path) { std::remove(path.c_str()); }

// The local calendar day of the file's last modification, as yyyymmdd; nothing when the path is
// not a file.
std::optional<long> lastWriteDay(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    std::tm local {};
    if (!::localtime_r(&st.st_mtime, &local)) return std::nullopt;
    return (local.tm_year + 1900L) * 10000L + (local.tm_mon + 1) * 100L + local.tm_mday;
}

}  // namespace

std::string executableDirectory() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return withSlash(exe.parent_path().string());
}

std::string programDataDirectoryFor(const std::string& programDirectory) {
    // The same path from the program's folder installed and in the build tree (whose
    // share/kartovia leads to resources/), so nothing here names a folder of the build.
    const fs::path base = programDirectory.empty() ? fs::path(".") : fs::path(programDirectory);
    const fs::path data = base / KARTOVIA_DATA_FROM_BIN;
    std::error_code ec;
    const fs::path resolved = fs::weakly_canonical(data, ec);
    return withSlash((ec ? data.lexically_normal() : resolved).string());
}

StartupContext StartupContext::forThisProcess() {
    StartupContext c;
    c.programDirectory = executableDirectory();
    c.programDataDirectory = programDataDirectoryFor(c.programDirectory);
    c.environment = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        if (!v) return std::nullopt;
        return std::string(v);
    };
    c.userName = [] { return GETNETUSERNAME(); };
    c.driveType = [](std::string_view path) { return GETDRIVETYPDATEI(path); };
    c.showMessage = [](const std::string& caption, const std::string& text) {
        std::cerr << caption << ": " << text << std::endl;
    };
    return c;
}

std::vector<std::string> copyNewerFiles(const std::string& sourceFolder,
                                        const std::vector<std::string>& masks,
                                        const std::string& targetFolder) {
    std::vector<std::string> names;
    for (const auto& mask : masks) {
        for (const auto& entry : platform::Directory(sourceFolder + mask)) {
            names.push_back(entry.name);
            const std::string target = targetFolder + entry.name;
            // Only the day counts, not the time of day.
            if (auto copied = lastWriteDay(target); copied && !(lastWriteDay(sourceFolder + entry.name) > copied))
                continue;
            // Into a temporary name first, so that a failed copy never leaves half a file.
            const std::string temporary = target + ".kvtmp";
            std::error_code ec;
            fs::copy_file(sourceFolder + entry.name, temporary, fs::copy_options::overwrite_existing, ec);
            if (!ec) fs::last_write_time(temporary, fs::last_write_time(sourceFolder + entry.name, ec), ec);
            if (!ec) fs::rename(temporary, target, ec);
            if (ec) fs::remove(temporary, ec);
        }
    }
    return names;
}

bool GETPFADE(const StartupContext& context, Directories& d) {
    bool ok = true;
    std::string message;
    // Each fixed message but one names, after a line feed, the folder or file concerned.
    auto fail = [&](std::string_view fixed, std::optional<std::string> named) {
        ok = false;
        message = std::string(fixed);
        if (named) message += "\n" + *named;
    };

    d = Directories{};
    d.networkInstallation = false;
    d.programDirectory = withSlash(context.programDirectory);
    std::string sampleFolder;
    const int type = d.programDirectory.empty() || !context.driveType
                         ? platform::DRIVE_NO_ROOT_DIR
                         : context.driveType(d.programDirectory);
    if (type == platform::DRIVE_UNKNOWN || type == platform::DRIVE_NO_ROOT_DIR) {
        fail(kMessageAccess, d.programDirectory);
    } else {
        d.programDataDirectory = withSlash(context.programDataDirectory);
        sampleFolder = d.programDataDirectory + "samples/";
        if (type == platform::DRIVE_REMOTE) {
            d.networkInstallation = true;
            d.iniDirectory = d.programDataDirectory;
        }
    }

    // The user directory: the XDG data folder; on a network installation else a folder per
    // user beside the program.
    if (ok) {
        if (std::string base = xdgDataHome(context); !base.empty() && makeWithParents(base + "/kartovia"))
            d.userDirectory = base + "/kartovia/";
        if (d.userDirectory.empty() && d.networkInstallation && context.userName) {
            std::string user = context.userName().value_or("");
            if (usableFolderName(user) && makeWithParents(d.programDirectory + "user/" + user))
                d.userDirectory = d.programDirectory + "user/" + user + "/";
        }
        if (d.userDirectory.empty())
            fail(kMessageUserDirectory, std::nullopt);
        else if (!d.networkInstallation)
            d.iniDirectory = d.userDirectory;
    }

    if (ok) {
        auto help = copyNewerFiles(d.programDataDirectory + "help/", {"kartovi?.html"}, d.userDirectory);
        if (help.empty() || !platform::fileExists(d.userDirectory + help.front()))
            fail(kMessageCopy, d.userDirectory);
    }

    if (ok) {
        d.userDataDirectory = d.userDirectory + "UserData/";
        bool made = DIRMAKEEX(d.userDataDirectory);
        std::vector<std::string> samples;
        if (made) samples = copyNewerFiles(sampleFolder, {"test?.*", "kartovia.$$$"}, d.userDataDirectory);
        if (!made || samples.empty() || !platform::fileExists(d.userDataDirectory + samples.front()))
            fail(kMessageCopy, d.userDataDirectory);
    }

    if (ok && d.networkInstallation && context.driveType &&
        context.driveType(d.userDirectory) == platform::DRIVE_REMOTE)
        SETREGCHMHELP();

    const std::string iniFile = d.iniDirectoryFile();
    const std::string userIni = d.userIniFile();
    const bool separate = d.iniDirectory != d.userDirectory;
    if (ok && platform::fileExists(iniFile)) {
        const double stored = storedVersion(iniFile);
        if (std::trunc(kProgramVersionNumber) > std::trunc(stored)) {
            // A new major version drops every setting of the previous one.
            eraseFile(iniFile);
            if (separate) eraseFile(userIni);
            eraseFile(d.userDirectory + "kartovia.prf");
        } else if (kProgramVersionNumber > stored) {
            writeVersion(iniFile);
            if (separate) writeVersion(userIni);
        }
    }

    if (ok) {
        if (!platform::fileExists(iniFile)) {
            WRITEINISTRING("Copyright", "Copyright", kCopyrightHolder, iniFile);
            writeVersion(iniFile);
        }
        if (separate && !platform::fileExists(userIni)) {
            WRITEINISTRING("Copyright", "Copyright", kCopyrightHolder, userIni);
            writeVersion(userIni);
        }
        if (!platform::fileExists(iniFile))
            fail(kMessageIni, iniFile);
        else if (separate && !platform::fileExists(userIni))
            fail(kMessageIni, userIni);
    }

    if (!ok && !message.empty() && context.showMessage)
        context.showMessage(std::string(kProgramName), message);
    return ok;
}

}  // namespace kv::shell
