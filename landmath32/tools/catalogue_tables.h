// Catalogue source tables: parsing and checking. The format is described in
// landmath32/catalogue/data/README.md.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace lmcatc {

struct Location {
    std::string file;
    int line = 0;
};

// A refusal of the input: the message names the table, the line and the field.
class TableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Texts are Windows-1252 bytes; index 0 German, 1 English.
using Texts = std::array<std::string, 2>;

struct SystemEntry {
    std::uint16_t type = 0;
    std::uint16_t kind = 0;
    Texts name, axis1, axis2, mask1, mask2;
    std::array<double, 4> area{};   // west, east, south, north
    std::uint16_t reference = 0;
    std::vector<double> parameters;
};

struct ReferenceEntry {
    Texts name, ellipsoidName;
    double a = 0, b = 0;
    std::array<double, 7> shift{};   // dx, dy, dz [m], rx, ry, rz ["], ppm
    std::uint16_t gridSide = 0, gridPartner = 0, gridEquivalent = 0;
};

struct UserTypeEntry {
    Texts name;
    std::array<Texts, 8> captions;
    std::array<double, 8> minimum{}, maximum{}, excluded{};
    std::array<std::uint16_t, 8> order{};
    std::uint16_t count = 0;
};

struct Catalogue {
    std::map<int, SystemEntry> systems;
    std::map<int, ReferenceEntry> references;
    std::map<int, UserTypeEntry> userTypes;
    // alphanumeric, equivalent, grid, noshift: sorted codes
    std::map<std::string, std::vector<std::uint16_t>> lists;
};

// Reads and checks every table; throws TableError on the first fault.
Catalogue readTables(const std::vector<std::string>& files);

}  // namespace lmcatc
