// End-to-end tests of the move edit of a dimension through the scripted
// dialogue: the picks it passes over (the edited dimension itself, plain
// elements), a confirm without a pick, and the traversal it puts back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QZDM/dm_change_fixture.h"
#include "qzdlm.h"
#include "qzincl_dim.h"
#include "qzvmi1.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

class MoveEdit : public DimChange {
 protected:
  // Runs one pass of the edit on `dim`; its event.
  int run_pass(const ElementPointer& dim, int pass, dlm::Script script, DialogueRun* run_out = nullptr) {
    int event = -1;
    DialogueRun run = run_dialogue([&] {
      C_fkdm2_mvdim2(&dim, &event, pass);
      return 1;
    }, std::move(script));
    if (run_out != nullptr) *run_out = std::move(run);
    return event;
  }
};

TEST_F(MoveEdit, PicksThatAreNoOtherDimensionWaitAgainAndConfirmEnds) {
  const Straight d = straight(30.0, kFrame + "30" + kFrame);
  const ElementPointer plain = line(0, 0, 50, 40, 50);
  const std::string before = dump_model(model);
  C_mgoper_sttrvs(7, 0, 0, 0, 0, 0, 0, 0, 0);
  for (int pass : {0, 1}) {
    SCOPED_TRACE(pass);
    DialogueRun run;
    const int event = run_pass(d.set, pass, {dlm::pick(d.set, 15, 20), dlm::pick(plain, 20, 50), dlm::confirm()}, &run);
    EXPECT_EQ(event, 4);
    EXPECT_EQ(run.shown(), (std::vector<int>{pass == 1 ? 218 : 205}));
    ASSERT_EQ(run.waits.size(), 3u) << "one wait per pick, then the confirm";
    for (const auto& w : run.waits) EXPECT_EQ(w.mask, 9);
    EXPECT_EQ(dump_model(model), before) << "nothing changed";
    const qz::vmi1::Selection after = qz::vmi1::selection();
    EXPECT_EQ(after.classes[0], 7) << "the traversal selection is put back";
    EXPECT_EQ(after.classes[1], 0);
    EXPECT_EQ(C_mgoper_rsttrv(2), 1) << "and nothing left pushed";
  }
  // The end of the function ends the pass as well.
  EXPECT_EQ(run_pass(d.set, 0, {dlm::end()}), 6);
  EXPECT_EQ(dump_model(model), before);
}

}  // namespace
}  // namespace qz::test
