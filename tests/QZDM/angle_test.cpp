// End-to-end tests of the angle dimension command through the scripted
// dialogue: the measured angle and its legs for crossing lines and lines
// that stop short of their vertex, parallel lines, line-end marks kept,
// witness lines hidden on their measured line, the position prompt's
// picks (a point, an angle dimension's radius, a linear dimension to line
// up with), the refused second pick, the follow-on prompts and the preview.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "QZDM/creation_fixture.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

class Angle : public DimCreate {
 protected:
  // Runs the command with the picks and an indicated position, ending at
  // the edit prompt; the dimension made (members loaded).
  ElementPointer angle(dlm::Script picks, double x, double y) {
    picks.push_back(dlm::indicate(x, y));
    picks.push_back(dlm::end());
    last_run = run(&C_fkdm1_dmangl, std::move(picks));
    EXPECT_EQ(last_event, 6);
    const ElementPointer d = the_dimension();
    C_fkdm2_dmprim(&d);
    return d;
  }
  // The dimension arc of the loaded dimension: centre, radius, its start
  // angle and its sweep.
  struct Arc {
    double cx, cy, r, start, sweep;
  };
  static Arc arc() {
    const auto a = slot_reals(0, 5);
    return {a[0], a[1], a[2], turn(a[3]), a[4] - a[3]};
  }
  DialogueRun last_run;
};

TEST_F(Angle, CrossingLinesMeasureCounterClockwiseFromTheFirstLeg) {
  const ElementPointer lx = build->line(-10, 0, 10, 0);
  const ElementPointer ly = build->line(0, -10, 0, 10);
  struct Case {
    bool x_first;
    double value, start;
  };
  for (const Case c : {Case{true, 90.0, 0.0}, Case{false, 270.0, kPi / 2}}) {
    SCOPED_TRACE(c.x_first);
    const dlm::Step px = pick_on(lx, 5, 0), py = pick_on(ly, 0, 5);
    const ElementPointer d = angle(c.x_first ? dlm::Script{px, py} : dlm::Script{py, px}, 5, 5);
    EXPECT_NEAR(special(d, 0), c.value, 1e-9);
    EXPECT_EQ(C_mgqry_getsgt(&d), 7);
    const Arc a = arc();
    EXPECT_NEAR(a.cx, 0.0, 1e-9);
    EXPECT_NEAR(a.cy, 0.0, 1e-9);
    EXPECT_NEAR(a.r, std::hypot(5.0, 5.0), 1e-9) << "the arc passes through the position";
    EXPECT_NEAR(a.start, c.start, 1e-9);
    EXPECT_NEAR(a.sweep * 180.0 / kPi, c.value, 1e-6);
    EXPECT_EQ(last_run.shown().front(), 6);
    qz::vmi1::take_out(d);
    for (const ElementPointer& m : members(d)) qz::vmi1::take_out(m);
  }
}

TEST_F(Angle, LinesShortOfTheirVertexTakeTheSideOfThePosition) {
  // Perpendicular lines that stop 2 short of the origin, picked near their
  // near ends: on their side the legs run from the vertex to the near
  // ends; on the other side from the near ends through the vertex.
  const ElementPointer l1 = build->line(2, 0, 10, 0);
  const ElementPointer l2 = build->line(0, 2, 0, 10);
  struct Case {
    double x, y, start;
  };
  for (const Case c : {Case{5, 5, 0.0}, Case{-5, -5, kPi}}) {
    SCOPED_TRACE(c.x);
    const ElementPointer d = angle({pick_on(l1, 3, 0), pick_on(l2, 0, 3)}, c.x, c.y);
    EXPECT_NEAR(special(d, 0), 90.0, 1e-9);
    const Arc a = arc();
    EXPECT_NEAR(a.cx, 0.0, 1e-9);
    EXPECT_NEAR(a.cy, 0.0, 1e-9);
    EXPECT_NEAR(a.start, c.start, 1e-9);
    EXPECT_NEAR(a.sweep, kPi / 2, 1e-9);
    for (const ElementPointer& m : members(d)) qz::vmi1::take_out(m);
    qz::vmi1::take_out(d);
  }
}

