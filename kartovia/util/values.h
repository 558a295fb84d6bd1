#pragma once
// The dynamic values of the utility functions (see util.h for the conventions).

#include <optional>
#include <string>

#include "platform/runtime/value.h"

namespace kv {

using platform::Array;
using platform::ArrayRef;
using platform::Date;
using platform::makeArray;
using platform::Value;

// Argument conversions for dynamic values: the value when it is of the kind, else nothing.
std::optional<int> asInt(const Value& v);
std::optional<double> asNumber(const Value& v);
std::optional<bool> asLogical(const Value& v);
std::optional<std::string> asText(const Value& v);

}  // namespace kv
