#pragma once
// OPENSAVEDIALOG: the program's one dialog for choosing a file to open or a name to save under,
// over the user-dialog service (platform::ui::userDialogs().fileDialog, which tests answer with a
// ScriptedUserDialogs). It keeps the standard file dialog's state under its Windows names: the
// flags (OFN_ values), the filters, the filter index, the caption, the starting folder, and the
// file name, which holds the initial name or mask before SHOW and the result after it.
//
// Every caller makes one per choice, sets it up in any order, shows it and reads FILENAME:
//
//     OPENSAVEDIALOG dialog(owner, "*.kna", false);         // a save dialog
//     dialog.SETSTYLE(OFN_HIDEREADONLY, true);
//     dialog.CAPTION("KARTOVIA -- " + text);
//     dialog.SETFILTER({"*.kna", "*.*"}, {kinds, everything}, 1);
//     dialog.INITIALDIRECTORY(folder);
//     if (dialog.SHOW()) path = dialog.FILENAME().text().value_or("");
//
// Flags: INIT sets OFN_PATHMUSTEXIST, OFN_EXPLORER and OFN_ENABLESIZING, and OFN_FILEMUSTEXIST for
// an open dialog or OFN_HIDEREADONLY for a save dialog. OFN_OVERWRITEPROMPT makes a save dialog
// ask before it names an existing file; OFN_ALLOWMULTISELECT lets an open dialog return several
// files, as an array (a single chosen file stays a string). A mask "*.*" means every file. The
// dialog has no read-only box and no help button, so those flags change nothing on the screen.
//
// SHOW may run again on the same object: flags and filter index carry over, and a string result
// becomes the next initial name. Cancel gives FALSE and the empty string.

#include <cstdint>
#include <string>
#include <vector>

#include "kartovia/util/values.h"

namespace platform::ui {
class Window;
}

namespace kv::shell {

inline constexpr std::uint32_t OFN_READONLY = 0x1;
inline constexpr std::uint32_t OFN_OVERWRITEPROMPT = 0x2;
inline constexpr std::uint32_t OFN_HIDEREADONLY = 0x4;
inline constexpr std::uint32_t OFN_NOCHANGEDIR = 0x8;
inline constexpr std::uint32_t OFN_SHOWHELP = 0x10;
inline constexpr std::uint32_t OFN_ENABLEHOOK = 0x20;
inline constexpr std::uint32_t OFN_ALLOWMULTISELECT = 0x200;
inline constexpr std::uint32_t OFN_PATHMUSTEXIST = 0x800;
inline constexpr std::uint32_t OFN_FILEMUSTEXIST = 0x1000;
inline constexpr std::uint32_t OFN_EXPLORER = 0x80000;
inline constexpr std::uint32_t OFN_ENABLESIZING = 0x800000;

class OPENSAVEDIALOG {
public:
    // INIT(owner window, initial file name or mask, open switch): the switch TRUE (also when it
    // is missing or not logical) makes an open dialog, FALSE a save dialog.
    OPENSAVEDIALOG(const platform::ui::Window* owner, std::string fileName, const Value& open = Value());

    // Sets (on) or clears one or more flag bits.
    OPENSAVEDIALOG& SETSTYLE(std::uint32_t flag, bool on);
    // The filter list from parallel masks and descriptions (a mask may hold several patterns
    // separated by ";"), and the filter shown first (from 1).
    OPENSAVEDIALOG& SETFILTER(std::vector<std::string> masks, std::vector<std::string> descriptions, int index);
    OPENSAVEDIALOG& CAPTION(std::string caption);
    OPENSAVEDIALOG& INITIALDIRECTORY(std::string directory);

    // Runs the dialog modally: TRUE when the user chose. Afterwards FILENAME holds the choice
    // (full path, or an array of full paths) or "", and FILTERINDEX the filter left selected.
    bool SHOW();
    // Releases nothing: the object holds no resources beyond itself.
    void DESTROY() {}

    const Value& FILENAME() const { return fileName_; }
    // The result as a list: no entry after a cancel, one for a string, every element of an array.
    std::vector<std::string> fileNames() const;
    int FILTERINDEX() const { return filterIndex_; }
    std::uint32_t flags() const { return flags_; }
    bool openDialog() const { return open_; }
    const std::string& caption() const { return caption_; }
    const std::string& initialDirectory() const { return directory_; }

private:
    const platform::ui::Window* owner_;
    Value fileName_;
    bool open_ = true;
    std::uint32_t flags_ = 0;
    std::vector<std::string> masks_;
    std::vector<std::string> descriptions_;
    int filterIndex_ = 1;
    std::string caption_;
    std::string directory_;
};

}  // namespace kv::shell
