#pragma once
// Tokenizers. Every character of the separator set is a separator. The white family merges runs
// of separators (no empty tokens); the separator family treats every separator as a boundary
// (empty tokens). Tokens are not trimmed and hold at most 2048 characters: a longer token ends
// the split (it and everything after it are dropped).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kartovia/util/values.h"

namespace kv {


inline constexpr std::size_t kTokenLimit = 2048;

// The n-th token (white family), or "" when there are fewer, n is 0 or the token is too long.
std::string FASTTOKENWHITECOUNT3(std::string_view text, std::string_view separators,
                                 std::uint16_t n);

// The first token beginning at or after `start` (1-based), with its first and last positions;
// "" with 0 and 0 when there is none or it is too long.
std::string FASTTOKENWHITEPOS(std::string_view text, std::string_view separators,
                              std::uint32_t start, std::uint32_t& first, std::uint32_t& last);

// At most maxCount tokens; with `numeric` each token becomes a number (first comma read as a
// point; a text without a number gives 0).
Array FASTTOKENWHITEARRAY(std::string_view text, std::string_view separators,
                          std::uint16_t maxCount, bool numeric);
std::vector<std::string> FASTTOKENWHITEARRAY3(std::string_view text, std::string_view separators,
                                              std::uint16_t maxCount);
// As above with empty tokens; with `numeric` the empty tokens stay empty texts.
Array FASTTOKENSEPARRAY(std::string_view text, std::string_view separators,
                        std::uint16_t maxCount, bool numeric);
std::vector<std::string> FASTTOKENSEPARRAY3(std::string_view text, std::string_view separators,
                                            std::uint16_t maxCount);

}  // namespace kv
