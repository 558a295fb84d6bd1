// The one walk over the records of a shapefile that every reader of the program takes: the
// display's index pass, the file runs' shapefile source and the shape-to-shape run. Plain C++
// (library kv_shape_reader), with the file reading it needs.
//
// The walk follows the .shx beside the .shp only where the index can be trusted: a header of
// its own (file code, a length of whole entries, a file at least that long) and entries that lie
// back to back from byte 100 to the end of the .shp's data, each beginning where the record
// before it ends. Stretches too short for a record header (a few bytes after the last record)
// are allowed. An index cut short, an entry before byte 100 or past the data, entries that fall
// back, overlap or leave records out: the walk reads the .shp in order instead and says from
// which entry on the index did not fit. With a trusted index, the index's content lengths are
// the records' (they tile the file); in order, the record headers' are.
//
// Nothing read is trusted beyond the file's real size: every length is checked against the data
// end (the main header's file length, or the file's size where that is smaller) before anything
// is read, and every step moves forward by at least a record header, so a walk takes time in
// proportion to the file's real size.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kv::shapes {

// A file opened for reading (other processes may read and write it meanwhile), or a descriptor
// borrowed from its owner.
class ReadOnlyFile {
 public:
  ReadOnlyFile() = default;
  explicit ReadOnlyFile(const std::string& path);
  // The open descriptor of someone else, left open when this object goes.
  static ReadOnlyFile borrow(int fd);
  ~ReadOnlyFile();
  ReadOnlyFile(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  void close();
  // The current size in bytes (0 when closed).
  std::uint64_t size() const;
  // Up to n bytes from the offset; the count read (less at the end, or on an error: the system
  // error into `error` when given).
  std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t n, int* error = nullptr) const;

 private:
  int fd_ = -1;
  bool owned_ = true;
};

// Reads ahead in windows of a fixed size, so that the records of a pass cost one system call per
// window instead of two per record.
class ChunkReader {
 public:
  explicit ChunkReader(const ReadOnlyFile& file, std::size_t window = 256 * 1024);
  // The bytes [offset, offset + n), or fewer at the end of the file; valid until the next call.
  // Longer runs than the window go into a buffer of their own, never past the file's end.
  std::span<const std::uint8_t> view(std::uint64_t offset, std::size_t n);
  // Forgets what was read (after the file may have changed).
  void reset() { windowLength_ = 0; }
  // The system error of the first read that failed (0: none).
  int error() const { return error_; }

 private:
  const ReadOnlyFile& file_;
  std::size_t capacity_;
  std::vector<std::uint8_t> window_;
  std::uint64_t windowStart_ = 0;
  std::size_t windowLength_ = 0;
  std::vector<std::uint8_t> large_;
  int error_ = 0;
};

// What a walk made of the .shx beside the .shp.
struct IndexVerdict {
  enum class Kind { Absent, Used, Untrusted };
  Kind kind = Kind::Absent;
  // Used: the entries. Untrusted: the 1-based entry from which on it does not fit the .shp (one
  // past its last entry when it leaves records at the end out).
  std::uint64_t entries = 0;
  std::uint64_t firstUnfit = 0;
};

// Checks an index against the data end of its .shp (see the top of this header).
IndexVerdict checkIndex(const ReadOnlyFile& shx, std::uint64_t dataEnd);

class RecordWalk {
 public:
  enum class Step { Record, End, Damaged };
  struct Record {
    std::int32_t number = 0;     // from the record header (0 when the header could not be read)
    std::uint64_t offset = 0;    // of the record header
    std::uint32_t position = 0;  // 1-based, in the order of the walk (at the end: one past the last)
    // The contents (of the chosen length; empty when not asked for): valid until the next step.
    std::span<const std::uint8_t> content;
    std::uint64_t contentLength = 0;  // in bytes
  };

  // The records of `shp` up to `fileLength`, the main header's file length in bytes; `shx` may
  // be closed. Both files must outlive the walk.
  RecordWalk(const ReadOnlyFile& shp, const ReadOnlyFile& shx, std::uint64_t fileLength);
  const IndexVerdict& index() const { return index_; }

  // The next record. End after the last one; Damaged (the walk stays there) where a record
  // header is cut short, a length does not fit the data, or a read fails (readError()): `record`
  // then says where (its number when its header was read). Without `withContent` the contents
  // are not read (their length still is checked).
  Step next(Record& record, bool withContent = true);
  // After End: the file holds less than its main header's length (the data ended early).
  bool endedShort() const { return endedShort_; }
  int readError() const { return shpReader_.error(); }

 private:
  ChunkReader shpReader_;
  ChunkReader shxReader_;
  IndexVerdict index_;
  std::uint64_t dataEnd_ = 0;
  bool endedShort_ = false;
  std::uint64_t offset_ = 0;  // in order: the next record header
  std::uint64_t entry_ = 0;   // with the index: the next entry
  std::uint32_t position_ = 0;
};

}  // namespace kv::shapes
