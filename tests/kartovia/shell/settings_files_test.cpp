// The settings-file family: the file itself (golden bytes, encodings, headers), the save and load
// flows of the helper with scripted file dialogs, a write that fails half-way, and DLGKONFIG.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "kartovia/shell/dlg_konfig.h"
#include "kartovia/shell/settings_files.h"
#include "platform/sound/sound.h"
#include "platform/ui/userDialogs.h"
#include "shell_test_support.h"

namespace {

using namespace kv::shell;
namespace ui = platform::ui;
using shelltest::readFile;
using shelltest::TempDir;
using shelltest::writeFile;

// The first text follows "KARTOVIA -- " in the dialog's caption, the next two name the filters,
// and the last three are appended to the path and a colon in error messages.
const SettingsFileTexts kTexts{"Settings", "Settings (*.knk)", "All files (*.*)", "cannot be created",
                               "cannot be opened", "is no settings file of this kind"};

// An owner of a test kind: its lines are value lines and its description as the last line.
struct Owner : SettingsFileOwner {
    std::string description = "old";
    // The second line has an umlaut, so a save and load round trip also checks the encoding.
    std::vector<std::string> values = {"PAR1      6378137.0", "PAR2      Höhe 12"};
    SettingsFiles& files;
    const ui::Window* window = nullptr;
    explicit Owner(SettingsFiles& f) : files(f) {}
    // The description travels as the last line. It is taken over just when the save succeeded, so
    // a cancel or a failed write leaves the old one in place.
    void PROKONFSICHERN(const std::string& d) override {
        std::vector<std::string> lines = values;
        lines.push_back(d);
        if (files.save(window, kKNK, kTexts, lines)) description = d;
    }
    std::string PROKONFLADEN() override {
        // A cancelled or refused load gives no lines and changes nothing. The check for an empty
        // list protects back() and pop_back(), which need at least one element.
        if (auto lines = files.load(window, kKNK, kTexts); lines && !lines->empty()) {
            description = lines->back();
            lines->pop_back();
            values = *lines;
        }
        // On failure this is the old description, so the caller always gets a text it can show.
        return description;
    }
};

// Message windows beep: not in the tests.
struct Silence {
    // Runs when the object is made and replaces the global handler; the destructor restores it.
    platform::BeepHandler previous = platform::setBeepHandler([](unsigned) { return true; });
    ~Silence() { platform::setBeepHandler(previous); }
};

// The order of the members matters. silence comes first, so it is destroyed last; files works on
// folder and messages.error, owner works on files, and scope installs dialogs, so each of these
// follows what it refers to.
struct Family {
    Silence silence;
    TempDir dir;
    // SettingsFiles updates this very string, which is how the tests see the folder move.
    std::string folder = dir.path();
    MessageWindows messages{languages()};
    SettingsFiles files{folder, messages.error};
    Owner owner{files};
    ui::ScriptedUserDialogs dialogs;
    ui::ScopedUserDialogs scope{dialogs};
    // Loaded once and shared by all tests, since nothing here changes the language.
    static const Localisation& languages() {
        static const Localisation l{LanguageTable::SPRACHENLADEN(shelltest::resources())};
        return l;
    }
    // Filter 1 is the kind's own mask and 2 is "*.*"; the choice decides whether an extension is
    // added.
    void choose(const std::string& path, int filter = 1) { dialogs.answerFileDialog(ui::FileChoice{path, filter}); }
};

TEST(SettingsFiles, SavesTheGoldenFileAndLoadsItBack) {
    Family f;
    const std::string path = f.dir / "sets/user.knk";
    // Saving does not create folders, so the target folder has to be there first.
    std::filesystem::create_directories(f.dir / "sets");
    f.choose(path);
    f.owner.PROKONFSICHERN("Meine Einstellung");
    // The file starts with a line naming the kind and uses CR LF throughout, also after the last
    // line. The text is UTF-8 without a byte order mark.
    EXPECT_EQ(readFile(path), "KARTOVIA KNK\r\nPAR1      6378137.0\r\nPAR2      Höhe 12\r\nMeine Einstellung\r\n");
    EXPECT_EQ(f.owner.description, "Meine Einstellung");
    // The folder is stored with its closing slash.
    EXPECT_EQ(f.folder, f.dir / "sets/");
    // The save dialog as every owner shows it.
    const auto& q = f.dialogs.fileDialogs().at(0);
    EXPECT_FALSE(q.open);
    EXPECT_FALSE(q.confirmOverwrite);
    EXPECT_EQ(q.caption, "KARTOVIA -- Settings");
    // The request was made before the folder moved, so it still shows the old one.
    EXPECT_EQ(q.initialDirectory, f.dir.path());
    EXPECT_EQ(q.initialName, "*.knk");
    ASSERT_EQ(q.filters.size(), 2u);
    EXPECT_EQ(q.filters[0].description, "Settings (*.knk)");
    EXPECT_EQ(q.filters[1].patterns, (std::vector<std::string>{"*.*"}));
    EXPECT_EQ(q.filterIndex, 1);

    // Emptied so that the values compared below can come just from the file.
    f.owner.values.clear();
    f.owner.description.clear();
    f.choose(path);
    EXPECT_EQ(f.owner.PROKONFLADEN(), "Meine Einstellung");
    EXPECT_EQ(f.owner.values, (std::vector<std::string>{"PAR1      6378137.0", "PAR2      Höhe 12"}));
    EXPECT_TRUE(f.dialogs.fileDialogs().at(1).open);
    EXPECT_EQ(f.dialogs.fileDialogs().at(1).initialDirectory, f.dir / "sets/") << "the folder of the last file";
    EXPECT_FALSE(f.messages.error.FEHLERKONTROLLE());
}

TEST(SettingsFiles, ExtensionsAndTheSaveMask) {
    Family f;
    // Without extension under the kind's filter the kind's extension is added; not under "*.*".
    f.choose(f.dir / "plain");
    f.owner.PROKONFSICHERN("a");
    EXPECT_TRUE(std::filesystem::exists(f.dir / "plain.knk"));
    f.choose(f.dir / "other", 2);
    f.owner.PROKONFSICHERN("b");
    EXPECT_TRUE(std::filesystem::exists(f.dir / "other"));
    // The extension is recognised in capitals too, so no second ".knk" is added.
    f.choose(f.dir / "Mixed.Case.KNK");
    f.owner.PROKONFSICHERN("c");
    EXPECT_TRUE(std::filesystem::exists(f.dir / "Mixed.Case.KNK")) << "paths keep their case";
    // The file-settings window's save dialog offers its mask in capitals.
    f.choose(f.dir / "d.knd");
    // Calls the helper directly with another kind: the header and the mask change with it, and the
    // single line follows the header.
    EXPECT_TRUE(f.files.save(nullptr, kKND, kTexts, {"x"}));
    EXPECT_EQ(f.dialogs.fileDialogs().back().initialName, "*.KND");
    EXPECT_EQ(readFile(f.dir / "d.knd"), "KARTOVIA KND\r\nx\r\n");
    EXPECT_EQ(f.files.lastPath(), f.dir / "d.knd");
}

// Each row puts raw bytes on disk and loads them through the normal flow. Encoding and line ends
// may vary, but the header must match exactly: other letter case, another kind or one blank too
// many is refused.
TEST(SettingsFiles, WindowsFilesAndRefusedHeaders) {
    Family f;
    struct Row {
        const char* name;
        std::string bytes;
        bool loads;
        std::vector<std::string> values;  // without the description
        std::string description;
    } rows[] = {
        {"Windows-1252", shelltest::encode("KARTOVIA KNK\r\nH     Höhe\r\nÄnderung\r\n", "CP1252"), true, {"H     Höhe"},
         "Änderung"},
        {"UTF-8 with a BOM", "\xEF\xBB\xBFKARTOVIA KNK\r\nA\r\nB\r\n", true, {"A"}, "B"},
        {"LF line ends, no end of the last", "KARTOVIA KNK\nA\nB", true, {"A"}, "B"},
        {"lower case", "kartovia knk\r\nA\r\nB\r\n", false, {}, ""},
        {"another kind", "KARTOVIA KNE\r\nA\r\nB\r\n", false, {}, ""},
        {"trailing blank", "KARTOVIA KNK \r\nA\r\nB\r\n", false, {}, ""},
        {"empty", "", false, {}, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string path = f.dir / "in.knk";
        writeFile(path, r.bytes);
        // The family is shared by all rows, so values, description and error mark are reset to
        // known contents before each load.
        f.owner.values = {"kept"};
        f.owner.description = "unchanged";
        f.messages.error.FEHLERKONTROLLE(false);
        f.choose(path);
        const std::string returned = f.owner.PROKONFLADEN();
        if (r.loads) {
            EXPECT_EQ(returned, r.description);
            // The expected text is UTF-8 for every row, so the Windows-1252 bytes must have been
            // converted on the way in.
            EXPECT_EQ(f.owner.values, r.values);
            EXPECT_FALSE(f.messages.error.FEHLERKONTROLLE());
        } else {
            EXPECT_EQ(returned, "unchanged");
            EXPECT_EQ(f.owner.values, (std::vector<std::string>{"kept"}));
            // The error window receives the full path, a colon and the text for a wrong kind.
            EXPECT_EQ(f.messages.error.GETFEHLER(), path + ": is no settings file of this kind");
        }
    }
}

TEST(SettingsFiles, FailuresKeepEverythingButTheFolder) {
    Family f;
    std::filesystem::create_directories(f.dir / "first");
    // Cancelled: nothing at all.
    f.dialogs.answerFileDialog(std::nullopt);
    f.owner.PROKONFSICHERN("new");
    EXPECT_EQ(f.owner.description, "old");
    EXPECT_EQ(f.folder, f.dir.path());
    // A missing file, a folder, a pipe: cannot be opened (a pipe is never waited on).
    const std::string fifo = f.dir / "first/pipe.knk";
    // Opening a pipe for reading normally blocks until someone writes, so a loader that did not
    // check the file type would hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {f.dir / "first/missing.knk", f.dir / "first", fifo}) {
        f.choose(path);
        EXPECT_EQ(f.owner.PROKONFLADEN(), "old");
        EXPECT_EQ(f.messages.error.GETFEHLER(), path + ": cannot be opened");
    }
    // A file that cannot be created: the message, the old description; the folder moved.
    f.choose(f.dir / "nowhere/sub/x.knk");
    f.owner.PROKONFSICHERN("new");
    EXPECT_EQ(f.owner.description, "old");
    EXPECT_EQ(f.messages.error.GETFEHLER(), f.dir / "nowhere/sub/x.knk: cannot be created");
    // The folder follows the choice and not the success of the write, so it moves even to a folder
    // that does not exist.
    EXPECT_EQ(f.folder, f.dir / "nowhere/sub/");
    // The next dialog starts in that missing folder, yet a choice elsewhere saves normally.
    f.choose(f.dir / "first/y.knk");
    f.owner.PROKONFSICHERN("new");
    EXPECT_EQ(f.dialogs.fileDialogs().back().initialDirectory, f.dir / "nowhere/sub/");
    EXPECT_EQ(f.owner.description, "new");
    // The file's permissions stay when it is replaced.
    ::chmod((f.dir / "first/y.knk").c_str(), 0640);
    f.choose(f.dir / "first/y.knk");
    // The file already exists this time, so its contents are replaced while the mode set above has
    // to survive.
    f.owner.PROKONFSICHERN("newer");
    struct stat st{};
    ASSERT_EQ(::stat((f.dir / "first/y.knk").c_str(), &st), 0);
    // The mask removes the file type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// Checks that a save is all or nothing: if the new contents cannot be written completely, the old
// file must still be there byte for byte.
TEST(SettingsFiles, AWriteFailingHalfWayKeepsTheOldFileAndDescription) {
    Family f;
    const std::string path = f.dir / "full.knk";
    const std::string old = "KARTOVIA KNK\r\nPAR1      1\r\nold\r\n";
    writeFile(path, old);
    // The child may write no more than 20 bytes per file: the new file ends half-way.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // By default this signal ends the process when the limit is passed. Ignored, it lets the
        // write fail with an error that the code under test can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        // The header line takes 14 bytes with its line end, so a limit of 20 cuts the file 6 bytes
        // into the first value line.
        rlimit limit{20, 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        f.owner.values.assign(10, "PAR9      a value longer than the limit");
        f.choose(path);
        f.owner.PROKONFSICHERN("new");
        // The owner and the message window here are the child's copies, so they must be checked in
        // the child, and the exit status carries the result back. _exit runs no destructors, so
        // the child's copy of the family does not tidy up while the parent still needs the folder.
        const bool kept = f.owner.description == "old" &&
                          f.messages.error.GETFEHLER() == path + ": cannot be created" &&
                          shelltest::listing(f.dir.path()) == std::set<std::string>{"full.knk"};
        ::_exit(kept ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // False if a signal killed the child, in which case the exit status below would mean nothing.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "description, message and folder in the child";
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(shelltest::listing(f.dir.path()), std::set<std::string>{"full.knk"}) << "no temporary file is left";
}

// The owner as DLGKONFIG sees it.
struct Caller : SettingsFileOwner {
    // Records the calls in order; an empty log proves that the dialog did not touch its owner.
    std::vector<std::string> log;
    void PROKONFSICHERN(const std::string& d) override { log.push_back("save " + d); }
    std::string PROKONFLADEN() override {
        log.push_back("load");
        return "loaded";
    }
};

// Goes through each way out of the dialog, with a new dialog per case because saving, loading,
// cancelling and closing all end it. The owner is shared, so later cases look at the last log
// entry or clear the log first.
TEST(SettingsDialog, DescriptionButtonsAndEnd) {
    Localisation languages(LanguageTable::SPRACHENLADEN(shelltest::resources()));
    languages.setLanguage("ger");
    Caller caller;
    {
        DLGKONFIG d(nullptr, caller, "", languages);
        EXPECT_EQ(d.caption(), "Einstellungen");
        EXPECT_EQ(d.KOM(), "Neue Einstellung") << "an empty description shows text 2";
        // Saves the text currently shown, here the default one, and then ends the dialog.
        d.BUTKONFSICHERN();
        EXPECT_TRUE(d.ended());
        EXPECT_EQ(caller.log, (std::vector<std::string>{"save Neue Einstellung"}));
    }
    {
        DLGKONFIG d(nullptr, caller, "Stand 2024", languages);
        EXPECT_EQ(d.KOM(), "Stand 2024");
        // The default text is filled in when the dialog opens and not when it saves, so a
        // description emptied by the user stays empty.
        d.setKOM("");
        d.BUTKONFSICHERN();
        EXPECT_EQ(caller.log.back(), "save ") << "an empty edit saves an empty description";
    }
    {
        DLGKONFIG d(nullptr, caller, "x", languages);
        // The owner's return value becomes the text of the dialog, which is already ended but can
        // still be read.
        d.BUTKONFLADEN();
        EXPECT_TRUE(d.ended());
        EXPECT_EQ(d.KOM(), "loaded");
        EXPECT_EQ(caller.log.back(), "load");
    }
    // Catches the help calls below, so no help window opens and the keywords can be compared.
    ScriptedShellDialogs shell;
    ScopedShellDialogs scoped(shell);
    // The first pass leaves by the cancel button, the second by closing the window; both must end
    // with result 0 and without a call to the owner.
    for (int way = 0; way < 2; ++way) {
        caller.log.clear();
        DLGKONFIG d(nullptr, caller, "x", languages);
        d.BUTHILFE();
        // Help leaves the dialog open, so the ending checked further down comes from the cancel or
        // the close.
        EXPECT_FALSE(d.ended());
        if (way == 0) d.BUTABBRECHEN();
        else d.CLOSE();
        EXPECT_TRUE(d.ended());
        EXPECT_EQ(d.RESULT(), 0);
        EXPECT_TRUE(caller.log.empty());
    }
    // One help call per pass.
    EXPECT_EQ(shell.helpKeywords(), (std::vector<std::string>{"a_konfiguration", "a_konfiguration"}));
    // The control texts in the layout's order: TEXT1's caption from the language file.
    DLGKONFIG d(nullptr, caller, "x", languages);
    const auto& rows = DLGKONFIG_FRM().controls;
    // Both lists are read with the same index below, so the test stops here if their lengths
    // differ.
    ASSERT_EQ(d.controlTexts().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].name == "BUTKONFSICHERN") {
            EXPECT_EQ(d.controlTexts()[i].caption, "Einstellung sichern");
        }
    }
}

}  // namespace
