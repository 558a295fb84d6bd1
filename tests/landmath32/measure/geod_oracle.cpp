/*
 * Hands a batch of geodesic problems to the external GeodSolve program and returns its answers as
 * numbers. inverse() and direct() both end in solve(), which writes the rows to a temporary file,
 * runs the program over it once and parses three numbers from each output line. An absent program,
 * a nonzero exit status or a wrong number of results gives nullopt, so callers get a full batch or
 * nothing.
 */
#include "geod_oracle.h"

#include "lm_test.h"

#include <sstream>
#include <unistd.h>

namespace lmtest {
namespace {

std::string geodSolvePath()
{
    // Two fixed places are tried in order and PATH is not searched; an empty string means not
    // found.
    for (const char* p : {"/usr/bin/GeodSolve", "/usr/local/bin/GeodSolve"})
        if (::access(p, X_OK) == 0)
            return p;
    return "";
}

std::optional<std::vector<std::array<double, 3>>> solve(bool inverse, double a, double f,
                                                        const std::vector<std::array<double, 4>>& rows)
{
    const std::string program = geodSolvePath();
    if (program.empty())
        return std::nullopt;
    TempDir dir;
    // Fixed notation: GeodSolve would read the "e" of an exponent as a hemisphere.
    std::ostringstream input;
    input.setf(std::ios::fixed);
    input.precision(15);
    for (const auto& r : rows)
        input << r[0] << ' ' << r[1] << ' ' << r[2] << ' ' << r[3] << '\n';
    writeFile(dir.path() / "in.txt", input.str());
    std::ostringstream ea, ef;
    ea.precision(17);
    ef.precision(17);
    ef.setf(std::ios::fixed);
    // Twenty decimals leave a flattening near 0.00335 about 18 significant digits, enough to
    // restore the same double.
    ef.precision(20);
    ea << a;
    ef << f;
    std::vector<std::string> argv{program, "-e", ea.str(), ef.str(), "-p", "10", "--input-file",
                                  (dir.path() / "in.txt").string()};
    if (inverse)
        argv.insert(argv.begin() + 1, "-i");
    const RunResult r = run(argv);
    if (r.status != 0)
        return std::nullopt;
    std::vector<std::array<double, 3>> out;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::array<double, 3> t{};
        if (fields >> t[0] >> t[1] >> t[2])
            out.push_back(t);
    }
    // Lines that did not parse were dropped above, so this count check keeps out[i] the answer to
    // rows[i].
    if (out.size() != rows.size())
        return std::nullopt;
    return out;
}

}  // namespace

bool GeodOracle::available(std::string* why)
{
    if (!geodSolvePath().empty())
        return true;
    if (why)
        *why = "GeographicLib's GeodSolve is not installed (Debian package geographiclib-tools); oracle comparison "
               "skipped";
    return false;
}

std::optional<std::vector<std::array<double, 3>>> GeodOracle::inverse(double a, double f,
                                                                      const std::vector<std::array<double, 4>>& rows)
{
    return solve(true, a, f, rows);
}

std::optional<std::vector<std::array<double, 3>>> GeodOracle::direct(double a, double f,
                                                                     const std::vector<std::array<double, 4>>& rows)
{
    return solve(false, a, f, rows);
}

}  // namespace lmtest
