// Selection bitmaps: adds and removes across page boundaries against a plain
// set as reference, walks in both selection modes, list models, the page
// chain and the second temporary list.
#include <random>
#include <set>
#include <vector>

#include "qzpd1.h"
#include "qzvmi2.h"
#include "support/qz_fixture.h"

namespace {

// GPCOM2 words of the temporary list: lowest slot, highest slot and number of slots. Slots count
// from 1, so 0 in the first two means the list is empty.
constexpr int kTempFirst = 10, kTempLast = 11, kTempCount = 16;

class Groups : public qz::test::OneModel {
 protected:
  void SetUp() override {
    OneModel::SetUp();
    qz::pdu::reset();
  }
  void TearDown() override {
    qz::pdu::reset();
    OneModel::TearDown();
  }
  // Makes the model hold n line elements (header indices 1, 13, ...) that
  // share one data record, and the chain cover them. Enough for the lists,
  // which look at headers only.
  void make_slots(int n) {
    reserve(12 * n, kDataWords);
    slot().data_block[0] = 2;
    for (int s = 1; s <= n; ++s) {
      slot().header_block[12 * (s - 1)] = 2 << 16;
      slot().header_block[12 * (s - 1) + 7] = 1;
    }
    MODEL.word(4) = 12 * n + 1;
    MODEL.word(3) = MODEL.word(4);
    MODEL.word(18) = 12 * n;
    // An ASSERT in a helper leaves only the helper, so the test body still runs on after a failure
    // here.
    ASSERT_EQ(C_group_makgpbit(n), 0);
  }
  // Turns a slot number into its one-based header index, 12 words per slot: slot 1 gives 1, slot 2
  // gives 13, slot 10 gives 109. walk() goes the other way: (109 - 1) / 12 + 1 = 10.
  static ElementPointer slot_element(int model, int s) { return {model, 12 * s - 11}; }
  ElementPointer at(int s) const { return slot_element(model, s); }

