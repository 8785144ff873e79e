// End-to-end tests of the leader edit of one dimension through the
// scripted dialogue: the proposed and the keyed angle, the refused angles,
// the horizontal shoulder, removing and restoring by confirm, the flip, the
// end mark from the picture menu or the menu items, the leader forms of
// the datum subtypes and of subtypes 5 and 6, the preview and the edit
// menu's item 9.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "made_dims.h"
#include "QZDM/command_run.h"
#include "support/dim_preview.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzpop1.h"
#include "qzvmi1.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;
namespace dta = qz::dm::dta;
namespace cm2 = qz::dm::cm2;

// Angles are keyed and shown in degrees here, while the leader record and atan2 work in radians.
constexpr double kDegPerRad = 180.0 / std::numbers::pi;

// Each test plays a script of dialogue steps through the leader command, then checks the messages
// shown, the event that ended the command and the dimension itself. The messages tell the state:
// 74 and 82 without a leader, 75 and 83 with one, 76 and 82 after a removal that can still be
// undone.
class LeaderEdit : public MadeDims {
 protected:
  void SetUp() override {
    MadeDims::SetUp();
    std::vector<ElementPointer> p;
    // The mark window, number 25, needs entries to show; ten made-up pointers are enough, since
    // the tests choose by position.
    for (int k = 1; k <= 10; ++k) p.push_back({77, 100 + k});
    qz::pop1::set_visual_entries(25, 1, p);
    DMDTA.word(dta::kMenuItem) = 1;
  }
  // This returns the event that ended the command: 6 after the end step, 1 after the pick of
  // another element. The switches and the window are checked after every script, so a run that
  // leaves either behind fails even when the test's own checks hold.
  int run_lead(const ElementPointer& dim, dlm::Script script, DialogueRun* out = nullptr, int kind = 1,
               const DialogueOptions& options = DimPreviews::options()) {
    const int event =
        run_event_command([&](int* e) { C_fkdm1_dmlead(kind, &dim, e); }, std::move(script), out, options);
    EXPECT_EQ(DMCM2.word(cm2::kLeaderForm910), 0) << "the switches are cleared at the end";
    EXPECT_EQ(DMCM2.word(cm2::kLeaderForm56), 0);
    EXPECT_FALSE(qz::pop1::is_open(25));
    return event;
  }
  static ElementPointer leg1(const ElementPointer& set) {
    // Filling the slots again is a side effect callers use: after leg1 or leg_angle on a
    // dimension, slot 4 holds that dimension's text. A call for another dimension in between would
    // change what is read. Index 0 means there is no leader.
    C_fkdm2_dmprim(&set);
    return qz::dm::slot(qz::dm::kSlotLeader1);
  }
  // The direction of leg 1 from the dimension to the bend, in degrees.
  static double leg_angle(const ElementPointer& set) {
    const auto [a, b] = ends(leg1(set));
    return std::atan2(b[1] - a[1], b[0] - a[0]) * kDegPerRad;
  }
  static std::vector<double> shown_values(const DialogueRun& run, int message) {
    std::vector<double> v;
    for (const auto& m : run.messages) {
      // Messages without a value are skipped, so positions in the result count the values shown
      // and not the messages.
      if (m.kind == "pcmsgd" && m.number == message && !m.reals.empty()) v.push_back(m.reals[0]);
    }
    return v;
  }
};

TEST_F(LeaderEdit, AKeyedAngleIsAProposalWithoutALeaderAndMovesOne) {
  const ElementPointer set = horizontal();
  DialogueRun run;
  EXPECT_EQ(run_lead(set, {dlm::key_real(45.0), dlm::end()}, &run), 6);
  // 60 is the proposal on opening and 45 the one after the key. Without a leader the key changes
  // nothing but this proposal.
  EXPECT_EQ(shown_values(run, 82), (std::vector<double>{60.0, 45.0}));
  EXPECT_EQ(leg1(set).index, 0) << "no leader yet";
  EXPECT_EQ(run.shown(), (std::vector<int>{74, 82, 74, 82}));

  EXPECT_EQ(run_lead(set, {dlm::indicate(40.0, 35.0), dlm::end()}), 6);
  ASSERT_NE(leg1(set).index, 0);
  // The 45 keyed in the run before is forgotten: a proposal made without a leader ends with its
  // run.
  EXPECT_NEAR(leg_angle(set), 60.0, 1e-6) << "the default angle";
  EXPECT_EQ(run_lead(set, {dlm::key_real(45.0), dlm::end()}, &run), 6);
  EXPECT_NEAR(leg_angle(set), 45.0, 1e-6) << "moved at once";
  EXPECT_TRUE(near(text_at(qz::dm::slot(4)), {40.0, 35.0}, 1e-6)) << "at the text's place";
  // With a leader the keyed angle is also stored as the default, unlike the proposal in the first
  // run.
  EXPECT_EQ(DMDTA.real(dta::kLeaderAngleByte), 45.0) << "the new default";
  EXPECT_EQ(run.shown(), (std::vector<int>{75, 83, 75, 83}));
}

