// The window state against the model's range: keyed, indicated, computed
// and saved windows whose centre lies beyond the model (or whose rotation is
// no number) against every command and service that writes the window
// (move, size, box, zoom, turn, the fits, the offset and the zoom about a
// point other modules ask for, saved windows and screens applied), and a
// window the host left beyond the model against the commands that read it.
// A window the model cannot hold is refused, the kept window staying as it
// was; a kept one is held to the model's range when read; no message shows
// a value that is no number.
//
// Workload: one table of some twenty cases, each a short dialogue or one
// service call on the fixture's small drawing.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "qzfl1.h"
#include "qzincl_wn.h"
#include "qzmlt.h"
#include "qzut4.h"
#include "qzvmi2.h"
#include "wn_fixture.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kLimit = 1e9;  // the model's range, +-1e9

class WindowRange : public WindowModel {
 protected:
  DialogueRun menus(dlm::Script script) {
    script.push_back(dlm::end());
    return run_dialogue(C_fkwn1_mainwn, std::move(script), options());
  }
  ElementPointer workstation() {
    ElementPointer wst{0, 0};
    int status = 1;
    C_mecrt_getwst(&wst, &status);
    EXPECT_EQ(status, 0);
    return wst;
  }
  // Saved window n of the work-station element.
  void save_window(int n, const WindowState& s) {
    const ElementPointer wst = workstation();
    const double reals[4] = {s.x, s.y, s.rotation, s.scale};
    C_mgrpl_replce(&wst, 4, 4 * (n - 1), reals);
  }
  WindowState saved_window(int n) {
    const ElementPointer wst = workstation();
    double reals[4] = {};
    EXPECT_EQ(C_mgqry_retrve(&wst, 4, 4 * (n - 1), reals), 0);
    return {reals[0], reals[1], reals[2], reals[3]};
  }
  // Saved screen 1: one full-size viewport of the main page in state s.
  void save_screen(const WindowState& s) {
    const ElementPointer wst = workstation();
    int index = 0;
    ASSERT_EQ(C_mgcrt_expdata(2, &wst, 184, 56, &index), 0);
    std::array<double, 23> reals{};
    reals[0] = 1;
    reals[1] = reals[2] = 50;
    reals[3] = 0;
    reals[4] = s.x;
    reals[5] = s.y;
    reals[6] = s.rotation;
    reals[7] = s.scale;
    for (std::size_t i = 1; i < 4; ++i) reals[7 + 5 * i] = 1.0;
    C_mgrpl_replce(&wst, 23, 28, reals.data());
  }
  // The window state the last reopening of the windows gave viewport 0.
  static WindowState reopened() {
    const auto& calls = qz::fl1::open_calls();
    if (calls.empty() || calls.back().entries.empty()) return {kInf, kInf, kInf, kInf};
    const WindowQueueEntry& e = calls.back().entries[0];
    return {e.centre_x, e.centre_y, e.rotation, e.scale};
  }
  // Detail page 2 of two made and active in the current window.
  void show_detail_page() {
    for (int page : {1, 2}) {
      const ElementPointer d = build->detail();
      char info[24] = {};
      std::memcpy(info, &d.index, sizeof d.index);
      int slot = 0;
      EXPECT_EQ(C_cel_addtinf(1, d.index, info, &slot), 0);
      DwmModelInfo p = qz::dwm::model_info();
      p.w[qz::dwm::kPageWord] = page;
      EXPECT_EQ(DWM_mwh_MakePage(p), 0);
    }
    DwmModelInfo r = qz::dwm::model_info();
    r.w[qz::dwm::kPageWord] = 2;
    qz::dwm::set_model_info(r);
    EXPECT_EQ(DWM_mwh_ActivePage(r), 0);
  }
  // The window state of the drawing's queue entry k.
  WindowState queued(std::size_t k) const {
    const std::vector<WindowQueueEntry> q = qz::dwm::queue(model);
    if (q.size() <= k) return {kInf, kInf, kInf, kInf};
    return {q[k].centre_x, q[k].centre_y, q[k].rotation, q[k].scale};
  }
  void plot_frame_at(double x, double y) {
    build->table(3300, 31, {1, 0, 0, 0});
    const double reals[qz::mlt::kPlotReals] = {x, y, 0.0, 0.0, 0.0, 20.0, 40.0, 0.0};
    qz::mlt::set_plot(model, 1, reals);
  }
};

