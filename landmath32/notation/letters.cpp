/*
 * Looks up letters and checks digits for the grid references, and derives from a system's input
 * mask how many digits each axis carries.
 */
#include "notation/letters.h"

#include "catalogue/catalogue.h"

#include <algorithm>

namespace lm::letters {

int place(std::string_view alphabet, const LibText& text, int p)
{
    if (p > text.length())
        return 1;   // an empty character is found at the first place
    if (p < 1)
        return 0;
    const auto at = alphabet.find(text.at(p));
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// An empty range, with to below from, counts as all digits.
bool allDigits(const LibText& text, int from, int to)
{
    for (int p = from; p <= to; ++p)
        if (p < 1 || p > text.length() || !isDigit(text.at(p)))
            return false;
    return true;
}

const int* axisDigits(Kept<Code, int>& kept, Code system, int reserved)
{
    return kept.get(system, [system, reserved](int& digits) {
        LibText mask1, mask2;
        if (!catalogue().inputMasks(system, mask1, mask2))
            return false;
        // A mask of 16 characters with 5 reserved gives 5 digits, the odd one dropped; a mask
        // shorter than the reserve gives 0.
        digits = std::clamp((mask1.length() - reserved) / 2, 0, 7);
        return true;
    });
}

}  // namespace lm::letters
