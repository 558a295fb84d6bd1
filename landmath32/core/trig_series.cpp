#include "core/trig_series.h"

namespace lm {

// Out of the compiler's sight, so that each stays a 16-byte operand from memory instead of a
// double spread over both halves by an instruction of its own.
alignas(16) const double kArcTangentPairConstants[17][2] = {
    {-0.0, -0.0},                                      // 0: the sign bit
    {HUGE_VAL, HUGE_VAL},                              // 1
    {8, 8},                                            // 2
    {0x1.8p52, 0x1.8p52},                              // 3
    {0.125, 0.125},                                    // 4
    {-1.0 / 7, -1.0 / 7},     {1.0 / 5, 1.0 / 5},      // 5, 6: the series' terms to u^7
    {-1.0 / 3, -1.0 / 3},     {1, 1},                  // 7, 8
    {-1.0 / 15, -1.0 / 15},   {1.0 / 13, 1.0 / 13},    // 9, 10: those from u^9 over u^8
    {-1.0 / 11, -1.0 / 11},   {1.0 / 9, 1.0 / 9},      // 11, 12
    {0x1.921fb54442d18p+0, 0x1.921fb54442d18p+0},      // 13: pi / 2
    {0x1.921fb54442d18p+1, 0x1.921fb54442d18p+1},      // 14: pi
    {0x1.1a62633145c07p-54, 0x1.1a62633145c07p-54},    // 15: the rest of pi / 2
    {0x1.1a62633145c07p-53, 0x1.1a62633145c07p-53}};   // 16: the rest of pi

}  // namespace lm
