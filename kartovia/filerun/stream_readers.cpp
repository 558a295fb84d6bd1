// The readers of text sources that are one stream of characters: every call begins at the
// model's stream offset (_NBLOCKPOS), searches a window of 1000 bytes for the next record, cuts
// its values from a window of 100 bytes at the record's start and moves the offset on. Line ends
// are ordinary characters.
//
// Two things keep a value whole where fixed windows would cut it: a search window that holds no
// record is left at the start of the number or coordinate that ends it (so that a record reaching
// past the window is found by the next call), and a value that reaches the end of the value
// window while the file goes on is read again from a longer window. A value whose scan stops in
// the middle of a number ("1.2.3", "+-5") is no value: the numeric readers report it, the
// alphanumeric ones pass it over.

#include <algorithm>

#include "kartovia/filerun/file_run.h"
#include "kartovia/filerun/file_run_texts.h"
#include "kartovia/filerun/number_scan.h"
#include "kartovia/shell/program_flags.h"

namespace kv::filerun {

namespace {

using Index = std::ptrdiff_t;

constexpr std::size_t kSearchRead = 1000;
constexpr std::size_t kValueRead = 100;
// The longest value window: a "number" longer than this is no number of a coordinate file.
constexpr std::size_t kValueReadLimit = 1 << 20;

Index size(std::string_view text) { return static_cast<Index>(text.size()); }
char at(std::string_view text, Index i) { return text[static_cast<std::size_t>(i)]; }
std::string_view part(std::string_view text, Index from, Index count) {
  return text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(count));
}
bool isLetterOrDigit(char c) { return isAsciiLetter(c) || isDigit(c); }

// A value scanned forwards from `start`: digits and one point are taken; while nothing has been
// taken a sign is taken and a blank passed over (leadingSign: only a sign as the very first
// character, and no blanks). At most `limit` characters are scanned (-1: no limit).
struct Forward {
  std::string_view value;  // the taken text (blanks dropped)
  Index end = 0;           // the position behind the scanned characters
  bool taken = false;
  bool byLimit = false;    // ended by the character count
  bool atEnd = false;      // ended by the end of the text, or by its last character (what
                           // follows that one tells whether the value was whole)
};
Forward scanForward(std::string_view text, Index start, Index limit, bool leadingSign) {
  Forward f;
  Index j = start;
  const Index stop = limit < 0 ? size(text) : std::min(size(text), start + limit);
  Index first = -1;
  bool point = false;
  while (j < stop) {
    const char c = at(text, j);
    if (isDigit(c) || (c == '.' && !point)) {
      if (c == '.') point = true;
    } else if (isSign(c) && !f.taken && (!leadingSign || j == start)) {
    } else if (c == ' ' && !f.taken && !leadingSign) {
      ++j;
      continue;
    } else {
      break;
    }
    if (!f.taken) first = j;
    f.taken = true;
    ++j;
  }
  f.end = j;
  f.byLimit = j == stop && stop < size(text);
  f.atEnd = j + 1 >= size(text);
  if (f.taken) f.value = part(text, first, j - first);
  return f;
}

// A value scanned backwards from `from` (the character before the separator, one quote passed
// over): digits and the first point (or comma, `commas`) are taken; while nothing has been taken
// a blank is passed over; a sign once something has been taken is taken and ends the scan.
struct Backward {
  std::string_view value;
  Index start = 0;  // the position of the first taken character
  Index stop = 0;   // the position where the scan stopped (-1: the start of the text)
  bool taken = false;
};
Backward scanBackward(std::string_view text, Index from, bool commas) {
  Backward b;
  Index i = from;
  if (i >= 0 && at(text, i) == '"') --i;
  Index last = -1;
  bool point = false;
  while (i >= 0) {
    const char c = at(text, i);
    if (isDigit(c) || ((c == '.' || (commas && c == ',')) && !point)) {
      if (!isDigit(c)) point = true;
    } else if (c == ' ' && !b.taken) {
      --i;
      continue;
    } else if (isSign(c) && b.taken) {
      b.start = i;
      b.stop = i - 1;
      b.value = part(text, i, last - i + 1);
      return b;
    } else {
      break;
    }
    if (!b.taken) last = i;
    b.taken = true;
    --i;
  }
  b.stop = i;
  b.start = i + 1;
  if (b.taken) b.value = part(text, i + 1, last - i);
  return b;
}

// Whether a value scanned backwards, or found from its first digit, begins right behind a sign or
// a point: then it is the tail of a malformed number ("+-5", "..5").
bool behindSignOrPoint(std::string_view text, Index before) {
  return before >= 0 && before < size(text) && (isSign(at(text, before)) || at(text, before) == '.');
}

// Where a search window without a record hands over to the next call: at the number (numeric)
// or the run of letters and digits that ends the window, with the separator, blanks and quotes
// behind it; the whole window when nothing of that kind ends it or it fills the window.
Index handOver(std::string_view window, Index count, char separator, bool numeric, bool commas) {
  Index k = size(window);
  const auto skipFill = [&] {
    while (k > 0 && (at(window, k - 1) == ' ' || at(window, k - 1) == '"')) --k;
  };
  skipFill();
  if (numeric && k > 0 && at(window, k - 1) == separator) {
    --k;
    skipFill();
  }
  const Index behind = k;
  if (numeric)
    while (k > 0 && (isDigit(at(window, k - 1)) || at(window, k - 1) == '.' || isSign(at(window, k - 1)) ||
                     (commas && at(window, k - 1) == ',')))
      --k;
  else
    while (k > 0 && isLetterOrDigit(at(window, k - 1))) --k;
  if (k == behind || k == 0) return count;
  return k;
}

}  // namespace

