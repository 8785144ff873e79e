// Tests of the drawing close.
#include <gtest/gtest.h>

#include <vector>

#include "qzdrm1.h"
#include "qzmlt.h"
#include "support/qz_fixture.h"

namespace {

using DrawingClose = qz::test::CleanState;

// The model being closed is current while another is active, so the check on the current model can
// only pass if the close switches back to the active one.
TEST_F(DrawingClose, CloseMakesTheActiveModelCurrentAndClosesTheModel) {
  const int active = C_mltmi_miopen(12, 16);
  const int other = C_mltmi_miopen(12, 16);
  ASSERT_GT(active, 0);
  ASSERT_GT(other, 0);
  ASSERT_EQ(C_mltmi_miactv(active), 0);
  ASSERT_EQ(C_mltmi_micrnt(other), 0);
  EXPECT_EQ(C_drm_flclose(other), 0);
  EXPECT_FALSE(qz::mlt::is_open(other));
  EXPECT_EQ(MD.current(), active);
  EXPECT_EQ(MD.active(), active);
}

TEST_F(DrawingClose, CloseReportsTheRefusalOfTheModelTable) {
  const int active = C_mltmi_miopen(12, 16);
  ASSERT_EQ(C_mltmi_miactv(active), 0);
  // None of these numbers is an open model, and the refusal must leave the open one alone.
  for (int model : {0, -1, 999}) EXPECT_EQ(C_drm_flclose(model), 1) << model;
  EXPECT_TRUE(qz::mlt::is_open(active));
  EXPECT_EQ(C_drm_flclose(active), 0);
  EXPECT_EQ(C_drm_flclose(active), 1) << "closed already";
  // Closing the active model itself leaves no active model, which reads as 0.
  EXPECT_EQ(MD.active(), 0);
}

}  // namespace
