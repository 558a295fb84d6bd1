// Real receivers' captures played on a pty at the receiver's rate, measured in real time with
// every value selected and recorded. Each record is compared with what a long-established NMEA
// decoder reports for the same UTC time (the *.log.chk beside each capture): position, heights,
// speed and time. One test per capture found in the fixtures folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "gps_harness.h"
#include "kartovia/util/tokens.h"
#include "platform/runtime/numbers.h"

using kvtest::GpsHarness;
using namespace std::chrono_literals;

namespace {

const std::string kFolder = KARTOVIA_SOURCE_DIR "/../shared/fixtures/nmea";

std::vector<std::string> captureNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(kFolder, ec)) {
    const auto p = e.path();
    if (p.extension() == ".log" && std::filesystem::exists(p.string() + ".chk")) names.push_back(p.stem().string());
  }
  std::sort(names.begin(), names.end());
  if (names.empty()) names.push_back("");  // one test that skips
  return names;
}

std::vector<std::string> readLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> fieldsOf(const std::string& sentence) {
  return kv::FASTTOKENSEPARRAY3(sentence, ",*", 30);
}

bool isTalker(const std::string& line) {
  static const char* talkers[] = {"GP", "GN", "GL", "GA", "GB", "BD", "GQ"};
  return line.size() >= 6 && line[0] == '$' &&
         std::any_of(std::begin(talkers), std::end(talkers), [&](const char* t) { return line.compare(1, 2, t) == 0; });
}
bool isRmc(const std::string& line) { return isTalker(line) && line.compare(3, 3, "RMC") == 0; }
bool isGga(const std::string& line) { return isTalker(line) && line.compare(3, 3, "GGA") == 0; }

bool validRmc(const std::string& l) {
  auto f = fieldsOf(l);
  return isRmc(l) && f.size() >= 9 && f[2] == "A";
}
bool validGga(const std::string& l) {
  auto f = fieldsOf(l);
  return isGga(l) && f.size() >= 13 && platform::Val(f[6]) > 0;
}
bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }
bool ggaAltitude(const std::string& l) {
  auto f = fieldsOf(l);
  return !blank(f[9]) && f[10] == "M";
}
bool ggaSeparation(const std::string& l) {
  auto f = fieldsOf(l);
  return !blank(f[11]) && f[12] == "M";
}

// Time of day as whole milliseconds, the key of the decoder's reports.
long long timeKey(double hhmmss) { return std::llround(hhmmss * 1000); }

double degrees(double packed) {
  const double sign = packed < 0 ? -1 : 1;
  packed = std::fabs(packed);
  const double d = std::trunc(packed / 100);
  return sign * (d + (packed - d * 100) / 60);
}

// Position of a sentence from its own fields, in degrees.
std::pair<double, double> ownPosition(const std::string& line) {
  auto f = fieldsOf(line);
  const std::size_t lat = isRmc(line) ? 3 : 2;
  double la = degrees(platform::Val(f[lat])), lo = degrees(platform::Val(f[lat + 2]));
  if (f[lat + 1] == "S") la = -la;
  if (f[lat + 3] == "W") lo = -lo;
  return {lo, la};
}

struct Report {
  std::optional<double> lat, lon, altMSL, altHAE, speed;
};

std::optional<double> jsonNumber(const std::string& json, const char* key) {
  const std::string k = std::string("\"") + key + "\":";
  auto p = json.find(k);
  if (p == std::string::npos) return std::nullopt;
  return std::strtod(json.c_str() + p + k.size(), nullptr);
}

// The decoder's position reports by time of day; a later report of the same time fills gaps.
// Speeds only from the reports on RMC sentences (on others the decoder derives a speed from the
// positions).
std::map<long long, Report> decoderReports(const std::string& path) {
  std::map<long long, Report> out;
  bool afterRmc = false;
  for (const std::string& line : readLines(path)) {
    if (line.rfind("$", 0) == 0) afterRmc = isRmc(line);
    if (line.rfind("{\"class\":\"TPV\"", 0) != 0) continue;
    const auto t = line.find("\"time\":\"");
    if (t == std::string::npos) continue;
    const std::string iso = line.substr(t + 8, 24);  // 2005-07-27T04:58:51.000Z
    const double hhmmss = std::stod(iso.substr(11, 2)) * 10000 + std::stod(iso.substr(14, 2)) * 100 +
                          std::stod(iso.substr(17, 6));
    Report& r = out[timeKey(hhmmss)];
    for (auto [field, key] : {std::pair{&r.lat, "lat"}, {&r.lon, "lon"}, {&r.altMSL, "altMSL"},
                              {&r.altHAE, "altHAE"}})
      if (!*field) *field = jsonNumber(line, key);
    if (afterRmc && !r.speed) r.speed = jsonNumber(line, "speed");
  }
  return out;
}

