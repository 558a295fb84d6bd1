// The settings files of the shipped sample control file, saved by the main window's own save
// (PROKONFSICHERN) as a user saves them:
//   kv_sample_settings <folder>  ->  <folder>/test1.kna, <folder>/test2.kna
// test1.kna converts the Gauss-Krüger points of test1.txt (point number, easting with the zone,
// northing; DHDN) into geographic WGS 84, test2.kna the CSV file test2.csv (number;longitude;
// latitude;name on WGS 84) into UTM on WGS 84; both keep the point numbers and names. Their names
// match "test?.*", so the first start copies them into UserData/ with the samples.

#include <cstdio>
#include <filesystem>
#include <string>

#include "main_window_fixture.h"
#include "platform/ui/userDialogs.h"

namespace {

struct Sample {
    const char* file;
    const char* description;
    const char* selection;
    void (*fileSettings)(kv::mainwin::DTAKOORDTRANS&);
};

const Sample kSamples[] = {
    {"test1.kna", "Gauss-Krueger zone 3 (DHDN) to geographic WGS 84", "00040004000200170000F00080001000600101000F",
     [](kv::mainwin::DTAKOORDTRANS& w) {
         // The point number (4 characters) goes ahead of the values, and on into the target.
         w._NLESEPOSITION = 5;
         w._LTEXTUEBERNAHME = true;
     }},
    {"test2.kna", "geographic WGS 84 (CSV) to UTM", "00080001000600101000F00080001000300100000F",
     [](kv::mainwin::DTAKOORDTRANS& w) {
         // number;longitude;latitude;name: the values from field 2, the rest copied around them.
         w._LTEXTQUELL = false;
         w._LCSVQUELL = true;
         w._CSEPARATORQUELL = ";";
         w._NLESEPOSITION = 2;
         w._LCSVZIEL = true;
         w._LTEXTZIEL = false;
         w._CSEPARATORZIEL = ";";
         w._LFELDUEBERNAHME = true;
     }},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kv_sample_settings <folder>\n");
        return 2;
    }
    const std::string folder = std::filesystem::absolute(argv[1]).string() + "/";
    platform::ui::ScriptedUserDialogs dialogs;
    platform::ui::ScopedUserDialogs scoped(dialogs);
    int status = 0;
    for (const Sample& s : kSamples) {
        kv::mainwin::testing::MainWindowFixture f;
        f.shellModels().config().settingsDirectory = folder;
        kv::mainwin::DTAKOORDTRANS& w = f.w();
        w.STANDARDDATEIPARA();
        w.GRUNDEINSTELLUNG(s.selection, 0, true);
        if (w.selectionString() != s.selection) {
            std::fprintf(stderr, "kv_sample_settings: %s: the lists took %s\n", s.file, w.selectionString().c_str());
            status = 1;
            continue;
        }
        s.fileSettings(w);
        w.SETLOGIC();
        dialogs.answerFileDialog(platform::ui::FileChoice(folder + s.file));
        w.PROKONFSICHERN(s.description);
        if (!std::filesystem::is_regular_file(folder + s.file)) {
            std::fprintf(stderr, "kv_sample_settings: %s: %s\n", s.file, f.errorWindow().GETFEHLER().c_str());
            status = 1;
            continue;
        }
        std::printf("%s%s\n", folder.c_str(), s.file);
    }
    return status;
}
