#pragma once
// DLGFONTSEL: the font dialog set up from a font text, and the chosen font as single values, as
// a font of the drawing layer, or as a font text that a later DLGFONTSEL starts from. The two
// records it fills are plain data in the layout of the Windows font dialog's: the dialog's
// settings (owner, flags, size limits 4 to 16 points) and the font (height in pixels, negative for
// the character height, width, weight, italic, face of at most 31 characters).
//
// Font text: weight (4 digits), height (4 characters: "0016", "-016"), width (4), "T" or "F" for
// italic, then the face name; a text that does not start with a digit is a face name.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gdi/gdi.h"

namespace platform::ui {
class Window;
}

namespace kv::shell {

inline constexpr std::uint32_t CF_SCREENFONTS = 0x1;
inline constexpr std::uint32_t CF_INITTOLOGFONTSTRUCT = 0x40;
inline constexpr std::uint32_t CF_ANSIONLY = 0x400;
inline constexpr std::uint32_t CF_LIMITSIZE = 0x2000;
inline constexpr std::uint32_t CF_TTONLY = 0x40000;

struct LOGFONTRECORD {
    int lfHeight = 0;
    int lfWidth = 0;
    int lfWeight = 0;
    bool lfItalic = false;
    int lfCharSet = 0;
    std::string lfFaceName;  // at most 31 characters
};

struct CHOOSEFONTRECORD {
    std::uint32_t lStructSize = 60;
    const platform::ui::Window* hwndOwner = nullptr;
    LOGFONTRECORD* lpLogFont = nullptr;
    std::uint32_t Flags = 0;
    int nSizeMin = 0;
    int nSizeMax = 0;
};

class DLGFONTSEL {
public:
    static constexpr std::size_t kFaceLength = 31;

    // INIT. The style (a number) of a face name: 10 or more italic (less 10), then 1 light, 2 bold,
    // other normal. The default height is 12 points at the screen's pixels per inch.
    DLGFONTSEL(const platform::ui::Window* owner, std::optional<std::string> fontText = std::nullopt,
               std::optional<int> style = std::nullopt);
    DLGFONTSEL(const DLGFONTSEL&) = delete;
    DLGFONTSEL& operator=(const DLGFONTSEL&) = delete;

    // The font dialog; true when the user chose a font, which then fills the font record.
    bool SHOW();
    // The next SHOW offers outline (TrueType) faces only.
    DLGFONTSEL& TRUETYPEFONTS();

    // After a successful SHOW; otherwise FALSE, 0, "" or nothing.
    bool ITALIC() const;
    int WEIGHT() const;
    int HEIGHT() const;
    int WIDTH() const;
    std::string FONTNAME() const;
    std::optional<platform::gdi::LogFont> FONT();
    std::string FONTTOSTRING() const;

    const CHOOSEFONTRECORD& dialogRecord() const { return choose_; }
    const LOGFONTRECORD& fontRecord() const { return logFont_; }
    std::uint32_t dialogFlags() const { return flags_; }
    bool result() const { return result_; }
    // The pixels per inch the heights are measured in (LOGPIXELSY of the owner's screen).
    int logPixelsY() const { return logPixelsY_; }

private:
    LOGFONTRECORD logFont_;
    CHOOSEFONTRECORD choose_;
    bool result_ = false;
    std::uint32_t flags_ = 0;
    std::optional<platform::gdi::LogFont> font_;
    int logPixelsY_ = 96;
};

}  // namespace kv::shell
