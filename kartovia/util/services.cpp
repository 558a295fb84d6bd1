#include "kartovia/util/services.h"

#include <cstdint>

#include "platform/dbase/dbase.h"
#include "platform/sound/sound.h"

namespace kv {

ArrayRef ACLONE2(const ArrayRef& source) {
    if (!source) return nullptr;
    auto target = platform::makeArray(source->size());
    if (source->empty()) return target;
    std::vector<ArrayRef> sources{source};
    std::vector<ArrayRef> copies{target};
    ACLONE2_(source, target, sources, copies);
    return target;
}

void ACLONE2_(const ArrayRef& source, const ArrayRef& target, std::vector<ArrayRef>& sources,
              std::vector<ArrayRef>& copies) {
    for (std::size_t i = source->size(); i-- > 0;) {
        const platform::Value& element = (*source)[i];
        if (!element.isArray()) {
            (*target)[i] = element;
            continue;
        }
        ArrayRef sub = element.array();
        if (!sub) {
            (*target)[i] = platform::Value(ArrayRef());
            continue;
        }
        ArrayRef copy;
        for (std::size_t k = sources.size(); k-- > 0;) {
            if (sources[k] == sub) {
                copy = copies[k];
                break;
            }
        }
        if (copy) {
            (*target)[i] = platform::Value(copy);
            continue;
        }
        copy = platform::makeArray(sub->size());
        (*target)[i] = platform::Value(copy);
        sources.push_back(sub);
        copies.push_back(copy);
        if (!sub->empty()) ACLONE2_(sub, copy, sources, copies);
    }
}

void TON(std::optional<int> kind) {
    const auto k = static_cast<std::uint16_t>(kind.value_or(48));
    if (k == kBeepSilent) return;
    if (!platform::MessageBeep(k)) platform::Tone(100, 2);
}

bool DBUSEUNIVERSAL(const std::string& path, std::string_view alias, bool shared, bool readOnly) {
    // Index files beside the table are not needed to read or append it; the table itself is
    // opened by the one DBF driver.
    return platform::dbase::useArea(path, alias, shared, readOnly);
}

}  // namespace kv
