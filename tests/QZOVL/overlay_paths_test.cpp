// The replace command's refusal on an open overlay of three members: a
// member number that names no slot (message 18, the member is asked
// again, no member changes); and the choose command's member taken by
// pointing at one of its elements.
//
// Workload: one scripted run of the replace command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "QZOVL/member_rows.h"
#include "QZOVL/open_overlay.h"
#include "qzdlm.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "support/qz_model.h"
#include "support/qz_overlay.h"

namespace {

namespace dlm = qz::dlm;

class OverlayPaths : public OpenOverlay {
 protected:
  static std::string name_of(int n) { return std::string(OVLY.member(static_cast<std::size_t>(n)).name, 20); }
  static int times(const std::vector<int>& shown, int m) {
    return static_cast<int>(std::count(shown.begin(), shown.end(), m));
  }
};

TEST_F(OverlayPaths, TheReplaceCommandRefusesANumberWithoutASlot) {
  const std::string n2 = name_of(2);
  const int m2 = FKOVY2.word(qz::ovy2::member_model(2));
  const auto run = qz::test::run_member_command(C_fkov1_ovrepl, {dlm::key_ints({250}), dlm::end()});
  const std::vector<int> shown = run.shown();
  EXPECT_EQ(times(shown, 18), 1) << testing::PrintToString(shown);
  EXPECT_EQ(times(shown, 7), 2) << "the member asked again after the refused number";
  EXPECT_EQ(times(shown, 14), 0) << "no name asked for";
  EXPECT_EQ(name_of(2), n2);
  EXPECT_EQ(FKOVY2.word(qz::ovy2::member_model(2)), m2);
  EXPECT_EQ(FKOVY2.word(qz::ovy2::kMemberCount), 3);
  EXPECT_OVERLAY_SOUND();
}

// Choose by pointing: a pick of an element takes the member whose model
// holds it; an element of no member's model names the slot after the last
// used one, a free slot, which is refused with message 18.
TEST_F(OverlayPaths, ChooseTakesTheMemberWhoseModelHoldsThePickedElement) {
  FKOVY3.word(qz::ovy3::kChooseMode) = 2;  // neither filed nor reloaded
  ASSERT_EQ(C_mltmi_micrnt(member_model(3)), 0);
  const ElementPointer in_three = qz::test::ModelBuilder(member_model(3)).point(5, 5);
  ASSERT_EQ(C_mltmi_micrnt(overlay), 0);
  const ElementPointer in_overlay = qz::test::ModelBuilder(overlay).point(7, 7);
  ASSERT_EQ(C_mltmi_micrnt(member_model(1)), 0);

  auto run = qz::test::run_member_command(C_fkov1_ovchoose, {dlm::pick(in_overlay, 7, 7, in_overlay), dlm::end()});
  EXPECT_EQ(times(run.shown(), 18), 1) << testing::PrintToString(run.shown());
  int act = 0;
  C_ovut2_getact(&act);
  EXPECT_EQ(act, 1) << "no member holds the element";

  run = qz::test::run_member_command(C_fkov1_ovchoose, {dlm::pick(in_three, 5, 5, in_three), dlm::end()});
  EXPECT_EQ(times(run.shown(), 18), 0) << testing::PrintToString(run.shown());
  C_ovut2_getact(&act);
  EXPECT_EQ(act, 3);
  EXPECT_OVERLAY_SOUND();
}

}  // namespace
