// End-to-end tests of the normal dimension command through the scripted
// dialogue with the dimension previews removed: parallel and crossing
// lines, concentric arcs, a line through an arc's centre, the switch of the
// two forms and the failed geometric step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "QZDM/creation_fixture.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qz_tolerance.h"
#include "qzincl_dim.h"
#include "qzvmi1.h"
#include "qzvmi2.h"
#include "support/geom_fixture.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

class Normal : public DimCreate {
 protected:
  // Runs the command (as item 4 of the menu) with the script and an end.
  DialogueRun norm(dlm::Script script) {
    script.push_back(dlm::end());
    last_event = -1;
    DMDTA.word(qz::dm::dta::kMenuItem) = 4;
    return run_dialogue([&] {
      C_fkdm1_dmnorm(&last_event);
      return 1;
    }, std::move(script), DimPreviews::options());
  }
  // The defining data of the loaded dimension.
  static std::vector<double> definition(const ElementPointer& set) {
    C_fkdm2_dmprim(&set);
    int type = 0, subtype = 0;
    std::vector<double> d(11, 0.0);
    C_fkdm1_brkdim(&set, &type, &subtype, d.data());
    return d;
  }
  struct Expect {
    int subtype;
    double value, p1x, p1y, p2x, p2y;
  };
  void check(const Expect& e) {
    const ElementPointer d = the_dimension();
    EXPECT_EQ(C_mgqry_getsgt(&d), e.subtype);
    EXPECT_NEAR(std::fabs(special(d, 0)), e.value, 1e-9);
    const auto def = definition(d);
    // The defining points may come in either order.
    const bool same = std::hypot(def[3] - e.p1x, def[4] - e.p1y) < 1e-9;
    const double* a = &def[same ? 3 : 5];
    const double* b = &def[same ? 5 : 3];
    EXPECT_NEAR(a[0], e.p1x, 1e-9);
    EXPECT_NEAR(a[1], e.p1y, 1e-9);
    EXPECT_NEAR(b[0], e.p2x, 1e-9);
    EXPECT_NEAR(b[1], e.p2y, 1e-9);
  }
};

TEST_F(Normal, ParallelLinesMeasureAtThePosition) {
  const ElementPointer a = ptlpt_line(0, 0, 10, 0), b = ptlpt_line(0, 10, 10, 10);
  const DialogueRun r = norm({pick_on(a, 5, 0), pick_on(b, 7, 10), dlm::indicate(20, 5)});
  EXPECT_EQ(last_event, 6);
  check({4, 10.0, 20.0, 0.0, 20.0, 10.0});
  EXPECT_EQ(r.shown().front(), 34);
}

TEST_F(Normal, CrossingLinesRunFromTheFootOnTheFirstLine) {
  struct Case {
    bool confirm;
    Expect e;
  };
  for (const Case& c : {Case{false, {4, 5.0, 5.0, 0.0, 5.0, 5.0}}, Case{true, {4, 10.0, 10.0, 0.0, 10.0, 10.0}}}) {
    SCOPED_TRACE(c.confirm);
    const ElementPointer a = ptlpt_line(0, 0, 20, 0), b = ptlpt_line(0, 0, 10, 10);
    const ElementPointer pt = build->point(5, 3);
    norm({pick_on(a, 15, 0), pick_on(b, 8, 8), c.confirm ? dlm::confirm() : pick_on(pt, 5, 3)});
    check(c.e);
    const ElementPointer d = the_dimension();
    qz::vmi1::take_out(d);
    for (const ElementPointer& m : members(d)) qz::vmi1::take_out(m);
  }
}

TEST_F(Normal, ConcentricArcsMeasureAtThePosition) {
  const ElementPointer a = build->arc(0, 0, 5, 0.0, 3.0), b = build->arc(0, 0, 8, 0.0, 3.0);
  norm({pick_on(a, 5, 0), pick_on(b, 0, 8), dlm::indicate(0, 10)});
  check({4, 3.0, 0.0, 5.0, 0.0, 8.0});
}

