// The devices behind the ports: the port list's tooltips and the open port's status line, why a
// port cannot be opened, a receiver that goes away and one that falls silent while measuring.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "gps_harness.h"

using kvtest::GpsHarness;
using kvtest::Pty;

namespace {

const std::string kRmc = "$GPRMC,123519.50,A,4807.0381,N,01131.0002,E,022.4,084.4,230394,003.1,W*6A\r\n";

std::string tipOf(const GpsHarness& h, int port) {
  return h.gps->form["COMPORT"].items.at(static_cast<std::size_t>(port - 1)).tip;
}

// The measuring modes a receiver can go away or fall silent in.
struct Mode {
  const char* what;
  std::function<void(GpsHarness&)> start;
  bool triggering;
};

const Mode kModes[] = {
    {"real time",
     [](GpsHarness& h) {
       h.gps->form.setChecked("CHECKECHTZEIT", true);
       h.gps->BUTTRIGGSTART();
     },
     true},
    {"interval", [](GpsHarness& h) { h.gps->BUTTRIGGSTART(); }, true},
    {"idle", [](GpsHarness&) {}, false},
};

}  // namespace

TEST(GpsPorts, ThePortListAndTheOpenPortNameTheirDevices) {
  Pty pty;
  GpsHarness h;
  h.ports.devices[2] = "";
  h.ports.names[0] = "usb-Test_GNSS_Receiver-if00";
  ASSERT_TRUE(h.openOn(pty));
  EXPECT_EQ(tipOf(h, 1), pty.slavePath() + " (usb-Test_GNSS_Receiver-if00)");
  EXPECT_EQ(tipOf(h, 2), "/nonexistent/kartovia-test-tty2");
  EXPECT_EQ(tipOf(h, 3), "T49");
  EXPECT_EQ(h.gps->form.text("TEXTCOMSTAT"), "T4: COM1 (" + pty.slavePath() + ")");
  // A language change keeps the device in the status line.
  h.gps->SPRACHE(kvtest::numberedTexts(), true);
  EXPECT_EQ(h.gps->form.text("TEXTCOMSTAT"), "T4: COM1 (" + pty.slavePath() + ")");
  EXPECT_EQ(tipOf(h, 3), "T49");
  h.gps->BUTSCHLIESSEN();
  EXPECT_EQ(h.gps->form.text("TEXTCOMSTAT"), "T2");

  // The devices are asked for again at the next opening: a receiver plugged in meanwhile.
  Pty later;
  h.ports.devices[1] = later.slavePath();
  h.gps->form.setValue("COMPORT", 2);
  h.gps->BUTOEFFNEN();
  EXPECT_EQ(tipOf(h, 2), later.slavePath());
  EXPECT_EQ(h.gps->_OSERIELL->devicePaths()[1], later.slavePath());
}

TEST(GpsPorts, APortThatCannotBeOpenedIsNamedWithTheReason) {
  // A device the user may not open belongs to a group the user can join (run as root: nogroup;
  // else the user's own group, the one a file's owner may give it) or to the superuser's.
  const bool root = ::geteuid() == 0;
  const gid_t joinable = root ? 65534 : ::getegid();
  const ::group* g = ::getgrgid(joinable);
  ASSERT_NE(g, nullptr);
  const std::string joinableName = g->gr_name;
  const auto unreadable = [](gid_t gid) {
    return [gid](Pty& pty, GpsHarness&, std::unique_ptr<platform::SERIALMT>&) {
      ASSERT_EQ(::chown(pty.slavePath().c_str(), static_cast<uid_t>(-1), gid), 0);
      ASSERT_EQ(::chmod(pty.slavePath().c_str(), 0), 0);
    };
  };
  struct Case {
    const char* what;
    std::function<void(Pty&, GpsHarness&, std::unique_ptr<platform::SERIALMT>&)> prepare;
    std::function<std::string(const Pty&)> message;
    bool unprivileged = false;
  };
  std::vector<Case> cases = {
      {"a port without a device", [](Pty&, GpsHarness& h, auto&) { h.ports.devices[0] = ""; },
       [](const Pty&) { return std::string("COM1: T49"); }},
      {"a device that is gone", [](Pty&, GpsHarness& h, auto&) { h.ports.devices[0] = "/nonexistent/ttyUSB0"; },
       [](const Pty&) { return std::string("COM1 (/nonexistent/ttyUSB0): T47"); }},
      {"a device the user may not open", unreadable(joinable),
       [&](const Pty& pty) { return "COM1 (" + pty.slavePath() + "): T45 sudo usermod -aG " + joinableName + " $USER"; },
       true},
      {"a device another program holds",
       [](Pty& pty, GpsHarness&, auto& other) {
         other = std::make_unique<platform::SERIALMT>(nullptr, kvtest::devicesWith({{1, &pty}}));
         ASSERT_TRUE(other->OPEN("COM1"));
       },
       [](const Pty& pty) { return "COM1 (" + pty.slavePath() + "): T48"; }},
  };
  if (root) {
    cases.push_back({"a device of the superuser's group", unreadable(0),
                     [](const Pty& pty) { return "COM1 (" + pty.slavePath() + "): T46"; }, true});
  }
  for (const Case& c : cases) {
    Pty pty;
    GpsHarness h;
    h.ports.devices = kvtest::devicesWith({{1, &pty}});
    std::unique_ptr<platform::SERIALMT> other;
    c.prepare(pty, h, other);
    std::optional<kvtest::UnprivilegedFiles> user;
    if (c.unprivileged) {
      ASSERT_TRUE(user.emplace().active()) << "the test cannot open files as another user";
    }
    h.gps->BUTOEFFNEN();
    EXPECT_FALSE(h.gps->_LPORTOFFEN) << c.what;
    EXPECT_EQ(h.shell.errorTexts(), std::vector<std::string>{c.message(pty)}) << c.what;
    EXPECT_EQ(h.gps->form.text("TEXTCOMSTAT"), "T3") << c.what;
    // A search that finds nothing tells the first port the user may not open.
    h.shell.errors.clear();
    h.gps->BUTFINDEN();
    EXPECT_EQ(h.shell.errorTexts(),
              std::vector<std::string>{c.unprivileged ? "T3\r\n" + c.message(pty) : std::string("T3")})
        << c.what;
  }

  // A device that opens but sends no NMEA text is named too.
  Pty pty;
  GpsHarness h;
  h.ports.devices = kvtest::devicesWith({{1, &pty}});
  h.gps->BUTOEFFNEN();
  EXPECT_EQ(h.shell.errorTexts(), std::vector<std::string>{"COM1 (" + pty.slavePath() + "): T3"});
}

