// Tests of the window menu loop with stand-ins of the commands the library
// does not carry yet: a mode selected on entry runs at once and again after
// a column 2, 3 or 4 action; without one the loop prompts and waits; a
// define that returns 0 leaves the last mode selected; a command that comes
// back with 0 makes the loop wait instead of running it again at once.
#include <gtest/gtest.h>

#include "../wn_fixture.h"
#include "commands_double.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

class WindowMenu : public WindowModel {
 protected:
  void SetUp() override {
    WindowModel::SetUp();
    wncmd::reset();
  }
  void TearDown() override {
    wncmd::reset();
    WindowModel::TearDown();
  }
  DialogueRun run(dlm::Script script) { return run_dialogue(C_fkwn1_mainwn, std::move(script), options()); }
};

TEST_F(WindowMenu, AModeSelectedOnEntryRunsAtOnceAndAgainAfterEachOtherAction) {
  DLM_menu_change(1, 1, 2);  // size selected when the function is entered
  const DialogueRun r = run({dlm::indicate(1, 1), dlm::menu(2, 3),  // size, then saved window 3
                             dlm::menu(3, 2),                       // size again, then saved screen 2
                             dlm::menu(4, 3),                       // size again, then window to all
                             dlm::end()});                          // size again, ended
  EXPECT_EQ(wncmd::calls(),
            (std::vector<std::string>{"size", "window 3", "size", "screen 2", "size", "size"}));
  // Only window to all spoke (message 1: no elements to fit); no prompt,
  // since a mode was always pending.
  EXPECT_EQ(r.shown(), std::vector<int>{1});
  for (const auto& w : r.waits) EXPECT_EQ(w.mask, 0x2) << "every wait was one of the command's";
}

TEST_F(WindowMenu, WithoutAModeTheLoopPromptsAndWaits) {
  const DialogueRun r = run({dlm::menu(2, 1), dlm::menu(1, 4), dlm::end()});
  EXPECT_EQ(wncmd::calls(), (std::vector<std::string>{"window 1", "zoom"}));
  ASSERT_GE(r.waits.size(), 2u);
  EXPECT_EQ(r.waits[0].mask, 0);
  EXPECT_EQ(r.waits[1].mask, 0);
  EXPECT_EQ(r.shown(), (std::vector<int>{26, 30, 26, 30}));
}

TEST_F(WindowMenu, ADefineThatReturnsZeroLeavesTheLastModeSelected) {
  // Turn runs, the user picks define (item 7) inside it; define saves and
  // returns 0, so turn is selected again and runs again.
  const DialogueRun r = run({dlm::menu(1, 5), dlm::menu(1, 7), dlm::end()});
  EXPECT_EQ(wncmd::calls(), (std::vector<std::string>{"turn", "define", "turn"}));
  EXPECT_EQ(dlm::selected_item(1, 1), 5);
  bool reselected = false;
  for (const auto& c : r.named("DLM_menu_change")) reselected = reselected || c.ints == std::vector<int>{-1, 1, 5};
  EXPECT_TRUE(reselected);

  // A define that ends on a menu selection does not re-select: the
  // selection it ended on (window to all) runs next.
  wncmd::reset();
  wncmd::define_answer() = 5;
  DLM_menu_change(1, 1, 0);
  const DialogueRun r2 = run({dlm::menu(1, 7), dlm::menu(4, 3), dlm::end()});
  EXPECT_EQ(wncmd::calls(), (std::vector<std::string>{"define"}));
  EXPECT_TRUE(r2.named("DLM_menu_change").empty());
  EXPECT_EQ(r2.events(), (std::vector<int>{5, 5, 6}));
}

TEST_F(WindowMenu, ACommandThatComesBackWithAnotherCodeMakesTheLoopWait) {
  // Define answers 100 when the work-station element cannot be had; the
  // selection that ran it is still pending, so taking it again would run
  // define for ever without a wait.
  wncmd::define_answer() = 100;
  const DialogueRun r = run({dlm::menu(1, 7), dlm::end()});
  EXPECT_EQ(wncmd::calls(), (std::vector<std::string>{"define"}));
  EXPECT_EQ(r.events(), (std::vector<int>{5, 6}));
}

TEST_F(WindowMenu, ACommandThatComesBackWithZeroMakesTheLoopWait) {
  wncmd::view_answer() = 0;  // the view's extent could not be had
  const DialogueRun r = run({dlm::menu(1, 6), dlm::end()});
  EXPECT_EQ(wncmd::calls(), (std::vector<std::string>{"view"}));
  ASSERT_EQ(r.waits.size(), 2u);
  EXPECT_EQ(r.shown(), (std::vector<int>{26, 30, 26, 30}));
}

}  // namespace
}  // namespace qz::test