// What one record must hold: the sentences that give its values.
struct Expected {
  std::string position;  // newest sentence with a fix
  std::string speed;     // newest RMC with a fix
  std::string normal;    // newest GGA with a fix and an altitude
  std::string ellipsoidal;  // newest GGA with a fix, an altitude and a separation
};

// The lines between two RMC sentences as the intake sees them: the last 1024 characters, at most
// the newest 20 lines, a line whose start has fallen out dropped.
std::vector<std::string> intakeWindow(std::vector<std::string> segment) {
  std::size_t size = 0;
  for (const auto& l : segment) size += l.size() + 2;
  while (!segment.empty() && size > 1024) {
    size -= segment.front().size() + 2;
    segment.erase(segment.begin());
  }
  if (segment.size() > 20) segment.erase(segment.begin(), segment.end() - 20);
  return segment;
}

std::vector<Expected> expectedRecords(const std::vector<std::string>& capture) {
  std::vector<Expected> out;
  std::vector<std::string> segment;
  for (const std::string& line : capture) {
    segment.push_back(line);
    if (!isRmc(line)) continue;
    Expected e;
    const auto window = intakeWindow(segment);
    for (auto it = window.rbegin(); it != window.rend(); ++it) {
      if (e.position.empty() && (validRmc(*it) || validGga(*it))) e.position = *it;
      if (e.speed.empty() && validRmc(*it)) e.speed = *it;
      if (e.normal.empty() && validGga(*it) && ggaAltitude(*it)) e.normal = *it;
      if (e.ellipsoidal.empty() && validGga(*it) && ggaAltitude(*it) && ggaSeparation(*it)) e.ellipsoidal = *it;
    }
    if (!e.position.empty()) out.push_back(e);
    segment.clear();
  }
  return out;
}

class GpsCapture : public testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(GpsCapture, RecordsAgreeWithTheDecoder) {
  const std::string name = GetParam();
  if (name.empty()) GTEST_SKIP() << "no NMEA captures in " << kFolder;
  const auto names = captureNames();
  const std::size_t index = static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
  static const std::pair<long long, int> kRates[] = {{4800, 6}, {9600, 5}, {38400, 3}, {115200, 1}};
  const auto [baud, baudItem] = kRates[index % 4];

  std::vector<std::string> capture;
  for (const std::string& line : readLines(kFolder + "/" + name + ".log"))
    if (!line.empty() && line[0] != '#') capture.push_back(line);
  const auto reports = decoderReports(kFolder + "/" + name + ".log.chk");
  const auto expected = expectedRecords(capture);

  kvtest::Pty pty;
  GpsHarness h;
  h.shell.plot = &h.plot;
  h.gps->form.setValue("COMBAUD", baudItem);
  ASSERT_TRUE(h.openOn(pty)) << name;
  h.selectValues({"CHECKLAENGE", "CHECKBREITE", "CHECKHOEHEE", "CHECKHOEHEN", "CHECKGESCHW", "CHECKRICHT",
                  "CHECKZEIT", "CHECKSATEL", "CHECKPUNKTNUM"});
  h.gps->_CDATEINAMEG = h.dir / "capture.gps";
  h.gps->BUTDATEIOEFFNEN();
  ASSERT_TRUE(h.gps->_LDATEIOFFEN);
  h.gps->form.setChecked("CHECKECHTZEIT", true);
  h.gps->BUTTRIGGSTART();
  ASSERT_TRUE(h.gps->_LECHTZEIT);

