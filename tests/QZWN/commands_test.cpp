// Tests of the window commands of menu column 1, each run end to end as
// the user drives it: keyed window values (move, size, box), the size from
// an indication, turning to a keyed angle, a picked line and an indicated
// direction, the box with its previous window, the zoom setting and its
// picks, and the view chosen by key-in, pick or confirmation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "qzincl_wn.h"
#include "wn_fixture.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

// The window commands, each run until the user ends it.
class WindowCommand : public WindowModel {};

// Feeds scripted user events to one window command at a time and checks the window it leaves
// behind. A test puts the window in a known state with set_window(x, y, rotation, scale), lets run
// play the script, and reads the result back through window(); the DialogueRun adds the messages
// and waits. Window, view data and WNCOM words outlive a run within a test, so later runs can
// build on earlier ones and the order of steps matters.
struct Keyed {
  const char* text;
  double x, y, scale;
};

// The count of keyed numbers decides their meaning: one is a scale, two are a centre, three are
// both. Scales are held to 0.001 to 9999, so 0.0005 gives 0.001 and 20000 gives 9999, while 10,20
// leaves the scale at the 2 set before the run.
TEST_F(WindowCommand, KeyedWindowValuesOfMoveSizeAndBox) {
  const Keyed cases[] = {
      {"0.0005", 7.0, 8.0, 0.001}, {"20000", 7.0, 8.0, 9999.0}, {"10,20", 10.0, 20.0, 2.0}, {"1,2,3", 1.0, 2.0, 3.0}};
  for (int (*entry)() : {C_fkwn1_wnmove, C_fkwn1_wnsize, C_fkwn1_wnbox}) {
    for (const Keyed& k : cases) {
      set_window(7.0, 8.0, 0.5, 2.0);
      const DialogueRun r = run(entry, {dlm::key(k.text)});
      const WindowState w = window();
      EXPECT_DOUBLE_EQ(w.x, k.x) << k.text;
      EXPECT_DOUBLE_EQ(w.y, k.y) << k.text;
      EXPECT_DOUBLE_EQ(w.scale, k.scale) << k.text;
      EXPECT_DOUBLE_EQ(w.rotation, 0.5) << k.text;
      const bool point = std::string(k.text).find(',') != std::string::npos;
      bool x_shown = false;
      for (const auto& m : r.messages) x_shown = x_shown || (m.number == 3 && m.reals == std::vector<double>{k.x});
      EXPECT_EQ(x_shown, point) << k.text;
    }
  }
}

TEST_F(WindowCommand, KeyedCoordinatesAreTakenInTheActiveViewsAxisSystem) {
  // With the origin's x at 100 and the axes turned a quarter, the keyed x of 10 runs along model
  // y: (100 + 10 cos 90, 10 sin 90) = (100, 10). The cosine of a rounded pi / 2 is not exactly
  // zero, hence the tolerance.
  qz::vmi1::view_state().origin_x = 100.0;
  qz::vmi1::view_state().angle = kPi / 2.0;
  run(C_fkwn1_wnmove, {dlm::key("10,0")});
  EXPECT_NEAR(window().x, 100.0, 1e-9);
  EXPECT_NEAR(window().y, 10.0, 1e-9);
}

TEST_F(WindowCommand, SizeFromAnIndicationAlongTheVerticalAxis) {
  qz::dwm::set_window_base(200.0, 50.0);  // height 100 at scale 2
  // The expected scales fit a half height of 50: above the centre 2 * 50 / (50 - y), so y 25 gives
  // 4, and below it 2 * (50 + y) / 50, so y -25 gives 1. At y 50 the divisor is zero, and at -50
  // or lower the product is not positive, so the limits 9999 and 0.001 apply.
  const struct {
    double y, scale;
  } cases[] = {{50.0, 9999.0}, {25.0, 4.0}, {0.0, 2.0}, {-25.0, 1.0}, {-50.0, 0.001}, {-80.0, 0.001}};
  for (const auto& c : cases) {
    set_window(0.0, 0.0, 0.0, 2.0);
    run(C_fkwn1_wnsize, {dlm::indicate(0.0, c.y)});
    EXPECT_DOUBLE_EQ(window().scale, c.scale) << "indicated at y " << c.y;
  }
  // Turned a quarter, the window's vertical axis runs along x.
  set_window(0.0, 0.0, kPi / 2.0, 2.0);
  run(C_fkwn1_wnsize, {dlm::indicate(25.0, 0.0)});
  EXPECT_NEAR(window().scale, 4.0, 1e-9);
}

