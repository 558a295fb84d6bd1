// The *.knk, *.kne and *.knt files: byte for byte from fixed states, loaded back into the same
// state and into force at once, refused headers, and failed writes that keep the old file.

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "kartovia/params/dlgBezugSys.h"
#include "kartovia/params/dlgEllipsoid.h"
#include "kartovia/params/dlgKoordSys.h"
#include "params_fixture.h"

namespace kv::params {
namespace {

using testing::ParamsFixture;
using testing::readBytes;
using testing::writeBytes;

std::string crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

void chooseFile(ParamsFixture& p, const std::string& path) { p.dialogs.answerFileDialog(platform::ui::FileChoice(path)); }

const std::string kKnk = crlf({"KARTOVIA KNK", "15", "02", "12.5", "0.0", "500000.0", "0.0", "0.9996", "", "", "",
                               "-177.0", "6.0", "500000.0", "0.0", "0.9996", "0.0", "0.0", "0.0", "Mercator test"});

TEST(ParamsFiles, KnkGoldenAndBack) {
  ParamsFixture p;
  auto d = p.open<DLGKOORDSYS>();
  ParamsFixture::click(*d, "RADIO103", {"RADIO102", "RADIO103"});  // type 15
  const char* typed[5] = {"12.5", "0", "500000", "0", "0.9996"};
  for (int i = 0; i < 5; ++i) ParamsFixture::type(*d, "PAR1" + std::to_string(i + 1), typed[i]);
  const std::string file = p.folder / "a.knk";
  chooseFile(p, file);
  d->PROKONFSICHERN("Mercator test");
  EXPECT_EQ(readBytes(file), kKnk);
  EXPECT_EQ(d->_CKOMMENTAR, "Mercator test");
  EXPECT_FALSE(d->_LGESPEICHERT) << "saving hands nothing over";

  // A fresh dialog loads it: the state and the main window and library follow at once.
  ParamsFixture q;
  auto e = q.open<DLGKOORDSYS>();
  q.fx.library.clear();
  chooseFile(q, file);
  EXPECT_EQ(e->PROKONFLADEN(), "Mercator test");
  EXPECT_EQ(e->_WTYP1, 15);
  EXPECT_TRUE(e->radio("RADIO103").checked());
  EXPECT_EQ(e->edit("PAR11").text(), "12.5");
  EXPECT_EQ(q.fx.w()._NKOORD1, 15);
  EXPECT_EQ(q.fx.w()._CKKOM, "Mercator test");
  EXPECT_EQ(q.fx.library.callsOf({"setusercoordsys1"}),
            std::vector<std::string>{"setusercoordsys1(15, 12.5, 0, 5e+05, 0, 0.9996, 0, 0, 0)"});
  chooseFile(q, file + "x");
  e->PROKONFSICHERN("Mercator test");
  EXPECT_EQ(readBytes(file + "x"), kKnk);
}

TEST(ParamsFiles, TypeNineteenLoadsBackIntoPlaceElevenOfSystemTwo) {
  ParamsFixture p;
  auto d = p.open<DLGKOORDSYS>();
  ParamsFixture::click(*d, "RADIO211", {"RADIO202", "RADIO211"});
  const char* typed[5] = {"-45", "0", "0", "0", "1"};
  for (int i = 0; i < 5; ++i) ParamsFixture::type(*d, "PAR2" + std::to_string(i + 1), typed[i]);
  const std::string file = p.folder / "south.knk";
  chooseFile(p, file);
  d->PROKONFSICHERN("south");
  EXPECT_EQ(readBytes(file).substr(0, 22), "KARTOVIA KNK\r\n02\r\n19\r\n");
  ParamsFixture q;
  auto e = q.open<DLGKOORDSYS>();
  chooseFile(q, file);
  e->PROKONFLADEN();
  EXPECT_EQ(e->_WTYP2, 19);
  EXPECT_TRUE(e->radio("RADIO211").checked());
  EXPECT_EQ(q.fx.w()._NKOORD2, 19);
  EXPECT_EQ(e->edit("PAR21").text(), "-45.0");
}

TEST(ParamsFiles, KneGoldenAndBack) {
  ParamsFixture p;
  auto d = p.open<DLGELLIPSOID>();
  ParamsFixture::click(*d, "RADIOBUTTON20", {"RADIOBUTTON11", "RADIOBUTTON20"});
  ParamsFixture::type(*d, "HAGRZ", "6400000");
  ParamsFixture::type(*d, "HAKLZ", "6380000");
  const std::string file = p.folder / "b.kne";
  chooseFile(p, file);
  d->PROKONFSICHERN("own target");
  const std::string golden =
      crlf({"KARTOVIA KNE", "0010", "1000", "6378137.0", "6356752.314245", "6400000.0", "6380000.0", "own target"});
  EXPECT_EQ(readBytes(file), golden);

  ParamsFixture q;
  auto e = q.open<DLGELLIPSOID>();
  q.fx.library.clear();
  chooseFile(q, file);
  EXPECT_EQ(e->PROKONFLADEN(), "own target");
  EXPECT_EQ(e->_WELLZ, 1000);
  EXPECT_EQ(e->_FHAGRZ, 6400000.0);
  EXPECT_EQ(e->edit("FLATTZ").text(), "320.0");
  EXPECT_EQ(q.fx.w()._NHAKLZ, 6380000.0);
  EXPECT_EQ(q.fx.library.callsOf({"setuserelltarget"}),
            std::vector<std::string>{"setuserelltarget(1e+03, 6.4e+06, 6.38e+06)"});
  EXPECT_TRUE(e->_LGESPEICHERT);
}

TEST(ParamsFiles, KntGoldenAndBack) {
  ParamsFixture p;
  auto d = p.open<DLGBEZUGSYS>();
  ParamsFixture::click(*d, "MOLODENSKI", {"HELMERTFRAME", "MOLODENSKI"});
  ParamsFixture::type(*d, "VX1", "582");
  ParamsFixture::type(*d, "VY1", "105");
  ParamsFixture::type(*d, "VZ1", "414");
  const std::string file = p.folder / "c.knt";
  chooseFile(p, file);
  d->PROKONFSICHERN("shift");
  const std::string golden = crlf({"KARTOVIA KNT", "4", "1", "582.0", "105.0", "414.0", "0.0", "0.0", "0.0", "0.0",
                                   "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "shift"});
  EXPECT_EQ(readBytes(file), golden);

  ParamsFixture q;
  auto e = q.open<DLGBEZUGSYS>();
  q.fx.library.clear();
  chooseFile(q, file);
  EXPECT_EQ(e->PROKONFLADEN(), "shift");
  EXPECT_TRUE(e->radio("MOLODENSKI").checked());
  EXPECT_EQ(q.fx.w()._WDATYP, 4);
  EXPECT_EQ(q.fx.library.callsOf({"setuserrefsys"}), std::vector<std::string>{"setuserrefsys(1, 582, 105, 414, 0, 0, 0, 0)"});
}

TEST(ParamsFiles, AnotherKindOrAnUnknownTypeIsRefused) {
  ParamsFixture p;
  auto d = p.open<DLGKOORDSYS>();
  const std::string kne = p.folder / "other.kne";
  writeBytes(kne, crlf({"KARTOVIA KNE", "0010", "0010", "1", "2", "3", "4", "x"}));
  p.fx.library.clear();
  chooseFile(p, kne);
  EXPECT_EQ(d->PROKONFLADEN(), d->_ATEXTE.text(7));
  EXPECT_EQ(p.errorText(), kne + ": " + d->_ATEXTE.text(12));
  EXPECT_TRUE(p.fx.library.calls.empty());
  // A type beyond the side's types: no row holds it, the file is refused.
  for (const char* types : {"17\r\n02", "02\r\n20", "00\r\n02"}) {
    const std::string knk = p.folder / "bad.knk";
    writeBytes(knk, std::string("KARTOVIA KNK\r\n") + types + "\r\n");
    chooseFile(p, knk);
    d->PROKONFLADEN();
    EXPECT_EQ(p.errorText(), knk + ": " + d->_ATEXTE.text(12)) << types;
    EXPECT_EQ(d->_WTYP1, 2);
    EXPECT_TRUE(p.fx.library.calls.empty());
  }
  // An ellipsoid number no button stands for (a user ellipsoid's own number among them), on
  // either side: the file is refused and the user ellipsoids stay.
  auto e = p.open<DLGELLIPSOID>();
  const std::uint16_t sourceBefore = e->_WELLQ, targetBefore = e->_WELLZ;
  // So is an axis of its own that its field cannot show.
  for (const char* numbers :
       {"0011\r\n0010\r\n6378137.0\r\n6356752.3\r\n6378137.0\r\n6356752.3",
        "0010\r\n1001\r\n6378137.0\r\n6356752.3\r\n6378137.0\r\n6356752.3",
        "1002\r\n1000\r\n6378137.0\r\n6356752.3\r\n6378137.0\r\n6356752.3",
        "0000\r\n0010\r\n6378137.0\r\n6356752.3\r\n6378137.0\r\n6356752.3",
        "70000\r\n0010\r\n6378137.0\r\n6356752.3\r\n6378137.0\r\n6356752.3",
        "0010\r\n1000\r\n6378137.0\r\n6356752.3\r\n640000635600752.3\r\n6356752.3",
        "1000\r\n0010\r\n6378137.0\r\n-64000006356752.3\r\n6378137.0\r\n6356752.3"}) {
    const std::string bad = p.folder / "bad.kne";
    writeBytes(bad, std::string("KARTOVIA KNE\r\n") + numbers + "\r\nx\r\n");
    p.fx.library.clear();
    chooseFile(p, bad);
    e->PROKONFLADEN();
    EXPECT_EQ(p.errorText(), bad + ": " + e->_ATEXTE.text(12)) << numbers;
    EXPECT_EQ(e->_WELLQ, sourceBefore) << numbers;
    EXPECT_EQ(e->_WELLZ, targetBefore) << numbers;
    EXPECT_TRUE(p.fx.library.calls.empty()) << numbers;
  }
  auto b = p.open<DLGBEZUGSYS>();
  const std::string knd = p.folder / "x.knt";
  writeBytes(knd, crlf({"KARTOVIA KND", "1"}));
  chooseFile(p, knd);
  b->PROKONFLADEN();
  EXPECT_EQ(p.errorText(), knd + ": " + b->_ATEXTE.text(12));
}

TEST(ParamsFiles, AFailedWriteKeepsTheOldFile) {
  ParamsFixture p;
  auto d = p.open<DLGBEZUGSYS>();
  // A folder that does not exist.
  const std::string missing = p.folder / "nowhere/c.knt";
  chooseFile(p, missing);
  d->PROKONFSICHERN("new");
  EXPECT_EQ(p.errorText(), missing + ": " + d->_ATEXTE.text(11));
  EXPECT_NE(d->_CKOMMENTAR, "new");
  // A full disk: the child may write 30 bytes per file.
  const std::string path = p.folder / "full.knt";
  const std::string old = "KARTOVIA KNT\r\nold\r\n";
  writeBytes(path, old);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{30, 30};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    chooseFile(p, path);
    d->PROKONFSICHERN("new");
    ::_exit(p.errorText() == path + ": " + d->_ATEXTE.text(11) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(readBytes(path), old);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(p.folder.path)) ++files;
  EXPECT_EQ(files, 1u) << "no temporary file is left";
}

}  // namespace
}  // namespace kv::params
