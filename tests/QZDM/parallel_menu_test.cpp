// End-to-end tests of the parallel dimension command's own sub-menu, run
// from the dimension menu through the scripted dialogue with the dimension
// previews removed: the single and chain items chosen while another
// sequence is set, and the baseline-spacing prompt answered by a pick, a
// confirm and a further menu selection. Each run checks the dimensions it
// left in the model: a chain measures each point from the last one, a
// baseline sequence from the first, a single dimension only its two
// points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "QZDM/creation_fixture.h"
#include "QZDM/internal/dm_members.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;
namespace qck = qz::dm::qck;

class ParallelMenu : public DimCreate {
 protected:
  void SetUp() override {
    DimCreate::SetUp();
    C_merpl_setdim(2);
    C_utdim_stdimtyp(2);
  }
  // The dimension function with item 3 chosen first, then the script and
  // an end.
  DialogueRun para(dlm::Script script) {
    dlm::reset();
    script.insert(script.begin(), dlm::menu(1, 3));
    script.push_back(dlm::end());
    C_mgqry_update(1);  // the fixture's elements are kept
    return run_dialogue(C_fkdm2_maindm, std::move(script), DimPreviews::options());
  }
  // The values of the model's dimensions, in header order.
  std::vector<double> values() const {
    std::vector<double> v;
    for (const ElementPointer& d : dimensions()) v.push_back(special(d, 0));
    return v;
  }
  static int count(const std::vector<int>& shown, int n) {
    return static_cast<int>(std::count(shown.begin(), shown.end(), n));
  }
  // The start of the first witness line of a dimension (the point it
  // measures from).
  static std::array<double, 2> measured_from(const ElementPointer& set) {
    C_fkdm2_dmprim(&set);
    const ElementPointer w = qz::dm::slot(qz::dm::kSlotWitness1);
    double a[2] = {0, 0}, b[2] = {0, 0};
    C_fkdm1_dmendp(&w, a, b);
    return {a[0], a[1]};
  }
  // Three points 50 apart along (0.6, 0.8).
  void points() {
    a = build->point(0, 0);
    b = build->point(30, 40);
    c = build->point(60, 80);
  }
  ElementPointer a{}, b{}, c{};
};

// A chain chosen while the baseline sequence is set: the second dimension
// measures from b, where the first ended, and the dimensions lie on one
// line.
TEST_F(ParallelMenu, TheChainItemMeasuresEachPointFromTheLast) {
  points();
  DMQCK.set_real(qck::kSpacingByte, 8.0);
  const DialogueRun r = para({dlm::menu(1, 2), dlm::confirm(), dlm::menu(1, 3), pick_on(a, 0, 0),
                              pick_on(b, 30, 40), dlm::indicate(80, 0), pick_on(c, 60, 80)});
  EXPECT_TRUE(r.sound());
  const auto sets = dimensions();
  ASSERT_EQ(sets.size(), 2u) << dump_model(model);
  EXPECT_NEAR(special(sets[0], 0), 50.0, 1e-9);
  EXPECT_NEAR(special(sets[1], 0), 50.0, 1e-9) << "from b to c";
  const auto from = measured_from(sets[1]);
  EXPECT_NEAR(std::hypot(from[0] - 30.0, from[1] - 40.0), 0.0, 1e-9) << "the chain goes on from b";
  C_fkdm2_dmprim(&sets[1]);
  const ElementPointer w1 = qz::dm::slot(qz::dm::kSlotWitness1);
  EXPECT_EQ(C_mgqry_gethidb(&w1), 1) << "the shared witness line at b is hidden";
  // One dimension line: the line constants of the two agree.
  C_fkdm2_dmprim(&sets[0]);
  const auto l0 = slot_reals(qz::dm::kSlotLine, 3);
  C_fkdm2_dmprim(&sets[1]);
  const auto l1 = slot_reals(qz::dm::kSlotLine, 3);
  EXPECT_NEAR(l0[0] * l1[0] + l0[1] * l1[1], 1.0, 1e-12);
  EXPECT_NEAR(l0[2], l1[2], 1e-9);
  EXPECT_MODEL_SOUND(model);
}

// After two chain dimensions the overall item closes the chain: one
// dimension from the chain's last point back to its first (100), under
// which the chain's two outer witness lines are hidden.
TEST_F(ParallelMenu, TheOverallItemClosesAChain) {
  points();
  const DialogueRun r = para({dlm::menu(1, 3), pick_on(a, 0, 0), pick_on(b, 30, 40), dlm::indicate(80, 0),
                              pick_on(c, 60, 80), dlm::menu(1, 4), dlm::indicate(100, 0)});
  EXPECT_TRUE(r.sound());
  const auto sets = dimensions();
  ASSERT_EQ(sets.size(), 3u) << dump_model(model);
  EXPECT_NEAR(special(sets[0], 0), 50.0, 1e-9);
  EXPECT_NEAR(special(sets[1], 0), 50.0, 1e-9);
  EXPECT_NEAR(special(sets[2], 0), 100.0, 1e-9) << "the overall dimension";
  C_fkdm2_dmprim(&sets[0]);
  const ElementPointer first_outer = qz::dm::slot(qz::dm::kSlotWitness1);
  C_fkdm2_dmprim(&sets[1]);
  const ElementPointer last_outer = qz::dm::slot(qz::dm::kSlotWitness2);
  EXPECT_EQ(C_mgqry_gethidb(&first_outer), 1);
  EXPECT_EQ(C_mgqry_gethidb(&last_outer), 1);
  // The overall dimension's line lies on the side of the indicated point,
  // along (0.8, -0.6) across the measuring direction, beyond the chain's.
  C_fkdm2_dmprim(&sets[2]);
  const ElementPointer line = qz::dm::slot(qz::dm::kSlotLine);
  double e1[2], e2[2];
  C_fkdm1_dmendp(&line, e1, e2);
  EXPECT_NEAR(0.8 * e1[0] - 0.6 * e1[1], 80.0, 1e-9);
  EXPECT_NEAR(0.8 * e2[0] - 0.6 * e2[1], 80.0, 1e-9);
  EXPECT_MODEL_SOUND(model);
}

