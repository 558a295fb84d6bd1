#pragma once
// Programs the benchmarks start beside their own runs (PROJ's cs2cs, ogr2ogr, a fresh process of
// the benchmark itself), with their exit and CPU time; and the peak resident set of a fresh
// process of the benchmark, as that process reports it (the kernel's figure for a child, its
// ru_maxrss, also holds the resident set of the parent it was started from).

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

struct ChildResult {
  bool ok = false;          // started and exited with 0
  double cpuSeconds = 0.0;  // user and system time of the child
};

// Starts `path` with the argument vector `args` (args[0] is the program's name), its standard
// output into `output` when one is named, and waits for it.
inline ChildResult runChild(const std::string& path, std::vector<std::string> args, const std::string& output = "") {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!output.empty()) posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  ChildResult result;
  if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  }
  posix_spawn_file_actions_destroy(&actions);
  return result;
}

// The peak resident set (kB) of this process so far (VmHWM).
inline long ownPeakResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

// A fresh process of the running benchmark with `args` behind its name, which ends by printing
// ownPeakResidentKb() (reportPeakResident); its peak resident set in kB, -1 when it failed.
inline long peakResidentOfSelf(std::vector<std::string> args) {
  const std::string report =
      (std::filesystem::temp_directory_path() / ("bench-peak-" + std::to_string(::getpid()) + ".txt")).string();
  args.insert(args.begin(), "bench");
  const ChildResult child = runChild("/proc/self/exe", std::move(args), report);
  long peak = -1;
  std::ifstream(report) >> peak;
  std::filesystem::remove(report);
  return child.ok ? peak : -1;
}

// The end of such a process: its peak on standard output, and its exit status.
inline int reportPeakResident(bool ok) {
  std::printf("%ld\n", ownPeakResidentKb());
  return ok ? 0 : 1;
}

}  // namespace bench
