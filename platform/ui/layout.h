// Declarative layout tables: a window or dialog and its controls in dialog units.
//
// A FormLayout is the layout of one form (one row per control, data rather than code); buildForm()
// (form.h) creates the controls on a window. Dialog units are converted with the dialog font's
// base units: x pixels = x * averageCharWidth / 4, y pixels = y * height / 8, each corner of a
// rectangle rounded to the nearest pixel on its own (so neighbouring controls stay adjacent).
// Controls are created, stacked and reached by Tab in the order of their ids.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform::ui {

// A rectangle in dialog units: upper-left corner and size, y downward.
struct DialogUnitRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const DialogUnitRect&, const DialogUnitRect&) = default;
};

// A rectangle in pixels of a window's canvas, y downward (Qt's geometry).
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A font by face name (a Windows face; fontFamilyFor() of platform/gdi picks the installed
// substitute), size in points and style.
struct FontDef {
  FontDef(std::string fontFace = "MS Shell Dlg", int fontPoints = 8, bool isBold = false, bool isItalic = false,
           bool isUnderlined = false)
      : face(std::move(fontFace)), points(fontPoints), bold(isBold), italic(isItalic), underline(isUnderlined) {}
  std::string face = "MS Shell Dlg";
  int points = 8;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  friend bool operator==(const FontDef&, const FontDef&) = default;
};

// The dialog base units of a font: its average character width and its height in pixels.
struct DialogBaseUnits {
  int averageCharWidth = 6;
  int height = 13;
  friend bool operator==(const DialogBaseUnits&, const DialogBaseUnits&) = default;
};

// Rounded a * b / c, halves away from zero, as Windows' MulDiv (0 for c == 0).
int mulDiv(int a, int b, int c);
// The pixel rectangle of a dialog-unit rectangle.
PixelRect toPixels(const DialogUnitRect& rect, const DialogBaseUnits& units);

enum class ControlKind {
  Label,          // static text (SS_ styles)
  GroupBox,       // a frame with an optional title
  Edit,           // single-line edit, or multi-line with ES_MULTILINE (ES_ styles)
  ComboBox,       // drop-down list (CBS_DROPDOWNLIST) or editable box (CBS_DROPDOWN)
  ListBox,
  PushButton,     // a click calls the owner's command named by the control's name
  CheckBox,       // BS_AUTOCHECKBOX, BS_AUTO3STATE
  RadioButton,    // BS_AUTORADIOBUTTON; WS_GROUP starts a new group
  Slider,         // horizontal, or vertical with TBS_VERT
  Picture,        // a fixed image
  Custom,         // made by the form's control factory from className
};

// One row of a table. The constructor takes the fields in order, so a row names only those it
// needs: {id, kind, name, text, rect, style, exStyle, font, description, textLimit, className}.
struct ControlRow {
  ControlRow(int rowId, ControlKind rowKind, std::string rowName, std::string rowText, DialogUnitRect rowRect,
              std::uint32_t rowStyle = 0, std::uint32_t rowExStyle = 0, int rowFont = 0, std::string rowDescription = {},
              int rowTextLimit = 0, std::string rowClassName = {})
      : id(rowId),
        kind(rowKind),
        name(std::move(rowName)),
        text(std::move(rowText)),
        rect(rowRect),
        style(rowStyle),
        exStyle(rowExStyle),
        font(rowFont),
        description(std::move(rowDescription)),
        textLimit(rowTextLimit),
        className(std::move(rowClassName)) {}
  int id = 0;
  ControlKind kind = ControlKind::Label;
  std::string name;  // the hyperlabel's name: the control's identity for the program
  std::string text;  // the default caption (UTF-8); for edits the initial text
  DialogUnitRect rect;
  std::uint32_t style = 0;    // WS_, ES_, BS_, SS_, CBS_, LBS_, TBS_ bits (styles.h)
  std::uint32_t exStyle = 0;  // WS_EX_ bits
  int font = 0;               // 1-based index into FormLayout::fonts; 0: the dialog font
  std::string description;    // the hyperlabel's description (tooltip, status bar)
  int textLimit = 0;          // edits: at most this many characters; 0: no limit
  std::string className;      // Custom: the class the factory makes ("GFORMPUSHBUTTON")
};

struct FormLayout {
  std::string name;     // the resource name, also the window's hyperlabel name
  DialogUnitRect rect;  // position (relative to the owner's canvas) and canvas size
  FontDef dialogFont;   // the font the dialog units are measured with
  std::string caption;
  std::uint32_t style = 0;
  std::vector<FontDef> fonts;  // fonts the controls refer to by number
  std::vector<ControlRow> controls;
};

}  // namespace platform::ui
