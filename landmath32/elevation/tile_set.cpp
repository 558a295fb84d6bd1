/*
 * Keeps tile files open for height reads while limiting how many descriptors are in use. A derived
 * class finds a path with findFile, hands it to openTile and then reads through readHeight, which
 * needs an open tile. The states in tiles_ and the order in openList_ change together here.
 */
#include "elevation/tile_set.h"

#include "core/regular_file.h"
#include "frame/directory.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace lm {
namespace {

constexpr std::size_t kMaxOpenTiles = 8;

}  // namespace

TileSet::TileSet(std::size_t tileCount) : tiles_(tileCount)
{
    setDataPath(state().libraryDirectory);
}

TileSet::~TileSet()
{
    for (Tile& tile : tiles_)
        closeFile(tile);
}

void TileSet::setDataPath(const LibText& path)
{
    directory_ = path.str();
    if (directory_.empty() || directory_.back() != '/')
        directory_ += '/';
}

void TileSet::closeFile(Tile& tile)
{
    if (tile.fd >= 0)
        ::close(tile.fd);
    tile.fd = -1;
}

bool TileSet::openTile(int index, const std::string& path)
{
    // Opened before any tile is pushed out, so a failure leaves the list and the other tiles
    // unchanged.
    const int fd = openRegularFile(path.c_str());
    if (fd < 0)
        return false;
    if (openList_.size() >= kMaxOpenTiles) {
        Tile& first = tiles_[static_cast<std::size_t>(openList_.front())];
        closeFile(first);
        // Also a tile that failed a read since: it is looked for again.
        first.state = TileState::NotOpened;
        openList_.pop_front();
    }
    Tile& tile = tiles_[static_cast<std::size_t>(index)];
    tile.fd = fd;
    tile.state = TileState::Open;
    openList_.push_back(index);
    return true;
}

void TileSet::setMissing(int index)
{
    Tile& tile = tiles_[static_cast<std::size_t>(index)];
    closeFile(tile);
    tile.state = TileState::Missing;
}

bool TileSet::readHeight(int index, std::uint64_t offset, int& height)
{
    Tile& tile = tiles_[static_cast<std::size_t>(index)];
    unsigned char bytes[2];
    ssize_t got = -1;
    do
        got = ::pread(tile.fd, bytes, 2, static_cast<off_t>(offset));
    while (got < 0 && errno == EINTR);
    // A read at or past the end of the file returns fewer than two bytes and counts as failed too.
    if (got != 2) {
        setLibError(20);
        setMissing(index);   // stays in the open list until it is pushed out
        return false;
    }
    // The low byte comes first: F1 D8 becomes 0xD8F1 = 55537, which as a signed value is -9999.
    height = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
    return true;
}

std::string TileSet::findFile(const std::string& name) const
{
    const std::string path = findFileInDirectory(directory_, name);
    // findFileInDirectory returns a path even when nothing matched, so existence is checked here.
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return path;
}

}  // namespace lm
