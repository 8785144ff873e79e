// The prompts of the fits mode of the tolerance item when it runs from the
// edit menu of one dimension in its change mode: the change-mode numbers
// (285 without a class held, 286 with the held class inserted) instead of
// the command's own (283, 284), and the fit written as in the command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QZDM/command_run.h"
#include "QZDM/fits_fixture.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

using FitsChangeMode = FitsFixture;

TEST_F(FitsChangeMode, PromptsOfTheChangeMode) {
  fresh([&] {
    const Straight d = dim_of(30.0);
    DialogueRun run;
    ElementPointer set = d.set;
    const int event = run_event_command([&](int* e) { C_fkdm1_dmedit(2, &set, e); },
                                        {dlm::menu(2, 7), dlm::menu(2, 2), dlm::key("G7"), dlm::end()}, &run);
    EXPECT_EQ(event, 6);
    EXPECT_EQ(stored(d.text), one_byte() + "G7(\x15\x10+28$+7\x16)");
    const std::vector<int> shown = run.shown();
    EXPECT_EQ(count(shown, 285), 1) << "the change mode's prompt before the class is keyed";
    EXPECT_EQ(count(shown, 286), 1) << "the change mode's prompt with the class held";
    for (int own : {283, 284, 287, 288}) EXPECT_EQ(count(shown, own), 0) << own;
    bool held_text = false;
    for (const auto& m : run.messages) {
      if (m.number == 286) held_text = m.text == "G7";
    }
    EXPECT_TRUE(held_text) << "the held class in the prompt";
  });
}

}  // namespace
}  // namespace qz::test
