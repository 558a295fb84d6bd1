// The readers of line-organised text sources: numeric values around the first separator or by
// character position and width, and alphanumeric coordinates the same two ways. One call reads
// one line. Positions are 0-based indexes into the current rest of the line.
//
// A value is text 23 when it holds no digit, or when its scan stopped in the middle of a number
// ("+-5", "1.2.3", "1,5" without decimal commas): the part that was read would be a wrong value.
// A stop at a letter or a blank ends a value cleanly (a point name "P12" before the separator, a
// unit behind the number), and so does a position reader's width.

#include <algorithm>

#include "kartovia/filerun/file_run.h"
#include "kartovia/filerun/file_run_texts.h"
#include "kartovia/filerun/number_scan.h"
#include "kartovia/shell/program_flags.h"
#include "kartovia/util/csv.h"
#include "kartovia/util/tokens.h"

namespace kv::filerun {

namespace {

using Index = std::ptrdiff_t;

constexpr std::string_view kNameDelimiters = " ;,\t";

Index size(std::string_view text) { return static_cast<Index>(text.size()); }
char at(std::string_view text, Index i) { return text[static_cast<std::size_t>(i)]; }
std::string_view part(std::string_view text, Index from, Index count) {
  return text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(count));
}
std::string_view from(std::string_view text, Index start) {
  return start >= size(text) ? std::string_view() : text.substr(static_cast<std::size_t>(start));
}

// The position of the n-th separator (n from 1); -1 when there are fewer.
Index nthSeparator(std::string_view text, char separator, int n) {
  Index found = -1;
  for (int i = 0; i < n; ++i) {
    const auto p = text.find(separator, static_cast<std::size_t>(found + 1));
    if (p == std::string_view::npos) return -1;
    found = static_cast<Index>(p);
  }
  return found;
}

Index firstDigit(std::string_view text, Index limit) {
  const Index end = std::min(limit, size(text));
  for (Index i = 0; i < end; ++i)
    if (isDigit(at(text, i))) return i;
  return -1;
}

// A number from `start` on: a sign as its first character, then digits and one point, ending
// before `stop` at the latest; its value built on the way. The position behind it. The text is
// a line of the line reader (or its copy with decimal points), with readable bytes behind it.
[[gnu::always_inline]] inline Index scanNumber(std::string_view text, Index start, Index stop, TokenValue& number) {
  const char* const base = text.data();
  const char* const end = base + stop;
  const char* p = base + start;
  if (p < end && isSign(*p)) number.sign(*p++);
  bool point = false;
  while (true) {
    p = number.digitsFromPadded(p, end);
    if (p == end || *p != '.' || point) break;
    point = true;
    number.point();
    ++p;
  }
  return p - base;
}

// A number scanned rightwards from `start` as the separator reader's second value and the
// position reader's later values take it: blanks while nothing else is taken, one sign before
// anything else, digits and one point. At most `width` characters are examined. The value is the
// taken text without its leading blanks; `end` is the position behind it.
struct Scan {
  std::string_view value;
  Index end = 0;
  bool cutByWidth = false;
  TokenValue number;
};
[[gnu::always_inline]] inline Scan scanRight(std::string_view rest, Index start, Index width) {
  const Index stop = std::min(size(rest), width < 0 ? size(rest) : start + width);
  Index j = start;
  while (j < stop && at(rest, j) == ' ') ++j;
  Scan scan;
  scan.end = scanNumber(rest, j, stop, scan.number);
  scan.value = part(rest, j, scan.end - j);
  scan.cutByWidth = scan.end == stop && stop < size(rest);
  return scan;
}

// A value is usable: it holds a digit, and its scan did not stop inside a number.
bool usable(const Scan& scan, std::string_view rest) {
  return scan.number.hasDigit() && (scan.cutByWidth || !stopsInsideNumber(rest, scan.end, +1));
}

}  // namespace

// ---- The frame -------------------------------------------------------------------------------

void FileRunEngine::reportLine(int textNumber, int lineNumber, std::string& message) {
  message = countedLine(text(kTextLine), lineNumber, text(textNumber));
  SCHREIBEFEHLER(message);
  pendingRecordError_ = message;
}

