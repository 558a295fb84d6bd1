// The serial port on pseudo-terminals: line settings and their checks, reads with time-outs,
// exclusive opening and why an open fails, the watcher's notifications and its report when the
// line hangs up; the devices that exist, from folders of stand-in names.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include <sys/stat.h>
#include <termios.h>

#include "platform/serial/serial.h"
#include "pty_support.h"

using namespace std::chrono_literals;
using platform::SERIALMT;

namespace {

struct ErrorCase {
  const char* what;
  std::function<bool(SERIALMT&)> call;
  bool result;
  std::uint16_t code;
  const char* text;
  bool openAfter;
};

// Runs the call on a fresh object whose COM3 is a pty, after `prepare`.
void expectCase(const ErrorCase& c, const std::function<void(SERIALMT&)>& prepare) {
  kvtest::Pty pty;
  SERIALMT port(nullptr, kvtest::devicesWith({{3, &pty}}));
  prepare(port);
  EXPECT_EQ(c.call(port), c.result) << c.what;
  EXPECT_EQ(port.ERRORDESC(), c.text) << c.what;
  EXPECT_EQ(port.ERRORCODE(), std::to_string(c.code)) << c.what;
  EXPECT_EQ(port.ISOPEN(), c.openAfter) << c.what;
}

}  // namespace

TEST(SerialPort, SettingsAndStatesGiveTheirResultsAndTexts) {
  const auto fresh = [](SERIALMT&) {};
  const auto failedOpen = [](SERIALMT& p) { p.OPEN("COM4"); };  // COM4 does not exist
  const auto closed = [](SERIALMT& p) {
    ASSERT_TRUE(p.OPEN("COM3"));
    ASSERT_TRUE(p.CLOSE());
  };
  const ErrorCase onFresh[] = {
      {"name trimmed and upper-cased", [](SERIALMT& p) { return p.OPEN("com3 "); }, true, 0, "", true},
      {"name outside the list", [](SERIALMT& p) { return p.OPEN("COM11"); }, false, 2, "Open Port", false},
      {"rate outside the list", [](SERIALMT& p) { return p.OPEN("COM3", 14400); }, false, 2, "Open Baudrate", false},
      {"data bits", [](SERIALMT& p) { return p.OPEN("COM3", 9600, 6); }, false, 2, "Open ByteSize", false},
      {"parity", [](SERIALMT& p) { return p.OPEN("COM3", 9600, 8, 5); }, false, 2, "Open Parity", false},
      {"one and a half stop bits", [](SERIALMT& p) { return p.OPEN("COM3", 9600, 8, 0, 1); }, false, 2, "Open StopBits", false},
      {"missing device", [](SERIALMT& p) { return p.OPEN("COM4"); }, false, 2, "Open CreateFile", false},
      {"protocol rate", [](SERIALMT& p) { return p.SETPROTOKOL(14400); }, false, 9, "SetProtokol Baudrate", false},
      {"protocol bits", [](SERIALMT& p) { return p.SETPROTOKOL(9600, 5); }, false, 9, "SetProtokol ByteSize", false},
      {"protocol parity", [](SERIALMT& p) { return p.SETPROTOKOL(9600, 8, 7); }, false, 9, "SetProtokol Parity", false},
      {"protocol stop bits", [](SERIALMT& p) { return p.SETPROTOKOL(9600, 8, 0, 1); }, false, 9, "SetProtokol StopBits", false},
      {"protocol on a fresh object", [](SERIALMT& p) { return p.SETPROTOKOL(); }, false, 9, "SetProtokol GetCommState", false},
      {"time-outs on a fresh object", [](SERIALMT& p) { return p.SETTIMEOUT(); }, false, 10, "SetTimeOut SetCommTimeouts", false},
      {"queues on a fresh object", [](SERIALMT& p) { return p.SETBUFFERSIZE(); }, false, 11, "setBufferSize SetupComm", false},
      {"purge on a fresh object", [](SERIALMT& p) { return p.FLUSH(); }, false, 5, "PurgeComm", false},
      {"read on a fresh object", [](SERIALMT& p) { std::string t; return p.READ(t, 5); }, false, 3, "Read ReadFile", false},
      {"read of nothing", [](SERIALMT& p) { std::string t; return p.READ(t, 0); }, true, 0, "", false},
      {"write on a fresh object", [](SERIALMT& p) { return p.WRITE("x"); }, false, 4, "Write WriteFile", false},
      {"close on a fresh object", [](SERIALMT& p) { return p.CLOSE(); }, true, 0, "", false},
  };
  for (const auto& c : onFresh) expectCase(c, fresh);

  const ErrorCase afterFailedOpen[] = {
      {"protocol", [](SERIALMT& p) { return p.SETPROTOKOL(); }, false, 9, "SetProtokol Port not open", false},
      {"time-outs", [](SERIALMT& p) { return p.SETTIMEOUT(); }, false, 10, "SetTimeOut Port not open", false},
      {"queues", [](SERIALMT& p) { return p.SETBUFFERSIZE(); }, false, 11, "setBufferSize Port not open", false},
      {"close keeps the error", [](SERIALMT& p) { return p.CLOSE(); }, true, 2, "Open CreateFile", false},
  };
  for (const auto& c : afterFailedOpen) expectCase(c, failedOpen);

  const ErrorCase afterClose[] = {
      {"protocol", [](SERIALMT& p) { return p.SETPROTOKOL(); }, false, 9, "SetProtokol GetCommState", false},
      {"time-outs", [](SERIALMT& p) { return p.SETTIMEOUT(); }, false, 10, "SetTimeOut SetCommTimeouts", false},
      {"read", [](SERIALMT& p) { std::string t; return p.READ(t, 1); }, false, 3, "Read ReadFile", false},
      {"open again", [](SERIALMT& p) { return p.OPEN("COM3"); }, true, 0, "", true},
  };
  for (const auto& c : afterClose) expectCase(c, closed);
}

