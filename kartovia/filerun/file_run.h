#pragma once
// The file transformation engine: the file run of the main window (BERECHNENDATEI) and the
// methods around it, on the main window's model (DTAKOORDTRANS): naming the files of a run
// (ACTIVATEDATEIQ, ACTIVATEDATEIZ, DEACTIVATEDATEIEN), opening and closing them, the protocol
// file (SCHREIBEFEHLER, SCHREIBEPROTOKOLL), the line filters, the line-organised text readers and
// the text writer. Every setting and every piece of working state is the model's instance
// variable; the engine itself keeps only the open files with their buffers and the protocol's
// last single-point entries.
//
// Seams:
//  - The main window's model: settings, derived flags (_LTEXTUEBERNAHMEAKTIV, ... as its SETLOGIC
//    leaves them), selection lists, field writers, GRUNDEINSTELLUNG, MULTISTRSYSQ/Z, the
//    library, the texts, the registry and the beep (window.shell()).
//  - FileRunHost: what the window on screen and the shell do for a run (CONTROLZUGRIFF, the wait
//    pointer, timer 1 whose ticks set _LTIMERTICK, the message windows, the directories).
//  - GeometryServices: shapefiles, generate files, KML and the intermediate point file.
//  - platform::ui::processPendingEvents() lets pending events through between records (at most
//    every 5 ms) and platform::ui::userDialogs() asks the KML question.
//
// Files and bytes: a new target is written under a temporary name in its folder and renamed into
// place when the run ends (also after an abort, but not after a run ended from outside by
// SIGTERM, SIGINT or SIGHUP); an extended one is cut back to its old length when the run fails or
// is ended from outside. A run that fails (opening, a failing read or write) or is stopped before
// its first record leaves the old target as it was. Lengths count bytes; line ends written are
// CR LF; texts go to the protocol in UTF-8.
//
// A dBase target is written the same way: a new table is staged as any new target is (with its
// code page file as a companion), an extended table gets its old header and length back when the
// run fails. When the target's folder cannot be written but the target can, a new target is
// staged in the user directory and copied over the old file in the end.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kartovia/filerun/geometry_services.h"
#include "kartovia/util/values.h"
#include "platform/dbase/dbase.h"
#include "kartovia/filerun/run_files.h"
#include "kartovia/filerun/staged_table.h"
#include "kartovia/mainwin/dtaKoordTrans.h"
#include "kartovia/shell/child_windows.h"

namespace platform::ui {
class Window;
}

namespace kv::filerun {

// The file-settings window's receiver (registry key "DATEIKONF"), shared with the main window.
using UebernehmDateienReceiver = mainwin::UebernehmDateienReceiver;

// What a run needs beyond the model.
class FileRunHost {
 public:
  virtual ~FileRunHost() = default;
  // DTAKOORDTRANS:CONTROLZUGRIFF: the main window's controls, its tool windows and the shell's
  // menu off (false) or on again.
  virtual void CONTROLZUGRIFF(bool enable) = 0;
  // The mouse pointer over the main window: the wait pointer or the arrow.
  virtual void setWaitCursor(bool wait) = 0;
  // Timer 1 of the main window: each tick sets the model's _LTIMERTICK.
  virtual void startDisplayTimer(int milliseconds) = 0;
  virtual void stopDisplayTimer() = 0;
  // Owner of the question box (null: the whole program).
  virtual const platform::ui::Window* dialogOwner() const = 0;
  // The error and the success window (sound default 16 and 0; 1234 = none).
  virtual void FEHLERMELDUNG(std::string_view text, std::optional<int> sound = std::nullopt) = 0;
  virtual void ERFOLGSMELDUNG(std::string_view text, std::optional<int> sound = std::nullopt) = 0;
  // The protocol directory (Config key DateiPfadP, ending with "/"), which holds protokol.dat.
  virtual std::string protocolDirectory() const = 0;
  // The source and target directories (DateiPfadQ, DateiPfadZ) follow the files named.
  virtual void setSourceDirectory(const std::string& folder) = 0;
  virtual void setTargetDirectory(const std::string& folder) = 0;
};

// Reader result codes.
inline constexpr int kRecordRead = 0;
inline constexpr int kRecordError = 1;
inline constexpr int kSourceEnd = 2;
inline constexpr int kRecordSkipped = 3;
inline constexpr int kLineFilteredCopied = 4;
inline constexpr int kLineFiltered = 5;
inline constexpr int kRecordErrorCopied = 6;
inline constexpr int kRecordLimitCopied = 7;
inline constexpr int kRecordLimitSkipped = 8;

// The values of one record: x, y and the height, or the alphanumeric coordinate and the height.
struct RecordValues {
  double x = 0.0;
  double y = 0.0;
  double h = 0.0;
  std::string text;
};

class FileRunEngine {
 public:
  // The window, the host and the geometry services must outlive the engine.
  FileRunEngine(mainwin::DTAKOORDTRANS& window, FileRunHost& host, GeometryServices& geometry);
  virtual ~FileRunEngine();
  FileRunEngine(const FileRunEngine&) = delete;
  FileRunEngine& operator=(const FileRunEngine&) = delete;

