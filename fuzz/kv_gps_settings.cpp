// The GPS window's settings as they come in: a *.kng file read and its settings string applied
// to the window's controls. Whatever was applied, the string of the controls has its 30
// characters and, applied again, gives itself back.

#include <cstdio>
#include <cstdlib>

#include "fuzz_support.h"
#include "kartovia/gps/gps_settings.h"
#include "kartovia/shell/settings_files.h"

namespace {

// The controls with the window's choice lists.
kv::gps::GpsForm listedForm() {
  using kv::gps::ComboItem;
  kv::gps::GpsForm form;
  std::vector<ComboItem> ports, rates;
  for (int i = 1; i <= 10; ++i) {
    ports.push_back({"COM" + std::to_string(i), i});
    rates.push_back({std::to_string(i), i});
  }
  form.setItems("COMPORT", ports);
  form.setItems("COMBAUD", rates);
  form.setItems("COMBITS", {{"8", 1}, {"7", 2}});
  form.setItems("COMPARI", {{"none", 0}, {"odd", 1}, {"even", 2}});
  form.setItems("COMSTOP", {{"1", 0}, {"2", 2}});
  return form;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static kv::gps::GpsForm form = listedForm();
  const kv::shell::SettingsFileRead read =
      kv::shell::readSettingsFile(kvfuzz::writeScratch("settings.kng", kvfuzz::bytesOf(data, size)), kv::shell::kKNG);
  if (read.status != kv::shell::SettingsFileRead::Status::Loaded) return 0;
  const kv::gps::KngContent content = kv::gps::kngContent(read.lines);
  kv::gps::applySettingsString(form, content.settings);
  const std::string applied = kv::gps::settingsStringOf(form);
  kv::gps::applySettingsString(form, applied);
  if (applied.size() != 30 || kv::gps::settingsStringOf(form) != applied) {
    std::fprintf(stderr, "the controls' settings string applied again changes it\n");
    std::abort();
  }
  // Saved again, the file reads back to the same settings.
  if (kv::gps::kngContent(kv::gps::kngLines(form, content.description)).settings != applied) {
    std::fprintf(stderr, "the settings written to a file read back differently\n");
    std::abort();
  }
  return 0;
}
