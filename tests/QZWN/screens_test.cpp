// Tests of the saved windows and screens and of the screen restore: the
// layout computed from the drawing windows (codes 1 to 8, the three-window
// layouts read as rows when one window spans the width), saved screens
// read back from the work-station element (damaged codes and pages, left
// out viewports), the restore of the drawing's windows and pages, and
// define and apply run from the window menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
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

using Rect = std::array<double, 4>;  // x0, x1, y0, y1

// The rectangles of positions 0 to count - 1 of a layout code.
std::vector<Rect> layout_rects(int code, double a, double b) {
  switch (code) {
    case 1: return {{0, 1, 0, 1}};
    case 2: return {{0, a, 0, 1}, {a, 1, 0, 1}};
    case 3: return {{0, 1, 0, b}, {0, 1, b, 1}};
    case 4: return {{0, a, 0, b}, {0, a, b, 1}, {a, 1, 0, 1}};
    case 5: return {{0, a, 0, 1}, {a, 1, 0, b}, {a, 1, b, 1}};
    case 6: return {{0, a, 0, b}, {a, 1, 0, b}, {0, 1, b, 1}};
    case 7: return {{0, 1, 0, b}, {0, a, b, 1}, {a, 1, b, 1}};
    default: return {{0, a, 0, b}, {a, 1, 0, b}, {0, a, b, 1}, {a, 1, b, 1}};
  }
}

struct Layout {
  int code = 0;
  double a = 0.0, b = 0.0;
  std::vector<int> positions;
};

Layout compute(const std::vector<Rect>& rects) {
  std::vector<double> flat;
  for (const Rect& r : rects) flat.insert(flat.end(), r.begin(), r.end());
  Layout l;
  double f[2] = {-1.0, -1.0};
  l.positions.assign(rects.size(), -1);
  l.code = C_fkwn1_vpcalc(static_cast<int>(rects.size()), flat.data(), f, l.positions.data());
  l.a = f[0];
  l.b = f[1];
  return l;
}

TEST(ViewportLayout, OneAndTwoWindowsAndTheFractionLimits) {
  const struct {
    std::vector<Rect> rects;
    int code;
    double a, b;
    std::vector<int> positions;
  } cases[] = {
      {{{0.2, 0.7, 0.1, 0.9}}, 1, 0.5, 0.5, {0}},
      {{{0, 0.25, 0, 1}, {0.25, 1, 0, 1}}, 2, 0.25, 0.5, {0, 1}},
      {{{0.25, 1, 0, 1}, {0, 0.25, 0, 1}}, 2, 0.25, 0.5, {1, 0}},
      {{{0, 0.1, 0, 1}, {0.1, 1, 0, 1}}, 2, 0.23, 0.5, {0, 1}},   // areas 1 and 9
      {{{0, 0.95, 0, 1}, {0.95, 1, 0, 1}}, 2, 0.77, 0.5, {0, 1}},
      {{{0, 1, 0.4, 1}, {0, 1, 0, 0.4}}, 3, 0.5, 0.4, {1, 0}},
  };
  for (const auto& c : cases) {
    const Layout l = compute(c.rects);
    EXPECT_EQ(l.code, c.code);
    EXPECT_NEAR(l.a, c.a, 1e-12) << "code " << c.code;
    EXPECT_NEAR(l.b, c.b, 1e-12) << "code " << c.code;
    EXPECT_EQ(l.positions, c.positions) << "code " << c.code;
  }
  double f[2] = {7.0, 7.0};
  int32_t p[5] = {};
  const double five[20] = {};
  EXPECT_EQ(C_fkwn1_vpcalc(0, five, f, p), 0);
  EXPECT_EQ(C_fkwn1_vpcalc(5, five, f, p), 0);
  EXPECT_EQ(f[0], 7.0) << "nothing filled";
}

