// Tests of storing and restoring status sets on an overlay called through
// the overlay-aware drawing call: a stored set is filed with the overlay
// drawing and restored after the overlay was closed and called again.
#include <gtest/gtest.h>

#include "QZOVL/completion/filed_overlay.h"
#include "qzdlm.h"
#include "qzdrm1.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "support/qz_overlay.h"

namespace {

namespace ovy2 = qz::ovy2;
using qz::test::ovl_entry;

class StatusSetFiling : public qz::test::OverlayCompletion {
 protected:
  void SetUp() override {
    OverlayCompletion::SetUp();
    file_overlay({{"M1", 1, 1}, {"M2", 0, 1}, {"M3", 0, 0}}, {"M1", "M2", "M3"});
    open_overlay();
    DLM_msg_setblock(23);
  }
  void TearDown() override {
    DLM_msg_endblock(23);
    OverlayCompletion::TearDown();
  }
  void open_overlay() {
    int32_t status = -1;
    ASSERT_EQ(call_overlay(&status), 0);
    ASSERT_EQ(status, 0);
  }
  static int active_member() {
    int a = 0;
    C_ovut2_getact(&a);
    return a;
  }
  static int active_member_model() {
    int m = 0;
    C_ovut2_ovactmno(&m);
    return m;
  }
};

TEST_F(StatusSetFiling, SetsSurviveFilingAndCallingAgain) {
  // Stored state: member 2 active, member 1 hidden and unplotted, member 3
  // shown with priority 9.
  ASSERT_EQ(C_ovut2_chgact(2, C_flut_passwd_only_cb, 8), 0);
  const int one[] = {1}, three[] = {3};
  C_ovut1_utnsho(1, one);
  C_ovut1_utplot(1, one, 0);
  int failed = 0;
  C_ovut1_utsho(1, three, &failed);
  ASSERT_EQ(C_ovut1_utprty(3, 9), 0);
  FKOVY3.word(qz::ovy3::kStoreOption) = 1;
  int event = 0;
  EXPECT_EQ(C_fkov1_statkeep(4, &event), 0);
  EXPECT_EQ(MD.active(), active_member_model());
  EXPECT_EQ(qz::dlm::shown_messages().back(), 35);

  C_ovut2_ovclear();
  C_drm_flclose(FKOVY2.word(ovy2::kOverlayModel));
  open_overlay();
  ASSERT_EQ(active_member(), 2);  // as filed with the member list
  // Changed after the call: member 1 active and plotted, member 3 hidden.
  ASSERT_EQ(C_ovut2_chgact(1, C_flut_passwd_only_cb, 8), 0);
  C_ovut1_utplot(1, one, 1);
  C_ovut1_utnsho(1, three);
  ASSERT_EQ(C_ovut1_utprty(3, 2), 0);
  ASSERT_EQ(ovl_entry(1).show, 1);

  EXPECT_EQ(C_fkov1_statrstr(4, &failed), 0);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(active_member(), 2);
  EXPECT_EQ(MD.active(), active_member_model());
  EXPECT_EQ(ovl_entry(1).show, 0);
  EXPECT_EQ(ovl_entry(1).plot, 0);
  EXPECT_EQ(ovl_entry(3).show, 1);
  EXPECT_EQ(ovl_entry(3).priority, 9);
  EXPECT_OVERLAY_SOUND();
}

TEST_F(StatusSetFiling, RestoresThatFindNoSet) {
  int event = 0;
  ASSERT_EQ(C_fkov1_statkeep(3, &event), 0);
  struct Case {
    int set, result;
  };
  for (const Case c : {Case{1, 2}, Case{2, 2}, Case{5, 2}, Case{0, 4}, Case{21, 4}}) {
    // Made current elsewhere: every early return gives the active member's
    // model back.
    C_mltmi_miactv(FKOVY2.word(ovy2::kOverlayModel));
    int failed = -1;
    EXPECT_EQ(C_fkov1_statrstr(c.set, &failed), c.result) << c.set;
    EXPECT_EQ(MD.active(), active_member_model()) << c.set;
  }
  EXPECT_OVERLAY_SOUND();
}

}  // namespace
