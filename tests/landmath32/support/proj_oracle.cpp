/*
 * Runs cct as a separate process for each request: the points go into a file in a temporary folder
 * as text with 17 significant digits, enough for a double to survive the trip, and the standard
 * output is parsed back into triples. The answer is empty when cct is not found, when it ends with
 * a status other than zero, or when the number of parsed lines differs from the number of points.
 * Nothing is kept between calls; the path is looked up each time.
 */
#include "proj_oracle.h"

#include "lm_test.h"

#include <sstream>
#include <unistd.h>

namespace lmtest {
namespace {

std::string cctPath()
{
    for (const char* p : {"/usr/bin/cct", "/usr/local/bin/cct"})
        if (::access(p, X_OK) == 0)
            return p;
    return "";
}

}  // namespace

bool ProjOracle::available(std::string* why)
{
    if (!cctPath().empty())
        return true;
    if (why)
        *why = "PROJ's cct is not installed (Debian package proj-bin); oracle comparison skipped";
    return false;
}

std::optional<std::vector<Triple>> ProjOracle::run(const std::string& pipeline, const std::vector<Triple>& points,
                                                   bool inverse)
{
    const std::string cct = cctPath();
    if (cct.empty())
        return std::nullopt;
    TempDir dir;
    std::ostringstream input;
    input.precision(17);
    for (const Triple& p : points)
        input << p[0] << ' ' << p[1] << ' ' << p[2] << " 0\n";
    writeFile(dir.path() / "in.txt", input.str());
    std::vector<std::string> argv{cct, "-d", "12"};
    if (inverse)
        argv.push_back("-I");
    // Each token becomes an argument of its own, so a token cannot contain a blank.
    std::istringstream tokens(pipeline);
    for (std::string t; tokens >> t;)
        argv.push_back(t);
    argv.push_back((dir.path() / "in.txt").string());
    const RunResult r = lmtest::run(argv);
    if (r.status != 0)
        return std::nullopt;
    std::vector<Triple> out;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        Triple t{};
        // A line without three leading numbers is dropped, and the count check below then rejects
        // the whole run.
        if (fields >> t[0] >> t[1] >> t[2])
            out.push_back(t);
    }
    if (out.size() != points.size())
        return std::nullopt;
    return out;
}

}  // namespace lmtest