  // The receiver: its rate for the first fixes, then as fast as the line takes it; idle after
  // each RMC until the window has read it, and 200 ms more.
  std::atomic<bool> done{false};
  std::thread receiver([&] {
    int fixes = 0;
    for (const std::string& line : capture) {
      const std::string bytes = line + "\r\n";
      pty.send(bytes);
      if (fixes < 3) std::this_thread::sleep_for(std::chrono::microseconds(bytes.size() * 10'000'000 / baud));
      if (isRmc(line)) {
        ++fixes;
        for (int i = 0; i < 500 && pty.queued() > 0; ++i) std::this_thread::sleep_for(2ms);
        std::this_thread::sleep_for(200ms);
      }
    }
    done = true;
  });
  while (!done) h.deliver(20ms);
  receiver.join();
  h.deliver(100ms);
  h.gps->BUTDATEISCHLIES();

  std::vector<std::vector<std::string>> records;
  {
    std::istringstream in(readFile(h.dir / "capture.gps"));
    std::string line;
    while (std::getline(in, line)) {
      ASSERT_TRUE(line.ends_with("\r")) << line;
      line.pop_back();
      records.push_back(kv::FASTTOKENWHITEARRAY3(line, " ", 20));
    }
  }
  ASSERT_EQ(records.size(), expected.size()) << name;
  ASSERT_EQ(h.plot.points.size(), expected.size()) << name;

  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto& r = records[i];
    const Expected& e = expected[i];
    const std::string where = name + " record " + std::to_string(i + 1) + ": " + e.position;
    ASSERT_EQ(r.size(), 9u) << where;
    // lon lat ell norm speed course time satellites point
    const auto pf = fieldsOf(e.position);
    const double time = platform::Val(pf[1]);
    EXPECT_NEAR(platform::Val(r[6]), time, 1e-6) << where;
    EXPECT_EQ(r[6].size(), 11u) << where;
    EXPECT_EQ(platform::Val(r[8]), static_cast<double>(i + 1)) << where;

    // Position: the plot gets it at full precision, the record at its four decimals.
    const auto report = reports.find(timeKey(time));
    std::pair<double, double> oracle = ownPosition(e.position);
    if (report != reports.end() && report->second.lat && report->second.lon)
      oracle = {*report->second.lon, *report->second.lat};
    EXPECT_NEAR(degrees(h.plot.points[i].first), oracle.first, 1e-8) << where;
    EXPECT_NEAR(degrees(h.plot.points[i].second), oracle.second, 1e-8) << where;
    EXPECT_NEAR(degrees(platform::Val(r[0])), oracle.first, 0.00005 / 60 + 1e-9) << where;
    EXPECT_NEAR(degrees(platform::Val(r[1])), oracle.second, 0.00005 / 60 + 1e-9) << where;

    // Heights where a GGA gives them, else dashes.
    const auto heightReport = [&](const std::string& gga) {
      return reports.find(timeKey(platform::Val(fieldsOf(gga)[1])));
    };
    if (e.normal.empty()) {
      EXPECT_EQ(r[3], "--------") << where;
    } else {
      const auto f = fieldsOf(e.normal);
      double want = platform::Val(f[9]);
      if (auto rep = heightReport(e.normal); rep != reports.end() && rep->second.altMSL) want = *rep->second.altMSL;
      EXPECT_NEAR(platform::Val(r[3]), want, 0.005 + 1e-9) << where;
    }
    if (e.ellipsoidal.empty()) {
      EXPECT_EQ(r[2], "--------") << where;
    } else {
      const auto f = fieldsOf(e.ellipsoidal);
      double want = platform::Val(f[9]) + platform::Val(f[11]);
      if (auto rep = heightReport(e.ellipsoidal); rep != reports.end() && rep->second.altHAE) want = *rep->second.altHAE;
      EXPECT_NEAR(platform::Val(r[2]), want, 0.005 + 1e-9) << where;
    }

    // Speed in knots against the decoder's metres per second.
    if (e.speed.empty()) {
      EXPECT_EQ(r[4], "---------") << where;
    } else {
      const auto f = fieldsOf(e.speed);
      double want = platform::Val(f[7]) * 0.514444;
      const auto rep = reports.find(timeKey(platform::Val(f[1])));
      if (rep != reports.end() && rep->second.speed) want = *rep->second.speed;
      EXPECT_NEAR(platform::Val(r[4]) * 0.514444, want, 0.001) << where;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GpsCapture, testing::ValuesIn(captureNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string n = info.param.empty() ? "none" : info.param;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });
