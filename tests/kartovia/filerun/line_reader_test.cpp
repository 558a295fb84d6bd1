// The buffered line reader gives exactly the lines of FREADLINELARGE(handle, 1001), except that a
// line of more than 1000 bytes is one over-long line (its rest is not a line of its own).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "kartovia/filerun/run_files.h"
#include "kartovia/util/filesys.h"
#include "run_fixture.h"

namespace kv::filerun {
namespace {

using testing::Folder;
using testing::writeFile;

struct ReadLine {
  bool tooLong = false;
  std::string text;
  friend bool operator==(const ReadLine&, const ReadLine&) = default;
};

std::ostream& operator<<(std::ostream& out, const ReadLine& line) {
  return out << (line.tooLong ? "too long " : "") << line.text.size() << " bytes \"" << line.text.substr(0, 40)
             << "\"";
}

// FREADLINELARGE's lines, a piece of 1001 bytes and the pieces of the same line after it taken as
// one over-long line.
std::vector<ReadLine> referenceLines(const std::string& path) {
  std::vector<ReadLine> out;
  const int fd = ::open(path.c_str(), O_RDONLY);
  while (true) {
    std::string piece = FREADLINELARGE(fd, 1001);
    if (platform::FError() != 0) break;
    if (piece.size() < 1001) {
      out.push_back({false, piece});
      continue;
    }
    out.push_back({true, piece});
    // The rest of that line: further pieces of 1001 bytes, then its tail.
    while (true) {
      const std::string rest = FREADLINELARGE(fd, 1001);
      if (platform::FError() != 0 || rest.size() < 1001) break;
    }
    if (platform::FError() != 0) break;
  }
  ::close(fd);
  return out;
}

std::vector<ReadLine> bufferedLines(const std::string& path, LineReader::Status* last = nullptr) {
  std::vector<ReadLine> out;
  const int fd = ::open(path.c_str(), O_RDONLY);
  LineReader reader;
  reader.attach(fd);
  std::string_view line;
  LineReader::Status status;
  while ((status = reader.next(line)) == LineReader::Status::Line || status == LineReader::Status::TooLong)
    out.push_back({status == LineReader::Status::TooLong, std::string(line)});
  if (last) *last = status;
  ::close(fd);
  return out;
}

TEST(FileRunLineReader, GivesTheLinesOfTheLineReadingFunction) {
  const std::string a1000(1000, 'a');
  const std::string b1001(1001, 'b');
  const std::string c1500(1500, 'c');
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"1000, 1001 and 1500 bytes with CR LF", a1000 + "\r\n" + b1001 + "\r\n" + c1500 + "\r\nend\r\n"},
      {"CR only", "one\rtwo\r\rfour\r"},
      {"LF only", "one\ntwo\n\nfour\n"},
      {"CR LF split behind byte 1001", a1000 + "\r\nnext\r\n"},
      {"CR ending the 1001 bytes, no LF", a1000 + "\rnext"},
      {"1001 bytes then CR LF", b1001 + "\r\nnext"},
      {"2002 bytes then LF", std::string(2002, 'd') + "\nnext"},
      {"no final line end", "first\r\nlast"},
      {"a final CR alone", "first\r"},
      {"LF CR is two line ends", "a\n\rb"},
      {"empty lines only", "\r\n\r\n\n\r"},
      {"over-long last line without end", "x\r\n" + c1500},
      {"bytes of every value", std::string("\x01\xff\x00zz\r\n\xe4\xf6\xfc", 10)},
  };
  Folder folder;
  for (const auto& c : cases) {
    const std::string path = folder.file("source.txt");
    writeFile(path, c.bytes);
    LineReader::Status last;
    EXPECT_EQ(bufferedLines(path, &last), referenceLines(path)) << c.name;
    EXPECT_EQ(last, LineReader::Status::End) << c.name;
  }
}

TEST(FileRunLineReader, AgreesOverBlockBordersOnALargeRandomFile) {
  // Lines of random length (some over-long) with random line ends, so that every kind of line
  // end meets the border of a read block somewhere.
  std::mt19937 random(20261217);
  std::string bytes;
  const char* ends[] = {"\r\n", "\n", "\r"};
  while (bytes.size() < 600 * 1024) {
    const std::size_t length = random() % 16 == 0 ? random() % 2600 : random() % 120;
    for (std::size_t i = 0; i < length; ++i) bytes += static_cast<char>('!' + random() % 90);
    bytes += ends[random() % 3];
  }
  Folder folder;
  const std::string path = folder.file("large.txt");
  writeFile(path, bytes);
  const auto expected = referenceLines(path);
  EXPECT_GT(expected.size(), 3000u);
  EXPECT_EQ(bufferedLines(path), expected);
}

TEST(FileRunLineReader, AFailingReadIsNoEndOfFile) {
  Folder folder;
  const int fd = ::open(folder.dir().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  LineReader reader;
  reader.attach(fd);
  std::string_view line;
  EXPECT_EQ(reader.next(line), LineReader::Status::Failed);
  EXPECT_EQ(reader.error(), EISDIR);
  ::close(fd);
}

}  // namespace
}  // namespace kv::filerun