TEST_F(Angle, IndicatedSidesMeasureTheQuadrantShown) {
  // Both sides indicated (A3, B3): the legs point towards the side points.
  const ElementPointer lx = build->line(-10, 0, 10, 0);
  const ElementPointer ly = build->line(0, -10, 0, 10);
  const ElementPointer d = angle({pick_on(lx, 5, 0), dlm::indicate(-6, 0), pick_on(ly, 0, 4), dlm::indicate(0, -6)},
                                 -4, -4);
  EXPECT_NEAR(special(d, 0), 90.0, 1e-9);
  EXPECT_NEAR(arc().start, kPi, 1e-9);
  EXPECT_EQ(last_run.shown(), (std::vector<int>{6, 89, 8, 7, 9, 10, 60, 60}))
      << "first line, second or side, second line, second side, position, edit (and the edit menu's own)";
}

TEST_F(Angle, ParallelLinesAreTakenOnlyOnOneLine) {
  struct Case {
    double x1, y1, x2, y2;
    bool accepted;
  };
  const Case cases[] = {
      {20, 5, 12, 5, true},    // on one line, normals opposite
      {12, 5, 20, 5, true},    // on one line, normals alike
      {20, 6, 12, 6, false},   // distinct, normals opposite
      {12, 6, 20, 6, false},   // distinct, normals alike
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y1 + c.x1 / 100);
    const ElementPointer l1 = build->line(0, 5, 10, 5);
    const ElementPointer l2 = build->line(c.x1, c.y1, c.x2, c.y2);
    const DialogueRun r = run(&C_fkdm1_dmangl, {pick_on(l1, 5, 5), pick_on(l2, 15, c.y1), dlm::end()});
    EXPECT_EQ(last_event, 6);
    const std::vector<int> expect = c.accepted ? std::vector<int>{6, 89, 9} : std::vector<int>{6, 89, 99, 6};
    EXPECT_EQ(r.shown(), expect) << "refused: message 99 and the first prompt again";
    EXPECT_TRUE(dimensions().empty());
  }
}

TEST_F(Angle, EndMarksOfAMeasuredLineAreKept) {
  const ElementPointer lx = build->line(-10, 0, 10, 0);
  const ElementPointer ly = build->line(0, -10, 0, 10);
  std::int32_t v[QZ_HEADER_VALUES] = {};
  int length = 0;
  ASSERT_EQ(C_mgqry_retrvh(&lx, v, &length), 0);
  v[6] = 3;
  v[7] = 4;
  C_mgrpl_replch(&lx, v);
  std::int32_t before[QZ_HEADER_VALUES] = {};
  C_mgqry_retrvh(&lx, before, &length);
  const ElementPointer d = angle({pick_on(lx, 5, 0), pick_on(ly, 0, 5)}, 5, 5);
  EXPECT_NEAR(special(d, 0), 90.0, 1e-9);
  std::int32_t after[QZ_HEADER_VALUES] = {};
  C_mgqry_retrvh(&lx, after, &length);
  for (int k = 0; k < QZ_HEADER_VALUES; ++k) EXPECT_EQ(after[k], before[k]) << "header value " << k;
  EXPECT_EQ(C_mgqry_gethend1(&lx), 3);
  EXPECT_EQ(C_mgqry_gethend2(&lx), 4);
}

