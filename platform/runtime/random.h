#pragma once
// The program's one pseudo-random source: uniform numbers in [0, 1), restarted with seed(n).
//
// The convention for the whole program: seed 0 takes a fresh seed from std::random_device, so
// every start (and every re-seeding with 0) gives another sequence; any other seed restarts a
// fixed sequence, the same one for the same seed on every run.
//
// Everything that draws random numbers goes through randomSource(); tests install a source of
// their own (ScopedRandomSource) to make the draws known. Window thread only: the source is not
// locked.

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace platform {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Restarts the source: 0 with a fresh seed, any other value with a fixed sequence.
    virtual void seed(std::uint32_t n) = 0;
    // The next number, uniform in [0, 1).
    virtual double uniform() = 0;
};

// The program's own source: a 64-bit Mersenne Twister, each number made of its top 53 bits.
// A new source starts as after seed(0).
class StandardRandomSource final : public RandomSource {
public:
    StandardRandomSource();
    void seed(std::uint32_t n) override;
    double uniform() override;

private:
    std::mt19937_64 engine_;
};

// A source for tests: returns the given numbers in turn, from the first again after the last,
// and records every seed it is given. seed() does not restart the list.
class ScriptedRandomSource final : public RandomSource {
public:
    explicit ScriptedRandomSource(std::vector<double> numbers);
    void seed(std::uint32_t n) override { seeds.push_back(n); }
    double uniform() override;

    std::vector<std::uint32_t> seeds;
    // How many numbers were drawn.
    std::size_t drawn = 0;

private:
    std::vector<double> numbers_;
};

// The source in use: the installed one, else the program's StandardRandomSource.
RandomSource& randomSource();
// Installs a source (not owned; null puts the program's own back) and returns the one before.
RandomSource* installRandomSource(RandomSource* source);

// Installs a source for the lifetime of the object and puts the previous one back afterwards.
class ScopedRandomSource {
public:
    explicit ScopedRandomSource(RandomSource& source) : previous_(installRandomSource(&source)) {}
    ~ScopedRandomSource() { installRandomSource(previous_); }
    ScopedRandomSource(const ScopedRandomSource&) = delete;
    ScopedRandomSource& operator=(const ScopedRandomSource&) = delete;

private:
    RandomSource* previous_;
};

}  // namespace platform
