// Field readers: little-endian values at 1-based byte positions of a record buffer.
// The position is not checked; callers keep it inside the buffer.
#pragma once

#include <cstdint>
#include <cstring>

namespace lm {

inline std::uint16_t readWordAt(const void* buffer, int p)
{
    const auto* b = static_cast<const std::uint8_t*>(buffer) + (p - 1);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

inline std::uint32_t readLongAt(const void* buffer, int p)
{
    const auto* b = static_cast<const std::uint8_t*>(buffer) + (p - 1);
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

inline double readDoubleAt(const void* buffer, int p)
{
    const auto* b = static_cast<const std::uint8_t*>(buffer) + (p - 1);
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | b[i];
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

inline float readFloatAt(const void* buffer, int p)
{
    const std::uint32_t bits = readLongAt(buffer, p);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

}  // namespace lm