// ---- The frame -------------------------------------------------------------------------------

int FileRunEngine::streamRead(std::int64_t offset, std::size_t count, std::string_view& bytes) {
  if (stream_.read(offset, count, bytes)) return bytes.empty() ? kSourceEnd : -1;
  readFailed_ = true;
  readError_ = stream_.error();
  return kSourceEnd;
}

std::int64_t FileRunEngine::pastNumber(std::int64_t offset, bool commas) {
  const auto numberCharacter = [commas](char c) { return isDigit(c) || c == '.' || isSign(c) || (commas && c == ','); };
  while (offset > 0) {
    std::string_view pair;
    if (!stream_.read(offset - 1, 2, pair) || pair.size() < 2) break;
    if (!numberCharacter(pair[0]) || !numberCharacter(pair[1])) break;
    ++offset;
  }
  return offset;
}

int FileRunEngine::reportRecord(int recordNumber, std::string& message) {
  message = countedLine(text(kTextRecord), recordNumber, text(kTextNoCoordinates));
  SCHREIBEFEHLER(message);
  pendingRecordError_ = message;
  return kRecordError;
}

// Runs `cut` over value windows from `offset`, longer ones while it asks for more (it returns
// kNeedMore when a value reached the end of the window and the file goes on). `more` tells the
// cut whether the file goes on behind the window.
template <class Cut>
int FileRunEngine::withValueWindow(std::int64_t offset, std::size_t& count, Cut cut) {
  for (std::size_t n = kValueRead;; n *= 8) {
    std::string_view window;
    if (const int code = streamRead(offset, n, window); code >= 0) return code;
    count = window.size();
    bool more = false;
    if (window.size() == n) {
      std::string_view next;
      if (!stream_.read(offset + static_cast<std::int64_t>(n), 1, next)) {
        readFailed_ = true;
        readError_ = stream_.error();
        return kSourceEnd;
      }
      more = !next.empty();
    }
    const int code = cut(window, more);
    if (code != kNeedMore) return code;
    // No value of a coordinate file is that long: what was read is no whole value.
    if (n >= kValueReadLimit) return kRecordError;
  }
}

// ---- Numeric values around the separator -----------------------------------------------------

