/*
 * Checks the wording that lm::errorText produces in German (language 1) and English (language 2).
 * Each test walks a table, fills a fresh ErrorRecord from the row, renders it in both languages
 * and compares the results with the expected texts after passing those through lmtest::w. The
 * first test takes codes whose text is fixed, the second takes codes whose text has values worked
 * into it. The record and the language are both arguments, so neither test attaches the library or
 * touches its shared state.
 */
#include "frame/error_texts.h"
#include "lm_test.h"

#include <gtest/gtest.h>

using lmtest::w;

namespace {

// Expectation for a code whose text depends on the code alone. Both languages sit in one row, so a
// new code cannot be added with only one of them.
struct Row {
    int code;
    const char* german;
    const char* english;
};

// Numbers without a text of their own must still give a readable answer: 3, 31, 99 and 106 fall
// back to the undefined-error text. The number 3 lies among the plain codes and 106 just past the
// composed ones, so the gaps and the upper end are both covered.
TEST(ErrorTexts, EveryPlainCodeInBothLanguages)
{
    // The order of rows does not matter, since each one is rendered on its own; the fallback
    // numbers are simply grouped at the end.
    const Row rows[] = {
        {0, "Kein Fehler", "No error"},
        {1, "X-Koordinate zu klein oder zu groß", "X-Coordinate to small or to large"},
        {2, "Y-Koordinate zu klein oder zu groß", "Y-coordinate to small or to large"},
        {6, "Ungültige Koordinaten", "Invalid coordinates"},
        {7, "Bezugssystemwechsel mit polnahen Koordinaten nicht möglich",
         "Reference System Transition with polenear coordinates not possible"},
        {8, "Gewähltes Streifensystem weicht mehr als 3 Streifen ab", "Selected strip system yields more than 3 strip off"},
        {9, "Ungültiges geodätisches Bezugssystems", "Invalid geodetic Reference System"},
        {10, "Keine benutzerdefinierten Parameter vorhanden", "No user-defined parameters available"},
        {11, "Ungültiger Ellipsoid", "Invalid ellipsoid"},
        {12, "Ungültiges Koordinatensystem", "Invalid Coordinate System"},
        {13, "Ungültige benutzerdefinierte Parameter", "Invalid user-defined parameters"},
        {14, "Geographische Koordinate falsch (Min. oder Sek. >= 60)",
         "Invalid geographic coordinate (min. oder sec. >= 60)"},
        {15, "Alphanumerisches Koordinatensystem nicht möglich", "Alphanumeric Coordinate System not possible"},
        {16, "Keine TK25 zu Koordinaten passend", "No TK25 matching coordinates"},
        {17, "Ungültige TK25-Nummer", "Invalid TK25 number"},
        {18, "Memory-Problem", "Memory problem"},
        {19, "Datei kann nicht geöffnet werden, fehlt oder ist defekt", "File can not be opened, is missing or is broken"},
        {20, "Fehler beim Lesen aus einer Datei", "Error on reading from a file"},
        {21, "Fehler beim Schreiben in eine Datei", "Error on writing to a file"},
        {22, "Kartesische Koordinaten bei 2D-Transformation nicht möglich",
         "Cartesian coordinates with 2D transformation not possible"},
        {23, "NTv2 Gitterdatei nicht initialisiert", "NTv2 grid file not initialised"},
        {24, "Koordinate außerhalb des Bereichs der NTv2 Gitterdatei", "Coordinate outside the range of the NTv2 grid file"},
        {25, "NTv2 Gitterdatei passt nicht zu Bezugssystemen", "NTv2 grid file does not correspond to Reference Systems"},
        {26, "Kein zur NTv2 Gitterdatei äquivalentes Bezugssystem", "No equivalent Reference System to NTv2 grid file"},
        {27, "Erwartetes Subgitter nicht in der NTv2-Gitterdatei vorhanden",
         "Requestet subgrid not in the NTv2 grid file available"},
        {28, "Datei kann nicht erzeugt werden", "File can not be created"},
        {29, "Ungültige ellipsoidische Höhe", "Invalid ellipsoidal height"},
        {30, "Alphanumerische Quell-Koordinate zu ungenau", "Alpha numeric source coordinate too imprecise"},
        {3, "Nicht definierter Fehler", "Not defined error"},
        {31, "Nicht definierter Fehler", "Not defined error"},
        {99, "Nicht definierter Fehler", "Not defined error"},
        {106, "Nicht definierter Fehler", "Not defined error"},
    };
    for (const Row& r : rows) {
        // A new record for each row keeps bounds, detail and routine at their defaults, so nothing
        // carries over from the row before.
        lm::ErrorRecord e;
        e.code = static_cast<lm::Code>(r.code);
        EXPECT_EQ(lm::errorText(e, 1).str(), w(r.german)) << "code " << r.code << " German";
        // The code goes into the message because EXPECT_EQ lets the loop run on, and a failure has
        // to name its row.
        EXPECT_EQ(lm::errorText(e, 2).str(), w(r.english)) << "code " << r.code << " English";
    }
}

// Composed texts take their values from the record: 101 and 102 print the bounds, 103 and 105 the
// detail, 104 the routine name. Bounds appear as whole degrees, rounded and not cut off: 47.3 and
// 55.6 become 47 and 56. A negative bound keeps its sign, as in -180.
TEST(ErrorTexts, ComposedCodes)
{
    // Fields that a code does not use hold 0 or an empty string, so one row type serves the whole
    // group.
    const struct {
        int code;
        double lower, upper;
        int detail;
        const char* routine;
        const char* german;
        const char* english;
    } rows[] = {
        {100, 0, 360, 0, "", "Azimutalwinkel außerhalb des Bereichs 0 bis 360 Grad",
         "Bearing outside the range of 0 to 360 degrees"},
        {101, 5.0, 16.0, 0, "", "Koordinate außerhalb des Bereichs 5 bis 16 Grad geogr. Länge",
         "Coordinate outside the range of longitude 5 to 16 degrees"},
        {101, -180, 180, 0, "", "Koordinate außerhalb des Bereichs -180 bis 180 Grad geogr. Länge",
         "Coordinate outside the range of longitude -180 to 180 degrees"},
        {102, 47.3, 55.6, 0, "", "Koordinate außerhalb des Bereichs 47 bis 56 Grad geogr. Breite",
         "Coordinate outside the range of latitude 47 to 56 degrees"},
        {103, 0, 0, 17, "", "Allokierter Speicherplatz muss mindestens 17 Byte groß sein",
         "Allocated memory must have a minimum size of 17 bytes"},
        {104, 0, 0, 0, "geo2TransMerc", "Berechnung innerhalb der Funktion geo2TransMerc nicht plausibel",
         "Calculation inside the function geo2TransMerc not plausible"},
        {105, 0, 0, 250, "", "Berechnung nach 250 Iterationen abgebrochen", "Calculation aborted after 250 iterations"},
    };
    for (const auto& r : rows) {
        lm::ErrorRecord e;
        e.code = static_cast<lm::Code>(r.code);
        // The bounds are set directly on the record here; in the running library setErrorBounds
        // supplies them before the code is set.
        e.lower = r.lower;
        e.upper = r.upper;
        e.detail = r.detail;
        e.routine = r.routine;
        EXPECT_EQ(lm::errorText(e, 1).str(), w(r.german)) << "code " << r.code << " German";
        EXPECT_EQ(lm::errorText(e, 2).str(), w(r.english)) << "code " << r.code << " English";
    }
}

}  // namespace
