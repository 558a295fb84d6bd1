/*
 * Reads text tables of systems, references, user types and code lists and builds one Catalogue
 * from them, stopping with a TableError at the first mistake. parseFile splits a file into blocks
 * of raw fields; readTables then goes through the blocks with a Reader, which converts values and
 * ticks off the fields it has read, so that finish can reject leftovers. Cross-references are
 * gathered on the way and checked after the last file, so a block may name an entry that is
 * defined later.
 */
#include "catalogue_tables.h"

#include "catalogue/format.h"
#include "core/cp1252.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

namespace lmcatc {
namespace {

namespace fmt = lm::format;

// The place travels with the value, so a check made long after parsing can still point to the
// line.
struct Field {
    std::string value;
    Location where;
};

// The map orders fields by name; their order in the file is lost, and duplicates have to be caught
// while parsing.
struct Block {
    std::string kind;   // system, reference, usertype, list
    std::string label;  // number, or the list's name
    Location where;
    std::map<std::string, Field> fields;
};

// Carriage return counts as a blank, because the files are opened in binary mode and lines may end
// in CR LF.
std::string trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

[[noreturn]] void fail(const Location& at, const std::string& message)
{
    throw TableError(at.file + ":" + std::to_string(at.line) + ": " + message);
}

[[noreturn]] void failField(const Field& f, const std::string& key, const std::string& message)
{
    fail(f.where, "field '" + key + "': " + message);
}

std::vector<Block> parseFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw TableError(path + ": cannot be read");
    std::vector<Block> blocks;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const Location at{path, number};
        // A UTF-8 byte order mark would otherwise become part of the first block header or comment
        // line.
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0)
            line.erase(0, 3);
        const std::string t = trim(line);
        // A # starts a comment just at the beginning of a line; further on it belongs to the
        // value.
        if (t.empty() || t[0] == '#')
            continue;
        if (t[0] == '[') {
            // A lone '[' fails here too, as its last character is not ']'; otherwise the length
            // size - 2 below would wrap around.
            if (t.back() != ']')
                fail(at, "block header without closing ']'");
            std::istringstream header(t.substr(1, t.size() - 2));
            Block b;
            b.where = at;
            // Reading a third word must fail: '[system 5]' is accepted, '[system 5 x]' is refused.
            std::string extra;
            if (!(header >> b.kind >> b.label) || (header >> extra))
                fail(at, "block header must be '[<kind> <number or name>]'");
            if (b.kind != "system" && b.kind != "reference" && b.kind != "usertype" && b.kind != "list")
                fail(at, "unknown block kind '" + b.kind + "' (system, reference, usertype or list)");
            blocks.push_back(std::move(b));
            continue;
        }
        // The first '=' divides the line, so a value may contain more of them.
        const auto eq = t.find('=');
        if (eq == std::string::npos)
            fail(at, "expected 'field = value'");
        if (blocks.empty())
            fail(at, "field outside a block");
        const std::string key = trim(t.substr(0, eq));
        if (key.empty())
            fail(at, "field without a name");
        Block& b = blocks.back();
        if (b.fields.count(key))
            fail(at, "field '" + key + "' given twice (first on line " + std::to_string(b.fields[key].where.line) + ")");
        // An empty value is accepted at this point; number fields and the source of an entry
        // refuse it later, texts let it pass.
        b.fields[key] = Field{trim(t.substr(eq + 1)), at};
    }
    return blocks;
}

// ---- field access with checks ------------------------------------------------------

class Reader {
public:
    explicit Reader(Block& b) : block_(b) {}

    // has and field leave a field unticked; its value has to go through require or texts, or
    // finish will report it as unknown.
    bool has(const std::string& key) const { return block_.fields.count(key) != 0; }
    const Field& field(const std::string& key) const { return block_.fields.at(key); }

    const Field& require(const std::string& key)
    {
        if (!has(key))
            fail(block_.where, "[" + block_.kind + " " + block_.label + "] has no field '" + key + "'");
        used_.insert(key);
        return field(key);
    }

