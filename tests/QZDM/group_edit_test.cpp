// End-to-end tests of the group edit menu and the group dimension-line form
// through the scripted dialogue: the marks written by subtype, outward
// variants, the two ends of a line in two parts and of one bridged to a
// text beyond it, dimensions passed over, repeated confirms, the form
// without its pop-up window, and the menu's dispatch through its item
// table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "QZDM/command_run.h"
#include "QZDM/dm_change_fixture.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzpop1.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

class GroupEdit : public DimChange {
 protected:
  void SetUp() override {
    DimChange::SetUp();
    std::vector<ElementPointer> p;
    for (int k = 1; k <= 10; ++k) p.push_back({77, 200 + k});
    qz::pop1::set_visual_entries(25, 1, p);
  }
  // A straight dimension with the given marks, put on the temporary list.
  Straight listed(int subtype, int mark1, int mark2) {
    const Straight d = straight(30.0, kFrame + "30" + kFrame, 3015, subtype, mark1, mark2);
    C_group_addtmp(&d.set);
    return d;
  }
  int run_form(dlm::Script script, DialogueRun* out = nullptr) {
    const int event = run_event_command([](int* e) { C_fkdm1_dmdmln_g(e); }, std::move(script), out);
    EXPECT_FALSE(qz::pop1::is_open(25));
    return event;
  }
};

TEST_F(GroupEdit, MarksByChosenCodeKeepOutwardArrowsOutward) {
  struct Case {
    int picture, subtype, mark1, mark2;
    std::array<int, 2> after;
  };
  const Case cases[] = {
      {7, 1, 10, 10, {10, 10}},  // code 9 on outward arrows stays outward
      {7, 1, 9, 10, {10, 10}},   // either end outward makes both outward
      {2, 1, 10, 10, {3, 3}},    // a mark without outward variant replaces both
      {7, 1, 1, 1, {9, 9}},
      {2, 14, 1, 1, {1, 3}},     // subtype 14: its second end only
      {7, 14, 10, 1, {10, 9}},   // tested on that end alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "picture " << c.picture << " subtype " << c.subtype);
    C_group_cltmplst();
    const Straight d = listed(c.subtype, c.mark1, c.mark2);
    EXPECT_EQ(run_form({dlm::popup(25, 1, 11, c.picture), dlm::confirm(), dlm::end()}), 6);
    EXPECT_EQ(end_marks(d.line), c.after);
  }
}

