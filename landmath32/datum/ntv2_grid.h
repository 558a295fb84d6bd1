// NTv2 grid shifts: the library's one open grid (NtvGrid, from a binary .gsb file), the
// grid shift of the driver for grid-based reference systems and the opening of a grid
// file as the library's grid.
//
// The shift interpolates the latitude and longitude shifts bilinearly between the four
// nodes of the cell of the last sub-grid in the file that holds the point; the inverse
// evaluates the shift four times at the current estimate. Agreement with PROJ's
// +proj=hgridshift on BETA2007, CHENYX06, ntf_r93 and nzgd2kgrid0005, forward and
// inverse: within 0.011 mm, PROJ's own working precision; the forward shift is the
// double-precision bilinear value of the file's nodes (tests/landmath32/ntv2).
#pragma once

#include "catalogue/catalogue.h"
#include "projections/routine.h"

#include <cstdint>
#include <vector>

namespace lm {

class NtvGrid final : public LibraryObject {
public:
    // Grids of at most this many nodes in all are held in memory; larger ones are read
    // from the file on every shift.
    static constexpr std::int64_t kMemoryNodes = 64000;

    NtvGrid() = default;
    ~NtvGrid() override;
    NtvGrid(const NtvGrid&) = delete;
    NtvGrid& operator=(const NtvGrid&) = delete;

    // Opens a binary NTv2 file and loads its sub-grids, replacing what was loaded.
    // Errors: 19 (missing, not openable, shifts not in seconds), 20 (not an NTv2 file,
    // a header that does not describe its nodes, a short or failed read), 18 (memory).
    // After a failure nothing is loaded.
    bool open(const char* path);

    // Every axis of (a1, b1) and (a2, b2), the ellipsoids of the source and target
    // reference systems, within 1 m of the file's axes; side is the grid side of the
    // source reference (nonzero: the file's source side). Else error 25.
    bool checkEllipsoids(double a1, double b1, double a2, double b2, Code side) const;

    // Shifts a position [deg]: forward (side nonzero) or inverse (side 0). Error 23
    // without sub-grids, 24 outside every sub-grid or when an estimate of the inverse
    // leaves the chosen one, 20 when a node cannot be read (file mode).
    bool shift(double lon, double lat, double& lonOut, double& latOut, Code side) const;

    GridAxes gridAxes() const { return axes_; }
    bool fileMode() const { return fileMode_; }
    int gridCount() const { return static_cast<int>(grids_.size()); }

    // Frees the nodes and the sub-grid tables and closes the file.
    void release();

private:
    struct SubGrid {
        std::int64_t count = 0;        // nodes
        std::uint64_t dataOffset = 0;  // file position of the first node record
        double sLat = 0, nLat = 0, eLong = 0, wLong = 0, latInc = 0, longInc = 0;   // arc seconds
        double perLatInc = 0, perLongInc = 0;                                        // 1 / latInc, 1 / longInc
        std::int64_t columns = 0, rows = 0;
        std::vector<float> latShift, lonShift;   // memory mode
    };

    bool load(std::uint64_t fileSize);
    bool loadNodes(SubGrid& g);
    bool interpolate(const SubGrid& g, double lambda, double phi, double& dLat, double& dLon) const;

    int fd_ = -1;
    bool fileMode_ = false;
    std::vector<SubGrid> grids_;
    GridAxes axes_;
};

// The library's open grid, or nullptr.
NtvGrid* currentGrid();

// Opens path as the library's grid (setntvbinaryfile, and the driver for the automatic
// file): the grid object is created when there is none and destroyed when the opening
// fails. Either way the catalogue learns the axes of the open file (or that none is
// open), kept constants are stale and the systems of the cache key are cleared.
bool openGridFile(const char* path);

// The driver's opening of the automatic file (a GridOpener).
bool openAutoGrid(const LibText& path);

// The datum step between the two reference systems of a grid (a DatumStep): on reload
// the ellipsoids are checked against the grid file; in 3D the height is carried by the
// parameter-based shift between the two equivalent reference systems (error 26 when
// one has none).
bool gridShift(const Point& geo, Point& out, Code from, Code to, bool threeD);

}  // namespace lm