  // ---- The run ------------------------------------------------------------------------------
  // The whole file run. The caller has set _NLAUFSTATUS to 1 and sets it back to 0 afterwards;
  // a 2 meanwhile (the compute button pressed again) ends the run at the next record.
  void BERECHNENDATEI();

  // ---- Naming the files ---------------------------------------------------------------------
  void ACTIVATEDATEIQ(std::string_view file);
  void ACTIVATEDATEIZ(std::string_view file);
  void DEACTIVATEDATEIEN();

  // ---- Opening and closing ------------------------------------------------------------------
  // The protocol (shows nothing); the result is also _LPROTOKOLLOFFEN.
  bool OEFFNENDATEIP();
  // The source and the target: true, or false after showing the message, which `message` then
  // holds as well.
  bool OEFFNENDATEIQ(std::string& message);
  bool OEFFNENDATEIZ(std::string& message);
  void SCHLIESSENDATEIP();
  void SCHLIESSENDATEIQ();
  // Closes the target; what was not committed is dropped (a new file removed, an extended one
  // cut back).
  void SCHLIESSENDATEIZ();
  // The target complete: written out, synced and renamed into place. False with the system
  // error, the target dropped.
  bool commitTarget(int& error);
  // The open target (for the geometry services and the record writers).
  TargetFile& target() { return target_; }
  // The protocol file (for the geometry services' lines; written while _LPROTOKOLLOFFEN).
  LogFile& protocol() { return protocol_; }

  // ---- Protocol and error lines -------------------------------------------------------------
  void SCHREIBEFEHLER(std::string_view line);
  void SCHREIBEPROTOKOLL(double x, double y, std::string_view sourceText, double h, double xZ, double yZ,
                         std::string_view targetText, double hZ);
  // A note from outside the runs (the batch control file) as an entry of its own: after an empty
  // line when the protocol holds anything, followed by CR LF. Nothing when it cannot be opened.
  void writeProtocolNote(std::string_view note);

  // ---- Line filters -------------------------------------------------------------------------
  int FILTERZEILE(std::string_view line, int lineNumber);
  void SCHREIBEFILTERSATZ();

  // ---- Line-organised text readers ----------------------------------------------------------
  int LESEKOORDTEXTNUMZEILESEP(double& x, double& y, double& h, std::string& message, int lineNumber);
  int LESEKOORDTEXTNUMZEILEVAL(double& x, double& y, double& h, std::string& message, int lineNumber);
  int LESEKOORDTEXTALPHAZEILESEP(std::string& coordinate, double& h, std::string& message, int lineNumber);
  int LESEKOORDTEXTALPHAZEILEVAL(std::string& coordinate, double& h, std::string& message, int lineNumber);

