#pragma once
// The numbers of a generate file's line, and its lines read whole.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kartovia/filerun/geometry/shape_io.h"

namespace kv::filerun::geometry {

// A line longer than this is no line of a generate file.
inline constexpr std::size_t kGenerateLineLimit = 4096;

// The leading number of a text: sign, digits, a point, an exponent ("E" or "e"); 0 when the
// text does not start with one. Locale-independent.
double generateValue(std::string_view text);

// Up to four numbers of a line: the first at its start, each further one where a number
// character (digit, point, sign) follows a separator; an "E" or "e" inside a number is its
// exponent. The texts run from each number's start to the line's end.
struct GenerateNumbers {
  int count = 0;
  std::array<double, 4> value{};
  std::array<std::string_view, 4> text{};
};
GenerateNumbers scanGenerateLine(std::string_view line);

// An id: a whole number within 32 bits, else nothing.
std::optional<std::int32_t> generateId(std::string_view text);

// The lines of a source from its start: CR, LF and CR LF end a line; a line of more than
// kGenerateLineLimit bytes is TooLong (the reading ends there).
class GenerateLines {
 public:
  enum class Status { Line, TooLong, End, Failed };
  explicit GenerateLines(BlockReader& reader) : reader_(reader) {}
  // The next line without its end, valid until the next call.
  Status next(std::string_view& line);

 private:
  BlockReader& reader_;
  std::string buffer_;
  std::size_t begin_ = 0;
  std::uint64_t position_ = 0;
};

}  // namespace kv::filerun::geometry
