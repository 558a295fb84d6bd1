// The shape-to-shape run: the source shapefile copied record by record into the target with
// transformed points, new boxes and Z ranges, a new index file, a RID table where the source has
// none, and the companions that still describe the target.

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>

#include "kartovia/filerun/geometry/geometry_files.h"
#include "kartovia/filerun/geometry/geometry_texts.h"
#include "kartovia/filerun/geometry/shape_io.h"
#include "kartovia/filerun/run_settings.h"
#include "kartovia/graphics/shapes/shapefileLayout.h"
#include "kartovia/shell/program_flags.h"
#include "kartovia/util/services.h"
#include "platform/files/files.h"
#include "platform/runtime/numbers.h"

namespace kv::filerun::geometry {

namespace sf = shapefile;

namespace {

constexpr int kShapeDisplayInterval = 300;
constexpr std::uint64_t kLargestFile = 2ull * std::numeric_limits<std::int32_t>::max();

std::string lowerCase(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The files beside the shapefile that share its name up to the final ".shp": their names in the
// folder, sorted.
std::vector<std::string> companionsOf(const std::string& shp) {
  std::vector<std::string> out;
  const auto slash = shp.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : shp.substr(0, slash + 1);
  const std::string stem = shp.substr(slash == std::string::npos ? 0 : slash + 1, shp.size() - 4 - (slash + 1)) + ".";
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return out;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name.size() > stem.size() && name.compare(0, stem.size(), stem) == 0) out.push_back(name);
  }
  ::closedir(dir);
  std::sort(out.begin(), out.end());
  return out;
}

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
  const bool multiplyQ = w._LMULTIQUELL, multiplyZ = w._LMULTIZIEL, addQ = w._LKONSTQUELL, addZ = w._LKONSTZIEL;
  const double fxQ = multiplyQ ? platform::Val(w._CXMULTIQ) : 1.0, fyQ = multiplyQ ? platform::Val(w._CYMULTIQ) : 1.0;
  const double fxZ = multiplyZ ? platform::Val(w._CXMULTIZ) : 1.0, fyZ = multiplyZ ? platform::Val(w._CYMULTIZ) : 1.0;
  const double cxQ = addQ ? platform::Val(w._CXKONSTQ) : 0.0, cyQ = addQ ? platform::Val(w._CYKONSTQ) : 0.0;
  const double cxZ = addZ ? platform::Val(w._CXKONSTZ) : 0.0, cyZ = addZ ? platform::Val(w._CYKONSTZ) : 0.0;

  TargetFile& target = engine.target();
  StagedFile& shp = target.main();
  const std::string& sourceName = w._CDATEINAMEQ;
  const std::string& targetName = w._CDATEINAMEZ;
  std::vector<std::string> missing;
  int error = 0;

  // The table: the source's is copied with the companions; without one a RID table is made.
  bool sourceTable = false;
  for (const std::string& name : sf::companionNames(sourceName, "dbf")) sourceTable = sourceTable || platform::fileExists(name);
  RidTable table;
  if (!sourceTable) {
    const std::string name = sf::companionNames(targetName, "dbf").front();
    if (StagedFile* dbf = target.companion(name, error)) {
      table.start(*dbf);
      protocolLine(text(kTextTableWritten) + ": " + name);
    } else {
      missing.push_back(writeFailure(name, error) + " (" + text(kTextIndexMissing) + ")");
    }
  }
  int indexFd = -1;
  for (const std::string& name : sf::companionNames(sourceName, "shx")) {
    indexFd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (indexFd >= 0) {
      protocolLine(text(kTextIndexRead) + ": " + name);
      break;
    }
  }
  const std::string shxName = sf::companionNames(targetName, "shx").front();
  StagedFile* shx = target.companion(shxName, error);
  if (shx)
    protocolLine(text(kTextIndexWritten) + ": " + shxName);
  else
    missing.push_back(writeFailure(shxName, error) + " (" + text(kTextIndexMissing) + ")");

  BlockReader source(w._PDATEIQ);
  BlockReader index(indexFd);
  const std::uint64_t indexEnd = indexFd >= 0 ? indexLength(index) : 0;
  std::optional<std::string> failure;
  bool headerRead = false;
  std::uint8_t header[sf::kHeaderSize];
  std::uint64_t sourceLength = 0;
  if (source.read(0, header, sizeof header) < sizeof header) {
    failure = text(kTextDamaged);
  } else if (sf::getBigEndian32(&header[sf::kHeaderFileCode]) != sf::kFileCode) {
    failure = text(kTextNoShapeFileCode);
  } else {
    headerRead = true;
    sourceLength = 2ull * static_cast<std::uint32_t>(sf::getBigEndian32(&header[sf::kHeaderFileLength]));
    sourceLength = std::min(sourceLength, fileSize(w._PDATEIQ));
    const std::string_view bytes(reinterpret_cast<const char*>(header), sizeof header);
    shp.append(bytes);
    if (shx) shx->append(bytes);
  }

