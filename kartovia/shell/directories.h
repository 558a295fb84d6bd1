#pragma once
// The program's directories and the user INI file, prepared once at start-up (GETPFADE).
//
// Linux layout:
//   program directory       the folder of the executable
//   program data directory  the install's share/kartovia/ (in the build tree: resources/):
//                           language files, help/ (shipped help pages), samples/ (shipped
//                           sample files)
//   user directory          $XDG_DATA_HOME/kartovia/ (default ~/.local/share/kartovia/):
//                           kartovia.ini, kartovia.prf, the copied help pages, kartovia.$$$
//   user data directory     user directory + "UserData/": the copied sample files
//   INI directory           the user directory; on a network installation (the program on a
//                           network file system) the program data directory, whose kartovia.ini
//                           then carries only the Copyright section
// Every directory string ends with "/".

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::shell {

struct Directories {
    std::string programDirectory;
    std::string programDataDirectory;
    std::string userDirectory;
    std::string userDataDirectory;
    std::string iniDirectory;
    bool networkInstallation = false;

    // The user INI file and the INI directory's file (the same file on a local installation).
    std::string userIniFile() const { return userDirectory + "kartovia.ini"; }
    std::string iniDirectoryFile() const { return iniDirectory + "kartovia.ini"; }
};

// Where the program runs and how it asks the system; the defaults are the real process's.
struct StartupContext {
    std::string programDirectory;      // ending with "/"
    std::string programDataDirectory;  // ending with "/"

    // Environment look-up (XDG_DATA_HOME, HOME); nothing for an unset variable.
    std::function<std::optional<std::string>(const char* name)> environment;
    // The login name (network installations keep a folder per user).
    std::function<std::optional<std::string>()> userName;
    // The kind of file system a path lies on (platform::DRIVE_*).
    std::function<int(std::string_view path)> driveType;
    // Shows a start-up failure: an information box with an OK button, no owner window.
    std::function<void(const std::string& caption, const std::string& text)> showMessage;

    // The running program: its folder from /proc/self/exe, its data beside it in
    // ../share/kartovia/; messages on stderr.
    static StartupContext forThisProcess();
};

// The folder of the running executable, ending with "/"; "" when it cannot be found.
std::string executableDirectory();
// The program data directory for a program directory: <dir>/../share/kartovia/ (the build tree
// has it too, leading to resources/), with symbolic links resolved.
std::string programDataDirectoryFor(const std::string& programDirectory);

// The four fixed start-up messages (the part after the line feed names the folder or file).
inline constexpr std::string_view kMessageAccess = "Error on access to directory";
inline constexpr std::string_view kMessageUserDirectory = "Error on create the programs data directory";
inline constexpr std::string_view kMessageCopy = "Error on copy files to";
inline constexpr std::string_view kMessageIni = "Error on create INI-file";

// Determines the directories, copies the help and sample files, and creates the user INI file or
// applies its version rule. True when the user directory, the user data directory and the user
// INI file exist; false after context.showMessage has shown one fixed message.
bool GETPFADE(const StartupContext& context, Directories& directories);

// Copies each file of the folder that matches one of the masks (matches of the first mask first)
// into the target folder when it is missing there or the source's last-write day is later than
// the copy's. The copy keeps the source's modification time. Returns the names listed, in order.
std::vector<std::string> copyNewerFiles(const std::string& sourceFolder,
                                        const std::vector<std::string>& masks,
                                        const std::string& targetFolder);

}  // namespace kv::shell
