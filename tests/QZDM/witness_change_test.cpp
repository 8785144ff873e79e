// End-to-end tests of the witness line change of one dimension and of the
// temporary list: hiding and showing by pointing with undo by confirm, the
// end marks with undo, the end that takes the mark, the end of the command
// on another pick, the text placement of the radius form, and the group
// toggle that passes over dimensions whose dimension line is hidden.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "QZDM/command_run.h"
#include "QZDM/dm_change_fixture.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzut1.h"
#include "qzvmi1.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;
namespace dta = qz::dm::dta;

// Every test drives a command with a scripted dialogue and then reads the hidden flags, end marks,
// messages and wait masks it left. The commands share the menu choice in DMDTA and the temporary
// list, so both are set again for each test.
class WitnessChange : public DimChange {
 protected:
  void SetUp() override {
    DimChange::SetUp();
    DMDTA.word(dta::kMenuItem) = 1;  // choice menu 5
    // The group command works on the temporary list, so an entry left in it would be changed along
    // with the test's own dimensions.
    C_group_cltmplst();
  }
  // Runs the command with `item` chosen in column 2 of the choice menu.
  int run(const ElementPointer& set, int item, dlm::Script script, DialogueRun* out = nullptr) {
    // Loads the parts of this set into DMSPC before the command runs on the same set.
    C_fkdm2_dmprim(&set);
    return run_event_command(
        [&](int* event) {
          DLM_menu_setid(5);
          DLM_menu_change(5, 2, item);
          C_fkdm2_dmxtln(&set, event);
        },
        std::move(script), out);
  }
  // Takes no dimension and no item: the dimensions come from the temporary list, and a test that
  // wants another item than hide and show selects it with a menu step.
  int run_group(dlm::Script script, DialogueRun* out = nullptr) {
    return run_event_command([](int* event) { C_fkdm2_dmxtln_g(event); }, std::move(script), out);
  }
  static int hidden(const ElementPointer& e) { return C_mgqry_gethidb(&e); }
};

