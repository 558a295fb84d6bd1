/*
 * Reads, changes, creates and extends dBase tables. A Table works on top of shapelib: it holds a
 * file lock for as long as it lives, keeps a copy of the current record and serves fields from
 * that copy, while read-only tables fetch records through a block cache of their own. Open tables
 * can be registered under an alias in a shared map guarded by a mutex. The Appender bypasses
 * shapelib: it writes records behind the existing ones and updates the header at the end, or puts
 * the old state back. Failures of tables leave a text per thread; the Appender reports errno
 * values.
 */
#include "platform/dbase/dbase.h"

#include <shapefil.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <climits>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>

#include "platform/codepage/codepage.h"
#include "platform/files/files.h"
#include "platform/runtime/numbers.h"

namespace platform::dbase {
namespace {

// Kept per thread, so a failure in one thread does not replace the text another thread is about to
// read.
thread_local std::string tLastError;

void setError(std::string text) { tLastError = std::move(text); }

void hookError(const char* message) { setError(message ? message : "table error"); }

// Put together byte by byte, so the data needs no alignment and the machine's byte order does not
// matter.
std::uint32_t le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
unsigned le16(const unsigned char* p) { return static_cast<unsigned>(p[0]) | static_cast<unsigned>(p[1]) << 8; }

// Opens a file for the table driver: regular files only, and without waiting on one that is not
// (a FIFO without a writer would block the open for ever).
SAFile openRegular(const char* filename, const char* access) {
    // A null mode becomes an empty text, which matches neither r nor w and ends in a null result.
    const std::string_view mode(access ? access : "");
    const bool update = mode.find('+') != std::string_view::npos;
    // Non-blocking mode serves the opening alone; it is switched off again once the file is known
    // to be regular.
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (mode.starts_with('r')) flags |= update ? O_RDWR : O_RDONLY;
    else if (mode.starts_with('w')) flags |= (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    else return nullptr;
    const int fd = ::open(filename, flags, 0666);
    if (fd < 0) return nullptr;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // Set after the close, which could itself change errno.
        errno = EINVAL;
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // From here the stream owns the descriptor. If fdopen fails it does not, and the descriptor
    // must be closed by hand.
    std::FILE* file = ::fdopen(fd, access);
    if (!file) ::close(fd);
    return reinterpret_cast<SAFile>(file);
}

// The default hooks treat the file as a C stream, which is why openRegular returns a FILE pointer.
// Only opening and error reporting are replaced.
SAHooks hooks() {
    SAHooks h;
    SASetupDefaultHooks(&h);
    h.FOpen = openRegular;
    h.Error = hookError;
    return h;
}

// Shared by all threads, whereas the walk hook below belongs to the thread that set it.
std::atomic<bool> gDeletedHidden{true};
thread_local std::function<bool()> tWalkHook;

// The hook is asked after every so many records a move has passed over.
constexpr std::size_t kWalkStep = 4096;

// Whether a move that has now passed over `passed` records goes on.
bool walkGoesOn(std::size_t passed) { return passed % kWalkStep != 0 || !tWalkHook || tWalkHook(); }
std::atomic<unsigned> gDefaultCodePage{codepage::CP_OEMCP};

DBFHandle dbf(void* h) { return static_cast<DBFHandle>(h); }

std::string upperAscii(std::string_view s) {
    std::string r(s);
    for (auto& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

// Code pages of the language driver byte.
struct Ldid {
    int id;
    unsigned cp;
};
// Several bytes can name the same code page, for instance 0x01 and 0x09 for 437. This table serves
// reading; ldidOf picks the one byte that is written, and each byte it returns leads back to the
// same page here.
constexpr Ldid kLdids[] = {
    {0x01, 437},  {0x02, 850},  {0x03, 1252}, {0x08, 865},  {0x09, 437},  {0x0A, 850},
    {0x0B, 437},  {0x0D, 437},  {0x0E, 850},  {0x0F, 437},  {0x10, 850},  {0x11, 437},
    {0x12, 850},  {0x13, 932},  {0x14, 850},  {0x15, 437},  {0x16, 850},  {0x17, 865},
    {0x18, 437},  {0x19, 437},  {0x1A, 850},  {0x1B, 437},  {0x1C, 863},  {0x1D, 850},
    {0x1F, 852},  {0x22, 852},  {0x23, 852},  {0x24, 860},  {0x25, 850},  {0x26, 866},
    {0x37, 850},  {0x40, 852},  {0x4D, 936},  {0x4E, 949},  {0x4F, 950},  {0x50, 874},
    {0x57, 1252}, {0x58, 1252}, {0x59, 1252}, {0x64, 852},  {0x65, 866},  {0x66, 865},
    {0x67, 861},  {0x6A, 737},  {0x6B, 857},  {0x6C, 863},  {0x78, 950},  {0x79, 949},
    {0x7A, 936},  {0x7B, 932},  {0x7C, 874},  {0x86, 737},  {0x87, 852},  {0x88, 857},
    {0xC8, 1250}, {0xC9, 1251}, {0xCA, 1254}, {0xCB, 1253}, {0xCC, 1257},
};

// The language driver byte that new tables of a code page get (0 when there is none).
int ldidOf(unsigned cp) {
    switch (cp) {
        case 437: return 0x01;
        case 850: return 0x02;
        case 1252: return 0x57;
        case 852: return 0x64;
        case 866: return 0x65;
        case 865: return 0x66;
        case 861: return 0x67;
        case 737: return 0x6A;
        case 857: return 0x6B;
        case 863: return 0x6C;
        case 1250: return 0xC8;
        case 1251: return 0xC9;
        case 1254: return 0xCA;
        case 1253: return 0xCB;
        case 1257: return 0xCC;
        case 874: return 0x7C;
        case 932: return 0x7B;
        case 936: return 0x7A;
        case 949: return 0x79;
        case 950: return 0x78;
        default: return 0;
    }
}

// The setting is loaded once, so a change by another thread cannot fall between the comparisons.
// An OEM default follows the locale at the time of the call.
unsigned resolvedDefault() {
    unsigned cp = gDefaultCodePage.load();
    if (cp == codepage::CP_ACP) return codepage::GetACP();
    if (cp == codepage::CP_OEMCP) return codepage::GetOEMCP();
    return cp;
}

// The code page named by shapelib's code page text ("LDID/87" or the content of a .cpg file),
// in every spelling that programs write: LDID/87, 1252, CP1252, WINDOWS-1252, ANSI 1252, OEM,
// OEM 850, IBM437, 88591, 8859_1, ISO-8859-1, ISO88591, ISO_8859-1, LATIN1, L1, UTF-8, UTF8,
// 65001, US-ASCII, SHIFT_JIS, GBK, BIG5, KOI8-R, ... in any letter case. Anything else is the
// default code page.
unsigned codePageOf(const char* mark) {
    if (!mark || !*mark) return resolvedDefault();
    std::string m = upperAscii(mark);
    // A .cpg file may begin with a UTF-8 byte order mark. upperAscii leaves bytes above 0x7F
    // alone, so the mark is still recognisable here.
    if (m.rfind("\xEF\xBB\xBF", 0) == 0) m.erase(0, 3);
    // Blanks, hyphens and underscores join the parts of a name in as many ways as there are
    // programs: they are left out.
    m.erase(std::remove_if(m.begin(), m.end(),
                           [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '-' || c == '_'; }),
            m.end());
    // Gives 0 unless the whole text is a number in range, so 0 serves as "not a number" in all the
    // tests below.
    const auto number = [](std::string_view s) -> unsigned {
        unsigned v = 0;
        auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size() ? v : 0;
    };
    // Returns what follows the prefix as a view into m, so m must not change while the view is in
    // use.
    const auto after = [&m](std::string_view prefix) -> std::optional<std::string_view> {
        if (m.rfind(prefix, 0) != 0) return std::nullopt;
        return std::string_view(m).substr(prefix.size());
    };
    // LDID/87 is 0x57 in the table and gives 1252. A driver byte that is not listed gives the
    // default.
    if (const auto id = after("LDID/")) {
        for (const auto& l : kLdids)
            if (l.id == static_cast<int>(number(*id))) return l.cp;
        return resolvedDefault();
    }
    // ISO 8859, also as the bare numbers 88591 ... 885916 that some programs write.
    for (std::string_view prefix : {"ISO8859", "8859"})
        if (const auto part = after(prefix))
            if (const unsigned k = number(*part); k >= 1 && k <= 16) return 28590 + k;
    // LATIN5 has the number 5, which the list maps to part 9, so the result is 28599.
    for (std::string_view prefix : {"LATIN", "L"}) {
        if (const auto part = after(prefix)) {
            // Latin 1 to 10 are parts 1 to 4, 9, 10, 13 to 16 of ISO 8859.
            constexpr unsigned kParts[] = {0, 1, 2, 3, 4, 9, 10, 13, 14, 15, 16};
            if (const unsigned k = number(*part); k >= 1 && k <= 10) return 28590 + kParts[k];
        }
    }
    // The names are spelled without hyphens and underscores, because those have been removed from
    // the text by now. A name must match as a whole.
    static const struct {
        const char* name;
        unsigned cp;
    } kNames[] = {{"UTF8", codepage::CP_UTF8}, {"USASCII", 20127}, {"ASCII", 20127}, {"SHIFTJIS", 932},
                  {"SJIS", 932},              {"GBK", 936},       {"GB2312", 936}, {"BIG5", 950},
                  {"EUCKR", 949},             {"UHC", 949},       {"KOI8R", 20866}, {"KOI8U", 21866},
                  {"GB18030", 54936}};
    for (const auto& n : kNames)
        if (m == n.name) return n.cp;
    // Bare OEM has to be handled before the loop, which needs digits after the prefix: OEM850 is
    // settled there.
    if (m == "OEM") return codepage::GetOEMCP();
    for (std::string_view prefix : {"WINDOWS", "WIN", "CP", "IBM", "ANSI", "OEM", "DOS", "MS", ""}) {
        if (const auto digits = after(prefix)) {
            const unsigned v = number(*digits);
            // 0 means no number was found, and 0 and 1 are also the numbers of the ANSI and OEM
            // aliases, so both are left out. A number that iconv cannot serve is passed over as
            // well.
            if (v > 1 && codepage::IsValidCodePage(v)) return v;
        }
    }
    return resolvedDefault();
}

// UTF-8 is returned unchanged and without a check. When the code page cannot be converted, the raw
// bytes are returned rather than nothing.
std::string fromTable(std::string_view bytes, unsigned cp) {
    if (cp == codepage::CP_UTF8) return std::string(bytes);
    auto r = codepage::convert(bytes, cp, codepage::CP_UTF8);
    return r ? *r : std::string(bytes);
}

// The counterpart of fromTable, with the same fallback: a text that cannot be converted is stored
// as the UTF-8 it came in.
std::string toTable(std::string_view text, unsigned cp) {
    if (cp == codepage::CP_UTF8) return std::string(text);
    auto r = codepage::convert(text, codepage::CP_UTF8, cp);
    return r ? *r : std::string(text);
}

// Zero bytes count as blanks, at both ends. The result is a view into the argument.
std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\0')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
    return s;
}

bool validName(std::string_view n) {
    // Ten characters leave room for the closing zero in the 11 bytes a field descriptor has for
    // the name.
    if (n.empty() || n.size() > 10) return false;
    if (!((n[0] >= 'A' && n[0] <= 'Z') || (n[0] >= 'a' && n[0] <= 'z'))) return false;
    return std::all_of(n.begin(), n.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

bool validField(const FieldInfo& f) {
    if (!validName(f.name)) return false;
    switch (f.type) {
        case 'C': return f.length >= 1 && f.length <= 254 && f.decimals == 0;
        case 'N':
        case 'F':
            // Decimals need a point and at least one digit before it, hence the 2: a field of
            // length 8 can have up to 6 decimals, and one of length 1 or 2 none.
            return f.length >= 1 && f.length <= 20 && f.decimals >= 0 &&
                   (f.decimals == 0 || f.decimals <= f.length - 2);
        case 'L': return f.length == 1 && f.decimals == 0;
        case 'D': return f.length == 8 && f.decimals == 0;
        default: return false;
    }
}

void stampToday(DBFHandle h) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // The year is passed as years since 1900, as tm holds it; the month is counted from 1 in the
    // table and from 0 in tm.
    DBFSetLastModifiedDate(h, tm.tm_year, tm.tm_mon + 1, tm.tm_mday);
}

// The map owns the tables. Its keys are aliases in upper case, so the functions that look one up
// must convert it first.
struct Areas {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<Table>> byAlias;
};

Areas& areas() {
    static Areas a;
    return a;
}

}  // namespace

std::unique_ptr<Table> Table::open(const std::string& path, bool shared, bool readOnly) {
    // Without waiting: a FIFO or a device is refused below, never waited on.
    int lockFd = ::open(path.c_str(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    // This descriptor is separate from the one the driver opens. It carries the lock for the life
    // of the table and also serves the direct reads.
    if (lockFd < 0) {
        setError("cannot open " + path + ": " + std::strerror(errno));
        return nullptr;
    }
    if (struct stat st{}; ::fstat(lockFd, &st) != 0 || !S_ISREG(st.st_mode)) {
        setError("cannot open " + path + ": not a regular file");
        ::close(lockFd);
        return nullptr;
    }
    // Nobody waits for the lock: a table in use is reported at once. An flock belongs to the
    // opening and not to the process, so a second exclusive opening in the same program is refused
    // too.
    if (::flock(lockFd, (shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        setError(path + " is in use");
        ::close(lockFd);
        return nullptr;
    }
    SAHooks h = hooks();
    // Cleared first, so that an empty text after a failed opening means the driver gave no reason
    // and a general one is needed.
    tLastError.clear();
    DBFHandle d = DBFOpenLL(path.c_str(), readOnly ? "rb" : "rb+", &h);
    if (!d) {
        if (tLastError.empty()) setError(path + " is not a dBase table");
        ::close(lockFd);
        return nullptr;
    }
    // The handle and the descriptor are given to the table before the next check that can fail, so
    // from then on a plain return releases both through the destructor.
    std::unique_ptr<Table> t(new Table());
    t->path_ = path;
    t->handle_ = d;
    t->lockFd_ = lockFd;
    t->readOnly_ = readOnly;
    t->codePage_ = codePageOf(DBFGetCodePage(d));
    const int n = DBFGetFieldCount(d);
    const int recordLength = d->nRecordLength;
    for (int i = 0; i < n; ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0, decimals = 0;
        DBFGetFieldInfo(d, i, name, &width, &decimals);
        FieldInfo f;
        f.name = name;
        f.type = DBFGetNativeFieldType(d, i);
        f.length = width;
        f.decimals = decimals;
        // Every field must lie within the record behind its deletion flag: the header's record
        // length is what each record read holds.
        const int at = d->panFieldOffset[i];
        // The width is compared with the room left, which avoids adding two numbers from the file.
        // With a record length of 11 and a field at 1, a width of 10 fits and 11 is refused.
        if (width < 0 || at < 1 || at > recordLength || width > recordLength - at) {
            setError(path + " is not a dBase table: field " + f.name + " does not fit into its records");
            return nullptr;
        }
        t->fields_.push_back(f);
        t->offsets_.push_back(static_cast<std::size_t>(at));
    }
    // The records are counted once, against the file's real size: a table cut short (or a header
    // that lies) ends at its last whole record, and no move ever reads past it.
    struct stat st{};
    ::fstat(lockFd, &st);
    const auto size = static_cast<std::uint64_t>(std::max<off_t>(st.st_size, 0));
    const auto headerLength = static_cast<std::uint64_t>(std::max(d->nHeaderLength, 0));
    // A file of 1000 bytes with a header of 65 and records of 100 has 935 bytes of records and so
    // 9 whole ones. A zero record length gives 0 instead of a division by zero.
    const std::uint64_t whole =
        recordLength > 0 && size > headerLength ? (size - headerLength) / static_cast<std::uint64_t>(recordLength) : 0;
    // The count as the header holds it (an unsigned 32-bit number), whatever the driver made of it.
    unsigned char count[4] = {};
    if (platform::readAllAt(lockFd, reinterpret_cast<char*>(count), sizeof count, 4) == 0) t->claimed_ = le32(count);
    // The smallest of the three wins, and INT_MAX keeps the conversion to int in range. The
    // driver's own count is overwritten, so lastRec and all moves follow this one.
    d->nRecords = static_cast<int>(std::min<std::uint64_t>({whole, t->claimed_, static_cast<std::uint64_t>(INT_MAX)}));
    // The table starts on its first visible record, or at the end if there is none.
    t->goTop();
    return t;
}

Table::~Table() {
    // The driver closes first, so anything it still has to write goes out while the lock is held.
    if (handle_) DBFClose(dbf(handle_));
    if (lockFd_ >= 0) ::close(lockFd_);
}

FieldInfo Table::field(std::size_t pos) const {
    // Field positions count from 1 throughout the class. An invalid one gives an empty FieldInfo.
    if (pos < 1 || pos > fields_.size()) return {};
    return fields_[pos - 1];
}

std::size_t Table::fieldPos(std::string_view name) const {
    // Names are compared without regard to ASCII case, the first match wins, and 0 means there is
    // no such field.
    std::string n = upperAscii(name);
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (upperAscii(fields_[i].name) == n) return i + 1;
    return 0;
}

std::size_t Table::lastRec() const {
    return static_cast<std::size_t>(std::max(0, DBFGetRecordCount(dbf(handle_))));
}

// The first byte of a record is its deletion flag. At the end of the table no record counts as
// deleted.
bool Table::deleted() const { return !eof_ && !record_.empty() && record_[0] == '*'; }

bool Table::load(std::size_t recNo) {
    // A number outside the table moves to the end position, one past the last record with no
    // record loaded. Other methods pass 0 to get there on purpose.
    if (recNo < 1 || recNo > lastRec()) {
        recNo_ = lastRec() + 1;
        eof_ = true;
        record_.clear();
        return false;
    }
    // A writable table reads through the driver, which may hold changes that are not yet in the
    // file; the cache reads the file itself and would miss them.
    const char* raw = readOnly_ ? cachedRecord(recNo) : DBFReadTuple(dbf(handle_), static_cast<int>(recNo - 1));
    if (!raw) {
        recNo_ = lastRec() + 1;
        eof_ = true;
        record_.clear();
        return false;
    }
    // The record is copied because the pointer leads into a buffer that a later read can
    // overwrite.
    record_.assign(raw, static_cast<std::size_t>(dbf(handle_)->nRecordLength));
    recNo_ = recNo;
    eof_ = false;
    return true;
}

bool Table::visible(std::size_t recNo) const {
    if (!gDeletedHidden.load()) return true;
    if (readOnly_) {
        const char* raw = cachedRecord(recNo);
        // A record that cannot be read counts as hidden, so moves pass over it.
        return raw != nullptr && raw[0] != '*';
    }
    return DBFIsRecordDeleted(dbf(handle_), static_cast<int>(recNo - 1)) == 0;
}

const char* Table::cachedRecord(std::size_t recNo) const {
    // Read sequentially, a table costs one read of a block per many records instead of a seek
    // and a read per record.
    constexpr std::size_t kBlock = 64 * 1024;
    // A const method that nevertheless refills the cache, so two threads must not read from one
    // table at the same time. The pointer it returns holds until the next refill.
    const auto length = static_cast<std::size_t>(dbf(handle_)->nRecordLength);
    // Record numbers count from 1: with a header of 65 and records of 100, record 3 begins at 265.
    const std::uint64_t at = static_cast<std::uint64_t>(dbf(handle_)->nHeaderLength) +
                             static_cast<std::uint64_t>(recNo - 1) * length;
    // The record must lie in the cache as a whole. One that begins inside it but ends beyond leads
    // to a refill starting at that record.
    if (at < cacheStart_ || at + length > cacheStart_ + cacheLength_) {
        // A record longer than the block still gets a buffer it fits into.
        cache_.resize(std::max(kBlock, length));
        cacheStart_ = at;
        cacheLength_ = 0;
        // pread may return less than asked for, so the reading goes on until the buffer is full,
        // the file ends or an error occurs.
        while (cacheLength_ < cache_.size()) {
            const ssize_t got = ::pread(lockFd_, cache_.data() + cacheLength_, cache_.size() - cacheLength_,
                                        static_cast<off_t>(at + cacheLength_));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            cacheLength_ += static_cast<std::size_t>(got);
        }
        // Near the end of the file a partly filled buffer is normal; it is a failure only if the
        // wanted record is incomplete.
        if (cacheLength_ < length) return nullptr;
    }
    return cache_.data() + (at - cacheStart_);
}

void Table::goTop() {
    std::size_t n = lastRec();
    std::size_t r = 1;
    // When the walk hook says stop, r jumps past the end, so an interrupted search ends like one
    // that found nothing.
    for (std::size_t passed = 1; r <= n && !visible(r); ++passed) r = walkGoesOn(passed) ? r + 1 : n + 1;
    load(r);
    // With no visible record both ends are reported at once; otherwise neither is.
    bof_ = eof_;
}

void Table::goBottom() {
    std::size_t r = lastRec();
    // Here a stop from the hook sets r to 0, the same value as running off the front of the table.
    for (std::size_t passed = 1; r >= 1 && !visible(r); ++passed) r = walkGoesOn(passed) ? r - 1 : 0;
    if (r >= 1) {
        load(r);
        bof_ = false;
    } else {
        load(0);
        bof_ = true;
    }
}

bool Table::skip(long n) {
    std::size_t last = lastRec();
    bof_ = false;
    std::size_t passed = 0;
    if (n >= 0) {
        // The end position counts as one past the last record, so moving forward from it stays
        // there.
        std::size_t r = eof_ ? last + 1 : recNo_;
        for (long k = 0; k < n; ++k) {
            if (r > last) break;
            ++r;
            while (r <= last && !visible(r)) r = walkGoesOn(++passed) ? r + 1 : last + 1;
        }
        // Moving past the end fails, but skip(0) at the end is a success since nothing was asked
        // for. On a record, skip(0) loads it again.
        if (r > last) {
            load(0);
            return n == 0;
        }
        return load(r);
    }
    // From the end position, skip(-1) reaches the last visible record.
    std::size_t r = eof_ ? last + 1 : recNo_;
    for (long k = 0; k < -n; ++k) {
        std::size_t q = r;
        do {
            --q;
        } while (q >= 1 && !visible(q) && (walkGoesOn(++passed) || (q = 0, false)));
        // Either the front was reached or the hook stopped the walk, which sets q to 0 inside the
        // loop condition. Both leave the table on its first visible record.
        if (q < 1) {
            goTop();
            // Must follow goTop, which sets bof_ itself and would clear the mark.
            bof_ = true;
            return false;
        }
        r = q;
    }
    return load(r);
}

bool Table::goTo(std::size_t recNo) {
    bof_ = false;
    // A direct jump does not ask whether the record is hidden: a deleted record can be reached by
    // its number.
    return load(recNo);
}

Value Table::fieldGet(std::size_t pos) const {
    if (pos < 1 || pos > fields_.size()) return {};
    const FieldInfo& f = fields_[pos - 1];
    std::string_view raw;
    std::string blank;
    if (eof_ || record_.empty()) {
        // Without a current record the field reads as blanks, so each type goes through its normal
        // branch below and yields its own empty value.
        blank.assign(static_cast<std::size_t>(f.length), ' ');
        raw = blank;
    } else {
        raw = std::string_view(record_).substr(offset(pos), static_cast<std::size_t>(f.length));
    }
    switch (f.type) {
        case 'N':
        case 'F': return Value(Val(trimBlanks(raw)));
        case 'L': {
            auto t = trimBlanks(raw);
            return Value(!t.empty() && std::string_view("TtYy").find(t[0]) != std::string_view::npos);
        }
        case 'D': {
            auto t = trimBlanks(raw);
            int y = 0, m = 0, d = 0;
            // Exactly eight digits make the fixed positions reliable. 20240229 becomes a date,
            // while 20230229 fails the calendar check and gives the empty date, as a blank field
            // does.
            if (t.size() == 8 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                std::from_chars(t.data(), t.data() + 4, y);
                std::from_chars(t.data() + 4, t.data() + 6, m);
                std::from_chars(t.data() + 6, t.data() + 8, d);
                std::chrono::year_month_day ymd{std::chrono::year(y),
                                                std::chrono::month(static_cast<unsigned>(m)),
                                                std::chrono::day(static_cast<unsigned>(d))};
                if (ymd.ok()) return Value(Date{ymd});
            }
            return Value(Date{});
        }
        // Texts keep their trailing blanks: the full field width is converted, not the trimmed
        // part.
        default: return Value(fromTable(raw, codePage_));
    }
}

// The view points into the current record and becomes invalid when the table moves. It is empty at
// the end position and for an unknown field.
std::string_view Table::fieldBytes(std::size_t pos) const {
    if (eof_ || record_.empty() || pos < 1 || pos > fields_.size()) return {};
    return std::string_view(record_).substr(offset(pos), static_cast<std::size_t>(fields_[pos - 1].length));
}

// Also true for an unknown field and at the end position, since fieldBytes is empty there.
bool Table::fieldBlank(std::size_t pos) const { return trimBlanks(fieldBytes(pos)).empty(); }

bool Table::fieldPut(std::size_t pos, const Value& value) {
    if (readOnly_) {
        setError(path_ + " is open read-only");
        return false;
    }
    if (eof_ || record_.empty() || pos < 1 || pos > fields_.size()) {
        setError("no record or no such field");
        return false;
    }
    const FieldInfo& f = fields_[pos - 1];
    const auto width = static_cast<std::size_t>(f.length);
    std::string bytes;
    // A nil value blanks a field of any type.
    if (value.isNil()) {
        bytes.assign(width, ' ');
    } else {
        switch (f.type) {
            case 'C': {
                if (!value.isText()) {
                    setError("field " + f.name + " takes a text");
                    return false;
                }
                bytes = toTable(*value.textPtr(), codePage_);
                if (bytes.size() > width) {
                    // bytes[cut] is the first byte left out. If it continues a character, the cut
                    // moves back to where that character starts: "abcé" takes 5 bytes, so a width
                    // of 4 stores "abc" and a blank.
                    std::size_t cut = width;
                    // Do not leave half a character of a multi-byte encoding behind.
                    if (codePage_ == codepage::CP_UTF8)
                        while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) --cut;
                    bytes.resize(cut);
                }
                bytes.resize(width, ' ');
                break;
            }
            case 'N':
            case 'F': {
                if (!value.isNumber()) {
                    setError("field " + f.name + " takes a number");
                    return false;
                }
                std::string t = StrTrimmed(*value.number(), f.decimals);
                // A number that is too long is refused, not shortened: a text of 6 characters such
                // as 123.45 does not go into a field of width 5.
                if (t.empty() || t.size() > width) {
                    setError("value does not fit into field " + f.name);
                    return false;
                }
                // Numbers are aligned to the right, texts to the left.
                bytes = std::string(width - t.size(), ' ') + t;
                break;
            }
            case 'L': {
                if (!value.isLogical()) {
                    setError("field " + f.name + " takes a logical value");
                    return false;
                }
                bytes = *value.logical() ? "T" : "F";
                bytes.resize(width, ' ');
                break;
            }
            case 'D': {
                if (!value.isDate()) {
                    setError("field " + f.name + " takes a date");
                    return false;
                }
                Date d = *value.date();
                if (d.empty()) {
                    bytes.assign(width, ' ');
                } else {
                    char buf[16];
                    std::snprintf(buf, sizeof buf, "%04d%02u%02u", static_cast<int>(d.ymd.year()),
                                  static_cast<unsigned>(d.ymd.month()),
                                  static_cast<unsigned>(d.ymd.day()));
                    bytes = buf;
                    bytes.resize(width, ' ');
                }
                break;
            }
            default: {
                if (!value.isText()) {
                    setError("field " + f.name + " takes a text");
                    return false;
                }
                bytes = toTable(*value.textPtr(), codePage_);
                bytes.resize(width, ' ');
                break;
            }
        }
    }
    // Reached only when the value has passed its checks, and bytes is exactly as wide as the field
    // by now. A rejected value therefore leaves the record untouched.
    std::memcpy(record_.data() + offset(pos), bytes.data(), width);
    // The modification date is set once per opening, before the first write.
    if (!touched_) {
        stampToday(dbf(handle_));
        touched_ = true;
    }
    // The whole record is passed to the driver, which counts from 0 where the table counts from 1.
    if (!DBFWriteTuple(dbf(handle_), static_cast<int>(recNo_ - 1), record_.data())) {
        setError("cannot write " + path_);
        return false;
    }
    return true;
}

bool Table::append() {
    if (readOnly_) {
        setError(path_ + " is open read-only");
        return false;
    }
    // All blanks, including the first byte, which marks the record as not deleted.
    std::string rec(static_cast<std::size_t>(dbf(handle_)->nRecordLength), ' ');
    std::size_t next = lastRec() + 1;
    if (!touched_) {
        stampToday(dbf(handle_));
        touched_ = true;
    }
    // Writing at the index just past the last record makes the driver extend the table and raise
    // its count. That is why load(next) finds the new record in range.
    if (!DBFWriteTuple(dbf(handle_), static_cast<int>(next - 1), rec.data())) {
        setError("cannot append to " + path_);
        return false;
    }
    bof_ = false;
    return load(next);
}

bool Table::setDeleted(bool deleted) {
    if (readOnly_ || eof_) return false;
    if (!DBFMarkRecordDeleted(dbf(handle_), static_cast<int>(recNo_ - 1), deleted ? 1 : 0))
        return false;
    // The copy in memory follows the file, otherwise deleted() would give the old answer until the
    // record is loaded again.
    record_[0] = deleted ? '*' : ' ';
    return true;
}

bool Table::commit() {
    // A read-only table has nothing to write, which counts as success.
    if (readOnly_) return true;
    DBFUpdateHeader(dbf(handle_));  // also flushes the current record
    return true;
}

bool create(const std::string& path, const std::vector<FieldInfo>& fields, unsigned codePage) {
    if (fields.empty()) {
        setError("a table needs at least one field");
        return false;
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!validField(fields[i])) {
            setError("invalid field definition " + fields[i].name);
            return false;
        }
        // Each name is compared with those before it, without regard to case, because names are
        // stored in upper case below.
        for (std::size_t j = 0; j < i; ++j)
            if (upperAscii(fields[j].name) == upperAscii(fields[i].name)) {
                setError("duplicate field " + fields[i].name);
                return false;
            }
    }
    const unsigned cp = codePage != 0 ? codePage : resolvedDefault();
    std::string mark = codePageFileText(cp);
    // A code page that has a driver byte is passed as LDID/n, which the driver puts into the
    // header. For others the mark is a plain name, which the driver writes to a .cpg file beside
    // the table.
    if (mark.empty()) mark = "LDID/" + std::to_string(ldidOf(cp));
    SAHooks h = hooks();
    tLastError.clear();
    DBFHandle d = DBFCreateLL(path.c_str(), mark.c_str(), &h);
    if (!d) {
        if (tLastError.empty()) setError("cannot create " + path);
        return false;
    }
    for (const auto& f : fields) {
        std::string name = upperAscii(f.name);
        if (DBFAddNativeFieldType(d, name.c_str(), f.type, f.length, f.decimals) < 0) {
            // Closed first and then removed, so that no half-defined table stays behind.
            DBFClose(d);
            std::remove(path.c_str());
            setError("cannot add field " + f.name);
            return false;
        }
    }
    stampToday(d);
    DBFClose(d);
    return true;
}

std::string codePageFileText(unsigned codePage) {
    const unsigned cp = codePage != 0 ? codePage : resolvedDefault();
    // Empty means the driver byte in the header says it all and no .cpg text is needed. The
    // spellings returned below are ones codePageOf understands.
    if (ldidOf(cp) != 0) return {};
    if (cp == codepage::CP_UTF8) return "UTF-8";
    if (cp > 28590 && cp <= 28606) return "ISO-8859-" + std::to_string(cp - 28590);
    return std::to_string(cp);
}

std::string headerDateAndCount(std::uint32_t records) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // One byte each for the year since 1900, the month and the day, then the count with its low
    // byte first. 2024 is stored as 124, and 300 records as 2C 01 00 00.
    std::string bytes(7, '\0');
    bytes[0] = static_cast<char>(tm.tm_year & 0xFF);
    bytes[1] = static_cast<char>(tm.tm_mon + 1);
    bytes[2] = static_cast<char>(tm.tm_mday);
    for (int i = 0; i < 4; ++i) bytes[3 + static_cast<std::size_t>(i)] = static_cast<char>(records >> (8 * i) & 0xFF);
    return bytes;
}

std::string newTableHeader(const std::vector<FieldInfo>& fields, unsigned codePage) {
    // With at most 255 fields of at most 254 bytes, the record length is no more than 64771 and
    // the header length no more than 8193, so both fit into their two bytes.
    if (fields.empty() || fields.size() > 255 ||
        !std::all_of(fields.begin(), fields.end(), [](const FieldInfo& f) { return validField(f); })) {
        setError("invalid table structure");
        return {};
    }
    // 32 bytes of fixed header, 32 for each field and one end mark: three fields give 129.
    const std::size_t length = 32 + 32 * fields.size() + 1;
    // The deletion flag takes the first byte of a record.
    std::size_t record = 1;
    for (const FieldInfo& f : fields) record += static_cast<std::size_t>(f.length);
    std::string h(length, '\0');
    h[0] = 0x03;
    h.replace(kDateAndCountAt, 7, headerDateAndCount(0));
    h[8] = static_cast<char>(length & 0xFF);
    h[9] = static_cast<char>(length >> 8);
    h[10] = static_cast<char>(record & 0xFF);
    h[11] = static_cast<char>(record >> 8);
    // 0 is written when the code page has no driver byte; codePageFileText then supplies the text
    // that names it.
    h[kLanguageDriverAt] = static_cast<char>(ldidOf(codePage != 0 ? codePage : resolvedDefault()));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldInfo& f = fields[i];
        const std::size_t at = 32 + 32 * i;
        const std::string name = upperAscii(f.name);
        // A valid name has at most 10 characters, so at least one of the zero bytes already there
        // remains as its end.
        h.replace(at, name.size(), name);
        h[at + 11] = f.type;
        h[at + 16] = static_cast<char>(f.length);
        h[at + 17] = static_cast<char>(f.decimals);
    }
    h[length - 1] = 0x0D;
    return h;
}

bool useArea(const std::string& path, std::string_view alias, bool shared, bool readOnly) {
    std::string key = upperAscii(alias);
    if (key.empty()) {
        setError("a work area needs an alias");
        return false;
    }
    auto& a = areas();
    {
        std::lock_guard lock(a.mutex);
        if (a.byAlias.count(key)) {
            setError("alias " + key + " is in use");
            return false;
        }
    }
    // The table is opened without the lock, so a slow file does not hold up other threads.
    auto t = Table::open(path, shared, readOnly);
    if (!t) return false;
    std::lock_guard lock(a.mutex);
    // Another thread may have taken the alias in the meantime. Then emplace refuses, the new table
    // is closed again and the other one stays.
    return a.byAlias.emplace(key, std::move(t)).second;
}

// The map keeps ownership: the pointer is good until the alias is closed, and null means there is
// no such alias.
Table* area(std::string_view alias) {
    auto& a = areas();
    std::lock_guard lock(a.mutex);
    auto it = a.byAlias.find(upperAscii(alias));
    return it == a.byAlias.end() ? nullptr : it->second.get();
}

bool closeArea(std::string_view alias) {
    auto& a = areas();
    // Declared outside the block, so the table is closed after the lock has been released and its
    // last writes do not block other threads.
    std::unique_ptr<Table> t;
    {
        std::lock_guard lock(a.mutex);
        auto it = a.byAlias.find(upperAscii(alias));
        if (it == a.byAlias.end()) return false;
        t = std::move(it->second);
        a.byAlias.erase(it);
    }
    return true;
}

void closeAll() {
    auto& a = areas();
    // Emptied by the swap under the lock; the tables close when this local map goes out of scope.
    std::map<std::string, std::unique_ptr<Table>> all;
    {
        std::lock_guard lock(a.mutex);
        all.swap(a.byAlias);
    }
}

// ---- Appender ---------------------------------------------------------------------------------

namespace {

constexpr std::size_t kAppendBlock = 64 * 1024;
// The most that may follow the last record for open to accept the file, since these bytes are kept
// in memory to be put back.
constexpr std::size_t kTailLimit = 64 * 1024;

}  // namespace

// An append that was never finished is undone. After a successful finish there is no open
// descriptor and nothing happens.
Appender::~Appender() { restore(); }

bool Appender::open(const std::string& path, int& error) {
    // An append still in progress on this object is rolled back before the new file is opened.
    restore();
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    struct stat st{};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = fd < 0 ? errno : EINVAL;
        if (fd >= 0) ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // fd_ is not set until all checks have passed, so a refusal closes the local descriptor and a
    // later restore finds nothing to do.
    const auto refuse = [&](int e) {
        ::close(fd);
        fields_.clear();
        offsets_.clear();
        error = e;
        return false;
    };
    std::string header(32, '\0');
    if (const int e = platform::readAllAt(fd, header.data(), header.size(), 0); e != 0) return refuse(e);
    const auto* h = reinterpret_cast<const unsigned char*>(header.data());
    const std::uint32_t count = le32(h + 4);
    const unsigned headerLength = le16(h + 8);
    const unsigned recordLength = le16(h + 10);
    // 33 bytes are the 32 fixed ones and the end mark. The check also keeps the subtraction below
    // from wrapping around.
    if (headerLength < 33 || recordLength < 1) return refuse(EINVAL);
    std::string descriptors(headerLength - 32, '\0');
    if (const int e = platform::readAllAt(fd, descriptors.data(), descriptors.size(), 32); e != 0) return refuse(e);
    std::size_t offset = 1;
    fields_.clear();
    offsets_.clear();
    // The list ends at its 0x0D mark or where no whole descriptor is left.
    for (std::size_t at = 0; at + 32 <= descriptors.size() && descriptors[at] != '\r'; at += 32) {
        const auto* d = reinterpret_cast<const unsigned char*>(descriptors.data() + at);
        FieldInfo f;
        f.name.assign(reinterpret_cast<const char*>(d), strnlen(reinterpret_cast<const char*>(d), 11));
        f.type = static_cast<char>(d[11]);
        f.length = d[16];
        f.decimals = d[17];
        // A low byte of 44 with 1 in the decimals gives a length of 300.
        if (f.type == 'C') {
            // Long character fields keep the high byte of their length in the decimals.
            f.length |= d[17] << 8;
            f.decimals = 0;
        }
        fields_.push_back(f);
        offsets_.push_back(offset);
        offset += static_cast<std::size_t>(f.length);
    }
    // The deletion flag and the field widths must add up to the record length exactly, or the
    // offsets could not be relied on.
    if (fields_.empty() || offset != recordLength) return refuse(EINVAL);
    const std::uint64_t appendAt = headerLength + static_cast<std::uint64_t>(count) * recordLength;
    const auto length = static_cast<std::uint64_t>(st.st_size);
    // The first comparison guards the subtraction in the second. A file shorter than its record
    // count promises is refused.
    if (length < appendAt || length - appendAt > kTailLimit) return refuse(EINVAL);
    // Whatever stood behind the last record is saved, because the first flush overwrites it.
    oldTail_.assign(static_cast<std::size_t>(length - appendAt), '\0');
    if (const int e = platform::readAllAt(fd, oldTail_.data(), oldTail_.size(), appendAt); e != 0) return refuse(e);
    fd_ = fd;
    recordLength_ = recordLength;
    records_ = count;
    appendAt_ = writeAt_ = appendAt;
    oldHeader_ = std::move(header);
    buffer_.clear();
    buffer_.reserve(kAppendBlock + recordLength);
    error_ = 0;
    error = 0;
    return true;
}

bool Appender::flush() {
    // An error is kept: once a write has failed, flush and append refuse until finish or restore
    // ends the attempt.
    if (error_ != 0) return false;
    if (buffer_.empty()) return true;
    error_ = platform::writeAllAt(fd_, buffer_.data(), buffer_.size(), writeAt_);
    if (error_ != 0) return false;
    // The position advances only after a complete write. The header still holds the old count, so
    // the new records are not yet part of the table.
    writeAt_ += buffer_.size();
    buffer_.clear();
    return true;
}

bool Appender::append(std::string_view record) {
    if (fd_ < 0 || error_ != 0) return false;
    // A record must include its deletion flag and have exactly the table's record length. The
    // count is stored in 32 bits and must not wrap to 0.
    if (record.size() != recordLength_ || records_ == UINT32_MAX) {
        error_ = EINVAL;
        return false;
    }
    // Flushing before the block would overflow keeps the buffer within the space reserved in open.
    if (buffer_.size() + record.size() > kAppendBlock && !flush()) return false;
    buffer_.append(record);
    ++records_;
    return true;
}

bool Appender::finish(int& error) {
    error = 0;
    // Without an open file there is nothing to finish, which counts as success.
    if (fd_ < 0) return true;
    if (flush()) {
        const char end = 0x1A;
        error_ = platform::writeAllAt(fd_, &end, 1, writeAt_);
        // Cuts off any rest of a longer old tail, so the file ends with the end mark.
        if (error_ == 0 && ::ftruncate(fd_, static_cast<off_t>(writeAt_ + 1)) != 0) error_ = errno;
    }
    // The header is written after the records and the end mark, so its new count never runs ahead
    // of what has been written.
    if (error_ == 0) {
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        unsigned char stamp[7] = {static_cast<unsigned char>(tm.tm_year % 256), static_cast<unsigned char>(tm.tm_mon + 1),
                                  static_cast<unsigned char>(tm.tm_mday),        static_cast<unsigned char>(records_),
                                  static_cast<unsigned char>(records_ >> 8),     static_cast<unsigned char>(records_ >> 16),
                                  static_cast<unsigned char>(records_ >> 24)};
        // Bytes 1 to 7 of the header, in the layout that headerDateAndCount also produces.
        error_ = platform::writeAllAt(fd_, reinterpret_cast<const char*>(stamp), sizeof stamp, 1);
    }
    if (error_ == 0 && ::fsync(fd_) != 0) error_ = errno;
    if (error_ != 0) {
        // Copied out first, because restore closes the file and resets error_ to 0.
        error = error_;
        restore();
        return false;
    }
    close();
    return true;
}

void Appender::restore() {
    if (fd_ < 0) return;
    // The file is cut back to its old last record, then the saved tail and the first 32 header
    // bytes are written back. If the cut fails, nothing is written.
    if (::ftruncate(fd_, static_cast<off_t>(appendAt_)) == 0) {
        platform::writeAllAt(fd_, oldTail_.data(), oldTail_.size(), appendAt_);
        platform::writeAllAt(fd_, oldHeader_.data(), oldHeader_.size(), 0);
        ::fsync(fd_);
    }
    close();
}

// Forgets the saved tail and header, so nothing can be restored afterwards. The field list stays
// available.
void Appender::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    buffer_.clear();
    oldTail_.clear();
    oldHeader_.clear();
    error_ = 0;
}

// Applies to the calling thread alone; an empty function lets every move run to its end.
void setWalkHook(std::function<bool()> goOn) { tWalkHook = std::move(goOn); }
// Takes effect with the next move of any table; a current record stays loaded even if it would now
// be hidden.
void setDeletedHidden(bool hidden) { gDeletedHidden = hidden; }
bool deletedHidden() { return gDeletedHidden; }
// Used when a table is opened or created without a usable mark of its own. Tables already open
// keep the code page they settled on.
void setDefaultCodePage(unsigned codePage) { gDefaultCodePage = codePage; }
unsigned defaultCodePage() { return gDefaultCodePage; }

std::string lastError() { return tLastError; }

}  // namespace platform::dbase
