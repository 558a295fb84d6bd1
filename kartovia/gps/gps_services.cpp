#include "kartovia/gps/gps_services.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

#include "kartovia/util/inifiles.h"

namespace kv::gps {

platform::SerialDevicePaths pathsOf(const PortDevices& devices) {
  platform::SerialDevicePaths paths;
  for (std::size_t i = 0; i < paths.size(); ++i) paths[i] = devices[i].path;
  return paths;
}

std::unique_ptr<platform::SERIALMT> PortFactory::createPort(platform::CommEventSink* window) {
  return std::make_unique<platform::SERIALMT>(window, pathsOf(portDevices()));
}

PortDevices serialPortDevices(const std::string& iniFile, const platform::SerialDeviceFolders& folders) {
  PortDevices ports;
  std::vector<std::string> named;
  for (std::size_t i = 0; i < ports.size(); ++i) {
    std::string device = kv::GETINISTRING("Serial", "COM" + std::to_string(i + 1), iniFile, 1024);
    if (device.empty()) continue;
    std::error_code ec;
    named.push_back(std::filesystem::weakly_canonical(device, ec).string());
    ports[i].path = std::move(device);
  }
  // The devices found take the ports the INI file leaves free, each device once.
  std::size_t free = 0;
  for (platform::SerialDevice& d : platform::existingSerialDevices(folders)) {
    if (std::find(named.begin(), named.end(), d.path) != named.end()) continue;
    while (free < ports.size() && !ports[free].path.empty()) ++free;
    if (free == ports.size()) break;
    ports[free] = std::move(d);
  }
  return ports;
}

LocalTime SystemClock::now() const {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&t, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::uint64_t SystemClock::milliseconds() const {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

}  // namespace kv::gps
