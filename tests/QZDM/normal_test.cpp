// End-to-end tests of the normal dimension command through the scripted
// dialogue with the dimension previews removed: parallel and crossing
// lines, concentric arcs, a line through an arc's centre, the switch of the
// two forms, the failed geometric step, and the command run as item 4 of
// the dimension menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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
  struct Expect {
    int subtype;
    double value, p1x, p1y, p2x, p2y;
  };
  void check(const Expect& e) {
    const ElementPointer d = the_dimension();
    EXPECT_EQ(C_mgqry_getsgt(&d), e.subtype);
    EXPECT_NEAR(special(d, 0), e.value, 1e-9);
    const auto def = definition(d);
    // P1 is the point on the first picked element, P2 the one on the second.
    EXPECT_NEAR(def[3], e.p1x, 1e-9) << "P1 x";
    EXPECT_NEAR(def[4], e.p1y, 1e-9) << "P1 y";
    EXPECT_NEAR(def[5], e.p2x, 1e-9) << "P2 x";
    EXPECT_NEAR(def[6], e.p2y, 1e-9) << "P2 y";
  }
};

TEST_F(Normal, ParallelLinesMeasureAtThePosition) {
  const ElementPointer a = ptlpt_line(0, 0, 10, 0), b = ptlpt_line(0, 10, 10, 10);
  const DialogueRun r = norm({pick_on(a, 5, 0), pick_on(b, 7, 10), dlm::indicate(20, 5)});
  EXPECT_EQ(last_event, 6);
  check({4, 10.0, 20.0, 0.0, 20.0, 10.0});
  EXPECT_EQ(r.shown().front(), 34);
}

TEST_F(Normal, ItemFourOfTheDimensionMenuRunsTheCommand) {
  // The dimension function with item 4 chosen in its menu: the command's
  // first prompt (34), and two parallel lines measured at the position.
  const ElementPointer a = ptlpt_line(0, 0, 10, 0), b = ptlpt_line(0, 10, 10, 10);
  dlm::reset();
  C_mgqry_update(1);  // the fixture's elements are kept
  const DialogueRun r = run_dialogue(C_fkdm2_maindm,
                                     {dlm::menu(1, 4), pick_on(a, 5, 0), pick_on(b, 7, 10), dlm::indicate(20, 5),
                                      dlm::end()},
                                     DimPreviews::options());
  EXPECT_TRUE(r.sound());
  const std::vector<int> shown = r.shown();
  EXPECT_NE(std::find(shown.begin(), shown.end(), 34), shown.end());
  check({4, 10.0, 20.0, 0.0, 20.0, 10.0});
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
  EXPECT_NEAR(special(d, 0), 10.0, 1e-9);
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
  // A multi-line lies in a class the first prompt offers, but is no
  // element this command measures.
  const std::array<std::array<double, 2>, 2> ends = {{{0, 0}, {20, 0}}};
  const ElementPointer m = build->multiline(ends);
  const DialogueRun r = norm({dlm::pick(m, 1, 1, m), pick_on(a, 5, 0)});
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
    EXPECT_NEAR(special(d, 0), c.value, tol);
    const auto def = definition(d);
    EXPECT_NEAR(def[3], 5.0, tol);
    EXPECT_NEAR(def[4], 2.5, tol);
    EXPECT_NEAR(def[5], c.ox, tol);
    EXPECT_NEAR(def[6], c.oy, tol);
    qz::vmi1::take_out(d);
    for (const ElementPointer& m : members(d)) qz::vmi1::take_out(m);
  }
}

TEST_F(Normal, ConcentricCentresApartByAnyAmountHandThePicksToTheSearch) {
  // Centres 1e-12 apart are not the same centre: the pick points stay, and
  // the search measures along the ray through the first of them.
  const ElementPointer a = build->arc(0, 0, 5, 0.0, 3.0), b = build->arc(1e-12, 0, 8, 0.0, 3.0);
  norm({pick_on(a, 5, 0), pick_on(b, 0, 8), dlm::indicate(0, 10)});
  check({4, 3.0, 5.0, 0.0, 8.0, 0.0});
}