// Every order of the windows of a layout gives the code, the fractions and,
// for each window, the position it was laid out at.
void expect_layout_in_every_order(int code, double a, double b) {
  const std::vector<Rect> rects = layout_rects(code, a, b);
  std::vector<int> order(rects.size());
  std::iota(order.begin(), order.end(), 0);
  do {
    std::vector<Rect> given;
    for (int k : order) given.push_back(rects[static_cast<std::size_t>(k)]);
    const Layout l = compute(given);
    EXPECT_EQ(l.code, code) << "a " << a << " b " << b;
    EXPECT_NEAR(l.a, a, 1e-9) << "code " << code;
    EXPECT_NEAR(l.b, b, 1e-9) << "code " << code;
    std::vector<int> expected;
    for (int k : order) expected.push_back(k);
    EXPECT_EQ(l.positions, expected) << "code " << code << " a " << a << " b " << b;
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST(ViewportLayout, AGridInEveryOrderIsCodeEightUpperRowFirst) {
  expect_layout_in_every_order(8, 0.5, 0.5);
  expect_layout_in_every_order(8, 0.3, 0.6);
}

TEST(ViewportLayout, ThreeWindowsGiveTheirOwnCodeAtHalvesAndOtherFractions) {
  // Rows of two above or below a full-width window are codes 6 and 7, not
  // the column layouts 4 and 5 that a tie of the centres' spreads gave.
  for (int code = 4; code <= 7; ++code) {
    for (const auto& [a, b] : std::vector<std::pair<double, double>>{
             {0.5, 0.5}, {0.3, 0.3}, {0.4, 0.4}, {0.3, 0.4}, {0.4, 0.3}, {0.6, 0.7}}) {
      expect_layout_in_every_order(code, a, b);
    }
  }
}

// A model whose work-station element holds the screens.
class Screens : public WindowModel {
 protected:
  void SetUp() override {
    WindowModel::SetUp();
    int status = 1;
    C_mecrt_getwst(&wst, &status);
    ASSERT_EQ(status, 0);
  }
  void expand() {
    int index = 0;
    ASSERT_EQ(C_mgcrt_expdata(2, &wst, 184, 56, &index), 0);
  }
  int length() const {
    int type = 0, subtype = 0, shown = 0, n = 0;
    C_mgqry_gethdr(&wst, &type, &subtype, &shown, &n);
    return n;
  }
  // Writes screen n: code, fractions times 100, viewports (page, window).
  void write_screen(int n, double code, double a100, double b100,
                    const std::vector<std::array<double, 5>>& viewports) {
    std::array<double, 23> reals{};
    reals[0] = code;
    reals[1] = a100;
    reals[2] = b100;
    for (std::size_t i = 0; i < viewports.size() && i < 4; ++i) {
      for (std::size_t j = 0; j < 5; ++j) reals[3 + 5 * i + j] = viewports[i][j];
    }
    C_mgrpl_replce(&wst, 23, 28 + 23 * (n - 1), reals.data());
  }
  std::array<double, 23> screen_reals(int n) const {
    std::array<double, 23> reals{};
    EXPECT_EQ(C_mgqry_retrve(&wst, 23, 28 + 23 * (n - 1), reals.data()), 0);
    return reals;
  }
  struct Read {
    int result = -1, count = -1;
    std::array<int32_t, 4> pages{};
    std::array<double, 16> rects{}, windows{};
  };
  Read read(int screen) const {
    Read r;
    r.result = C_fkwn1_getvpdat(&wst, screen, r.pages.data(), &r.count, r.rects.data(), r.windows.data());
    return r;
  }
  static WindowQueueEntry entry(int page, const Rect& r, double cx = 0.0, double cy = 0.0, double rot = 0.0,
                                double scale = 1.0) {
    WindowQueueEntry e{};
    e.page = page;
    e.x = r[0];
    e.y = r[2];
    e.width = r[1] - r[0];
    e.height = r[3] - r[2];
    e.centre_x = cx;
    e.centre_y = cy;
    e.rotation = rot;
    e.scale = scale;
    return e;
  }
  // A detail with its detail record, as the drawing keeps one per page.
  ElementPointer add_detail() {
    const ElementPointer d = build->detail();
    char info[24] = {};
    std::memcpy(info, &d.index, sizeof d.index);
    int slot = 0;
    EXPECT_EQ(C_cel_addtinf(1, d.index, info, &slot), 0);
    return d;
  }
  ElementPointer wst{};
};

TEST_F(Screens, LayoutCodesAsSavedAreReadOrRefused) {
  expand();
  const struct {
    double code;
    int result, count;
  } cases[] = {{9.0, 4, 0},  {12.0, 600, 0}, {-1.0, 600, 0}, {1.9, 0, 1},          {-0.5, 4, 0},
               {0.0, 4, 0},  {11.9, 4, 0},   {8.0, 0, 4},    {std::nan(""), 600, 0}, {1e300, 600, 0}};
  for (const auto& c : cases) {
    write_screen(3, c.code, 50, 50, {{0, 1, 2, 0, 1}, {0, 1, 2, 0, 1}, {0, 1, 2, 0, 1}, {0, 1, 2, 0, 1}});
    const Read r = read(3);
    EXPECT_EQ(r.result, c.result) << "code " << c.code;
    EXPECT_EQ(r.count, c.count) << "code " << c.code;
  }
  EXPECT_EQ(read(5).result, 300);
  EXPECT_EQ(read(0).result, 300);
  const Read bad = [&] {
    Read r;
    r.result = C_fkwn1_getvpdat(&header, 1, r.pages.data(), &r.count, r.rects.data(), r.windows.data());
    return r;
  }();
  EXPECT_EQ(bad.result, 300) << "not a work-station element";
}

TEST_F(Screens, AnElementOfTheWindowsAloneOrCutShortHoldsNoScreens) {
  EXPECT_EQ(length(), 56);
  EXPECT_EQ(read(1).result, 4);
  int index = 0;
  ASSERT_EQ(C_mgcrt_expdata(2, &wst, 46, 56, &index), 0);  // 102 words: screen 1 whole, screen 2 cut
  write_screen(1, 1, 50, 50, {{0, 3, 4, 0, 2}});
  EXPECT_EQ(read(1).result, 0);
  const Read r = read(2);
  EXPECT_EQ(r.result, 4);
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(r.rects[1], 1.0) << "defaults kept";
  EXPECT_EQ(r.windows[3], 1.0);
}

// A saved screen comes from the drawing file: a split fraction that its
// layout uses and that is no number strictly between 0 and 1 makes it a
// damaged screen (4, nothing restored); a fraction the layout does not use
// is not looked at.
TEST_F(Screens, DamagedSplitFractionsRefuseTheScreen) {
  expand();
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double code, a100, b100;
    int result;
  } cases[] = {
      {2, 500, 50, 4},  {2, -10, 50, 4}, {2, nan, 50, 4}, {2, 0, 50, 4},   {2, 100, 50, 4}, {2, inf, 50, 4},
      {3, 50, 500, 4},  {3, 50, -10, 4}, {3, 50, nan, 4}, {8, 50, nan, 4}, {8, nan, 50, 4}, {5, 50, 100, 4},
      {2, 40, nan, 0},  {3, nan, 40, 0}, {1, nan, -10, 0}, {4, 1, 99, 0},
  };
  for (const auto& c : cases) {
    write_screen(1, c.code, c.a100, c.b100, {{0, 1, 2, 0, 1}, {0, 1, 2, 0, 1}, {0, 1, 2, 0, 1}, {0, 1, 2, 0, 1}});
    const Read r = read(1);
    EXPECT_EQ(r.result, c.result) << "code " << c.code << " a " << c.a100 << " b " << c.b100;
    qz::fl1::reset();
    EXPECT_EQ(C_fkwn1_rstvport(&wst, 1), c.result) << "code " << c.code << " a " << c.a100 << " b " << c.b100;
    if (c.result != 0) {
      EXPECT_TRUE(qz::fl1::open_calls().empty()) << "code " << c.code;
    }
  }
}

// A saved window state that holds a value that is no number, or a scale
// outside 0.001 to 9999, is replaced by the default state (centre (0, 0),
// rotation 0, scale 1.0); the restore hands only states with numbers and
// scales within the limits to the window-queue service.
TEST_F(Screens, DamagedWindowStatesBecomeTheDefaultState) {
  expand();
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  using State = std::array<double, 4>;
  const State standard{0, 0, 0, 1};
  const struct {
    State saved, read;
  } cases[] = {
      {{3, 4, 0.5, 0}, standard},       {{3, 4, 0.5, nan}, standard},   {{3, 4, 0.5, -2}, standard},
      {{3, 4, 0.5, 1e5}, standard},     {{nan, 4, 0.5, 2}, standard},   {{3, inf, 0.5, 2}, standard},
      {{3, 4, nan, 2}, standard},       {{3, 4, 0.5, 0.0009}, standard}, {{3, 4, 0.5, 0.001}, {3, 4, 0.5, 0.001}},
      {{3, 4, 0.5, 9999}, {3, 4, 0.5, 9999}}, {{-3, 1e6, -2, 2}, {-3, 1e6, -2, 2}},
  };
  for (const auto& c : cases) {
    // Code 2: the damaged state in viewport 1, a sound one in viewport 0.
    write_screen(1, 2, 40, 50, {{0, 5, 6, 0, 3}, {0, c.saved[0], c.saved[1], c.saved[2], c.saved[3]}});
    const Read r = read(1);
    ASSERT_EQ(r.result, 0);
    ASSERT_EQ(r.count, 2);
    EXPECT_EQ((State{r.windows[0], r.windows[1], r.windows[2], r.windows[3]}), (State{5, 6, 0, 3}));
    const State got{r.windows[4], r.windows[5], r.windows[6], r.windows[7]};
    EXPECT_EQ(got, c.read) << "saved " << c.saved[0] << " " << c.saved[1] << " " << c.saved[2] << " " << c.saved[3];
    qz::fl1::reset();
    ASSERT_EQ(C_fkwn1_rstvport(&wst, 1), 0);
    ASSERT_EQ(qz::fl1::open_calls().size(), 1u);
    const std::vector<WindowQueueEntry>& e = qz::fl1::open_calls()[0].entries;
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ((State{e[1].centre_x, e[1].centre_y, e[1].rotation, e[1].scale}), c.read);
    EXPECT_DOUBLE_EQ(e[1].x, 0.4);
    EXPECT_DOUBLE_EQ(e[1].width, 0.6);
  }
}

TEST_F(Screens, ViewportsOfNegativePagesAreLeftOut) {
  expand();
  // Code 5 at halves: a left window and a right column of two.
  write_screen(2, 5, 50, 50, {{0, 1, 1, 0, 1}, {-1, 2, 2, 0, 2}, {3, 3, 3, 0.5, 3}});
  Read r = read(2);
  ASSERT_EQ(r.result, 0);
  EXPECT_EQ(r.count, 2);
  EXPECT_EQ((std::vector<int32_t>(r.pages.begin(), r.pages.end())), (std::vector<int32_t>{0, 3, 0, 0}));
  EXPECT_EQ((std::vector<double>(r.rects.begin() + 4, r.rects.begin() + 8)), (std::vector<double>{0.5, 1, 0.5, 1}))
      << "the third keeps its own rectangle";
  EXPECT_EQ((std::vector<double>(r.windows.begin() + 4, r.windows.begin() + 8)), (std::vector<double>{3, 3, 0.5, 3}));
  EXPECT_EQ((std::vector<double>(r.rects.begin() + 8, r.rects.end())), (std::vector<double>{0, 1, 0, 1, 0, 1, 0, 1}));

  // Every viewport left out (also a page that is no number): nothing.
  write_screen(2, 3, 50, 50, {{-1, 0, 0, 0, 1}, {std::nan(""), 0, 0, 0, 1}});
  r = read(2);
  EXPECT_EQ(r.result, 4);
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(r.pages[0], 0);
}

TEST_F(Screens, ARestoreReopensTheViewportsMainPageFirst) {
  expand();
  add_detail();
  write_screen(1, 2, 30, 50, {{1, 5, 5, 0, 2}, {0, 6, 6, 0.1, 3}});
  qz::dwm::set_queue(model, {entry(0, {0, 1, 0, 1})});
  ASSERT_EQ(C_fkwn1_rstvport(&wst, 1), 0);
  const std::vector<WindowQueueEntry> q = qz::dwm::queue(model);
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].page, 0);
  EXPECT_DOUBLE_EQ(q[0].x, 0.3);
  EXPECT_DOUBLE_EQ(q[0].width, 0.7);
  EXPECT_DOUBLE_EQ(q[0].scale, 3.0);
  EXPECT_EQ(q[1].page, 1);
  EXPECT_DOUBLE_EQ(q[1].width, 0.3);
  EXPECT_DOUBLE_EQ(q[1].centre_x, 5.0);
  EXPECT_EQ(qz::dwm::fk_flag(), 1);
  EXPECT_EQ(qz::dwm::active_page(), (std::pair<int, int>{model, 0}));
}

