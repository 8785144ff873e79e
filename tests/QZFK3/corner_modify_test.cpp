// Corner modify end to end: an existing fillet or chamfer picked (the pick
// names the element under it), rebuilt by key-in or confirm, undone by a
// confirm, scripted inside block 9 with item 3 of menu 1 selected; and the
// chamfer rebuilder called directly where the command cannot reach it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "corner_command_fixture.h"
#include "qzpd1.h"

namespace qz::test {
namespace {

class CornerModifyCommand : public CornerCommand {
 protected:
  Outcome modify(dlm::Script script) {
    return play([](int* e) { C_fkcn1_cnrmod(e); }, 1, 3, std::move(script));
  }
  // The command run with item 1 of menu 1 selected instead of the modify
  // item: it returns at the first point where it looks at the menu again.
  Outcome modify_with_item_one(dlm::Script script) {
    return in_block_9(
        [](int* event) {
          DLM_menu_setid(1);
          DLM_menu_change(1, 1, 1);
          C_fkcn1_cnrmod(event);
        },
        std::move(script));
  }
  // The first n data words of an element (a multi-line of three points
  // has 14).
  static std::vector<std::int32_t> payload(const ElementPointer& e, int n) {
    std::vector<std::int32_t> w(static_cast<std::size_t>(n));
    EXPECT_EQ(C_mgqry_retrve_l(&e, n, 0, w.data()), 0);
    return w;
  }
  static dlm::Step pick_corner(const ElementPointer& e, double x, double y) { return dlm::pick(e, x, y, e); }
  // The fillet of radius 5 at the origin: v along y from (0, 5), h along x
  // from (5, 0), the arc from v (angle pi) to h (3 pi / 2).
  void fillet() {
    v = line(0, 5, 0, 20);
    h = line(5, 0, 20, 0);
    corner = arc(5, 5, 5, kPi, 1.5 * kPi);
  }
  // The chamfer from (10, 0) on h to (0, 10) on v.
  void chamfer_corner() {
    v = line(0, 10, 0, 20);
    h = line(10, 0, 20, 0);
    corner = line(10, 0, 0, 10);
  }
  ElementPointer v{}, h{}, corner{};
};

TEST_F(CornerModifyCommand, AFilletRebuiltWithALargerRadiusIsTangentToBothLines) {
  fillet();
  const Outcome o = modify({pick_corner(corner, 1.5, 1.5), dlm::key("10"), dlm::end()});
  EXPECT_TRUE(o.shown(62)) << "a plain fillet";
  EXPECT_TRUE(o.shown(55));
  EXPECT_TRUE(o.shown(57));
  ASSERT_TRUE(live(corner));
  const auto a = reals(corner, 5);
  EXPECT_NEAR(a[0], 10, 1e-9);
  EXPECT_NEAR(a[1], 10, 1e-9);
  EXPECT_NEAR(a[2], 10, 1e-9);
  // Tangent: the centre lies the radius away from both lines.
  for (const ElementPointer& l : {v, h}) {
    const auto r = reals(l, 5);
    EXPECT_NEAR(std::fabs(r[0] * a[0] + r[1] * a[1] - r[2]), 10.0, 1e-9);
  }
  expect_line(v, {0, 10}, {0, 20});
  expect_line(h, {10, 0}, {20, 0});
  for (const ElementPointer& e : {corner, v, h}) EXPECT_TRUE(drawn(e)) << e.index << " rebuilt on the screen";
  EXPECT_MODEL_SOUND(model);
}

TEST_F(CornerModifyCommand, AConfirmRestoresTheFilletWordForWord) {
  fillet();
  const auto wa = words(corner), wv = words(v), wh = words(h);
  const Outcome o = modify({pick_corner(corner, 1.5, 1.5), dlm::key("10"), dlm::confirm(), dlm::end()});
  EXPECT_EQ(words(corner), wa);
  EXPECT_EQ(words(v), wv);
  EXPECT_EQ(words(h), wh);
  for (const ElementPointer& e : {corner, v, h}) EXPECT_TRUE(drawn(e)) << e.index << " restored on the screen";
  EXPECT_EQ(o.times(55), 2) << "the radius prompt again after the undo";
  EXPECT_MODEL_SOUND(model);
}

TEST_F(CornerModifyCommand, RadiusZeroMakesASharpCornerAndTheArcGoesAtTheNextAction) {
  struct Case {
    bool undone;  // a confirm right after the rebuild
  };
  for (const Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.undone);
    SetUp();
    fillet();
    const auto wa = words(corner), wv = words(v), wh = words(h);
    dlm::Script script = {pick_corner(corner, 1.5, 1.5), dlm::key("0")};
    if (c.undone) script.push_back(dlm::confirm());
    script.push_back(dlm::end());
    modify(script);
    if (c.undone) {
      ASSERT_TRUE(live(corner));
      EXPECT_EQ(words(corner), wa);
      EXPECT_EQ(words(v), wv);
      EXPECT_EQ(words(h), wh);
    } else {
      EXPECT_FALSE(live(corner));
      expect_line(v, {0, 0}, {0, 20});
      expect_line(h, {0, 0}, {20, 0});
    }
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(CornerModifyCommand, TheArcOfASharpCornerStaysUntilTheNextAction) {
  fillet();
  const ElementPointer other = line(50, 0, 60, 0);
  // The next action is a pick of an element that is no corner.
  modify({pick_corner(corner, 1.5, 1.5), dlm::key("0"), pick_corner(other, 55, 0), dlm::end()});
  EXPECT_FALSE(live(corner));
  expect_line(v, {0, 0}, {0, 20});
  EXPECT_MODEL_SOUND(model);
}

TEST_F(CornerModifyCommand, ANegativeRadiusIsRefused) {
  fillet();
  const auto wa = words(corner);
  const Outcome o = modify({pick_corner(corner, 1.5, 1.5), dlm::key("-3"), dlm::end()});
  EXPECT_TRUE(o.shown(18));
  EXPECT_EQ(words(corner), wa);
}

TEST_F(CornerModifyCommand, AChamferKeyInOfOneNumberKeepsTheAngle) {
  struct Case {
    const char* keyed;
    Point on_h, on_v;  // the new chamfer's ends
  };
  const Case cases[] = {
      {"5", {5, 0}, {0, 5}},
      {"10,30", {10, 0}, {0, 5.773502691896257}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyed);
    SetUp();
    CNCOM.set_real(cn::kChamferAngleByte, kPi / 4);
    chamfer_corner();
    const Outcome o = modify({pick_corner(corner, 5, 5), dlm::key(c.keyed), dlm::end()});
    EXPECT_TRUE(o.shown(65));
    EXPECT_TRUE(o.shown(56));
    expect_line(corner, c.on_h, c.on_v, 1e-9);
    expect_line(h, c.on_h, {20, 0}, 1e-9);
    expect_line(v, c.on_v, {0, 20}, 1e-9);
    for (const ElementPointer& e : {corner, v, h}) EXPECT_TRUE(drawn(e)) << e.index << " rebuilt on the screen";
    EXPECT_TRUE(of_type(2002).empty()) << "the marker is gone";
    EXPECT_MODEL_SOUND(model);
  }
}

// Values kept from the last use that the model cannot hold once scaled
// (not finite, or beyond its limit) are refused at a confirm with message
// 18, as a keyed radius the model cannot hold is: the corner and its
// neighbours stay as they were.
TEST_F(CornerModifyCommand, KeptValuesTheModelCannotHoldAreRefused) {
  struct Case {
    const char* what;
    bool fillet;     // the corner is a fillet, otherwise a chamfer
    double kept;     // the radius or the chamfer distance
    const char* keyed;  // keyed after the pick, empty: a confirm
    bool taken;
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {"radius in range", true, 10.0, "", true},
      {"radius beyond the limit", true, 2e9, "", false},
      {"radius infinite", true, HUGE_VAL, "", false},
      {"radius nan", true, nan, "", false},
      {"keyed radius beyond the limit", true, 10.0, "2e9", false},
      {"distance in range", false, 5.0, "", true},
      {"distance beyond the limit", false, 2e9, "", false},
      {"distance infinite", false, HUGE_VAL, "", false},
      {"distance nan", false, nan, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    CNCOM.set_real(cn::kFilletRadiusByte, c.kept);
    CNCOM.set_real(cn::kChamferDistanceByte, c.kept);
    CNCOM.set_real(cn::kChamferAngleByte, kPi / 4);
    if (c.fillet) {
      fillet();
    } else {
      chamfer_corner();
    }
    const auto wc = words(corner), wv = words(v), wh = words(h);
    const double x = c.fillet ? 1.5 : 5.0;
    const dlm::Step value = std::string(c.keyed).empty() ? dlm::confirm() : dlm::key(c.keyed);
    const Outcome o = modify({pick_corner(corner, x, x), value, dlm::end()});
    EXPECT_EQ(o.shown(18), !c.taken);
    if (c.taken) {
      EXPECT_NE(words(v), wv) << "rebuilt";
    } else {
      for (const ElementPointer& e : {corner, v, h}) EXPECT_TRUE(live(e));
      EXPECT_EQ(words(corner), wc);
      EXPECT_EQ(words(v), wv);
      EXPECT_EQ(words(h), wh);
    }
    EXPECT_MODEL_SOUND(model);
  }
}

// A fillet of radius 5 in the 45 degree wedge of a line along the x axis
// and one along the diagonal: the arc of radius r has its centre at
// (r / tan 22.5 degrees, r). Rebuilt at 4e8 its centre lies at 9.66e8,
// within the model's values (+-1e9); at 5e8 the centre and the end of the
// line along the x axis would lie at 1.2e9, and the rebuild is refused
// (message 18, the corner and its neighbours as they were).
TEST_F(CornerModifyCommand, ARadiusWhoseFilletLeavesTheModelIsRefused) {
  const double out = 5.0 / std::tan(kPi / 8);  // the centre's x at radius 5
  struct Case {
    const char* keyed;
    bool taken;
  };
  for (const Case& c : {Case{"4e8", true}, Case{"5e8", false}}) {
    SCOPED_TRACE(c.keyed);
    SetUp();
    h = line(out, 0, 4 * out, 0);
    v = line((out + 5) / 2, (out + 5) / 2, 3 * out, 3 * out);
    corner = arc(out, 5, 5, 0.75 * kPi, 1.5 * kPi);
    const auto wc = words(corner), wv = words(v), wh = words(h);
    const double at = 200.0 * kPi / 180.0;
    const Outcome o =
        modify({pick_corner(corner, out + 5 * std::cos(at), 5 + 5 * std::sin(at)), dlm::key(c.keyed), dlm::end()});
    EXPECT_EQ(o.shown(18), !c.taken);
    if (c.taken) {
      ASSERT_TRUE(live(corner));
      const auto a = reals(corner, 5);
      EXPECT_NEAR(a[0], 4e8 / std::tan(kPi / 8), 1.0);
      EXPECT_NEAR(a[1], 4e8, 1.0);
      EXPECT_NEAR(a[2], 4e8, 1.0);
    } else {
      for (const ElementPointer& e : {corner, v, h}) EXPECT_TRUE(live(e));
      EXPECT_EQ(words(corner), wc);
      EXPECT_EQ(words(v), wv);
      EXPECT_EQ(words(h), wh);
    }
    EXPECT_MODEL_SOUND(model);
  }
}

// A chamfer across two lines at 0.0142 (tangent) to each other: h along the
// x axis and v through (0, k), both running from the chamfer at x = 0 toward
// -x, so that their corner lies at x = k / 0.0142 on the other side. Rebuilt
// 10 from the corner, the chamfer moves there: at k = 1.2e7 that is 8.45e8,
// within the model's values (+-1e9); at k = 1.5e7 it is 1.06e9, and the
// rebuild is refused (message 18, the chamfer and its neighbours as they
// were).
TEST_F(CornerModifyCommand, AChamferRebuiltBeyondTheModelIsRefused) {
  constexpr double kSlope = 0.0142;
  struct Case {
    double k;
    bool taken;
  };
  for (const Case& c : {Case{1.2e7, true}, Case{1.5e7, false}}) {
    SCOPED_TRACE(c.k);
    SetUp();
    CNCOM.set_real(cn::kChamferAngleByte, kPi / 4);
    h = line(0, 0, -20, 0);
    v = line(0, c.k, -20, c.k + 20 * kSlope);
    corner = line(0, 0, 0, c.k);
    const auto wc = words(corner), wv = words(v), wh = words(h);
    const Outcome o = modify({pick_corner(corner, 0, 5), dlm::key("10"), dlm::end()});
    EXPECT_EQ(o.shown(18), !c.taken);
    if (c.taken) {
      ASSERT_TRUE(live(corner));
      // The line record: normal (a, b), distance d, end parameters along
      // the direction (b, -a); an end's x is d * a + t * b.
      const auto ends = reals(h, 5);
      const double x3 = ends[2] * ends[0] + ends[3] * ends[1], x4 = ends[2] * ends[0] + ends[4] * ends[1];
      EXPECT_NEAR(std::max(x3, x4), c.k / kSlope - 10, 1.0) << "h reaches the new chamfer";
    } else {
      for (const ElementPointer& e : {corner, v, h}) EXPECT_TRUE(live(e));
      EXPECT_EQ(words(corner), wc);
      EXPECT_EQ(words(v), wv);
      EXPECT_EQ(words(h), wh);
    }
    EXPECT_MODEL_SOUND(model);
  }
}

// The chamfer from (10, 0) to (0, 10) with neighbours running either way,
// each with its own line-end marks, rebuilt 5 from the corner at 45
// degrees: each neighbour ends at the new chamfer, runs the way it ran
// before and keeps its marks at the same physical ends.
TEST_F(CornerModifyCommand, AModifiedChamferKeepsItsNeighboursRunningAsBefore) {
  struct Case {
    const char* what;
    Point h_from, h_to, v_from, v_to;  // the neighbours as drawn
    Point h_after_from, h_after_to, v_after_from, v_after_to;
  };
  const Case cases[] = {
      {"both start at the chamfer", {10, 0}, {20, 0}, {0, 10}, {0, 20}, {5, 0}, {20, 0}, {0, 5}, {0, 20}},
      {"both end at the chamfer", {20, 0}, {10, 0}, {0, 20}, {0, 10}, {20, 0}, {5, 0}, {0, 20}, {0, 5}},
      {"h ends there, v starts there", {20, 0}, {10, 0}, {0, 10}, {0, 20}, {20, 0}, {5, 0}, {0, 5}, {0, 20}},
      {"h starts there, v ends there", {10, 0}, {20, 0}, {0, 20}, {0, 10}, {5, 0}, {20, 0}, {0, 20}, {0, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    CNCOM.set_real(cn::kChamferAngleByte, kPi / 4);
    h = line(c.h_from.first, c.h_from.second, c.h_to.first, c.h_to.second);
    v = line(c.v_from.first, c.v_from.second, c.v_to.first, c.v_to.second);
    corner = line(10, 0, 0, 10);
    set_end_marks(h, 3, 0);
    set_end_marks(v, 0, 4);
    modify({pick_corner(corner, 5, 5), dlm::key("5"), dlm::end()});
    expect_line(corner, {5, 0}, {0, 5});
    expect_line(h, c.h_after_from, c.h_after_to, {3, 0});
    expect_line(v, c.v_after_from, c.v_after_to, {0, 4});
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(CornerModifyCommand, IndicatingNearTheOtherEndMeasuresAtTheOtherNeighbour) {
  CNCOM.set_real(cn::kChamferAngleByte, kPi / 4);
  chamfer_corner();
  modify({pick_corner(corner, 5, 5), dlm::indicate(1, 9), dlm::key("10,30"), dlm::end()});
  expect_line(corner, {0, 10}, {5.773502691896257, 0}, 1e-9);
  expect_line(h, {5.773502691896257, 0}, {20, 0}, 1e-9);
  expect_line(v, {0, 10}, {0, 20}, 1e-9);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(CornerModifyCommand, TheMarkerMovesToTheIndicatedEnd) {
  chamfer_corner();
  // The rebuild takes the marker back; end the run before it.
  modify({pick_corner(corner, 5, 5), dlm::indicate(1, 9), dlm::end()});
  EXPECT_TRUE(of_type(2002).empty()) << "the marker is removed when the command returns";
  const auto e = ends(corner);
  expect_point(e.first, 0, 10);
  expect_point(e.second, 10, 0);
}

TEST_F(CornerModifyCommand, AChamferUndoRestoresItAndStoresTheMarkerAgain) {
  CNCOM.set_real(cn::kChamferAngleByte, kPi / 4);
  chamfer_corner();
  const auto wc = words(corner), wv = words(v), wh = words(h);
  modify({pick_corner(corner, 5, 5), dlm::key("5"), dlm::confirm(), dlm::confirm(), dlm::confirm(), dlm::end()});
  // Rebuilt, undone, rebuilt again with the same values, undone.
  EXPECT_EQ(words(corner), wc);
  EXPECT_EQ(words(v), wv);
  EXPECT_EQ(words(h), wh);
  EXPECT_TRUE(of_type(2002).empty());
  EXPECT_MODEL_SOUND(model);
}

TEST_F(CornerModifyCommand, NeighbourFaultsAreRefusedWithTheirMessages) {
  struct Case {
    const char* what;
    int message;
  };
  const Case cases[] = {{"fillet across a slot", 60}, {"fillet without its second line", 58},
                        {"chamfer without its second line", 59}, {"chamfer with a tangent line only", 59},
                        {"two lines at one end", 61}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ElementPointer e{};
    const std::string what = c.what;
    if (what == "fillet across a slot") {
      line(-20, 0, 0, 0);
      line(0, 10, -20, 10);
      e = arc(0, 5, 5, -kPi / 2, kPi / 2);
    } else if (what == "fillet without its second line") {
      line(0, 5, 0, 20);
      e = arc(5, 5, 5, kPi, 1.5 * kPi);
    } else if (what == "chamfer without its second line") {
      line(10, 0, 20, 0);
      e = line(10, 0, 0, 10);
    } else if (what == "chamfer with a tangent line only") {
      line(10, 0, 20, 0);
      line(0, 10, -5, 15);
      e = line(10, 0, 0, 10);
    } else {
      line(10, 0, 20, 0);
      line(10, 0, 10, -20);
      line(0, 10, 0, 20);
      e = line(10, 0, 0, 10);
    }
    const auto we = words(e);
    const Outcome o = modify({pick_corner(e, 5, 5), dlm::end()});
    EXPECT_TRUE(o.shown(c.message));
    EXPECT_EQ(o.times(54), 2) << "the pick prompt again";
    EXPECT_EQ(words(e), we);
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(CornerModifyCommand, ATangentLineIsNoNeighbourOfAChamfer) {
  chamfer_corner();
  line(0, 10, -5, 15);  // runs on along the chamfer from its end
  ElementPointer n1{}, n2{};
  EXPECT_EQ(C_fkcn1_cnchan(2, &corner, &n1, &n2), 0);
  EXPECT_EQ(n1.index, h.index);
  EXPECT_EQ(n2.index, v.index);
}

TEST_F(CornerModifyCommand, NeighboursAreShownUnprotectedAndOutsideComposites) {
  struct Case {
    const char* what;
    int expected;
  };
  for (const Case c : {Case{"protected", 2}, Case{"hidden", 2}, Case{"member", 2}}) {
    SCOPED_TRACE(c.what);
    SetUp();
    chamfer_corner();
    const std::string what = c.what;
    if (what == "protected") qz::pdu::protect(v);
    if (what == "hidden") C_mgrpl_sho(12, &v);
    if (what == "member") build->set(3015, 0, {v});
    ElementPointer n1{}, n2{};
    EXPECT_EQ(C_fkcn1_cnchan(2, &corner, &n1, &n2), c.expected);
    qz::pdu::reset();
  }
}

TEST_F(CornerModifyCommand, APickThatNamesAnotherElementIsRefused) {
  fillet();
  const auto wa = words(corner);
  const Outcome o = modify({dlm::pick(corner, 1.5, 1.5, v), dlm::end()});
  EXPECT_EQ(o.times(54), 2);
  EXPECT_FALSE(o.shown(62));
  EXPECT_EQ(words(corner), wa);
}

TEST_F(CornerModifyCommand, ARefusedPickReturnsWhenItemThreeIsNoLongerSelected) {
  fillet();
  const Outcome o = modify_with_item_one({dlm::pick(corner, 1.5, 1.5, v)});
  EXPECT_EQ(o.event, 1);
}

// Leaving the command right after a sharp corner is the next action: the
// arc must not stay behind undrawn.
TEST_F(CornerModifyCommand, LeavingAfterASharpCornerRemovesTheArc) {
  fillet();
  const Outcome o = modify_with_item_one({pick_corner(corner, 1.5, 1.5), dlm::key("0")});
  EXPECT_EQ(o.event, 3);
  EXPECT_FALSE(live(corner));
  expect_line(h, {0, 0}, {20, 0});
  EXPECT_MODEL_SOUND(model);
}

TEST_F(CornerModifyCommand, ANewCornerPickedAfterAModificationIsNotUndoneWithTheOldData) {
  fillet();
  // A circle apart from the lines: an element the command offers, but no
  // corner.
  const ElementPointer circle = store_reals(3, 0, {50.0, 50.0, 1.0, 0.0, 6.283185307179586});
  const auto wt = words(circle);
  // Modify, then pick an element that is no corner: the next wait admits no
  // confirm, so the undo of the arc cannot reach the new element.
  modify({pick_corner(corner, 1.5, 1.5), dlm::key("10"), pick_corner(circle, 51, 50), dlm::end()});
  ASSERT_FALSE(dlm::waits().empty());
  EXPECT_EQ(dlm::waits().back().mask & 0xF, 0x1);
  EXPECT_EQ(words(circle), wt);
  const auto a = reals(corner, 5);
  EXPECT_NEAR(a[2], 10, 1e-9) << "the modification stays";
  EXPECT_MODEL_SOUND(model);
}

// The fillet of radius 5 at the origin (centre (5, 5), from (0, 5) to
// (5, 0)) next to a multi-line, rebuilt with radius 10: the multi-line's
// point at the fillet moves to the new tangent point and no other point
// moves. The words and picks of the segments are either cleared or left by
// an earlier multi-line corner on the multi-line's other end segment.
TEST_F(CornerModifyCommand, AFilletNextToAMultiLineMovesTheMultiLinesPointAtTheFillet) {
  using Points = std::vector<Point>;
  struct Case {
    const char* what;
    bool multi_first;       // the multi-line meets the arc's start (0, 5), else its end (5, 0)
    Points points, moved;   // the multi-line before and after
    bool stale;             // segment words 1 and picks on its other end segment
  };
  const Case cases[] = {
      {"first neighbour, meets at its last point", true, {{10, 20}, {0, 20}, {0, 5}}, {{10, 20}, {0, 20}, {0, 10}},
       false},
      {"first neighbour, meets at its first point", true, {{0, 5}, {0, 20}, {10, 20}}, {{0, 10}, {0, 20}, {10, 20}},
       false},
      {"second neighbour, meets at its last point", false, {{20, 10}, {20, 0}, {5, 0}}, {{20, 10}, {20, 0}, {10, 0}},
       false},
      {"first neighbour after an earlier multi-line corner", true, {{10, 20}, {0, 20}, {0, 5}},
       {{10, 20}, {0, 20}, {0, 10}}, true},
      {"second neighbour after an earlier multi-line corner", false, {{20, 10}, {20, 0}, {5, 0}},
       {{20, 10}, {20, 0}, {10, 0}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const ElementPointer ml = multi_line(c.points);
    const ElementPointer other = c.multi_first ? line(5, 0, 20, 0) : line(0, 5, 0, 20);
    corner = arc(5, 5, 5, kPi, 1.5 * kPi);
    CNCOM.word(cn::kFirstSegment) = c.stale ? 1 : 0;
    CNCOM.word(cn::kSecondSegment) = c.stale ? 1 : 0;
    // The middle of the multi-line's segment 1, far from the fillet.
    const Point mid{(c.points[0].first + c.points[1].first) / 2, (c.points[0].second + c.points[1].second) / 2};
    for (std::size_t byte : {cn::kFirstSegmentPickByte, cn::kSecondSegmentPickByte}) {
      CNCOM.set_real(byte, c.stale ? mid.first : 0.0);
      CNCOM.set_real(byte + 8, c.stale ? mid.second : 0.0);
    }
    const Outcome o = modify({pick_corner(corner, 1.5, 1.5), dlm::key("10"), dlm::end()});
    EXPECT_FALSE(o.shown(18)) << "no corner";
    const auto a = reals(corner, 5);
    EXPECT_NEAR(a[0], 10, 1e-9);
    EXPECT_NEAR(a[1], 10, 1e-9);
    EXPECT_NEAR(a[2], 10, 1e-9);
    const auto r = reals(ml, 7);
    ASSERT_EQ(r[0], 3.0);
    for (std::size_t k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      EXPECT_NEAR(r[1 + 2 * k], c.moved[k].first, 1e-9);
      EXPECT_NEAR(r[2 + 2 * k], c.moved[k].second, 1e-9);
    }
    if (c.multi_first)
      expect_line(other, {10, 0}, {20, 0});
    else
      expect_line(other, {0, 10}, {0, 20});
    EXPECT_MODEL_SOUND(model);
  }
}

// The chamfer from (10, 0) to (0, 10) with a multi-line as one or both of
// its neighbours (each carrying its own line-end marks), rebuilt 5 from the
// corner at 45 degrees. The corner is the origin, where the segment of the
// multi-line at the chamfer (along y = 0 or x = 0) meets the other
// neighbour; the new chamfer runs from (5, 0) to (0, 5), and only the
// multi-line's point at the chamfer moves there, along that segment.
TEST_F(CornerModifyCommand, AChamferNextToAMultiLineMovesOnlyItsPointAtTheChamfer) {
  using Points = std::vector<Point>;
  // A neighbour as drawn (a multi-line, or a line from its first to its
  // second point) and its points afterwards, in order.
  struct Neighbour {
    bool multi;
    Points points, after;
  };
  struct Row {
    const char* what;
    Neighbour on_h, on_v;  // at the chamfer's start (10, 0) and at its end (0, 10)
  };
  const Row rows[] = {
      {"its last point at the chamfer's start",
       {true, {{30, 10}, {20, 0}, {10, 0}}, {{30, 10}, {20, 0}, {5, 0}}},
       {false, {{0, 10}, {0, 20}}, {{0, 5}, {0, 20}}}},
      {"its first point at the chamfer's end",
       {false, {{10, 0}, {20, 0}}, {{5, 0}, {20, 0}}},
       {true, {{0, 10}, {0, 20}, {10, 30}}, {{0, 5}, {0, 20}, {10, 30}}}},
      {"multi-lines on both sides",
       {true, {{30, 10}, {20, 0}, {10, 0}}, {{30, 10}, {20, 0}, {5, 0}}},
       {true, {{0, 10}, {0, 20}, {10, 30}}, {{0, 5}, {0, 20}, {10, 30}}}},
      {"one segment, its last point at the chamfer's start",
       {true, {{20, 0}, {10, 0}}, {{20, 0}, {5, 0}}},
       {false, {{0, 20}, {0, 10}}, {{0, 20}, {0, 5}}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    SetUp();
    CNCOM.set_real(cn::kChamferAngleByte, kPi / 4);
    auto make = [&](const Neighbour& n) {
      return n.multi ? multi_line(n.points)
                     : line(n.points[0].first, n.points[0].second, n.points[1].first, n.points[1].second);
    };
    h = make(r.on_h);
    v = make(r.on_v);
    corner = line(10, 0, 0, 10);
    set_end_marks(h, 3, 0);
    set_end_marks(v, 0, 4);
    const Outcome o = modify({pick_corner(corner, 5, 5), dlm::key("5"), dlm::end()});
    EXPECT_FALSE(o.shown(18)) << "no corner";
    EXPECT_FALSE(o.shown(59)) << "no neighbour";
    EXPECT_TRUE(o.shown(57)) << "rebuilt";
    expect_line(corner, {5, 0}, {0, 5});
    const struct {
      const ElementPointer& e;
      const Neighbour& n;
      std::pair<int, int> marks;
    } sides[] = {{h, r.on_h, {3, 0}}, {v, r.on_v, {0, 4}}};
    for (const auto& side : sides) {
      if (side.n.multi) {
        const Points after = points_of(side.e);
        ASSERT_EQ(after.size(), side.n.after.size());
        for (std::size_t k = 0; k < after.size(); ++k) {
          SCOPED_TRACE(::testing::Message() << "point " << k + 1 << " of multi-line " << side.e.index);
          expect_point(after[k], side.n.after[k].first, side.n.after[k].second);
        }
        EXPECT_EQ(end_marks(side.e), side.marks);
      } else {
        expect_line(side.e, side.n.after[0], side.n.after[1], side.marks);
      }
    }
    EXPECT_TRUE(of_type(2002).empty()) << "the marker is gone";
    EXPECT_MODEL_SOUND(model);
  }
}

// The marker of a picked chamfer stands at the chamfer's end on its first
// neighbour. The chamfer runs from (10, 0) to (0, 10); a multi-line first
// neighbour counts with its segment at the chamfer's start, however its
// other segments run: one whose line crosses the chamfer's line far off
// (at (-50/7, 120/7), nearer the chamfer's far end than the segment at the
// chamfer is), one parallel to the chamfer, or the multi-line drawn the
// other way. A multi-line whose segment there cannot be told gives none.
TEST_F(CornerModifyCommand, TheChamferMarkerStandsOnTheFirstNeighboursSegmentAtTheChamfer) {
  using Points = std::vector<Point>;
  struct Case {
    const char* what;
    bool multi;
    Points points;  // a multi-line's, or a line's two ends
    int result;
  };
  const Case cases[] = {
      {"a line", false, {{10, 0}, {20, 0}}, 0},
      {"its last point there, its other segment crossing the chamfer far off", true, {{1, 12}, {20, 0}, {10, 0}}, 0},
      {"its first point there, its other segment crossing the chamfer far off", true, {{10, 0}, {20, 0}, {1, 12}}, 0},
      {"its other segment parallel to the chamfer", true, {{10, 10}, {20, 0}, {10, 0}}, 0},
      {"closed at the chamfer", true, {{10, 0}, {20, 0}, {20, -10}, {10, 0}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    corner = line(10, 0, 0, 10);
    const ElementPointer first =
        c.multi ? multi_line(c.points) : line(c.points[0].first, c.points[0].second, c.points[1].first, c.points[1].second);
    double at[2] = {-1, -1};
    ASSERT_EQ(C_crospt(&corner, &first, at), c.result);
    if (c.result == 0) expect_point({at[0], at[1]}, 10, 0);
  }
}

// The same chamfer beside the multi-line (10, 10), (20, 0), (10, 0), whose
// first segment is parallel to the chamfer, modified end to end: keyed 5 at
// 45 degrees, the new chamfer runs from (5, 0) to (0, 5), 5 from the
// corner at the origin on both neighbours; only the multi-line's last point
// moves, along its segment on y = 0.
TEST_F(CornerModifyCommand, AChamferBesideAMultiLineWithASegmentParallelToItIsModified) {
  CNCOM.set_real(cn::kChamferAngleByte, kPi / 4);
  const ElementPointer ml = multi_line({{10, 10}, {20, 0}, {10, 0}});
  v = line(0, 10, 0, 20);
  corner = line(10, 0, 0, 10);
  const Outcome o = modify({pick_corner(corner, 5, 5), dlm::key("5"), dlm::end()});
  EXPECT_TRUE(o.shown(65)) << "a chamfer picked";
  EXPECT_EQ(o.times(54), 1) << "the pick prompt only at the start";
  EXPECT_TRUE(o.shown(56)) << "its values asked for";
  EXPECT_TRUE(o.shown(57)) << "rebuilt";
  expect_line(corner, {5, 0}, {0, 5});
  const std::vector<Point> after = points_of(ml);
  const std::vector<Point> expected = {{10, 10}, {20, 0}, {5, 0}};
  ASSERT_EQ(after.size(), expected.size());
  for (std::size_t k = 0; k < after.size(); ++k) {
    SCOPED_TRACE(::testing::Message() << "point " << k + 1);
    expect_point(after[k], expected[k].first, expected[k].second);
  }
  expect_line(v, {0, 5}, {0, 20});
  EXPECT_TRUE(of_type(2002).empty()) << "the marker is gone";
  EXPECT_MODEL_SOUND(model);
}

TEST_F(CornerModifyCommand, AConfirmRestoresEveryPointOfTheMultiLine) {
  CNCOM.set_real(cn::kChamferAngleByte, kPi / 4);
  const ElementPointer ml = multi_line({{30, 10}, {20, 0}, {10, 0}});
  v = line(0, 10, 0, 20);
  corner = line(10, 0, 0, 10);
  const auto wml = payload(ml, 14);
  const auto wv = words(v), wc = words(corner);
  modify({pick_corner(corner, 5, 5), dlm::key("5"), dlm::confirm(), dlm::end()});
  EXPECT_EQ(payload(ml, 14), wml) << "every point, word for word";
  EXPECT_EQ(words(v), wv);
  EXPECT_EQ(words(corner), wc);
  EXPECT_MODEL_SOUND(model);
}

// A multi-line at the chamfer's start whose segment there cannot be told:
// closed, so that both its first and its last point lie there; or ending
// in a segment whose two points coincide. The chamfer is refused as having
// no neighbour at that end, and nothing changes.
TEST_F(CornerModifyCommand, AMultiLineWhoseSegmentAtTheChamferCannotBeToldIsRefused) {
  using Points = std::vector<Point>;
  struct Case {
    const char* what;
    Points points;
  };
  const Case cases[] = {
      {"closed", {{10, 0}, {20, 0}, {20, -10}, {10, -10}, {10, 0}}},
      {"last segment without a direction", {{30, 10}, {10, 0}, {10, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    CNCOM.set_real(cn::kChamferAngleByte, kPi / 4);
    const ElementPointer ml = multi_line(c.points);
    v = line(0, 10, 0, 20);
    corner = line(10, 0, 0, 10);
    ElementPointer n1{}, n2{};
    EXPECT_EQ(C_fkcn1_cnchan(2, &corner, &n1, &n2), 1) << "none at the start";
    const auto wv = words(v), wc = words(corner);
    const Outcome o = modify({pick_corner(corner, 5, 5), dlm::end()});
    EXPECT_TRUE(o.shown(59));
    EXPECT_EQ(o.times(54), 2) << "the pick prompt again";
    EXPECT_EQ(points_of(ml), c.points);
    EXPECT_EQ(words(v), wv);
    EXPECT_EQ(words(corner), wc);
    EXPECT_TRUE(of_type(2002).empty());
    EXPECT_MODEL_SOUND(model);
  }
}

// The rebuilder directly with the multi-line (30, 10), (20, 0), (10, 0) as
// the first neighbour: its new payload is the whole point list with the
// last point moved; the working lines are erased again. A neighbour it
// cannot move (an arc; a closed multi-line) gives 1, outputs untouched.
TEST_F(CornerModifyCommand, TheChamferRebuilderMovesAMultiLinesPointOrRefusesTheNeighbour) {
  {
    const ElementPointer ml = multi_line({{30, 10}, {20, 0}, {10, 0}});
    v = line(0, 10, 0, 20);
    corner = line(10, 0, 0, 10);
    const auto wml = payload(ml, 14);
    const int before = live_count();
    double nc[5], ns[5];
    std::vector<double> nf(qz::fk3::kModifyReals, 7.0);
    ASSERT_EQ(C_fkcn1_modchm(&corner, &ml, &v, 5.0, kPi / 4, nc, nf.data(), ns), 0);
    EXPECT_EQ(live_count(), before);
    EXPECT_EQ(payload(ml, 14), wml);
    const std::vector<double> expected = {3, 30, 10, 20, 0, 5, 0};
    for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_NEAR(nf[k], expected[k], 1e-9) << "real " << k;
    EXPECT_EQ(nf[7], 7.0) << "nothing past the payload";
    const std::vector<double> rec(ns, ns + 5);
    expect_point(at(rec, rec[3]), 0, 5);
    expect_point(at(rec, rec[4]), 0, 20);
  }
  for (const bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed multi-line" : "arc");
    SetUp();
    const ElementPointer first =
        closed ? multi_line({{10, 0}, {20, 0}, {20, -10}, {10, 0}}) : arc(20, 0, 10, kPi / 2, kPi);
    v = line(0, 10, 0, 20);
    corner = line(10, 0, 0, 10);
    const int before = live_count();
    double nc[5], nf[5], ns[5];
    for (double* a : {nc, nf, ns})
      for (int k = 0; k < 5; ++k) a[k] = 7.0;
    EXPECT_EQ(C_fkcn1_modchm(&corner, &first, &v, 5.0, kPi / 4, nc, nf, ns), 1);
    for (const double* a : {nc, nf, ns})
      for (int k = 0; k < 5; ++k) EXPECT_EQ(a[k], 7.0);
    EXPECT_EQ(live_count(), before);
  }
}

// The rebuilder directly: a chamfer line through the corner itself has no
// direction along its first neighbour.
TEST_F(CornerModifyCommand, AChamferThroughTheCornerIsNoChamfer) {
  const ElementPointer n1 = line(0, 0, 20, 0), n2 = line(0, 0, 0, 20);
  const ElementPointer c = line(0, 0, 10, 10);
  double nc[5], nf[5], ns[5];
  for (double* a : {nc, nf, ns})
    for (int k = 0; k < 5; ++k) a[k] = 7.0;
  const int before = live_count();
  EXPECT_EQ(C_fkcn1_modchm(&c, &n1, &n2, 5.0, kPi / 4, nc, nf, ns), 1);
  for (const double* a : {nc, nf, ns})
    for (int k = 0; k < 5; ++k) EXPECT_EQ(a[k], 7.0);
  EXPECT_EQ(live_count(), before);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(CornerModifyCommand, TheChamferRebuilderLeavesTheModelAsItWas) {
  chamfer_corner();
  const auto wc = words(corner), wv = words(v), wh = words(h);
  const int before = live_count();
  double nc[5], nf[5], ns[5];
  EXPECT_EQ(C_fkcn1_modchm(&corner, &h, &v, 5.0, kPi / 4, nc, nf, ns), 0);
  EXPECT_EQ(live_count(), before);
  EXPECT_EQ(words(corner), wc);
  EXPECT_EQ(words(v), wv);
  EXPECT_EQ(words(h), wh);
  // The new chamfer runs from its end on the first neighbour (h, 5 from
  // the corner) to its end on the second (v); each neighbour keeps its
  // direction, away from the chamfer.
  const struct {
    const double* record;
    Point start, end;
  } lines[] = {{nc, {5, 0}, {0, 5}}, {nf, {5, 0}, {20, 0}}, {ns, {0, 5}, {0, 20}}};
  for (const auto& l : lines) {
    const std::vector<double> rec(l.record, l.record + 5);
    expect_point(at(rec, rec[3]), l.start.first, l.start.second);
    expect_point(at(rec, rec[4]), l.end.first, l.end.second);
  }
}

TEST_F(CornerModifyCommand, AModelThatCannotTakeTheConstructionLineGivesOneHundred) {
  chamfer_corner();
  qz::vmi1::fail_store(1);
  double nc[5], nf[5], ns[5];
  EXPECT_EQ(C_fkcn1_modchm(&corner, &h, &v, 5.0, kPi / 4, nc, nf, ns), 100);
  qz::vmi1::fail_store(0);
}

}  // namespace
}  // namespace qz::test
