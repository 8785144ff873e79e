// The selection lists after the active member changes to a member whose
// model holds more elements than one page of the selection bitmaps covers
// (6,400 slots a page): the page chain grows to cover the new model, and
// the four groups are rebuilt from the group bits of its elements, their
// bits, counts and first and last marks across the pages; the old model's
// lists are gone.
//
// Workload: one member model of 13,000 element slots.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "QZOVL/open_overlay.h"
#include "qzincl.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"
#include "support/qz_model.h"

namespace {

namespace ovy2 = qz::ovy2;

// The member is loaded and shown already: no drawing is called, so the
// callback is never asked.
int no_call(int, int, const char*, const char*, const char*, int, char*) { return 0; }

class LargeMember : public OpenOverlay {
 protected:
  static constexpr std::int32_t kSlots = 13000;
  static std::int32_t slot_of(const ElementPointer& e) { return (e.index - 1) / 12 + 1; }
  static ElementPointer at_slot(int model, std::int32_t s) { return {model, 12 * s - 11}; }
  // Fills member 2's model with points up to kSlots slots and puts the
  // elements at the slots given into groups: {slot, group}.
  void fill_member_two(const std::vector<std::pair<std::int32_t, int>>& grouped) {
    const int m = member_model(2);
    ASSERT_EQ(C_mltmi_micrnt(m), 0);
    ASSERT_EQ(C_mltmi_miactv(m), 0);
    ASSERT_TRUE(qz::vmi1::reserve(m, 12LL * kSlots + 12, 8LL * kSlots + 64));
    qz::test::ModelBuilder b(m);
    for (std::int32_t s = (MODEL.word(4) - 1) / 12 + 1; s <= kSlots; ++s) {
      const ElementPointer p = b.point(s, 0);
      ASSERT_EQ(slot_of(p), s);
    }
    for (const auto& [s, g] : grouped) {
      const ElementPointer e = at_slot(m, s);
      C_mgrpl_setgrpb(g, 1, &e);
      ASSERT_NE(C_mgqry_getgrpb(g, &e), 0);
    }
    ASSERT_EQ(C_mltmi_micrnt(overlay), 0);
    ASSERT_EQ(C_mltmi_miactv(overlay), 0);
  }
  // Group g's first mark, last mark and count (GPCOM2 words g, 4 + g and
  // 11 + g).
  static std::vector<std::int32_t> marks(int g) { return {GPCOM2.word(g), GPCOM2.word(4 + g), GPCOM2.word(11 + g)}; }
  // Whether slot s of model m has its bit in group g's bitmap.
  static int in_group(int g, int m, std::int32_t s) {
    const std::int32_t mode = GPCOM2.word(17), current = GPCOM2.word(9);
    GPCOM2.word(17) = 1;
    GPCOM2.word(9) = g;
    const ElementPointer e = at_slot(m, s);
    const int bit = C_group_chkgpbit(&e);
    GPCOM2.word(17) = mode;
    GPCOM2.word(9) = current;
    return bit;
  }
};

TEST_F(LargeMember, SwitchingToItRebuildsTheGroupsOverEveryPage) {
  // Slot 6401 opens the second page, 12900 lies in the third.
  fill_member_two({{7, 1}, {6500, 1}, {6401, 3}, {12900, 2}});
  // Lists of the overlay drawing's model that the switch must drop.
  GPCOM2.word(4) = 3;
  GPCOM2.word(8) = 3;
  GPCOM2.word(15) = 1;
  ASSERT_EQ(C_ovut2_chgact(2, no_call, 8), 0);
  const int m = member_model(2);
  EXPECT_EQ(MD.active(), m);
  // For 13,000 slots one page appends (13,000 - 6,400) / 6,400 + 1 = 2
  // pages: three pages of 6,400 slots.
  EXPECT_EQ(GPCOM2.word(0), 3);
  int pages = 0;
  for (const qz::GroupBitPage* p = &GPLIST; p != nullptr; p = p->next) ++pages;
  EXPECT_EQ(pages, 3);
  EXPECT_EQ(marks(1), (std::vector<std::int32_t>{7, 6500, 2}));
  EXPECT_EQ(marks(2), (std::vector<std::int32_t>{12900, 12900, 1}));
  EXPECT_EQ(marks(3), (std::vector<std::int32_t>{6401, 6401, 1}));
  EXPECT_EQ(marks(4), (std::vector<std::int32_t>{0, 0, 0}));
  // Each grouped slot has its bit, and the same position on the other
  // pages has none.
  for (const auto& [s, g] : std::vector<std::pair<std::int32_t, int>>{{7, 1}, {6500, 1}, {12900, 2}, {6401, 3}}) {
    EXPECT_EQ(in_group(g, m, s), 1) << "slot " << s << " in group " << g;
    for (std::int32_t other = (s - 1) % 6400 + 1; other <= kSlots; other += 6400) {
      if (other != s) {
        EXPECT_EQ(in_group(g, m, other), 0) << "slot " << other << " in group " << g;
      }
    }
  }
  for (std::int32_t s : {6, 8, 6400, 6402, 6499, 6501, 12800, 12899, 12901, 13000}) {
    for (int g = 1; g <= 4; ++g) EXPECT_EQ(in_group(g, m, s), 0) << "slot " << s << " in group " << g;
  }
  EXPECT_EQ(GPCOM2.word(27), m) << "the lists belong to the new active model";
  EXPECT_EQ(FKOVY2.word(ovy2::kCurrentMember), 2);
  EXPECT_EQ(qz::test::check_model(m), std::vector<std::string>{});
}

}  // namespace
