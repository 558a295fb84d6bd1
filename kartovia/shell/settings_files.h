#pragma once
// The settings-file family: the files in which six windows save their settings and load them
// back (kinds KNA main window, KND file settings, KNG GPS, KNK user coordinate systems, KNE user
// ellipsoids, KNT user reference systems), and SettingsFiles, the one helper with which every
// owner runs its save and load flows. The owner supplies its lines and applies what it reads;
// the helper does everything else the same way for all of them:
//
//  - the file dialog (OPENSAVEDIALOG): caption "KARTOVIA -- " + the owner's text, the filters
//    {the kind's mask, "*.*"} with the owner's two descriptions, filter 1, no read-only box, no
//    overwrite question, opening in the settings-file directory (Config DateiPfadK);
//  - every chosen file, even one that then fails, moves that directory to the file's folder;
//  - a name saved without extension under filter 1 gets the kind's (".kna", ...);
//  - the file: the header "KARTOVIA " + kind on the first line, then the owner's lines, every
//    line ending with CR LF, in UTF-8; written completely or not at all (a temporary file in the
//    target folder, renamed over the old one), so a failure keeps the old file;
//  - loading reads a file in UTF-8, or in Windows-1252 when it is not valid UTF-8 (files of the
//    Windows program), and refuses one whose first line is not exactly the header;
//  - failures go to the error window as the file name, ": " and the owner's text; nothing is
//    written or applied then.
//
// An owner's PROKONFSICHERN, for example:
//
//     kv::shell::SettingsFiles files(config.settingsDirectory, messages.error);
//     std::vector<std::string> lines = profileLines(description);   // the kind's own lines
//     if (files.save(window, kv::shell::kKNA, texts, lines)) _CHKOM = description;
//
// and its PROKONFLADEN:
//
//     if (auto lines = files.load(window, kv::shell::kKNA, texts)) applyProfile(*lines);
//     return _CHKOM;
//
// Paths keep their case (Linux file names are case-sensitive); masks match extensions without
// regard to case.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kartovia/shell/message_windows.h"

namespace platform::ui {
class Window;
}

namespace kv::shell {

struct SettingsFileKind {
    std::string_view code;      // "KNA"; the header is "KARTOVIA KNA"
    std::string_view mask;      // "*.kna": the filter of the load dialog
    std::string_view saveMask;  // the filter of the save dialog
};
inline constexpr SettingsFileKind kKNA{"KNA", "*.kna", "*.kna"};
inline constexpr SettingsFileKind kKND{"KND", "*.knd", "*.KND"};
inline constexpr SettingsFileKind kKNG{"KNG", "*.kng", "*.kng"};
inline constexpr SettingsFileKind kKNK{"KNK", "*.knk", "*.knk"};
inline constexpr SettingsFileKind kKNE{"KNE", "*.kne", "*.kne"};
inline constexpr SettingsFileKind kKNT{"KNT", "*.knt", "*.knt"};

// The owner's texts for its dialogs and messages.
struct SettingsFileTexts {
    std::string caption;              // the dialogs' caption after "KARTOVIA -- "
    std::string kindDescription;      // the filter of the kind's mask
    std::string allFilesDescription;  // the filter "*.*"
    std::string cannotCreate;         // saving failed
    std::string cannotOpen;           // the file cannot be read
    std::string wrongHeader;          // the first line is not the kind's header
};

// "KARTOVIA " and the kind.
std::string settingsHeader(const SettingsFileKind& kind);
// The whole file: the header and the lines, each ending with CR LF.
std::string settingsFileBytes(const SettingsFileKind& kind, const std::vector<std::string>& lines);

struct SettingsFileRead {
    enum class Status { Loaded, CannotOpen, WrongHeader };
    Status status = Status::CannotOpen;
    // The lines after the header (UTF-8, without their line ends) when loaded.
    std::vector<std::string> lines;
};
// Reads a settings file of the kind (a regular file only; never waits on a pipe or device).
SettingsFileRead readSettingsFile(const std::string& path, const SettingsFileKind& kind);

class SettingsFiles {
public:
    // `directory`: the settings-file directory (ends with "/"), moved to the folder of every
    // chosen file; `errors`: the error window. Both must outlive the helper.
    SettingsFiles(std::string& directory, DLGFEHLER& errors) : directory_(directory), errors_(errors) {}

    // The save flow: the save dialog, then the file written. True when the file was written
    // completely; false after a cancel or a reported failure (the old file stays). The path
    // written is kept (lastPath).
    bool save(const platform::ui::Window* owner, const SettingsFileKind& kind, const SettingsFileTexts& texts,
              const std::vector<std::string>& lines);
    // The load flow: the open dialog, then the file read. The lines after the header; nothing
    // after a cancel or a reported failure.
    std::optional<std::vector<std::string>> load(const platform::ui::Window* owner, const SettingsFileKind& kind,
                                                 const SettingsFileTexts& texts);
    // Loading a given file without a dialog (the batch control file's $CONFIG).
    std::optional<std::vector<std::string>> loadFile(const std::string& path, const SettingsFileKind& kind,
                                                     const SettingsFileTexts& texts);

    // The file of the last save or load that a dialog chose or a caller gave ("" before).
    const std::string& lastPath() const { return lastPath_; }

private:
    std::string choose(const platform::ui::Window* owner, const SettingsFileKind& kind, const SettingsFileTexts& texts,
                       bool open, int* filterIndex);
    void chosen(const std::string& path);

    std::string& directory_;
    DLGFEHLER& errors_;
    std::string lastPath_;
};

}  // namespace kv::shell
