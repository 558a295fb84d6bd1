#include "kartovia/filerun/staged_table.h"

#include <cerrno>
#include <limits>

namespace kv::filerun {

namespace db = platform::dbase;

bool StagedTable::start(StagedFile& file, const std::vector<db::FieldInfo>& fields, unsigned codePage, int& error) {
  file_ = nullptr;
  const std::string header = db::newTableHeader(fields, codePage);
  if (header.empty()) {
    error = EINVAL;
    return false;
  }
  if (!file.append(header)) {
    error = file.error();
    return false;
  }
  offsets_.clear();
  std::size_t at = 1;
  for (const db::FieldInfo& f : fields) {
    offsets_.push_back(at);
    at += static_cast<std::size_t>(f.length);
  }
  recordLength_ = at;
  file_ = &file;
  path_ = file.path();
  records_ = 0;
  error = 0;
  return true;
}

bool StagedTable::append(std::string_view record) {
  if (file_ == nullptr || record.size() != recordLength_ || records_ == std::numeric_limits<std::uint32_t>::max())
    return false;
  ++records_;
  return file_->append(record);
}

bool StagedTable::finish(int& error, bool unmarked) {
  error = 0;
  if (file_ == nullptr) return true;
  StagedFile& file = *file_;
  file_ = nullptr;
  if (!file.append(std::string_view(&db::kEndOfTable, 1))) {
    error = file.error();
    return false;
  }
  const std::string stamp = db::headerDateAndCount(records_);
  if (!patchAt(file, db::kDateAndCountAt, stamp.data(), stamp.size(), error)) return false;
  const char none = 0;
  return !unmarked || patchAt(file, db::kLanguageDriverAt, &none, 1, error);
}

}  // namespace kv::filerun
