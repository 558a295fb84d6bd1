#pragma once
// Internal to the geometry files: reading a file by absolute positions through one block, the
// RID table written as a dBase table, and patching the first bytes of a target file.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kartovia/filerun/run_files.h"

namespace kv::filerun::geometry {

// Reads a file by absolute 64-bit positions; sequential and nearly sequential reads cost one
// system call per block.
class BlockReader {
 public:
  explicit BlockReader(int fd) : fd_(fd) {}
  // Up to n bytes from `at` into `out`; the count read (less at the end of the file or after a
  // failed read: error()).
  std::size_t read(std::uint64_t at, void* out, std::size_t n);
  int error() const { return error_; }

 private:
  bool fill(std::uint64_t at);
  int fd_;
  int error_ = 0;
  std::vector<unsigned char> block_;
  std::uint64_t blockStart_ = 0;
};

// The size of an open file (0 when it cannot be told).
std::uint64_t fileSize(int fd);

// The bytes of an index file its header names (0 without a readable header): the end of its
// entries.
std::uint64_t indexLength(BlockReader& index);

// The dBase table with the one field RID N(12,0), written into a target's companion file; the
// record count goes into its header when it is finished.
class RidTable {
 public:
  // Writes the table's header; false when the file has failed.
  bool start(StagedFile& file);
  bool add(std::int32_t rid);
  // The end mark and the record count; false (and the system error) when a write failed.
  bool finish(int& error);
  bool open() const { return file_ != nullptr; }
  StagedFile* file() const { return file_; }

 private:
  StagedFile* file_ = nullptr;
  std::uint32_t records_ = 0;
};

// Overwrites the first bytes of a file written through `file` (whose buffer is flushed first).
// False with the system error.
bool patchStart(StagedFile& file, const void* bytes, std::size_t n, int& error);

// The smallest and largest of the values added (none while `set` is false).
struct Range {
  bool set = false;
  double min = 0.0, max = 0.0;
  void add(double v) {
    if (!set) {
      min = max = v;
      set = true;
    } else {
      min = std::min(min, v);
      max = std::max(max, v);
    }
  }
};

}  // namespace kv::filerun::geometry
