// Tests of the window menu loop with the window commands themselves: a
// mode selected on entry runs at once and again after a column 2, 3 or 4
// action; without one the loop prompts and waits; a define that returns 0
// leaves the last mode selected; the view command that comes back with 0
// runs again; a command that comes back with another code makes the loop
// wait instead of running it again at once.
#include <gtest/gtest.h>

#include <algorithm>

#include "wn_fixture.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

class WindowMenu : public WindowModel {
 protected:
  DialogueRun run(dlm::Script script) { return run_dialogue(C_fkwn1_mainwn, std::move(script), options()); }
  static long count_of(const std::vector<int>& shown, int message) {
    return std::count(shown.begin(), shown.end(), message);
  }
};

TEST_F(WindowMenu, AModeSelectedOnEntryRunsAtOnceAndAgainAfterEachOtherAction) {
  DLM_menu_change(1, 1, 2);  // size selected when the function is entered
  const DialogueRun r = run({dlm::indicate(0, 1), dlm::menu(2, 3),  // size, then saved window 3
                             dlm::menu(3, 2),                       // size again, then saved screen 2
                             dlm::menu(4, 3),                       // size again, then window to all
                             dlm::end()});                          // size again, ended
  const std::vector<int> shown = r.shown();
  EXPECT_EQ(count_of(shown, 7), 4) << "size prompted four times";
  EXPECT_EQ(count_of(shown, 26), 0) << "no menu prompt: a mode was always pending";
  EXPECT_EQ(count_of(shown, 1), 1) << "window to all found nothing to fit";
  for (const auto& w : r.waits) EXPECT_EQ(w.mask, 15) << "every wait was one of the command's";
  // The indication changed the scale; the undefined saved window 3 put the
  // standard window back and exposed it.
  EXPECT_DOUBLE_EQ(window().scale, 1.0);
  EXPECT_EQ(display_calls("SSR_mlsr_MakeExpose"), 1);
}

TEST_F(WindowMenu, WithoutAModeTheLoopPromptsAndWaits) {
  const DialogueRun r = run({dlm::menu(2, 1), dlm::menu(1, 4), dlm::end()});
  ASSERT_EQ(r.waits.size(), 3u);
  EXPECT_EQ(r.waits[0].mask, 0);
  EXPECT_EQ(r.waits[1].mask, 0);
  EXPECT_EQ(r.waits[2].mask, 15) << "zoom waits for the user";
  const std::vector<int> shown = r.shown();
  ASSERT_GE(shown.size(), 5u);
  EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + 5), (std::vector<int>{26, 30, 26, 30, 13}));
}

TEST_F(WindowMenu, ADefineThatReturnsZeroLeavesTheLastModeSelected) {
  // Turn runs, the user picks define (item 7) inside it and saves window 1;
  // define returns 0, so turn is selected again and runs again.
  const DialogueRun r = run({dlm::menu(1, 5), dlm::menu(1, 7), dlm::menu(2, 1), dlm::end()});
  EXPECT_EQ(count_of(r.shown(), 20), 2) << "turn prompted twice";
  EXPECT_EQ(count_of(r.shown(), 25), 1) << "window saved";
  EXPECT_EQ(dlm::selected_item(1, 1), 5);
  bool reselected = false;
  for (const auto& c : r.named("DLM_menu_change")) reselected = reselected || c.ints == std::vector<int>{-1, 1, 5};
  EXPECT_TRUE(reselected);

  // A define that ends on a menu selection outside columns 2 and 3 does not
  // re-select: the selection it ended on (window to all) runs next.
  DLM_menu_change(1, 1, 0);
  const DialogueRun r2 = run({dlm::menu(1, 7), dlm::menu(4, 3), dlm::end()});
  EXPECT_EQ(count_of(r2.shown(), 24), 1);
  EXPECT_EQ(count_of(r2.shown(), 25), 0);
  EXPECT_EQ(count_of(r2.shown(), 1), 1) << "window to all ran";
  EXPECT_TRUE(r2.named("DLM_menu_change").empty());
  EXPECT_EQ(r2.events(), (std::vector<int>{5, 5, 6}));
}

TEST_F(WindowMenu, ACommandThatComesBackWithAnotherCodeMakesTheLoopWait) {
  // Define answers 100 when the work-station element cannot be had; the
  // selection that ran it is still pending, so taking it again would run
  // define for ever without a wait.
  qz::vmi1::fail_store(1);
  const DialogueRun r = run({dlm::menu(1, 7), dlm::end()});
  EXPECT_EQ(count_of(r.shown(), 24), 1);
  EXPECT_EQ(r.events(), (std::vector<int>{5, 6}));
}

TEST_F(WindowMenu, TheViewCommandRunsAgainAfterAnEmptyView) {
  // The active view holds nothing, so the view command finds no extent and
  // comes back with 0; view is still the selected mode and runs again.
  const DialogueRun r = run({dlm::menu(1, 6), dlm::confirm(), dlm::confirm(), dlm::end()});
  ASSERT_EQ(r.waits.size(), 4u);
  EXPECT_EQ(r.waits[0].mask, 0);
  EXPECT_EQ(r.waits[1].mask, 13);
  EXPECT_EQ(r.waits[2].mask, 13) << "the view command waits again";
  EXPECT_EQ(r.waits[3].mask, 13);
  EXPECT_EQ(count_of(r.shown(), 26), 1) << "the menu prompt only before the first selection";
  EXPECT_EQ(count_of(r.shown(), 22), 3) << "the view command ran three times";
}

}  // namespace
}  // namespace qz::test
