// The corner settings the function keeps from one use to the next (fillet
// radius, chamfer distance and angle) against the key-ins of the commands
// that change them: run through the corner function entry from the save
// area, a key-in the model cannot hold is refused and leaves the kept value
// as it was, in the working block and in the save area the next use reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "QZFK3/internal/fkcn1_entry.h"
#include "corner_command_fixture.h"
#include "qzfk3.h"

namespace qz::test {
namespace {

class KeptCornerSettings : public CornerCommand {
 protected:
  void TearDown() override {
    qz::vmi1::view_state().scale = 1.0;
    CornerCommand::TearDown();
  }
  // The save area as the last use left it: the given radius, chamfer
  // distance and angle (radians).
  static void keep(double radius, double distance, double angle) {
    auto area = qz::corner::corner_settings_save_area();
    std::fill(area.begin(), area.end(), 0);
    std::memcpy(area.data() + cn::kFilletRadiusByte, &radius, sizeof radius);
    std::memcpy(area.data() + cn::kChamferDistanceByte, &distance, sizeof distance);
    std::memcpy(area.data() + cn::kChamferAngleByte, &angle, sizeof angle);
  }
  static double kept(std::size_t byte) {
    double v = 0.0;
    std::memcpy(&v, qz::corner::corner_settings_save_area().data() + byte, sizeof v);
    return v;
  }
  // One use of the corner function with `item` of menu 1 (1 fillet, 2
  // chamfer) chosen.
  Outcome use(int item, dlm::Script script) {
    C_mgqry_update(1);
    Outcome o;
    o.run = run_dialogue(
        [&] {
          DLM_menu_change(1, 1, item);
          DLM_menu_change(3, 1, 1);
          return C_fkcn1_maincn();
        },
        std::move(script));
    o.event = 6;
    return o;
  }
};

TEST_F(KeptCornerSettings, AKeyInTheModelCannotHoldLeavesTheKeptValue) {
  constexpr int kFillet = 1, kChamfer = 2;
  const double kAngle = 30.0 * kPi / 180.0;
  struct Case {
    const char* what;
    int item;
    double scale;  // of the active view
    // The script between the picks of L1 (at 8 0) and L2 (at 0 8), which
    // each case places itself: "1" and "2" stand for them.
    std::vector<std::string> steps;
    double radius, distance, angle_degrees;  // kept afterwards
  };
  const Case cases[] = {
      // The fillet after two picks: the kept radius is 5.
      {"fillet radius 1e300", kFillet, 1.0, {"1", "2", "k1e300"}, 5.0, 3.0, 30.0},
      {"fillet radius beyond the model", kFillet, 1.0, {"1", "2", "k2e9"}, 5.0, 3.0, 30.0},
      {"fillet radius beyond once scaled", kFillet, 1e4, {"1", "2", "k2e5"}, 5.0, 3.0, 30.0},
      {"fillet radius taken", kFillet, 1.0, {"1", "2", "k-7"}, 7.0, 3.0, 30.0},
      // The radius prompt of the continuous mode, before the first pick.
      {"continuous radius 1e300", kFillet, 1.0, {"c", "k1e300"}, 5.0, 3.0, 30.0},
      {"continuous radius beyond once scaled", kFillet, 1e4, {"c", "k2e5"}, 5.0, 3.0, 30.0},
      {"continuous radius taken", kFillet, 1.0, {"c", "k6"}, 6.0, 3.0, 30.0},
      // A radius keyed in the continuous mode after the first pick.
      {"continuous radius after a pick", kFillet, 1.0, {"c", "1", "k1e300"}, 5.0, 3.0, 30.0},
      // The chamfer's distance: at most 1,000,000, and the model must hold
      // it once scaled.
      {"chamfer distance beyond once scaled", kChamfer, 1e4, {"1", "2", "k1000000"}, 5.0, 3.0, 30.0},
      {"chamfer distance held to its limit", kChamfer, 1.0, {"1", "2", "k1e300"}, 5.0, 1e6, 30.0},
      {"chamfer angle no angle", kChamfer, 1.0, {"1", "2", "k4", "k180"}, 5.0, 4.0, 30.0},
      // Both values keyed in the continuous mode: the distance refused
      // alone, the angle taken.
      {"continuous chamfer distance beyond once scaled", kChamfer, 1e4, {"c", "1", "k2", "k40", "k1000000,50"},
       5.0, 2.0, 50.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    qz::vmi1::view_state().scale = c.scale;
    keep(5.0, 3.0, kAngle);
    const ElementPointer l1 = line(0, 0, 10, 0), l2 = line(0, 0, 0, 10);
    dlm::Script script;
    for (const std::string& s : c.steps) {
      if (s == "1") script.push_back(dlm::pick(l1, 8, 0));
      if (s == "2") script.push_back(dlm::pick(l2, 0, 8));
      if (s == "c") script.push_back(dlm::confirm());
      if (s[0] == 'k') script.push_back(dlm::key(s.substr(1)));
    }
    script.push_back(dlm::end());
    use(c.item, script);
    EXPECT_EQ(kept(cn::kFilletRadiusByte), c.radius);
    EXPECT_EQ(CNCOM.real(cn::kFilletRadiusByte), c.radius) << "the working block";
    EXPECT_EQ(kept(cn::kChamferDistanceByte), c.distance);
    EXPECT_NEAR(kept(cn::kChamferAngleByte), c.angle_degrees * kPi / 180.0, 1e-9);
    EXPECT_TRUE(of_type(3).empty()) << "no arc is made";
    EXPECT_MODEL_SOUND(model);
  }
}

}  // namespace
}  // namespace qz::test
