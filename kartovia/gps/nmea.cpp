#include "kartovia/gps/nmea.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kartovia/util/tokens.h"
#include "platform/runtime/numbers.h"

namespace kv::gps {

namespace {

bool blank(std::string_view field) { return field.find_first_not_of(' ') == std::string_view::npos; }

// Degrees and minutes run together: at most `maxDegrees` either way, minutes below 60.
bool plausibleAngle(double value, double maxDegrees) {
  if (!std::isfinite(value)) return false;
  const double a = std::fabs(value);
  const double degrees = std::trunc(a / 100);
  const double minutes = a - degrees * 100;
  return minutes < 60 && degrees + minutes / 60 <= maxDegrees;
}

bool plausiblePosition(double lon, double lat) {
  return plausibleAngle(lon, 180) && plausibleAngle(lat, 90) && fitsFormat(lon, kLongitudeFormat) &&
         fitsFormat(lat, kLatitudeFormat);
}

// hhmmss.ss of a day, up to a leap second 23:59:60.
bool plausibleTime(double t) {
  if (!std::isfinite(t) || t < 0) return false;
  const double hours = std::trunc(t / 10000);
  const double minutes = std::trunc((t - hours * 10000) / 100);
  const double seconds = t - hours * 10000 - minutes * 100;
  return hours <= 23 && minutes <= 59 && seconds < 61 && fitsFormat(t, kTimeFormat);
}

bool talkerAt(std::string_view text, std::size_t dollar) {
  return dollar + 3 <= text.size() && isFixTalker(text.substr(dollar + 1, 2));
}

}  // namespace

bool fitsFormat(double value, NumberFormat format) {
  return std::isfinite(value) && platform::Str(value, format.width, format.decimals).front() != '*';
}

bool isFixTalker(std::string_view talker) {
  return std::find(std::begin(kTalkers), std::end(kTalkers), talker) != std::end(kTalkers);
}

std::size_t findSentence(std::string_view text, std::string_view type) {
  for (std::size_t p = text.find('$'); p != std::string_view::npos; p = text.find('$', p + 1)) {
    if (talkerAt(text, p) && text.substr(p + 3, type.size()) == type) return p;
  }
  return std::string_view::npos;
}

bool containsTalker(std::string_view text) {
  for (std::size_t p = text.find('$'); p != std::string_view::npos; p = text.find('$', p + 1))
    if (talkerAt(text, p)) return true;
  return false;
}

int LESERMC(std::string_view sentence, double& lon, double& lat, double& time, double& speed,
            double& course) {
  const std::vector<std::string> f = kv::FASTTOKENSEPARRAY3(sentence, ",*", 9);
  if (f.size() < 9) return kNmeaMalformed;
  if (f[2] != "A") return kNmeaNoFix;
  const double t = platform::Val(f[1]);
  const double la = f[4] == "S" ? -platform::Val(f[3]) : platform::Val(f[3]);
  const double lo = f[6] == "W" ? -platform::Val(f[5]) : platform::Val(f[5]);
  const double sp = platform::Val(f[7]);
  const double co = platform::Val(f[8]);
  if (!plausibleTime(t) || !plausiblePosition(lo, la) || !fitsFormat(sp, kSpeedFormat) ||
      !fitsFormat(co, kSpeedFormat))
    return kNmeaMalformed;
  time = t;
  lat = la;
  lon = lo;
  speed = sp;
  course = co;
  return kNmeaFix;
}

int LESEGGA(std::string_view sentence, double& lon, double& lat, double& ellHeight,
            double& normHeight, double& time, double& satellites, GgaHeights* heights) {
  const std::vector<std::string> f = kv::FASTTOKENSEPARRAY3(sentence, ",*", 13);
  if (f.size() < 13) return kNmeaMalformed;
  const double sa = platform::Val(f[7]);
  if (!fitsFormat(sa, kSatellitesFormat)) return kNmeaMalformed;
  if (platform::Val(f[6]) <= 0) {
    satellites = sa;
    return kNmeaNoFix;
  }
  const double t = platform::Val(f[1]);
  const double la = f[3] == "S" ? -platform::Val(f[2]) : platform::Val(f[2]);
  const double lo = f[5] == "W" ? -platform::Val(f[4]) : platform::Val(f[4]);
  const bool altitude = !blank(f[9]) && f[10] == "M";
  const bool separation = !blank(f[11]) && f[12] == "M";
  const GgaHeights got{altitude && separation, altitude};
  const double ell = got.ellipsoidal ? platform::Val(f[9]) + platform::Val(f[11]) : 0.0;
  const double norm = got.normal ? platform::Val(f[9]) : 0.0;
  if (!plausibleTime(t) || !plausiblePosition(lo, la) || !fitsFormat(ell, kHeightFormat) ||
      !fitsFormat(norm, kHeightFormat))
    return kNmeaMalformed;
  satellites = sa;
  time = t;
  lat = la;
  lon = lo;
  ellHeight = ell;
  normHeight = norm;
  if (heights != nullptr) *heights = got;
  return kNmeaFix;
}

std::string CHECKSUM(std::string_view body) {
  unsigned n = 0;
  for (char c : body) n ^= static_cast<unsigned char>(c);
  char out[3];
  std::snprintf(out, sizeof out, "%02X", n & 0xFFu);
  return out;
}

bool RmcRecogniser::feed(char c) {
  switch (state_) {
    case 0:
      if (c == '$') state_ = 1;
      return false;
    case 1:
      if (c == 'G' || c == 'B') {
        talker_ = c;
        state_ = 2;
      } else {
        state_ = 0;
      }
      return false;
    case 2: {
      const char pair[2] = {talker_, c};
      state_ = isFixTalker(std::string_view(pair, 2)) ? 3 : 0;
      return false;
    }
    case 3: state_ = c == 'R' ? 4 : 0; return false;
    case 4: state_ = c == 'M' ? 5 : 0; return false;
    case 5: state_ = c == 'C' ? 6 : 0; return false;
    default:
      if (c == '\n') {
        state_ = 0;
        return true;
      }
      if (c == '$') state_ = 1;
      return false;
  }
}

std::vector<std::string> cutSentenceLines(std::string_view buffer) {
  std::vector<std::string> lines;
  if (findSentence(buffer, "RMC") == std::string_view::npos) return lines;
  buffer.remove_prefix(std::min(buffer.find_first_not_of(' '), buffer.size()));
  // A split that keeps every piece; the buffer's size bounds their number.
  std::vector<std::string> pieces = kv::FASTTOKENWHITEARRAY3(buffer, "\n", 65535);
  const std::size_t skip = pieces.size() > kIntakeLines ? pieces.size() - kIntakeLines : 0;
  lines.assign(std::make_move_iterator(pieces.begin() + static_cast<std::ptrdiff_t>(skip)),
               std::make_move_iterator(pieces.end()));
  if (!lines.empty() && lines.front().find('$') == std::string::npos) lines.erase(lines.begin());
  if (!lines.empty() && lines.back().find('\r') == std::string::npos) lines.pop_back();
  for (std::string& line : lines) line.pop_back();
  return lines;
}

}  // namespace kv::gps
