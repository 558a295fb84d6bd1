#pragma once
// Dynamic values of the run time: what the program's untyped arguments, array elements and
// table fields hold. A value is NIL, a logical, a number, a text, a date, an array, an object of
// the class library (a colour, a size, ...) or a code block.
//
// Arrays are held by reference (ArrayRef): copying a Value copies the reference, so one array may
// sit at several places of a nest, or even inside itself. A null ArrayRef is the null array.
// Objects and code blocks are held by reference too and never changed through a value; they
// compare by identity.
// There is no garbage collector: an owner that builds a nest containing itself breaks the cycle
// (for example by clearing the array) when it is done with it.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace platform {

class Value;
using Array = std::vector<Value>;
using ArrayRef = std::shared_ptr<Array>;

// An object held in a value. The run time's classes live in other libraries; a value holds one as
// a BoxedObject<T>, and objectAs<T> finds it again.
class Object {
public:
    virtual ~Object() = default;
};
template <class T>
class BoxedObject final : public Object {
public:
    explicit BoxedObject(T v) : value(std::move(v)) {}
    const T value;
};
using ObjectRef = std::shared_ptr<const Object>;

// A code block of one argument.
using Block = std::function<Value(const Value&)>;
using BlockRef = std::shared_ptr<const Block>;

// A calendar date; a default-constructed Date is the empty date (a blank dBase date field).
struct Date {
    std::chrono::year_month_day ymd{};
    bool empty() const { return !ymd.ok(); }
    friend bool operator==(const Date&, const Date&) = default;
};

class Value {
public:
    using Storage = std::variant<std::monostate, bool, double, std::string, Date, ArrayRef, ObjectRef, BlockRef>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    template <class T>
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                 !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
                 !std::is_same_v<T, char32_t> && !std::is_same_v<T, wchar_t>)
    Value(T n) : v_(static_cast<double>(n)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(const char* s) : v_(std::string(s ? s : "")) {}
    Value(Date d) : v_(d) {}
    Value(ArrayRef a) : v_(std::move(a)) {}
    Value(ObjectRef o) : v_(std::move(o)) {}
    Value(BlockRef b) : v_(std::move(b)) {}

    // A value holding a new object of the class library.
    template <class T>
    static Value object(T object) {
        return Value(ObjectRef(std::make_shared<const BoxedObject<T>>(std::move(object))));
    }
    // A value holding a code block.
    static Value block(Block f) { return Value(std::make_shared<const Block>(std::move(f))); }

    bool isNil() const { return std::holds_alternative<std::monostate>(v_); }
    bool isLogical() const { return std::holds_alternative<bool>(v_); }
    bool isNumber() const { return std::holds_alternative<double>(v_); }
    bool isText() const { return std::holds_alternative<std::string>(v_); }
    bool isDate() const { return std::holds_alternative<Date>(v_); }
    bool isArray() const { return std::holds_alternative<ArrayRef>(v_); }
    bool isObject() const { return std::holds_alternative<ObjectRef>(v_); }
    bool isBlock() const { return std::holds_alternative<BlockRef>(v_); }

    // The value when it is of that kind, otherwise nothing: this is how an argument of the wrong
    // kind falls back to its default.
    std::optional<bool> logical() const;
    std::optional<double> number() const;
    std::optional<std::string> text() const;
    std::optional<Date> date() const;
    const std::string* textPtr() const { return std::get_if<std::string>(&v_); }
    // The array reference (possibly the null array) of an array value; nullptr for other kinds.
    ArrayRef array() const;
    // The object when the value holds one of class T, else null.
    template <class T>
    const T* objectAs() const {
        const ObjectRef* o = std::get_if<ObjectRef>(&v_);
        if (o == nullptr) return nullptr;
        const auto* boxed = dynamic_cast<const BoxedObject<T>*>(o->get());
        return boxed != nullptr ? &boxed->value : nullptr;
    }
    // Evaluates a code block with one argument; NIL when the value is no code block.
    Value call(const Value& argument) const;

    const Storage& storage() const { return v_; }

    // Equal kind and value; arrays, objects and code blocks compare by identity.
    friend bool operator==(const Value& a, const Value& b) { return a.v_ == b.v_; }

private:
    Storage v_;
};

// A new array of n NIL elements.
ArrayRef makeArray(std::size_t n = 0);
// A new array holding the given values.
ArrayRef makeArray(std::initializer_list<Value> values);

}  // namespace platform
