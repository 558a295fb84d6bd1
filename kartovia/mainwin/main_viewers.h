#pragma once
// What the main window's file views and map outputs use besides the window: the shape preview
// windows' receiver, the web map's and its terms pages' addresses, and the texts it builds for
// a point (the web-map address, the single-point KML document).
//
// Outside programs start through platform::launcher() (argument vectors, never a shell); the
// notice and the messages go through platform::ui::userDialogs() and the shell's error window.

#include <string>
#include <string_view>

#include "kartovia/shell/child_windows.h"

namespace kv::mainwin {

// A shape preview window (registry keys "SHAPEQUELL", "SHAPEZIEL") that shows another file: the
// main window sets the file, then BUTAKTUAL fits the window to it and repaints it.
class ShapeFileReceiver : public virtual shell::ProtocolWindow {
 public:
  virtual void setShapeFileName(const std::string& file) = 0;
  virtual void BUTAKTUAL() = 0;
};

// The web map service (its query keys q, z, output and iwloc) and the site of its terms of use.
// Both over https: the query carries the user's position.
inline constexpr std::string_view kWebMapAddress = "https://maps.google.com/";
inline constexpr std::string_view kWebMapTermsSite = "https://www.google.com";

// The point's label: "KARTOVIA Koordinate" for German, "KARTOVIA coordinate" otherwise, its words
// joined with the separator.
std::string pointLabel(std::string_view language, std::string_view separator);

// A number with 8 decimals and "." as decimal point, whatever the locale.
std::string eightDecimals(double value);

// The web map at the point: the address, "?q=" latitude "," longitude "+(" label ")" and the
// fixed tail.
std::string webMapUrl(double longitude, double latitude, std::string_view language);

// The terms-of-use page of the web map in the interface language (English for any language
// without a page of its own).
std::string webMapTermsUrl(std::string_view language);

// The single-point KML document, its lines ended by CR LF.
std::string singlePointKml(double longitude, double latitude, std::string_view language);

}  // namespace kv::mainwin
