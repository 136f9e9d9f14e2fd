#include <gtest/gtest.h>

#include "game/GameFramework/Singleton.h"

namespace {
class Hidden {
public:
    int serial;

private:
    friend class GGame::Singleton<Hidden>;
    Hidden() : serial(++made) {}
    static inline int made = 0;
};
}  // namespace

TEST(Singleton, CreateReplacesAndDestroyForgetsWithoutInvalidating) {
    using S = GGame::Singleton<Hidden>;
    EXPECT_EQ(S::Instance(), nullptr);
    S::Create();
    auto first = S::Instance();
    ASSERT_NE(first, nullptr);
    S::Create();  // a private constructor is fine; the earlier instance is replaced
    EXPECT_NE(S::Instance(), first);
    EXPECT_EQ(S::Instance()->serial, first->serial + 1);
    S::Destroy();
    EXPECT_EQ(S::Instance(), nullptr);
    EXPECT_EQ(first->serial, 1);  // still valid in the hands of whoever kept it
}
