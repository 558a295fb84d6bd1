// The file run: opening, the record loop (read, factors and constants, library, write), the
// summary, the geometry targets and the end.

#include <cerrno>

#include "kartovia/filerun/file_run.h"
#include "kartovia/filerun/file_run_texts.h"
#include "kartovia/filerun/run_settings.h"
#include "kartovia/shell/program.h"
#include "kartovia/shell/program_flags.h"
#include "kartovia/util/services.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/vector_state.h"
#include "platform/system/termination.h"
#include "platform/ui/eventPump.h"
#include "platform/ui/userDialogs.h"

namespace kv::filerun {

namespace {

constexpr int kDisplayInterval = 500;  // ms of timer 1
// Events every 5 ms: 200 rounds a second keep the windows responsive and an abort prompt, and a
// round of the Qt pump (some tens of microseconds) costs the run little.
constexpr auto kPumpInterval = std::chrono::milliseconds(5);
constexpr int kRecordsPerClockRead = 16;
constexpr std::string_view kKmlSelection = "00000000000000000000X00080001000600100000F";

// The factors and constants of one side, converted from their texts once per run.
struct Factors {
  Factors(bool multiply, const std::string& fx, const std::string& fy, bool add, const std::string& cx,
          const std::string& cy)
      : multiply(multiply), add(add) {
    if (multiply) {
      this->fx = platform::Val(fx);
      this->fy = platform::Val(fy);
    }
    if (add) {
      this->cx = platform::Val(cx);
      this->cy = platform::Val(cy);
    }
  }
  // The factors (the easting's through the side's zone-aware multiplication), then the constants.
  template <class Easting>
  void apply(RecordValues& v, Easting easting) const {
    if (multiply) {
      v.x = easting(v.x, fx);
      v.y *= fy;
    }
    if (add) {
      v.x += cx;
      v.y += cy;
    }
  }
  bool multiply;
  bool add;
  double fx = 0.0, fy = 0.0, cx = 0.0, cy = 0.0;
};

// How a record loop ended.
enum class LoopEnd { SourceEnd, Abort, ReadFailure, WriteFailure };

}  // namespace

bool FileRunEngine::pumpIfDue() {
  // The clock is read every few records only: a record takes about a microsecond.
  if (++pumpCountdown_ < kRecordsPerClockRead) return false;
  pumpCountdown_ = 0;
  const auto now = std::chrono::steady_clock::now();
  if (now - lastPump_ < kPumpInterval) return false;
  lastPump_ = now;
  // The error window follows the records at the pace of the display, not record by record.
  if (!pendingRecordError_.empty() && now - lastErrorShown_ >= std::chrono::milliseconds(kDisplayInterval)) {
    flushRecordError();
    lastErrorShown_ = now;
  }
  platform::ui::processPendingEvents();
  // A request from outside to end the program ends the run as the abort button does.
  if (platform::terminationRequested()) w_._NLAUFSTATUS = 2;
  protocol_.flushIfDue();
  return true;
}

bool FileRunEngine::walkGoesOn() {
  pumpCountdown_ = kRecordsPerClockRead;
  pumpIfDue();
  return w_._NLAUFSTATUS != 2;
}

void FileRunEngine::flushRecordError() {
  if (pendingRecordError_.empty()) return;
  host_.FEHLERMELDUNG(pendingRecordError_, kBeepSilent);
  pendingRecordError_.clear();
}

int FileRunEngine::readRecord(RecordValues& values, std::string& message, int lineCounter, int recordCounter) {
  if (w_._LSHAPEQUELL || w_._LGENERQUELL) return geometry_.LESEKOORDTEMP(values.x, values.y, values.h);
  const bool numeric = w_._NKOORDTYPQ == 0;
  if (w_._LCSVQUELL)
    return numeric ? LESEKOORDCSVNUM(values.x, values.y, values.h, message, lineCounter)
                   : LESEKOORDCSVALPHA(values.text, values.h, message, lineCounter);
  if (w_._LDBASEQUELL)
    return numeric ? LESEKOORDDBASENUM(values.x, values.y, values.h, message, lineCounter)
                   : LESEKOORDDBASEALPHA(values.text, values.h, message, lineCounter);
  if (!w_._LTEXTQUELL) return kSourceEnd;  // opening refuses these sources
  if (w_._LZEILENUNAB) {
    if (numeric)
      return w_._LSEPARATORQUELL ? LESEKOORDTEXTNUMBLOCKSEP(values.x, values.y, values.h, message, recordCounter)
                                 : LESEKOORDTEXTNUMBLOCKVAL(values.x, values.y, values.h, message, recordCounter);
    return w_._LSEPARATORQUELL ? LESEKOORDTEXTALPHABLOCKSEP(values.text, values.h, message, recordCounter)
                               : LESEKOORDTEXTALPHABLOCKVAL(values.text, values.h, message, recordCounter);
  }
  if (numeric)
    return w_._LSEPARATORQUELL ? LESEKOORDTEXTNUMZEILESEP(values.x, values.y, values.h, message, lineCounter)
                               : LESEKOORDTEXTNUMZEILEVAL(values.x, values.y, values.h, message, lineCounter);
  return w_._LSEPARATORQUELL ? LESEKOORDTEXTALPHAZEILESEP(values.text, values.h, message, lineCounter)
                             : LESEKOORDTEXTALPHAZEILEVAL(values.text, values.h, message, lineCounter);
}

void FileRunEngine::writeRecord(const RecordValues& source, const RecordValues& target, int recordCounter) {
  if (w_._LTEXTZIEL) {
    SCHREIBEKOORDTEXT(source.x, source.y, source.text, source.h, target.x, target.y, target.text, target.h);
  } else if (w_._LCSVZIEL) {
    SCHREIBEKOORDCSV(source.x, source.y, source.text, source.h, target.x, target.y, target.text, target.h);
  } else if (w_._LDBASEZIEL) {
    SCHREIBEKOORDDBASE(source.x, source.y, source.text, source.h, target.x, target.y, target.text, target.h);
  } else if (w_._LSHAPEZIEL || w_._LGENERZIEL || (w_._LKMLZIEL && w_._LGEOMETRIELAUF)) {
    geometry_.SCHREIBEKOORDTEMP(target.x, target.y, target.h, recordCounter);
  } else if (w_._LKMLZIEL) {
    geometry_.SCHREIBEKOORDKML(target_, target.x, target.y, target.h, recordCounter);
  }
}

void FileRunEngine::BERECHNENDATEI() {
  // The run keeps the settings it started with; what is handed over meanwhile is for the next.
  const RunSettingsCopy settings(w_);
  auto& flags = shell::programFlags();
  mainwin::DTAKOORDTRANS& w = w_;
  // A walk over many records inside a table lets events through and stops at an abort.
  struct WalkHook {
    explicit WalkHook(FileRunEngine& engine) { platform::dbase::setWalkHook([&engine] { return engine.walkGoesOn(); }); }
    ~WalkHook() { platform::dbase::setWalkHook({}); }
  } walkHook(*this);

  // ---- Opening ----
  w._LGEOMETRIELAUF = w._LSHAPEQUELL || w._LSHAPEZIEL || w._LGENERQUELL || w._LGENERZIEL;
  const bool geometryRun = w._LGEOMETRIELAUF;
  bool ok = true;
  std::string failure;
  if ((w._NKOORDTYPQ != 0 && (w._LSHAPEQUELL || w._LGENERQUELL)) ||
      (w._NKOORDTYPZ != 0 && (w._LSHAPEZIEL || w._LGENERZIEL))) {
    ok = false;
    failure = text(kTextAlphanumericGeometry);
    host_.FEHLERMELDUNG(failure);
  }
  w._LPROTOKOLLOFFEN = OEFFNENDATEIP();
  if (ok) ok = OEFFNENDATEIQ(failure);
  if (ok) ok = OEFFNENDATEIZ(failure);
  if (ok && geometryRun) {
    // The intermediate point file is created (emptied): it must be neither the source nor the
    // target.
    const std::string temporary = geometry_.temporaryFileName();
    if (sameFile(temporary, w._CDATEINAMEQ) || sameFile(temporary, w._CDATEINAMEZ)) {
      ok = failOpening(failure, temporary + ": " + text(kTextWorkingFile));
    } else if (!geometry_.OEFFNENDATEIT()) {
      ok = failOpening(failure, temporary + ": " + text(kTextCannotOpen));
    }
  }
  if (!ok) {
    if (w._LPROTOKOLLOFFEN) {
      if (protocol_.size() > 0) protocol_.write("\r\n");
      if (!sourceNote_.empty()) protocol_.write(sourceNote_ + "\r\n");
      protocol_.write(failure);
      protocol_.write("\r\n");
      SCHLIESSENDATEIP();
    }
    SCHLIESSENDATEIQ();
    SCHLIESSENDATEIZ();
    if (geometryRun) geometry_.SCHLIESSENDATEIT();
    w._LGEOMETRIELAUF = false;
    return;
  }

  // ---- Setting up ----
  host_.setWaitCursor(true);
  flags.fileRunBusy = true;
  w._LTIMERTICK = true;
  host_.startDisplayTimer(kDisplayInterval);
  host_.CONTROLZUGRIFF(false);
  const std::string status = w.ODCTEXT6.text();
  if (w._LPROTOKOLLOFFEN) {
    if (protocol_.size() > 0) protocol_.write("\r\n");
    protocol_.write(w._CDATEINAMEQ + " --> " + w._CDATEINAMEZ + "\r\n");
    // A reader of the protocol sees the run begin, however short it is.
    protocol_.flush();
  }
  // Whether the target is complete at the end: it is renamed into place, else dropped.
  bool keepTarget = false;
  if (w._LKMLZIEL && (w.ODCCOMKOORDZ.value() != 6 || w.ODCCOMBEZZ.value() != 10)) {
    // Nobody answers during a batch: the default button, Yes, as Enter would take it.
    const int reply = flags.batchActive
                          ? platform::ui::IDYES
                          : platform::ui::userDialogs().messageBox(
                                {host_.dialogOwner(), std::string(shell::kProgramName), text(kTextKmlQuestion),
                                 platform::ui::MB_YESNOCANCEL | platform::ui::MB_ICONQUESTION});
    if (reply == platform::ui::IDYES) {
      w.GRUNDEINSTELLUNG(kKmlSelection, 2, true);
    } else if (reply != platform::ui::IDNO) {
      // Cancel stops the run before its first record; the old target stays.
      ok = false;
      host_.FEHLERMELDUNG(text(kTextAbort));
      if (w._LPROTOKOLLOFFEN) protocol_.write(text(kTextAbort) + "\r\n");
    }
  }
  if (ok && geometryRun) {
    if (w._LSHAPEQUELL)
      ok = geometry_.TRANSSHAPE2TEMP();
    else if (w._LGENERQUELL)
      ok = geometry_.TRANSGENER2TEMP();
  }

  std::int32_t errors = 0;
  if (ok && !sourceNote_.empty()) {
    SCHREIBEFEHLER(sourceNote_);
    ++errors;
  }
  if (ok) {
    // ---- Before the loop ----
    const bool lineCounting = (w._LTEXTQUELL && !w._LZEILENUNAB) || w._LCSVQUELL || w._LDBASEQUELL;
    const std::string word = text(lineCounting ? kTextLine : kTextRecord);
    const bool numericQ = w._NKOORDTYPQ == 0;
    const bool numericZ = w._NKOORDTYPZ == 0;
    const Factors factorsQ(numericQ && w._LMULTIQUELL, w._CXMULTIQ, w._CYMULTIQ, numericQ && w._LKONSTQUELL,
                           w._CXKONSTQ, w._CYKONSTQ);
    const Factors factorsZ(numericZ && w._LMULTIZIEL, w._CXMULTIZ, w._CYMULTIZ, numericZ && w._LKONSTZIEL,
                           w._CXKONSTZ, w._CYKONSTZ);
    const bool kmlDirect = w._LKMLZIEL && !geometryRun;
    const bool threeD = flags.threeDMode;
    mainwin::MainWindowLibrary& library = w.library();

    std::int32_t records = 0;
    std::int32_t lines = 0;
    bool headerPending = true;
    RecordValues source;
    RecordValues target;
    std::string message;
    std::optional<std::string> alphanumericIn;
    lastPump_ = {};
    lastErrorShown_ = {};
    pumpCountdown_ = kRecordsPerClockRead;
    // The systems of both sides. The lists change only while events run (or in a batch run's
    // events), so they are read again after each round of events.
    struct Systems {
      int sysQ, refQ, zoneQ, noZoneQ, sysZ, refZ, zoneZ, noZoneZ;
    } systems{};
    const auto readSystems = [&] {
      systems = {w.ODCCOMKOORDQ.value(), w.ODCCOMBEZQ.value(), w.ODCCOMSTRQ.value(), w.ODCOHNESTRQ.checked() ? 1 : 0,
                 w.ODCCOMKOORDZ.value(), w.ODCCOMBEZZ.value(), w.ODCCOMSTRZ.value(), w.ODCOHNESTRZ.checked() ? 1 : 0};
    };
    readSystems();
    const auto counted = [&] { return lineCounting ? lines : records; };

    // ---- The record loop ----
    // The run may come from code that left the vector registers' upper halves in use.
    platform::clearUpperVectorHalves();
    LoopEnd end = LoopEnd::SourceEnd;
    while (true) {
      if (targetFailed()) {
        // Nothing more can reach the target: the run ends, and the target goes.
        SCHREIBEFEHLER(countedLine(word, counted(), systemErrorText(targetError())));
        ++errors;
        end = LoopEnd::WriteFailure;
        break;
      }
      ++records;
      ++lines;
      if (pumpIfDue()) readSystems();
      if (w._NLAUFSTATUS == 2) {
        SCHREIBEFEHLER(countedLine(word, records, text(kTextAbort)));
        ++errors;
        --records;
        end = LoopEnd::Abort;
        break;
      }
      const int code = readRecord(source, message, lines, records);
      if (code == kSourceEnd) {
        --records;
        --lines;
        if (readFailed_) {
          SCHREIBEFEHLER(countedLine(word, counted() + 1, systemErrorText(readError_)));
          ++errors;
          end = LoopEnd::ReadFailure;
        }
        break;
      }
      if (kmlDirect && headerPending && code == kRecordRead) {
        geometry_.SCHREIBEKOORDKML(target_, 0.0, 0.0, 0.0, -1);
        headerPending = false;
      }
      switch (code) {
        case kRecordError:
          ++errors;
          --records;
          continue;
        case kRecordSkipped:
        case kLineFiltered:
        case kRecordLimitSkipped:
          --records;
          continue;
        case kLineFilteredCopied:
        case kRecordLimitCopied:
          SCHREIBEFILTERSATZ();
          --records;
          continue;
        case kRecordErrorCopied:
          SCHREIBEFILTERSATZ();
          ++errors;
          --records;
          continue;
        default:
          break;
      }

      factorsQ.apply(source, [&w](double x, double f) { return w.MULTISTRSYSQ(x, f); });
      if (numericQ)
        alphanumericIn.reset();
      else
        alphanumericIn = source.text;
      const auto& [sysQ, refQ, zoneQ, noZoneQ, sysZ, refZ, zoneZ, noZoneZ] = systems;
      double xZ = 0.0, yZ = 0.0, hZ = 0.0;
      target.text.clear();
      const bool transformed =
          threeD ? library.coordtrans3dex(source.x, source.y, alphanumericIn, source.h, sysQ, refQ, zoneQ, noZoneQ,
                                          xZ, yZ, target.text, hZ, sysZ, refZ, zoneZ, noZoneZ)
                 : library.coordtransex(source.x, source.y, alphanumericIn, sysQ, refQ, zoneQ, noZoneQ, xZ, yZ,
                                        target.text, sysZ, refZ, zoneZ, noZoneZ);
      if (!transformed) {
        SCHREIBEFEHLER(countedLine(word, counted(), library.geterrorcode()));
        ++errors;
        --records;
        continue;
      }
      if (numericZ) {
        target.x = xZ;
        target.y = yZ;
      }
      target.h = threeD ? hZ : 0.0;
      factorsZ.apply(target, [&w](double x, double f) { return w.MULTISTRSYSZ(x, f); });

      if (w._LTIMERTICK) {
        w._LTIMERTICK = false;
        w.SCHREIBEQUELL(source.x, source.y, source.text, source.h);
        w.SCHREIBEZIEL(target.x, target.y, target.text, target.h);
        flushRecordError();
        platform::ui::processPendingEvents();
        w.ODCTEXT6.setText(word + ": " + std::to_string(counted()) + "\n" + text(kTextErrors) + ": " +
                           std::to_string(errors));
        platform::ui::processPendingEvents();
        readSystems();
      }
      writeRecord(source, target, records);
    }

    // ---- After the loop ----
    // A KML target is closed in every run that ends with its target (header first when no
    // record came).
    if (kmlDirect && end != LoopEnd::WriteFailure) {
      if (headerPending) geometry_.SCHREIBEKOORDKML(target_, 0.0, 0.0, 0.0, -1);
      geometry_.SCHREIBEKOORDKML(target_, 0.0, 0.0, 0.0, -2);
    }
    const bool geometryTarget = geometryRun && (w._LSHAPEZIEL || w._LGENERZIEL || w._LKMLZIEL);
    // Ended from outside (a logout, a kill): the old target stays as it was.
    const bool endedFromOutside = end == LoopEnd::Abort && platform::terminationRequested();
    if (endedFromOutside) SCHREIBEFEHLER(w._CDATEINAMEZ + ": " + text(kTextTargetKept));
    if (!geometryTarget && end != LoopEnd::WriteFailure && !endedFromOutside) {
      int error = 0;
      if (commitTarget(error)) {
        keepTarget = true;
      } else {
        SCHREIBEFEHLER(countedLine(word, counted(), systemErrorText(error)));
        ++errors;
      }
    }
    pendingRecordError_.clear();
    w.SCHREIBEQUELL(source.x, source.y, source.text, source.h);
    w.SCHREIBEZIEL(target.x, target.y, target.text, target.h);
    std::string summary = std::to_string(records) + " " + text(kTextTransformed);
    if (errors > 0) {
      summary += ", " + std::to_string(errors) + " " + text(kTextErrors);
      // What the opening found stays in sight under the summary.
      host_.FEHLERMELDUNG(sourceNote_.empty() ? summary : summary + "\r\n" + sourceNote_, kBeepSilent);
    } else {
      host_.ERFOLGSMELDUNG(summary, kBeepSilent);
    }
    if (w._LPROTOKOLLOFFEN) protocol_.write(summary + "\r\n");

    // ---- Geometry targets ----
    if (geometryTarget && end == LoopEnd::SourceEnd && w._NLAUFSTATUS != 2) {
      if (w._LSHAPEZIEL)
        ok = geometry_.TRANSTEMP2SHAPE(target_);
      else if (w._LGENERZIEL)
        ok = geometry_.TRANSTEMP2GENER(target_);
      else
        ok = geometry_.TRANSTEMP2KML(target_);
      if (ok) {
        int error = 0;
        keepTarget = commitTarget(error);
        if (!keepTarget) {
          ok = false;
          const std::string report = w._CDATEINAMEZ + ": " + systemErrorText(error);
          host_.FEHLERMELDUNG(report);
          if (w._LPROTOKOLLOFFEN) protocol_.write(report + "\r\n");
        }
      }
    }
    w.ODCTEXT6.setText(status);
  }

  // ---- Ending ----
  w.shell().TON(ok && errors == 0 ? 0 : 16);
  host_.CONTROLZUGRIFF(true);
  host_.stopDisplayTimer();
  flags.fileRunBusy = false;
  host_.setWaitCursor(false);
  if (!keepTarget) discardTarget();
  if (w._LPROTOKOLLOFFEN) SCHLIESSENDATEIP();
  SCHLIESSENDATEIQ();
  SCHLIESSENDATEIZ();
  if (geometryRun) geometry_.SCHLIESSENDATEIT();
  w._LGEOMETRIELAUF = false;
}

}  // namespace kv::filerun
