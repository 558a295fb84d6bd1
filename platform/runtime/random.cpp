#include "platform/runtime/random.h"

#include <utility>

namespace platform {

namespace {

RandomSource* installed = nullptr;

}  // namespace

StandardRandomSource::StandardRandomSource() { seed(0); }

void StandardRandomSource::seed(std::uint32_t n) {
    if (n != 0) {
        engine_.seed(n);
        return;
    }
    std::random_device device;
    std::seed_seq fresh{device(), device(), device(), device()};
    engine_.seed(fresh);
}

double StandardRandomSource::uniform() {
    // 53 bits fill a double's mantissa exactly: every value is k / 2^53 with k < 2^53, so 1.0
    // never comes out.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

ScriptedRandomSource::ScriptedRandomSource(std::vector<double> numbers) : numbers_(std::move(numbers)) {}

double ScriptedRandomSource::uniform() {
    if (numbers_.empty()) return 0.0;
    return numbers_[drawn++ % numbers_.size()];
}

RandomSource& randomSource() {
    static StandardRandomSource program;
    return installed != nullptr ? *installed : program;
}

RandomSource* installRandomSource(RandomSource* source) { return std::exchange(installed, source); }

}  // namespace platform