int FileRunEngine::beginLine(LineKind kind, std::string_view& line, std::string& message, int lineNumber) {
  const bool take = w_._LTEXTUEBERNAHMEAKTIV;
  switch (kind) {
    case LineKind::Numeric:
      if (take || w_._LWERTUEBERNAHMEAKTIV) {
        w_._CTEXTVOR.clear();
        w_._CTEXTZWISCHEN1.clear();
        w_._CTEXTZWISCHEN2.clear();
        w_._CTEXTNACH.clear();
      }
      break;
    case LineKind::AlphaPosition:
      if (take) w_._CTEXTZWISCHEN2.clear();
      [[fallthrough]];
    case LineKind::AlphaSeparator:
      if (take) {
        w_._CTEXTVOR.clear();
        w_._CTEXTNACH.clear();
      }
      break;
  }
  if (w_._LPUNKTNAMEAKTIV) {
    w_._CPUNKTNAME.clear();
    w_._CPUNKTBESCHREIBUNG.clear();
  }
  switch (source_.next(line)) {
    case LineReader::Status::End:
      return kSourceEnd;
    case LineReader::Status::Failed:
      readFailed_ = true;
      readError_ = source_.error();
      return kSourceEnd;
    case LineReader::Status::TooLong:
      // The rest of the line is passed over: it is no line of its own.
      reportLine(kTextTooLong, lineNumber, message);
      return kRecordError;
    case LineReader::Status::Line:
      break;
  }
  if (w_._LFILTERAKTIV) {
    const int verdict = FILTERZEILE(line, lineNumber);
    if (verdict != kRecordRead) return verdict;
  }
  if (isBlankLine(line)) {
    reportLine(kTextEmptyLine, lineNumber, message);
    if (!take) return kRecordError;
    w_._CTEXTVOR.clear();
    return kRecordErrorCopied;
  }
  return -1;
}

int FileRunEngine::noCoordinates(std::string_view line, std::string& message, int lineNumber, bool numeric) {
  reportLine(kTextNoCoordinates, lineNumber, message);
  if (!w_._LTEXTUEBERNAHMEAKTIV) return kRecordError;
  w_._CTEXTVOR.assign(line);
  if (numeric) {
    w_._CTEXTZWISCHEN1.clear();
    w_._CTEXTZWISCHEN2.clear();
  }
  w_._CTEXTNACH.clear();
  return kRecordErrorCopied;
}

bool FileRunEngine::withinLimits(double value, bool first) const {
  if (!w_._LWERTBESCHRAENKEN) return true;
  const bool easting = first != w_._LKOORDVERTAUSCHTQ;
  const std::optional<double>& low = easting ? limits_.xMin : limits_.yMin;
  const std::optional<double>& high = easting ? limits_.xMax : limits_.yMax;
  return !(low && value < *low) && !(high && value > *high);
}

int FileRunEngine::outsideLimits(std::string_view line) {
  if (!w_._LWERTUEBERNAHMEAKTIV) return kRecordSkipped;
  w_._CTEXTVOR.assign(line);
  w_._CTEXTZWISCHEN1.clear();
  w_._CTEXTZWISCHEN2.clear();
  w_._CTEXTNACH.clear();
  return kRecordLimitCopied;
}

void FileRunEngine::readNames(std::string_view line, bool separatorReader, bool alphanumeric) {
  if (!w_._LPUNKTNAMEAKTIV) return;
  const std::string separator(1, sourceSeparator());
  const auto read = [&](std::uint16_t position, std::string& into) {
    if (position == 0) return;
    std::string field;
    if (!separatorReader) {
      std::uint32_t first = 0, last = 0;
      field = FASTTOKENWHITEPOS(line, kNameDelimiters, position, first, last);
    } else if (alphanumeric) {
      field = FASTTOKENWHITECOUNT3(line, separator, position);
    } else if (w_._LCSVQUELL) {
      // A name as other programs read the field.
      std::vector<std::string> fields = csvRecordFields(line, separator.front());
      if (position <= fields.size()) field = std::move(fields[position - 1]);
    } else {
      field = FASTTOKENCSVCOUNT(line, separator, "\"", position);
    }
    const std::string_view trimmed = trimBlanks(field);
    if (!trimmed.empty()) into.assign(trimmed);
  };
  read(w_._NPUNKTBEZPOS, w_._CPUNKTNAME);
  read(w_._NPUNKTBESPOS, w_._CPUNKTBESCHREIBUNG);
}

// ---- Cutting the line ------------------------------------------------------------------------

std::string_view FileRunEngine::leadingFields(std::string_view line, char separator, bool take) {
  if (w_._NLESEPOSITION <= 1) return line;
  const Index p = nthSeparator(line, separator, w_._NLESEPOSITION - 1);
  // Fewer separators: the whole line is the leading text, and nothing is left.
  const Index cut = p >= 0 ? p + 1 : size(line);
  if (take) w_._CTEXTVOR.assign(part(line, 0, cut));
  return from(line, cut);
}

