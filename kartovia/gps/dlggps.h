#pragma once
// DLGGPS, the GPS tool window's state and behaviour in plain C++: receiving NMEA sentences from
// the serial port, measuring (by interval, in real time or by hand), showing, converting through
// the main window, plotting and recording the values, searching and connecting the receiver,
// the record file and the built-in receiver simulation.
//
// The fields keep the names of the window's instance fields; the controls are value holders in
// `form` by their names (gps_form.h). The window (Qt) binds its controls to `form`, forwards
// its events to DISPATCH (timer ticks and the serial port's notifications), check-box clicks to
// BUTTONCLICK, focus changes to EDITFOCUSCHANGE and button presses to the method of the
// button's name, and implements GpsWindowOps. The texts of the window's text table come from
// setTextTable (the window's SPRACHE).
//
// Some state belongs to the window class rather than to one window, as one GPS window at most
// exists: the RMC recogniser, the interval-due flag, the receiver search's two flags, the
// remembered interval and the simulation's random walk. It lives for the whole program run
// (classState(); resetClassState() puts it back as at program start).
//
// Everything runs on the window thread.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kartovia/gps/gps_form.h"
#include "kartovia/gps/gps_services.h"
#include "kartovia/gps/nmea.h"
#include "kartovia/shell/dlg_konfig.h"
#include "kartovia/shell/languages.h"
#include "kartovia/shell/settings_files.h"
#include "platform/files/files.h"
#include "platform/serial/serial.h"

namespace kv::gps {

inline constexpr unsigned WM_TIMER = 0x0113;
inline constexpr unsigned WM_COMMNOTIFY = platform::WM_COMMNOTIFY;
inline constexpr int kTimerInterval = 1;    // the measuring interval
inline constexpr int kTimerSimulation = 2;  // the simulation's ticks
inline constexpr int kTimerSilence = 3;     // while triggering: is the receiver still sending?
// Without a character for this long while triggering runs, the port status says so.
inline constexpr std::uint64_t kSilenceMilliseconds = 10000;

struct DlgGpsClassState {
  RmcRecogniser recogniser;
  bool intervalDue = false;
  bool searchRunning = false;
  bool searchAbort = false;
  std::uint32_t rememberedInterval = 0;
  // The simulation's random walk: phase in radians, longitude and latitude in degrees and minutes
  // run together.
  double walkPhase = 0.0;
  double walkLongitude = 1000.0;
  double walkLatitude = 4000.0;
};

// The source selection of GPS positions for the main window: continent entry 8, region entry 1,
// system 32 (degrees and minutes run together), reference system 10, no zone.
inline constexpr std::string_view kGpsSourceSelection = "00080001003200100000F00000000000000000000X";

// The target file of a record file's hand-over: the record file's name up to the last "." of
// its file name (not of its folders) followed by "out", or the name followed by ".out" when the
// file name has no ".".
std::string handOverTargetName(const std::string& recordFile);

class DLGGPS : public kv::shell::SettingsFileOwner {
 public:
  explicit DLGGPS(GpsServices services);
  // Gives back what BEENDEN would (timers, port, record file) when it has not run.
  ~DLGGPS();
  DLGGPS(const DLGGPS&) = delete;
  DLGGPS& operator=(const DLGGPS&) = delete;

  static DlgGpsClassState& classState();
  static void resetClassState();

  // The window's INIT after its form exists and its texts are set: flags, status numbers and the
  // simulation interval, the choice lists (DATEN) in the combo boxes, the profile of section
  // GpsFenster (PROFILLADEN: place, settings, record file, description, what was open), the
  // computed-value boxes disabled, the serial-port object and the receive buffer; then the port
  // re-opened when it was open at the last close, triggering started when the port opened, and
  // the record file re-opened when triggering runs and the file was open.
  void INIT();
  // The close's clean-up: timers killed, port closed and destroyed, the profile written (the
  // flags still tell what was open), record file closed.
  void BEENDEN();
  void closePortObject();  // BEENDEN's steps 1 and 2
  void closeRecordFileOnExit();  // BEENDEN's step 4
  // The close button and the protocol's close message. During a receiver search the search is
  // aborted and the window closes after the search has restored the window.
  void BUTBEENDEN();

  // The text table (texts 1 to 100) of the current language; the status lines follow at once.
  void setTextTable(kv::shell::NumberedTexts texts);
  const std::string& text(int n) const { return _ATEXTE.text(n); }

  // The language's texts: the text table; while the window is visible the choice lists are
  // rebuilt and the parity list refilled with its selection kept; the status lines follow.
  void SPRACHE(kv::shell::NumberedTexts texts, bool visible);

  // The five choice lists.
  void DATEN();

  // Settings string and settings files.
  // Applies a settings string; a missing, blank or not 30 characters long one applies the
  // defaults. Combo values outside their lists fall back, the interval is at least 1.
  void GRUNDEINSTELLUNG(std::string_view settings = {});
  std::string settingsString() const;
  void BUTSTANDARD();
  void BUTKONFIGURATION();
  // The *.kng file: written completely or not at all; the description is taken when it was.
  void PROKONFSICHERN(const std::string& description) override;
  // Loads a *.kng file: an open port and an open record file are closed first; returns _CGKOM.
  std::string PROKONFLADEN() override;

