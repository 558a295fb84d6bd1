#include "measure/map_sheets.h"

#include "core/numeric.h"
#include "frame/state.h"

#include <cmath>
#include <cstdint>

namespace lm {
namespace {

constexpr int kFirstWest = 54000;     // 5 deg 40 min east
constexpr int kFirstNorth = 560000;   // 56 deg north

// Ten minutes east; from 50 minutes to the next whole degree.
int nextWest(int w) { return (w + 1000) % 10000 == 6000 ? w + 5000 : w + 1000; }

// Six minutes south; below a whole degree to 54 minutes of the degree before.
int nextSouth(int s) { return (s - 600) % 10000 == 9400 ? s - 4600 : s - 600; }

// Column edges w_0 .. w_100 and row edges s_0 .. s_100.
struct Edges {
    std::array<int, 101> west{};
    std::array<int, 101> north{};
    Edges()
    {
        west[0] = kFirstWest;
        north[0] = kFirstNorth;
        for (int i = 1; i <= 100; ++i) {
            west[i] = nextWest(west[i - 1]);
            north[i] = nextSouth(north[i - 1]);
        }
    }
};

const Edges& edges()
{
    static const Edges e;
    return e;
}

bool sheetNumber(int sheet, int& row, int& column)
{
    const auto n = static_cast<std::uint16_t>(sheet);
    if (n < 1 || n > 9999) {
        setLibError(17);
        return false;
    }
    row = n / 100;
    column = n % 100;
    return true;
}

}  // namespace

double degreesToPackedDms(double x)
{
    const double minutes = mathTrunc(std::fmod(3600 * x, 3600) / 60);
    return std::fmod(3600 * x, 60) + 10000 * mathTrunc(x) + 100 * minutes;
}

double packedDmsToDegrees(double x)
{
    return mathTrunc(x / 10000) + (std::fmod(x, 100) + 60 * std::fmod(mathTrunc(x / 100), 100)) / 3600;
}

bool geo2Tk(double lon, double lat, std::array<short, 4>& sheets)
{
    // Whole seconds without carry: 13 deg 19 min 59.99999 sec becomes 131960, which
    // lies below the edge 132000.
    const double x = mathRound(degreesToPackedDms(lon), 0);
    const double y = mathRound(degreesToPackedDms(lat), 0);
    sheets = {};
    const Edges& e = edges();
    int filled = 0;
    for (int j = 0; j < 100 && filled < 4; ++j) {
        if (!(e.west[j] <= x && x <= e.west[j + 1]))
            continue;
        for (int k = 0; k < 100 && filled < 4; ++k) {
            if (!(e.north[k + 1] <= y && y <= e.north[k]))
                continue;
            // Sheet 0 goes into the first empty place and leaves it looking empty.
            sheets[filled] = static_cast<short>(100 * k + j);
            if (sheets[filled] != 0)
                ++filled;
        }
    }
    if (sheets[0] == 0) {
        setLibError(16);
        return false;
    }
    return true;
}

bool tk2Geo(int sheet, double& lon, double& lat)
{
    int k = 0, j = 0;
    if (!sheetNumber(sheet, k, j))
        return false;
    const Edges& e = edges();
    lon = packedDmsToDegrees(e.west[j]);
    lat = packedDmsToDegrees(e.north[k + 1]);
    return true;
}

bool tkNumbers(int sheet, short& sheet50, short& sheet100, short& sheet200)
{
    int k = 0, j = 0;
    if (!sheetNumber(sheet, k, j))
        return false;

    int row = k % 2 == 0 ? k + 1 : k;
    int column = j - j % 2;
    if (row == 49 && column == 0)
        row = 50;
    sheet50 = static_cast<short>(100 * row + column);

    // C++'s % keeps the dividend's sign, so rows 0 to 2 give r <= 0 and stay.
    sheet100 = 0;
    if (j >= 2) {
        const int r = (k - 3) % 4;
        sheet100 = static_cast<short>(100 * (r > 0 ? k + 4 - r : k) + (j - (j - 2) % 4));
    }
    sheet200 = 0;
    if (j >= 2) {
        const int r = (k - 7) % 8;
        sheet200 = static_cast<short>(100 * (r > 0 ? k + 8 - r : k) + (j - (j - 2) % 8));
    }
    return true;
}

}  // namespace lm