TEST_F(Normal, TheParallelFormRunsItsWitnessLinesAlongThePickedLines) {
  // An oblique line with a parallel one, and with a point. The point's
  // witness line has no reference of its own: it runs through the point.
  // The first preview of the last case finds the model full; the reference
  // marker is cleared after it as after every build, so the next preview
  // and the build hand the point's line no stale reference (the earlier
  // case's second line, parallel to the first, would take its place).
  struct Case {
    const char* what;
    bool second_line;
    bool first_preview_full;
    double value;
  };
  for (const Case c : {Case{"two lines", true, false, 8.0}, Case{"a line and a point", false, false, 18.0},
                       Case{"a line and a point after a full preview", false, true, 18.0}}) {
    SCOPED_TRACE(c.what);
    const ElementPointer l1 = ptlpt_line(0, 0, 30, 40), l2 = ptlpt_line(10, 0, 40, 40);
    const ElementPointer pt = build->point(30, 10);
    dlm::Script s{dlm::confirm(), pick_on(l1, 15, 20)};
    s.push_back(c.second_line ? pick_on(l2, 25, 20) : pick_on(pt, 30, 10));
    s.push_back(dlm::move(45, 0));
    s.push_back(dlm::move(50, 5));
    s.push_back(dlm::indicate(50, 10));
    if (c.first_preview_full) qz::vmi1::fail_store(1);
    const DialogueRun r = norm(s);
    qz::vmi1::fail_store(0);
    ASSERT_EQ(r.previews.size(), 2u);
    EXPECT_EQ(r.previews[0].result, c.first_preview_full ? 10000 : 1);
    EXPECT_EQ(r.previews[1].result, 1);
    const ElementPointer d = the_dimension();
    EXPECT_EQ(C_mgqry_getsgt(&d), 3);
    EXPECT_NEAR(special(d, 0), c.value, 1e-9);
    double n1[3] = {}, w1[3] = {}, w2[3] = {};
    C_mgqry_retrve(&l1, 3, 0, n1);
    C_fkdm2_dmprim(&d);
    const ElementPointer wit1 = slot_of(2), wit2 = slot_of(3);
    C_mgqry_retrve(&wit1, 3, 0, w1);
    C_mgqry_retrve(&wit2, 3, 0, w2);
    EXPECT_NEAR(w1[0] * n1[1] - w1[1] * n1[0], 0.0, 1e-12) << "along the first line";
    EXPECT_NEAR(w2[0] * n1[1] - w2[1] * n1[0], 0.0, 1e-12) << "the second as well";
    if (c.second_line) {
      EXPECT_NEAR(w2[0] * 10 + w2[1] * 0 - w2[2], 0.0, 1e-9) << "through the second line's start (10, 0)";
    } else {
      EXPECT_NEAR(w2[0] * 30 + w2[1] * 10 - w2[2], 0.0, 1e-9) << "through the point";
    }
    qz::vmi1::take_out(d);
    for (const ElementPointer& m : members(d)) qz::vmi1::take_out(m);
  }
}

TEST_F(Normal, AFullModelAtTheBuildRestartsAtTheFirstPrompt) {
  const ElementPointer a = ptlpt_line(0, 0, 10, 0), b = ptlpt_line(0, 10, 10, 10);
  qz::vmi1::fail_store(1);
  const DialogueRun r = norm({pick_on(a, 5, 0), pick_on(b, 7, 10), dlm::indicate(20, 5)});
  qz::vmi1::fail_store(0);
  EXPECT_TRUE(r.sound());
  EXPECT_TRUE(dimensions().empty());
  const std::vector<int> shown = r.shown();
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown.back(), 34) << "the first prompt after the failed build";
  EXPECT_EQ(C_mgqry_getbrtb(&a), 0);
  EXPECT_EQ(C_mgqry_getbrtb(&b), 0);
}

}  // namespace
}  // namespace qz::test