TEST(SerialPort, EveryOfferedRateIsSetOnTheLine) {
  kvtest::Pty pty;
  SERIALMT port(nullptr, kvtest::devicesWith({{1, &pty}}));
  for (long long baud : {115200LL, 57600LL, 38400LL, 19200LL, 9600LL, 4800LL, 2400LL, 1200LL, 600LL, 300LL}) {
    ASSERT_TRUE(port.OPEN("COM1", baud, 8, 0, 2)) << baud << " " << port.ERRORDESC();
    EXPECT_EQ(kvtest::baudOf(pty.lineSettings()), baud);
    EXPECT_TRUE(kvtest::twoStopBits(pty.lineSettings()));
    ASSERT_TRUE(port.CLOSE());
  }
  ASSERT_TRUE(port.OPEN("COM1", 4800));
  for (int parity = 0; parity <= 4; ++parity) {
    ASSERT_TRUE(port.SETPROTOKOL(115200, 7, parity, 0)) << parity;
    EXPECT_EQ(kvtest::baudOf(pty.lineSettings()), 115200);
    EXPECT_FALSE(kvtest::twoStopBits(pty.lineSettings()));
  }
}

TEST(SerialPort, QueueSizesAreRaisedAndDefaulted) {
  kvtest::Pty pty;
  SERIALMT port(nullptr, kvtest::devicesWith({{1, &pty}}));
  ASSERT_TRUE(port.OPEN("COM1", 9600, 8, 0, 0, 0, 5, 100, 5, 100, 5, -1));
  EXPECT_EQ(port.inQueueSize(), 16);
  EXPECT_EQ(port.outQueueSize(), 1024);
  ASSERT_TRUE(port.SETBUFFERSIZE(-7, 4000));
  EXPECT_EQ(port.inQueueSize(), 1024);
  EXPECT_EQ(port.outQueueSize(), 4000);
}

TEST(SerialPort, ADeviceWithoutLineSettingsStaysOpenUntilClose) {
  platform::SerialDevicePaths devices = platform::defaultSerialDevicePaths();
  devices[0] = "/dev/null";
  SERIALMT port(nullptr, devices);
  EXPECT_FALSE(port.OPEN("COM1"));
  EXPECT_EQ(port.ERRORDESC(), "Open GetCommState");
  EXPECT_TRUE(port.ISOPEN());
  EXPECT_TRUE(port.CLOSE());
  EXPECT_FALSE(port.ISOPEN());
}

