// kv_catalogue_tablegen: turns the region tables (data/continents.tbl and the continent files it
// names, UTF-8 text) into one C++ source of constant arrays with Windows-1252 names.
//
//   kv_catalogue_tablegen <data directory> <output .cpp>
//
// Every row is checked on the way, so a table that does not add up stops the build with
// "file:line: message" instead of reaching a user: group numbers 1..N once each, German and
// English display rows a permutation of 1..N with the multinational group in row N-1 and the
// all group in row N, the pair and reference counts of each region row equal to its lists,
// no coordinate system twice in one pair list and no reference system twice in one list.
// The output is written to a temporary name and renamed, so it is complete or absent.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TableError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Where {
  std::string file;
  int line = 0;
};

[[noreturn]] void fail(const Where& at, const std::string& message) {
  const std::string line = at.line > 0 ? ":" + std::to_string(at.line) : "";
  throw TableError(at.file + line + ": " + message);
}

std::string trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return std::string(s.substr(first, last - first + 1));
}

std::vector<std::string> splitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const auto bar = line.find('|', start);
    fields.push_back(trim(std::string_view(line).substr(start, bar - start)));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return fields;
}

std::vector<std::string> splitWords(const std::string& s) {
  std::vector<std::string> words;
  std::istringstream in(s);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

int parseNumber(const Where& at, const std::string& text, const char* what, int low, int high) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
    fail(at, std::string("bad ") + what + " \"" + text + "\"");
  const int value = std::stoi(text);
  if (value < low || value > high)
    fail(at, std::string(what) + " " + text + " out of range " + std::to_string(low) + ".." +
                 std::to_string(high));
  return value;
}

constexpr int kMaxCode = 65535;  // catalogue numbers are 16-bit codes

// "a" or "a-b" with a <= b.
std::pair<int, int> parseRun(const Where& at, const std::string& text, const char* what) {
  const auto dash = text.find('-');
  if (dash == std::string::npos) {
    const int v = parseNumber(at, text, what, 1, kMaxCode);
    return {v, v};
  }
  const int a = parseNumber(at, text.substr(0, dash), what, 1, kMaxCode);
  const int b = parseNumber(at, text.substr(dash + 1), what, 1, kMaxCode);
  if (a > b) fail(at, std::string("run ") + text + " runs backwards");
  return {a, b};
}

struct Pair {
  int system;
  int reference;
};

std::vector<Pair> parsePairs(const Where& at, const std::string& text) {
  std::vector<Pair> pairs;
  if (text == "-") return pairs;
  for (const auto& word : splitWords(text)) {
    const auto colon = word.find(':');
    if (colon == std::string::npos) fail(at, "pair \"" + word + "\" lacks system:reference");
    const auto [first, last] = parseRun(at, word.substr(0, colon), "coordinate system");
    const int reference =
        parseNumber(at, word.substr(colon + 1), "reference system", 1, kMaxCode);
    for (int s = first; s <= last; ++s) pairs.push_back({s, reference});
  }
  return pairs;
}

std::vector<int> parseReferences(const Where& at, const std::string& text) {
  std::vector<int> refs;
  if (text == "-") return refs;
  for (const auto& word : splitWords(text)) {
    const auto [first, last] = parseRun(at, word, "reference system");
    for (int r = first; r <= last; ++r) refs.push_back(r);
  }
  return refs;
}

// UTF-8 to Windows-1252; a character that Windows-1252 cannot hold is an error.
std::string toWindows1252(const Where& at, const std::string& utf8) {
  static const std::map<char32_t, unsigned char> kHigh = {
      {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85},
      {0x2020, 0x86}, {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A},
      {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92},
      {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97},
      {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C},
      {0x017E, 0x9E}, {0x0178, 0x9F}};
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    std::size_t length = 1;
    char32_t cp = lead;
    if (lead >= 0xF8) {
      fail(at, "name is not valid UTF-8");
    } else if (lead >= 0xF0) {
      length = 4;
      cp = lead & 0x07;
    } else if (lead >= 0xE0) {
      length = 3;
      cp = lead & 0x0F;
    } else if (lead >= 0xC2 && lead < 0xE0) {
      length = 2;
      cp = lead & 0x1F;
    } else if (lead >= 0x80) {
      fail(at, "name is not valid UTF-8");
    }
    if (i + length > utf8.size()) fail(at, "name is not valid UTF-8");
    for (std::size_t k = 1; k < length; ++k) {
      const auto c = static_cast<unsigned char>(utf8[i + k]);
      if ((c & 0xC0) != 0x80) fail(at, "name is not valid UTF-8");
      cp = (cp << 6) | (c & 0x3F);
    }
    i += length;
    if (cp < 0x20 || cp == 0x7F) fail(at, "control character in name");
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      out.push_back(static_cast<char>(cp));
    } else if (const auto it = kHigh.find(cp); it != kHigh.end()) {
      out.push_back(static_cast<char>(it->second));
    } else {
      fail(at, "character U+" + std::to_string(static_cast<unsigned long>(cp)) +
                   " has no Windows-1252 code");
    }
  }
  return out;
}

