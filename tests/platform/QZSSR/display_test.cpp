// Tests of the display-side recorders: the shared log and the page table of
// the window-manager stand-in.
#include <gtest/gtest.h>

#include "support/qz_fixture.h"
#include "qzdwm.h"
#include "qzssr.h"
#include "qzut3.h"

namespace qz::test {
namespace {

using DisplayRecorders = CleanState;

TEST_F(DisplayRecorders, CallsAreLoggedInOrderAcrossLibraries) {
  const ElementPointer e{1, 13};
  SSR_ssr_ssr(5, 0, &e, nullptr);
  C_disp_bright(2, &e);
  C_disp_shdupelm(0, &e, 0);
  SSR_ssr_ssr(5, 1, &e, nullptr);
  C_disp_ssrtmp(-1);
  C_disp_clrwdw();
  DWM_mwh_SetFKFlag(2);
  // An element is printed as @model:index after the numbers, wherever it stood in the call:
  // C_disp_shdupelm(0, &e, 0) becomes "C_disp_shdupelm 0 0 @1:13".
  EXPECT_EQ(qz::display::log(),
            (std::vector<std::string>{"SSR_ssr_ssr 5 0 @1:13", "C_disp_bright 2 @1:13",
                                      "C_disp_shdupelm 0 0 @1:13", "SSR_ssr_ssr 5 1 @1:13",
                                      "C_disp_ssrtmp -1", "C_disp_clrwdw", "DWM_mwh_SetFKFlag 2"}));
  qz::display::reset();
  EXPECT_TRUE(qz::display::calls().empty());
}

TEST_F(DisplayRecorders, WindowManagerKeepsPages) {
  DwmModelInfo r{};
  r.w[70] = 1;
  r.w[74] = 3;
  // CheckVudetNo answers 1 for a page that exists, while the other page calls return 0 on success,
  // so the two kinds of expected value change in opposite directions around MakePage.
  EXPECT_EQ(DWM_mwh_CheckVudetNo(1, r), 0);
  EXPECT_EQ(DWM_mwh_ActivePage(r), 1);
  EXPECT_EQ(DWM_mwh_MakePage(r), 0);
  EXPECT_EQ(DWM_mwh_CheckVudetNo(1, r), 1);
  EXPECT_EQ(DWM_mwh_ActivePage(r), 0);
  EXPECT_EQ(qz::dwm::active_page(), (std::pair<int, int>{1, 3}));
  EXPECT_EQ(DWM_mwh_DeletePage(r), 0);
  EXPECT_EQ(DWM_mwh_DeletePage(r), 1);
  EXPECT_TRUE(qz::dwm::pages().empty());
  // Page 0 needs no MakePage and is not listed in pages(), which is empty at this point;
  // DeletePage refuses it.
  r.w[74] = 0;
  EXPECT_EQ(DWM_mwh_CheckVudetNo(1, r), 1) << "the main page always exists";
  EXPECT_EQ(DWM_mwh_DeletePage(r), 1);
  // A failure is armed by function name and holds for one call: the forced 17 leaves page 4
  // unmade, and the second TitleString below returns 0 again.
  qz::dwm::fail_next("DWM_mwh_MakePage", 17);
  r.w[74] = 4;
  EXPECT_EQ(DWM_mwh_MakePage(r), 17);
  EXPECT_EQ(DWM_mwh_CheckVudetNo(1, r), 0);
  qz::dwm::fail_next("DWM_mwh_TitleString", 5);
  EXPECT_EQ(DWM_mwh_TitleString(1), 5);
  EXPECT_EQ(DWM_mwh_TitleString(1), 0);
  DWM_mwh_SetFKFlag(1);
  EXPECT_EQ(qz::dwm::fk_flag(), 1);
  EXPECT_EQ(DWM_mwh_PackDetail(r), 0);
  EXPECT_EQ(qz::display::log().back(), "DWM_mwh_PackDetail 1 4");
}

}  // namespace
}  // namespace qz::test
