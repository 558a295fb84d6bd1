#include "kartovia/shell/font_choice.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/ui/fonts.h"
#include "platform/ui/layout.h"
#include "platform/ui/userDialogs.h"

namespace kv::shell {

namespace ui = platform::ui;

namespace {

// A field of the font text as a whole number ("-016" is -16); 0 when it holds none.
int field(std::string_view text, std::size_t at, std::size_t length) {
    if (at >= text.size()) return 0;
    const std::string piece(text.substr(at, length));
    int value = 0;
    return std::sscanf(piece.c_str(), "%d", &value) == 1 ? value : 0;
}

// Four characters: leading zeros, a negative number with its sign first ("-016").
std::string four(int value) {
    value = std::clamp(value, -999, 9999);
    char text[16];
    if (value < 0)
        std::snprintf(text, sizeof text, "-%03d", -value);
    else
        std::snprintf(text, sizeof text, "%04d", value);
    return text;
}

std::string faceOf(std::string_view face) { return std::string(face.substr(0, DLGFONTSEL::kFaceLength)); }

}  // namespace

DLGFONTSEL::DLGFONTSEL(const ui::Window* owner, std::optional<std::string> fontText, std::optional<int> style) {
    logPixelsY_ = ui::screenDpi();
    std::string text = fontText.value_or(std::string());
    if (text.empty()) text = "Times New Roman";
    const int defaultHeight = -ui::mulDiv(12, logPixelsY_, 72);
    if (std::isdigit(static_cast<unsigned char>(text.front()))) {
        logFont_.lfWeight = field(text, 0, 4);
        logFont_.lfHeight = field(text, 4, 4);
        logFont_.lfWidth = field(text, 8, 4);
        logFont_.lfItalic = text.size() > 12 && text[12] == 'T';
        logFont_.lfFaceName = faceOf(text.size() > 13 ? std::string_view(text).substr(13) : std::string_view());
    } else {
        logFont_.lfFaceName = faceOf(text);
        logFont_.lfHeight = defaultHeight;
        logFont_.lfWidth = 0;
        logFont_.lfWeight = 400;
        logFont_.lfItalic = false;
        if (style) {
            int s = *style;
            if (s >= 10) {
                logFont_.lfItalic = true;
                s -= 10;
            }
            logFont_.lfWeight = s == 1 ? 300 : s == 2 ? 700 : 400;
        }
    }
    logFont_.lfCharSet = 1;
    flags_ = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_ANSIONLY | CF_LIMITSIZE;
    choose_.lStructSize = 60;
    choose_.hwndOwner = owner;
    choose_.lpLogFont = &logFont_;
    choose_.Flags = flags_;
    choose_.nSizeMin = 4;
    choose_.nSizeMax = 16;
}

DLGFONTSEL& DLGFONTSEL::TRUETYPEFONTS() {
    choose_.Flags = flags_ | CF_TTONLY;
    return *this;
}

bool DLGFONTSEL::SHOW() {
    ui::FontDialogRequest request;
    request.owner = choose_.hwndOwner;
    request.initial.face = logFont_.lfFaceName;
    // A character height (negative) or a cell height in pixels, as points.
    const int pixels = std::abs(logFont_.lfHeight);
    request.initial.points = pixels == 0 ? 12 : static_cast<int>(std::lround(pixels * 72.0 / logPixelsY_));
    request.initial.weight = logFont_.lfWeight == 0 ? 400 : logFont_.lfWeight;
    request.initial.italic = logFont_.lfItalic;
    request.scalableOnly = (choose_.Flags & CF_TTONLY) != 0;
    if ((choose_.Flags & CF_LIMITSIZE) != 0) {
        request.minPoints = choose_.nSizeMin;
        request.maxPoints = choose_.nSizeMax;
    }
    const std::optional<ui::FontChoice> chosen = ui::userDialogs().fontDialog(request);
    result_ = chosen.has_value();
    if (chosen) {
        logFont_.lfFaceName = faceOf(chosen->face);
        logFont_.lfHeight = -ui::mulDiv(chosen->points, logPixelsY_, 72);
        logFont_.lfWidth = 0;
        logFont_.lfWeight = chosen->weight;
        logFont_.lfItalic = chosen->italic;
    }
    return result_;
}

bool DLGFONTSEL::ITALIC() const { return result_ && logFont_.lfItalic; }
int DLGFONTSEL::WEIGHT() const { return result_ ? logFont_.lfWeight : 0; }
int DLGFONTSEL::HEIGHT() const { return result_ ? logFont_.lfHeight : 0; }
int DLGFONTSEL::WIDTH() const { return result_ ? logFont_.lfWidth : 0; }
std::string DLGFONTSEL::FONTNAME() const { return result_ ? logFont_.lfFaceName : std::string(); }

std::optional<platform::gdi::LogFont> DLGFONTSEL::FONT() {
    font_.reset();
    if (!result_) return std::nullopt;
    platform::gdi::LogFont f;
    f.height = logFont_.lfHeight;
    f.width = logFont_.lfWidth;
    f.faceName = logFont_.lfFaceName;
    f.italic = logFont_.lfItalic;
    f.weight = logFont_.lfWeight >= 700   ? platform::gdi::FW_BOLD
               : logFont_.lfWeight <= 300 ? platform::gdi::FW_LIGHT
                                          : platform::gdi::FW_NORMAL;
    font_ = f;
    return font_;
}

std::string DLGFONTSEL::FONTTOSTRING() const {
    if (!result_) return {};
    std::string face = logFont_.lfFaceName;
    while (!face.empty() && face.back() == ' ') face.pop_back();
    return four(logFont_.lfWeight) + four(logFont_.lfHeight) + four(logFont_.lfWidth) + (logFont_.lfItalic ? "T" : "F") +
           face;
}

}  // namespace kv::shell
