// Tests of the turn of a datum dimension's text to its dimension line: a
// horizontal datum dimension (subtypes 9 and 21) reads along the view's x
// axis and a vertical one (10 and 22) along its y axis, whether the
// dimension line has a length (its direction decides) or none, as the
// datum's own 0 has (the view's axis decides), in an unrotated and in a
// rotated view. Workload: a handful of small dimension sets.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "QZDM/dm_change_fixture.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzut1.h"
#include "qzvmi1.h"

namespace qz::test {
namespace {

class DatumAngle : public DimChange {
 protected:
  void TearDown() override {
    qz::vmi1::view_state() = {};
    DimChange::TearDown();
  }

  // A text at angle 1234 and justification 4, so that the turn shows.
  static void unturn(const ElementPointer& t) {
    TextParameters p = parameters(t);
    p.ints[0] = 1234;
    p.ints[5] = 4;
    int status = 1;
    C_cptxt_modtxt(2, &t, nullptr, nullptr, &p, 0, nullptr, &status);
  }
};

constexpr double kPi = 3.141592653589793;

// The readable text angle (tenths of a degree) of a direction at `degrees`:
// a text never reads upside down, so a direction from 90 (excluded) to 270
// (included) degrees reads turned by a half turn.
int readable(double degrees) {
  int t = static_cast<int>(std::lround(std::fmod(degrees + 720.0, 360.0) * 10.0)) % 3600;
  if (t > 900 && t <= 2700) t = (t + 1800) % 3600;
  return t;
}

TEST_F(DatumAngle, HorizontalDatumsReadAlongTheViewsXAxisVerticalOnesAlongItsY) {
  // A line with a length gives its own direction, even one off the view's
  // axes; a line without length leaves it to the view's axis: x for a
  // horizontal datum, y for a vertical one.
  struct Case {
    int subtype;
    bool length;   // the dimension line has a length
    double view;   // the view's angle, degrees
    double along;  // the direction the text must read along, degrees: the
                   // line's own, or the view's axis for a line without length
  };
  const Case cases[] = {
      {9, true, 0.0, 10.0},    {9, false, 0.0, 0.0},     {21, true, 0.0, 170.0},   {21, false, 0.0, 0.0},
      {10, true, 0.0, 80.0},   {10, false, 0.0, 90.0},   {22, true, 0.0, 270.0},   {22, false, 0.0, 90.0},
      {9, true, 30.0, 30.0},   {9, false, 30.0, 30.0},   {21, true, 30.0, 200.0},  {21, false, 30.0, 30.0},
      {10, true, 30.0, 120.0}, {10, false, 30.0, 120.0}, {22, true, 30.0, 110.0},  {22, false, 30.0, 120.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "subtype " << c.subtype << (c.length ? " with" : " without")
                                      << " length, view at " << c.view);
    qz::vmi1::view_state() = {0.0, 0.0, c.view * kPi / 180.0, 1.0};
    // The dimension line runs from (10, 20) along `along` for 30 units.
    // A line without length keeps a stored normal along the expected
    // direction (the normal of a line across it), so that only the view's
    // axis can give the right angle.
    const double a = c.along * kPi / 180.0;
    const double dx = std::cos(a), dy = std::sin(a);
    ElementPointer line{};
    if (c.length) {
      line = this->line(1, 10.0, 20.0, 10.0 + 30.0 * dx, 20.0 + 30.0 * dy);
    } else {
      const double q = dx * 10.0 + dy * 20.0;
      line = member(2, 1, {dx, dy, q, 5.0, 5.0});
    }
    const ElementPointer wit = this->line(2, 40.0, 0.0, 40.0, 40.0);
    const ElementPointer t = text(kFrame + "30" + kFrame, 40.0, 22.0);
    const ElementPointer set = loaded(3015, c.subtype, {30.0, 0.0, 0.0, 30.0}, {line, wit, t});
    unturn(t);
    C_fkdm2_dmtext_datum_angle(&set);
    const TextParameters p = parameters(t);
    EXPECT_EQ(p.ints[0], readable(c.along));
    EXPECT_EQ(p.ints[5], 2);
  }
}

}  // namespace
}  // namespace qz::test
