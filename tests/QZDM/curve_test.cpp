// End-to-end tests of the curve dimension command through the scripted
// dialogue: arc lengths of circles and arcs (whole, or between limit points
// in their pick order), ellipses and splines by dimension type, a closed
// spline's chord at the position, a point curve, menu 35 and its greyed
// items, the confirm at the limit prompt, the rebuild with a picked
// dimension's radius and the preview.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "QZDM/creation_fixture.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzvmi1.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

class CurveCommand : public DimCreate {
 protected:
  void TearDown() override {
    C_utdim_stdimtyp(2);
    DimCreate::TearDown();
  }
  // Runs the command on `curve` with an indicated position, ending at the
  // edit prompt (or wherever the script's end lands).
  DialogueRun measure(const ElementPointer& curve, double x, double y, dlm::Script limits = {}) {
    dlm::Script s{pick_on(curve, x, y)};
    s.insert(s.end(), limits.begin(), limits.end());
    s.push_back(dlm::indicate(x, y));
    s.push_back(dlm::end());
    return run(&C_fkdm1_dmcurv, std::move(s));
  }
  void drop(const ElementPointer& d) {
    for (const ElementPointer& m : members(d)) qz::vmi1::take_out(m);
    qz::vmi1::take_out(d);
  }
};

TEST_F(CurveCommand, FullCircleWithoutLimitPointsIsItsCircumference) {
  for (const int type : {1, 2}) {
    SCOPED_TRACE(type);
    C_utdim_stdimtyp(type);
    const ElementPointer c = build->circle(0, 0, 10);
    const DialogueRun r = measure(c, 15, 0);
    const ElementPointer d = the_dimension();
    EXPECT_EQ(C_mgqry_getsgt(&d), 8);
    EXPECT_DOUBLE_EQ(special(d, 0), 62.83185307179586);
    EXPECT_EQ(r.shown(), (std::vector<int>{type == 2 ? 93 : 92, 18, 59, 21, 60, 60}));
    drop(d);
  }
}

TEST_F(CurveCommand, LimitPointsMeasureCounterClockwiseInPickOrder) {
  // An arc of radius 10 from 0 to π; A at 30 degrees, B at 120.
  const ElementPointer arc = build->arc(0, 0, 10, 0, kPi);
  const ElementPointer a = build->point(10 * std::cos(kPi / 6), 10 * std::sin(kPi / 6));
  const ElementPointer b = build->point(10 * std::cos(2 * kPi / 3), 10 * std::sin(2 * kPi / 3));
  struct Case {
    ElementPointer first, second;
    double sweep;
  };
  for (const Case& c : {Case{b, a, 1.5 * kPi}, Case{a, b, 0.5 * kPi}}) {
    SCOPED_TRACE(c.sweep);
    measure(arc, 0, 15, {dlm::pick(c.first, 0, 0, c.first), dlm::pick(c.second, 0, 0, c.second)});
    const ElementPointer d = the_dimension();
    EXPECT_NEAR(special(d, 0), 10 * c.sweep, 1e-9);
    drop(d);
  }
}

TEST_F(CurveCommand, ValueIsDividedByTheAxisScale) {
  qz::vmi1::view_state().scale = 2.0;
  const ElementPointer c = build->circle(0, 0, 10);
  measure(c, 15, 0);
  qz::vmi1::view_state().scale = 1.0;
  EXPECT_NEAR(special(the_dimension(), 0), 10 * kPi, 1e-9);
}

