// The main window's model on the real library and catalogue: how long INIT takes, how long a
// source continent change takes that rebuilds both sides on the largest continents, and whether
// the resident memory stays flat over 10,000 such changes.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <unistd.h>

#include "kartovia/mainwin/dtaKoordTrans.h"
#include "kartovia/shell/program_flags.h"
#include "platform/sound/sound.h"

namespace {

using namespace kv;

// The shell's models as the program has them, with the program's language files.
struct Shell {
  shell::Localisation languages{shell::LanguageTable::SPRACHENLADEN(KARTOVIA_SOURCE_DIR "/resources/"),
                                [](const char* name) -> std::optional<std::string> {
                                  if (std::string(name) == "LANG") return "de_DE.UTF-8";
                                  return std::nullopt;
                                }};
  shell::MessageWindows messages{languages};
  shell::ChildWindowRegistry registry;
  mainwin::ShellModels models{languages, messages, registry, [](int) {}};
  mainwin::Landmath32Library library;
  Shell() {
    languages.setLanguage("eng");
    registry.WININIT();
  }
};

struct Continent {
  std::size_t pairs = 0;  // over all its regions
  int number = 0;
  std::size_t regions = 0;
  bool operator<(const Continent& other) const { return pairs < other.pairs; }
};

// The two continents with the most coordinate systems over all their regions.
std::pair<Continent, Continent> largestContinents(mainwin::DTAKOORDTRANS& w) {
  std::vector<Continent> sizes;
  for (const auto& row : w._AKONTINENTE) {
    w.catalogue().loadContinent(row.number);
    Continent c{0, row.number, w._ALAENDER.size()};
    for (const auto& group : w._AKOORDSYSTEME) c.pairs += group.size();
    sizes.push_back(c);
  }
  w._AKOORDSYSTEME.clear();
  w._ABEZUGSSYSTEME.clear();
  std::sort(sizes.rbegin(), sizes.rend());
  return {sizes[0], sizes[1]};
}

void choose(mainwin::DTAKOORDTRANS& w, mainwin::ListModel& list, int value) {
  w.LISTBOXSELECT({list.name(), list.positionOf(value)});
}

long residentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void BM_MainWindowInit(benchmark::State& state) {
  Shell s;
  for (auto _ : state) {
    mainwin::DTAKOORDTRANS w(s.library, s.models);
    w.INIT();
    benchmark::DoNotOptimize(w.ODCCOMKOORDQ.value());
  }
}
BENCHMARK(BM_MainWindowInit)->Unit(benchmark::kMillisecond);

void BM_SourceContinentChange(benchmark::State& state) {
  Shell s;
  mainwin::DTAKOORDTRANS w(s.library, s.models);
  w.INIT();
  w.setVisible(true);
  const auto [first, second] = largestContinents(w);
  bool toFirst = true;
  for (auto _ : state) {
    // Neither side shows the world-wide systems: the target follows, both sides are rebuilt.
    choose(w, w.ODCCOMKONTQ, toFirst ? first.number : second.number);
    toFirst = !toFirst;
    benchmark::DoNotOptimize(w.ODCCOMKOORDZ.value());
  }
  state.counters["continent_a"] = first.number;
  state.counters["regions_a"] = static_cast<double>(first.regions);
  state.counters["pairs_a"] = static_cast<double>(first.pairs);
  state.counters["continent_b"] = second.number;
  state.counters["regions_b"] = static_cast<double>(second.regions);
}
BENCHMARK(BM_SourceContinentChange)->Unit(benchmark::kMillisecond);

void BM_ResidentMemoryOverChanges(benchmark::State& state) {
  Shell s;
  mainwin::DTAKOORDTRANS w(s.library, s.models);
  w.INIT();
  w.setVisible(true);
  const auto [first, second] = largestContinents(w);
  constexpr int kChanges = 10000;
  long growth = 0;
  for (auto _ : state) {
    // Warm up first: every continent's tables and texts once.
    for (int c = 1; c <= 8; ++c) choose(w, w.ODCCOMKONTQ, c);
    const long before = residentKilobytes();
    for (int i = 0; i < kChanges; ++i) {
      choose(w, w.ODCCOMKONTQ, i % 2 ? first.number : second.number);
      choose(w, w.ODCCOMKOORDQ, w.ODCCOMKOORDQ.GETITEMVALUE(1 + i % 3));
    }
    growth = residentKilobytes() - before;
  }
  state.counters["rss_growth_kB"] = static_cast<double>(growth);
  state.counters["changes"] = kChanges;
}
BENCHMARK(BM_ResidentMemoryOverChanges)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
