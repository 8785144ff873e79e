// The two-element fillet solver: crossing lines in each quadrant, the large
// arc, offsets away from the side point, the reversed construction of arcs
// that do not meet, the half circle, ellipse-type curves with their
// tangency check and search, multi-line segments and curves of another
// part solved on working elements; the caller's pointers come back and
// nothing of the solve outlives the take back.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "corner_fixture.h"
#include "qzparts2.h"
#include "qzvmi2.h"

namespace qz::test {
namespace {

using P2 = std::array<double, 2>;

struct FilletSolution {
  int status = -1;
  int no_meet = -1;
  double arc[5] = {};
  double corner[2] = {};
  double t1[2] = {};
  double t2[2] = {};
};

class CornerSolver : public CornerModel {
 protected:
  // Keeps what was built: the take back of a solve removes only its own
  // working elements.
  void built() {
    C_mgqry_update(1);
    live_before_ = live_count();
  }
  // Solves with UTLTY A = ref1 and B = ref2 unless picks are given.
  FilletSolution solve(const ElementPointer& a, const ElementPointer& b, double r, P2 ref1, P2 ref2, int choice1 = 0,
               int choice2 = 0, const P2* pick_a = nullptr, const P2* pick_b = nullptr) {
    const P2 pa = pick_a != nullptr ? *pick_a : ref1, pb = pick_b != nullptr ? *pick_b : ref2;
    references(pa[0], pa[1], pb[0], pb[1]);
    ElementPointer first = a, second = b;
    const double refs[4] = {ref1[0], ref1[1], ref2[0], ref2[1]};
    FilletSolution f;
    C_fkcn1_cornr2(&first, &second, choice1, choice2, &f.no_meet, r, refs, f.arc, f.corner, f.t1, f.t2,
                   &f.status);
    EXPECT_EQ(first.model, a.model);
    EXPECT_EQ(first.index, a.index) << "the caller's first pointer comes back";
    EXPECT_EQ(second.model, b.model);
    EXPECT_EQ(second.index, b.index) << "the caller's second pointer comes back";
    return f;
  }
  // The take back leaves the model as it was built.
  void taken_back() {
    C_mgqry_update(0);
    EXPECT_EQ(live_count(), live_before_) << "no working element of the solve is left";
    EXPECT_MODEL_SOUND(model);
  }
  // Live curves (type 15) of the model.
  int live_curves() {
    int n = 0;
    for (int h = 1; h < MODEL.word(4); h += 12) {
      const ElementPointer e{model, h};
      if (live(e) && C_mgqry_getgt(&e) == 15) ++n;
    }
    return n;
  }
  static void expect_point(const double* p, double x, double y, double tolerance = kNear) {
    EXPECT_NEAR(p[0], x, tolerance);
    EXPECT_NEAR(p[1], y, tolerance);
  }
  // The arc touches an element at t: t lies on the arc's circle.
  static void expect_on_arc(const FilletSolution& f, const double* t, double tolerance = 1e-6) {
    EXPECT_NEAR(std::hypot(t[0] - f.arc[0], t[1] - f.arc[1]), f.arc[2], tolerance);
  }

 private:
  int live_before_ = 0;
};

TEST_F(CornerSolver, CrossingLinesInEachQuadrant) {
  const struct {
    P2 ref2;
    int choice1;
    P2 centre, t1, t2;
    double start, end;
  } cases[] = {
      {{3, 3}, 0, {5, 5}, {5, 0}, {0, 5}, kPi, 1.5 * kPi},
      {{3, 3}, 1, {5, 5}, {5, 0}, {0, 5}, -kPi / 2, kPi},  // the large arc of the same circle
      {{-3, 3}, 0, {-5, 5}, {-5, 0}, {0, 5}, -kPi / 2, 0},
      {{-3, -3}, 0, {-5, -5}, {-5, 0}, {0, -5}, 0, kPi / 2},
      {{3, -3}, 0, {5, -5}, {5, 0}, {0, -5}, kPi / 2, kPi},
  };
  const ElementPointer x_axis = line(-10, 0, 10, 0), y_axis = line(0, -10, 0, 10);
  built();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "ref2 (" << c.ref2[0] << ", " << c.ref2[1] << ") choice " << c.choice1);
    const FilletSolution f = solve(x_axis, y_axis, 5.0, c.ref2, c.ref2, c.choice1);
    ASSERT_EQ(f.status, 0);
    EXPECT_EQ(f.no_meet, 0);
    expect_point(f.arc, c.centre[0], c.centre[1]);
    EXPECT_NEAR(f.arc[2], 5.0, kNear);
    EXPECT_NEAR(f.arc[3], c.start, kNear);
    EXPECT_NEAR(f.arc[4], c.end, kNear);
    expect_point(f.t1, c.t1[0], c.t1[1]);
    expect_point(f.t2, c.t2[0], c.t2[1]);
    expect_point(f.corner, 0, 0);
  }
  taken_back();
}

