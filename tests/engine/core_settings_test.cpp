#include <gtest/gtest.h>

#include "engine/core/c_vorn.h"

TEST(AcquireEngine, OnlyVersionOneGivesTheInstance) {
  EXPECT_EQ(AcquireEngine(0), nullptr);
  EXPECT_EQ(AcquireEngine(2), nullptr);
  c_VORN* a = AcquireEngine(1);
  c_VORN* b = AcquireEngine(1);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  b->Release();
  a->Release();
}