TEST(SerialPort, ErrorIsHandedOutOnce) {
  SERIALMT port(nullptr, kvtest::devicesWith({}));
  EXPECT_FALSE(port.OPEN("COM2"));
  std::string desc;
  EXPECT_EQ(port.GETERROR(desc), 2);
  EXPECT_EQ(desc, "Open CreateFile");
  EXPECT_EQ(port.GETERROR(desc), 0);
  EXPECT_EQ(desc, "");
}

TEST(SerialPort, AFailedOpenTellsTheSystemsReason) {
  struct Case {
    const char* what;
    std::function<void(kvtest::Pty&, platform::SerialDevicePaths&, std::unique_ptr<SERIALMT>&)> prepare;
    int error;
    bool unprivileged = false;
  };
  const Case cases[] = {
      {"opened", [](kvtest::Pty&, platform::SerialDevicePaths&, std::unique_ptr<SERIALMT>&) {}, 0},
      {"no such device",
       [](kvtest::Pty&, platform::SerialDevicePaths& d, std::unique_ptr<SERIALMT>&) { d[0] = "/nonexistent/ttyUSB0"; },
       ENOENT},
      {"a port without a device", [](kvtest::Pty&, platform::SerialDevicePaths& d, std::unique_ptr<SERIALMT>&) { d[0] = ""; },
       ENOENT},
      {"held by another program",
       [](kvtest::Pty& pty, platform::SerialDevicePaths&, std::unique_ptr<SERIALMT>& other) {
         other = std::make_unique<SERIALMT>(nullptr, kvtest::devicesWith({{1, &pty}}));
         ASSERT_TRUE(other->OPEN("COM1"));
       },
       EBUSY},
      {"not readable by the user",
       [](kvtest::Pty& pty, platform::SerialDevicePaths&, std::unique_ptr<SERIALMT>&) {
         ASSERT_EQ(::chmod(pty.slavePath().c_str(), 0), 0);
       },
       EACCES, true},
  };
  for (const Case& c : cases) {
    kvtest::Pty pty;
    platform::SerialDevicePaths devices = kvtest::devicesWith({{1, &pty}});
    std::unique_ptr<SERIALMT> other;
    c.prepare(pty, devices, other);
    SERIALMT port(nullptr, devices);
    std::optional<kvtest::UnprivilegedFiles> user;
    if (c.unprivileged) {
      ASSERT_TRUE(user.emplace().active()) << "the test cannot open files as another user";
    }
    EXPECT_EQ(port.OPEN("COM1"), c.error == 0) << c.what;
    EXPECT_EQ(port.openError(), c.error) << c.what;
    EXPECT_EQ(port.ERRORDESC(), c.error == 0 ? "" : "Open CreateFile") << c.what;
    // A check that fails before the device is reached tells no reason of the device.
    EXPECT_FALSE(port.OPEN("COM11"));
    EXPECT_EQ(port.openError(), 0) << c.what;
  }
}

