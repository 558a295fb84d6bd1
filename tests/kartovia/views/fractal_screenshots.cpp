// Screenshots of the fractal window on the running X display (scripts/fractal-screenshots): the
// five pictures of family 1 and of family 4, each saved from the screen as
// <folder>/fractal-family<f>-<n>.png. A shell on a temporary user directory gives the window its
// texts and its place (50, 50, 640 x 480).

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <filesystem>
#include <string>

#include "kartovia/shell/shell_window.h"
#include "kartovia/util/inifiles.h"
#include "kartovia/views/fractal_window.h"
#include "platform/ui/eventPump.h"
#include "platform/ui/qtServices.h"

namespace {

bool grab(const kv::views::DTAFRAKTALE& window, const std::string& path) {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr && screen->grabWindow(window.winId()).save(QString::fromStdString(path));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kv_fractal_screenshots <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    QApplication app(argc, argv);
    platform::ui::installQtServices();
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "kv-fractal-shots";
    std::filesystem::remove_all(home);
    kv::shell::Directories d;
    d.programDirectory = (home / "bin/").string();
    d.programDataDirectory = std::string(KARTOVIA_SOURCE_DIR) + "/resources/";
    d.userDirectory = (home / "user/").string();
    d.userDataDirectory = (home / "user/UserData/").string();
    d.iniDirectory = d.userDirectory;
    std::filesystem::create_directories(d.userDataDirectory);
    kv::WRITEINISTRING("Config", "Sprache", "eng", d.userIniFile());
    kv::WRITEINISTRING("FraktalFenster", "Ansicht", "00050000500064000480", d.userIniFile());
    kv::shell::ShellOptions options;
    options.wait = [](std::chrono::milliseconds) {};
    kv::shell::WINSHELL shell(d, options);

    int failures = 0;
    kv::views::DTAFRAKTALE* window = kv::views::openFractalWindow();
    // The first display draws picture 1.
    platform::ui::eventPump().processEventsFor(std::chrono::milliseconds(800));
    for (const int family : {1, 4}) {
        for (int n = 1; n <= 5; ++n) {
            const int picture = (family - 1) * 5 + n;
            // The counter is the number of pictures drawn: draw picture `picture` unless it is shown.
            if (window->_WBILDZAEHLER != picture) {
                window->_WBILDZAEHLER = static_cast<std::uint16_t>(picture - 1);
                window->PAINTNEW();
            }
            platform::ui::eventPump().processEventsFor(std::chrono::milliseconds(800));
            const std::string path = folder + "/fractal-family" + std::to_string(family) + "-" + std::to_string(n) + ".png";
            if (!grab(*window, path)) {
                std::fprintf(stderr, "kv_fractal_screenshots: cannot save %s\n", path.c_str());
                ++failures;
            } else {
                std::printf("%s\n", path.c_str());
            }
        }
    }
    window->BUTBEENDEN();
    std::filesystem::remove_all(home);
    return failures == 0 ? 0 : 1;
}
