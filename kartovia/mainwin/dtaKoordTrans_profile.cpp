// The settings profile: the 25 Para... pairs built from the window's state (PROFILPRG2ARRAY) and
// applied back (PROFILARRAY2PRG), and the derived file-run flags (SETLOGIC).

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "kartovia/mainwin/dtaKoordTrans.h"
#include "kartovia/mainwin/dtaKoordTrans_text.h"
#include "kartovia/shell/program_flags.h"
#include "kartovia/util/numtext.h"
#include "platform/runtime/numbers.h"

namespace kv::mainwin {

namespace fs = std::filesystem;

namespace {

// The words of profileNotTaken.
constexpr int kTextValueNotTaken = 97;
// Used for the grid file alone; that message also carries the stored name, while the other
// refusals give just the key and text 97.
constexpr int kTextGridNotFound = 98;

// Caps the value at the largest number of `width` digits before padding it, so the result is
// exactly `width` characters: 7 in width 3 gives "007", 1000 gives "999". Without the cap the
// subtraction in the padding would wrap, and every later position in the profile string would
// shift. 10 to the power of `width` must fit an unsigned; the widest call uses 4.
std::string digits(unsigned value, int width) {
  unsigned limit = 1;
  for (int i = 0; i < width; ++i) limit *= 10;
  value = std::min(value, limit - 1);
  std::string s = std::to_string(value);
  return std::string(static_cast<std::size_t>(width) - s.size(), '0') + s;
}

// The reading side takes exactly "T" as on, so these letters are part of the stored format.
std::string flag(bool on) { return on ? "T" : "F"; }

// Number(w) of a number or of a number's text.
std::string number(double value, int width) { return NORMNUMZERO(Value(value), width, true); }
// The constants and factors are kept as texts the user may have typed with a decimal comma. The
// first comma becomes a point before Val reads the number: "0,5" is stored as one half.
std::string number(const std::string& text, int width) {
  std::string t = text;
  if (auto comma = t.find(','); comma != std::string::npos) t[comma] = '.';
  return NORMNUMZERO(Value(platform::Val(t)), width, true);
}

// Padded words(n, m).
std::string paddedWords(std::initializer_list<const std::string*> words, std::size_t n) {
  // Each word is cut or filled to n characters, not bytes, so an umlaut takes one place and the
  // next word still starts at a multiple of n. With n = 20, the words "AB", "" and "C" put the C
  // at character 41. The blanks after the last word are dropped; the reader gets "" for words
  // beyond the end.
  std::string out;
  for (const std::string* w : words) {
    std::string piece = w->substr(0, utf8PrefixBytes(*w, n));
    piece.append(n - utf8Length(piece), ' ');
    out += piece;
  }
  return trimTrailingBlanks(out);
}

// Characters from..from+n-1 (1-based) of UTF-8 text; "" past its end.
std::string piece(std::string_view s, std::size_t from, std::size_t n) {
  // Positions are turned into byte offsets first, since the profile's columns count characters.
  // `from` must be at least 1, because `from - 1` is unsigned and 0 would wrap.
  const std::size_t start = utf8PrefixBytes(s, from - 1);
  const std::size_t end = start + utf8PrefixBytes(s.substr(start), n);
  return std::string(s.substr(start, end - start));
}

// A missing key and a value of blanks count alike here; callers use this to fall back to a
// standard without reporting a value as not taken.
bool empty(const std::optional<std::string>& v) {
  return !v || v->find_first_not_of(' ') == std::string::npos;
}

// The first flag that is set decides, in the order of the list; with none set the result is "TXT".
// One code of three characters comes out whatever the flags hold.
std::string kindCode(std::initializer_list<std::pair<bool, const char*>> kinds) {
  for (const auto& [on, code] : kinds)
    if (on) return code;
  return "TXT";
}

// The error_code overload makes an unreachable path answer false instead of throwing while a
// profile is applied.
bool isFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

// Looks at the folder's direct entries, not at subfolders, and an empty path means the current
// folder. A folder that is missing or cannot be opened sets `ec`, which ends the loop and gives
// false, the same answer as for a folder without files.
bool folderHoldsAFile(const fs::path& folder) {
  std::error_code ec;
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
       it.increment(ec))
    if (it->is_regular_file(ec)) return true;
  return false;
}

// The path is made absolute and its "." and ".." parts are resolved by text alone, so the file
// need not exist; that matters for a target still to be written. If the absolute path cannot be
// formed, the name comes back as it was.
std::string fullPath(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::absolute(path, ec);
  return ec ? path : p.lexically_normal().string();
}

}  // namespace

