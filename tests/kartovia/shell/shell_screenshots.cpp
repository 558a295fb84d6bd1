// Screenshots of the shell's four open menus and of its three dialogs (language choice, unit
// choice, settings file) in one language, on the running X display (scripts/shell-screenshots):
//   kv_shell_screenshots <folder> <language code>
// Saves <folder>/menu-<n>-<language>.png (n = 1 to 4) and <folder>/dialog-<name>-<language>.png.

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "kartovia/shell/shell_dialog_views.h"
#include "kartovia/shell/shell_window.h"
#include "kartovia/util/windowplace.h"
#include "platform/ui/qtServices.h"

namespace {

void settle(int milliseconds) {
    for (int i = 0; i < milliseconds / 10; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
}

bool grab(const std::string& file) {
    settle(400);
    const bool ok = QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(file));
    if (!ok) std::fprintf(stderr, "kv_shell_screenshots: cannot save %s\n", file.c_str());
    else std::printf("%s\n", file.c_str());
    return ok;
}

struct NoOwner : kv::shell::SettingsFileOwner {
    void PROKONFSICHERN(const std::string&) override {}
    std::string PROKONFLADEN() override { return {}; }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kv_shell_screenshots <folder> <language code>\n");
        return 2;
    }
    QApplication app(argc, argv);
    platform::ui::installQtServices();
    const std::string out = std::string(argv[1]) + "/", lang = argv[2];
    namespace fs = std::filesystem;
    const fs::path home = fs::temp_directory_path() / ("kvshots-" + lang + "-" + std::to_string(QCoreApplication::applicationPid()));
    kv::shell::Directories d;
    d.programDirectory = std::string(KARTOVIA_BINARY_DIR) + "/bin/";
    d.programDataDirectory = std::string(KARTOVIA_SOURCE_DIR) + "/resources/";
    d.userDirectory = home.string() + "/";
    d.userDataDirectory = d.userDirectory + "UserData/";
    d.iniDirectory = d.userDirectory;
    fs::create_directories(d.userDataDirectory);
    std::ofstream(d.userIniFile(), std::ios::binary)
        << "[Config]\r\nSprache=" << lang << "\r\nBegruessung=F\r\nEndeNachfrage=F\r\n";

    bool ok = true;
    {
        kv::shell::ShellOptions options;
        options.wait = [](std::chrono::milliseconds) {};
        options.quit = [] {};
        kv::shell::WINSHELL shell(d, options);
        shell.SHOW();
        settle(500);
        // Each popup opened under its title in the bar.
        QMenuBar* bar = shell.menuBar();
        int n = 0;
        for (QAction* title : bar->actions()) {
            ++n;
            QMenu* menu = title->menu();
            const std::string file = out + "menu-" + std::to_string(n) + "-" + lang + ".png";
            // A popup opened right after another one closed is at times closed again at once
            // under Xvfb: open it anew until it stays open for its picture.
            bool shot = false;
            for (int attempt = 0; attempt < 5 && !shot; ++attempt) {
                menu->popup(bar->mapToGlobal(bar->actionGeometry(title).bottomLeft()));
                settle(300);
                if (!menu->isVisible()) continue;
                shot = grab(file) && menu->isVisible();
                menu->hide();
                settle(200);
            }
            if (!shot) std::fprintf(stderr, "kv_shell_screenshots: menu %d did not stay open\n", n);
            ok = shot && ok;
        }
        // The three dialogs over the shell, shown as their modal runs show them.
        auto shoot = [&](kv::shell::ShellDialogView& view, const std::string& name) {
            kv::FENAUFFENZENTRIEREN(view);
            view.showWindow();
            ok = grab(out + "dialog-" + name + "-" + lang + ".png") && ok;
            view.hideWindow();
        };
        kv::shell::DLGSPRACHE languages(&shell, shell.languages());
        kv::shell::ChoiceDialogView languageView(languages);
        shoot(languageView, "sprache");
        kv::shell::DLGEINHEIT units(&shell, "Quell", shell.languages());
        kv::shell::ChoiceDialogView unitView(units);
        shoot(unitView, "einheit");
        NoOwner owner;
        kv::shell::DLGKONFIG settings(&shell, owner, "", shell.languages());
        kv::shell::SettingsDialogView settingsView(settings);
        shoot(settingsView, "konfig");
        shell.requestClose();
    }
    fs::remove_all(home);
    return ok ? 0 : 1;
}