std::string_view FileRunEngine::leadingCharacters(std::string_view line, bool take) {
  if (w_._NLESEPOSITION <= 1) return line;
  const Index cut = std::min<Index>(w_._NLESEPOSITION - 1, size(line));
  if (take) w_._CTEXTVOR.assign(part(line, 0, cut));
  return from(line, cut);
}

std::string_view FileRunEngine::withDecimalPoints(std::string_view rest) {
  work_.assign(rest);
  std::replace(work_.begin(), work_.end(), ',', '.');
  // Readable bytes behind it, as behind the lines of the line reader.
  work_.append(LineReader::kSlack, ' ');
  return std::string_view(work_.data(), rest.size());
}

void FileRunEngine::appendBeforeValue(std::string_view rest, std::ptrdiff_t stop) {
  // The text up to the value, less one quote right before it.
  if (stop >= 0 && at(rest, stop) == '"') --stop;
  if (stop >= 0) w_._CTEXTVOR.append(part(rest, 0, stop + 1));
}

// ---- Numeric values around the separator -----------------------------------------------------

int FileRunEngine::LESEKOORDTEXTNUMZEILESEP(double& x, double& y, double& h, std::string& message, int lineNumber) {
  std::string_view line;
  if (const int code = beginLine(LineKind::Numeric, line, message, lineNumber); code >= 0) return code;
  const bool take = w_._LTEXTUEBERNAHMEAKTIV;
  const char separator = sourceSeparator();
  const auto fail = [&] { return noCoordinates(line, message, lineNumber, true); };

  std::string_view rest = leadingFields(line, separator, take);
  if (w_._LDEZIKOMMA) rest = withDecimalPoints(rest);
  const auto found = rest.find(separator);
  if (found == std::string_view::npos) return fail();
  const Index s = static_cast<Index>(found);
  const Index n = size(rest);

  // A digit must stand on either side (blanks, points, signs and one quote between).
  Index i = s - 1;
  if (i >= 0 && at(rest, i) == '"') --i;
  while (i >= 0 && (at(rest, i) == ' ' || at(rest, i) == '.')) --i;
  if (i < 0 || !isDigit(at(rest, i))) return fail();
  Index j = s + 1;
  if (j < n && at(rest, j) == '"') ++j;
  while (j < n && (at(rest, j) == ' ' || isSign(at(rest, j)) || at(rest, j) == '.')) ++j;
  if (j >= n || !isDigit(at(rest, j))) return fail();

  // The first value, leftwards from the separator, its value built from the right.
  i = s - 1;
  if (i >= 0 && at(rest, i) == '"') --i;
  const Index valueEnd = i;
  TokenValue firstNumber;
  bool number = false;
  bool point = false;
  while (i >= 0) {
    const char c = at(rest, i);
    if (isDigit(c)) {
      number = true;
      firstNumber.digitFromRight(c);
    } else if (c == '.' && !point) {
      point = number = true;
      firstNumber.point();
    } else if (c == ' ' && !number) {
    } else if (isSign(c) && number) {
      firstNumber.sign(c);
      --i;
      break;
    } else {
      break;
    }
    --i;
  }
  const std::string_view first = trimTrailingBlanks(part(rest, i + 1, valueEnd - i));
  if (!firstNumber.hasDigit() || stopsInsideNumber(rest, i, -1)) return fail();
  if (take) appendBeforeValue(rest, i);
  const double firstValue = firstNumber.valueFromRight(first);
  if (!withinLimits(firstValue, true)) return outsideLimits(line);

  // The second value, rightwards.
  j = s + 1;
  if (j < n && at(rest, j) == '"') ++j;
  const Scan second = scanRight(rest, j, -1);
  if (!usable(second, rest)) return fail();
  const double secondValue = second.number.value(second.value);
  if (!withinLimits(secondValue, false)) return outsideLimits(line);
  Index e = second.end;

  double height = 0.0;
  if (shell::programFlags().threeDMode) {
    // Behind the next separator, or right behind the second value when none follows; what stands
    // between the second value and that separator is dropped.
    const std::string_view behind = from(rest, e);
    const auto next = behind.find(separator);
    Index k = e + (next == std::string_view::npos ? 0 : static_cast<Index>(next) + 1);
    if (k < n && at(rest, k) == '"') ++k;
    const Scan third = scanRight(rest, k, -1);
    if (!usable(third, rest)) return fail();
    height = third.number.value(third.value);
    e = third.end;
  }
  if (take) {
    if (e < n && at(rest, e) == '"') ++e;
    if (e < n) w_._CTEXTNACH.append(from(rest, e));
  }
  if (w_._LPUNKTNAMEAKTIV) readNames(line, true, false);
  x = w_._LKOORDVERTAUSCHTQ ? secondValue : firstValue;
  y = w_._LKOORDVERTAUSCHTQ ? firstValue : secondValue;
  h = height;
  return kRecordRead;
}