TEST_F(GroupEdit, ALineInTwoPartsGetsTheMarkAtItsTwoEnds) {
  // Type 3016 along y = 20 from x = 0 to 30, cleared by its text. In the
  // middle the text cuts it into two parts: the line's first end is the
  // first part's first end, its second end the second part's second end.
  // Beyond the end (60, 20) it stays one part and a bridge, which carries
  // no mark, runs on to the box. Picture 7 chooses mark 9.
  struct Case {
    const char* what;
    double x;
    int mark1, mark2;
    std::array<int, 2> first, second;
  };
  const Case cases[] = {
      {"cut by its text", 15.0, 1, 1, {9, 0}, {0, 9}},
      {"cut, an outward arrow at the second end", 15.0, 1, 2, {10, 0}, {0, 10}},
      {"bridged to a text beyond its end", 60.0, 1, 1, {9, 9}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    C_group_cltmplst();
    const ElementPointer first = line(1, 0, 20, 30, 20, c.mark1, 0);
    const ElementPointer second = line(6, 0, 20, 30, 20, 0, c.mark2);
    const ElementPointer set =
        loaded(3016, 1, {30.0, 0.0, 0.0, 30.0}, {first, second, text(kFrame + "30" + kFrame, c.x, 20.0)});
    int status = -1;
    C_fkdm2_isoans(&set, &status);
    ASSERT_EQ(status, 0);
    ASSERT_LT(reals(first)[4], reals(second)[4]) << "the second part runs on beyond the first";
    C_group_addtmp(&set);
    EXPECT_EQ(run_form({dlm::popup(25, 1, 11, 7), dlm::confirm(), dlm::end()}), 6);
    EXPECT_EQ(end_marks(first), c.first);
    EXPECT_EQ(end_marks(second), c.second);
  }
}

TEST_F(GroupEdit, AHiddenDimensionLineIsPassedOverWithMessage258) {
  const Straight hidden = listed(9, 1, 1);
  const Straight plain = listed(1, 1, 1);
  C_mgrpl_sethidb(1, &hidden.line);
  DialogueRun run;
  EXPECT_EQ(run_form({dlm::popup(25, 1, 11, 2), dlm::confirm(), dlm::end()}, &run), 6);
  EXPECT_EQ(end_marks(hidden.line), (std::array<int, 2>{1, 1}));
  EXPECT_EQ(end_marks(plain.line), (std::array<int, 2>{3, 3}));
  EXPECT_EQ(run.shown(), (std::vector<int>{220, 258}));
  EXPECT_EQ(run.named("DLM_msg_clrfld").size(), 1u) << "its field cleared after the wait";
}

TEST_F(GroupEdit, EachConfirmWalksTheListAgain) {
  const Straight d = listed(1, 1, 1);
  DialogueRun run;
  EXPECT_EQ(run_form({dlm::popup(25, 1, 11, 2), dlm::confirm(), dlm::popup(25, 1, 11, 8), dlm::confirm(),
                      dlm::menu(1, 3)},
                     &run),
            5);
  EXPECT_EQ(end_marks(d.line), (std::array<int, 2>{11, 11}));
  for (const auto& w : run.waits) EXPECT_EQ(w.mask, 0x49);
  EXPECT_EQ(C_mgoper_rsttrv(2), 1) << "the traversal selection was put back, nothing left pushed";
}

TEST_F(GroupEdit, WithoutTheWindowMenu51ChoosesTheMark) {
  const Straight d = listed(1, 1, 1);
  qz::pop1::fail_make(25);
  DialogueRun run;
  EXPECT_EQ(run_form({dlm::menu(2, 3), dlm::confirm(), dlm::end()}, &run), 6);
  EXPECT_EQ(end_marks(d.line), (std::array<int, 2>{14, 14}));
  ASSERT_EQ(run.waits.size(), 3u);
  EXPECT_EQ(run.waits[0].mask, 0);
  EXPECT_EQ(run.waits[1].mask, 8) << "confirm only without the window";
  bool menu51 = false;
  for (const auto& c : run.named("DLM_menu_setid")) menu51 = menu51 || (!c.ints.empty() && c.ints[0] == 51);
  EXPECT_TRUE(menu51);
}

// Without the window an item of column 1 (or a column-2 item that names
// no mark) does not end the wait on menu 51; only a pick outside the menus
// or the end leaves.
TEST_F(GroupEdit, WithoutTheWindowOnlyAPickOutsideTheMenusLeavesTheMarkWait) {
  const Straight d = listed(1, 1, 1);
  qz::pop1::fail_make(25);
  DialogueRun run;
  EXPECT_EQ(run_form({dlm::menu(1, 3), dlm::menu(2, 3), dlm::confirm(), dlm::end()}, &run), 6);
  EXPECT_EQ(end_marks(d.line), (std::array<int, 2>{14, 14}));
  ASSERT_EQ(run.waits.size(), 4u);
  EXPECT_EQ(run.waits[0].mask, 0);
  EXPECT_EQ(run.waits[1].mask, 0) << "column 1 waits on";
  EXPECT_EQ(run.waits[2].mask, 8);

  qz::pop1::fail_make(25);
  EXPECT_EQ(run_form({dlm::menu(1, 3), dlm::menu(-1, 0)}, &run), 5);
  EXPECT_EQ(run.waits.size(), 2u);
  EXPECT_EQ(end_marks(d.line), (std::array<int, 2>{14, 14}));
}

TEST_F(GroupEdit, TheCloseButtonLeavesConfirmOnlyWaits) {
  const Straight d = listed(1, 1, 1);
  DialogueRun run;
  EXPECT_EQ(run_form({dlm::popup(25, 1, 11, 2), dlm::popup(25, 2, 4), dlm::confirm(), dlm::menu(-1, 0)}, &run), 5);
  EXPECT_EQ(end_marks(d.line), (std::array<int, 2>{3, 3})) << "the chosen mark stays";
  ASSERT_EQ(run.waits.size(), 4u);
  EXPECT_EQ(run.waits[2].mask, 8);
}

TEST_F(GroupEdit, TheGroupMenuRunsItsItemsThroughTheTable) {
  const Straight d = listed(1, 1, 1);
  DialogueRun run;
  int event = run_event_command(
      [](int* e) { C_fkdm1_dmedit_g(e); },
      {dlm::menu(2, 4), dlm::menu(2, 1), dlm::popup(25, 1, 11, 2), dlm::confirm(), dlm::menu(-1, 0)}, &run);
  EXPECT_EQ(event, 0) << "a selection outside the menus leaves";
  EXPECT_EQ(end_marks(d.line), (std::array<int, 2>{3, 3}));
  // Items 9 and 10 greyed while the menu runs, enabled again after; menu 1
  // shown with the change command selected.
  std::vector<std::vector<long long>> enabled;
  for (const auto& c : run.named("DLM_menu_enabled")) enabled.push_back({c.ints.begin(), c.ints.end()});
  ASSERT_GE(enabled.size(), 4u);
  EXPECT_EQ(enabled.front(), (std::vector<long long>{0, 50, 2, 9}));
  EXPECT_EQ(enabled.back(), (std::vector<long long>{1, 50, 2, 10}));
  const auto changes = run.named("DLM_menu_change");
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(std::vector<long long>(changes.back().ints.begin(), changes.back().ints.end()),
            (std::vector<long long>{1, 1, 11}));
  EXPECT_EQ(run.shown().front(), 12);

  EXPECT_EQ(run_dialogue([&] {
              C_fkdm1_dmedit_g(&event);
              return 1;
            }, {dlm::menu(2, 1), dlm::end()}).problems.size(), 0u);
  EXPECT_EQ(event, 6) << "the end inside a group command leaves the menu";
}

// A group command ended by the end key ends the dimensioning function; its
// item is no longer chosen in the menu the change command's edit shares, so
// that the next change of one dimension waits for the user's choice: a
// keyed text is then the dimension's new value text, and the text height
// stays.
TEST_F(GroupEdit, AGroupCommandEndedByTheEndKeyLeavesNoItemChosenForTheNextEdit) {
  const Straight d = listed(1, 1, 1);
  const auto height = [&d] {
    TextParameters p{};
    int kind[2] = {0, 0}, status = 1;
    C_cptxt_brktxt(2, &d.text, kind, nullptr, &p, nullptr, nullptr, &status);
    return p.reals[0];
  };
  const float before = height();
  // The temporary list is the group the change command offers.
  C_group_chggpmdl();
  C_group_intcurgp();
  for (int g = 1; g <= 4; ++g) C_group_setgrpmd(1, g);
  C_group_addtmp(&d.set);
  // The change command (item 11) on the listed group: confirm, then the
  // group text height (item 3), ended by the end key at its key-in.
  DialogueRun run = run_dialogue(C_fkdm2_maindm, {dlm::menu(1, 11), dlm::confirm(), dlm::menu(2, 3), dlm::end()});
  ASSERT_TRUE(run.sound()) << (run.faults.empty() ? std::string() : run.faults.front());
  const std::vector<int> shown = run.shown();
  ASSERT_NE(std::find(shown.begin(), shown.end(), 12), shown.end()) << "the group edit menu ran";
  C_group_cltmplst();
  // The next run: the change command's edit of the dimension, then a key-in.
  run = run_dialogue(C_fkdm2_maindm, {dlm::menu(1, 11), dlm::pick(d.set, 15, 20), dlm::key("7"), dlm::end()});
  EXPECT_TRUE(run.sound()) << (run.faults.empty() ? std::string() : run.faults.front());
  EXPECT_EQ(height(), before) << "no text height ran";
  char chars[600] = {};
  int kind[2] = {0, 0}, length = 0, status = 1;
  C_cptxt_brktxt(3, &d.text, kind, nullptr, nullptr, &length, chars, &status);
  EXPECT_NE(std::string(chars, static_cast<std::size_t>(std::max(length, 0))).find('7'), std::string::npos)
      << "the keyed text is the value text";
}

}  // namespace
}  // namespace qz::test