int FileRunEngine::LESEKOORDTEXTNUMBLOCKSEP(double& x, double& y, double& h, std::string& errorText,
                                            int recordNumber) {
  std::int64_t& position = w_._NBLOCKPOS;
  std::string_view read;
  if (const int code = streamRead(position, kSearchRead, read); code >= 0) return code;
  const Index n = size(read);
  const std::string_view search = trimTrailingBlanks(read);
  const char separator = sourceSeparator();
  const bool commas = w_._LDEZIKOMMA;
  const Index m = size(search);

  // A separator with a digit on either side (blanks, points, signs and one quote between).
  Index found = -1;
  for (Index k = 0; k < m && found < 0; ++k) {
    if (at(search, k) != separator) continue;
    Index i = k - 1;
    if (i >= 0 && at(search, i) == '"') --i;
    while (i >= 0 && (at(search, i) == ' ' || at(search, i) == '.')) --i;
    if (i < 0 || !isDigit(at(search, i))) continue;
    Index j = k + 1;
    if (j < m && at(search, j) == '"') ++j;
    while (j < m && (at(search, j) == ' ' || isSign(at(search, j)) || at(search, j) == '.')) ++j;
    if (j < m && isDigit(at(search, j))) found = k;
  }
  if (found < 0) {
    const Index next = handOver(search, n, separator, true, commas);
    position = next == n ? pastNumber(position + n, commas) : position + next;
    return kRecordSkipped;
  }
  const Backward head = scanBackward(search, found - 1, commas);
  if (stopsInsideNumber(search, head.stop, -1) || behindSignOrPoint(search, head.stop)) {
    // The first value is the tail of a malformed number ("1.2.3").
    position = pastNumber(position + found + 2, commas);
    return reportRecord(recordNumber, errorText);
  }
  const std::int64_t start = position + head.start;
  position = start;

  const bool threeD = shell::programFlags().threeDMode;
  std::size_t count = 0;
  Index separatorAt = -1;
  double values[3] = {0.0, 0.0, 0.0};
  Index last = 0;
  const int code = withValueWindow(start, count, [&](std::string_view window, bool more) -> int {
    const std::string_view v = commas ? withDecimalPoints(window) : window;
    const auto s = v.find(separator);
    separatorAt = s == std::string_view::npos ? -1 : static_cast<Index>(s);
    if (separatorAt < 1) return kRecordError;
    const Backward first = scanBackward(v, separatorAt - 1, false);
    if (!first.taken || !hasDigit(first.value) || stopsInsideNumber(v, first.stop, -1) ||
        behindSignOrPoint(v, first.stop))
      return kRecordError;
    values[0] = tokenValue(trimTrailingBlanks(first.value));
    if (!withinLimits(values[0], true)) return kRecordLimitSkipped;
    Index j = separatorAt + 1;
    if (j < size(v) && at(v, j) == '"') ++j;
    const auto cut = [&](Index from, Index& end, double& value) -> int {
      const Forward f = scanForward(v, from, -1, false);
      if (f.atEnd && more) return kNeedMore;
      if (!f.taken || !hasDigit(f.value) || stopsInsideNumber(v, f.end, +1)) return kRecordError;
      value = tokenValue(f.value);
      end = f.end;
      return kRecordRead;
    };
    if (const int c = cut(j, last, values[1]); c != kRecordRead) return c;
    if (!withinLimits(values[1], false)) return kRecordLimitSkipped;
    if (threeD) {
      const auto next = v.find(separator, static_cast<std::size_t>(last));
      Index k = next == std::string_view::npos ? last : static_cast<Index>(next) + 1;
      if (next != std::string_view::npos && k < size(v) && at(v, k) == '"') ++k;
      if (const int c = cut(k, last, values[2]); c != kRecordRead) return c;
    }
    return kRecordRead;
  });
  switch (code) {
    case kRecordRead:
      position = start + last + 1;
      x = w_._LKOORDVERTAUSCHTQ ? values[1] : values[0];
      y = w_._LKOORDVERTAUSCHTQ ? values[0] : values[1];
      h = threeD ? values[2] : 0.0;
      return kRecordRead;
    case kRecordLimitSkipped:
      // Behind the first value's separator, or behind the character that ended the second value;
      // never inside a number, whose rest would be read as a value of its own.
      position = pastNumber(start + (withinLimits(values[0], true) ? last + 1 : separatorAt + 2), commas);
      return kRecordLimitSkipped;
    case kRecordError:
      position = pastNumber(start + (separatorAt >= 1 ? separatorAt + 2 : static_cast<Index>(count)), commas);
      return reportRecord(recordNumber, errorText);
    default:
      return code;
  }
}

// ---- Numeric values by character counts ------------------------------------------------------