  mainwin::MainWindowLibrary& library = w.library();
  const int sysQ = w.ODCCOMKOORDQ.value(), refQ = w.ODCCOMBEZQ.value(), zoneQ = w.ODCCOMSTRQ.value();
  const int noZoneQ = w.ODCOHNESTRQ.checked() ? 1 : 0;
  const int sysZ = w.ODCCOMKOORDZ.value(), refZ = w.ODCCOMBEZZ.value(), zoneZ = w.ODCCOMSTRZ.value();
  const int noZoneZ = w.ODCOHNESTRZ.checked() ? 1 : 0;
  const bool threeD = flags.threeDMode;
  std::uint64_t position = sf::kHeaderSize, targetPos = sf::kHeaderSize, indexPos = sf::kHeaderSize;
  std::uint64_t indexRead = sf::kHeaderSize;
  std::int64_t points = 0;
  Range fileX, fileY, fileZ;
  bool fileBoxSet = false;
  bool lastHadZ = false;
  bool writeFailed = false;
  double lastX = 0, lastY = 0, lastZ = 0, lastXZ = 0, lastYZ = 0, lastZZ = 0;
  std::vector<std::uint8_t> record;
  std::string noText;
  while (headerRead && !failure) {
    if (w._NLAUFSTATUS == 2) break;
    std::int32_t indexLength = 0;
    if (indexFd >= 0) {
      std::uint8_t entry[sf::kIndexEntrySize];
      if (indexRead + sizeof entry > indexEnd || index.read(indexRead, entry, sizeof entry) < sizeof entry) break;
      indexRead += sizeof entry;
      position = 2ull * static_cast<std::uint32_t>(sf::getBigEndian32(&entry[0]));
      indexLength = sf::getBigEndian32(&entry[4]);
    }
    if (position >= sourceLength) break;
    std::uint8_t recordHeader[sf::kRecordHeaderSize];
    const std::size_t got = source.read(position, recordHeader, sizeof recordHeader);
    if (got == 0) break;
    const std::int32_t number = got == sizeof recordHeader ? sf::getBigEndian32(&recordHeader[0]) : 0;
    const auto damaged = [&] { return text(kTextPoint) + " " + std::to_string(number) + ": " + text(kTextDamaged); };
    if (got < sizeof recordHeader) {
      failure = damaged();
      break;
    }
    position += sizeof recordHeader;
    const std::int32_t headerLength = sf::getBigEndian32(&recordHeader[4]);
    const auto fits = [&](std::int32_t words) {
      return words >= 0 && position / 2 + static_cast<std::uint64_t>(words) <= sourceLength / 2;
    };
    std::int32_t length = -1;
    if (indexFd >= 0 && indexLength != headerLength && fits(indexLength))
      length = indexLength;
    else if (fits(headerLength))
      length = headerLength;
    if (length < 0) {
      failure = damaged();
      break;
    }
    // A record without contents is written as a null record.
    const std::size_t bytes = 2 * static_cast<std::size_t>(length);
    record.assign(sf::kRecordHeaderSize + std::max<std::size_t>(bytes, 4), 0);
    std::span<std::uint8_t> content(record.data() + sf::kRecordHeaderSize, record.size() - sf::kRecordHeaderSize);
    if (bytes > 0 && source.read(position, content.data(), bytes) < bytes) {
      failure = damaged();
      break;
    }
    position += bytes;
    sf::RecordLayout layout;
    const sf::LayoutCheck check = sf::describeRecord(content, layout);
    if (check == sf::LayoutCheck::UnknownType) {
      failure = text(kTextPoint) + " " + std::to_string(number) + ": " + text(kTextShapeType);
      break;
    }
    if (check != sf::LayoutCheck::Ok) {
      failure = damaged();
      break;
    }
    const std::int32_t type = layout.type;
    const bool z = type >= 11 && type <= 18;
    lastHadZ = z;
    if (points == 0 && threeD && !z && type != 0) hint_(text(kTextSourceWithoutZ));
    Range rx, ry, rz;
    for (std::uint32_t i = 0; i < layout.points && !failure; ++i) {
      pump();
      const std::size_t at = layout.pointsAt + 16 * std::size_t{i};
      const std::size_t zAt = layout.zValuesAt + 8 * std::size_t{i};
      double x = sf::getLittleEndianDouble(&content[at]);
      double y = sf::getLittleEndianDouble(&content[at + 8]);
      double h = z ? sf::getLittleEndianDouble(&content[zAt]) : 0.0;
      if (multiplyQ) {
        x = w.MULTISTRSYSQ(x, fxQ);
        y *= fyQ;
      }
      x += cxQ;
      y += cyQ;
      double xZ = 0.0, yZ = 0.0, hZ = 0.0;
      const bool done = z ? library.coordtrans3dex(x, y, std::nullopt, h, sysQ, refQ, zoneQ, noZoneQ, xZ, yZ, noText,
                                                   hZ, sysZ, refZ, zoneZ, noZoneZ)
                          : library.coordtransex(x, y, std::nullopt, sysQ, refQ, zoneQ, noZoneQ, xZ, yZ, noText,
                                                 sysZ, refZ, zoneZ, noZoneZ);
      if (!done) {
        failure = library.geterrorcode();
        break;
      }
      ++points;
      if (multiplyZ) {
        xZ = w.MULTISTRSYSZ(xZ, fxZ);
        yZ *= fyZ;
      }
      xZ += cxZ;
      yZ += cyZ;
      rx.add(xZ);
      ry.add(yZ);
      if (z) rz.add(hZ);
      sf::putLittleEndianDouble(&content[at], xZ);
      sf::putLittleEndianDouble(&content[at + 8], yZ);
      if (z) sf::putLittleEndianDouble(&content[zAt], hZ);
      lastX = x, lastY = y, lastZ = h, lastXZ = xZ, lastYZ = yZ, lastZZ = hZ;
      if (w._LTIMERTICK) {
        w._LTIMERTICK = false;
        w.SCHREIBEQUELL(x, y, "", h);
        w.SCHREIBEZIEL(xZ, yZ, "", hZ);
        w.ODCTEXT6.setText(text(kTextPoint) + ": " + std::to_string(points));
      }
    }
    if (failure) break;  // the record with the refused point is not written
    if (rx.set) {
      if (layout.box) {
        sf::putLittleEndianDouble(&content[sf::kContentBox], rx.min);
        sf::putLittleEndianDouble(&content[sf::kContentBox + 8], ry.min);
        sf::putLittleEndianDouble(&content[sf::kContentBox + 16], rx.max);
        sf::putLittleEndianDouble(&content[sf::kContentBox + 24], ry.max);
      }
      if (z && layout.zRangeAt > 0) {
        sf::putLittleEndianDouble(&content[layout.zRangeAt], rz.min);
        sf::putLittleEndianDouble(&content[layout.zRangeAt + 8], rz.max);
      }
      if (!fileBoxSet && z) fileZ.add(rz.min);
      if (!fileBoxSet && !z) fileZ.add(0.0);
      fileBoxSet = true;
      fileX.add(rx.min), fileX.add(rx.max), fileY.add(ry.min), fileY.add(ry.max);
      if (z) fileZ.add(rz.min), fileZ.add(rz.max);
    }
    const std::size_t contentLength = record.size() - sf::kRecordHeaderSize;
    if (targetPos + record.size() > kLargestFile) {
      failure = writeFailure(targetName, EFBIG);
      break;
    }
    sf::putBigEndian32(record.data(), number);
    sf::putBigEndian32(record.data() + 4, static_cast<std::int32_t>(contentLength / 2));
    shp.append(std::string_view(reinterpret_cast<const char*>(record.data()), record.size()));
    if (shx) {
      std::uint8_t entry[sf::kIndexEntrySize];
      sf::putBigEndian32(entry, static_cast<std::int32_t>(targetPos / 2));
      sf::putBigEndian32(entry + 4, static_cast<std::int32_t>(contentLength / 2));
      shx->append(std::string_view(reinterpret_cast<const char*>(entry), sizeof entry));
      indexPos += sizeof entry;
    }
    targetPos += record.size();
    if (table.open()) table.add(number);
    if (target.failed()) {
      writeFailed = true;
      failure = writeFailure(targetName, target.error());
      break;
    }
  }
  if (indexFd >= 0) ::close(indexFd);
  if (source.error() != 0 && !failure) failure = writeFailure(sourceName, source.error());

