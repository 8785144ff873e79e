// The overlay-aware call in a process without the overlay library (this
// program links every library but it): an overlay drawing is called as a
// plain drawing, with status 3 (no completion took place).
#include <gtest/gtest.h>

#include "QZDRM1/life_fixture.h"
#include "qzovl.h"

#pragma weak C_ovut1_ovgetpar

namespace qz::test {
namespace {

class OverlayCallAlone : public LifeFixture {};

TEST_F(OverlayCallAlone, AnOverlayDrawingIsCalledAsAPlainOne) {
  ASSERT_EQ(&C_ovut1_ovgetpar, nullptr) << "this program must not load the overlay library";
  store("OVL1", drawing_layout(0.0, '1', "", 'O'));
  int32_t m = 0, status = -1;
  ASSERT_EQ(C_dwgut_dwgcal(kWin, "MECH", "ALICE", "OVL1", 0, call_callback, &m, &status), 0);
  EXPECT_EQ(status, 3);
  EXPECT_TRUE(qz::mlt::is_open(m));
  EXPECT_EQ(MD.current(), m) << "as the life-cycle call left it";
  C_drm_flclose(m);
}

}  // namespace
}  // namespace qz::test