// ---- Numeric values by position and width ----------------------------------------------------

int FileRunEngine::LESEKOORDTEXTNUMZEILEVAL(double& x, double& y, double& h, std::string& message, int lineNumber) {
  std::string_view line;
  if (const int code = beginLine(LineKind::Numeric, line, message, lineNumber); code >= 0) return code;
  const bool take = w_._LTEXTUEBERNAHMEAKTIV;
  const auto fail = [&] { return noCoordinates(line, message, lineNumber, true); };

  std::string_view rest = w_._NLESEPOSITION > 1 ? leadingCharacters(line, take) : line;
  if (w_._LDEZIKOMMA) rest = withDecimalPoints(rest);

  // The first value: from its first digit (with a sign or point right before it), at most its
  // width; a sign only as its first character.
  Index f = firstDigit(rest, size(rest));
  if (f < 0) return fail();
  if (f > 0 && (isSign(at(rest, f - 1)) || at(rest, f - 1) == '.')) --f;
  if (take) w_._CTEXTVOR.append(part(rest, 0, f));
  rest = from(rest, f);
  const Index stopX = std::min<Index>(size(rest), w_._NZEICHENXANZAHL);
  TokenValue firstNumber;
  const Index j = scanNumber(rest, 0, stopX, firstNumber);
  const std::string_view first = part(rest, 0, j);
  const bool firstCut = j == stopX && stopX < size(rest);
  if (!firstNumber.hasDigit() || (!firstCut && stopsInsideNumber(rest, j, +1))) return fail();
  const double firstValue = firstNumber.value(first);
  if (!withinLimits(firstValue, true)) return outsideLimits(line);
  rest = from(rest, j);

  // A later value: from the blanks before its first digit, at most its width.
  const auto nextValue = [&](Index width, std::string& between, Scan& scan) {
    Index g = firstDigit(rest, size(rest));
    if (g < 0) return false;
    if (g > 0 && (isSign(at(rest, g - 1)) || at(rest, g - 1) == '.')) --g;
    while (g > 0 && at(rest, g - 1) == ' ') --g;
    if (take) between.append(part(rest, 0, g));
    rest = from(rest, g);
    scan = scanRight(rest, 0, width);
    return usable(scan, rest);
  };
  Scan second;
  if (!nextValue(w_._NZEICHENYANZAHL, w_._CTEXTZWISCHEN1, second)) return fail();
  const double secondValue = second.number.value(second.value);
  if (!withinLimits(secondValue, false)) return outsideLimits(line);
  rest = from(rest, second.end);

  double height = 0.0;
  if (shell::programFlags().threeDMode) {
    Scan third;
    if (!nextValue(w_._NZEICHENZANZAHL, w_._CTEXTZWISCHEN2, third)) return fail();
    height = third.number.value(third.value);
    rest = from(rest, third.end);
  }
  if (take) w_._CTEXTNACH.assign(rest);
  if (w_._LPUNKTNAMEAKTIV) readNames(line, false, false);
  x = w_._LKOORDVERTAUSCHTQ ? secondValue : firstValue;
  y = w_._LKOORDVERTAUSCHTQ ? firstValue : secondValue;
  h = height;
  return kRecordRead;
}

// ---- Alphanumeric coordinates around the separator -------------------------------------------