  // ---- End: the headers patched on every exit, so that the records written stand readable ----
  if (headerRead) {
    if (fileBoxSet) {
      sf::putLittleEndianDouble(&header[sf::kHeaderXmin], fileX.min);
      sf::putLittleEndianDouble(&header[sf::kHeaderYmin], fileY.min);
      sf::putLittleEndianDouble(&header[sf::kHeaderXmax], fileX.max);
      sf::putLittleEndianDouble(&header[sf::kHeaderYmax], fileY.max);
      if (lastHadZ) {
        sf::putLittleEndianDouble(&header[sf::kHeaderZmin], fileZ.min);
        sf::putLittleEndianDouble(&header[sf::kHeaderZmax], fileZ.max);
      }
    }
    sf::putBigEndian32(&header[sf::kHeaderFileLength], static_cast<std::int32_t>(targetPos / 2));
    int patchError = 0;
    if (!patchStart(shp, header, sizeof header, patchError)) {
      writeFailed = true;
      if (!failure) failure = writeFailure(targetName, patchError);
    }
    if (shx) {
      sf::putBigEndian32(&header[sf::kHeaderFileLength], static_cast<std::int32_t>(indexPos / 2));
      if (!patchStart(*shx, header, sizeof header, patchError)) {
        writeFailed = true;
        if (!failure) failure = writeFailure(shxName, patchError);
      }
    }
  }
  if (table.open()) {
    const std::string name = table.file()->path();
    int tableError = 0;
    if (!table.finish(tableError)) {
      writeFailed = true;
      if (!failure) failure = writeFailure(name, tableError);
    }
  }
  w.SCHREIBEQUELL(lastX, lastY, "", lastZ);
  w.SCHREIBEZIEL(lastXZ, lastYZ, "", lastZZ);

