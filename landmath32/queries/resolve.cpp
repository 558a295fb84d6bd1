/*
 * Maps the user numbers 1000 and 1100 to catalogue numbers, using the type held in the library
 * state, and picks query texts by the language set there, converted to Windows-1252.
 */
#include "queries/resolve.h"

#include "core/cp1252.h"
#include "core/numeric.h"

namespace lm {

const char* const kCrLf = "\r\n";

bool resolveSystem(UserRule rule, Code& system)
{
    if (system != 1000 && system != 1100)
        return true;
    if (rule == UserRule::Marker) {
        system = system == 1000 ? 1001 : 1101;
        return true;
    }
    const double type = mathTrunc(state().userSystem[system == 1100 ? 1 : 0].type);
    // Type 2 turns 1000 into 1002. NaN, or a type that would carry the sum past 65535, counts as
    // no type.
    if (!(type > 0) || type > 65535 - system) {
        if (rule == UserRule::Strict) {
            setLibError(10);
            return false;
        }
        system = system == 1000 ? 1001 : 1101;
        return true;
    }
    system = static_cast<Code>(system + type);
    return true;
}

LibText byLanguage(const char* german, const char* english)
{
    return LibText(std::string_view(cp1252(state().language == 1 ? german : english)));
}

}  // namespace lm
