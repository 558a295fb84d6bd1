#include "platform/runtime/value.h"

namespace platform {

std::optional<bool> Value::logical() const {
    if (auto p = std::get_if<bool>(&v_)) return *p;
    return std::nullopt;
}

std::optional<double> Value::number() const {
    if (auto p = std::get_if<double>(&v_)) return *p;
    return std::nullopt;
}

std::optional<std::string> Value::text() const {
    if (auto p = std::get_if<std::string>(&v_)) return *p;
    return std::nullopt;
}

std::optional<Date> Value::date() const {
    if (auto p = std::get_if<Date>(&v_)) return *p;
    return std::nullopt;
}

ArrayRef Value::array() const {
    if (auto p = std::get_if<ArrayRef>(&v_)) return *p;
    return nullptr;
}

Value Value::call(const Value& argument) const {
    const BlockRef* b = std::get_if<BlockRef>(&v_);
    if (b == nullptr || *b == nullptr || !**b) return Value();
    return (**b)(argument);
}

ArrayRef makeArray(std::size_t n) { return std::make_shared<Array>(n); }

ArrayRef makeArray(std::initializer_list<Value> values) { return std::make_shared<Array>(values); }

}  // namespace platform
