// The arrow change at one end of the dimension line of a plain dimension
// whose value is 0: the side is chosen by the direction of the dimension
// line from its first end to the indicated point, not by the nearer end;
// with an outward kind at either end the side is the other way round and
// a new inward kind is raised to its outward kind. Other subtypes and
// values keep the nearer end.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "QZDM/dm_change_fixture.h"
#include "qzvmi1.h"

namespace qz::test {
namespace {

using ZeroValueArrow = DimChange;

TEST_F(ZeroValueArrow, SideByTheDirectionOfTheLine) {
  // The dimension line runs from (0, 20) to (30, 20): its direction
  // (b, -a) from its unit normal is (1, 0). A point at x below 0 lies
  // behind the first end (cosine below 0), any point at x above 0 ahead of
  // it (cosine above 0), whichever end is nearer.
  struct Case {
    const char* what;
    int subtype;
    double value;
    int m1, m2;
    double x;
    int kind;
    std::array<int, 2> after;
  };
  const Case cases[] = {
      {"ahead, near end 2: end 1", 1, 0.0, 1, 1, 29.0, 9, {9, 1}},
      {"ahead, near end 1: end 1", 1, 0.0, 1, 1, 1.0, 9, {9, 1}},
      {"behind: end 2", 1, 0.0, 1, 1, -5.0, 9, {1, 9}},
      {"subtype 2 alike", 2, 0.0, 1, 1, 29.0, 17, {17, 1}},
      {"outward at end 1, ahead: end 2, raised", 1, 0.0, 2, 1, 29.0, 9, {2, 10}},
      {"outward at end 1, behind: end 1, raised", 1, 0.0, 2, 1, -5.0, 9, {10, 1}},
      {"outward at end 2, ahead, near end 1: end 2, raised", 2, 0.0, 1, 12, 1.0, 31, {1, 32}},
      {"not an arrow kind is not raised", 1, 0.0, 2, 1, 29.0, 4, {2, 4}},
      {"subtype 3 keeps the nearer end", 3, 0.0, 1, 1, 29.0, 9, {1, 9}},
      {"a value other than 0 keeps the nearer end", 1, 30.0, 1, 1, 29.0, 9, {1, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Straight d = straight(c.value, kFrame + "0" + kFrame, 3015, c.subtype, c.m1, c.m2);
    const std::array<double, 5> r = reals(d.line);
    ASSERT_NEAR(r[1], 1.0, 1e-12) << "the unit normal of the line is (0, 1)";
    double point[4] = {c.x, 20.0, 0, 0};
    int value[2] = {c.kind, -1};
    int status = -1;
    C_fkdm1_chgdim(3, &d.set, point, value, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(end_marks(d.line), c.after);
  }
}

}  // namespace
}  // namespace qz::test