  // Starts nxttmp at {0, 0}, hands each answer back as prev and stops at index 0. The guard ends a
  // walk that never gets there; its 100000 steps exceed the 20000 slots of the largest model used.
  std::vector<int> walk() {
    std::vector<int> slots;
    ElementPointer prev{0, 0}, next{0, 0};
    for (int guard = 0; guard < 100000; ++guard) {
      C_group_nxttmp(&prev, &next);
      if (next.index == 0) break;
      slots.push_back((next.index - 1) / 12 + 1);
      prev = next;
    }
    return slots;
  }
};

// The rows fit one rule. With rest = slots - 6400 * (pages - 1), nothing is needed when rest is 0,
// otherwise rest / 6400 rounded down, but at least 1. One page and 12799 slots: 12799 / 6400 = 1;
// with 12800 slots it is 2. Two pages and 6401 slots leave a rest of 1, so one more page.
TEST(GroupPageRule, PagesNeeded) {
  qz::test::reset_process_state();
  const struct {
    int pages, slots, needed;
  } cases[] = {{1, 0, 0}, {1, 1, 1}, {1, 6400, 1}, {1, 12799, 1}, {1, 12800, 2},
               {2, 6400, 0}, {2, 6401, 1}, {2, 12800, 1}, {3, 12800, 0}};
  for (const auto& c : cases) {
    GPCOM2.word(0) = c.pages;
    EXPECT_EQ(C_group_chkgpcnt(c.slots), c.needed) << c.pages << " pages, " << c.slots << " slots";
  }
  // A plain TEST has no TearDown, so the page count changed by the loop is put back by hand.
  GPCOM2.word(0) = 1;
}

TEST_F(Groups, TemporaryListAgainstAReferenceSet) {
  make_slots(20000);
  // The first page plus 20000 / 6400 = 3 further ones.
  ASSERT_EQ(GPCOM2.word(0), 4);
  // The fixed seed repeats the same sequence in each run, so a step number in a failure message
  // can be reproduced.
  std::mt19937 rng(7);
  // Slots clustered around the page boundaries, where the mark scans cross pages.
  std::vector<int> pool;
  // Gives slots 1 to 41 and 81 slots around each of the other three values, 284 in total. With
  // 4000 steps over so few slots, repeated adds and deletes of absent slots occur as well.
  for (int b : {1, 6400, 12800, 19200}) {
    for (int d = -40; d <= 40; ++d) {
      if (b + d >= 1 && b + d <= 20000) pool.push_back(b + d);
    }
  }
  std::set<int> ref;
  for (int step = 0; step < 4000; ++step) {
    const int s = pool[rng() % pool.size()];
    const ElementPointer e = at(s);
    if (rng() % 2 == 0) {
      C_group_addgpbit(&e);
      ref.insert(s);
    } else {
      C_group_delgpbit(&e);
      ref.erase(s);
    }
    // Count and both marks are compared after each step, not just at the end, so a mark that goes
    // wrong is caught at the operation that moved it.
    ASSERT_EQ(GPCOM2.word(kTempCount), static_cast<int>(ref.size())) << "step " << step;
    ASSERT_EQ(GPCOM2.word(kTempFirst), ref.empty() ? 0 : *ref.begin()) << "step " << step;
    ASSERT_EQ(GPCOM2.word(kTempLast), ref.empty() ? 0 : *ref.rbegin()) << "step " << step;
  }
  EXPECT_EQ(walk(), std::vector<int>(ref.begin(), ref.end()));
}

TEST_F(Groups, MarksMoveAcrossThePageBoundary) {
  make_slots(13000);
  // The last slot of page 1, the first of page 2 and the first of page 3.
  for (int s : {6400, 6401, 12801}) {
    const ElementPointer e = at(s);
    C_group_addgpbit(&e);
  }
  const ElementPointer first = at(6400), last = at(12801);
  C_group_delgpbit(&last);
  EXPECT_EQ(GPCOM2.word(kTempLast), 6401) << "back across no boundary";
  C_group_delgpbit(&first);
  EXPECT_EQ(GPCOM2.word(kTempFirst), 6401) << "forward onto the next page";
  const ElementPointer e1 = at(6399), e2 = at(12801);
  C_group_addgpbit(&e1);
  C_group_addgpbit(&e2);
  const ElementPointer mid = at(6401);
  // The middle slot goes first, while 6399 and 12801 still hold the marks. Deleting 12801 then
  // forces the scan for the last mark through the emptied second page to 6399 on the first.
  C_group_delgpbit(&mid);
  C_group_delgpbit(&e2);
  EXPECT_EQ(GPCOM2.word(kTempLast), 6399) << "backward onto the previous page";
  C_group_delgpbit(&e1);
  EXPECT_EQ(GPCOM2.word(kTempFirst), 0);
  EXPECT_EQ(GPCOM2.word(kTempLast), 0);
  EXPECT_EQ(GPCOM2.word(kTempCount), 0);
}

TEST_F(Groups, SlotsBeyondTheChainAreIgnored) {
  make_slots(100);
  ASSERT_EQ(GPCOM2.word(0), 2);
  // Two pages cover 2 * 6400 = 12800 slots, so 12801 is the first one outside the chain.
  const ElementPointer beyond = at(12801);
  C_group_addgpbit(&beyond);
  EXPECT_EQ(GPCOM2.word(kTempCount), 0);
  EXPECT_EQ(C_group_chkgpbit(&beyond), 0);
  EXPECT_EQ(C_group_chkgrp(&beyond), 0);
  C_group_sbaddgpb(&beyond);
  EXPECT_EQ(GPCOM2.word(22), 0);
  const ElementPointer bad{model, 0};
  C_group_addtmp(&bad);
  EXPECT_EQ(GPCOM2.word(kTempCount), 0);
}

TEST_F(Groups, AddingTwiceCountsOnce) {
  make_slots(10);
  const ElementPointer e = at(3);
  C_group_addgpbit(&e);
  // The second add finds the bit already set and must not raise the count; likewise the second
  // delete must not take it to -1.
  C_group_addgpbit(&e);
  EXPECT_EQ(GPCOM2.word(kTempCount), 1);
  C_group_delgpbit(&e);
  C_group_delgpbit(&e);
  EXPECT_EQ(GPCOM2.word(kTempCount), 0);
}

TEST_F(Groups, FirstElementFixesTheListModel) {
  make_slots(10);
  const int other = C_mltmi_miopen(120, 16);
  const ElementPointer mine = at(2), foreign = slot_element(other, 3);
  // The list is still empty here, so the refusal comes from the element's model not being active,
  // not from a clash with the list's model.
  C_group_addtmp(&foreign);
  EXPECT_EQ(GPCOM2.word(kTempCount), 0) << "an element of a model that is not active is not editable";
  C_group_addtmp(&mine);
  EXPECT_EQ(GPCOM2.word(27), model);
  EXPECT_EQ(GPCOM2.word(kTempCount), 1);
  C_group_addtmp(&foreign);
  EXPECT_EQ(GPCOM2.word(kTempCount), 1) << "another model is ignored once the list has one";
  C_group_deltmp(&foreign);
  EXPECT_EQ(GPCOM2.word(kTempCount), 1);
  C_group_deltmp(&mine);
  EXPECT_EQ(GPCOM2.word(kTempCount), 0);
}

TEST_F(Groups, GroupModeKeepsHeaderBitsInStep) {
  make_slots(10);
  // Word 9 is the current group and word 18 the group the temporary list was last seeded from.
  // Keeping them equal prevents a re-seed on the next add; word 17 set to 1 turns group mode on.
  GPCOM2.word(9) = 2;
  GPCOM2.word(18) = 2;
  GPCOM2.word(17) = 1;
  const ElementPointer a = at(2), b = at(5);
  C_group_addtmp(&a);
  C_group_addtmp(&b);
  EXPECT_EQ(GPCOM2.word(13), 2) << "group 2 count";
  EXPECT_EQ(GPCOM2.word(2), 2);
  EXPECT_EQ(GPCOM2.word(6), 5);
  // The group bits sit in the fifth header word of the element, at 0x10000 shifted left by the
  // group number: 0x20000 for group 1, 0x40000 for group 2.
  EXPECT_EQ(static_cast<std::uint32_t>(header(b.index + 4)) & 0x40000u, 0x40000u);
  // The walk in group mode asks the header bits.
  EXPECT_EQ(walk(), (std::vector<int>{2, 5}));
  C_group_delgpbit(&a);
  EXPECT_EQ(static_cast<std::uint32_t>(header(a.index + 4)) & 0x40000u, 0u);
  EXPECT_EQ(GPCOM2.word(2), 5);
  EXPECT_EQ(walk(), (std::vector<int>{5}));
}

TEST_F(Groups, HoldAndFreezeLeaveTheTemporaryListAlone) {
  make_slots(10);
  GPCOM2.word(9) = 1;
  GPCOM2.word(18) = 1;
  GPCOM2.word(17) = 1;
  // With words 23 and 24 both set, the add reaches the current group and its header bit but not
  // the temporary list.
  GPCOM2.word(23) = 1;
  GPCOM2.word(24) = 1;
  const ElementPointer e = at(4);
  C_group_addgpbit(&e);
  EXPECT_EQ(GPCOM2.word(kTempCount), 0);
  EXPECT_EQ(GPCOM2.word(12), 1) << "group 1 count";
  EXPECT_EQ(static_cast<std::uint32_t>(header(e.index + 4)) & 0x20000u, 0x20000u);
}

TEST_F(Groups, StaleSeedIsReplacedFromTheCurrentGroup) {
  make_slots(10);
  GPCOM2.word(17) = 1;
  GPCOM2.word(9) = 3;
  GPCOM2.word(18) = 3;
  const ElementPointer a = at(1);
  C_group_addgpbit(&a);  // group 3 and the temporary list hold slot 1
  GPCOM2.word(17) = 0;
  GPCOM2.word(9) = 4;    // another current group, nothing copied yet
  const ElementPointer b = at(7);
  // Seed 3 no longer matches current group 4, so the list is refilled before the add. Without the
  // refill slot 1 would stay and the count would be 2.
  C_group_addgpbit(&b);
  EXPECT_EQ(GPCOM2.word(18), 4);
  EXPECT_EQ(GPCOM2.word(kTempCount), 1) << "re-seeded from empty group 4, then slot 7 added";
  EXPECT_EQ(GPCOM2.word(kTempFirst), 7);
}

// Seeding the temporary list copies the current group; with no valid
// current group there is nothing to copy and the list is emptied (never read
// from words outside the four groups).
TEST_F(Groups, SeedingTheTemporaryListFromTheCurrentGroup) {
  make_slots(10);
  GPCOM2.word(17) = 1;
  GPCOM2.word(9) = 3;
  GPCOM2.word(18) = 3;
  const ElementPointer a = at(1);
  C_group_addgpbit(&a);  // group 3 holds slot 1
  struct Case {
    int group;
    int count, first;  // of the temporary list afterwards
  };
  // Group 4 is valid but empty; 0, 5, -1 and 1000 name no group. Both kinds must give an empty
  // list.
  for (const Case c : {Case{3, 1, 1}, Case{0, 0, 0}, Case{5, 0, 0}, Case{-1, 0, 0}, Case{4, 0, 0},
                       Case{1000, 0, 0}}) {
    // The previous case left its own group in word 18. Resetting both words to 3 keeps the add
    // below from re-seeding, and with word 17 at 0 slot 6 goes into the temporary list without
    // entering group 3, which is why case 3 expects slot 1 alone.
    GPCOM2.word(17) = 0;
    GPCOM2.word(9) = 3;
    GPCOM2.word(18) = 3;
    const ElementPointer b = at(6);
    C_group_addgpbit(&b);  // the temporary list holds something to replace
    ASSERT_GE(GPCOM2.word(kTempCount), 1);
    GPCOM2.word(9) = c.group;
    C_group_cptmpbit();
    EXPECT_EQ(GPCOM2.word(kTempCount), c.count) << "current group " << c.group;
    EXPECT_EQ(GPCOM2.word(kTempFirst), c.first) << "current group " << c.group;
    // The seed word takes the group number even when it names no group.
    EXPECT_EQ(GPCOM2.word(18), c.group);
    EXPECT_EQ(walk().size(), static_cast<std::size_t>(c.count)) << "current group " << c.group;
  }
}

TEST_F(Groups, ProtectedElementsAreSkippedAndDropped) {
  make_slots(10);
  for (int s : {2, 3, 4}) {
    const ElementPointer e = at(s);
    C_group_addtmp(&e);
  }
  qz::pdu::protect(at(3));
  ElementPointer prev{0, 0}, next{};
  // nxttmp2 steps over the protected slot 3 but leaves it in the list, so the count stays 3;
  // nxttmp3 below takes it out while stepping over it.
  C_group_nxttmp2(&prev, &next);
  EXPECT_EQ(next.index, at(2).index);
  // The same variable serves as prev and next, so the walk must read prev before it writes its
  // answer.
  C_group_nxttmp2(&next, &next);
  EXPECT_EQ(next.index, at(4).index);
  EXPECT_EQ(GPCOM2.word(kTempCount), 3);
  prev = at(2);
  C_group_nxttmp3(&prev, &next);
  EXPECT_EQ(next.index, at(4).index);
  EXPECT_EQ(GPCOM2.word(kTempCount), 2) << "the protected element left the list";
}

TEST_F(Groups, SecondListCopiesAndModels) {
  make_slots(10);
  const ElementPointer e = at(6);
  C_group_addtmp(&e);
  C_group_sbcptlst();
  EXPECT_EQ(GPCOM2.word(22), 1);
  EXPECT_EQ(GPCOM2.word(26), model);
  C_group_cltmplst();
  // 99 is a marker that shows whether a copy writes the model word.
  GPCOM2.word(27) = 99;
  C_group_sblstcpt();
  EXPECT_EQ(GPCOM2.word(kTempCount), 1);
  EXPECT_EQ(GPCOM2.word(27), 99) << "sblstcpt keeps the temporary list's model";
  C_group_tlstcpsb();
  EXPECT_EQ(GPCOM2.word(27), model) << "tlstcpsb takes the second list's model";
  ElementPointer next{};
  const ElementPointer zero{0, 0};
  C_group_sbnxttmp(&zero, &next);
  EXPECT_EQ(next.index, e.index);
  C_group_sbnxttmp(&next, &next);
  EXPECT_EQ(next.index, 0);
  C_group_sbdeltmp(&e);
  EXPECT_EQ(GPCOM2.word(22), 0);
  EXPECT_EQ(GPCOM2.word(20), 0);
}

TEST_F(Groups, EmptyWalkEndsAtOnce) {
  make_slots(10);
  // Starting next at {5, 5} proves that the walk itself writes the zeros.
  ElementPointer prev{0, 0}, next{5, 5};
  C_group_nxttmp(&prev, &next);
  EXPECT_EQ(next.model, 0);
  EXPECT_EQ(next.index, 0);
}

TEST_F(Groups, ModelChangeRebuildsFromHeaderBits) {
  // Exactly 6,400 elements need two pages.
  make_slots(6400);
  for (int s : {10, 6400}) {
    const ElementPointer e = at(s);
    C_mgrpl_setgrpb(2, 1, &e);
  }
  // Word 28 + model keeps the current group of that model; chggpmdl brings it back into word 9.
  GPCOM2.word(28 + model) = 2;
  ASSERT_EQ(C_group_chggpmdl(), 0);
  EXPECT_EQ(GPCOM2.word(0), 2);
  EXPECT_EQ(GPCOM2.word(13), 2);
  EXPECT_EQ(GPCOM2.word(2), 10);
  EXPECT_EQ(GPCOM2.word(6), 6400);
  EXPECT_EQ(GPCOM2.word(9), 2) << "the model's saved current group";
  EXPECT_EQ(GPCOM2.word(27), model);
  // A failed page allocation leaves the lists empty and reports 50.
  qz::crt::fail_nth(1);
  EXPECT_EQ(C_group_chggpmdl(), 50);
  EXPECT_EQ(GPCOM2.word(13), 0);
}

TEST_F(Groups, AppendingInsideTheChainKeepsTheRest) {
  make_slots(13000);
  ASSERT_EQ(GPCOM2.word(0), 3);
  qz::GroupBitPage* third = GPLIST.next->next;
  // The former third page must move to fourth place with its back link renewed, not be cut off
  // from the chain.
  ASSERT_EQ(C_group_gtareagp(&GPLIST), 0);
  EXPECT_EQ(GPCOM2.word(0), 4);
  EXPECT_EQ(GPLIST.next->next->next, third);
  EXPECT_EQ(third->prev, GPLIST.next->next);
}

TEST_F(Groups, ErasedElementLeavesEveryGroup) {
  make_slots(10);
  GPCOM2.word(17) = 1;
  GPCOM2.word(27) = model;
  const ElementPointer e = at(3);
  for (int g : {1, 3}) {
    GPCOM2.word(9) = g;
    GPCOM2.word(18) = g;
    C_group_addgpbit(&e);
  }
  C_group_setgrpmd(0, 3);
  C_group_aldeltmp(&e);
  EXPECT_EQ(GPCOM2.word(12), 0);
  EXPECT_EQ(GPCOM2.word(14), 0);
  EXPECT_EQ(GPCOM2.word(9), 3);
  EXPECT_EQ(C_group_grpvumod(), 1) << "an emptied group goes back to view mode 1";
}

TEST_F(Groups, ViewModesArePerModel) {
  const int other = C_mltmi_miopen(12, 12);
  GPCOM2.word(9) = 2;
  // Group 0 stands for the current group, here 2.
  C_group_setgrpmd(0, 0);
  EXPECT_EQ(C_group_grpvumod(), 0);
  EXPECT_EQ(C_group_chkgpvu(), 1);
  C_mltmi_miactv(other);
  for (int g = 1; g <= 4; ++g) C_group_setgrpmd(1, g);  // as drawing start does
  EXPECT_EQ(C_group_chkgpvu(), 0);
  C_group_setgrpmd(1, 2);
  EXPECT_EQ(C_group_grpvumod(), 1);
  EXPECT_EQ(C_group_setgrpmd(2, 2), 2) << "another mode stores nothing";
  C_mltmi_miactv(model);
  EXPECT_EQ(C_group_grpvumod(), 0);
  // Modes lie in four words per model from word 967 on, so group 2 of model 1 is word 968. It is
  // still 0 after the other model's modes were set.
  EXPECT_EQ(GPCOM.word(3868 / 4 + 4 * (model - 1) + 1), 0);
}

}  // namespace
