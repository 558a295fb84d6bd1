#include "kartovia/util/csv.h"

#include <algorithm>

#include "platform/runtime/numbers.h"

namespace kv {
namespace {

char separatorOf(std::string_view s) { return s.empty() ? ';' : s[0]; }
char qualifierOf(std::string_view q) { return q.empty() ? '"' : q[0]; }

// One pass over a line by the dialect's reading rules. The handler gets:
//   bool stop(std::size_t fieldLength)   before every character: true ends the scan;
//   bool content(char c, bool begins)    a content character (begins: it starts a field);
//   bool separator(std::size_t pos, bool hadContent, bool openedByQualifier)
//                                        a field ends at the separator at pos (1-based);
// content and separator return true to end the scan.
// Returns the scanner's state at the end.
struct ScanState {
    bool quoted = false;
    bool doubleQuoted = false;
    bool openedByQualifier = false;
    bool inField = false;
    bool lastWasSeparator = false;  // the last character that reached rule 3 was a separator
    std::size_t fieldLength = 0;
};

// Two qualifiers and a separator at the start of a field are an empty quoted field (as written
// under quote-all) or open a field whose text begins with the separator. The latter needs a
// closing pair of qualifiers before a separator or the end of the line, after content holding a
// qualifier; and when a qualifier follows the separator, the quote-all reading is kept.
bool closesDoubleQuoted(std::string_view line, std::size_t from, char S, char Q) {
    const std::size_t n = line.size();
    bool sawQualifier = false;
    for (std::size_t i = from; i < n; ++i) {
        if (line[i] != Q) continue;
        if (i + 1 < n && line[i + 1] == Q && (i + 2 == n || line[i + 2] == S)) {
            if (sawQualifier) return true;
        }
        sawQualifier = true;
    }
    return false;
}

template <class Handler>
ScanState scan(std::string_view line, char S, char Q, Handler& h) {
    ScanState st;
    const std::size_t n = line.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = line[i];
        const bool isLast = i + 1 == n;
        const bool hasC1 = i + 1 < n;
        const char c1 = hasC1 ? line[i + 1] : '\0';
        const bool c2IsSep = i + 2 < n && line[i + 2] == S;
        if (c == Q && !st.quoted) {
            if (hasC1 && c1 == Q &&
                (!(i + 2 == n || c2IsSep) ||
                 (c2IsSep && !st.inField && !(i + 3 < n && line[i + 3] == Q) &&
                  closesDoubleQuoted(line, i + 2, S, Q)))) {
                st.quoted = st.doubleQuoted = st.openedByQualifier = true;
                i += 2;
                continue;
            }
            // A qualifier at the start of a field always opens it; elsewhere only when it is not
            // followed by the separator or the end of the line.
            if (!st.inField || (!st.doubleQuoted && !(isLast || (hasC1 && c1 == S)))) {
                st.quoted = st.openedByQualifier = true;
                i += 1;
                continue;
            }
        } else if (c == Q) {
            if (hasC1 && c1 == Q && (i + 2 == n || c2IsSep)) {
                st.quoted = st.doubleQuoted = false;
                i += 2;
                continue;
            }
            // A doubled qualifier followed by more content stays two characters of the field. A
            // field opened by two qualifiers is closed only by two: a single one before a
            // separator is content, also as the field's first character.
            if (!(hasC1 && c1 == Q) && (isLast || (hasC1 && c1 == S)) && !st.doubleQuoted) {
                st.quoted = false;
                i += 1;
                continue;
            }
        }
        // Rule 3 and the transitions.
        if (!st.quoted && c == S) {
            st.lastWasSeparator = true;
            const bool had = st.inField;
            const bool opened = st.openedByQualifier;
            st.quoted = st.doubleQuoted = st.openedByQualifier = st.inField = false;
            st.fieldLength = 0;
            if (h.separator(i + 1, had, opened)) return st;
        } else {
            // The limit stops a field at a character beyond it: one that ends right at the limit
            // is read whole, with its closing qualifier and what follows it.
            if (h.stop(st.fieldLength)) return st;
            st.lastWasSeparator = false;
            const bool begins = !st.inField;
            st.inField = true;
            ++st.fieldLength;
            if (h.content(c, begins)) return st;
        }
        ++i;
    }
    return st;
}

struct CountHandler {
    std::uint16_t n = 1;
    std::uint16_t counter = 0;
    std::string out;
    bool stop(std::size_t) const { return counter >= n && out.size() >= kCsvFieldLimit; }
    bool content(char c, bool begins) {
        if (begins) ++counter;
        if (counter >= n) out += c;
        return false;
    }
    bool separator(std::size_t, bool had, bool) {
        if (!had) ++counter;
        return counter >= n;
    }
};

struct LocateHandler {
    std::uint16_t n = 1;
    std::uint16_t counter = 0;
    std::uint32_t before = 0, after = 0, length = 0;
    bool begun = false, done = false, tooLong = false;
    bool stop(std::size_t fieldLength) {
        if (counter == n && begun && fieldLength >= kCsvFieldLimit) {
            tooLong = true;
            return true;
        }
        return false;
    }
    bool content(char, bool begins) {
        if (begins) {
            ++counter;
            if (counter == n) begun = true;
        }
        if (counter == n) ++length;
        return false;
    }
    bool separator(std::size_t pos, bool had, bool) {
        if (!had) ++counter;
        if (counter + 1 == n) before = static_cast<std::uint32_t>(pos);
        if (counter == n) {
            begun = true;
            after = static_cast<std::uint32_t>(had ? pos : pos - 1);
            done = true;
            return true;
        }
        return false;
    }
};

struct ArrayHandler {
    bool numeric = false;
    Array out;
    std::string field;
    bool truncated = false;
    bool stop(std::size_t fieldLength) {
        if (fieldLength >= kCsvFieldLimit) {
            truncated = true;
            return true;
        }
        return false;
    }
    platform::Value value(const std::string& text, bool openedByQualifier) const {
        if (!numeric || openedByQualifier) return platform::Value(text);
        std::string t = text;
        if (auto c = t.find(','); c != std::string::npos) t[c] = '.';
        return platform::Value(platform::Val(t));
    }
    bool content(char c, bool) {
        field += c;
        return false;
    }
    bool separator(std::size_t, bool, bool opened) {
        out.push_back(value(field, opened));
        field.clear();
        return false;
    }
};

}  // namespace

