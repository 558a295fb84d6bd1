#include <gtest/gtest.h>

#include <random>

#include "kartovia/util/csv.h"

namespace {

using kv::Array;
using kv::Value;

// The examples use Q for the qualifier; the tests run them with '"' and with '\''.
std::string q(std::string s, char qual) {
    for (auto& c : s)
        if (c == 'Q') c = qual;
    return s;
}

std::string show(const Array& a) {
    std::string s;
    for (const auto& v : a) s += "[" + (v.isText() ? *v.textPtr() : "#" + std::to_string(*v.number())) + "]";
    return s;
}

TEST(Csv, FieldByNumber) {
    struct Row {
        const char* line;
        std::uint16_t n;
        const char* expected;
    } rows[] = {
        {"a;b;c", 2, "b"},        {"a;b;c", 4, ""},         {"a;;c", 2, ""},
        {"a;;c", 3, "c"},         {";b", 1, ""},            {"Qa;bQ;c", 1, "a;b"},
        {"Qa;bQ;c", 2, "c"},      {"QaQQbQ;c", 1, "aQQb"},  {"QQaQbQQ;c", 1, "aQb"},
        {"QQaQ;bQQ;c", 1, "aQ;b"}, {"QQ;x", 1, ""},          {"QQ;x", 2, "x"},
        {"aQ;b", 1, "aQ"},        {"a;b", 0, "a"},          {"Q;aQ;b", 1, ";a"},
        {"QQQ;xQQ;y", 1, "Q;x"},  {"Q;Q", 1, ";"},          {"", 1, ""},
    };
    for (char qual : {'"', '\''})
        for (const auto& r : rows)
            EXPECT_EQ(kv::FASTTOKENCSVCOUNT(q(r.line, qual), ";", std::string(1, qual), r.n),
                      q(r.expected, qual))
                << r.line << " field " << r.n;
}

TEST(Csv, FieldPositions) {
    struct Row {
        const char* line;
        std::uint16_t n;
        bool found;
        std::uint32_t before, after, length;
    } rows[] = {
        {"x;12.5;7", 2, true, 2, 7, 4}, {"x;12.5;7", 3, true, 7, 0, 1}, {"x;12.5;7", 4, false, 0, 0, 0},
        {"a;;c", 2, true, 2, 2, 0},     {"x;12.5;7", 1, true, 0, 2, 1}, {"Qa;bQ;c", 1, true, 0, 6, 3},
        {"a;b;", 3, false, 0, 0, 0},
    };
    for (const auto& r : rows) {
        std::uint32_t b = 9, a = 9, l = 9;
        EXPECT_EQ(kv::FASTFIELDSEPLENCSV(q(r.line, '"'), ";", "\"", r.n, b, a, l), r.found) << r.line << " " << r.n;
        EXPECT_EQ(b, r.before) << r.line << " " << r.n;
        EXPECT_EQ(a, r.after) << r.line << " " << r.n;
        EXPECT_EQ(l, r.length) << r.line << " " << r.n;
    }
    std::uint32_t b, a, l;
    const std::string longField(3000, 'x');
    EXPECT_TRUE(kv::FASTFIELDSEPLENCSV("a;" + longField + ";b", ";", "\"", 2, b, a, l));
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(l, 2048u);
}

TEST(Csv, SplitLine) {
    struct Row {
        const char* line;
        bool numeric;
        const char* expected;
    } rows[] = {
        {"a;b;", false, "[a][b][]"},
        {";", false, "[][]"},
        {"", false, ""},
        {"1,5;Q2,5Q;", true, "[#1.500000][2,5][#0.000000]"},
        {"a;QQ", true, "[#0.000000][]"},
        {"x;Qa;bQ;QQcQdQQ", false, "[x][a;b][cQd]"},
        {"Q;aQ", false, "[;a]"},
        {"a;Q", false, "[a][]"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(show(kv::FASTTOKENCSVARRAY(q(r.line, '"'), ";", "\"", r.numeric)), q(r.expected, '"'))
            << r.line;
    Array truncated = kv::FASTTOKENCSVARRAY("a;" + std::string(3000, 'y') + ";b", ";", "", false);
    ASSERT_EQ(truncated.size(), 2u);
    EXPECT_EQ(*truncated[1].textPtr(), std::string(2048, 'y'));
    // A field right at the limit is whole, quoted or not, and the fields after it are read.
    for (const std::string& field : {std::string(2048, 'y'), "\"" + std::string(2048, 'y') + "\""}) {
        Array whole = kv::FASTTOKENCSVARRAY("a;" + field + ";b", ";", "\"", false);
        ASSERT_EQ(whole.size(), 3u) << field.size();
        EXPECT_EQ(*whole[1].textPtr(), std::string(2048, 'y'));
        EXPECT_EQ(*whole[2].textPtr(), "b");
        std::uint32_t b = 0, a = 0, l = 0;
        EXPECT_TRUE(kv::FASTFIELDSEPLENCSV("a;" + field + ";b", ";", "\"", 3, b, a, l));
        EXPECT_EQ(kv::FASTTOKENCSVCOUNT("a;" + field + ";b", ";", "\"", 3), "b");
    }
}

TEST(Csv, Write) {
    EXPECT_EQ(kv::FASTWRITECSVARRAY({Value("x"), Value("a;b"), Value("c\"d")}, ";", "\"", false),
              "x;\"a;b\";\"\"c\"d\"\"");
    EXPECT_EQ(kv::FASTWRITECSVARRAY({Value("")}, ";", "\"", true), "\"\"");
    EXPECT_EQ(kv::FASTWRITECSVARRAY({Value("")}, ";", "\"", false), "");
    EXPECT_EQ(kv::FASTWRITECSVARRAY({}, ";", "\"", true), "");
    EXPECT_EQ(kv::FASTWRITECSVARRAY({Value("a"), Value(1.5), Value(true), Value("b")}, "", "", false),
              "a;;;b");
    EXPECT_EQ(kv::FASTWRITECSVARRAY({Value("a,b"), Value("c")}, ",x", "'", true), "'a,b','c'");
}

// Lines the writer wrote read back into the same texts: a table of the awkward cases, then a
// generated set over separators, qualifiers, blanks, letters and empty fields.
void expectRoundTrip(const std::vector<std::string>& fields, bool quoteAll, const char* sep,
                     const char* qual) {
    Array values;
    for (const auto& f : fields) values.emplace_back(f);
    const std::string line = kv::FASTWRITECSVARRAY(values, sep, qual, quoteAll);
    Array back = kv::FASTTOKENCSVARRAY(line, sep, qual, false);
    std::string written;
    for (const auto& f : fields) written += "[" + f + "]";
    ASSERT_EQ(back.size(), fields.size()) << written << " -> " << line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(*back[i].textPtr(), fields[i]) << written << " -> " << line << " field " << i + 1;
        EXPECT_EQ(kv::FASTTOKENCSVCOUNT(line, sep, qual, static_cast<std::uint16_t>(i + 1)), fields[i])
            << written << " -> " << line;
    }
}

TEST(Csv, RoundTripTable) {
    const std::vector<std::vector<std::string>> rows = {
        {";a"}, {";a", "b"}, {"\";x"}, {"\";"}, {";"}, {"a;"}, {"\""}, {"\"\""}, {"a\"", "b"},
        {"", ""}, {"", "\"x\""}, {" ", "  "}, {"a;b", "c\"d", ""}, {"\"a\"", ";"},
        {"", "\"", ";"}, {"x\";y"}, {"\"\"\"", "\""},
    };
    for (bool quoteAll : {false, true})
        for (const auto& r : rows) expectRoundTrip(r, quoteAll, ";", "\"");
}

bool ambiguous(const std::string& t, char sep, char qual) {
    const std::string qqs{qual, qual, sep};
    return t.find(qqs) != std::string::npos || (t.size() >= 2 && t[0] == sep && t[1] == qual);
}

TEST(Csv, RoundTripGenerated) {
    std::mt19937 rng(20240611);
    for (const auto& [sep, qual] : {std::pair{';', '"'}, std::pair{',', '\''}, std::pair{'\t', '"'}}) {
        const std::string alphabet = std::string("ab 1.") + sep + qual;
        std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
        std::uniform_int_distribution<int> len(0, 7), count(1, 5);
        int checked = 0;
        while (checked < 4000) {
            std::vector<std::string> fields(static_cast<std::size_t>(count(rng)));
            for (auto& f : fields) {
                int n = len(rng);
                for (int k = 0; k < n; ++k) f += alphabet[pick(rng)];
            }
            bool skip = false;
            for (const auto& f : fields) skip = skip || ambiguous(f, sep, qual);
            const bool quoteAll = checked % 2 == 0;
            // A lone empty field without quote-all is the empty line, which has no fields.
            skip = skip || (fields.size() == 1 && fields[0].empty() && !quoteAll);
            if (skip) continue;  // the writer's format cannot keep these apart
            ++checked;
            expectRoundTrip(fields, quoteAll, std::string(1, sep).c_str(),
                            std::string(1, qual).c_str());
            if (HasFailure()) return;
        }
    }
}

TEST(Csv, WrittenLinesCannotAlwaysBeToldApart) {
    // Why the generated set leaves some texts out: two different field lists, one line.
    EXPECT_EQ(kv::FASTWRITECSVARRAY({Value("\""), Value("\"")}, ";", "\"", false),
              kv::FASTWRITECSVARRAY({Value("\"\"\";\"\"\"")}, ";", "\"", false));
}

// The common form of copied fields: lines read as Python's csv module reads them, fields written
// so that it reads them back, and random fields of quotes, separators and line breaks written and
// read back alike.
TEST(Csv, RecordsAsOtherProgramsReadAndWriteThem) {
    using Fields = std::vector<std::string>;
    const struct {
        const char* line;
        Fields fields;
    } reads[] = {
        {"", {}},
        {"a", {"a"}},
        {"a;;b;", {"a", "", "b", ""}},
        {"\"He said \"\"hi\"\"\";x", {"He said \"hi\"", "x"}},
        {"\"q\"x;next", {"qx", "next"}},
        {"a\"b;c", {"a\"b", "c"}},
        {"\"a;b\";\"\"", {"a;b", ""}},
        {"\"\"\"\";end", {"\"", "end"}},
        {"\"open;to the end", {"open;to the end"}},
        {" \"x\" ;y", {" \"x\" ", "y"}},
    };
    for (const auto& r : reads) EXPECT_EQ(kv::csvRecordFields(r.line, ';'), r.fields) << r.line;
    const struct {
        const char* field;
        const char* written;
    } writes[] = {{"plain", "plain"},   {"a;b", "\"a;b\""},       {"say \"hi\"", "\"say \"\"hi\"\"\""},
                  {"two\r\nlines", "\"two\r\nlines\""}, {"", ""}, {"a,b", "a,b"}};
    for (const auto& w : writes) {
        std::string line;
        kv::appendCsvRecordField(line, w.field, ';');
        EXPECT_EQ(line, w.written) << w.field;
    }
    std::mt19937 random(46);
    const std::string alphabet = "ab;\" \r\n";
    for (int i = 0; i < 2000; ++i) {
        Fields fields(1 + random() % 4);
        for (auto& f : fields)
            for (std::size_t n = random() % 6; n > 0; --n) f += alphabet[random() % alphabet.size()];
        std::string line;
        for (std::size_t k = 0; k < fields.size(); ++k) {
            if (k > 0) line += ';';
            kv::appendCsvRecordField(line, fields[k], ';');
        }
        if (fields.size() == 1 && fields[0].empty()) continue;  // the empty line has no field
        ASSERT_EQ(kv::csvRecordFields(line, ';'), fields) << line;
    }
}

}  // namespace
