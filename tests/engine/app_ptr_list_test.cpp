/*
 * Checks vornPtrList: pushing at both ends, removal by pointer, cursor walks in both directions
 * and optional ownership. Forward and Backward reset the cursor and collect items until null, so
 * an expected vector shows the whole order of the list. Counted raises g_deleted in its
 * destructor, which makes deletions visible to the ownership test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/util/ptr_list.h"

namespace {

int g_deleted = 0;
struct Counted {
  ~Counted() { ++g_deleted; }
};

std::vector<int*> Forward(vornPtrList& list) {
  std::vector<int*> out;
  list.SeekHead();
  while (void* p = list.Next()) out.push_back(static_cast<int*>(p));
  return out;
}

std::vector<int*> Backward(vornPtrList& list) {
  std::vector<int*> out;
  list.SeekTail();
  while (void* p = list.Prev()) out.push_back(static_cast<int*>(p));
  return out;
}

TEST(PtrList, PushRemoveAndWalkBothWays) {
  int a = 1, b = 2, c = 3;
  vornPtrList list;
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.Next(), nullptr);
  list.PushBack(&b);
  list.PushFront(&a);
  list.PushBack(&c);
  list.PushBack(&a);
  // A pointer may be in the list more than once, and each entry is walked.
  EXPECT_EQ(Forward(list), (std::vector<int*>{&a, &b, &c, &a}));
  EXPECT_EQ(Backward(list), (std::vector<int*>{&a, &c, &b, &a}));
  list.Remove(&a);  // the first from the head only
  EXPECT_EQ(Forward(list), (std::vector<int*>{&b, &c, &a}));
  int absent = 0;
  list.Remove(&absent);
  list.Remove(&a);
  list.Remove(&b);
  EXPECT_EQ(Backward(list), (std::vector<int*>{&c}));
  list.Remove(&c);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(Forward(list), (std::vector<int*>{}));
  list.PushFront(&c);
  EXPECT_EQ(Backward(list), (std::vector<int*>{&c}));
}

TEST(PtrList, RemovingTheItemAWalkReachesNextSkipsIt) {
  int a = 1, b = 2, c = 3, d = 4;
  vornPtrList list;
  for (int* p : {&a, &b, &c, &d}) list.PushBack(p);
  std::vector<int*> seen;
  list.SeekHead();
  while (void* p = list.Next()) {
    seen.push_back(static_cast<int*>(p));
    // Once a is handed out the cursor already stands on b, so Remove has to move it on to c.
    if (p == &a) list.Remove(&b);  // the cursor stands on b
    if (p == &c) list.Remove(&c);  // the item just handed out
  }
  EXPECT_EQ(seen, (std::vector<int*>{&a, &c, &d}));
  seen.clear();
  list.SeekTail();
  while (void* p = list.Prev()) {
    seen.push_back(static_cast<int*>(p));
    // Only a and d are left by now, and the cursor stands on a. Removing it has to end the walk
    // after d.
    if (p == &d) list.Remove(&a);
  }
  EXPECT_EQ(seen, (std::vector<int*>{&d}));
}

TEST(PtrList, OwningListDeletesItsItems) {
  g_deleted = 0;
  {
    vornPtrList list(&vornDeleteItem<Counted>);
    EXPECT_TRUE(list.OwnsItems());
    auto* first = new Counted;
    list.PushBack(first);
    list.PushBack(new Counted);
    list.PushBack(new Counted);
    list.Remove(first);
    EXPECT_EQ(g_deleted, 1);
    list.Clear();
    EXPECT_EQ(g_deleted, 3);
    EXPECT_TRUE(list.IsEmpty());
    list.PushFront(new Counted);
  }
  // One deletion by Remove, two by Clear and one by the list's destructor make 4.
  EXPECT_EQ(g_deleted, 4);
  // Lives on the stack, so a list without a deleter must leave it alone. Its own destructor runs
  // after the last check.
  Counted kept;
  {
    vornPtrList list;
    EXPECT_FALSE(list.OwnsItems());
    list.PushBack(&kept);
  }
  EXPECT_EQ(g_deleted, 4);
}

}  // namespace