    // The fallback covers a missing field alone; a field that is present but malformed is an
    // error.
    double number(const std::string& key, double fallback)
    {
        if (!has(key))
            return fallback;
        return parseDouble(require(key), key);
    }

    long integer(const std::string& key, long fallback, long lo, long hi)
    {
        if (!has(key))
            return fallback;
        return parseInteger(require(key), key, lo, hi);
    }

    // A text in both languages: "key" for both, "key.de" / "key.en" for one.
    Texts texts(const std::string& key, std::size_t width, bool required)
    {
        // The language form wins over the plain one: with name and name.en given, German takes
        // name and English name.en. A required text needs the plain form or both languages.
        const bool plain = has(key), de = has(key + ".de"), en = has(key + ".en");
        if (required && !(plain || (de && en)))
            fail(block_.where, "[" + block_.kind + " " + block_.label + "] has no field '" + key +
                                   "' (or '" + key + ".de' and '" + key + ".en')");
        Texts out;
        const char* suffix[2] = {".de", ".en"};
        // The three forms are ticked off in advance, because a plain text overridden by both
        // languages is not read below and finish would refuse it as unknown.
        for (const std::string& k : {key, key + ".de", key + ".en"})
            if (has(k))
                used_.insert(k);
        for (int l = 0; l < 2; ++l) {
            const std::string k = has(key + suffix[l]) ? key + suffix[l] : key;
            if (!has(k))
                continue;
            out[static_cast<std::size_t>(l)] = encode(require(k), k, width);
        }
        return out;
    }

    static double parseDouble(const Field& f, const std::string& key)
    {
        double v = 0;
        const char* b = f.value.data();
        const char* e = b + f.value.size();
        // from_chars ignores the locale and must consume the whole value: '12,5' stops at the
        // comma and is refused, as is a leading plus sign.
        const auto r = std::from_chars(b, e, v);
        if (f.value.empty() || r.ec != std::errc() || r.ptr != e)
            failField(f, key, "'" + f.value + "' is not a number");
        return v;
    }

    // Both limits are included. '2.0' is refused, as reading stops at the point.
    static long parseInteger(const Field& f, const std::string& key, long lo, long hi)
    {
        long v = 0;
        const char* b = f.value.data();
        const char* e = b + f.value.size();
        const auto r = std::from_chars(b, e, v);
        if (f.value.empty() || r.ec != std::errc() || r.ptr != e)
            failField(f, key, "'" + f.value + "' is not a whole number");
        if (v < lo || v > hi)
            failField(f, key, std::to_string(v) + " lies outside " + std::to_string(lo) + " to " + std::to_string(hi));
        return v;
    }

    // The width is checked on the converted text, counted in Windows-1252 bytes: 'Höhe' has 5
    // bytes in UTF-8 but 4 here. bad counts from 0, the message from 1.
    static std::string encode(const Field& f, const std::string& key, std::size_t width)
    {
        std::size_t bad = 0;
        const auto text = lm::utf8To1252(f.value, &bad);
        if (!text)
            failField(f, key, "character at byte " + std::to_string(bad + 1) +
                                  " is not valid UTF-8 or has no Windows-1252 code");
        // Without the cast, codes above 0x7F would be negative where char is signed and be taken
        // for control characters.
        for (char c : *text)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                failField(f, key, "text contains a control character");
        if (text->size() > width)
            failField(f, key, "text of " + std::to_string(text->size()) + " bytes is wider than its slot of " +
                                  std::to_string(width));
        return *text;
    }

    // Every field of the block must have been used.
    void finish() const
    {
        // Catches misspelled names of optional fields, which would otherwise fall back to a
        // default unnoticed. It must run after the block's last read.
        for (const auto& [key, f] : block_.fields)
            if (!used_.count(key))
                fail(f.where, "unknown field '" + key + "' in a " + block_.kind + " block");
    }

