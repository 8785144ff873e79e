// End-to-end tests of the dimension-line form of one dimension through the
// scripted dialogue: the marks the pictures stand for, the waits of
// dimensions that can and cannot hide their dimension line, the take-back
// of the last mark change, hiding and showing, the window's close button,
// pop-up events of other windows and a window that cannot be set up.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "QZDM/command_run.h"
#include "QZDM/dm_change_fixture.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzpop1.h"
#include "qzvmi2.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

// The picture elements of window 25 (they live in the window's own model).
std::vector<ElementPointer> pictures() {
  std::vector<ElementPointer> p;
  for (int k = 1; k <= 10; ++k) p.push_back({77, 100 + k});
  return p;
}

class LineForm : public DimChange {
 protected:
  void SetUp() override {
    DimChange::SetUp();
    qz::pop1::set_visual_entries(25, 1, pictures());
  }
  // Runs the form on `dim`; its event.
  int run_form(const ElementPointer& dim, dlm::Script script, DialogueRun* out = nullptr) {
    const int event = run_event_command([&](int* e) { C_fkdm1_dmdmln(&dim, e); }, std::move(script), out);
    EXPECT_FALSE(qz::pop1::is_open(25)) << "the window is closed on return";
    return event;
  }
};

TEST_F(LineForm, EachPictureGivesItsMarkToTheIndicatedEnd) {
  const Straight d = straight(30.0, kFrame + "30" + kFrame);
  const int kinds[10] = {0, 3, 14, 15, 13, 1, 9, 11, 31, 17};
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    marks(d.line, 1, 1);
    dlm::Script s;
    if (n != 1) s.push_back(dlm::popup(25, 1, 11, n));
    s.push_back(dlm::indicate(29.0, 20.0));
    s.push_back(dlm::end());
    EXPECT_EQ(run_form(d.set, s), 6);
    EXPECT_EQ(end_marks(d.line), (std::array<int, 2>{1, kinds[n - 1]})) << "only the end nearest the position";
  }
}

TEST_F(LineForm, PromptsAndMasksFollowWhetherTheLineCanHide) {
  struct Case {
    int subtype;
    bool line_hidden;
    int message, mask;
  };
  for (const Case c : {Case{1, false, 62, 67}, Case{9, false, 250, 75}, Case{9, true, 251, 75}}) {
    SCOPED_TRACE(c.subtype);
    const Straight d = straight(30.0, kFrame + "30" + kFrame, 3015, c.subtype);
    if (c.line_hidden) C_mgrpl_sethidb(1, &d.line);
    DialogueRun run;
    EXPECT_EQ(run_form(d.set, {dlm::end()}, &run), 6);
    EXPECT_EQ(run.shown(), (std::vector<int>{c.message}));
    ASSERT_EQ(run.waits.size(), 1u);
    EXPECT_EQ(run.waits[0].mask, c.mask);
  }
}

TEST_F(LineForm, AConfirmAfterTwoChangesPutsBackOnlyTheSecond) {
  const Straight d = straight(30.0, kFrame + "30" + kFrame);
  DialogueRun run;
  EXPECT_EQ(run_form(d.set,
                     {dlm::popup(25, 1, 11, 2), dlm::indicate(29.0, 20.0), dlm::indicate(1.0, 20.0), dlm::confirm(),
                      dlm::end()},
                     &run),
            6);
  EXPECT_EQ(end_marks(d.line), (std::array<int, 2>{1, 3}));
  EXPECT_EQ(run.shown(), (std::vector<int>{62, 62, 63})) << "the later changes wait again without a prompt";
  ASSERT_EQ(run.waits.size(), 5u);
  EXPECT_EQ(run.waits[2].mask, 75) << "right after a change a confirm is admitted";
}

TEST_F(LineForm, HidingIsRefusedWhileWitnessLineOneIsHidden) {
  const Straight d = straight(30.0, kFrame + "30" + kFrame, 3015, 9);
  C_mgrpl_sethidb(1, &d.w1);
  DialogueRun run;
  EXPECT_EQ(run_form(d.set, {dlm::confirm(), dlm::end()}, &run), 6);
  EXPECT_EQ(C_mgqry_gethidb(&d.line), 0);
  EXPECT_EQ(run.shown(), (std::vector<int>{250, 259}));

  C_mgrpl_sethidb(0, &d.w1);
  EXPECT_EQ(run_form(d.set, {dlm::confirm(), dlm::indicate(29.0, 20.0), dlm::end()}, &run), 6);
  EXPECT_EQ(C_mgqry_gethidb(&d.line), 1) << "the line is hidden";
  EXPECT_EQ(run.shown(), (std::vector<int>{250, 251, 258})) << "and an indication is refused";
  EXPECT_EQ(end_marks(d.line), (std::array<int, 2>{1, 1}));

  EXPECT_EQ(run_form(d.set, {dlm::confirm(), dlm::end()}, &run), 6);
  EXPECT_EQ(C_mgqry_gethidb(&d.line), 0) << "a confirm shows it again";
  EXPECT_EQ(run.shown(), (std::vector<int>{251, 250}));
}