// The keys stand in the order in which PROFILPRG2ARRAY adds its pairs; a new setting needs its key
// in both places. The views point at string literals, so they stay valid for the program's life.
const std::vector<std::string_view>& profileKeys() {
  static const std::vector<std::string_view> keys{
      "ParaKoord",         "ParaDateiQ",          "ParaDateiZ",        "ParaDezimal",
      "ParaKonstCheck",    "ParaAddKonstQuell",   "ParaAddKonstZiel",  "ParaMultiplikQuell",
      "ParaMultiplikZiel", "Para3D",              "ParaDateiNtv2BinAuto", "ParaKomKoTr",
      "ParaBezSys",        "ParaKomBezSys",       "ParaKoordSys1",     "ParaKoordSys2",
      "ParaKomKoordSys",   "ParaEllipsQ",         "ParaEllipsZ",       "ParaKomEllips",
      "ParaDateiKonf",     "ParaWortFilter",      "ParaWortSelekt",    "ParaWertBeschr",
      "ParaKomDatei"};
  return keys;
}

// The first pair with the key wins if a profile holds it twice. A missing key gives nullopt, which
// stays distinct from a stored empty value: PROFILARRAY2PRG treats the two differently for some
// keys.
std::optional<std::string> profileValue(const Profile& profile, std::string_view key) {
  for (const ProfilePair& p : profile)
    if (p.key == key) return p.value;
  return std::nullopt;
}

// Builds one string of 59 characters without separators, where a field is known by its position
// alone. `applyFileRunSettings` picks its layout by that length, so changing one width here means
// changing the positions in its case 59 as well.
std::string DTAKOORDTRANS::fileRunSettings() const {
  std::string s;
  s += digits(_NLESEPOSITION, 3) + digits(_NPUNKTBEZPOS, 3) + digits(_NPUNKTBESPOS, 3);
  s += digits(_NZEICHENXANZAHL, 2) + digits(_NZEICHENYANZAHL, 2) + digits(_NZEICHENZANZAHL, 2);
  s += digits(_NZEILENUEBERLESEN, 3);
  // An unset separator is stored as a blank to hold its column, so it reads back as a blank and
  // not as an empty text. A longer one is cut to its first character.
  s += _CSEPARATORQUELL.empty() ? std::string(" ") : _CSEPARATORQUELL.substr(0, utf8PrefixBytes(_CSEPARATORQUELL, 1));
  s += kindCode({{_LTEXTQUELL, "TXT"}, {_LCSVQUELL, "CSV"}, {_LDBASEQUELL, "DBF"}, {_LSHAPEQUELL, "SHP"},
                 {_LGENERQUELL, "GEN"}});
  s += flag(_LZEILENUNAB) + flag(_LSEPARATORQUELL) + flag(_LDEZIKOMMA) + flag(_LKOORDVERTAUSCHTQ);
  s += flag(_LWORTFILTERAKTIV) + digits(_NWORTFILTERCOUNT, 1) + flag(_LWORTFILTERUND);
  s += flag(_LWORTSELEKTAKTIV) + digits(_NWORTSELEKTCOUNT, 1) + flag(_LWORTSELEKTUND);
  // The four F fill positions 35 to 38, which the reader skips; the number of decimals follows at
  // 39. The closing FFFF fills 56 to 59 in the same way and brings the length to 59.
  s += flag(_LLEERZEILEAKTIV) + flag(_LWERTBESCHRAENKEN) + "FFFF";
  s += digits(_NNACHKOMMAANZAHL, 1);
  s += _CSEPARATORZIEL.empty() ? std::string(" ") : _CSEPARATORZIEL.substr(0, utf8PrefixBytes(_CSEPARATORZIEL, 1));
  s += flag(_LNACHKOMMAAUTO) + flag(_LNACHKOMMAOPT) + flag(_LQUELLUNDZIEL) + flag(_LDATEIERWEITERN) +
       flag(_LNULLFUEHREND);
  s += kindCode({{_LTEXTZIEL, "TXT"}, {_LCSVZIEL, "CSV"}, {_LDBASEZIEL, "DBF"}, {_LSHAPEZIEL, "SHP"},
                 {_LGENERZIEL, "GEN"}, {_LKMLZIEL, "KML"}});
  s += flag(_LTEXTUEBERNAHME) + flag(_LSEPARATORZIEL) + flag(_LSCHREIBEFEHLER) + flag(_LFELDUEBERNAHME) +
       flag(_LFILTERUEBERNAHME) + flag(_LDEZIKOMMAZ) + flag(_LKOORDVERTAUSCHTZ) + "FFFF";
  return s;
}