// Without the switch an angle must be above 0 and at most 90, so 0 and 95 are refused and 90 is
// taken. With it, 0 and -30 are accepted too, while 95 is still too large.
TEST_F(LeaderEdit, AnglesOutsideTheRangeAreRefused) {
  struct Case {
    const char* what;
    bool line_form;
    double angle;
    bool taken;
  };
  const Case cases[] = {
      {"0", false, 0.0, false},   {"95", false, 95.0, false}, {"-30", false, -30.0, false},
      {"90", false, 90.0, true},  {"0 with the switch", true, 0.0, true},
      {"-30 with the switch", true, -30.0, true}, {"95 with the switch", true, 95.0, false},
  };
  DMDTA.word(dta::kDimensionType) = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ElementPointer set = horizontal(3015, 5);
    dlm::Script s;
    // The switch has to come before the key, because the angle is judged by the form in force when
    // it is keyed.
    if (c.line_form) s.push_back(dlm::menu(1, 2));
    s.push_back(dlm::key_real(c.angle));
    s.push_back(dlm::end());
    DialogueRun run;
    EXPECT_EQ(run_lead(set, s, &run), 6);
    const std::vector<int> shown = run.shown();
    // Message 79 is the refusal; it must appear exactly once for a refused angle and not at all
    // for an accepted one.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 79), c.taken ? 0 : 1);
    if (c.taken) {
      EXPECT_EQ(shown_values(run, 82).back(), c.angle);
    }
    if (c.line_form) {
      // Position 0 is the proposal shown on opening, before the menu step; position 1 is the one
      // shown after the switch.
      EXPECT_EQ(shown_values(run, 82).at(1), 0.0) << "the proposal with the switch is 0";
    }
  }
}

// The dimension line is tilted by 45 degrees so that the two readings of a keyed 30 differ.
// Measured from the horizontal, the leg stands at 30; measured from the dimension line, it stands
// at 45 - 30 = 15. On a level line both would give the same leg. A second value of 2 counts the
// same as none.
TEST_F(LeaderEdit, ASecondValueOfZeroAsksForAHorizontalShoulder) {
  struct Case {
    const char* keyed;
    bool horizontal;
  };
  for (const Case c : {Case{"30,0", true}, Case{"30", false}, Case{"30,2", false}}) {
    SCOPED_TRACE(c.keyed);
    // A dimension line along 45 degrees.
    const ElementPointer line = seg(1, {0.0, 0.0}, {30.0, 30.0}, 1, 1);
    const ElementPointer w1 = seg(2, {10.0, -10.0}, {0.0, 0.0});
    const ElementPointer w2 = seg(3, {40.0, 20.0}, {30.0, 30.0});
    // The definition takes the last two reals from the line just made, so the dimension and its
    // line agree.
    const Rec5 r = reals(line);
    const ElementPointer set = made(3015, 1, {42.0, 0.0, r[3], r[4]}, {line, w1, w2, dim_text({15.0, 15.0})});
    // The indicated point first makes a leader at the proposed angle; the key then moves it, since
    // a key without a leader would only change the proposal.
    EXPECT_EQ(run_lead(set, {dlm::indicate(40.0, 30.0), dlm::key(c.keyed), dlm::end()}), 6);
    if (c.horizontal) {
      EXPECT_NEAR(leg_angle(set), 30.0, 1e-6) << "the angle from the horizontal";
    } else {
      EXPECT_NEAR(leg_angle(set), 15.0, 1e-6) << "the angle from the dimension line";
    }
  }
}

