// File runs over CSV and dBase records: the input's first bytes choose the kind (CSV to CSV or
// dBase to dBase), the coordinate type, the field positions and the takeover settings, the rest
// is the source file (a CSV text or a whole dBase table). Beyond crashes: a run that opened its
// files ends with its target in place and nothing else beside it, and a dBase target opens as a
// table.

#include "filerun_harness.h"

namespace {

using namespace kv;
using kvfuzz::filerun::Host;
using kvfuzz::filerun::NoGeometry;
using kvfuzz::filerun::Shell;
namespace fs = std::filesystem;

constexpr const char* kNumeric = "00080001000600100000F00080001000600100000F";
constexpr const char* kLettered = "00080001005100100000F00080001000600100000F";

void fail(const char* what, const std::string& detail = {}) { kvfuzz::filerun::fail("kv_filerun_records", what, detail); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Shell s;
  static platform::ui::ScriptedUserDialogs dialogs;
  platform::ui::setUserDialogs(&dialogs);
  kvfuzz::Input in(data, size);
  const std::uint8_t kind = in.byte();
  const std::uint8_t options = in.byte();
  const auto position = static_cast<std::uint16_t>(in.choice(5));
  const auto skipped = static_cast<std::uint16_t>(in.choice(3));
  const char separator = ";, \t|"[in.choice(5)];

  shell::programFlags() = shell::ProgramFlags{};
  shell::programFlags().threeDMode = (kind & 0x20) != 0;
  Host host;
  NoGeometry geometry;
  mainwin::DTAKOORDTRANS w(s.library, s.models);
  w.INIT();
  kv::filerun::FileRunEngine engine(w, host, geometry);
  w.STANDARDDATEIPARA();
  const bool dbase = (kind & 0x01) != 0;
  w.GRUNDEINSTELLUNG((kind & 0x02) ? kLettered : kNumeric, 0, true);
  w._LTEXTQUELL = w._LTEXTZIEL = false;
  w._LCSVQUELL = w._LCSVZIEL = !dbase;
  w._LDBASEQUELL = w._LDBASEZIEL = dbase;
  w._CSEPARATORQUELL = std::string(1, separator);
  w._CSEPARATORZIEL = (kind & 0x04) ? ";" : ",";
  w._NLESEPOSITION = position;
  w._NZEILENUEBERLESEN = skipped;
  w._LDEZIKOMMA = (options & 0x01) != 0;
  w._LKOORDVERTAUSCHTQ = (options & 0x02) != 0;
  w._LFELDUEBERNAHME = (options & 0x04) != 0;
  w._LQUELLUNDZIEL = (options & 0x08) != 0;
  w._LNULLFUEHREND = (options & 0x10) != 0;
  w._LDEZIKOMMAZ = (options & 0x20) != 0;
  w._LFILTERUEBERNAHME = (options & 0x40) != 0;
  w._LNACHKOMMAOPT = (options & 0x80) != 0;
  w._LWERTBESCHRAENKEN = (kind & 0x40) != 0;
  w._CXMIN = w._CYMIN = "-50";
  w._CXMAX = w._CYMAX = "60";
  // The derived flags as the file settings leave them for these kinds.
  w._LFELDUEBERNAHMEAKTIV = w._LFELDUEBERNAHME;
  w._LFILTERUEBERNAHMEAKTIV = w._LFILTERUEBERNAHME && !dbase;
  w._LWERTUEBERNAHMEAKTIV = w._LFILTERUEBERNAHME && w._LWERTBESCHRAENKEN && !dbase;
  w._LFILTERAKTIV = skipped > 0;

  const std::string sourceName = dbase ? "source.dbf" : "source.csv";
  const std::string targetName = dbase ? "target.dbf" : "target.csv";
  const std::string source = kvfuzz::writeScratch(sourceName, in.rest());
  const std::string target = kvfuzz::scratch() + targetName;
  engine.ACTIVATEDATEIQ(source);
  engine.ACTIVATEDATEIZ(target);
  w._NLAUFSTATUS = 1;
  engine.BERECHNENDATEI();
  w._NLAUFSTATUS = 0;

  std::error_code ec;
  const bool made = fs::is_regular_file(target, ec);
  if (!dbase && !in.rest().empty() && !made) fail("the run left no target", host.lastError);
  if (dbase && made && !platform::dbase::Table::open(target, true, true)) fail("the target is no table");
  if (const std::string other = kvfuzz::filerun::otherFile({sourceName, targetName, "protokol.dat", "target.cpg"});
      !other.empty())
    fail("a file was left beside the target", other);
  fs::remove(source, ec);
  fs::remove(target, ec);
  fs::remove(kvfuzz::scratch() + "target.cpg", ec);
  fs::remove(kvfuzz::scratch() + "protokol.dat", ec);
  return 0;
}
