// The text writer's lines: fixed-width and separator forms, decimals (system, fixed N, optimal),
// leading zeros, decimal comma, packed degrees, exchange, source values, text takeover seams.

#include <gtest/gtest.h>

#include <functional>

#include "kartovia/shell/program_flags.h"
#include "run_fixture.h"

namespace kv::filerun {
namespace {

using testing::RunFixture;

struct Values {
  double xQ = 0, yQ = 0;
  std::string textQ;
  double hQ = 0;
  double xZ = 0, yZ = 0;
  std::string textZ;
  double hZ = 0;
};

// The target line the writer makes with the settings (decimals of the systems: 3 for the plane
// values, 4 for heights, unless the settings say otherwise).
std::string writtenLine(const std::function<void(mainwin::DTAKOORDTRANS&)>& settings, const Values& v) {
  RunFixture f;
  auto& w = f.w();
  w._NNKSMAXQ = w._NNKSMAXZ = 3;
  w._NNKSMAXHQ = w._NNKSMAXHZ = 4;
  if (settings) settings(w);
  testing::setLogic(w);
  int error = 0;
  EXPECT_TRUE(f.engine.target().create(f.folder.file("t.txt"), error));
  f.engine.SCHREIBEKOORDTEXT(v.xQ, v.yQ, v.textQ, v.hQ, v.xZ, v.yZ, v.textZ, v.hZ);
  EXPECT_TRUE(f.engine.commitTarget(error));
  const std::string text = f.file("t.txt");
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  return text.substr(0, text.size() - 2);
}

const auto separatorForm = [](const char* separator) {
  return [separator](mainwin::DTAKOORDTRANS& w) {
    w._LSEPARATORZIEL = true;
    w._CSEPARATORZIEL = separator;
  };
};

template <class... F>
std::function<void(mainwin::DTAKOORDTRANS&)> all(F... f) {
  return [=](mainwin::DTAKOORDTRANS& w) { (f(w), ...); };
}

const auto fixedDecimals = [](std::uint16_t n) {
  return [n](mainwin::DTAKOORDTRANS& w) {
    w._LNACHKOMMAAUTO = false;
    w._NNACHKOMMAANZAHL = n;
  };
};
const auto optimal = [](mainwin::DTAKOORDTRANS& w) { w._LNACHKOMMAOPT = true; };
const auto zeros = [](mainwin::DTAKOORDTRANS& w) { w._LNULLFUEHREND = true; };
const auto comma = [](mainwin::DTAKOORDTRANS& w) { w._LDEZIKOMMAZ = true; };
const auto withSource = [](mainwin::DTAKOORDTRANS& w) { w._LQUELLUNDZIEL = true; };
const auto exchanged = [](mainwin::DTAKOORDTRANS& w) { w._LKOORDVERTAUSCHTZ = true; };
const auto threeD = [](mainwin::DTAKOORDTRANS&) { shell::programFlags().threeDMode = true; };
const auto alphanumericTarget = [](mainwin::DTAKOORDTRANS& w) { w._NKOORDTYPZ = 1; };
// The target list shows the packed degrees, minutes and seconds (system 1).
const auto packedTarget = [](mainwin::DTAKOORDTRANS& w) {
  w.ODCCOMKOORDZ.FILLUSING({{"DMS", 1, 0}});
  w.ODCCOMKOORDZ.setCurrentItemNo(1);
};
const auto takeover = [](const char* before, const char* between, const char* after) {
  return [=](mainwin::DTAKOORDTRANS& w) {
    w._LTEXTUEBERNAHME = true;
    w._CTEXTVOR = before;
    w._CTEXTZWISCHEN1 = between;
    w._CTEXTNACH = after;
  };
};

TEST(FileRunTextWriter, Lines) {
  const Values utm{0, 0, "", 0, 3500000.12345, 5600000.5, "", 0};
  const Values small{0, 0, "", 0, 12.5, 100, "", 0};
  const struct {
    const char* what;
    std::function<void(mainwin::DTAKOORDTRANS&)> settings;
    Values values;
    std::string line;
  } cases[] = {
      {"fixed width, system decimals", nullptr, utm, "    3500000.123     5600000.500"},
      {"N = 0: 11 characters without a point", fixedDecimals(0), utm, "    3500000     5600001"},
      {"N = 5: 17 characters", fixedDecimals(5), utm, "    3500000.12345     5600000.50000"},
      {"optimal in the separator form", all(optimal, separatorForm(";")), small, "12.5;100.0"},
      {"optimal: 8 decimals at most", all(optimal, separatorForm(";")), {0, 0, "", 0, 7.123456789, 1, "", 0},
       "7.12345679;1.0"},
      {"optimal in the fixed form keeps the zeros", optimal, small, "    12.50000000    100.00000000"},
      {"leading zeros in the separator form", all(zeros, separatorForm(";")), {0, 0, "", 0, -12.5, 7, "", 0},
       "-0000000012.500;00000000007.000"},
      {"optimal with leading zeros", all(optimal, zeros, separatorForm(";")), {0, 0, "", 0, -12.5, 7, "", 0},
       "-000000000012.5;0000000000007.0"},
      {"decimal comma for source values too", all(comma, withSource, separatorForm(";")),
       {1.5, 2.25, "", 0, 3.5, 4, "", 0}, "1,500;2,250;3,500;4,000"},
      {"no comma without decimals", all(comma, fixedDecimals(0), separatorForm(";")), utm, "3500000;5600001"},
      {"packed degrees carry into the next degree", packedTarget, {0, 0, "", 0, 125959.9996, 10, "", 0},
       "     130000.000          10.000"},
      {"optimal: no packed rounding", all(packedTarget, optimal, separatorForm(";")),
       {0, 0, "", 0, 125959.9996, 10, "", 0}, "125959.9996;10.0"},
      {"a value wider than its field gets fewer decimals", fixedDecimals(5), {0, 0, "", 0, 123456789012.5, 1, "", 0},
       "123456789012.5000           1.00000"},
      {"exchange: the target only", all(exchanged, withSource, separatorForm(";")), {1, 2, "", 0, 3, 4, "", 0},
       "1.000;2.000;4.000;3.000"},
      {"exchange: nothing to exchange for a text", all(exchanged, alphanumericTarget, separatorForm(";")),
       {0, 0, "", 0, 0, 0, " 32UMV123 ", 0}, "32UMV123"},
      {"source and target, 3D", all(withSource, threeD, separatorForm(";")), {1, 2, "", 3, 4, 5, "", 6},
       "1.000;2.000;3.0000;4.000;5.000;6.0000"},
      {"takeover: the seams", all(separatorForm(";"), takeover(" P12; ", "", ";corner")), {0, 0, "", 0, 1, 2, "", 0},
       "P12;1.000;2.000;corner"},
      {"takeover: a piece between", all(separatorForm(";"), takeover("", ";x;", "")), {0, 0, "", 0, 1, 2, "", 0},
       "1.000;x;2.000"},
      {"takeover: the source values before the text", all(withSource, separatorForm(";"), takeover("P1", "", "")),
       {7, 8, "", 0, 1, 2, "", 0}, "7.000;8.000;P1;1.000;2.000"},
      {"takeover in the fixed form: one blank between", takeover("P1 ", "", " end"), {0, 0, "", 0, 1, 2, "", 0},
       "P1           1.000           2.000 end"},
      {"takeover, alphanumeric, fixed form", all(alphanumericTarget, takeover("<", "", ">")),
       {0, 0, "", 0, 0, 0, "32UMV123", 0}, "<           32UMV123>"},
      {"alphanumeric with leading zeros", all(alphanumericTarget, zeros), {0, 0, "", 0, 0, 0, "32UMV123", 0},
       "***********32UMV123"},
      {"an alphanumeric text longer than its field is written whole", alphanumericTarget,
       {0, 0, "", 0, 0, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0}, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
  };
  for (const auto& c : cases) EXPECT_EQ(writtenLine(c.settings, c.values), c.line) << c.what;
}

}  // namespace
}  // namespace kv::filerun