TEST_F(Screens, WithoutTheMainPageItsWindowIsReopenedAloneWithNoSize) {
  expand();
  add_detail();
  write_screen(1, 1, 50, 50, {{1, 5, 5, 0, 2}});
  qz::dwm::set_queue(model, {entry(0, {0, 1, 0, 1}, 8, 9)});
  ASSERT_EQ(C_fkwn1_rstvport(&wst, 1), 0);
  const auto& calls = qz::fl1::open_calls();
  ASSERT_EQ(calls.size(), 2u);
  ASSERT_EQ(calls[0].entries.size(), 1u);
  EXPECT_EQ(calls[0].entries[0].page, 0);
  EXPECT_EQ(calls[0].entries[0].width, 0.0);
  EXPECT_EQ(calls[0].entries[0].height, 0.0);
  EXPECT_EQ(calls[0].entries[0].centre_x, 8.0);
  ASSERT_EQ(calls[1].entries.size(), 1u);
  EXPECT_EQ(calls[1].entries[0].page, 1);

  // A queue without a main-page window reopens nothing before the screen.
  qz::fl1::reset();
  qz::dwm::set_queue(model, {});
  ASSERT_EQ(C_fkwn1_rstvport(&wst, 1), 0);
  EXPECT_EQ(qz::fl1::open_calls().size(), 1u);
}

