// Tests of the picks in the move, size and box commands, each run end to end
// as the user drives it: the window centre goes to the point that the
// element under the pick stands for (a point's position, a point-like
// element's first two reals, the middle of a line's displayed part, the
// picked position for anything else), the scale and rotation stay, the
// window is redrawn; in the box command a pick also lets go of the window
// held for the swap back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "wn_fixture.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

class WindowPick : public WindowModel {
 protected:
  // A point-like element (type 2005) whose first two reals are (x, y).
  ElementPointer point_like(double x, double y) {
    const std::int32_t head[QZ_HEADER_VALUES] = {2005, 0, 1};
    const double reals[2] = {x, y};
    ElementPointer e{};
    int status = -1, work = 0;
    C_mgcrt_stoelm(head, 2, reals, &work, &e, &status);
    EXPECT_EQ(status, 0) << "store of a type-2005 element";
    return e;
  }
  // The reals of the messages `number` shown during a run.
  static std::vector<std::vector<double>> shown_reals(const DialogueRun& r, int number) {
    std::vector<std::vector<double>> out;
    for (const auto& m : r.messages)
      if (m.kind == "pcmsgd" && m.number == number) out.push_back(m.reals);
    return out;
  }
};

struct PickCase {
  const char* what;
  dlm::Step pick;
  double x, y;        // the centre the pick gives
  bool point_shown;   // messages 3 and 4 show the point's x and y
};

TEST_F(WindowPick, MoveSizeAndBoxCentreTheWindowOnWhatThePickStandsFor) {
  const ElementPointer point = build->point(3.0, 4.0);
  const ElementPointer like = point_like(-6.0, 7.0);
  const ElementPointer line = build->line(0.0, 0.0, 10.0, 0.0);
  const ElementPointer circle = build->circle(20.0, 20.0, 5.0);
  const ElementPointer set = build->set(3012, 0, {point});
  const PickCase cases[] = {
      {"a point", dlm::pick(point, 2.9, 4.1, point), 3.0, 4.0, true},
      {"a point-like element", dlm::pick(like, -5.5, 7.5, like), -6.0, 7.0, true},
      {"a line: the middle of its displayed part", dlm::pick(line, 9.0, 0.0, line), 4.0, 3.0, false},
      {"a circle: the picked position", dlm::pick(circle, 25.0, 20.0, circle), 25.0, 20.0, false},
      {"a set picked through its point", dlm::pick(set, 2.8, 3.9, point), 3.0, 4.0, true},
  };
  const struct {
    const char* name;
    int (*entry)();
  } commands[] = {{"move", C_fkwn1_wnmove}, {"size", C_fkwn1_wnsize}, {"box", C_fkwn1_wnbox}};
  for (const auto& command : commands) {
    for (const PickCase& c : cases) {
      SCOPED_TRACE(std::string(command.name) + ", " + c.what);
      set_window(7.0, 8.0, 0.5, 2.5);
      qz::display::reset();
      // The display shows the part of the line from (2, 1) to (6, 5).
      qz::display::set_displayed_part(2.0, 1.0, 6.0, 5.0);
      const DialogueRun r = run(command.entry, {c.pick});
      const WindowState w = window();
      EXPECT_DOUBLE_EQ(w.x, c.x);
      EXPECT_DOUBLE_EQ(w.y, c.y);
      EXPECT_DOUBLE_EQ(w.rotation, 0.5) << "a pick keeps the rotation";
      EXPECT_DOUBLE_EQ(w.scale, 2.5) << "a pick keeps the scale";
      EXPECT_EQ(display_calls("SSR_ssr_DrawAllElement"), 1) << "the moved window is drawn";
      const std::vector<std::vector<double>> xs = shown_reals(r, 3), ys = shown_reals(r, 4);
      if (c.point_shown) {
        EXPECT_EQ(xs, (std::vector<std::vector<double>>{{c.x}}));
        EXPECT_EQ(ys, (std::vector<std::vector<double>>{{c.y}}));
      } else {
        EXPECT_TRUE(xs.empty() && ys.empty()) << "no point to show";
      }
    }
  }
}

TEST_F(WindowPick, APickInTheBoxCommandLetsGoOfTheHeldWindow) {
  const ElementPointer point = build->point(3.0, 4.0);
  // A box from (10, 10) to (50, 30): 40 by 20 where the window shows 200
  // by 100 at scale 1, so centre (30, 20) and scale 0.2; the window before
  // it (scale 4) is held.
  const dlm::Script box = {dlm::indicate(10.0, 10.0), dlm::move(30.0, 20.0), dlm::indicate(50.0, 30.0)};
  set_window(0.0, 0.0, 0.0, 4.0);
  dlm::Script script = box;
  script.push_back(dlm::pick(point, 3.0, 4.0, point));
  run(C_fkwn1_wnbox, script);
  EXPECT_DOUBLE_EQ(window().x, 3.0);
  EXPECT_DOUBLE_EQ(window().y, 4.0);
  EXPECT_NEAR(window().scale, 0.2, 1e-12) << "the pick keeps the box's scale";

  // A confirmation after the pick gives the standard size at the picked
  // point; it does not swap back to the window before the box.
  set_window(0.0, 0.0, 0.0, 4.0);
  script.push_back(dlm::confirm());
  const DialogueRun r = run(C_fkwn1_wnbox, script);
  EXPECT_DOUBLE_EQ(window().x, 3.0);
  EXPECT_DOUBLE_EQ(window().y, 4.0);
  EXPECT_DOUBLE_EQ(window().scale, 1.0);
  // Prompt 9 (a window held) only before the pick; prompt 8 after it.
  const std::vector<int> shown = r.shown();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 9), 1);
  const auto last9 = std::find(shown.rbegin(), shown.rend(), 9);
  EXPECT_GE(std::count(shown.rbegin(), last9, 8), 2) << "prompt 8 before the confirmation and before the end";
}

}  // namespace
}  // namespace qz::test
