#include <gtest/gtest.h>

#include <vector>

#include "kartovia/util/services.h"
#include "platform/dbase/dbase.h"
#include "platform/sound/sound.h"
#include "test_dir.h"

namespace {

using kv::ArrayRef;
using kv::Value;

TEST(Services, CloneKeepsSharingAndCycles) {
    ArrayRef shared = kv::makeArray({Value("s"), Value(1)});
    ArrayRef nest = kv::makeArray({Value(shared), Value("t"), Value(shared), Value(ArrayRef()),
                                   Value(kv::makeArray())});
    ArrayRef copy = kv::ACLONE2(nest);
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->size(), 5u);
    ArrayRef c0 = (*copy)[0].array(), c2 = (*copy)[2].array();
    EXPECT_NE(c0, shared);
    EXPECT_EQ(c0, c2);  // one copy at both places
    EXPECT_EQ(*c0, *shared);
    (*c0)[0] = Value("changed");
    EXPECT_EQ(*(*c2)[0].textPtr(), "changed");
    EXPECT_EQ(*(*shared)[0].textPtr(), "s");  // the source stays
    EXPECT_TRUE((*copy)[3].isArray());
    EXPECT_FALSE((*copy)[3].array());  // a null array stays null
    EXPECT_TRUE((*copy)[4].array()->empty());
    EXPECT_NE((*copy)[4].array(), (*nest)[4].array());

    ArrayRef self = kv::makeArray({Value("x"), Value()});
    (*self)[1] = Value(self);
    ArrayRef selfCopy = kv::ACLONE2(self);
    EXPECT_EQ((*selfCopy)[1].array(), selfCopy);
    EXPECT_NE(selfCopy, self);
    (*self)[1] = Value();  // break the cycles again
    (*selfCopy)[1] = Value();

    EXPECT_FALSE(kv::ACLONE2(nullptr));
    ArrayRef empty = kv::makeArray();
    ArrayRef emptyCopy = kv::ACLONE2(empty);
    ASSERT_TRUE(emptyCopy);
    EXPECT_NE(emptyCopy, empty);
}

TEST(Services, Beeps) {
    std::vector<unsigned> heard;
    auto old = platform::setBeepHandler([&](unsigned kind) {
        heard.push_back(kind);
        return true;
    });
    kv::TON(1234);
    kv::TON();
    kv::TON(16);
    kv::TON(65536 + 64);  // taken as a 16-bit value
    platform::setBeepHandler(old);
    EXPECT_EQ(heard, (std::vector<unsigned>{48, 16, 64}));
}

TEST(Services, TableOpening) {
    TempDir dir;
    const std::string path = dir / "t.dbf";
    ASSERT_TRUE(platform::dbase::create(path, {{"NAME", 'C', 10, 0}}));
    EXPECT_TRUE(kv::DBUSEUNIVERSAL(path, "QUELL", true, true));
    EXPECT_FALSE(kv::DBUSEUNIVERSAL(path, "quell", true, true));  // the alias is in use
    EXPECT_TRUE(kv::DBUSEUNIVERSAL(path, "ZIEL", true, false));
    auto* t = platform::dbase::area("ziel");
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->append());
    EXPECT_TRUE(t->fieldPut(1, Value("abc")));
    EXPECT_TRUE(platform::dbase::closeArea("ZIEL"));
    EXPECT_FALSE(kv::DBUSEUNIVERSAL(dir / "missing.dbf", "X", true, true));
    EXPECT_FALSE(kv::DBUSEUNIVERSAL(path, "EXCL", false, false));  // QUELL still holds it
    platform::dbase::closeAll();
    EXPECT_TRUE(kv::DBUSEUNIVERSAL(path, "EXCL", false, false));
    EXPECT_FALSE(kv::DBUSEUNIVERSAL(path, "OTHER", true, true));
    platform::dbase::closeAll();
}

}  // namespace
