// Lettered grid references against GeographicLib: military grid references against
// GeoConvert -m (1 m, Norway and Svalbard included) and read back against GeoConvert's
// cell corners; GEOREF at 0.01 minute and the Ordnance Survey letters at 1 m against
// GeographicLib's Georef and OSGB classes through a test-only helper program. Positions
// within a hundredth of a cell of a cell edge are left out: the library rounds to
// centimetres before it truncates, GeographicLib truncates.
#include "lm_test.h"
#include "notation_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using lmtest::metresLat;
using lmtest::metresLon;
using lmtest::Outcome;
using namespace lmtest::notation;

namespace {

std::string geoConvert()
{
    for (const char* p : {"/usr/bin/GeoConvert", "/usr/local/bin/GeoConvert"})
        if (::access(p, X_OK) == 0)
            return p;
    return "";
}

std::string helper()
{
#ifdef LM_GEOGRAPHICLIB_ORACLE
    if (::access(LM_GEOGRAPHICLIB_ORACLE, X_OK) == 0)
        return LM_GEOGRAPHICLIB_ORACLE;
#endif
    return "";
}

// Runs a program over input lines and returns its output lines (empty on failure).
std::vector<std::string> runLines(std::vector<std::string> argv, const std::vector<std::string>& lines)
{
    lmtest::TempDir dir;
    std::string input;
    for (const std::string& l : lines)
        input += l + "\n";
    lmtest::writeFile(dir.path() / "in.txt", input);
    argv.push_back("--input-file");
    argv.push_back((dir.path() / "in.txt").string());
    const lmtest::RunResult r = lmtest::run(argv);
    std::vector<std::string> out;
    std::istringstream s(r.out);
    for (std::string l; std::getline(s, l);)
        out.push_back(l);
    return r.status == 0 && out.size() == lines.size() ? out : std::vector<std::string>{};
}

// The helper reads standard input: a shell-free run through a file on stdin is not in
// lmtest::run, so it is given the file name on its command line and reads it itself.
std::vector<std::string> runHelper(const std::vector<std::string>& lines)
{
    lmtest::TempDir dir;
    std::string input;
    for (const std::string& l : lines)
        input += l + "\n";
    lmtest::writeFile(dir.path() / "in.txt", input);
    const lmtest::RunResult r = lmtest::run({helper(), (dir.path() / "in.txt").string()});
    std::vector<std::string> out;
    std::istringstream s(r.out);
    for (std::string l; std::getline(s, l);)
        out.push_back(l);
    return r.status == 0 && out.size() == lines.size() ? out : std::vector<std::string>{};
}

// A reproducible spread of positions.
class Spread {
public:
    double next(double from, double to)
    {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return from + (to - from) * static_cast<double>(state_ >> 11) / 9007199254740992.0;
    }

private:
    std::uint64_t state_ = 20240611;
};

bool nearCellEdge(double value, double cell)
{
    const double f = value / cell - std::floor(value / cell);
    return f < 1e-4 || f > 0.99;
}

std::string fixed(double v)
{
    std::ostringstream os;
    os.precision(12);
    os << std::fixed << v;
    return os.str();
}

class GridReferenceOracles : public NotationTest {};

TEST_F(GridReferenceOracles, MilitaryGridAgainstGeoConvert)
{
    if (geoConvert().empty())
        GTEST_SKIP() << "GeographicLib's GeoConvert is not installed (Debian package geographiclib-tools)";
    std::vector<std::pair<double, double>> points;   // lon, lat
    Spread spread;
    for (int i = 0; i < 400; ++i)
        points.emplace_back(spread.next(-180, 180), spread.next(-80, 84));
    for (int i = 0; i < 100; ++i)   // south-western Norway
        points.emplace_back(spread.next(2, 13), spread.next(55.5, 64.5));
    for (int i = 0; i < 100; ++i)   // Svalbard
        points.emplace_back(spread.next(-1, 43), spread.next(71.5, 84));
    std::vector<std::string> in;
    for (const auto& [lon, lat] : points)
        in.push_back(fixed(lat) + " " + fixed(lon));
    const auto mgrs = runLines({geoConvert(), "-m", "-p", "0"}, in);
    const auto utm = runLines({geoConvert(), "-u", "-p", "4"}, in);
    ASSERT_FALSE(mgrs.empty() || utm.empty()) << "GeoConvert failed";

    int compared = 0;
    double worstCorner = 0;
    std::vector<std::string> corners;
    std::vector<std::size_t> cornerOf;
    for (std::size_t i = 0; i < points.size(); ++i) {
        std::istringstream u(utm[i]);
        std::string zone;
        double E = 0, N = 0;
        u >> zone >> E >> N;
        if (nearCellEdge(E, 1) || nearCellEdge(N, 1))
            continue;
        const std::string ours = toText(points[i].first, points[i].second, sys::mgrs, ref::wgs84);
        EXPECT_EQ(ours, mgrs[i]) << "lon " << points[i].first << " lat " << points[i].second;
        ++compared;
        // GeoConvert reads a reference as the centre of its cell; with six more zeros per
        // axis the centre is half a micrometre from the corner.
        const std::string& m = mgrs[i];
        const std::size_t digits = (m.size() - 5) / 2;
        corners.push_back(m.substr(0, 5) + m.substr(5, digits) + "000000" + m.substr(5 + digits) + "000000");
        cornerOf.push_back(i);
    }
    const auto geo = runLines({geoConvert(), "-g", "-p", "9"}, corners);
    ASSERT_FALSE(geo.empty()) << "GeoConvert failed";
    for (std::size_t c = 0; c < corners.size(); ++c) {
        std::istringstream g(geo[c]);
        double lat = 0, lon = 0;
        g >> lat >> lon;
        const std::string& m = mgrs[cornerOf[c]];
        const Outcome back = fromText(m, sys::mgrs, ref::wgs84);
        ASSERT_EQ(back.rc, 1) << m << " " << back;
        const double d = std::hypot(metresLon(std::remainder(back.x - lon, 360.0), lat), metresLat(back.y - lat));
        worstCorner = std::max(worstCorner, d);
        // Zone 32V reaches 6 degrees west of its central meridian, where the library's
        // transverse Mercator series are a millimetre off.
        EXPECT_LT(d, 2e-3) << m;
    }
    EXPECT_GT(compared, 550);
    std::printf("military grid: %d references as GeoConvert's; corners within %.3f mm\n", compared, worstCorner * 1e3);
}

TEST_F(GridReferenceOracles, GeorefAgainstGeographicLib)
{
    if (helper().empty())
        GTEST_SKIP() << "GeographicLib (libgeographiclib-dev) was not found when building: no Georef oracle";
    std::vector<std::pair<double, double>> points;
    Spread spread;
    for (int i = 0; i < 500; ++i)
        points.emplace_back(spread.next(-180, 179.99), spread.next(-90, 89.99));
    points.emplace_back(13.4, 52.5);
    std::vector<std::string> in;
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto [lon, lat] = points[i];
        if (i + 1 < points.size() && (nearCellEdge(lon * 6000, 1) || nearCellEdge(lat * 6000, 1)))
            continue;
        in.push_back("georef " + fixed(lat) + " " + fixed(lon) + " 4");
        kept.push_back(i);
    }
    const auto refs = runHelper(in);
    ASSERT_FALSE(refs.empty()) << "the GeographicLib helper failed";
    std::vector<std::string> corners;
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const auto [lon, lat] = points[kept[k]];
        EXPECT_EQ(toText(lon, lat, sys::georef, ref::wgs84), refs[k]) << "lon " << lon << " lat " << lat;
        corners.push_back("georef-corner " + refs[k]);
    }
    const auto geo = runHelper(corners);
    ASSERT_FALSE(geo.empty());
    for (std::size_t k = 0; k < kept.size(); ++k) {
        std::istringstream g(geo[k]);
        double lat = 0, lon = 0;
        g >> lat >> lon;
        const Outcome back = fromText(refs[k], sys::georef, ref::wgs84);
        ASSERT_EQ(back.rc, 1) << refs[k];
        EXPECT_NEAR(back.x, lon, 1e-11) << refs[k];
        EXPECT_NEAR(back.y, lat, 1e-11) << refs[k];
    }
    std::printf("GEOREF: %zu references and corners as GeographicLib's\n", kept.size());
}

