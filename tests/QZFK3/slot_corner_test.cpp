// The slot-corner step end to end: the corner as the fillet command leaves
// it, the user's position, menu choices, confirm (undo) and the next
// action scripted; the sides, the slot arc and the line across checked in
// the model afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "corner_steps_fixture.h"
#include "qzdlm.h"
#include "qzparts2.h"
#include "support/dialogue_harness.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

class SlotCorner : public CornerSteps {
 protected:
  void SetUp() override {
    CornerSteps::SetUp();
    dlm::reset();
    DLM_menu_setid(2);
    DLM_menu_change(2, 1, 1);
    DLM_menu_change(2, 2, 1);
  }
  // Records the slot corner of the two sides and the third element.
  void slot(const ElementPointer& side1, const ElementPointer& side2, const ElementPointer& third) {
    corner(side1, side2);
    CNCOM.word(cn::kThirdType) = C_mgqry_getgt(&third);
    qz::corner::set_pointer_at(CNCOM, cn::kThirdElementByte, third);
    qz::corner::set_pointer_at(CNCOM, cn::kSlotElementByte, ElementPointer{});
    sides = {side1, side2};
    across = third;
  }
  struct Outcome {
    int event = -1;
    int result = -1;
    DialogueRun run;
  };
  Outcome play(dlm::Script script) {
    C_mgqry_update(1);
    Outcome o;
    o.run = run_dialogue(
        [&] {
          C_fkcn1_sltcrn(&o.event, &o.result);
          return 1;
        },
        std::move(script));
    return o;
  }
  ElementPointer slot_arc() { return qz::corner::pointer_at(CNCOM, cn::kSlotElementByte); }
  std::vector<double> words_as_reals(const ElementPointer& e) { return reals(e, 5); }
  static bool shown(const Outcome& o, int message) {
    const auto s = o.run.shown();
    return std::find(s.begin(), s.end(), message) != s.end();
  }
  void expect_arc(double cx, double cy, double r, double a0, double a1) {
    const ElementPointer a = slot_arc();
    ASSERT_TRUE(live(a));
    const auto v = reals(a, 5);
    EXPECT_NEAR(v[0], cx, 1e-4);
    EXPECT_NEAR(v[1], cy, 1e-4);
    EXPECT_NEAR(v[2], r, 1e-4);
    EXPECT_NEAR(v[3], a0, 1e-4);
    EXPECT_NEAR(v[4], a1, 1e-4);
    EXPECT_EQ(C_mgqry_getshob(&a), 1);
  }
  // The points of a line's two ends.
  std::vector<std::pair<double, double>> ends(const ElementPointer& l) {
    const auto v = reals(l, 5);
    const std::vector<double> rec(v.begin(), v.end());
    return {at(rec, v[3]), at(rec, v[4])};
  }
  // The line runs from `from` (its start) to `to` (its end): the ends are
  // compared in order, so a side turned round fails.
  void expect_side(const ElementPointer& l, std::pair<double, double> from, std::pair<double, double> to,
                   double tol) {
    const auto e = ends(l);
    SCOPED_TRACE(::testing::Message() << "side " << l.index);
    EXPECT_NEAR(e[0].first, from.first, tol);
    EXPECT_NEAR(e[0].second, from.second, tol);
    EXPECT_NEAR(e[1].first, to.first, tol);
    EXPECT_NEAR(e[1].second, to.second, tol);
  }
  std::vector<std::int32_t> words(const ElementPointer& e) {
    std::vector<std::int32_t> w(10);
    C_mgqry_retrve_l(&e, 10, 0, w.data());
    return w;
  }
  std::vector<ElementPointer> sides;
  ElementPointer across{};
};

