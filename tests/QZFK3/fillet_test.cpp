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
    // Angles are compared modulo a whole turn.
    const auto turn = [](double a) { return std::remainder(a, 2 * kPi); };
    EXPECT_NEAR(turn(v[3] - a0), 0.0, 1e-6) << v[3];
    EXPECT_NEAR(turn(v[4] - a1), 0.0, 1e-6) << v[4];
    EXPECT_EQ(C_mgqry_getshob(&a), 1);
    EXPECT_TRUE(drawn(a)) << "the arc is on the screen";
  }
  // The arcs of the model ordered by their centres.
  std::vector<ElementPointer> arcs_by_centre() {
    auto a = of_type(3);
    std::sort(a.begin(), a.end(), [&](const ElementPointer& p, const ElementPointer& q) {
      return std::make_pair(real(p, 0), real(p, 1)) < std::make_pair(real(q, 0), real(q, 1));
    });
    return a;
  }
  void expect_point_element(const ElementPointer& p, double x, double y) {
    ASSERT_TRUE(live(p));
    EXPECT_NEAR(real(p, 0), x, 1e-6);
    EXPECT_NEAR(real(p, 1), y, 1e-6);
    EXPECT_EQ(C_mgqry_getshob(&p), 1);
    EXPECT_TRUE(drawn(p)) << "the corner point is on the screen";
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

TEST_F(Fillet, AConfirmWithdrawsTheCornerAndGivesBothLinesBackWordForWord) {
  const ElementPointer l1 = line(0, 0, 10, 0), l2 = line(0, 0, 0, 10);
  const auto w1 = words(l1), w2 = words(l2);
  const int before = live_count();
  const Outcome o = fillet(
      {dlm::pick(l1, 8, 0), dlm::pick(l2, 0, 8), dlm::key("5"), dlm::indicate(3, 3), dlm::confirm(), dlm::end()});
  EXPECT_EQ(words(l1), w1);
  EXPECT_EQ(words(l2), w2);
  EXPECT_TRUE(of_type(3).empty()) << "the arc is taken back";
  EXPECT_TRUE(of_type(1).empty()) << "the corner point is taken back";
  EXPECT_EQ(live_count(), before);
  EXPECT_TRUE(o.shown(20)) << "the prompt after the withdrawal";
  EXPECT_EQ(C_mgqry_getshob(&l1), 1);
  EXPECT_EQ(C_mgqry_getshob(&l2), 1);
  EXPECT_MODEL_SOUND(model);
}

// L1 and L2 cross at the origin; the inside at (3, 3).
TEST_F(Fillet, WithNoRadiusTheCornerIsSharp) {
  struct Case {
    const char* what;
    dlm::Script script;
  };
  const std::vector<Case> cases = {
      {"never keyed", {dlm::pick({}, 8, 0), dlm::pick({}, 0, 8), dlm::indicate(3, 3), dlm::end()}},
      {"not keyed again after a withdrawal",
       {dlm::pick({}, 8, 0), dlm::pick({}, 0, 8), dlm::key("5"), dlm::indicate(3, 3), dlm::confirm(),
        dlm::indicate(3, 3), dlm::end()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const ElementPointer l1 = line(-5, 0, 10, 0), l2 = line(0, -5, 0, 10);
    dlm::Script script = c.script;
    script[0].element = l1;
    script[1].element = l2;
    fillet(script);
    expect_line(l1, {0, 0}, {10, 0});
    expect_line(l2, {0, 0}, {0, 10});
    EXPECT_TRUE(of_type(3).empty()) << "no arc";
    const auto points = of_type(1);
    ASSERT_EQ(points.size(), 1u);
    expect_point_element(points[0], 0, 0);
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(Fillet, TheRadiusIsKeptAbsoluteAndAConfirmTakesTheKeptOne) {
  struct Case {
    double kept;      // radius kept from the last use
    dlm::Step value;  // what the user gives after the two picks
    double radius;    // the arc's radius
  };
  const Case cases[] = {
      {0.0, dlm::key("-5"), 5.0},
      {4.0, dlm::confirm(), 4.0},
      {4.0, dlm::key("3"), 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    SetUp();
    keep_radius(c.kept);
    const ElementPointer l1 = line(0, 0, 10, 0), l2 = line(0, 0, 0, 10);
    const Outcome o = fillet({dlm::pick(l1, 8, 0), dlm::pick(l2, 0, 8), c.value, dlm::indicate(3, 3), dlm::end()});
    const auto arcs = of_type(3);
    ASSERT_EQ(arcs.size(), 1u);
    expect_arc(arcs[0], c.radius, c.radius, c.radius, kPi, 3 * kPi / 2);
    EXPECT_EQ(kept_radius(), c.radius);
    bool told = false;
    for (const auto& m : o.run.named("DLM_msg_pcmsgd"))
      told = told || (!m.ints.empty() && m.ints[0] == 5 && !m.reals.empty() && m.reals[0] == c.radius);
    EXPECT_TRUE(told) << "message 5 gives the radius";
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(Fillet, TheTrimmingChoiceAndProtectionDecideWhichElementsAreTrimmed) {
  struct Case {
    int trim;
    bool protect_second;
    bool first_trimmed, second_trimmed;
  };
  const Case cases[] = {
      {1, false, true, true},   {2, false, true, false}, {3, false, false, true},
      {4, false, false, false}, {1, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "trim " << c.trim << (c.protect_second ? " protected" : ""));
    SetUp();
    const ElementPointer l1 = line(0, 0, 10, 0), l2 = line(0, 0, 0, 10);
    const auto w1 = words(l1), w2 = words(l2);
    if (c.protect_second) qz::pdu::protect(l2);
    fillet({dlm::pick(l1, 8, 0), dlm::pick(l2, 0, 8), dlm::key("5"), dlm::indicate(3, 3), dlm::end()}, c.trim);
    if (c.first_trimmed) {
      expect_line(l1, {5, 0}, {10, 0});
    } else {
      EXPECT_EQ(words(l1), w1);
    }
    if (c.second_trimmed) {
      expect_line(l2, {0, 5}, {0, 10});
    } else {
      EXPECT_EQ(words(l2), w2);
    }
    const auto arcs = of_type(3);
    ASSERT_EQ(arcs.size(), 1u) << "the arc is stored in every case";
    expect_arc(arcs[0], 5, 5, 5, kPi, 3 * kPi / 2);
    EXPECT_EQ(of_type(1).size(), 1u) << "and the corner point";
    EXPECT_EQ(C_mgqry_getshob(&l1), 1);
    EXPECT_EQ(C_mgqry_getshob(&l2), 1);
    EXPECT_TRUE(drawn(l1)) << "trimmed or not, the first element is on the screen";
    EXPECT_TRUE(drawn(l2));
    qz::pdu::reset();
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(Fillet, MenuTwoChoicesAtAnyPromptChangeTheTrimmingAndTheArcChoice) {
  struct Case {
    int at;  // the choice before step `at` of the script
    int column, item;
    int trimming, arc1, arc2;  // CNCOM words 22 to 24 afterwards
  };
  const Case cases[] = {
      {0, 1, 4, 4, 0, 0},
      {1, 1, 4, 4, 0, 0},
      {2, 1, 4, 4, 0, 0},
      {3, 1, 4, 4, 0, 0},
      {2, 2, 2, 1, 1, 0},
      {3, 2, 3, 1, 1, 1},
      {1, 2, 1, 1, 0, 0},
      // After the corner: for the next one.
      {4, 1, 3, 3, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "before step " << c.at << ": " << c.column << "," << c.item);
    SetUp();
    const ElementPointer l1 = line(0, 0, 10, 0), l2 = line(0, 0, 0, 10);
    const auto w1 = words(l1);
    dlm::Script script = {dlm::pick(l1, 8, 0), dlm::pick(l2, 0, 8), dlm::key("5"), dlm::indicate(3, 3), dlm::end()};
    script.insert(script.begin() + c.at, dlm::menu(c.column, c.item));
    fillet(script);
    EXPECT_EQ(CNCOM.word(cn::kTrimming), c.trimming);
    EXPECT_EQ(CNCOM.word(cn::kArcChoice1), c.arc1);
    EXPECT_EQ(CNCOM.word(cn::kArcChoice2), c.arc2);
    if (c.trimming == 4) {
      EXPECT_EQ(words(l1), w1) << "the choice held for the corner";
    }
    EXPECT_EQ(of_type(1).size(), 1u);
    EXPECT_MODEL_SOUND(model);
  }
}

// Parallel lines y = 0 and y = 10: no position is admitted, and a third
// pick of the line across x = 0 or of a point between them makes a slot
// corner.
TEST_F(Fillet, ParallelLinesAdmitNoPositionAndAThirdPickMakesASlotCorner) {
  struct Case {
    bool point;
    double ix, iy;  // the indicated side
    double cx;      // the slot arc's centre x (y 5, radius 5)
  };
  for (const Case& c : {Case{false, 3, 5, 5}, Case{true, 12, 5, 10}}) {
    SCOPED_TRACE(c.point ? "point" : "line across");
    SetUp();
    const ElementPointer s1 = line(0, 0, 20, 0), s2 = line(0, 10, 20, 10);
    const ElementPointer third = c.point ? build->point(15, 5) : line(0, -5, 0, 15);
    const Outcome o = fillet({dlm::pick(s1, 18, 0), dlm::pick(s2, 18, 10), dlm::pick(third, c.point ? 15 : 0, 5, third),
                              dlm::indicate(c.ix, c.iy), dlm::end()});
    EXPECT_TRUE(o.shown(53));
    const auto m = masks();
    ASSERT_GE(m.size(), 3u);
    EXPECT_EQ(m[2], 13) << "pick, key-in and confirm only";
    const auto arcs = of_type(3);
    ASSERT_EQ(arcs.size(), 1u);
    const auto v = reals(arcs[0], 5);
    EXPECT_NEAR(v[0], c.cx, 1e-6);
    EXPECT_NEAR(v[1], 5.0, 1e-6);
    EXPECT_NEAR(v[2], 5.0, 1e-6);
    EXPECT_EQ(live(third), c.point) << "a line across goes, a point stays";
    EXPECT_EQ(qz::vmi1::selection().classes[0], 0) << "the traversal is given back";
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(Fillet, ConcentricArcsAskForAnotherSecondElement) {
  const ElementPointer a1 = arc(0, 0, 5, 0, kPi), a2 = arc(0, 0, 10, 0, kPi);
  const auto w1 = words(a1), w2 = words(a2);
  const Outcome o = fillet({dlm::pick(a1, 0, 5), dlm::pick(a2, 0, 10), dlm::key("1"), dlm::indicate(0, 7), dlm::end()});
  EXPECT_TRUE(o.shown(16));
  EXPECT_EQ(masks().back(), 0x1000001) << "only a new second element";
  EXPECT_EQ(words(a1), w1);
  EXPECT_EQ(words(a2), w2);
  EXPECT_TRUE(of_type(1).empty());
  EXPECT_EQ(of_type(3).size(), 2u);
  EXPECT_MODEL_SOUND(model);
}

// Arcs that do not meet have no sharp corner: the corner fails, and the
// entry starts the command again.
TEST_F(Fillet, ACornerFailureInNormalModeStartsTheCommandAgain) {
  const ElementPointer a1 = arc(0, 0, 5, 0, kPi), a2 = arc(20, 0, 5, 0, kPi);
  const auto w1 = words(a1), w2 = words(a2);
  const Outcome o = fillet({dlm::pick(a1, 0, 5), dlm::pick(a2, 20, 5), dlm::indicate(10, 5), dlm::end()});
  EXPECT_EQ(o.times(18), 1);
  EXPECT_EQ(o.times(1), 2) << "the first prompt again";
  EXPECT_EQ(words(a1), w1);
  EXPECT_EQ(words(a2), w2);
  EXPECT_TRUE(of_type(1).empty());
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Fillet, AFullModelLeavesOnlyAMenuChoiceOrTheEnd) {
  // The trimming choice 4 and no radius: the corner point is the one store.
  const ElementPointer l1 = line(-5, 0, 10, 0), l2 = line(0, -5, 0, 10);
  const auto w1 = words(l1), w2 = words(l2);
  qz::vmi1::fail_store(1);
  fillet({dlm::pick(l1, 8, 0), dlm::pick(l2, 0, 8), dlm::indicate(3, 3), dlm::end()}, 4);
  qz::vmi1::fail_store(0);
  EXPECT_EQ(masks().back(), 0x200000);
  EXPECT_EQ(words(l1), w1);
  EXPECT_EQ(words(l2), w2);
  EXPECT_TRUE(of_type(1).empty());
  EXPECT_MODEL_SOUND(model);
}

// The arc is the last store of a fillet: when it fails, the lines already
// trimmed get their data back.
TEST_F(Fillet, AnArcThatIsNotStoredLeavesTheLinesAsTheyWere) {
  const dlm::Script script = {dlm::pick({}, 8, 0), dlm::pick({}, 0, 8), dlm::key("5"), dlm::indicate(3, 3), dlm::end()};
  const auto play_with = [&](long fail) {
    const ElementPointer l1 = line(0, 0, 10, 0), l2 = line(0, 0, 0, 10);
    dlm::Script s = script;
    s[0].element = l1;
    s[1].element = l2;
    qz::vmi1::start_store_mode_log();
    const std::size_t from = qz::vmi1::store_mode_log().size();
    qz::vmi1::fail_store(fail);
    fillet(s);
    qz::vmi1::fail_store(0);
    long stores = 0;
    const auto log = qz::vmi1::store_mode_log();
    for (std::size_t k = from; k < log.size(); ++k) stores += log[k].op == 0 ? 1 : 0;
    return std::make_pair(stores, std::make_pair(l1, l2));
  };
  const long stores = play_with(0).first;
  ASSERT_GT(stores, 1);
  SetUp();
  const auto [ignored, lines] = play_with(stores);
  (void)ignored;
  expect_line(lines.first, {0, 0}, {10, 0});
  expect_line(lines.second, {0, 0}, {0, 10});
  EXPECT_TRUE(of_type(3).empty());
  EXPECT_TRUE(of_type(1).empty());
  EXPECT_EQ(masks().back(), 0x200000);
  EXPECT_MODEL_SOUND(model);
}

// A radius kept from the last use that the model cannot hold once scaled
// makes no arc: a confirm after two picks does not take it (the corner
// indicated then is sharp), and the continuous mode, which uses it without
// a confirm, finds no corner with it (message 18, the lines as they were).
TEST_F(Fillet, AKeptRadiusTheModelCannotHoldMakesNoArc) {
  struct Case {
    const char* what;
    double kept;
    bool taken;
  };
  const Case cases[] = {
      {"in range", 4.0, true},  {"beyond the model's limit", 2e9, false}, {"huge", 1e300, false},
      {"infinity", HUGE_VAL, false}, {"nan", std::nan(""), false},
  };
  for (const bool continuous : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (continuous ? ", continuous" : ", after two picks"));
      SetUp();
      keep_radius(c.kept);
      const ElementPointer l1 = line(0, 0, 10, 0), l2 = line(0, 0, 0, 10);
      const auto w1 = words(l1), w2 = words(l2);
      const dlm::Script script =
          continuous ? dlm::Script{dlm::confirm(), dlm::pick(l1, 8, 0), dlm::pick(l2, 0, 8), dlm::end()}
                     : dlm::Script{dlm::pick(l1, 8, 0), dlm::pick(l2, 0, 8), dlm::confirm(), dlm::indicate(3, 3),
                                   dlm::end()};
      const Outcome o = fillet(script);
      const auto arcs = of_type(3);
      if (c.taken) {
        ASSERT_EQ(arcs.size(), 1u);
        expect_arc(arcs[0], 4, 4, 4, kPi, 3 * kPi / 2);
      } else {
        EXPECT_TRUE(arcs.empty());
        if (continuous) {
          EXPECT_TRUE(o.shown(18));
          EXPECT_EQ(words(l1), w1);
          EXPECT_EQ(words(l2), w2);
        } else {
          expect_line(l1, {0, 0}, {10, 0});
          expect_line(l2, {0, 0}, {0, 10});
        }
      }
      EXPECT_MODEL_SOUND(model);
    }
  }
}

// A radius the model holds can still put the corner beyond it: in the 45
// degree wedge of a line along the x axis and one along the diagonal, the
// arc of radius r has its centre at (r / tan 22.5 degrees, r), and its
// tangent point on the x axis below it, 2.414 r out. At 4e8 both lie within
// the model's values (+-1e9) and the corner is made; at 5e8 they lie at
// 1.2e9, and the corner is refused (message 18, no arc, no corner point,
// the lines as they were), after two picks and in the continuous mode.
TEST_F(Fillet, ACornerBeyondTheModelIsNoCorner) {
  struct Case {
    double kept;
    bool made;
  };
  for (const bool continuous : {false, true}) {
    for (const Case& c : {Case{4e8, true}, Case{5e8, false}}) {
      SCOPED_TRACE(testing::Message() << c.kept << (continuous ? ", continuous" : ", after two picks"));
      SetUp();
      keep_radius(c.kept);
      const ElementPointer l1 = line(0, 0, 10, 0), l2 = line(0, 0, 10, 10);
      const auto w1 = words(l1), w2 = words(l2);
      const dlm::Script script =
          continuous ? dlm::Script{dlm::confirm(), dlm::pick(l1, 8, 0), dlm::pick(l2, 7, 7), dlm::end()}
                     : dlm::Script{dlm::pick(l1, 8, 0), dlm::pick(l2, 7, 7), dlm::confirm(), dlm::indicate(5, 1),
                                   dlm::end()};
      const Outcome o = fillet(script);
      const auto arcs = of_type(3);
      if (c.made) {
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_NEAR(real(arcs[0], 0), c.kept / std::tan(kPi / 8), 1.0);
        EXPECT_NEAR(real(arcs[0], 1), c.kept, 1.0);
        EXPECT_NEAR(real(arcs[0], 2), c.kept, 1.0);
      } else {
        EXPECT_TRUE(arcs.empty());
        EXPECT_TRUE(o.shown(18));
        EXPECT_TRUE(of_type(1).empty()) << "no corner point";
        EXPECT_EQ(words(l1), w1);
        EXPECT_EQ(words(l2), w2);
      }
      EXPECT_MODEL_SOUND(model);
    }
  }
}

// A rectangle's three sides filleted one after another, radius 5.
TEST_F(Fillet, TheContinuousModeFilletsAChainOfPicks) {
  const ElementPointer l1 = line(0, 0, 20, 0), l2 = line(20, 0, 20, 20), l3 = line(20, 20, 0, 20);
  const int before = live_count();
  // The inside of the second corner indicated before L3 is picked.
  const Outcome o = fillet({dlm::confirm(), dlm::key("5"), dlm::pick(l1, 10, 0), dlm::pick(l2, 20, 10),
                            dlm::indicate(16, 16), dlm::pick(l3, 10, 20), dlm::end()});
  for (int n : {45, 50, 5, 46, 47}) EXPECT_TRUE(o.shown(n)) << n;
  const auto m = masks();
  ASSERT_GE(m.size(), 2u);
  EXPECT_EQ(m[0], 0x1000009);
  EXPECT_EQ(m[1], 0x1000005) << "the radius loop";
  const auto arcs = arcs_by_centre();
  ASSERT_EQ(arcs.size(), 2u);
  expect_arc(arcs[0], 15, 5, 5, 3 * kPi / 2, 2 * kPi);
  expect_arc(arcs[1], 15, 15, 5, 0, kPi / 2);
  expect_line(l1, {0, 0}, {15, 0});
  expect_line(l2, {20, 5}, {20, 15});
  expect_line(l3, {15, 20}, {0, 20});
  for (const ElementPointer& l : {l1, l2, l3}) EXPECT_TRUE(drawn(l)) << "line " << l.index << " is on the screen";
  const auto points = of_type(1);
  EXPECT_EQ(points.size(), 2u);
  for (const ElementPointer& p : points) EXPECT_TRUE(drawn(p)) << "corner point " << p.index << " is on the screen";
  EXPECT_EQ(live_count(), before + 4) << "no working element stays";
  EXPECT_MODEL_SOUND(model);
}

// In the continuous mode the first pick is answered by the prompt for the
// next element, message 46 with the radius, before the next wait; nothing
// else in this run shows 46.
TEST_F(Fillet, TheFirstPickOfTheContinuousModeAsksForTheNextElement) {
  const ElementPointer l1 = line(0, 0, 20, 0);
  const Outcome o = fillet({dlm::confirm(), dlm::key("5"), dlm::pick(l1, 10, 0), dlm::end()});
  EXPECT_EQ(o.times(46), 1);
  const auto& m = o.run.messages;
  const auto next = std::find_if(m.begin(), m.end(), [](const auto& x) { return x.number == 46 && x.kind == "pcmsgd"; });
  ASSERT_NE(next, m.end());
  ASSERT_EQ(next->reals.size(), 1u);
  EXPECT_EQ(next->reals[0], 5.0) << "with the radius";
  // Between the wait the pick answered (the third) and the wait for the
  // next element.
  const auto at = static_cast<std::size_t>(next - m.begin());
  int waits_before = 0;
  for (const auto& j : o.run.journal) {
    if (j.kind == dlm::JournalEntry::Kind::message && j.index == at) break;
    if (j.kind == dlm::JournalEntry::Kind::wait) ++waits_before;
  }
  EXPECT_EQ(waits_before, 3);
  EXPECT_EQ(o.run.waits.size(), 4u);
  EXPECT_TRUE(of_type(3).empty());
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Fillet, ConfirmsWithdrawAndRestoreTheLastCornerOfTheChain) {
  struct Case {
    const char* what;
    int confirms;
  };
  for (const Case& c : {Case{"withdrawn", 1}, Case{"restored", 2}}) {
    SCOPED_TRACE(c.what);
    SetUp();
    const ElementPointer l1 = line(0, 0, 20, 0), l2 = line(20, 0, 20, 20);
    const auto w1 = words(l1), w2 = words(l2);
    dlm::Script script = {dlm::confirm(), dlm::key("5"), dlm::pick(l1, 10, 0), dlm::pick(l2, 20, 10)};
    for (int k = 0; k < c.confirms; ++k) script.push_back(dlm::confirm());
    script.push_back(dlm::end());
    fillet(script);
    if (c.confirms == 1) {
      EXPECT_EQ(words(l1), w1);
      EXPECT_EQ(words(l2), w2);
      EXPECT_TRUE(of_type(3).empty()) << "the withdrawn corner leaves the model";
      EXPECT_TRUE(of_type(1).empty());
    } else {
      expect_line(l1, {0, 0}, {15, 0});
      expect_line(l2, {20, 5}, {20, 20});
      const auto arcs = of_type(3);
      ASSERT_EQ(arcs.size(), 1u);
      expect_arc(arcs[0], 15, 5, 5, 3 * kPi / 2, 2 * kPi);
      const auto points = of_type(1);
      ASSERT_EQ(points.size(), 1u);
      expect_point_element(points[0], 20, 0);
    }
    EXPECT_EQ(C_mgqry_getshob(&l1), 1);
    EXPECT_EQ(C_mgqry_getshob(&l2), 1);
    EXPECT_MODEL_SOUND(model);
  }
}

// L1 along x, L2 up at its right end, L3 up at its left end: after the
// corner of L1 and L2 is withdrawn, the pick of L3 fillets it with L1.
TEST_F(Fillet, APickWhileTheCornerIsWithdrawnKeepsTheFirstElement) {
  const ElementPointer l1 = line(0, 0, 20, 0), l2 = line(20, 0, 20, 20), l3 = line(0, 0, 0, 20);
  const auto w2 = words(l2);
  fillet({dlm::confirm(), dlm::key("5"), dlm::pick(l1, 10, 0), dlm::pick(l2, 20, 10), dlm::confirm(),
          dlm::pick(l3, 0, 10), dlm::end()});
  EXPECT_EQ(words(l2), w2);
  expect_line(l1, {5, 0}, {20, 0});
  expect_line(l3, {0, 5}, {0, 20});
  const auto arcs = of_type(3);
  ASSERT_EQ(arcs.size(), 1u);
  expect_arc(arcs[0], 5, 5, 5, kPi, 3 * kPi / 2);
  const auto points = of_type(1);
  ASSERT_EQ(points.size(), 1u);
  expect_point_element(points[0], 0, 0);
  EXPECT_MODEL_SOUND(model);
}

// L1 up the y axis, the multi-line (0,0)-(10,0)-(10,10), L3 right from
// (10,10): the multi-line's first segment meets L1, its last meets L3.
TEST_F(Fillet, AMultiLineCarriedForwardIsPickedOnItsOtherEndSegment) {
  const ElementPointer l1 = line(0, 0, 0, 20), ml = multi_line({{0, 0}, {10, 0}, {10, 10}}), l3 = line(10, 10, 20, 10);
  fillet({dlm::confirm(), dlm::key("2"), dlm::pick(l1, 0, 10), dlm::pick(ml, 5, 0), dlm::pick(l3, 15, 10), dlm::end()});
  EXPECT_NEAR(CNCOM.real(cn::kFirstSegmentPickByte), 10.0, 1e-9);
  EXPECT_NEAR(CNCOM.real(cn::kFirstSegmentPickByte + 8), 2.0, 1e-9) << "one fifth into the last segment";
  const auto pts = points_of(ml);
  ASSERT_EQ(pts.size(), 3u);
  expect_point({pts[0].first, pts[0].second}, 2, 0, 1e-6);
  expect_point({pts[1].first, pts[1].second}, 10, 0, 1e-6);
  expect_point({pts[2].first, pts[2].second}, 10, 8, 1e-6);
  expect_line(l1, {0, 2}, {0, 20});
  expect_line(l3, {12, 10}, {20, 10});
  const auto arcs = arcs_by_centre();
  ASSERT_EQ(arcs.size(), 2u);
  expect_arc(arcs[0], 2, 2, 2, kPi, 3 * kPi / 2);
  expect_arc(arcs[1], 12, 8, 2, kPi / 2, kPi);
  EXPECT_MODEL_SOUND(model);
}

// After the corner of L1 and L2 is kept, L3 parallel to L2 has no corner
// with it: the failure gives back only what this corner changed.
TEST_F(Fillet, AFailedCornerInTheChainLeavesTheCornerBeforeIt) {
  const ElementPointer l1 = line(0, 0, 20, 0), l2 = line(20, 0, 20, 20), l3 = line(25, 0, 25, 20);
  const auto w3 = words(l3);
  const Outcome o = fillet(
      {dlm::confirm(), dlm::key("5"), dlm::pick(l1, 10, 0), dlm::pick(l2, 20, 10), dlm::pick(l3, 25, 10), dlm::end()});
  EXPECT_TRUE(o.shown(18));
  expect_line(l1, {0, 0}, {15, 0});
  expect_line(l2, {20, 5}, {20, 20});
  EXPECT_EQ(words(l3), w3);
  EXPECT_EQ(of_type(3).size(), 1u);
  EXPECT_MODEL_SOUND(model);
}

// Sharp corners of a multi-line segment and the line x = 0, inside (3, 3).
TEST_F(Fillet, AMultiLineKeepsOnlyThePointsTheCornerMoves) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> points;
    double px, py;              // the pick on the multi-line
    std::vector<double> saved;  // CNCOM bytes 144 on
    std::vector<std::pair<double, double>> after;
  };
  const std::vector<Case> cases = {
      {"segment 1 of one", {{-5, 0}, {10, 0}}, 8, 0, {-5, 0, 10, 0, 0, 0, 0}, {{0, 0}, {10, 0}}},
      {"segment 1 of two", {{-5, 0}, {10, 0}, {10, 10}}, 5, 0, {-5, 0, 10, 0, 0, 0, 0}, {{0, 0}, {10, 0}, {10, 10}}},
      {"segment 2 of two", {{10, 10}, {10, 0}, {-5, 0}}, 5, 0, {-5, 0, 0, 0, 0, 0, 0}, {{10, 10}, {10, 0}, {0, 0}}},
  };
  for (const bool withdraw : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.what << (withdraw ? ", withdrawn" : ""));
      SetUp();
      // Whatever the area held before is overwritten.
      for (std::size_t k = 0; k < 7; ++k) CNCOM.set_real(cn::kFirstSavedByte + 8 * k, 99.0);
      const ElementPointer ml = multi_line(c.points), l2 = line(0, -5, 0, 10);
      const auto before = words(ml);
      dlm::Script script = {dlm::pick(ml, c.px, c.py), dlm::pick(l2, 0, 8), dlm::indicate(3, 3)};
      if (withdraw) script.push_back(dlm::confirm());
      script.push_back(dlm::end());
      fillet(script);
      for (std::size_t k = 0; k < 7; ++k) EXPECT_EQ(CNCOM.real(cn::kFirstSavedByte + 8 * k), c.saved[k]) << k;
      if (withdraw) {
        EXPECT_EQ(words(ml), before);
      } else {
        const auto pts = points_of(ml);
        ASSERT_EQ(pts.size(), c.after.size());
        for (std::size_t k = 0; k < pts.size(); ++k) expect_point(pts[k], c.after[k].first, c.after[k].second, 1e-6);
      }
      EXPECT_MODEL_SOUND(model);
    }
  }
}

// A line whose payload claims more than the seven reals of a saved-data
// area (as a damaged drawing may hold) keeps its first seven, and the
// fields after the area stay as they were.
TEST_F(Fillet, ALongPayloadIsSavedNoFurtherThanItsArea) {
  std::vector<double> long_line = {-1, 0, 0, -10, 5};  // x = 0 from y = -5 to 10
  for (int k = 0; k < 9; ++k) long_line.push_back(100.0 + k);
  const ElementPointer l1 = line(-5, 0, 10, 0), l2 = store_reals(2, 0, long_line);
  const auto w2 = words(l2);
  const std::int32_t sentinel = 0x5a5a5a5a;
  CNCOM.word(cn::kThirdDataByte / 4) = sentinel;
  fillet({dlm::pick(l1, 8, 0), dlm::pick(l2, 0, 8), dlm::indicate(3, 3), dlm::confirm(), dlm::end()});
  EXPECT_EQ(CNCOM.word(cn::kThirdDataByte / 4), sentinel);
  for (std::size_t k = 0; k < 7; ++k) EXPECT_EQ(CNCOM.real(cn::kSecondSavedByte + 8 * k), long_line[k]) << k;
  EXPECT_EQ(words(l2), w2) << "the withdrawal writes the seven reals back";
}

// A curve of another part may not be changed: the continuous fillet works
// on a working copy, which is erased again; the line is trimmed and the
// arc stored, the curve stays as it was.
// With the inside indicated before the second pick as well.
TEST_F(Fillet, ACurveOfAnotherPartIsFilletedThroughAWorkingCopy) {
  for (const bool indicated : {false, true}) {
    SCOPED_TRACE(indicated ? "inside indicated" : "inside from the picks");
    SetUp();
    const ElementPointer part = build->part_instance();
    const auto curve_reals = straight_cubic_reals({{0, 0}, {10, 0}, {20, 0}});
    const ElementPointer cv = build->store_reals_into(part, {15, 0}, curve_reals);
    ASSERT_EQ(C_parts_modelm(&cv), 0);
    const ElementPointer l = line(20, 0, 20, 20);
    const auto before = reals(cv, static_cast<int>(curve_reals.size()));
    const int live_before = live_count();
    dlm::Script script = {dlm::confirm(), dlm::key("2"), dlm::pick(cv, 10, 0), dlm::pick(l, 20, 10), dlm::end()};
    if (indicated) script.insert(script.begin() + 3, dlm::indicate(17, 3));
    fillet(script);
    EXPECT_EQ(reals(cv, static_cast<int>(curve_reals.size())), before);
    EXPECT_EQ(of_type(15).size(), 1u) << "no working copy stays";
    expect_line(l, {20, 2}, {20, 20}, 1e-6);
    const auto arcs = of_type(3);
    ASSERT_EQ(arcs.size(), 1u);
    expect_arc(arcs[0], 18, 2, 2, 3 * kPi / 2, 2 * kPi);
    EXPECT_EQ(live_count(), live_before + 2);
    EXPECT_MODEL_SOUND(model);
  }
}

// An offset curve of another part (2 inside a circle of 12, so on the
// circle of 10) is filleted with the chord y = 5 through a working copy
// built on a copy of its base: both copies go again, so the drawing holds
// the part's two curves and no hidden copy of the base, and the corner is
// the one of a circle of 10.
TEST_F(Fillet, AnOffsetCurveOfAnotherPartLeavesNoCopyOfItsBase) {
  const ElementPointer part = build->part_instance();
  const ElementPointer base = build->store_reals_into(part, {15, 1}, circle_curve_reals(0, 0, 12));
  const ElementPointer inner = build->store_into(part, {15, 2}, offset_curve_words(1, 0, 4, 1, 2.0, base.index));
  C_parts_stmodelm(1);
  int st = -1;
  C_merpl_addosp(&inner, &st);
  C_parts_stmodelm(0);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(C_parts_modelm(&inner), 0);
  const ElementPointer chord = line(-20, 5, 20, 5);
  const auto base_before = reals(base, 47);
  const int live_before = live_count();
  fillet({dlm::confirm(), dlm::key("2"), dlm::pick(inner, 9.5, std::sqrt(100.0 - 90.25)), dlm::pick(chord, 6, 5),
          dlm::end()});
  const auto curves = of_type(15);
  EXPECT_EQ(curves.size(), 2u) << "only the base and its offset curve";
  for (const ElementPointer& c : curves) EXPECT_TRUE(c.index == base.index || c.index == inner.index) << c.index;
  EXPECT_EQ(reals(base, 47), base_before);
  const auto arcs = of_type(3);
  ASSERT_EQ(arcs.size(), 1u);
  const double x = std::sqrt(55.0);
  EXPECT_NEAR(real(arcs[0], 0), x, 1e-6);
  EXPECT_NEAR(real(arcs[0], 1), 3.0, 1e-6);
  EXPECT_NEAR(real(arcs[0], 2), 2.0, 1e-6);
  EXPECT_EQ(live_count(), live_before + 2) << "the arc and the corner point";
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Fillet, AMultiLinePickMovesOntoItsOtherEndSegment) {
  struct Case {
    std::vector<std::pair<double, double>> points;
    int segment;
    double x, y;  // the pick
    int new_segment;
    double nx, ny;  // the new pick
  };
  const std::vector<Case> cases = {
      {{{0, 0}, {10, 0}}, 1, 2, 0, 1, 8, 0},
      {{{0, 0}, {10, 0}}, 1, 9, 0, 1, 2, 0},
      {{{0, 0}, {10, 0}, {10, 10}}, 1, 5, 0, 2, 10, 2},
      {{{0, 0}, {10, 0}, {10, 10}}, 2, 10, 5, 1, 8, 0},
      {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1, 5, 0, 3, 8, 10},
      {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 3, 5, 10, 1, 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.points.size() << " points, segment " << c.segment);
    ElementPointer ml = multi_line(c.points);
    double p[2] = {c.x, c.y};
    int segment = c.segment;
    C_multi_sel2(&ml, p, &segment);
    EXPECT_EQ(segment, c.new_segment);
    EXPECT_NEAR(p[0], c.nx, 1e-9);
    EXPECT_NEAR(p[1], c.ny, 1e-9);
  }
  // Not a multi-line: nothing moves.
  ElementPointer l = line(0, 0, 10, 0);
  double p[2] = {3, 0};
  int segment = 1;
  C_multi_sel2(&l, p, &segment);
  EXPECT_EQ(segment, 1);
  EXPECT_EQ(p[0], 3.0);
}

TEST_F(Fillet, RefusedAndRepeatedSecondPicksAskForTheSecondElementAgain) {
  struct Case {
    const char* what;
    bool continuous;
    bool point;  // a point curve picked (refused), else the first element again
    std::vector<int> shown;
    std::vector<int> not_shown;
  };
  const Case cases[] = {
      {"a point curve", false, true, {2, 46}, {18}},
      {"the same line", false, false, {}, {2, 18}},
      {"the same line, continuous", true, false, {18}, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // A point curve is found with the curves, but makes no corner.
    const ElementPointer l1 = line(0, 0, 10, 0), l2 = line(0, 0, 0, 10);
    const ElementPointer p = build->point_curve({{2, 2}, {3, 3}, {4, 2}});
    dlm::Script script;
    if (c.continuous) script = {dlm::confirm(), dlm::key("5")};
    script.push_back(dlm::pick(l1, 8, 0));
    script.push_back(c.point ? dlm::pick(p, 3, 3) : dlm::pick(l1, 6, 0));
    script.push_back(dlm::pick(l2, 0, 8));
    if (!c.continuous) {
      script.push_back(dlm::key("5"));
      script.push_back(dlm::indicate(3, 3));
    }
    script.push_back(dlm::end());
    const Outcome o = fillet(script);
    for (int n : c.shown) EXPECT_TRUE(o.shown(n)) << n;
    for (int n : c.not_shown) EXPECT_FALSE(o.shown(n)) << n;
    if (c.point) {
      const auto m = masks();
      EXPECT_NE(std::find(m.begin(), m.end(), 0x1000001), m.end()) << "a pick only";
    }
    const auto arcs = of_type(3);
    ASSERT_EQ(arcs.size(), 1u) << "the corner is made with the next pick";
    expect_arc(arcs[0], 5, 5, 5, kPi, 3 * kPi / 2);
    EXPECT_MODEL_SOUND(model);
  }
}

// A selection outside the command's menus returns with event 5; the entry
// reads menu 1 again, which still shows the fillet, and starts it afresh.
TEST_F(Fillet, ASelectionOutsideItsMenusReturnsToTheEntry) {
  const ElementPointer l1 = line(0, 0, 10, 0);
  const Outcome o = fillet({dlm::pick(l1, 8, 0), dlm::menu(-1, 0), dlm::end()});
  EXPECT_EQ(o.times(1), 2);
  int last_mode = -1;
  for (const auto& c : qz::display::calls())
    if (c.name == "C_disp_bright" && c.element.index == l1.index && !c.args.empty())
      last_mode = static_cast<int>(c.args[0]);
  EXPECT_EQ(last_mode, 1) << "the first element is drawn normally again";
  EXPECT_TRUE(of_type(1).empty());
  EXPECT_MODEL_SOUND(model);
}

// The line y = 0 and the lower half of the circle round (0, 10), radius 5:
// a line and an arc admit no third pick after the two picks (message 27,
// mask 14); the fillet of radius 5 lies round (sqrt 75, 5).
TEST_F(Fillet, ALineAndAnArcAreFilletedWithoutAThirdPick) {
  const ElementPointer l = line(-20, 0, 20, 0), a = arc(0, 10, 5, kPi, 2 * kPi);
  const int before = live_count();
  const Outcome o = fillet({dlm::pick(l, 15, 0), dlm::pick(a, 0, 5), dlm::key("5"), dlm::indicate(7, 3), dlm::end()});
  EXPECT_TRUE(o.shown(27));
  EXPECT_FALSE(o.shown(37));
  const auto m = masks();
  EXPECT_NE(std::find(m.begin(), m.end(), 14), m.end()) << "position, key-in and confirm";
  const auto arcs = of_type(3, {a});
  ASSERT_EQ(arcs.size(), 1u);
  const double x = std::sqrt(75.0);
  const auto v = reals(arcs[0], 5);
  EXPECT_NEAR(v[0], x, 1e-6);
  EXPECT_NEAR(v[1], 5.0, 1e-6);
  EXPECT_NEAR(v[2], 5.0, 1e-6);
  expect_line(l, {x, 0}, {20, 0}, 1e-6);
  const auto circle = reals(a, 5);
  // The path runs along the line, round the fillet and on along the
  // circle counter-clockwise: the circle keeps 330 to 360 degrees.
  EXPECT_NEAR(std::remainder(circle[3] + kPi / 6, 2 * kPi), 0.0, 1e-6) << circle[3];
  EXPECT_NEAR(std::remainder(circle[4], 2 * kPi), 0.0, 1e-6) << circle[4];
  EXPECT_EQ(live_count(), before + 2);
  EXPECT_MODEL_SOUND(model);
}

// The continuous fillet (no inside indicated) of the line y = 30 and a
// circle of radius 50 about the origin, the line picked outside the circle
// and the circle below the line, and the same corner mirrored in the y
// axis: the fillet of radius 10 lies below the line and outside the circle,
// its centre on y = 20 at distance 60 from the origin, (56.57, 20), and
// mirrored (-56.57, 20).
TEST_F(Fillet, AContinuousFilletOfALineAndACircleHasTheSameSideInBothMirrorImages) {
  for (const double sx : {1.0, -1.0}) {
    SCOPED_TRACE(sx < 0 ? "mirrored" : "as drawn");
    TearDown();
    SetUp();
    const ElementPointer l = line(-100 * sx, 30, 100 * sx, 30), c = build->circle(0, 0, 50);
    fillet({dlm::confirm(), dlm::key("10"), dlm::pick(l, 80 * sx, 30), dlm::pick(c, 49 * sx, -10), dlm::end()});
    const auto arcs = of_type(3, {c});
    ASSERT_EQ(arcs.size(), 1u);
    const auto v = reals(arcs[0], 5);
    EXPECT_NEAR(v[0], std::sqrt(3200.0) * sx, 1e-6);
    EXPECT_NEAR(v[1], 20.0, 1e-6);
    EXPECT_NEAR(v[2], 10.0, 1e-6);
    EXPECT_MODEL_SOUND(model);
  }
}

// Two concentric arcs and a point outside the ring between them: the slot
// corner refuses it (message 8) and the prompt after two picks comes back.
TEST_F(Fillet, APointOutsideTheRingOfTwoArcsAsksAgain) {
  const ElementPointer a1 = arc(0, 0, 5, 0, kPi), a2 = arc(0, 0, 10, 0, kPi), p = build->point(0, 20);
  const auto w1 = words(a1), w2 = words(a2);
  const Outcome o = fillet({dlm::pick(a1, 0, 5), dlm::pick(a2, 0, 10), dlm::pick(p, 0, 20, p), dlm::end()});
  EXPECT_TRUE(o.shown(8));
  EXPECT_EQ(o.times(37), 2) << "the prompt after two picks again";
  EXPECT_EQ(words(a1), w1);
  EXPECT_EQ(words(a2), w2);
  EXPECT_TRUE(live(p));
  EXPECT_EQ(of_type(3).size(), 2u);
  EXPECT_MODEL_SOUND(model);
}

}  // namespace
}  // namespace qz::test
