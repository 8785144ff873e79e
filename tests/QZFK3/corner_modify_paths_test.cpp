// Corner modify on a fillet between a line and an arc: the rebuild with a
// radius that still fits the corner, and the rebuild with a radius too
// large for it, which is refused with message 18 and leaves the corner,
// its neighbours and the command's state as they were; and on a fillet
// next to a curve, rebuilt and undone.
//
// Workload: one short scripted run per case on a chord, its circle and the
// fillet between them, or on a line, a straight curve and their fillet.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "corner_command_fixture.h"
#include "qzpd1.h"

namespace qz::test {
namespace {

class CornerModifyPaths : public CornerCommand {
 protected:
  Outcome modify(dlm::Script script) {
    return play([](int* e) { C_fkcn1_cnrmod(e); }, 1, 3, std::move(script));
  }
  static dlm::Step pick_corner(const ElementPointer& e, double x, double y) { return dlm::pick(e, x, y, e); }
  // The chord y = 10 of the circle of radius 20 round the origin, rounded
  // at its right end by a fillet of radius rf that lies in the cap between
  // chord and circle: its centre is rf above the chord and 20 - rf from the
  // origin. The chord runs from (0, 10) to the fillet; the circle's arc
  // from the fillet up to the top of the circle. The fillet runs from the
  // chord (angle -pi/2 at its centre) to the circle (the angle of its
  // centre seen from the origin).
  void chord_corner(double rf) {
    const Fillet f = fillet_of(rf);
    chord = line(0, 10, f.cx, 10);
    circle = arc(0, 0, 20, f.phi, kPi / 2);
    corner = arc(f.cx, f.cy, rf, -kPi / 2, f.phi);
  }
  struct Fillet {
    double cx, cy, phi;
  };
  static Fillet fillet_of(double rf) {
    const double cy = 10 + rf;
    const double cx = std::sqrt((20 - rf) * (20 - rf) - cy * cy);
    return {cx, cy, std::atan2(cy, cx)};
  }
  static double turn(double a) { return std::remainder(a, 2 * kPi); }
  ElementPointer chord{}, circle{}, corner{};
};

// The cap between the chord and the circle is 10 high, so a fillet in it
// fits up to radius 5 (centre at (0, 15)). Radius 4 is rebuilt tangent to
// both; radius 8 has no fillet: message 18, nothing changed.
TEST_F(CornerModifyPaths, ARadiusTooLargeForTheCornerIsRefusedAndChangesNothing) {
  chord_corner(3);
  const auto wa = words(corner), wl = words(chord), wc = words(circle);
  const Outcome o = modify({pick_corner(corner, 13.9, 13), dlm::key("8"), dlm::end()});
  EXPECT_TRUE(o.shown(62)) << "a plain fillet";
  EXPECT_TRUE(o.shown(18)) << "no fillet of radius 8 in the corner";
  EXPECT_FALSE(o.shown(57)) << "no modification";
  ASSERT_TRUE(live(corner));
  EXPECT_EQ(words(corner), wa);
  EXPECT_EQ(words(chord), wl);
  EXPECT_EQ(words(circle), wc);
  EXPECT_EQ(o.times(55), 2) << "the radius prompt again";
  EXPECT_TRUE(of_type(2002).empty());
  EXPECT_MODEL_SOUND(model);
}

TEST_F(CornerModifyPaths, AfterARefusedRadiusTheCornerIsStillPickedAndAFittingOneRebuildsIt) {
  struct Case {
    const char* what;
    dlm::Script keys;
  };
  const Case cases[] = {
      {"a radius that fits", {dlm::key("4")}},
      {"a refused radius first", {dlm::key("8"), dlm::key("4")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    chord_corner(3);
    dlm::Script script = {pick_corner(corner, 13.9, 13)};
    script.insert(script.end(), c.keys.begin(), c.keys.end());
    script.push_back(dlm::end());
    const Outcome o = modify(script);
    EXPECT_TRUE(o.shown(57));
    const Fillet f = fillet_of(4);
    ASSERT_TRUE(live(corner));
    const auto a = reals(corner, 5);
    EXPECT_NEAR(a[0], f.cx, 1e-6);
    EXPECT_NEAR(a[1], f.cy, 1e-6);
    EXPECT_NEAR(a[2], 4, 1e-9);
    // The chord ends below the new centre; the circle starts where the
    // line from the origin through the new centre meets it.
    expect_line(chord, {0, 10}, {f.cx, 10}, 1e-6);
    const auto n = reals(circle, 5);
    EXPECT_NEAR(n[0], 0, 1e-9);
    EXPECT_NEAR(n[1], 0, 1e-9);
    EXPECT_NEAR(n[2], 20, 1e-9);
    EXPECT_NEAR(turn(n[3] - f.phi), 0, 1e-6);
    EXPECT_NEAR(turn(n[4] - kPi / 2), 0, 1e-9);
    EXPECT_NEAR(turn(a[3] + kPi / 2), 0, 1e-6);
    EXPECT_NEAR(turn(a[4] - f.phi), 0, 1e-6);
    EXPECT_MODEL_SOUND(model);
  }
}

// A fillet of radius 5 between the straight curve x = 0 from (0, 5) to
// (0, 20) and the line y = 0 from (5, 0) to (20, 0), rebuilt with radius
// 10: the arc round (10, 10), the curve now from (0, 10), the line from
// (10, 0). A confirm right after puts all three back word for word.
TEST_F(CornerModifyPaths, AFilletNextToACurveIsRebuiltAndUndone) {
  for (const bool undone : {false, true}) {
    SCOPED_TRACE(undone);
    SetUp();
    const ElementPointer curve = straight_curve({{0, 5}, {0, 20}});
    const ElementPointer h = line(5, 0, 20, 0);
    corner = arc(5, 5, 5, kPi, 1.5 * kPi);
    const auto wa = words(corner), wc = words(curve), wh = words(h);
    dlm::Script script = {pick_corner(corner, 1.5, 1.5), dlm::key("10")};
    if (undone) script.push_back(dlm::confirm());
    script.push_back(dlm::end());
    const Outcome o = modify(script);
    EXPECT_TRUE(o.shown(62)) << "a plain fillet";
    EXPECT_TRUE(o.shown(57));
    EXPECT_FALSE(o.shown(18));
    if (undone) {
      EXPECT_EQ(words(corner), wa);
      EXPECT_EQ(words(curve), wc);
      EXPECT_EQ(words(h), wh);
    } else {
      const auto a = reals(corner, 5);
      EXPECT_NEAR(a[0], 10, 1e-6);
      EXPECT_NEAR(a[1], 10, 1e-6);
      EXPECT_NEAR(a[2], 10, 1e-9);
      expect_line(h, {10, 0}, {20, 0}, 1e-6);
      double s[2], t[2], ds[2], dt[2];
      int st = 1;
      C_mgqry_endpts(&curve, s, t, ds, dt, &st);
      ASSERT_EQ(st, 0);
      expect_point({s[0], s[1]}, 0, 10, 1e-6);
      expect_point({t[0], t[1]}, 0, 20, 1e-6);
    }
    EXPECT_MODEL_SOUND(model);
  }
}

}  // namespace
}  // namespace qz::test
