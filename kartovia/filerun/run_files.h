#pragma once
// The files of a file run at the byte level: the source read line by line through one buffer,
// the target written complete-or-nothing, the protocol appended whole lines at a time, and the
// identity of files (device and inode) so that no spelling, symbolic link or hard link of the
// source can become its own target.
//
// No call here shows anything: each reports the system error number, and the run decides what
// the user sees.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/files.h"

namespace kv::filerun {

// ---- Names and identities ------------------------------------------------------------------

// The absolute, lexically normal form of a file name ("" stays "").
std::string fullPath(std::string_view name);
// The folder of a full path, ending with "/" ("" for a bare name).
std::string folderOf(std::string_view path);

// Device and inode of an existing file (symbolic links followed); nothing when it does not exist.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
std::optional<FileIdentity> identityOf(const std::string& path);

// Two names name one file: the same full path, or two existing names of one file.
bool sameFile(const std::string& a, const std::string& b);

// The text of a system error number, in English.
std::string systemErrorText(int error);

// ---- The source, line by line --------------------------------------------------------------

// Gives the lines that repeated FREADLINELARGE(handle, 1001) calls give (CR LF, LF and CR end a
// line; a CR that ends one read and the LF that begins the next are one line end; the last line
// needs no line end), with one difference: a line of more than 1000 bytes is reported once, as
// TooLong, and the reading goes on behind its line end. The buffer is read in large blocks, so
// reading costs no system call per line.
class LineReader {
 public:
  static constexpr std::size_t kLineLimit = 1000;
  // The bytes behind every line given that may be read, though they are no part of it.
  static constexpr std::size_t kSlack = 16;
  enum class Status { Line, TooLong, End, Failed };

  LineReader();
  // Reads the file from its current position on. The handle stays the caller's.
  void attach(platform::FileHandle handle);
  void detach();
  bool attached() const { return handle_ >= 0; }

  // The next line without its line end. The text stays valid until the next call. TooLong gives
  // the first 1001 bytes; End and Failed give an empty text.
  Status next(std::string_view& line);
  // The system error of a Failed read.
  int error() const { return error_; }

 private:
  enum class Pending { None, SkipLineFeed, SkipRestOfLine };
  // Keeps the unread bytes, then reads more behind them. False at the end of the file or on a
  // failure (error_ set).
  bool refill();
  // Drops what the last line left to drop; false when a read failed meanwhile.
  bool settlePending();

  platform::FileHandle handle_ = -1;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool endOfFile_ = false;
  int error_ = 0;
  Pending pending_ = Pending::None;
};

// ---- The source as a stream ----------------------------------------------------------------

// Reads stretches of the source at any 64-bit offset, giving exactly the bytes that a seek and a
// read of that size give (fewer only at the end of the file), from one buffer that is refilled
// in large blocks: the stream readers' many small reads cost no system call each.
class StreamWindow {
 public:
  StreamWindow();
  void attach(platform::FileHandle handle);
  void detach() { attach(-1); }

  // Up to `count` bytes from `offset`. False with the system error when a read fails; an empty
  // text at the end of the file.
  bool read(std::int64_t offset, std::size_t count, std::string_view& bytes);
  // Whether the file holds a byte at the offset (false also when the read fails).
  bool holds(std::int64_t offset);
  int error() const { return error_; }

 private:
  platform::FileHandle handle_ = -1;
  std::vector<char> buffer_;
  std::int64_t base_ = 0;    // file offset of buffer_[0]
  std::size_t filled_ = 0;   // valid bytes in the buffer
  bool reachesEnd_ = false;  // the buffer holds everything up to the end of the file
  int error_ = 0;
};

// The name a file finally stands for: an existing symbolic link is followed, so that a run
// replaces the file the link points to and keeps the link.
std::string finalName(const std::string& path);

// ---- Files written whole -------------------------------------------------------------------

// A file that a run writes: either new, under a temporary name in the folder of its final name
// and renamed into place by commit(), or an existing file extended at its end and cut back to
// its old length by discard(). Records are collected in a buffer and written in large blocks;
// a failed write makes the file fail for good (failed(), error()), and commit() refuses it.
//
// When the folder cannot be written but the existing file can, the new file is staged in a
// fallback folder and copied over the old one when committed, with a copy of the old one kept
// until the copy has succeeded.
//
// Temporary files are named ".<name>.<8 hex digits>.kvtmp" and locked while a run uses them, so
// that one left by a run that never ended (a crash, a kill) is known and removed by the next.
class StagedFile {
 public:
  StagedFile() = default;
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  StagedFile(StagedFile&& other) noexcept;
  StagedFile& operator=(StagedFile&& other) noexcept;
  ~StagedFile();

  // A new file for `path` (an existing file of that name stays untouched until commit). False
  // with the system error when the temporary file cannot be created. `fallback` (a folder ending
  // with "/", or "" for none) takes the temporary file when the path's folder cannot be written.
  bool create(const std::string& path, int& error, const std::string& fallback = {});
  // The existing file `path`, written at its end. False with the system error.
  bool extend(const std::string& path, int& error);

  bool isOpen() const { return handle_ >= 0; }
  platform::FileHandle handle() const { return handle_; }
  // The name the data goes to now (the temporary name of a new file).
  const std::string& stagingPath() const { return staging_; }
  // The final name.
  const std::string& path() const { return path_; }
  // Staged in the fallback folder, to be copied over the old file.
  bool copiedOver() const { return copyOver_; }

