// Tests of the witness-line alignment with a picked line: the line takes
// the reference's normal and distance exactly when the two are parallel,
// also when a rounding error gives the new normal a tiny component of the
// other sign. The alignment reference is process state of the dimensioning
// library that only its own commands set, so this program compiles the
// witness-line maker and that state in (the dimensioning library's own
// copies stay unused here).
#include <gtest/gtest.h>

#include <array>

#include "QZDM/internal/dm_state.h"
#include "QZDM/dm_fixture.h"

namespace qz::test {
namespace {

class Alignment : public DimModel {
 protected:
  void TearDown() override {
    qz::dm::ext_line_data_exist = 0;
    DimModel::TearDown();
  }
  static std::array<double, 5> reals5(const ElementPointer& e) {
    std::array<double, 5> r{};
    EXPECT_EQ(C_mgqry_retrve(&e, 5, 0, r.data()), 0);
    return r;
  }
  static std::array<double, 2> at(const std::array<double, 5>& l, double t) {
    return {l[2] * l[0] + t * l[1], l[2] * l[1] - t * l[0]};
  }
  int model_ = 0;
};

TEST_F(Alignment, WitnessLineTakesTheReferenceLineExactly) {
  struct Case {
    const char* what;
    double foot_dy;                 // foot (10, 5 + foot_dy) from (0, 5)
    std::array<double, 3> ref;      // ext_line before
    std::array<double, 3> want;     // normal and distance of the line
  };
  const Case cases[] = {
      {"same signs within the tolerance", -1e-8, {0.0, 1.0, 5.0}, {0.0, 1.0, 5.0}},
      {"a tiny negative component from rounding", 1e-11, {0.0, 1.0, 5.0}, {0.0, 1.0, 5.0}},
      {"an opposite reference", 1e-11, {0.0, -1.0, -5.0}, {0.0, 1.0, 5.0}},
  };
  for (const Case& c : cases) {
    qz::dm::ext_line = c.ref;
    qz::dm::ext_line_data_exist = 1;
    const double pts[4] = {0.0, 5.0, 10.0, 5.0 + c.foot_dy};
    ElementPointer w{model, 0};
    int status = -1;
    C_fkdm2_makxtn(1, 2, pts, &w, &status);
    ASSERT_EQ(status, 0) << c.what;
    const auto l = reals5(w);
    EXPECT_EQ(l[0], c.want[0]) << c.what;
    EXPECT_EQ(l[1], c.want[1]) << c.what;
    EXPECT_EQ(l[2], c.want[2]) << c.what;
    const auto p = at(l, l[3]), q = at(l, l[4]);
    EXPECT_NEAR(p[0], 0.0, 1e-6) << c.what << ": the extent is kept";
    EXPECT_NEAR(p[1], 5.0, 1e-6) << c.what;
    EXPECT_NEAR(q[0], 11.0, 1e-6) << c.what;
  }
  // Not parallel: the line keeps its own normal.
  qz::dm::ext_line = {0.0, 1.0, 5.0};
  const double steep[4] = {0.0, 5.0, 10.0, 6.0};
  ElementPointer w{model, 0};
  int status = -1;
  C_fkdm2_makxtn(1, 2, steep, &w, &status);
  ASSERT_EQ(status, 0);
  EXPECT_NE(reals5(w)[0], 0.0);
}

}  // namespace
}  // namespace qz::test
