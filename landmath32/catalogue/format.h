// Layout of LandmathBn.bin shared by the reader and the catalogue compiler.
#pragma once

#include <cstdint>

namespace lm::format {

constexpr std::uint16_t kVersion = 1406;          // 14.06
constexpr std::uint16_t kHeaderSize = 14;
constexpr std::uint16_t kEntrySize = 14;          // directory start H of the files we write
constexpr int kRequiredSections = 19;

enum Section : int {
    SystemTypes = 0,        // u16 projection type
    ValueCaptions = 1,      // two captions per language slot
    SystemNames = 2,
    InputMasks = 3,         // two masks per language slot
    Areas = 4,              // west, east, south, north
    DefaultReferences = 5,  // u16
    Parameters = 6,         // up to eight doubles
    Kinds = 7,              // u16 projection kind
    References = 8,         // seven doubles, then three u16 grid relations
    ReferenceNames = 9,
    EllipsoidAxes = 10,     // a, b
    EllipsoidNames = 11,
    UserTypeNames = 12,
    UserTypeCaptions = 13,  // eight captions per language slot
    TypeBounds = 14,        // 210-byte bounds record
    AlphanumericList = 15,
    EquivalentList = 16,
    GridList = 17,
    NoShiftList = 18,
};

// Packed record lengths of the numeric sections.
constexpr std::uint16_t kWordRecord = 2;
constexpr std::uint16_t kAreaRecord = 32;
constexpr std::uint16_t kParameterRecord = 64;
constexpr std::uint16_t kReferenceRecord = 62;
constexpr std::uint16_t kAxesRecord = 16;
constexpr std::uint16_t kBoundsRecord = 210;

// Offsets inside the user-type bounds record.
constexpr int kBoundsExcludedOffset = 128;
constexpr int kBoundsOrderOffset = 192;
constexpr int kBoundsCountOffset = 208;
constexpr double kNoExcludedValue = 1.7e308;
constexpr std::uint16_t kNoOrder = 0xFFFF;

// Widths of one language slot in the text sections of the files we write. A slot of
// two (eight) texts holds them back to back, T / 2 (T / 8) bytes each.
constexpr std::uint16_t kCaptionWidth = 32;       // one value caption
constexpr std::uint16_t kSystemNameWidth = 120;
constexpr std::uint16_t kMaskWidth = 32;          // one input mask
constexpr std::uint16_t kReferenceNameWidth = 120;
constexpr std::uint16_t kEllipsoidNameWidth = 80;
constexpr std::uint16_t kTypeNameWidth = 80;
constexpr std::uint16_t kTypeCaptionWidth = 64;   // one of the eight parameter captions

}  // namespace lm::format