TEST_F(WindowRange, AWindowTheModelCannotHoldIsRefusedAndAKeptOneIsHeld) {
  const double nan = std::nan("");
  const WindowState kept{3.0, 4.0, 0.5, 2.0};  // the window of most cases
  const double thirty = 30.0 * kPi / 180.0;
  struct Case {
    const char* what;
    WindowState start;                       // the window the host left
    std::function<void(DialogueRun&)> act;   // the user's or caller's steps
    WindowState expected;                    // the window afterwards
    std::function<WindowState()> result{};   // where the window is read, if not the current one
  };
  const Case cases[] = {
      // Keyed centres beyond the model: the key-in is refused whole.
      {"move, a keyed centre beyond the model", kept,
       [&](DialogueRun& r) { r = run(C_fkwn1_wnmove, {dlm::key("5,1.7e308")}); }, kept},
      {"move, a keyed centre beyond the model and a scale", kept,
       [&](DialogueRun& r) { r = run(C_fkwn1_wnmove, {dlm::key("1e300,1,3")}); }, kept},
      {"size, a keyed centre just beyond the model", kept,
       [&](DialogueRun& r) { r = run(C_fkwn1_wnsize, {dlm::key("2e9,5")}); }, kept},
      {"box, a keyed centre beyond the model and a scale", kept,
       [&](DialogueRun& r) { r = run(C_fkwn1_wnbox, {dlm::key("5,-2e9,3")}); }, kept},
      {"zoom, a keyed centre beyond the model", kept,
       [&](DialogueRun& r) { r = run(C_fkwn1_wnzoom, {dlm::key("5,1.7e308")}); }, kept},
      {"zoom, a keyed centre beyond the model and a scale", kept,
       [&](DialogueRun& r) { r = run(C_fkwn1_wnzoom, {dlm::key("-1e300,0,4")}); }, kept},
      // Indicated and computed centres beyond the model.
      {"move, an indication beyond the model", kept,
       [&](DialogueRun& r) { r = run(C_fkwn1_wnmove, {dlm::indicate(2e9, 0.0)}); }, kept},
      {"box, two corners beyond the model", kept,
       [&](DialogueRun& r) {
         r = run(C_fkwn1_wnbox, {dlm::indicate(2e9, 0.0), dlm::indicate(2e9 + 10.0, 10.0)});
       },
       kept},
      {"window to a plot frame beyond the model", kept,
       [&](DialogueRun& r) {
         plot_frame_at(1e300, 0.0);
         r = menus({dlm::menu(4, 2)});
       },
       kept},
      {"the offset other modules ask for, beyond the model", kept,
       [](DialogueRun&) {
         const double offset[2] = {2e9, 0.0};
         C_fkwn1_winofst(offset);
       },
       kept},
      {"the exact fit other modules ask for, centred beyond the model", kept,
       [](DialogueRun&) {
         const double centre[2] = {1.7e308, 0.0};
         C_fkwn1_winrect(centre, 0.0, 10.0, 10.0);
       },
       kept},
      {"the fit other modules ask for, in a direction that is no number", kept,
       [nan](DialogueRun&) {
         const double centre[2] = {1.0, 2.0}, size[2] = {10.0, 10.0};
         C_fkwn1_winrct(1, centre, nan, size);
       },
       kept},
      {"the zoom about a screen point beyond the model", kept,
       [](DialogueRun&) {
         const double point[2] = {1e300, 0.0};
         C_fkwn1_winsize(point, 2.0);
       },
       kept},
      // The zoom centres on q = centre - (5e6, 0), then on 2 centre - q,
      // beyond the model: the zoom as a whole is refused.
      {"the zoom about a screen point whose mirrored centre lies beyond the model", {9.99e8, 4.0, 0.0, 2.0},
       [](DialogueRun&) {
         double point[2] = {9.99e8 - 5e6, 4.0};
         SSR_misc_ConvertPapDev(point);
         C_fkwn1_winsize(point, 2.0);
       },
       {9.99e8, 4.0, 0.0, 2.0}},
      {"the overview, a pick beyond the model", kept,
       [&](DialogueRun& r) {
         const ElementPointer line = build->line(0.0, 0.0, 40.0, 20.0);
         DialogueOptions o = options();
         o.expect_return = 0;
         r = run_dialogue(C_fkwn1_radar, {dlm::pick(line, 2e9, 0.0)}, o);
       },
       kept},
      // Saved windows and screens beyond the model (a damaged drawing).
      {"a saved window beyond the model applied", kept,
       [&](DialogueRun& r) {
         save_window(2, {2e9, 0.0, 0.0, 3.0});
         r = menus({dlm::menu(2, 2)});
       },
       kept},
      {"a saved screen whose viewport lies beyond the model restored", kept,
       [&](DialogueRun&) {
         save_screen({0.0, 1e300, 0.5, 2.0});
         qz::fl1::reset();
         const ElementPointer wst = workstation();
         C_fkwn1_rstvport(&wst, 1);
       },
       {0.0, 0.0, 0.0, 1.0}, [] { return reopened(); }},
      {"kept beyond the model on a detail page a restored screen keeps", {1.7e308, 5.0, nan, 2.0},
       [&](DialogueRun&) {
         show_detail_page();
         save_screen({0.0, 0.0, 0.0, 1.0});
         const ElementPointer wst = workstation();
         C_fkwn1_rstvport(&wst, 1);
       },
       {kLimit, 5.0, 0.0, 2.0}, [&] { return queued(1); }},
      // A window the host left beyond the model, read held.
      {"kept beyond the model, the function entered and ended", {1.7e308, -kInf, 0.5, 2.0},
       [&](DialogueRun& r) { r = menus({}); }, {kLimit, -kLimit, 0.5, 2.0}},
      {"kept as no numbers, the function entered and ended", {nan, nan, kInf, 2.0},
       [&](DialogueRun& r) { r = menus({}); }, {0.0, 0.0, 0.0, 2.0}},
      {"kept beyond the model, turned to a keyed angle", {1.7e308, 4.0, 0.5, 2.0},
       [&](DialogueRun& r) { r = run(C_fkwn1_wnturn, {dlm::key("30")}); }, {kLimit, 4.0, -thirty, 2.0}},
      {"kept rotation no number, moved to a keyed centre", {3.0, 4.0, nan, 2.0},
       [&](DialogueRun& r) { r = run(C_fkwn1_wnmove, {dlm::key("5,6")}); }, {5.0, 6.0, 0.0, 2.0}},
      {"kept beyond the model, saved as window 1", {-1.7e308, 4.0, 0.5, 2.0},
       [&](DialogueRun& r) { r = menus({dlm::menu(1, 7), dlm::menu(2, 1)}); }, {-kLimit, 4.0, 0.5, 2.0},
       [&] { return saved_window(1); }},
      {"kept beyond the model, the axis record other modules read", {2e9, 4.0, 0.5, 2.0}, [](DialogueRun&) {},
       {kLimit, 4.0, 0.5, 2.0},
       [] {
         double axis[5] = {};
         C_fkwn1_getwax(axis);
         return WindowState{axis[0], axis[1], -std::atan2(axis[3], axis[2]), axis[4]};
       }},
      // A kept zoom factor that is no number: used and shown held.
      {"a kept zoom factor that is no number, zoomed at an indication", kept,
       [&](DialogueRun& r) {
         WNCOM.set_real(qz::wn::kZoomFactorByte, nan);
         WNCOM.word(qz::wn::kFitFlag) = 0;
         r = run(C_fkwn1_wnzoom, {dlm::indicate(1.0, 2.0)});
       },
       {1.0, 2.0, 0.5, 1.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    set_window(c.start.x, c.start.y, c.start.rotation, c.start.scale);
    DialogueRun r;
    c.act(r);
    const WindowState w = c.result ? c.result() : window();
    EXPECT_DOUBLE_EQ(w.x, c.expected.x);
    EXPECT_DOUBLE_EQ(w.y, c.expected.y);
    EXPECT_DOUBLE_EQ(w.rotation, c.expected.rotation);
    EXPECT_DOUBLE_EQ(w.scale, c.expected.scale);
    for (const auto& m : r.messages)
      for (double v : m.reals) EXPECT_FALSE(std::isnan(v)) << "message " << m.number << " shows " << v;
  }
}

}  // namespace
}  // namespace qz::test
