// Tests of the two dimensioning waits: a full model admits only a menu
// selection or the end whatever the mask and arms no preview; with room the
// preview is armed for that one wait, with DMDTA word 114 set during it.
#include <gtest/gtest.h>

#include <vector>

#include "dm_fixture.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;
namespace dta = qz::dm::dta;

using DimWaits = DimModel;

std::vector<int> g_word114_in_preview;

int preview(int, void*, ElementPointer*) {
  g_word114_in_preview.push_back(DMDTA.word(dta::kRubberBandWait));
  return 0;
}

TEST_F(DimWaits, FullModelWaitsForASelectionOnlyAndArmsNothing) {
  // Room for eight more elements only.
  qz::vmi1::set_limits(model, (MODEL.word(4) - 1) / 12 + 8, -1);
  for (short mask : {short{1}, short{15}, short{-1}}) {
    for (bool with_preview : {false, true}) {
      g_word114_in_preview.clear();
      const DialogueRun run = run_dialogue([&] {
        int event = 0;
        if (with_preview) {
          C_fkdm1_dmatn_rb(3, preview, 0, mask, &event);
        } else {
          C_fkdm1_dmatn(mask, &event);
        }
        EXPECT_EQ(event, 5);
        return 1;
      }, {dlm::menu(1, 3)});
      ASSERT_EQ(run.waits.size(), 1u);
      EXPECT_EQ(run.waits[0].mask, 0x200000) << "mask " << mask;
      EXPECT_FALSE(run.waits[0].armed);
      EXPECT_TRUE(run.named("DLM_smart_rubber").empty());
      EXPECT_TRUE(run.named("DLM_msg_clrlin").empty());
      EXPECT_TRUE(g_word114_in_preview.empty());
    }
  }
}

TEST_F(DimWaits, WithRoomThePreviewIsArmedForThatWaitOnly) {
  g_word114_in_preview.clear();
  const DialogueRun run = run_dialogue([] {
    int event = 0;
    C_fkdm1_dmatn_rb(3, preview, 0, 2, &event);
    EXPECT_EQ(event, 2);
    EXPECT_EQ(DMDTA.word(dta::kRubberBandWait), 0);
    C_fkdm1_dmatn(static_cast<short>(-1), &event);
    EXPECT_EQ(event, 2);
    return 1;
  }, {dlm::move(1.0, 1.0), dlm::move(2.0, 1.0), dlm::indicate(3.0, 1.0), dlm::indicate(5.0, 1.0)});
  ASSERT_EQ(run.waits.size(), 2u);
  EXPECT_EQ(run.waits[0].mask, 2);
  EXPECT_TRUE(run.waits[0].armed);
  EXPECT_EQ(run.waits[1].mask, -1) << "the 16-bit mask is sign-extended";
  EXPECT_FALSE(run.waits[1].armed);
  EXPECT_EQ(g_word114_in_preview, (std::vector<int>{1, 1})) << "two moves before the first indication";
  const auto armed = run.named("DLM_smart_rubber");
  ASSERT_EQ(armed.size(), 1u);
  EXPECT_EQ(armed[0].ints, std::vector<int>{3});
  EXPECT_EQ(run.named("DLM_msg_clrlin").size(), 2u);
}

}  // namespace
}  // namespace qz::test