TEST_F(Screens, AnActiveDetailPageOutsideTheScreenIsKeptWithNoSize) {
  expand();
  add_detail();
  add_detail();
  for (int page : {1, 2}) {
    DwmModelInfo p = qz::dwm::model_info();
    p.w[qz::dwm::kPageWord] = page;
    ASSERT_EQ(DWM_mwh_MakePage(p), 0);
  }
  set_window(4.0, 5.0, 0.25, 2.0);
  DwmModelInfo r = qz::dwm::model_info();
  r.w[qz::dwm::kPageWord] = 2;
  qz::dwm::set_model_info(r);
  ASSERT_EQ(DWM_mwh_ActivePage(r), 0);
  write_screen(1, 1, 50, 50, {{0, 0, 0, 0, 1}});

  ASSERT_EQ(C_fkwn1_rstvport(&wst, 1), 0);
  const std::vector<WindowQueueEntry> q = qz::dwm::queue(model);
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[1].page, 2);
  EXPECT_EQ(q[1].width, 0.0);
  EXPECT_EQ(q[1].height, 0.0);
  EXPECT_EQ((std::array<double, 4>{q[1].centre_x, q[1].centre_y, q[1].rotation, q[1].scale}),
            (std::array<double, 4>{4.0, 5.0, 0.25, 2.0}));
  EXPECT_EQ(qz::dwm::active_page(), (std::pair<int, int>{model, 2}));
  EXPECT_EQ(qz::dwm::pages(), (std::vector<std::pair<int, int>>{{model, 2}})) << "detail page 1 closed";

  // Refused, the restore gives 1 and the main page is active: page 2 is gone.
  ASSERT_EQ(DWM_mwh_MakePage(r), 0);
  ASSERT_EQ(DWM_mwh_ActivePage(r), 0);
  qz::fl1::refuse_next(7);
  EXPECT_EQ(C_fkwn1_rstvport(&wst, 1), 1);
  EXPECT_EQ(qz::dwm::active_page(), (std::pair<int, int>{model, 0}));
}