TEST_F(CurveCommand, EllipseByDimensionType) {
  for (int type = 1; type <= 6; ++type) {
    SCOPED_TRACE(type);
    C_utdim_stdimtyp(type);
    const ElementPointer e = build->ellipse(0, 0, 20, 10);
    const bool chord = type == 2 || type == 3;
    if (!chord) {
      const DialogueRun r = run(&C_fkdm1_dmcurv, {pick_on(e, 20, 0), dlm::end()});
      EXPECT_EQ(r.shown(), (std::vector<int>{92, 99, 92})) << "refused";
      EXPECT_TRUE(dimensions().empty());
      continue;
    }
    const ElementPointer p1 = build->point(20, 0), p2 = build->point(0, 10);
    measure(e, 0, -15, {pick_on(p1, 20, 0), pick_on(p2, 0, 10)});
    const ElementPointer d = the_dimension();
    EXPECT_EQ(C_mgqry_getsgt(&d), 3) << "parallel to the chord";
    C_fkdm2_dmprim(&d);
    const auto line = slot_reals(0, 2);
    EXPECT_NEAR(std::fabs(line[0] * 20 + line[1] * -10) / std::hypot(20, 10), 0.0, 1e-9)
        << "the dimension line runs along the chord from (20, 0) to (0, 10)";
    drop(d);
  }
}

TEST_F(CurveCommand, ClosedSplineInTypeTwoTakesTheChordAtThePosition) {
  C_utdim_stdimtyp(2);
  // A square outline of side 10 as a closed spline: 40 long.
  const ElementPointer sq = build->spline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  struct Case {
    double x, y;
    double nx, ny;  // the chord's normal, up to its sign
  };
  // Below the bottom side: the foot (5, 0), direction along x; beside the
  // right side: the foot (10, 5), direction along y.
  for (const Case& c : {Case{5, -3, 0, 1}, Case{13, 5, 1, 0}}) {
    SCOPED_TRACE(c.x);
    measure(sq, c.x, c.y);
    const ElementPointer d = the_dimension();
    EXPECT_EQ(C_mgqry_getsgt(&d), 3);
    EXPECT_NEAR(special(d, 0), 40.0, 1e-9) << "the whole curve";
    C_fkdm2_dmprim(&d);
    const auto line = slot_reals(0, 2);
    EXPECT_NEAR(std::fabs(line[0]), c.nx, 1e-9);
    EXPECT_NEAR(std::fabs(line[1]), c.ny, 1e-9);
    drop(d);
  }
}

TEST_F(CurveCommand, AlongTheCurveForTheOtherTypes) {
  const ElementPointer sp = build->spline({{0, 0}, {10, 0}, {10, 10}});
  for (const int type : {1, 4, 5, 6}) {
    SCOPED_TRACE(type);
    C_utdim_stdimtyp(type);
    measure(sp, 14, -4);
    const ElementPointer d = the_dimension();
    EXPECT_EQ(C_mgqry_getsgt(&d), 12) << "built along the curve";
    EXPECT_EQ(C_mgqry_getgt(&d), type == 1 || type == 6 ? 3016 : 3015);
    EXPECT_NEAR(special(d, 0), 20.0, 1e-9);
    drop(d);
  }
}

TEST_F(CurveCommand, PointCurveIsMeasuredAlongItsPoints) {
  C_utdim_stdimtyp(2);
  const ElementPointer pc = build->point_curve({{0, 0}, {3, 0}, {3, 4}});
  measure(pc, 6, -2);
  const ElementPointer d = the_dimension();
  EXPECT_EQ(C_mgqry_getsgt(&d), 3);
  EXPECT_NEAR(special(d, 0), 7.0, 1e-9);
}