// A C++ string literal of Windows-1252 bytes; octal escapes cannot run into the next letter.
std::string literal(const std::string& bytes) {
  std::string out = "\"";
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c >= 0x80) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

// Reads a table file as {section, line number, fields} rows, skipping comments and blanks.
struct Row {
  std::string section;
  Where at;
  std::vector<std::string> fields;
};

std::vector<Row> readRows(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw TableError(path.string() + ": cannot be read");
  std::vector<Row> rows;
  std::string section;
  std::string line;
  Where at{path.filename().string(), 0};
  while (std::getline(in, line)) {
    ++at.line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (at.line == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    const std::string t = trim(line);
    if (t.empty() || t.front() == '#') continue;
    if (t.front() == '[') {
      if (t.back() != ']') fail(at, "bad section header");
      section = t.substr(1, t.size() - 2);
      continue;
    }
    if (section.empty()) fail(at, "row outside a section");
    rows.push_back({section, at, splitFields(t)});
  }
  return rows;
}

struct Region {
  int group = 0;
  int germanRow = 0;
  std::string germanName;  // Windows-1252
  int englishRow = 0;
  std::string englishName;  // Windows-1252
  int pairCount = 0;
  int referenceCount = 0;
  Where at;
};

struct Lists {
  bool present = false;
  std::vector<Pair> pairs;
  std::vector<int> references;
};

struct Continent {
  int row = 0;
  int number = 0;
  std::string germanName;
  std::string englishName;
  int groupCount = 0;
  std::string file;
  Where at;
  std::vector<Region> regions;  // by group - 1
  std::vector<Lists> lists;     // by group - 1
  std::vector<int> germanOrder;
  std::vector<int> englishOrder;
};

void checkPermutation(const Where& at, const std::vector<int>& order, const char* what) {
  for (std::size_t i = 0; i < order.size(); ++i)
    if (order[i] == 0) fail(at, std::string("no region stands in ") + what + " row " +
                                    std::to_string(i + 1));
}

void readContinent(const fs::path& dir, Continent& c) {
  const int n = c.groupCount;
  c.regions.assign(static_cast<std::size_t>(n), {});
  c.lists.assign(static_cast<std::size_t>(n), {});
  c.germanOrder.assign(static_cast<std::size_t>(n), 0);
  c.englishOrder.assign(static_cast<std::size_t>(n), 0);
  Where fileAt{c.file, 0};
  for (const Row& row : readRows(dir / c.file)) {
    const Where& at = row.at;
    const auto& f = row.fields;
    if (row.section == "regions") {
      if (f.size() != 7) fail(at, "a region row has 7 fields");
      Region r;
      r.at = at;
      r.group = parseNumber(at, f[0], "group", 1, n);
      r.germanRow = parseNumber(at, f[1], "German row", 1, n);
      r.germanName = toWindows1252(at, f[2]);
      r.englishRow = parseNumber(at, f[3], "English row", 1, n);
      r.englishName = toWindows1252(at, f[4]);
      r.pairCount = parseNumber(at, f[5], "pair count", 0, kMaxCode);
      r.referenceCount = parseNumber(at, f[6], "reference count", 0, kMaxCode);
      if (r.germanName.empty() || r.englishName.empty()) fail(at, "empty region name");
      auto& slot = c.regions[static_cast<std::size_t>(r.group - 1)];
      if (slot.group != 0) fail(at, "group " + f[0] + " listed twice");
      auto& de = c.germanOrder[static_cast<std::size_t>(r.germanRow - 1)];
      auto& en = c.englishOrder[static_cast<std::size_t>(r.englishRow - 1)];
      if (de != 0) fail(at, "German row " + f[1] + " taken twice");
      if (en != 0) fail(at, "English row " + f[3] + " taken twice");
      de = en = r.group;
      slot = r;
    } else if (row.section == "lists") {
      if (f.size() != 4) fail(at, "a list row has 4 fields");
      const int g = parseNumber(at, f[0], "group", 1, n - 1);
      auto& lists = c.lists[static_cast<std::size_t>(g - 1)];
      if (lists.present) fail(at, "lists of group " + f[0] + " given twice");
      const Region& r = c.regions[static_cast<std::size_t>(g - 1)];
      if (r.group == 0) fail(at, "lists of group " + f[0] + " before its region row");
      if (toWindows1252(at, f[1]) != r.englishName)
        fail(at, "group " + f[0] + " is named differently in its region row");
      lists.present = true;
      lists.pairs = parsePairs(at, f[2]);
      lists.references = parseReferences(at, f[3]);
      if (static_cast<int>(lists.pairs.size()) != r.pairCount)
        fail(at, "group " + f[0] + " has " + std::to_string(lists.pairs.size()) +
                     " pairs, its region row says " + std::to_string(r.pairCount));
      if (static_cast<int>(lists.references.size()) != r.referenceCount)
        fail(at, "group " + f[0] + " has " + std::to_string(lists.references.size()) +
                     " references, its region row says " + std::to_string(r.referenceCount));
      std::set<int> systems;
      for (const Pair& p : lists.pairs)
        if (!systems.insert(p.system).second)
          fail(at, "coordinate system " + std::to_string(p.system) + " twice in group " + f[0]);
      std::set<int> refs;
      for (const int ref : lists.references)
        if (!refs.insert(ref).second)
          fail(at, "reference system " + std::to_string(ref) + " twice in group " + f[0]);
    } else {
      fail(at, "unknown section [" + row.section + "]");
    }
  }
  const auto rows = std::count_if(c.regions.begin(), c.regions.end(),
                                  [](const Region& r) { return r.group != 0; });
  if (rows != n)
    fail(fileAt, std::to_string(rows) + " region rows, but continents.tbl gives " +
                     std::to_string(n) + " groups");
  for (int g = 1; g <= n; ++g) {
    const Region& r = c.regions[static_cast<std::size_t>(g - 1)];
    if (g < n && !c.lists[static_cast<std::size_t>(g - 1)].present)
      fail(r.at, "group " + std::to_string(g) + " has no lists row");
  }
  checkPermutation(fileAt, c.germanOrder, "German");
  checkPermutation(fileAt, c.englishOrder, "English");
  const Region& multinational = c.regions[0];
  const Region& all = c.regions[static_cast<std::size_t>(n - 1)];
  if (multinational.germanRow != n - 1 || multinational.englishRow != n - 1)
    fail(multinational.at, "the multinational group 1 must stand in row N-1 in both languages");
  if (all.germanRow != n || all.englishRow != n)
    fail(all.at, "the all group must stand in the last row in both languages");
  if (all.pairCount != 0 || all.referenceCount != 0)
    fail(all.at, "the all group's lists are built by the completion and stay empty here");
}

std::vector<Continent> readCatalogue(const fs::path& dir) {
  std::vector<Continent> continents;
  std::set<int> numbers;
  std::set<int> rows;
  for (const Row& row : readRows(dir / "continents.tbl")) {
    const Where& at = row.at;
    const auto& f = row.fields;
    if (row.section != "continents") fail(at, "unknown section [" + row.section + "]");
    if (f.size() != 6) fail(at, "a continent row has 6 fields");
    Continent c;
    c.at = at;
    c.row = parseNumber(at, f[0], "row", 1, 99);
    c.number = parseNumber(at, f[1], "continent number", 1, 99);
    c.germanName = toWindows1252(at, f[2]);
    c.englishName = toWindows1252(at, f[3]);
    c.groupCount = parseNumber(at, f[4], "group count", 2, 999);
    c.file = f[5];
    if (c.file.empty() || c.file.find('/') != std::string::npos || c.file.front() == '.')
      fail(at, "table file must be a plain file name in the data directory");
    if (!rows.insert(c.row).second) fail(at, "row " + f[0] + " taken twice");
    if (!numbers.insert(c.number).second) fail(at, "continent number " + f[1] + " given twice");
    if (c.row != static_cast<int>(continents.size()) + 1)
      fail(at, "continent rows must stand in display order 1, 2, 3 ...");
    continents.push_back(std::move(c));
  }
  if (continents.empty()) throw TableError("continents.tbl: no continents");
  for (auto& c : continents) readContinent(dir, c);
  return continents;
}

template <typename T, typename F>
void emitArray(std::ostream& out, const char* type, const std::string& name,
               const std::vector<T>& items, F&& format, int perLine) {
  if (items.empty()) return;  // a zero-length array is not C++; the table uses an empty span
  out << "constexpr " << type << ' ' << name << "[] = {";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (perLine > 0 && i % static_cast<std::size_t>(perLine) == 0) out << "\n   ";
    out << ' ' << format(items[i]) << ',';
  }
  out << "\n};\n";
}

