// The stream readers of text sources: the input's first bytes choose the reader (separator or
// character counts, numeric or alphanumeric coordinates) and its settings, the rest is the
// source file. Beyond crashes: every call that reads, reports or skips a record moves the offset
// on, a call at the end stays there, and the calls reach the end of the file; a delivered value
// is finite.

#include <cmath>

#include "filerun_harness.h"

namespace {

using namespace kv;
using kvfuzz::filerun::Host;
using kvfuzz::filerun::NoGeometry;
using kvfuzz::filerun::Shell;

constexpr const char* kNumeric = "00080001000600100000F00080001000600100000F";

void fail(const char* what, const std::string& detail = {}) { kvfuzz::filerun::fail("kv_filerun_stream", what, detail); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Shell s;
  kvfuzz::Input in(data, size);
  const std::uint8_t reader = in.byte();
  const char separator = ";, \t|"[in.choice(5)];
  const auto width = [&in] { return static_cast<std::uint16_t>(in.choice(24)); };
  const std::uint16_t widthX = width(), widthY = width(), widthZ = width();
  const std::string limit(in.until('\n'));

  shell::programFlags() = shell::ProgramFlags{};
  shell::programFlags().threeDMode = (reader & 0x20) != 0;
  Host host;
  NoGeometry geometry;
  mainwin::DTAKOORDTRANS w(s.library, s.models);
  w.INIT();
  kv::filerun::FileRunEngine engine(w, host, geometry);
  w.STANDARDDATEIPARA();
  w.GRUNDEINSTELLUNG(kNumeric, 0, true);
  w._LZEILENUNAB = true;
  w._LSEPARATORQUELL = (reader & 0x01) != 0;
  w._NKOORDTYPQ = (reader & 0x02) != 0 ? 1 : 0;
  w._LDEZIKOMMA = (reader & 0x04) != 0;
  w._LKOORDVERTAUSCHTQ = (reader & 0x08) != 0;
  w._LWERTBESCHRAENKEN = (reader & 0x80) != 0;
  w._CSEPARATORQUELL = std::string(1, separator);
  w._NZEICHENXANZAHL = widthX;
  w._NZEICHENYANZAHL = widthY;
  w._NZEICHENZANZAHL = widthZ;
  w._CXMIN = w._CYMIN = limit.empty() ? std::string() : "-" + limit;
  w._CXMAX = w._CYMAX = limit;

  const std::string bytes(in.rest());
  w._CDATEINAMEQ = kvfuzz::writeScratch("stream.txt", bytes);
  std::string message;
  if (!engine.OEFFNENDATEIQ(message)) {
    if (!bytes.empty()) fail("a source that is not empty was refused", message);
    return 0;
  }
  const auto length = static_cast<std::int64_t>(bytes.size());
  // Every call that does not end the file takes a byte at least.
  for (std::int64_t calls = 0;; ++calls) {
    if (calls > length + 1) fail("the calls do not reach the end of the file");
    const std::int64_t before = w._NBLOCKPOS;
    double x = NAN, y = NAN, h = NAN;
    std::string text;
    int code = 0;
    const int record = static_cast<int>(calls) + 1;
    if (w._NKOORDTYPQ == 0)
      code = w._LSEPARATORQUELL ? engine.LESEKOORDTEXTNUMBLOCKSEP(x, y, h, message, record)
                                : engine.LESEKOORDTEXTNUMBLOCKVAL(x, y, h, message, record);
    else
      code = w._LSEPARATORQUELL ? engine.LESEKOORDTEXTALPHABLOCKSEP(text, h, message, record)
                                : engine.LESEKOORDTEXTALPHABLOCKVAL(text, h, message, record);
    if (code == kv::filerun::kSourceEnd) {
      if (w._NBLOCKPOS < before) fail("the end moved the offset back");
      break;
    }
    if (w._NBLOCKPOS <= before) fail("a call did not move on", std::to_string(code));
    if (code == kv::filerun::kRecordRead) {
      if (!std::isfinite(h) || (w._NKOORDTYPQ == 0 && (!std::isfinite(x) || !std::isfinite(y))))
        fail("a value is not finite");
      if (w._NKOORDTYPQ != 0 && text.size() < 3) fail("a coordinate of fewer than three characters");
    }
  }
  engine.SCHLIESSENDATEIQ();
  return 0;
}
