// The catalogue source tables: parsing and checking one table file, and when it is accepted,
// writing the data file from it and opening that with the library's reader. A refusal is a
// TableError; any other exception is a finding.

#include <cstdio>
#include <cstdlib>

#include "catalogue/catalogue.h"
#include "catalogue_tables.h"
#include "catalogue_writer.h"
#include "frame/attach.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lm::attachLibrary(KVFUZZ_CATALOGUE_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string table = kvfuzz::writeScratch("input.tbl", kvfuzz::bytesOf(data, size));
    std::string file;
    try {
        file = lmcatc::buildCatalogueFile(lmcatc::readTables({table}));
    } catch (const lmcatc::TableError&) {
        return 0;
    }
    // What the compiler writes, the library must open.
    const std::string path = kvfuzz::writeScratch("LandmathBn.bin", file);
    lm::LibText failure;
    const std::unique_ptr<lm::Catalogue> c = lm::Catalogue::open(path, 2, failure);
    if (!c) {
        std::fprintf(stderr, "the library refuses the compiled catalogue: %s\n", failure.c_str());
        std::abort();
    }
    for (lm::Code n = 0; n <= 3; ++n) {
        lm::LibText name;
        lm::Code type = 0;
        c->systemName(n, name);
        c->projectionType(n, type);
        c->referenceName(n, name);
    }
    return 0;
}
