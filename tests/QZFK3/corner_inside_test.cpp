// The inside point of a corner (lines, a line and an arc, a multi-line
// segment, curves with the side of the pick and its step along the curve)
// and the quadrant resolution of one element (lines, arcs across angle 0,
// closed ellipse curves) and of a whole corner.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "corner_steps_fixture.h"
#include "qzparts2.h"
#include "qzut2.h"

namespace qz::test {
namespace {

class InsidePoint : public CornerSteps {
 protected:
  struct Result {
    int status = -1;
    double out[2] = {0.0, 0.0};
    int flag1 = -1, flag2 = -1;
    double ref1[2] = {0.0, 0.0}, ref2[2] = {0.0, 0.0};
  };
  Result inside(int mode, ElementPointer first, ElementPointer second, double r1x, double r1y, double r2x,
                double r2y) {
    Result r;
    r.ref1[0] = r1x;
    r.ref1[1] = r1y;
    r.ref2[0] = r2x;
    r.ref2[1] = r2y;
    C_fkcn1_cnrint(mode, &first, &second, r.ref1, r.ref2, r.out, &r.flag1, &r.flag2, &r.status);
    return r;
  }
};

TEST_F(InsidePoint, CrossingLinesMoveByTheOffsetTowardsTheOtherPick) {
  struct Case {
    int mode;
    double units;  // display unit value
    double x, y;   // expected, in offsets d = 2000 x resolution x units
  };
  const Case cases[] = {
      {1, 1.0, 1, 1}, {1, 0.25, 1, 1}, {0, 1.0, 1, 0}, {2, 1.0, 0, 1}, {0, 0.25, 1, 0}, {2, 0.25, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " units " << c.units);
    qz::display::set_mm_units(c.units);
    const ElementPointer first = line(-10, 0, 10, 0), second = line(0, -10, 0, 10);
    const int before = live_count();
    const Result r = inside(c.mode, first, second, 4, 0, 0, 3);
    const double d = 2000.0 * kResolution * c.units;
    ASSERT_EQ(r.status, 0);
    EXPECT_NEAR(r.out[0], c.x * d, 1e-9);
    EXPECT_NEAR(r.out[1], c.y * d, 1e-9);
    EXPECT_EQ(live_count(), before) << "the offsets are erased";
    EXPECT_EQ(r.ref1[0], 4.0);
    EXPECT_EQ(r.ref2[1], 3.0);
  }
  EXPECT_MODEL_SOUND(model);
}

TEST_F(InsidePoint, AnArcAndALineTakeTheSideOfTheArcFromTheLinePick) {
  // Arc of radius 10 about the origin, crossed by x = 5 at (5, +-8.66);
  // the line is offset to x = 7 towards the arc's pick, the arc by 2.
  struct Case {
    double qx, qy;   // the line's pick
    double radius;   // of the arc's offset
  };
  const Case cases[] = {
      {5, 2, 8},     // inside the circle: the midpoint of centre and corner, still inside
      {5, -12, 12},  // outside, behind the corner in the arc's running sense: outwards
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.qx << "," << c.qy);
    const ElementPointer a = arc(0, 0, 10, -kPi / 2, kPi / 2), l = line(5, -20, 5, 20);
    const Result r = inside(1, a, l, 10 * std::cos(0.3), 10 * std::sin(0.3), c.qx, c.qy);
    ASSERT_EQ(r.status, 0);
    const double y = std::sqrt(c.radius * c.radius - 49.0);
    EXPECT_NEAR(r.out[0], 7.0, 1e-9);
    EXPECT_NEAR(r.out[1], c.qy > 0 ? y : -y, 1e-9);
    EXPECT_EQ(r.ref2[0], c.qx) << "the line's pick is given back as it came";
    EXPECT_EQ(r.ref2[1], c.qy);
  }
  EXPECT_MODEL_SOUND(model);
}

TEST_F(InsidePoint, TheArcIsOffsetTowardsItsCentreWhenTheLinePickLiesOnTheCentresSideOfTheCorner) {
  // Arc of radius 10 about the origin crossed by the line x = 5 at
  // X = (5, -8.66) and (5, 8.66), and the same corner mirrored in the y
  // axis. The line's pick Q gives the side of the arc's offset (by 2): the
  // midpoint of the centre and the corner (inwards, radius 8) when Q lies
  // inside the circle, or outside it on the centre's side of the tangent at
  // the corner X (the crossing nearest the second element's pick); outwards
  // (radius 12) otherwise. The line is offset by 2 towards the arc's pick,
  // to x = 7 (mirrored -7). Being a side of the tangent, the rule gives the
  // mirror image the mirrored answer.
  struct Case {
    const char* what;
    bool arc_first;
    double qy;      // the line's pick (5 or -5, qy)
    double radius;  // of the arc's offset
  };
  const Case cases[] = {
      {"arc first, pick inside", true, -2, 8},
      {"arc first, pick outside beyond the corner it names", true, -12, 12},
      {"arc first, pick outside at the other crossing", true, 12, 12},
      {"arc second, pick inside", false, -2, 8},
      {"arc second, pick outside beyond the corner", false, -12, 12},
      {"arc second, pick beyond the far crossing", false, 12, 8},
  };
  for (const double sx : {1.0, -1.0}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (sx < 0 ? ", mirrored" : ""));
      const ElementPointer a = sx > 0 ? arc(0, 0, 10, -kPi / 2, kPi / 2) : arc(0, 0, 10, kPi / 2, 3 * kPi / 2);
      const ElementPointer l = line(5 * sx, -20, 5 * sx, 20);
      // The arc's pick near its lower crossing; the line's pick at (5, qy).
      const double ax = sx * 10 * std::cos(0.3), ay = -10 * std::sin(0.3);
      const Result r = c.arc_first ? inside(1, a, l, ax, ay, 5 * sx, c.qy) : inside(1, l, a, 5 * sx, c.qy, ax, ay);
      ASSERT_EQ(r.status, 0);
      EXPECT_NEAR(r.out[0], 7.0 * sx, 1e-9);
      EXPECT_NEAR(std::hypot(r.out[0], r.out[1]), c.radius, 1e-9) << "on the arc's offset";
    }
  }
  EXPECT_MODEL_SOUND(model);
}

