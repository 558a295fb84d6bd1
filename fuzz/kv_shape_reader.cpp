// The shapefile reader of the display: a .shp file, with or without its .shx beside it, through
// the main header, the index pass (every record's point data decoded as the drawing takes it),
// the queries by position and by record ID, and the header's size. Every index entry has a
// type the index knows, records lie in the .shp one after another whether the .shx was followed
// or not, and point data decodes exactly when it is sound.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz_support.h"
#include "kartovia/graphics/shapes/shapeReader.h"

namespace {

namespace shapes = kv::shapes;

void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void checkData(std::int32_t type, std::span<const std::uint8_t> data) {
    std::vector<std::vector<shapes::Vertex>> parts;
    if (shapes::decodePointData(type, data, parts) != shapes::pointDataSound(type, data))
        fail("the decoder and the soundness check disagree");
}

}  // namespace

// Input: a byte of flags (1: a .shx file, 2: the pass visits the records), with a .shx two bytes
// of its length (little-endian) and its bytes, then the .shp file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::Input in(data, size);
    const std::uint8_t flags = in.byte();
    const std::string shxPath = kvfuzz::scratch() + "/layer.shx";
    std::remove(shxPath.c_str());
    if (flags & 1) {
        const std::size_t low = in.byte();
        const std::size_t length = low | (std::size_t{in.byte()} << 8);
        std::string_view rest = in.rest();
        kvfuzz::writeScratch("layer.shx", rest.substr(0, length));
        in = kvfuzz::Input(rest.substr(std::min(length, rest.size())));
    }
    const std::string path = kvfuzz::writeScratch("layer.shp", in.rest());
    double width = 0, height = 0;
    kv::GETSHAPESIZE(path, width, height);

    shapes::ShapeFileReader reader(path);
    reader.readHeader();
    shapes::ShapeFileReader::RecordVisitor visitor;
    if (flags & 2)
        visitor = [](std::uint32_t, shapes::IndexEntry& entry, std::span<const std::uint8_t> point) {
            entry.colour = 0x102030;
            checkData(entry.type, point);
        };
    if (!reader.buildIndex(visitor)) return 0;
    // Whether the .shx was followed or not, the records lie in the .shp one after another.
    const std::uint64_t shpSize = in.rest().size();
    std::uint64_t previousEnd = 0;
    for (const shapes::IndexEntry& entry : reader.entries()) {
        if (entry.type == 0) continue;  // no point data
        if (entry.dataOffset < previousEnd + 8 || entry.dataOffset + entry.dataLength > shpSize)
            fail("a record out of order or outside the .shp");
        previousEnd = entry.dataOffset + entry.dataLength;
    }
    for (const shapes::IndexEntry& entry : reader.entries()) {
        switch (entry.type) {
            case 0: case 1: case 3: case 5: case 8: case 31: break;
            default: fail("an index entry of an unknown type");
        }
        if (const auto point = reader.pointData(entry)) checkData(entry.type, *point);
    }
    const std::int64_t count = reader.recordCount();
    for (std::int64_t p = -1; p <= count + 1 && p < 64; ++p) {
        reader.boxAt(p);
        reader.coordinatesAt(p);
    }
    for (std::int32_t id : {-1, 0, 1, 2, 1000}) {
        reader.boxOf(id);
        reader.coordinatesOf(id);
    }
    std::uint32_t records = 0;
    kv::shapefile::Box box;
    if (!reader.fileBoxQuery(records, box) || records != reader.recordCount()) fail("the index went away");
    return 0;
}
