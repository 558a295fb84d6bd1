// When the window measures: triggering by interval and in real time, manual requests, the
// check-box couplings, the interval edit, and the reception of sentences from a pty receiver.

#include <gtest/gtest.h>

#include <thread>

#include "gps_harness.h"

using kvtest::GpsHarness;
using namespace std::chrono_literals;

namespace {

const std::string kRmc = "$GPRMC,123519.50,A,4807.0381,N,01131.0002,E,022.4,084.4,230394,003.1,W*6A\r\n";

}  // namespace

TEST(GpsTriggering, StartStopAndManualRequestsNeedAnOpenPort) {
  GpsHarness h;
  h.gps->BUTTRIGGSTART();
  h.gps->BUTMESSEN();
  EXPECT_EQ(h.shell.errorTexts(), (std::vector<std::string>{"T10", "T10"}));
  EXPECT_FALSE(h.gps->_LTRIGGERUNG);
  EXPECT_FALSE(h.gps->_LMESSEN);

  h.gps->_LPORTOFFEN = true;
  h.gps->_NPUNKTNUM = 5;
  h.gps->BUTTRIGGSTART();  // interval 10: timer 1, and a first measurement at once
  EXPECT_EQ(h.window.timers.at(kv::gps::kTimerInterval), 10000u);
  EXPECT_TRUE(h.gps->_LTRIGGERUNG);
  EXPECT_EQ(h.gps->form.text("TEXTGPSSTAT"), "T13");
  EXPECT_EQ(h.shell.errorTexts().back(), "T15");  // the empty buffer had no position
  EXPECT_EQ(h.gps->_NPUNKTNUM, 0u);

  h.gps->BUTTRIGGSTOP();
  EXPECT_FALSE(h.window.timerRunning(kv::gps::kTimerInterval));
  EXPECT_EQ(h.gps->form.text("TEXTGPSSTAT"), "T12");

  h.gps->form.setText("SLESEKUND", "0");
  h.shell.errors.clear();
  h.gps->BUTTRIGGSTART();
  EXPECT_EQ(h.shell.errorTexts(), (std::vector<std::string>{"T8"}));
  EXPECT_FALSE(h.gps->_LTRIGGERUNG);

  // Real time starts with interval 0, but the first completed sentence stops it again.
  h.gps->form.setChecked("CHECKECHTZEIT", true);
  h.gps->BUTTRIGGSTART();
  EXPECT_TRUE(h.gps->_LECHTZEIT);
  EXPECT_EQ(h.gps->form.text("TEXTGPSSTAT"), "T39");
  h.gps->TRIGGER();
  EXPECT_FALSE(h.gps->_LTRIGGERUNG);
  EXPECT_FALSE(h.gps->_LECHTZEIT);
  h.gps->_LPORTOFFEN = false;
}

TEST(GpsTriggering, IntervalEditRestartsOnlyOnAChange) {
  GpsHarness h;
  h.gps->_LPORTOFFEN = true;
  h.gps->BUTTRIGGSTART();
  h.gps->_NPUNKTNUM = 9;
  h.gps->EDITFOCUSCHANGE("SLESEKUND", true);
  h.gps->EDITFOCUSCHANGE("SLESEKUND", false);  // left at 10
  EXPECT_EQ(h.gps->_NPUNKTNUM, 9u);
  h.gps->EDITFOCUSCHANGE("SLESEKUND", true);
  h.gps->form.setText("SLESEKUND", "0");
  h.gps->EDITFOCUSCHANGE("SLESEKUND", false);
  EXPECT_EQ(h.window.timers.at(kv::gps::kTimerInterval), 10000u);
  h.gps->EDITFOCUSCHANGE("SLESEKUND", true);
  h.gps->form.setText("SLESEKUND", "5");
  h.gps->EDITFOCUSCHANGE("SLESEKUND", false);
  EXPECT_EQ(h.window.timers.at(kv::gps::kTimerInterval), 5000u);
  EXPECT_EQ(h.gps->_NPUNKTNUM, 0u);
  EXPECT_TRUE(h.gps->_LTRIGGERUNG);
  h.gps->BUTTRIGGSTOP();
  h.gps->_LPORTOFFEN = false;
}

