// Naming the files of a run (file mode), forgetting them, and the checks of the opening steps.

#include <gtest/gtest.h>
#include <unistd.h>

#include "kartovia/shell/program_flags.h"
#include "run_fixture.h"

namespace kv::filerun {
namespace {

using testing::RunFixture;

class FileSettingsWindow : public shell::ToolWindow, public UebernehmDateienReceiver {
 public:
  int shown = 0;
  void UEBERNEHMDATEIEN() override { ++shown; }
  void BUTBEENDEN() override {}
  bool isMinimised() const override { return false; }
  bool isVisibleWindow() const override { return true; }
  void SHOW(int) override {}
  void TOTOP() override {}
  void placeTopLeft(int, int) override {}
};

TEST(FileRunActivation, BothNamesSwitchFileModeOn) {
  RunFixture f;
  auto& w = f.w();
  f.engine.ACTIVATEDATEIQ(f.folder.dir() + "sub/../in.txt");
  EXPECT_EQ(w._CDATEINAMEQ, f.folder.file("in.txt")) << "the full path";
  EXPECT_EQ(f.host.sourceDirectory, f.folder.dir());
  EXPECT_FALSE(w._LDATEIMODUS);
  f.engine.ACTIVATEDATEIZ(f.folder.file("out.txt"));
  EXPECT_EQ(f.host.targetDirectory, f.folder.dir());
  EXPECT_TRUE(w._LDATEIMODUS);
  EXPECT_TRUE(shell::programFlags().fileMode);
  EXPECT_TRUE(w.ODCKOORDQX.readOnly());
  EXPECT_TRUE(w.ODCKOORDQY.readOnly());

  FileSettingsWindow settings;
  auto& registry = const_cast<shell::ChildWindowRegistry&>(w.shell().registry());
  registry.REGISTERCHILD(&settings, "DATEIKONF", shell::kKindDialog);
  shell::programFlags().fileRunBusy = true;
  f.engine.DEACTIVATEDATEIEN();
  EXPECT_TRUE(w._LDATEIMODUS) << "nothing while a run is busy";
  f.engine.ACTIVATEDATEIQ(f.folder.file("other.txt"));
  EXPECT_EQ(w._CDATEINAMEQ, f.folder.file("in.txt"));
  shell::programFlags().fileRunBusy = false;
  f.engine.DEACTIVATEDATEIEN();
  EXPECT_EQ(w._CDATEINAMEQ, "");
  EXPECT_EQ(w._CDATEINAMEZ, "");
  EXPECT_EQ(settings.shown, 1);
  EXPECT_FALSE(w._LDATEIMODUS);
  EXPECT_FALSE(shell::programFlags().fileMode);
  EXPECT_FALSE(w.ODCKOORDQX.readOnly());
  f.engine.DEACTIVATEDATEIEN();
  EXPECT_EQ(settings.shown, 1) << "nothing when both names are empty";
  registry.REMOVECHILD(&settings);
}

TEST(FileRunActivation, TheSourceCannotBeTheTarget) {
  RunFixture f;
  auto& w = f.w();
  const std::string source = f.folder.file("in.txt");
  testing::writeFile(source, "1 2\r\n");
  ASSERT_EQ(::symlink(source.c_str(), f.folder.file("soft.txt").c_str()), 0);
  ASSERT_EQ(::link(source.c_str(), f.folder.file("hard.txt").c_str()), 0);
  for (const std::string& target : {source, f.folder.dir() + "./in.txt", f.folder.file("soft.txt"),
                                    f.folder.file("hard.txt")}) {
    f.host.errors.clear();
    f.engine.ACTIVATEDATEIQ(source);
    f.engine.ACTIVATEDATEIZ(target);
    EXPECT_EQ(f.host.errors, std::vector<std::string>{w._ASPRACHTEXTE.text(15)}) << target;
    EXPECT_EQ(w._CDATEINAMEZ, "") << target;
    EXPECT_FALSE(w._LDATEIMODUS);
  }
  // The protocol file is no source.
  f.host.errors.clear();
  f.engine.ACTIVATEDATEIQ(f.folder.file("protokol.dat"));
  EXPECT_EQ(f.host.errors, std::vector<std::string>{w._ASPRACHTEXTE.text(16)});
  EXPECT_EQ(w._CDATEINAMEQ, "");
  EXPECT_EQ(testing::readFile(source), "1 2\r\n");
}

TEST(FileRunActivation, ALinkMadeAfterTheChoiceIsFoundWhenTheTargetIsCreated) {
  for (const bool hard : {false, true}) {
    RunFixture f;
    const std::string source = f.folder.file("in.txt");
    f.files("in.txt", "9 50\r\n", "out.txt");
    ASSERT_TRUE(f.w()._LDATEIMODUS);
    const std::string target = f.folder.file("out.txt");
    ASSERT_EQ(hard ? ::link(source.c_str(), target.c_str()) : ::symlink(source.c_str(), target.c_str()), 0);
    f.run();
    EXPECT_EQ(f.host.errors, std::vector<std::string>{target + ": " + f.w()._ASPRACHTEXTE.text(15)});
    EXPECT_EQ(testing::readFile(source), "9 50\r\n") << "the source is intact";
  }
}

TEST(FileRunActivation, AShapefileTargetWhoseTableIsTheSource) {
  RunFixture f;
  f.w()._LTEXTZIEL = false;
  f.w()._LSHAPEZIEL = true;
  f.files("points.dbf", "9 50\r\n", "points.shp");
  f.run();
  EXPECT_EQ(f.host.errors, std::vector<std::string>{f.folder.file("points.dbf") + ": " + f.w()._ASPRACHTEXTE.text(15)});
  EXPECT_EQ(testing::readFile(f.folder.file("points.dbf")), "9 50\r\n");
}

TEST(FileRunActivation, ExtendingOrReplacingATextTarget) {
  for (const bool extend : {false, true}) {
    RunFixture f;
    f.w().GRUNDEINSTELLUNG("00080001000600100000F00080001000600100000F", 0, true);
    f.w()._LSEPARATORZIEL = true;
    f.w()._LNACHKOMMAOPT = true;
    f.w()._LDATEIERWEITERN = extend;
    f.files("in.txt", "9 50\r\n", "out.txt");
    testing::writeFile(f.folder.file("out.txt"), "old line\r\n");
    f.run();
    EXPECT_EQ(f.file("out.txt"), std::string(extend ? "old line\r\n" : "") + "9.0;50.0\r\n");
  }
}

}  // namespace
}  // namespace kv::filerun
