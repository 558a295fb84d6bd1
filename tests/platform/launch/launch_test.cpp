// The launcher: stand-ins found on the search path, the recording fake, and the Qt
// implementation starting a real program with an argument vector.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <QCoreApplication>

#include <sys/stat.h>

#include "platform/launch/launch.h"
#include "platform/launch/qtLauncher.h"

namespace fs = std::filesystem;

namespace {

fs::path freshDir(const char* name) {
  fs::path dir = fs::temp_directory_path() / (std::string("kv-launch-") + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void writeFile(const fs::path& path, const std::string& text, bool executable) {
  std::ofstream(path) << text;
  fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace

TEST(Launcher, StandInIsTheFirstEditorOnTheSearchPath) {
  const fs::path a = freshDir("a"), b = freshDir("b");
  writeFile(a / "gedit", "", false);  // not executable: skipped
  writeFile(b / "gedit", "#!/bin/sh\n", true);
  writeFile(b / "mousepad", "#!/bin/sh\n", true);
  fs::create_directories(a / "kate");  // a folder is no program
  const std::string path = a.string() + ":" + b.string();
  EXPECT_EQ(platform::standInProgram("NOTEPAD.EXE", path), (b / "gedit").string());
  EXPECT_EQ(platform::standInProgram("notepad.exe", a.string()), "");
  EXPECT_EQ(platform::standInProgram("wordpad.exe", path), "");
  EXPECT_EQ(platform::findExecutable((b / "mousepad").string(), ""), (b / "mousepad").string());
  fs::remove_all(a);
  fs::remove_all(b);
}

TEST(Launcher, RecordingLauncherKeepsRequestsAndAnswers) {
  platform::RecordingLauncher fake;
  platform::ScopedLauncher installed(fake);
  fake.answerProgram(false);
  fake.answerMimeDefault("viewer.desktop");
  EXPECT_FALSE(platform::launcher().startProgram("viewer", {"/tmp/a b;c.gps"}));
  EXPECT_TRUE(platform::launcher().startProgram("viewer", {}));
  EXPECT_TRUE(platform::launcher().openWithDesktop("/tmp/x.gps"));
  EXPECT_EQ(platform::launcher().defaultApplication("text/plain"), "viewer.desktop");
  using K = platform::RecordingLauncher::Kind;
  const std::vector<platform::RecordingLauncher::Request> expected = {
      {K::Program, "viewer", {"/tmp/a b;c.gps"}},
      {K::Program, "viewer", {}},
      {K::Desktop, "/tmp/x.gps", {}},
      {K::MimeDefault, "text/plain", {}}};
  EXPECT_EQ(fake.requests(), expected);
}

TEST(Launcher, WithoutAnInstalledLauncherNothingStarts) {
  EXPECT_FALSE(platform::launcher().startProgram("true", {}));
  EXPECT_FALSE(platform::launcher().openWithDesktop("/tmp"));
}

TEST(Launcher, QtLauncherPassesEachArgumentWhole) {
  int argc = 1;
  char name[] = "launch_test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  const fs::path dir = freshDir("qt");
  const fs::path script = dir / "record";
  const fs::path out = dir / "args";
  writeFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + out.string() + ".tmp\nmv " +
                        out.string() + ".tmp " + out.string() + "\n",
            true);
  platform::QtLauncher qt;
  ASSERT_TRUE(qt.startProgram(script.string(), {"/tmp/a b;c.gps", "$(touch " + (dir / "bad").string() + ")"}));
  for (int i = 0; i < 200 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(out);
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_EQ(first, "/tmp/a b;c.gps");
  EXPECT_EQ(second, "$(touch " + (dir / "bad").string() + ")");
  EXPECT_FALSE(fs::exists(dir / "bad"));
  EXPECT_FALSE(qt.startProgram((dir / "missing").string(), {}));
  fs::remove_all(dir);
}
