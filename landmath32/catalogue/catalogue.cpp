#include "catalogue/catalogue.h"

#include "catalogue/fields.h"
#include "catalogue/format.h"
#include "core/cp1252.h"
#include "core/regular_file.h"
#include "frame/directory.h"
#include "frame/fatal.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <unistd.h>

namespace lm {
namespace {

using namespace format;

bool readAll(int fd, std::uint64_t position, void* buffer, std::size_t length)
{
    auto* p = static_cast<std::uint8_t*>(buffer);
    while (length > 0) {
        const ssize_t got = ::pread(fd, p, length, static_cast<off_t>(position));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        p += got;
        position += static_cast<std::uint64_t>(got);
        length -= static_cast<std::size_t>(got);
    }
    return true;
}

LibText text(const char* utf8) { return LibText(std::string_view(cp1252(utf8))); }

LibText byLanguage(const char* german, const char* english)
{
    return text(state().language == 1 ? german : english);
}

bool isFirstUser(Code n) { return n >= 1001 && n <= 1099; }
bool isSecondUser(Code n) { return n >= 1101 && n <= 1199; }
bool isUserSystem(Code n) { return isFirstUser(n) || isSecondUser(n); }

// The smallest record length whose fields all lie inside the record, per section.
bool recordHoldsFields(int section, std::uint32_t r, std::uint32_t t)
{
    switch (section) {
    case SystemTypes:
    case DefaultReferences:
    case Kinds:
        return r >= 2;
    case Areas:
        return 3 * (r / 4) + 8 <= r;
    case Parameters:
        return 7 * (r / 8) + 8 <= r;
    case References:
        return 6 * (r / 7) + 8 <= r && r >= 56 && 2 * ((r - 56) / 3) + 2 <= r - 56;
    case EllipsoidAxes:
        return r / 2 + 8 <= r;
    case TypeBounds:
        return t >= kBoundsRecord;
    default:   // text sections
        return 2 * t <= r;
    }
}

}  // namespace

Catalogue::~Catalogue()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::unique_ptr<Catalogue> Catalogue::open(const std::string& path, Code language, LibText& failure)
{
    std::unique_ptr<Catalogue> c(new (std::nothrow) Catalogue);
    if (!c) {
        failure = "Memory alloc error";
        return nullptr;
    }
    std::uint64_t fileSize = 0;
    c->fd_ = openRegularFile(path.c_str(), &fileSize);
    if (c->fd_ < 0) {
        failure = "File LandmathBn.bin not found";
        return nullptr;
    }
    auto malformed = [&](const char* what) {
        failure = LibText("Malformed file LandmathBn.bin: ") + what;
        return nullptr;
    };

    std::uint8_t header[kHeaderSize];
    if (!readAll(c->fd_, 0, header, sizeof header)) {
        failure = "Error reading file LandmathBn.bin";
        return nullptr;
    }
    const std::uint16_t version = readWordAt(header, 11);
    const LibText digits = LibText::formatUInt16Zero(version, 4);
    if (!(digits.left(2) + "." + digits.right(2) == "14.06")) {
        failure = LibText("Wrong LandmathBn.bin file version\r\nLandmathBn: ") +
                  LibText::formatDoubleZero(version / 100.0, 5, 2) + "\r\nLANDMATH32: 14.06";
        return nullptr;
    }
    const std::uint32_t directoryEnd = readLongAt(header, 5);
    const std::uint32_t h = readWordAt(header, 9);
    const int entries = static_cast<int>(readWordAt(header, 13)) - 1;
    if (entries < kRequiredSections)
        return malformed("fewer than 19 sections in the directory");
    if (h < kEntrySize)
        return malformed("directory entries shorter than 14 bytes");
    try {
        c->directory_.assign(static_cast<std::size_t>(entries), SectionEntry{});
    } catch (const std::bad_alloc&) {
        failure = "Memory alloc error";
        return nullptr;
    }

    std::vector<std::uint8_t> buffer;
    if (directoryEnd <= h || directoryEnd > fileSize) {
        failure = "Error 1 reading file LandmathBn.bin";
        return nullptr;
    }
    buffer.resize(directoryEnd - h);
    if (!readAll(c->fd_, h, buffer.data(), buffer.size())) {
        failure = "Error 1 reading file LandmathBn.bin";
        return nullptr;
    }
    if (static_cast<std::uint64_t>(entries - 1) * h + kEntrySize > buffer.size())
        return malformed("directory shorter than its entries");
    for (int i = 0; i < entries; ++i) {
        const std::uint8_t* e = buffer.data() + static_cast<std::size_t>(i) * h;
        SectionEntry& s = c->directory_[static_cast<std::size_t>(i)];
        s.offset = readLongAt(e, 1);
        s.length = readLongAt(e, 5);
        s.recordLength = readWordAt(e, 9);
        s.textLength = readWordAt(e, 11);
        s.recordCount = readWordAt(e, 13);
    }

    // Every record the readers may address must lie inside the file and hold its fields.
    for (int section = 0; section < AlphanumericList; ++section) {
        const SectionEntry& s = c->directory_[static_cast<std::size_t>(section)];
        if (s.recordCount == 0)
            continue;
        const std::string number = std::to_string(section);
        if (!recordHoldsFields(section, s.recordLength, s.textLength)) {
            const bool textSection = section == ValueCaptions || section == SystemNames || section == InputMasks ||
                                     section == ReferenceNames || section == EllipsoidNames ||
                                     section == UserTypeNames || section == UserTypeCaptions;
            failure = LibText("Malformed file LandmathBn.bin: section ") + number.c_str() +
                      (textSection ? ": text slot wider than half a record" : ": records too short for their fields");
            return nullptr;
        }
        std::uint64_t end = s.offset + static_cast<std::uint64_t>(s.recordCount) * s.recordLength;
        if (section == TypeBounds)
            end = s.offset + static_cast<std::uint64_t>(s.recordCount - 1) * s.recordLength + s.textLength;
        if (end > fileSize) {
            failure = LibText("Malformed file LandmathBn.bin: section ") + number.c_str() + " lies outside the file";
            return nullptr;
        }
    }

    const std::uint32_t systems = c->directory_[SystemTypes].recordCount;
    const std::uint32_t references = c->directory_[References].recordCount;
    struct List {
        int section;
        BitArrayPtr* set;
        std::uint32_t bits;
        const char* readError;
    };
    const List lists[] = {
        {AlphanumericList, &c->alphanumeric_, systems + 1, "Error 2 reading file LandmathBn.bin"},
        {EquivalentList, &c->equivalent_, references + 1, "Error 3 reading file LandmathBn.bin"},
        {GridList, &c->grid_, references + 1, "Error 4 reading file LandmathBn.bin"},
        {NoShiftList, &c->noShift_, references + 1, "Error 5 reading file LandmathBn.bin"},
    };
    for (const List& list : lists) {
        const SectionEntry& s = c->directory_[static_cast<std::size_t>(list.section)];
        if (static_cast<std::uint64_t>(s.offset) + s.length > fileSize) {
            failure = list.readError;
            return nullptr;
        }
        buffer.resize(s.length);
        if (s.length > 0 && !readAll(c->fd_, s.offset, buffer.data(), buffer.size())) {
            failure = list.readError;
            return nullptr;
        }
        if (2u * s.recordCount > s.length) {
            failure = LibText("Malformed file LandmathBn.bin: section ") + std::to_string(list.section).c_str() +
                      " lies outside the file";
            return nullptr;
        }
        list.set->reset(bitArrayCreate(list.bits));
        if (!*list.set) {
            failure = "Error allocating BitArray";
            return nullptr;
        }
        for (std::uint32_t k = 0; k < s.recordCount; ++k)
            bitArraySet(list.set->get(), readWordAt(buffer.data(), static_cast<int>(2 * k + 1)));
    }
    c->cacheLanguage_ = language;
    return c;
}

bool Catalogue::inSection(int section, Code n) const
{
    return n >= 1 && n <= directory_[static_cast<std::size_t>(section)].recordCount;
}

bool Catalogue::readRecord(int section, Code n, std::uint32_t within, std::uint32_t length,
                           std::vector<std::uint8_t>& out)
{
    const SectionEntry& s = directory_[static_cast<std::size_t>(section)];
    const std::uint64_t position = s.offset + static_cast<std::uint64_t>(n - 1) * s.recordLength + within;
    try {
        out.assign(length, 0);
    } catch (const std::bad_alloc&) {
        setLibError(18);
        return false;
    }
    ++fileReads_;
    if (!readAll(fd_, position, out.data(), length)) {
        setLibError(20);
        return false;
    }
    return true;
}

bool Catalogue::readSlot(int section, Code n, LibText& slot)
{
    const SectionEntry& s = directory_[static_cast<std::size_t>(section)];
    const Code language = state().language == 2 ? 2 : 1;
    std::vector<std::uint8_t> buffer;
    if (!readRecord(section, n, static_cast<std::uint32_t>(language - 1) * s.textLength, s.textLength, buffer))
        return false;
    slot = LibText(std::string_view(reinterpret_cast<const char*>(buffer.data()), buffer.size()));
    return true;
}

bool Catalogue::readWord(int section, Code n, Code& value)
{
    std::vector<std::uint8_t> buffer;
    if (!readRecord(section, n, 0, directory_[static_cast<std::size_t>(section)].recordLength, buffer))
        return false;
    value = readWordAt(buffer.data(), 1);
    return true;
}

void Catalogue::clearTextCaches()
{
    axisCache_.clear();
    nameCache_.clear();
    maskCache_.clear();
    referenceNameCache_.clear();
    ellipsoidNameCache_.clear();
    typeNameCache_.clear();
    captionCache_.clear();
}

void Catalogue::syncLanguage()
{
    if (state().language != cacheLanguage_) {
        clearTextCaches();
        cacheLanguage_ = state().language;
    }
}

// ---- text readers ----------------------------------------------------------------

bool Catalogue::systemName(Code system, LibText& name)
{
    syncLanguage();
    if (const LibText* hit = nameCache_.find(system)) {
        name = *hit;
        return true;
    }
    if (!inSection(SystemNames, system)) {
        if (system >= 1001 && system <= 1050) {
            name = byLanguage("1. benutzerdefiniertes Koordinatensystem", "1st user-defined Coordinate System");
            return true;
        }
        if (isSecondUser(system)) {
            name = byLanguage("2. benutzerdefiniertes Koordinatensystem", "2nd user-defined Coordinate System");
            return true;
        }
        name = "";
        setLibError(12);
        return false;
    }
    LibText slot;
    if (!readSlot(SystemNames, system, slot))
        return false;
    name = slot.trimRight();
    nameCache_.insert(system, name);
    return true;
}

bool Catalogue::axisNames(Code system, LibText& first, LibText& second)
{
    syncLanguage();
    if (const TwoTexts* hit = axisCache_.find(system)) {
        first = hit->first;
        second = hit->second;
        return true;
    }
    if (!inSection(ValueCaptions, system)) {
        if (isUserSystem(system)) {
            first = byLanguage("1. Wert", "1st val.");
            second = byLanguage("2. Wert", "2nd val.");
            return true;
        }
        first = "";
        second = "";
        setLibError(12);
        return false;
    }
    LibText slot;
    if (!readSlot(ValueCaptions, system, slot))
        return false;
    const int half = directory_[ValueCaptions].textLength / 2;
    TwoTexts texts{slot.left(half).trimRight(), slot.right(half).trimRight()};
    axisCache_.insert(system, texts);
    first = texts.first;
    second = texts.second;
    return true;
}

bool Catalogue::inputMasks(Code system, LibText& mask1, LibText& mask2)
{
    syncLanguage();
    if (const TwoTexts* hit = maskCache_.find(system)) {
        mask1 = hit->first;
        mask2 = hit->second;
        return true;
    }
    if (!inSection(InputMasks, system)) {
        if (isUserSystem(system)) {
            mask1 = "?xxxxxxx";
            mask2 = "?yyyyyyy";
            return true;
        }
        mask1 = "";
        mask2 = "";
        setLibError(12);
        return false;
    }
    LibText slot;
    if (!readSlot(InputMasks, system, slot))
        return false;
    const int half = directory_[InputMasks].textLength / 2;
    TwoTexts texts{slot.left(half).trimRight(), slot.right(half).trimRight()};
    maskCache_.insert(system, texts);
    mask1 = texts.first;
    mask2 = texts.second;
    return true;
}

bool Catalogue::referenceName(Code reference, LibText& name)
{
    syncLanguage();
    if (const LibText* hit = referenceNameCache_.find(reference)) {
        name = *hit;
        return true;
    }
    if (!inSection(ReferenceNames, reference)) {
        switch (reference) {
        case 0:
            name = byLanguage("Standardbezugssystem", "Default Reference System");
            return true;
        case 1001:
        case 1002:
            name = byLanguage("Benutzerdefiniertes geodätisches Bezugssystem", "User-defined geodetic Reference System");
            return true;
        case 1100:
            name = byLanguage("Ohne Bezugssystemwechsel auf Standard-Ellipsoiden",
                              "Without Reference System Transition on standard ellipsoids");
            return true;
        case 1150:
            name = byLanguage("Ohne Bezugssystemwechsel auf benutzerdef. Ellipsoiden",
                              "Without Reference System Transition on user defined ellipsoids");
            return true;
        case 1200:
            name = byLanguage("Ohne Bezugssystemwechsel und ohne Ellipsoidübergang",
                              "Without Reference System Transition and Ellipsoid Transition");
            return true;
        default:
            setLibError(9);
            return false;
        }
    }
    LibText slot;
    if (!readSlot(ReferenceNames, reference, slot))
        return false;
    name = slot.trimRight();
    referenceNameCache_.insert(reference, name);
    return true;
}

bool Catalogue::ellipsoidName(Code ellipsoid, LibText& name)
{
    syncLanguage();
    if (const LibText* hit = ellipsoidNameCache_.find(ellipsoid)) {
        name = *hit;
        return true;
    }
    if (!inSection(EllipsoidNames, ellipsoid)) {
        if (ellipsoid == 1001 || ellipsoid == 1002) {
            name = byLanguage("Benutzerdefiniertes Ellipsoid", "User-defined ellipsoid");
            return true;
        }
        setLibError(11);
        return false;
    }
    LibText slot;
    if (!readSlot(EllipsoidNames, ellipsoid, slot))
        return false;
    name = slot.trimRight();
    ellipsoidNameCache_.insert(ellipsoid, name);
    return true;
}

bool Catalogue::userTypeName(Code type, LibText& name)
{
    syncLanguage();
    if (const LibText* hit = typeNameCache_.find(type)) {
        name = *hit;
        return true;
    }
    if (!inSection(UserTypeNames, type)) {
        if (type == kGeographicReader) {
            name = byLanguage("Geographische Projektion", "Geographic Projection");
            return true;
        }
        name = "";
        setLibError(12);
        return false;
    }
    LibText slot;
    if (!readSlot(UserTypeNames, type, slot))
        return false;
    name = slot.trimRight();
    typeNameCache_.insert(type, name);
    return true;
}

bool Catalogue::userTypeCaptions(Code type, int& count, TypeCaptions& captions)
{
    syncLanguage();
    auto countOf = [](const TypeCaptions& c) {
        for (int i = 8; i >= 2; --i)
            if (!c[static_cast<std::size_t>(i - 1)].isEmpty())
                return i;
        return 1;
    };
    if (const TypeCaptions* hit = captionCache_.find(type)) {
        captions = *hit;
        count = countOf(captions);
        return true;
    }
    if (!inSection(UserTypeCaptions, type)) {
        if (type == kGeographicReader) {
            captions = {};
            captions[0] = byLanguage("Längeneinheiten", "Longitude units");
            captions[1] = byLanguage("Breiteneinheiten", "Latitude units");
            captions[2] = byLanguage("[Grad] relativ zu Greenwich", "[degrees] relative to Greenwich");
            count = countOf(captions);
            return true;
        }
        setLibError(12);
        return false;
    }
    LibText slot;
    if (!readSlot(UserTypeCaptions, type, slot))
        return false;
    const int w = directory_[UserTypeCaptions].textLength / 8;
    TypeCaptions read;
    read[0] = slot.left(w).trimRight();
    for (int i = 1; i < 8; ++i)
        read[static_cast<std::size_t>(i)] = slot.substring(i * w + 1, w).trimRight();
    captionCache_.insert(type, read);
    captions = read;
    count = countOf(captions);
    return true;
}

// ---- number readers --------------------------------------------------------------

bool Catalogue::readProjectionType(Code system, Code& type)
{
    if (!inSection(SystemTypes, system)) {
        if ((system >= 1001 && system <= 1016) || (system >= 1101 && system <= 1116)) {
            type = system % 100;
            return true;
        }
        setLibError(12);
        return false;
    }
    Code value = 0;
    if (!readWord(SystemTypes, system, value))
        return false;
    typeCache_.insert(system, value);
    type = value;
    return true;
}

bool Catalogue::projectionKind(Code system, Code& kind)
{
    if (const Code* hit = kindCache_.find(system)) {
        kind = *hit;
        return true;
    }
    if (!inSection(Kinds, system)) {
        if ((system >= 1001 && system <= 1016) || (system >= 1101 && system <= 1116)) {
            kind = system % 100;
            return true;
        }
        setLibError(12);
        return false;
    }
    Code value = 0;
    if (!readWord(Kinds, system, value))
        return false;
    kindCache_.insert(system, value);
    kind = value;
    return true;
}

Code Catalogue::defaultReference(Code system)
{
    if (const Code* hit = defaultReferenceCache_.find(system))
        return *hit;
    if (!inSection(DefaultReferences, system))
        return isUserSystem(system) ? 10 : 0;
    Code value = 0;
    if (!readWord(DefaultReferences, system, value))
        return 0;
    defaultReferenceCache_.insert(system, value);
    return value;
}

namespace {

// Area of a user coordinate system, derived from its parameters.
bool userSystemArea(Code n, Area& area)
{
    if (!isUserSystem(n))
        return false;
    const auto& p = state().userSystem[isSecondUser(n) ? 1 : 0].p;
    const int t = n % 100;
    const double p1 = p[0], p2 = p[1], p3 = p[2], p4 = p[3];
    auto latitudes = [&](double south, double north, double limit) {
        area.south = std::max(south, -limit);
        area.north = std::min(north, limit);
    };
    switch (t) {
    case 1:
    case 3:
        area = {p1 - 20, p1 + 20, -89, 89};
        break;
    case 4:
        area = {p3 - 20, p3 + 20, -89, 89};
        break;
    case 14:
        area = {p3 - 30, p3 + 30, -89, 89};
        break;
    case 5:
    case 6:
    case 7:
    case 8:
    case 10:
        area.west = p1 - 20;
        area.east = p1 + 20;
        latitudes(p2 - 20, p2 + 20, 89);
        break;
    case 9:
        area.west = p1 - 5;
        area.east = p1 + 5;
        latitudes(p2 - 5, p2 + 5, 89);
        break;
    case 11:
        area.west = p1 - 10;
        area.east = p3 + 10;
        latitudes(p2 - 10, p4 + 10, 90);
        break;
    case 2:
    case 12:
    case 15:
        area = {-180, 180, -89, 89};
        break;
    case 13:
        area = {-180, 180, -90, 90};
        break;
    case 16:
        area = isSecondUser(n) ? Area{-180, 180, -89, 89} : Area{-180, 180, -90, 90};
        break;
    default:
        return false;
    }
    area.west = std::max(area.west, -180.0);
    area.east = std::min(area.east, 180.0);
    return true;
}

}  // namespace

bool Catalogue::readSystemArea(Code system, Area& area)
{
    if (!inSection(Areas, system)) {
        if (userSystemArea(system, area))
            return true;
        setLibError(12);
        return false;
    }
    std::vector<std::uint8_t> buffer;
    const int r = directory_[Areas].recordLength;
    if (!readRecord(Areas, system, 0, static_cast<std::uint32_t>(r), buffer))
        return false;
    const int step = r / 4;
    Area read{readDoubleAt(buffer.data(), 1), readDoubleAt(buffer.data(), step + 1),
              readDoubleAt(buffer.data(), 2 * step + 1), readDoubleAt(buffer.data(), 3 * step + 1)};
    areaCache_.insert(system, read);
    area = read;
    return true;
}

bool Catalogue::readProjectionParameters(int readerType, Code system, ParameterValues& values)
{
    const int k = parameterCount(readerType);
    if (k == 0) {
        setLibError(12);
        return false;
    }
    if (ownUserNumber(readerType, system)) {
        const auto& p = state().userSystem[system >= 1100 ? 1 : 0].p;
        values = {};
        std::copy_n(p.begin(), k, values.begin());
        return true;
    }
    if (readerType == 11) {   // this type exists only as a user definition
        setLibError(12);
        return false;
    }
    // The record cache was asked inline before this reader (projectionParameters, catalogue.h).
    if (!inSection(Parameters, system)) {
        setLibError(12);
        return false;
    }
    std::vector<std::uint8_t> buffer;
    const int r = directory_[Parameters].recordLength;
    if (!readRecord(Parameters, system, 0, static_cast<std::uint32_t>(r), buffer))
        return false;
    ParameterEntry entry;
    entry.count = k;
    for (int i = 0; i < k; ++i)
        entry.values[static_cast<std::size_t>(i)] = readDoubleAt(buffer.data(), i * (r / 8) + 1);
    parameterCache_.insert(system, entry);
    values = entry.values;
    return true;
}

bool Catalogue::readEllipsoidAxes(Code ellipsoid, double& a, double& b)
{
    if (!inSection(EllipsoidAxes, ellipsoid)) {
        if (ellipsoid == 1001 || ellipsoid == 1002) {
            const UserEllipsoid& user = ellipsoid == 1001 ? state().userSource : state().userTarget;
            a = user.a;
            b = user.b;
            return true;
        }
        setLibError(11);
        return false;
    }
    std::vector<std::uint8_t> buffer;
    const int r = directory_[EllipsoidAxes].recordLength;
    if (!readRecord(EllipsoidAxes, ellipsoid, 0, static_cast<std::uint32_t>(r), buffer))
        return false;
    AxesEntry entry{readDoubleAt(buffer.data(), 1), readDoubleAt(buffer.data(), r / 2 + 1), false};
    Code side = 0;
    if (entry.a == 0 && isGridReference(ellipsoid) && gridAxes_ && gridSide(ellipsoid, side)) {
        entry.a = side != 0 ? gridAxes_->majorF : gridAxes_->majorT;
        entry.b = side != 0 ? gridAxes_->minorF : gridAxes_->minorT;
        entry.fromGrid = true;
    }
    if (entry.a == 0) {
        setLibError(11);
        return false;
    }
    axesCache_.insert(ellipsoid, entry);
    a = entry.a;
    b = entry.b;
    return true;
}

void Catalogue::setOpenGridAxes(std::optional<GridAxes> axes)
{
    gridAxes_ = axes;
    axesCache_.removeIf([](const AxesEntry& e) { return e.fromGrid; });
}

bool Catalogue::shiftParameters(Code source, Code target, ShiftParameters& p)
{
    if (!inSection(References, source) || !inSection(References, target)) {
        if (source == 1001 || source == 1002 || target == 1001 || target == 1002) {
            const UserTransition& u = state().userTransition;
            if (u.defined > 0) {
                p = {u.dx, u.dy, u.dz, u.rx, u.ry, u.rz, u.scale};
                return true;
            }
            setLibError(10);
            return false;
        }
        setLibError(9);
        return false;
    }
    if (const ShiftParameters* hit = shiftCache_.find(Pair{source, target})) {
        p = *hit;
        return true;
    }
    const int r = directory_[References].recordLength;
    const int t = r / 7;
    std::vector<std::uint8_t> a, b;
    if (!readRecord(References, source, 0, static_cast<std::uint32_t>(r), a) ||
        !readRecord(References, target, 0, static_cast<std::uint32_t>(r), b))
        return false;
    auto diff = [&](int k) { return readDoubleAt(a.data(), k * t + 1) - readDoubleAt(b.data(), k * t + 1); };
    ShiftParameters read{diff(0), diff(1), diff(2), diff(3), diff(4), diff(5), diff(6) * 0.000001 + 1};
    shiftCache_.insert(Pair{source, target}, read);
    p = read;
    return true;
}

bool Catalogue::gridRelations(Code reference, GridRelations& relations)
{
    if (!isGridReference(reference) || !inSection(References, reference)) {
        setLibError(9);
        return false;
    }
    if (const GridRelations* hit = gridCache_.find(reference)) {
        relations = *hit;
        return true;
    }
    const std::uint32_t length = directory_[References].recordLength - 56u;
    std::vector<std::uint8_t> buffer;
    if (!readRecord(References, reference, 56, length, buffer))
        return false;
    const int w = static_cast<int>(length / 3);
    GridRelations read{readWordAt(buffer.data(), 1), readWordAt(buffer.data(), w + 1),
                       readWordAt(buffer.data(), 2 * w + 1)};
    gridCache_.insert(reference, read);
    relations = read;
    return true;
}

bool Catalogue::gridSide(Code reference, Code& side)
{
    GridRelations r;
    if (!gridRelations(reference, r))
        return false;
    side = r.side;
    return true;
}

Code Catalogue::gridPartner(Code reference)
{
    GridRelations r;
    return gridRelations(reference, r) ? r.partner : 0;
}

Code Catalogue::gridEquivalent(Code reference)
{
    GridRelations r;
    if (!gridRelations(reference, r))
        return 0;
    if (r.equivalent == 0)
        setLibError(26);
    return r.equivalent;
}

bool Catalogue::userTypeBounds(Code type, UserTypeBounds& bounds)
{
    if (const UserTypeBounds* hit = boundsCache_.find(type)) {
        bounds = *hit;
        return true;
    }
    if (!inSection(format::TypeBounds, type)) {
        if (type == kGeographicReader) {
            UserTypeBounds fixed;
            fixed.minimum = {180, 90, 0, 0, 0, 0, 0, 0};
            fixed.maximum = {648000, 324000, 180, 0, 0, 0, 0, 0};
            fixed.excluded.fill(kNoExcludedValue);
            fixed.order.fill(kNoOrder);
            fixed.count = 3;
            bounds = fixed;
            return true;
        }
        setLibError(12);
        return false;
    }
    std::vector<std::uint8_t> buffer;
    if (!readRecord(format::TypeBounds, type, 0, directory_[format::TypeBounds].textLength, buffer))
        return false;
    UserTypeBounds read;
    for (int i = 0; i < 8; ++i) {
        const auto u = static_cast<std::size_t>(i);
        read.minimum[u] = readDoubleAt(buffer.data(), 16 * i + 1);
        read.maximum[u] = readDoubleAt(buffer.data(), 16 * i + 9);
        read.excluded[u] = readDoubleAt(buffer.data(), kBoundsExcludedOffset + 8 * i + 1);
        read.order[u] = readWordAt(buffer.data(), kBoundsOrderOffset + 2 * i + 1);
    }
    read.count = readWordAt(buffer.data(), kBoundsCountOffset + 1);
    boundsCache_.insert(type, read);
    bounds = read;
    return true;
}

void openCatalogue()
{
    LibraryState& s = state();
    s.catalogue.reset();
    const std::string path = findFileInDirectory(s.libraryDirectory.str(), "LandmathBn.bin");
    LibText failure;
    auto opened = Catalogue::open(path, s.language, failure);
    if (!opened)
        fatalReport(failure, EXIT_FAILURE);
    s.catalogue = std::move(opened);
}

void closeCatalogue() { state().catalogue.reset(); }

}  // namespace lm
