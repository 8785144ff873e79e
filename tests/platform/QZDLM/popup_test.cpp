// Pop-up windows (QZPOP1), the text entry (QZTIN) and the menu bar (QZBAR)
// driven from the dialogue script.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "qzbar.h"
#include "qzpop1.h"
#include "qztin.h"
#include "support/dialogue_harness.h"
#include "support/qz_fixture.h"

namespace {

namespace dlm = qz::dlm;

// A small dialog in window 15: a pattern field (object 1), a confirming
// button (object 9) and a picture menu in area 2; it waits for pop-up events
// until the button is pressed or the user leaves.
struct Dialog {
  // Copied from field 1 whenever that object raises an event, so it holds the latest text, and
  // stays empty if the field is not touched, despite the "*.*" the window shows.
  std::string pattern;
  ElementPointer picture{};
  // Counted from 1; 0 means no picture was picked.
  int picture_entry = 0;
  // How the loop ended: 4 for the button, 5 or 6 for the wait event that left it. It stays 0 when
  // the window could not be shown, because the loop is not reached.
  int left_with = 0;
};
// A global because the entry takes no arguments; the tests read their results here once the run
// returns.
Dialog g_dialog;

// Returns 0 if the window cannot be made, given its picture area or shown, and 1 once the user has
// left it, whichever way. Results go to g_dialog, not into the return value.
int dialog_entry() {
  Dialog& d = g_dialog;
  if (DLM_pop_MakeWindow(15) != 0) return 0;
  DLM_pop_SetKeyinText(15, 1, "*.*");
  // The window exists by now, so both failures share one exit that closes it. The || also keeps
  // the window from being displayed when the picture area was refused.
  if (DLM_pop_VisualMenuAllocate(15, 2, 3) != 0 || DLM_pop_DisplayWindow(15) != 0) {
    DLM_pop_CloseWindow(15);
    return 0;
  }
  while (true) {
    int event = 0;
    DLM_attn_attn(0x40, &event);
    if (event == 5 || event == 6) {
      d.left_with = event;
      break;
    }
    int window = 0, object = 0, type = 0;
    // The function returns the event's type and writes its detail to the third argument. The two
    // agree here because the steps given to this dialog in code carry no detail of their own.
    const int result = DLM_pop_QryEventType(&window, &object, &type);
    EXPECT_EQ(result, type);
    // Without this, a button event of object 1 in window 7 would be taken for one of field 1 here
    // and read the pattern again.
    if (window != 15) continue;
    // Tested before the object numbers: for a picture pick the object is the menu area, which is
    // numbered apart from the fields and buttons and could equal one of them.
    if (type == 11) {
      int aux = 0;
      // Two steps: the selection gives the picked element, then the area is asked which entry
      // shows that element. The entry lookup is skipped if the selection fails, as there would be
      // no picture to look up.
      if (DLM_pop_VisualMenuSelect(&d.picture, &aux) == 0) {
        DLM_pop_VisualMenuGetNo(15, object, &d.picture, &d.picture_entry);
      }
    } else if (object == 1) {
      // Room for 512 characters and the terminating null; zeroed, so it reads as an empty string
      // if nothing is written.
      char buffer[513] = {};
      DLM_pop_GetKeyinText(15, 1, buffer);
      d.pattern = buffer;
    } else if (object == 9 && type == 4) {
      d.left_with = 4;
      break;
    }
  }
  DLM_pop_CloseWindow(15);
  return 1;
}

class Popup : public qz::test::OneModel {
 protected:
  void SetUp() override {
    OneModel::SetUp();
    // The dialog's results are global, so they are cleared before each test; otherwise a pattern
    // or picture from an earlier test could satisfy an expectation.
    g_dialog = {};
  }
};

TEST_F(Popup, ScriptedEventsDriveTheDialog) {
  const ElementPointer a{model, add_element(2005)}, b{model, add_element(2005)};
  qz::pop1::set_visual_entries(15, 2, {a, b});
  // It has to be open, since a scripted event for a window that is not open is reported as a
  // failure.
  DLM_pop_MakeWindow(7);  // another window, whose events the dialog ignores
  // The arguments are window, object and type. The text travels with the step and is in the field
  // by the time the dialog reads it.
  dlm::Step keyed = dlm::popup(15, 1, 1);
  keyed.text = "*.DWG";
  // The fourth argument of the picture step is the entry picked, here 2, hence element b. No end
  // step is needed, because the press of button 9 leaves the loop and uses up the script.
  const auto run =
      qz::test::run_dialogue(&dialog_entry, {keyed, dlm::popup(7, 1, 4), dlm::popup(15, 2, 11, 2), dlm::popup(15, 9, 4)});
  EXPECT_EQ(g_dialog.pattern, "*.DWG") << "the text the user keyed into the field";
  EXPECT_EQ(g_dialog.picture.index, b.index);
  EXPECT_EQ(g_dialog.picture_entry, 2);
  EXPECT_EQ(g_dialog.left_with, 4);
  EXPECT_FALSE(qz::pop1::is_open(15));
  // Event 10 is what the wait reports for a pop-up event. There are four, since the ignored one of
  // window 7 also used up a wait.
  EXPECT_EQ(run.events(), (std::vector<int>{10, 10, 10, 10}));
}

TEST_F(Popup, FromAScriptFile) {
  const ElementPointer a{model, add_element(2005)};
  qz::pop1::set_visual_entries(15, 2, {a});
  // The picture is compared with the literal index 1 below, which holds only if this is the first
  // element stored.
  ASSERT_EQ(a.index, 1);
  qz::test::run_dialogue_file(&dialog_entry, QZ_DLM_SCRIPTS "/dialog.txt");
  EXPECT_EQ(g_dialog.pattern, "A*.DWG");
  EXPECT_EQ(g_dialog.picture.index, 1);
  // Left through the wait's own event; the button would have given 4.
  EXPECT_EQ(g_dialog.left_with, 6);
}

TEST_F(Popup, FailuresOfTheWindowLibraryReachTheCaller) {
  qz::pop1::fail_display(15);
  qz::test::DialogueOptions failing;
  // The harness checks the entry's result and would fail the run on this 0 otherwise. An empty
  // script is enough, because the entry returns before its first wait.
  failing.expect_return = 0;
  qz::test::run_dialogue(&dialog_entry, {}, failing);
  EXPECT_FALSE(qz::pop1::is_open(15)) << "the dialog closed the window it could not show";
  EXPECT_EQ(DLM_pop_DisplayWindow(15), 1) << "a window that is not open is not shown";
}

TEST_F(Popup, AnEventOfAWindowThatIsNotOpenFails) {
  DLM_pop_MakeWindow(3);
  EXPECT_NONFATAL_FAILURE(qz::test::run_dialogue(
                              [] {
                                int event = 0;
                                DLM_attn_attn(0x40, &event);
                                DLM_pop_CloseWindow(3);
                                return 1;
                              },
                              {dlm::popup(4, 1, 4)}),
                          "which is not open");
}

TEST_F(Popup, KeyinValuesAndButtons) {
  DLM_pop_MakeWindow(49);
  // The text is rounded to three decimals, and the value is read back from that text: 12.346, not
  // the 12.3456 passed in.
  DLM_pop_SetKeyinValue(49, 3, 12.3456, 5, 3);
  EXPECT_EQ(qz::pop1::keyin_text(49, 3), "12.346");
  double v = 0;
  EXPECT_EQ(DLM_pop_GetKeyinValue(49, 3, &v), 0);
  EXPECT_EQ(v, 12.346);
  // What a field's text reads as: a finite number, read whole.
  const struct {
    const char* text;
    int result;
    double value;  // when read
  } texts[] = {
      {"abc", 1, 0}, {"", 1, 0}, {"   ", 1, 0}, {"inf", 1, 0}, {"-inf", 1, 0}, {"nan", 1, 0},
      {"infinity", 1, 0}, {"1e999", 1, 0}, {"2.5x", 1, 0}, {" +2.5 ", 0, 2.5}, {"-1e300", 0, -1e300},
      {"1e-300", 0, 1e-300}, {"7", 0, 7},
  };
  for (const auto& c : texts) {
    SCOPED_TRACE(c.text);
    qz::pop1::set_keyin_text(49, 4, c.text);
    // A marker that differs from the values in the table, so a write by a refused read would show.
    v = -99.0;
    EXPECT_EQ(DLM_pop_GetKeyinValue(49, 4, &v), c.result);
    EXPECT_EQ(v, c.result == 0 ? c.value : -99.0) << "a field that holds no number leaves the value";
  }
  DLM_pop_SetButtonFlag(49, 11, 1);
  EXPECT_EQ(DLM_pop_GetButtonFlag(49, 11), 1);
  EXPECT_EQ(DLM_pop_GetButtonFlag(49, 12), 0);
  // This test opens only window 49; the radio setting for window 116 is answered all the same.
  qz::pop1::set_radio(116, 10, 12);
  EXPECT_EQ(DLM_pop_QryRadioButton(116, 10), 12);
  EXPECT_EQ(DLM_pop_AllocateDrawArea(49, 1, model, 0, 0), 0);
  EXPECT_EQ(qz::pop1::draw_area(49, 1), model);
  EXPECT_EQ(DLM_pop_FreeDrawArea(49, 1), 0);
  EXPECT_EQ(DLM_pop_FreeDrawArea(49, 1), 1) << "freed already";
}

TEST_F(Popup, TextEntryTakesTheKeyedTextBackIntoTheElement) {
  const ElementPointer text{model, add_element(1000)};
  // Static so that the writer, a lambda without captures, can reach it. It therefore outlives the
  // test body and is cleared before use, in case the test is repeated in one process.
  static std::vector<std::pair<int, std::string>> written;
  written.clear();
  qz::tin::set_text_writer([](const ElementPointer& e, std::string_view t) { written.emplace_back(e.index, t); });
  qz::test::run_dialogue(
      [] {
        // Names the text element by literal model and index, as a lambda without captures cannot
        // see the local; the check of text.index after the run confirms that they match.
        ElementPointer e{1, 1};
        DLM_tin_start();
        DLM_tin_putelm(&e, 0);
        int event = 0;
        // Mask 0x4 admits key-ins, reported as event 3. Each one is taken into the element before
        // the next wait, and the end step's different event stops the loop, so two keys give two
        // writes.
        for (DLM_attn_attn(0x4, &event); event == 3; DLM_attn_attn(0x4, &event)) DLM_tin_getelm();
        DLM_tin_reselm();
        DLM_tin_end();
        return 1;
      },
      {dlm::key("R10"), dlm::key("R12.5"), dlm::end()});
  ASSERT_EQ(text.index, 1);
  EXPECT_EQ(qz::tin::taken(), (std::vector<std::string>{"R10", "R12.5"}));
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[1], (std::pair<int, std::string>{1, "R12.5"}));
  EXPECT_FALSE(qz::tin::is_open());
  EXPECT_EQ(DLM_tin_getelm(), 1) << "no entry open";
  // The call just above, made after the entry was closed, records this fault besides returning 1.
  EXPECT_EQ(dlm::faults().size(), 1u);
}

