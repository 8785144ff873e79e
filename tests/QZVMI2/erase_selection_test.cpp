// Erasing elements that are selected: the erase drops the element from the
// temporary list and from every group, so that a walk of the
// selection never meets it and an element stored later in its freed
// header slot is not selected.
//
// Workload: a handful of lines in one built model.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "erase_fixture.h"
#include "qzincl.h"
#include "qzut1.h"
#include "qzvmi2.h"

namespace qz::test {
namespace {

class EraseSelected : public EraseModel {
 protected:
  void TearDown() override {
    GPCOM2.word(17) = 0;
    EraseModel::TearDown();
  }
  // The header indices of the selection, in walking order.
  static std::vector<std::int32_t> walk() {
    std::vector<std::int32_t> out;
    ElementPointer prev{0, 0}, next{0, 0};
    for (int guard = 0; guard < 1000; ++guard) {
      C_group_nxttmp(&prev, &next);
      if (next.index == 0) break;
      out.push_back(next.index);
      prev = next;
    }
    return out;
  }
};

TEST_F(EraseSelected, AnErasedElementLeavesTheTemporaryListAndItsSlotComesBackUnselected) {
  GPCOM2.word(17) = 0;  // the temporary list
  const ElementPointer a = build->line(0, 0, 1, 0), b = build->line(0, 1, 1, 1), c = build->line(0, 2, 1, 2);
  for (const ElementPointer& e : {a, b, c}) C_group_addtmp(&e);
  ASSERT_EQ(walk(), (std::vector<std::int32_t>{a.index, b.index, c.index}));
  EXPECT_EQ(erase(b), 0);
  EXPECT_EQ(walk(), (std::vector<std::int32_t>{a.index, c.index}));
  EXPECT_EQ(C_group_chkgpbit(&b), 0);
  // The next element stored takes the freed slot (the newest free slot
  // heads the free chain) and is not selected.
  const ElementPointer d = build->line(0, 3, 1, 3);
  ASSERT_EQ(d.index, b.index);
  EXPECT_EQ(C_group_chkgpbit(&d), 0);
  EXPECT_EQ(walk(), (std::vector<std::int32_t>{a.index, c.index}));
  // Erasing the first and the last of the list leaves it empty.
  EXPECT_EQ(erase(a), 0);
  EXPECT_EQ(erase(c), 0);
  EXPECT_TRUE(walk().empty());
  EXPECT_MODEL_SOUND(model);
}

// The group words of GPCOM2: group g's first mark is word g, its last mark
// word 4 + g, its count word 11 + g; word 9 is the current group and word 27
// the selection's model.
struct GroupWords {
  std::int32_t first, last, count;
  bool operator==(const GroupWords&) const = default;
};
GroupWords group_words(int g) { return {GPCOM2.word(g), GPCOM2.word(4 + g), GPCOM2.word(11 + g)}; }
std::int32_t slot(const ElementPointer& e) { return (e.index - 1) / 12 + 1; }

TEST_F(EraseSelected, AnErasedElementLeavesEveryGroupItIsIn) {
  C_group_intcurgp();
  GPCOM2.word(17) = 1;  // the groups
  const ElementPointer a = build->line(0, 0, 1, 0), b = build->line(0, 1, 1, 1), c = build->line(0, 2, 1, 2);
  // Group 1 holds a, b and c, group 2 holds b alone. The first element
  // added to an empty selection names the selection's model.
  C_group_addtmp(&a);
  ASSERT_EQ(GPCOM2.word(27), model);
  C_group_addtmp(&b);
  C_group_addtmp(&c);
  GPCOM2.word(9) = 2;
  C_group_addtmp(&b);
  ASSERT_EQ(group_words(1), (GroupWords{slot(a), slot(c), 3}));
  ASSERT_EQ(group_words(2), (GroupWords{slot(b), slot(b), 1}));
  GPCOM2.word(9) = 1;
  GPCOM2.word(17) = 0;  // the erase may be called in either mode
  EXPECT_EQ(erase(b), 0);
  EXPECT_EQ(GPCOM2.word(9), 1) << "the current group is put back";
  EXPECT_EQ(GPCOM2.word(17), 0) << "the mode is put back";
  // b's bit is gone from both groups' bitmaps, and each group's count and
  // marks follow: group 1 keeps a and c, group 2 is empty.
  GPCOM2.word(17) = 1;
  EXPECT_EQ(group_words(1), (GroupWords{slot(a), slot(c), 2}));
  EXPECT_EQ(group_words(2), (GroupWords{0, 0, 0}));
  for (int g : {1, 2}) {
    GPCOM2.word(9) = g;
    EXPECT_EQ(C_group_chkgpbit(&b), 0) << "group " << g;
  }
  GPCOM2.word(9) = 1;
  EXPECT_EQ(walk(), (std::vector<std::int32_t>{a.index, c.index}));
  // The element stored next takes the freed slot and is in no group.
  const ElementPointer d = build->line(0, 3, 1, 3);
  ASSERT_EQ(d.index, b.index);
  for (int g : {1, 2}) {
    GPCOM2.word(9) = g;
    EXPECT_EQ(C_group_chkgpbit(&d), 0) << "group " << g;
    EXPECT_EQ(C_group_chkgrp(&d), 0) << "group " << g;
  }
  GPCOM2.word(9) = 1;
  EXPECT_EQ(C_group_chkgrp(&a), 1);
  EXPECT_EQ(C_group_chkgrp(&c), 1);
  EXPECT_MODEL_SOUND(model);
}

// Erasing the first and the last element of a group moves the group's marks
// to the elements that remain.
TEST_F(EraseSelected, ErasingAGroupsEndsMovesItsMarks) {
  C_group_intcurgp();
  GPCOM2.word(17) = 1;
  const ElementPointer a = build->line(0, 0, 1, 0), b = build->line(0, 1, 1, 1), c = build->line(0, 2, 1, 2);
  for (const ElementPointer& e : {a, b, c}) C_group_addtmp(&e);
  EXPECT_EQ(erase(a), 0);
  EXPECT_EQ(group_words(1), (GroupWords{slot(b), slot(c), 2}));
  EXPECT_EQ(erase(c), 0);
  EXPECT_EQ(group_words(1), (GroupWords{slot(b), slot(b), 1}));
  EXPECT_EQ(walk(), (std::vector<std::int32_t>{b.index}));
  EXPECT_MODEL_SOUND(model);
}

}  // namespace
}  // namespace qz::test