TEST_F(Screens, AScreenThatCannotBeReadChangesNothing) {
  qz::dwm::set_queue(model, {entry(0, {0, 1, 0, 1})});
  EXPECT_EQ(C_fkwn1_rstvport(&wst, 1), 4);
  EXPECT_EQ(display_calls("DWM_mwh_DeleteInactive"), 0);
  EXPECT_TRUE(qz::fl1::open_calls().empty());
  EXPECT_EQ(C_fkwn1_rstvport(&wst, 9), 300);
}

TEST_F(Screens, TheLayoutOfARestoredScreenIsComputedAgainAsSaved) {
  expand();
  for (int code = 1; code <= 8; ++code) {
    for (const auto& [a, b] : std::vector<std::pair<double, double>>{{0.5, 0.5}, {0.3, 0.3}, {0.4, 0.4}}) {
      const std::vector<Rect> rects = layout_rects(code, a, b);
      std::vector<std::array<double, 5>> viewports;
      for (std::size_t i = 0; i < rects.size(); ++i) viewports.push_back({0, double(i), 0, 0, 1});
      write_screen(4, code, a * 100, b * 100, viewports);
      ASSERT_EQ(C_fkwn1_rstvport(&wst, 4), 0);
      std::vector<Rect> reopened;
      for (const WindowQueueEntry& e : qz::dwm::queue(model)) {
        reopened.push_back({e.x, e.x + e.width, e.y, e.y + e.height});
      }
      ASSERT_EQ(reopened.size(), rects.size());
      for (std::size_t i = 0; i < rects.size(); ++i) {
        for (std::size_t j = 0; j < 4; ++j) EXPECT_NEAR(reopened[i][j], rects[i][j], 1e-12) << "code " << code;
      }
      const Layout l = compute(reopened);
      EXPECT_EQ(l.code, code) << "a " << a << " b " << b;
      if (code != 1) {
        EXPECT_NEAR(code == 3 ? 0.5 : l.a, code == 3 ? 0.5 : a, 1e-9) << "code " << code;
        EXPECT_NEAR(code == 2 ? 0.5 : l.b, code == 2 ? 0.5 : b, 1e-9) << "code " << code;
      }
    }
  }
}