// Item 1 flips the hidden flag of the line nearest the point: x = 1 takes w1, and w2 stays shown.
// Each confirm flips the same line again, so one indication and two confirms leave it hidden.
TEST_F(WitnessChange, PointingHidesTheNearestLineAndConfirmTogglesIt) {
  struct Case {
    const char* what;
    std::vector<dlm::Step> steps;
    int w1_hidden;
  };
  const std::vector<Case> cases = {
      {"indicated near the first", {dlm::indicate(1, 10)}, 1},
      {"picked on the dimension near the first", {}, 1},
      {"confirm shows it again", {dlm::indicate(1, 10), dlm::confirm()}, 0},
      {"a second confirm hides it again", {dlm::indicate(1, 10), dlm::confirm(), dlm::confirm()}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Straight d = straight(30.0, kFrame + "30" + kFrame);
    dlm::Script script(c.steps.begin(), c.steps.end());
    // The pick needs the dimension made in this pass, so the table holds an empty step list for
    // this case.
    if (c.steps.empty()) script.push_back(dlm::pick(d.set, 2, 10));
    script.push_back(dlm::end());
    DialogueRun r;
    EXPECT_EQ(run(d.set, 1, std::move(script), &r), 6);
    EXPECT_EQ(hidden(d.w1), c.w1_hidden);
    EXPECT_EQ(hidden(d.w2), 0);
    EXPECT_EQ(r.shown(), (std::vector<int>{65, 66})) << "no prompt between changes after the first";
    // The first wait takes a pick (1) or an indication (2). Confirm (8) is added only once there
    // is a change to undo, which gives 11.
    EXPECT_EQ(wait_masks(r).front(), 3);
    EXPECT_EQ(wait_masks(r).back(), 11);
  }
}

// Items 2, 3 and 4 set marks 4, 5 and 6. A new mark replaces the old one, and choosing the mark
// already there keeps it. Confirm restores what stood before: with mark 6 and item 2, the end goes
// to 4 and back to 6.
TEST_F(WitnessChange, EndMarksWithUndo) {
  struct Case {
    int item;
    bool confirm;
    int before;
    std::array<int, 2> after;
  };
  const Case cases[] = {
      {3, false, 0, {5, 0}},
      {3, true, 0, {0, 0}},   // confirm gives the old mark back
      {2, true, 6, {6, 0}},
      {4, false, 6, {6, 0}},  // item 4 is mark 6
      {2, false, 6, {4, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.item << " confirm " << c.confirm);
    const Straight d = straight(30.0, kFrame + "30" + kFrame);
    marks(d.w2, c.before, 0);
    // x = 29 is nearest the second witness line, so w1 must keep its marks.
    dlm::Script script{dlm::indicate(29, 10)};
    if (c.confirm) script.push_back(dlm::confirm());
    script.push_back(dlm::end());
    EXPECT_EQ(run(d.set, c.item, std::move(script)), 6);
    EXPECT_EQ(end_marks(d.w2), c.after);
    EXPECT_EQ(end_marks(d.w1), (std::array<int, 2>{0, 0}));
  }
}

// The pick is handed back as event 1, and neither dimension is changed by it.
TEST_F(WitnessChange, APickOfAnotherDimensionEndsTheCommand) {
  const Straight d = straight(30.0, kFrame + "30" + kFrame);
  const Straight other = straight(40.0, kFrame + "40" + kFrame);
  DialogueRun r;
  EXPECT_EQ(run(d.set, 1, {dlm::pick(other.set, 1, 10)}, &r), 1);
  EXPECT_EQ(hidden(d.w1), 0);
  EXPECT_EQ(hidden(other.w1), 0);
  EXPECT_EQ(r.waits.size(), 1u) << "ended at the pick";
}

TEST_F(WitnessChange, AHiddenDimensionLineRefusesHideAndShow) {
  const Straight d = straight(30.0, kFrame + "30" + kFrame);
  C_mgrpl_sethidb(1, &d.line);
  DialogueRun r;
  // Item 1 chosen: message 12 and picks only; asking for item 1 again
  // gives 258; item 3 then marks.
  EXPECT_EQ(run(d.set, 1, {dlm::menu(2, 1), dlm::menu(2, 3), dlm::indicate(1, 10), dlm::end()}, &r), 6);
  EXPECT_EQ(hidden(d.w1), 0);
  EXPECT_EQ(end_marks(d.w1), (std::array<int, 2>{5, 0}));
  EXPECT_EQ(r.shown(), (std::vector<int>{12, 258, 12, 65, 66}));
  EXPECT_EQ(wait_masks(r), (std::vector<int>{1, 1, 3, 11}));
}

// With type 3016 and subtype 5, item 1 does not hide a line. Each indication moves the text, so
// the second point stands, and the menu selection ends the command with event 5.
TEST_F(WitnessChange, TheRadiusOfTheSecondFormPlacesItsText) {
  const Straight d = straight(30.0, kFrame + "30" + kFrame, 3016, 5);
  DialogueRun r;
  EXPECT_EQ(run(d.set, 1, {dlm::indicate(12, 26), dlm::indicate(18, 27), dlm::menu(1, 3)}, &r), 5);
  EXPECT_EQ(position(d.text), (std::array<double, 2>{18, 27}));
  EXPECT_EQ(hidden(d.w1), 0);
  EXPECT_EQ(C_mgqry_getshob(&d.text), 1) << "shown again";
  EXPECT_EQ(r.shown(), (std::vector<int>{193}));
  EXPECT_EQ(wait_masks(r), (std::vector<int>{2, 2, 2}));
}

// Each line is flipped by its own state and not set to a common one: a starts with w1 hidden and
// ends with w2 hidden, while b ends with both hidden.
TEST_F(WitnessChange, GroupTogglesEachLineAndPassesOverHiddenDimensionLines) {
  const Straight a = straight(30.0, kFrame + "30" + kFrame);
  const Straight b = straight(30.0, kFrame + "30" + kFrame);
  const Straight hidden_line = straight(30.0, kFrame + "30" + kFrame);
  C_mgrpl_sethidb(1, &a.w1);
  C_mgrpl_sethidb(1, &hidden_line.line);
  for (const Straight* d : {&a, &b, &hidden_line}) C_group_addtmp(&d->set);
  DialogueRun r;
  EXPECT_EQ(run_group({dlm::confirm(), dlm::end()}, &r), 6);
  EXPECT_EQ(hidden(a.w1), 0);
  EXPECT_EQ(hidden(a.w2), 1);
  EXPECT_EQ(hidden(b.w1), 1);
  EXPECT_EQ(hidden(b.w2), 1);
  EXPECT_EQ(hidden(hidden_line.w1), 0);
  EXPECT_EQ(hidden(hidden_line.w2), 0);
  EXPECT_EQ(r.shown(), (std::vector<int>{220, 258}));
  EXPECT_EQ(r.named("DLM_msg_clrfld").size(), 1u);
  EXPECT_EQ(wait_masks(r), (std::vector<int>{8, 8}));
}

// Item 4 gives mark 6. Subtype 1 takes it at the first end, and 13, 15 and 16 at the second,
// unless the first end already carries a mark, as in the last case.
TEST_F(WitnessChange, GroupMarksGoToTheEndTheSubtypeTakes) {
  struct Case {
    int subtype;
    int first_before;
    std::array<int, 2> after;
  };
  const Case cases[] = {
      {1, 0, {6, 0}},
      {13, 0, {0, 6}},
      {15, 0, {0, 6}},
      {16, 0, {0, 6}},
      {15, 4, {6, 0}},  // a first-end mark takes the new one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subtype);
    // Without this the dimensions of earlier cases would still be in the list and be marked again.
    C_group_cltmplst();
    const Straight d = straight(30.0, kFrame + "30" + kFrame, 3015, c.subtype);
    marks(d.w1, c.first_before, 0);
    C_group_addtmp(&d.set);
    DialogueRun r;
    EXPECT_EQ(run_group({dlm::menu(2, 4), dlm::confirm(), dlm::menu(-1, 0)}, &r), 0);
    EXPECT_EQ(end_marks(d.w1), c.after);
    EXPECT_EQ(hidden(d.w1), 0) << "marks only";
  }
}

TEST_F(WitnessChange, TheGroupMenuRunsTheWitnessLineItem) {
  const Straight d = straight(30.0, kFrame + "30" + kFrame);
  C_group_addtmp(&d.set);
  // The first menu(-1, 0) leaves the witness line command, and the second leaves the group menu
  // that started it.
  run_event_command([](int* e) { C_fkdm1_dmedit_g(e); },
                    {dlm::menu(2, 2), dlm::confirm(), dlm::menu(-1, 0), dlm::menu(-1, 0)});
  EXPECT_EQ(hidden(d.w1), 1);
  EXPECT_EQ(hidden(d.w2), 1);
}

}  // namespace
}  // namespace qz::test