std::string spanOf(const std::string& name, bool empty) { return empty ? "{}" : name; }

void writeSource(std::ostream& out, const std::vector<Continent>& continents) {
  out << "// Generated by kv_catalogue_tablegen from kartovia/catalogue/data; do not edit.\n"
         "#include \"catalogue/table_data.h\"\n\n"
         "namespace kv::catalogue::tables {\nnamespace {\n";
  for (const Continent& c : continents) {
    const std::string id = std::to_string(c.number);
    std::vector<Pair> pairs;
    std::vector<int> refs;
    std::vector<std::string> slices;
    for (const Lists& l : c.lists) {
      slices.push_back("{" + std::to_string(pairs.size()) + ", " + std::to_string(l.pairs.size()) +
                       ", " + std::to_string(refs.size()) + ", " +
                       std::to_string(l.references.size()) + "}");
      pairs.insert(pairs.end(), l.pairs.begin(), l.pairs.end());
      refs.insert(refs.end(), l.references.begin(), l.references.end());
    }
    out << "\n// " << c.file << "\n";
    emitArray(out, "RegionNames", "kRegions" + id, c.regions,
              [](const Region& r) { return "{" + literal(r.germanName) + ", " +
                                           literal(r.englishName) + "}"; }, 1);
    const auto number = [](int v) { return std::to_string(v); };
    emitArray(out, "int", "kGermanOrder" + id, c.germanOrder, number, 20);
    emitArray(out, "int", "kEnglishOrder" + id, c.englishOrder, number, 20);
    emitArray(out, "GroupSlice", "kGroups" + id, slices, [](const std::string& s) { return s; }, 4);
    emitArray(out, "SystemPair", "kPairs" + id, pairs, [](const Pair& p) {
      return "{" + std::to_string(p.system) + ", " + std::to_string(p.reference) + "}"; }, 8);
    emitArray(out, "int", "kReferences" + id, refs, number, 16);
  }
  out << "\nconstexpr ContinentTable kContinentTables[] = {\n";
  for (const Continent& c : continents) {
    const std::string id = std::to_string(c.number);
    bool noPairs = true;
    bool noRefs = true;
    for (const Lists& l : c.lists) {
      noPairs = noPairs && l.pairs.empty();
      noRefs = noRefs && l.references.empty();
    }
    out << "    {" << c.number << ", " << literal(c.germanName) << ", " << literal(c.englishName)
        << ", kRegions" << id << ", kGermanOrder" << id << ", kEnglishOrder" << id << ", kGroups"
        << id << ", " << spanOf("kPairs" + id, noPairs) << ", "
        << spanOf("kReferences" + id, noRefs) << "},\n";
  }
  out << "};\n\n}  // namespace\n\n"
         "std::span<const ContinentTable> continentTables() { return kContinentTables; }\n\n"
         "}  // namespace kv::catalogue::tables\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: kv_catalogue_tablegen <data directory> <output .cpp>\n";
    return 2;
  }
  const fs::path output = argv[2];
  const fs::path temporary = output.string() + ".tmp";
  try {
    const auto continents = readCatalogue(argv[1]);
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      if (!out) throw TableError(temporary.string() + ": cannot be written");
      writeSource(out, continents);
      out.close();
      if (!out) throw TableError(temporary.string() + ": write failed");
    }
    fs::rename(temporary, output);
  } catch (const std::exception& e) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    std::cerr << "kv_catalogue_tablegen: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
