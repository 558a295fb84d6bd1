/*
 * Turns an ASCII NTv2 grid file into the binary form, and reads the headers of either form for the
 * grid count and the descriptive texts. The conversion goes line by line: a keyword line or a data
 * line becomes one 16-byte record in a temporary file, which is renamed once the input has ended
 * without failure. The texts go through HeaderSource, which has to be opened first and then gives
 * records as Value whatever form they came from; overviewLine and gridLine pick the member that
 * fits the record's position. Reported failures end in fail(), and callers pass its false on.
 */
#include "datum/ntv2_files.h"

#include "core/cp1252.h"
#include "core/regular_file.h"
#include "datum/ntv2_format.h"
#include "frame/pump.h"
#include "frame/state.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace lm {
namespace {

// The result is false in every case, so a caller can set the error and leave in one statement.
bool fail(Code code)
{
    setLibError(code);
    return false;
}

// unique_ptr does not call its deleter on a null pointer, so a failed open held in a File needs no
// special case.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// ---------------------------------------------------------------------------------
// ASCII to binary

enum class Kind { Integer, Real, Text };

struct Keyword {
    const char* name;   // eight characters
    Kind kind;
    bool overviewOnly;  // recognised only before the first data line
};

// Names are padded with blanks to eight characters: keywordOfLine compares them whole and
// writeKeywordLine copies exactly eight bytes. The sub-grid keywords have to stay recognisable
// after data, since the header of the next sub-grid follows the data lines of the one before.
constexpr Keyword kKeywords[] = {
    {"NUM_OREC", Kind::Integer, true}, {"NUM_SREC", Kind::Integer, true}, {"NUM_FILE", Kind::Integer, true},
    {"GS_TYPE ", Kind::Text, true},    {"VERSION ", Kind::Text, true},    {"SYSTEM_F", Kind::Text, true},
    {"SYSTEM_T", Kind::Text, true},    {"DATUM_F ", Kind::Text, true},    {"DATUM_T ", Kind::Text, true},
    {"MAJOR_F ", Kind::Real, true},    {"MINOR_F ", Kind::Real, true},    {"MAJOR_T ", Kind::Real, true},
    {"MINOR_T ", Kind::Real, true},    {"SUB_NAME", Kind::Text, false},   {"PARENT  ", Kind::Text, false},
    {"CREATED ", Kind::Text, false},   {"UPDATED ", Kind::Text, false},   {"END     ", Kind::Text, false},
    {"S_LAT   ", Kind::Real, false},   {"N_LAT   ", Kind::Real, false},   {"E_LONG  ", Kind::Real, false},
    {"W_LONG  ", Kind::Real, false},   {"LAT_INC ", Kind::Real, false},   {"LONG_INC", Kind::Real, false},
    {"GS_COUNT", Kind::Integer, false},
};

// Null means that the line is to be read as data. That includes a line with an overview keyword
// once data has been seen.
const Keyword* keywordOfLine(const std::string& line, bool dataSeen)
{
    const std::string k = ntv2::keywordOf(line);
    for (const Keyword& kw : kKeywords)
        if (k == kw.name && !(dataSeen && kw.overviewOnly))
            return &kw;
    return nullptr;
}

// Shifting makes the result independent of the host's byte order: 11 in 4 bytes becomes 0B 00 00
// 00. Higher bits beyond `bytes` are dropped.
void putLittleEndian(std::uint8_t* at, std::uint64_t bits, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// The binary file under a temporary name beside its final one, renamed into place
// when complete and removed otherwise.
class BinaryOutput {
public:
    // A file_ still set here means that finish() was not reached, so an early return or an
    // exception during the conversion leaves no partial file behind.
    ~BinaryOutput()
    {
        if (file_) {
            std::fclose(file_);
            ::unlink(temporary_.c_str());
        }
    }

    bool create(const char* path)
    {
        if (path == nullptr || *path == '\0')
            return false;
        final_ = path;
        // O_EXCL refuses a name already in use, so another file is never overwritten; only that
        // case moves on to the next number. For "a.gsb" in process 42 the names run from
        // "a.gsb.tmp42-0" to "a.gsb.tmp42-99". Any other error, such as a missing folder, ends the
        // search at once.
        for (int attempt = 0; attempt < 100; ++attempt) {
            temporary_ = final_ + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
            const int fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                file_ = ::fdopen(fd, "wb");
                // No stream owns the descriptor yet and the destructor acts only on file_, so both
                // the descriptor and the new file have to be cleared up here.
                if (!file_) {
                    ::close(fd);
                    ::unlink(temporary_.c_str());
                }
                return file_ != nullptr;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

    // Needs a successful create(). The stream buffers, so true does not yet mean that the bytes
    // are on disk; a late failure shows up in finish().
    bool write(const std::uint8_t* bytes, std::size_t n) { return std::fwrite(bytes, 1, n, file_) == n; }

    // Closes the file and gives it its name: 0, or the error (21 when the last bytes
    // cannot be written, 28 when the name cannot be given, e.g. to a folder).
    Code finish()
    {
        // file_ is cleared first, so the destructor will neither close the stream a second time
        // nor remove the file after its renaming.
        std::FILE* f = file_;
        file_ = nullptr;
        // The data are forced to disk before the rename, so the final name is not given to
        // contents still waiting to be written. The stream is closed even when this fails.
        const bool written = std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
        const bool closed = std::fclose(f) == 0;
        Code error = !written || !closed ? 21 : 0;
        // The temporary file lies in the same folder, so the rename stays within one file system
        // and replaces an existing file in one step. Until then, and on any error, an older file
        // of that name keeps its contents.
        if (error == 0 && std::rename(temporary_.c_str(), final_.c_str()) != 0)
            error = 28;
        if (error != 0)
            ::unlink(temporary_.c_str());
        return error;
    }

private:
    std::FILE* file_ = nullptr;
    std::string final_, temporary_;
};

bool writeKeywordLine(BinaryOutput& out, const Keyword& kw, const std::string& line)
{
    // Zeroed because an integer fills just bytes 8 to 11; bytes 12 to 15 would otherwise hold
    // stack contents.
    std::uint8_t record[ntv2::kRecord] = {};
    std::memcpy(record, kw.name, 8);
    const std::string_view value = ntv2::fromColumn(line, 9);
    switch (kw.kind) {
    case Kind::Integer:
        putLittleEndian(record + 8, static_cast<std::uint32_t>(ntv2::readInt(value)), 4);
        break;
    case Kind::Real: {
        const double v = ntv2::readReal(value);
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof v);
        putLittleEndian(record + 8, bits, 8);
        break;
    }
    case Kind::Text: {
        // The text field has exactly eight bytes: a longer value is cut, a shorter one filled up
        // with blanks.
        std::string text(value.substr(0, 8));
        text.resize(8, ' ');
        std::memcpy(record + 8, text.data(), 8);
        break;
    }
    }
    return out.write(record, sizeof record);
}

// Four values in columns ten characters wide, starting at columns 1, 11, 21 and 31, stored as
// 4-byte floats. They fill all 16 bytes, so the record needs no zeroing.
bool writeDataLine(BinaryOutput& out, const std::string& line)
{
    std::uint8_t record[ntv2::kRecord];
    for (int i = 0; i < 4; ++i) {
        const float v = static_cast<float>(ntv2::readReal(ntv2::fromColumn(line, 1 + 10 * static_cast<std::size_t>(i))));
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof v);
        putLittleEndian(record + 4 * i, bits, 4);
    }
    return out.write(record, sizeof record);
}

// ---------------------------------------------------------------------------------
// Header texts

struct Label {
    const char* german;
    const char* english;
};

constexpr Label kOverviewTitle = {"Header der NTv2-Datei", "Header of the NTv2 file"};
constexpr Label kGridTitle = {"Header des Subgitters Nr.", "Header of the sub grid No."};

// Indexed by the record's position in the file, as is kGridLabels. The order has to agree with the
// index ranges in overviewLine and gridLine, which choose how the value is printed.
constexpr Label kOverviewLabels[ntv2::kHeaderRecords] = {
    {"Anzahl der Datei-Header Records:", "Number of file header records:"},
    {"Anzahl der Subgitter-Header Records:", "Number of sub grid header records:"},
    {"Anzahl der Subgitter:", "Number of sub grids:"},
    {"Einheit der Shiftwerte:", "Unit of shift values:"},
    {"Versionsbezeichnung:", "Version description:"},
    {"Name des Quell-Bezugssystems:", "Name of source Reference System:"},
    {"Name des Ziel-Bezugssystems:", "Name of target Reference System:"},
    {"Großer Halbmesser des Quell-Ellipsoids [Meter]:", "Semi-major axis of source ellipsoid [meter]:"},
    {"Kleiner Halbmesser des Quell-Ellipsoids [Meter]:", "Semi-minor axis of source ellipsoid [meter]:"},
    {"Großer Halbmesser des Ziel-Ellipsoids [Meter]:", "Semi-major axis of target ellipsoid [meter]:"},
    {"Kleiner Halbmesser des Ziel-Ellipsoids [Meter]:", "Semi-minor axis of target ellipsoid [meter]:"},
};

constexpr Label kGridLabels[ntv2::kHeaderRecords] = {
    {"Name des Subgitters:", "Name of the sub grid:"},
    {"Name des Elterngitters:", "Name of the parent grid:"},
    {"Erstellungsdatum:", "Date of creation:"},
    {"Letzte Änderung:", "Date of change:"},
    {"Südliche Begrenzung [Grad]:", "South border [degree]:"},
    {"Nördliche Begrenzung [Grad]:", "North border [degree]:"},
    {"Östliche Begrenzung [Grad]:", "East border [degree]:"},
    {"Westliche Begrenzung [Grad]:", "West border [degree]:"},
    {"Gitterabstand Breite [Grad]:", "grid spacing on latitude [degree]:"},
    {"Gitterabstand Länge [Grad]:", "grid spacing on longitude [degree]:"},
    {"Anzahl der Gitterwerte:", "Number of grid values:"},
};

// The literals hold umlauts, so they are converted to code page 1252 before they are joined with
// text from the file. Language 1 is German, any other value gives English.
LibText label(const Label& l)
{
    return LibText(std::string_view(cp1252(state().language == 1 ? l.german : l.english)));
}

// The value of one header record, read either way.
struct Value {
    std::int32_t integer = 0;
    double real = 0;
    LibText text;   // trimmed at both ends
};

// The same bytes are read as all three kinds, since the record's kind is not looked at here. Only
// the member that matches its position is meaningful.
Value binaryValue(const std::uint8_t* record)
{
    Value v{ntv2::intValue(record), ntv2::realValue(record), ntv2::textValue(record)};
    v.text.trim();
    return v;
}

Value asciiValue(const std::string& line)
{
    const std::string_view rest = ntv2::fromColumn(line, 9);
    Value v{ntv2::readInt(rest), ntv2::readReal(rest), LibText(rest)};
    v.text.trim();
    return v;
}

using Records = std::vector<Value>;

LibText recordLine(const Label& l, const LibText& value) { return label(l) + "  " + value + "\r\n"; }

LibText integerText(std::int32_t v) { return LibText::formatInt(v, 4).trimLeft(); }

// Records 0 to 2 are counts, 3 to 6 texts, and 7 to 10 the axes in metres with three decimals.
LibText overviewLine(int i, const Value& v)
{
    if (i <= 2)
        return recordLine(kOverviewLabels[i], integerText(v.integer));
    if (i <= 6)
        return recordLine(kOverviewLabels[i], v.text);
    return recordLine(kOverviewLabels[i], LibText::formatDouble(v.real, 12, 3).trimLeft());
}

// Records 0 to 3 are texts, 4 to 9 angles and 10 the count. Only the two longitude borders change
// sign: a stored -36000 is printed as 10.00000, while the longitude spacing in record 9 keeps its
// sign.
LibText gridLine(int i, const Value& v)
{
    if (i <= 3)
        return recordLine(kGridLabels[i], v.text);
    if (i == 10)
        return recordLine(kGridLabels[i], integerText(v.integer));
    // Arc seconds to degrees, the longitudes turned to east positive.
    const double degrees = (i == 6 || i == 7 ? -v.real : v.real) / 3600;
    return recordLine(kGridLabels[i], LibText::formatDouble(degrees, 10, 5).trimLeft());
}

// One NTv2 file opened for its headers, ASCII or binary.
class HeaderSource {
public:
    // Error 19 when the file cannot be opened, 20 when it is not an NTv2 file (the
    // second record is not NUM_SREC).
    bool open(const char* path, bool ascii)
    {
        ascii_ = ascii;
        if (ascii) {
            file_.reset(openRegularStream(path));
            if (!file_)
                return fail(19);
            lines_ = std::make_unique<ntv2::LineReader>(file_.get());
            // The overview records are the first lines.
            std::string line;
            // Up to eleven lines are kept, even if the overview is shorter. The surplus may then
            // already belong to the first sub-grid header, which is why asciiGrids reads these
            // lines again.
            while (overviewLines_.size() < ntv2::kHeaderRecords && lines_->next(line))
                overviewLines_.push_back(line);
            // A read failure also ends the loop above, so it is told apart from a short file
            // before the lines are judged.
            if (lines_->failed())
                return fail(lines_->outOfMemory() ? 18 : 20);
            if (overviewLines_.size() < 2 || ntv2::keywordOf(overviewLines_[1]) != "NUM_SREC")
                return fail(20);
            return true;
        }
        fd_ = openRegularFile(path, &size_);
        if (fd_ < 0)
            return fail(19);
        std::uint8_t record[ntv2::kRecord];
        if (!ntv2::readAt(fd_, 16, record, sizeof record) || ntv2::keyword(record) != "NUM_SREC")
            return fail(20);
        return true;
    }

    ~HeaderSource()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    // The first n overview records (n <= 11).
    bool overview(int n, Records& out)
    {
        out.clear();
        if (ascii_) {
            // For the ASCII form n is limited by the lines kept in open(); a file with fewer is
            // error 20.
            if (static_cast<int>(overviewLines_.size()) < n)
                return fail(20);
            for (int i = 0; i < n; ++i)
                out.push_back(asciiValue(overviewLines_[static_cast<std::size_t>(i)]));
            return true;
        }
        std::uint8_t records[ntv2::kHeaderRecords * ntv2::kRecord];
        if (!ntv2::readAt(fd_, 0, records, static_cast<std::size_t>(n) * ntv2::kRecord))
            return fail(20);
        for (int i = 0; i < n; ++i)
            out.push_back(binaryValue(records + i * ntv2::kRecord));
        return true;
    }

    // The first eleven header records of sub-grids first to last (1-based), in order.
    bool grids(int first, int last, std::vector<Records>& out)
    {
        out.clear();
        return ascii_ ? asciiGrids(first, last, out) : binaryGrids(first, last, out);
    }

private:
    // The sub-grid headers of the ASCII form start at their SUB_NAME lines.
    bool asciiGrids(int first, int last, std::vector<Records>& out)
    {
        std::vector<std::string> pending(overviewLines_.begin(), overviewLines_.end());
        std::size_t next = 0;
        std::string line;
        // Hands out the lines kept by open() first and then goes on in the stream, so a SUB_NAME
        // among the first eleven lines is not missed.
        auto nextLine = [&](std::string& l) {
            if (next < pending.size()) {
                l = pending[next++];
                return true;
            }
            return lines_->next(l);
        };
        int seen = 0;
        while (seen < last && nextLine(line)) {
            if (ntv2::keywordOf(line) != "SUB_NAME")
                continue;
            // Counts headers up to the wanted one: for first = last = 3, two SUB_NAME lines are
            // passed over and the third is read.
            if (++seen < first)
                continue;
            // The ten lines after SUB_NAME are taken by position, without a look at their
            // keywords.
            Records r{asciiValue(line)};
            while (r.size() < ntv2::kHeaderRecords && nextLine(line))
                r.push_back(asciiValue(line));
            if (r.size() < ntv2::kHeaderRecords)
                break;
            out.push_back(std::move(r));
        }
        if (lines_->failed())
            return fail(lines_->outOfMemory() ? 18 : 20);
        // Too few SUB_NAME lines leave seen below last; a header cut off by the end of the file
        // leaves out one entry short.
        if (seen < last || static_cast<int>(out.size()) != last - first + 1)
            return fail(20);
        return true;
    }

    bool binaryGrids(int first, int last, std::vector<Records>& out)
    {
        std::uint8_t overview[3 * ntv2::kRecord];
        if (!ntv2::readAt(fd_, 0, overview, sizeof overview))
            return fail(20);
        const std::int64_t orec = ntv2::intValue(overview), srec = ntv2::intValue(overview + 16);
        if (orec < 0 || srec < ntv2::kHeaderRecords)
            return fail(20);
        // Sub-grids follow each other without an index, so the walk starts behind the overview and
        // steps over each one. With 11 overview records, 11 header records and 100 nodes, the
        // headers lie at 176 and at 176 + 111 * 16 = 1952.
        std::uint64_t offset = static_cast<std::uint64_t>(orec) * ntv2::kRecord;
        for (int g = 1; g <= last; ++g) {
            // Every header takes eleven records of the file at least, so the walk ends
            // with the file whatever NUM_FILE claims.
            std::uint8_t h[ntv2::kHeaderRecords * ntv2::kRecord];
            // The order matters: size_ - offset is unsigned and would wrap if offset were beyond
            // the end.
            if (offset > size_ || size_ - offset < sizeof h || !ntv2::readAt(fd_, offset, h, sizeof h))
                return fail(20);
            if (g >= first) {
                Records r;
                for (int i = 0; i < ntv2::kHeaderRecords; ++i)
                    r.push_back(binaryValue(h + i * ntv2::kRecord));
                out.push_back(std::move(r));
            }
            // The eleventh record holds the node count, and each node takes one record. A negative
            // count would send the walk backwards.
            const std::int64_t nodes = ntv2::intValue(h + 160);
            if (nodes < 0)
                return fail(20);
            offset += static_cast<std::uint64_t>(srec + nodes) * ntv2::kRecord;
        }
        return true;
    }

    bool ascii_ = false;
    int fd_ = -1;
    std::uint64_t size_ = 0;
    File file_;
    std::unique_ptr<ntv2::LineReader> lines_;
    std::vector<std::string> overviewLines_;
};

LibText baseName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return LibText(slash ? slash + 1 : path);
}

}  // namespace

