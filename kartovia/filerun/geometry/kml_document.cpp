#include "kartovia/filerun/geometry/kml_document.h"

#include "kartovia/filerun/run_files.h"
#include "kartovia/util/numtext.h"
#include "platform/codepage/codepage.h"

namespace kv::filerun::geometry {

namespace {

constexpr std::string_view kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\r\n"
    " <Folder>\r\n"
    "  <name>VarnekSoft KARTOVIA generated KML file</name>\r\n";
constexpr std::string_view kFoot = " </Folder>\r\n</kml>\r\n";

constexpr std::string_view kLineStyle =
    "  <Style id=\"VS_PlineStyle\">\r\n"
    "   <LineStyle>\r\n"
    "    <color>ffffffff</color>\r\n"
    "    <width>2</width>\r\n"
    "   </LineStyle>\r\n"
    "  </Style>\r\n";
constexpr std::string_view kPolygonStyle =
    "  <Style id=\"VS_PolyStyle\">\r\n"
    "   <LineStyle>\r\n"
    "    <color>ffffffff</color>\r\n"
    "    <width>2</width>\r\n"
    "   </LineStyle>\r\n"
    "   <PolyStyle>\r\n"
    "    <color>7dff0000</color>\r\n"
    "   </PolyStyle>\r\n"
    "  </Style>\r\n";

}  // namespace

std::string kmlNumber(double value) { return NORMNUM(Value(value), 15, true); }

std::string kmlText(std::string_view text) {
  std::string utf8;
  if (platform::codepage::isValidUtf8(text)) {
    utf8 = std::string(text);
  } else {
    utf8 = platform::codepage::convert(text, 1252, platform::codepage::CP_UTF8).value_or(std::string());
  }
  std::string out;
  out.reserve(utf8.size() + 16);
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(utf8[i + k]); };
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      // A reader turns a raw CR into a line feed; as a reference it stays a CR.
      case '\r': out += "&#13;"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') {
          out += ' ';
        } else if (byte(0) == 0xEF && byte(1) == 0xBF && (byte(2) == 0xBE || byte(2) == 0xBF)) {
          // U+FFFE and U+FFFF are no characters of XML either.
          out += ' ';
          i += 2;
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::string_view kmlLineStyle() { return kLineStyle; }
std::string_view kmlPolygonStyle() { return kPolygonStyle; }

bool ISPOLYGONHOLE(const std::vector<std::array<double, 3>>& ring) {
  const std::size_t n = ring.size();
  if (n < 2) return true;
  std::size_t e = 0;
  for (std::size_t i = 1; i < n; ++i)
    if (ring[i][0] > ring[e][0]) e = i;
  const bool closed = ring[n - 1][0] == ring[0][0] && ring[n - 1][1] == ring[0][1];
  const std::size_t p = e > 0 ? e - 1 : (closed ? n - 2 : n - 1);
  const std::size_t q = e + 1 < n ? e + 1 : (closed ? 1 : 0);
  const auto& P = ring[p];
  const auto& E = ring[e];
  const auto& N = ring[q];
  const double value = (N[0] - P[0]) * (E[1] - P[1]) - (E[0] - P[0]) * (N[1] - P[1]);
  return value <= 0.0;
}

void KmlDocument::follow(TargetFile& target) {
  const std::string& name = target.main().stagingPath();
  if (name != document_) {
    document_ = name;
    headWritten_ = false;
    footWritten_ = false;
  }
}

bool KmlDocument::head(TargetFile& target) {
  follow(target);
  if (!headWritten_) {
    headWritten_ = true;
    target.append(kHead);
  }
  return !target.failed();
}

bool KmlDocument::foot(TargetFile& target) {
  head(target);
  if (!footWritten_) {
    footWritten_ = true;
    target.append(kFoot);
  }
  return !target.failed();
}

bool KmlDocument::append(TargetFile& target, std::string_view text) {
  follow(target);
  target.append(text);
  return !target.failed();
}

}  // namespace kv::filerun::geometry
