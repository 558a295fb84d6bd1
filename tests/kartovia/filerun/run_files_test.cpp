// Files written whole: new files appear only when committed, extended files are cut back when
// dropped, a failing write is noticed, and the protocol keeps whole lines.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "kartovia/filerun/run_files.h"
#include "run_fixture.h"

namespace kv::filerun {
namespace {

using testing::Folder;
using testing::readFile;
using testing::FileSizeLimit;
using testing::writeFile;

TEST(FileRunFiles, ANewFileAppearsWhenCommitted) {
  Folder folder;
  const std::string path = folder.file("target.txt");
  writeFile(path, "old\r\n");
  ::chmod(path.c_str(), 0640);
  StagedFile file;
  int error = 0;
  ASSERT_TRUE(file.create(path, error));
  file.append("new line\r\n");
  ASSERT_TRUE(file.flush());
  EXPECT_EQ(readFile(path), "old\r\n") << "the old file stays until the commit";
  EXPECT_EQ(folder.names().size(), 2u) << "the data goes to a temporary file beside it";
  ASSERT_TRUE(file.commit(error));
  EXPECT_EQ(readFile(path), "new line\r\n");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"target.txt"});
  struct stat st{};
  ::stat(path.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "the replacement keeps the permissions";
}

TEST(FileRunFiles, ADroppedFileLeavesTheOldOne) {
  Folder folder;
  const std::string path = folder.file("target.txt");
  writeFile(path, "old\r\n");
  {
    StagedFile file;
    int error = 0;
    ASSERT_TRUE(file.create(path, error));
    file.append(std::string(200000, 'x'));
    file.discard();
  }
  EXPECT_EQ(readFile(path), "old\r\n");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"target.txt"});
  // Dropped by its destructor too.
  {
    StagedFile file;
    int error = 0;
    ASSERT_TRUE(file.create(folder.file("other.txt"), error));
    file.append("x");
  }
  EXPECT_EQ(folder.names(), std::vector<std::string>{"target.txt"});
}

TEST(FileRunFiles, AnExtendedFileIsCutBackWhenDropped) {
  Folder folder;
  const std::string path = folder.file("target.txt");
  writeFile(path, "line 1\r\n");
  StagedFile file;
  int error = 0;
  ASSERT_TRUE(file.extend(path, error));
  file.append(std::string(100000, 'y'));
  file.flush();
  file.discard();
  EXPECT_EQ(readFile(path), "line 1\r\n");
  ASSERT_TRUE(file.extend(path, error));
  file.append("line 2\r\n");
  ASSERT_TRUE(file.commit(error));
  EXPECT_EQ(readFile(path), "line 1\r\nline 2\r\n");
}

TEST(FileRunFiles, ALinkedTargetIsWrittenWhereItPoints) {
  Folder folder;
  const std::string real = folder.file("real.txt");
  const std::string link = folder.file("link.txt");
  writeFile(real, "old");
  ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
  StagedFile file;
  int error = 0;
  ASSERT_TRUE(file.create(link, error));
  file.append("new");
  ASSERT_TRUE(file.commit(error));
  EXPECT_EQ(readFile(real), "new");
  EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link stays a link";
}

TEST(FileRunFiles, AFailingWriteIsNoticedAndTheFileRefused) {
  Folder folder;
  const std::string path = folder.file("target.txt");
  StagedFile file;
  int error = 0;
  ASSERT_TRUE(file.create(path, error));
  {
    FileSizeLimit limit(100000);
    for (int i = 0; i < 5000 && !file.failed(); ++i) file.append(std::string(99, 'z') + "\n");
    file.flush();
  }
  EXPECT_TRUE(file.failed());
  EXPECT_EQ(file.error(), EFBIG);
  EXPECT_FALSE(file.append("more"));
  EXPECT_FALSE(file.commit(error));
  EXPECT_EQ(error, EFBIG);
  EXPECT_TRUE(folder.names().empty()) << "no target and no temporary file";
}

