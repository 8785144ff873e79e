// Tests of clearing the overlay when its drawing is closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "QZOVL/open_overlay.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "support/qz_overlay.h"

namespace {

namespace ovy2 = qz::ovy2;
using NoOverlay = qz::test::CleanOverlayState;

class ClearOverlay : public qz::test::OpenOverlay {
 protected:
  // Four members leave two loaded, 1 and 4, once the test has taken out 2 and 3, and slots from 5
  // up stay free.
  int members() const override { return 4; }
};

TEST_F(ClearOverlay, ClosesEveryLoadedMemberAndNoOtherModel) {
  // Member 2 purged (not loaded, model word 0), member 3 not allocated,
  // member 6 a free slot past a free slot 5; a model outside the overlay.
  ASSERT_EQ(C_mltmi_miclos(member_model(2)), 0);
  // The tables are edited by hand to agree with the closed models: each of the two members taken
  // out lowers the shown-and-loaded count by one, two in all, before the soundness check below.
  FKOVY2.word(ovy2::member_model(2)) = 0;
  FKOVY2.word(ovy2::load_state(2)) = qz::ovl::kExists;
  FKOVY2.word(ovy2::kShownLoaded) -= 1;
  ASSERT_EQ(C_mltmi_miclos(member_model(3)), 0);
  FKOVY2.word(ovy2::member_model(3)) = 0;
  FKOVY2.word(ovy2::load_state(3)) = qz::ovl::kNotLoaded;
  FKOVY2.word(ovy2::not_allocated(3)) = 1;
  FKOVY2.word(ovy2::kShownLoaded) -= 1;
  const int outside = open_drawing();
  ASSERT_EQ(store_list(), 0);
  EXPECT_OVERLAY_SOUND();
  // A copy taken before the clear; its length marks where the set-up's own closes end, so that
  // they can be cut from the later list.
  const auto before = qz::mlt::close_calls();

  C_ovut2_ovclear();

  auto closes = qz::mlt::close_calls();
  closes.erase(closes.begin(), closes.begin() + static_cast<long>(before.size()));
  // Comparing whole vectors also fixes the order and the count: member 1 first, then member 4,
  // once each.
  EXPECT_EQ(closes, (std::vector<int>{member_model(1), member_model(4)}))
      << "only the loaded members' models are closed; no close of model 0";
  EXPECT_FALSE(qz::mlt::is_open(member_model(1)));
  EXPECT_FALSE(qz::mlt::is_open(member_model(4)));
  EXPECT_TRUE(qz::mlt::is_open(overlay)) << "the overlay drawing is its caller's to close";
  EXPECT_TRUE(qz::mlt::is_open(outside));
  EXPECT_EQ(MD.active(), overlay);

  // The tables are initial again.
  EXPECT_EQ(FKOVY2.word(ovy2::kOverlayMode), 0);
  EXPECT_EQ(FKOVY2.word(ovy2::kMemberCount), 0);
  EXPECT_EQ(FKOVY2.word(ovy2::kOverlayModel), 0);
  // Runs over all 200 slots, not just the four in use, and stops at the first one that is not
  // reset.
  for (int n = 1; n <= 200; ++n) {
    ASSERT_EQ(OVLY.member(static_cast<std::size_t>(n)).status, 9) << n;
    ASSERT_EQ(FKOVY2.word(ovy2::member_model(n)), 0) << n;
    ASSERT_EQ(FKOVY2.word(ovy2::not_allocated(n)), 0) << n;
  }
  EXPECT_OVERLAY_SOUND();
}

TEST_F(NoOverlay, ClearingWithoutAnOverlayClosesNothing) {
  C_ovut2_ovinitia();
  const int drawing = C_mltmi_miopen(12, 16);
  ASSERT_GT(drawing, 0);
  C_ovut2_ovclear();
  // The whole log is compared here, with no earlier part cut off, so it must be empty when the
  // test starts.
  EXPECT_TRUE(qz::mlt::close_calls().empty());
  EXPECT_TRUE(qz::mlt::is_open(drawing));
}

}  // namespace