    const Block& block() const { return block_; }

private:
    Block& block_;
    std::set<std::string> used_;
};

bool knownProjectionType(long t) { return (t >= 0 && t <= 16) || (t >= 101 && t <= 119); }

// The index is the kind itself, so entry 0 is a filler. The result is the upper limit for the
// number of parameters in a system block.
int readerValues(int kind)
{
    // Values read by the parameter reader of a projection kind (kind 16 uses type 13's).
    static constexpr int kCounts[17] = {0, 5, 5, 5, 6, 7, 7, 5, 5, 4, 4, 8, 4, 4, 6, 5, 4};
    if (kind == 99)
        return 3;
    return kind >= 1 && kind <= 16 ? kCounts[kind] : 0;
}

// The field is held as a copy, because its block is gone by the time the check runs.
struct Pending {
    std::string what;   // "system" or "reference"
    int code;
    Field field;
    std::string key;
};

// The label must be a number to its last character, so '12a' is refused; 0 fails the range check.
int blockNumber(const Block& b, int hi)
{
    long v = 0;
    const char* s = b.label.data();
    const auto r = std::from_chars(s, s + b.label.size(), v);
    if (r.ec != std::errc() || r.ptr != s + b.label.size())
        fail(b.where, "'" + b.label + "' is not a " + b.kind + " number");
    if (v < 1 || v > hi)
        fail(b.where, b.kind + " number " + std::to_string(v) + " lies outside 1 to " + std::to_string(hi));
    return static_cast<int>(v);
}

}  // namespace

