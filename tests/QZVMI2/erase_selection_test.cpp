// Erasing elements that are selected: the erase drops the element from the
// temporary list and from the current group, so that a walk of the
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

TEST_F(EraseSelected, AnErasedElementLeavesTheCurrentGroup) {
  C_group_intcurgp();
  GPCOM2.word(17) = 1;  // the groups
  const ElementPointer a = build->line(0, 0, 1, 0), b = build->line(0, 1, 1, 1);
  C_group_addgpbit(&a);
  C_group_addgpbit(&b);
  ASSERT_EQ(C_group_chkgrp(&b), 1);
  GPCOM2.word(17) = 0;  // the erase may be called in either mode
  EXPECT_EQ(erase(b), 0);
  GPCOM2.word(17) = 1;
  EXPECT_EQ(walk(), (std::vector<std::int32_t>{a.index}));
  const ElementPointer d = build->line(0, 3, 1, 3);
  ASSERT_EQ(d.index, b.index);
  EXPECT_EQ(C_group_chkgrp(&d), 0) << "the new element in the freed slot is in no group";
  EXPECT_EQ(C_group_chkgrp(&a), 1);
  EXPECT_MODEL_SOUND(model);
}

}  // namespace
}  // namespace qz::test
