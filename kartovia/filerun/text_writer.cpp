// The text writer: one transformed record as one line of a text target, in the fixed-width or
// the separator form, with the source values in front and the carried-over source text.

#include <algorithm>
#include <cstring>

#include "kartovia/filerun/file_run.h"
#include "kartovia/filerun/file_run_texts.h"
#include "kartovia/filerun/number_scan.h"
#include "kartovia/shell/program_flags.h"
#include "kartovia/util/numtext.h"

namespace kv::filerun {

namespace {

constexpr std::size_t kAlphanumericWidth = 19;

struct Format {
  int decimals = 0;
  int width = 15;
};

// Trims blanks at both ends, then drops one final and one leading separator character where
// asked (a one-character separator only: the seam tests compare one character).
void clean(std::string& piece, std::string_view separator, bool dropFinal, bool dropLeading) {
  piece.assign(trimBlanks(piece));
  if (separator.size() != 1) return;
  if (dropFinal && !piece.empty() && piece.back() == separator.front()) piece.pop_back();
  if (dropLeading && !piece.empty() && piece.front() == separator.front()) piece.erase(0, 1);
}

}  // namespace

void FileRunEngine::SCHREIBEKOORDTEXT(double xQ, double yQ, std::string_view textQ, double hQ, double xZ,
                                      double yZ, std::string_view textZ, double hZ) {
  const bool threeD = shell::programFlags().threeDMode;
  const bool separatorForm = w_._LSEPARATORZIEL;
  const bool zeros = w_._LNULLFUEHREND;
  const bool optimal = w_._LNACHKOMMAOPT;
  const bool comma = w_._LDEZIKOMMAZ;
  const bool withSource = w_._LQUELLUNDZIEL;
  const bool numericQ = w_._NKOORDTYPQ == 0;
  const bool numericZ = w_._NKOORDTYPZ == 0;
  // The settings window stores one blank for an empty separator.
  const std::string_view separator =
      separatorForm && !w_._CSEPARATORZIEL.empty() ? std::string_view(w_._CSEPARATORZIEL) : std::string_view(" ");

  // Decimals and widths: the system's decimals in 15 characters, or N decimals with the integer
  // room the system's format gives.
  const auto format = [this](std::uint16_t systemDecimals) {
    Format f;
    if (w_._LNACHKOMMAAUTO) {
      f.decimals = systemDecimals;
      f.width = 15;
    } else {
      const int n = w_._NNACHKOMMAANZAHL;
      f.decimals = n;
      f.width = 15 + n - systemDecimals - (n == 0 ? 1 : 0);
    }
    return f;
  };
  const Format planeZ = format(w_._NNKSMAXZ);
  const Format heightZ = format(w_._NNKSMAXHZ);
  const Format planeQ = format(w_._NNKSMAXQ);
  const Format heightQ = format(w_._NNKSMAXHQ);

  // Packed degrees, minutes and seconds carry a rounded 60 into the next unit.
  const auto rounded = [optimal](double& x, double& y, int system, int decimals) {
    if (!optimal) roundPacked(x, y, system, static_cast<std::uint16_t>(decimals < 0 ? 0 : decimals));
  };
  if (numericZ) rounded(xZ, yZ, w_.ODCCOMKOORDZ.value(), planeZ.decimals);
  if (withSource && numericQ) rounded(xQ, yQ, w_.ODCCOMKOORDQ.value(), planeQ.decimals);

  // The line is written in place: room for every piece, six numbers in their widths, two
  // alphanumeric fields, the separators and the line end.
  const int widest = std::max({planeZ.width, heightZ.width, planeQ.width, heightQ.width});
  const std::size_t room = 6 * numTextCapacity(widest) + 2 * kAlphanumericWidth + textQ.size() + textZ.size() +
                           10 * separator.size() + w_._CTEXTVOR.size() + w_._CTEXTZWISCHEN1.size() +
                           w_._CTEXTZWISCHEN2.size() + w_._CTEXTNACH.size() + 4;
  if (lineBuffer_.size() < room) lineBuffer_.resize(room);
  char* const line = lineBuffer_.data();
  char* o = line;
  const auto put = [&o](std::string_view text) {
    std::memcpy(o, text.data(), text.size());
    o += text.size();
  };
  const auto number = [&](double value, const Format& f) {
    if (separatorForm) {
      if (optimal)
        o += zeros ? NORMNUMZEROInto(value, 15, true, comma, o) : NORMNUMInto(value, 15, true, comma, o);
      else
        o += zeros ? FORMNUMZEROInto(value, f.width, f.decimals, comma, o)
                   : FORMNUMInto(value, f.width, f.decimals, comma, o);
    } else if (optimal) {
      o += zeros ? NORMNUMZEROInto(value, 15, false, comma, o) : NORMNUMBLANKInto(value, 15, false, comma, o);
    } else {
      o += zeros ? FORMNUMZEROInto(value, f.width, f.decimals, comma, o)
                 : FORMNUMBLANKInto(value, f.width, f.decimals, comma, o);
    }
  };
  // A text longer than its field is written whole.
  const auto alphanumeric = [&](std::string_view value) {
    const std::string_view t = trimBlanks(value);
    if ((!separatorForm || zeros) && t.size() < kAlphanumericWidth) {
      std::memset(o, zeros ? '*' : ' ', kAlphanumericWidth - t.size());
      o += kAlphanumericWidth - t.size();
    }
    put(t);
  };
  // The target's value (x, or the alphanumeric text), its second value and its height; the
  // exchange writes y where x stands.
  const bool exchanged = numericZ && w_._LKOORDVERTAUSCHTZ;
  const auto first = [&] {
    if (numericZ)
      number(exchanged ? yZ : xZ, planeZ);
    else
      alphanumeric(textZ);
  };
  const auto second = [&] { number(exchanged ? xZ : yZ, planeZ); };
  const auto height = [&] { number(hZ, heightZ); };

  if (withSource) {
    if (numericQ) {
      number(xQ, planeQ);
      put(separator);
      number(yQ, planeQ);
    } else {
      alphanumeric(textQ);
    }
    put(separator);
    if (threeD) {
      number(hQ, heightQ);
      put(separator);
    }
  }

  if (!w_._LTEXTUEBERNAHMEAKTIV) {
    first();
    if (numericZ) {
      put(separator);
      second();
    }
    if (threeD) {
      put(separator);
      height();
    }
  } else if (separatorForm) {
    clean(w_._CTEXTVOR, separator, true, false);
    clean(w_._CTEXTZWISCHEN1, separator, true, true);
    if (threeD) clean(w_._CTEXTZWISCHEN2, separator, true, true);
    clean(w_._CTEXTNACH, separator, false, true);
    if (!w_._CTEXTVOR.empty()) {
      put(w_._CTEXTVOR);
      put(separator);
    }
    first();
    if (numericZ) {
      put(separator);
      if (!w_._CTEXTZWISCHEN1.empty()) {
        put(w_._CTEXTZWISCHEN1);
        put(separator);
      }
      second();
    }
    if (threeD) {
      if (!w_._CTEXTZWISCHEN2.empty()) {
        put(separator);
        put(w_._CTEXTZWISCHEN2);
      }
      put(separator);
      height();
    }
    if (!w_._CTEXTNACH.empty()) {
      put(separator);
      put(w_._CTEXTNACH);
    }
  } else {
    put(w_._CTEXTVOR);
    first();
    if (numericZ) {
      put(w_._CTEXTZWISCHEN1.empty() ? std::string_view(" ") : std::string_view(w_._CTEXTZWISCHEN1));
      second();
    }
    if (threeD) {
      put(w_._CTEXTZWISCHEN2.empty() ? std::string_view(" ") : std::string_view(w_._CTEXTZWISCHEN2));
      height();
    }
    put(w_._CTEXTNACH);
  }
  put("\r\n");
  target_.append(std::string_view(line, static_cast<std::size_t>(o - line)));
}

}  // namespace kv::filerun
