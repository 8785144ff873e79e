// Corners whose elements would leave the model's range (+-1e9): a radius,
// chamfer distance or angle, keyed or kept from the last use, that the
// model holds as a value but whose arc, corner point, chamfer line or
// trimmed ends would lie beyond it, run through the corner function entry
// end to end. Such a corner is one that cannot be made: the command's
// message for it, every element as it was, nothing new kept; the same
// values on a geometry the model holds make the corner, whose elements all
// lie within the range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "QZFK3/internal/fkcn1_entry.h"
#include "corner_command_fixture.h"
#include "qzfk3.h"

namespace qz::test {
namespace {

constexpr double kLimit = 1e9;  // the model's range

class CornerWithinModel : public CornerCommand {
 protected:
  void TearDown() override {
    qz::vmi1::view_state().scale = 1.0;
    CornerCommand::TearDown();
  }
  // The save area as the last use left it: radius, chamfer distance (view
  // units) and angle (degrees).
  static void keep(double radius, double distance, double degrees) {
    const double angle = degrees * kPi / 180.0;
    auto area = qz::corner::corner_settings_save_area();
    std::fill(area.begin(), area.end(), 0);
    std::memcpy(area.data() + cn::kFilletRadiusByte, &radius, sizeof radius);
    std::memcpy(area.data() + cn::kChamferDistanceByte, &distance, sizeof distance);
    std::memcpy(area.data() + cn::kChamferAngleByte, &angle, sizeof angle);
  }
  // One use of the corner function with `item` of menu 1 (1 fillet, 2
  // chamfer, 3 corner modify) chosen and the trimming choice `trimming` (1
  // both lines, 4 neither) in the fillet's and the chamfer's menus.
  Outcome use(int item, int trimming, dlm::Script script) {
    C_mgqry_update(1);
    Outcome o;
    o.run = run_dialogue(
        [&] {
          DLM_menu_change(1, 1, item);
          DLM_menu_change(2, 1, trimming);
          DLM_menu_change(3, 1, trimming);
          return C_fkcn1_maincn();
        },
        std::move(script));
    o.event = 6;
    return o;
  }
  static bool within(double v) { return std::isfinite(v) && std::fabs(v) <= kLimit; }
  // Every value and end of each live line, arc and point within the range.
  void expect_all_within_model() {
    for (const ElementPointer& l : of_type(2)) {
      const auto v = reals(l, 5);
      const auto e = ends(l);
      SCOPED_TRACE(::testing::Message() << "line " << l.index);
      for (double x : {v[2], v[3], v[4], e.first.first, e.first.second, e.second.first, e.second.second})
        EXPECT_TRUE(within(x)) << x;
    }
    for (const ElementPointer& a : of_type(3)) {
      const auto v = reals(a, 5);
      SCOPED_TRACE(::testing::Message() << "arc " << a.index);
      for (double x : {v[0], v[1], v[2], v[0] + v[2] * std::cos(v[3]), v[1] + v[2] * std::sin(v[3]),
                       v[0] + v[2] * std::cos(v[4]), v[1] + v[2] * std::sin(v[4])})
        EXPECT_TRUE(within(x)) << x;
    }
    for (const ElementPointer& p : of_type(1)) {
      const auto v = reals(p, 2);
      EXPECT_TRUE(within(v[0]) && within(v[1])) << "point " << p.index << " at " << v[0] << " " << v[1];
    }
  }
};

// The geometries of the rows. A row's steps: "1", "2", "3" the pick of
// that element where the shape places it, "c" a confirm (the first step of
// corner modify: the pick of the corner), "kTEXT" a key-in, "i" the
// indication of the row's position inside the corner.
enum class Shape {
  wedge,          // L1 along x, L2 at 45 degrees, from the origin
  open,           // L1 at 45 degrees, L2 at -45 degrees, from the origin
  square,         // L1 along x, L2 along y, from the origin
  far,            // L1 at 45 degrees from the origin to (7e8, 7e8), L2 along x = 9e8: they meet at (9e8, 9e8)
  slot,           // L1 along y = 0 and L2 along y = 1e8 to x = 9e8, L3 across at x = 9.8e8
  filleted,       // the wedge with a fillet of radius 5
  open_filleted,  // the open right angle with a fillet of radius 5
  chamfered,      // the square with a chamfer from (10, 0) to (0, 10)
};

// The elements of a shape and where the steps pick them.
struct Picks {
  std::vector<ElementPointer> elements;  // "1", "2", "3"
  std::vector<Point> at;                 // where each is picked
  ElementPointer corner{};               // the fillet or chamfer corner modify picks
  Point corner_at{};                     // where it is picked
};

TEST_F(CornerWithinModel, ACornerWhoseElementsWouldLeaveTheModelIsNotMade) {
  constexpr int kFillet = 1, kChamfer = 2, kModify = 3;
  constexpr int kNoCorner = 18, kNoChamfer = 19;
  struct Case {
    const char* what;
    int item;
    Shape shape;
    double scale;                      // of the active view
    double radius, distance, degrees;  // kept from the last use
    std::vector<std::string> steps;
    Point inside;
    int trimming;  // 1 both lines, 4 neither
    bool made;
    int message;  // shown when the corner is not made
  };
  // The fillet of radius r in the 45-degree wedge has its centre at
  // (r (1 + sqrt 2), r), as is its tangent point on L1: beyond the model
  // from r = 4.15e8 on; in the open right angle at (r sqrt 2, 0), its
  // tangent points at (r, +-r) / sqrt 2 within the model. The chamfer
  // of distance d at 60 degrees on the square ends at (0, d tan 60) on L2,
  // at 45 degrees at (0, d).
  const Case cases[] = {
      {"fillet radius keyed 1e9", kFillet, Shape::wedge, 1.0, 5.0, 3.0, 30.0, {"1", "2", "k1e9", "i"}, {10, 3}, 1,
       false, kNoCorner},
      {"fillet radius keyed 4.2e8", kFillet, Shape::wedge, 1.0, 5.0, 3.0, 30.0, {"1", "2", "k4.2e8", "i"}, {10, 3}, 1,
       false, kNoCorner},
      {"fillet radius keyed 4e8", kFillet, Shape::wedge, 1.0, 5.0, 3.0, 30.0, {"1", "2", "k4e8", "i"}, {10, 3}, 1,
       true, 0},
      {"fillet radius keyed 1e9, neither line trimmed", kFillet, Shape::wedge, 1.0, 5.0, 3.0, 30.0,
       {"1", "2", "k1e9", "i"}, {10, 3}, 4, false, kNoCorner},
      {"fillet radius keyed 8e8 in the open right angle", kFillet, Shape::open, 1.0, 5.0, 3.0, 30.0,
       {"1", "2", "k8e8", "i"}, {10, 0}, 1, false, kNoCorner},
      {"fillet radius keyed 7e8 in the open right angle", kFillet, Shape::open, 1.0, 5.0, 3.0, 30.0,
       {"1", "2", "k7e8", "i"}, {10, 0}, 1, true, 0},
      {"fillet radius kept 1e9, confirmed", kFillet, Shape::wedge, 1.0, 1e9, 3.0, 30.0, {"1", "2", "c", "i"},
       {10, 3}, 1, false, kNoCorner},
      {"fillet radius 1e6 keyed in a view of scale 1000", kFillet, Shape::wedge, 1000.0, 5.0, 3.0, 30.0,
       {"1", "2", "k1e6", "i"}, {10, 3}, 1, false, kNoCorner},
      {"continuous fillet, radius kept 1e9", kFillet, Shape::wedge, 1.0, 1e9, 3.0, 30.0, {"c", "1", "2"}, {}, 1,
       false, kNoCorner},
      {"continuous fillet, radius kept 4e8", kFillet, Shape::wedge, 1.0, 4e8, 3.0, 30.0, {"c", "1", "2"}, {}, 1,
       true, 0},
      // A sharp corner (no radius given) extends L1 to (9e8, 9e8): within
      // the model in x and y, but at 1.27e9 along the line.
      {"sharp corner extending a line beyond the model", kFillet, Shape::far, 1.0, 0.0, 3.0, 30.0,
       {"1", "2", "i"}, {8.9e8, 8.8e8}, 1, false, kNoCorner},
      // The slot arc of radius 5e7 beyond the line across has its centre
      // at (1.03e9, 5e7); the one before it at (9.3e8, 5e7).
      {"slot arc beyond the model", kFillet, Shape::slot, 1.0, 0.0, 3.0, 30.0, {"1", "2", "3", "i"},
       {9.9e8, 5e7}, 1, false, kNoChamfer},
      {"slot arc within the model", kFillet, Shape::slot, 1.0, 0.0, 3.0, 30.0, {"1", "2", "3", "i"},
       {9.7e8, 5e7}, 1, true, 0},
      {"chamfer kept 1e9 at 60 degrees", kChamfer, Shape::square, 1.0, 5.0, 1e9, 60.0, {"1", "2", "c", "c", "i"},
       {2, 2}, 1, false, kNoChamfer},
      {"chamfer kept 1e9 at 60 degrees, neither line trimmed", kChamfer, Shape::square, 1.0, 5.0, 1e9, 60.0,
       {"1", "2", "c", "c", "i"}, {2, 2}, 4, false, kNoChamfer},
      {"chamfer kept 9e8 at 45 degrees", kChamfer, Shape::square, 1.0, 5.0, 9e8, 45.0, {"1", "2", "c", "c", "i"},
       {2, 2}, 1, true, 0},
      {"chamfer keyed 1e6 at 60 degrees in a view of scale 1000", kChamfer, Shape::square, 1000.0, 5.0, 3.0, 30.0,
       {"1", "2", "k1000000", "k60", "i"}, {2, 2}, 1, false, kNoChamfer},
      {"continuous chamfer keyed 1e6 at 60 degrees, scale 1000", kChamfer, Shape::square, 1000.0, 5.0, 3.0, 30.0,
       {"c", "1", "k1000000", "k60", "2"}, {}, 1, false, kNoChamfer},
      {"modified fillet radius keyed 1e9", kModify, Shape::filleted, 1.0, 5.0, 3.0, 30.0, {"c", "k1e9"}, {}, 1, false,
       kNoCorner},
      {"modified fillet radius kept 1e9, confirmed", kModify, Shape::filleted, 1.0, 1e9, 3.0, 30.0, {"c", "c"}, {}, 1,
       false, kNoCorner},
      {"modified fillet radius keyed 4e8", kModify, Shape::filleted, 1.0, 5.0, 3.0, 30.0, {"c", "k4e8"}, {}, 1, true,
       0},
      {"modified fillet radius keyed 8e8 in the open right angle", kModify, Shape::open_filleted, 1.0, 5.0, 3.0, 30.0,
       {"c", "k8e8"}, {}, 1, false, kNoCorner},
      {"modified fillet radius keyed 7e8 in the open right angle", kModify, Shape::open_filleted, 1.0, 5.0, 3.0, 30.0,
       {"c", "k7e8"}, {}, 1, true, 0},
      {"modified chamfer keyed 1e6 at 60 degrees, scale 1000", kModify, Shape::chamfered, 1000.0, 5.0, 3.0, 30.0,
       {"c", "k1000000,60"}, {}, 1, false, kNoCorner},
      {"modified chamfer keyed 9e5 at 45 degrees, scale 1000", kModify, Shape::chamfered, 1000.0, 5.0, 3.0, 30.0,
       {"c", "k900000,45"}, {}, 1, true, 0},
  };
  const double c5 = 5.0 * (1.0 + std::sqrt(2.0));  // the 5 fillet's centre x in the wedge
  const double t5 = (c5 + 5.0) / 2.0;              // its tangent point on L2, (t5, t5)
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    qz::vmi1::view_state().scale = c.scale;
    keep(c.radius, c.distance, c.degrees);
    Picks p;
    switch (c.shape) {
      case Shape::wedge:
        p.elements = {line(0, 0, 20, 0), line(0, 0, 20, 20)};
        p.at = {{15, 0}, {15, 15}};
        break;
      case Shape::open:
        p.elements = {line(0, 0, 20, 20), line(0, 0, 20, -20)};
        p.at = {{15, 15}, {15, -15}};
        break;
      case Shape::square:
        p.elements = {line(0, 0, 20, 0), line(0, 0, 0, 20)};
        p.at = {{15, 0}, {0, 15}};
        break;
      case Shape::far:
        p.elements = {line(0, 0, 7e8, 7e8), line(9e8, 0, 9e8, 8e8)};
        p.at = {{3e8, 3e8}, {9e8, 4e8}};
        break;
      case Shape::slot:
        p.elements = {line(0, 0, 9e8, 0), line(0, 1e8, 9e8, 1e8), line(9.8e8, 0, 9.8e8, 1e8)};
        p.at = {{4e8, 0}, {4e8, 1e8}, {9.8e8, 5e7}};
        break;
      case Shape::filleted:
        p.elements = {line(c5, 0, 30, 0), line(t5, t5, 20, 20)};
        p.corner = arc(c5, 5, 5, 0.75 * kPi, 1.5 * kPi);
        p.corner_at = {c5 - 5.0, 5.0};
        break;
      case Shape::open_filleted: {
        const double t = 5.0 / std::sqrt(2.0);
        p.elements = {line(t, t, 20, 20), line(t, -t, 20, -20)};
        p.corner = arc(2.0 * t, 0, 5, 0.75 * kPi, 1.25 * kPi);
        p.corner_at = {2.0 * t - 5.0, 0.0};
        break;
      }
      case Shape::chamfered:
        p.elements = {line(10, 0, 20, 0), line(0, 10, 0, 20)};
        p.corner = line(10, 0, 0, 10);
        p.corner_at = {5, 5};
        break;
    }
    std::vector<ElementPointer> before = p.elements;
    if (p.corner.index != 0) before.push_back(p.corner);
    std::vector<std::vector<std::int32_t>> words_before;
    for (const ElementPointer& e : before) words_before.push_back(words(e));
    const std::size_t lines = of_type(2).size(), arcs = of_type(3).size(), points = of_type(1).size();

    dlm::Script script;
    const bool modify = c.item == kModify;
    for (const std::string& s : c.steps) {
      if (s == "c" && modify && script.empty()) {
        script.push_back(dlm::pick(p.corner, p.corner_at.first, p.corner_at.second, p.corner));
      } else if (s == "c") {
        script.push_back(dlm::confirm());
      } else if (s == "i") {
        script.push_back(dlm::indicate(c.inside.first, c.inside.second));
      } else if (s[0] == 'k') {
        script.push_back(dlm::key(s.substr(1)));
      } else {
        // The slot corner's third pick names the element under it.
        const std::size_t k = static_cast<std::size_t>(s[0] - '1');
        const ElementPointer under = k == 2 ? p.elements[k] : ElementPointer{};
        script.push_back(dlm::pick(p.elements[k], p.at[k].first, p.at[k].second, under));
      }
    }
    script.push_back(dlm::end());
    const Outcome o = use(c.item, c.trimming, script);

    if (c.made) {
      EXPECT_FALSE(o.shown(kNoCorner) || o.shown(kNoChamfer));
      EXPECT_NE(words(modify ? p.corner : p.elements[0]), words_before[modify ? 2 : 0]) << "the corner is made";
    } else {
      EXPECT_TRUE(o.shown(c.message));
      for (std::size_t k = 0; k < before.size(); ++k) {
        EXPECT_TRUE(live(before[k])) << "element " << k;
        EXPECT_EQ(words(before[k]), words_before[k]) << "element " << k << " as it was";
      }
      EXPECT_EQ(of_type(2).size(), lines) << "no chamfer line";
      EXPECT_EQ(of_type(3).size(), arcs) << "no arc";
      EXPECT_EQ(of_type(1).size(), points) << "no corner point";
    }
    expect_all_within_model();
    EXPECT_MODEL_SOUND(model);
  }
}

}  // namespace
}  // namespace qz::test
