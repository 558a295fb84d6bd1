/*
 * Wraps POSIX file calls behind handle functions that report failure through two per-thread codes.
 * The calls whose names begin with F set FError on success and failure alike, while the
 * positioning, listing and replacing functions record just the last system error. The functions
 * that transfer at an offset return their error directly and touch neither code. A wildcard search
 * splits its mask into folder and pattern, gathers the matching names, sorts them and only then
 * reads their details. Replacing a file builds a temporary neighbour first and renames it over the
 * target as the last step.
 */
#include "platform/files/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>

namespace platform {
namespace {

thread_local int tFError = 0;
thread_local int tLastError = 0;

// Must run straight after the failed call, before another call can change errno. It returns the
// code so that callers can pass it on, as in setFError(fail()).
int fail() {
    tLastError = errno;
    return tLastError;
}

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Greedy match that remembers just the latest star. With mask "a*bc" and name "abxbc", the star
// first takes nothing, "b" matches, then "c" fails on "x". The star is widened until the second
// "b" is reached, and "bc" matches the end.
bool globMatch(std::string_view mask, std::string_view name, bool foldCase) {
    std::size_t m = 0, n = 0, starM = std::string_view::npos, starN = 0;
    auto same = [foldCase](char a, char b) {
        return foldCase ? asciiLower(a) == asciiLower(b) : a == b;
    };
    while (n < name.size()) {
        // A star in the mask is kept out of the literal comparison, so a name that itself holds
        // "*" cannot use it up as a plain character.
        if (m < mask.size() && (mask[m] == '?' || (mask[m] != '*' && same(mask[m], name[n])))) {
            ++m;
            ++n;
        } else if (m < mask.size() && mask[m] == '*') {
            starM = m++;
            starN = n;
        } else if (starM != std::string_view::npos) {
            // Let the last star swallow one more character and retry from just behind it. Earlier
            // stars need no retry, because the latest one can absorb whatever they would have
            // taken.
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    // The name is used up, so the mask may hold nothing more than trailing stars, which match an
    // empty run.
    return m == mask.size();
}

struct SplitMask {
    std::string dir;      // folder to list, "." when the mask has none
    std::string prefix;   // what is put before each name to form its path ("" or "dir/")
    std::string pattern;  // last component
};

SplitMask splitMask(std::string_view mask) {
    SplitMask s;
    auto slash = mask.rfind('/');
    if (slash == std::string_view::npos) {
        s.dir = ".";
        s.pattern = std::string(mask);
    } else {
        s.dir = std::string(mask.substr(0, slash));
        if (s.dir.empty()) s.dir = "/";
        s.prefix = std::string(mask.substr(0, slash + 1));
        s.pattern = std::string(mask.substr(slash + 1));
    }
    // A mask that ends in a slash, such as "docs/", lists the whole folder.
    if (s.pattern.empty()) s.pattern = "*";
    return s;
}

DirEntry makeEntry(std::string name, const struct stat& st) {
    DirEntry e;
    e.name = std::move(name);
    bool dir = S_ISDIR(st.st_mode);
    e.size = dir ? 0 : static_cast<std::uint64_t>(st.st_size);
    e.attributes = dir ? "D" : "A";
    // Read-only means that no write bit is set for owner, group or others. It does not tell
    // whether this process may write.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) e.attributes += "R";
    e.modified = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
    std::tm tm{};
    time_t secs = st.st_mtim.tv_sec;
    // If the conversion to local time fails, date and time keep their empty defaults while the
    // exact time stays set. The fields of tm count years from 1900 and months from 0, hence the
    // offsets.
    if (localtime_r(&secs, &tm)) {
        e.date = std::chrono::year_month_day(std::chrono::year(tm.tm_year + 1900),
                                             std::chrono::month(tm.tm_mon + 1),
                                             std::chrono::day(tm.tm_mday));
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
        e.time = buf;
    }
    return e;
}

bool hasWildcards(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

}  // namespace

int FError() { return tFError; }
void setFError(int code) { tFError = code; }
int lastError() { return tLastError; }

// Looks at the low two bits of the mode and ignores the rest; the value 3 falls to read-only. The
// file must exist, since O_CREAT is not given.
FileHandle FOpen(const std::string& path, unsigned mode) {
    int flags = O_CLOEXEC;
    switch (mode & 3u) {
        case FO_WRITE: flags |= O_WRONLY; break;
        case FO_READWRITE: flags |= O_RDWR; break;
        default: flags |= O_RDONLY; break;
    }
    int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        setFError(fail());
        return F_ERROR;
    }
    setFError(0);
    return fd;
}

FileHandle FCreate(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        setFError(fail());
        return F_ERROR;
    }
    setFError(0);
    return fd;
}

bool FClose(FileHandle handle) {
    // A negative handle, such as F_ERROR from a failed open, is refused without changing either
    // error code.
    if (handle < 0) return false;
    if (::close(handle) != 0) {
        setFError(fail());
        return false;
    }
    setFError(0);
    return true;
}

// Reads on through short reads until n bytes are in or the file ends. A count below n with FError
// 0 therefore means end of file; with a nonzero FError it is what arrived before the failure.
std::size_t FRead(FileHandle handle, void* buffer, std::size_t n) {
    std::size_t done = 0;
    auto* p = static_cast<char*>(buffer);
    while (done < n) {
        ssize_t r = ::read(handle, p + done, n - done);
        if (r < 0) {
            if (errno == EINTR) continue;
            setFError(fail());
            return done;
        }
        if (r == 0) break;
        done += static_cast<std::size_t>(r);
    }
    setFError(0);
    return done;
}

// Continues a partial write behind the bytes already accepted. On failure the count tells how much
// had been written before the error.
std::size_t FWrite(FileHandle handle, const void* buffer, std::size_t n) {
    std::size_t done = 0;
    const auto* p = static_cast<const char*>(buffer);
    while (done < n) {
        ssize_t r = ::write(handle, p + done, n - done);
        if (r < 0) {
            if (errno == EINTR) continue;
            setFError(fail());
            return done;
        }
        done += static_cast<std::size_t>(r);
    }
    setFError(0);
    return done;
}

std::uint32_t setFilePointer(FileHandle handle, std::int32_t low, std::int32_t* high,
                             unsigned method) {
    std::int64_t distance;
    if (high) {
        // Both halves pass through unsigned 32-bit types, so a negative low does not spread its
        // sign into the high half. With *high 0 and low -1 the distance is 4294967295, whereas
        // without high the same low means one byte back.
        distance = static_cast<std::int64_t>(
            (static_cast<std::uint64_t>(static_cast<std::uint32_t>(*high)) << 32) |
            static_cast<std::uint32_t>(low));
    } else {
        distance = low;
    }
    int whence = method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : SEEK_SET;
    if (method > FILE_END) {
        // No system call has failed here, so errno is set by hand for fail() to record.
        errno = EINVAL;
        fail();
        return INVALID_SET_FILE_POINTER;
    }
    off_t pos = ::lseek(handle, static_cast<off_t>(distance), whence);
    if (pos < 0) {
        fail();
        return INVALID_SET_FILE_POINTER;
    }
    auto u = static_cast<std::uint64_t>(pos);
    if (high) *high = static_cast<std::int32_t>(static_cast<std::uint32_t>(u >> 32));
    return static_cast<std::uint32_t>(u & 0xFFFFFFFFu);
}

// Makes one successful read at most, so unlike FRead it may deliver fewer than n bytes before the
// end of the file. It leaves FError alone.
bool readFile(FileHandle handle, void* buffer, std::uint32_t n, std::uint32_t* bytesRead) {
    if (bytesRead) *bytesRead = 0;
    for (;;) {
        ssize_t r = ::read(handle, buffer, n);
        if (r < 0) {
            if (errno == EINTR) continue;
            fail();
            return false;
        }
        if (bytesRead) *bytesRead = static_cast<std::uint32_t>(r);
        return true;
    }
}

bool wildcardMatch(std::string_view mask, std::string_view name) {
    // "*.*" is taken as "*" so that it also finds names without a dot.
    if (mask == "*.*") mask = "*";
    if (globMatch(mask, name, false)) return true;
    // Extensions match case-insensitively: compare the stems exactly and the extensions folded.
    auto md = mask.rfind('.');
    auto nd = name.rfind('.');
    // Without a dot on both sides there is no extension to fold, and the exact comparison above
    // decides. For "*.kna" and "A.KNA" that comparison fails, then "*" matches "A" and the folded
    // extensions agree; "a*.kna" would still fail on the stem.
    if (md == std::string_view::npos || nd == std::string_view::npos) return false;
    return globMatch(mask.substr(0, md), name.substr(0, nd), false) &&
           globMatch(mask.substr(md + 1), name.substr(nd + 1), true);
}

std::vector<DirEntry> Directory(std::string_view mask, bool includeDirectories) {
    std::vector<DirEntry> out;
    if (mask.empty()) return out;
    SplitMask s = splitMask(mask);
    // A mask without wildcards is looked up directly, so no folder is read. A missing entry gives
    // an empty list and records no error.
    if (!hasWildcards(s.pattern)) {
        // A plain name lists that one entry.
        struct stat st{};
        std::string path = s.prefix + s.pattern;
        if (::stat(path.c_str(), &st) == 0 && (includeDirectories || !S_ISDIR(st.st_mode)))
            out.push_back(makeEntry(s.pattern, st));
        return out;
    }
    DIR* d = ::opendir(s.dir.c_str());
    if (!d) {
        fail();
        return out;
    }
    // Names are collected first and examined after the listing is closed and sorted, which makes
    // the order independent of the file system.
    std::vector<std::string> names;
    while (dirent* de = ::readdir(d)) {
        std::string_view nm = de->d_name;
        if (nm == "." || nm == "..") continue;
        if (wildcardMatch(s.pattern, nm)) names.emplace_back(nm);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    for (auto& nm : names) {
        struct stat st{};
        std::string path = s.prefix + nm;
        if (::stat(path.c_str(), &st) != 0) continue;  // vanished or a dangling link
        if (S_ISDIR(st.st_mode) && !includeDirectories) continue;
        out.push_back(makeEntry(nm, st));
    }
    return out;
}

bool fileMatchExists(std::string_view mask) {
    if (!hasWildcards(mask)) return fileExists(mask);
    return !Directory(mask, false).empty();
}

// stat follows symbolic links, so a link to a file counts and a dangling one does not. Devices and
// pipes count too, since directories alone are excluded.
bool fileExists(std::string_view path) {
    if (path.empty()) return false;
    struct stat st{};
    std::string p(path);
    return ::stat(p.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool isDirectory(std::string_view path) {
    if (path.empty()) return false;
    struct stat st{};
    std::string p(path);
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Parent folders are not created, and an existing path gives EEXIST. The empty path returns ENOENT
// without a system call and without changing lastError().
int makeDirectory(std::string_view path) {
    std::string p(path);
    if (p.empty()) return ENOENT;
    if (::mkdir(p.c_str(), 0777) != 0) return fail();
    return 0;
}

int driveType(std::string_view path) {
    if (path.empty()) return DRIVE_NO_ROOT_DIR;
    std::string p(path);
    // A relative path is made absolute so that the climb below can go on to "/" and not stop at
    // the first component.
    if (p.front() != '/') {
        char cwd[4096];
        if (!::getcwd(cwd, sizeof cwd)) return DRIVE_UNKNOWN;
        p = std::string(cwd) + "/" + p;
    }
    struct statfs sf{};
    for (;;) {
        if (::statfs(p.c_str(), &sf) == 0) break;
        // Only a missing component makes the search climb. If "/mnt/a/b" does not exist, "/mnt/a"
        // is tried next, then "/mnt", then "/"; another error ends it as unknown.
        if (errno != ENOENT && errno != ENOTDIR) return DRIVE_UNKNOWN;
        while (p.size() > 1 && p.back() == '/') p.pop_back();
        auto slash = p.rfind('/');
        if (slash == std::string::npos || p == "/") return DRIVE_NO_ROOT_DIR;
        p.resize(slash == 0 ? 1 : slash);
    }
    switch (static_cast<unsigned long>(sf.f_type)) {
        case 0x6969UL:        // NFS
        case 0x517BUL:        // SMB
        case 0xFF534D42UL:    // CIFS
        case 0xFE534D42UL:    // SMB2
        case 0x73757245UL:    // Coda
        case 0x5346414FUL:    // AFS
        case 0x01021997UL:    // 9P
        case 0x00C36400UL:    // Ceph
        case 0x47504653UL:    // GPFS
        case 0x0BD00BD0UL:    // Lustre
            return DRIVE_REMOTE;
        case 0x9660UL:        // ISO 9660
        case 0x15013346UL:    // UDF
            return DRIVE_CDROM;
        case 0x01021994UL:    // tmpfs
        case 0x858458F6UL:    // ramfs
            return DRIVE_RAMDISK;
        default:
            return DRIVE_FIXED;
    }
}

namespace {
// Shared by the threads of the process, so two of them replacing the same file at once draw
// different temporary names.
std::atomic<unsigned> gTempCounter{0};
}

namespace {
// pread or pwrite of all n bytes from the offset on, through short transfers and interrupts: 0,
// the system error, or `none` for a transfer of nothing.
template <class Byte, class Transfer>
int allAt(Transfer transfer, Byte* p, std::size_t n, std::uint64_t at, int none) {
    // A request for zero bytes succeeds without a call. After an interrupt the same piece is tried
    // again, since pointer, count and offset move on only after a transfer.
    while (n > 0) {
        const ssize_t moved = transfer(p, n, static_cast<off_t>(at));
        if (moved < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (moved == 0) return none;
        p += moved;
        n -= static_cast<std::size_t>(moved);
        at += static_cast<std::uint64_t>(moved);
    }
    return 0;
}
}  // namespace

int readAllAt(FileHandle handle, void* data, std::size_t n, std::uint64_t at) {
    // pread takes its own offset and leaves the file position alone, so this can be mixed with
    // FRead on the same handle.
    return allAt([handle](char* p, std::size_t k, off_t o) { return ::pread(handle, p, k, o); },
                 static_cast<char*>(data), n, at, EINVAL);
}

int writeAllAt(FileHandle handle, const void* data, std::size_t n, std::uint64_t at) {
    return allAt([handle](const char* p, std::size_t k, off_t o) { return ::pwrite(handle, p, k, o); },
                 static_cast<const char*>(data), n, at, EIO);
}

bool replaceFile(const std::string& target, std::string_view bytes, std::optional<unsigned> mode) {
    std::string tmp;
    int fd = -1;
    // O_EXCL refuses a name already in use, and that error alone leads to another try with the
    // next counter value. After 100 taken names the call gives up.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = target + ".~" + std::to_string(::getpid()) + "." + std::to_string(++gTempCounter);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            fail();
            return false;
        }
    }
    if (fd < 0) {
        fail();
        return false;
    }
    bool ok = true;
    int error = 0;
    // Keeps the first error, so that a later failure, such as that of close after a failed write,
    // does not hide the cause.
    auto failed = [&] {
        if (ok) error = errno;
        ok = false;
    };
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno != EINTR) failed();
        } else {
            done += static_cast<std::size_t>(w);
        }
    }
    // The umask trims the mode given to open but not that of fchmod, so the requested bits arrive
    // exactly.
    if (ok && mode && ::fchmod(fd, static_cast<mode_t>(*mode & 07777)) != 0) failed();
    // The data must reach the disk before the rename. Otherwise a crash could leave the target's
    // name on a file with missing contents.
    if (ok && ::fsync(fd) != 0) failed();
    // Closed after a failure as well, so the descriptor does not leak.
    if (::close(fd) != 0) failed();
    // The temporary file lies in the target's folder, so the rename normally stays within one file
    // system, where it replaces the name in one step.
    if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) failed();
    if (!ok) {
        ::unlink(tmp.c_str());
        // Set from the saved value because unlink may have changed errno.
        tLastError = error;
    }
    return ok;
}

}  // namespace platform