// A target set over an older one: committed, every file is new and the retired ones are gone;
// when its last step fails (the main file's name is a folder now) every old file is back as it
// was, and nothing new or temporary stays beside them.
TEST(FileRunFiles, ATargetSetIsCommittedWholeOrNotAtAll) {
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "failing" : "committed");
    Folder folder;
    for (const char* name : {"t.shx", "t.dbf", "t.prj", "t.sbn"}) writeFile(folder.file(name), std::string("old ") + name);
    if (fails)
      ASSERT_EQ(::mkdir(folder.file("t.shp").c_str(), 0755) == 0 && ::mkdir(folder.file("t.shp/x").c_str(), 0755) == 0,
                true);
    else
      writeFile(folder.file("t.shp"), "old t.shp");
    TargetFile target;
    int error = 0;
    ASSERT_TRUE(target.create(folder.file("t.shp"), error));
    target.append("new t.shp");
    for (const char* name : {"t.shx", "t.dbf", "t.cpg"}) {
      StagedFile* file = target.companion(folder.file(name), error);
      ASSERT_NE(file, nullptr);
      file->append(std::string("new ") + name);
    }
    target.retire(folder.file("t.prj"));
    target.retire(folder.file("t.sbn"));
    target.retire(folder.file("t.qix"));  // none there
    target.retire(folder.file("t.dbf"));  // written anew: not retired
    int calls = 0;
    target.whenCommitted([&] { ++calls; });
    EXPECT_EQ(target.commit(error), !fails);
    EXPECT_EQ(calls, fails ? 0 : 1);
    if (fails) {
      EXPECT_EQ(error, EISDIR);
      EXPECT_EQ(folder.names(), (std::vector<std::string>{"t.dbf", "t.prj", "t.sbn", "t.shp", "t.shx"}));
      for (const char* name : {"t.shx", "t.dbf", "t.prj", "t.sbn"})
        EXPECT_EQ(readFile(folder.file(name)), std::string("old ") + name);
    } else {
      EXPECT_EQ(folder.names(), (std::vector<std::string>{"t.cpg", "t.dbf", "t.shp", "t.shx"}));
      for (const char* name : {"t.shp", "t.shx", "t.dbf", "t.cpg"})
        EXPECT_EQ(readFile(folder.file(name)), std::string("new ") + name);
    }
  }
}

TEST(FileRunFiles, TheProtocolKeepsWholeLinesWhenAWriteFails) {
  Folder folder;
  const std::string path = folder.file("protokol.dat");
  LogFile log;
  int error = 0;
  ASSERT_TRUE(log.open(path, false, error));
  log.write("first line\r\n");
  log.close();
  ASSERT_TRUE(log.open(path, true, error));
  EXPECT_EQ(log.size(), 12u);
  {
    FileSizeLimit limit(40000);
    for (int i = 0; i < 1000; ++i) log.write("a protocol line of some length, number " + std::to_string(i) + "\r\n");
    log.close();
  }
  EXPECT_TRUE(log.failed());
  const std::string text = readFile(path);
  ASSERT_GE(text.size(), 12u);
  EXPECT_EQ(text.substr(0, 12), "first line\r\n");
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << "the file ends with a whole line";
  // Created anew: the old lines go.
  ASSERT_TRUE(log.open(path, false, error));
  log.close();
  EXPECT_EQ(readFile(path), "");
}

TEST(FileRunFiles, SameFileByNameAndByIdentity) {
  Folder folder;
  const std::string a = folder.file("a.txt");
  writeFile(a, "x");
  ASSERT_EQ(::symlink(a.c_str(), folder.file("soft.txt").c_str()), 0);
  ASSERT_EQ(::link(a.c_str(), folder.file("hard.txt").c_str()), 0);
  writeFile(folder.file("b.txt"), "x");
  EXPECT_TRUE(sameFile(a, folder.dir() + "./a.txt"));
  EXPECT_TRUE(sameFile(a, folder.file("soft.txt")));
  EXPECT_TRUE(sameFile(folder.file("hard.txt"), a));
  EXPECT_FALSE(sameFile(a, folder.file("b.txt")));
  EXPECT_TRUE(sameFile(folder.file("new.txt"), folder.file("new.txt"))) << "a file that does not exist yet";
  EXPECT_FALSE(sameFile(a, ""));
}