// Define and apply, run from the window menu.
class SavedFromTheMenu : public Screens {
 protected:
  DialogueRun run(dlm::Script script) {
    script.push_back(dlm::end());
    return run_dialogue(C_fkwn1_mainwn, std::move(script), options());
  }
  static bool shown(const DialogueRun& r, int message) {
    const std::vector<int> s = r.shown();
    return std::find(s.begin(), s.end(), message) != s.end();
  }
};

TEST_F(SavedFromTheMenu, SavingScreenTwoGrowsTheElementAndWritesItsReals) {
  const std::vector<Rect> rects = layout_rects(6, 0.5, 0.5);
  qz::dwm::set_queue(model, {entry(0, rects[2], 1, 2, 0.5, 2), entry(0, {0, 0, 0, 0}, 9, 9),
                             entry(1, rects[0], 3, 4, 0, 3), entry(2, rects[1], 5, 6, 0, 4)});
  const DialogueRun r = run({dlm::menu(1, 7), dlm::menu(3, 2)});
  EXPECT_TRUE(shown(r, 25));
  EXPECT_EQ(length(), 240);
  std::array<double, 28> windows{};
  ASSERT_EQ(C_mgqry_retrve(&wst, 28, 0, windows.data()), 0);
  EXPECT_EQ(windows, (std::array<double, 28>{})) << "the saved windows stay";
  EXPECT_EQ(screen_reals(1), (std::array<double, 23>{})) << "screen 1 untouched";
  const std::array<double, 23> s = screen_reals(2);  // reals 51 to 73
  const std::array<double, 23> expected = {6, 50, 50, 1, 3, 4, 0, 3, 2, 5, 6, 0, 4, 0, 1, 2, 0.5, 2, 0, 0, 0, 0, 1};
  EXPECT_EQ(s, expected);
  // The screen was restored at once in the exact layout.
  ASSERT_FALSE(qz::fl1::open_calls().empty());
  EXPECT_EQ(qz::fl1::open_calls().back().entries.size(), 3u);
  EXPECT_EQ(qz::dwm::queue(model)[0].page, 0) << "main page first";
}

TEST_F(SavedFromTheMenu, ThreeWindowsGiveAThreeWindowCodeAndOneDefaultViewport) {
  for (int code = 4; code <= 7; ++code) {
    for (double f : {0.3, 0.4, 0.5}) {
      const std::vector<Rect> rects = layout_rects(code, f, f);
      qz::dwm::set_queue(model, {entry(0, rects[1]), entry(1, rects[2]), entry(2, rects[0])});
      run({dlm::menu(1, 7), dlm::menu(3, 1)});
      const std::array<double, 23> s = screen_reals(1);
      EXPECT_EQ(s[0], code) << "fraction " << f;
      EXPECT_NEAR(s[1], 100 * f, 1e-9) << "code " << code;
      EXPECT_NEAR(s[2], 100 * f, 1e-9) << "code " << code;
      EXPECT_GE(std::min(s[1], s[2]), 23.0);
      EXPECT_LE(std::max(s[1], s[2]), 77.0);
      EXPECT_EQ((std::vector<double>(s.begin() + 18, s.end())), (std::vector<double>{0, 0, 0, 0, 1}));
    }
  }
}

// Four sized windows are the most a screen holds: they are saved, each in
// its place of the grid (code 8, upper row first), a window of no size
// among them left out, and the screen is restored at once.
TEST_F(SavedFromTheMenu, FourWindowsTheMostAScreenHoldsAreSaved) {
  const std::vector<Rect> rects = layout_rects(8, 0.5, 0.5);
  qz::dwm::set_queue(model, {entry(0, rects[0], 1, 2, 0.1, 2), entry(1, rects[1], 3, 4, 0.2, 3),
                             entry(0, {0, 0, 0, 0}, 9, 9), entry(2, rects[2], 5, 6, 0.3, 4),
                             entry(3, rects[3], 7, 8, 0.4, 5)});
  const DialogueRun r = run({dlm::menu(1, 7), dlm::menu(3, 1)});
  EXPECT_TRUE(shown(r, 25));
  const std::array<double, 23> expected = {8, 50,  50, 0, 1, 2, 0.1, 2, 1, 3, 4, 0.2,
                                           3, 2,   5,  6, 0.3, 4, 3, 7, 8, 0.4, 5};
  EXPECT_EQ(screen_reals(1), expected);
  ASSERT_FALSE(qz::fl1::open_calls().empty());
  EXPECT_EQ(qz::fl1::open_calls().back().entries.size(), 4u);
}