TEST_F(CornerSolver, ANegativeRadiusCountsAsItsSize) {
  const ElementPointer x_axis = line(-10, 0, 10, 0), y_axis = line(0, -10, 0, 10);
  built();
  const FilletSolution f = solve(x_axis, y_axis, -5.0, {3, 3}, {3, 3});
  ASSERT_EQ(f.status, 0);
  expect_point(f.arc, 5, 5);
  EXPECT_NEAR(f.arc[2], 5.0, kNear);
  taken_back();
}

TEST_F(CornerSolver, OffsetsAwayFromTheSidePointAndRefusesElementsThatDoNotMeet) {
  const ElementPointer x_axis = line(-10, 0, 10, 0), y_axis = line(0, -10, 0, 10);
  const ElementPointer parallel = line(-10, 10, 10, 10);
  built();
  const struct {
    int choice1;
    double start, end;
  } cases[] = {{0, 0, kPi / 2}, {1, kPi / 2, 2 * kPi}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "choice1 " << c.choice1);
    const FilletSolution f = solve(x_axis, y_axis, 5.0, {3, 3}, {3, 3}, c.choice1, 1);
    ASSERT_EQ(f.status, 0);
    expect_point(f.arc, -5, -5);
    expect_point(f.t1, -5, 0);
    expect_point(f.t2, 0, -5);
    EXPECT_NEAR(f.arc[3], c.start, kNear);
    EXPECT_NEAR(f.arc[4], c.end, kNear);
  }
  const FilletSolution refused = solve(x_axis, parallel, 5.0, {3, 5}, {3, 5}, 1, 1);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.no_meet, 1);
  taken_back();
}