int FileRunEngine::LESEKOORDTEXTNUMBLOCKVAL(double& x, double& y, double& h, std::string& errorText,
                                            int recordNumber) {
  std::int64_t& position = w_._NBLOCKPOS;
  std::string_view read;
  if (const int code = streamRead(position, kSearchRead, read); code >= 0) return code;
  const Index n = size(read);
  const std::string_view search = trimTrailingBlanks(read);
  Index d = 0;
  while (d < size(search) && !isDigit(at(search, d))) ++d;
  if (d == size(search)) {
    position += n;
    return kRecordSkipped;
  }
  Index s = d;
  if (s > 0 && (isSign(at(search, s - 1)) || at(search, s - 1) == '.')) --s;
  if (s > 0 && at(search, s) == '.' && isSign(at(search, s - 1))) --s;  // "-.5"
  if (behindSignOrPoint(search, s - 1)) {
    position = pastNumber(position + d, w_._LDEZIKOMMA);
    return reportRecord(recordNumber, errorText);
  }
  while (s > 0 && at(search, s - 1) == ' ') --s;
  const std::int64_t start = position + s;
  position = start;

  const bool threeD = shell::programFlags().threeDMode;
  const bool commas = w_._LDEZIKOMMA;
  const int values = threeD ? 3 : 2;
  const Index widths[3] = {w_._NZEICHENXANZAHL, w_._NZEICHENYANZAHL, w_._NZEICHENZANZAHL};
  double value[3] = {0.0, 0.0, 0.0};
  Index reached = 0;  // behind the values cut and the characters passed over
  int cutCount = 0;
  bool outside = false;
  std::size_t count = 0;
  const int code = withValueWindow(start, count, [&](std::string_view window, bool more) -> int {
    if (window.size() <= 1) return kSourceEnd;
    const std::string_view v = commas ? withDecimalPoints(window) : window;
    reached = 0;
    cutCount = 0;
    outside = false;
    for (int k = 0; k < values; ++k) {
      Index from = reached;
      if (k > 0) {
        while (from < size(v) && !isDigit(at(v, from))) ++from;
        if (from == size(v)) {
          if (more) return kNeedMore;
          reached = from;
          return outside ? kRecordLimitSkipped : kRecordError;
        }
        if (from > reached && (isSign(at(v, from - 1)) || at(v, from - 1) == '.')) --from;
        if (from > reached && at(v, from) == '.' && isSign(at(v, from - 1))) --from;
        if (from > reached && behindSignOrPoint(v, from - 1)) {
          reached = from;
          return outside ? kRecordLimitSkipped : kRecordError;
        }
        reached = from;
      }
      const Forward f = scanForward(v, from, widths[k], false);
      if (f.atEnd && !f.byLimit && more) return kNeedMore;
      if (!f.taken || !hasDigit(f.value) || (!f.byLimit && stopsInsideNumber(v, f.end, +1))) {
        reached = f.end;
        return outside ? kRecordLimitSkipped : kRecordError;
      }
      value[k] = tokenValue(f.value);
      reached = f.end;
      ++cutCount;
      if (k < 2 && !outside && !withinLimits(value[k], k == 0)) outside = true;
    }
    return outside ? kRecordLimitSkipped : kRecordRead;
  });
  switch (code) {
    case kRecordRead:
      position = start + reached;
      x = w_._LKOORDVERTAUSCHTQ ? value[1] : value[0];
      y = w_._LKOORDVERTAUSCHTQ ? value[0] : value[1];
      h = threeD ? value[2] : 0.0;
      return kRecordRead;
    case kRecordLimitSkipped:
      position = pastNumber(start + std::max<Index>(reached, 1), commas);
      return kRecordLimitSkipped;
    case kRecordError:
      position = pastNumber(start + (cutCount == 0 ? std::max<Index>(static_cast<Index>(count), 1) : reached), commas);
      return reportRecord(recordNumber, errorText);
    default:
      return code;
  }
}

// ---- Alphanumeric coordinates before the separator -------------------------------------------

