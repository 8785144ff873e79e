// Fixture of the end-to-end tests of the chamfer and corner modify
// commands: the corner model with block 9 opened around each command, the
// menus as the corner entry leaves them (menu 1 item 3 for corner modify,
// menu 3 item 1 for the chamfer), the chamfer settings at their defaults,
// and readers of the lines, points and elements the commands leave.
// Compiled with QZ_CORNER_THROUGH_ENTRY, the same runs go through the corner
// function entry instead: the menus selected before it, the settings the
// test gives as those kept from the last use.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "QZFK3/internal/fkcn1_entry.h"
#include "QZFK3/internal/fkcn1_modify.h"
#include "corner_steps_fixture.h"
#include "qzdlm.h"
#include "qzfk3.h"
#include "qzssr.h"
#include "qzvmi1.h"
#include "qzvmi2.h"
#include "support/dialogue_harness.h"

namespace qz::test {

namespace dlm = qz::dlm;

using Point = std::pair<double, double>;

#ifdef QZ_CORNER_THROUGH_ENTRY
inline constexpr bool kThroughEntry = true;
#else
inline constexpr bool kThroughEntry = false;
#endif

class CornerCommand : public CornerSteps {
 protected:
  void SetUp() override {
    CornerSteps::SetUp();
    dlm::reset();
    CNCOM.set_real(cn::kChamferAngleByte, cn::kDefaultChamferAngle);
    CNCOM.set_real(cn::kChamferDistanceByte, 0.0);
    CNCOM.set_real(cn::kFilletRadiusByte, 0.0);
  }
  struct Outcome {
    int event = -1;
    DialogueRun run;
    bool shown(int message) const {
      const auto s = run.shown();
      return std::find(s.begin(), s.end(), message) != s.end();
    }
    int times(int message) const {
      const auto s = run.shown();
      return static_cast<int>(std::count(s.begin(), s.end(), message));
    }
  };
  // Runs a command of the corner function inside block 9, menu `menu`
  // shown with `item` selected in its column 1.
  Outcome play(const std::function<void(int*)>& command, int menu, int item, dlm::Script script) {
    C_mgqry_update(1);
    if (kThroughEntry) return play_through_entry(menu, item, std::move(script));
    return in_block_9(
        [&](int* event) {
          DLM_menu_setid(1);
          DLM_menu_change(1, 1, menu == 3 ? 2 : 3);
          DLM_menu_setid(menu);
          DLM_menu_change(menu, 1, item);
          command(event);
        },
        std::move(script));
  }
  // Runs `body(&event)` directly (never through the entry) inside block 9
  // of the menus and messages, under the script.
  Outcome in_block_9(const std::function<void(int*)>& body, dlm::Script script) {
    Outcome o;
    o.run = run_dialogue(
        [&] {
          DLM_menu_setblock(9);
          DLM_msg_setblock(9);
          body(&o.event);
          DLM_msg_endblock(9);
          DLM_menu_endblock(9);
          return 1;
        },
        std::move(script));
    return o;
  }
  // The same run through the corner function entry, which returns only on
  // the end of the function (event 6). The settings the test put into
  // CNCOM are those the function kept from its last use.
  Outcome play_through_entry(int menu, int item, dlm::Script script) {
    const auto settings = CNCOM.bytes(0, cn::kSettingsBytes);
    std::copy(settings.begin(), settings.end(), qz::corner::corner_settings_save_area().begin());
    Outcome o;
    o.run = run_dialogue(
        [&] {
          DLM_menu_change(1, 1, menu == 3 ? 2 : 3);
          DLM_menu_change(menu, 1, item);
          const int result = C_fkcn1_maincn();
          o.event = 6;
          return result;
        },
        std::move(script));
    return o;
  }
  // The two ends of a line, in the order of its parameters.
  std::pair<Point, Point> ends(const ElementPointer& l) {
    const auto v = reals(l, 5);
    return {at(v, v[3]), at(v, v[4])};
  }
  static void expect_point(const Point& p, double x, double y, double tol = 1e-9) {
    EXPECT_NEAR(p.first, x, tol);
    EXPECT_NEAR(p.second, y, tol);
  }
  // The line runs from `a` (its start) to `b` (its end): the ends are
  // compared in order, so a line turned round fails.
  void expect_line(const ElementPointer& l, Point a, Point b, double tol = 1e-9) {
    ASSERT_TRUE(live(l));
    const auto e = ends(l);
    SCOPED_TRACE(::testing::Message() << "line " << l.index);
    expect_point(e.first, a.first, a.second, tol);
    expect_point(e.second, b.first, b.second, tol);
  }
  // The line-end marks of an element (header values 6 and 7): the mark at
  // its start, then the one at its end.
  std::pair<int, int> end_marks(const ElementPointer& e) {
    std::int32_t h[QZ_HEADER_VALUES] = {};
    int length = 0;
    C_mgqry_retrvh(&e, h, &length);
    return {h[6], h[7]};
  }
  // Gives an element the line-end marks `start` and `end`.
  void set_end_marks(const ElementPointer& e, int start, int end) {
    build->set_header_value(e, qz::host::HeaderField::start_mark, start);
    build->set_header_value(e, qz::host::HeaderField::end_mark, end);
  }
  // The line runs from `a` to `b` and carries the marks `marks` (start,
  // end), so that each mark stays at the same physical end.
  void expect_line(const ElementPointer& l, Point a, Point b, std::pair<int, int> marks, double tol = 1e-9) {
    expect_line(l, a, b, tol);
    EXPECT_EQ(end_marks(l), marks) << "end marks of line " << l.index;
  }
  // The live elements of a type, in header order, leaving out `except`.
  std::vector<ElementPointer> of_type(int type, std::vector<ElementPointer> except = {}) {
    std::vector<ElementPointer> out;
    for (int h = 1; h < MODEL.word(4); h += 12) {
      const ElementPointer e{model, h};
      if (!live(e) || C_mgqry_getgt(&e) != type) continue;
      if (std::any_of(except.begin(), except.end(), [&](const ElementPointer& x) { return x.index == h; })) continue;
      out.push_back(e);
    }
    return out;
  }
  // True when the screen shows `e`: its last one-element record of the
  // display service (mode 5) draws it (flag 0); false when that record
  // erases it or it was never drawn. The show flag alone does not say so:
  // a new element is stored shown before anything draws it.
  static bool drawn(const ElementPointer& e) {
    int flag = -1;
    for (const auto& c : qz::display::calls())
      if (c.name == "SSR_ssr_ssr" && c.args.size() == 2 && c.args[0] == 5 && c.element.model == e.model &&
          c.element.index == e.index)
        flag = static_cast<int>(c.args[1]);
    return flag == 0;
  }
  std::vector<std::int32_t> words(const ElementPointer& e) {
    std::vector<std::int32_t> w(10);
    C_mgqry_retrve_l(&e, 10, 0, w.data());
    return w;
  }
};

}  // namespace qz::test
