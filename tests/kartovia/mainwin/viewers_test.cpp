// The file views: which programs are asked, in which order and with which argument vector, for
// the source, target and protocol files; their messages; the shape preview windows; silence
// during a file run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "kartovia/mainwin/main_viewers.h"
#include "kartovia/shell/tool_window_factory.h"
#include "kartovia/util/inifiles.h"
#include "kartovia/util/sysinfo.h"
#include "launcher_printing.h"
#include "main_window_fixture.h"
#include "platform/launch/launch.h"

namespace kv::mainwin {
namespace {

namespace fs = std::filesystem;
using testing::MainWindowFixture;
using Kind = platform::RecordingLauncher::Kind;
using Request = platform::RecordingLauncher::Request;

// An environment variable set for the scope, then put back.
class ScopedEnv {
 public:
  // The old value is copied into a string before setenv runs, because the pointer from getenv may
  // not outlive the change. An unset variable leaves old_ empty, which is different from a
  // variable set to "".
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  // A variable that did not exist before is removed again and not left behind as an empty one.
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must live as long as the object; the sandbox passes
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

// A folder of the test's own: the files to show, the user INI file, a search path whose editor
// and spreadsheet stand-ins are scripts, and an empty home (no Google Earth below it).
class ViewerSandbox {
 public:
  // PATH is replaced and not extended, so an editor or spreadsheet installed on the machine cannot
  // be found by way of it. Leftovers under the same process number are removed before the folders
  // are made.
  ViewerSandbox()
      : root_(fs::temp_directory_path() / ("kv-viewers-" + std::to_string(::getpid()))),
        path_("PATH", (root_ / "bin").string()),
        home_("HOME", (root_ / "home").string()) {
    fs::remove_all(root_);
    fs::create_directories(root_ / "bin");
    fs::create_directories(root_ / "home");
    fs::create_directories(root_ / "my files");
    fs::create_directories(root_ / "my programs");
    for (const fs::path& program : {root_ / "bin" / "gedit", root_ / "bin" / "localc", root_ / "my programs" / "my viewer"}) {
      std::ofstream(program) << "#!/bin/sh\n";
      fs::permissions(program, fs::perms::owner_all);
    }
  }
  // A viewer program whose path holds blanks.
  std::string viewerWithBlanks() const { return (root_ / "my programs" / "my viewer").string(); }
  // This body runs before the members are destroyed: the folder goes first, then HOME and PATH get
  // their old values back.
  ~ViewerSandbox() { fs::remove_all(root_); }

  // The stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the path is returned. An existing file of that name is overwritten.
  std::string file(const std::string& name, const std::string& text = "1 2\r\n") const {
    const fs::path p = root_ / "my files" / name;
    std::ofstream(p) << text;
    return p.string();
  }
  std::string ini() const { return (root_ / "kartovia.ini").string(); }
  // Ends with a slash, so a file name can be appended directly.
  std::string folder() const { return (root_ / "my files").string() + "/"; }
  std::string bin(const char* program) const { return (root_ / "bin" / program).string(); }

