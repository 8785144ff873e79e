// The text justification of the datum dimensions whose text was moved
// along their witness line (subtypes 21 and 22): an indicated point moves
// the text to its foot on the witness line, which then runs from its start
// to the text; a foot short of the dimension line, or on the other side of
// the witness line's start, is refused; a confirm after a move puts the
// text back.
//
// Workload: one short scripted run per case on a hand-made dimension set.
#include <gtest/gtest.h>

#include <vector>

#include "made_dims.h"
#include "QZDM/command_run.h"
#include "support/dim_preview.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

class JustifyPaths : public MadeDims {
 protected:
  // A datum dimension whose witness line starts at `a`, crosses the
  // dimension line from `l0` to `l1` and ends at the text at `t`.
  ElementPointer moved_datum(int subtype, Pt l0, Pt l1, Pt a, Pt t) {
    const ElementPointer line = seg(1, l0, l1, 1, 0);
    const ElementPointer w = seg(2, a, t, 4);
    const Rec5 r = reals(line);
    return made(3015, subtype, {30.0, 0.0, r[3], r[4]}, {line, w, dim_text(t)});
  }
  int run_just(const ElementPointer& dim, dlm::Script script, DialogueRun* out = nullptr) {
    return run_event_command([&](int* event) { C_fkdm1_dmjust(&dim, event); }, std::move(script), out,
                             DimPreviews::options());
  }
  static ElementPointer member(const ElementPointer& set, std::size_t slot) {
    C_fkdm2_dmprim(&set);
    return qz::dm::slot(slot);
  }
  void expect_text_and_witness(const ElementPointer& set, Pt a, Pt f) {
    EXPECT_TRUE(near(text_at(member(set, qz::dm::kSlotText)), f, 1e-9));
    const auto e = ends(member(set, qz::dm::kSlotWitness1));
    EXPECT_TRUE(near(e.first, a, 1e-9)) << e.first[0] << ", " << e.first[1];
    EXPECT_TRUE(near(e.second, f, 1e-9)) << e.second[0] << ", " << e.second[1];
  }
};

TEST_F(JustifyPaths, TheTextMovesToItsFootOnTheWitnessLineBeyondTheDimensionLine) {
  struct Case {
    const char* what;
    int subtype;
    Pt l0, l1, a, t;  // dimension line, witness start, text
    Pt indicated, foot;
  };
  const Case cases[] = {
      {"21, witness line upwards", 21, {0, 20}, {30, 20}, {30, 10}, {30, 26}, {33, 30}, {30, 30}},
      {"22, witness line to the right", 22, {20, 0}, {20, 30}, {10, 30}, {26, 30}, {32, 33}, {32, 30}},
      {"21, the foot right on the dimension line", 21, {0, 20}, {30, 20}, {30, 10}, {30, 26}, {25, 20}, {30, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ElementPointer set = moved_datum(c.subtype, c.l0, c.l1, c.a, c.t);
    DialogueRun run;
    EXPECT_EQ(run_just(set, {dlm::indicate(c.indicated[0], c.indicated[1]), dlm::end()}, &run), 6);
    expect_text_and_witness(set, c.a, c.foot);
    EXPECT_EQ(C_mgqry_getsgt(&set), c.subtype) << "the subtype stays";
    EXPECT_EQ(run.shown(), (std::vector<int>{71, 73}));
    ASSERT_EQ(run.waits.size(), 2u);
    EXPECT_EQ(run.waits[0].mask & 0xFFFF, 3) << "no confirm before a move";
    EXPECT_EQ(run.waits[1].mask & 0xFFFF, 11) << "the confirm undoes the move";
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(JustifyPaths, AConfirmAfterTheMovePutsTheTextAndWitnessLineBack) {
  for (const int subtype : {21, 22}) {
    SCOPED_TRACE(subtype);
    const ElementPointer set = moved_datum(subtype, {0, 20}, {30, 20}, {30, 10}, {30, 26});
    EXPECT_EQ(run_just(set, {dlm::indicate(33, 30), dlm::confirm(), dlm::end()}), 6);
    expect_text_and_witness(set, {30, 10}, {30, 26});
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(JustifyPaths, AFootShortOfTheDimensionLineOrBehindTheStartIsRefused) {
  struct Case {
    const char* what;
    Pt indicated;
  };
  const Case cases[] = {
      {"between the start and the dimension line", {33, 15}},
      {"behind the witness line's start", {33, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ElementPointer set = moved_datum(21, {0, 20}, {30, 20}, {30, 10}, {30, 26});
    DialogueRun run;
    EXPECT_EQ(run_just(set, {dlm::indicate(c.indicated[0], c.indicated[1]), dlm::end()}, &run), 6);
    expect_text_and_witness(set, {30, 10}, {30, 26});
    EXPECT_EQ(C_mgqry_getsgt(&set), 21);
    EXPECT_EQ(run.shown(), (std::vector<int>{71, 71})) << "still the move prompt";
    EXPECT_MODEL_SOUND(model);
  }
}

}  // namespace
}  // namespace qz::test
