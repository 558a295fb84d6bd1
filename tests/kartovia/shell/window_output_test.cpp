// The window list of the window output dialog: which registered windows are listed in which mode,
// their captions, picture names and kind letters, and how much the dialog grows.
#include <gtest/gtest.h>

#include "kartovia/shell/window_output.h"

namespace {

using namespace kv::shell;

struct Tool : ToolWindow {
    Tool(std::string c, bool v = true, bool m = false) : caption(std::move(c)), visible(v), minimised(m) {}
    void BUTBEENDEN() override {}
    bool isMinimised() const override { return minimised; }
    void SHOW(int) override {}
    void TOTOP() override {}
    bool isVisibleWindow() const override { return visible; }
    void placeTopLeft(int, int) override {}
    std::string caption;
    bool visible, minimised;
};

// The model's windows answer for themselves.
std::vector<OutputRow> rowsOf(const ChildWindowRegistry& registry, int mode, const std::string& shell) {
    return outputRows(registry, mode, shell, [](ToolWindow& w) {
        const auto& tool = static_cast<Tool&>(w);
        return WindowFacts{tool.caption, tool.visible};
    });
}

std::vector<std::string> describe(const std::vector<OutputRow>& rows) {
    std::vector<std::string> out;
    for (const OutputRow& r : rows) out.push_back(r.caption + "|" + r.pictureName + "|" + r.kind);
    return out;
}

TEST(WindowOutput, RowsByRegistryAndMode) {
    ChildWindowRegistry registry;
    registry.WININIT();
    Tool files("Dateiparameter", true, true), coord("Koordinatensysteme", true, true), gps("GPS"),
        hidden("Bezugssysteme", false), fractal("Fraktale"), source("Quelle"), plot("Position");
    // Registered in another order than the list's: the list keeps its own.
    registry.REGISTERCHILD(&fractal, "FRAKTALE", kKindFractal)
        .REGISTERCHILD(&gps, "GPS", kKindDialog)
        .REGISTERCHILD(&hidden, "BEZSYS", kKindDialog)
        .REGISTERCHILD(&coord, "KOORDSYS", kKindDialog)
        .REGISTERCHILD(&plot, "GPSPOS", kKindGraphics)
        .REGISTERCHILD(&source, "SHAPEQUELL", kKindGraphics)
        .REGISTERCHILD(&files, "DATEIKONF", kKindDialog);
    const std::string shell = "KARTOVIA 17.02 (Hauptfenster)";
    EXPECT_EQ(describe(rowsOf(registry, kOutputPrint, shell)),
              (std::vector<std::string>{"KARTOVIA 17.02 (Hauptfenster)|kvx_MainWin|F", "Dateiparameter|kvx_FileConf|F",
                                        "Quelle|kvx_ShapeSorce|G", "GPS|kvx_GpsData|F", "Position|kvx_GpsView|G"}));
    const auto pictures = rowsOf(registry, kOutputPictures, shell);
    ASSERT_EQ(pictures.size(), 6u);
    EXPECT_EQ(describe(pictures).back(), "Fraktale|kvx_Fraktal|G");
    EXPECT_EQ(pictures[0].window, nullptr) << "row 1 is the shell";
    EXPECT_EQ(pictures[1].window, &files);

    // The caption is the window's at that moment.
    gps.caption = "GPS-Empfang";
    EXPECT_EQ(rowsOf(registry, kOutputPrint, shell)[3].caption, "GPS-Empfang");

    // Nothing registered: the shell alone.
    ChildWindowRegistry empty;
    empty.WININIT();
    EXPECT_EQ(rowsOf(empty, kOutputPictures, shell).size(), 1u);
}

TEST(WindowOutput, Growth) {
    EXPECT_EQ(outputGrowth(1, kOutputPrint), 18);
    EXPECT_EQ(outputGrowth(1, kOutputPictures), 61);
    EXPECT_EQ(outputGrowth(5, kOutputPrint), 94);
    EXPECT_EQ(outputGrowth(0, kOutputPictures), 0);
}

}  // namespace
