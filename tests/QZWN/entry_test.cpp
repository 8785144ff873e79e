// End-to-end runs of the window function through its entry: the fits of
// menu column 4 (plot frame, all elements, temporary group), the items
// greyed at entry and enabled at the end, the overlay target of the plot
// data, the model-size message and the items whose commands this library
// does not carry yet.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "qzincl_wn.h"
#include "qzmlt.h"
#include "qzparts2.h"
#include "qzut1.h"
#include "qzvmi2.h"
#include "wn_fixture.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

// Drives the window function as a user would, with scripts of menu selections that finish with the
// end event, and checks the window, the message numbers and the recorded menu and display calls.
// Plot element, plot data and temporary group are put in place before the run, because the greying
// of items is decided when the function is entered. Some tests also write shared common words
// directly, such as the overlay mode and the size flag, to steer the path taken.
class WindowEntry : public WindowModel {
 protected:
  DialogueRun run(dlm::Script script) { return run_dialogue(C_fkwn1_mainwn, std::move(script), options()); }
  // The type-3300 model-header element with its first data word.
  void plot_element(int first_word) { build->table(3300, 31, {first_word, 0, 0, 0}); }
  // Plot data of a model: corner P, angle, height h (real 5), width w (real 6).
  static void plot_data(int m, double px, double py, double angle, double h, double w) {
    // Height comes before width in both the arguments and the reals. A call ending in 20.0, 40.0
    // therefore describes a frame 40 wide and 20 high.
    const double reals[qz::mlt::kPlotReals] = {px, py, 0.0, angle, 0.0, h, w, 0.0};
    qz::mlt::set_plot(m, 1, reals);
  }
  // The temporary list holds these elements, its group in view mode.
  static void select(std::initializer_list<ElementPointer> elements) {
    C_group_chggpmdl();
    C_group_intcurgp();
    for (int g = 1; g <= 4; ++g) C_group_setgrpmd(1, g);
    for (const ElementPointer& e : elements) C_group_addtmp(&e);
  }
  static bool disabled_during(const DialogueRun& r, int column, int item) {
    for (const auto& c : r.named("DLM_menu_enabled")) {
      if (c.ints == std::vector<int>{0, 1, column, item}) return true;
    }
    return false;
  }
};

TEST_F(WindowEntry, PlotFrameFitTurnsTheFrameHorizontal) {
  plot_element(1);
  // The centre lies half a width left of P and half a height above it, in the frame's own axes:
  // (-20, 10) turned a quarter is (-10, -20), and added to (10, 20) it gives (0, 0). Width 40 *
  // 1.1 / 200 and height 20 * 1.1 / 100 both give the scale 0.22.
  plot_data(model, 10.0, 20.0, kPi / 2.0, 20.0, 40.0);
  const DialogueRun r = run({dlm::menu(4, 2), dlm::end()});
  const WindowState s = window();
  EXPECT_NEAR(s.x, 0.0, 1e-12);
  EXPECT_NEAR(s.y, 0.0, 1e-12);
  EXPECT_NEAR(s.scale, 0.22, 1e-12);
  EXPECT_EQ(s.rotation, -kPi / 2.0);
  EXPECT_FALSE(disabled_during(r, 4, 2));
  EXPECT_EQ(r.shown(), (std::vector<int>{26, 30, 26, 30})) << "no redraw failure";
}

TEST_F(WindowEntry, AFailedRedrawShowsMessageOne) {
  build->line(0.0, 0.0, 10.0, 10.0);
  qz::display::fail_draw_all();
  const DialogueRun r = run({dlm::menu(4, 3), dlm::end()});
  // The pair 26, 30 comes once before each wait, so the 1 between the pairs belongs to the failed
  // redraw, and the loop still carries on.
  EXPECT_EQ(r.shown(), (std::vector<int>{26, 30, 1, 26, 30}));
}

TEST_F(WindowEntry, WindowToAllFromTheMenu) {
  build->line(-10.0, 0.0, 10.0, 0.0);
  build->line(0.0, -5.0, 0.0, 5.0);
  set_window(100.0, 100.0, 0.3, 4.0);
  const DialogueRun r = run({dlm::menu(4, 3), dlm::end()});
  const WindowState s = window();
  EXPECT_EQ(s.x, 0.0);
  EXPECT_EQ(s.y, 0.0);
  EXPECT_DOUBLE_EQ(s.scale, 20.0 * 1.1 / 200.0);
  EXPECT_EQ(s.rotation, 0.0);
  EXPECT_EQ(display_calls("DWM_mwh_SetMessage"), 2) << "window to all and the menu action each refresh it";
  EXPECT_EQ(qz::mlt::traversal_saves(), 0);
  EXPECT_EQ(MD.current(), model);
}

