#include "kartovia/shell/window_output.h"

namespace kv::shell {

namespace {

struct Listed {
    const char* key;
    const char* pictureName;
    bool picturesOnly;
};

constexpr Listed kListed[] = {
    {"DATEIKONF", "kvx_FileConf", false}, {"SHAPEQUELL", "kvx_ShapeSorce", false},
    {"SHAPEZIEL", "kvx_ShapeDest", false}, {"KOORDSYS", "kvx_UserCoord", false},
    {"BEZSYS", "kvx_UserRef", false},      {"ELLIPSOID", "kvx_UserEll", false},
    {"NTV2", "kvx_Ntv2", false},           {"AKTPAR", "kvx_SysPar", false},
    {"GPS", "kvx_GpsData", false},         {"GPSPOS", "kvx_GpsView", false},
    {"FRAKTALE", "kvx_Fraktal", true},
};

}  // namespace

std::vector<OutputRow> outputRows(const ChildWindowRegistry& registry, int mode, const std::string& shellCaption,
                                  const WindowFactsOf& factsOf) {
    std::vector<OutputRow> rows{{shellCaption, nullptr, "kvx_MainWin", 'F'}};
    for (const Listed& l : kListed) {
        if (l.picturesOnly && mode != kOutputPictures) continue;
        ToolWindow* window = nullptr;
        if (!registry.WINGET(l.key, window) || window == nullptr) continue;
        const WindowFacts facts = factsOf(*window);
        if (!facts.visible) continue;
        if (window->isMinimised() && std::string_view(l.key) != "DATEIKONF") continue;
        int kind = kKindDialog;
        for (const ChildEntry& e : registry.entries())
            if (e.key == l.key) {
                kind = e.kind;
                break;
            }
        rows.push_back({facts.caption, window, l.pictureName, kind <= kKindDialog ? 'F' : 'G'});
    }
    return rows;
}

int outputGrowth(std::size_t rows, int mode) {
    if (rows == 0) return 0;
    return 19 * static_cast<int>(rows) - 1 + (mode == kOutputPictures ? 43 : 0);
}

}  // namespace kv::shell
