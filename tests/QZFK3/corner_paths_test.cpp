// End-to-end tests of corner paths through the corner function: a position
// indicated before the second pick of a normal fillet (it decides which
// part of the first element is kept), and the fillet type changed in menu
// 4 of corner modify before the rebuild.
//
// Workload: one short scripted run per case on two lines and an arc.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "QZFK3/internal/fkcn1_entry.h"
#include "corner_command_fixture.h"
#include "qzfk3.h"

namespace qz::test {
namespace {

class CornerPaths : public CornerCommand {
 protected:
  void SetUp() override {
    CornerCommand::SetUp();
    // A fresh module: no radius kept from an earlier use.
    auto area = qz::corner::corner_settings_save_area();
    std::fill(area.begin(), area.end(), 0);
    const double angle = cn::kDefaultChamferAngle;
    std::memcpy(area.data(), &angle, sizeof angle);
  }
  // One use of the corner function with the fillet chosen in menu 1,
  // trimming both elements and the plain arc (menu 2 items 1 and 1).
  Outcome fillet(dlm::Script script) {
    C_mgqry_update(1);
    Outcome o;
    o.run = run_dialogue(
        [&] {
          DLM_menu_change(1, 1, 1);
          DLM_menu_change(2, 1, 1);
          DLM_menu_change(2, 2, 1);
          return C_fkcn1_maincn();
        },
        std::move(script));
    o.event = 6;
    return o;
  }
  Outcome modify(dlm::Script script) {
    return play([](int* e) { C_fkcn1_cnrmod(e); }, 1, 3, std::move(script));
  }
  void expect_arc(const ElementPointer& a, double cx, double cy, double r, double a0, double a1) {
    ASSERT_TRUE(live(a));
    const auto v = reals(a, 5);
    EXPECT_NEAR(v[0], cx, 1e-6);
    EXPECT_NEAR(v[1], cy, 1e-6);
    EXPECT_NEAR(v[2], r, 1e-6);
    const auto turn = [](double x) { return std::remainder(x, 2 * kPi); };
    EXPECT_NEAR(turn(v[3] - a0), 0.0, 1e-6) << v[3];
    EXPECT_NEAR(turn(v[4] - a1), 0.0, 1e-6) << v[4];
  }
};

TEST_F(CornerPaths, APositionBeforeTheSecondPickDecidesTheKeptPartOfTheFirstElement) {
  // Lines crossing at the origin, the fillet of radius 5 in the quadrant of
  // (3, 3). The first line keeps its part on the side of the position
  // indicated before the second pick; without one, on the side of the
  // final position. The second line keeps its part on the final position's
  // side either way.
  struct Case {
    std::string what;
    bool early;
    double ex, ey;  // the early position
    Point first_start, first_end;
  };
  const Case cases[] = {
      {"no early position", false, 0, 0, {5, 0}, {10, 0}},
      {"early position on the far side", true, -3, 3, {-10, 0}, {5, 0}},
      {"early position on the same side", true, 3, -3, {5, 0}, {10, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const ElementPointer l1 = line(-10, 0, 10, 0), l2 = line(0, -10, 0, 10);
    dlm::Script script{dlm::pick(l1, 8, 0)};
    if (c.early) script.push_back(dlm::indicate(c.ex, c.ey));
    script.insert(script.end(), {dlm::pick(l2, 0, 8), dlm::key("5"), dlm::indicate(3, 3), dlm::end()});
    const Outcome o = fillet(script);
    EXPECT_TRUE(o.run.sound());
    const auto arcs = of_type(3);
    ASSERT_EQ(arcs.size(), 1u);
    expect_arc(arcs[0], 5, 5, 5, kPi, 1.5 * kPi);
    expect_line(l1, c.first_start, c.first_end);
    expect_line(l2, {0, 5}, {0, 10});
    EXPECT_EQ(o.times(30), 1) << "the second-element prompt once";
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(CornerPaths, TheFilletTypeChosenInMenuFourIsTheOneRebuilt) {
  // The fillet of radius 5 at the origin between v (along y from (0, 5))
  // and h (along x from (5, 0)): a plain fillet (menu 4 item 1). Item 2
  // chosen before the radius 5 is keyed rebuilds it as the large arc of the
  // same circle, from h round the far side to v; the lines keep their ends.
  const ElementPointer v = line(0, 5, 0, 20), h = line(5, 0, 20, 0);
  const ElementPointer corner = arc(5, 5, 5, kPi, 1.5 * kPi);
  const Outcome o = modify({dlm::pick(corner, 1.5, 1.5, corner), dlm::menu(4, 2), dlm::key("5"), dlm::end()});
  EXPECT_TRUE(o.run.sound());
  EXPECT_TRUE(o.shown(62)) << "found as a plain fillet";
  EXPECT_TRUE(o.shown(57)) << "rebuilt";
  EXPECT_EQ(dlm::selected_item(4, 1), 2);
  expect_arc(corner, 5, 5, 5, -0.5 * kPi, kPi);
  expect_line(v, {0, 5}, {0, 20});
  expect_line(h, {5, 0}, {20, 0});
  EXPECT_MODEL_SOUND(model);
}

TEST_F(CornerPaths, AConfirmAtTheDistanceTakesTheKeptDistance) {
  // L1 along x and L2 along y from the origin, 45 degrees keyed, the inside
  // at (2, 2). A kept distance of 6 confirmed makes the chamfer from (6, 0)
  // to (0, 6); with no distance kept the confirm is ignored and the
  // distance prompt comes again, where 8 is keyed.
  struct Case {
    double kept;
    std::vector<std::string> keyed;  // after the confirm at the distance prompt
    double d;                        // the chamfer's distance from the corner
    int distance_prompts;            // message 34 shown
  };
  const Case cases[] = {{6.0, {"45"}, 6.0, 1}, {0.0, {"8", "45"}, 8.0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kept);
    SetUp();
    CNCOM.set_real(cn::kChamferDistanceByte, c.kept);
    const ElementPointer l1 = line(0, 0, 20, 0), l2 = line(0, 0, 0, 20);
    dlm::Script script{dlm::pick(l1, 15, 0), dlm::pick(l2, 0, 15), dlm::confirm()};
    for (const std::string& k : c.keyed) script.push_back(dlm::key(k));
    script.push_back(dlm::indicate(2, 2));
    script.push_back(dlm::end());
    const Outcome o = play([](int* e) { C_fkcn1_cham(e); }, 3, 1, script);
    EXPECT_TRUE(o.run.sound());
    const auto made = of_type(2, {l1, l2});
    ASSERT_EQ(made.size(), 1u);
    expect_line(made[0], {c.d, 0}, {0, c.d}, 1e-9);
    expect_line(l1, {c.d, 0}, {20, 0});
    expect_line(l2, {0, c.d}, {0, 20}, 1e-9);
    EXPECT_EQ(o.times(34), c.distance_prompts);
    EXPECT_MODEL_SOUND(model);
  }
}

}  // namespace
}  // namespace qz::test