// y = 0, y = 10 and x = 0: the circle at equal distance from the three
// oriented lines is centred (5, 5), radius 5 (determinant -2).
TEST_F(SlotCorner, ParallelLinesAndALineAcrossMakeTheRoundEnd) {
  struct Case {
    bool second_reversed;  // y = 10 stored from right to left
  };
  for (const Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.second_reversed);
    SetUp();
    const ElementPointer s1 = line(0, 0, 20, 0);
    const ElementPointer s2 = c.second_reversed ? line(20, 10, 0, 10) : line(0, 10, 20, 10);
    const ElementPointer x = line(0, -5, 0, 15);
    slot(s1, s2, x);
    const Outcome o = play({dlm::indicate(3, 5), dlm::end()});
    EXPECT_EQ(o.result, 3);
    EXPECT_EQ(o.event, 6);
    expect_arc(5, 5, 5, kPi / 2, 3 * kPi / 2);
    // Each side ends at its tangent point (5, y) and keeps its direction:
    // only the end it had at the line across moves.
    expect_side(s1, {5, 0}, {20, 0}, 1e-9);
    if (c.second_reversed)
      expect_side(s2, {20, 10}, {5, 10}, 1e-9);
    else
      expect_side(s2, {5, 10}, {20, 10}, 1e-9);
    EXPECT_FALSE(live(x)) << "the line across is erased when the corner is kept";
    EXPECT_TRUE(shown(o, 10));
    EXPECT_TRUE(shown(o, 5));
    EXPECT_TRUE(shown(o, 13));
    const auto radius = o.run.named("DLM_msg_pcmsgd");
    ASSERT_FALSE(radius.empty());
    EXPECT_NEAR(radius.front().reals.at(0), 5.0, 1e-9);
    EXPECT_EQ(qz::parts::hidden_data_removals().size(), 3u);
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(SlotCorner, TheSecondArcChoiceGivesTheOtherHalf) {
  slot(line(0, 0, 20, 0), line(0, 10, 20, 10), line(0, -5, 0, 15));
  const Outcome o = play({dlm::menu(2, 2), dlm::indicate(3, 5), dlm::end()});
  EXPECT_EQ(CNCOM.word(cn::kArcChoice1), 1);
  expect_arc(5, 5, 5, -kPi / 2, kPi / 2);
}

TEST_F(SlotCorner, TrimmingChoiceFourKeepsTheSidesAndTheLineAcross) {
  const ElementPointer s1 = line(0, 0, 20, 0), s2 = line(0, 10, 20, 10), x = line(0, -5, 0, 15);
  slot(s1, s2, x);
  const auto w1 = words(s1), w2 = words(s2);
  const Outcome o = play({dlm::menu(1, 4), dlm::indicate(3, 5), dlm::end()});
  EXPECT_EQ(CNCOM.word(cn::kTrimming), 4);
  expect_arc(5, 5, 5, kPi / 2, 3 * kPi / 2);
  EXPECT_EQ(words(s1), w1);
  EXPECT_EQ(words(s2), w2);
  EXPECT_TRUE(live(x));
  EXPECT_EQ(C_mgqry_getshob(&x), 1);
}

// Trimming choices 2 and 3 trim only the first or only the second side to
// its tangent point; the other side keeps its data words, and the line
// across still goes when the corner is kept.
TEST_F(SlotCorner, TrimmingChoicesTwoAndThreeTrimOneSide) {
  for (const int choice : {2, 3}) {
    SCOPED_TRACE(choice);
    SetUp();
    const ElementPointer s1 = line(0, 0, 20, 0), s2 = line(0, 10, 20, 10), x = line(0, -5, 0, 15);
    slot(s1, s2, x);
    const auto w1 = words(s1), w2 = words(s2);
    const Outcome o = play({dlm::menu(1, choice), dlm::indicate(3, 5), dlm::end()});
    EXPECT_EQ(o.result, 3);
    EXPECT_EQ(CNCOM.word(cn::kTrimming), choice);
    expect_arc(5, 5, 5, kPi / 2, 3 * kPi / 2);
    if (choice == 2) {
      expect_side(s1, {5, 0}, {20, 0}, 1e-9);
      EXPECT_EQ(words(s2), w2) << "the second side is not trimmed";
    } else {
      EXPECT_EQ(words(s1), w1) << "the first side is not trimmed";
      expect_side(s2, {5, 10}, {20, 10}, 1e-9);
    }
    EXPECT_FALSE(live(x)) << "the line across is erased when the corner is kept";
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(SlotCorner, ALineAcrossThatASetHoldsIsKept) {
  const ElementPointer x = line(0, -5, 0, 15);
  build->set(3012, 0, {x});
  slot(line(0, 0, 20, 0), line(0, 10, 20, 10), x);
  const Outcome o = play({dlm::indicate(3, 5), dlm::end()});
  EXPECT_TRUE(shown(o, 11));
  EXPECT_TRUE(live(x));
  EXPECT_EQ(C_mgqry_getshob(&x), 1);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(SlotCorner, ConfirmUndoesAndTheNextPositionBuildsAgain) {
  const ElementPointer s1 = line(0, 0, 20, 0), s2 = line(0, 10, 20, 10), x = line(0, -5, 0, 15);
  slot(s1, s2, x);
  const auto w1 = words(s1), w2 = words(s2);
  {
    // A pick before any corner is ignored; confirm undoes; the end leaves.
    const Outcome o = play({dlm::pick(x, 0, 2), dlm::indicate(3, 5), dlm::confirm(), dlm::end()});
    EXPECT_EQ(o.result, 3);
    EXPECT_EQ(words(s1), w1) << "written back word for word";
    EXPECT_EQ(words(s2), w2);
    EXPECT_FALSE(live(slot_arc()));
    EXPECT_TRUE(live(x));
    EXPECT_EQ(C_mgqry_getshob(&x), 1) << "the line across is shown again";
    EXPECT_TRUE(shown(o, 29));
    EXPECT_EQ(CNCOM.word(cn::kSlotCorner), 1);
    EXPECT_MODEL_SOUND(model);
  }
  slot(s1, s2, x);
  const Outcome o = play({dlm::indicate(3, 5), dlm::confirm(), dlm::indicate(3, 5), dlm::key("1"), });
  EXPECT_EQ(o.result, 3);
  EXPECT_EQ(o.event, 3) << "the action after the corner is the command's";
  expect_arc(5, 5, 5, kPi / 2, 3 * kPi / 2);
  EXPECT_FALSE(live(x));
  EXPECT_EQ(CNCOM.word(cn::kSlotCorner), 0);
  int arcs = 0;
  for (int h = 1; h < MODEL.word(4); h += 12) {
    const ElementPointer e{model, h};
    if (live(e) && C_mgqry_getgt(&e) == 3) ++arcs;
  }
  EXPECT_EQ(arcs, 1) << "the undone arc is gone";
  EXPECT_MODEL_SOUND(model);
}

TEST_F(SlotCorner, AfterAnUndoAPickLeavesTheStep) {
  const ElementPointer s1 = line(0, 0, 20, 0), s2 = line(0, 10, 20, 10), x = line(0, -5, 0, 15);
  slot(s1, s2, x);
  const Outcome o = play({dlm::indicate(3, 5), dlm::confirm(), dlm::pick(x, 0, 2)});
  EXPECT_EQ(o.event, 1);
  EXPECT_EQ(o.result, 3);
  EXPECT_EQ(CNCOM.word(cn::kSlotCorner), 0);
  EXPECT_TRUE(live(x));
}

TEST_F(SlotCorner, APointBetweenTheSides) {
  // The sides y = 0 and y = 10 run along x from their first x to their
  // second: a side keeps its direction, so its end at the slot's round end
  // (the tangent point, at the arc centre's x) takes the place of the end
  // it had on that side, and the other end stays.
  struct Case {
    double px, py, rx, ry;   // the point and the indicated position
    bool second_reversed;
    double cx, cy;           // the arc's centre (radius 5)
    double s1_from, s1_to;   // x of the first side's start and end afterwards
    double s2_from, s2_to;   // x of the second side's start and end afterwards
  };
  const Case cases[] = {
      // The round end at x = 15: the sides are kept from x = 0 to 10.
      {15, 5, 12, 5, false, 10, 5, 0, 10, 0, 10},
      {15, 5, 12, 5, true, 10, 5, 0, 10, 10, 0},
      // On a side, in both storage directions of the other side: the round
      // end at x = 10, the sides kept from x = 15 to 20.
      {15, 0, 12, 5, false, 15, 5, 15, 20, 15, 20},
      {15, 0, 12, 5, true, 15, 5, 15, 20, 20, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.px << "," << c.py << (c.second_reversed ? " reversed" : ""));
    SetUp();
    const ElementPointer s1 = line(0, 0, 20, 0);
    const ElementPointer s2 = c.second_reversed ? line(20, 10, 0, 10) : line(0, 10, 20, 10);
    const ElementPointer p = build->point(c.px, c.py);
    slot(s1, s2, p);
    const Outcome o = play({dlm::indicate(c.rx, c.ry), dlm::end()});
    ASSERT_EQ(o.result, 3);
    const ElementPointer a = slot_arc();
    ASSERT_TRUE(live(a));
    const auto v = reals(a, 5);
    EXPECT_NEAR(v[0], c.cx, 1e-6);
    EXPECT_NEAR(v[1], c.cy, 1e-6);
    EXPECT_NEAR(v[2], 5.0, 1e-6);
    EXPECT_NEAR(std::hypot(c.px - v[0], c.py - v[1]), 5.0, 1e-6) << "the arc passes through the point";
    expect_side(s1, {c.s1_from, 0}, {c.s1_to, 0}, 1e-6);
    expect_side(s2, {c.s2_from, 10}, {c.s2_to, 10}, 1e-6);
    EXPECT_TRUE(live(p)) << "a point stays";
    EXPECT_FALSE(shown(o, 11));
  }
}

// Sides y = -9e8 and y = 9e8 and a point on the x axis at px: the arcs
// through it tangent to both have radius 9e8 and their centres at px +- 9e8,
// the one nearer the position indicated beyond the point taken. From px =
// 5e7 that centre lies at 9.5e8, within the model's values (+-1e9), and the
// arc is made; from 2e8 it lies at 1.1e9, with the sides' new ends there,
// and there is no arc (message 19), the sides as they were.
TEST_F(SlotCorner, AnArcBeyondTheModelIsNoArc) {
  struct Case {
    double px;
    bool made;
  };
  for (const Case& c : {Case{5e7, true}, Case{2e8, false}}) {
    SCOPED_TRACE(c.px);
    SetUp();
    const ElementPointer s1 = line(0, -9e8, 20, -9e8), s2 = line(0, 9e8, 20, 9e8);
    const ElementPointer p = build->point(c.px, 0);
    slot(s1, s2, p);
    const auto w1 = words(s1), w2 = words(s2);
    // A slot corner with no arc ends the step at once.
    dlm::Script script = {dlm::indicate(c.px + 1e8, 0)};
    if (c.made) script.push_back(dlm::end());
    const Outcome o = play(script);
    if (c.made) {
      const ElementPointer a = slot_arc();
      ASSERT_TRUE(live(a));
      EXPECT_NEAR(real(a, 0), c.px + 9e8, 1.0);
      EXPECT_NEAR(real(a, 2), 9e8, 1.0);
    } else {
      EXPECT_FALSE(live(slot_arc()));
      EXPECT_TRUE(shown(o, 19));
      EXPECT_EQ(words(s1), w1);
      EXPECT_EQ(words(s2), w2);
    }
    EXPECT_MODEL_SOUND(model);
  }
}

// Directions (0.8, 0.6) and (-0.8, 0.6) through the origin and the point
// (0, 5): the circles tangent to both through the point are centred
// (0, 25/9) and (0, 25).
TEST_F(SlotCorner, LinesThatMeetSymmetricallyAndAPoint) {
  struct Case {
    double ry;
    double cy, r;
  };
  const Case cases[] = {{3, 25.0 / 9.0, 20.0 / 9.0}, {20, 25, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ry);
    SetUp();
    const ElementPointer s1 = line(0, 0, 8, 6), s2 = line(0, 0, -8, 6);
    slot(s1, s2, build->point(0, 5));
    const Outcome o = play({dlm::indicate(0, c.ry), dlm::end()});
    ASSERT_EQ(o.result, 3);
    EXPECT_FALSE(shown(o, 19));
    const auto v = reals(slot_arc(), 5);
    EXPECT_NEAR(v[0], 0.0, 1e-6);
    EXPECT_NEAR(v[1], c.cy, 1e-6);
    EXPECT_NEAR(v[2], c.r, 1e-6);
    // Tangent to both sides: the centre lies r from each line.
    for (const ElementPointer& s : {s1, s2}) {
      const auto l = reals(s, 3);
      EXPECT_NEAR(std::fabs(l[0] * v[0] + l[1] * v[1] - l[2]), c.r, 1e-6);
    }
  }
}

TEST_F(SlotCorner, ThreeLinesThatMeetAtAnAngle) {
  // The slot sides y = 0 and y = x (from the origin) and a line across at
  // x = 10: the circle inside the triangle touches all three.
  const ElementPointer s1 = line(0, 0, 20, 0), s2 = line(0, 0, 20, 20), x = line(10, -5, 10, 15);
  slot(s1, s2, x);
  const Outcome o = play({dlm::indicate(7, 3), dlm::end()});
  ASSERT_EQ(o.result, 3);
  const auto v = reals(slot_arc(), 5);
  for (const ElementPointer& l : {s1, s2}) {
    const auto r = reals(l, 3);
    EXPECT_NEAR(std::fabs(r[0] * v[0] + r[1] * v[1] - r[2]), v[2], 1e-6);
  }
  EXPECT_NEAR(10.0 - v[0], v[2], 1e-6);
  EXPECT_LT(v[1], v[0]) << "inside the triangle";
}

TEST_F(SlotCorner, ConcentricArcsAndAPoint) {
  const ElementPointer a20 = arc(0, 0, 20, 0, kPi / 2), a30 = arc(0, 0, 30, 0, kPi / 2);
  const ElementPointer p = build->point(25, 0);
  slot(a20, a30, p);
  const Outcome o = play({dlm::indicate(24, 3), dlm::end()});
  ASSERT_EQ(o.result, 3);
  const auto v = reals(slot_arc(), 5);
  EXPECT_NEAR(v[2], 5.0, 1e-9);
  EXPECT_NEAR(std::hypot(v[0], v[1]), 25.0, 1e-6) << "the centre lies on the middle circle";
  EXPECT_NEAR(v[0], 24.5, 1e-6);
  EXPECT_GT(v[1], 0.0) << "the crossing nearer the indicated position";
  const double beta = std::atan2(v[1], v[0]);
  for (const ElementPointer& s : {a20, a30}) {
    const auto r = reals(s, 5);
    EXPECT_NEAR(r[3], beta, 1e-9) << "the side starts at the tangent point";
    EXPECT_NEAR(r[4], kPi / 2, 1e-9);
  }
  // The arc runs through the point.
  double angle = std::atan2(0 - v[1], 25 - v[0]);
  while (angle < v[3]) angle += 2 * kPi;
  EXPECT_LE(angle, v[4]);
  EXPECT_TRUE(live(p));
}

TEST_F(SlotCorner, ConcentricArcsAndALineAcross) {
  const ElementPointer a20 = arc(0, 0, 20, 0, kPi / 2), a30 = arc(0, 0, 30, 0, kPi / 2);
  const ElementPointer x = line(15, 0, 35, 0);
  slot(a20, a30, x);
  const Outcome o = play({dlm::indicate(25, 3), dlm::end()});
  ASSERT_EQ(o.result, 3);
  const auto v = reals(slot_arc(), 5);
  EXPECT_NEAR(v[2], 5.0, 1e-9);
  EXPECT_NEAR(v[1], 5.0, 1e-9) << "tangent to the line across";
  EXPECT_NEAR(std::hypot(v[0], v[1]), 25.0, 1e-9);
  EXPECT_FALSE(live(x));
}

TEST_F(SlotCorner, APointOutsideTheRingIsRefusedBeforeAnyWait) {
  for (const double d : {20.0, 30.0, 35.0, 10.0}) {
    SCOPED_TRACE(d);
    SetUp();
    const ElementPointer a20 = arc(0, 0, 20, 0, kPi / 2), a30 = arc(0, 0, 30, 0, kPi / 2);
    slot(a20, a30, build->point(d, 0));
    const auto w = words(a20);
    const Outcome o = play({});
    EXPECT_EQ(o.result, 1);
    EXPECT_TRUE(shown(o, 8));
    EXPECT_TRUE(o.run.waits.empty());
    EXPECT_EQ(words(a20), w);
    EXPECT_EQ(qz::vmi1::selection().classes[0], 0) << "the traversal list is given back";
  }
}

TEST_F(SlotCorner, NoSlotArcChangesNothing) {
  struct Case {
    const char* what;
    int message;  // 0: none
  };
  // Each row builds the two sides and the third element.
  struct Row {
    Case c;
    std::function<std::vector<ElementPointer>()> make;
    bool full = false;
  };
  auto slot_of_lines = [&] {
    return std::vector<ElementPointer>{line(0, 0, 20, 0), line(0, 10, 20, 10), line(5, 0, 5, 10)};
  };
  const std::vector<Row> rows = {
      {{"a line and an arc", 19}, [&] { return std::vector<ElementPointer>{line(0, 0, 20, 0), arc(0, 20, 10, 0, 1), line(0, -5, 0, 15)}; }},
      {{"an arc and a line", 19}, [&] { return std::vector<ElementPointer>{arc(0, 20, 10, 0, 1), line(0, 0, 20, 0), build->point(0, 15)}; }},
      {{"a curve side", 19}, [&] { return std::vector<ElementPointer>{curve(straight_cubic_reals({{0, 0}, {20, 0}})), line(0, 10, 20, 10), line(0, -5, 0, 15)}; }},
      {{"a multi-line side", 19}, [&] { return std::vector<ElementPointer>{multi_line({{0, 0}, {20, 0}}), line(0, 10, 20, 10), line(0, -5, 0, 15)}; }},
      {{"arcs not concentric", 22}, [&] { return std::vector<ElementPointer>{arc(0, 0, 20, 0, 1.5), arc(0.5, 0, 30, 0, 1.5), build->point(25, 0)}; }},
      {{"three lines without a common circle", 19}, [&] { return std::vector<ElementPointer>{line(0, 0, 20, 0), line(0, 10, 20, 10), line(0, 5, 20, 5)}; }},
      {{"the model is full", 0}, slot_of_lines, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.c.what);
    SetUp();
    const auto e = row.make();
    slot(e[0], e[1], e[2]);
    const auto w1 = words(e[0]), w2 = words(e[1]);
    const int before = live_count();
    if (row.full) qz::vmi1::fail_store(1);
    const Outcome o = play({dlm::indicate(3, 3)});
    EXPECT_EQ(o.result, 7);
    EXPECT_EQ(words(e[0]), w1);
    EXPECT_EQ(words(e[1]), w2);
    EXPECT_EQ(live_count(), before);
    EXPECT_EQ(C_mgqry_getshob(&e[2]), 1);
    const auto s = o.run.shown();
    EXPECT_EQ(std::count(s.begin(), s.end(), 19), row.c.message == 19 ? 1 : 0);
    EXPECT_EQ(std::count(s.begin(), s.end(), 22), row.c.message == 22 ? 1 : 0);
    qz::vmi1::fail_store(0);
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(SlotCorner, LeavingBeforeAPositionChangesNothing) {
  struct Case {
    const char* what;
    dlm::Step step;
    int event;
  };
  const Case cases[] = {
      {"the end", dlm::end(), 6},
      {"a menu outside the function", dlm::menu(-1, 4), 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const ElementPointer s1 = line(0, 0, 20, 0), s2 = line(0, 10, 20, 10), x = line(0, -5, 0, 15);
    slot(s1, s2, x);
    const auto w1 = words(s1);
    const int before = live_count();
    const Outcome o = play({c.step});
    EXPECT_EQ(o.result, 3);
    EXPECT_EQ(o.event, c.event);
    EXPECT_EQ(words(s1), w1);
    EXPECT_EQ(live_count(), before);
    EXPECT_EQ(C_mgqry_getshob(&x), 1);
    EXPECT_EQ(qz::vmi1::selection().classes[0], 0) << "the traversal list is given back";
  }
}

TEST_F(SlotCorner, TheThirdArcChoiceDoesNotApplyToASlot) {
  slot(line(0, 0, 20, 0), line(0, 10, 20, 10), line(0, -5, 0, 15));
  // Left by the corner command for item 3 of column 2.
  CNCOM.word(cn::kArcChoice1) = 1;
  CNCOM.word(cn::kArcChoice2) = 1;
  DLM_menu_change(2, 2, 3);
  const Outcome o = play({dlm::menu(2, 3), dlm::indicate(3, 5), dlm::end()});
  EXPECT_EQ(CNCOM.word(cn::kArcChoice1), 0);
  EXPECT_EQ(CNCOM.word(cn::kArcChoice2), 0);
  EXPECT_EQ(dlm::selected_item(2, 2), 1) << "column 2 goes back to the arc round the slot end";
  expect_arc(5, 5, 5, kPi / 2, 3 * kPi / 2);
}

}  // namespace
}  // namespace qz::test
