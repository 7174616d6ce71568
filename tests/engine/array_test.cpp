#include <gtest/gtest.h>

#include <cstdint>

#include "engine/util/vorn_array.h"

namespace {

struct Frame {  // a plain record like the animation frames
  int32_t page;
  float x, y;
};

TEST(VornArray, InitZeroAllocatesNothingAndFirstPushGivesThirtyThree) {
  vornOwnedArray<int*> a(0);
  EXPECT_EQ(a.Items(), nullptr);
  EXPECT_EQ(a.Capacity(), 0);
  int v = 1;
  EXPECT_EQ(a.PushBack(&v), &v);
  EXPECT_EQ(a.Capacity(), 33);
  EXPECT_EQ(a.Count(), 1);
}

TEST(VornArray, GrowsToRequestPlusThirtyTwoOneElementEarly) {
  vornOwnedArray<int> a(0);
  for (int i = 0; i < 32; ++i) a.PushBack(i);
  EXPECT_EQ(a.Capacity(), 33);
  const int* before = a.Items();
  a.PushBack(32);  // count 33 == capacity: grows although it would fit
  EXPECT_EQ(a.Capacity(), 65);
  EXPECT_NE(a.Items(), before);
  for (int i = 0; i <= 32; ++i) EXPECT_EQ(a[i], i);

  vornOwnedArray<int> b(10);
  EXPECT_EQ(b.Capacity(), 42);
  b.Reserve(41);  // below capacity: nothing
  EXPECT_EQ(b.Capacity(), 42);
  b.Reserve(42);  // equal: grows
  EXPECT_EQ(b.Capacity(), 74);
}

TEST(VornArray, AtPastTheEndCountsSkippedElementsAsZero) {
  vornOwnedArray<Frame> a;
  Frame* f = a.At(5);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(a.Count(), 6);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(a[i].page, 0);
    EXPECT_EQ(a[i].x, 0.0f);
  }
  f->page = 7;
  EXPECT_EQ(a.At(2), &a[2]);
  EXPECT_EQ(a.Count(), 6);  // At inside the count does not change it
  EXPECT_EQ(a[5].page, 7);
  EXPECT_EQ(a.At(-1), nullptr);
}

TEST(VornArray, RemoveAtOutOfRangeChangesNothingAndInsideKeepsOrder) {
  vornOwnedArray<int*> a;
  int v[4] = {};
  for (int& x : v) a.PushBack(&x);
  EXPECT_EQ(a.RemoveAt(-1), nullptr);
  EXPECT_EQ(a.RemoveAt(4), nullptr);
  EXPECT_EQ(a.Count(), 4);
  EXPECT_EQ(a.RemoveAt(1), &v[1]);
  ASSERT_EQ(a.Count(), 3);
  EXPECT_EQ(a[0], &v[0]);
  EXPECT_EQ(a[1], &v[2]);
  EXPECT_EQ(a[2], &v[3]);
  // The vacated slot reads as zero when At reaches it again.
  EXPECT_EQ(*a.At(3), nullptr);
}

TEST(VornArray, ClearKeepsStorageAndLeavesNoStaleElements) {
  vornOwnedArray<int> a;
  for (int i = 1; i <= 5; ++i) a.PushBack(i);
  const int* storage = a.Items();
  a.Clear();
  EXPECT_EQ(a.Count(), 0);
  a.PushBack(9);
  EXPECT_EQ(a.Items(), storage);
  EXPECT_EQ(a[0], 9);
  EXPECT_EQ(*a.At(3), 0);  // not the 4 that was there before the Clear
}

TEST(VornArray, PushBackOfAnOwnElementSurvivesGrowth) {
  vornOwnedArray<int> a;
  for (int i = 0; i < 32; ++i) a.PushBack(i + 100);
  a.PushBack(a[3]);  // the reference points into storage that is replaced
  EXPECT_EQ(a[32], 103);
}

TEST(VornArray, ZeroBytesAreAnEmptyArraySoArraysNestInRecords) {
  struct Bone {
    int id;
    vornArray<int> keys;
  };
  vornOwnedArray<Bone> bones;
  Bone* b = bones.At(2);
  EXPECT_EQ(b->keys.Count(), 0);
  b->keys.PushBack(4);
  for (int i = 0; i < 40; ++i) bones.PushBack(Bone{});  // moves bone 2 by bytes
  EXPECT_EQ(bones[2].keys[0], 4);
  for (int i = 0; i < bones.Count(); ++i) bones[i].keys.Free();
}

}  // namespace
