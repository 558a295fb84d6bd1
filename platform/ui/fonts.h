// Fonts of windows and controls from face names and points, and their dialog base units.
#pragma once

#include "platform/ui/layout.h"

#include "platform/gdi/gdi.h"

#include <QFont>

namespace platform::ui {

// Pixels per inch of the primary screen (96 without a GUI application).
int screenDpi();
// The Qt font of a FontDef: the installed substitute of its face (gdi::fontFamilyFor) at
// points * dpi / 72 pixels.
QFont qfontFor(const FontDef& font);
// The same font as a GDI font description (negative height: the character height), for drawing
// through platform/gdi.
gdi::LogFont logFontFor(const FontDef& font, int quality = gdi::DEFAULT_QUALITY);
// The average character width (of "A".."Z" and "a".."z", as Windows measures it) and the height
// of the font.
DialogBaseUnits baseUnitsOf(const FontDef& font);

}  // namespace platform::ui