TEST_F(InsidePoint, AMultiLineStandsForItsPickedSegment) {
  const ElementPointer ml = multi_line({{-10, 6}, {-10, 0}, {10, 0}});
  const ElementPointer other = line(0, -10, 0, 10);
  corner(ml, other);
  segment_picks(4, 0, 0, 3);
  const int before = live_count();
  ElementPointer first = ml, second = other;
  double ref1[2] = {4, 0}, ref2[2] = {0, 3}, out[2] = {};
  int f1 = -1, f2 = -1, st = -1;
  C_fkcn1_cnrint(1, &first, &second, ref1, ref2, out, &f1, &f2, &st);
  ASSERT_EQ(st, 0);
  EXPECT_NEAR(out[0], 2.0, 1e-9);
  EXPECT_NEAR(out[1], 2.0, 1e-9);
  EXPECT_EQ(first.index, ml.index) << "the caller's pointer comes back";
  EXPECT_EQ(live_count(), before) << "the working line is erased";
  // Picked away from every segment: no answer, nothing left behind.
  segment_picks(50, 50, 0, 3);
  C_fkcn1_cnrint(1, &first, &second, ref1, ref2, out, &f1, &f2, &st);
  EXPECT_NE(st, 0);
  EXPECT_EQ(first.index, ml.index);
  EXPECT_EQ(live_count(), before);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(InsidePoint, ACurvePickIsMovedNextToTheCornerOnItsSide) {
  // A straight curve of two segments, (0, 0) to (10, 0) to (20, 0), and a
  // vertical line at the corner; the pick moves a tenth of a segment from
  // the corner towards it.
  struct Case {
    double corner_x, pick_x;
    int flag;
    double moved_x;
    bool crossing;  // the offsets still cross (the line moved towards the curve's inside)
  };
  const Case cases[] = {
      {5, 8, 1, 6, true},       {5, 2, 0, 4, true},
      {9.5, 15, 1, 10, true},   // across the end of segment 1
      {10.5, 3, 0, 10, true},   // back across the start of segment 2
      {0.5, 0.1, 0, 0, false},  // clamped at the curve's start
      {19.5, 19.9, 1, 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "corner " << c.corner_x << " pick " << c.pick_x);
    const ElementPointer cv = curve(straight_cubic_reals({{0, 0}, {10, 0}, {20, 0}}));
    const ElementPointer l = line(c.corner_x, -10, c.corner_x, 10);
    const int before = live_count();
    const Result r = inside(1, cv, l, c.pick_x, 1, c.corner_x, 3);
    EXPECT_EQ(r.flag1, c.flag);
    EXPECT_EQ(r.flag2, -1) << "not written for a line";
    EXPECT_NEAR(r.ref1[0], c.moved_x, 1e-6);
    EXPECT_NEAR(r.ref1[1], 0.0, 1e-6);
    if (c.crossing) {
      // Offsets of resolution x 1000 = 1: the curve towards the line's
      // pick, the line towards the moved pick.
      ASSERT_EQ(r.status, 0);
      EXPECT_NEAR(r.out[0], c.corner_x + (c.flag == 1 ? 1.0 : -1.0), 1e-6);
      EXPECT_NEAR(r.out[1], 1.0, 1e-6);
    }
    EXPECT_EQ(live_count(), before) << "the offsets are erased";
  }
  EXPECT_MODEL_SOUND(model);
}

TEST_F(InsidePoint, APickAtTheCornersOwnPlaceCountsAsBefore) {
  const ElementPointer cv = curve(straight_cubic_reals({{0, 0}, {10, 0}, {20, 0}}));
  const ElementPointer l = line(5, -10, 5, 10);
  double corner_point[2];
  int st = -1;
  const double ref[2] = {5, 3};
  C_intsc_point(&cv, &l, ref, ref, corner_point, &st);
  ASSERT_EQ(st, 0);
  const Result r = inside(1, cv, l, corner_point[0], corner_point[1], 5, 3);
  EXPECT_EQ(r.flag1, 0);
  EXPECT_NEAR(r.ref1[0], 4.0, 1e-6);
}

TEST_F(InsidePoint, ASecondCurveGetsItsOwnFlag) {
  const ElementPointer l = line(-10, 5, 30, 5);
  const ElementPointer cv = curve(straight_cubic_reals({{5, -10}, {5, 0}, {5, 10}}));
  const Result r = inside(1, l, cv, 0, 5, 6, 2);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.flag1, -1);
  EXPECT_EQ(r.flag2, 0) << "y = 2 lies before the corner at y = 5";
  EXPECT_NEAR(r.ref2[1], 4.0, 1e-6);
  EXPECT_NEAR(r.ref2[0], 5.0, 1e-6);
}