TEST(GpsPorts, AReceiverThatGoesAwayClosesThePort) {
  for (const Mode& mode : kModes) {
    auto pty = std::make_unique<Pty>();
    const std::string device = pty->slavePath();
    GpsHarness h;
    h.shell.plot = &h.plot;
    ASSERT_TRUE(h.openOn(*pty)) << mode.what;
    h.gps->_CDATEINAMEG = h.dir / "track.gps";
    h.gps->BUTDATEIOEFFNEN();
    mode.start(h);
    ASSERT_EQ(h.gps->_LTRIGGERUNG, mode.triggering) << mode.what;
    pty->hangUp();  // unplugged
    h.deliver(std::chrono::milliseconds(300));
    EXPECT_FALSE(h.gps->_LPORTOFFEN) << mode.what;
    EXPECT_FALSE(h.gps->_OSERIELL->ISOPEN()) << mode.what;
    EXPECT_FALSE(h.gps->_LTRIGGERUNG) << mode.what;
    EXPECT_FALSE(h.window.timerRunning(kv::gps::kTimerSilence)) << mode.what;
    EXPECT_EQ(h.gps->form.text("TEXTCOMSTAT"), "T2") << mode.what;
    EXPECT_EQ(h.gps->form.text("TEXTGPSSTAT"), "T11") << mode.what;
    ASSERT_FALSE(h.shell.errors.empty()) << mode.what;
    EXPECT_EQ(h.shell.errorTexts().back(), "COM1 (" + device + "): T44") << mode.what;
    // Nothing recorded is lost: the record file stays open for the receiver's return.
    EXPECT_TRUE(h.gps->_LDATEIOFFEN) << mode.what;

    // The report of a line that went away before the port was opened again is an old one.
    Pty again;
    ASSERT_TRUE(h.openOn(again)) << mode.what;
    h.gps->DISPATCH(kv::gps::WM_COMMNOTIFY, platform::EV_ERR);
    EXPECT_TRUE(h.gps->_LPORTOFFEN) << mode.what;
  }
}

TEST(GpsPorts, TenSecondsOfSilenceWhileTriggeringChangeThePortStatus) {
  for (const Mode& mode : kModes) {
    Pty pty;
    GpsHarness h;
    ASSERT_TRUE(h.openOn(pty)) << mode.what;
    const std::string answers = "T4: COM1 (" + pty.slavePath() + ")";
    const std::string silent = "T43: COM1 (" + pty.slavePath() + ")";
    mode.start(h);
    EXPECT_EQ(h.window.timerRunning(kv::gps::kTimerSilence), mode.triggering) << mode.what;
    const auto tick = [&](std::uint64_t ms) {
      h.clock.steady += ms;
      h.gps->DISPATCH(kv::gps::WM_TIMER, kv::gps::kTimerSilence);
    };
    tick(9999);
    EXPECT_EQ(h.gps->form.text("TEXTCOMSTAT"), answers) << mode.what;
    tick(1);
    EXPECT_EQ(h.gps->form.text("TEXTCOMSTAT"), mode.triggering ? silent : answers) << mode.what;
    // Data coming back restores the status, and the ten seconds begin again.
    pty.send(kRmc);
    h.deliver();
    EXPECT_EQ(h.gps->form.text("TEXTCOMSTAT"), answers) << mode.what;
    tick(5000);
    EXPECT_EQ(h.gps->form.text("TEXTCOMSTAT"), answers) << mode.what;
    tick(5000);
    EXPECT_EQ(h.gps->form.text("TEXTCOMSTAT"), mode.triggering ? silent : answers) << mode.what;
    h.gps->BUTTRIGGSTOP();
    EXPECT_FALSE(h.window.timerRunning(kv::gps::kTimerSilence)) << mode.what;
  }
}
