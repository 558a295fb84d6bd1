#pragma once
// The control-enable rules of the file-settings window as data: which of its 40 input controls
// and 16 output controls apply to a pair of source and target kinds, given the four check boxes
// the rules read. DLGDATEI:ANPASSEN enables both groups and then disables disabledControls().

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kv::filesettings {

// The two groups the rules set, by control name.
const std::vector<std::string_view>& inputControls();
const std::vector<std::string_view>& outputControls();

// What the rules read: the kind codes of the two combo boxes and four check boxes.
struct EnableState {
  std::string source;
  std::string target;
  bool separator = false;    // SEPARATORQUELL
  bool unorganised = false;  // ZEILENUNAB
  bool decimalsAuto = false;  // NACHKOMMAAUTO
  bool decimalsMax = false;   // NACHKOMMAOPT
};

// The controls disabled in the state; none when the pair is not one of the 30 known pairs.
std::set<std::string_view> disabledControls(const EnableState& state);

}  // namespace kv::filesettings