TEST_F(WindowCommand, SizeShowsTheScaleBeforeEachWaitAndConfirmGivesTheStandardSize) {
  set_window(0.0, 0.0, 0.0, 3.0);
  const DialogueRun r = run(C_fkwn1_wnsize, {dlm::confirm()});
  EXPECT_DOUBLE_EQ(window().scale, 1.0);
  std::vector<std::vector<double>> scales;
  for (const auto& m : r.messages) {
    if (m.kind == "pcmsgd" && m.number == 2) scales.push_back(m.reals);
  }
  EXPECT_EQ(scales, (std::vector<std::vector<double>>{{3.0}, {1.0}}));
}

TEST_F(WindowCommand, MoveToAPickedPointAnIndicationAndTheViewOrigin) {
  const ElementPointer p = build->point(3.0, 4.0);
  const DialogueRun r = run(C_fkwn1_wnmove, {dlm::pick(p, 2.9, 4.1, p)});
  EXPECT_DOUBLE_EQ(window().x, 3.0);
  EXPECT_DOUBLE_EQ(window().y, 4.0);
  EXPECT_EQ(display_calls("SSR_ssr_DrawAllElement"), 1);

  const DialogueRun r2 = run(C_fkwn1_wnmove, {dlm::indicate(-5.0, 6.0)});
  EXPECT_DOUBLE_EQ(window().x, -5.0);
  bool indicated = false;
  for (int m : r2.shown()) indicated = indicated || m == 6;
  EXPECT_TRUE(indicated);

  qz::vmi1::view_state().origin_x = 11.0;
  qz::vmi1::view_state().origin_y = 12.0;
  run(C_fkwn1_wnmove, {dlm::confirm()});
  EXPECT_DOUBLE_EQ(window().x, 11.0);
  EXPECT_DOUBLE_EQ(window().y, 12.0);
}

TEST_F(WindowCommand, APickedLineStandsForTheMiddleOfItsDisplayedPart) {
  const ElementPointer line = build->line(0.0, 0.0, 10.0, 0.0);
  run(C_fkwn1_wnmove, {dlm::pick(line, 9.0, 0.0, line)});
  EXPECT_DOUBLE_EQ(window().x, 5.0);
  // With the displayed part cut to x 2 to 4, the middle moves from 5 to 3. The picked x of 9
  // matches neither, so a window centred on the pick would fail.
  qz::display::set_displayed_part(2.0, 0.0, 4.0, 0.0);
  run(C_fkwn1_wnmove, {dlm::pick(line, 9.0, 0.0, line)});
  EXPECT_DOUBLE_EQ(window().x, 3.0);
}

TEST_F(WindowCommand, TurnToAKeyedAngleAPickedLineTwiceAndAnIndicatedDirection) {
  // The rotation is the negated angle brought back within half a turn: -200 degrees plus 360 gives
  // 160.
  run(C_fkwn1_wnturn, {dlm::key_angle(200.0)});
  EXPECT_NEAR(window().rotation, 160.0 * kPi / 180.0, 1e-12);

  set_window(0.0, 0.0, 0.0, 1.0);
  const ElementPointer line = build->line(0.0, 0.0, 10.0, 10.0);
  run(C_fkwn1_wnturn, {dlm::pick(line, 5.0, 5.0, line)});
  // The line's direction is pi / 4 (atan2 of its direction (1, 1)); the
  // rotation is its negation, which lays the line along the horizontal axis.
  EXPECT_NEAR(window().rotation, -kPi / 4.0, 1e-12);
  EXPECT_DOUBLE_EQ(window().x, 5.0);
  // Picked again, the direction c = pi / 4 (> 0) becomes c - pi = -3 pi / 4:
  // half a turn, to the rotation 3 pi / 4.
  run(C_fkwn1_wnturn, {dlm::pick(line, 5.0, 5.0, line), dlm::pick(line, 5.0, 5.0, line)});
  // The run before had already laid the window along this line, yet the half turn comes from the
  // second pick here: repeats are counted within a run, not across runs.
  EXPECT_NEAR(window().rotation, 3.0 * kPi / 4.0, 1e-12) << "picked again: half a turn";

  set_window(0.0, 0.0, 0.0, 1.0);
  run(C_fkwn1_wnturn, {dlm::indicate(0.0, 10.0)});
  EXPECT_NEAR(window().rotation, -kPi / 2.0, 1e-12);

  // A pick of something else turns towards the picked position.
  set_window(0.0, 0.0, 0.0, 1.0);
  const ElementPointer p = build->point(-3.0, 0.0);
  // The direction from the centre (0, 0) to (-3, 0) is atan2(0, -3) = pi.
  run(C_fkwn1_wnturn, {dlm::pick(p, -3.0, 0.0)});
  EXPECT_NEAR(window().rotation, -kPi, 1e-12);

  // A confirmation turns to the active view's direction.
  qz::vmi1::view_state().angle = 0.25;
  run(C_fkwn1_wnturn, {dlm::confirm()});
  EXPECT_NEAR(window().rotation, -0.25, 1e-12);
}

