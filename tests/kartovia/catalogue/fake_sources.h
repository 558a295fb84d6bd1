#pragma once
// Stand-ins for the shell, the main window and the geodetic library, so the catalogue is
// tested on its own.

#include <map>
#include <string>
#include <vector>

#include "catalogue/region_catalogue.h"

namespace kv::catalogue::testing {

struct FakeShell : LanguageCodeSource {
  std::string code = "eng";
  std::string languageCode() const override { return code; }
};

struct FakeWindow : MainWindowSource {
  std::map<int, std::string> texts = {{1, "Zone"}, {2, "automatic"}, {3, "deg"}};
  std::map<int, int> types;          // _NKOORD1 / _NKOORD2 by system 1000 / 1100
  std::map<int, double> parameters;  // _NPAR12 / _NPAR22 by system 1000 / 1100
  int parameterWrites = 0;

  std::string windowText(int n) const override {
    const auto it = texts.find(n);
    return it == texts.end() ? "-" : it->second;
  }
  int userCoordType(int system) const override {
    const auto it = types.find(system);
    return it == types.end() ? 0 : it->second;
  }
  double userCoordParameter2(int system) const override {
    const auto it = parameters.find(system);
    return it == parameters.end() ? 0.0 : it->second;
  }
  void setUserCoordParameter2(int system, double value) override {
    parameters[system] = value;
    ++parameterWrites;
  }
};

struct FakeLibrary : LibraryLanguage {
  std::vector<int> calls;
  int setlanguage(int language) override {
    calls.push_back(language);
    return language == 1 || language == 2 ? 1 : 0;
  }
};

// A catalogue with its three sources.
struct CatalogueSetup {
  FakeShell shell;
  FakeWindow window;
  FakeLibrary library;
  RegionCatalogue catalogue{shell, window, library};

  explicit CatalogueSetup(const std::string& language = "eng") { shell.code = language; }
};

}  // namespace kv::catalogue::testing
