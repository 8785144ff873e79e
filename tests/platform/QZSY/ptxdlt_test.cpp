// The leader end point on a point symbol: the symbol's position, refusals
// of missing or non-finite input, and the call record.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "qzsy.h"

namespace {

TEST(PointSymbolLeaderEnd, IsTheSymbolPositionForAnyStartAndSymbol) {
  // The call list is shared by the whole process and these tests have no fixture to reset it, so
  // it is emptied here for the count of one below to hold.
  qz::symbol::calls().clear();
  const double p[2] = {-3.5, 7.0};
  const double q[5] = {4.0, -2.0, 0.0, 1.0, 6.5};
  double r[2] = {0, 0};
  EXPECT_EQ(C_fksy2_ptxdlt(p, q, r), 0);
  EXPECT_EQ(r[0], 4.0);
  EXPECT_EQ(r[1], -2.0);
  ASSERT_EQ(qz::symbol::calls().size(), 1u);
  EXPECT_EQ(qz::symbol::calls()[0], "C_fksy2_ptxdlt -3.5 7 4 -2");
}

// The start point does not influence the result, but it is checked like the symbol: a NaN in p is
// refused just as an infinity in q is. The 9s in r must survive the five refusals.
TEST(PointSymbolLeaderEnd, RefusesMissingOrNonFiniteInputAndLeavesTheResult) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double p[2] = {1, 1};
  const double q[5] = {2, 2, 1, 0, 4};
  double r[2] = {9, 9};
  EXPECT_EQ(C_fksy2_ptxdlt(nullptr, q, r), 1);
  EXPECT_EQ(C_fksy2_ptxdlt(p, nullptr, r), 1);
  EXPECT_EQ(C_fksy2_ptxdlt(p, q, nullptr), 1);
  const double bad_p[2] = {nan, 1};
  const double bad_q[5] = {2, inf, 1, 0, 4};
  EXPECT_EQ(C_fksy2_ptxdlt(bad_p, q, r), 1);
  EXPECT_EQ(C_fksy2_ptxdlt(p, bad_q, r), 1);
  EXPECT_EQ(r[0], 9.0);
  EXPECT_EQ(r[1], 9.0);
}

}  // namespace
