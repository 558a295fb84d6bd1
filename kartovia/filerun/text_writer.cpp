// The text writer: one transformed record as one line of a text target, in the fixed-width or
// the separator form, with the source values in front and the carried-over source text.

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
  const std::string separator =
      separatorForm ? (w_._CSEPARATORZIEL.empty() ? std::string(" ") : w_._CSEPARATORZIEL) : std::string(" ");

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

  const auto number = [&](double value, const Format& f) {
    const Value v(value);
    if (separatorForm) {
      if (optimal) return zeros ? NORMNUMZERO(v, 15, true, comma) : NORMNUM(v, 15, true, comma);
      return zeros ? FORMNUMZERO(v, f.width, f.decimals, comma) : FORMNUM(v, f.width, f.decimals, comma);
    }
    if (optimal) return zeros ? NORMNUMZERO(v, 15, false, comma) : NORMNUMBLANK(v, 15, false, comma);
    return zeros ? FORMNUMZERO(v, f.width, f.decimals, comma) : FORMNUMBLANK(v, f.width, f.decimals, comma);
  };
  // A text longer than its field is written whole.
  const auto alphanumeric = [&](std::string_view value) {
    std::string t(trimBlanks(value));
    if (!separatorForm || zeros) {
      const char fill = zeros ? '*' : ' ';
      if (t.size() < kAlphanumericWidth) t.insert(0, kAlphanumericWidth - t.size(), fill);
    }
    return t;
  };

  std::string& line = lineBuffer_;
  line.clear();
  if (withSource) {
    if (numericQ) {
      line += number(xQ, planeQ);
      line += separator;
      line += number(yQ, planeQ);
    } else {
      line += alphanumeric(textQ);
    }
    line += separator;
    if (threeD) {
      line += number(hQ, heightQ);
      line += separator;
    }
  }

  std::string first;
  std::string second;
  if (numericZ) {
    first = number(xZ, planeZ);
    second = number(yZ, planeZ);
    if (w_._LKOORDVERTAUSCHTZ) std::swap(first, second);
  } else {
    first = alphanumeric(textZ);
  }
  const std::string height = threeD ? number(hZ, heightZ) : std::string();

  if (!w_._LTEXTUEBERNAHMEAKTIV) {
    line += first;
    if (numericZ) {
      line += separator;
      line += second;
    }
    if (threeD) {
      line += separator;
      line += height;
    }
  } else if (separatorForm) {
    clean(w_._CTEXTVOR, separator, true, false);
    clean(w_._CTEXTZWISCHEN1, separator, true, true);
    if (threeD) clean(w_._CTEXTZWISCHEN2, separator, true, true);
    clean(w_._CTEXTNACH, separator, false, true);
    if (!w_._CTEXTVOR.empty()) line += w_._CTEXTVOR + separator;
    line += first;
    if (numericZ) {
      line += separator;
      if (!w_._CTEXTZWISCHEN1.empty()) line += w_._CTEXTZWISCHEN1 + separator;
      line += second;
    }
    if (threeD) {
      if (!w_._CTEXTZWISCHEN2.empty()) line += separator + w_._CTEXTZWISCHEN2;
      line += separator;
      line += height;
    }
    if (!w_._CTEXTNACH.empty()) line += separator + w_._CTEXTNACH;
  } else {
    line += w_._CTEXTVOR;
    line += first;
    if (numericZ) {
      line += w_._CTEXTZWISCHEN1.empty() ? std::string(" ") : w_._CTEXTZWISCHEN1;
      line += second;
    }
    if (threeD) {
      line += w_._CTEXTZWISCHEN2.empty() ? std::string(" ") : w_._CTEXTZWISCHEN2;
      line += height;
    }
    line += w_._CTEXTNACH;
  }
  line += "\r\n";
  target_.append(line);
}

}  // namespace kv::filerun