bool convertNtvAsciiToBinary(const char* asciiPath, const char* binaryPath)
{
    // The source is opened before the output, so a missing source gives error 19 without creating
    // a temporary file.
    File in(openRegularStream(asciiPath));
    if (!in)
        return fail(19);
    BinaryOutput out;
    if (!out.create(binaryPath))
        return fail(28);
    ntv2::LineReader lines(in.get());
    // Read once, so a change of the setting during a conversion takes effect with the next one.
    const bool pump = state().eventLoop;
    bool dataSeen = false;
    std::string line;
    while (lines.next(line)) {
        const Keyword* kw = keywordOfLine(line, dataSeen);
        const bool written = kw ? writeKeywordLine(out, *kw, line) : writeDataLine(out, line);
        if (!written)
            return fail(21);
        dataSeen = dataSeen || !kw;
        if (pump)
            pumpEvents();
    }
    // Checked before finish(): input that broke off must not receive the final name. Returning
    // here lets the destructor of out remove the temporary file.
    if (lines.failed())
        return fail(lines.outOfMemory() ? 18 : 20);
    const Code error = out.finish();
    return error == 0 || fail(error);
}

// NUM_FILE has to be the third line or the record at byte 32; it is not searched for elsewhere.
// The count is 0 on failure.
bool ntvGridCount(const char* path, bool ascii, std::int16_t& count)
{
    count = 0;
    if (ascii) {
        File in(openRegularStream(path));
        if (!in)
            return fail(19);
        ntv2::LineReader lines(in.get());
        std::string line;
        int n = 0;
        while (n < 3 && lines.next(line))
            ++n;
        if (n < 3 || ntv2::keywordOf(line) != "NUM_FILE")
            return fail(20);
        count = static_cast<std::int16_t>(ntv2::readInt(ntv2::fromColumn(line, 9)));
        return true;
    }
    const int fd = openRegularFile(path);
    if (fd < 0)
        return fail(19);
    std::uint8_t record[ntv2::kRecord];
    const bool ok = ntv2::readAt(fd, 32, record, sizeof record) && ntv2::keyword(record) == "NUM_FILE";
    ::close(fd);
    if (!ok)
        return fail(20);
    count = static_cast<std::int16_t>(ntv2::intValue(record));
    return true;
}

