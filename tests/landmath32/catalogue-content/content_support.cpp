/*
 * Reads catalogue and region tables into plain structs, builds PROJ strings from system types and
 * parameters, and has PROJ evaluate strings and look up definitions. PROJ runs in separate helper
 * processes that are spoken to line by line over pipes. Each request borrows a helper from a
 * mutex-guarded pool and returns it only while question and answer are still in step. Definitions
 * also pass through a process-wide cache, which prefetch() can fill from several threads before
 * the comparisons ask for them. Failures come back as nullopt or an empty result, so callers must
 * test for them.
 */
#include "content_support.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves the declaration of this variable to the program. Passing it to posix_spawn gives
// the helper the test's environment, including variables that PROJ reads.
extern char** environ;

namespace content {
namespace {

// Carriage returns count as blanks, so tables with CRLF line ends parse like those with plain LF.
std::string trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    // A line of blanks only has no first character to cut from and becomes the empty string, which
    // the readers skip.
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// Fifteen significant digits give decimal parameters back as they were written: 0.1 prints as 0.1,
// where seventeen digits would print 0.10000000000000001.
std::string num(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// Coordinates go to PROJ with every digit.
std::string exact(double v)
{
    char buf[64];
    // Seventeen significant digits are enough to restore the same double on the other side, which
    // the fifteen of num() do not guarantee.
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

}  // namespace

// An absent field and a field with an empty value both give the empty string; has() tells them
// apart.
std::string Block::text(const std::string& key) const
{
    const auto it = fields.find(key);
    return it == fields.end() ? std::string() : it->second;
}

// The fallback stands in for a missing key only. A field that is present but does not begin with a
// number gives 0, because strtod converts nothing.
double Block::value(const std::string& key, double fallback) const
{
    const auto it = fields.find(key);
    return it == fields.end() ? fallback : std::strtod(it->second.c_str(), nullptr);
}

std::vector<Block> readTables(const std::string& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().extension() == ".tbl")
            files.push_back(e.path());
    // Directory iteration has no defined order. Sorting fixes the order of the blocks, and with it
    // which of two equal numbers wins in byNumber().
    std::sort(files.begin(), files.end());
    std::vector<Block> blocks;
    for (const auto& f : files) {
        std::ifstream in(f);
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            // Blank and comment lines are counted too, so that the position stored in `where`
            // matches the line in the table.
            ++n;
            const std::string t = trim(line);
            if (t.empty() || t[0] == '#')
                continue;
            if (t[0] == '[') {
                // The first and last characters are dropped as the brackets, so "[system 2]" gives
                // kind "system" and number 2. Trimming beforehand makes the closing bracket the
                // last character.
                std::istringstream h(t.substr(1, t.size() - 2));
                Block b;
                std::string label;
                h >> b.kind >> label;
                b.number = std::atoi(label.c_str());
                // A list is labelled by a name instead of a number. The label is kept as the field
                // "name", since atoi turns a word into 0.
                if (b.kind == "list")
                    b.fields["name"] = label;
                b.where = f.filename().string() + ":" + std::to_string(n);
                blocks.push_back(b);
            } else if (!blocks.empty()) {
                // Only the first equals sign separates key and value, so "source = +proj=utm"
                // keeps "+proj=utm" whole. A key repeated within a block overwrites the earlier
                // value.
                const auto eq = t.find('=');
                if (eq != std::string::npos)
                    blocks.back().fields[trim(t.substr(0, eq))] = trim(t.substr(eq + 1));
            }
        }
    }
    return blocks;
}

// When a number occurs twice within a kind, the later block replaces the earlier one. List blocks
// with number 0 would therefore collapse into a single entry.
std::map<int, Block> byNumber(const std::vector<Block>& blocks, const std::string& kind)
{
    std::map<int, Block> out;
    for (const Block& b : blocks)
        if (b.kind == kind)
            out[b.number] = b;
    return out;
}

// Takes rows of four columns from the section "[lists]". For example "3 | name | 1-3:5 7:2 |
// 10-12" gives group 3 the pairs (1,5), (2,5), (3,5), (7,2) and the references 10, 11, 12. A file
// that cannot be opened gives an empty table.
RegionTable readRegionTable(const std::string& path)
{
    RegionTable t;
    std::ifstream in(path);
    std::string line, section;
    // Appends a single number or an inclusive range: "4" adds 4, "4-6" adds 4, 5 and 6. A range
    // whose end lies below its start adds nothing.
    auto expand = [](const std::string& tok, std::vector<int>& out) {
        const auto dash = tok.find('-');
        if (dash == std::string::npos) {
            out.push_back(std::atoi(tok.c_str()));
            return;
        }
        for (int v = std::atoi(tok.substr(0, dash).c_str()); v <= std::atoi(tok.substr(dash + 1).c_str()); ++v)
            out.push_back(v);
    };
    while (std::getline(in, line)) {
        const std::string s = trim(line);
        if (s.empty() || s[0] == '#')
            continue;
        if (s[0] == '[') {
            section = s;
            continue;
        }
        if (section != "[lists]")
            continue;
        std::vector<std::string> cols;
        std::stringstream ss(s);
        std::string col;
        while (std::getline(ss, col, '|'))
            cols.push_back(trim(col));
        // getline yields no column after a final separator, so a row ending in "|" has only three
        // columns and is skipped. An empty list is therefore written as "-".
        if (cols.size() != 4)
            continue;
        const int group = std::atoi(cols[0].c_str());
        std::istringstream pairs(cols[2]), refs(cols[3]);
        std::string tok;
        while (pairs >> tok) {
            // The placeholder has to be caught before expand(), which would read its dash as a
            // range from 0 to 0 and add the number 0. A group with placeholders only gets no entry
            // in the map.
            if (tok == "-")
                continue;
            const auto colon = tok.find(':');
            std::vector<int> systems;
            expand(tok.substr(0, colon), systems);
            // A range to the left of the colon shares the one number to its right, giving one pair
            // for each system in the range.
            for (int sys : systems)
                t.pairs[group].emplace_back(sys, std::atoi(tok.substr(colon + 1).c_str()));
        }
        while (refs >> tok)
            if (tok != "-")
                expand(tok, t.references[group]);
    }
    return t;
}

// Repeated codes stay in the result. Submatch 1 holds the digits without the "EPSG:" in front of
// them.
std::vector<int> epsgCodes(const std::string& text)
{
    std::vector<int> out;
    static const std::regex re("EPSG:([0-9]+)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back(std::stoi((*it)[1].str()));
    return out;
}

std::vector<std::string> definingIds(const Block& entry)
{
    const std::string src = entry.text("source");
    // rfind with start position 0 can match only at the beginning, so this tests for a prefix.
    if (src.rfind("EPSG:", 0) != 0 && src.rfind("ESRI:", 0) != 0)
        return {};
    // Codes in parentheses are remarks, not definitions: "EPSG:31467 (see EPSG:4314)" gives only
    // "EPSG:31467". Without a parenthesis find() returns npos and the whole text is searched.
    const std::string head = src.substr(0, src.find('('));
    std::vector<std::string> out;
    static const std::regex re("(EPSG|ESRI):[0-9]+");
    for (auto it = std::sregex_iterator(head.begin(), head.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back(it->str());
    return out;
}

namespace {

// One lm_proj_batch process with a pipe each way (see support/proj_batch.cpp).
class BatchProcess {
public:
    // The input is closed before the wait, because an idle helper ends only when it sees end of
    // input; waiting first would block. The waitpid also reaps the child, which would otherwise
    // remain as a zombie.
    ~BatchProcess()
    {
        if (to_)
            std::fclose(to_);   // end of input: the helper ends
        if (from_)
            std::fclose(from_);
        if (pid_ > 0) {
            if (broken_)
                ::kill(pid_, SIGKILL);   // it may be stuck in the middle of an answer
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // Call this once, before ask(). On false the object holds no usable helper and can only be
    // destroyed.
    bool start()
    {
        // Close-on-exec from the start, so that no helper started by another thread in the
        // meantime inherits our ends (it would keep this helper's input open for ever).
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0)
            return false;
        if (::pipe2(out, O_CLOEXEC) != 0) {
            ::close(in[0]);
            ::close(in[1]);
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);   // the copies are inherited
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        // Messages the helper writes to its error output are discarded and do not mix with the
        // test output.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>(LM_PROJ_BATCH), nullptr};
        const int rc = posix_spawn(&pid_, LM_PROJ_BATCH, &actions, nullptr, argv, environ);
        // The parent then closes the helper's two pipe ends. If it kept the write end of the
        // answer pipe, fgets would never see end of file after the helper had died.
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        if (rc != 0) {
            // posix_spawn leaves the pid unspecified on failure; 0 tells the destructor that there
            // is no child to kill or wait for.
            pid_ = 0;
            ::close(in[1]);
            ::close(out[0]);
            return false;
        }
        to_ = ::fdopen(in[1], "w");
        from_ = ::fdopen(out[0], "r");
        broken_ = !to_ || !from_;
        return !broken_;
    }
    // False once a request could not be sent or its answer not read: the helper is out of
    // step and is not asked again.
    bool usable() const { return !broken_; }
    // Sends the request and reads `lines` answer lines; nullopt when the helper answers
    // "error" (it stays usable) or fails.
    std::optional<std::vector<std::string>> ask(const std::string& request, std::size_t lines)
    {
        // The stream to a pipe is buffered. Without the flush the request could remain in this
        // process while fgets below waits for its answer.
        if (std::fputs(request.c_str(), to_) < 0 || std::fflush(to_) != 0) {
            broken_ = true;
            return std::nullopt;
        }
        std::vector<std::string> answer;
        char buf[65536];
        while (answer.size() < lines) {
            if (!std::fgets(buf, sizeof buf, from_)) {
                broken_ = true;
                return std::nullopt;
            }
            std::string line = buf;
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            // An error is recognised only in place of the first answer line. It is taken as the
            // complete reply, so nothing is left in the pipe for the next request to misread.
            if (answer.empty() && line.rfind("error", 0) == 0)
                return std::nullopt;
            answer.push_back(line);
        }
        return answer;
    }

private:
    // Zero while no child exists.
    pid_t pid_ = 0;
    // After a successful start this changes only from false to true; with() then drops the process
    // instead of pooling it.
    bool broken_ = false;
    std::FILE* to_ = nullptr;
    std::FILE* from_ = nullptr;
};

// Idle helper processes; a request takes one (starting a new one when none is idle) and
// gives it back, so that as many run as threads ask at once.
class BatchPool {
public:
    // Runs fn with a helper that no other thread holds meanwhile. Its result type needs an empty
    // state, because a helper that cannot be started yields a default-constructed result, which is
    // nullopt for the callers here.
    template <typename Fn>
    auto with(Fn&& fn) -> decltype(fn(std::declval<BatchProcess&>()))
    {
        std::unique_ptr<BatchProcess> p;
        {
            // The lock covers only the access to the list. Holding it during fn would let just one
            // request run at a time.
            std::lock_guard<std::mutex> lock(mutex_);
            if (!idle_.empty()) {
                p = std::move(idle_.back());
                idle_.pop_back();
            }
        }
        if (!p) {
            p = std::make_unique<BatchProcess>();
            if (!p->start())
                return {};
        }
        auto result = fn(*p);
        // A helper that is out of step is not put back; it is killed and reaped when p goes out of
        // scope, and a later request starts a new one.
        if (p->usable()) {
            std::lock_guard<std::mutex> lock(mutex_);
            idle_.push_back(std::move(p));
        }
        return result;
    }

private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<BatchProcess>> idle_;
};

// The pool is never destroyed, so no static destructor can take it away from code still running at
// exit. The initialisation of a local static is thread-safe, so the first calls may come from
// several threads.
BatchPool& pool()
{
    static BatchPool* const p = new BatchPool;   // the helpers end with the test process
    return *p;
}

}  // namespace

// An executable file is not proof enough, so one point is sent through a no-op transformation and
// an answer is required. The outcome is determined once and kept for the whole process.
bool projAvailable()
{
    static const bool available = [] {
        if (::access(LM_PROJ_BATCH, X_OK) != 0)
            return false;
        const auto r = pool().with([](BatchProcess& p) { return p.ask("transform 1 fwd +proj=noop\n1 2 0 0\n", 1); });
        return r.has_value();
    }();
    return available;
}

namespace {

// Guards `cache`, whose key is the id together with the kind. Failed lookups are stored as nullopt
// as well and are not tried again.
std::mutex cacheMutex;
std::map<std::pair<std::string, std::string>, std::optional<ProjDefinition>> cache;

// The answer is one line: the word "definition", a box count, four box numbers, then the PROJ
// string. "definition 1 6 47 12 55 +proj=utm +zone=32" gives a box from 6 to 12 east and 47 to 55
// north. The four numbers must be there even when the count is 0.
std::optional<ProjDefinition> fetch(const std::string& id, const std::string& kind)
{
    const auto answer = pool().with(
        [&](BatchProcess& p) { return p.ask("definition " + kind + " " + id + "\n", 1); });
    if (!answer)
        return std::nullopt;
    std::istringstream in(answer->front());
    std::string word;
    int boxes = 0;
    ProjDefinition d;
    in >> word >> boxes >> d.bbox[0] >> d.bbox[1] >> d.bbox[2] >> d.bbox[3];
    // The PROJ string contains spaces, so the rest of the line is taken as a whole. If a number
    // before it failed to parse, nothing is read here and the empty string leads to nullopt below.
    std::getline(in >> std::ws, d.proj);
    d.hasBox = boxes > 0;
    if (word != "definition" || !in.eof() || d.proj.empty())
        return std::nullopt;
    return d;
}

}  // namespace

std::optional<ProjDefinition> projDefinition(const std::string& id, const std::string& kind)
{
    const auto key = std::make_pair(id, kind);
    {
        std::lock_guard<std::mutex> lock(cacheMutex);
        if (const auto it = cache.find(key); it != cache.end())
            return it->second;
    }
    // The fetch runs without the lock so that prefetch() can keep several helpers busy. Two
    // threads may then fetch the same object at once; the later result simply overwrites the
    // earlier one.
    auto d = fetch(id, kind);
    std::lock_guard<std::mutex> lock(cacheMutex);
    cache[key] = d;
    return d;
}

// Returns after all calls have finished. fn runs on several threads at once in no fixed order, so
// it must guard shared data itself, and an exception leaving it would end the process.
void parallelFor(std::size_t count, const std::function<void(std::size_t)>& fn)
{
    std::atomic<std::size_t> next{0};
    // One worker per core (at least two): each keeps one PROJ helper busy.
    const unsigned workers = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
    // This local name hides the function pool() within this body.
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < workers; ++i)
        pool.emplace_back([&] {
            // The atomic increment hands each index to exactly one worker. A worker stops at the
            // first index beyond the end, so a count of 0 calls nothing.
            for (std::size_t k = next++; k < count; k = next++)
                fn(k);
        });
    for (auto& t : pool)
        t.join();
}

void prefetch(const std::vector<std::pair<std::string, std::string>>& objects)
{
    parallelFor(objects.size(), [&](std::size_t k) { projDefinition(objects[k].first, objects[k].second); });
}

// For a first meridian of 3, width 3 and false easting 500000, the values lon_0=9 and x_0=3500000
// give zone (9 - 3) / 3 + 1 = 3. The remaining 3000000 equals 3 * 1e6, so the prefix is present.
std::optional<ZoneOfCrs> zoneOfCrs(const std::string& proj, double firstMeridian, double width, double falseEasting)
{
    if (const auto utm = projValue(proj, "zone")) {
        const int z = std::atoi(utm->c_str());
        // UTM zone z has its central meridian at 6z - 183, so zone 32 lies at 9 degrees. The
        // system's own zone of that number must have the same meridian, as with -177 + 31 * 6 = 9.
        if (std::fabs(firstMeridian + (z - 1) * width - (6.0 * z - 183)) > 1e-9)
            return std::nullopt;
        return ZoneOfCrs{z, false};
    }
    const auto lon0 = projValue(proj, "lon_0");
    const auto x0 = projValue(proj, "x_0");
    if (!lon0 || !x0)
        return std::nullopt;
    const int z = static_cast<int>(std::lround((std::stod(*lon0) - firstMeridian) / width)) + 1;
    const double prefix = std::stod(*x0) - falseEasting;
    // The false easting may exceed the system's own by nothing or by exactly the zone number in
    // millions; another remainder belongs to a different system.
    if (std::fabs(prefix) > 1e-6 && std::fabs(prefix - z * 1e6) > 1e-6)
        return std::nullopt;
    return ZoneOfCrs{z, std::fabs(prefix) > 1e-6};
}

// The plus and the equals sign are part of the comparison, so a key never matches a longer one
// that starts alike. The first occurrence counts.
std::optional<std::string> projValue(const std::string& proj, const std::string& key)
{
    std::istringstream in(proj);
    std::string tok;
    const std::string prefix = "+" + key + "=";
    while (in >> tok)
        if (tok.rfind(prefix, 0) == 0)
            return tok.substr(prefix.size());
    return std::nullopt;
}

std::string forCct(const std::string& crs, std::string* axis)
{
    std::istringstream in(crs);
    std::string tok, out;
    if (axis)
        axis->clear();
    for (; in >> tok;) {
        if (tok.rfind("+towgs84=", 0) == 0 || tok.rfind("+nadgrids=", 0) == 0 || tok == "+type=crs" ||
            tok == "+no_defs" || tok.rfind("+units=", 0) == 0 || tok.rfind("+to_meter=", 0) == 0 || tok == "+wktext" ||
            tok.rfind("+geoidgrids=", 0) == 0)
            continue;
        // A datum makes cct pass through geocentric coordinates, which costs PROJ about 0.1 mm:
        // the comparison needs the ellipsoid only.
        if (tok.rfind("+datum=", 0) == 0) {
            static const std::map<std::string, std::string> ellipsoids = {
                {"WGS84", "WGS84"},     {"GGRS87", "GRS80"},   {"NAD83", "GRS80"},         {"NAD27", "clrk66"},
                {"potsdam", "bessel"},  {"carthage", "clrk80ign"}, {"hermannskogel", "bessel"},
                {"ire65", "mod_airy"},  {"nzgd49", "intl"},    {"OSGB36", "airy"}};
            // "+datum=potsdam" becomes "+ellps=bessel"; 7 is the length of "+datum=". A datum that
            // is not in the table stays in the string unchanged.
            if (const auto it = ellipsoids.find(tok.substr(7)); it != ellipsoids.end())
                tok = "+ellps=" + it->second;
        }
        if (tok.rfind("+axis=", 0) == 0) {
            if (axis)
                *axis = tok.substr(6);
            continue;
        }
        out += (out.empty() ? "" : " ") + tok;
    }
    return out;
}

// The request announces the number of points and then gives one line per point; the same number of
// answer lines is read, in input order. A single unusable output rejects the whole batch, so
// results and inputs always pair up by index.
std::optional<std::vector<std::pair<double, double>>> cct(const std::string& pipeline,
                                                           const std::vector<std::pair<double, double>>& in)
{
    std::string request = "transform " + std::to_string(in.size()) + " fwd " + pipeline + "\n";
    for (const auto& [x, y] : in)
        request += exact(x) + " " + exact(y) + " 0 0\n";
    const auto answer = pool().with([&](BatchProcess& p) { return p.ask(request, in.size()); });
    if (!answer)
        return std::nullopt;
    std::vector<std::pair<double, double>> result;
    for (const std::string& line : *answer) {
        std::istringstream v(line);
        // The values are read as words because stream extraction into a double does not accept
        // "inf", whereas strtod does and leaves it to the finiteness test.
        std::string a, b;
        v >> a >> b;
        const double x = std::strtod(a.c_str(), nullptr);
        const double y = std::strtod(b.c_str(), nullptr);
        if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e20 || std::fabs(y) > 1e20)
            return std::nullopt;
        result.emplace_back(x, y);
    }
    return result;
}

// For n = 3 between 0 and 10 the coordinates are 0.5, 5 and 9.5. A single point lands in the
// middle (0.05 + 0.9 * 0.5 = 0.5), which also avoids dividing by n - 1 = 0.
std::vector<std::pair<double, double>> grid(double west, double east, double south, double north, int n)
{
    std::vector<std::pair<double, double>> out;
    const double dx = (east - west) * 0.9, dy = (north - south) * 0.9;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            out.emplace_back(west + (east - west) * 0.05 + dx * (n == 1 ? 0.5 : double(i) / (n - 1)),
                             south + (north - south) * 0.05 + dy * (n == 1 ? 0.5 : double(j) / (n - 1)));
    return out;
}

// With n = 3 between 0 and 10 this gives 0, 5 and 10; a single point is again the centre.
std::vector<std::pair<double, double>> gridToBorders(double west, double east, double south, double north, int n)
{
    std::vector<std::pair<double, double>> out;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            out.emplace_back(west + (east - west) * (n == 1 ? 0.5 : double(i) / (n - 1)),
                             south + (north - south) * (n == 1 ? 0.5 : double(j) / (n - 1)));
    return out;
}

std::string ellipsoidArgs(double a, double b) { return "+a=" + num(a) + " +b=" + num(b); }

Axes axesOf(const Block& ref)
{
    Axes x{ref.value("a"), ref.value("b")};
    // An inverse flattening takes precedence over a given b: a = 6378137 with invf = 298.257223563
    // gives b of about 6356752.314.
    if (ref.has("invf"))
        x.b = x.a * (1 - 1 / ref.value("invf"));
    return x;
}

std::string onEllipsoid(const std::string& proj, double a, double b)
{
    // The equals sign keeps the short keys exact: "+a=" does not remove "+alpha=" or "+axis=".
    static const char* const keys[] = {"+ellps=", "+datum=", "+a=", "+b=", "+rf=", "+f=", "+R=", "+es=", "+e="};
    std::istringstream in(proj);
    std::string out;
    for (std::string tok; in >> tok;) {
        bool drop = false;
        for (const char* k : keys)
            drop = drop || tok.rfind(k, 0) == 0;
        if (!drop)
            out += (out.empty() ? "" : " ") + tok;
    }
    return out + " " + ellipsoidArgs(a, b);
}

// Only types 2 and 118 use zone and prefix; the others ignore them. The meaning of each parameter
// position changes with the type, so the indices cannot be carried over from one case to another.
std::optional<std::string> projOfSystem(int type, const std::vector<double>& pv, double a, double b, int zone,
                                        bool prefix)
{
    std::vector<double> p = pv;
    // Missing trailing parameters read as 0, and every index used below stays within the vector.
    p.resize(8, 0.0);
    const std::string e = " " + ellipsoidArgs(a, b);
    auto n = [](double v) { return num(v); };
    switch (type) {
    case 1:
    case 119:   // south-orientated: the same figures, counted the other way (PROJ's +axis=wsu)
        return "+proj=tmerc +lon_0=" + n(p[0]) + " +lat_0=" + n(p[1]) + " +x_0=" + n(p[2]) + " +y_0=" + n(p[3]) +
               " +k=" + n(p[4]) + e;
    case 2:
    case 118: {   // 118: the northing counted from the South Pole
        // This is the reverse of zoneOfCrs(): first meridian 3, width 3 and zone 3 give 3 + 2 * 3
        // = 9, and with the prefix a false easting of 500000 becomes 3500000.
        const double lon0 = p[0] + (zone - 1) * p[1];
        const double x0 = p[2] + (prefix ? zone * 1e6 : 0.0);
        return "+proj=tmerc +lon_0=" + n(lon0) + (type == 118 ? " +lat_0=-90" : " +lat_0=0") + " +x_0=" + n(x0) + " +y_0=" + n(p[3]) + " +k=" + n(p[4]) + e;
    }
    case 3:
        // With a single standard parallel, the latitude of origin is that same parallel, so p[1]
        // is written twice.
        return "+proj=lcc +lat_1=" + n(p[1]) + " +lat_0=" + n(p[1]) + " +lon_0=" + n(p[0]) + " +k_0=" + n(p[4]) +
               " +x_0=" + n(p[2]) + " +y_0=" + n(p[3]) + e;
    case 4:
        return "+proj=lcc +lat_1=" + n(p[0]) + " +lat_2=" + n(p[1]) + " +lon_0=" + n(p[2]) + " +lat_0=" + n(p[3]) +
               " +x_0=" + n(p[4]) + " +y_0=" + n(p[5]) + e;
    case 5:
        if (std::fabs(p[3] - 78.5) > 1e-9)
            return std::nullopt;   // PROJ's Krovak has the pseudo standard parallel fixed at 78.5
        // PROJ returns the negative westing as x and the negative southing as y, so both false
        // origins change sign and p[6] comes before p[5].
        return "+proj=krovak +lat_0=" + n(p[1]) + " +lon_0=" + n(p[0]) + " +alpha=" + n(p[2]) + " +k=" + n(p[4]) +
               " +x_0=" + n(-p[6]) + " +y_0=" + n(-p[5]) + e;
    case 6:
    case 115:
        // PROJ normally places the false origin at the projection centre; +no_uoff leaves it at
        // the natural origin of the oblique line, which is the one difference between the two
        // types.
        return "+proj=omerc +lonc=" + n(p[0]) + " +lat_0=" + n(p[1]) + " +alpha=" + n(p[2]) + " +gamma=" + n(p[3]) +
               " +k=" + n(p[6]) + " +x_0=" + n(p[4]) + " +y_0=" + n(p[5]) + (type == 115 ? " +no_uoff" : "") + e;
    case 114:
        return "+proj=somerc +lat_0=" + n(p[1]) + " +lon_0=" + n(p[0]) + " +k_0=" + n(p[6]) + " +x_0=" + n(p[4]) +
               " +y_0=" + n(p[5]) + e;
    case 7:
        return "+proj=sterea +lat_0=" + n(p[1]) + " +lon_0=" + n(p[0]) + " +k=" + n(p[4]) + " +x_0=" + n(p[2]) +
               " +y_0=" + n(p[3]) + e;
    case 9:
        return "+proj=cass +lat_0=" + n(p[1]) + " +lon_0=" + n(p[0]) + " +x_0=" + n(p[2]) + " +y_0=" + n(p[3]) + e;
    case 10:
        return "+proj=laea +lat_0=" + n(p[1]) + " +lon_0=" + n(p[0]) + " +x_0=" + n(p[2]) + " +y_0=" + n(p[3]) + e;
    case 12: {
        // On the Gaussian sphere of the standard parallel.
        const double e2 = (a * a - b * b) / (a * a);
        const double s = std::sin(p[1] * M_PI / 180);
        // This is the geometric mean of the two principal radii of curvature at the parallel; at
        // latitude 0 it equals b. The string then carries +R in place of the ellipsoid axes.
        const double r = a * std::sqrt(1 - e2) / (1 - e2 * s * s);
        return "+proj=eqc +lat_ts=" + n(p[1]) + " +lon_0=" + n(p[0]) + " +x_0=" + n(p[2]) + " +y_0=" + n(p[3]) +
               " +R=" + n(r);
    }
    case 13:
        return "+proj=bonne +lon_0=" + n(p[0]) + " +lat_1=" + n(p[1]) + " +x_0=" + n(p[2]) + " +y_0=" + n(p[3]) + e;
    case 14:
        return "+proj=aea +lat_1=" + n(p[0]) + " +lat_2=" + n(p[1]) + " +lon_0=" + n(p[2]) + " +lat_0=" + n(p[3]) +
               " +x_0=" + n(p[4]) + " +y_0=" + n(p[5]) + e;
    case 15:
        return "+proj=merc +lon_0=" + n(p[0]) + " +k=" + n(p[4]) + " +x_0=" + n(p[2]) + " +y_0=" + n(p[3]) + e;
    case 16:
        return "+proj=poly +lon_0=" + n(p[0]) + " +lat_0=" + n(p[1]) + " +x_0=" + n(p[2]) + " +y_0=" + n(p[3]) + e;
    default:
        return std::nullopt;
    }
}

}  // namespace content