TEST_F(WindowCommand, BoxFitsTwoCornersExactlyAndKeepsTheRotation) {
  const double rot = 0.3;
  // The rotation is the negated direction of the window's horizontal axis, so that axis points
  // along (cos(-rot), sin(-rot)) = (c, s) and the vertical one along (-s, c).
  const double c = std::cos(-rot), s = std::sin(-rot);
  const double p1[2] = {10.0, 10.0};
  // 40 along the window's horizontal axis, 20 along its vertical one.
  const double p2[2] = {p1[0] + 40.0 * c + 20.0 * s, p1[1] + 40.0 * s - 20.0 * c};
  const dlm::Script box = {dlm::indicate(p1[0], p1[1]), dlm::move(30.0, 20.0), dlm::indicate(p2[0], p2[1])};
  set_window(0.0, 0.0, rot, 1.0);
  const DialogueRun r = run(C_fkwn1_wnbox, box);
  WindowState w = window();
  EXPECT_NEAR(w.scale, 0.2, 1e-12) << "200 by 100 at scale 1 shows 40 by 20 at 0.2";
  EXPECT_NEAR(w.rotation, rot, 1e-12);
  EXPECT_NEAR(w.x, (p1[0] + p2[0]) / 2.0, 1e-12);
  EXPECT_NEAR(w.y, (p1[1] + p2[1]) / 2.0, 1e-12);
  ASSERT_GE(r.waits.size(), 2u);
  EXPECT_EQ(r.waits[1].mask, 2);
  EXPECT_TRUE(r.waits[1].armed) << "rubber band while the second corner is dragged";

  // Confirm swaps with the previous window, and again back.
  set_window(0.0, 0.0, rot, 1.0);
  dlm::Script swap = box;
  swap.push_back(dlm::confirm());
  const DialogueRun r2 = run(C_fkwn1_wnbox, swap);
  w = window();
  EXPECT_DOUBLE_EQ(w.scale, 1.0);
  EXPECT_DOUBLE_EQ(w.x, 0.0);
  EXPECT_DOUBLE_EQ(w.rotation, rot);
  const std::vector<int> shown = r2.shown();
  EXPECT_GT(std::count(shown.begin(), shown.end(), 9), 0) << "prompt 9 while a previous window is held";
  set_window(0.0, 0.0, rot, 1.0);
  // A second confirmation in the same run swaps once more, so the box's scale 0.2 returns.
  swap.push_back(dlm::confirm());
  run(C_fkwn1_wnbox, swap);
  EXPECT_NEAR(window().scale, 0.2, 1e-12);

  // Confirm before any box: the standard size.
  set_window(5.0, 5.0, rot, 4.0);
  // The earlier runs held previous windows with other centres; x staying at 5 shows that none of
  // them carries over into this run.
  run(C_fkwn1_wnbox, {dlm::confirm()});
  EXPECT_DOUBLE_EQ(window().scale, 1.0);
  EXPECT_DOUBLE_EQ(window().x, 5.0);
}

TEST_F(WindowCommand, BoxEndsWithTheEventThatInterruptsTheSecondCorner) {
  DialogueOptions o = options();
  // The command hands the interrupting event back to its caller, here 5 for the menu selection;
  // one corner alone must leave the scale at 1.
  o.expect_return = 5;
  const DialogueRun r = run_dialogue(C_fkwn1_wnbox, {dlm::indicate(1.0, 1.0), dlm::menu(2, 1)}, o);
  EXPECT_EQ(r.events(), (std::vector<int>{2, 5}));
  EXPECT_DOUBLE_EQ(window().scale, 1.0);
}