TEST_F(LineForm, PicksOfTheDimensionReverseItsArrowsAndOtherPicksEnd) {
  const Straight d = straight(30.0, kFrame + "30" + kFrame);
  const ElementPointer plain = line(0, 0, 50, 40, 50);
  const std::array<int, 2> before = end_marks(d.line);
  EXPECT_EQ(run_form(d.set, {dlm::pick(d.set, 15, 20), dlm::pick(plain, 20, 50)}), 1);
  EXPECT_NE(end_marks(d.line), before) << "reversed once";
  EXPECT_EQ(run_form(d.set, {dlm::pick(d.set, 15, 20), dlm::end()}), 6);
  EXPECT_EQ(end_marks(d.line), before) << "and back";
}

TEST_F(LineForm, TheCloseButtonKeepsTheFormRunning) {
  const Straight d = straight(30.0, kFrame + "30" + kFrame);
  DialogueRun run;
  EXPECT_EQ(run_form(d.set,
                     {dlm::menu(2, 1), dlm::popup(25, 2, 4), dlm::indicate(29.0, 20.0), dlm::menu(2, 1)}, &run),
            5);
  EXPECT_EQ(run.shown(), (std::vector<int>{62, 62, 62, 63}))
      << "item 1 again with the window open only prompts; after the close button the form goes on";
  EXPECT_EQ(end_marks(d.line), (std::array<int, 2>{1, 0}));
}

TEST_F(LineForm, APopupEventOfAnotherWindowChangesNothing) {
  const Straight d = straight(30.0, kFrame + "30" + kFrame);
  ASSERT_EQ(DLM_pop_MakeWindow(49), 0);
  qz::pop1::set_visual_entries(49, 1, pictures());
  EXPECT_EQ(run_form(d.set, {dlm::popup(49, 1, 11, 3), dlm::indicate(29.0, 20.0), dlm::end()}), 6);
  EXPECT_EQ(end_marks(d.line), (std::array<int, 2>{1, 0})) << "still the mark of picture 1";
  EXPECT_TRUE(qz::pop1::is_open(49));
  DLM_pop_CloseWindow(49);
}

// A wait without a new prompt (here after a pop-up event of another
// window) admits the confirm, also for a dimension that cannot hide its
// line; such a dimension has nothing to hide, so the confirm changes
// nothing and the form waits on.
TEST_F(LineForm, AWaitAgainAdmitsTheConfirmWhetherTheLineCanHideOrNot) {
  const Straight d = straight(30.0, kFrame + "30" + kFrame);
  ASSERT_EQ(DLM_pop_MakeWindow(49), 0);
  qz::pop1::set_visual_entries(49, 1, pictures());
  DialogueRun run;
  EXPECT_EQ(run_form(d.set, {dlm::popup(49, 1, 11, 3), dlm::confirm(), dlm::end()}, &run), 6);
  DLM_pop_CloseWindow(49);
  std::vector<int> masks;
  for (const auto& w : run.waits) masks.push_back(w.mask);
  EXPECT_EQ(masks, (std::vector<int>{67, 75, 75}));
  EXPECT_EQ(C_mgqry_gethidb(&d.line), 0) << "the line stays shown";
  EXPECT_EQ(run.shown(), (std::vector<int>{62}));
}

TEST_F(LineForm, AWindowThatCannotBeSetUpGivesMinusOne) {
  const Straight d = straight(30.0, kFrame + "30" + kFrame);
  const std::vector<std::pair<const char*, std::function<void()>>> failures = {
      {"make", [] { qz::pop1::fail_make(25); }},
      {"picture menu", [] { qz::pop1::fail_visual_menu(25); }},
      {"show", [] { qz::pop1::fail_display(25); }},
      {"first picture", [] { qz::pop1::fail_get_ptr(25); }},
  };
  for (const auto& [name, arm] : failures) {
    SCOPED_TRACE(name);
    arm();
    DialogueRun run;
    EXPECT_EQ(run_form(d.set, {}, &run), -1);
    EXPECT_TRUE(run.waits.empty());
  }
  // The number of a picked picture cannot be had.
  qz::pop1::fail_get_no(25);
  EXPECT_EQ(run_form(d.set, {dlm::popup(25, 1, 11, 4)}), -1);
  EXPECT_EQ(end_marks(d.line), (std::array<int, 2>{1, 1}));
}

}  // namespace
}  // namespace qz::test
