// The shape-to-shape run as the main window starts it: the files opened, the window prepared,
// the copy (shape_copy.h) over the window's systems, factors and fields, the target committed
// only when the copy is whole, and the summary.

#include <optional>

#include "kartovia/filerun/geometry/geometry_files.h"
#include "kartovia/filerun/geometry/geometry_texts.h"
#include "kartovia/filerun/geometry/shape_copy.h"
#include "kartovia/filerun/run_settings.h"
#include "kartovia/shell/program_flags.h"
#include "kartovia/util/services.h"
#include "platform/runtime/numbers.h"

namespace kv::filerun::geometry {

namespace {

constexpr int kShapeDisplayInterval = 300;

}  // namespace

void GeometryFiles::BERECHNENSHAPE() {
  // The run keeps the settings it started with; what is handed over meanwhile is for the next.
  const RunSettingsCopy settings(w_);
  FileRunEngine& engine = *engine_;
  auto& flags = shell::programFlags();
  mainwin::DTAKOORDTRANS& w = w_;

  // ---- Start ----
  std::string opening;
  bool ok = true;
  if (w._NKOORDTYPQ != 0 || w._NKOORDTYPZ != 0) {
    ok = false;
    opening = text(kTextAlphanumeric);
    host_.FEHLERMELDUNG(opening);
  }
  w._LPROTOKOLLOFFEN = engine.OEFFNENDATEIP();
  if (ok) ok = engine.OEFFNENDATEIQ(opening);
  if (ok) ok = engine.OEFFNENDATEIZ(opening);
  LogFile& protocol = engine.protocol();
  if (!ok) {
    if (w._LPROTOKOLLOFFEN) {
      if (protocol.size() > 0) protocol.write("\r\n");
      protocol.write(opening + "\r\n");
      engine.SCHLIESSENDATEIP();
    }
    engine.SCHLIESSENDATEIQ();
    engine.SCHLIESSENDATEIZ();
    return;
  }

  // ---- Preparation ----
  host_.setWaitCursor(true);
  w._LTIMERTICK = true;
  host_.startDisplayTimer(kShapeDisplayInterval);
  flags.fileRunBusy = true;
  host_.CONTROLZUGRIFF(false);
  const std::string status = w.ODCTEXT6.text();
  if (w._LPROTOKOLLOFFEN) {
    if (protocol.size() > 0) protocol.write("\r\n");
    protocol.write(w._CDATEINAMEQ + " --> " + w._CDATEINAMEZ + "\r\n");
  }

  // The window's side of the copy: its systems, factors and fields, the library, the event pump.
  class WindowSide : public ShapeCopyHost {
   public:
    explicit WindowSide(GeometryFiles& files) : files_(files), w_(files.w_), library_(w_.library()) {}
    std::string text(int number) const override { return files_.text(number); }
    bool stopRequested() override {
      files_.pump();
      return w_._NLAUFSTATUS == 2;
    }
    bool transform(bool withZ, ShapePoint& source, ShapePoint& target, std::string& error) override {
      if (multiplyQ_) {
        source.x = w_.MULTISTRSYSQ(source.x, fxQ_);
        source.y *= fyQ_;
      }
      source.x += cxQ_;
      source.y += cyQ_;
      std::string noText;
      const bool done =
          withZ ? library_.coordtrans3dex(source.x, source.y, std::nullopt, source.z, sysQ_, refQ_, zoneQ_, noZoneQ_,
                                          target.x, target.y, noText, target.z, sysZ_, refZ_, zoneZ_, noZoneZ_)
                : library_.coordtransex(source.x, source.y, std::nullopt, sysQ_, refQ_, zoneQ_, noZoneQ_, target.x,
                                        target.y, noText, sysZ_, refZ_, zoneZ_, noZoneZ_);
      if (!done) {
        error = library_.geterrorcode();
        return false;
      }
      if (!withZ) target.z = 0.0;
      if (multiplyZ_) {
        target.x = w_.MULTISTRSYSZ(target.x, fxZ_);
        target.y *= fyZ_;
      }
      target.x += cxZ_;
      target.y += cyZ_;
      return true;
    }
    void transformed(std::int64_t points, const ShapePoint& source, const ShapePoint& target) override {
      if (!w_._LTIMERTICK) return;
      w_._LTIMERTICK = false;
      w_.SCHREIBEQUELL(source.x, source.y, "", source.z);
      w_.SCHREIBEZIEL(target.x, target.y, "", target.z);
      w_.ODCTEXT6.setText(files_.text(kTextPoint) + ": " + std::to_string(points));
    }
    void hint(std::string_view t) override { files_.hint_(t); }
    // Nothing but the window's systems, factors and constants: its system files still hold.
    bool sameSystem() const {
      return sysQ_ == sysZ_ && refQ_ == refZ_ && zoneQ_ == zoneZ_ && !multiplyQ_ && !multiplyZ_ && !addQ_ && !addZ_;
    }

   private:
    GeometryFiles& files_;
    mainwin::DTAKOORDTRANS& w_;
    mainwin::MainWindowLibrary& library_;
    const int sysQ_ = w_.ODCCOMKOORDQ.value(), refQ_ = w_.ODCCOMBEZQ.value(), zoneQ_ = w_.ODCCOMSTRQ.value();
    const int noZoneQ_ = w_.ODCOHNESTRQ.checked() ? 1 : 0;
    const int sysZ_ = w_.ODCCOMKOORDZ.value(), refZ_ = w_.ODCCOMBEZZ.value(), zoneZ_ = w_.ODCCOMSTRZ.value();
    const int noZoneZ_ = w_.ODCOHNESTRZ.checked() ? 1 : 0;
    const bool multiplyQ_ = w_._LMULTIQUELL, multiplyZ_ = w_._LMULTIZIEL;
    const bool addQ_ = w_._LKONSTQUELL, addZ_ = w_._LKONSTZIEL;
    const double fxQ_ = multiplyQ_ ? platform::Val(w_._CXMULTIQ) : 1.0, fyQ_ = multiplyQ_ ? platform::Val(w_._CYMULTIQ) : 1.0;
    const double fxZ_ = multiplyZ_ ? platform::Val(w_._CXMULTIZ) : 1.0, fyZ_ = multiplyZ_ ? platform::Val(w_._CYMULTIZ) : 1.0;
    const double cxQ_ = addQ_ ? platform::Val(w_._CXKONSTQ) : 0.0, cyQ_ = addQ_ ? platform::Val(w_._CYKONSTQ) : 0.0;
    const double cxZ_ = addZ_ ? platform::Val(w_._CXKONSTZ) : 0.0, cyZ_ = addZ_ ? platform::Val(w_._CYKONSTZ) : 0.0;
  } side(*this);

  // ---- The copy, and the target committed only when it is whole ----
  const std::string& targetName = w._CDATEINAMEZ;
  ShapeCopyResult result =
      copyShapefile({w._PDATEIQ, w._CDATEINAMEQ, targetName, flags.threeDMode, side.sameSystem()}, engine.target(), side);
  for (const std::string& note : result.notes) protocolLine(note);
  std::optional<std::string> failure = result.failure;
  bool committed = false;
  if (!failure) {
    announceWhenCommitted(engine.target(), std::move(result.written));
    int error = 0;
    committed = engine.commitTarget(error);
    if (!committed) failure = writeFailure(targetName, error);
  }
  w.SCHREIBEQUELL(result.lastSource.x, result.lastSource.y, "", result.lastSource.z);
  w.SCHREIBEZIEL(result.lastTarget.x, result.lastTarget.y, "", result.lastTarget.z);

  // ---- Summary ----
  std::string summary = std::to_string(result.points) + " " + text(kTextTransformed);
  if (failure) {
    summary += ", " + text(kTextError) + ": " + *failure;
    host_.FEHLERMELDUNG(summary, kBeepSilent);
  } else {
    host_.ERFOLGSMELDUNG(summary, kBeepSilent);
  }
  if (w._LPROTOKOLLOFFEN) {
    std::string line = summary;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    protocol.write(line + "\r\n");
  }
  if (committed) {
    for (const std::string& m : result.missing) protocolLine(m);
  } else {
    protocolLine(targetName + ": " + text(kTextTargetKept));
  }
  w.ODCTEXT6.setText(status);
  w.shell().TON(failure ? 16 : 0);
  engine.SCHLIESSENDATEIP();
  host_.CONTROLZUGRIFF(true);
  flags.fileRunBusy = false;
  host_.stopDisplayTimer();
  host_.setWaitCursor(false);
  engine.SCHLIESSENDATEIQ();
  engine.SCHLIESSENDATEIZ();
}

}  // namespace kv::filerun::geometry
