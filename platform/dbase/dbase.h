#pragma once
// dBase tables (DBF) on shapelib's DBF API, with work areas addressed by alias.
//
// Field values are dynamic values: character fields give texts (with their trailing blanks),
// numeric fields numbers (a blank field 0), logical fields logicals, date fields dates (a blank
// field the empty date); other field types give their raw text. Texts are converted between the
// table's code page and the program's (UTF-8): the table's code page comes from its language
// driver byte or its .cpg file, otherwise it is the default code page (the OEM code page unless
// set otherwise). Deleted records are hidden from navigation unless that is switched off.
// Numbers are read and written locale-independently.
//
// A table ends at the last whole record its file holds: a header that claims more records than
// the file has room for is believed only as far as the file goes (claimedRecords() keeps its
// number), so that opening and walking a table cost time in proportion to its real size.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/value.h"

namespace platform::dbase {

struct FieldInfo {
    std::string name;   // up to 10 characters
    char type = 'C';    // 'C', 'N', 'F', 'L', 'D' (others are read as raw text)
    int length = 0;
    int decimals = 0;
};

class Table {
public:
    // Opens an existing table; shared opens coexist, an exclusive open excludes every other open
    // of this program. Nothing when it fails (see lastError()).
    static std::unique_ptr<Table> open(const std::string& path, bool shared, bool readOnly);
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const std::string& path() const { return path_; }
    bool readOnly() const { return readOnly_; }
    unsigned codePage() const { return codePage_; }

    std::size_t fieldCount() const { return fields_.size(); }
    // Field at a 1-based position; positions outside give an empty FieldInfo.
    FieldInfo field(std::size_t pos) const;
    // 1-based position of the field (case-insensitive), 0 when there is none.
    std::size_t fieldPos(std::string_view name) const;
    const std::vector<FieldInfo>& structure() const { return fields_; }

    // Records in the file, deleted ones included: the whole records that it holds, never more than
    // its header claims.
    std::size_t lastRec() const;
    // The records the header claimed when the table was opened; more than lastRec() when the file
    // ends before them.
    std::size_t claimedRecords() const { return claimed_; }
    // 1-based number of the current record; lastRec() + 1 at the end of the table.
    std::size_t recNo() const { return recNo_; }
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool deleted() const;

    void goTop();
    void goBottom();
    // Moves by n visible records; false when it ran into the start or the end.
    bool skip(long n = 1);
    bool goTo(std::size_t recNo);

    // The value of the field at a 1-based position of the current record; at the end of the
    // table the field's blank value; NIL for a position outside the structure.
    Value fieldGet(std::size_t pos) const;
    // The bytes of the field at a 1-based position of the current record as the table holds them
    // (no conversion); empty at the end of the table or for a position outside the structure.
    std::string_view fieldBytes(std::size_t pos) const;
    // Whether the field of the current record holds only blanks (or NUL bytes).
    bool fieldBlank(std::size_t pos) const;
    // Stores a value: a text into a character field (cut to its width), a number into a numeric
    // field, a logical into a logical field, a date into a date field; NIL blanks the field.
    // False (field unchanged) for a value of another kind, a number too wide for its field, a
    // read-only table, the end of the table or a position outside the structure.
    bool fieldPut(std::size_t pos, const Value& value);
    // Appends a blank record, which becomes the current record.
    bool append();
    // Marks the current record deleted or recalls it.
    bool setDeleted(bool deleted);
    // Writes pending changes to the file.
    bool commit();

private:
    Table() = default;
    bool load(std::size_t recNo);
    bool visible(std::size_t recNo) const;
    // The bytes of a record of a read-only table, from a block read ahead (null when the file
    // ends before it or the read fails).
    const char* cachedRecord(std::size_t recNo) const;
    std::size_t offset(std::size_t pos) const { return offsets_[pos - 1]; }

