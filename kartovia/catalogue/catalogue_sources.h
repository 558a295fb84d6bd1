#pragma once
// What the region catalogue reads of its surroundings. The shell, the main window and the
// geodetic library each fill one of these; the catalogue itself knows none of them.

#include <string>

namespace kv::catalogue {

// The shell: the code of the current interface language ("ger", "eng", ...).
class LanguageCodeSource {
 public:
  virtual ~LanguageCodeSource() = default;
  virtual std::string languageCode() const = 0;
};

// The main window: its numbered language texts and the user-defined coordinate systems.
class MainWindowSource {
 public:
  virtual ~MainWindowSource() = default;

  // Text n of the main window's language section, in the current interface language. The zone
  // lists use text 1 (the word before a zone number), text 2 (the automatic zone) and text 3
  // (placed between a central meridian and its direction letter).
  virtual std::string windowText(int n) const = 0;

  // The type of user-defined coordinate system 1000 (_NKOORD1) or 1100 (_NKOORD2);
  // 0 = not defined. Any other system number gives 0.
  virtual int userCoordType(int system) const = 0;

  // The second parameter of user-defined system 1000 (_NPAR12) or 1100 (_NPAR22), which a
  // zoned user system (type 2) uses as its zone width in degrees.
  virtual double userCoordParameter2(int system) const = 0;
  virtual void setUserCoordParameter2(int system, double value) = 0;
};

// The geodetic library's language switch: setlanguage(1) German, setlanguage(2) English
// (returns 1 for those, 0 otherwise).
class LibraryLanguage {
 public:
  virtual ~LibraryLanguage() = default;
  virtual int setlanguage(int language) = 0;
};

}  // namespace kv::catalogue
