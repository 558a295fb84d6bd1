// The geometry files of file runs over outside input: a shapefile (its .shp, and a .shx when the
// input has one) or a generate file as the source, converted into the intermediate point file
// and built into a shapefile, a generate file or a KML document; and the shape-to-shape run over
// the shapefile. The input's first byte chooses the road, the rest are the files (the .shx after
// the first "\n--shx--\n"). Beyond crashes: every run ends, a target left behind starts with its
// head, and no file is left beside it.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "filerun_harness.h"
#include "kartovia/filerun/geometry/geometry_files.h"
#include "kartovia/shell/program_flags.h"
#include "platform/ui/userDialogs.h"

namespace {

using namespace kv;
namespace fs = std::filesystem;

constexpr const char* kIdentity = "00080001000600100000F00080001000600100000F";

using kvfuzz::filerun::Host;
using kvfuzz::filerun::Shell;

[[noreturn]] void fail(const char* what) { kvfuzz::filerun::fail("kv_geometry", what); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Shell s;
  static platform::ui::ScriptedUserDialogs dialogs;
  platform::ui::setUserDialogs(&dialogs);
  kvfuzz::Input in(data, size);
  const std::uint8_t road = in.byte();
  const std::string_view rest = in.rest();
  const auto cut = rest.find("\n--shx--\n");
  const std::string_view main = rest.substr(0, cut);

  shell::programFlags() = shell::ProgramFlags{};
  shell::programFlags().threeDMode = (road & 0x10) != 0;
  Host host;
  mainwin::DTAKOORDTRANS w(s.library, s.models);
  w.INIT();
  filerun::geometry::GeometryFiles geometry(w, host, kvfuzz::scratch(), [](std::string_view) {});
  filerun::FileRunEngine engine(w, host, geometry);
  geometry.attach(engine);
  w.STANDARDDATEIPARA();
  w.GRUNDEINSTELLUNG(kIdentity, 0, true);

  const bool generate = (road & 0x01) != 0;
  const int targetKind = (road >> 1) % 4;  // 0 text, 1 shapefile, 2 generate, 3 KML
  const std::string source = kvfuzz::writeScratch(generate ? "source.gen" : "source.shp", main);
  if (!generate && cut != std::string_view::npos) kvfuzz::writeScratch("source.shx", rest.substr(cut + 9));
  const char* names[] = {"target.txt", "target.shp", "target.gen", "target.kml"};
  const std::string target = kvfuzz::scratch() + names[targetKind];
  w._LSHAPEQUELL = !generate;
  w._LGENERQUELL = generate;
  w._LTEXTZIEL = targetKind == 0;
  w._LSHAPEZIEL = targetKind == 1;
  w._LGENERZIEL = targetKind == 2;
  w._LKMLZIEL = targetKind == 3;
  w._LTEXTUEBERNAHME = (road & 0x20) != 0;
  w._LTEXTUEBERNAHMEAKTIV = w._LTEXTUEBERNAHME && w._LTEXTZIEL;
  engine.ACTIVATEDATEIQ(source);
  engine.ACTIVATEDATEIZ(target);
  w._NLAUFSTATUS = 1;
  if (w._LSHAPEQUELL && w._LSHAPEZIEL)
    geometry.BERECHNENSHAPE();
  else
    engine.BERECHNENDATEI();
  w._NLAUFSTATUS = 0;

  std::error_code ec;
  if (fs::exists(kvfuzz::scratch() + "kartovia.tmp", ec)) fail("the intermediate point file was left");
  if (targetKind == 1 && fs::is_regular_file(target, ec) && fs::file_size(target, ec) < 100)
    fail("a shapefile target without its header");
  for (const auto& entry : fs::directory_iterator(kvfuzz::scratch(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("source.", 0) != 0 && name.rfind("target.", 0) != 0 && name != "protokol.dat")
      fail("a file was left beside the target");
  }
  for (const auto& entry : fs::directory_iterator(kvfuzz::scratch(), ec)) fs::remove(entry.path(), ec);
  return 0;
}
