// What the file-run targets share: the program's models on the real library, a host that keeps
// the last error text, geometry services that a run of text, CSV or dBase files never needs, and
// the test that a run left nothing beside its files.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "kartovia/filerun/file_run.h"
#include "kartovia/mainwin/main_library.h"
#include "kartovia/mainwin/main_shell.h"
#include "kartovia/shell/program_flags.h"
#include "platform/ui/userDialogs.h"

namespace kvfuzz::filerun {

using namespace kv;

struct Shell {
  shell::Localisation languages{shell::LanguageTable::SPRACHENLADEN(KVFUZZ_RESOURCES_DIR),
                                [](const char*) -> std::optional<std::string> { return std::nullopt; }};
  shell::MessageWindows messages{languages};
  shell::ChildWindowRegistry registry;
  mainwin::ShellModels models{languages, messages, registry, [](int) {}};
  mainwin::Landmath32Library library;
  Shell() {
    languages.setLanguage("eng");
    registry.WININIT();
  }
};

class Host : public kv::filerun::FileRunHost {
 public:
  void CONTROLZUGRIFF(bool) override {}
  void setWaitCursor(bool) override {}
  void startDisplayTimer(int) override {}
  void stopDisplayTimer() override {}
  const platform::ui::Window* dialogOwner() const override { return nullptr; }
  std::string lastError;
  void FEHLERMELDUNG(std::string_view text, std::optional<int>) override { lastError = text; }
  void ERFOLGSMELDUNG(std::string_view, std::optional<int>) override {}
  std::string protocolDirectory() const override { return kvfuzz::scratch(); }
  void setSourceDirectory(const std::string&) override {}
  void setTargetDirectory(const std::string&) override {}
};

// A text run needs none of the geometry services.
class NoGeometry : public kv::filerun::GeometryServices {
 public:
  std::string temporaryFileName() const override { return kvfuzz::scratch() + "kartovia.tmp"; }
  bool OEFFNENDATEIT() override { return false; }
  void SCHLIESSENDATEIT() override {}
  bool TRANSSHAPE2TEMP() override { return false; }
  bool TRANSGENER2TEMP() override { return false; }
  int LESEKOORDTEMP(double&, double&, double&) override { return kv::filerun::kSourceEnd; }
  void SCHREIBEKOORDTEMP(double, double, double, int) override {}
  void SCHREIBEKOORDKML(kv::filerun::TargetFile&, double, double, double, int) override {}
  bool TRANSTEMP2SHAPE(kv::filerun::TargetFile&) override { return false; }
  bool TRANSTEMP2GENER(kv::filerun::TargetFile&) override { return false; }
  bool TRANSTEMP2KML(kv::filerun::TargetFile&) override { return false; }
};

// Ends the process with the finding.
[[noreturn]] inline void fail(const char* target, const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "%s: %s (%s)\n", target, what, detail.c_str());
  std::abort();
}

// The first file in the scratch folder that is none of the names ("" when there is none).
inline std::string otherFile(std::initializer_list<std::string> names) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(kvfuzz::scratch(), ec)) {
    const std::string name = entry.path().filename().string();
    bool known = false;
    for (const std::string& n : names) known = known || n == name;
    if (!known) return name;
  }
  return {};
}

}  // namespace kvfuzz::filerun