int FileRunEngine::LESEKOORDTEXTALPHAZEILESEP(std::string& coordinate, double& h, std::string& message,
                                              int lineNumber) {
  std::string_view line;
  if (const int code = beginLine(LineKind::AlphaSeparator, line, message, lineNumber); code >= 0) return code;
  const bool take = w_._LTEXTUEBERNAHMEAKTIV;
  const char separator = sourceSeparator();
  const auto fail = [&] { return noCoordinates(line, message, lineNumber, false); };

  std::string_view rest = leadingFields(line, separator, take);
  const auto found = rest.find(separator);
  if (found == std::string_view::npos) return fail();
  const Index s = static_cast<Index>(found);
  const Index n = size(rest);

  // Leftwards from the separator: blanks until the first letter or digit, then letters and
  // digits; at least one of each and three in all.
  Index i = s - 1;
  if (i >= 0 && at(rest, i) == '"') --i;
  const Index valueEnd = i;
  int letters = 0;
  int digits = 0;
  while (i >= 0) {
    const char c = at(rest, i);
    if (isAsciiLetter(c)) {
      ++letters;
    } else if (isDigit(c)) {
      ++digits;
    } else if (c != ' ' || letters + digits > 0) {
      break;
    }
    --i;
  }
  if (letters == 0 || digits == 0 || letters + digits < 3) return fail();
  const std::string_view text = trimTrailingBlanks(part(rest, i + 1, valueEnd - i));
  if (take) appendBeforeValue(rest, i);

  Index e = s + 1;
  double height = 0.0;
  if (shell::programFlags().threeDMode) {
    // Right behind the separator: digits, one point, a sign first.
    Index j = e;
    bool point = false;
    while (j < n) {
      const char c = at(rest, j);
      if (isDigit(c) || (c == '.' && !point) || (isSign(c) && j == e)) {
        if (c == '.') point = true;
        ++j;
      } else {
        break;
      }
    }
    const std::string_view value = part(rest, e, j - e);
    if (!hasDigit(value) || stopsInsideNumber(rest, j, +1)) return fail();
    height = tokenValue(value);
    e = j;
  }
  if (take && e < n) w_._CTEXTNACH.append(from(rest, e));
  readNames(line, true, true);
  coordinate.assign(text);
  h = height;
  return kRecordRead;
}

// ---- Alphanumeric coordinates by position and width ------------------------------------------

int FileRunEngine::LESEKOORDTEXTALPHAZEILEVAL(std::string& coordinate, double& h, std::string& message,
                                              int lineNumber) {
  std::string_view line;
  if (const int code = beginLine(LineKind::AlphaPosition, line, message, lineNumber); code >= 0) return code;
  const bool take = w_._LTEXTUEBERNAHMEAKTIV;
  const auto fail = [&] { return noCoordinates(line, message, lineNumber, false); };

  std::string_view rest = leadingCharacters(line, take);
  // The letters right before the first digit belong to the coordinate.
  Index f = firstDigit(rest, size(rest));
  if (f < 0) return fail();
  while (f > 0 && isAsciiLetter(at(rest, f - 1))) --f;
  if (take) w_._CTEXTVOR.append(part(rest, 0, f));
  rest = from(rest, f);
  const Index stop = std::min<Index>(size(rest), w_._NZEICHENXANZAHL);
  Index j = 0;
  while (j < stop && (isAsciiLetter(at(rest, j)) || isDigit(at(rest, j)))) ++j;
  if (j < 3) return fail();
  const std::string_view text = part(rest, 0, j);
  rest = from(rest, j);

  double height = 0.0;
  if (shell::programFlags().threeDMode) {
    Index g = firstDigit(rest, w_._NZEICHENZANZAHL);
    if (g < 0) return fail();
    if (g > 0 && (isSign(at(rest, g - 1)) || at(rest, g - 1) == '.')) --g;
    while (g > 0 && at(rest, g - 1) == ' ') --g;
    if (take) w_._CTEXTZWISCHEN2.append(part(rest, 0, g));
    rest = from(rest, g);
    // Passed over until something is taken; then digits and the first point.
    Index k = 0;
    const Index n = size(rest);
    while (k < n && !isDigit(at(rest, k)) && at(rest, k) != '.' && !isSign(at(rest, k))) ++k;
    const Index start = k;
    bool point = false;
    while (k < n) {
      const char c = at(rest, k);
      if (isDigit(c) || (c == '.' && !point) || (isSign(c) && k == start)) {
        if (c == '.') point = true;
        ++k;
      } else {
        break;
      }
    }
    const std::string_view value = part(rest, start, k - start);
    if (!hasDigit(value) || stopsInsideNumber(rest, k, +1)) return fail();
    height = tokenValue(value);
    rest = from(rest, k);
  }
  if (take && !rest.empty()) w_._CTEXTNACH.append(rest);
  readNames(line, false, true);
  coordinate.assign(text);
  h = height;
  return kRecordRead;
}

}  // namespace kv::filerun
