// Connecting the receiver: the open button with the combo settings and the search over ports,
// line settings and rates, against receivers played on ptys that answer only at their own
// speed and stop bits.

#include <gtest/gtest.h>

#include "gps_harness.h"

using kvtest::GpsHarness;
using kvtest::Pty;
using kvtest::ReceiverFeeder;

namespace {

const std::string kSentences =
    "$GPGGA,092750.000,5321.6802,N,00630.3372,W,1,8,1.03,61.7,M,55.2,M,,*76\r\n"
    "$GPRMC,092750.000,A,5321.6802,N,00630.3372,W,0.02,31.66,280511,,,A*43\r\n";

// Combo selections as (port, baud, bits, parity, stop) item values.
std::vector<std::optional<int>> combos(const GpsHarness& h) {
  std::vector<std::optional<int>> v;
  for (const char* c : {"COMPORT", "COMBAUD", "COMBITS", "COMPARI", "COMSTOP"}) v.push_back(h.gps->form.value(c));
  return v;
}

using Combos = std::vector<std::optional<int>>;

void expectRestored(const GpsHarness& h) {
  EXPECT_EQ(h.gps->form.text("BUTFINDEN"), "T37");
  for (const char* c : {"CHECKSIMULATE", "CHECKOSTZ", "CHECKNORDZ", "CHECKHOEHEZ", "BUTOEFFNEN", "COMPORT"})
    EXPECT_TRUE(h.gps->form.enabled(c)) << c;
  EXPECT_EQ(h.mainWindow.controlAccess, (std::vector<bool>{false, true}));
  EXPECT_FALSE(kv::gps::DLGGPS::classState().searchRunning);
}

}  // namespace

TEST(GpsSearch, FindsAReceiverAt9600OnCom3) {
  Pty com3;
  ReceiverFeeder receiver(com3, 9600, false, kSentences);
  GpsHarness h;
  h.ports.devices = kvtest::devicesWith({{3, &com3}});
  h.gps->_OSERIELL = h.ports.createPort(&h.window.sink);
  h.gps->BUTFINDEN();
  EXPECT_TRUE(h.gps->_LPORTOFFEN);
  EXPECT_EQ(combos(h), (Combos{3, 5, 1, 0, 0}));
  EXPECT_EQ(h.gps->form.text("TEXTCOMSTAT"), "T4: COM3 (" + com3.slavePath() + ")");
  EXPECT_EQ(h.gps->form.text("TEXTGPSSTAT"), "T12");
  EXPECT_EQ(h.shell.beeps, std::vector<int>{0});
  EXPECT_TRUE(h.shell.errors.empty());
  EXPECT_EQ(h.window.log, (std::vector<std::string>{"wait", "noCloseBox", "killTimer 2", "closeBox", "arrow"}));
  expectRestored(h);
  // The port reports what the receiver sends.
  receiver.stop();
  com3.send(kSentences);
  EXPECT_NE(h.window.sink.waitNotify(std::chrono::seconds(1)), 0u);

  // A second search while the port is open: the silent first attempt says text 6.
  h.mainWindow.controlAccess.clear();
  h.gps->BUTFINDEN();
  EXPECT_EQ(h.shell.errorTexts(), std::vector<std::string>{"T6"});
  expectRestored(h);
}