// A writable target in a folder that cannot be written: staged in the fallback folder and copied
// over the old file (which keeps its inode); a copy that fails half way puts the old bytes back.
// Nothing is left in either folder.
TEST(FileRunFiles, ATargetInAFolderThatCannotBeWrittenIsCopiedOver) {
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "the copy fails" : "copied over");
    Folder folder;
    const std::string locked = testing::lockedFolderWithFile(folder, "t.txt", "old");
    const std::string user = folder.dir() + "user/";
    ASSERT_EQ(::mkdir(user.c_str(), 0777), 0);
    ::chmod(user.c_str(), 0777);
    struct stat before{};
    ::stat((locked + "t.txt").c_str(), &before);
    const std::string bytes(200000, 'n');
    const int status = testing::asPlainUser([&] {
      const auto check = [](bool ok, int code) {
        if (!ok) ::_exit(code);
      };
      TargetFile target;
      target.setFallbackFolder(user);
      int error = 0;
      check(!target.create(folder.file("locked/other.txt"), error) && error == EACCES, 10);
      check(target.create(locked + "t.txt", error), 11);
      check(target.copiesOver(), 12);
      target.append(bytes);
      check(target.main().flush(), 13);
      if (!fails) {
        check(target.commit(error), 14);
        return;
      }
      FileSizeLimit limit(100000);
      check(!target.commit(error) && error == EFBIG, 15);
    });
    ASSERT_EQ(status, 0);
    EXPECT_EQ(readFile(locked + "t.txt"), fails ? "old" : bytes);
    struct stat after{};
    ::stat((locked + "t.txt").c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino) << "copied over, not replaced";
    EXPECT_TRUE(std::filesystem::is_empty(user)) << "no temporary file and no copy of the old one";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(locked), {}), 1);
    ::chmod(locked.c_str(), 0755);
  }
}

// The copy of the old bytes stays while the commit goes on, even when another run clears stale
// temporary files out of the same fallback folder meanwhile: a copy that then fails still puts
// the old bytes back.
TEST(FileRunFiles, TheCopyOfTheOldBytesOutlastsAnotherRunsClearing) {
  Folder folder;
  const std::string locked = testing::lockedFolderWithFile(folder, "t.txt", "old");
  const std::string user = folder.dir() + "user/";
  ASSERT_EQ(::mkdir(user.c_str(), 0777), 0);
  ::chmod(user.c_str(), 0777);
  const int status = testing::asPlainUser([&] {
    const auto check = [](bool ok, int code) {
      if (!ok) ::_exit(code);
    };
    StagedFile file;
    int error = 0;
    check(file.create(locked + "t.txt", error, user), 10);
    check(file.copiedOver(), 11);
    file.append(std::string(200000, 'n'));
    check(file.ready(error), 12);
    removeStaleTemporaries(user);
    {
      FileSizeLimit limit(100000);
      check(!file.place(error) && error == EFBIG, 13);
    }
    file.discard();
  });
  ASSERT_EQ(status, 0);
  EXPECT_EQ(readFile(locked + "t.txt"), "old");
  EXPECT_TRUE(std::filesystem::is_empty(user));
  ::chmod(locked.c_str(), 0755);
}

// Temporary files that a run left behind (a crash, a kill) go with the next run into the folder;
// those of a run still going (locked), and files of other names, stay.
TEST(FileRunFiles, TemporariesLeftBehindAreRemovedByTheNextRun) {
  Folder folder;
  writeFile(folder.file(".t.txt.0123abcd.kvtmp"), "left by a crash");
  writeFile(folder.file(".old.dbf.fedcba98.kvtmp"), "left by a crash");
  writeFile(folder.file(".t.txt.89abcdef.kvtmp"), "a run still going");
  const int held = ::open(folder.file(".t.txt.89abcdef.kvtmp").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  for (const char* name : {".t.txt.0123abcd.tmp", ".t.txt.0123ABCD.kvtmp", ".t.txt.123abcd.kvtmp", "t.txt.0123abcd.kvtmp"})
    writeFile(folder.file(name), "not of the engine's naming");
  TargetFile target;
  int error = 0;
  ASSERT_TRUE(target.create(folder.file("t.txt"), error));
  target.append("new");
  ASSERT_TRUE(target.commit(error));
  ::close(held);
  EXPECT_EQ(folder.names(), (std::vector<std::string>{".t.txt.0123ABCD.kvtmp", ".t.txt.0123abcd.tmp",
                                                      ".t.txt.123abcd.kvtmp", ".t.txt.89abcdef.kvtmp", "t.txt",
                                                      "t.txt.0123abcd.kvtmp"}));
}

// The protocol on disk follows the run: what was written is there once the display interval has
// passed and the run asks.
TEST(FileRunFiles, TheProtocolIsWrittenAsTheRunGoes) {
  Folder folder;
  const std::string path = folder.file("protokol.dat");
  LogFile log;
  int error = 0;
  ASSERT_TRUE(log.open(path, false, error));
  log.write("first line\r\n");
  log.flushIfDue();
  EXPECT_EQ(readFile(path), "") << "within the interval of the opening";
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  log.flushIfDue();
  EXPECT_EQ(readFile(path), "first line\r\n");
  log.write("second line\r\n");
  log.flushIfDue();
  EXPECT_EQ(readFile(path), "first line\r\n");
  log.close();
  EXPECT_EQ(readFile(path), "first line\r\nsecond line\r\n");
}

}  // namespace
}  // namespace kv::filerun