TEST(GpsTriggering, CheckBoxesAreCoupled) {
  struct Row {
    const char* click;
    bool state;
    std::vector<const char*> followers;
  };
  const Row rows[] = {
      {"CHECKGESCHW", true, {"CHECKRICHT"}},
      {"CHECKRICHT", true, {"CHECKGESCHW"}},
      {"CHECKBREITE", false, {"CHECKLAENGE"}},
      {"CHECKOSTZ", true, {"CHECKNORDZ", "CHECKHOEHEZ"}},
      {"CHECKNORDZ", true, {"CHECKOSTZ", "CHECKHOEHEZ"}},
      {"CHECKHOEHEZ", true, {"CHECKOSTZ", "CHECKNORDZ"}},
  };
  for (const Row& r : rows) {
    GpsHarness h;
    h.selectValues({"CHECKLAENGE", "CHECKBREITE", "CHECKZEIT"});
    h.gps->form.setChecked(r.click, r.state);
    h.gps->BUTTONCLICK(r.click);
    for (const char* f : r.followers) EXPECT_EQ(h.gps->form.checked(f), r.state) << r.click << " " << f;
  }
  GpsHarness h;
  // The last of longitude, speed, time and satellites cannot be unchecked.
  h.selectValues({"CHECKLAENGE", "CHECKBREITE", "CHECKPUNKTNUM"});
  h.gps->form.setChecked("CHECKLAENGE", false);
  h.gps->BUTTONCLICK("CHECKLAENGE");
  EXPECT_TRUE(h.gps->form.checked("CHECKLAENGE"));
  EXPECT_TRUE(h.gps->form.checked("CHECKBREITE"));
  h.gps->form.setChecked("CHECKPUNKTNUM", false);
  h.gps->BUTTONCLICK("CHECKPUNKTNUM");
  EXPECT_FALSE(h.gps->form.checked("CHECKPUNKTNUM"));
  EXPECT_TRUE(h.gps->form.checked("CHECKLAENGE"));
  // Real time clicked while triggering is stopped changes only the box.
  h.gps->form.setChecked("CHECKECHTZEIT", true);
  h.gps->BUTTONCLICK("CHECKECHTZEIT");
  EXPECT_FALSE(h.gps->_LECHTZEIT);
  EXPECT_FALSE(h.gps->_LTRIGGERUNG);
}

TEST(GpsTriggering, SentencesFromAReceiverAreMeasured) {
  kvtest::Pty pty;
  GpsHarness h;
  h.shell.plot = &h.plot;
  ASSERT_TRUE(h.openOn(pty));
  EXPECT_EQ(h.gps->form.text("TEXTCOMSTAT"), "T4: COM1 (" + pty.slavePath() + ")");
  EXPECT_EQ(h.gps->form.text("TEXTGPSSTAT"), "T12");
  EXPECT_EQ(h.shell.beeps, (std::vector<int>{0}));
  EXPECT_FALSE(h.gps->form.enabled("CHECKSIMULATE"));

  // Idle: nothing is measured.
  pty.send(kRmc);
  h.deliver();
  EXPECT_EQ(h.plot.points.size(), 0u);

  // A manual request is served by the next sentence, which may come in pieces.
  h.gps->BUTMESSEN();
  pty.send(kRmc.substr(0, 3));
  h.deliver();
  pty.send(kRmc.substr(3));
  h.deliver();
  EXPECT_EQ(h.plot.points.size(), 1u);
  EXPECT_FALSE(h.gps->_LMESSEN);

  // A start abandoned by a "$" and other talkers' other sentences measure nothing.
  h.gps->BUTMESSEN();
  pty.send("$GPRMC,1,A$GPGGA,2\r\n$GPRMB,1\r\n");
  h.deliver();
  EXPECT_EQ(h.plot.points.size(), 1u);
  pty.send("$GNRMC,123520.50,A,4807.0381,N,01131.0002,E,022.4,084.4,230394,003.1,W*6A\r\n");
  h.deliver();
  EXPECT_EQ(h.plot.points.size(), 2u);

  // Interval: the first completed sentence after each tick.
  h.gps->BUTTRIGGSTART();
  const std::size_t afterStart = h.plot.points.size();
  pty.send(kRmc);
  h.deliver();
  EXPECT_EQ(h.plot.points.size(), afterStart);
  h.gps->DISPATCH(kv::gps::WM_TIMER, kv::gps::kTimerInterval);
  pty.send(kRmc + kRmc);
  h.deliver();
  EXPECT_EQ(h.plot.points.size(), afterStart + 1);

  // Real time: every completed sentence.
  h.gps->form.setChecked("CHECKECHTZEIT", true);
  h.gps->BUTTONCLICK("CHECKECHTZEIT");
  EXPECT_EQ(h.gps->form.text("TEXTGPSSTAT"), "T39");
  for (int i = 0; i < 3; ++i) {
    pty.send(kRmc);
    h.deliver();
  }
  EXPECT_EQ(h.plot.points.size(), afterStart + 4);

  // Closing the port stops triggering.
  h.gps->BUTSCHLIESSEN();
  EXPECT_FALSE(h.gps->_LTRIGGERUNG);
  EXPECT_EQ(h.gps->form.text("TEXTGPSSTAT"), "T11");
  EXPECT_EQ(h.gps->form.text("TEXTCOMSTAT"), "T2");
  EXPECT_TRUE(h.gps->form.enabled("CHECKSIMULATE"));
  h.gps->BUTSCHLIESSEN();
  EXPECT_EQ(h.shell.errorTexts().back(), "T7");
}
