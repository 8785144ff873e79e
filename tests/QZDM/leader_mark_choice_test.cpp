// End-to-end tests of the ways out of the leader end-mark choice of the
// leader edit: the leader-form item chosen inside it (the window closes,
// the switch is set and the command starts again), a pick outside the
// menus and a pick in another menu column (both end the command and close
// the window).
//
// Workload: one scripted run per case on a made horizontal dimension.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "QZDM/command_run.h"
#include "QZDM/made_dims.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzpop1.h"
#include "support/dim_preview.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;
namespace dta = qz::dm::dta;
namespace cm2 = qz::dm::cm2;

class LeaderMarkChoice : public MadeDims {
 protected:
  void SetUp() override {
    MadeDims::SetUp();
    std::vector<ElementPointer> p;
    for (int k = 1; k <= 10; ++k) p.push_back({77, 100 + k});
    qz::pop1::set_visual_entries(25, 1, p);
    DMDTA.word(dta::kMenuItem) = 1;
  }
  int run_lead(const ElementPointer& dim, dlm::Script script, DialogueRun* out) {
    const int event = run_event_command([&](int* e) { C_fkdm1_dmlead(1, &dim, e); }, std::move(script), out,
                                        DimPreviews::options());
    EXPECT_EQ(DMCM2.word(cm2::kLeaderForm910), 0) << "the switches are cleared at the end";
    EXPECT_EQ(DMCM2.word(cm2::kLeaderForm56), 0);
    EXPECT_FALSE(qz::pop1::is_open(25)) << "the window is closed at the end";
    return event;
  }
  static ElementPointer leg1(const ElementPointer& set) {
    C_fkdm2_dmprim(&set);
    return qz::dm::slot(qz::dm::kSlotLeader1);
  }
};

TEST_F(LeaderMarkChoice, TheLeaderFormItemInsideTheChoiceStartsTheCommandAgainWithTheSwitch) {
  // A datum dimension (subtype 9, dimension type 3) given a leader, the
  // mark choice opened, then item 2 (the leader form): the command starts
  // again in state 2 (message 75); a point given right after the switch
  // makes the dimension the leader form 19 at the end.
  DMDTA.word(dta::kDimensionType) = 3;
  const ElementPointer set = horizontal(3015, 9);
  DialogueRun run;
  EXPECT_EQ(run_lead(set, {dlm::indicate(40.0, 35.0), dlm::menu(1, 1), dlm::menu(1, 2), dlm::indicate(42.0, 36.0),
                           dlm::end()},
                     &run),
            6);
  EXPECT_TRUE(run.sound());
  const std::vector<int> shown = run.shown();
  const auto choice = std::find(shown.begin(), shown.end(), 203);
  ASSERT_NE(choice, shown.end()) << "the mark choice was open";
  EXPECT_NE(std::find(choice, shown.end(), 75), shown.end()) << "state 2 again after the restart";
  EXPECT_EQ(C_mgqry_getsgt(&set), 19);
  EXPECT_NE(leg1(set).index, 0);
}

TEST_F(LeaderMarkChoice, APickOutsideTheMenusOrInAnotherColumnEndsTheCommand) {
  struct Case {
    std::string what;
    dlm::Step step;
  };
  const Case cases[] = {{"outside the menus", dlm::menu(-1, 0)}, {"another column", dlm::menu(2, 1)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ElementPointer set = horizontal();
    DialogueRun run;
    EXPECT_EQ(run_lead(set, {dlm::indicate(40.0, 35.0), dlm::menu(1, 1), c.step}, &run), 5);
    EXPECT_TRUE(run.sound());
    const ElementPointer leg = leg1(set);
    ASSERT_NE(leg.index, 0) << "the leader stays";
    EXPECT_EQ(C_mgqry_getsgt(&set), 1);
  }
}

}  // namespace
}  // namespace qz::test