TEST_F(LeaderEdit, ConfirmRemovesTheLeaderAndConfirmAgainRestoresIt) {
  const ElementPointer set = horizontal();
  DialogueRun run;
  EXPECT_EQ(run_lead(set, {dlm::indicate(40.0, 35.0), dlm::confirm(), dlm::end()}, &run), 6);
  EXPECT_EQ(leg1(set).index, 0);
  EXPECT_TRUE(near(text_at(qz::dm::slot(4)), {15.0, 20.0}, 1e-6)) << "the text is back on the line";
  EXPECT_EQ(run.shown(), (std::vector<int>{74, 82, 75, 83, 76, 82}));

  // This run opens with message 74 and not 76, so a leader removed in an earlier run is not
  // offered again. Restoring works within the run that removed it.
  EXPECT_EQ(run_lead(set, {dlm::indicate(40.0, 35.0), dlm::confirm(), dlm::confirm(), dlm::end()}, &run), 6);
  EXPECT_NE(leg1(set).index, 0);
  EXPECT_TRUE(near(text_at(qz::dm::slot(4)), {40.0, 35.0}, 1e-6)) << "restored where it was";
  EXPECT_EQ(run.shown(), (std::vector<int>{74, 82, 75, 83, 76, 82, 75, 83}));
}

TEST_F(LeaderEdit, PickingTheDimensionFlipsItsLeader) {
  const ElementPointer set = horizontal();
  EXPECT_EQ(run_lead(set, {dlm::pick(set, 15.0, 20.0), dlm::end()}), 6);
  EXPECT_EQ(leg1(set).index, 0) << "without a leader nothing happens";

  EXPECT_EQ(run_lead(set, {dlm::indicate(40.0, 35.0), dlm::end()}), 6);
  C_fkdm2_dmprim(&set);
  // Bend and text place are copied before the flip, as the slots hold the changed dimension
  // afterwards.
  const Pt bend = ends(qz::dm::slot(qz::dm::kSlotLeader2)).first;
  const Pt before = text_at(qz::dm::slot(4));
  EXPECT_EQ(run_lead(set, {dlm::pick(set, 15.0, 20.0), dlm::end()}), 6);
  C_fkdm2_dmprim(&set);
  // The flip is a point mirror about the bend, the same result as mode 5 of the leader change.
  EXPECT_TRUE(near(text_at(qz::dm::slot(4)), {2.0 * bend[0] - before[0], 2.0 * bend[1] - before[1]}, 1e-6));
}

TEST_F(LeaderEdit, APickedPictureGivesTheLeaderItsMark) {
  const ElementPointer set = horizontal();
  DialogueRun run;
  EXPECT_EQ(run_lead(set, {dlm::indicate(40.0, 35.0), dlm::menu(1, 1), dlm::popup(25, 1, 11, 3), dlm::end()}, &run),
            6);
  const ElementPointer leg = leg1(set);
  // The third picture gives mark 14, so the stored mark is not the picture's position; the second
  // picture gives 3 in the next test.
  EXPECT_EQ(C_mgqry_gethend1(&leg), 14);
  const std::vector<int> shown = run.shown();
  EXPECT_NE(std::find(shown.begin(), shown.end(), 203), shown.end());
  ASSERT_GE(run.waits.size(), 3u);
  // The third wait is the one inside the mark choice, after the point and the menu step. Its mask
  // is 0x41 with the window open and 1 when the window could not be made.
  EXPECT_EQ(run.waits[2].mask, 0x41);
}

TEST_F(LeaderEdit, APickInTheMarkChoiceTakesAnotherDimensionInHand) {
  const auto with_leader = [&](Pt text_at_point) {
    const ElementPointer set = horizontal();
    // Mode 1 is called directly, with the relative angles 0.5 and 0 rad, so both leaders exist
    // before the command runs.
    double record[6] = {text_at_point[0], text_at_point[1], 0.5, 0.0, 0.0, 0.0};
    int st = -1;
    C_fkdm1_chgldr(1, &set, record, &st);
    EXPECT_EQ(st, 0);
    return set;
  };
  const ElementPointer a = with_leader({40.0, 35.0});
  const ElementPointer b = with_leader({45.0, 40.0});
  // The leg pointers and the old mark are taken first; setting a mark keeps the leg element, so
  // the same pointers serve for the checks after the run.
  const ElementPointer a_leg = leg1(a), b_leg = leg1(b);
  const int a_mark = C_mgqry_gethend1(&a_leg);
  DialogueRun run;
  EXPECT_EQ(run_lead(a, {dlm::menu(1, 1), dlm::pick(b, 45.0, 40.0), dlm::popup(25, 1, 11, 2), dlm::end()}, &run), 6);
  EXPECT_EQ(C_mgqry_gethend1(&b_leg), 3) << "the mark goes to the dimension picked";
  EXPECT_EQ(C_mgqry_gethend1(&a_leg), a_mark);

  // A dimension without a leader ends the choice: the command starts again.
  const ElementPointer bare = horizontal();
  EXPECT_EQ(run_lead(a, {dlm::menu(1, 1), dlm::pick(bare, 15.0, 20.0), dlm::end()}, &run), 6);
  const std::vector<int> shown = run.shown();
  // The last two messages are the pair of the state the command ended in, so the one before the
  // last names it.
  EXPECT_EQ(shown.at(shown.size() - 2), 74) << "state 1 of the dimension without a leader";
}

