// The whole program ended from outside during a file run: SIGTERM (a logout, a kill), SIGINT
// (Ctrl+C) and SIGHUP (the terminal gone) sent to the program in a child process while a batch
// run converts a large file. The run ends as an abort does, the old target stays as it was, no
// temporary file is left, the protocol (followed while the run goes) holds the run to its end,
// and the program closes by itself. A temporary that a killed run left before is cleared away.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "kartovia/shell/languages.h"
#include "program_home.h"

namespace {

namespace fs = std::filesystem;
using lmtest::readFile;
using lmtest::writeFile;

std::set<std::string> names(const fs::path& folder) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
    return out;
}

bool waitFor(const std::function<bool()>& condition, std::chrono::seconds guard) {
    const auto deadline = std::chrono::steady_clock::now() + guard;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TEST(ProgramTermination, ASignalDuringARunEndsItAsAnAbortAndTheProgramCloses) {
    kv::shell::Localisation languages{
        kv::shell::LanguageTable::SPRACHENLADEN(std::string(KARTOVIA_SOURCE_DIR) + "/resources/")};
    languages.setLanguage("eng");
    const kv::shell::NumberedTexts texts = languages.GETSPRACHFILETEXT("DTAKOORDTRANS");

    // Two million points: a run that lasts well beyond the test's glances at it.
    std::string points;
    points.reserve(2000000 * 27);
    for (int i = 0; i < 2000000; ++i) points += "9." + std::to_string(100000 + i % 800000) + " 48.123456789\r\n";

    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        programtest::ProgramHome home;
        home.saveSettings("geo2utm.kna", "WGS 84 geographic to UTM", [](kv::mainwin::DTAKOORDTRANS& w) {
            w.GRUNDEINSTELLUNG("00080001000600100000F00080001000300100000F", 0, true);
        });
        fs::create_directories(home.userData() / "utm");
        writeFile(home.userData() / "points.txt", points);
        const fs::path target = home.userData() / "utm" / "points.txt";
        writeFile(target, "the old target\r\n");
        // Left by a run that was killed: no program holds it.
        writeFile(home.userData() / "utm" / ".points.txt.0badf00d.kvtmp", "left behind");
        home.dropControlFile("$CONFIG = $USERPATH/geo2utm.kna\r\n$INPUT = $USERPATH/points.txt\r\n"
                             "$OUTPUT = $USERPATH/utm/points.txt\r\n$RUN\r\n$APPCLOSE\r\n");

        const auto program = home.launch();
        ASSERT_TRUE(program->running());
        const fs::path protocol = home.userData() / "protokol.dat";
        const std::string header = home.data("points.txt") + " --> " + target.string() + "\r\n";
        // The protocol shows the run while it goes; its temporary stands beside the target.
        const bool going = waitFor(
            [&] {
                const auto in = names(home.userData() / "utm");
                return readFile(protocol).find(header) != std::string::npos && in.size() == 2 &&
                       !in.count(".points.txt.0badf00d.kvtmp");
            },
            std::chrono::seconds(60));
        ASSERT_TRUE(going) << readFile(protocol);
        program->signal(signal);
        const programtest::Child child = program->wait(std::chrono::seconds(60));

        EXPECT_TRUE(child.exited) << child.err;
        EXPECT_NE(child.out.find("exit status="), std::string::npos) << child.out << child.err;
        EXPECT_EQ(child.out.find("dialog"), std::string::npos) << "asked for a dialog: " << child.out;
        EXPECT_EQ(readFile(target), "the old target\r\n");
        EXPECT_EQ(names(home.userData() / "utm"), std::set<std::string>{"points.txt"}) << "no temporary file";
        const std::string written = readFile(protocol);
        const std::size_t run = written.find(header);
        ASSERT_NE(run, std::string::npos) << written;
        const std::string rest = written.substr(run + header.size());
        EXPECT_NE(rest.find(": " + texts.text(6) + "\r\n"), std::string::npos) << "the abort line: " << rest;
        EXPECT_NE(rest.find(target.string() + ": " + texts.text(96) + "\r\n"), std::string::npos) << rest;
        EXPECT_NE(rest.find(" " + texts.text(9) + ", 1 " + texts.text(7) + "\r\n"), std::string::npos)
            << "the summary: " << rest;
    }
}

}  // namespace