  // ---- Text readers, stream ----------------------------------------------------------------
  // The record number is the run's record counter; errorText receives the error line.
  int LESEKOORDTEXTNUMBLOCKSEP(double& x, double& y, double& h, std::string& errorText, int recordNumber);
  int LESEKOORDTEXTNUMBLOCKVAL(double& x, double& y, double& h, std::string& errorText, int recordNumber);
  int LESEKOORDTEXTALPHABLOCKSEP(std::string& coordinate, double& h, std::string& errorText, int recordNumber);
  int LESEKOORDTEXTALPHABLOCKVAL(std::string& coordinate, double& h, std::string& errorText, int recordNumber);

  // ---- CSV records --------------------------------------------------------------------------
  int LESEKOORDCSVNUM(double& x, double& y, double& h, std::string& message, int lineNumber);
  int LESEKOORDCSVALPHA(std::string& coordinate, double& h, std::string& message, int lineNumber);
  void SCHREIBEKOORDCSV(double xQ, double yQ, std::string_view textQ, double hQ, double xZ, double yZ,
                        std::string_view textZ, double hZ);

  // ---- dBase records ------------------------------------------------------------------------
  // A coordinate or height field that holds no number (a character field that is not wholly a
  // number, a blank numeric field) is an error of the line (result 1, message filled).
  int LESEKOORDDBASENUM(double& x, double& y, double& h, std::string& message, int lineNumber);
  int LESEKOORDDBASEALPHA(std::string& coordinate, double& h, std::string& message, int lineNumber);
  void SCHREIBEKOORDDBASE(double xQ, double yQ, std::string_view textQ, double hQ, double xZ, double yZ,
                          std::string_view textZ, double hZ);

  // ---- Text writer --------------------------------------------------------------------------
  void SCHREIBEKOORDTEXT(double xQ, double yQ, std::string_view textQ, double hQ, double xZ, double yZ,
                         std::string_view textZ, double hZ);

  // The name of the protocol file.
  std::string protocolFileName() const;

 protected:
  // One record of the source, by the reader of its kind (tests script this).
  virtual int readRecord(RecordValues& values, std::string& message, int lineCounter, int recordCounter);
  // One transformed record into the target, by the writer of its kind.
  virtual void writeRecord(const RecordValues& source, const RecordValues& target, int recordCounter);

  mainwin::DTAKOORDTRANS& window() { return w_; }

 private:
  // The value limits of the run, converted once when the source is opened.
  struct Limits {
    std::optional<double> xMin, xMax, yMin, yMax;
  };
  enum class LineKind { Numeric, AlphaSeparator, AlphaPosition };

  // The frame of the line readers up to the empty-line test: -1 to go on with `line`, else the
  // reader's result.
  int beginLine(LineKind kind, std::string_view& line, std::string& message, int lineNumber);
  // The error report of a line: the message into `message`, the error lines, the error window.
  void reportLine(int text, int lineNumber, std::string& message);
  // Text 23 for the line: its result (6 copies the line, 1 does not).
  int noCoordinates(std::string_view line, std::string& message, int lineNumber, bool numeric);
  // A value outside the limits: result 7 (the line copied) or 3. First is the first value of the
  // line (tested against the northing's bounds when the source is swapped).
  bool withinLimits(double value, bool first) const;
  int outsideLimits(std::string_view line);
  // The rest of the line behind the leading fields (separator readers) or characters (position
  // readers) that _NLESEPOSITION passes over; under text takeover they start _CTEXTVOR.
  std::string_view leadingFields(std::string_view line, char separator, bool take);
  std::string_view leadingCharacters(std::string_view line, bool take);
  // The rest with its commas turned into points (decimal commas).
  std::string_view withDecimalPoints(std::string_view rest);
  // Appends to _CTEXTVOR the rest up to position `stop` (left of a value), less one quote.
  void appendBeforeValue(std::string_view rest, std::ptrdiff_t stop);
  // The point name and description of the line.
  void readNames(std::string_view line, bool separatorReader, bool alphanumeric);

  char sourceSeparator() const;
  std::string text(int n) const;
  // The counting word with a number and a text: "Line 12: ..."
  std::string countedLine(const std::string& word, std::int32_t number, std::string_view what) const;

