// kartovia: converts coordinates between the coordinate systems of the whole world.

#include <string>
#include <string_view>

#include "kartovia/filerun/filesettings/dlgDatei_window.h"
#include "kartovia/shell/program_main.h"
#include "kartovia/shell/tool_window_factory.h"
#include "kartovia/views/fractal_window.h"
#include "kartovia/views/shapePreviewWindow.h"

int main(int argc, char** argv) {
    // The tool windows the shell and the main window open by key; the shell itself knows none.
    auto& factory = kv::shell::toolWindowFactory();
    factory.registerCreator("DATEIKONF", [](std::string_view) { return kv::filesettings::openFileSettingsWindow(); });
    factory.registerCreator("FRAKTALE", [](std::string_view) { return kv::views::openFractalWindow(); });
    factory.registerCreator("SHAPEQUELL",
                            [](std::string_view file) { return kv::views::showShapeQuell(std::string(file)); });
    factory.registerCreator("SHAPEZIEL",
                            [](std::string_view file) { return kv::views::showShapeZiel(std::string(file)); });
    return kv::shell::runProgram(argc, argv);
}