// Takes a snapshot of the window without changing it. The composite values have fixed widths that
// PROFILARRAY2PRG checks by length before it reads them: 28 characters for an ellipsoid, 114 for a
// coordinate system, 170 for the reference-system transition. Numbers are therefore written
// through `number` and `digits` with the same widths the reader steps by.
Profile DTAKOORDTRANS::PROFILPRG2ARRAY() const {
  Profile p;
  const auto add = [&p](std::string_view key, std::string value) { p.push_back({std::string(key), std::move(value)}); };
  add("ParaKoord", selectionString());
  add("ParaDateiQ", trimTrailingBlanks(_CDATEINAMEQ));
  add("ParaDateiZ", trimTrailingBlanks(_CDATEINAMEZ));
  // Source first, then target: "N3" stands for N on the source side and 3 decimals on the target
  // side.
  add("ParaDezimal", ODCNKSSOLLQ.text() + ODCNKSSOLLZ.text());
  // The order source constants, source factors, target constants, target factors is the one the
  // reader indexes by.
  add("ParaKonstCheck", flag(_LKONSTQUELL) + flag(_LMULTIQUELL) + flag(_LKONSTZIEL) + flag(_LMULTIZIEL));
  add("ParaAddKonstQuell", number(_CXKONSTQ, 12) + number(_CYKONSTQ, 12));
  add("ParaAddKonstZiel", number(_CXKONSTZ, 12) + number(_CYKONSTZ, 12));
  add("ParaMultiplikQuell", number(_CXMULTIQ, 12) + number(_CYMULTIQ, 12));
  add("ParaMultiplikZiel", number(_CXMULTIZ, 12) + number(_CYMULTIZ, 12));
  add("Para3D", flag(shell::programFlags().threeDMode));
  add("ParaDateiNtv2BinAuto", trimTrailingBlanks(_CDATEINAMENTV2));
  add("ParaKomKoTr", _CHKOM);
  std::string shifts;
  for (double v : {_NVX1, _NVY1, _NVZ1, _NDRX1, _NDRY1, _NDRZ1, _NMAS1, _NVX2, _NVY2, _NVZ2, _NDRX2, _NDRY2, _NDRZ2,
                   _NMAS2})
    shifts += number(v, 12);
  // 14 numbers of 12 characters take positions 1 to 168; the two one-digit codes follow at 169 and
  // 170.
  add("ParaBezSys", shifts + digits(_WDATYP, 1) + digits(_WUETYP, 1));
  add("ParaKomBezSys", _CBKOM);
  std::string system1, system2;
  for (double v : {_NPAR11, _NPAR12, _NPAR13, _NPAR14, _NPAR15, _NPAR16, _NPAR17, _NPAR18}) system1 += number(v, 14);
  for (double v : {_NPAR21, _NPAR22, _NPAR23, _NPAR24, _NPAR25, _NPAR26, _NPAR27, _NPAR28}) system2 += number(v, 14);
  // Eight numbers of 14 characters take positions 1 to 112, and the type follows in two digits at
  // 113.
  add("ParaKoordSys1", system1 + digits(_NKOORD1, 2));
  add("ParaKoordSys2", system2 + digits(_NKOORD2, 2));
  add("ParaKomKoordSys", _CKKOM);
  add("ParaEllipsQ", number(_NHAGRQ, 12) + number(_NHAKLQ, 12) + digits(_NELLQ, 4));
  add("ParaEllipsZ", number(_NHAGRZ, 12) + number(_NHAKLZ, 12) + digits(_NELLZ, 4));
  add("ParaKomEllips", _CEKOM);
  add("ParaDateiKonf", fileRunSettings());
  add("ParaWortFilter", paddedWords({&_CWORTFILTER1, &_CWORTFILTER2, &_CWORTFILTER3}, 20));
  add("ParaWortSelekt", paddedWords({&_CWORTSELEKT1, &_CWORTSELEKT2, &_CWORTSELEKT3}, 20));
  add("ParaWertBeschr", paddedWords({&_CXMIN, &_CXMAX, &_CYMIN, &_CYMAX}, 12));
  add("ParaKomDatei", _CDKOM);
  return p;
}