TEST(SerialPort, TheDevicesThatExistComeInTheOrderOfTheirComNumbers) {
  struct Case {
    const char* what;
    std::vector<std::string> entries;
    std::vector<std::pair<std::string, std::string>> devices;  // path below the root, by-id name
  };
  const Case cases[] = {
      {"USB first in the order of their stable names, then the ttyS ports with a UART",
       {"dev/ttyS0", "dev/ttyS1", "dev/ttyS2", "dev/ttyS10", "dev/ttyUSB0", "dev/ttyUSB1", "dev/ttyACM0",
        "dev/ttyACM1", "dev/tty0", "dev/ttyUSBx", "dev/serial/by-id/usb-Zeta_GPS-if00-port0 -> ../../ttyUSB0",
        "dev/serial/by-id/usb-Alpha_GNSS_Receiver-if00 -> ../../ttyACM1",
        "dev/serial/by-id/usb-Gone_Receiver-if00 -> ../../ttyUSB9", "sys/class/tty/ttyS0/type=4",
        "sys/class/tty/ttyS1/type=0", "sys/class/tty/ttyS10/type=4"},
       {{"dev/ttyACM1", "usb-Alpha_GNSS_Receiver-if00"},
        {"dev/ttyUSB0", "usb-Zeta_GPS-if00-port0"},
        {"dev/ttyACM0", ""},
        {"dev/ttyUSB1", ""},
        {"dev/ttyS0", ""},
        {"dev/ttyS10", ""}}},
      {"without stable names: ttyACM, then ttyUSB, each by number",
       {"dev/ttyUSB10", "dev/ttyUSB2", "dev/ttyACM3"},
       {{"dev/ttyACM3", ""}, {"dev/ttyUSB2", ""}, {"dev/ttyUSB10", ""}}},
      {"ttyS nodes without a UART", {"dev/ttyS0", "dev/ttyS1", "sys/class/tty/ttyS0/type=0"}, {}},
      {"no device folder at all", {}, {}},
  };
  for (const Case& c : cases) {
    const std::string root = std::filesystem::temp_directory_path() / ("kv-serial-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    const platform::SerialDeviceFolders folders = kvtest::standInDevices(root, c.entries);
    std::vector<platform::SerialDevice> want;
    const std::string base = std::filesystem::canonical(root).string() + "/";
    for (const auto& [path, name] : c.devices) want.push_back({base + path, name});
    EXPECT_EQ(platform::existingSerialDevices(folders), want) << c.what;
    std::filesystem::remove_all(root);
  }
}

TEST(SerialPort, SecondOpenOfTheSameDeviceFails) {
  kvtest::Pty pty;
  SERIALMT first(nullptr, kvtest::devicesWith({{2, &pty}}));
  SERIALMT second(nullptr, kvtest::devicesWith({{2, &pty}}));
  ASSERT_TRUE(first.OPEN("COM2"));
  EXPECT_FALSE(second.OPEN("COM2"));
  EXPECT_EQ(second.ERRORDESC(), "Open CreateFile");
  EXPECT_FALSE(second.ISOPEN());
  ASSERT_TRUE(first.CLOSE());
  EXPECT_TRUE(second.OPEN("COM2"));
}

TEST(SerialPort, ReadsFollowTheirTimeouts) {
  kvtest::Pty pty;
  SERIALMT port(nullptr, kvtest::devicesWith({{1, &pty}}));
  // 1 ms a character plus 20 ms.
  ASSERT_TRUE(port.OPEN("COM1", 4800, 8, 0, 0, 0, 1, 20, 0, 0, 32, 0));
  EXPECT_EQ(port.PENDING(), 0u);

  std::string target = "before";
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(port.READ(target, 85));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);
  EXPECT_EQ(target, "before");

  pty.send(std::string(40, 'x'));
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(port.PENDING(), 40u);
  EXPECT_FALSE(port.READ(target, 85));
  EXPECT_EQ(port.ERRORDESC(), "Read Mem2String");
  EXPECT_EQ(target, std::string(40, 'x'));

  pty.send(std::string(100, 'y'));
  std::this_thread::sleep_for(20ms);
  EXPECT_TRUE(port.READ(target, 85));
  EXPECT_EQ(target, std::string(85, 'y'));
  EXPECT_EQ(port.PENDING(), 15u);
  EXPECT_TRUE(port.FLUSH());
  EXPECT_EQ(port.PENDING(), 0u);

  // At once with what is there, else at most 50 ms for a first byte.
  ASSERT_TRUE(port.SETTIMEOUT(platform::kTimeoutMax, platform::kTimeoutMax, 50));
  pty.send("abc");
  std::this_thread::sleep_for(20ms);
  start = std::chrono::steady_clock::now();
  EXPECT_FALSE(port.READ(target, 85));
  EXPECT_EQ(target, "abc");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 40ms);
  start = std::chrono::steady_clock::now();
  EXPECT_TRUE(port.READ(target, 1));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 45ms);
  EXPECT_EQ(target, "abc");
}

TEST(SerialPort, WritesReachTheDevice) {
  kvtest::Pty pty;
  SERIALMT port(nullptr, kvtest::devicesWith({{1, &pty}}));
  ASSERT_TRUE(port.OPEN("COM1"));
  EXPECT_TRUE(port.WRITE("$PKVT,1*00\r\n"));
  EXPECT_FALSE(port.ISWRITING());
  EXPECT_EQ(pty.receive(), "$PKVT,1*00\r\n");
}

