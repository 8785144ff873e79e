// Tests of the window side of the display stand-ins: the record kept per
// window, window size and parameters, the display reference of a page, the
// whole-window redraw and the coordinate conversion.
#include <gtest/gtest.h>

#include <cmath>

#include "dwm_record.h"
#include "qzdwm.h"
#include "qzmlt.h"
#include "qzssr.h"
#include "support/qz_fixture.h"

namespace qz::test {
namespace {

using WindowDisplay = CleanState;

// Starts from the current window's record and replaces four reals, so the other words, such as the
// expose word, keep their values. Select the window first if the record is meant for another one.
DwmModelInfo window_record(double x, double y, double rotation, double scale) {
  DwmModelInfo r = qz::dwm::model_info();
  qz::dwm::set_real(r, qz::dwm::kCentreXWord, x);
  qz::dwm::set_real(r, qz::dwm::kCentreYWord, y);
  qz::dwm::set_real(r, qz::dwm::kRotationWord, rotation);
  qz::dwm::set_real(r, qz::dwm::kScaleWord, scale);
  return r;
}

TEST_F(WindowDisplay, EachWindowKeepsItsRecord) {
  DwmModelInfo r{};
  ASSERT_EQ(DWM_mwh_QueryModelInfo(&r), 0);
  EXPECT_EQ(r.w[qz::dwm::kExposeWord], 1);
  EXPECT_EQ(qz::dwm::real(r, qz::dwm::kScaleWord), 1.0);
  EXPECT_EQ(DWM_mwh_SetModelInfo(window_record(5.0, 6.0, 0.5, 2.0)), 0);
  // Selecting a window not used before creates it with the default record, so centre x reads 0.0
  // here and not the 5.0 just stored in window 1.
  qz::dwm::select_window(2);
  DWM_mwh_QueryModelInfo(&r);
  EXPECT_EQ(r.w[qz::dwm::kExposeWord], 2) << "a new window starts with its own record";
  EXPECT_EQ(qz::dwm::real(r, qz::dwm::kCentreXWord), 0.0);
  // Parameters go to the window named, not the current one.
  EXPECT_EQ(DWM_mwh_SetWindowParms(1, 7.0, 8.0, 0.25, 3.0), 0);
  // window_info(1) reads a window by number, model_info() the current one, which is still window 2
  // and must stay at 0.0.
  EXPECT_EQ(qz::dwm::real(qz::dwm::window_info(1), qz::dwm::kCentreXWord), 7.0);
  EXPECT_EQ(qz::dwm::real(qz::dwm::window_info(1), qz::dwm::kScaleWord), 3.0);
  EXPECT_EQ(qz::dwm::real(qz::dwm::model_info(), qz::dwm::kCentreXWord), 0.0);
  EXPECT_EQ(DWM_mwh_SetWindowParms(9, 1.0, 1.0, 0.0, 1.0), 1) << "no window 9";
  EXPECT_FALSE(qz::dwm::window_exists(9));
  // Setting, querying and selecting leave no entry; the refused call for window 9 is logged like
  // the accepted one.
  EXPECT_EQ(qz::display::log(),
            (std::vector<std::string>{"DWM_mwh_SetWindowParms 1", "DWM_mwh_SetWindowParms 9"}));
  qz::dwm::reset();
  EXPECT_EQ(qz::dwm::current_window(), 1);
  EXPECT_EQ(qz::dwm::real(qz::dwm::model_info(), qz::dwm::kCentreXWord), 0.0);
}

TEST_F(WindowDisplay, WindowSizeFollowsTheScale) {
  double size[2] = {};
  // The size is the window base times the scale: 200 by 100 at scale 0.5 gives 100 by 50, and a
  // base of 300 then gives 150.
  qz::dwm::set_model_info(window_record(0.0, 0.0, 0.0, 0.5));
  ASSERT_EQ(DWM_mwh_QueryWindowSize(size), 0);
  EXPECT_EQ(size[0], 100.0);
  EXPECT_EQ(size[1], 50.0);
  qz::dwm::set_window_base(300.0, 300.0);
  DWM_mwh_QueryWindowSize(size);
  EXPECT_EQ(size[0], 150.0);
  EXPECT_EQ(DWM_mwh_QueryWindowSize(nullptr), 1);
}

TEST_F(WindowDisplay, ConversionIsLinearAndRoundTrips) {
  // The centre lands in the middle of the device, and 1000 pixels over 200 units make 5 pixels per
  // unit. For (20, 30) that is 500 + 10 * 5 = 550 and 250 - 10 * 5 = 200.
  qz::dwm::set_model_info(window_record(10.0, 20.0, 0.0, 1.0));  // 200 by 100 on 1000 by 500 pixels
  double p[2] = {10.0, 20.0};
  ASSERT_EQ(SSR_misc_ConvertPapDev(p), 0);
  EXPECT_EQ(p[0], 500.0);
  EXPECT_EQ(p[1], 250.0);
  double q[2] = {20.0, 30.0};
  SSR_misc_ConvertPapDev(q);
  EXPECT_DOUBLE_EQ(q[0], 550.0);
  EXPECT_DOUBLE_EQ(q[1], 200.0) << "device y grows downwards";
  qz::dwm::set_model_info(window_record(-3.0, 4.0, 0.7, 2.5));
  for (double x : {-50.0, 0.0, 33.0}) {
    // Both conversions rewrite the array in place, so r must return to its starting values through
    // rotation and scale together.
    double r[2] = {x, 2.0 * x + 1.0};
    SSR_misc_ConvertPapDev(r);
    SSR_misc_ConvertDevPap(r);
    EXPECT_NEAR(r[0], x, 1e-9);
    EXPECT_NEAR(r[1], 2.0 * x + 1.0, 1e-9);
  }
  qz::dwm::set_model_info(window_record(0.0, 0.0, 0.0, 0.0));
  double z[2] = {1.0, 1.0};
  EXPECT_EQ(SSR_misc_ConvertDevPap(z), 1) << "a window of no size";
}

TEST_F(WindowDisplay, RedrawThroughTheReferenceOfThePage) {
  const int m = C_mltmi_miopen(12, 16);
  ASSERT_GT(m, 0);
  // The reference of page 0 is read from word 5 of the model, that of page 2 from word 6.
  qz::mlt::model_words(m)->word(5) = 13;
  ElementPointer ref{};
  EXPECT_EQ(DWM_mwh_ConvertVudet(m, 0, &ref), 0);
  EXPECT_EQ(ref.index, 13);
  qz::mlt::model_words(m)->word(6) = 25;
  DWM_mwh_ConvertVudet(m, 2, &ref);
  EXPECT_EQ(ref.index, 25);
  // Model m + 1 is refused, yet ref is still written with that model and index 0, which the last
  // log line below relies on.
  EXPECT_EQ(DWM_mwh_ConvertVudet(m + 1, 0, &ref), 1);
  // DrawAllElement returns 1 on success, unlike the calls that return 0; fail_draw_all(1) turns
  // one call into a 0.
  EXPECT_EQ(SSR_ssr_DrawAllElement(0, &ref, 4), 1);
  qz::display::fail_draw_all(1);
  EXPECT_EQ(SSR_ssr_DrawAllElement(0, &ref, 4), 0);
  EXPECT_EQ(SSR_ssr_DrawAllElement(0, &ref, 4), 1);
  EXPECT_EQ(qz::display::log().back(), "SSR_ssr_DrawAllElement 0 4 @" + std::to_string(m + 1) + ":0");
}

}  // namespace
}  // namespace qz::test