std::string FASTTOKENCSVCOUNT(std::string_view line, std::string_view separator,
                              std::string_view qualifier, std::uint16_t n) {
    CountHandler h;
    h.n = n == 0 ? std::uint16_t{1} : n;
    scan(line, separatorOf(separator), qualifierOf(qualifier), h);
    return h.counter >= h.n ? h.out : std::string();
}

bool FASTFIELDSEPLENCSV(std::string_view line, std::string_view separator,
                        std::string_view qualifier, std::uint16_t n, std::uint32_t& before,
                        std::uint32_t& after, std::uint32_t& length) {
    before = after = length = 0;
    LocateHandler h;
    h.n = n == 0 ? std::uint16_t{1} : n;
    scan(line, separatorOf(separator), qualifierOf(qualifier), h);
    if (!h.begun) return false;
    before = h.before;
    after = h.tooLong ? 0 : h.after;
    length = h.length;
    return true;
}

Array FASTTOKENCSVARRAY(std::string_view line, std::string_view separator,
                        std::string_view qualifier, bool numeric) {
    if (line.empty()) return {};
    ArrayHandler h;
    h.numeric = numeric;
    ScanState st = scan(line, separatorOf(separator), qualifierOf(qualifier), h);
    if (h.truncated) {
        h.out.push_back(h.value(h.field, st.openedByQualifier));
    } else if (st.openedByQualifier) {
        // The line ends with a field opened by a qualifier (possibly empty): it stays a text.
        h.out.push_back(platform::Value(h.field));
    } else if (st.lastWasSeparator) {
        h.out.push_back(h.value(std::string(), false));
    } else {
        h.out.push_back(h.value(h.field, false));
    }
    return std::move(h.out);
}

std::string FASTWRITECSVARRAY(const Array& values, std::string_view separator,
                              std::string_view qualifier, bool quoteAll) {
    const char S = separatorOf(separator), Q = qualifierOf(qualifier);
    std::size_t size = 0;
    for (const auto& v : values) size += v.isText() ? v.textPtr()->size() + 5 : 3;
    std::string out;
    out.reserve(size);
    bool firstField = true;
    for (const auto& v : values) {
        if (!firstField) out += S;
        firstField = false;
        const std::string empty;
        const std::string& text = v.isText() ? *v.textPtr() : empty;
        const bool hasS = text.find(S) != std::string::npos;
        const bool hasQ = text.find(Q) != std::string::npos;
        const bool enclose = quoteAll || hasS || hasQ;
        if (enclose) out += Q;
        if (hasQ) out += Q;
        out += text;
        if (enclose) out += Q;
        if (hasQ) out += Q;
    }
    return out;
}

std::vector<std::string> csvRecordFields(std::string_view line, char separator) {
    std::vector<std::string> fields;
    if (line.empty()) return fields;
    enum class State { FieldStart, Plain, Quoted, QuoteInQuoted } state = State::FieldStart;
    std::string field;
    for (const char c : line) {
        switch (state) {
            case State::FieldStart:
                if (c == '"' && separator != '"') {
                    state = State::Quoted;
                } else if (c == separator) {
                    fields.push_back(std::move(field));
                    field.clear();
                } else {
                    field += c;
                    state = State::Plain;
                }
                break;
            case State::Plain:
                if (c == separator) {
                    fields.push_back(std::move(field));
                    field.clear();
                    state = State::FieldStart;
                } else {
                    field += c;
                }
                break;
            case State::Quoted:
                if (c == '"')
                    state = State::QuoteInQuoted;
                else
                    field += c;
                break;
            case State::QuoteInQuoted:
                if (c == '"') {
                    field += c;
                    state = State::Quoted;
                } else if (c == separator) {
                    fields.push_back(std::move(field));
                    field.clear();
                    state = State::FieldStart;
                } else {
                    field += c;
                    state = State::Plain;
                }
                break;
        }
    }
    fields.push_back(std::move(field));
    return fields;
}

void appendCsvRecordField(std::string& line, std::string_view field, char separator) {
    const bool quoted = std::any_of(field.begin(), field.end(),
                                    [separator](char c) { return c == separator || c == '"' || c == '\r' || c == '\n'; });
    if (!quoted) {
        line += field;
        return;
    }
    line += '"';
    for (const char c : field) {
        if (c == '"') line += '"';
        line += c;
    }
    line += '"';
}

}  // namespace kv