TEST_F(GridReferenceOracles, OrdnanceSurveyLettersAgainstGeographicLib)
{
    if (helper().empty())
        GTEST_SKIP() << "GeographicLib (libgeographiclib-dev) was not found when building: no OSGB oracle";
    std::vector<std::pair<double, double>> points;   // OSGB36 geographic
    Spread spread;
    for (int i = 0; i < 300; ++i)
        points.emplace_back(spread.next(-7.5, 1.7), spread.next(49.9, 60.8));
    std::vector<std::string> in;
    for (const auto& [lon, lat] : points)
        in.push_back("osgb " + fixed(lat) + " " + fixed(lon) + " 5");
    const auto refs = runHelper(in);
    ASSERT_FALSE(refs.empty()) << "the GeographicLib helper failed";
    int compared = 0;
    double worst = 0;
    std::vector<std::string> corners, ours;
    for (std::size_t i = 0; i < points.size(); ++i) {
        std::istringstream r(refs[i]);
        std::string ref;
        double x = 0, y = 0;
        r >> ref >> x >> y;
        if (ref == "error" || nearCellEdge(x, 1) || nearCellEdge(y, 1))
            continue;
        const std::string text = toText(points[i].first, points[i].second, sys::bngLetters, ref::osgb36);
        EXPECT_EQ(text, ref) << "lon " << points[i].first << " lat " << points[i].second;
        ++compared;
        corners.push_back("osgb-corner " + ref);
        ours.push_back(ref);
    }
    const auto geo = runHelper(corners);
    ASSERT_FALSE(geo.empty());
    for (std::size_t k = 0; k < ours.size(); ++k) {
        std::istringstream g(geo[k]);
        double lat = 0, lon = 0;
        g >> lat >> lon;
        const Outcome back = fromText(ours[k], sys::bngLetters, ref::osgb36);
        ASSERT_EQ(back.rc, 1) << ours[k];
        const double d = std::hypot(metresLon(back.x - lon, lat), metresLat(back.y - lat));
        worst = std::max(worst, d);
        // The transverse Mercator series reach millimetres 400 km from the central meridian.
        EXPECT_LT(d, 5e-3) << ours[k];
    }
    EXPECT_GT(compared, 250);
    std::printf("OS grid letters: %d references as GeographicLib's; corners within %.3f mm\n", compared, worst * 1e3);
}

}  // namespace
