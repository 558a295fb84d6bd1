// Code pages: texts of a file's code page turned into Unicode and back (the platform's
// conversions and the utility library's, with numbers and language codes as code pages). A
// single-byte code page that names every byte gives every text back unchanged.

#include <array>
#include <cstdio>
#include <cstdlib>

#include "fuzz_support.h"
#include "kartovia/util/codepages.h"
#include "platform/codepage/codepage.h"

namespace {

namespace cp = platform::codepage;

constexpr std::array<unsigned, 14> kCodePages = {0, 1, 437, 850, 852, 866, 932, 936, 949, 950, 1250, 1252, 1253, 65001};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::Input in(data, size);
    const unsigned from = kCodePages[in.choice(kCodePages.size())];
    const unsigned to = kCodePages[in.choice(kCodePages.size())];
    const std::string_view text = in.rest();

    if (const auto wide = cp::multiByteToWide(from, text)) {
        cp::wideToMultiByte(to, *wide);
        // The input read as UTF-16 as well.
        std::u16string units(text.size() / 2, u'\0');
        for (std::size_t i = 0; i < units.size(); ++i)
            units[i] = static_cast<char16_t>(static_cast<unsigned char>(text[2 * i]) |
                                             static_cast<unsigned char>(text[2 * i + 1]) << 8);
        cp::wideToMultiByte(from, units);
    }
    for (const unsigned page : {437u, 850u}) {
        const auto there = cp::convert(text, page, 65001);
        const auto back = there ? cp::convert(*there, 65001, page) : std::nullopt;
        if (!back || *back != text) {
            std::fprintf(stderr, "code page %u did not give the text back\n", page);
            std::abort();
        }
    }

    std::string out;
    std::size_t length = 0;
    kv::CONVMULTIBYTE2MULTIBYTE(text, kv::Value(static_cast<double>(from)), out, length, kv::Value(static_cast<double>(to)));
    kv::CONVMULTIBYTE2MULTIBYTE(text, kv::Value(std::string("el")), out, length, kv::Value(std::string("de")));
    std::string wide;
    kv::CONVMULTIBYTE2UNICODE(text, kv::Value(static_cast<double>(from)), wide, length);
    kv::CONVUNICODE2MULTIBYTE(text, text.size() & ~std::size_t{1}, kv::Value(static_cast<double>(to)), out, length);
    kv::CONVUNICODE2MULTIBYTE(text, 0, kv::Value(static_cast<double>(to)), out, length);
    return 0;
}
