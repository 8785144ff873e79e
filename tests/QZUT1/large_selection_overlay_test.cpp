// The large-selection test while an overlay drawing is open: the size the
// selection is weighed against is the drawing's header end plus, while the
// overlay mode word is set and MODEL word 6 of the drawing is 0, the size
// attribute (6) of every other open model marked as a member (attribute 3
// = 1), whichever model is current when the test is asked.
//
// Workload: four open models and a few calls. The rate is computed once
// per process, so each check runs in a freshly started copy of the
// program.
#include <gtest/gtest.h>

#include <cstdlib>

#include "qzincl.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qzut1.h"
#include "support/qz_fixture.h"

namespace {

class LargeSelectionInOverlay : public qz::test::CleanState {};

// The rate is 6.0 / 12 x 0.01 = 0.005. The drawing's header end is 1201;
// two members of sizes 1200 and 600 add up to 3001, whose bound is 15.005
// selected elements. A model not marked as a member (size 5000) and the
// drawing's own attributes (size 90000) do not count; the last member is
// the highest model open.
TEST_F(LargeSelectionInOverlay, MemberSizesJoinTheDrawingsOwn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        QZPF2.set_real(280, 6.0);
        const int drawing = C_mltmi_miopen(16, 16);
        const int other = C_mltmi_miopen(16, 16);
        const int first = C_mltmi_miopen(16, 16);
        const int last = C_mltmi_miopen(16, 16);
        C_mltmi_miactv(drawing);
        C_mltmi_micrnt(drawing);
        MODEL.word(4) = 1201;
        MODEL.word(6) = 0;
        C_mltmi_miattr(drawing, 3, 1);
        C_mltmi_miattr(drawing, 6, 90000);
        C_mltmi_miattr(other, 3, 0);
        C_mltmi_miattr(other, 6, 5000);
        C_mltmi_miattr(first, 3, 1);
        C_mltmi_miattr(first, 6, 1200);
        C_mltmi_miattr(last, 3, 1);
        C_mltmi_miattr(last, 6, 600);
        FKOVY2.word(qz::ovy2::kOverlayMode) = 1;
        GPCOM2.word(17) = 0;  // the temporary list, its count in word 16
        int wrong = 0;  // one bit per failed check: the exit status names them
        // A member is current: the test weighs the drawing all the same.
        C_mltmi_micrnt(first);
        GPCOM2.word(16) = 15;
        if (C_group_cktmpcnt() != 0) wrong |= 1;
        if (MD.current() != drawing) wrong |= 2;
        GPCOM2.word(16) = 16;
        if (C_group_cktmpcnt() != 1) wrong |= 4;
        // Without the overlay mode the drawing alone: bound 6.005.
        FKOVY2.word(qz::ovy2::kOverlayMode) = 0;
        GPCOM2.word(16) = 7;
        if (C_group_cktmpcnt() != 1) wrong |= 8;
        // With MODEL word 6 of the drawing set, the drawing alone too.
        FKOVY2.word(qz::ovy2::kOverlayMode) = 1;
        MODEL.word(6) = 1;
        if (C_group_cktmpcnt() != 1) wrong |= 16;
        std::exit(wrong);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
