#pragma once
// The intermediate point file kartovia.tmp: fixed 40-byte little-endian records {RID, shape
// type, part number, sequence number, x, y, z}, without header. The file is read and written
// through one block buffer each: records read are served from the read block, a point written
// back in place changes the block (written back before the next block is read), and appended
// records are collected and written in large blocks. A failed write makes the file fail for good
// (error()); a read that brings less than a whole record is the end of the file.
//
// Also the record groups of the target builders: consecutive records with one sequence number.

#include <cstdint>
#include <string>
#include <vector>

namespace kv::filerun::geometry {

inline constexpr std::size_t kPointRecordSize = 40;
// The part number of the label point of a generate polygon.
inline constexpr std::int32_t kLabelPart = -9999;

struct PointRecord {
  std::int32_t rid = 0;
  std::int32_t type = 0;
  std::int32_t part = 0;
  std::int32_t sequence = 0;
  double x = 0.0, y = 0.0, z = 0.0;
};

class PointFile {
 public:
  PointFile() = default;
  PointFile(const PointFile&) = delete;
  PointFile& operator=(const PointFile&) = delete;
  ~PointFile();

  // Creates the file anew (an existing one is emptied); the descriptor, or -1 with the system
  // error.
  int create(const std::string& path, int& error);
  bool isOpen() const { return fd_ >= 0; }
  // Closes (what is buffered is written first).
  void close();

  // Back to the first record; appended records and points written back reach the file first.
  // False when that write fails.
  bool rewind();
  // The next record, false at the end of the file (or when a read fails: error()).
  bool read(PointRecord& record);
  // The 0-based number of the record read last.
  std::uint64_t lastIndex() const { return readIndex_ - 1; }
  // x, y and z of the record read last, written back in place.
  void overwriteLast(double x, double y, double z);
  // A record at the end of the file.
  void append(const PointRecord& record);
  // Writes out what is buffered; false once the file has failed.
  bool flush();
  bool failed() const { return error_ != 0; }
  int error() const { return error_; }

 private:
  bool writeBackBlock();
  bool flushAppends();

  int fd_ = -1;
  int error_ = 0;
  // The read block: its bytes from file offset blockStart_; the next record at blockPos_.
  std::vector<unsigned char> block_;
  std::uint64_t blockStart_ = 0;
  std::size_t blockPos_ = 0;
  bool blockDirty_ = false;
  std::uint64_t readIndex_ = 0;
  std::vector<unsigned char> appends_;
  std::uint64_t appendAt_ = 0;  // the file's length before the buffered appends
};

// One record group: the feature it becomes, its vertices in file order.
struct PointGroup {
  struct Vertex {
    std::int32_t part;
    double x, y, z;
  };
  std::int32_t rid = 0;
  std::int32_t type = 0;
  std::int32_t sequence = 0;
  std::int32_t firstPart = 0;  // kLabelPart for the label point of a generate polygon
  std::vector<Vertex> vertices;
  // A record of the group was read in place but not written back (its point failed).
  bool untransformed = false;
};

// Reads the groups of a point file from its start. Records listed in `untransformed` (sorted
// 0-based record numbers) mark their group.
class GroupReader {
 public:
  GroupReader(PointFile& file, const std::vector<std::uint64_t>& untransformed)
      : file_(file), untransformed_(untransformed) {}
  // The next group; false when no record is left (or the file failed).
  bool next(PointGroup& group);

 private:
  bool take(PointRecord& record);
  PointFile& file_;
  const std::vector<std::uint64_t>& untransformed_;
  std::size_t nextMark_ = 0;
  bool kept_ = false;
  bool keptMarked_ = false;
  PointRecord keptRecord_;
};

}  // namespace kv::filerun::geometry