// Starts from factor 1 with fit on. These WNCOM settings choose the path of an indication or pick:
// with the flag at 0 the factor is used, with 1 a picked element is fitted and an indication gives
// the standard size.
class Zoom : public WindowCommand {
 protected:
  void SetUp() override {
    WindowCommand::SetUp();
    WNCOM.set_real(qz::wn::kZoomFactorByte, 1.0);
    WNCOM.word(qz::wn::kFitFlag) = 1;
  }
};

TEST_F(Zoom, ConfirmThenAKeyedFactorSetsItWithoutRedrawAndAnIndicationUsesIt) {
  set_window(0.0, 0.0, 0.0, 1.0);
  const DialogueRun r = run(C_fkwn1_wnzoom, {dlm::confirm(), dlm::key("2.5")});
  EXPECT_DOUBLE_EQ(WNCOM.real(qz::wn::kZoomFactorByte), 2.5);
  EXPECT_EQ(WNCOM.word(qz::wn::kFitFlag), 0);
  EXPECT_EQ(display_calls("SSR_ssr_DrawAllElement"), 0);
  ASSERT_EQ(r.waits.size(), 3u);
  EXPECT_EQ(r.waits[1].mask, 4) << "with fit on, the setting waits for a confirmation or a key-in";

  run(C_fkwn1_wnzoom, {dlm::indicate(6.0, 7.0)});
  EXPECT_DOUBLE_EQ(window().x, 6.0);
  EXPECT_DOUBLE_EQ(window().y, 7.0);
  EXPECT_DOUBLE_EQ(window().scale, 2.5);

  // Confirm twice turns fit on; an indication then gives the standard size.
  run(C_fkwn1_wnzoom, {dlm::confirm(), dlm::confirm(), dlm::indicate(1.0, 1.0)});
  EXPECT_EQ(WNCOM.word(qz::wn::kFitFlag), 1);
  EXPECT_DOUBLE_EQ(window().scale, 1.0);
}

TEST_F(Zoom, AKeyedFactorIsClampedAndPlainKeyInsSetTheWindow) {
  WNCOM.word(qz::wn::kFitFlag) = 0;
  run(C_fkwn1_wnzoom, {dlm::confirm(), dlm::key("0.00001")});
  EXPECT_DOUBLE_EQ(WNCOM.real(qz::wn::kZoomFactorByte), 0.001);
  // Without a confirmation first, the key-in goes to the window instead of the factor: centre (3,
  // 4), and 20000 held to 9999.
  run(C_fkwn1_wnzoom, {dlm::key("3,4,20000")});
  EXPECT_DOUBLE_EQ(window().x, 3.0);
  EXPECT_DOUBLE_EQ(window().scale, 9999.0);
  EXPECT_DOUBLE_EQ(WNCOM.real(qz::wn::kZoomFactorByte), 0.001) << "the factor is not changed";
}

TEST_F(Zoom, APickedElementIsCentredAtTheFactorOrFittedWithAMargin) {
  const ElementPointer line = build->line(0.0, 0.0, 40.0, 20.0);
  WNCOM.word(qz::wn::kFitFlag) = 0;
  WNCOM.set_real(qz::wn::kZoomFactorByte, 3.0);
  // The centre must come from the line's rectangle, 0 to 40 by 0 to 20, and not from the picked
  // position (1, 1).
  run(C_fkwn1_wnzoom, {dlm::pick(line, 1.0, 1.0)});
  EXPECT_DOUBLE_EQ(window().x, 20.0);
  EXPECT_DOUBLE_EQ(window().y, 10.0);
  EXPECT_DOUBLE_EQ(window().scale, 3.0);

  set_window(0.0, 0.0, 0.7, 1.0);
  WNCOM.word(qz::wn::kFitFlag) = 1;
  run(C_fkwn1_wnzoom, {dlm::pick(line, 1.0, 1.0)});
  EXPECT_NEAR(window().scale, 0.22, 1e-12) << "40 by 20 with 10 % margin in a 200 by 100 window";
  EXPECT_DOUBLE_EQ(window().rotation, 0.0);
}