// Two passes: the first two records give the number of overview records, then that many are read.
// The number is held between 2 and 11, so a claimed 15 gives 11 lines and a claimed 0 gives 2. On
// failure text is unchanged.
bool ntvHeaderText(const char* path, bool ascii, LibText& text)
{
    HeaderSource source;
    Records first;
    if (!source.open(path, ascii) || !source.overview(2, first))
        return false;
    // Records beyond the eleventh are not described.
    const int n = std::max(2, std::min<int>(first[0].integer, ntv2::kHeaderRecords));
    Records records;
    if (!source.overview(n, records))
        return false;
    LibText out = label(kOverviewTitle) + " " + baseName(path) + "\r\n";
    for (int i = 0; i < n; ++i)
        out += overviewLine(i, records[static_cast<std::size_t>(i)]);
    text = out;
    return true;
}

bool ntvGridHeaderText(const char* path, bool ascii, int gridNo, LibText& text)
{
    HeaderSource source;
    Records overview;
    if (!source.open(path, ascii) || !source.overview(3, overview))
        return false;
    // The description reads the first eleven records of every sub-grid header.
    if (overview[1].integer < ntv2::kHeaderRecords)
        return fail(20);
    const int count = overview[2].integer;
    // 0 asks for all sub-grids, 1 to count for a single one. A negative count in the file makes
    // every number an error, 0 included.
    if (gridNo < 0 || gridNo > count)
        return fail(27);
    const int first = gridNo == 0 ? 1 : gridNo, last = gridNo == 0 ? count : gridNo;
    std::vector<Records> grids;
    // With no sub-grids and gridNo 0 the range is 1 to 0: nothing is read, and the result is an
    // empty text and true.
    if (last >= first && !source.grids(first, last, grids))
        return false;
    LibText out;
    for (std::size_t g = 0; g < grids.size(); ++g) {
        if (g > 0)
            out += "\r\n";
        // Numbered from first, so a single sub-grid keeps its number in the file: gridNo 3 is
        // titled 3, not 1.
        out += label(kGridTitle) + " " + LibText::formatInt(first + static_cast<int>(g), 1).trimLeft() + "\r\n";
        for (int i = 0; i < ntv2::kHeaderRecords; ++i)
            out += gridLine(i, grids[g][static_cast<std::size_t>(i)]);
    }
    text = out;
    return true;
}

}  // namespace lm