TEST_F(Popup, MenuBarItemsKeepTheirState) {
  // -1 stands for an item whose state was not set, which keeps it apart from state 0.
  EXPECT_EQ(qz::bar::state(41), -1);
  // The second argument is the kind and the third the state, so item 41 gets kind 1 and state 0.
  DLM_mbar_atchange(41, 1, 0);
  DLM_mbar_atchange(94, 0, 1);
  EXPECT_EQ(qz::bar::state(41), 0);
  EXPECT_EQ(qz::bar::kind(41), 1);
  EXPECT_EQ(qz::bar::state(94), 1);
  dlm::reset();
  EXPECT_EQ(qz::bar::state(94), -1) << "the dialogue reset clears the menu bar too";
}

}  // namespace

namespace {

TEST_F(Popup, ListsRowsHighlightsAndPickedRows) {
  DLM_pop_MakeWindow(15);
  int st = -1;
  // Mode 2 appends the text as a new row; the last argument receives the status, which is 1 when
  // the call fails, as for window 16 below.
  for (const char* t : {"A", "C", "D"}) EXPECT_EQ(DLM_pop_AddListItem(15, 7, 1, t, 2, &st), 0);
  EXPECT_EQ(qz::pop1::list_rows(15, 7), (std::vector<std::string>{"A", "C", "D"}));
  int row = 0;
  // With mode 0 the row is searched by its text and its number, counted from 1, is written back; a
  // text not found writes 0.
  EXPECT_EQ(DLM_pop_SetListPosition(15, 7, 0, "C", &row), 0);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(DLM_pop_SetListPosition(15, 7, 0, "Z", &row), 1);
  EXPECT_EQ(row, 0);
  DLM_pop_SetListPosition(15, 7, 0, "D", &row);
  // Row still holds 3 from the search for "D", so that is the row highlighted.
  EXPECT_EQ(DLM_pop_SetListHighlight(15, 7, 2, &row), 0);
  EXPECT_EQ(qz::pop1::list_highlight(15, 7), 3);
  row = 9;
  EXPECT_EQ(DLM_pop_SetListHighlight(15, 7, 1, &row), 1) << "no row 9";
  EXPECT_EQ(qz::pop1::list_highlight(15, 7), 3);
  char text[513];
  EXPECT_EQ(DLM_pop_GetListItem(15, 7, 1, text), 0);
  EXPECT_STREQ(text, "A");
  // The buffer still held "A" from the call before; a row that does not exist empties it rather
  // than leaving the old text.
  EXPECT_EQ(DLM_pop_GetListItem(15, 7, 4, text), 1);
  EXPECT_STREQ(text, "");
  int second[2] = {2, 1};
  // Mode 1 removes the one row named by the {row, column} pair, here row 2, "C"; mode 0 below
  // empties the list.
  EXPECT_EQ(DLM_pop_DelListItem(15, 7, 1, second), 0);
  EXPECT_EQ(qz::pop1::list_rows(15, 7), (std::vector<std::string>{"A", "D"}));
  EXPECT_EQ(DLM_pop_DelListItem(15, 7, 0, &st), 0);
  EXPECT_TRUE(qz::pop1::list_rows(15, 7).empty());
  EXPECT_EQ(DLM_pop_AddListItem(16, 7, 1, "A", 2, &st), 1) << "window 16 is not open";
  EXPECT_EQ(st, 1);
  // the user picks a row: the wait highlights it
  DLM_pop_AddListItem(15, 2, 1, "one", 2, &st);
  DLM_pop_AddListItem(15, 2, 1, "two", 2, &st);
  // The script is set directly and the waits are called from the test itself, with no module
  // entry. The last argument, 2, is the row the user picks.
  dlm::set_script({dlm::popup(15, 2, 1, 2)});
  int event = 0;
  DLM_attn_attn(0x40, &event);
  EXPECT_EQ(DLM_pop_GetListHighlightPos(15, 2, &row), 0);
  EXPECT_EQ(row, 2);
  DLM_pop_CloseWindow(15);
  EXPECT_TRUE(qz::pop1::list_rows(15, 2).empty()) << "a closed window forgets its lists";
  DLM_pop_MakeWindow(15);
  DLM_pop_AddListItem(15, 2, 1, "one", 2, &st);
  std::vector<std::string> seen;
  // Collects the fault so the test can count it. The handler refers to the local vector and must
  // be taken out before that goes out of scope, as the end of the test does.
  qz::dlm::set_fault_handler([&](const std::string& f) { seen.push_back(f); });
  dlm::set_script({dlm::popup(15, 2, 1, 5)});
  DLM_attn_attn(0x40, &event);
  EXPECT_EQ(seen.size(), 1u) << "row 5 of a one-row list";
  qz::dlm::set_fault_handler({});
}

TEST_F(Popup, EventTypeAndDetailComeApart) {
  DLM_pop_MakeWindow(26);
  qz::pop1::set_check_button(26, 12);
  // In the first step 10 is the type and 6 the detail, with "abc" as the field's text. The three
  // steps after it are plain presses.
  dlm::set_script({dlm::popup_detail(26, 6, 10, 6, "abc"), dlm::popup(26, 7, 4), dlm::popup(26, 12, 4), dlm::popup(26, 12, 4)});
  int event = 0, window = 0, object = 0, detail = 0;
  // This mask lacks the 0x40 bit used elsewhere, yet it admits pop-up events too.
  DLM_attn_attn(0x2c0000, &event);
  EXPECT_EQ(event, 10);
  EXPECT_EQ(DLM_pop_QryEventType(&window, &object, &detail), 10);
  EXPECT_EQ(detail, 6);
  EXPECT_EQ(qz::pop1::keyin_text(26, 6), "abc");
  DLM_attn_attn(0x2c0000, &event);
  EXPECT_EQ(DLM_pop_QryEventType(&window, &object, &detail), 4);
  EXPECT_EQ(detail, 4) << "the type when the step gives no detail";
  // a check button flips at each click
  DLM_attn_attn(0x40, &event);
  EXPECT_EQ(DLM_pop_GetButtonFlag(26, 12), 1);
  DLM_attn_attn(0x40, &event);
  EXPECT_EQ(DLM_pop_GetButtonFlag(26, 12), 0);
  EXPECT_EQ(DLM_pop_SetFocus(26, 6), 0);
  EXPECT_EQ(qz::pop1::focus(26), 6);
  EXPECT_EQ(DLM_pop_SetFocus(27, 6), 1);
  DLM_pop_SetKeyinEditFlag(26, 6, 3);
  EXPECT_EQ(qz::pop1::keyin_edit_flag(26, 6), 3);
  DLM_pop_CloseWindow(26);
  // The focus refused for window 27 returned 1 but recorded no fault.
  EXPECT_TRUE(dlm::faults().empty());
}

// Each step of a picture menu fails once when asked to, and only for the
// window named; the next call works again.
TEST_F(Popup, PictureMenuStepsFailOnRequest) {
  // Set before the window is made, and still there when its menu is allocated.
  qz::pop1::set_visual_entries(25, 1, {{1, 13}, {1, 25}});
  ASSERT_EQ(DLM_pop_MakeWindow(25), 0);
  ASSERT_EQ(DLM_pop_MakeWindow(26), 0);
  qz::pop1::fail_visual_menu(25);
  // The request for window 25 stays pending through this call and is used up by the next one.
  EXPECT_EQ(DLM_pop_VisualMenuAllocate(26, 1, 3), 0) << "another window is not touched";
  EXPECT_EQ(DLM_pop_VisualMenuAllocate(25, 1, 3), 1);
  EXPECT_EQ(DLM_pop_VisualMenuAllocate(25, 1, 3), 0) << "once only";

  ElementPointer e{};
  qz::pop1::fail_get_ptr(25);
  EXPECT_EQ(DLM_pop_VisualMenuGetPtr(25, 1, 2, &e), 1);
  EXPECT_EQ(e.index, 0) << "nothing written";
  // Besides showing that the failure is over, this fills e with the second picture, index 25,
  // which the entry lookup below needs.
  ASSERT_EQ(DLM_pop_VisualMenuGetPtr(25, 1, 2, &e), 0);
  EXPECT_EQ(e.index, 25);

  int entry = 0;
  qz::pop1::fail_get_no(25);
  EXPECT_EQ(DLM_pop_VisualMenuGetNo(25, 1, &e, &entry), 1);
  EXPECT_EQ(entry, 0);
  ASSERT_EQ(DLM_pop_VisualMenuGetNo(25, 1, &e, &entry), 0);
  EXPECT_EQ(entry, 2);
  DLM_pop_CloseWindow(25);
  DLM_pop_CloseWindow(26);
}

}  // namespace

