/*
 * Turns the checked tables into the bytes of the catalogue file, held in memory and returned as
 * one string. Each section is filled under its own index with fixed-length records, where record n
 * belongs to number n, so a record's position replaces a stored key. The sections can be filled in
 * any order, because header, directory and data are put together at the end, when all the sizes
 * are known. A section's record count has to be set before its records are generated.
 */
#include "catalogue_writer.h"

#include "catalogue/format.h"

#include <cstring>

namespace lmcatc {
namespace {

namespace fmt = lm::format;

// Byte buffer that grows at its end. Numbers are split by shifts, low byte first, so the layout
// does not depend on the byte order of the machine running the tool.
class Bytes {
public:
    // Low byte first: 0x1234 is stored as 34 12.
    void word(std::uint16_t v)
    {
        s_ += static_cast<char>(v & 0xFF);
        s_ += static_cast<char>(v >> 8);
    }
    void longWord(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            s_ += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    // Copies the bit pattern into an integer, since shifts do not work on a double; 1.0 becomes
    // six zero bytes, then F0 3F. Relies on an 8-byte double.
    void real(double v)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 8; ++i)
            s_ += static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
    // Fills exactly width bytes: longer text is cut, shorter text is padded with spaces, and no
    // terminator is added. "Bonne" in width 8 gets three spaces. Texts are single-byte
    // Windows-1252, so a cut cannot split a character.
    void text(const std::string& t, std::size_t width)
    {
        s_ += t.substr(0, width);
        if (t.size() < width)
            s_.append(width - t.size(), ' ');
    }
    void zeros(std::size_t n) { s_.append(n, '\0'); }
    std::size_t size() const { return s_.size(); }
    const std::string& str() const { return s_; }
    void append(const Bytes& b) { s_ += b.s_; }

private:
    std::string s_;
};

// One section before assembly. Nothing compares recordLength with the bytes actually appended, so
// every write and blank routine must produce exactly that length.
struct Section {
    std::uint16_t recordLength = 0;
    std::uint16_t textLength = 0;
    std::uint16_t recordCount = 0;
    Bytes data;
};

// The highest number in use, which becomes the record count. It relies on the map's ascending
// keys; an empty map gives 0, hence a section without records that still has its directory entry.
template <typename Map>
std::uint16_t highest(const Map& m)
{
    return m.empty() ? 0 : static_cast<std::uint16_t>(m.rbegin()->first);
}

// One record per number 1..count; numbers without an entry get a blank record
// (blank texts, zero numbers).
template <typename Map, typename Write, typename Blank>
void records(Section& s, const Map& entries, Write write, Blank blank)
{
    // With entries 1 and 3 and a count of 3, record 2 comes out blank; skipping it would move
    // entry 3 into the place of number 2.
    for (int n = 1; n <= s.recordCount; ++n) {
        const auto it = entries.find(n);
        if (it == entries.end())
            blank(s.data);
        else
            write(s.data, it->second);
    }
}

// The width covers one language; a record holds the German half followed by the English half.
void textSection(Section& s, std::uint16_t width, std::uint16_t count)
{
    s.textLength = width;
    s.recordLength = static_cast<std::uint16_t>(2 * width);
    s.recordCount = count;
}

}  // namespace

std::string buildCatalogueFile(const Catalogue& cat)
{
    std::array<Section, fmt::kRequiredSections> sec;
    const std::uint16_t systems = highest(cat.systems);
    const std::uint16_t refs = highest(cat.references);
    const std::uint16_t types = highest(cat.userTypes);
    // Both helpers return a closure that holds n by value, because it runs after the helper has
    // returned.
    auto blankBytes = [](std::size_t n) { return [n](Bytes& b) { b.zeros(n); }; };
    auto blankText = [](std::size_t n) { return [n](Bytes& b) { b.text("", n); }; };

    // All per-system sections share the count in systems, so the same record number means the same
    // system in each of them.
    auto wordSection = [&](int index, auto get) {
        Section& s = sec[static_cast<std::size_t>(index)];
        s.recordLength = fmt::kWordRecord;
        s.recordCount = systems;
        records(s, cat.systems, [&](Bytes& b, const SystemEntry& e) { b.word(get(e)); }, blankBytes(2));
    };
    wordSection(fmt::SystemTypes, [](const SystemEntry& e) { return e.type; });
    wordSection(fmt::DefaultReferences, [](const SystemEntry& e) { return e.reference; });
    wordSection(fmt::Kinds, [](const SystemEntry& e) { return e.kind; });

    // Two texts per language: the half is 2 * width and the record 4 * width, ordered German
    // first, German second, English first, English second.
    auto pairSection = [&](int index, std::uint16_t width, auto first, auto second) {
        Section& s = sec[static_cast<std::size_t>(index)];
        textSection(s, static_cast<std::uint16_t>(2 * width), systems);
        records(
            s, cat.systems,
            [&](Bytes& b, const SystemEntry& e) {
                for (int l = 0; l < 2; ++l) {
                    b.text(first(e)[static_cast<std::size_t>(l)], width);
                    b.text(second(e)[static_cast<std::size_t>(l)], width);
                }
            },
            blankText(4u * width));
    };
    pairSection(fmt::ValueCaptions, fmt::kCaptionWidth, [](const SystemEntry& e) { return e.axis1; },
                [](const SystemEntry& e) { return e.axis2; });
    pairSection(fmt::InputMasks, fmt::kMaskWidth, [](const SystemEntry& e) { return e.mask1; },
                [](const SystemEntry& e) { return e.mask2; });

    auto nameSection = [&](int index, std::uint16_t width, std::uint16_t count, const auto& entries, auto get) {
        Section& s = sec[static_cast<std::size_t>(index)];
        textSection(s, width, count);
        records(
            s, entries,
            [&](Bytes& b, const auto& e) {
                b.text(get(e)[0], width);
                b.text(get(e)[1], width);
            },
            blankText(2u * width));
    };
    nameSection(fmt::SystemNames, fmt::kSystemNameWidth, systems, cat.systems,
                [](const SystemEntry& e) { return e.name; });
    nameSection(fmt::ReferenceNames, fmt::kReferenceNameWidth, refs, cat.references,
                [](const ReferenceEntry& e) { return e.name; });
    nameSection(fmt::EllipsoidNames, fmt::kEllipsoidNameWidth, refs, cat.references,
                [](const ReferenceEntry& e) { return e.ellipsoidName; });
    nameSection(fmt::UserTypeNames, fmt::kTypeNameWidth, types, cat.userTypes,
                [](const UserTypeEntry& e) { return e.name; });

    {
        Section& s = sec[fmt::Areas];
        s.recordLength = fmt::kAreaRecord;
        s.recordCount = systems;
        records(
            s, cat.systems,
            [](Bytes& b, const SystemEntry& e) {
                for (double v : e.area)
                    b.real(v);
            },
            blankBytes(fmt::kAreaRecord));
    }
    {
        Section& s = sec[fmt::Parameters];
        s.recordLength = fmt::kParameterRecord;
        s.recordCount = systems;
        records(
            s, cat.systems,
            [](Bytes& b, const SystemEntry& e) {
                // Always eight values: missing parameters become 0.0, and any beyond the eighth
                // are not written.
                for (std::size_t i = 0; i < 8; ++i)
                    b.real(i < e.parameters.size() ? e.parameters[i] : 0.0);
            },
            blankBytes(fmt::kParameterRecord));
    }
    {
        Section& s = sec[fmt::References];
        s.recordLength = fmt::kReferenceRecord;
        s.recordCount = refs;
        records(
            s, cat.references,
            [](Bytes& b, const ReferenceEntry& e) {
                // Seven reals and three words make 62 bytes; kReferenceRecord must agree, as it
                // also sizes the blank records.
                for (double v : e.shift)
                    b.real(v);
                b.word(e.gridSide);
                b.word(e.gridPartner);
                b.word(e.gridEquivalent);
            },
            blankBytes(fmt::kReferenceRecord));
    }
    {
        Section& s = sec[fmt::EllipsoidAxes];
        s.recordLength = fmt::kAxesRecord;
        s.recordCount = refs;
        records(
            s, cat.references,
            [](Bytes& b, const ReferenceEntry& e) {
                b.real(e.a);
                b.real(e.b);
            },
            blankBytes(fmt::kAxesRecord));
    }
    {
        Section& s = sec[fmt::UserTypeCaptions];
        const std::uint16_t w = fmt::kTypeCaptionWidth;
        textSection(s, static_cast<std::uint16_t>(8 * w), types);
        records(
            s, cat.userTypes,
            [w](Bytes& b, const UserTypeEntry& e) {
                // Language is the outer loop, so all eight German captions precede the eight
                // English ones, matching the text length of 8 * w.
                for (std::size_t l = 0; l < 2; ++l)
                    for (const Texts& c : e.captions)
                        b.text(c[l], w);
            },
            blankText(16u * w));
    }
    {
        Section& s = sec[fmt::TypeBounds];
        s.recordLength = fmt::kBoundsRecord;
        // Unlike the other numeric sections, which leave the text length at 0, this one repeats
        // the record length there.
        s.textLength = fmt::kBoundsRecord;
        s.recordCount = types;
        records(
            s, cat.userTypes,
            [](Bytes& b, const UserTypeEntry& e) {
                // Minimum and maximum alternate per value, while the excluded values and the order
                // follow as whole blocks: 128 + 64 + 16 + 2 = 210 bytes per record.
                for (std::size_t i = 0; i < 8; ++i) {
                    b.real(e.minimum[i]);
                    b.real(e.maximum[i]);
                }
                for (double v : e.excluded)
                    b.real(v);
                for (std::uint16_t v : e.order)
                    b.word(v);
                b.word(e.count);
            },
            blankBytes(fmt::kBoundsRecord));
    }
    const std::pair<int, const char*> lists[] = {{fmt::AlphanumericList, "alphanumeric"},
                                                 {fmt::EquivalentList, "equivalent"},
                                                 {fmt::GridList, "grid"},
                                                 {fmt::NoShiftList, "noshift"}};
    // These records are bare codes in the order the table holds them, not indexed by number. A
    // list missing from the map leaves a section with count 0.
    for (const auto& [index, name] : lists) {
        Section& s = sec[static_cast<std::size_t>(index)];
        s.recordLength = 2;
        const auto it = cat.lists.find(name);
        if (it != cat.lists.end()) {
            s.recordCount = static_cast<std::uint16_t>(it->second.size());
            for (std::uint16_t code : it->second)
                s.data.word(code);
        }
    }

    // Header, directory (entries of 14 bytes right behind the header), sections.
    const std::uint32_t directoryEnd = fmt::kEntrySize + fmt::kRequiredSections * fmt::kEntrySize;
    // The header takes 4 + 4 + 2 + 2 + 2 = 14 bytes, the same as a directory entry, which is why
    // directoryEnd counts one extra kEntrySize.
    Bytes out;
    out.text("LMBN", 4);
    out.longWord(directoryEnd);
    out.word(fmt::kEntrySize);
    out.word(fmt::kVersion);
    // The stored count is one higher than the number of directory entries that follow.
    out.word(fmt::kRequiredSections + 1);
    // Offsets count from the start of the file. If the first section holds 4 bytes, the second
    // starts at directoryEnd + 4.
    std::uint32_t offset = directoryEnd;
    for (const Section& s : sec) {
        out.longWord(offset);
        out.longWord(static_cast<std::uint32_t>(s.data.size()));
        out.word(s.recordLength);
        out.word(s.textLength);
        out.word(s.recordCount);
        offset += static_cast<std::uint32_t>(s.data.size());
    }
    // Must run in the same order as the directory loop, or the offsets would point at the wrong
    // data.
    for (const Section& s : sec)
        out.append(s.data);
    return out.str();
}

}  // namespace lmcatc