TEST_F(CurveCommand, OwnMenuSetsTheWitnessLineFormByType) {
  struct Case {
    int type;
    dlm::Step choice;
    int word_after;
    bool refused;
  };
  const Case cases[] = {
      {1, dlm::menu_greyed(1, 1), 1, true},   // greyed for type 1, chosen on purpose
      {1, dlm::menu(1, 2), 1, false},
      {5, dlm::menu_greyed(1, 2), 0, true},   // greyed for types 4 to 6
      {2, dlm::menu(1, 1), 0, false},
      {3, dlm::menu(1, 2), 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    C_utdim_stdimtyp(c.type);
    DMDTA.word(qz::dm::dta::kAngleCurveSwitch) = c.word_after == 0 ? 1 : 0;
    const DialogueRun r = run(&C_fkdm1_dmcurv, {c.choice, dlm::end()});
    EXPECT_EQ(last_event, 6) << "a choice of menu 35 does not end the command";
    EXPECT_EQ(DMDTA.word(qz::dm::dta::kAngleCurveSwitch), c.word_after);
    const int first = c.type == 2 || c.type == 3 ? 93 : 92;
    const std::vector<int> expect = c.refused ? std::vector<int>{first, 238, first} : std::vector<int>{first, first};
    EXPECT_EQ(r.shown(), expect);
  }
  // The greyed item chosen without saying so is the stand-in's fault.
  C_utdim_stdimtyp(1);
  EXPECT_NONFATAL_FAILURE(run(&C_fkdm1_dmcurv, {dlm::menu(1, 1), dlm::end()}), "greyed");
}

TEST_F(CurveCommand, ConfirmAtTheLimitPromptTakesTheWholeElement) {
  const ElementPointer arc = build->arc(0, 0, 10, 0, kPi / 2);
  const DialogueRun r = run(&C_fkdm1_dmcurv, {pick_on(arc, 7, 7), dlm::confirm(), dlm::indicate(0, 15), dlm::end()});
  EXPECT_EQ(r.shown(), (std::vector<int>{93, 18, 59, 9, 3, 21, 60, 60}));
  EXPECT_NEAR(special(the_dimension(), 0), 5 * kPi, 1e-9);
}

TEST_F(CurveCommand, PickedArcDimensionAtEditRebuildsWithItsRadius) {
  const ElementPointer c1 = build->circle(0, 0, 10);
  measure(c1, 15, 0);
  const ElementPointer first = the_dimension();
  const ElementPointer c2 = build->circle(50, 0, 5);
  run(&C_fkdm1_dmcurv, {pick_on(c2, 50, 5), dlm::indicate(70, 0), dlm::pick(first, 15, 0), dlm::end()});
  const auto all = dimensions();
  ASSERT_EQ(all.size(), 2u) << "the last one made again, not a third";
  const ElementPointer again = all[0].index == first.index ? all[1] : all[0];
  C_fkdm2_dmprim(&again);
  const auto arc = slot_reals(0, 3);
  EXPECT_NEAR(arc[0], 50.0, 1e-9);
  EXPECT_NEAR(arc[1], 0.0, 1e-9);
  EXPECT_NEAR(arc[2], 15.0, 1e-9) << "the picked dimension's radius";
  EXPECT_NEAR(special(again, 0), 10 * kPi, 1e-9);
}

TEST_F(CurveCommand, RefusedOrFailedFootReturnsToTheFirstPrompt) {
  // A limit point at the centre of the circle has no foot on it.
  const ElementPointer c = build->circle(0, 0, 10);
  const ElementPointer centre = build->point(0, 0);
  const ElementPointer on = build->point(10, 0);
  const DialogueRun r = measure(c, 15, 0, {dlm::pick(centre, 0, 0, centre), dlm::pick(on, 0, 0, on)});
  EXPECT_EQ(r.shown(), (std::vector<int>{93, 18, 59, 20, 9, 3, 99, 93}));
  EXPECT_TRUE(dimensions().empty());
}

TEST_F(CurveCommand, PreviewCallback) {
  const ElementPointer c = build->circle(0, 0, 10);
  const DialogueRun r = run(&C_fkdm1_dmcurv, {pick_on(c, 10, 0), dlm::move(12, 0), dlm::end()});
  ASSERT_EQ(r.previews.size(), 1u);
  EXPECT_EQ(r.previews[0].result, 1);
  EXPECT_TRUE(dimensions().empty()) << "the preview set is gone";
  room_for_nine_elements();
  const DialogueRun full = run(&C_fkdm1_dmcurv, {pick_on(c, 10, 0), dlm::move(12, 0), dlm::end()});
  ASSERT_EQ(full.previews.size(), 1u);
  EXPECT_EQ(full.previews[0].result, 10000);
  qz::vmi1::set_limits(model, -1, -1);
}

}  // namespace
}  // namespace qz::test