// Recognises a layout by its number of characters and sets the members from fixed positions. It
// returns false for an unknown length, after setting the standard, and for an unknown kind code,
// where the other fields are still applied and the kind falls back to text. The derived flags are
// not touched; SETLOGIC has to run afterwards.
bool DTAKOORDTRANS::applyFileRunSettings(const std::string& v) {
  bool known = true;
  // The clamp comes before the cast because converting a double outside the target's range is
  // undefined: a stored "-5" becomes 0.
  const auto num = [&v](std::size_t from, std::size_t n) {
    return static_cast<std::uint16_t>(std::clamp(platform::Val(piece(v, from, n)), 0.0, 65535.0));
  };
  const auto on = [&v](std::size_t at) { return piece(v, at, 1) == "T"; };
  // Reads one digit strictly; a blank, a letter or a position past the end gives 0.
  const auto count = [&v](std::size_t at) {
    const std::string c = piece(v, at, 1);
    return static_cast<std::uint16_t>(c.size() == 1 && c[0] >= '0' && c[0] <= '9' ? c[0] - '0' : 0);
  };
  const auto sourceKind = [&](std::size_t at) {
    const std::string code = piece(v, at, 3);
    // All kinds are cleared first, so exactly one source flag is on afterwards, whatever the
    // window held before. `targetKind` does the same for its six.
    _LTEXTQUELL = _LCSVQUELL = _LDBASEQUELL = _LSHAPEQUELL = _LGENERQUELL = false;
    if (code == "CSV") _LCSVQUELL = true;
    else if (code == "DBF") _LDBASEQUELL = true;
    else if (code == "SHP") _LSHAPEQUELL = true;
    else if (code == "GEN") _LGENERQUELL = true;
    else {
      _LTEXTQUELL = true;
      // `known` can only fall from true to false, so a good target code later does not hide an
      // unknown source code.
      known = known && code == "TXT";
    }
  };
  const auto targetKind = [&](std::size_t at) {
    const std::string code = piece(v, at, 3);
    _LTEXTZIEL = _LCSVZIEL = _LDBASEZIEL = _LSHAPEZIEL = _LGENERZIEL = _LKMLZIEL = false;
    if (code == "CSV") _LCSVZIEL = true;
    else if (code == "DBF") _LDBASEZIEL = true;
    else if (code == "SHP") _LSHAPEZIEL = true;
    else if (code == "GEN") _LGENERZIEL = true;
    else if (code == "KML") _LKMLZIEL = true;
    else {
      _LTEXTZIEL = true;
      known = known && code == "TXT";
    }
  };
  // From the source kind's end on, the layouts hold one run of flags in the same order.
  const auto sourceFlags = [&](std::size_t at) {
    _LZEILENUNAB = on(at);
    _LSEPARATORQUELL = on(at + 1);
    _LDEZIKOMMA = on(at + 2);
    _LKOORDVERTAUSCHTQ = on(at + 3);
    _LWORTFILTERAKTIV = on(at + 4);
  };
  const auto writing = [&](std::size_t at) {
    _LNACHKOMMAAUTO = on(at);
    _LNACHKOMMAOPT = on(at + 1);
    _LQUELLUNDZIEL = on(at + 2);
    _LDATEIERWEITERN = on(at + 3);
    _LNULLFUEHREND = on(at + 4);
  };
  const auto copying = [&](std::size_t at) {
    _LTEXTUEBERNAHME = on(at);
    _LSEPARATORZIEL = on(at + 1);
    _LSCHREIBEFEHLER = on(at + 2);
    _LFELDUEBERNAHME = on(at + 3);
    _LFILTERUEBERNAHME = on(at + 4);
    _LDEZIKOMMAZ = on(at + 5);
    _LKOORDVERTAUSCHTZ = on(at + 6);
  };
  // The length is the only mark of a layout. 59 is the one `fileRunSettings` writes; 49, 42 and 40
  // are only read. Lengths are counted in characters, so a separator of several bytes does not
  // move a string into another case.
  switch (utf8Length(v)) {
    case 59:
      _NLESEPOSITION = num(1, 3);
      _NPUNKTBEZPOS = num(4, 3);
      _NPUNKTBESPOS = num(7, 3);
      _NZEICHENXANZAHL = num(10, 2);
      _NZEICHENYANZAHL = num(12, 2);
      _NZEICHENZANZAHL = num(14, 2);
      _NZEILENUEBERLESEN = num(16, 3);
      _CSEPARATORQUELL = piece(v, 19, 1);
      sourceKind(20);
      sourceFlags(23);
      // This count does not last: PROFILARRAY2PRG counts the words themselves later and overwrites
      // it, as it does for the selection count at 31.
      _NWORTFILTERCOUNT = count(28);
      _LWORTFILTERUND = on(29);
      _LWORTSELEKTAKTIV = on(30);
      _NWORTSELEKTCOUNT = count(31);
      _LWORTSELEKTUND = on(32);
      _LLEERZEILEAKTIV = on(33);
      _LWERTBESCHRAENKEN = on(34);
      // Jumps from 34 to 39 over the four filler characters.
      _NNACHKOMMAANZAHL = num(39, 1);
      _CSEPARATORZIEL = piece(v, 40, 1);
      writing(41);
      targetKind(46);
      copying(49);
      break;
    case 49:
      _NLESEPOSITION = num(1, 3);
      _NPUNKTBEZPOS = num(4, 3);
      _NPUNKTBESPOS = num(7, 3);
      _NZEICHENXANZAHL = num(10, 2);
      // This layout has one character count at 10 and no further two, so the lines to skip already
      // start at 12 instead of 16 and the fields after them move up by four.
      _NZEILENUEBERLESEN = num(12, 3);
      _CSEPARATORQUELL = piece(v, 15, 1);
      sourceKind(16);
      sourceFlags(19);
      _NWORTFILTERCOUNT = count(24);
      _LWORTFILTERUND = on(25);
      _LWORTSELEKTAKTIV = on(26);
      _NWORTSELEKTCOUNT = count(27);
      _LWORTSELEKTUND = on(28);
      _LLEERZEILEAKTIV = on(29);
      _LWERTBESCHRAENKEN = on(30);
      // Position 31 is passed over here, as is the last one, 49: `copying(42)` ends at 48.
      _NNACHKOMMAANZAHL = num(32, 1);
      _CSEPARATORZIEL = piece(v, 33, 1);
      writing(34);
      targetKind(39);
      copying(42);
      break;
    case 42:
      _NLESEPOSITION = num(1, 3);
      _NPUNKTBEZPOS = num(4, 3);
      _NPUNKTBESPOS = num(7, 3);
      _NZEICHENXANZAHL = num(10, 2);
      _NZEILENUEBERLESEN = num(12, 3);
      _CSEPARATORQUELL = piece(v, 15, 1);
      sourceKind(16);
      sourceFlags(19);
      // No word counts or and/or switches are stored in this layout, so the blank-line switch
      // follows directly on the filter flag at 23.
      _LLEERZEILEAKTIV = on(24);
      _LWERTBESCHRAENKEN = on(25);
      _NNACHKOMMAANZAHL = num(26, 1);
      _CSEPARATORZIEL = piece(v, 27, 1);
      writing(28);
      targetKind(33);
      copying(36);
      break;
    case 40:
      _NLESEPOSITION = num(1, 3);
      // The layout has no room for these two positions; 0 switches them off, as SETLOGIC tests
      // them for being above 0.
      _NPUNKTBEZPOS = _NPUNKTBESPOS = 0;
      _NZEICHENXANZAHL = num(4, 2);
      _NZEILENUEBERLESEN = num(6, 3);
      _CSEPARATORQUELL = piece(v, 9, 1);
      // The kinds are stored as one flag each instead of a code of three letters. That is why
      // `known` stays true throughout this case.
      _LTEXTQUELL = on(10);
      _LCSVQUELL = on(11);
      _LDBASEQUELL = on(12);
      _LSHAPEQUELL = on(13);
      _LGENERQUELL = on(14);
      sourceFlags(15);
      _LLEERZEILEAKTIV = on(20);
      _LWERTBESCHRAENKEN = on(21);
      _NNACHKOMMAANZAHL = num(22, 1);
      _CSEPARATORZIEL = piece(v, 23, 1);
      writing(24);
      _LTEXTZIEL = on(29);
      _LCSVZIEL = on(30);
      _LDBASEZIEL = on(31);
      _LSHAPEZIEL = on(32);
      _LGENERZIEL = on(33);
      // The five target flags at 29 to 33 have no place for KML, so it is cleared here lest an
      // earlier setting stay on beside them.
      _LKMLZIEL = false;
      copying(34);
      break;
    default:
      STANDARDDATEIPARA();
      return false;
  }
  return known;
}

