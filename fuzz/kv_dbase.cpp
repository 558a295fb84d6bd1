// dBase tables: opening (header, field descriptors, code page), every field of every record
// read forwards and backwards with deleted records hidden and shown, and each field of the
// first record written back with the value read from it.

#include "fuzz_support.h"
#include "platform/dbase/dbase.h"

namespace {

namespace db = platform::dbase;

void readAll(db::Table& t) {
    int guard = 0;
    for (t.goTop(); !t.eof() && guard < 64; t.skip(), ++guard)
        for (std::size_t f = 0; f <= t.fieldCount() + 1; ++f) t.fieldGet(f);
    for (t.goBottom(); !t.bof() && guard < 128; t.skip(-1), ++guard) t.fieldGet(1);
    t.goTo(t.lastRec());
    t.deleted();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::Input in(data, size);
    const bool hidden = in.byte() & 1;
    const std::string path = kvfuzz::writeScratch("table.dbf", in.rest());
    db::setDeletedHidden(hidden);
    if (auto t = db::Table::open(path, true, true)) {
        readAll(*t);
    } else {
        return 0;
    }
    if (auto t = db::Table::open(path, false, false)) {
        t->goTop();
        if (!t->eof())
            for (std::size_t f = 1; f <= t->fieldCount(); ++f) t->fieldPut(f, t->fieldGet(f));
        t->setDeleted(true);
        t->append();
        t->commit();
        readAll(*t);
    }
    return 0;
}