  // Stream reading: -1 to go on with `bytes`, else the reader's result (2 at the end of the file
  // or when the read failed).
  int streamRead(std::int64_t offset, std::size_t count, std::string_view& bytes);
  template <class Cut>
  int withValueWindow(std::int64_t offset, std::size_t& count, Cut cut);
  int reportRecord(int recordNumber, std::string& message);
  // The offset, or the offset behind the number it points into (digits, points, signs, and
  // commas with decimal commas on both sides of it).
  std::int64_t pastNumber(std::int64_t offset, bool commas);
  static constexpr int kNeedMore = -2;

  // CSV: the line pieces around the coordinate fields; text 23 for the line.
  void csvPieces(std::string_view line, std::uint16_t first, std::uint16_t last, bool alphanumeric);
  int csvNoCoordinates(std::string_view line, std::string& message, int lineNumber);

  // dBase: opening the source and the target, the value of a coordinate field, the copied fields.
  bool openDbaseSource(std::string& message);
  bool openDbaseTarget(std::string& message);
  std::optional<double> dbaseNumber(std::size_t position, bool commas) const;
  void copyDbaseFields(std::size_t from, std::size_t to, std::vector<Value>& into) const;
  // A text of the program (or a source's text that is not UTF-8, read as Windows-1252) in the
  // code page of the target table.
  std::string tableText(std::string_view text);
  // A new table's end, and its code page file as a companion of the target (or an old one
  // retired). False with the system error.
  bool finishDbaseTable(int& error);
  void readDbaseNames();
  // Where a dBase reader ends: skips to the next record and gives the code.
  int nextDbaseRecord(int code);
  // The target as a whole, whatever its kind.
  bool targetFailed() const;
  int targetError() const;
  void discardTarget();

  // The value limits of the run from their texts.
  void readLimits();

  // Opening helpers.
  bool failOpening(std::string& message, std::string text);
  bool checkTargetIdentity(const std::string& name, std::string& message);
  void setFileMode(bool on);
  void activate(std::string& own, const std::string& other, std::string_view file, bool source);

  // The pieces of a run.
  // Lets pending events through when they are due; true when it did.
  bool pumpIfDue();
  // Whether a walk over many records inside the dBase module goes on (events let through).
  bool walkGoesOn();
  void flushRecordError();

  mainwin::DTAKOORDTRANS& w_;
  FileRunHost& host_;
  GeometryServices& geometry_;

  LineReader source_;
  StreamWindow stream_;
  TargetFile target_;
  // The dBase source (work area QUELL) and target.
  platform::dbase::Table* dbSource_ = nullptr;
  // An extended table is appended to in place; a new one is staged in target_.
  platform::dbase::Appender dbTarget_;
  StagedTable dbTable_;
  unsigned dbTableCodePage_ = 0;  // a new table's code page as it was begun
  unsigned dbTextCodePage_ = 0;   // the code page the texts written go into
  bool dbNonAscii_ = false;       // a text of other than ASCII characters went into a new table
  std::vector<std::size_t> dbOffsets_;
  std::size_t dbRecordLength_ = 0;
  std::vector<std::size_t> dbTargetWidths_;
  std::vector<char> dbTargetTypes_;
  std::string dbRecord_;
  // The formatted values of a CSV target line.
  std::string csvValues_;
  LogFile protocol_;
  bool readFailed_ = false;
  int readError_ = 0;
  // A line of the source converted for the decimal comma; the line the text writer builds.
  std::string work_;
  std::string lineBuffer_;
  Limits limits_;
  // What the opening of the source found to say about it (a table shorter than its header
  // says): an error line of the run.
  std::string sourceNote_;
  // The last record error, shown in the error window at the next display refresh.
  std::string pendingRecordError_;
  std::chrono::steady_clock::time_point lastPump_{};
  std::chrono::steady_clock::time_point lastErrorShown_{};
  int pumpCountdown_ = 0;
  // SCHREIBEPROTOKOLL's last entries, for the program's life.
  std::string lastSystemsEntry_;
  std::string lastValuesLine_;
};

}  // namespace kv::filerun