TEST_F(CornerSolver, ArcsThatDoNotMeet) {
  const ElementPointer left = arc(0, 0, 2, 0, 2 * kPi), right = arc(10, 0, 2, 0, 2 * kPi);
  built();
  const double root11 = std::sqrt(11.0), root75 = std::sqrt(75.0);
  const struct {
    std::string what;
    int choice1;
    double r;
    P2 centre, t1, t2;
    bool starts_at_t1;
  } cases[] = {
      // Offsets of r and tangent points on the near sides.
      {"plain", 0, 8, {5, root75}, {1, root75 / 5}, {9, root75 / 5}, true},
      // Offsets of r - 2R; the references reflected through the centres
      // take the crossing below, and the tangent points reflected back
      // lie on the far sides: the arc wraps both circles from above.
      {"reversed", 1, 8, {5, -root11}, {-10.0 / 6, 2 * root11 / 6}, {10 + 10.0 / 6, 2 * root11 / 6}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const P2 a{2, 0}, b{8, 0};
    const FilletSolution f = solve(left, right, c.r, {5, 5}, {5, 5}, c.choice1, 0, &a, &b);
    ASSERT_EQ(f.status, 0);
    EXPECT_EQ(f.no_meet, 1);
    expect_point(f.arc, c.centre[0], c.centre[1], 1e-9);
    expect_point(f.t1, c.t1[0], c.t1[1], 1e-9);
    expect_point(f.t2, c.t2[0], c.t2[1], 1e-9);
    expect_on_arc(f, f.t1);
    expect_on_arc(f, f.t2);
    // At most a half turn, counter-clockwise between the tangent points.
    EXPECT_LE(f.arc[4] - f.arc[3], kPi);
    const double* from = c.starts_at_t1 ? f.t1 : f.t2;
    const double* to = c.starts_at_t1 ? f.t2 : f.t1;
    EXPECT_NEAR(f.arc[3], std::atan2(from[1] - f.arc[1], from[0] - f.arc[0]), 1e-9);
    EXPECT_NEAR(std::remainder(f.arc[4] - std::atan2(to[1] - f.arc[1], to[0] - f.arc[0]), 2 * kPi), 0.0, 1e-9);
    expect_point(f.corner, 5, 0);  // the midpoint of the two centres
  }
  taken_back();
}

TEST_F(CornerSolver, AHalfCircleIsOrderedByTheSideOfRef1) {
  // The line y = 0 and the circle of radius 5 round (0, 10): a fillet of
  // radius 2.5 touches both at opposite points (0, 0) and (0, 5).
  const ElementPointer ground = line(-10, 0, 10, 0), ball = arc(0, 10, 5, 0, 2 * kPi);
  built();
  const struct {
    P2 ref1;
    double start, end;
  } cases[] = {{{3, 2.5}, kPi / 2, 1.5 * kPi}, {{-3, 2.5}, -kPi / 2, kPi / 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "ref1 x " << c.ref1[0]);
    const P2 a{1, 0}, b{1, 6};
    const FilletSolution f = solve(ground, ball, 2.5, c.ref1, {0.5, 2}, 0, 0, &a, &b);
    ASSERT_EQ(f.status, 0);
    expect_point(f.arc, 0, 2.5);
    expect_point(f.t1, 0, 0);
    expect_point(f.t2, 0, 5);
    EXPECT_NEAR(f.arc[3], c.start, kNear);
    EXPECT_NEAR(f.arc[4], c.end, kNear);
    expect_point(f.corner, 0, 0);  // the foot of the circle's centre on the line
  }
  taken_back();
}

TEST_F(CornerSolver, ASmallRadiusAtANearlyStraightOrNearlyClosedCorner) {
  // The x axis up to the origin and a line on from there at a small angle
  // (the fillet of the quadrant step is of radius 0.1): the tangent points
  // are nearly the same point, or nearly opposite, and their cross product
  // falls below the resolution. A fillet is the same shape at every
  // radius: its angles do not change and its centre scales with it.
  for (double degrees : {170.0, 175.0, 178.0}) {
    const double a = degrees * kPi / 180.0;
    const ElementPointer l1 = line(-10, 0, 0, 0);
    const ElementPointer l2 = line(0, 0, 10 * std::cos(kPi - a), 10 * std::sin(kPi - a));
    built();
    for (double side : {1.0, -1.0}) {
      SCOPED_TRACE(testing::Message() << degrees << " degrees, side " << side);
      const P2 pa{-5, 0}, pb{5 * std::cos(kPi - a), 5 * std::sin(kPi - a)};
      const FilletSolution large = solve(l1, l2, 5.0, {-5, 0.01 * side}, {3, 0.05 * side}, 0, 0, &pa, &pb);
      const FilletSolution small = solve(l1, l2, 0.1, {-5, 0.01 * side}, {3, 0.05 * side}, 0, 0, &pa, &pb);
      ASSERT_EQ(large.status, 0);
      ASSERT_EQ(small.status, 0);
      EXPECT_NEAR(small.arc[3], large.arc[3], 1e-9);
      EXPECT_NEAR(small.arc[4], large.arc[4], 1e-9);
      EXPECT_LE(small.arc[4] - small.arc[3], kPi);
      expect_point(small.arc, large.arc[0] * 0.1 / 5.0, large.arc[1] * 0.1 / 5.0, 1e-9);
    }
    taken_back();
  }
}

TEST_F(CornerSolver, CoincidingTangentPointsMakeNoFillet) {
  // A radius of 0: the centre and both tangent points are the crossing.
  const ElementPointer x_axis = line(-10, 0, 10, 0), y_axis = line(0, -10, 0, 10);
  built();
  EXPECT_EQ(solve(x_axis, y_axis, 0.0, {3, 3}, {3, 3}).status, 1);
  taken_back();
}

TEST_F(CornerSolver, AnEllipseTypeCurvePassesTheTangencyCheck) {
  const ElementPointer rim = circle_curve(0, 0, 10), chord = line(-20, 5, 20, 5);
  built();
  const P2 a{8.66, 5}, b{8.66, 5};
  const FilletSolution f = solve(rim, chord, 2.0, {6, 3}, {6, 3}, 0, 0, &a, &b);
  ASSERT_EQ(f.status, 0);
  const double x = std::sqrt(64.0 - 9.0);
  expect_point(f.arc, x, 3, 1e-6);
  expect_point(f.t1, x * 10 / 8, 3.0 * 10 / 8, 1e-6);
  expect_point(f.t2, x, 5, 1e-6);
  expect_point(f.corner, std::sqrt(75.0), 5, 1e-6);
  EXPECT_NEAR(f.arc[3], std::atan2(0.75, x / 4), 1e-6);
  EXPECT_NEAR(f.arc[4], kPi / 2, 1e-6);
  taken_back();
}

TEST_F(CornerSolver, ACurveThatDoesNotMeetItsPartnerHasItsCornerBetweenThem) {
  // A circle curve of radius 10 round the origin. With the line y = 12 the
  // corner is the foot, on the line, of the midpoint of the fillet centre
  // and its mirror image: the point of the line nearest the circle. With
  // the circle of radius 2 round (20, 0), the midpoint of the fillet centre
  // and its mirror image through the middle of the two centres.
  const ElementPointer rim = circle_curve(0, 0, 10);
  const ElementPointer above = line(-30, 12, 30, 12), beside = arc(20, 0, 2, 0, 2 * kPi);
  built();
  const double x = std::sqrt(169.0 - 81.0);
  const struct {
    std::string what;
    ElementPointer partner;
    double r;
    P2 ref, pick, centre, t1, t2, corner;
  } cases[] = {
      {"a line", above, 3, {3, 11}, {0, 11}, {x, 9}, {x * 10 / 13, 9.0 * 10 / 13}, {x, 12}, {0, 12}},
      {"an arc", beside, 5, {12, 3}, {15, 0}, {14.4, 4.2}, {9.6, 2.8}, {18.4, 1.2}, {14.4, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const FilletSolution f = solve(rim, c.partner, c.r, c.ref, c.ref, 0, 0, &c.pick, &c.pick);
    ASSERT_EQ(f.status, 0);
    EXPECT_EQ(f.no_meet, 1);
    expect_point(f.arc, c.centre[0], c.centre[1], 1e-6);
    expect_point(f.t1, c.t1[0], c.t1[1], 1e-6);
    expect_point(f.t2, c.t2[0], c.t2[1], 1e-6);
    expect_point(f.corner, c.corner[0], c.corner[1], 1e-6);
  }
  taken_back();
}

TEST_F(CornerSolver, TheSearchAlongAnEllipseIsBounded) {
  // An ellipse of axes 10 and 4 and the line y = 2; a radius of 2 is above
  // the ellipse's least radius of curvature (1.6), so the first centre near
  // the left vertex has no tangent point and the search moves on along the
  // offsets to a centre that has one.
  const qz::test::EllipseAxes axes{0, 0, 10, 4, 0};
  const ElementPointer rim = ellipse_curve(0, 0, 10, 4), chord = line(-20, 2, 20, 2);
  built();
  const double x = 10 * std::sqrt(0.75);
  const P2 a{-x, 2}, b{-x, 2};
  const FilletSolution f = solve(rim, chord, 2.0, {-9, 1.5}, {-9, 1.5}, 0, 0, &a, &b);
  ASSERT_EQ(f.status, 0);
  bool searched = false;
  for (int h : qz::vmi1::work_list(model)) {
    const ElementPointer e{model, h};
    searched = searched || (live(e) && C_mgqry_getgt(&e) == 3);
  }
  EXPECT_TRUE(searched) << "a search circle was stored";
  EXPECT_NEAR(axes.residual(f.t1[0], f.t1[1]), 0.0, 1e-6) << "T1 lies on the ellipse";
  expect_on_arc(f, f.t1);
  EXPECT_NEAR(f.t2[1], 2.0, 1e-9) << "T2 lies on the line";
  expect_on_arc(f, f.t2);
  taken_back();

  // A radius that has no fillet at all: the search gives up.
  const ElementPointer axis = line(-20, 0, 20, 0);
  built();
  const P2 c{-10, 0}, d{-10, 0};
  EXPECT_EQ(solve(rim, axis, 5.0, {-9, -0.5}, {-9, -0.5}, 0, 0, &c, &d).status, 1);
  taken_back();
}

TEST_F(CornerSolver, AMultiLineSegmentIsSolvedOnAWorkingLine) {
  const ElementPointer path = multi_line({{10, -10}, {10, 0}, {-10, 0}});
  const ElementPointer y_axis = line(0, -10, 0, 10);
  built();
  segment_picks(5, 0, 0, 0);
  const FilletSolution first = solve(path, y_axis, 5.0, {3, 3}, {3, 3});
  ASSERT_EQ(first.status, 0);
  expect_point(first.arc, 5, 5);
  expect_point(first.t1, 5, 0);
  expect_point(first.corner, 0, 0);
  // And as the second element, at its own segment pick.
  segment_picks(0, 0, 5, 0);
  const FilletSolution second = solve(y_axis, path, 5.0, {3, 3}, {3, 3});
  ASSERT_EQ(second.status, 0);
  expect_point(second.arc, 5, 5);
  expect_point(second.t2, 5, 0);
  // A segment pick away from every segment: no fillet.
  segment_picks(50, 50, 0, 0);
  EXPECT_EQ(solve(path, y_axis, 5.0, {3, 3}, {3, 3}).status, 1);
  taken_back();
  EXPECT_EQ(points_of(path), (std::vector<std::pair<double, double>>{{10, -10}, {10, 0}, {-10, 0}}));
}

TEST_F(CornerSolver, AFailedStoreGivesEverythingBack) {
  // A multi-line segment and a circle curve of another part: every store of
  // the solve fails in turn.
  const ElementPointer holder = build->part_instance();
  const ElementPointer rim = build->store_reals_into(holder, {15, 1}, qz::test::circle_curve_reals(0, 0, 10));
  const ElementPointer path = multi_line({{-20, 5}, {20, 5}, {20, 30}});
  built();
  const P2 a{8.66, 5}, b{8.66, 5};
  int status = -1, failed = 0;
  for (long n = 1; n < 20 && status != 0; ++n) {
    SCOPED_TRACE(testing::Message() << "store " << n << " fails");
    segment_picks(8.66, 5, 0, 0);
    qz::vmi1::fail_store(n);
    const FilletSolution f = solve(path, rim, 2.0, {6, 3}, {6, 3}, 0, 0, &a, &b);
    qz::vmi1::fail_store(0);
    status = f.status;
    EXPECT_TRUE(status == 2 || status == 0) << "status " << status;
    if (status == 2) ++failed;
    taken_back();
    int count = -1, group = -1;
    EXPECT_EQ(C_meqry_getoffsp(&rim, &count, &group), 0);
    EXPECT_EQ(count, 0) << "the part's curve has no offset group";
    EXPECT_EQ(group, 0);
  }
  EXPECT_EQ(status, 0) << "the solve succeeds once no store fails";
  // The segment line, the curve copy, both offsets (and the copy's group)
  // and the centre mark.
  EXPECT_GE(failed, 5);
}

TEST_F(CornerSolver, TheOffsetStepTakesItsSideFromUtltyB) {
  const ElementPointer x_axis = line(-10, 0, 10, 0);
  const ElementPointer path = multi_line({{0, 0}, {10, 0}, {10, 10}});
  const struct {
    std::string what;
    ElementPointer element;
    P2 side;
    double distance;
    std::vector<std::pair<double, double>> points;  // of a multi-line copy
    double c;                                       // of a line copy
  } cases[] = {
      {"a line towards B", x_axis, {0, -3}, -2, {}, -2},
      {"a multi-line at its picked segment", path, {5, 3}, 2, {{0, 2}, {8, 2}, {8, 10}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    references(99, 99, c.side[0], c.side[1]);
    ElementPointer element = c.element, work1{7, 7}, work2{7, 7}, offset{7, 7};
    const double pick[2] = {5, 0};
    double d = 2.0;
    int status = -1;
    C_fkcn1_crnrof(&work1, &work2, 0, &element, &d, &offset, pick, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(work1.index, 0);
    EXPECT_EQ(work2.index, 0);
    EXPECT_NEAR(d, c.distance, kNear);
    if (c.points.empty()) {
      EXPECT_NEAR(real(offset, 2), c.c, kNear);
    } else {
      const auto got = points_of(offset);
      ASSERT_EQ(got.size(), c.points.size());
      for (std::size_t k = 0; k < got.size(); ++k) {
        EXPECT_NEAR(got[k].first, c.points[k].first, 1e-9);
        EXPECT_NEAR(got[k].second, c.points[k].second, 1e-9);
      }
    }
  }
}

TEST_F(CornerSolver, TangentPointChecks) {
  // The distance check allows ten times the resolution (0.001).
  const double centre[2] = {0, 0};
  const struct {
    double x;
    int result;
  } distances[] = {{5.0, 0}, {5.0099, 0}, {4.9901, 0}, {5.0101, 1}, {4.98, 1}};
  for (const auto& c : distances) {
    const double t[2] = {c.x, 0};
    EXPECT_EQ(C_fkcn1_cnrdst(centre, t, 5.0), c.result) << "at " << c.x;
  }
  // The search probes a quarter turn on from t: round a search circle of
  // radius 5, the line y = 3 is met at (-4, 3) near the first probe (-5, 0).
  const ElementPointer circle = arc(0, 0, 5, 0, 2 * kPi), across = line(-10, 3, 10, 3);
  const ElementPointer away = line(-10, 7, 10, 7);
  references(0, 0, 0, 0);
  double t[2] = {0, 3};
  EXPECT_EQ(C_fkcn1_cnrsrch(&circle, &across, 5.0, t), 0);
  expect_point(t, -4, 3);
  double untouched[2] = {0, 7};
  EXPECT_EQ(C_fkcn1_cnrsrch(&circle, &away, 5.0, untouched), 1);
  expect_point(untouched, 0, 7);
}

TEST_F(CornerSolver, NextCrossingOfALineAlongACurve) {
  // The hump y = 10t - 10t^2, x = 10t meets the line y = 1 at
  // x = 5 -+ 5 sqrt(0.6). From (0, 0) the search starts a quarter segment
  // on, so the far crossing comes first and the near one only on the way
  // round. Along the line (normal (0, 1)) a point's position is its x.
  const ElementPointer hump = store_reals(15, 0, qz::test::hump_reals());
  const double near_x = 5 - 5 * std::sqrt(0.6), far_x = 5 + 5 * std::sqrt(0.6);
  const struct {
    const char* what;
    int mode;
    double start, end;
    int result;
    double x;
  } cases[] = {
      {"the first crossing, range not looked at", 0, 9, 10, 0, far_x},
      {"both crossings in range", 1, 0, 10, 0, far_x},
      {"the far one out of range: the near one on the way round", 1, 0, 5, 0, near_x},
      {"a range given from its end", 1, 5, 0, 0, near_x},
      {"neither crossing in range", 1, 9, 10, 1, 0},
  };
  const double from[2] = {0, 0};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const double line[5] = {0, 1, 1, c.start, c.end};
    double point[2] = {-1, -1}, second[2];
    int segment = 0, pair[2] = {0, 0};
    ASSERT_EQ(C_lnxrp_next(c.mode, line, &hump, from, point, second, &segment, pair), c.result);
    if (c.result != 0) continue;
    EXPECT_EQ(segment, 1);
    EXPECT_NEAR(point[0], c.x, 1e-6);
    EXPECT_NEAR(point[1], 1.0, 1e-6);
  }
}

class CornerSolverOtherPart : public CornerSolver {
 protected:
  void SetUp() override {
    CornerSolver::SetUp();
    holder = build->part_instance();
  }
  ElementPointer holder{};
};

TEST_F(CornerSolverOtherPart, ACurveOfAnotherPartIsSolvedOnACopy) {
  const ElementPointer rim = build->store_reals_into(holder, {15, 1}, qz::test::circle_curve_reals(0, 0, 10));
  ASSERT_EQ(C_parts_modelm(&rim), 0) << "the curve belongs to the part";
  const ElementPointer chord = line(-20, 5, 20, 5);
  built();
  const auto payload = reals(rim, 47);
  const P2 a{8.66, 5}, b{8.66, 5};
  const FilletSolution f = solve(rim, chord, 2.0, {6, 3}, {6, 3}, 0, 0, &a, &b);
  ASSERT_EQ(f.status, 0);
  const double x = std::sqrt(55.0);
  expect_point(f.arc, x, 3, 1e-6);
  expect_point(f.t1, x * 10 / 8, 3.75, 1e-6);
  EXPECT_EQ(live_curves(), 1) << "the copy and its offset are erased by the solver itself";
  EXPECT_EQ(reals(rim, 47), payload) << "the part's curve is not changed";
  taken_back();
}

TEST_F(CornerSolverOtherPart, AnOffsetCurveOfAnotherPartKeepsItsBasesGroup) {
  // The base circle and its offset curve (2 inward) belong to the part and
  // form an offset group there.
  const ElementPointer base = build->store_reals_into(holder, {15, 1}, qz::test::circle_curve_reals(0, 0, 12));
  const ElementPointer inner =
      build->store_into(holder, {15, 2}, qz::test::offset_curve_words(1, 0, 4, 1, 2.0, base.index));
  C_parts_stmodelm(1);
  int st = -1;
  C_merpl_addosp(&inner, &st);
  C_parts_stmodelm(0);
  ASSERT_EQ(st, 0);
  int count = 0, group = 0;
  ASSERT_EQ(C_meqry_getoffsp(&base, &count, &group), 0);
  ASSERT_EQ(count, 1);
  ASSERT_NE(group, 0);
  const ElementPointer group_set{model, group};
  const auto members = build->raw().list(build->raw().h(group + 7));
  ASSERT_EQ(C_parts_modelm(&inner), 0);
  const ElementPointer chord = line(-20, 5, 20, 5);
  built();

  // The offset curve runs on the circle of radius 10: the same fillet as
  // on a circle of 10.
  const P2 a{8.66, 5}, b{8.66, 5};
  const FilletSolution f = solve(inner, chord, 2.0, {6, 3}, {6, 3}, 0, 0, &a, &b);
  ASSERT_EQ(f.status, 0);
  EXPECT_EQ(live_curves(), 2) << "the base copy and the offset curves on it are erased by the solver itself";
  const double x = std::sqrt(55.0);
  expect_point(f.arc, x, 3, 1e-6);
  EXPECT_NEAR(std::hypot(f.t1[0], f.t1[1]), 10.0, 1e-6);
  expect_point(f.t2, x, 5, 1e-6);

  int count_after = -1, group_after = -1;
  ASSERT_EQ(C_meqry_getoffsp(&base, &count_after, &group_after), 0);
  EXPECT_EQ(count_after, 1) << "the base's offset-group words are as they were";
  EXPECT_EQ(group_after, group);
  EXPECT_EQ(build->raw().list(build->raw().h(group + 7)), members) << "its group lists what it listed";
  EXPECT_EQ(C_mgqry_getgt(&group_set), 3011);
  taken_back();
  ASSERT_EQ(C_meqry_getoffsp(&base, &count_after, &group_after), 0);
  EXPECT_EQ(count_after, 1);
  EXPECT_EQ(group_after, group);
}

}  // namespace
}  // namespace qz::test
