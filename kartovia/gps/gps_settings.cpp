#include "kartovia/gps/gps_settings.h"

#include <algorithm>
#include <cstdio>

#include "kartovia/util/text.h"
#include "platform/runtime/numbers.h"

namespace kv::gps {

namespace {

constexpr const char* kCombos[] = {"COMPORT", "COMBAUD", "COMBITS", "COMPARI", "COMSTOP"};
// What characters 1 to 10 hold for a combo box without a selection.
constexpr int kComboFallback[] = {1, 3, 1, 0, 0};

// A number read from a text as `digits` zero-padded digits; a value that does not fit gives 0,
// which every list then treats as out of range (and the interval as its minimum), so the string
// keeps its width.
std::string digitsOf(std::string_view text, int digits) {
  const int limit = digits == 2 ? 99 : 99999;
  const int value = platform::ValInt(text, 0, limit).value_or(0);
  char out[16];
  std::snprintf(out, sizeof out, "%0*d", digits, value);
  return out;
}

}  // namespace

const std::vector<std::string_view>& settingsFlagBoxes() {
  static const std::vector<std::string_view> boxes = {
      "CHECKECHTZEIT", "CHECKERWEITERN", "CHECKLAENGE", "CHECKBREITE", "CHECKHOEHEE",
      "CHECKHOEHEN",   "CHECKGESCHW",    "CHECKRICHT",  "CHECKZEIT",   "CHECKSATEL",
      "CHECKPUNKTNUM", "CHECKOSTZ",      "CHECKNORDZ",  "CHECKHOEHEZ", "CHECKPUNKTBESCH"};
  return boxes;
}

void applySettingsString(GpsForm& form, std::string_view settings) {
  if (trimmed(settings, kBlank).empty() || settings.size() != 30) settings = kDefaultGpsSettings;
  constexpr int kFallback[] = {1, 6, 1, 0, 0};
  for (int i = 0; i < 5; ++i) {
    int n = static_cast<int>(platform::Val(settings.substr(static_cast<std::size_t>(2 * i), 2)));
    const auto& items = form[kCombos[i]].items;
    if (std::none_of(items.begin(), items.end(), [n](const ComboItem& item) { return item.value == n; }))
      n = kFallback[i];
    form.setValue(kCombos[i], n);
  }
  const auto& boxes = settingsFlagBoxes();
  for (std::size_t k = 0; k < boxes.size(); ++k) form.setChecked(boxes[k], settings[10 + k] == 'T');
  const double interval = platform::Val(settings.substr(25, 5));
  form.setText("SLESEKUND", std::to_string(std::max<long long>(1, static_cast<long long>(interval))));
}

std::string settingsStringOf(const GpsForm& form) {
  std::string s;
  for (int i = 0; i < 5; ++i) {
    const std::optional<int> value = form.value(kCombos[i]);
    s += digitsOf(std::to_string(value.value_or(kComboFallback[i])), 2);
  }
  const auto& boxes = settingsFlagBoxes();
  for (std::size_t k = 0; k < boxes.size(); ++k) {
    const bool computed = k >= 11 && k <= 13;
    s += !computed && form.checked(boxes[k]) ? 'T' : 'F';
  }
  s += digitsOf(std::to_string(static_cast<long long>(platform::Val(form.text("SLESEKUND")))), 5);
  return s;
}

std::vector<std::string> kngLines(const GpsForm& form, std::string_view description) {
  const std::string settings = settingsStringOf(form);
  std::vector<std::string> lines;
  for (int i = 0; i < 5; ++i)
    lines.push_back(std::to_string(static_cast<int>(platform::Val(std::string_view(settings).substr(2 * i, 2)))));
  for (int k = 0; k < 11; ++k) lines.emplace_back(1, settings[static_cast<std::size_t>(10 + k)]);
  lines.emplace_back(1, settings[24]);
  lines.push_back(trimmed(form.text("SLESEKUND"), kBlank));
  lines.push_back(trimmed(form.text("SLEDATEINAME"), kBlank));
  lines.push_back(trimmed(description, kBlank));
  return lines;
}

KngContent kngContent(const std::vector<std::string>& lines) {
  const auto line = [&](std::size_t n) -> std::string_view {
    // n counts the file's lines; the header is line 1.
    return n - 2 < lines.size() ? std::string_view(lines[n - 2]) : std::string_view();
  };
  KngContent c;
  for (std::size_t n = 2; n <= 6; ++n) c.settings += digitsOf(line(n), 2);
  for (std::size_t n = 7; n <= 17; ++n)
    if (!line(n).empty()) c.settings += line(n).front();
  c.settings += "FFF";
  if (!line(18).empty()) c.settings += line(18).front();
  c.settings += digitsOf(line(19), 5);
  c.recordFile = std::string(line(20));
  c.description = std::string(line(21));
  return c;
}

}  // namespace kv::gps