// ---------------------------------------------------------------- quadrant --

class Quadrant : public CornerSteps {
 protected:
  int side_of(ElementPointer e, double px, double py, double ux, double uy, int* status = nullptr) {
    references(ux, uy, ux, uy);
    const double P[2] = {px, py};
    int side = -1, unused = -1, st = -1;
    C_fkcn1_qudrnt(1, &e, &e, P, &side, &unused, &st);
    if (status != nullptr) *status = st;
    EXPECT_EQ(unused, -1) << "mode 1 writes the first side only";
    return st == 0 ? side : -1;
  }
};

TEST_F(Quadrant, ALineAroundItsNewEnd) {
  struct Case {
    double px, py, ux, uy;
    int side;
    const char* why;
  };
  const Case cases[] = {
      {5, 0, 2, 0, 1, "towards the start"},
      {5, 0, 8, 0, 0, "towards the end"},
      {5, 0, 2, 1.5, 1, "off the line, towards the start"},
      {5, 0, 8, -3, 0, "off the line, towards the end"},
      {9.95, 0, 2, 0, 1, "within tol of the end: nearer the end"},
      {0.05, 0, 8, 0, 0, "within tol of the start: nearer the start"},
      {12, 0, 2, 0, 1, "beyond the end"},
      {-3, 0, 8, 0, 0, "before the start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ElementPointer l = line(0, 0, 10, 0);
    EXPECT_EQ(side_of(l, c.px, c.py, c.ux, c.uy), c.side);
  }
}

TEST_F(Quadrant, TheEndToleranceFollowsTheDisplayUnits) {
  const ElementPointer l = line(0, 0, 10, 0);
  // 0.05 from the end: within 0.1 x 1.0, not within 0.1 x 0.25.
  EXPECT_EQ(side_of(l, 9.95, 0, 12, 0), 1);
  qz::display::set_mm_units(0.25);
  EXPECT_EQ(side_of(l, 9.95, 0, 12, 0), 0) << "the direction test decides: the reference lies past P";
}

TEST_F(Quadrant, AnArcAcrossAngleZeroAndOneAtItsEnd) {
  struct Case {
    double a0, a1;   // the arc's angles
    double p, u;     // angles of P and of the reference
    int side;
  };
  const Case cases[] = {
      {-kPi / 4, kPi / 4, 0.0, -0.3, 1},  // clockwise from P: towards the start
      {-kPi / 4, kPi / 4, 0.0, 0.3, 0},
      {0.0, kPi / 2, 2.0, 1.0, 1},        // P beyond the end
      {0.0, kPi / 2, 2.0, 2.5, 0},
      {kPi, 3 * kPi / 2, 4.0, 3.5, 1},
      {kPi, 3 * kPi / 2, 4.0, 4.5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a0 << ".." << c.a1 << " P " << c.p << " U " << c.u);
    const ElementPointer a = arc(0, 0, 10, c.a0, c.a1);
    EXPECT_EQ(side_of(a, 10 * std::cos(c.p), 10 * std::sin(c.p), 12 * std::cos(c.u), 12 * std::sin(c.u)), c.side);
  }
}

TEST_F(Quadrant, AClosedEllipseComparesFarPlacesTheOtherWayRound) {
  // A circle of radius 10 as an ellipse curve: quarter k from angle
  // (k - 1) x 90 degrees; P at 45 degrees (segment 1, parameter 0.5).
  struct Case {
    double u;  // degrees
    int side;
  };
  const Case cases[] = {{20, 1}, {135, 0}, {315, 1}, {225, 0}};
  const double p = kPi / 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.u);
    const ElementPointer e = curve(circle_curve_reals(0, 0, 10), 1);
    const double u = c.u * kPi / 180.0;
    EXPECT_EQ(side_of(e, 10 * std::cos(p), 10 * std::sin(p), 10 * std::cos(u), 10 * std::sin(u)), c.side);
  }
}

