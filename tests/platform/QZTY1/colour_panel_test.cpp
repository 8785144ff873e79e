// Tests of the colour panel stand-in: the scripted answers of its driver,
// the colour it shows and its open state.
#include <gtest/gtest.h>

#include "qzincl.h"
#include "qzty1.h"
#include "support/qz_fixture.h"

namespace {

class ColourPanel : public qz::test::CleanState {};

TEST_F(ColourPanel, DriverAnswersTheScriptWhileOpen) {
  qz::col::script({7, 0, -1, 9});
  EXPECT_EQ(C_col_PanelDriver(1), 0);  // not open yet: nothing taken
  COLR.word(0) = 12;
  C_col_PanelOpen();
  EXPECT_EQ(qz::col::panel().shown, 12);
  struct Case {
    int answer;
    bool open_after;
  };
  for (const Case c : {Case{7, true}, Case{0, true}, Case{-1, false}, Case{0, false}}) {
    EXPECT_EQ(C_col_PanelDriver(1), c.answer);
    EXPECT_EQ(qz::col::panel().open, c.open_after) << c.answer;
  }
  C_col_PanelOpen();
  EXPECT_EQ(C_col_PanelDriver(2), 0);  // another mode takes no answer
  EXPECT_EQ(C_col_PanelDriver(1), 9);
  EXPECT_EQ(C_col_PanelDriver(1), 0);  // script used up
}

TEST_F(ColourPanel, RefreshShowsTheCurrentColourAndCallsAreRecorded) {
  C_col_PanelOpen();
  COLR.word(0) = 33;
  C_col_PanelFlush();
  C_col_PanelCrtclEnabled(1);
  EXPECT_EQ(qz::col::panel().shown, 33);
  EXPECT_TRUE(qz::col::panel().critical);
  C_col_PanelCrtclEnabled(0);
  C_col_PanelClose();
  EXPECT_FALSE(qz::col::panel().open);
  EXPECT_EQ(qz::col::panel().calls,
            (std::vector<std::string>{"open", "flush", "critical 1", "critical 0", "close"}));
}

}  // namespace
