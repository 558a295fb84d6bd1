#include <cmath>
#include <limits>

#include "kartovia/util/values.h"

namespace kv {

std::optional<int> asInt(const Value& v) {
    auto n = v.number();
    if (!n || std::isnan(*n)) return std::nullopt;
    double t = std::trunc(*n);
    if (t > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (t < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

std::optional<double> asNumber(const Value& v) { return v.number(); }
std::optional<bool> asLogical(const Value& v) { return v.logical(); }
std::optional<std::string> asText(const Value& v) { return v.text(); }

}  // namespace kv
