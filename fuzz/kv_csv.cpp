// CSV fields and tokenizers: a line split by the CSV readers, each field located and fetched
// alone, and fields written into a line and read back, which gives every text back except those
// the format cannot tell apart; the white and separator tokenizers on the same text.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "kartovia/util/csv.h"
#include "kartovia/util/tokens.h"

namespace {

bool readsBackExactly(const std::string& text, char separator, char qualifier) {
    const std::string qqs{qualifier, qualifier, separator};
    const std::string sq{separator, qualifier};
    return text.find(qqs) == std::string::npos && text.rfind(sq, 0) != 0 && text.size() <= kv::kCsvFieldLimit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::Input in(data, size);
    const char separator = static_cast<char>(in.byte());
    const char qualifier = static_cast<char>(in.byte());
    const bool quoteAll = in.byte() & 1;
    const std::string sep(1, separator), qual(1, qualifier);
    const std::string line(in.rest());

    // Reading a line.
    kv::FASTTOKENCSVARRAY(line, sep, qual, false);
    kv::FASTTOKENCSVARRAY(line, sep, qual, true);
    for (std::uint16_t n = 0; n <= 8; ++n) {
        kv::FASTTOKENCSVCOUNT(line, sep, qual, n);
        std::uint32_t before = 0, after = 0, length = 0;
        if (n > 0) kv::FASTFIELDSEPLENCSV(line, sep, qual, n, before, after, length);
    }

    // Writing fields (the input cut at LF) and reading them back.
    if (separator != qualifier && separator != '\0' && qualifier != '\0') {
        std::vector<std::string> texts;
        for (kvfuzz::Input parts(line); !parts.empty();) texts.emplace_back(parts.until('\n'));
        kv::Array values;
        for (const std::string& t : texts) values.emplace_back(t);
        const std::string written = kv::FASTWRITECSVARRAY(values, sep, qual, quoteAll);
        const kv::Array read = kv::FASTTOKENCSVARRAY(written, sep, qual, false);
        bool exact = true;
        for (const std::string& t : texts) exact = exact && readsBackExactly(t, separator, qualifier);
        // One empty field and no field at all are written alike.
        if (exact && !texts.empty() && !(texts.size() == 1 && texts[0].empty())) {
            bool same = read.size() == texts.size();
            for (std::size_t i = 0; same && i < texts.size(); ++i) same = read[i].text() == texts[i];
            if (!same) {
                std::fprintf(stderr, "written fields did not read back: %s\n", written.c_str());
                std::abort();
            }
        }
    }

    // Tokenizers.
    const std::string separators = sep + qual;
    kv::FASTTOKENWHITEARRAY(line, separators, 40, true);
    const std::vector<std::string> white = kv::FASTTOKENWHITEARRAY3(line, separators, 40);
    kv::FASTTOKENSEPARRAY(line, separators, 40, true);
    kv::FASTTOKENSEPARRAY3(line, separators, 40);
    for (std::uint16_t n = 0; n <= 4; ++n) {
        const std::string token = kv::FASTTOKENWHITECOUNT3(line, separators, n);
        if (n >= 1 && n <= white.size() && token != white[n - 1]) {
            std::fprintf(stderr, "white token %u differs from the array's\n", n);
            std::abort();
        }
    }
    std::uint32_t first = 0, last = 0;
    for (std::uint32_t start : {0u, 1u, 5u, static_cast<std::uint32_t>(line.size())})
        kv::FASTTOKENWHITEPOS(line, separators, start, first, last);
    return 0;
}
