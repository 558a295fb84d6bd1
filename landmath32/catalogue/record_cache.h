// The four-entry record cache of every catalogue reader: newest first, first in first
// out; a hit does not reorder.
#pragma once

#include <array>

namespace lm {

template <typename Key, typename Value>
class RecordCache {
public:
    // The values cached for key, or nullptr. `accept` may refuse an entry (the
    // parameter cache holds entries with fewer values than a reader needs).
    template <typename Accept>
    const Value* find(const Key& key, Accept accept) const
    {
        for (const Entry& e : entries_)
            if (e.used && e.key == key && accept(e.value))
                return &e.value;
        return nullptr;
    }
    const Value* find(const Key& key) const
    {
        return find(key, [](const Value&) { return true; });
    }

    void insert(const Key& key, const Value& value)
    {
        for (std::size_t i = entries_.size() - 1; i > 0; --i)
            entries_[i] = entries_[i - 1];
        entries_[0] = Entry{true, key, value};
    }

    void clear() { entries_ = {}; }

    // Removes the entries that `drop` selects, keeping the others in their order.
    template <typename Drop>
    void removeIf(Drop drop)
    {
        std::array<Entry, 4> kept{};
        std::size_t n = 0;
        for (const Entry& e : entries_)
            if (e.used && !drop(e.value))
                kept[n++] = e;
        entries_ = kept;
    }

private:
    struct Entry {
        bool used = false;
        Key key{};
        Value value{};
    };
    std::array<Entry, 4> entries_{};
};

}  // namespace lm