TEST_F(WindowEntry, WindowToGroupFitsTheGroupAndPutsTheHighlightsBack) {
  const ElementPointer lit = build->line(0.0, 0.0, 40.0, 0.0);
  const ElementPointer plain = build->point(40.0, 10.0);
  // Taking in this line would move the centre far from (20, 5), the middle of the group's extent
  // of 0 to 40 by 0 to 10.
  const ElementPointer outside = build->line(-500.0, 0.0, -400.0, 0.0);  // not in the group
  C_mgrpl_setbrtb(1, &lit);
  select({lit, plain});
  qz::display::reset();
  run({dlm::menu(4, 1), dlm::end()});
  const WindowState s = window();
  EXPECT_EQ(s.x, 20.0);
  EXPECT_EQ(s.y, 5.0);
  EXPECT_DOUBLE_EQ(s.scale, 40.0 * 1.1 / 200.0);
  EXPECT_EQ(C_mgqry_getwork(&lit), 1);
  EXPECT_EQ(C_mgqry_getwork(&plain), 0);
  EXPECT_EQ(WNCOM.word(qz::wn::kGroupExtent), 0);
  std::vector<std::string> brights;
  for (const std::string& line : qz::display::log()) {
    if (line.rfind("C_disp_bright", 0) == 0) brights.push_back(line);
  }
  const std::string l = "@" + std::to_string(model) + ":" + std::to_string(lit.index);
  const std::string p = "@" + std::to_string(model) + ":" + std::to_string(plain.index);
  // The first pair lights both elements for the group; the second puts back 8 for the line that
  // was lit before and 6 for the point that was not.
  EXPECT_EQ(brights, (std::vector<std::string>{"C_disp_bright 8 " + l, "C_disp_bright 8 " + p,
                                               "C_disp_bright 8 " + l, "C_disp_bright 6 " + p}));
  (void)outside;
}

TEST_F(WindowEntry, ItemsThatCannotRunAreGreyedAtEntryAndEnabledAtTheEnd) {
  // The flags stand, in order, for items (4, 2) plot frame, (1, 6) view and (4, 1) group.
  struct Case {
    const char* what;
    std::function<void()> prepare;
    bool plot, view, group;  // greyed during the run
  };
  const Case cases[] = {
      {"no type-3300 element", [this] { plot_data(model, 0, 0, 0, 1, 1); select({build->point(1, 1)}); },
       true, false, false},
      {"first data word 0", [this] { plot_element(0); plot_data(model, 0, 0, 0, 1, 1); select({build->point(1, 1)}); },
       true, false, false},
      {"no plot data", [this] { plot_element(1); select({build->point(1, 1)}); }, true, false, false},
      {"a detail active", [this] {
         plot_element(1);
         plot_data(model, 0, 0, 0, 1, 1);
         const ElementPointer p = build->point(1, 1);
         select({p});
         build->detail(true);
       }, true, true, false},
      {"a parts model", [this] {
         plot_element(1);
         plot_data(model, 0, 0, 0, 1, 1);
         select({build->point(1, 1)});
         qz::parts::state().partsm = 1;
       }, false, true, false},
      {"an empty group", [this] { plot_element(1); plot_data(model, 0, 0, 0, 1, 1); select({}); },
       false, false, true},
      {"a group outside the view", [this] {
         plot_element(1);
         plot_data(model, 0, 0, 0, 1, 1);
         // The new view is active while the point is built, so the point belongs to it. Once the
         // fixture's view is active again, the group still holds an element, but none in that
         // view.
         const ElementPointer other = build->view();
         const ElementPointer there = build->point(5, 5);
         EXPECT_EQ(C_mgoper_activv(&view), 0);
         select({there});
         (void)other;
       }, false, false, true},
      {"everything can run", [this] { plot_element(1); plot_data(model, 0, 0, 0, 1, 1); select({build->point(1, 1)}); },
       false, false, false},
  };
  for (const Case& c : cases) {
    // The cases share one test body, so the fixture is rebuilt by hand to keep one case's data out
    // of the next. The lambdas capture this and read model and build when called, and so see the
    // fresh ones.
    TearDown();
    SetUp();
    c.prepare();
    const DialogueRun r = run({dlm::end()});
    EXPECT_EQ(disabled_during(r, 4, 2), c.plot) << c.what;
    EXPECT_EQ(disabled_during(r, 1, 6), c.view) << c.what;
    EXPECT_EQ(disabled_during(r, 4, 1), c.group) << c.what;
    for (const auto& [column, item] : {std::pair{4, 2}, std::pair{1, 6}, std::pair{4, 1}}) {
      EXPECT_EQ(dlm::item_enabled(1, column, item), 1) << c.what << ": enabled at the end";
    }
  }
}

