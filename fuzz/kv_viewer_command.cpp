// Configured viewer commands (Config keys TextEditor and dBaseEditor of kartovia.ini): the
// splitting into program and arguments, and the start with the file appended. The file always
// arrives as the last argument, whole; no word is empty; the file never adds words of its own.

#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "platform/launch/launch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::Input in(data, size);
    const std::string file(in.until('\n'));
    const std::string command(in.rest());
    const std::vector<std::string> words = platform::splitCommandLine(command);
    for (const std::string& w : words)
        if (w.empty() || w.size() > command.size()) std::abort();

    platform::RecordingLauncher launcher;
    const bool started = launcher.startCommand(command, file);
    if (started != !launcher.requests().empty()) std::abort();
    if (started) {
        const auto& r = launcher.requests().front();
        if (r.target.empty() || r.arguments.empty() || r.arguments.back() != file) std::abort();
        // Split, the program and its arguments are the command's words; named whole, one word.
        const bool split = r.arguments.size() == words.size() && r.target == words.front();
        if (!split && r.arguments.size() != 1) std::abort();
    }
    return 0;
}