TEST_F(LeaderEdit, TheCloseButtonEndsTheChoiceAndTheCommandGoesOn) {
  const ElementPointer set = horizontal();
  DialogueRun run;
  // The confirm is what shows where the command stands after the window closes: back in the state
  // with a leader, it removes that leader.
  EXPECT_EQ(run_lead(set, {dlm::indicate(40.0, 35.0), dlm::menu(1, 1), dlm::popup(25, 2, 4), dlm::confirm(),
                           dlm::end()},
                     &run),
            6);
  EXPECT_EQ(leg1(set).index, 0) << "the confirm after the choice removes the leader";
  EXPECT_FALSE(qz::pop1::is_open(25));
}

TEST_F(LeaderEdit, WithoutTheWindowTheMarkIsChosenThroughTheMenu) {
  const ElementPointer set = horizontal();
  // The window is made to fail before the run, so the command has to fall back on menu column 2.
  // Item 3 there gives the same mark 14 as the third picture in the window.
  qz::pop1::fail_make(25);
  DialogueRun run;
  EXPECT_EQ(run_lead(set, {dlm::indicate(40.0, 35.0), dlm::menu(1, 1), dlm::menu(2, 3), dlm::end()}, &run), 6);
  const ElementPointer leg = leg1(set);
  EXPECT_EQ(C_mgqry_gethend1(&leg), 14);
  ASSERT_GE(run.waits.size(), 3u);
  EXPECT_EQ(run.waits[2].mask, 1);
}

TEST_F(LeaderEdit, TheEndMarkChoiceNeedsALeader) {
  const ElementPointer set = horizontal();
  DialogueRun run;
  EXPECT_EQ(run_lead(set, {dlm::menu_greyed(1, 1), dlm::end()}, &run), 6);
  const std::vector<int> shown = run.shown();
  // Message 204 comes in place of 203, which opens the choice when there is a leader.
  EXPECT_NE(std::find(shown.begin(), shown.end(), 204), shown.end());
  EXPECT_FALSE(qz::pop1::is_open(25));
}

TEST_F(LeaderEdit, TheLeaderFormOfADatumDimension) {
  // The leader form is tested with dimension type 3 and subtype 9; the form's subtype is the plain
  // one plus 10.
  DMDTA.word(dta::kDimensionType) = 3;
  const ElementPointer set = horizontal(3015, 9);
  EXPECT_EQ(run_lead(set, {dlm::menu(1, 2), dlm::indicate(40.0, 35.0), dlm::end()}), 6);
  EXPECT_EQ(C_mgqry_getsgt(&set), 19);
  EXPECT_NE(leg1(set).index, 0);

  // The dimension now starts as subtype 19, and the script does not touch the switch; removing the
  // leader alone must bring back subtype 9.
  EXPECT_EQ(run_lead(set, {dlm::confirm(), dlm::end()}), 6);
  EXPECT_EQ(leg1(set).index, 0);
  EXPECT_EQ(C_mgqry_getsgt(&set), 9) << "without its leader it goes back";

  // Without the switch the subtype stays.
  EXPECT_EQ(run_lead(set, {dlm::indicate(40.0, 35.0), dlm::end()}), 6);
  EXPECT_EQ(C_mgqry_getsgt(&set), 9);
}

