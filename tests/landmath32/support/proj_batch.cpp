// Test-only oracle: PROJ answering many requests in one process, so that a test comparing
// hundreds of systems starts PROJ once instead of once per system (never linked into the
// product). Requests one per line on standard input, answers on standard output, flushed
// after each request:
//
//   definition <crs|operation> <AUTH:code>
//     -> "definition <boxes> <west> <south> <east> <north> <PROJ string>": what projinfo
//        -o PROJ shows (the PROJ.4 string of a CRS, the PROJ string of an operation) and
//        the union of the BBOX of its WKT2 usages (boxes = how many there were);
//        "error <why>" when PROJ cannot give both.
//   transform <count> <fwd|inv> <pipeline>, then <count> lines "x y z t"
//     -> <count> lines "x y z t" (17 digits; "inf" where PROJ refuses a point), the way cct
//        runs a pipeline (angles in degrees where the pipeline takes or gives radians);
//        "error <why>" in place of the lines when the pipeline cannot be created.
#include <proj.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

void answerDefinition(PJ_CONTEXT* ctx, const std::string& kind, const std::string& id)
{
    PJ* obj = nullptr;
    if (kind == "operation") {
        const auto colon = id.find(':');
        if (colon != std::string::npos)
            obj = proj_create_from_database(ctx, id.substr(0, colon).c_str(), id.substr(colon + 1).c_str(),
                                            PJ_CATEGORY_COORDINATE_OPERATION, 1, nullptr);
    } else {
        obj = proj_create(ctx, id.c_str());
    }
    if (!obj) {
        std::printf("error cannot create %s\n", id.c_str());
        return;
    }
    const char* proj = proj_as_proj_string(ctx, obj, kind == "operation" ? PJ_PROJ_5 : PJ_PROJ_4, nullptr);
    const char* wkt = proj_as_wkt(ctx, obj, PJ_WKT2_2019, nullptr);
    if (!proj || !wkt) {
        std::printf("error cannot export %s\n", id.c_str());
        proj_destroy(obj);
        return;
    }
    static const std::regex box(R"(BBOX\[([-0-9.]+),([-0-9.]+),([-0-9.]+),([-0-9.]+)\])");
    const std::string text = wkt;
    double s = 90, w = 180, n = -90, e = -180;
    int boxes = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), box); it != std::sregex_iterator(); ++it) {
        s = std::min(s, std::stod((*it)[1].str()));
        w = std::min(w, std::stod((*it)[2].str()));
        n = std::max(n, std::stod((*it)[3].str()));
        e = std::max(e, std::stod((*it)[4].str()));
        ++boxes;
    }
    // One line: the exported string with its line breaks and runs of blanks made single blanks.
    std::string flat;
    for (const char* c = proj; *c; ++c) {
        const char ch = (*c == '\n' || *c == '\r' || *c == '\t') ? ' ' : *c;
        if (!(ch == ' ' && (flat.empty() || flat.back() == ' ')))
            flat += ch;
    }
    while (!flat.empty() && flat.back() == ' ')
        flat.pop_back();
    std::printf("definition %d %.17g %.17g %.17g %.17g %s\n", boxes, w, s, e, n, flat.c_str());
    proj_destroy(obj);
}

void answerTransform(PJ_CONTEXT* ctx, std::size_t count, bool inverse, const std::string& pipeline)
{
    std::vector<PJ_COORD> points(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string line;
        std::getline(std::cin, line);
        std::istringstream in(line);
        double v[4] = {0, 0, 0, 0};
        in >> v[0] >> v[1] >> v[2] >> v[3];
        points[i] = proj_coord(v[0], v[1], v[2], v[3]);
    }
    PJ* P = proj_create(ctx, pipeline.c_str());
    if (!P) {
        std::printf("error cannot create the pipeline\n");
        return;
    }
    const PJ_DIRECTION direction = inverse ? PJ_INV : PJ_FWD;
    const bool radiansIn = proj_angular_input(P, direction), radiansOut = proj_angular_output(P, direction);
    for (PJ_COORD c : points) {
        if (radiansIn) {
            c.v[0] = proj_torad(c.v[0]);
            c.v[1] = proj_torad(c.v[1]);
        }
        proj_errno_reset(P);
        PJ_COORD r = proj_trans(P, direction, c);
        if (r.v[0] == HUGE_VAL || !std::isfinite(r.v[0]) || !std::isfinite(r.v[1])) {
            std::printf("inf inf inf inf\n");
            continue;
        }
        if (radiansOut) {
            r.v[0] = proj_todeg(r.v[0]);
            r.v[1] = proj_todeg(r.v[1]);
        }
        std::printf("%.17g %.17g %.17g %.17g\n", r.v[0], r.v[1], r.v[2], r.v[3]);
    }
    proj_destroy(P);
}

}  // namespace

int main()
{
    PJ_CONTEXT* ctx = proj_context_create();
    proj_log_level(ctx, PJ_LOG_NONE);
    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream in(line);
        std::string request;
        in >> request;
        if (request == "definition") {
            std::string kind, id;
            in >> kind >> id;
            answerDefinition(ctx, kind, id);
        } else if (request == "transform") {
            std::size_t count = 0;
            std::string direction, pipeline;
            in >> count >> direction;
            std::getline(in >> std::ws, pipeline);
            answerTransform(ctx, count, direction == "inv", pipeline);
        } else {
            std::printf("error unknown request\n");
        }
        std::fflush(stdout);
    }
    proj_context_destroy(ctx);
    return 0;
}