TEST_F(WindowEntry, InOverlayModeTheTargetPicksWhosePlotDataAreUsed) {
  plot_element(1);
  const int overlay = C_mltmi_miopen(12, 16);
  const int member = C_mltmi_miopen(12, 16);
  ASSERT_GT(member, 0);
  FKOVY2.word(3) = 1;
  FKOVY2.word(7) = overlay;
  FKOVY2.word(8) = member;
  OVLY.set_half(52, 1);  // member 1 active
  // Frames of 20 by 10 with the corner P at their lower right: centres
  // (-10, 5) and (90, 5).
  plot_data(overlay, 0.0, 0.0, 0.0, 10.0, 20.0);
  plot_data(member, 100.0, 0.0, 0.0, 10.0, 20.0);
  const struct {
    int target;
    double x;
  } cases[] = {{0, -10.0}, {1, 90.0}};
  for (const auto& c : cases) {
    // Target 0 takes the overlay model's plot data, 1 the member's. Both frames have the same
    // size, so the centre's x tells them apart; the scale is 20 * 1.1 / 200 = 0.11 for both.
    WNCOM.word(qz::wn::kOverlayTarget) = c.target;
    set_window(0.0, 0.0, 0.0, 1.0);
    run({dlm::menu(4, 2), dlm::end()});
    EXPECT_DOUBLE_EQ(window().x, c.x) << "word 25 = " << c.target;
    EXPECT_DOUBLE_EQ(window().y, 5.0);
    EXPECT_DOUBLE_EQ(window().scale, 0.11);
  }
}

TEST_F(WindowEntry, ModelSizeMessageByModelTypeAndApplicationList) {
  // Message 31 needs more than the size flag: type 2 has it set with list 5 and still gets 30. The
  // code differs from row to row, so the number 100 * code shows which entry was read.
  const struct {
    int type, size_flag, list, message, code;
  } cases[] = {{3, 1, 10000, 31, 1}, {3, 0, 10000, 30, 2}, {1, 0, 10000, 30, 3}, {2, 1, 5, 30, 4}};
  for (const auto& c : cases) {
    qz::cvt::set_model_type(c.type);
    V2V3MD.word(24036 / 4) = c.size_flag;
    qz::vmi1::set_application_list(c.list);
    qz::cvt::set_wndsp(c.code, 100 * c.code, 7);
    const DialogueRun r = run({dlm::end()});
    ASSERT_EQ(r.messages.size() >= 2, true);
    EXPECT_EQ(r.messages[1].number, c.message) << "type " << c.type;
    EXPECT_EQ(r.messages[1].ints, (std::vector<int>{100 * c.code, 7})) << "type " << c.type;
  }
}

TEST_F(WindowEntry, AnItemOutsideTheMenuRunsNothingAndTheLoopWaits) {
  // Column 1 has items 1 to 7; an eighth, as a damaged menu could send,
  // runs no command and leaves no mode selected.
  const DialogueRun r = run({dlm::menu(1, 8), dlm::menu(1, 9), dlm::end()});
  EXPECT_EQ(r.events(), (std::vector<int>{5, 5, 6}));
  EXPECT_EQ(dlm::selected_item(1, 1), 0) << "no mode was run, so none stays selected";
  // Three pairs for three waits: after a selection that runs nothing the loop prompts again
  // instead of trying it once more.
  EXPECT_EQ(r.shown(), (std::vector<int>{26, 30, 26, 30, 26, 30}));
}

}  // namespace
}  // namespace qz::test
