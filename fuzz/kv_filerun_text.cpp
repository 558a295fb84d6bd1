// A file run over a line-organised text source: the input's first bytes choose the reader
// (separator or positions, numeric or alphanumeric coordinates), its settings and the line
// filters, the rest is the source file. The run goes through the buffered line reading, the
// filters, the readers with their number scans, the library and the text writer into a target
// and the protocol. Beyond crashes: the run ends, the target is in place and no temporary file is
// left beside it.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "kartovia/filerun/file_run.h"
#include "kartovia/mainwin/main_library.h"
#include "kartovia/mainwin/main_shell.h"
#include "kartovia/shell/program_flags.h"
#include "platform/ui/userDialogs.h"

namespace {

using namespace kv;
namespace fs = std::filesystem;

// Geographic WGS 84 both ways, and lettered grid references to geographic.
constexpr const char* kNumeric = "00080001000600100000F00080001000600100000F";
constexpr const char* kLettered = "00080001005100100000F00080001000600100000F";

struct Shell {
  shell::Localisation languages{shell::LanguageTable::SPRACHENLADEN(KVFUZZ_RESOURCES_DIR),
                                [](const char*) -> std::optional<std::string> { return std::nullopt; }};
  shell::MessageWindows messages{languages};
  shell::ChildWindowRegistry registry;
  mainwin::ShellModels models{languages, messages, registry, [](int) {}};
  mainwin::Landmath32Library library;
  Shell() {
    languages.setLanguage("eng");
    registry.WININIT();
  }
};

class Host : public filerun::FileRunHost {
 public:
  void CONTROLZUGRIFF(bool) override {}
  void setWaitCursor(bool) override {}
  void startDisplayTimer(int) override {}
  void stopDisplayTimer() override {}
  const platform::ui::Window* dialogOwner() const override { return nullptr; }
  std::string lastError;
  void FEHLERMELDUNG(std::string_view text, std::optional<int>) override { lastError = text; }
  void ERFOLGSMELDUNG(std::string_view, std::optional<int>) override {}
  std::string protocolDirectory() const override { return kvfuzz::scratch(); }
  void setSourceDirectory(const std::string&) override {}
  void setTargetDirectory(const std::string&) override {}
};

// A text run needs none of the geometry services.
class NoGeometry : public filerun::GeometryServices {
 public:
  std::string temporaryFileName() const override { return kvfuzz::scratch() + "kartovia.tmp"; }
  bool OEFFNENDATEIT() override { return false; }
  void SCHLIESSENDATEIT() override {}
  bool TRANSSHAPE2TEMP() override { return false; }
  bool TRANSGENER2TEMP() override { return false; }
  int LESEKOORDTEMP(double&, double&, double&) override { return filerun::kSourceEnd; }
  void SCHREIBEKOORDTEMP(double, double, double, int) override {}
  void SCHREIBEKOORDKML(filerun::TargetFile&, double, double, double, int) override {}
  bool TRANSTEMP2SHAPE(filerun::TargetFile&) override { return false; }
  bool TRANSTEMP2GENER(filerun::TargetFile&) override { return false; }
  bool TRANSTEMP2KML(filerun::TargetFile&) override { return false; }
};

void fail(const char* what, const std::string& error = {}) {
  std::fprintf(stderr, "kv_filerun_text: %s (%s)\n", what, error.c_str());
  std::abort();
}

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
  for (const auto& entry : fs::directory_iterator(kvfuzz::scratch(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name != "source.txt" && name != "target.txt" && name != "protokol.dat") fail("a file was left beside the target");
  }
  fs::remove(target, ec);
  fs::remove(kvfuzz::scratch() + "protokol.dat", ec);
  return 0;
}
