// Kept constants: what a routine computed from catalogue or user data, together with
// everything it was computed from. The routine gets its constants back only while its
// inputs are the same, the definitions generation has not moved on and the reload flag
// of the current transformation is clear; otherwise they are computed anew. So a
// routine never works with constants of another system, ellipsoid, zone or mode, and
// caching gives the same bits as reloading on every call.
#pragma once

#include "frame/state.h"

#include <cstdint>

namespace lm {

// The usual key of kept constants: (system, reference), (source, target) ...
struct CodePair {
    Code first = 0, second = 0;
    friend bool operator==(const CodePair&, const CodePair&) = default;
};

template <typename Key, typename Value>
class Kept {
public:
    // The constants for `key`: the kept ones when still valid, else the result of
    // compute(Value&), which returns false after setting the library error (then
    // nothing is kept and nullptr is returned).
    // The check is inlined into each routine, the computation kept out of its way.
    template <typename Compute>
    [[gnu::always_inline]] const Value* get(const Key& key, Compute&& compute)
    {
        const LibraryState& s = state();
        if (valid_ && !s.reload && generation_ == s.generation && key_ == key) [[likely]]
            return &value_;
        return refresh(key, compute);
    }

    void forget() { valid_ = false; }

private:
    template <typename Compute>
    [[gnu::noinline]] const Value* refresh(const Key& key, Compute& compute)
    {
        valid_ = false;
        Value fresh{};
        if (!compute(fresh))
            return nullptr;
        value_ = fresh;
        key_ = key;
        generation_ = state().generation;   // compute may have moved it (a catalogue error it recovered from)
        valid_ = true;
        return &value_;
    }

    bool valid_ = false;
    std::uint64_t generation_ = 0;
    Key key_{};
    Value value_{};
};

}  // namespace lm