TEST(GpsSearch, FindsA115200ReceiverBehindAPortThatFallsSilent) {
  Pty com3, com4;
  ReceiverFeeder receiver(com3, 115200, false, kSentences);
  // COM4 answers the first probe with one short sentence, then never again: a probe that gets
  // nothing must not pass on that text.
  std::atomic<bool> stop{false};
  std::thread once([&] {
    bool sent = false;
    while (!stop) {
      if (!sent && kvtest::baudOf(com4.lineSettings()) == 4800) {
        com4.trySend("$GPTXT,01,01,02,HELLO*00\r\n");
        sent = true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  GpsHarness h;
  h.ports.devices = kvtest::devicesWith({{3, &com3}, {4, &com4}});
  h.gps->_OSERIELL = h.ports.createPort(&h.window.sink);
  h.gps->BUTFINDEN();
  stop = true;
  once.join();
  EXPECT_TRUE(h.gps->_LPORTOFFEN);
  EXPECT_EQ(combos(h), (Combos{3, 1, 1, 0, 0}));
  expectRestored(h);
}

TEST(GpsSearch, WithoutAReceiverTheLastCombinationStays) {
  GpsHarness h;
  h.gps->BUTFINDEN();
  EXPECT_FALSE(h.gps->_LPORTOFFEN);
  EXPECT_EQ(combos(h), (Combos{1, 6, 2, 2, 2}));
  EXPECT_EQ(h.shell.errorTexts(), std::vector<std::string>{"T3"});
  EXPECT_EQ(h.gps->form.text("TEXTCOMSTAT"), "T3");
  EXPECT_EQ(h.gps->form.text("TEXTGPSSTAT"), "T11");
  expectRestored(h);
}

TEST(GpsSearch, ASecondPressAbortsAfterTheProbeInProgress) {
  Pty com3;
  ReceiverFeeder noise(com3, 0, false, kSentences);  // never at a matching speed
  GpsHarness h;
  h.ports.devices = kvtest::devicesWith({{3, &com3}});
  h.gps->_OSERIELL = h.ports.createPort(&h.window.sink);
  // Events run after each failed open (COM10 ... COM4) and after each probe of COM3.
  h.events.hook = [&] {
    if (h.events.calls == 9) h.gps->BUTFINDEN();
  };
  h.gps->BUTFINDEN();
  EXPECT_FALSE(h.gps->_LPORTOFFEN);
  EXPECT_FALSE(h.gps->_OSERIELL->ISOPEN());
  EXPECT_EQ(combos(h), (Combos{3, 5, 1, 0, 0}));
  EXPECT_EQ(h.shell.errorTexts(), std::vector<std::string>{"T3"});
  EXPECT_EQ(h.gps->form.text("TEXTCOMSTAT"), "T3");
  EXPECT_EQ(h.events.calls, 10);  // and once more after restoring
  expectRestored(h);
}

TEST(GpsSearch, ClosingDuringTheSearchWaitsForItsEnd) {
  GpsHarness h;
  h.events.hook = [&] {
    if (h.events.calls == 3) h.gps->BUTBEENDEN();
  };
  h.gps->BUTFINDEN();
  EXPECT_EQ(h.window.log, (std::vector<std::string>{"wait", "noCloseBox", "closeBox", "arrow", "close"}));
  EXPECT_EQ(combos(h)[0], 8);  // stopped at COM8
  h.gps->BUTBEENDEN();
  EXPECT_EQ(h.window.log.back(), "close");
}

TEST(GpsSearch, OpenButtonUsesTheComboSettings) {
  Pty com2;
  ReceiverFeeder receiver(com2, 4800, true, kSentences);
  GpsHarness h;
  h.ports.devices = kvtest::devicesWith({{2, &com2}});
  h.gps->_OSERIELL = h.ports.createPort(&h.window.sink);
  h.gps->form.setValue("COMPORT", 2);
  h.gps->BUTOEFFNEN();  // one stop bit: no answer
  EXPECT_FALSE(h.gps->_LPORTOFFEN);
  // The port opened but gave no NMEA text: named with its device.
  EXPECT_EQ(h.shell.errorTexts(), std::vector<std::string>{"COM2 (" + com2.slavePath() + "): T3"});
  EXPECT_EQ(h.gps->form.text("TEXTCOMSTAT"), "T3");
  EXPECT_FALSE(h.gps->_OSERIELL->ISOPEN());
  h.gps->form.setValue("COMSTOP", 2);
  h.gps->_NPUNKTNUM = 4;
  h.gps->BUTOEFFNEN();
  EXPECT_TRUE(h.gps->_LPORTOFFEN);
  EXPECT_EQ(h.gps->_NPUNKTNUM, 0u);
  EXPECT_EQ(h.gps->form.text("TEXTCOMSTAT"), "T4: COM2 (" + com2.slavePath() + ")");
  EXPECT_TRUE(kvtest::twoStopBits(com2.lineSettings()));
  h.gps->BUTOEFFNEN(false);
  EXPECT_EQ(h.shell.errorTexts().back(), "T6");
}