    std::string path_;
    void* handle_ = nullptr;  // DBFHandle
    int lockFd_ = -1;
    bool readOnly_ = true;
    unsigned codePage_ = 0;
    std::vector<FieldInfo> fields_;
    std::vector<std::size_t> offsets_;
    std::string record_;  // the current record's bytes, deletion flag first
    std::size_t recNo_ = 1;
    bool eof_ = true;
    bool bof_ = true;
    bool touched_ = false;
    std::size_t claimed_ = 0;
    mutable std::vector<char> cache_;
    mutable std::uint64_t cacheStart_ = 0;
    mutable std::size_t cacheLength_ = 0;
};

// Creates an empty table with the given structure (replacing an existing file), in the code page
// (0: the default code page), marked by its language driver byte or, for a code page that has
// none, by a .cpg file beside the table. False (and nothing created) for an invalid structure.
bool create(const std::string& path, const std::vector<FieldInfo>& fields, unsigned codePage = 0);

// ---- The bytes of a new table, for writers that place them themselves --------------------------
//
// A table is its header (newTableHeader), its records (a blank or "*" deletion flag, then the
// fields' bytes) and the end mark; the header's date and record count are brought up to date by
// writing headerDateAndCount at kDateAndCountAt.

inline constexpr char kEndOfTable = 0x1A;
inline constexpr std::size_t kDateAndCountAt = 1;
// The language driver byte, which names the code page of the table's texts (0: none).
inline constexpr std::size_t kLanguageDriverAt = 29;

// The header of an empty table of the structure in the code page (0: the default code page),
// marked by its language driver byte, dated today; empty for an invalid structure (lastError()).
std::string newTableHeader(const std::vector<FieldInfo>& fields, unsigned codePage = 0);
// The text of the .cpg file that a table of the code page (0: the default code page) needs
// beside it: "" when its language driver byte names the code page.
std::string codePageFileText(unsigned codePage);
// The 7 bytes from kDateAndCountAt: today's date (the year counted from 1900) and the count.
std::string headerDateAndCount(std::uint32_t records);

// Appends whole records at the end of an existing table, collected and written in large blocks,
// and brings its header (record count, date of change) up to date when finished; or puts the file
// back as it was when opened (header, length and the bytes behind the last record). Every
// failure is kept (failed(), error()) and makes finish() refuse. Not to be mixed with a Table
// open on the same file for writing.
class Appender {
public:
    Appender() = default;
    Appender(const Appender&) = delete;
    Appender& operator=(const Appender&) = delete;
    ~Appender();

    // False with the system error (EINVAL for a file that is no dBase table).
    bool open(const std::string& path, int& error);
    bool isOpen() const { return fd_ >= 0; }
    const std::vector<FieldInfo>& structure() const { return fields_; }
    // The byte offset of the field at a 1-based position in a record (the deletion flag is byte 0).
    std::size_t fieldOffset(std::size_t pos) const { return offsets_[pos - 1]; }
    std::size_t recordLength() const { return recordLength_; }
    // Records in the table, the appended ones included.
    std::uint32_t records() const { return records_; }

    // One record of recordLength() bytes. False once the appender has failed.
    bool append(std::string_view record);
    bool failed() const { return error_ != 0; }
    int error() const { return error_; }
    // Writes out, updates the header, syncs and closes. False with the system error, and the
    // file put back, when a step fails.
    bool finish(int& error);
    // Puts the file back as it was and closes.
    void restore();

private:
    bool flush();
    void close();

    int fd_ = -1;
    std::vector<FieldInfo> fields_;
    std::vector<std::size_t> offsets_;
    std::size_t recordLength_ = 0;
    std::uint32_t records_ = 0;
    std::uint64_t appendAt_ = 0;   // where the first new record goes
    std::uint64_t writeAt_ = 0;    // where the buffer goes
    std::string oldHeader_;        // the first 32 bytes
    std::string oldTail_;          // the bytes from appendAt_ to the old end
    std::string buffer_;
    int error_ = 0;
};

// Opens a table in a new work area under the alias (case-insensitive). False when the alias is
// in use or the table cannot be opened.
bool useArea(const std::string& path, std::string_view alias, bool shared, bool readOnly);
// The table of the work area, nullptr when no area has that alias.
Table* area(std::string_view alias);
bool closeArea(std::string_view alias);
void closeAll();

// Run-time settings.
// Called on this thread every few thousand records that a move passes over (hidden deleted
// records): it may let pending events through, and false stops the move at the end of the table
// (at its start when moving back). An empty function for none.
void setWalkHook(std::function<bool()> goOn);
void setDeletedHidden(bool hidden);  // default: hidden
bool deletedHidden();
void setDefaultCodePage(unsigned codePage);  // default: 1 (the OEM code page)
unsigned defaultCodePage();

// A short English description of the last failure of this module on this thread.
std::string lastError();

}  // namespace platform::dbase
