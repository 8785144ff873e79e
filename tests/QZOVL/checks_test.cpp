// Tests of the range checks, the member checks before a command, and the
// checks whether an overlay function can run and whether a model is an
// overlay member.
#include <gtest/gtest.h>

#include "QZOVL/open_overlay.h"
#include "qzdwm.h"
#include "qzincl_ovly.h"
#include "qzovl.h"
#include "qzparts2.h"
#include "support/qz_overlay.h"

namespace {

namespace ovy2 = qz::ovy2;
using NoWindow = qz::test::CleanState;

TEST(RangeChecks, ColoursPrioritiesAndSetNumbers) {
  struct Case {
    int value;
    int colour;    // C_ovut2_chkclno
    int priority;  // C_ovut2_chkprty
    int set;       // C_ovut2_chksetno
  };
  const Case cases[] = {
      {0, 0, 3, 1},          {1, 0, 0, 0},         {20, 0, 0, 0},      {21, 0, 0, 1},
      {120, 0, 0, 1},        {121, 3, 0, 1},       {200, 3, 0, 1},     {201, 3, 3, 1},
      {-1, 0, 3, 1},         {-120, 0, 3, 1},      {-121, 3, 3, 1},    {-1000, 0, 3, 1},
      {-999, 3, 3, 1},       {0x10005, 0, 0, 1},   {0x100C8, 3, 0, 1}, {0x10000 + 121, 3, 0, 1},
      {-65536 - 1000, 0, 3, 1},  // low 16 bits -1000
  };
  for (const Case& c : cases) {
    EXPECT_EQ(C_ovut2_chkclno(c.value), c.colour) << c.value;
    EXPECT_EQ(C_ovut2_chkprty(c.value), c.priority) << c.value;
    EXPECT_EQ(C_ovut2_chksetno(c.value), c.set) << c.value;
  }
}

TEST_F(OpenOverlay, MemberChecksGiveTheFirstFailingReasonInBitOrder) {
  // Member 2 active, member 3 purged (drawing exists), member 4 a free slot,
  // member 5 not allocated, member 6 not allocated but its drawing exists.
  OVLY.member(1).status = 0;
  OVLY.member(2).status = 1;
  FKOVY2.word(ovy2::member_model(3)) = 0;
  FKOVY2.word(ovy2::load_state(3)) = qz::ovl::kExists;
  OVLY.member(5).status = 0;
  FKOVY2.word(ovy2::not_allocated(5)) = 1;
  OVLY.member(6).status = 0;
  FKOVY2.word(ovy2::not_allocated(6)) = 1;
  FKOVY2.word(ovy2::load_state(6)) = qz::ovl::kExists;
  struct Case {
    int checks;
    int member;
    int reason;
  };
  const Case cases[] = {
      {0x1, 0, 3},    {0x1, 201, 3},  {0x1, 4, 0},   {0x1F, 4, 2},  {0x1D, 4, 0},  // free slot
      {0x1F, 5, 1},   {0x1B, 5, 0},                                                // not allocated
      {0x1F, 6, 6},   {0x0F, 6, 0},                                                // not allocated, exists
      {0x1F, 2, 4},   {0x17, 2, 0},                                                // active
      {0x1F, 3, 6},   {0x0F, 3, 0},                                                // purged
      {0x1F, 1, 0},   {0x00, 999, 0},                                              // a plain member; no checks
      {0x2, 0, 3},    {0x10, 201, 3}, {0x8, -5, 3},                                // outside the tables
  };
  for (const Case& c : cases) {
    EXPECT_EQ(C_ovut2_ovchkdrw(c.checks, c.member), c.reason) << "checks " << c.checks << " member " << c.member;
  }
}

TEST_F(OpenOverlay, OverlayFunctionsRefuseDetailsAndPartsModels) {
  EXPECT_EQ(C_ovut2_chkovin(), 0);
  qz::parts::state().partsm = 1;
  EXPECT_EQ(C_ovut2_chkovin(), 2);
  qz::parts::state().partsm = 0;
  qz::test::ModelBuilder b(overlay);
  b.detail(true);
  EXPECT_EQ(C_ovut2_chkovin(), 1);
}

TEST_F(OpenOverlay, MemberOfAnOverlayByParentModel) {
  EXPECT_EQ(C_ovut2_chkovmd(member_model(2)), 1);
  EXPECT_EQ(C_ovut2_chkovmd(overlay), 1) << "the overlay drawing is its own parent";
  const int lone = open_drawing();
  EXPECT_EQ(C_ovut2_chkovmd(lone), 0);
  EXPECT_EQ(C_ovut2_chkovmd(999), 0);

  // Model 0: the model of the current drawing window.
  DwmModelInfo record{};
  record.w[70] = lone;
  const int first = qz::dwm::open_window(record);
  EXPECT_EQ(C_ovut2_chkovmd(0), 0);
  record.w[70] = member_model(3);
  qz::dwm::open_window(record);
  EXPECT_EQ(C_ovut2_chkovmd(0), 1);
  qz::dwm::select_window(first);
  EXPECT_EQ(C_ovut2_chkovmd(0), 0);
}

TEST_F(NoWindow, MemberOfAnOverlayWithoutAWindowIsNot) {
  qz::dwm::close_windows();
  EXPECT_EQ(C_ovut2_chkovmd(0), 0);
  DwmModelInfo record{};
  record.w[70] = 5;
  EXPECT_EQ(DWM_mwh_QueryModelInfo(&record), 1);
  EXPECT_EQ(record.w[70], 0) << "no window: the record is zeroed";
}

}  // namespace
