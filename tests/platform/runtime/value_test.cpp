#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/value.h"

namespace {

struct Size2 {
    int width = 0;
    int height = 0;
};
struct Other {};

TEST(Value, ObjectsAreFoundByTheirClassAndShared) {
    const platform::Value size = platform::Value::object(Size2{6, 9});
    EXPECT_TRUE(size.isObject());
    EXPECT_FALSE(size.isArray());
    ASSERT_NE(size.objectAs<Size2>(), nullptr);
    EXPECT_EQ(size.objectAs<Size2>()->height, 9);
    EXPECT_EQ(size.objectAs<Other>(), nullptr);
    EXPECT_EQ(platform::Value(5.0).objectAs<Size2>(), nullptr);

    const platform::Value copy = size;
    EXPECT_EQ(copy, size) << "a copy holds the same object";
    EXPECT_NE(platform::Value::object(Size2{6, 9}), size) << "objects compare by identity";
}

TEST(Value, CodeBlocksAreCalledWithOneArgument) {
    const platform::Value twice = platform::Value::block([](const platform::Value& v) {
        return platform::Value(v.number().value_or(0) * 2);
    });
    EXPECT_TRUE(twice.isBlock());
    EXPECT_EQ(twice.call(21.0).number(), 42.0);
    EXPECT_TRUE(platform::Value("text").call(1.0).isNil());
    EXPECT_TRUE(platform::Value().call(1.0).isNil());
    EXPECT_EQ(twice, platform::Value(twice));
}

}  // namespace
