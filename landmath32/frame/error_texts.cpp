/*
 * Turns an error record into a German or English message. errorText builds the messages that
 * contain values, codes 100 to 105, from the fields of the record, and takes the others from a
 * fixed table indexed by code. Literals with characters outside ASCII pass through text, which
 * converts them from UTF-8 to code page 1252, so the result has a single encoding.
 */
#include "frame/error_texts.h"

#include "core/cp1252.h"

#include <array>
#include <string>

namespace lm {
namespace {

// Both pointers are set or both are null. errorText tests only german, so an entry with a null
// english would hand a null pointer to text.
struct Texts {
    const char* german;
    const char* english;
};

// Index = error code 0 to 30; codes 3 to 5 have no text of their own.
constexpr std::array<Texts, 31> kPlain = {{
    {"Kein Fehler", "No error"},
    {"X-Koordinate zu klein oder zu groß", "X-Coordinate to small or to large"},
    {"Y-Koordinate zu klein oder zu groß", "Y-coordinate to small or to large"},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {"Ungültige Koordinaten", "Invalid coordinates"},
    {"Bezugssystemwechsel mit polnahen Koordinaten nicht möglich",
     "Reference System Transition with polenear coordinates not possible"},
    {"Gewähltes Streifensystem weicht mehr als 3 Streifen ab", "Selected strip system yields more than 3 strip off"},
    {"Ungültiges geodätisches Bezugssystems", "Invalid geodetic Reference System"},
    {"Keine benutzerdefinierten Parameter vorhanden", "No user-defined parameters available"},
    {"Ungültiger Ellipsoid", "Invalid ellipsoid"},
    {"Ungültiges Koordinatensystem", "Invalid Coordinate System"},
    {"Ungültige benutzerdefinierte Parameter", "Invalid user-defined parameters"},
    {"Geographische Koordinate falsch (Min. oder Sek. >= 60)", "Invalid geographic coordinate (min. oder sec. >= 60)"},
    {"Alphanumerisches Koordinatensystem nicht möglich", "Alphanumeric Coordinate System not possible"},
    {"Keine TK25 zu Koordinaten passend", "No TK25 matching coordinates"},
    {"Ungültige TK25-Nummer", "Invalid TK25 number"},
    {"Memory-Problem", "Memory problem"},
    {"Datei kann nicht geöffnet werden, fehlt oder ist defekt", "File can not be opened, is missing or is broken"},
    {"Fehler beim Lesen aus einer Datei", "Error on reading from a file"},
    {"Fehler beim Schreiben in eine Datei", "Error on writing to a file"},
    {"Kartesische Koordinaten bei 2D-Transformation nicht möglich",
     "Cartesian coordinates with 2D transformation not possible"},
    {"NTv2 Gitterdatei nicht initialisiert", "NTv2 grid file not initialised"},
    {"Koordinate außerhalb des Bereichs der NTv2 Gitterdatei", "Coordinate outside the range of the NTv2 grid file"},
    {"NTv2 Gitterdatei passt nicht zu Bezugssystemen", "NTv2 grid file does not correspond to Reference Systems"},
    {"Kein zur NTv2 Gitterdatei äquivalentes Bezugssystem", "No equivalent Reference System to NTv2 grid file"},
    {"Erwartetes Subgitter nicht in der NTv2-Gitterdatei vorhanden",
     "Requestet subgrid not in the NTv2 grid file available"},
    {"Datei kann nicht erzeugt werden", "File can not be created"},
    {"Ungültige ellipsoidische Höhe", "Invalid ellipsoidal height"},
    {"Alphanumerische Quell-Koordinate zu ungenau", "Alpha numeric source coordinate too imprecise"},
}};

// Stands in for the codes without a text of their own and for those outside the table.
constexpr Texts kUndefined = {"Nicht definierter Fehler", "Not defined error"};

// trimLeft removes the padding on the left, so that a short value follows the sentence after a
// single space.
LibText bound(double value) { return LibText::formatDouble(value, 4, 0).trimLeft(); }

LibText number(std::int32_t value) { return LibText::formatInt(value, 5).trimLeft(); }

// The temporary that cp1252 returns lives until the end of the full expression, so the view stays
// valid while the LibText is built.
LibText text(const char* utf8) { return LibText(std::string_view(cp1252(utf8))); }

}  // namespace

LibText errorText(const ErrorRecord& e, Code language)
{
    // Any language code other than 1 gives English.
    const bool german = language == 1;
    switch (e.code) {
    case 100:
        return german ? text("Azimutalwinkel außerhalb des Bereichs ") + bound(e.lower) + " bis " + bound(e.upper) + " Grad"
                      : text("Bearing outside the range of ") + bound(e.lower) + " to " + bound(e.upper) + " degrees";
    case 101:
        // The last part needs text because of its umlaut; pieces such as " bis " are plain ASCII,
        // have the same bytes in both encodings and are appended as they are.
        return german ? text("Koordinate außerhalb des Bereichs ") + bound(e.lower) + " bis " + bound(e.upper) +
                            text(" Grad geogr. Länge")
                      : text("Coordinate outside the range of longitude ") + bound(e.lower) + " to " + bound(e.upper) +
                            " degrees";
    case 102:
        return german ? text("Koordinate außerhalb des Bereichs ") + bound(e.lower) + " bis " + bound(e.upper) +
                            " Grad geogr. Breite"
                      : text("Coordinate outside the range of latitude ") + bound(e.lower) + " to " + bound(e.upper) +
                            " degrees";
    case 103:
        // With detail 2, as the elevation exports set it, the English text reads "Allocated memory
        // must have a minimum size of 2 bytes".
        return german ? text("Allokierter Speicherplatz muss mindestens ") + number(e.detail) + text(" Byte groß sein")
                      : text("Allocated memory must have a minimum size of ") + number(e.detail) + " bytes";
    case 104:
        // Uses routine from the record, whereas codes 103 and 105 use detail; whoever sets one of
        // these codes has to fill the matching field as well.
        return german ? text("Berechnung innerhalb der Funktion ") + e.routine + " nicht plausibel"
                      : text("Calculation inside the function ") + e.routine + " not plausible";
    case 105:
        return german ? text("Berechnung nach ") + number(e.detail) + " Iterationen abgebrochen"
                      : text("Calculation aborted after ") + number(e.detail) + " iterations";
    default:
        break;
    }
    // The size is tested before the table is indexed. Code 19 finds its own entry, code 4 finds a
    // null pointer and code 50 lies past the end, so the last two both give the undefined text.
    const Texts& t = e.code < kPlain.size() && kPlain[e.code].german ? kPlain[e.code] : kUndefined;
    return text(german ? t.german : t.english);
}

}  // namespace lm