TEST(SerialPort, WatcherPostsOncePerBurst) {
  kvtest::Pty pty;
  kvtest::QueueSink sink;
  SERIALMT port(&sink, kvtest::devicesWith({{1, &pty}}));
  ASSERT_TRUE(port.OPEN("COM1"));
  ASSERT_TRUE(port.SETTIMEOUT(platform::kTimeoutMax, platform::kTimeoutMax, 50));
  ASSERT_TRUE(port.ENABLEEVENTS(platform::EV_RXCHAR));
  EXPECT_FALSE(port.ENABLEEVENTS(platform::EV_RXCHAR));
  constexpr int kBursts = 5;
  for (int burst = 0; burst < kBursts; ++burst) {
    pty.send("$GPTXT,01,01,02,burst*00\r\n");
    ASSERT_EQ(sink.waitNotify(1s), platform::EV_RXCHAR) << burst;
    std::string c;
    while (port.PENDING() != 0) ASSERT_TRUE(port.READ(c, 1));
    std::this_thread::sleep_for(30ms);
  }
  EXPECT_EQ(sink.notifications(), static_cast<std::size_t>(kBursts));

  // A queue nobody reads is not reported again.
  pty.send("unread");
  ASSERT_EQ(sink.waitNotify(1s), platform::EV_RXCHAR);
  pty.send("more");
  EXPECT_EQ(sink.waitNotify(100ms), 0u);
  EXPECT_EQ(sink.notifications(), static_cast<std::size_t>(kBursts + 1));

  EXPECT_TRUE(port.CLOSE());  // stops the watcher first
  EXPECT_FALSE(port.watcherRunning());
}

TEST(SerialPort, HangUpEndsTheWatcherAndTheLineCloses) {
  auto pty = std::make_unique<kvtest::Pty>();
  kvtest::QueueSink sink;
  SERIALMT port(&sink, kvtest::devicesWith({{1, pty.get()}}));
  ASSERT_TRUE(port.OPEN("COM1"));
  ASSERT_TRUE(port.ENABLEEVENTS(platform::EV_RXCHAR));
  ASSERT_TRUE(port.watcherRunning());
  pty->hangUp();
  // Reported once, after the watcher has ended.
  EXPECT_EQ(sink.waitNotify(1s), platform::EV_ERR);
  EXPECT_FALSE(port.watcherRunning());
  EXPECT_EQ(sink.waitNotify(100ms), 0u);
  EXPECT_EQ(sink.notifications(), 1u);
  std::string target;
  EXPECT_FALSE(port.READ(target, 1));
  EXPECT_EQ(port.ERRORDESC(), "Read ReadFile");
  // A line that has hung up is closed, not kept open with a descriptor nobody can use.
  port.CLOSE();
  EXPECT_FALSE(port.ISOPEN());
  EXPECT_TRUE(port.DISABLEEVENTS());
}

TEST(SerialPort, WatcherOnAClosedPortReportsItsFailure) {
  kvtest::QueueSink sink;
  SERIALMT port(&sink, kvtest::devicesWith({}));
  EXPECT_TRUE(port.ENABLEEVENTS(platform::EV_RXCHAR));  // the port is not looked at
  for (int i = 0; i < 100 && sink.failures().empty(); ++i) std::this_thread::sleep_for(10ms);
  ASSERT_EQ(sink.failures().size(), 1u);
  EXPECT_EQ(sink.failures().front(), "CommWatchProc Error: SetCommMask failed!");
  EXPECT_FALSE(port.watcherRunning());
  EXPECT_TRUE(port.DISABLEEVENTS());
}

TEST(SerialPort, DestroyStopsARunningWatcher) {
  kvtest::Pty pty;
  kvtest::QueueSink sink;
  {
    SERIALMT port(&sink, kvtest::devicesWith({{1, &pty}}));
    ASSERT_TRUE(port.OPEN("COM1"));
    ASSERT_TRUE(port.ENABLEEVENTS(platform::EV_RXCHAR));
    pty.send("x");
    ASSERT_EQ(sink.waitNotify(1s), platform::EV_RXCHAR);
    port.DESTROY();
    EXPECT_FALSE(port.watcherRunning());
    EXPECT_FALSE(port.ISOPEN());
    port.DESTROY();
  }
  // The device is free again.
  SERIALMT again(nullptr, kvtest::devicesWith({{1, &pty}}));
  EXPECT_TRUE(again.OPEN("COM1"));
}