TEST_F(SavedFromTheMenu, NoScreenIsSavedWithoutASizedWindowOrWithMoreThanFour) {
  // A refused expansion saves nothing.
  qz::dwm::set_queue(model, {entry(0, {0, 1, 0, 1})});
  qz::vmi1::fail_store(1);
  DialogueRun r = run({dlm::menu(1, 7), dlm::menu(3, 1)});
  EXPECT_FALSE(shown(r, 25));
  EXPECT_EQ(length(), 56);

  qz::dwm::set_queue(model, {entry(0, {0, 0, 0, 1})});
  r = run({dlm::menu(1, 7), dlm::menu(3, 1)});
  EXPECT_FALSE(shown(r, 25));
  EXPECT_TRUE(qz::fl1::open_calls().empty());
  std::vector<WindowQueueEntry> five;
  for (int i = 0; i < 5; ++i) five.push_back(entry(0, {0.2 * i, 0.2 * i + 0.2, 0, 1}));
  qz::dwm::set_queue(model, five);
  r = run({dlm::menu(1, 7), dlm::menu(3, 1)});
  EXPECT_FALSE(shown(r, 25));
  EXPECT_EQ(screen_reals(1)[0], 0.0);
}

TEST_F(SavedFromTheMenu, WindowsAndScreensAreAppliedAgain) {
  set_window(3.0, 4.0, 0.5, 6.0);
  run({dlm::menu(1, 7), dlm::menu(2, 2)});
  set_window(0.0, 0.0, 0.0, 1.0);
  run({dlm::menu(2, 2)});
  const WindowState w = window();
  EXPECT_EQ((std::array<double, 4>{w.x, w.y, w.rotation, w.scale}), (std::array<double, 4>{3.0, 4.0, 0.5, 6.0}));

  const std::vector<Rect> rects = layout_rects(2, 0.4, 0.5);
  qz::dwm::set_queue(model, {entry(0, rects[0], 1, 1), entry(0, rects[1], 2, 2)});
  run({dlm::menu(1, 7), dlm::menu(3, 3)});
  qz::dwm::set_queue(model, {entry(0, {0, 1, 0, 1})});
  qz::fl1::reset();
  run({dlm::menu(3, 3)});
  ASSERT_EQ(qz::fl1::open_calls().size(), 1u);
  const std::vector<WindowQueueEntry>& e = qz::fl1::open_calls()[0].entries;
  ASSERT_EQ(e.size(), 2u);
  EXPECT_NEAR(e[0].width, 0.4, 1e-12);
  EXPECT_EQ(e[1].centre_x, 2.0);
}