  // Appends bytes to the buffer (whole records: a block write never splits a buffered record
  // from the ones before it). False once the file has failed.
  bool append(std::string_view bytes);
  // Writes the buffer out. False once the file has failed.
  bool flush();
  bool failed() const { return error_ != 0; }
  int error() const { return error_; }
  // Bytes written by this run (buffered ones included).
  std::uint64_t written() const { return written_ + buffer_.size(); }

  // Flushes, syncs to disk, closes and, for a new file, renames it into place (or copies it over
  // the old one). False with the system error, and the file discarded, when any step fails.
  bool commit(int& error);
  // Closes and drops what this run wrote: a new file is removed, an extended one cut back.
  void discard();

  // The steps of commit() for a set of files. ready(): written out and synced to disk, and for
  // a file to be copied over, a copy of the old one kept. place(): renamed into place or copied
  // over (a failed copy puts the old bytes back). putBack(): a file copied over gets its old
  // bytes back. settle(): the temporary files are gone and the object is closed.
  bool ready(int& error);
  bool place(int& error);
  void putBack();
  void settle();

 private:
  void reset();

  platform::FileHandle handle_ = -1;
  std::string path_;
  std::string staging_;
  std::string backup_;  // a copy of the old file while one copied over is committed
  platform::FileHandle backupHandle_ = -1;  // the copy, held open (locked) while it is kept
  bool extending_ = false;
  bool copyOver_ = false;
  std::uint64_t oldLength_ = 0;
  std::uint64_t written_ = 0;
  std::uint64_t handedToDisk_ = 0;
  std::string buffer_;
  int error_ = 0;
};

// Removes the temporary files of the engine's naming in the folder (ending with "/") that no
// running program holds: those left behind by a run that never ended.
void removeStaleTemporaries(const std::string& folder);

// Overwrites bytes from an offset of a file written through `file` (whose buffer is flushed
// first). False with the system error.
bool patchAt(StagedFile& file, std::uint64_t offset, const void* bytes, std::size_t n, int& error);

// The target of a run: its main file and, for a shapefile, the files that belong to it (".shx",
// ".dbf", ...), all committed or discarded together: after a failed commit every file of the set
// is as it was before (absent when it did not exist).
class TargetFile {
 public:
  // The folder (ending with "/") that takes the new files whose own folder cannot be written
  // (see StagedFile); "" for none.
  void setFallbackFolder(std::string folder) { fallback_ = std::move(folder); }
  // A new main file, or the existing one written at its end; stale temporary files in its
  // folders are removed first.
  bool create(const std::string& path, int& error);
  bool extend(const std::string& path, int& error);
  bool isOpen() const { return main_.isOpen(); }
  platform::FileHandle handle() const { return main_.handle(); }
  StagedFile& main() { return main_; }

  // A new file that belongs to the target (created on the first call for its name); null with
  // the system error when it cannot be created.
  StagedFile* companion(const std::string& path, int& error);

  // Whole records into the main file; false once it has failed.
  bool append(std::string_view record) { return main_.append(record); }
  // Whether a file of the set is to be copied over its old one (its folder cannot be written).
  bool copiesOver() const;
  bool failed() const;
  int error() const;

  // An existing file of the set that this run does not write again (an old companion that
  // would no longer describe the new target): removed by commit() unless the run writes it after
  // all, kept by discard().
  void retire(const std::string& path);
  // Called once commit() has put the whole set in place.
  void whenCommitted(std::function<void()> call);

  // Writes every file out and syncs it, then renames the companions and the main file into place
  // and removes the retired files. The old files of the set stay linked under a second name (or,
  // for a file copied over, copied) until the last step, so that a step that fails puts them all
  // back; everything new is discarded then. False with the system error.
  bool commit(int& error);
  void discard();

 private:
  StagedFile main_;
  // A deque: the companions handed out stay where they are when more are made.
  std::deque<StagedFile> companions_;
  std::vector<std::string> retired_;
  std::vector<std::function<void()>> whenCommitted_;
  std::string fallback_;
};

// The protocol: created anew or appended to, lines collected and written in blocks. A failed
// write cuts the file back to its last whole line and stops the writing for good.
class LogFile {
 public:
  LogFile() = default;
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;
  ~LogFile();

  // Opens (append) or creates (emptying an existing file). False with the system error.
  bool open(const std::string& path, bool append, int& error);
  bool isOpen() const { return handle_ >= 0; }
  platform::FileHandle handle() const { return handle_; }
  // The current length (buffered lines included): the position at the end.
  std::uint64_t size() const { return length_ + buffer_.size(); }
  void write(std::string_view text);
  bool failed() const { return failed_; }
  // Writes out what is buffered, so that a reader of the file follows the run.
  void flush();
  // The same when the last write-out is more than the display interval ago.
  void flushIfDue();
  // Writes out and closes.
  void close();

 private:

  platform::FileHandle handle_ = -1;
  std::uint64_t length_ = 0;
  std::string buffer_;
  bool failed_ = false;
  std::chrono::steady_clock::time_point lastFlush_{};
};

}  // namespace kv::filerun