  // ---- Companions: those that still describe the target ----
  if (!failure) {
    const auto slash = sourceName.rfind('/');
    const std::string sourceFolder = slash == std::string::npos ? "" : sourceName.substr(0, slash + 1);
    const std::string targetStem = targetName.substr(0, targetName.size() - 4);
    const bool sameSystem = sysQ == sysZ && refQ == refZ && zoneQ == zoneZ && !multiplyQ && !multiplyZ && !addQ &&
                            !addZ;
    const std::vector<std::string> names = companionsOf(sourceName);
    for (const std::string& name : names) {
      if (names.size() < 2) break;
      const std::string lower = lowerCase(name);
      if (lower.find(".shp") != std::string::npos || lower.find(".shx") != std::string::npos ||
          lower.find(".kna") != std::string::npos)
        continue;
      const std::string extension = name.substr(name.rfind('.'));
      const std::string lowerExtension = lowerCase(extension);
      const std::string from = sourceFolder + name;
      const std::string to = targetStem + extension;
      if (lowerExtension == ".sbn" || lowerExtension == ".sbx" || lowerExtension == ".qix") {
        protocolLine(from + ": " + text(kTextSpatialIndexLeftOut));
        continue;
      }
      if ((lowerExtension == ".prj" || lowerExtension == ".qpj") && !sameSystem) {
        protocolLine(from + ": " + text(kTextSystemFileLeftOut));
        continue;
      }
      protocolLine(from + " --> " + to);
      const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
      StagedFile* copy = in >= 0 ? target.companion(to, error) : nullptr;
      bool copied = copy != nullptr;
      if (copy) {
        char block[64 * 1024];
        while (true) {
          const ssize_t n = ::read(in, block, sizeof block);
          if (n < 0 && errno == EINTR) continue;
          if (n <= 0) {
            copied = n == 0;
            break;
          }
          if (!copy->append(std::string_view(block, static_cast<std::size_t>(n)))) {
            copied = false;
            break;
          }
        }
      }
      if (in >= 0) ::close(in);
      if (!copied) {
        if (copy) writeFailed = true;
        failure = from + ": " + text(kTextCopyFailed);
        break;
      }
    }
  }
  if (!failure && w._NLAUFSTATUS == 2) failure = text(kTextAbort);

  // The target stays with the records copied before a stop; only a failed write drops it.
  bool committed = false;
  if (headerRead && !writeFailed) {
    int commitError = 0;
    committed = engine.commitTarget(commitError);
    if (!committed && !failure) failure = writeFailure(targetName, commitError);
  }

  // ---- Summary ----
  std::string summary = std::to_string(points) + " " + text(kTextTransformed);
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
  for (const std::string& m : missing) protocolLine(m);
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