TEST_F(LeaderEdit, TheLeaderFormOfADiameterDimension) {
  // Subtypes 5 and 6 have the leader forms 23 and 24, under the switch of
  // DMCM2 word 4: a dimension picked in its leader form starts with the
  // switch set, a plain one only when menu item 2 sets it. Each run ends
  // so that the end applies the forms: a point right after the switch, a
  // confirm as the last change, or the pick of another element.
  DMDTA.word(dta::kDimensionType) = 3;
  // This element belongs to no dimension; picking it ends the command with event 1 instead of 6.
  const ElementPointer other = seg(0, {0.0, 50.0}, {20.0, 50.0});
  struct Case {
    const char* what;
    int form_before;      // 0 the plain subtype, 18 its leader form
    bool leader_before;   // the dimension has a leader to start with
    dlm::Script script;
    int event;
    bool leader;          // the dimension has a leader afterwards
    int form;             // its subtype afterwards: plain + form
  };
  const Case cases[] = {
      // The switch proposes the angle 0, along the dimension line; the keyed
      // 45 degrees only changes the proposal in state 1.
      {"a leader with the switch set", 0, false,
       {dlm::menu(1, 2), dlm::key_real(45.0), dlm::indicate(30.0, 5.0), dlm::end()}, 6, true, 18},
      {"the leader of the leader form removed", 18, true, {dlm::confirm(), dlm::end()}, 6, false, 0},
      {"a leader without the switch", 0, false, {dlm::indicate(30.0, 5.0), dlm::pick(other, 10.0, 50.0)}, 1, true,
       0},
      {"a leader removed without the switch", 0, true, {dlm::confirm(), dlm::end()}, 6, false, 0},
  };
  for (const int plain : {5, 6}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "subtype " << plain << ": " << c.what);
      const ElementPointer line = seg(1, {0.0, 0.0}, {20.0, 0.0});
      // The leader form lies 18 above the plain subtype, so 5 becomes 23 and 6 becomes 24.
      const ElementPointer set = made(3015, plain + c.form_before, {20.0, 0.0}, {line, dim_text({10.0, 0.0})});
      if (c.leader_before) {
        // The leader change itself, in the form the subtype has.
        DMCM2.word(cm2::kLeaderForm56) = c.form_before != 0 ? 1 : 0;
        double record[6] = {30.0, 5.0, 45.0 / kDegPerRad, 0.0, 0.0, 0.0};
        int st = -1;
        C_fkdm1_chgldr(1, &set, record, &st);
        // The switch is cleared before the command starts, so that the command has to set it from
        // the dimension's own subtype.
        DMCM2.word(cm2::kLeaderForm56) = 0;
        ASSERT_EQ(st, 0);
        ASSERT_NE(leg1(set).index, 0);
      }
      // The script is passed by value, so each case can be played again for the second subtype.
      EXPECT_EQ(run_lead(set, c.script), c.event);
      EXPECT_EQ(leg1(set).index != 0, c.leader);
      EXPECT_EQ(C_mgqry_getsgt(&set), plain + c.form);
    }
  }
}

TEST_F(LeaderEdit, ThePreviewShowsACopyWithTheLeader) {
  const ElementPointer set = horizontal();
  int legs = 0;
  DialogueOptions o = DimPreviews::options();
  // The original remover is copied before the field is replaced; the new one must call it, or the
  // preview copies would stay in the model.
  const auto remove = o.remover;
  o.remover = [&](const ElementPointer& e) {
    if (C_mgqry_getgt(&e) == 3015) {
      // The members are counted before the removal, while the preview copy still has them. A
      // leader adds one member of subtype 4 to the count, so a single preview gives 1.
      for (const ElementPointer& m : members(e)) legs += C_mgqry_getsgt(&m) == 4 ? 1 : 0;
    }
    remove(e);
  };
  DialogueRun run;
  EXPECT_EQ(run_lead(set, {dlm::move(40.0, 35.0), dlm::end()}, &run, 1, o), 6);
  ASSERT_EQ(run.previews.size(), 1u);
  EXPECT_EQ(run.previews[0].result, 1);
  EXPECT_EQ(legs, 1);
  EXPECT_EQ(leg1(set).index, 0) << "the dimension itself has none";
  EXPECT_MODEL_SOUND(model);
}

TEST_F(LeaderEdit, TheEditMenuRunsTheLeaderAsItsItem9) {
  const ElementPointer set = horizontal();
  C_utdim_st5dimgt(&set, 3015);
  // This replaces the menu item 1 from the set-up, as the leader is reached here through the edit
  // menu and not started directly.
  DMDTA.word(dta::kMenuItem) = 11;
  ElementPointer in_hand = set;
  EXPECT_EQ(edit(2, in_hand, {dlm::menu(2, 9), dlm::indicate(40.0, 35.0), dlm::end()}, nullptr, DimPreviews::options()),
            6);
  EXPECT_NE(leg1(set).index, 0);

  // A type code without a leader clears the item.
  const ElementPointer plain = horizontal();
  C_utdim_st5dimgt(&plain, 3016);
  DialogueRun run;
  in_hand = plain;
  // No point is indicated here, because the item is cleared before the leader command starts;
  // message 74 never appearing is the proof.
  EXPECT_EQ(edit(2, in_hand, {dlm::menu(2, 9), dlm::end()}, &run, DimPreviews::options()), 6);
  const std::vector<int> shown = run.shown();
  EXPECT_EQ(std::find(shown.begin(), shown.end(), 74), shown.end());
}

}  // namespace
}  // namespace qz::test
