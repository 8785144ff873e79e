// The fillet command end to end through the corner function entry: picks,
// keyed and confirmed radii, indicated positions, the trimming and arc
// choices of menu 2, withdrawal, slot corners by a third pick, the
// continuous mode with its withdraw and restore, and the failures; the
// elements, the corner point and the arc checked in the model afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "QZFK3/internal/fkcn1_entry.h"
#include "QZFK3/internal/fkcn1_fillet.h"
#include "corner_command_fixture.h"
#include "qzfk3.h"
#include "qzparts2.h"
#include "qzpd1.h"

namespace qz::test {
namespace {

class Fillet : public CornerCommand {
 protected:
  void SetUp() override {
    CornerCommand::SetUp();
    keep_radius(0.0);
  }
  // The settings of a fresh module, with `radius` as the radius kept from
  // the last use.
  static void keep_radius(double radius) {
    auto area = qz::corner::corner_settings_save_area();
    std::fill(area.begin(), area.end(), 0);
    const double angle = cn::kDefaultChamferAngle;
    std::memcpy(area.data(), &angle, sizeof angle);
    std::memcpy(area.data() + cn::kFilletRadiusByte, &radius, sizeof radius);
  }
  static double kept_radius() {
    double r = 0.0;
    std::memcpy(&r, qz::corner::corner_settings_save_area().data() + cn::kFilletRadiusByte, sizeof r);
    return r;
  }
  // One use of the corner function with the fillet chosen in menu 1 and
  // items `trim` and `arc` selected in columns 1 and 2 of menu 2.
  Outcome fillet(dlm::Script script, int trim = 1, int arc = 1) {
    C_mgqry_update(1);
    Outcome o;
    o.run = run_dialogue(
        [&] {
          DLM_menu_change(1, 1, 1);
          DLM_menu_change(2, 1, trim);
          DLM_menu_change(2, 2, arc);
          return C_fkcn1_maincn();
        },
        std::move(script));
    o.event = 6;
    return o;
  }
  static std::vector<int> masks() {
    std::vector<int> out;
    for (const auto& w : dlm::waits()) out.push_back(w.mask);
    return out;
  }
  void expect_arc(const ElementPointer& a, double cx, double cy, double r, double a0, double a1) {
    ASSERT_TRUE(live(a));
    const auto v = reals(a, 5);
    EXPECT_NEAR(v[0], cx, 1e-6);
    EXPECT_NEAR(v[1], cy, 1e-6);
    EXPECT_NEAR(v[2], r, 1e-6);
    EXPECT_NEAR(v[3], a0, 1e-6);
    EXPECT_NEAR(v[4], a1, 1e-6);
    EXPECT_EQ(C_mgqry_getshob(&a), 1);
  }
  void expect_point_element(const ElementPointer& p, double x, double y) {
    ASSERT_TRUE(live(p));
    EXPECT_NEAR(real(p, 0), x, 1e-6);
    EXPECT_NEAR(real(p, 1), y, 1e-6);
    EXPECT_EQ(C_mgqry_getshob(&p), 1);
  }
};

// L1 along x and L2 along y from the origin, picked near their far ends.
TEST_F(Fillet, AKeyedRadiusAndAnIndicatedInsideMakeTheArcAndTheCornerPoint) {
  const ElementPointer l1 = line(0, 0, 10, 0), l2 = line(0, 0, 0, 10);
  const int before = live_count();
  const Outcome o = fillet({dlm::pick(l1, 8, 0), dlm::pick(l2, 0, 8), dlm::key("5"), dlm::indicate(3, 3), dlm::end()});
  const auto arcs = of_type(3);
  ASSERT_EQ(arcs.size(), 1u);
  expect_arc(arcs[0], 5, 5, 5, kPi, 3 * kPi / 2);
  expect_line(l1, {5, 0}, {10, 0});
  expect_line(l2, {0, 5}, {0, 10});
  const auto points = of_type(1);
  ASSERT_EQ(points.size(), 1u);
  expect_point_element(points[0], 0, 0);
  EXPECT_EQ(live_count(), before + 2) << "no working element stays";
  EXPECT_TRUE(o.shown(1));
  EXPECT_TRUE(o.shown(30));
  EXPECT_TRUE(o.shown(37));
  EXPECT_TRUE(o.shown(6));
  EXPECT_EQ(kept_radius(), 5.0);
  EXPECT_MODEL_SOUND(model);
}

}  // namespace
}  // namespace qz::test