int FileRunEngine::LESEKOORDTEXTALPHABLOCKSEP(std::string& coordinate, double& h, std::string& errorText,
                                              int recordNumber) {
  (void)errorText;
  (void)recordNumber;
  std::int64_t& position = w_._NBLOCKPOS;
  std::string_view read;
  if (const int code = streamRead(position, kSearchRead, read); code >= 0) return code;
  const Index n = size(read);
  const char separator = sourceSeparator();
  const bool threeD = shell::programFlags().threeDMode;
  std::string_view search = trimTrailingBlanks(read);
  if (static_cast<std::size_t>(n) < kSearchRead && !threeD) {
    // The last coordinate of the file needs no separator behind it.
    work_.assign(search);
    work_ += separator;
    search = work_;
  }
  const Index m = size(search);
  for (Index k = 0; k < m; ++k) {
    if (at(search, k) != separator) continue;
    // The run before the separator: a letter, a digit and three characters at least.
    Index i = k - 1;
    if (i >= 0 && at(search, i) == '"') --i;
    while (i >= 0 && (at(search, i) == ' ' || at(search, i) == '"')) --i;
    int letters = 0, digits = 0;
    for (; i >= 0 && isLetterOrDigit(at(search, i)); --i) (isDigit(at(search, i)) ? digits : letters)++;
    if (letters == 0 || digits == 0 || letters + digits < 3) continue;
    i = k - 1;
    if (i >= 0 && at(search, i) == '"') --i;
    while (i >= 0 && at(search, i) == ' ') --i;
    const Index end = i;
    while (i >= 0 && isLetterOrDigit(at(search, i))) --i;
    if (i == end) continue;
    double height = 0.0;
    if (threeD) {
      // Right behind the separator, read from the file so that no tail of the window cuts it.
      std::size_t count = 0;
      const int code = withValueWindow(position + k + 1, count, [&](std::string_view v, bool more) -> int {
        const Forward f = scanForward(v, 0, -1, true);
        if (f.atEnd && more) return kNeedMore;
        if (!f.taken || !hasDigit(f.value) || stopsInsideNumber(v, f.end, +1)) return kRecordSkipped;
        height = tokenValue(f.value);
        return kRecordRead;
      });
      if (code == kSourceEnd && readFailed_) return kSourceEnd;
      if (code != kRecordRead) continue;
    }
    coordinate.assign(part(search, i + 1, end - i));
    h = height;
    position += k + 1;
    return kRecordRead;
  }
  position += handOver(trimTrailingBlanks(read), n, separator, false, false);
  return kRecordSkipped;
}

// ---- Alphanumeric coordinates by character count ---------------------------------------------

int FileRunEngine::LESEKOORDTEXTALPHABLOCKVAL(std::string& coordinate, double& h, std::string& errorText,
                                              int recordNumber) {
  (void)errorText;
  (void)recordNumber;
  std::int64_t& position = w_._NBLOCKPOS;
  std::string_view read;
  if (const int code = streamRead(position, kSearchRead, read); code >= 0) return code;
  const Index n = size(read);
  const std::string_view search = trimTrailingBlanks(read);
  Index d = 0;
  while (d < size(search) && !isDigit(at(search, d))) ++d;
  if (d == size(search)) {
    // Letters that end the window may begin a coordinate whose digits follow.
    Index k = size(search);
    while (k > 0 && isAsciiLetter(at(search, k - 1))) --k;
    position += k > 0 && k < size(search) ? k : n;
    return kRecordSkipped;
  }
  Index s = d;
  while (s > 0 && isAsciiLetter(at(search, s - 1))) --s;
  const std::int64_t start = position + s;

  const bool threeD = shell::programFlags().threeDMode;
  const Index width = w_._NZEICHENXANZAHL;
  Index taken = 0;
  Index next = 0;
  double height = 0.0;
  std::size_t count = 0;
  const int code = withValueWindow(start, count, [&](std::string_view v, bool more) -> int {
    // The run of letters and digits must hold a letter.
    Index e = 0;
    bool letter = false;
    for (; e < size(v) && isLetterOrDigit(at(v, e)); ++e)
      if (isAsciiLetter(at(v, e))) letter = true;
    if (e == size(v) && more) return kNeedMore;
    if (!letter) {
      next = e + 1;
      return kRecordSkipped;
    }
    if (v.size() <= 1) return kSourceEnd;
    taken = std::min(e, width);
    next = std::max<Index>(taken, 1);
    if (taken < 3) return kRecordSkipped;
    if (threeD) {
      Index k = taken;
      while (k < size(v) && !isDigit(at(v, k)) && at(v, k) != '.' && !isSign(at(v, k))) ++k;
      if (k == size(v) && more) return kNeedMore;
      const Forward f = scanForward(v, k, -1, true);
      if (f.atEnd && more) return kNeedMore;
      if (!f.taken) return kRecordRead;  // no height: the coordinate with height 0
      next = f.end + 1;
      if (!hasDigit(f.value) || stopsInsideNumber(v, f.end, +1)) return kRecordSkipped;
      height = tokenValue(f.value);
    }
    return kRecordRead;
  });
  if (code == kSourceEnd) {
    position = start;
    return code;
  }
  if (code == kRecordError) {
    position = start + static_cast<std::int64_t>(count);
    return kRecordSkipped;
  }
  position = start + next;
  if (code != kRecordRead) return kRecordSkipped;
  std::string_view v;
  streamRead(start, static_cast<std::size_t>(taken), v);
  coordinate.assign(v);
  h = height;
  return kRecordRead;
}

}  // namespace kv::filerun