// A stored file name as found: at its place, else the same name in the user data directory. A
// blank name is none, and a name without its folder is one of the user data directory: what a
// profile holds never depends on the working folder.
std::string DTAKOORDTRANS::storedFile(const std::string& name, bool target) const {
  // The result is a candidate path and may name a file that does not exist; the callers test that
  // where they need an existing file.
  if (isBlank(name)) return {};
  const fs::path path(name);
  // The two parts are joined as plain text, so the directory has to bring its own closing
  // separator.
  std::string inUserData = shell_.userDataDirectory() + path.filename().string();
  if (!path.is_absolute()) return inUserData;
  // A source or grid moves as soon as its file is missing. A target may well not exist yet, so it
  // keeps its place while its folder holds at least one file; with the folder gone or without
  // files it moves to the user data directory.
  const bool movable = target ? !isFile(name) && !folderHoldsAFile(path.parent_path()) : !isFile(name);
  return movable ? inUserData : name;
}

// Applies the keys one by one; a key with an unusable value is noted in `profileNotTaken_` and the
// rest still goes on. The order matters: the mode is set before the read-only state of the height
// field depends on it, and SETLOGIC runs after the file-run settings and the words it derives
// from.
DTAKOORDTRANS& DTAKOORDTRANS::PROFILARRAY2PRG(const Profile& profile) {
  const auto get = [&profile](std::string_view key) { return profileValue(profile, key); };
  const auto at = [](const std::string& v, std::size_t from, std::size_t n) {
    return platform::Val(piece(v, from, n));
  };
  const auto word = [](const std::string& v, std::size_t from, std::size_t n) {
    return static_cast<std::uint16_t>(std::clamp(platform::Val(piece(v, from, n)), 0.0, 65535.0));
  };
  const auto text = [&get](std::string_view key) {
    auto v = get(key);
    return empty(v) ? std::string() : *v;
  };
  // A value stored but replaced: said by the settings file's loader.
  profileNotTaken_.clear();
  // Adds a message and nothing more; setting the replacement remains with the caller.
  const auto notTaken = [this](std::string_view key) {
    profileNotTaken_.push_back(std::string(key) + ": " + _ASPRACHTEXTE.text(kTextValueNotTaken));
  };

  // 1-2: the user ellipsoids.
  for (int n : {1, 2}) {
    const std::string_view key = n == 1 ? "ParaEllipsQ" : "ParaEllipsZ";
    const auto v = get(key);
    // 12 + 12 + 4 characters: the two axes at 1 and 13, the number at 25. Any other length is not
    // read in part.
    if (v && utf8Length(*v) == 28) {
      (n == 1 ? _NHAGRQ : _NHAGRZ) = at(*v, 1, 12);
      (n == 1 ? _NHAKLQ : _NHAKLZ) = at(*v, 13, 12);
      (n == 1 ? _NELLQ : _NELLZ) = word(*v, 25, 4);
      if (!BENUTZERELLIPSOID(n)) {
        // Replaced, as said: axes the library refuses do not stay in the window, where they
        // would be stored again (beyond their field's width, as stars).
        notTaken(key);
        STANDARDELLIPSOID(n);
      }
    } else {
      if (!empty(v)) notTaken(key);
      STANDARDELLIPSOID(n);
    }
  }
  _CEKOM = text("ParaKomEllips");
  // 4-5: the user coordinate systems.
  for (int n : {1, 2}) {
    const std::string_view key = n == 1 ? "ParaKoordSys1" : "ParaKoordSys2";
    const auto v = get(key);
    // A missing or blank value gets the standard silently; one with text of the wrong length is
    // also reported.
    if (!v || utf8Length(*v) != 114) {
      if (!empty(v)) notTaken(key);
      STANDARDKOORDSYS(n);
      continue;
    }
    // The pointers let one loop fill either system's eight members. For i = 7 the number starts at
    // 1 + 14 * 7 = 99 and ends at 112, just before the type.
    double* p[2][8] = {{&_NPAR11, &_NPAR12, &_NPAR13, &_NPAR14, &_NPAR15, &_NPAR16, &_NPAR17, &_NPAR18},
                       {&_NPAR21, &_NPAR22, &_NPAR23, &_NPAR24, &_NPAR25, &_NPAR26, &_NPAR27, &_NPAR28}};
    for (std::size_t i = 0; i < 8; ++i) *p[n - 1][i] = at(*v, 1 + 14 * i, 14);
    std::uint16_t& type = n == 1 ? _NKOORD1 : _NKOORD2;
    type = word(*v, 113, 2);
    // Type 0 goes straight to the standard and is not reported, unlike a set that BENUTZERKOORDSYS
    // refuses.
    if (type == 0) {
      STANDARDKOORDSYS(n);
    } else if (!BENUTZERKOORDSYS(n)) {
      notTaken(key);
      STANDARDKOORDSYS(n);
    }
  }
  _CKKOM = text("ParaKomKoordSys");
  // 7: the user reference-system transition; a method or count the library does not know is
  // an unusable set.
  if (const auto v = get("ParaBezSys"); v && utf8Length(*v) == 170) {
    double* shift[14] = {&_NVX1, &_NVY1, &_NVZ1, &_NDRX1, &_NDRY1, &_NDRZ1, &_NMAS1,
                         &_NVX2, &_NVY2, &_NVZ2, &_NDRX2, &_NDRY2, &_NDRZ2, &_NMAS2};
    for (std::size_t i = 0; i < 14; ++i) *shift[i] = at(*v, 1 + 12 * i, 12);
    _WDATYP = word(*v, 169, 1);
    _WUETYP = word(*v, 170, 1);
    // The numbers are already in the members at this point, so an unknown code has to be followed
    // by STANDARDBEZSYS to replace them.
    if (_WDATYP >= 1 && _WDATYP <= 4 && _WUETYP >= 1 && _WUETYP <= 2) {
      if (!BENUTZERBEZSYS()) notTaken("ParaBezSys");
    } else {
      notTaken("ParaBezSys");
      STANDARDBEZSYS();
    }
  } else {
    if (!empty(v)) notTaken("ParaBezSys");
    STANDARDBEZSYS();
  }
  _CBKOM = text("ParaKomBezSys");
  // 9: the mode.
  PROSET3DMODUS(false, true);
  // The window was put into 2D just above, so a missing, blank or unknown value leaves it there.
  // Only an unknown one is reported; "F" is a proper value.
  if (const auto v = get("Para3D"); !empty(v) && *v == "T")
    PROSET3DMODUS(true, true);
  else if (!empty(v) && *v != "F")
    notTaken("Para3D");
  // 10: the decimals.
  {
    const auto v = get("ParaDezimal");
    // Sets code and field together, with the codes EDITCHANGE uses: 1000 for N, 100 for A, 0 to 9
    // for a digit. A missing or unknown character becomes A.
    const auto side = [](std::optional<char> c, std::uint16_t& code, EditModel& field) {
      if (c == 'N') {
        code = 1000;
        field.setText("N");
      } else if (c && *c >= '0' && *c <= '9') {
        code = static_cast<std::uint16_t>(*c - '0');
        field.setText(std::string(1, *c));
      } else {
        code = 100;
        field.setText("A");
      }
    };
    // First and last character serve the two sides, so a value of one character sets both: "5"
    // gives 5 decimals for source and target.
    const std::optional<char> first = v && !v->empty() ? std::optional<char>(v->front()) : std::nullopt;
    const std::optional<char> last = v && !v->empty() ? std::optional<char>(v->back()) : std::nullopt;
    side(first, _NNKSQ, ODCNKSSOLLQ);
    side(last, _NNKSZ, ODCNKSSOLLZ);
    const auto known = [](char c) { return c == 'N' || c == 'A' || (c >= '0' && c <= '9'); };
    // A value that is not blank has at least one character, so `first` and `last` may be
    // dereferenced once `empty` has answered false.
    if (!empty(v) && (!known(*first) || !known(*last))) notTaken("ParaDezimal");
  }
  // 11: the selections.
  GRUNDEINSTELLUNG(get("ParaKoord").value_or(""), 0, true);
  // 12-14: the files and the file mode.
  {
    const std::string source = storedFile(get("ParaDateiQ").value_or(""), false);
    // A source that is not there is dropped, since it has to be read; the target below is kept
    // even if no such file exists yet.
    _CDATEINAMEQ = isFile(source) ? fullPath(source) : std::string();
    const std::string target = storedFile(get("ParaDateiZ").value_or(""), true);
    _CDATEINAMEZ = target.empty() ? std::string() : fullPath(target);
    // File mode needs both names. A vanished source file therefore brings the window back to
    // single-point input although the target is still known.
    const bool files = !_CDATEINAMEQ.empty() && !_CDATEINAMEZ.empty();
    _LDATEIMODUS = files;
    shell::programFlags().fileMode = files;
    // In file mode the coordinates come from the file, so the input fields are locked; passing
    // `files` also unlocks them when a profile without files is applied.
    ODCKOORDQX.setReadOnly(files);
    ODCKOORDQY.setReadOnly(files);
    // The height field is touched in 3D only, which relies on the mode having been set earlier in
    // this method.
    if (shell::programFlags().threeDMode) ODCELLHGTQ.setReadOnly(files);
  }
  // 15: the switches of the constants and factors.
  {
    const auto v = get("ParaKonstCheck");
    // Guards the four index accesses below. With another length all switches are off; with four
    // characters each is read by itself, so "TxFT" turns on the first and the last and is still
    // reported.
    const bool four = v && utf8Length(*v) == 4;
    if (!empty(v) && (!four || v->find_first_not_of("TF") != std::string::npos)) notTaken("ParaKonstCheck");
    _LKONSTQUELL = four && (*v)[0] == 'T';
    _LMULTIQUELL = four && (*v)[1] == 'T';
    _LKONSTZIEL = four && (*v)[2] == 'T';
    _LMULTIZIEL = four && (*v)[3] == 'T';
    ODCKONSTQUELL.setChecked(_LKONSTQUELL);
    ODCMULTIQUELL.setChecked(_LMULTIQUELL);
    ODCKONSTZIEL.setChecked(_LKONSTZIEL);
    ODCMULTIZIEL.setChecked(_LMULTIZIEL);
  }
  // 16: the constants and factors.
  {
    // Holds references, so the loop below writes straight into the window's members and edit
    // fields.
    struct Pair {
      std::string_view key;
      std::string& x;
      std::string& y;
      EditModel& xField;
      EditModel& yField;
      const char* standard;
    };
    // The standards leave a coordinate unchanged: 0.0 is added, 1.0 is multiplied.
    Pair pairs[] = {{"ParaAddKonstQuell", _CXKONSTQ, _CYKONSTQ, ODCXKONSTQ, ODCYKONSTQ, "0.0"},
                    {"ParaAddKonstZiel", _CXKONSTZ, _CYKONSTZ, ODCXKONSTZ, ODCYKONSTZ, "0.0"},
                    {"ParaMultiplikQuell", _CXMULTIQ, _CYMULTIQ, ODCXMULTIQ, ODCYMULTIQ, "1.0"},
                    {"ParaMultiplikZiel", _CXMULTIZ, _CYMULTIZ, ODCXMULTIZ, ODCYMULTIZ, "1.0"}};
    for (Pair& p : pairs) {
      const auto v = get(p.key);
      if (!v) {
        p.x = p.y = p.standard;
      } else {
        if (!empty(v)) {
          p.x = NORMNUM(Value(piece(*v, 1, 12)), 12, true);
          p.y = utf8Length(*v) < 13 ? std::string("0.0") : NORMNUM(Value(piece(*v, 13, 12)), 12, true);
        }
        // Covers a number that NORMNUM gives back as an empty text, so that a field does not end
        // up blank.
        if (p.x.empty()) p.x = p.standard;
        if (p.y.empty()) p.y = p.standard;
      }
      p.xField.setText(p.x);
      p.yField.setText(p.y);
    }
  }
  // 17: the NTv2 grid file.
  {
    // The stored name is kept apart from the path that was searched, because the message below
    // should show the name as the profile has it.
    const std::string stored = text("ParaDateiNtv2BinAuto");
    const std::string grid = storedFile(stored, false);
    // Cleared before the test, so a grid that is not found does not leave the previous name to be
    // saved again.
    _CDATEINAMENTV2.clear();
    if (isFile(grid)) {
      _CDATEINAMENTV2 = grid;
      library_.setntvbinautofile(grid);
    } else if (!stored.empty()) {
      profileNotTaken_.push_back("ParaDateiNtv2BinAuto " + stored + ": " + _ASPRACHTEXTE.text(kTextGridNotFound));
    }
  }
  // 18: the description.
  _CHKOM = text("ParaKomKoTr");
  // A profile without a description gets the program's text 47 in the chosen language.
  if (_CHKOM.empty()) _CHKOM = _ASPRACHTEXTE.text(47);
  // 19-22: the file-run settings, filters and value limits.
  {
    // A missing key gets the standard silently. A blank value takes the same standard inside
    // `applyFileRunSettings` unless its length fits a layout, and is not reported either.
    const auto v = get("ParaDateiKonf");
    if (!v)
      STANDARDDATEIPARA();
    else if (!applyFileRunSettings(*v) && !empty(v))
      notTaken("ParaDateiKonf");
  }
  // The reverse of `paddedWords`: word i starts at character 1 + n * i, and one past the end is
  // empty. Blanks around a word are lost.
  const auto words = [&get](std::string_view key, std::initializer_list<std::string*> out, std::size_t n, bool upper) {
    const auto v = get(key);
    std::size_t i = 0;
    for (std::string* w : out) {
      *w = empty(v) ? std::string() : trimBlanks(piece(*v, 1 + n * i, n));
      // Asked for with the filter words only; the selection words and value limits keep their
      // case.
      if (upper) *w = upperAscii(*w);
      ++i;
    }
  };
  // Gives the place of the last filled word, not the number of filled ones: "", "", "X" counts as
  // 3, so that a loop over the first words still reaches the X.
  const auto countOf = [](const std::string& a, const std::string& b, const std::string& c) {
    return static_cast<std::uint16_t>(!c.empty() ? 3 : !b.empty() ? 2 : !a.empty() ? 1 : 0);
  };
  words("ParaWortFilter", {&_CWORTFILTER1, &_CWORTFILTER2, &_CWORTFILTER3}, 20, true);
  _NWORTFILTERCOUNT = countOf(_CWORTFILTER1, _CWORTFILTER2, _CWORTFILTER3);
  words("ParaWortSelekt", {&_CWORTSELEKT1, &_CWORTSELEKT2, &_CWORTSELEKT3}, 20, false);
  _NWORTSELEKTCOUNT = countOf(_CWORTSELEKT1, _CWORTSELEKT2, _CWORTSELEKT3);
  words("ParaWertBeschr", {&_CXMIN, &_CXMAX, &_CYMIN, &_CYMAX}, 12, false);
  // Has to follow the two counts above, because a filter without words counts as inactive.
  SETLOGIC();
  _CDKOM = text("ParaKomDatei");
  return *this;
}

