// Tests of the view saved and restored around a member switch, and of the
// full redisplay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QZOVL/open_overlay.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "qzssr.h"
#include "qzvmi1.h"
#include "support/qz_overlay.h"

namespace {

namespace ovy3 = qz::ovy3;

// Prepares member 1's model with a second view, "FR", beside "PV", so a test can tell a restored
// view from the fallback. The model is made both active and current, because the view is read from
// the current model's words. In C_ovut2_ovchkvu, mode 1 saves the active view's identifier and
// mode 2 looks it up again and activates it; the saved flag links the two calls.
class ViewSwitch : public OpenOverlay {
 protected:
  void SetUp() override {
    // Must come first: member_model(1) is needed by every step after it.
    OpenOverlay::SetUp();
    ASSERT_EQ(C_mltmi_miactv(member_model(1)), 0);
    ASSERT_EQ(C_mltmi_micrnt(member_model(1)), 0);
    qz::test::ModelBuilder b(member_model(1));
    front = b.view();  // a second view "FR", made active
    ASSERT_EQ(qz::vmi1::set_view_id(front, "FR"), 0);
  }
  // The block holds two bare characters without a terminator, so the string is built from exactly
  // those two.
  std::string saved() const {
    const auto b = FKOVY3.bytes(ovy3::kSavedViewByte, 2);
    return {static_cast<char>(b[0]), static_cast<char>(b[1])};
  }
  // An index means something only within the current model, so compare it with a pointer looked up
  // in that same model.
  int active_view() const { return MODEL.word(5); }

  ElementPointer front{};
};

TEST_F(ViewSwitch, ActiveViewIsSavedAndRestoredByItsIdentifier) {
  int status = -1;
  C_ovut2_ovchkvu(1, &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(saved(), "FR");
  EXPECT_EQ(FKOVY3.word(ovy3::kViewSaved), 1);

  // Another view becomes active (a member switch), then the saved one is
  // looked up again.
  ElementPointer pv{};
  // Activating "PV" makes the restore a real change; otherwise "FR" would still be active and the
  // check would prove nothing.
  C_meqry_vuid(1, const_cast<char*>("PV"), &pv, &status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(C_mgoper_activv(&pv), 0);
  C_ovut2_ovchkvu(2, &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(active_view(), front.index);
  EXPECT_EQ(FKOVY3.word(ovy3::kViewSaved), 0);
}

TEST_F(ViewSwitch, MissingViewFallsBackToPV) {
  int status = -1;
  C_ovut2_ovchkvu(1, &status);
  ASSERT_EQ(status, 0);
  // The member made active has no view "FR": member 2's model has only "PV".
  ASSERT_EQ(C_mltmi_miactv(member_model(2)), 0);
  C_ovut2_ovchkvu(2, &status);
  ASSERT_EQ(status, 0);
  // The restore also leaves the active model as the current one, so the lookup of "PV" below
  // searches member 2's model.
  EXPECT_EQ(MD.current(), member_model(2));
  ElementPointer pv{};
  C_meqry_vuid(1, const_cast<char*>("PV"), &pv, &status);
  EXPECT_EQ(active_view(), pv.index);
  EXPECT_EQ(FKOVY3.word(ovy3::kViewSaved), 0);
}

// The saved flag is cleared even though the restore fails, so a saved view serves one attempt
// only.
TEST_F(ViewSwitch, RestoreFailsWhenNeitherViewExists) {
  int status = -1;
  C_ovut2_ovchkvu(1, &status);
  ASSERT_EQ(status, 0);
  const int bare = C_mltmi_miopen(12, 16);  // a model without views
  ASSERT_EQ(C_mltmi_micrnt(bare), 0);
  qz::test::ModelBuilder(bare).model_header();
  ASSERT_EQ(C_mltmi_miactv(bare), 0);
  C_ovut2_ovchkvu(2, &status);
  EXPECT_NE(status, 0);
  EXPECT_EQ(FKOVY3.word(ovy3::kViewSaved), 0);
}

TEST_F(ViewSwitch, RestoreWithoutASavedViewAndSaveInADetail) {
  int status = -1;
  C_ovut2_ovchkvu(2, &status);
  EXPECT_EQ(status, 1);

  C_ovut2_ovchkvu(1, &status);
  ASSERT_EQ(status, 0);
  // The flag is still set from the save above. A refused save must clear it, or a later restore
  // would bring back an outdated view.
  qz::test::ModelBuilder(member_model(1)).detail(true);
  C_ovut2_ovchkvu(1, &status);
  EXPECT_EQ(status, 1) << "a detail is active";
  EXPECT_EQ(FKOVY3.word(ovy3::kViewSaved), 0);

  MD.active() = 999;  // no open model
  C_ovut2_ovchkvu(1, &status);
  EXPECT_EQ(status, 1) << "the active model cannot be made current";
}

TEST_F(ViewSwitch, AxisViewIsSelectedAgainWhenAsked) {
  int status = -1;
  C_ovut2_ovchkvu(1, &status);
  ASSERT_EQ(status, 0);
  qz::vmi1::ViewState axis{};
  axis.origin_x = 12.5;
  axis.angle = 0.5;
  axis.scale = 2.0;
  qz::vmi1::select_axis(member_model(1), axis, front);
  // Zeroing the state means that 12.5 and 2.0 can only come from the restore.
  qz::vmi1::view_state() = {};
  C_ovut2_ovchkvu(2, &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(qz::vmi1::view_state().origin_x, 12.5);
  EXPECT_EQ(qz::vmi1::view_state().scale, 2.0);

  qz::vmi1::forget_axis(member_model(1));
  C_ovut2_ovchkvu(1, &status);
  qz::vmi1::view_state() = {};
  C_ovut2_ovchkvu(2, &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(qz::vmi1::view_state().origin_x, 0.0) << "no axis view: the view state is left alone";
}

// The log is compared whole, so the order counts: clear the window, reset, then draw. The draw
// call gets an element pointer of model 0 and index 0, which names no single element.
TEST_F(OpenOverlay, FullRedisplayClearsResetsAndDraws) {
  qz::display::reset();
  C_ovut2_ovdisp();
  EXPECT_EQ(qz::display::log(), (std::vector<std::string>{"C_disp_clrwdw", "C_qzprst 2", "SSR_ssr_ssr 1 0"}));
  const ElementPointer none = qz::display::calls().back().element;
  EXPECT_EQ(none.model, 0);
  EXPECT_EQ(none.index, 0);
}

}  // namespace
