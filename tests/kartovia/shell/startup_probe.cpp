// A stand-in for the program's entry while the windows do not exist: runs the start-up of the
// real process and, instead of the windows, prints the directories it prepared.

#include <cstdio>

#include "kartovia/shell/startup.h"

namespace {
class PrintingHost : public kv::shell::StartupHost {
public:
    int runWindows(const kv::shell::Directories& d) override {
        std::printf("user=%s\nuserdata=%s\nini=%s\ndata=%s\n", d.userDirectory.c_str(),
                    d.userDataDirectory.c_str(), d.iniDirectory.c_str(), d.programDataDirectory.c_str());
        return 0;
    }
};
}  // namespace

int main() {
    PrintingHost host;
    kv::shell::APP app(kv::shell::StartupContext::forThisProcess(), host);
    return app.START();
}