// Turns the switches the user chose into the flags that hold for the present pair of source and
// target kinds. It changes no input, so it can be repeated, and it has to be after any change to a
// kind, switch or count.
DTAKOORDTRANS& DTAKOORDTRANS::SETLOGIC() {
  const bool lines = _LTEXTQUELL && !_LZEILENUNAB;
  // A dBase source is the one kind left out here; a text source counts only while `_LZEILENUNAB`
  // is off.
  _LTEXTUEBERNAHMEAKTIV = _LTEXTUEBERNAHME && _LTEXTZIEL && (lines || _LCSVQUELL || _LGENERQUELL || _LSHAPEQUELL);
  // Fields are carried over only between equal kinds, CSV to CSV or dBase to dBase.
  _LFELDUEBERNAHMEAKTIV = _LFELDUEBERNAHME && ((_LCSVQUELL && _LCSVZIEL) || (_LDBASEQUELL && _LDBASEZIEL));
  _LFILTERUEBERNAHMEAKTIV =
      _LFILTERUEBERNAHME && ((_LTEXTZIEL && (lines || _LCSVQUELL)) || (_LCSVZIEL && _LCSVQUELL));
  // Hangs on the filter copying switch as well as on the value limits; with either one off it
  // stays off.
  _LWERTUEBERNAHMEAKTIV =
      _LFILTERUEBERNAHME && _LWERTBESCHRAENKEN && (_LTEXTZIEL || _LCSVZIEL) && (lines || _LCSVQUELL);
  // A switched-on word filter counts only if it has a word, while skipped lines count without a
  // switch as soon as their number is above 0.
  const bool filters = (_LWORTFILTERAKTIV && _NWORTFILTERCOUNT > 0) || (_LWORTSELEKTAKTIV && _NWORTSELEKTCOUNT > 0) ||
                       _LLEERZEILEAKTIV || _NZEILENUEBERLESEN > 0;
  // For a dBase source only the number to skip matters; word filters and the blank-line switch
  // have no effect there.
  _LFILTERAKTIV = (filters && (lines || _LCSVQUELL)) || (_LDBASEQUELL && _NZEILENUEBERLESEN > 0);
  // For a KML target, one of the two positions above 0 is enough.
  _LPUNKTNAMEAKTIV = _LKMLZIEL && (_NPUNKTBEZPOS > 0 || _NPUNKTBESPOS > 0);
  return *this;
}

}  // namespace kv::mainwin