TEST_F(Angle, WitnessLinesOnTheirMeasuredLineAreHiddenWhenTheyEndInsideIt) {
  // Lines in the geometry services' form. The first runs from 2 to 10 on
  // the x axis and is picked near its far end, so that its witness line
  // runs from (10, 0) back along it towards the arc and past it by the
  // overshoot.
  const double over = DMDTA.real(qz::dm::dta::kOvershootByte);
  ASSERT_GT(over, 0.0);
  const ElementPointer l1 = ptlpt_line(2, 0, 10, 0);
  const ElementPointer l2 = ptlpt_line(0, 2, 0, 20);
  struct Case {
    double radius;
    bool hidden;
  };
  // Ends at 4 (inside), at 12 beyond the far end (outside), and exactly at
  // the line's start.
  for (const Case c : {Case{4 + over, true}, Case{12 + over, false}, Case{2 + over, false}}) {
    SCOPED_TRACE(c.radius);
    const double at = c.radius / std::sqrt(2.0);
    const ElementPointer d = angle({pick_on(l1, 9, 0), pick_on(l2, 0, 19)}, at, at);
    const ElementPointer w1 = slot_of(2);
    const auto w = slot_reals(2, 5);
    ASSERT_EQ(C_mgqry_getgt(&w1), 2);
    EXPECT_EQ(C_mgqry_gethidb(&w1), c.hidden ? 1 : 0) << "witness line " << w[3] << " to " << w[4];
    for (const ElementPointer& m : members(d)) qz::vmi1::take_out(m);
    qz::vmi1::take_out(d);
  }
}

TEST_F(Angle, PositionFromAPointElement) {
  const ElementPointer lx = build->line(-10, 0, 10, 0);
  const ElementPointer ly = build->line(0, -10, 0, 10);
  const ElementPointer pt = build->point(3, 4);
  run(&C_fkdm1_dmangl, {pick_on(lx, 5, 0), pick_on(ly, 0, 5), dlm::pick(pt, 9, 9, pt), dlm::end()});
  const ElementPointer d = the_dimension();
  C_fkdm2_dmprim(&d);
  EXPECT_NEAR(arc().r, 5.0, 1e-9) << "the point's coordinates, not the pick position";
}

TEST_F(Angle, PickedAngleDimensionLendsItsRadius) {
  const ElementPointer lx = build->line(-10, 0, 10, 0);
  const ElementPointer ly = build->line(0, -10, 0, 10);
  run(&C_fkdm1_dmangl, {pick_on(lx, 5, 0), pick_on(ly, 0, 5), dlm::indicate(0, 7), dlm::end()});
  const ElementPointer first = the_dimension();
  // A second angle dimension of two other lines, positioned by the first.
  const ElementPointer m1 = build->line(20, 10, 40, 10);
  const ElementPointer m2 = build->line(30, 0, 30, 20);
  run(&C_fkdm1_dmangl, {pick_on(m1, 35, 10), pick_on(m2, 30, 15), dlm::pick(first, 1, 6), dlm::end()});
  const auto all = dimensions();
  ASSERT_EQ(all.size(), 2u);
  const ElementPointer second = all[0].index == first.index ? all[1] : all[0];
  C_fkdm2_dmprim(&second);
  const Arc a = arc();
  EXPECT_NEAR(a.cx, 30.0, 1e-9);
  EXPECT_NEAR(a.cy, 10.0, 1e-9);
  EXPECT_NEAR(a.r, 7.0, 1e-9) << "the radius of the picked angle dimension";
  // Its text on the vertex's horizontal at the radius: the position
  // (vertex x + r, vertex y) lies on the new arc at angle 0, its start.
  EXPECT_NEAR(a.start, 0.0, 1e-9);
}

// A horizontal dimension from (10, 0) to (20, 0) at height 8, built by the
// construction engine: its first witness line starts at (10, 0), where the
// new first witness line ends, and runs up from the first line. The
// alignment takes that witness line only when its far end does not lie on
// the positive side of the first picked line (the side its normal points
// to, on the left of the line's direction): with the first line drawn
// towards -x the arc passes where the witness line meets the dimension line,
// (10, 8), and the new first witness line is hidden; drawn towards +x the
// witness line lies on its positive side, nothing is aligned, and the arc
// passes through the picked position (15, 8), radius 17.
struct AlignmentCase {
  const char* what;
  double x1, x2;  // the first line runs from (x1, 0) to (x2, 0)
  double radius;
  int hidden;
};
class AngleAlignment : public Angle, public ::testing::WithParamInterface<AlignmentCase> {};