namespace {

// A declared radio group follows the window: the caller's flag and the
// user's press turn one member on and the others off.
TEST_F(Popup, RadioGroupsFollowTheButtonsSetAndPressed) {
  DLM_pop_MakeWindow(116);
  // Buttons 11 and 12 become the members of group 10; the group's answer is then the number of the
  // member that is on, or 0.
  qz::pop1::set_radio_group(116, 10, {11, 12});
  EXPECT_EQ(DLM_pop_QryRadioButton(116, 10), 0) << "none on yet";
  DLM_pop_SetButtonFlag(116, 12, 1);
  EXPECT_EQ(DLM_pop_QryRadioButton(116, 10), 12);
  DLM_pop_SetButtonFlag(116, 11, 1);
  EXPECT_EQ(DLM_pop_QryRadioButton(116, 10), 11);
  EXPECT_EQ(DLM_pop_GetButtonFlag(116, 12), 0) << "the other member goes off";
  // Only the first step should change the group: a press (4) of member 12, then an event of type
  // 10 on member 11, then a press of 13, which is no member.
  dlm::set_script({dlm::popup(116, 12, 4), dlm::popup(116, 11, 10), dlm::popup(116, 13, 4)});
  int event = 0;
  DLM_attn_attn(0x40, &event);
  EXPECT_EQ(DLM_pop_QryRadioButton(116, 10), 12) << "the user's press";
  EXPECT_EQ(DLM_pop_GetButtonFlag(116, 11), 0);
  DLM_attn_attn(0x40, &event);
  EXPECT_EQ(DLM_pop_QryRadioButton(116, 10), 12) << "an event other than a press changes nothing";
  DLM_attn_attn(0x40, &event);
  EXPECT_EQ(DLM_pop_QryRadioButton(116, 10), 12) << "a button outside the group";
  // Turning off the member that is on does not turn the other one on, so the group answers 0.
  DLM_pop_SetButtonFlag(116, 12, 0);
  EXPECT_EQ(DLM_pop_QryRadioButton(116, 10), 0);
  qz::pop1::set_radio(116, 10, 11);
  EXPECT_EQ(DLM_pop_GetButtonFlag(116, 11), 1) << "the test's setting turns the member on";
  EXPECT_EQ(DLM_pop_QryRadioButton(116, 20), 0) << "another group";
  DLM_pop_CloseWindow(116);
  EXPECT_TRUE(dlm::faults().empty());
}

// Each list call fails once when asked to, only for the window named.
TEST_F(Popup, ListCallsFailOnRequest) {
  using qz::pop1::ListCall;
  DLM_pop_MakeWindow(116);
  DLM_pop_MakeWindow(117);
  int st = -1, row = 1;
  qz::pop1::fail_list(116, ListCall::add);
  EXPECT_EQ(DLM_pop_AddListItem(117, 6, 1, "other", 2, &st), 0) << "another window";
  EXPECT_EQ(DLM_pop_AddListItem(116, 6, 1, "H7", 2, &st), 1);
  EXPECT_EQ(st, 1);
  EXPECT_TRUE(qz::pop1::list_rows(116, 6).empty());
  for (const char* t : {"H7", "G7"}) EXPECT_EQ(DLM_pop_AddListItem(116, 6, 1, t, 2, &st), 0) << "once only";
  qz::pop1::fail_list(116, ListCall::set_highlight);
  EXPECT_EQ(DLM_pop_SetListHighlight(116, 6, 1, &row), 1);
  EXPECT_EQ(qz::pop1::list_highlight(116, 6), 0);
  EXPECT_EQ(DLM_pop_SetListHighlight(116, 6, 1, &row), 0);
  qz::pop1::fail_list(116, ListCall::get_highlight);
  // Set to a row that is not the answer, so the 0 below shows that the failed call wrote it.
  row = 9;
  EXPECT_EQ(DLM_pop_GetListHighlightPos(116, 6, &row), 1);
  EXPECT_EQ(row, 0) << "a failed query answers no row";
  EXPECT_EQ(DLM_pop_GetListHighlightPos(116, 6, &row), 0);
  EXPECT_EQ(row, 1);
  qz::pop1::fail_list(116, ListCall::remove);
  EXPECT_EQ(DLM_pop_DelListItem(116, 6, 0, &st), 1);
  EXPECT_EQ(qz::pop1::list_rows(116, 6).size(), 2u);
  // Emptying a list needs no position, and a null pointer is accepted for it.
  EXPECT_EQ(DLM_pop_DelListItem(116, 6, 0, nullptr), 0);
  EXPECT_TRUE(qz::pop1::list_rows(116, 6).empty());
}

// Lists of several columns: cells written by column and one by one, rows
// inserted and removed by position, several highlighted rows, and the row
// colours of the list window.
TEST_F(Popup, ListCellsRowsAndSeveralHighlights) {
  DLM_pop_MakeWindow(85);
  // One flat buffer of fixed-size cells, one for each row: row r, counted from 0, starts at r *
  // kListCellBytes.
  std::vector<char> cells(3 * qz::pop1::kListCellBytes, '\0');
  for (int r = 0; r < 3; ++r) std::strcpy(&cells[static_cast<std::size_t>(r) * qz::pop1::kListCellBytes], std::to_string(r + 1).c_str());
  EXPECT_EQ(DLM_pop_AddListItem2(85, 1, 3, cells.data(), 1), 0);
  std::strcpy(&cells[qz::pop1::kListCellBytes], "TWO");
  // Writes column 2 for two rows only, so row 1 gets "1", row 2 gets "TWO" and row 3 keeps an
  // empty cell.
  EXPECT_EQ(DLM_pop_AddListItem2(85, 1, 2, cells.data(), 2), 0);
  EXPECT_EQ(DLM_pop_AddListItem2(85, 1, 2, cells.data(), 10), 1) << "no column 10";
  EXPECT_EQ(DLM_pop_AddListItem2(85, 1, 201, cells.data(), 1), 1) << "no row 201";
  auto rows = qz::pop1::list_cells(85, 1);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1][0], "2");
  EXPECT_EQ(rows[1][1], "TWO");
  EXPECT_EQ(rows[2][1], "") << "column 2 of row 3 not given";

  // Mode 3 writes a single cell at {row, column}, counted from 1, so {2, 5} is [1][4] in the
  // zero-based result.
  int cell[2] = {2, 5};
  EXPECT_EQ(DLM_pop_AddListItem(85, 1, 1, "FIVE", 3, cell), 0);
  EXPECT_EQ(qz::pop1::list_cells(85, 1)[1][4], "FIVE");
  // Mode 0 inserts before the given row: "NEW" becomes row 2, and the old row 2 moves down with
  // its cells.
  int insert[2] = {2, 1};
  EXPECT_EQ(DLM_pop_AddListItem(85, 1, 1, "NEW", 0, insert), 0);
  EXPECT_EQ(qz::pop1::list_rows(85, 1), (std::vector<std::string>{"1", "NEW", "2", "3"}));
  // The list has four rows here, so 5 is the place just after the last. Once "LAST" is in there
  // are five, and 7 leaves a gap. Columns start at 1, so 0 is refused.
  int after_last[2] = {5, 1}, past[2] = {7, 1}, no_column[2] = {1, 0};
  EXPECT_EQ(DLM_pop_AddListItem(85, 1, 1, "LAST", 0, after_last), 0);
  EXPECT_EQ(DLM_pop_AddListItem(85, 1, 1, "X", 0, past), 1);
  EXPECT_EQ(DLM_pop_AddListItem(85, 1, 1, "X", 3, no_column), 1);
  EXPECT_EQ(DLM_pop_AddListItem(85, 1, 1, "X", 3, past), 1) << "a cell of a row not held";
  int second[2] = {2, 1};
  EXPECT_EQ(DLM_pop_DelListItem(85, 1, 1, second), 0);
  EXPECT_EQ(qz::pop1::list_rows(85, 1), (std::vector<std::string>{"1", "2", "3", "LAST"}));
  EXPECT_EQ(qz::pop1::list_cells(85, 1)[1][4], "FIVE") << "cells move with their row";

  // one row, then several
  int row3[2] = {3, 1}, row1[2] = {1, 1};
  // Flag 4 allows one highlighted row, so row 1 replaces row 3. Flag 5 below allows several and
  // keeps row 1, so adding row 3 makes two.
  DLM_pop_SelListFlag(85, 1, 4);
  DLM_pop_SetListHighlight(85, 1, 3, row3);
  DLM_pop_SetListHighlight(85, 1, 3, row1);
  EXPECT_EQ(qz::pop1::list_highlights(85, 1), std::vector<int>{1});
  DLM_pop_SelListFlag(85, 1, 5);
  DLM_pop_SetListHighlight(85, 1, 3, row3);
  int count = 0;
  DLM_pop_GetListHighlightCount2(85, 1, &count);
  EXPECT_EQ(count, 2);
  // The positions come back as {row, column} pairs, here 1,1 and 3,1. The -1 filling shows that
  // nothing was written after the last pair.
  std::vector<int> positions(400, -1);
  DLM_pop_GetListHighlightPos2(85, 1, positions.data());
  EXPECT_EQ((std::vector<int>(positions.begin(), positions.begin() + 5)), (std::vector<int>{1, 1, 3, 1, -1}))
      << "row order";
  // Mode 5 clears the highlights of the whole list: row 1 goes off as well, though only row 3 is
  // passed.
  DLM_pop_SetListHighlight(85, 1, 5, row3);
  EXPECT_EQ(qz::pop1::list_highlights(85, 1), std::vector<int>{});
  // Mode 1 goes by the row number given, not by the text, which is empty here.
  EXPECT_EQ(DLM_pop_SetListPosition(85, 1, 1, "", row3), 0);
  EXPECT_EQ(qz::pop1::list_position(85, 1), 3);
  int none[2] = {0, 0};
  EXPECT_EQ(DLM_pop_DelListItem(85, 1, 0, none), 0);
  EXPECT_TRUE(qz::pop1::list_rows(85, 1).empty());
  EXPECT_EQ(qz::pop1::list_select_flag(85, 1), 5) << "emptying keeps the selection flag";

  DLM_pop_SetVisibleFlag(85, 17, 0);
  DLM_pop_SetWindowMode(85, 1);
  EXPECT_EQ(qz::pop1::visible(85, 17), 0);
  EXPECT_EQ(qz::pop1::visible(85, 2), -1);
  EXPECT_EQ(qz::pop1::window_mode(85), 1);
  DLM_pop_CloseWindow(85);
}