TEST_F(Normal, ALineThroughAnArcsCentreGivesTheRadiusAtRightAnglesOnThePositionsSide) {
  struct Case {
    double py;
    Expect e;
  };
  for (const Case& c : {Case{10.0, {4, 5.0, 0.0, 0.0, 0.0, 5.0}}, Case{-10.0, {4, 5.0, 0.0, 0.0, 0.0, -5.0}}}) {
    SCOPED_TRACE(c.py);
    const ElementPointer l = ptlpt_line(-10, 0, 10, 0), arc = build->circle(0, 0, 5);
    norm({pick_on(l, 8, 0), pick_on(arc, 5, 0), dlm::indicate(1, c.py)});
    check(c.e);
    const ElementPointer d = the_dimension();
    qz::vmi1::take_out(d);
    for (const ElementPointer& m : members(d)) qz::vmi1::take_out(m);
  }
}

TEST_F(Normal, ConfirmAtTheFirstPromptSwitchesTheForm) {
  const ElementPointer a = ptlpt_line(0, 0, 10, 0), b = ptlpt_line(0, 10, 10, 10);
  const DialogueRun r =
      norm({dlm::confirm(), dlm::confirm(), dlm::confirm(), pick_on(a, 5, 0), pick_on(b, 7, 10), dlm::indicate(20, 5)});
  const std::vector<int> shown = r.shown();
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ((std::vector<int>{shown[0], shown[1], shown[2], shown[3]}), (std::vector<int>{34, 90, 34, 90}));
  const ElementPointer d = the_dimension();
  EXPECT_EQ(C_mgqry_getsgt(&d), 3);
  EXPECT_NEAR(std::fabs(special(d, 0)), 10.0, 1e-9);
}

TEST_F(Normal, AFailedShortestDistanceShowsMessage99AndTheFirstPrompt) {
  // Concentric arcs with the position at their centre: no direction.
  const ElementPointer a = build->arc(0, 0, 5, 0.0, 3.0), b = build->arc(0, 0, 8, 0.0, 3.0);
  const DialogueRun r = norm({pick_on(a, 5, 0), pick_on(b, 0, 8), dlm::indicate(0, 0)});
  EXPECT_TRUE(dimensions().empty());
  const std::vector<int> shown = r.shown();
  const auto at = std::find(shown.begin(), shown.end(), 99);
  ASSERT_NE(at, shown.end());
  ASSERT_NE(at + 1, shown.end());
  EXPECT_EQ(*(at + 1), 34);
}

TEST_F(Normal, AnUnusablePickRepeatsThePrompt) {
  const ElementPointer a = ptlpt_line(0, 0, 10, 0);
  const ElementPointer d = dimension(4.0);
  const DialogueRun r = norm({dlm::pick(d, 1, 1, d), pick_on(a, 5, 0)});
  const std::vector<int> shown = r.shown();
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown[0], 34);
  EXPECT_EQ(shown[1], 34);
  EXPECT_EQ(shown[2], 35);
}

TEST_F(Normal, ACurveMeasuresToTheNearestPlaceNearThePicks) {
  // x = 10t, y = 10t - 10t^2: its top (5, 2.5) faces the line y = 5 and
  // the point (5, 10).
  const ElementPointer line = ptlpt_line(-10, 5, 20, 5);
  const ElementPointer pt = build->point(5, 10);
  struct Case {
    const char* name;
    ElementPointer other;
    double x, y;
    double value, ox, oy;
  };
  for (const Case& c : {Case{"line", line, 0, 5, 2.5, 5, 5}, Case{"point", pt, 5, 10, 7.5, 5, 10}}) {
    SCOPED_TRACE(c.name);
    const ElementPointer hump = build->curve(0, hump_reals());
    norm({pick_on(hump, 2, 1.6), pick_on(c.other, c.x, c.y), dlm::indicate(6, 4)});
    const ElementPointer d = the_dimension();
    const double tol = 20 * 1e-3 * qz::geom::resolution();
    EXPECT_EQ(C_mgqry_getsgt(&d), 4);
    EXPECT_NEAR(std::fabs(special(d, 0)), c.value, tol);
    const auto def = definition(d);
    EXPECT_NEAR(def[3], 5.0, tol);
    EXPECT_NEAR(def[4], 2.5, tol);
    EXPECT_NEAR(def[5], c.ox, tol);
    EXPECT_NEAR(def[6], c.oy, tol);
    qz::vmi1::take_out(d);
    for (const ElementPointer& m : members(d)) qz::vmi1::take_out(m);
  }
}

}  // namespace
}  // namespace qz::test