TEST_P(AngleAlignment, PickedLinearDimensionLinesUpTheArc) {
  const AlignmentCase& c = GetParam();
  const ElementPointer lx = build->line(c.x1, 0, c.x2, 0);
  const ElementPointer ly = build->line(0, -10, 0, 10);
  double def[11] = {15, 8, 10, 10, 0, 20, 0, 0, 1, 0, 0};
  ElementPointer linear{model, 0};
  int status = -1;
  C_fkdm2_makdim(1, 0, 1, def, &linear, &status);
  ASSERT_EQ(status, 0);
  C_mgqry_update(1);
  run(&C_fkdm1_dmangl, {pick_on(lx, 5, 0), pick_on(ly, 0, 5), dlm::pick(linear, 15, 8), dlm::end()});
  const auto all = dimensions();
  ASSERT_EQ(all.size(), 2u);
  const ElementPointer angle_dim = all[0].index == linear.index ? all[1] : all[0];
  C_fkdm2_dmprim(&angle_dim);
  const Arc a = arc();
  EXPECT_NEAR(a.r, c.radius, 1e-6);
  const ElementPointer w1 = slot_of(2);
  EXPECT_EQ(C_mgqry_gethidb(&w1), c.hidden) << "the new first witness line";
}

INSTANTIATE_TEST_SUITE_P(
    FirstLineDirection, AngleAlignment,
    ::testing::Values(AlignmentCase{"towards -x: aligned", 10, -10, 10.0 * std::sqrt(1.0 + 0.64), 1},
                      AlignmentCase{"towards +x: the witness line on its positive side", -10, 10, 17.0, 0}));

TEST_F(Angle, FirstLinePickedAgainIsRefusedAtB1ButTakenAtA3) {
  const ElementPointer lx = build->line(-10, 0, 10, 0);
  {
    const DialogueRun r = run(&C_fkdm1_dmangl, {pick_on(lx, 5, 0), pick_on(lx, 6, 0), dlm::end()});
    EXPECT_EQ(r.shown(), (std::vector<int>{6, 89, 89})) << "B1 repeated";
  }
  {
    const DialogueRun r = run(&C_fkdm1_dmangl,
                              {pick_on(lx, 5, 0), dlm::indicate(6, 1), pick_on(lx, 4, 0), dlm::indicate(-6, 1),
                               dlm::end()});
    EXPECT_EQ(r.shown(), (std::vector<int>{6, 89, 8, 7, 9})) << "one line twice: parallel on one line, taken";
  }
}

TEST_F(Angle, KeyInAtTheFirstPromptSetsTheDecimalsOfAngles) {
  const DialogueRun r = run(&C_fkdm1_dmangl, {dlm::key("2"), dlm::key("9"), dlm::end()});
  EXPECT_EQ(DMDTA.word(qz::dm::dta::kAngleDecimals), 2);
  EXPECT_EQ(r.shown(), (std::vector<int>{6, 6, 97, 6}));
  const auto msgs = r.messages;
  bool with_word = false;
  for (const auto& m : msgs) with_word = with_word || (m.number == 6 && m.ints == std::vector<int>{2});
  EXPECT_TRUE(with_word) << "message 6 shows the decimals";
}