TEST_F(Quadrant, AMultiLineSegmentAndTheWorkingElementsAreGone) {
  const ElementPointer ml = multi_line({{0, 0}, {10, 0}, {10, 10}});
  corner(ml, line(0, 0, 0, 1));
  segment_picks(10, 4, 0, 0);
  const int before = live_count();
  EXPECT_EQ(side_of(ml, 10, 5, 10, 2), 1);
  EXPECT_EQ(side_of(ml, 10, 5, 10, 8), 0);
  EXPECT_EQ(live_count(), before);
  int st = -1;
  segment_picks(50, 50, 0, 0);
  side_of(ml, 10, 5, 10, 8, &st);
  EXPECT_EQ(st, 1) << "no segment at the pick";
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Quadrant, APointHasNoSide) {
  const ElementPointer p = build->point(1, 1);
  int st = -1;
  side_of(p, 1, 1, 2, 2, &st);
  EXPECT_EQ(st, 1);
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

TEST_F(InsidePoint, ACurveOfAnotherPartIsReplacedByAWorkingCopy) {
  const ElementPointer part = build->part_instance();
  const auto reals_of = straight_cubic_reals({{0, 0}, {10, 0}, {20, 0}});
  const ElementPointer cv = build->store_reals_into(part, {15, 0}, reals_of);
  // The curve already has an offset group of its own (made while every
  // element could be changed).
  C_parts_stmodelm(1);
  const Offset existing = offset(2, cv, 0, 0, 2.0);
  C_parts_stmodelm(0);
  ASSERT_EQ(existing.status, 0);
  int count = -1, group = -1;
  ASSERT_EQ(C_meqry_getoffsp(&cv, &count, &group), 0);
  ASSERT_EQ(count, 1);
  ASSERT_NE(group, 0);
  ASSERT_EQ(C_parts_modelm(&cv), 0);
  const ElementPointer l = line(5, -10, 5, 10);
  const auto before = reals(cv, static_cast<int>(reals_of.size()));
  ElementPointer first = cv, second = l;
  double ref1[2] = {8, 1}, ref2[2] = {5, 3}, out[2] = {};
  int f1 = -1, f2 = -1, st = -1;
  C_fkcn1_cnrint(1, &first, &second, ref1, ref2, out, &f1, &f2, &st);
  ASSERT_EQ(st, 0);
  EXPECT_NEAR(out[0], 6.0, 1e-6);
  EXPECT_NEAR(out[1], 1.0, 1e-6);
  EXPECT_NE(first.index, cv.index) << "the caller now holds the working copy";
  EXPECT_EQ(C_mgqry_getgt(&first), 15);
  EXPECT_EQ(C_mgqry_getshob(&first), 0) << "the copy is hidden";
  EXPECT_EQ(reals(cv, static_cast<int>(reals_of.size())), before) << "the other part's curve is untouched";
  int count_after = -1, group_after = -1;
  EXPECT_EQ(C_meqry_getoffsp(&cv, &count_after, &group_after), 0);
  EXPECT_EQ(count_after, 1) << "no offset of the copy joined the original's group";
  EXPECT_EQ(group_after, group);
  const ElementPointer set{model, group};
  int type = 0, members = 0, holders = 0, attributes = 0;
  C_meqry_qryset(&set, &type, &members, &holders, &attributes);
  EXPECT_EQ(members, 1);
  // The caller erases the working copy.
  C_mgers_erasee(&first, &st);
  EXPECT_EQ(st, 0);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Quadrant, BothElementsOfACornerByTheQuadrantOfTheReferences) {
  // y = 0 and x = 0 crossing at the origin; the tiny fillet lies in the
  // quadrant of UTLTY A and B, and each flag tells on which side of the
  // corner its tangent point lies.
  struct Case {
    double ax, ay, bx, by;
    int side1, side2;
  };
  const Case cases[] = {
      {4, 0.5, 0.5, 3, 0, 0},
      {-4, 0.5, -0.5, 3, 1, 0},
      {-4, -0.5, -0.5, -3, 1, 1},
      {4, -0.5, 0.5, -3, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ax << "," << c.ay);
    SetUp();
    ElementPointer first = line(-10, 0, 10, 0), second = line(0, -10, 0, 10);
    references(c.ax, c.ay, c.bx, c.by);
    const double P[2] = {0, 0};
    int s1 = -1, s2 = -1, st = -1;
    C_fkcn1_qudrnt(0, &first, &second, P, &s1, &s2, &st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(s1, c.side1);
    EXPECT_EQ(s2, c.side2);
    const auto a = reference(ut::kReferenceAByte), b = reference(ut::kReferenceBByte);
    EXPECT_EQ(a.first, c.ax) << "UTLTY A and B come back as the A given";
    EXPECT_EQ(a.second, c.ay);
    EXPECT_EQ(b.first, c.ax);
    EXPECT_EQ(b.second, c.ay);
    C_mgqry_update(0);
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(Quadrant, ACornerOfAMultiLineAndAnArc) {
  const ElementPointer ml = multi_line({{-10, 0}, {10, 0}});
  ElementPointer first = ml, second = arc(0, 0, 5, 0, kPi);
  corner(ml, second);
  segment_picks(3, 0, 0, 5);
  references(3, 0.5, 4.5, 1);
  const double P[2] = {5, 0};
  int s1 = -1, s2 = -1, st = -1;
  C_fkcn1_qudrnt(0, &first, &second, P, &s1, &s2, &st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(first.index, ml.index);
  EXPECT_EQ(s1, 1) << "the fillet lies on the multi-line towards its start";
  EXPECT_EQ(s2, 0) << "and on the arc counter-clockwise from the corner";
}

}  // namespace
}  // namespace qz::test
