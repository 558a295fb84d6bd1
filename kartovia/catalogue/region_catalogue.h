#pragma once
// The region and coordinate-system catalogue behind the main window's selection cascade:
// continents, their regions (groups), each group's coordinate systems paired with a reference
// system, each group's reference systems, the position-status list and the zone lists.
//
// The main window owns one RegionCatalogue and reads its arrays directly; the names of the
// arrays and methods are those the main window's code uses. Region and continent names are
// Windows-1252 bytes; zone texts are built from the main window's texts in their encoding.

#include <vector>

#include "catalogue/catalogue_sources.h"
#include "catalogue/catalogue_types.h"

namespace kv::catalogue {

class RegionCatalogue {
 public:
  // The sources must outlive the catalogue.
  RegionCatalogue(const LanguageCodeSource& shell, MainWindowSource& window,
                  LibraryLanguage& library);

  // {continent name, continent number}, 8 rows in display order; filled by DATENKONTINENT.
  std::vector<ContinentRow> _AKONTINENTE;
  // {region name, group number} of the continent filled last, in display order.
  std::vector<RegionRow> _ALAENDER;
  // Per group of the continent filled last: its pair list (element g - 1 = group g).
  GroupPairLists _AKOORDSYSTEME;
  // Per group of the continent filled last: its reference list (element g - 1 = group g).
  GroupReferenceLists _ABEZUGSSYSTEME;
  // The coordinate systems whose reference system is fixed by their pair; DATENEIGENSCHAFT.
  std::vector<int> _AEIGENSCHAFT;

  // Switches the library to German for the language code "ger", to English otherwise, and
  // rebuilds _AKONTINENTE in that language.
  RegionCatalogue& DATENKONTINENT();

  // The continent methods: each replaces _ALAENDER, _AKOORDSYSTEME and _ABEZUGSSYSTEME with
  // the completed tables of its continent in the current language.
  RegionCatalogue& DATENASIEN();          // continent 1
  RegionCatalogue& DATENAFRIKA();         // continent 2
  RegionCatalogue& DATENAUSTRALIEN();     // continent 3
  RegionCatalogue& DATENEUROPA();         // continent 4
  RegionCatalogue& DATENNORDAMERIKA();    // continent 5
  RegionCatalogue& DATENMITTELAMERIKA();  // continent 6
  RegionCatalogue& DATENSUEDAMERIKA();    // continent 7
  RegionCatalogue& DATENWELTWEIT();       // continent 8

  // The continent method of a continent-list value: 1 to 7 as above, any other value the
  // world-wide systems.
  RegionCatalogue& loadContinent(int continentNumber);

  // The first steps of a continent method, without the completion: the region list and the
  // groups' own lists (the all group's empty). A continent number outside the list gives the
  // world-wide systems.
  RegionCatalogue& fillContinentTables(int continentNumber);

  // Completes the tables of a continent with n groups: the all group n receives the union of
  // the other groups, every group the universal systems, reference system 10, the user-defined
  // systems and the special reference systems. Expects freshly filled tables; a count that
  // does not fit the tables changes nothing.
  RegionCatalogue& DATENERGAENZ(int n);

  // Fills _AEIGENSCHAFT with the 30 position-status systems.
  RegionCatalogue& DATENEIGENSCHAFT();

  // True when the system is in _AEIGENSCHAFT.
  bool hasPositionStatus(int system) const;

  // The zone list of a coordinate system: {text 2, 0} and then one entry per zone in ascending
  // order, or an empty list for a system without zones. For user-defined system 1000 or 1100
  // of type 2 a zone width of 0 is replaced by 6 in the main window's parameter.
  std::vector<ZoneEntry> DATENSTREIFEN(int system);

 private:
  bool german() const;
  RegionCatalogue& buildContinent(int continentNumber);

  const LanguageCodeSource* shell_;
  MainWindowSource* window_;
  LibraryLanguage* library_;
};

}  // namespace kv::catalogue
