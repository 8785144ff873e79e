// Tests of the rubber band of a dragged box and of the overview window,
// each run through the scripted dialogue with its preview elements taken
// out of the model as the dialogue service removes them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <numbers>

#include "qzpop1.h"
#include "qzvmi1.h"
#include "wn_fixture.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;
using Points = std::vector<std::array<double, 2>>;

class RubberBand : public WindowModel {
 protected:
  // Arms the rubber band at p1 and waits for an indication; each preview
  // element's points are kept (by element, last seen) before it goes.
  DialogueRun drag(double x1, double y1, dlm::Script moves) {
    p1_[0] = x1;
    p1_[1] = y1;
    moves.push_back(dlm::indicate(0.0, 0.0));
    seen_.clear();
    return run_dialogue(
        [this] {
          DLM_smart_rubber(2, C_fkwn1_rbdspwin, p1_);
          int event = 0;
          DLM_attn_attn(0x2, &event);
          return 1;
        },
        std::move(moves), options([this](const ElementPointer& e) { seen_.push_back(outline_points(e)); }));
  }

 public:
  static void expect_points(const Points& got, const Points& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i][0], want[i][0], 1e-9) << what << " point " << i;
      EXPECT_NEAR(got[i][1], want[i][1], 1e-9) << what << " point " << i;
    }
  }

 protected:
  double p1_[2] = {0.0, 0.0};
  std::vector<Points> seen_;
};

TEST_F(RubberBand, PreviewsTheWindowFrameAndTheBox) {
  const struct {
    const char* what;
    double rotation, x, y;
    Points frame, box;
  } cases[] = {
      {"level window", 0.0, 50.0, 10.0,
       {{50, -7.5}, {0, -7.5}, {0, 17.5}, {50, 17.5}, {50, -7.5}},
       {{0, 0}, {50, 0}, {50, 10}, {0, 10}, {0, 0}}},
      {"window turned by -pi/2", -kPi / 2.0, 10.0, 50.0,
       {{17.5, 50}, {17.5, 0}, {-7.5, 0}, {-7.5, 50}, {17.5, 50}},
       {{0, 0}, {0, 50}, {10, 50}, {10, 0}, {0, 0}}},
  };
  for (const auto& c : cases) {
    set_window(0.0, 0.0, c.rotation, 1.0);
    const int before = live_elements();
    const DialogueRun r = drag(0.0, 0.0, {dlm::move(c.x, c.y)});
    ASSERT_EQ(r.previews.size(), 1u) << c.what;
    EXPECT_EQ(r.previews[0].result, 2) << c.what;
    ASSERT_EQ(seen_.size(), 2u) << c.what;
    expect_points(seen_[0], c.frame, c.what);
    expect_points(seen_[1], c.box, c.what);
    EXPECT_EQ(live_elements(), before) << c.what;
    EXPECT_EQ(window().scale, 1.0) << "the rubber band never writes the record";
  }
}

TEST_F(RubberBand, ABoxOfNoSizePreviewsTheSmallestWindow) {
  set_window(0.0, 0.0, 0.0, 2.0);
  drag(5.0, 5.0, {dlm::move(5.0, 5.0)});
  ASSERT_EQ(seen_.size(), 2u);
  // Factor 0.001 / 2 of a 400 by 200 window: 0.2 by 0.1.
  expect_points(seen_[0], {{5.1, 4.95}, {4.9, 4.95}, {4.9, 5.05}, {5.1, 5.05}, {5.1, 4.95}}, "frame");
}

TEST_F(RubberBand, AFailedStoreErasesWhicheverOutlineWasStored) {
  for (int failing : {1, 2}) {
    const int before = live_elements();
    const int end_before = MODEL.word(4);
    qz::vmi1::fail_store(failing);
    const DialogueRun r = drag(0.0, 0.0, {dlm::move(50.0, 10.0)});
    ASSERT_EQ(r.previews.size(), 1u);
    EXPECT_EQ(r.previews[0].result, 10000) << "store " << failing << " failing";
    EXPECT_TRUE(r.previews[0].elements.empty());
    EXPECT_TRUE(seen_.empty()) << "nothing is left for the dialogue service to remove";
    EXPECT_EQ(live_elements(), before) << "store " << failing << " failing";
    EXPECT_LE(MODEL.word(4), end_before + 12);
  }
}

TEST_F(RubberBand, OtherEventsStoreNothing) {
  ElementPointer out[2] = {};
  double p[2] = {0.0, 0.0};
  const int before = live_elements();
  EXPECT_EQ(C_fkwn1_rbdspwin(1, p, out), 0);
  EXPECT_EQ(C_fkwn1_rbdspwin(0, p, out), 0);
  EXPECT_EQ(C_fkwn1_rbdspwin(2, nullptr, out), 0);
  EXPECT_EQ(live_elements(), before);
}

