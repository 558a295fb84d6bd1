// The catalogue of coordinate systems, reference systems, ellipsoids and user-definable
// types in LandmathBn.bin. Opening reads the header, the section directory and the four
// code lists; every other record is read on demand by the readers below, each with its
// own four-entry cache. Numbers outside a section are answered for the user-defined and
// reserved numbers without touching the file; other numbers fail with a library error.
//
// Every reader returns true on success and false after setting the library error.
#pragma once

#include "catalogue/bit_array.h"
#include "catalogue/record_cache.h"
#include "frame/libtext.h"
#include "frame/state.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lm {

struct SectionEntry {
    std::uint32_t offset = 0;   // byte position of record 1
    std::uint32_t length = 0;   // bytes (used by the code lists)
    std::uint16_t recordLength = 0;
    std::uint16_t textLength = 0;
    std::uint16_t recordCount = 0;
};

struct Area {
    double west = 0, east = 0, south = 0, north = 0;
};

struct ShiftParameters {
    double dx = 0, dy = 0, dz = 0;   // [m]
    double rx = 0, ry = 0, rz = 0;   // [arc seconds]
    double scale = 1;                // factor
};

struct GridRelations {
    Code side = 0, partner = 0, equivalent = 0;
};

struct UserTypeBounds {
    std::array<double, 8> minimum{};
    std::array<double, 8> maximum{};
    std::array<double, 8> excluded{};          // 1.7e308 = none
    std::array<std::uint16_t, 8> order{};      // parameter this one must exceed, 0xFFFF = none
    std::uint16_t count = 0;                   // parameters of the type, 0 to 8
};

using ParameterValues = std::array<double, 8>;
using TypeCaptions = std::array<LibText, 8>;

// Axes of the open NTv2 grid file, handed over by the grid code.
struct GridAxes {
    double majorF = 0, minorF = 0;   // source side
    double majorT = 0, minorT = 0;   // target side
};

// Parameter readers by type (1 to 15, and 99 for geographic systems).
constexpr int kGeographicReader = 99;

// Number of values the parameter reader of a type delivers (0 for an unknown type).
constexpr int parameterCount(int readerType)
{
    constexpr int kCounts[16] = {0, 5, 5, 5, 6, 7, 7, 5, 5, 4, 4, 8, 4, 4, 6, 5};
    if (readerType == kGeographicReader)
        return 3;
    if (readerType < 1 || readerType > 15)
        return 0;
    return kCounts[readerType];
}

class Catalogue {
public:
    ~Catalogue();

    // Opens the data file at path and reads its header, directory and code lists; the
    // text caches are filled in `language` from then on. On failure returns nullptr
    // and the message for the fatal report.
    static std::unique_ptr<Catalogue> open(const std::string& path, Code language, LibText& failure);

    // Text readers (Windows-1252, trimmed at the right).
    bool systemName(Code system, LibText& name);
    bool axisNames(Code system, LibText& first, LibText& second);
    bool inputMasks(Code system, LibText& mask1, LibText& mask2);
    bool referenceName(Code reference, LibText& name);
    bool ellipsoidName(Code ellipsoid, LibText& name);
    bool userTypeName(Code type, LibText& name);
    bool userTypeCaptions(Code type, int& count, TypeCaptions& captions);

    // Number readers. The record caches' hits of the readers that every reload asks are
    // answered inline.
    bool projectionType(Code system, Code& type)
    {
        if (const Code* hit = typeCache_.find(system)) [[likely]] {
            type = *hit;
            return true;
        }
        return readProjectionType(system, type);
    }
    bool projectionKind(Code system, Code& kind);
    Code defaultReference(Code system);   // 0 = none; never fails
    bool systemArea(Code system, Area& area)
    {
        if (const Area* hit = areaCache_.find(system)) [[likely]] {
            area = *hit;
            return true;
        }
        return readSystemArea(system, area);
    }
    bool projectionParameters(int readerType, Code system, ParameterValues& values)
    {
        // A catalogue system's values in the cache (type 11 exists only as a user
        // definition; user numbers are answered from the definitions).
        const int k = parameterCount(readerType);
        if (k > 0 && readerType != 11 && !ownUserNumber(readerType, system)) [[likely]] {
            if (const ParameterEntry* hit =
                    parameterCache_.find(system, [k](const ParameterEntry& e) { return e.count >= k; })) {
                // An entry holds zeros beyond its count: one of this reader's own is copied whole.
                if (hit->count == k) {
                    values = hit->values;
                } else {
                    values = {};
                    std::copy_n(hit->values.begin(), k, values.begin());
                }
                return true;
            }
        }
        return readProjectionParameters(readerType, system, values);
    }
    bool ellipsoidAxes(Code ellipsoid, double& a, double& b)
    {
        if (const AxesEntry* hit = axesCache_.find(ellipsoid)) [[likely]] {
            a = hit->a;
            b = hit->b;
            return true;
        }
        return readEllipsoidAxes(ellipsoid, a, b);
    }
    bool shiftParameters(Code source, Code target, ShiftParameters& p);
    bool gridRelations(Code reference, GridRelations& relations);
    bool gridSide(Code reference, Code& side);
    Code gridPartner(Code reference);      // 0 when not grid-based
    Code gridEquivalent(Code reference);   // 0 (with error 26 or 9) when there is none
    bool userTypeBounds(Code type, UserTypeBounds& bounds);

