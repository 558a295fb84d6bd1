// CSV sources and targets: the two readers take the coordinates from fields chosen by number and
// keep the text around them for field takeover; the writer joins the formatted values with the
// copied fields. One record is one line.
//
// A coordinate or height field must be wholly a number (blanks around it allowed): "12abc" or
// "1,5" without decimal commas would otherwise pass as 12 or 1.

#include <algorithm>
#include <cstring>

#include "kartovia/filerun/file_run.h"
#include "kartovia/filerun/file_run_texts.h"
#include "kartovia/filerun/number_scan.h"
#include "kartovia/shell/program_flags.h"
#include "kartovia/util/csv.h"
#include "kartovia/util/numtext.h"

namespace kv::filerun {

namespace {

constexpr std::string_view kQuote = "\"";
// Least width of an alphanumeric value when padding is on; shorter text is filled up with
// asterisks, and the writer's buffer reserves this much for each of its two text values.
constexpr std::size_t kAlphanumericWidth = 19;

// The field's value when it is wholly a number; with `commas` a comma is a decimal point.
std::optional<double> fieldNumber(std::string_view field, bool commas) {
  // Without a comma the field is parsed as it stands, so "1.5" takes the same path under either
  // setting. With `commas` set, "1,5" is copied and becomes "1.5" before parsing.
  if (!commas || field.find(',') == std::string_view::npos) return wholeNumber(field);
  std::string converted(field);
  std::replace(converted.begin(), converted.end(), ',', '.');
  return wholeNumber(converted);
}

}  // namespace

// Stores the text before field `first` and the text from the end of field `last` on. A piece is
// assigned only if its field is found and not empty, so otherwise the old content stays; a caller
// that must not carry it over clears it beforehand. In the alphanumeric case an empty coordinate
// field stops the work at once, while in the numeric case the two pieces are decided
// independently.
void FileRunEngine::csvPieces(std::string_view line, std::uint16_t first, std::uint16_t last, bool alphanumeric) {
  std::uint32_t before = 0, after = 0, length = 0;
  const std::string separator(1, sourceSeparator());
  if (alphanumeric) {
    if (!FASTFIELDSEPLENCSV(line, separator, kQuote, first, before, after, length) || length == 0) return;
    if (first > 1 && before > 0) w_._CTEXTVOR.assign(line.substr(0, before));
    // With a single field the positions found for `first` also serve the trailing text, so the
    // second lookup is skipped.
    if (last != first && !FASTFIELDSEPLENCSV(line, separator, kQuote, last, before, after, length)) return;
    // `after` counts from 1, hence the subtraction. The cap at the line's length keeps substr from
    // throwing when the position lies beyond the end.
    if (after > 0 && length > 0) w_._CTEXTNACH.assign(line.substr(std::min<std::size_t>(after - 1, line.size())));
    return;
  }
  if (first > 1 && FASTFIELDSEPLENCSV(line, separator, kQuote, first, before, after, length) && before > 0 &&
      length > 0)
    w_._CTEXTVOR.assign(line.substr(0, before));
  if (FASTFIELDSEPLENCSV(line, separator, kQuote, last, before, after, length) && after > 0 && length > 0)
    w_._CTEXTNACH.assign(line.substr(std::min<std::size_t>(after - 1, line.size())));
}

// With text or field takeover on, the whole line goes into the leading piece and the other pieces
// are emptied, because the caller may already have filled them from this same line. The return
// code tells whether there is a line to copy.
int FileRunEngine::csvNoCoordinates(std::string_view line, std::string& message, int lineNumber) {
  reportLine(kTextNoCoordinates, lineNumber, message);
  if (!w_._LTEXTUEBERNAHMEAKTIV && !w_._LFELDUEBERNAHMEAKTIV) return kRecordError;
  w_._CTEXTVOR.assign(line);
  w_._CTEXTZWISCHEN1.clear();
  w_._CTEXTZWISCHEN2.clear();
  w_._CTEXTNACH.clear();
  return kRecordErrorCopied;
}

// Reads two neighbouring fields, and a third as height in 3D mode. The pieces are set before the
// numbers are checked, whereas x, y and h are assigned only on success, so a failed record leaves
// the caller's values untouched.
int FileRunEngine::LESEKOORDCSVNUM(double& x, double& y, double& h, std::string& message, int lineNumber) {
  if (w_._LFELDUEBERNAHMEAKTIV) {
    w_._CTEXTVOR.clear();
    w_._CTEXTZWISCHEN1.clear();
    w_._CTEXTZWISCHEN2.clear();
    w_._CTEXTNACH.clear();
  }
  std::string_view line;
  // A code of zero or more ends the call and is passed on; only a negative one means that `line`
  // holds a record to parse.
  if (const int code = beginLine(LineKind::Numeric, line, message, lineNumber); code >= 0) return code;
  const bool threeD = shell::programFlags().threeDMode;
  // Fields count from 1, so a position of 0 is read as the first field.
  const std::uint16_t p = std::max<std::uint16_t>(w_._NLESEPOSITION, 1);
  const auto last = static_cast<std::uint16_t>(p + (threeD ? 2 : 1));
  const bool pieces = w_._LTEXTUEBERNAHMEAKTIV || w_._LFELDUEBERNAHMEAKTIV;
  const char sep = sourceSeparator();
  const bool commas = w_._LDEZIKOMMA;
  // The height starts as 0 rather than empty, so that a 2D record passes the check below and
  // returns 0.
  std::optional<double> first, second, height = 0.0;
  if (line.find('"') == std::string_view::npos) {
    // Without quotation marks the fields are what lies between the separators: one pass.
    std::string_view field[3];
    std::size_t start = 0;
    std::size_t n = 1;
    // Skips p - 1 separators. For "A;B;10;20" and p = 3, start moves from 0 to 2 to 4, where "10"
    // begins. A start equal to the line's length is an empty last field; one beyond it means that
    // the field does not exist.
    for (; n < p && start <= line.size(); ++n) {
      const auto at = line.find(sep, start);
      start = at == std::string_view::npos ? line.size() + 1 : at + 1;
    }
    const std::size_t fieldsStart = start;
    const std::size_t count = last - p + 1;
    std::size_t end = start;
    // Fields missing at the end of the line stay empty views, and `end` stays behind the last
    // field found.
    for (std::size_t k = 0; k < count && start <= line.size(); ++k) {
      const auto at = line.find(sep, start);
      end = at == std::string_view::npos ? line.size() : at;
      field[k] = line.substr(start, end - start);
      start = end + 1;
    }
    if (pieces) {
      // Both pieces keep the separator next to the coordinates: "A;B;10;20;C" with p = 3 in 2D
      // gives "A;B;" and ";C". The writer takes that one separator off again.
      if (p > 1 && fieldsStart <= line.size() && !field[0].empty()) w_._CTEXTVOR.assign(line.substr(0, fieldsStart));
      if (end < line.size() && !field[count - 1].empty()) w_._CTEXTNACH.assign(line.substr(end));
    }
    first = fieldNumber(field[0], commas);
    second = fieldNumber(field[1], commas);
    if (threeD) height = fieldNumber(field[2], commas);
  } else {
    // A separator may stand inside quotation marks here, so the fields are located by the
    // quote-aware functions instead of a plain search.
    if (pieces) csvPieces(line, p, last, false);
    const std::string separator(1, sep);
    first = fieldNumber(FASTTOKENCSVCOUNT(line, separator, kQuote, p), commas);
    second = fieldNumber(FASTTOKENCSVCOUNT(line, separator, kQuote, static_cast<std::uint16_t>(p + 1)), commas);
    if (threeD) height = fieldNumber(FASTTOKENCSVCOUNT(line, separator, kQuote, static_cast<std::uint16_t>(p + 2)), commas);
  }
  if (!first || !second || !height) return csvNoCoordinates(line, message, lineNumber);
  // The limits are tested in the order of the fields, before a possible exchange of the two
  // values.
  if (!withinLimits(*first, true) || !withinLimits(*second, false)) return outsideLimits(line);
  readNames(line, true, false);
  // With the exchange on, the fields "10;20" give x = 20 and y = 10.
  x = w_._LKOORDVERTAUSCHTQ ? *second : *first;
  y = w_._LKOORDVERTAUSCHTQ ? *first : *second;
  h = *height;
  return kRecordRead;
}

// The coordinate is one text field, with the height in the next field in 3D mode. The outputs are
// assigned only once the record is accepted.
int FileRunEngine::LESEKOORDCSVALPHA(std::string& coordinate, double& h, std::string& message, int lineNumber) {
  if (w_._LFELDUEBERNAHMEAKTIV) {
    w_._CTEXTVOR.clear();
    w_._CTEXTNACH.clear();
  }
  std::string_view line;
  if (const int code = beginLine(LineKind::AlphaSeparator, line, message, lineNumber); code >= 0) return code;
  const bool threeD = shell::programFlags().threeDMode;
  const std::uint16_t p = std::max<std::uint16_t>(w_._NLESEPOSITION, 1);
  if (w_._LTEXTUEBERNAHMEAKTIV || w_._LFELDUEBERNAHMEAKTIV)
    csvPieces(line, p, static_cast<std::uint16_t>(threeD ? p + 1 : p), true);

  const std::string separator(1, sourceSeparator());
  std::string text = FASTTOKENCSVCOUNT(line, separator, kQuote, p);
  std::optional<double> height = 0.0;
  // The height's decimal mark may be a comma whatever the source's setting.
  if (threeD) height = fieldNumber(FASTTOKENCSVCOUNT(line, separator, kQuote, static_cast<std::uint16_t>(p + 1)), true);
  // A text of fewer than three characters counts as no coordinate, as does an unreadable height.
  if (text.size() < 3 || !height) {
    const int code = csvNoCoordinates(line, message, lineNumber);
    return code;
  }
  readNames(line, true, false);
  coordinate = std::move(text);
  h = *height;
  return kRecordRead;
}

// Formats the values into one buffer, source before target and each height after its coordinates,
// then joins them with the copied fields. Records that need no quoting are joined directly; the
// others are rebuilt field by field.
void FileRunEngine::SCHREIBEKOORDCSV(double xQ, double yQ, std::string_view textQ, double hQ, double xZ, double yZ,
                                     std::string_view textZ, double hZ) {
  const bool threeD = shell::programFlags().threeDMode;
  const bool zeros = w_._LNULLFUEHREND;
  const bool optimal = w_._LNACHKOMMAOPT;
  const bool comma = w_._LDEZIKOMMAZ;
  const bool withSource = w_._LQUELLUNDZIEL;
  const bool numericQ = w_._NKOORDTYPQ == 0;
  const bool numericZ = w_._NKOORDTYPZ == 0;
  // The pieces are split at the source's separator, so they are used only if the source is CSV
  // too.
  const bool copyFields = w_._LFELDUEBERNAHMEAKTIV && w_._LCSVQUELL;
  const char sq = sourceSeparator();
  const char s = w_._CSEPARATORZIEL.empty() ? ' ' : w_._CSEPARATORZIEL.front();

  struct Format {
    int decimals;
    int width;
  };
  const auto format = [this](std::uint16_t systemDecimals) {
    if (w_._LNACHKOMMAAUTO) return Format{systemDecimals, 15};
    const int n = w_._NNACHKOMMAANZAHL;
    // Keeps the room before the decimal mark constant. For 3 system decimals, n = 1 gives width 13
    // and n = 0 gives 11, one less because the mark drops out; both leave 11 places for the whole
    // part.
    return Format{n, 15 + n - systemDecimals - (n == 0 ? 1 : 0)};
  };
  const Format planeZ = format(w_._NNKSMAXZ);
  const Format heightZ = format(w_._NNKSMAXHZ);
  const Format planeQ = format(w_._NNKSMAXQ);
  const Format heightQ = format(w_._NNKSMAXHQ);
  if (!optimal) {
    // The lower bound of 0 keeps a negative count from wrapping to a huge unsigned one.
    if (numericZ) roundPacked(xZ, yZ, w_.ODCCOMKOORDZ.value(), static_cast<std::uint16_t>(std::max(planeZ.decimals, 0)));
    if (withSource && numericQ)
      roundPacked(xQ, yQ, w_.ODCCOMKOORDQ.value(), static_cast<std::uint16_t>(std::max(planeQ.decimals, 0)));
  }

  // The values are formatted into one buffer with room for six numbers in their widths and two
  // alphanumeric fields.
  const int widest = std::max({planeZ.width, heightZ.width, planeQ.width, heightQ.width});
  const std::size_t room = 6 * numTextCapacity(widest) + 2 * kAlphanumericWidth + textQ.size() + textZ.size();
  // The buffer must have its full size before the first value is written, since `values` holds
  // views into it and a later resize could leave them dangling. It only grows and is reused for
  // the next record.
  if (csvValues_.size() < room) csvValues_.resize(room);
  char* o = csvValues_.data();
  std::string_view values[6];
  std::size_t count = 0;
  const auto number = [&](double value, const Format& f) {
    std::size_t n;
    if (optimal)
      n = zeros ? NORMNUMZEROInto(value, 15, true, comma, o) : NORMNUMInto(value, 15, true, comma, o);
    else
      n = zeros ? FORMNUMZEROInto(value, f.width, f.decimals, comma, o) : FORMNUMInto(value, f.width, f.decimals, comma, o);
    values[count++] = std::string_view(o, n);
    o += n;
  };
  // A text longer than its padding width is written whole.
  const auto alphanumeric = [&](std::string_view value) {
    const std::string_view t = trimBlanks(value);
    const char* start = o;
    // Padding goes in front: a text of 8 characters gets 11 asterisks.
    if (zeros && t.size() < kAlphanumericWidth) {
      std::memset(o, '*', kAlphanumericWidth - t.size());
      o += kAlphanumericWidth - t.size();
    }
    std::memcpy(o, t.data(), t.size());
    o += t.size();
    values[count++] = std::string_view(start, static_cast<std::size_t>(o - start));
  };

  if (withSource) {
    if (numericQ) {
      number(xQ, planeQ);
      number(yQ, planeQ);
    } else {
      alphanumeric(textQ);
    }
    if (threeD) number(hQ, heightQ);
  }
  if (numericZ) {
    number(xZ, planeZ);
    number(yZ, planeZ);
    // Only the views change places, not the text in the buffer. This has to come before the height
    // is added, while the last two entries are still the coordinates.
    if (w_._LKOORDVERTAUSCHTZ) std::swap(values[count - 2], values[count - 1]);
  } else {
    alphanumeric(textZ);
  }
  if (threeD) number(hZ, heightZ);

  std::string_view leading, trailing;
  if (copyFields) {
    leading = w_._CTEXTVOR;
    trailing = w_._CTEXTNACH;
    if (!leading.empty() && leading.back() == sq) leading.remove_suffix(1);
    if (!trailing.empty() && trailing.front() == sq) trailing.remove_prefix(1);
  }
  // If the separators differ, a copied text that contains the target's one cannot be joined
  // directly: "1,5" from a semicolon file would become two fields in a comma file.
  const auto plain = [&](std::string_view text) {
    return text.find('"') == std::string_view::npos && (s == sq || text.find(s) == std::string_view::npos);
  };
  bool direct = plain(leading) && plain(trailing);
  // A value can also force quoting, for instance a decimal comma when the target separator is a
  // comma.
  for (std::size_t i = 0; i < count && direct; ++i)
    direct = values[i].find_first_of(std::string_view("\"\r\n")) == std::string_view::npos &&
             values[i].find(s) == std::string_view::npos;
  std::string& line = lineBuffer_;
  line.clear();
  if (direct) {
    // Nothing to quote and the copied fields' separators stay: the fields as they stand.
    const auto copy = [&](std::string_view text) {
      if (s == sq) {
        line.append(text);
        return;
      }
      // `plain` has ruled out quotation marks, so each source separator here is a field boundary
      // and can be exchanged character by character.
      for (const char c : text) line += c == sq ? s : c;
    };
    if (!leading.empty()) {
      copy(leading);
      line += s;
    }
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0) line += s;
      line.append(values[i]);
    }
    if (!trailing.empty()) {
      line += s;
      copy(trailing);
    }
  } else {
    // The copied fields as other programs read them in the source, written as they would write
    // them into the target.
    bool first = true;
    const auto put = [&](std::string_view field) {
      if (!first) line += s;
      first = false;
      appendCsvRecordField(line, field, s);
    };
    // An empty piece adds no field, so no stray separator appears at either end of the record.
    const auto putFields = [&](std::string_view piece) {
      if (piece.empty()) return;
      for (const std::string& field : csvRecordFields(piece, sq)) put(field);
    };
    putFields(leading);
    for (std::size_t i = 0; i < count; ++i) put(values[i]);
    putFields(trailing);
  }
  line += "\r\n";
  target_.append(line);
}

}  // namespace kv::filerun