TEST_F(Popup, RowColoursStayWithinTheListsColours) {
  const ElementPointer table{1, 25};
  const std::vector<int> colours(200, 0);
  EXPECT_EQ(DLM_pop_InitialListColor(&table, 200, colours.data()), 0);
  EXPECT_EQ(qz::pop1::list_colour_table().index, 25);
  // Rows count from 1, so 200 is the last one and sits at [199].
  EXPECT_EQ(DLM_pop_ChangeListColor(200, 120), 0);
  EXPECT_EQ(qz::pop1::list_colours()[199], 120);
  std::vector<std::string> seen;
  qz::dlm::set_fault_handler([&](const std::string& f) { seen.push_back(f); });
  // Color 1000 and color -1 are out of range on either side, and row 201 is past the last; each
  // refusal returns 1 and records one fault.
  EXPECT_EQ(DLM_pop_ChangeListColor(3, 1000), 1);
  EXPECT_EQ(DLM_pop_ChangeListColor(3, -1), 1);
  EXPECT_EQ(DLM_pop_ChangeListColor(201, 1), 1);
  qz::dlm::set_fault_handler({});
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(qz::pop1::list_colours()[2], 0) << "unchanged";
}

// A picture menu whose area the test gave no pictures shows the pictures
// of its set from the installation's picture library: sets 3 and 4 hold
// ten each, which a user picks by entry; another set shows none.
TEST_F(Popup, PictureMenusShowTheLibrarysPicturesOfTheirSet) {
  ASSERT_EQ(DLM_pop_MakeWindow(51), 0);
  // The second argument is the area and the third the picture set: area 2 shows set 3, area 4 set
  // 4 and area 6 set 9.
  ASSERT_EQ(DLM_pop_VisualMenuAllocate(51, 2, 3), 0);
  ASSERT_EQ(DLM_pop_VisualMenuAllocate(51, 4, 4), 0);
  ASSERT_EQ(DLM_pop_VisualMenuAllocate(51, 6, 9), 0);
  EXPECT_EQ(qz::pop1::library_picture_count(3), 10);
  EXPECT_EQ(qz::pop1::library_picture_count(4), 10);
  EXPECT_EQ(qz::pop1::library_picture_count(9), 0);
  // Holds (model, index) pairs; a picture shared by two entries or by both sets would leave fewer
  // than 20.
  std::set<std::pair<int, int>> distinct;
  for (const int area : {2, 4}) {
    const int set = area == 2 ? 3 : 4;
    for (int k = 1; k <= 10; ++k) {
      ElementPointer e{};
      ASSERT_EQ(DLM_pop_VisualMenuGetPtr(51, area, k, &e), 0) << area << " " << k;
      EXPECT_EQ(e.model, qz::pop1::kPictureModel);
      distinct.insert({e.model, e.index});
      int entry = 0;
      // The way back: the element obtained for entry k must be found under k again.
      ASSERT_EQ(DLM_pop_VisualMenuGetNo(51, area, &e, &entry), 0);
      EXPECT_EQ(entry, k);
      EXPECT_EQ(e.index, qz::pop1::library_picture(set, k).index);
    }
    ElementPointer none{};
    EXPECT_EQ(DLM_pop_VisualMenuGetPtr(51, area, 11, &none), 1) << "no eleventh picture";
  }
  EXPECT_EQ(distinct.size(), 20u) << "each picture of each set is one of its own";
  ElementPointer e{};
  EXPECT_EQ(DLM_pop_VisualMenuGetPtr(51, 6, 1, &e), 1) << "set 9 holds no pictures";
  // The user's pick of entry 7 in area 4 is that set's seventh picture.
  dlm::set_script({dlm::popup(51, 4, 11, 7)});
  int event = 0;
  DLM_attn_attn(0x40, &event);
  int aux = 0;
  ASSERT_EQ(DLM_pop_VisualMenuSelect(&e, &aux), 0);
  EXPECT_EQ(e.index, qz::pop1::library_picture(4, 7).index);
  EXPECT_EQ(aux, 7);
  // Pictures a test set for an area are what it shows instead.
  qz::pop1::set_visual_entries(51, 2, {{model, 13}});
  ASSERT_EQ(DLM_pop_VisualMenuGetPtr(51, 2, 1, &e), 0);
  EXPECT_EQ(e.index, 13);
  DLM_pop_CloseWindow(51);
}

}  // namespace
