#include "kartovia/gps/gps_services.h"

#include <ctime>

#include "kartovia/util/inifiles.h"

namespace kv::gps {

platform::SerialDevicePaths serialDevicePaths(const std::string& iniFile) {
  platform::SerialDevicePaths paths = platform::defaultSerialDevicePaths();
  for (std::size_t i = 0; i < paths.size(); ++i) {
    std::string device = kv::GETINISTRING("Serial", "COM" + std::to_string(i + 1), iniFile, 1024);
    if (!device.empty()) paths[i] = std::move(device);
  }
  return paths;
}

std::unique_ptr<platform::SERIALMT> SerialPortFactory::createPort(platform::CommEventSink* window) {
  return std::make_unique<platform::SERIALMT>(window, serialDevicePaths(iniFile_));
}

LocalTime SystemClock::now() const {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&t, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace kv::gps