  // Section GpsFenster of the user INI file.
  void PROFILLADEN();
  void PROFILSICHERN();

  // The hand-over to the main window: the record file as the source of a file run, or every
  // measurement converted through the main window.
  void BUTDATEITRANSF();
  void BUTWERTTRANSF();

  // Window messages: WM_TIMER (wParam = timer id) and WM_COMMNOTIFY (wParam 1 = characters
  // received, EV_ERR = the line hung up or failed: the port is closed and the device named in
  // the error window).
  void DISPATCH(unsigned message, std::uintptr_t wParam);
  // The serial watcher could not start: its box, shown on the window thread.
  void watcherFailed(const std::string& text, const std::string& caption);

  // Measuring.
  void TRIGGER();
  void CALCULATE();

  // Receiver search and port connection. The devices the ports stand for are asked for again
  // when a port is opened or searched; the port list shows them, and the status line the open
  // port's. A port that cannot be opened is named with its device and the reason.
  void BUTFINDEN();
  void BUTOEFFNEN(bool lMeldung = true);
  void BUTSCHLIESSEN();

  // Triggering.
  void BUTTRIGGSTART();
  void BUTTRIGGSTOP();
  void BUTMESSEN();
  // A focus change of an edit: `gained` true when it got the focus.
  void EDITFOCUSCHANGE(std::string_view control, bool gained);
  // A click of a check box (its state in `form` already changed).
  void BUTTONCLICK(std::string_view control);

  // The record file.
  void BUTDATEIWAEHL();
  void BUTDATEIOEFFNEN();
  void BUTDATEISCHLIES();
  void BUTDATEIEDIT();
  // Whether the name is the protocol file "protokol.dat" of the protocol directory: the same
  // file when both exist, else the same path once "." and ".." and links are resolved.
  bool isProtocolFile(const std::string& name) const;

  // The receiver simulation.
  void SIMULATE();
  void SIMULCHECK();

  GpsForm form;

  // Instance fields.
  std::vector<std::string> _ASLEEINGABE;
  std::vector<std::string> _ASLEANZEIGE;
  std::vector<std::string> _ACOMBOS;
  kv::shell::NumberedTexts _ATEXTE;
  std::vector<ComboItem> _APORTS;
  std::vector<ComboItem> _ABAUD;
  std::vector<ComboItem> _ABITS;
  std::vector<ComboItem> _APARITAET;
  std::vector<ComboItem> _ASTOPBITS;
  std::unique_ptr<platform::SERIALMT> _OSERIELL;
  std::uint16_t _NSTATUSPORT = 2;
  std::uint16_t _NSTATUSGPS = 11;
  std::uint16_t _NSTATUSDATEI = 30;
  std::uint16_t _NPUFFERGROESSE = 1024;
  bool _LPORTOFFEN = false;
  bool _LTRIGGERUNG = false;
  bool _LDATEIOFFEN = false;
  bool _LWERTTRANSF = false;
  bool _LECHTZEIT = false;
  bool _LANZEIGEWECHSEL = false;
  bool _LFEHLERTON = false;
  bool _LMESSEN = false;
  bool _LPORTWAROFFEN = false;
  bool _LDATEIWAROFFEN = false;
  bool _LSIMULATION = false;
  std::uint32_t _NPUNKTNUM = 0;
  double _NSIMINTERVALL = 1.25;
  std::string _CDATEINAMEG;
  std::string _CPUFFER;
  std::string _CGKOM;
  platform::FileHandle _NDATEIG = platform::F_ERROR;

 private:
  void showStatusLines();
  void setPortStatus(std::uint16_t port, std::uint16_t gps);
  void refreshPorts();
  void showPortDevices();
  const platform::SerialDevice& deviceOf(const std::string& port) const;
  std::string portLabel(const std::string& port) const;  // "COM3 (/dev/ttyUSB0)"
  std::string openFailure(const std::string& port) const;
  void closePort();
  void receiverGone();
  void receiverSilent();
  std::string caption() const;  // "KARTOVIA -- " and text 9
  bool openForProbe(const std::string& port, long long baud, long long bits, long long parity,
                    long long stop);
  bool receiverAnswers(std::string& probe);
  void acceptPortFirst(const std::string& port);  // acceptance steps 1 to 3
  void acceptPortSecond();  // acceptance steps 4 to 7
  std::vector<std::string> takeLines();
  void feed(char c);
  void simulationSwitch();
  void resetPlot();
  void writeRecord(const std::string& line);
  bool askHandOver();
  void prepareMainWindow();
  kv::shell::SettingsFileTexts settingsFileTexts(int captionText) const;

  GpsServices services_;
  PortDevices portDevices_;
  std::string openPort_;  // the name of the open port
  std::uint64_t lastDataMilliseconds_ = 0;
  std::recursive_mutex bufferLock_;  // the receive-buffer lock
  bool closeAfterSearch_ = false;
  bool ended_ = false;
};

// The record line's number: `width` characters with `decimals` decimals, leading blanks
// replaced by zeros after the sign ("-07726.4523").
std::string zeroPadded(double value, int width, int decimals);

}  // namespace kv::gps