    // Code-list tests: no file access, never fail.
    bool isAlphanumeric(Code system) const { return bitArrayTest(alphanumeric_.get(), system) != 0; }
    bool isGridReference(Code reference) const { return bitArrayTest(grid_.get(), reference) != 0; }
    bool hasNoShiftParameters(Code reference) const { return bitArrayTest(noShift_.get(), reference) != 0; }
    bool shiftNeeded(Code a, Code b) const
    {
        return a != b && !(bitArrayTest(equivalent_.get(), a) && bitArrayTest(equivalent_.get(), b));
    }

    // Drops the language-dependent caches when the library language has changed.
    void syncLanguage();

    // The NTv2 grid code tells the catalogue the axes of the grid file it opened (or
    // std::nullopt when it closed it). Ellipsoid axes cached from an earlier grid file
    // are dropped here, the one place where that happens.
    void setOpenGridAxes(std::optional<GridAxes> axes);

    // Number of record reads from the data file since opening.
    std::uint64_t fileReads() const { return fileReads_; }

    const std::vector<SectionEntry>& directory() const { return directory_; }

private:
    Catalogue() = default;

    struct AxesEntry {
        double a = 0, b = 0;
        bool fromGrid = false;
    };
    struct ParameterEntry {
        int count = 0;
        ParameterValues values{};
    };
    struct TwoTexts {
        LibText first, second;
    };
    using Pair = std::pair<Code, Code>;

    // Whether a user system number is answered by the reader of a type. The reader of
    // type 13 also serves projection type 16, so it answers the user numbers of type 16
    // as well.
    static constexpr bool ownUserNumber(int readerType, Code system)
    {
        return readerType != kGeographicReader &&
               (system == 1000 + readerType || system == 1100 + readerType ||
                (readerType == 13 && (system == 1016 || system == 1116)));
    }

    // The readers past their record cache.
    bool readProjectionType(Code system, Code& type);
    bool readSystemArea(Code system, Area& area);
    bool readEllipsoidAxes(Code ellipsoid, double& a, double& b);
    bool readProjectionParameters(int readerType, Code system, ParameterValues& values);

    bool inSection(int section, Code n) const;
    // Reads `length` bytes at `offset` within record n of a section; error 18 or 20.
    bool readRecord(int section, Code n, std::uint32_t offset, std::uint32_t length, std::vector<std::uint8_t>& out);
    bool readSlot(int section, Code n, LibText& text);
    bool readWord(int section, Code n, Code& value);
    void clearTextCaches();

    int fd_ = -1;
    std::vector<SectionEntry> directory_;
    BitArrayPtr alphanumeric_, equivalent_, grid_, noShift_;
    Code cacheLanguage_ = 0;
    std::uint64_t fileReads_ = 0;
    std::optional<GridAxes> gridAxes_;

    RecordCache<Code, Code> typeCache_, kindCache_, defaultReferenceCache_;
    RecordCache<Code, TwoTexts> axisCache_, maskCache_;
    RecordCache<Code, LibText> nameCache_, referenceNameCache_, ellipsoidNameCache_, typeNameCache_;
    RecordCache<Code, TypeCaptions> captionCache_;
    RecordCache<Code, Area> areaCache_;
    RecordCache<Code, ParameterEntry> parameterCache_;
    RecordCache<Code, AxesEntry> axesCache_;
    RecordCache<Pair, ShiftParameters> shiftCache_;
    RecordCache<Code, GridRelations> gridCache_;
    RecordCache<Code, UserTypeBounds> boundsCache_;
};

// Opens LandmathBn.bin in the library directory into the library state; every failure
// is a fatal report (the process ends).
void openCatalogue();

// Closes the data file and frees the catalogue of the library state.
void closeCatalogue();

}  // namespace lm