 private:
  // Must stay declared before path_ and home_: members are initialised in this order, and both
  // values are built from root_.
  fs::path root_;
  ScopedEnv path_;
  ScopedEnv home_;
};

// An empty text stands for no configured viewer. Whatever follows the program name, as in "myview
// --tab", is expected as arguments of its own.
void setViewers(const ViewerSandbox& box, const std::string& text, const std::string& dbase) {
  WRITEINISTRING("Config", "TextEditor", text, box.ini());
  WRITEINISTRING("Config", "dBaseEditor", dbase, box.ini());
}

// No file kind on either side (the default settings have text files).
void noKinds(DTAKOORDTRANS& w) {
  // Clears both sides, so that a test can switch on exactly the kind it is about.
  w._LTEXTQUELL = w._LCSVQUELL = w._LGENERQUELL = w._LDBASEQUELL = w._LSHAPEQUELL = false;
  w._LTEXTZIEL = w._LCSVZIEL = w._LGENERZIEL = w._LDBASEZIEL = w._LSHAPEZIEL = w._LKMLZIEL = false;
}

// The message shown, "" when none is.
std::string shown(MainWindowFixture& f) { return f.errorWindow().visible() ? f.errorWindow().GETFEHLER() : ""; }

std::string text(MainWindowFixture& f, int n) { return f.w()._ASPRACHTEXTE.text(n); }

// A shape preview window standing in: records what it is asked.
class ShapeWindowStandIn : public shell::ToolWindow, public ShapeFileReceiver {
 public:
  // SHOW resets this flag, so a second request to the same window takes the way of a window that
  // is not minimised.
  bool minimised = false;
  std::vector<std::string> calls;
  void setShapeFileName(const std::string& file) override { calls.push_back("file " + file); }
  void BUTAKTUAL() override { calls.push_back("BUTAKTUAL"); }
  void BUTBEENDEN() override {}
  bool isMinimised() const override { return minimised; }
  bool isVisibleWindow() const override { return true; }
  void SHOW(int state) override {
    calls.push_back("SHOW " + std::to_string(state));
    minimised = false;
  }
  void TOTOP() override { calls.push_back("TOTOP"); }
  void placeTopLeft(int, int) override {}
};

struct ChainCase {
  const char* name;
  int kind;  // 0 text, 1 CSV, 2 generate file, 3 dBase; source side
  const char* textViewer;
  const char* dbaseViewer;
  // The answers are used up in order, separately for programs and for the desktop. An open request
  // without a prepared answer counts as successful: the first case gives none and expects the
  // chain to stop at its viewer.
  std::vector<bool> programAnswers, desktopAnswers;
  // Expected: the programs asked (program, arguments; "<file>" for the file), "" for the
  // desktop's program; and the message (0 none).
  std::vector<std::vector<std::string>> asked;
  int message;
};

// Turns the short notation of the cases into full requests. An empty row means the desktop's
// program, which gets the file itself as its target and no arguments.
std::vector<Request> expectedRequests(const std::vector<std::vector<std::string>>& asked, const std::string& file,
                                      const ViewerSandbox& box) {
  std::vector<Request> out;
  for (const auto& a : asked) {
    if (a.empty()) {
      out.push_back({Kind::Desktop, file, {}});
      continue;
    }
    // The first element is the program, the rest are its arguments.
    std::vector<std::string> args(a.begin() + 1, a.end());
    for (auto& arg : args)
      if (arg == "<file>") arg = file;
    std::string program = a.front();
    if (program == "gedit" || program == "localc") program = box.bin(program.c_str());
    if (program == "<blanks>") program = box.viewerWithBlanks();
    out.push_back({Kind::Program, program, args});
  }
  return out;
}

TEST(MainWindowViewers, SourceChainsInTheirOrderWithTheFileAsOneArgument) {
  const std::vector<ChainCase> cases = {
      {"text file in the configured viewer", 0, "myview --tab", "", {}, {}, {{"myview", "--tab", "<file>"}}, 0},
      {"configured viewer fails: the desktop's program", 1, "myview", "", {false}, {true},
       {{"myview", "<file>"}, {}}, 0},
      {"no viewer, no desktop program: the editor stand-in", 2, "  ", "", {}, {false}, {{}, {"gedit", "<file>"}}, 0},
      {"everything fails: text 36", 0, "<blanks>", "", {false, false}, {false},
       {{"<blanks>", "<file>"}, {}, {"gedit", "<file>"}}, 36},
      {"dBase table in its viewer", 3, "myview", "sheet -r", {}, {}, {{"sheet", "-r", "<file>"}}, 0},
      {"dBase chain ends with the spreadsheet stand-in", 3, "myview", "", {false}, {false},
       {{}, {"localc", "<file>"}}, 36},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Created before the window, so that PATH and HOME already point into the sandbox while the
    // window is built, and stay so until it is gone.
    ViewerSandbox box;
    MainWindowFixture f;
    DTAKOORDTRANS& w = f.w();
  noKinds(w);
    noKinds(w);
    f.shellModels().setUserIniFile(box.ini());
    // The path of the viewer with blanks is known only once the sandbox exists, so the case
    // carries a placeholder. The blanks in this path must not split it into program and arguments.
    setViewers(box, std::string(c.textViewer) == "<blanks>" ? box.viewerWithBlanks() : c.textViewer, c.dbaseViewer);
    platform::RecordingLauncher launcher;
    // Declared after the launcher, so it is destroyed first and the recorder is never in place
    // beyond its own life.
    platform::ScopedLauncher installed(launcher);
    for (bool a : c.programAnswers) launcher.answerProgram(a);
    for (bool a : c.desktopAnswers) launcher.answerDesktop(a);
    // Blanks, a semicolon and $(x) would be split or evaluated by a shell. They have to arrive
    // unchanged inside one argument.
    w._CDATEINAMEQ = box.file(c.kind == 3 ? "a b;c $(x).dbf" : "a b;c $(x).csv");
    (c.kind == 0 ? w._LTEXTQUELL : c.kind == 1 ? w._LCSVQUELL : c.kind == 2 ? w._LGENERQUELL : w._LDBASEQUELL) = true;
    w.PRODATEIBEARBQUELL();
    EXPECT_EQ(launcher.requests(), expectedRequests(c.asked, w._CDATEINAMEQ, box));
    EXPECT_EQ(shown(f), c.message ? text(f, c.message) : "");
  }
}

TEST(MainWindowViewers, ProtocolChainTriesTheEditorBeforeTheDesktop) {
  ViewerSandbox box;
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  noKinds(w);
  f.shellModels().setUserIniFile(box.ini());
  f.shellModels().config().protocolDirectory = box.folder();
  setViewers(box, "myview", "");
  const std::string protocol = box.file("protokol.dat");

  platform::RecordingLauncher launcher;
  platform::ScopedLauncher installed(launcher);
  // _LPROTOKOLLOFFEN has not been set, and this decides: the existing file alone is not enough to
  // open anything.
  w.PRODATEIBEARBPROTO();
  EXPECT_TRUE(launcher.requests().empty()) << "no protocol written in this run";
  EXPECT_EQ(shown(f), text(f, 35)) << "even though a protocol file lies there";

  // Takes the first message away, so that the text 35 checked at the end comes from the second
  // attempt.
  f.errorWindow().HIDEMELDUNG();
  w._LPROTOKOLLOFFEN = true;
  // Two refusals for programs, the viewer and then the editor, and one for the desktop let the
  // chain run to its end.
  launcher.answerProgram(false);
  launcher.answerProgram(false);
  launcher.answerDesktop(false);
  w.BUTEDITPROTODATEI();
  // The source chains ask the desktop before the editor; here the editor comes second and the
  // desktop last.
  const std::vector<Request> expected = {{Kind::Program, "myview", {protocol}},
                                         {Kind::Program, box.bin("gedit"), {protocol}},
                                         {Kind::Desktop, protocol, {}}};
  EXPECT_EQ(launcher.requests(), expected);
  EXPECT_EQ(shown(f), text(f, 35));
}

TEST(MainWindowViewers, MessagesAndSilence) {
  ViewerSandbox box;
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  noKinds(w);
  f.shellModels().setUserIniFile(box.ini());
  platform::RecordingLauncher launcher;
  platform::ScopedLauncher installed(launcher);

  struct Case {
    const char* name;
    bool target;
    std::string file;
    int kind;  // 0 text, 1 none of the kinds
    int message;
  };
  // A name of blanks counts as no file, with a message of its own for each side. A missing file is
  // reported as 68 on both sides, and an existing file of no known kind ends in 36 without a
  // program being asked.
  const Case cases[] = {
      {"no source chosen", false, "   ", 0, 37},
      {"no target chosen", true, "", 0, 39},
      {"source deleted since", false, box.folder() + "gone.txt", 0, 68},
      {"target deleted since", true, box.folder() + "gone.txt", 0, 68},
      {"source of no kind", false, box.file("x.txt"), 1, 36},
      {"target of no kind", true, box.file("x.txt"), 1, 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.errorWindow().HIDEMELDUNG();
    // Sets the flag on both sides, as just the side under test is looked at.
    w._LTEXTQUELL = w._LTEXTZIEL = c.kind == 0;
    (c.target ? w._CDATEINAMEZ : w._CDATEINAMEQ) = c.file;
    c.target ? w.PRODATEIBEARBZIEL() : w.PRODATEIBEARBQUELL();
    EXPECT_EQ(shown(f), text(f, c.message));
    // The launcher is shared by the cases and not emptied, so this also covers the cases before.
    EXPECT_TRUE(launcher.requests().empty());
  }

  // While a file run is busy: nothing asked, nothing said, whatever the state.
  f.errorWindow().HIDEMELDUNG();
  // Each of the three calls below would otherwise do something: the empty source gives message 37,
  // the target is a text file to open, and the unopened protocol gives message 35.
  shell::programFlags().fileRunBusy = true;
  w._CDATEINAMEQ = "";
  w._CDATEINAMEZ = box.file("t.txt");
  w._LTEXTZIEL = true;
  w._LPROTOKOLLOFFEN = false;
  w.PRODATEIBEARBQUELL();
  w.PRODATEIBEARBZIEL();
  w.PRODATEIBEARBPROTO();
  EXPECT_FALSE(f.errorWindow().visible());
  EXPECT_TRUE(launcher.requests().empty());
}

TEST(MainWindowViewers, ShapefilesInTheirPreviewWindows) {
  ViewerSandbox box;
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  noKinds(w);
  platform::RecordingLauncher launcher;
  platform::ScopedLauncher installed(launcher);
  std::vector<std::string> made;
  auto& factory = shell::toolWindowFactory();
  // The creators record the request and return no window, so after both calls there is still none
  // open. The key is captured by value because the loop variable changes; the list is captured by
  // reference.
  for (const char* key : {"SHAPEQUELL", "SHAPEZIEL"})
    factory.registerCreator(key, [&made, key](std::string_view file) -> shell::ToolWindow* {
      made.push_back(std::string(key) + " " + std::string(file));
      return nullptr;
    });

  // None open: a new window for the file.
  w._LSHAPEQUELL = true;
  w._CDATEINAMEQ = box.file("roads one.shp");
  w._LSHAPEZIEL = true;
  w._CDATEINAMEZ = box.file("roads two.shp");
  w.PRODATEIBEARBQUELL();
  w.PRODATEIBEARBZIEL();
  EXPECT_EQ(made, (std::vector<std::string>{"SHAPEQUELL " + w._CDATEINAMEQ, "SHAPEZIEL " + w._CDATEINAMEZ}));

  // One open and minimised on another file: restored, raised, given the file and refreshed.
  made.clear();
  ShapeWindowStandIn open;
  open.minimised = true;
  // Registers a window living on the stack under the source's key, so it has to be removed again
  // before the test ends.
  f.registry().REGISTERCHILD(&open, "SHAPEQUELL", shell::kKindGraphics);
  w.PRODATEIBEARBQUELL();
  // The file must be given before BUTAKTUAL, or the window would refresh on its former file. The
  // state 0 is requested only because the window was minimised; the next call goes without it.
  EXPECT_EQ(open.calls, (std::vector<std::string>{"SHOW 0", "TOTOP", "file " + w._CDATEINAMEQ, "BUTAKTUAL"}));
  open.calls.clear();
  w.PRODATEIBEARBQUELL();
  EXPECT_EQ(open.calls, (std::vector<std::string>{"TOTOP", "file " + w._CDATEINAMEQ, "BUTAKTUAL"}));
  EXPECT_TRUE(made.empty()) << "no second window";
  EXPECT_TRUE(launcher.requests().empty());
  EXPECT_FALSE(f.errorWindow().visible());
  f.registry().REMOVECHILD(&open);
  // Replaces the creators with empty ones, because they refer to the local list, which ends with
  // this test while the factory lives on.
  for (const char* key : {"SHAPEQUELL", "SHAPEZIEL"}) factory.registerCreator(key, {});
}

TEST(MainWindowViewers, KmlTargetInGoogleEarthElseOnlyTheConfiguredViewer) {
  ViewerSandbox box;
  if (!GETAPPPATH("google-earth-pro", "google/earth/pro").empty())
    GTEST_SKIP() << "Google Earth is installed here: the ways without it cannot be seen";
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  noKinds(w);
  f.shellModels().setUserIniFile(box.ini());
  f.shellModels().config().protocolDirectory = box.folder();
  WRITEINISTRING("Copyright", "GoogleAccept", "Yes", box.ini());
  w._LKMLZIEL = true;
  w._CDATEINAMEZ = box.file("run result.kml", "<kml/>");
  // A reference to the window's field and not a copy, so the comparisons follow the name the
  // window holds.
  const std::string& kml = w._CDATEINAMEZ;
  const std::string kmlDesktop = std::string(platform::kKmlMimeType);

  {
    SCOPED_TRACE("Google Earth is the KML type's program");
    platform::RecordingLauncher launcher;
    platform::ScopedLauncher installed(launcher);
    launcher.answerMimeDefault("google-earth-pro.desktop");
    setViewers(box, "myview", "");
    w.PRODATEIBEARBZIEL();
    // The window first asks which program handles the KML type and then opens the file through the
    // desktop. The configured viewer is not needed, since the desktop's unprepared answer counts
    // as success.
    const std::vector<Request> expected = {{Kind::MimeDefault, kmlDesktop, {}}, {Kind::Desktop, kml, {}}};
    EXPECT_EQ(launcher.requests(), expected);
  }
  {
    SCOPED_TRACE("nothing opens it: the configured viewer, and nothing after it");
    platform::RecordingLauncher launcher;
    platform::ScopedLauncher installed(launcher);
    // No default program is prepared for the type this time, yet the desktop is still tried before
    // the viewer. The viewer is the one stored in the block above.
    launcher.answerDesktop(false);
    launcher.answerProgram(false);
    w.PRODATEIBEARBZIEL();
    const std::vector<Request> expected = {
        {Kind::MimeDefault, kmlDesktop, {}}, {Kind::Desktop, kml, {}}, {Kind::Program, "myview", {kml}}};
    EXPECT_EQ(launcher.requests(), expected);
    EXPECT_EQ(shown(f), text(f, 36)) << "not text 33";
  }
  {
    SCOPED_TRACE("no viewer configured either");
    f.errorWindow().HIDEMELDUNG();
    setViewers(box, "", "");
    platform::RecordingLauncher launcher;
    platform::ScopedLauncher installed(launcher);
    launcher.answerDesktop(false);
    w.PRODATEIBEARBZIEL();
    // The two are the question about the type and the attempt through the desktop; without a
    // viewer no program is asked.
    EXPECT_EQ(launcher.requests().size(), 2u);
    EXPECT_EQ(shown(f), text(f, 36));
  }
  EXPECT_FALSE(fs::exists(box.folder() + "kartovia.kml")) << "a given file is opened, none is written";
}

}  // namespace
}  // namespace kv::mainwin
