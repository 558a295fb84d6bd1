#include "kartovia/gps/nmea.h"

#include <algorithm>
#include <cstdio>

#include "kartovia/util/tokens.h"
#include "platform/runtime/numbers.h"

namespace kv::gps {

namespace {

bool blank(std::string_view field) { return field.find_first_not_of(' ') == std::string_view::npos; }

bool talkerAt(std::string_view text, std::size_t dollar) {
  return dollar + 3 <= text.size() && isFixTalker(text.substr(dollar + 1, 2));
}

}  // namespace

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
  time = platform::Val(f[1]);
  lat = platform::Val(f[3]);
  if (f[4] == "S") lat = -lat;
  lon = platform::Val(f[5]);
  if (f[6] == "W") lon = -lon;
  speed = platform::Val(f[7]);
  course = platform::Val(f[8]);
  return kNmeaFix;
}

int LESEGGA(std::string_view sentence, double& lon, double& lat, double& ellHeight,
            double& normHeight, double& time, double& satellites, GgaHeights* heights) {
  const std::vector<std::string> f = kv::FASTTOKENSEPARRAY3(sentence, ",*", 13);
  if (f.size() < 13) return kNmeaMalformed;
  satellites = platform::Val(f[7]);
  if (platform::Val(f[6]) <= 0) return kNmeaNoFix;
  time = platform::Val(f[1]);
  lat = platform::Val(f[2]);
  if (f[3] == "S") lat = -lat;
  lon = platform::Val(f[4]);
  if (f[5] == "W") lon = -lon;
  const bool altitude = !blank(f[9]) && f[10] == "M";
  const bool separation = !blank(f[11]) && f[12] == "M";
  GgaHeights got{altitude && separation, altitude};
  ellHeight = got.ellipsoidal ? platform::Val(f[9]) + platform::Val(f[11]) : 0.0;
  normHeight = got.normal ? platform::Val(f[9]) : 0.0;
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