TEST_F(RubberBand, TenThousandMovesLeaveNoMoreThanAFewDo) {
  build->line(0.0, 0.0, 1.0, 1.0);
  auto moves = [](int n) {
    dlm::Script s;
    for (int i = 0; i < n; ++i) s.push_back(dlm::move(1.0 + i % 97, 2.0 + i % 89));
    return s;
  };
  const int before = live_elements();
  drag(0.0, 0.0, moves(3));
  const int after_few = live_elements();
  const int end_few = MODEL.word(4);
  // Each move stores two outlines of 24 data words; room for them all is
  // reserved so that the stand-in does not copy its data array per store.
  ASSERT_TRUE(qz::vmi1::reserve(model, MODEL.word(4) + 24, MODEL.word(2) + 48LL * 10001));
  const DialogueRun r = drag(0.0, 0.0, moves(10000));
  EXPECT_EQ(r.previews.size(), 10000u);
  EXPECT_EQ(after_few, before);
  EXPECT_EQ(live_elements(), after_few);
  EXPECT_EQ(MODEL.word(4), end_few) << "the header slots are used again";
  EXPECT_MODEL_SOUND(model);
}

class Overview : public WindowModel {
 protected:
  void SetUp() override {
    WindowModel::SetUp();
    build->line(0.0, 0.0, 100.0, 0.0);
    build->line(0.0, 0.0, 0.0, 10.0);
    set_window(3.0, 4.0, 0.0, 1.0);
  }
  DialogueRun radar(dlm::Script script, int expect) {
    DialogueOptions o = options();
    o.expect_return = expect;
    return run_dialogue(C_fkwn1_radar, std::move(script), o);
  }
};

// Sines and cosines of the turned window: rotation pi/6 shows the model
// direction -30 degrees, (cos, sin) = (sqrt(3)/2, -1/2), along the window's
// horizontal axis.
const double kRoot3 = std::sqrt(3.0);
constexpr double kTurned = kPi / 6.0;

