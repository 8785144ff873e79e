// Tests of the window display of the dialogs: the pop-up service's answer
// passes through unchanged.
#include <gtest/gtest.h>

#include "qzdlm.h"
#include "qzdrm1.h"
#include "qzpop1.h"
#include "support/qz_fixture.h"

namespace {

using DisplayWindow = qz::test::CleanState;

TEST_F(DisplayWindow, ShowsAnOpenWindowAndPassesRefusalsOn) {
  EXPECT_NE(C_dwgut_DisplayWindow(25), 0) << "a window that is not open is not shown";
  ASSERT_EQ(DLM_pop_MakeWindow(25), 0);
  EXPECT_EQ(C_dwgut_DisplayWindow(25), 0);
  qz::pop1::fail_display(25);
  EXPECT_NE(C_dwgut_DisplayWindow(25), 0);
  EXPECT_TRUE(qz::pop1::is_open(25)) << "a refusal leaves the window to the caller";
  EXPECT_EQ(C_dwgut_DisplayWindow(25), 0);
  DLM_pop_CloseWindow(25);
}

}  // namespace
