// What the two elevation tile managers share: the directory, the tiles with their
// names and states, the first-in-first-out list of at most eight open tiles, and the
// reading of one 16-bit little-endian height at a byte offset of a tile file.
#pragma once

#include "frame/libtext.h"
#include "frame/state.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace lm {

// A failed look-up answers this height; a stored 9999 means no height as well.
constexpr int kNoHeight = 9999;

class TileSet : public LibraryObject {
public:
    ~TileSet() override;
    TileSet(const TileSet&) = delete;
    TileSet& operator=(const TileSet&) = delete;

    // The directory of the tile files: `path` with "/" appended unless it ends with one.
    // Tiles keep their states: an open tile stays open, a missing one missing.
    void setDataPath(const LibText& path);
    const std::string& directory() const { return directory_; }

    // Number of tiles open now (for tests and diagnostics).
    std::size_t openCount() const { return openList_.size(); }

protected:
    enum class TileState { NotOpened, Open, Missing };
    struct Tile {
        std::string name;   // file name (the 30-second set: the pattern until resolved)
        TileState state = TileState::NotOpened;
        int fd = -1;
    };

    explicit TileSet(std::size_t tileCount);

    // Opens the tile file at path for reading and appends the tile to the open list,
    // closing the first tile of the list when it holds eight already. False when the
    // file cannot be opened or is no regular file (the caller sets the tile missing).
    bool openTile(int index, const std::string& path);
    void setMissing(int index);

    // Reads the height at byte offset `offset` of an open tile. A failed read sets
    // error 20, closes the file and makes the tile missing.
    bool readHeight(int index, std::uint64_t offset, int& height);

    // A tile that exists as a regular file, its name matched without regard to case;
    // empty when there is none.
    std::string findFile(const std::string& name) const;

    std::vector<Tile> tiles_;

private:
    void closeFile(Tile& tile);

    std::string directory_;
    std::deque<int> openList_;
};

}  // namespace lm