Catalogue readTables(const std::vector<std::string>& files)
{
    Catalogue cat;
    // Keyed by kind first, so system 5 and reference 5 can stand side by side while a second
    // system 5 is refused, even from another file.
    std::map<std::string, std::map<int, Location>> seen;
    std::vector<Pending> references;   // checked once every table is read
    std::map<std::string, std::map<std::uint16_t, Location>> listCodes;

    for (const std::string& file : files) {
        // The vector returned by parseFile lives for the whole loop, which keeps the block
        // references and the Reader valid.
        for (Block& block : parseFile(file)) {
            Reader r(block);
            if (block.kind != "list") {
                // 1000 and above are the user-defined and reserved numbers of the library;
                // user type 99 is the built-in geographic type.
                const int number = blockNumber(block, block.kind == "usertype" ? 98 : 999);
                auto& numbers = seen[block.kind];
                if (const auto it = numbers.find(number); it != numbers.end())
                    fail(block.where, block.kind + " " + std::to_string(number) + " is already defined at " +
                                          it->second.file + ":" + std::to_string(it->second.line));
                numbers[number] = block.where;
                // The source is demanded and ticked off, but not copied into the catalogue entry.
                if (trim(r.require("source").value).empty())
                    failField(r.field("source"), "source", "an entry needs its source (EPSG code or publication)");

                if (block.kind == "system") {
                    SystemEntry e;
                    const Field& type = r.require("type");
                    // Type and kind are separate numbers with different ranges: types 101 to 119
                    // are allowed, while kinds end at 16 apart from 99.
                    const long t = Reader::parseInteger(type, "type", 0, 65535);
                    if (!knownProjectionType(t))
                        failField(type, "type", "unknown projection type " + std::to_string(t));
                    e.type = static_cast<std::uint16_t>(t);
                    const Field& kind = r.require("kind");
                    const long k = Reader::parseInteger(kind, "kind", 0, 65535);
                    if (!((k >= 1 && k <= 16) || k == 99))
                        failField(kind, "kind", "unknown projection kind " + std::to_string(k) + " (1 to 16 or 99)");
                    e.kind = static_cast<std::uint16_t>(k);
                    e.name = r.texts("name", fmt::kSystemNameWidth, true);
                    e.axis1 = r.texts("axis1", fmt::kCaptionWidth, false);
                    e.axis2 = r.texts("axis2", fmt::kCaptionWidth, false);
                    e.mask1 = r.texts("mask1", fmt::kMaskWidth, false);
                    e.mask2 = r.texts("mask2", fmt::kMaskWidth, false);
                    const char* limits[4] = {"west", "east", "south", "north"};
                    for (int i = 0; i < 4; ++i)
                        e.area[static_cast<std::size_t>(i)] = r.number(limits[i], 0);
                    // 0 means no default reference and so is not put up for the existence check.
                    e.reference = static_cast<std::uint16_t>(r.integer("reference", 0, 0, 999));
                    if (e.reference != 0)
                        references.push_back({"reference", e.reference, r.field("reference"), "reference"});
                    // The highest index given sets the count, and a gap below it is an error: p1
                    // and p3 make count 3 and fail on the missing p2. Fewer parameters than the
                    // kind reads are accepted, more are not. p9 is not looked for and is refused
                    // by finish.
                    int count = 0;
                    for (int i = 1; i <= 8; ++i)
                        if (r.has("p" + std::to_string(i)))
                            count = i;
                    for (int i = 1; i <= count; ++i) {
                        const std::string key = "p" + std::to_string(i);
                        if (!r.has(key))
                            fail(block.where, "[system " + block.label + "] gives p" + std::to_string(count) +
                                                  " but not " + key);
                        e.parameters.push_back(Reader::parseDouble(r.require(key), key));
                    }
                    if (count > readerValues(e.kind))
                        failField(r.field("p" + std::to_string(count)), "p" + std::to_string(count),
                                  "projection kind " + std::to_string(e.kind) + " has only " +
                                      std::to_string(readerValues(e.kind)) + " parameters");
                    cat.systems[number] = e;
                } else if (block.kind == "reference") {
                    ReferenceEntry e;
                    e.name = r.texts("name", fmt::kReferenceNameWidth, true);
                    e.ellipsoidName = r.texts("ellipsoid", fmt::kEllipsoidNameWidth, false);
                    e.a = r.number("a", 0);
                    if (r.has("b") && r.has("invf"))
                        failField(r.field("invf"), "invf", "give either 'b' or 'invf', not both");
                    if (r.has("invf")) {
                        const double invf = r.number("invf", 0);
                        if (!(invf > 1))
                            failField(r.field("invf"), "invf", "inverse flattening must be greater than 1");
                        // With a = 6378137 and invf = 298.257223563 this gives b of about
                        // 6356752.3142. If a is missing, b becomes 0 here and a check below
                        // refuses the block.
                        e.b = e.a * (1 - 1 / invf);
                    } else {
                        e.b = r.number("b", 0);
                    }
                    if (r.has("a") && !(e.a > 0))
                        failField(r.field("a"), "a", "semi-major axis must be positive");
                    if ((r.has("b") || r.has("invf")) && !r.has("a"))
                        fail(block.where, "[reference " + block.label + "] gives the semi-minor axis without 'a'");
                    if (r.has("b") && !(e.b > 0 && e.b <= e.a))
                        failField(r.field("b"), "b", "semi-minor axis must be positive and not above 'a'");
                    const char* shift[7] = {"dx", "dy", "dz", "rx", "ry", "rz", "ppm"};
                    for (int i = 0; i < 7; ++i)
                        e.shift[static_cast<std::size_t>(i)] = r.number(shift[i], 0);
                    e.gridSide = static_cast<std::uint16_t>(r.integer("grid.side", 0, 0, 65535));
                    e.gridPartner = static_cast<std::uint16_t>(r.integer("grid.partner", 0, 0, 999));
                    e.gridEquivalent = static_cast<std::uint16_t>(r.integer("grid.equivalent", 0, 0, 999));
                    if (e.gridPartner)
                        references.push_back({"reference", e.gridPartner, r.field("grid.partner"), "grid.partner"});
                    if (e.gridEquivalent)
                        references.push_back(
                            {"reference", e.gridEquivalent, r.field("grid.equivalent"), "grid.equivalent"});
                    cat.references[number] = e;
                } else {
                    UserTypeEntry e;
                    e.name = r.texts("name", fmt::kTypeNameWidth, true);
                    // A key such as param3.min alone raises the count to 3. The point in the
                    // prefix keeps param10 from being taken for param1.
                    int count = 0;
                    for (const auto& [key, f] : block.fields)
                        for (int i = 1; i <= 8; ++i) {
                            const std::string p = "param" + std::to_string(i);
                            if (key == p || key.rfind(p + ".", 0) == 0)
                                count = std::max(count, i);
                        }
                    e.count = static_cast<std::uint16_t>(count);
                    // Filled before the loop, so the slots beyond count also hold the marks for no
                    // excluded value and no order.
                    e.excluded.fill(fmt::kNoExcludedValue);
                    e.order.fill(fmt::kNoOrder);
                    for (int i = 1; i <= count; ++i) {
                        const auto u = static_cast<std::size_t>(i - 1);
                        const std::string p = "param" + std::to_string(i);
                        e.captions[u] = r.texts(p, fmt::kTypeCaptionWidth, false);
                        // min and max are mandatory up to count, so a gap in the numbering is
                        // refused here.
                        e.minimum[u] = Reader::parseDouble(r.require(p + ".min"), p + ".min");
                        e.maximum[u] = Reader::parseDouble(r.require(p + ".max"), p + ".max");
                        if (e.minimum[u] > e.maximum[u])
                            failField(r.field(p + ".max"), p + ".max", "maximum below the minimum");
                        e.excluded[u] = r.number(p + ".excluded", fmt::kNoExcludedValue);
                        if (r.has(p + ".above")) {
                            // Parameter numbers count from 1 and are stored that way, while u
                            // counts from 0. The number may point forward, to a parameter read
                            // later.
                            const long j = r.integer(p + ".above", 0, 1, count);
                            if (j == i)
                                failField(r.field(p + ".above"), p + ".above", "a parameter cannot exceed itself");
                            e.order[u] = static_cast<std::uint16_t>(j);
                        }
                    }
                    cat.userTypes[number] = e;
                }
            } else {
                static const std::set<std::string> kLists = {"alphanumeric", "equivalent", "grid", "noshift"};
                if (!kLists.count(block.label))
                    fail(block.where, "unknown code list '" + block.label +
                                          "' (alphanumeric, equivalent, grid or noshift)");
                const Field& codes = r.require("codes");
                std::istringstream in(codes.value);
                std::string token;
                // Shared by the blocks of the same list, so a list may be spread over several
                // blocks or files and a repeated code is still found.
                auto& known = listCodes[block.label];
                while (in >> token) {
                    const long v = Reader::parseInteger(Field{token, codes.where}, "codes", 1, 999);
                    const auto code = static_cast<std::uint16_t>(v);
                    if (const auto it = known.find(code); it != known.end())
                        failField(codes, "codes", token + " is already in the list at " + it->second.file + ":" +
                                                      std::to_string(it->second.line));
                    known[code] = codes.where;
                    // The alphanumeric list holds system numbers, the other three hold reference
                    // numbers.
                    references.push_back(
                        {block.label == "alphanumeric" ? "system" : "reference", static_cast<int>(v), codes, "codes"});
                }
                if (r.has("source"))
                    r.require("source");
                // Creates the entry, so a list without codes is present and empty.
                cat.lists[block.label];
            }
            r.finish();
        }
    }

    for (const Pending& p : references) {
        const bool exists = p.what == "system" ? cat.systems.count(p.code) != 0 : cat.references.count(p.code) != 0;
        if (!exists)
            failField(p.field, p.key, std::to_string(p.code) + " names no " + p.what + " of the catalogue");
    }
    for (const auto& [name, codes] : listCodes) {
        auto& out = cat.lists[name];
        // The map yields the codes in ascending order and without repeats.
        for (const auto& entry : codes)
            out.push_back(entry.first);
    }
    return cat;
}

}  // namespace lmcatc
