// The coordinate fields: packed sexagesimal rounding, factors on zoned eastings, the decimals
// codes on a notation, the writers' focus and alphanumeric rules, and a point kept across the
// geographic notations (checked against plain arithmetic on the angle).

#include <gtest/gtest.h>

#include <cmath>

#include "main_window_fixture.h"
#include "platform/runtime/numbers.h"

namespace kv::mainwin {
namespace {

using testing::MainWindowFixture;

TEST(MainWindowFields, PackedRoundingCarriesAtSixty) {
  struct Row {
    double value;
    std::uint16_t decimals;
    double dms;  // GRADROUNDG
  };
  const Row rows[] = {
      {125959.996, 2, 130000.0},     // 12 59 59.996 -> 13 00 00.00
      {595959.9999, 3, 600000.0},    // seconds, then minutes carried into the degrees
      {127000.0, 0, 131000.0},       // 70 minutes carried too
      {125959.9996, 3, 130000.0},
      {-125959.9996, 3, -130000.0},  // negative: the same carries away from zero
      {-127000.0, 0, -131000.0},
      {123456.789, 2, 123456.79},    // nothing to carry
      {123459.5, 0, 123500.0},       // halves round away from zero: 60 seconds carried
  };
  for (const Row& r : rows) EXPECT_NEAR(GRADROUNDG(r.value, r.decimals), r.dms, 1e-9) << r.value;

  struct MinutesRow {
    double value;
    std::uint16_t decimals;
    double dm;  // GRADROUNDN
  };
  const MinutesRow minutes[] = {
      {1259.9996, 3, 1300.0},     // 12 59.9996 -> 13 00.000
      {-1259.9996, 3, -1300.0},
      {1230.25, 1, 1230.3},
      {5959.99, 1, 6000.0},
  };
  for (const MinutesRow& r : minutes) EXPECT_NEAR(GRADROUNDN(r.value, r.decimals), r.dm, 1e-9) << r.value;
}

TEST(MainWindowFields, FactorsKeepTheZonePrefixOutOfTheProduct) {
  MainWindowFixture f;  // Germany: UTM on both sides, zoned
  DTAKOORDTRANS& w = f.w();
  ASSERT_TRUE(w._LSTREIFENQ);
  struct Row {
    int zone;
    bool withoutZone;
    double value;
    double factor;
    double expected;
  };
  const Row rows[] = {
      {0, false, 3500000.0, 2.0, 4000000.0},   // prefix 3,000,000 + 500,000 x 2
      {3, false, 3500000.0, 2.0, 4000000.0},
      {4, false, 3500000.0, 2.0, 3000000.0},   // prefix 4,000,000, rest -500,000
      {3, true, 3500000.0, 2.0, 7000000.0},    // no prefix with the box checked
      {0, false, -3500000.0, 2.0, -3000000.0}, // floored remainder: -4,000,000 + 500,000 x 2
      {0, false, 3500000.0, 1.0, 3500000.0},
      {32, false, 32500000.0, 1.0, 32500000.0},
  };
  for (const Row& r : rows) {
    w.ODCCOMSTRQ.setValue(r.zone);
    w.STRNUMQUELL();
    w.ODCOHNESTRQ.setChecked(r.withoutZone);
    EXPECT_DOUBLE_EQ(w.MULTISTRSYSQ(r.value, r.factor), r.expected) << r.zone << " " << r.value;
  }
  // Without zones, or on the no-zone value, the whole value is multiplied.
  w.GRUNDEINSTELLUNG("00080001000600100000F00080001000600100000F", 0, true);
  ASSERT_FALSE(w._LSTREIFENZ);
  EXPECT_DOUBLE_EQ(w.MULTISTRSYSZ(3500000.0, 2.0), 7000000.0);
  w._LSTREIFENZ = true;  // a zoned system whose list offers no zones stands on 1000
  ASSERT_EQ(w.ODCCOMSTRZ.value(), 1000);
  EXPECT_DOUBLE_EQ(w.MULTISTRSYSZ(3500000.0, 2.0), 7000000.0);
}

TEST(MainWindowFields, DecimalsCodesOnANotationOfThreeDecimals) {
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  shell::programFlags().threeDMode = true;
  struct Row {
    const char* code;
    const char* x;
    const char* height;
  };
  const Row rows[] = {
      {"A", "1234.568", "12.346"},  // the notation's decimals
      {"7", "1234.568", "12.346"},  // a fixed code never exceeds the notation
      {"1", "1234.6", "12.3"},
      {"0", "1235", "12"},          // no decimal point
      {"N", "1234.5678", "12.3456"}, // normalised: trailing zeros removed
  };
  for (const Row& r : rows) {
    w.ODCNKSSOLLQ.setText(r.code);
    w._NNKSMAXQ = 3;  // a notation whose mask leaves room for three decimals
    w._NNKSMAXHQ = 3;
    w.ODCKOORDQX.setText("1");
    w.SCHREIBEQUELL(1234.5678, 50.0, "", 12.3456);
    EXPECT_EQ(w.ODCKOORDQX.text(), r.x) << r.code;
    EXPECT_EQ(w.ODCELLHGTQ.text(), r.height) << r.code;
  }
  w.ODCNKSSOLLQ.setText("N");
  w.SCHREIBEQUELL(1234.5, 1234.0, "", 0.0);
  EXPECT_EQ(w.ODCKOORDQX.text(), "1234.5");
  EXPECT_EQ(w.ODCKOORDQY.text(), "1234.0");
}

TEST(MainWindowFields, MasksOfFourteenCharactersOrMoreLeaveNoDecimals) {
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  struct Row {
    std::string mask;
    std::uint16_t room;
    std::string line1;
  };
  const Row rows[] = {
      {"eeeeeeeeeeee", 2, "eeeeeeeeeeee.ee"},  // 12 characters: two decimals
      {"eeeeeeeeeeeee", 1, "eeeeeeeeeeeee.e"},
      {"eeeeeeeeeeeeee", 0, "eeeeeeeeeeeeee"},
      {"eeeeeeeeeeeeeeeeeeee", 0, "eeeeeeeeeeeeeeeeeeee"},  // beyond the 15 characters of a value
  };
  for (const Row& r : rows) {
    const int length = static_cast<int>(r.mask.size());
    f.library.forms[3] = {r.mask, length, r.mask, length, r.mask, length, 0};
    w.TEXTQUELL();
    EXPECT_EQ(w._NNKSMAXQ, r.room) << r.mask;
    EXPECT_EQ(w._NNKSMAXHQ, r.room) << r.mask;
    EXPECT_EQ(w.ODCTEXT5.text(), r.line1 + "\n" + r.line1 + "\n" + r.line1);
  }
}

TEST(MainWindowFields, WritersFocusAndNotations) {
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  // Point mode, empty first field: nothing written, the focus asked for the field.
  w.SCHREIBEQUELL(1.0, 2.0, "", 0.0);
  EXPECT_EQ(w.ODCKOORDQY.text(), "");
  EXPECT_EQ(f.view.focus, std::vector<std::string>{"KOORDQX"});
  // A file run writes anyway and leaves the focus alone.
  f.view.focus.clear();
  shell::programFlags().fileRunBusy = true;
  w.SCHREIBEQUELL(500000.0, 5500000.0, "", 0.0);
  shell::programFlags().fileRunBusy = false;
  EXPECT_EQ(w.ODCKOORDQX.text(), "500000.000000");
  EXPECT_TRUE(f.view.focus.empty());
  // 2D mode: the height fields are neither written nor cleared.
  w.ODCELLHGTQ.setText("kept");
  w.SCHREIBEQUELL(1.0, 2.0, "", 99.0);
  w.LOESCHEQUELL();
  EXPECT_EQ(w.ODCELLHGTQ.text(), "kept");
  EXPECT_EQ(w.ODCKOORDQX.text(), "");
  // An alphanumeric target: the trimmed text, the second field emptied, in 3D the height.
  w.GRUNDEINSTELLUNG("00080001000600100000F00080001005100100000F", 0, true);
  ASSERT_NE(w._NKOORDTYPZ, 0);
  shell::programFlags().threeDMode = true;
  w.ODCKOORDZY.setText("old");
  w.SCHREIBEZIEL(0.0, 0.0, "  32UMV1234567890  ", 12.5);
  EXPECT_EQ(w.ODCKOORDZX.text(), "32UMV1234567890");
  EXPECT_EQ(w.ODCKOORDZY.text(), "");
  EXPECT_EQ(w.ODCELLHGTZ.text(), "12.50000000");
}

// Degrees as each geographic notation writes them.
double inNotation(double degrees, int system) {
  const double sign = degrees < 0 ? -1.0 : 1.0;
  const double a = std::fabs(degrees);
  const double d = std::floor(a);
  const double minutes = (a - d) * 60.0;
  switch (system) {
    case 6: return degrees;
    case 1: return sign * (d * 10000.0 + std::floor(minutes + 1e-9) * 100.0 + (minutes - std::floor(minutes + 1e-9)) * 60.0);
    case 32: return sign * (d * 100.0 + minutes);
    case 33: return degrees * 3600.0;
    case 34: return degrees * 400.0 / 360.0;
  }
  return 0.0;
}

TEST(MainWindowFields, APointIsKeptAcrossTheGeographicNotations) {
  const int systems[] = {1, 6, 32, 33, 34};
  // 9 deg 30' 36" east, 50 deg 15' 27" north.
  const double lon = 9.51, lat = 50.2575;
  for (int from : systems) {
    for (int to : systems) {
      if (from == to) continue;
      SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(to));
      MainWindowFixture f;
      DTAKOORDTRANS& w = f.w();
      char start[64];
      std::snprintf(start, sizeof start, "00080001%04d00100000F00040004000300040000F", from);
      w.GRUNDEINSTELLUNG(start, 0, true);
      ASSERT_EQ(w.ODCCOMKOORDQ.value(), from);
      w.ODCKOORDQX.setText(platform::StrTrimmed(inNotation(lon, from), 12));
      w.ODCKOORDQY.setText(platform::StrTrimmed(inNotation(lat, from), 12));
      const int before = w.berechnenCalls();
      f.choose(w.ODCCOMKOORDQ, to);
      // Half a unit of the last decimal shown, and what twelve typed decimals leave.
      const double tolerance = 0.6 * std::pow(10.0, -w._NNKSMAXQ) + 1e-9 * std::fabs(inNotation(lat, to));
      EXPECT_NEAR(platform::Val(w.ODCKOORDQX.text()), inNotation(lon, to), tolerance) << w.ODCKOORDQX.text();
      EXPECT_NEAR(platform::Val(w.ODCKOORDQY.text()), inNotation(lat, to), tolerance) << w.ODCKOORDQY.text();
      EXPECT_EQ(w.berechnenCalls() - before, 1) << "the target is computed again";
    }
  }
}

TEST(MainWindowFields, ARefusedNotationChangeKeepsTheValuesAndClears) {
  MainWindowFixture f;
  DTAKOORDTRANS& w = f.w();
  double x = 9.5, y = 50.25;
  f.library.refuseNotationChange = true;
  EXPECT_FALSE(w.NOTATIONWECHSEL(x, y, 6, 32));
  EXPECT_EQ(x, 9.5);
  EXPECT_EQ(y, 50.25);
  // In the cascade: the library's text in the error window, both sides cleared, nothing computed.
  w.GRUNDEINSTELLUNG("00080001000600100000F00040004000300040000F", 0, true);
  w.ODCKOORDQX.setText("9.5");
  w.ODCKOORDQY.setText("50.25");
  const int before = w.berechnenCalls();
  f.choose(w.ODCCOMKOORDQ, 32);
  EXPECT_EQ(w.ODCKOORDQX.text(), "");
  EXPECT_TRUE(f.errorWindow().visible());
  EXPECT_FALSE(f.errorWindow().text().empty());
  EXPECT_EQ(w.berechnenCalls(), before);
}

}  // namespace
}  // namespace kv::mainwin
