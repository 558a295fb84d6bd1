#pragma once
// Number texts: the normalising family (as many decimals as fit into 14 significant places, at
// most 8), the fixed-decimals family, and truncation. The value is a number or a text holding a
// number (a decimal comma is allowed); any other kind counts as 0.

#include <cstddef>
#include <optional>
#include <string>

#include "kartovia/util/values.h"
#include "platform/runtime/fixed_text.h"

namespace kv {

// Normalised text of at most maxLength (default 15) characters, not padded. trim (default
// false) drops trailing zero decimals; comma (default false) writes a decimal comma.
std::string NORMNUM(const Value& value, std::optional<int> maxLength = std::nullopt,
                    std::optional<bool> trim = std::nullopt,
                    std::optional<bool> comma = std::nullopt);
// The same, padded on the left with "0" (after a leading minus) to exactly maxLength.
std::string NORMNUMZERO(const Value& value, std::optional<int> maxLength = std::nullopt,
                        std::optional<bool> trim = std::nullopt,
                        std::optional<bool> comma = std::nullopt);
// The same, padded on the left with blanks to exactly maxLength.
std::string NORMNUMBLANK(const Value& value, std::optional<int> maxLength = std::nullopt,
                         std::optional<bool> trim = std::nullopt,
                         std::optional<bool> comma = std::nullopt);

// Text with `decimals` (default 2) decimals in the least width that holds it; the decimals are
// reduced so that the text stays within `width` (default 15).
std::string FORMNUM(const Value& value, std::optional<int> width = std::nullopt,
                    std::optional<int> decimals = std::nullopt,
                    std::optional<bool> comma = std::nullopt);
// Text with the decimals in exactly `width` characters, padded with "0" after a leading minus.
std::string FORMNUMZERO(const Value& value, std::optional<int> width = std::nullopt,
                        std::optional<int> decimals = std::nullopt,
                        std::optional<bool> comma = std::nullopt);
// Text with the decimals in exactly `width` characters, padded with blanks.
std::string FORMNUMBLANK(const Value& value, std::optional<int> width = std::nullopt,
                         std::optional<int> decimals = std::nullopt,
                         std::optional<bool> comma = std::nullopt);

// The same texts of a number written into `out`, for writers that format many numbers: the
// length of the text. `out` holds at least numTextCapacity(maxLength or width) bytes (some
// bytes behind the text may be written over).
constexpr std::size_t numTextCapacity(int length) {
    return static_cast<std::size_t>(length > 15 ? length : 15) + platform::kFixedRoom;
}
std::size_t NORMNUMInto(double value, int maxLength, bool trim, bool comma, char* out);
std::size_t NORMNUMZEROInto(double value, int maxLength, bool trim, bool comma, char* out);
std::size_t NORMNUMBLANKInto(double value, int maxLength, bool trim, bool comma, char* out);
std::size_t FORMNUMInto(double value, int width, int decimals, bool comma, char* out);
std::size_t FORMNUMZEROInto(double value, int width, int decimals, bool comma, char* out);
std::size_t FORMNUMBLANKInto(double value, int width, int decimals, bool comma, char* out);

// The integer part: rounded down for values of 0 or more, up for negative values.
double INTEG(double value);

}  // namespace kv