// The single item chosen while the baseline sequence is set: the first
// prompt is the single one (message 40), the dimension gets the single
// edit step (message 43), and a point picked there starts a new
// dimension of its own.
TEST_F(ParallelMenu, TheSingleItemEndsTheSequence) {
  points();
  const ElementPointer d = build->point(90, 120);
  const DialogueRun r = para({dlm::menu(1, 2), dlm::key("8"), dlm::menu(1, 1), pick_on(a, 0, 0), pick_on(b, 30, 40),
                              dlm::indicate(80, 0), pick_on(c, 60, 80), pick_on(d, 90, 120), dlm::indicate(120, 0)});
  EXPECT_TRUE(r.sound());
  EXPECT_EQ(DMQCK.word(qck::kSequenceMode), 0);
  const std::vector<int> shown = r.shown();
  EXPECT_EQ(count(shown, 25), 0) << "no sequence edit step";
  EXPECT_EQ(count(shown, 43), 2) << "the single edit step of each dimension";
  const auto sets = dimensions();
  ASSERT_EQ(sets.size(), 2u) << dump_model(model);
  EXPECT_NEAR(special(sets[0], 0), 50.0, 1e-9);
  EXPECT_NEAR(special(sets[1], 0), 50.0, 1e-9) << "from c to d";
  const auto from = measured_from(sets[1]);
  EXPECT_NEAR(std::hypot(from[0] - 60.0, from[1] - 80.0), 0.0, 1e-9);
}

// The spacing prompt of the baseline item answered by a pick: the pick is
// the sequence's first point, the spacing stays.
TEST_F(ParallelMenu, APickAtTheSpacingPromptStartsTheSequence) {
  points();
  DMQCK.set_real(qck::kSpacingByte, 6.0);
  const DialogueRun r = para({dlm::menu(1, 2), pick_on(a, 0, 0), pick_on(b, 30, 40), dlm::indicate(80, 0),
                              pick_on(c, 60, 80)});
  EXPECT_TRUE(r.sound());
  EXPECT_DOUBLE_EQ(DMQCK.real(qck::kSpacingByte), 6.0);
  EXPECT_EQ(count(r.shown(), 226), 1);
  const std::vector<double> v = values();
  ASSERT_EQ(v.size(), 2u) << dump_model(model);
  EXPECT_NEAR(v[0], 50.0, 1e-9);
  EXPECT_NEAR(v[1], 100.0, 1e-9) << "a baseline sequence: from a";
}

// Confirm keeps the spacing and starts the baseline sequence at its first
// prompt (message 64 with 1 and 1).
TEST_F(ParallelMenu, ConfirmAtTheSpacingPromptKeepsTheSpacing) {
  points();
  DMQCK.set_real(qck::kSpacingByte, 6.0);
  const DialogueRun r = para({dlm::menu(1, 2), dlm::confirm(), pick_on(a, 0, 0), pick_on(b, 30, 40),
                              dlm::indicate(80, 0), pick_on(c, 60, 80)});
  EXPECT_TRUE(r.sound());
  EXPECT_DOUBLE_EQ(DMQCK.real(qck::kSpacingByte), 6.0);
  int first_prompts = 0;
  for (const auto& m : r.messages) first_prompts += m.number == 64 && m.ints == std::vector<int>{1, 1};
  EXPECT_GE(first_prompts, 1);
  const auto sets = dimensions();
  ASSERT_EQ(sets.size(), 2u) << dump_model(model);
  EXPECT_NEAR(special(sets[1], 0), 100.0, 1e-9) << "a baseline sequence: from a";
  // The second dimension line lies 6 further out, along (0.8, -0.6).
  const auto out_of = [](const ElementPointer& set) {
    C_fkdm2_dmprim(&set);
    const ElementPointer line = qz::dm::slot(qz::dm::kSlotLine);
    double e1[2], e2[2];
    C_fkdm1_dmendp(&line, e1, e2);
    return 0.8 * e1[0] - 0.6 * e1[1];
  };
  EXPECT_NEAR(out_of(sets[1]) - out_of(sets[0]), 6.0, 1e-9);
}

// A menu selection at the spacing prompt is read in its turn: the chain
// item chosen there makes a chain, not a baseline sequence.
TEST_F(ParallelMenu, AnotherSelectionAtTheSpacingPromptIsReadInItsTurn) {
  points();
  DMQCK.set_real(qck::kSpacingByte, 6.0);
  const DialogueRun r = para({dlm::menu(1, 2), dlm::menu(1, 3), pick_on(a, 0, 0), pick_on(b, 30, 40),
                              dlm::indicate(80, 0), pick_on(c, 60, 80)});
  EXPECT_TRUE(r.sound());
  EXPECT_EQ(count(r.shown(), 226), 1) << "the spacing prompt once";
  EXPECT_DOUBLE_EQ(DMQCK.real(qck::kSpacingByte), 6.0);
  const std::vector<double> v = values();
  ASSERT_EQ(v.size(), 2u) << dump_model(model);
  EXPECT_NEAR(v[1], 50.0, 1e-9) << "a chain: from b";
}

}  // namespace
}  // namespace qz::test
