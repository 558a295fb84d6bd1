// Opens both shape preview windows on a shapefile under a shell on a fresh user directory and saves
// a picture of the screen (the screenshots of scripts/shape-preview-screenshots):
//   kv_shape_preview_probe <file.shp> <language ger|eng> <outline|colour> <picture.png>

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "kartovia/shell/shell_window.h"
#include "kartovia/views/shapePreviewWindow.h"
#include "platform/ui/qtServices.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: kv_shape_preview_probe <file.shp> <ger|eng> <outline|colour> <picture.png>\n");
        return 2;
    }
    QApplication app(argc, argv);
    platform::ui::installQtServices();
    const std::string file = argv[1], language = argv[2], picture = argv[4];
    const bool colour = std::string(argv[3]) == "colour";

    char tmpl[] = "/tmp/kvpreview.XXXXXX";
    const std::string home = ::mkdtemp(tmpl) ? std::string(tmpl) + "/" : std::string("/tmp/");
    kv::shell::Directories dirs;
    dirs.programDirectory = home + "bin/";
    dirs.programDataDirectory = std::string(KARTOVIA_SOURCE_DIR) + "/resources/";
    dirs.userDirectory = home + "user/";
    dirs.userDataDirectory = home + "user/UserData/";
    dirs.iniDirectory = dirs.userDirectory;
    std::filesystem::create_directories(dirs.userDataDirectory);
    // The target window opens to the right of the source window.
    std::ofstream(dirs.userIniFile(), std::ios::binary)
        << "[Config]\r\nSprache=" << language << "\r\nBegruessung=F\r\nEndeNachfrage=F\r\n"
        << "[ShapeQuellFenster]\r\nAnsicht=00020000500052000500\r\n"
        << "[ShapeZielFenster]\r\nAnsicht=00560000500042000500\r\n";
    kv::shell::ShellOptions options;
    options.wait = [](std::chrono::milliseconds) {};
    options.quit = [] {};
    auto shell = std::make_unique<kv::shell::WINSHELL>(dirs, options);
    kv::views::ShapePreviewWindow* source = kv::views::showShapeQuell(file);
    kv::views::ShapePreviewWindow* target = kv::views::showShapeZiel(file);
    int status = 1;
    QTimer::singleShot(800, [&] {
        if (colour) {
            source->invokeCommand("BUTFARBE");
            target->invokeCommand("BUTFARBE");
        }
        // The read-out of the source window: the world point at the middle of its canvas.
        const platform::ui::Extent c = source->canvasSize();
        source->MOUSEMOVE(c.width / 2, c.height / 2);
    });
    QTimer::singleShot(1600, [&] {
        QScreen* screen = QGuiApplication::primaryScreen();
        status = screen != nullptr && screen->grabWindow(0).save(QString::fromStdString(picture)) ? 0 : 1;
        shell->requestClose();
        app.quit();
    });
    app.exec();
    shell.reset();
    std::filesystem::remove_all(home);
    return status;
}