// In overlay mode define and apply work on the target drawing's
// work-station element: the overlay drawing's while WNCOM word 25 is 0,
// the active member's while it is set; the other drawing's saved window
// stays as it was, and the member stays the active and current model.
TEST_F(SavedFromTheMenu, InOverlayModeTheTargetDrawingKeepsTheSavedWindow) {
  const int member = model;
  const int overlay = C_mltmi_miopen(12, 16);
  ASSERT_GT(overlay, 0);
  C_mltmi_miactv(overlay);
  C_mltmi_micrnt(overlay);  // the builder stores into the current model
  {
    ModelBuilder b(overlay);
    b.model_header();
  }
  C_mltmi_miactv(member);
  C_mltmi_micrnt(member);
  FKOVY2.word(3) = 1;       // overlay mode
  FKOVY2.word(7) = overlay;  // the overlay drawing
  FKOVY2.word(8) = member;   // member 1, active
  OVLY.set_half(52, 1);
  // Saved window 2 of a drawing, read from its own work-station element.
  const auto saved = [](int m) {
    const int active = MD.active(), current = MD.current();
    C_mltmi_miactv(m);
    C_mltmi_micrnt(m);
    std::array<double, 4> v{};
    ElementPointer e{};
    if (C_meqry_getmdlh(3017, &e) == 0) C_mgqry_retrve(&e, 4, 4, v.data());
    C_mltmi_miactv(active);
    C_mltmi_micrnt(current);
    return v;
  };
  const struct {
    int target;
    int saved_in, other;
    std::array<double, 4> window;
  } cases[] = {{0, overlay, member, {3.0, 4.0, 0.5, 6.0}}, {1, member, overlay, {7.0, 8.0, 0.25, 2.0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    WNCOM.word(qz::wn::kOverlayTarget) = c.target;
    const std::array<double, 4> other_before = saved(c.other);
    set_window(c.window[0], c.window[1], c.window[2], c.window[3]);
    const DialogueRun r = run({dlm::menu(1, 7), dlm::menu(2, 2)});
    EXPECT_TRUE(shown(r, 25));
    EXPECT_EQ(saved(c.saved_in), c.window);
    EXPECT_EQ(saved(c.other), other_before);
    EXPECT_EQ(MD.active(), member);
    EXPECT_EQ(MD.current(), member);

    set_window(0.0, 0.0, 0.0, 1.0);
    run({dlm::menu(2, 2)});
    const WindowState w = window();
    EXPECT_EQ((std::array<double, 4>{w.x, w.y, w.rotation, w.scale}), c.window);
    EXPECT_EQ(MD.active(), member);
    EXPECT_EQ(MD.current(), member);
  }
}

TEST_F(SavedFromTheMenu, AnUndefinedWindowAppliesAsTheStandardWindow) {
  const double saved[4] = {5.0, 6.0, 0.5, 0.0};
  C_mgrpl_replce(&wst, 4, 8, saved);  // window 3, scale 0
  set_window(9.0, 9.0, 1.0, 3.0);
  run({dlm::menu(2, 3)});
  const WindowState w = window();
  EXPECT_EQ((std::array<double, 4>{w.x, w.y, w.rotation, w.scale}), (std::array<double, 4>{0.0, 0.0, 0.0, 1.0}));
  // A damaged scale beyond the limit is kept within it.
  const double huge[4] = {5.0, 6.0, 0.5, 1e12};
  C_mgrpl_replce(&wst, 4, 8, huge);
  run({dlm::menu(2, 3)});
  EXPECT_EQ(window().scale, 9999.0);
}

TEST_F(SavedFromTheMenu, ApplyingAScreenKeepsTheActiveDetailPageOrFallsBackToTheMainPage) {
  expand();
  add_detail();
  add_detail();
  write_screen(2, 2, 50, 50, {{0, 0, 0, 0, 1}, {1, 7, 7, 0, 1}});
  DwmModelInfo r = qz::dwm::model_info();
  r.w[qz::dwm::kPageWord] = 2;
  qz::dwm::set_model_info(r);
  ASSERT_EQ(DWM_mwh_MakePage(r), 0);
  ASSERT_EQ(DWM_mwh_ActivePage(r), 0);
  run({dlm::menu(3, 2)});
  const std::vector<WindowQueueEntry> q = qz::dwm::queue(model);
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ((std::array<int, 3>{q[0].page, q[1].page, q[2].page}), (std::array<int, 3>{0, 1, 2}));
  EXPECT_EQ(q[2].width, 0.0);
  EXPECT_EQ(qz::dwm::active_page(), (std::pair<int, int>{model, 2}));

  // Refused: the previous windows are closed and page 2 is gone, so the
  // main page becomes active; the menu goes on.
  qz::fl1::refuse_next(1);
  run({dlm::menu(3, 2)});
  EXPECT_EQ(qz::dwm::active_page(), (std::pair<int, int>{model, 0}));
  EXPECT_EQ(qz::dwm::pages(), (std::vector<std::pair<int, int>>{})) << "the detail pages were closed";
}

TEST_F(Screens, DefineAndApplyWithoutAWorkStationElementOrAChoice) {
  BuiltModel::TearDown();
  BuiltModel::SetUp();  // a fresh model without a work-station element
  set_window(0.0, 0.0, 0.0, 1.0);
  qz::vmi1::fail_store(1);
  EXPECT_EQ(C_fkwn1_aplsrn(1), 100);
  DialogueOptions o = options();
  o.expect_return = 6;
  qz::vmi1::fail_store(1);
  const DialogueRun r = run_dialogue([] { return C_fkwn1_aplwst(1); }, {dlm::end()}, o);
  EXPECT_EQ(r.waits.size(), 1u) << "waits for a menu selection or the end";
  qz::vmi1::fail_store(1);
  o.expect_return = 100;
  run_dialogue(C_fkwn1_defwst, {}, o);
  o.expect_return = 6;
  run_dialogue(C_fkwn1_defwst, {dlm::end()}, o);
  o.expect_return = 5;
  const DialogueRun r2 = run_dialogue(C_fkwn1_defwst, {dlm::menu(4, 1)}, o);
  EXPECT_EQ(r2.shown(), (std::vector<int>{24}));
}

}  // namespace
}  // namespace qz::test