TEST_F(Angle, FollowOnPrompts) {
  const ElementPointer lx = build->line(-10, 0, 10, 0);
  const ElementPointer ly = build->line(0, -10, 0, 10);
  {
    // Confirm at the edit menu, then at NEXT: back to the edit menu.
    const DialogueRun r = run(&C_fkdm1_dmangl, {pick_on(lx, 5, 0), pick_on(ly, 0, 5), dlm::indicate(5, 5),
                                                dlm::confirm(), dlm::confirm(), dlm::end()});
    EXPECT_EQ(r.shown(), (std::vector<int>{6, 89, 9, 10, 60, 60, 6, 58, 10, 60, 60}));
    EXPECT_EQ(dimensions().size(), 1u);
    EXPECT_TRUE(all_shown(the_dimension(), true)) << "shown again";
  }
  {
    // A selection outside the menus ends the edit menu with event 5: the
    // command starts again at A1.
    const DialogueRun r = run(&C_fkdm1_dmangl, {pick_on(lx, 5, 0), pick_on(ly, 0, 5), dlm::indicate(5, 5),
                                                dlm::menu(-1, 0), dlm::end()});
    EXPECT_EQ(r.shown(), (std::vector<int>{6, 89, 9, 10, 60, 60, 6}));
    EXPECT_EQ(last_event, 6);
  }
}

TEST_F(Angle, PreviewCallback) {
  const ElementPointer lx = build->line(-10, 0, 10, 0);
  const ElementPointer ly = build->line(0, -10, 0, 10);
  {
    const DialogueRun r = run(&C_fkdm1_dmangl, {pick_on(lx, 5, 0), pick_on(ly, 0, 5), dlm::move(4, 4), dlm::end()});
    ASSERT_EQ(r.previews.size(), 1u);
    EXPECT_EQ(r.previews[0].result, 1);
    ASSERT_EQ(r.previews[0].elements.size(), 1u);
    EXPECT_TRUE(dimensions().empty()) << "the preview set is gone";
  }
  {
    // Room for the wait's check (9 elements) but not for the angle builder's
    // (10): the callback reports the full model.
    room_for_nine_elements();
    const DialogueRun r = run(&C_fkdm1_dmangl, {pick_on(lx, 5, 0), pick_on(ly, 0, 5), dlm::move(4, 4), dlm::end()});
    ASSERT_EQ(r.previews.size(), 1u);
    EXPECT_EQ(r.previews[0].result, 10000);
    qz::vmi1::set_limits(model, -1, -1);
  }
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

class CreationMenu : public DimCreate {};

TEST_F(CreationMenu, ItemsSevenToNineRunTheirCommandsFromTheModuleEntry) {
  const ElementPointer lx = build->line(-10, 0, 10, 0);
  const ElementPointer ly = build->line(0, -10, 0, 10);
  // A whole angle dimension from the dimensioning menu: the edit menu of
  // item 7 (menu 31) runs on it.
  const DialogueRun r = run_dialogue(C_fkdm2_maindm,
                                     {dlm::menu(1, 7), pick_on(lx, 5, 0), pick_on(ly, 0, 5), dlm::indicate(5, 5), dlm::end()},
                                     DimPreviews::options());
  EXPECT_EQ(r.shown(), (std::vector<int>{12, 6, 89, 9, 10, 60, 60}));
  EXPECT_NEAR(special(the_dimension(), 0), 90.0, 1e-9);
  bool edit_menu = false;
  for (const auto& c : r.named("DLM_menu_setid")) edit_menu = edit_menu || c.ints == std::vector<int>{31};
  EXPECT_TRUE(edit_menu);
  struct Case {
    int item;
    std::vector<int> first_prompts;
  };
  for (const Case& c : {Case{8, {92, 93}}, Case{9, {11}}}) {
    SCOPED_TRACE(c.item);
    DLM_menu_change(1, 1, 0);  // nothing left selected by the run before
    const DialogueRun m = run_dialogue(C_fkdm2_maindm, {dlm::menu(1, c.item), dlm::end()}, DimPreviews::options());
    ASSERT_GE(m.shown().size(), 2u) << ::testing::PrintToString(m.shown());
    EXPECT_NE(std::find(c.first_prompts.begin(), c.first_prompts.end(), m.shown()[1]), c.first_prompts.end())
        << ::testing::PrintToString(m.shown());
  }
}

}  // namespace
}  // namespace qz::test
