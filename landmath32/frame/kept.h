// Kept constants: what a routine computed from catalogue or user data, together with
// everything it was computed from. The routine gets its constants back only while its
// inputs are the same, the definitions generation has not moved on and the reload flag
// of the current transformation is clear; otherwise they are computed anew. So a
// routine never works with constants of another system, ellipsoid, zone or mode, and
// caching gives the same bits as reloading on every call.
#pragma once

#include "frame/state.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace lm {

// The usual key of kept constants: (system, reference), (source, target) ...
struct CodePair {
    Code first = 0, second = 0;
    friend bool operator==(const CodePair&, const CodePair&) = default;
};

// For which key and in which definitions generation an entry's constants were computed,
// and the one rule by which they still hold. The check is inlined into each routine, the
// computation kept out of its way.
template <typename Key>
class KeptStamp {
protected:
    [[gnu::always_inline]] bool holds(const Key& key) const
    {
        const LibraryState& s = state();
        return valid_ && !s.reload && generation_ == s.generation && key_ == key;
    }
    // After a computation, which may have moved the generation (a catalogue error it
    // recovered from).
    void stamp(const Key& key)
    {
        key_ = key;
        generation_ = state().generation;
        valid_ = true;
    }

    bool valid_ = false;
    std::uint64_t generation_ = 0;
    Key key_{};
};

template <typename Key, typename Value>
class Kept : private KeptStamp<Key> {
public:
    // The constants for `key`: the kept ones when still valid, else the result of
    // compute(Value&), which returns false after setting the library error (then
    // nothing is kept and nullptr is returned).
    template <typename Compute>
    [[gnu::always_inline]] const Value* get(const Key& key, Compute&& compute)
    {
        if (this->holds(key)) [[likely]]
            return &value_;
        return refresh(key, compute);
    }

    // The kept constants when still valid, else nullptr: for a routine whose every other
    // case goes to a version of itself out of its line.
    [[gnu::always_inline]] const Value* held(const Key& key) const { return this->holds(key) ? &value_ : nullptr; }

    void forget() { this->valid_ = false; }

private:
    template <typename Compute>
    [[gnu::noinline]] const Value* refresh(const Key& key, Compute& compute)
    {
        // Computed in place: a copy from a temporary would read back in wide loads what
        // the computation has just stored field by field, and wait for those stores.
        this->valid_ = false;
        value_ = Value{};
        if (!compute(value_))
            return nullptr;
        this->stamp(key);
        return &value_;
    }

    Value value_{};
};

// Kept constants that are a function of inputs fetched from the catalogue or the user
// definitions and of nothing else. Whenever plain kept constants would be computed anew,
// fetch(Inputs&) reads the inputs again; compute(const Inputs&, Value&) runs only when
// they differ in a bit from those the kept constants came from, else renew(Value&) brings
// up to date what the constants share with other routines. So conversions that reload
// on every call (setstaticuse(0)) read the definitions each time, and get the bits a
// computation would give without repeating it. Inputs must have no padding, and a fetch
// that succeeds sets every input.
template <typename Key, typename Inputs, typename Value>
class KeptFrom : private KeptStamp<Key> {
    static_assert(std::is_trivially_copyable_v<Inputs> && sizeof(Inputs) % 8 == 0);

    // Word by word and inline, without a library call for the few words every reload
    // compares.
    static bool sameBits(const Inputs& l, const Inputs& r)
    {
        for (std::size_t i = 0; i < sizeof(Inputs); i += 8) {
            std::uint64_t a = 0, b = 0;
            std::memcpy(&a, reinterpret_cast<const char*>(&l) + i, 8);
            std::memcpy(&b, reinterpret_cast<const char*>(&r) + i, 8);
            if (a != b)
                return false;
        }
        return true;
    }

public:
    template <typename Fetch, typename Compute, typename Renew>
    [[gnu::always_inline]] const Value* get(const Key& key, Fetch&& fetch, Compute&& compute, Renew&& renew)
    {
        if (this->holds(key)) [[likely]]
            return &value_;
        return refresh(key, fetch, compute, renew);
    }

    // The kept constants while they still hold, else nullptr: for callers that build the
    // fetch and computation only on the way to get(), out of the road of every point.
    [[gnu::always_inline]] const Value* held(const Key& key) const { return this->holds(key) ? &value_ : nullptr; }

private:
    template <typename Fetch, typename Compute, typename Renew>
    [[gnu::noinline]] const Value* refresh(const Key& key, Fetch& fetch, Compute& compute, Renew& renew)
    {
        this->valid_ = false;
        Inputs in;   // fetch sets every input before it reports success
        if (!fetch(in))
            return nullptr;
        if (computed_ && this->key_ == key && sameBits(in, inputs_)) {
            renew(value_);
        } else {
            computed_ = false;
            value_ = Value{};
            if (!compute(static_cast<const Inputs&>(in), value_))
                return nullptr;
            inputs_ = in;
            computed_ = true;
        }
        this->stamp(key);
        return &value_;
    }

    bool computed_ = false;   // value_ holds the constants of the stamped key and of inputs_
    Inputs inputs_{};
    Value value_{};
};

}  // namespace lm
