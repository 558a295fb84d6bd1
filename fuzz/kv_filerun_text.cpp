// A file run over a line-organised text source: the input's first bytes choose the reader
// (separator or positions, numeric or alphanumeric coordinates), its settings and the line
// filters, the rest is the source file. The run goes through the buffered line reading, the
// filters, the readers with their number scans, the library and the text writer into a target
// and the protocol. Beyond crashes: the run ends, the target is in place and no temporary file is
// left beside it.

#include "filerun_harness.h"

namespace {

using namespace kv;
using kvfuzz::filerun::Host;
using kvfuzz::filerun::NoGeometry;
using kvfuzz::filerun::Shell;
namespace fs = std::filesystem;

// Geographic WGS 84 both ways, and lettered grid references to geographic.
constexpr const char* kNumeric = "00080001000600100000F00080001000600100000F";
constexpr const char* kLettered = "00080001005100100000F00080001000600100000F";

void fail(const char* what, const std::string& error = {}) { kvfuzz::filerun::fail("kv_filerun_text", what, error); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Shell s;
  static platform::ui::ScriptedUserDialogs dialogs;
  platform::ui::setUserDialogs(&dialogs);
  kvfuzz::Input in(data, size);
  const std::uint8_t reader = in.byte();
  const std::uint8_t filters = in.byte();
  const std::uint16_t leading = static_cast<std::uint16_t>(in.choice(5));
  const std::uint16_t skipped = static_cast<std::uint16_t>(in.choice(4));
  const char separator = ";, \t|"[in.choice(5)];
  const auto width = [&in] { return static_cast<std::uint16_t>(1 + in.choice(24)); };
  const std::uint16_t widthX = width(), widthY = width(), widthZ = width();
  const std::uint16_t namePosition = static_cast<std::uint16_t>(in.choice(4));
  const std::string word(in.until('\n'));
  const std::string selected(in.until('\n'));
  const std::string limit(in.until('\n'));

  shell::programFlags() = shell::ProgramFlags{};
  shell::programFlags().threeDMode = (reader & 0x20) != 0;
  Host host;
  NoGeometry geometry;
  mainwin::DTAKOORDTRANS w(s.library, s.models);
  w.INIT();
  filerun::FileRunEngine engine(w, host, geometry);
  w.STANDARDDATEIPARA();
  w.GRUNDEINSTELLUNG((reader & 0x02) ? kLettered : kNumeric, 0, true);

  w._LSEPARATORQUELL = (reader & 0x01) != 0;
  w._CSEPARATORQUELL = std::string(1, separator);
  w._LDEZIKOMMA = (reader & 0x04) != 0;
  w._LKOORDVERTAUSCHTQ = (reader & 0x08) != 0;
  w._LTEXTUEBERNAHME = (reader & 0x10) != 0;
  w._LSEPARATORZIEL = (reader & 0x40) != 0;
  w._NLESEPOSITION = leading;
  w._NZEICHENXANZAHL = widthX;
  w._NZEICHENYANZAHL = widthY;
  w._NZEICHENZANZAHL = widthZ;
  w._NPUNKTBEZPOS = namePosition;
  w._NZEILENUEBERLESEN = skipped;
  w._LWORTFILTERAKTIV = (filters & 0x01) != 0;
  w._LWORTFILTERUND = (filters & 0x02) != 0;
  w._NWORTFILTERCOUNT = word.empty() ? 0 : 2;
  w._CWORTFILTER1 = word;
  w._CWORTFILTER2 = word.substr(0, word.size() / 2);
  w._LWORTSELEKTAKTIV = (filters & 0x04) != 0;
  w._LWORTSELEKTUND = (filters & 0x08) != 0;
  w._NWORTSELEKTCOUNT = selected.empty() ? 0 : 1;
  w._CWORTSELEKT1 = selected;
  w._LLEERZEILEAKTIV = (filters & 0x10) != 0;
  w._LFILTERUEBERNAHME = (filters & 0x20) != 0;
  w._LQUELLUNDZIEL = (filters & 0x40) != 0;
  w._LNULLFUEHREND = (filters & 0x80) != 0;
  w._LWERTBESCHRAENKEN = (reader & 0x80) != 0;
  w._CXMIN = w._CYMIN = limit.empty() ? std::string() : "-" + limit;
  w._CXMAX = w._CYMAX = limit;
  // The derived flags as the file settings leave them for a text source and a text target.
  w._LTEXTUEBERNAHMEAKTIV = w._LTEXTUEBERNAHME;
  w._LFILTERUEBERNAHMEAKTIV = w._LFILTERUEBERNAHME;
  w._LWERTUEBERNAHMEAKTIV = w._LFILTERUEBERNAHME && w._LWERTBESCHRAENKEN;
  w._LFILTERAKTIV = (w._LWORTFILTERAKTIV && w._NWORTFILTERCOUNT > 0) ||
                    (w._LWORTSELEKTAKTIV && w._NWORTSELEKTCOUNT > 0) || w._LLEERZEILEAKTIV ||
                    w._NZEILENUEBERLESEN > 0;

  const std::string source = kvfuzz::writeScratch("source.txt", in.rest());
  const std::string target = kvfuzz::scratch() + "target.txt";
  engine.ACTIVATEDATEIQ(source);
  engine.ACTIVATEDATEIZ(target);
  w._NLAUFSTATUS = 1;
  engine.BERECHNENDATEI();
  w._NLAUFSTATUS = 0;

  std::error_code ec;
  // An empty source is refused at opening; any other run ends with its target.
  if (!in.rest().empty() && !fs::is_regular_file(target, ec)) fail("the run left no target", host.lastError);
  if (const std::string other = kvfuzz::filerun::otherFile({"source.txt", "target.txt", "protokol.dat"}); !other.empty())
    fail("a file was left beside the target", other);
  fs::remove(target, ec);
  fs::remove(kvfuzz::scratch() + "protokol.dat", ec);
  return 0;
}