TEST_F(Zoom, AFactorTheHostLeftUnsetStillGivesAScaleWithinTheLimits) {
  WNCOM.set_real(qz::wn::kZoomFactorByte, 0.0);
  WNCOM.word(qz::wn::kFitFlag) = 0;
  run(C_fkwn1_wnzoom, {dlm::indicate(2.0, 3.0)});
  EXPECT_DOUBLE_EQ(window().scale, 0.001);
  WNCOM.set_real(qz::wn::kZoomFactorByte, 1e9);
  run(C_fkwn1_wnzoom, {dlm::indicate(2.0, 3.0)});
  EXPECT_DOUBLE_EQ(window().scale, 9999.0);
}

// Fit is on here, but without a rectangle there is nothing to fit: message 27 appears, and the
// window keeps its start values and is not redrawn.
TEST_F(Zoom, APickedTextHasNoRectangle) {
  const ElementPointer text = build->text(5.0, 5.0, "AB", 2.0);
  set_window(1.0, 2.0, 0.0, 1.5);
  const DialogueRun r = run(C_fkwn1_wnzoom, {dlm::pick(text, 5.0, 5.0)});
  bool no_rectangle = false;
  for (int m : r.shown()) no_rectangle = no_rectangle || m == 27;
  EXPECT_TRUE(no_rectangle);
  EXPECT_DOUBLE_EQ(window().x, 1.0);
  EXPECT_DOUBLE_EQ(window().scale, 1.5);
  EXPECT_EQ(display_calls("SSR_ssr_DrawAllElement"), 0);
}

// Sets up two views: other, identified by A and a blank, holds the line, while the fixture's own
// view is empty and active. A window centred at x 20 therefore comes from the line's view and not
// from the active one.
class ViewCommand : public WindowCommand {
 protected:
  void SetUp() override {
    WindowCommand::SetUp();
    other = build->view();  // made active
    // The new view is active at this point, so the line is built in it; after the switch back it
    // would land in the view that must stay empty.
    line = build->line(0.0, 0.0, 40.0, 20.0);
    ASSERT_EQ(qz::vmi1::set_view_id(other, "A "), 0);
    ASSERT_EQ(C_mgoper_activv(&view), 0);  // the fixture's empty view active again
  }
  ElementPointer other{}, line{};
};

TEST_F(ViewCommand, AKeyedIdentifierIsUpperCasedAndPadded) {
  run(C_fkwn1_wnview, {dlm::key("a")});
  EXPECT_DOUBLE_EQ(window().x, 20.0);
  EXPECT_NEAR(window().scale, 0.22, 1e-12);
  ElementPointer active{};
  int flag = 0;
  C_meqry_getvdt(&flag, &active);
  EXPECT_EQ(active.index, view.index) << "the active view is put back";

  set_window(0.0, 0.0, 0.0, 1.0);
  const DialogueRun r = run(C_fkwn1_wnview, {dlm::key("zz")});
  bool unknown = false;
  for (int m : r.shown()) unknown = unknown || m == 23;
  EXPECT_TRUE(unknown);
  EXPECT_DOUBLE_EQ(window().scale, 1.0);
}

TEST_F(ViewCommand, APickedElementsViewAndTheOverlaysRefusal) {
  run(C_fkwn1_wnview, {dlm::pick(line, 1.0, 1.0)});
  EXPECT_DOUBLE_EQ(window().x, 20.0);

  // The pick above left a fitted scale, so the window goes back to scale 1, which the refused
  // key-in must not change.
  set_window(0.0, 0.0, 0.0, 1.0);
  FKOVY2.word(3) = 1;
  qz::vmi1::set_overlay_view_check(1);
  const DialogueRun r = run(C_fkwn1_wnview, {dlm::key("A")});
  bool refused = false;
  for (int m : r.shown()) refused = refused || m == 28;
  EXPECT_TRUE(refused);
  EXPECT_DOUBLE_EQ(window().scale, 1.0);
}

TEST_F(ViewCommand, AnEmptyViewReturnsZeroAndRestoresTheTraversal) {
  DialogueOptions o = options();
  o.expect_return = 0;
  // auto takes a copy, so the state kept here does not follow what the command does to the
  // selection.
  const auto before = qz::vmi1::selection();
  run_dialogue(C_fkwn1_wnview, {dlm::confirm()}, o);
  const auto after = qz::vmi1::selection();
  EXPECT_EQ(std::vector<int>(before.classes, before.classes + 8), std::vector<int>(after.classes, after.classes + 8));
  EXPECT_EQ(before.flag, after.flag);
}

}  // namespace
}  // namespace qz::test
