// Tests of the window utilities: fitting to a rectangle with the scale
// limits, the box geometry, window to all, offset, zoom about a screen
// point, the axis record and the update question of the offset function.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "qzvmi1.h"
#include "wn_fixture.h"

namespace qz::test {
namespace {

using WindowUtilities = WindowModel;

TEST_F(WindowUtilities, FittingToARectangleKeepsTheScaleWithinItsLimits) {
  const struct {
    double w, h;
    int mode;
    double scale;       // expected scale
    bool centre_moves;  // false when the scale was limited
  } cases[] = {
      {100.0, 10.0, 0, 0.5, true},      // relatively wider: the width fills the window
      {100.0, 10.0, 1, 0.55, true},     // with the 10 % margin
      {10.0, 100.0, 0, 1.0, true},      // relatively taller: the height fills it
      {0.02, 0.01, 0, 0.001, false},    // would need 0.0001
      {0.0, 0.0, 0, 0.001, false},      // nothing to show: the smallest window
      {4e6, 1.0, 0, 9999.0, false},     // would need 20,000
  };
  for (const auto& c : cases) {
    // The start centre (7, 8) differs from the requested (50, -5), so a centre that was left alone
    // can be told from one that was written.
    set_window(7.0, 8.0, 0.3, 1.0);
    const double centre[2] = {50.0, -5.0}, size[2] = {c.w, c.h};
    EXPECT_EQ(C_fkwn1_winrct(c.mode, centre, 0.25, size), 1);
    const WindowState s = window();
    EXPECT_NEAR(s.scale, c.scale, 1e-12) << c.w << " by " << c.h << " mode " << c.mode;
    // The direction is stored negated, and it is written even when the scale was limited and the
    // centre stays.
    EXPECT_EQ(s.rotation, -0.25);
    EXPECT_EQ(s.x, c.centre_moves ? 50.0 : 7.0);
    EXPECT_EQ(s.y, c.centre_moves ? -5.0 : 8.0);
  }
  // One redraw for each of the six cases, so a limited fit redraws as well.
  EXPECT_EQ(display_calls("SSR_ssr_DrawAllElement"), 6);
  EXPECT_EQ(display_calls("DWM_mwh_SetMessage"), 0) << "the message is the caller's";
}

// The factor is relative to the current scale: 100 by 10 needs scale 0.5, which from scale 4 is
// 0.5 / 4 = 0.125. A limited result is 0 but still gives the factor that reaches the limit, as in
// 0.001 / 2 = 5e-4 for the tiny size at scale 2.
TEST_F(WindowUtilities, ScaleFactorResultSaysWhetherItWasLimited) {
  const struct {
    double w, h, scale, factor;
    int result;
  } cases[] = {
      {100.0, 10.0, 1.0, 0.5, 1},  {100.0, 10.0, 4.0, 0.125, 1},  {400.0, 400.0, 1.0, 4.0, 1},
      {1e-3, 1e-3, 1.0, 1e-3, 0},  {1e-9, 0.0, 2.0, 5e-4, 0},   {2e6, 0.0, 1.0, 9999.0, 0},
  };
  for (const auto& c : cases) {
    set_window(0.0, 0.0, 0.0, c.scale);
    const double size[2] = {c.w, c.h};
    double factor = 0.0;
    EXPECT_EQ(C_fkwn1_fillscl(size, c.scale, &factor), c.result) << c.w << " by " << c.h;
    // The tolerance is relative because the expected factors run from 5e-4 to 9999.
    EXPECT_NEAR(factor, c.factor, 1e-12 * c.factor) << c.w << " by " << c.h;
  }
  // A base size of zero would make the fit divide by zero. The neutral factor 1 must be written,
  // which is why the variable starts at 0.
  qz::dwm::set_window_base(0.0, 0.0);
  const double size[2] = {1.0, 1.0};
  double factor = 0.0;
  EXPECT_EQ(C_fkwn1_fillscl(size, 1.0, &factor), 0) << "a window of no size";
  EXPECT_EQ(factor, 1.0);
}

// The fit other modules ask for shows the rectangle exactly, without the
// margin of the window function's own fits, turned so that its direction
// runs along the window, and refreshes the status message.
TEST_F(WindowUtilities, TheFitOtherModulesAskForIsExact) {
  const struct {
    double w, h;
    double scale;
  } cases[] = {
      {100.0, 10.0, 0.5},   // the width fills the 200 by 100 window
      {10.0, 100.0, 1.0},   // the height fills it
      {400.0, 400.0, 4.0},  // the height, of a square
  };
  for (const auto& c : cases) {
    set_window(7.0, 8.0, 0.3, 1.0);
    const double centre[2] = {50.0, -5.0};
    EXPECT_EQ(C_fkwn1_winrect(centre, 0.25, c.w, c.h), 1);
    const WindowState s = window();
    EXPECT_NEAR(s.scale, c.scale, 1e-12) << c.w << " by " << c.h;
    EXPECT_EQ(s.rotation, -0.25);
    EXPECT_EQ(s.x, 50.0);
    EXPECT_EQ(s.y, -5.0);
  }
  // One message for each fit, where C_fkwn1_winrct sends none.
  EXPECT_EQ(display_calls("DWM_mwh_SetMessage"), 3);
}

// The two fits report a redraw differently: C_fkwn1_winrct hands its failure back as 0, while
// C_fkwn1_winrect returns 1 here. The single message counted at the end belongs to the second
// call.
TEST_F(WindowUtilities, AFailedRedrawIsTheFitsResult) {
  qz::display::fail_draw_all();
  const double centre[2] = {1.0, 2.0}, size[2] = {10.0, 10.0};
  EXPECT_EQ(C_fkwn1_winrct(0, centre, 0.0, size), 0);
  EXPECT_EQ(window().x, 1.0) << "the record is written all the same";
  EXPECT_EQ(C_fkwn1_winrect(centre, 0.0, 10.0, 10.0), 1);
  EXPECT_EQ(display_calls("DWM_mwh_SetMessage"), 1);
}

// The centre is the midpoint of the corners whatever the rotation. The size is measured along the
// turned axes, so a quarter turn either way swaps 3 and 4, and a half turn must give 3 and 4
// again, not negative lengths.
TEST_F(WindowUtilities, BoxGeometryAlongTheWindowAxes) {
  const struct {
    double rotation, w, h;
  } cases[] = {{0.0, 3.0, 4.0}, {-kPi / 2.0, 4.0, 3.0}, {kPi / 2.0, 4.0, 3.0}, {kPi, 3.0, 4.0}};
  const double p1[2] = {0.0, 0.0}, p2[2] = {3.0, 4.0};
  for (const auto& c : cases) {
    double centre[2] = {}, size[2] = {};
    C_fkwn1_calbox(p1, p2, c.rotation, centre, size);
    EXPECT_EQ(centre[0], 1.5);
    EXPECT_EQ(centre[1], 2.0);
    // Not compared exactly, since the cosine of kPi / 2 is not quite zero in floating point.
    EXPECT_NEAR(size[0], c.w, 1e-12) << "rotation " << c.rotation;
    EXPECT_NEAR(size[1], c.h, 1e-12) << "rotation " << c.rotation;
  }
}

// The box runs over x -1 to 100 and y 0 to 10, giving the centre (49.5, 5) and the width 101.
// Width decides the scale, as 101 / 200 exceeds 10 / 100. The start rotation 0.7 must come back as
// 0.
TEST_F(WindowUtilities, WindowToAllFitsTheElementsOfTheViewWithAMargin) {
  build->line(0.0, 0.0, 100.0, 0.0);
  build->point(30.0, 10.0);
  build->circle(0.0, 5.0, 1.0);  // reaches x -1, y 4 to 6
  const ElementPointer other = build->view();
  build->line(500.0, 500.0, 600.0, 600.0);  // another view is not shown
  // The fit takes the elements of the active view, so the fixture's view has to be active again
  // before the call; the line at 500 to 600 would otherwise change the box.
  ASSERT_EQ(C_mgoper_activv(&view), 0);
  set_window(0.0, 0.0, 0.7, 1.0);
  // A selection set by the caller beforehand, which the fit must put back after its own traversal.
  C_mgoper_sttrvs(3, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(C_fkwn1_winall(), 1);
  const WindowState s = window();
  EXPECT_DOUBLE_EQ(s.x, 49.5);
  EXPECT_DOUBLE_EQ(s.y, 5.0);
  EXPECT_DOUBLE_EQ(s.scale, 101.0 * 1.1 / 200.0);
  EXPECT_EQ(s.rotation, 0.0);
  EXPECT_EQ(qz::vmi1::selection().classes[0], 3) << "the caller's traversal comes back";
  EXPECT_EQ(qz::vmi1::selection().classes[1], 0);
  EXPECT_EQ(qz::mlt::traversal_saves(), 0);
  (void)other;
}

TEST_F(WindowUtilities, WindowToAllWithoutElementsChangesNothing) {
  set_window(3.0, 4.0, 0.0, 2.0);
  EXPECT_EQ(C_fkwn1_winall(), 0);
  EXPECT_EQ(window().x, 3.0);
  EXPECT_EQ(window().scale, 2.0);
  EXPECT_EQ(display_calls("SSR_ssr_DrawAllElement"), 0);
}

// The offset is added in model axes and not turned by the window's rotation of 0.5: (1 + 10, 2 -
// 4) = (11, -2).
TEST_F(WindowUtilities, OffsetMovesTheCentreAndRedraws) {
  set_window(1.0, 2.0, 0.5, 3.0);
  const double offset[2] = {10.0, -4.0};
  EXPECT_EQ(C_fkwn1_winofst(offset), 1);
  EXPECT_EQ(window().x, 11.0);
  EXPECT_EQ(window().y, -2.0);
  EXPECT_EQ(window().scale, 3.0);
  // The whole log is compared, so the conversion has to come before the redraw and no other logged
  // call may appear.
  EXPECT_EQ(qz::display::log(),
            (std::vector<std::string>{"DWM_mwh_ConvertVudet " + std::to_string(model) + " 0",
                                      "SSR_ssr_DrawAllElement 0 0 @" + std::to_string(model) + ":" +
                                          std::to_string(view.index)}));
}

// The new scale is the old one times the factor, held to the limits: 6000 * 2 stops at 9999 and
// 0.002 * 0.1 at 0.001. In those cases the centre must follow the limited scale, or the point
// would drift on the screen.
TEST_F(WindowUtilities, ZoomAboutAScreenPointKeepsItsModelPointThere) {
  const struct {
    double rotation, scale, factor, expected_scale;
  } cases[] = {{0.0, 1.0, 2.0, 2.0}, {0.6, 1.5, 0.5, 0.75}, {-1.2, 6000.0, 2.0, 9999.0}, {0.0, 0.002, 0.1, 0.001}};
  for (const auto& c : cases) {
    set_window(10.0, 5.0, c.rotation, c.scale);
    const double screen[2] = {700.0, 120.0};
    // The conversion overwrites its argument, so it works on a copy and the screen point stays
    // usable for the zoom and the second conversion.
    double before[2] = {screen[0], screen[1]};
    ASSERT_EQ(SSR_misc_ConvertDevPap(before), 0);
    C_fkwn1_winsize(screen, c.factor);
    double after[2] = {screen[0], screen[1]};
    ASSERT_EQ(SSR_misc_ConvertDevPap(after), 0);
    // Rounding in model units grows with the scale, so the tolerance grows with it, to about 1e-5
    // at 9999.
    const double tol = 1e-9 * std::max(1.0, c.expected_scale);
    EXPECT_NEAR(after[0], before[0], tol) << "factor " << c.factor;
    EXPECT_NEAR(after[1], before[1], tol) << "factor " << c.factor;
    EXPECT_DOUBLE_EQ(window().scale, c.expected_scale);
    EXPECT_EQ(window().rotation, c.rotation);
  }
  const double screen[2] = {0.0, 0.0};
  set_window(1.0, 1.0, 0.0, 1.0);
  C_fkwn1_winsize(screen, 0.0);
  C_fkwn1_winsize(screen, std::nan(""));
  EXPECT_EQ(window().scale, 1.0) << "no zoom by a factor that is no positive number";
}

// The direction is held as cosine and sine of the negated rotation, so a reader gets the rotation
// back as -atan2(axis[3], axis[2]).
TEST_F(WindowUtilities, AxisRecordOfTheWindow) {
  set_window(3.0, -2.0, 0.4, 2.5);
  double axis[5] = {};
  C_fkwn1_getwax(axis);
  EXPECT_EQ(axis[0], 3.0);
  EXPECT_EQ(axis[1], -2.0);
  EXPECT_DOUBLE_EQ(axis[2], std::cos(-0.4));
  EXPECT_DOUBLE_EQ(axis[3], std::sin(-0.4));
  EXPECT_EQ(axis[4], 2.5);
}

// Only button 2 removes the new element; 0, 1 and 3 keep it. The button number itself is the
// function's result.
TEST_F(WindowUtilities, UpdateQuestionKeepsOrTakesBackTheNewElements) {
  const struct {
    int button;
    bool kept;
  } cases[] = {{1, true}, {2, false}, {3, true}, {0, true}};
  for (const auto& c : cases) {
    // Settles whatever is still pending, so that the line built next is the only new element the
    // question decides on.
    C_mgqry_update(1);
    const ElementPointer fresh = build->line(0.0, 0.0, 1.0, 1.0);
    qz::dlm::script_msgbox({c.button});
    int result = -1;
    // The button number leaves through the captured result, apart from the 1 the lambda returns to
    // the harness.
    const DialogueRun run = run_dialogue([&] {
      result = C_fkwn1_wndoff();
      return 1;
    }, {});
    EXPECT_EQ(result, c.button);
    EXPECT_EQ(alive(fresh), c.kept) << "button " << c.button;
    // Stops the test here when the count is wrong, because the checks below index the first
    // message.
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0].kind, "msgbox");
    EXPECT_EQ(run.messages[0].block, 22);
    EXPECT_EQ(run.messages[0].number, 29);
    EXPECT_EQ(run.messages[0].ints, (std::vector<int>{3, 1}));
    // Button 3 leaves the new element on the work list: keep it for the next case.
    C_mgqry_update(1);
  }
}

}  // namespace
}  // namespace qz::test
