// End-to-end tests of the group text half turn through the scripted
// dialogue: angles wrapping below a full turn, the end-justified subtypes
// exchanging their justification, the dimensions left alone, repeated
// confirms, the ways out and the group menu's dispatch to the command.
#include <gtest/gtest.h>

#include <vector>

#include "QZDM/command_run.h"
#include "QZDM/dm_change_fixture.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzut1.h"
#include "qzvmi1.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

class TextTurn : public DimChange {
 protected:
  // A straight dimension on the temporary list, its text at `angle` with
  // justification `just`.
  Straight listed(int type, int subtype, int angle, int just, short code = 0) {
    const Straight d = straight(30.0, kFrame + "30" + kFrame, type, subtype);
    if (code != 0) C_utdim_st5dimgt(&d.set, code);
    TextParameters p = parameters(d.text);
    p.ints[0] = angle;
    p.ints[5] = just;
    int status = 1;
    C_cptxt_modtxt(2, &d.text, nullptr, nullptr, &p, 0, nullptr, &status);
    EXPECT_EQ(status, 0);
    C_group_addtmp(&d.set);
    return d;
  }
  int run_turn(dlm::Script script, DialogueRun* out = nullptr) {
    return run_event_command([](int* event) { C_fkdm2_dmtext_g(event); }, std::move(script), out);
  }
  static std::array<int, 2> angle_and_just(const ElementPointer& t) {
    const TextParameters p = parameters(t);
    return {p.ints[0], p.ints[5]};
  }
};

TEST_F(TextTurn, TurnsByHalfATurnAndSwapsEndJustificationForItsSubtypes) {
  struct Case {
    int type, subtype, angle, just;
    short code;
    std::array<int, 2> after;
  };
  const Case cases[] = {
      {3015, 1, 0, 2, 0, {1800, 2}},
      {3015, 1, 1800, 2, 0, {0, 2}},      // a full turn wraps to 0
      {3015, 1, 2700, 4, 0, {900, 4}},    // other subtypes keep their justification
      {3015, 9, 0, 4, 0, {1800, 0}},
      {3015, 10, 900, 0, 0, {2700, 4}},
      {3015, 17, 0, 4, 0, {1800, 0}},
      {3015, 18, 0, 0, 0, {1800, 4}},
      {3015, 21, 0, 4, 0, {1800, 0}},     // the placed datum texts swap too
      {3015, 22, 3599, 0, 0, {1799, 4}},
      {3015, 9, 0, 2, 0, {1800, 2}},      // only 4 and 0 are exchanged
      {3015, 7, 0, 2, 3015, {1800, 2}},   // an angle of another type code turns
      {3015, 12, 0, 2, 0, {0, 2}},        // left alone
      {3015, 7, 0, 2, 3021, {0, 2}},
      {3015, 8, 0, 2, 3021, {0, 2}},
      {3015, 25, 0, 2, 3021, {0, 2}},
      {3015, 26, 0, 2, 3021, {0, 2}},
      {3016, 1, 0, 2, 0, {0, 2}},         // not a 3015 dimension
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " subtype " << c.subtype << " code " << c.code);
    C_group_cltmplst();
    const Straight d = listed(c.type, c.subtype, c.angle, c.just, c.code);
    EXPECT_EQ(run_turn({dlm::confirm(), dlm::end()}), 6);
    EXPECT_EQ(angle_and_just(d.text), c.after);
  }
}

TEST_F(TextTurn, EachConfirmTurnsEveryListedTextAgain) {
  const Straight a = listed(3015, 1, 900, 2);
  const Straight b = listed(3015, 9, 0, 4);
  DialogueRun run;
  EXPECT_EQ(run_turn({dlm::confirm(), dlm::confirm(), dlm::confirm(), dlm::menu(1, 3)}, &run), 5);
  EXPECT_EQ(angle_and_just(a.text), (std::array<int, 2>{2700, 2}));
  EXPECT_EQ(angle_and_just(b.text), (std::array<int, 2>{1800, 0}));
  ASSERT_EQ(run.waits.size(), 4u);
  for (const auto& w : run.waits) EXPECT_EQ(w.mask, 8) << "confirm only";
  EXPECT_EQ(run.shown(), (std::vector<int>{242, 242, 242, 242}));
}

TEST_F(TextTurn, TheGroupMenuRunsTheTurnAsItsItem6) {
  const Straight d = listed(3015, 1, 0, 2);
  DialogueRun run;
  int event =
      run_event_command([](int* e) { C_fkdm1_dmedit_g(e); }, {dlm::menu(2, 6), dlm::confirm(), dlm::menu(-1, 0)}, &run);
  EXPECT_EQ(event, 0) << "a selection outside the menus leaves";
  EXPECT_EQ(angle_and_just(d.text), (std::array<int, 2>{1800, 2}));
  EXPECT_TRUE(run.problems.empty());
}

}  // namespace
}  // namespace qz::test