TEST_F(Overview, APickCentresTheOverviewThere) {
  // The drawing (100 by 10 from the origin) with a tenth more on each
  // axis: level, 110 by 11 in the 200 by 100 window, the width decides
  // (scale 0.55). Turned, the drawing seen along -30 degrees spans
  // 50 sqrt(3) + 5 by 5 sqrt(3) + 50, relatively taller than the window,
  // so the height over 100 decides.
  const struct {
    const char* what;
    double rotation, scale;
  } cases[] = {
      {"level window", 0.0, 0.55},
      {"window turned by pi/6", kTurned, 1.1 * (5.0 * kRoot3 + 50.0) / 100.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    set_window(3.0, 4.0, c.rotation, 1.0);
    const int before = live_elements();
    const DialogueRun r = radar({dlm::pick({0, 0}, 60.0, 70.0)}, 0);
    const WindowState s = window();
    EXPECT_EQ(s.x, 60.0);
    EXPECT_EQ(s.y, 70.0);
    EXPECT_DOUBLE_EQ(s.scale, c.scale) << "the overview's scale stays";
    EXPECT_DOUBLE_EQ(s.rotation, c.rotation) << "and so does the rotation";
    EXPECT_EQ(live_elements(), before) << "no outline left";
    EXPECT_FALSE(qz::pop1::is_open(5));
    ASSERT_EQ(r.waits.size(), 1u);
    EXPECT_EQ(r.waits[0].mask, 0x20004b);
    EXPECT_EQ(qz::pop1::label(5, 1), "T16.1");
  }
}

TEST_F(Overview, ABoxFitsTheWindowExactly) {
  // A box 50 wide and 10 high along the window's axes from the origin: to
  // (50, 10) in the level window, to 50 (cos, sin) + 10 (-sin, cos) in the
  // turned one; its middle becomes the centre, 50 of 200 the scale.
  const struct {
    const char* what;
    double rotation;
    std::array<double, 2> corner;
  } cases[] = {
      {"level window", 0.0, {50.0, 10.0}},
      {"window turned by pi/6", kTurned, {25.0 * kRoot3 + 5.0, -25.0 + 5.0 * kRoot3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    set_window(3.0, 4.0, c.rotation, 1.0);
    const int before = live_elements();
    const DialogueRun r =
        radar({dlm::indicate(0.0, 0.0), dlm::move(30.0, 5.0), dlm::indicate(c.corner[0], c.corner[1])}, 0);
    const WindowState s = window();
    EXPECT_DOUBLE_EQ(s.x, c.corner[0] / 2.0);
    EXPECT_DOUBLE_EQ(s.y, c.corner[1] / 2.0);
    EXPECT_DOUBLE_EQ(s.scale, 0.25);
    EXPECT_DOUBLE_EQ(s.rotation, c.rotation);
    ASSERT_EQ(r.previews.size(), 1u);
    EXPECT_EQ(r.previews[0].result, 2);
    ASSERT_EQ(r.waits.size(), 2u);
    EXPECT_EQ(r.waits[1].mask, 0x20004a);
    EXPECT_TRUE(r.waits[1].armed);
    EXPECT_EQ(qz::pop1::label(5, 1), "T16.2");
    EXPECT_EQ(live_elements(), before);
  }
}

TEST_F(Overview, AnythingElsePutsTheOldWindowBackAndTheEndReturnsThree) {
  const struct {
    const char* what;
    dlm::Script script;
    int result;
  } cases[] = {
      {"end", {dlm::end()}, 3},
      {"confirm", {dlm::confirm()}, 0},
      {"end instead of the second corner", {dlm::indicate(0.0, 0.0), dlm::end()}, 3},
      {"confirm instead of the second corner", {dlm::indicate(0.0, 0.0), dlm::confirm()}, 0},
  };
  for (const auto& c : cases) {
    set_window(3.0, 4.0, 0.2, 1.5);
    const int before = live_elements();
    qz::display::reset();
    radar(c.script, c.result);
    const WindowState s = window();
    EXPECT_EQ(s.x, 3.0) << c.what;
    EXPECT_EQ(s.y, 4.0) << c.what;
    EXPECT_EQ(s.rotation, 0.2) << c.what;
    EXPECT_EQ(s.scale, 1.5) << c.what;
    EXPECT_EQ(live_elements(), before) << c.what << ": the highlighted outline is erased";
    EXPECT_EQ(display_calls("SSR_ssr_ssr"), 1) << c.what;
    EXPECT_EQ(display_calls("DWM_mwh_SetWindowParms"), 1) << c.what;
    EXPECT_FALSE(qz::pop1::is_open(5)) << c.what;
  }
}

TEST_F(Overview, TheOutlineShowsThePreviousWindowWhileTheOverviewIsOpen) {
  // The outline is highlighted before the first wait; it is read while the
  // rubber band of the box drag runs. It is the 200 by 100 window around
  // (3, 4): half-sides A = 100 (cos, sin) along the window's horizontal
  // axis and B = 50 (sin, -cos), corners M + A + B, M - A + B, M - A - B,
  // M + A - B. Turned by pi/6, A = (50 sqrt(3), -50) and
  // B = (-25, -25 sqrt(3)).
  const double a = 50.0 * kRoot3, b = 25.0 * kRoot3;
  const struct {
    const char* what;
    double rotation;
    Points corners;
  } cases[] = {
      {"level window", 0.0, {{103, -46}, {-97, -46}, {-97, 54}, {103, 54}, {103, -46}}},
      {"window turned by pi/6",
       kTurned,
       {{3 + a - 25, 4 - 50 - b},
        {3 - a - 25, 4 + 50 - b},
        {3 - a + 25, 4 + 50 + b},
        {3 + a + 25, 4 - 50 + b},
        {3 + a - 25, 4 - 50 - b}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    set_window(3.0, 4.0, c.rotation, 1.0);
    qz::display::reset();
    Points outline;
    ElementPointer highlighted{0, 0};
    DialogueOptions o = options([&](const ElementPointer&) {
      for (const auto& call : qz::display::calls()) {
        if (call.name == "C_disp_bright") highlighted = call.element;
      }
      outline = outline_points(highlighted);
    });
    o.expect_return = 0;
    run_dialogue(C_fkwn1_radar, {dlm::indicate(0.0, 0.0), dlm::move(30.0, 5.0), dlm::indicate(50.0, 10.0)}, o);
    RubberBand::expect_points(outline, c.corners, "outline");
    EXPECT_FALSE(alive(highlighted)) << "erased at the end";
  }
}

TEST_F(Overview, WithoutElementsThereIsNoOutlineToErase) {
  TearDown();
  WindowModel::SetUp();
  set_window(3.0, 4.0, 0.0, 1.0);
  qz::display::reset();
  radar({dlm::end()}, 3);
  EXPECT_EQ(display_calls("SSR_ssr_ssr"), 0);
  EXPECT_EQ(display_calls("C_disp_bright"), 0);
  EXPECT_EQ(window().x, 3.0);
}

TEST_F(Overview, AFailedOutlineStoreLeavesNothingToErase) {
  qz::vmi1::fail_store(1);
  qz::display::reset();
  const int before = live_elements();
  radar({dlm::end()}, 3);
  EXPECT_EQ(display_calls("SSR_ssr_ssr"), 0);
  EXPECT_EQ(live_elements(), before);
}

}  // namespace
}  // namespace qz::test
