// Tests of the member list window (pop window 85): the texts and colours of
// member rows, the row table of both content modes, rows added, removed and
// refreshed, the two forms of opening and closing, picked rows, the show
// and no-show commands run with the list open, and a randomized run of
// changes after which the row table and the window's rows must still agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "QZOVL/member_rows.h"
#include "QZOVL/open_overlay.h"
#include "qzbar.h"
#include "qzcrt.h"
#include "qzdlm.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "qzpop1.h"
#include "qzut1.h"
#include "qzut3_mnbar.h"
#include "qzvmi2.h"
#include "support/dialogue_harness.h"
#include "support/qz_overlay.h"

namespace {

namespace ovy2 = qz::ovy2;
namespace ovy3 = qz::ovy3;
namespace ovl = qz::ovl;

constexpr int kWindow = 85;
constexpr int kList = 1;
using Cells = std::vector<std::string>;

OvMemberEntry& member_entry(int n) { return OVLY.member(static_cast<std::size_t>(n)); }
using qz::test::row_table;
using qz::test::table_row;
using qz::test::window_members;

Cells row_cells(int row) { return qz::pop1::list_cells(kWindow, kList).at(static_cast<std::size_t>(row - 1)); }
int row_colour(int row) { return qz::pop1::list_colours().at(static_cast<std::size_t>(row - 1)); }

// The row colour of each stored colour these tests give a member, written
// out by hand from the window's rule: colour mode 0 shows a colour that is
// not negative and 0 for one switched off; colour modes 1 and 2 show the
// colour's magnitude, colour 0 switched off (kept as -1000) as 0. Colours
// above 120 come only from a damaged stored list and show as 120, the
// highest of the list's colours. The active member shows 0 in mode 1 and 1
// in mode 2; a free slot shows 0 in every mode.
struct StoredColour {
  int stored;
  int mode0;   // row colour in colour mode 0
  int mode12;  // row colour of an inactive member in colour modes 1 and 2
};
constexpr StoredColour kStoredColours[] = {
    {0, 0, 0},     {1, 1, 1},     {2, 2, 2},       {3, 3, 3},     {4, 4, 4},       {5, 5, 5},
    {6, 6, 6},     {7, 7, 7},     {8, 8, 8},       {12, 12, 12},  {37, 37, 37},    {44, 44, 44},
    {70, 70, 70},  {77, 77, 77},  {120, 120, 120}, {-5, 0, 5},    {-9, 0, 9},      {-77, 0, 77},
    {-1000, 0, 0}, {5000, 120, 120}, {-3000, 0, 120},
};

// The colour a member's row must show, looked up in the table above.
int expected_colour(int n) {
  const OvMemberEntry& e = member_entry(n);
  if (e.status == ovl::kFree) return 0;
  const int mode = FKOVY2.word(ovy2::kColourMode);
  for (const StoredColour& c : kStoredColours) {
    if (c.stored != e.colour) continue;
    if (mode == 0) return c.mode0;
    if (e.status == ovl::kActive) return mode == 1 ? 0 : 1;
    return c.mode12;
  }
  ADD_FAILURE() << "member " << n << " holds colour " << e.colour << ", which the table of row colours lacks";
  return -1;
}

// An open overlay of eight members (member 1 active) with its member list
// window; the dialogue stand-in's faults (a colour outside the list's
// colours among them) fail the test.
class MemberList : public qz::test::OpenOverlay {
 protected:
  int members() const override { return 8; }
  void SetUp() override {
    OpenOverlay::SetUp();
    qz::dlm::set_fault_handler([](const std::string& f) { ADD_FAILURE() << "dialogue fault: " << f; });
  }
  void TearDown() override {
    qz::dlm::set_fault_handler({});
    EXPECT_TRUE(qz::dlm::blocks_balanced());
    OpenOverlay::TearDown();
  }
  // Opens the window from the overlay menu in content mode `mode`.
  void open(int mode) {
    FKOVY3.word(ovy3::kListContent) = mode;
    ASSERT_EQ(C_fkov1_ovlston(0), 0);
  }
  // The calls of the named pop-up functions since `from` (an index into
  // the call log), as "name" plus the integers that matter.
  static std::vector<std::string> cell_writes(std::size_t from) {
    std::vector<std::string> out;
    const auto& calls = qz::dlm::calls();
    for (std::size_t i = from; i < calls.size(); ++i) {
      const auto& c = calls[i];
      if (c.name == "DLM_pop_ChangeListColor") out.push_back("colour");
      if (c.name == "DLM_pop_AddListItem") out.push_back(std::to_string(c.ints[5]));
    }
    return out;
  }
  // Row table and window agree: same members row by row, each row's name
  // and colour its member's.
  static void expect_agreement(const std::string& when) {
    SCOPED_TRACE(when);
    const std::vector<int> table = row_table();
    ASSERT_EQ(window_members(), table);
    const auto rows = qz::pop1::list_cells(kWindow, kList);
    const auto colours = qz::pop1::list_colours();
    ASSERT_GE(colours.size(), table.size());
    for (std::size_t r = 0; r < table.size(); ++r) {
      const int n = table[r];
      EXPECT_EQ(rows[r][1], member_entry(n).status == ovl::kFree ? "UNDEFINED" : ovl_name(n)) << "row " << r + 1;
      EXPECT_EQ(colours[r], expected_colour(n)) << "row " << r + 1 << " of member " << n;
    }
  }
  static std::string ovl_name(int n) { return std::string(member_entry(n).name, 20); }
};

// The cells of one member's row by its state, with content mode 0 showing
// every slot.
TEST_F(MemberList, RowTextsByMemberState) {
  struct Case {
    const char* what;
    int n;
    void (*set)(int n);
    Cells cells;
  };
  const std::string m2 = "M2" + std::string(18, ' ');
  const Case cases[] = {
      {"a free slot", 10, [](int) {}, {"10", "UNDEFINED", "", "", "", "", "", "", ""}},
      {"the active member", 1, [](int n) { member_entry(n).priority = 7; },
       {"1", "M1" + std::string(18, ' '), "A", "SHO", "PLOT", "0", "1", "ON", ""}},
      {"a loaded inactive member", 2, [](int) {}, {"2", m2, "K", "SHO", "PLOT", "2", "2", "ON", ""}},
      {"colour 0 switched off", 2, [](int n) { member_entry(n).colour = -1000; },
       {"2", m2, "K", "SHO", "PLOT", "2", "0", "OFF", ""}},
      {"colour 7 switched off", 2, [](int n) { member_entry(n).colour = -7; },
       {"2", m2, "K", "SHO", "PLOT", "2", "7", "OFF", ""}},
      {"not loaded, hidden, not plotted", 2,
       [](int n) {
         FKOVY2.word(ovy2::load_state(n)) = ovl::kExists;
         member_entry(n).show = 0;
         member_entry(n).plot = 0;
       },
       {"2", m2, "", "NO-SHO", "NO-PLOT", "2", "2", "ON", ""}},
      {"not allocated", 2, [](int n) { FKOVY2.word(ovy2::not_allocated(n)) = 1; },
       {"2", m2, "K", "SHO", "PLOT", "2", "2", "ON", "NOT ALLOC"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const OvMemberEntry saved = member_entry(c.n);
    c.set(c.n);
    open(0);
    EXPECT_EQ(row_cells(c.n), c.cells);
    C_fkov1_ovlstoff(0);
    member_entry(c.n) = saved;
    FKOVY2.word(ovy2::load_state(c.n)) = c.n <= 8 ? ovl::kLoaded : 0;
    FKOVY2.word(ovy2::not_allocated(c.n)) = 0;
  }
}

// Row colours by colour mode; colour 0 switched off gives colour 0 in every
// mode, not 1000, which is none of the list's colours; colours of a damaged
// stored list stay within them too.
TEST_F(MemberList, RowColoursByColourMode) {
  struct Case {
    int mode;
    int active;     // member 1, colour 5
    int plain;      // member 2, colour 6
    int off;        // member 3, colour -9
    int zero_off;   // member 4, colour -1000
    int free_slot;  // slot 20
    int damaged;    // member 5, colour 5000
    int damaged_off;  // member 6, colour -3000
  };
  member_entry(1).colour = 5;
  member_entry(2).colour = 6;
  member_entry(3).colour = -9;
  member_entry(4).colour = -1000;
  member_entry(5).colour = 5000;
  member_entry(6).colour = -3000;
  for (const Case& c : {Case{0, 5, 6, 0, 0, 0, 120, 0}, Case{1, 0, 6, 9, 0, 0, 120, 120},
                        Case{2, 1, 6, 9, 0, 0, 120, 120}}) {
    SCOPED_TRACE(c.mode);
    FKOVY2.word(ovy2::kColourMode) = c.mode;
    open(0);
    EXPECT_EQ((std::array<int, 7>{row_colour(1), row_colour(2), row_colour(3), row_colour(4), row_colour(20),
                                  row_colour(5), row_colour(6)}),
              (std::array<int, 7>{c.active, c.plain, c.off, c.zero_off, c.free_slot, c.damaged, c.damaged_off}));
    EXPECT_EQ(row_cells(5)[6], "5000") << "the colour column shows the stored value";
    // a refresh sets the same colour again
    C_ovut1_rplovlst(4, 0x20);
    EXPECT_EQ(row_colour(4), c.zero_off);
    C_fkov1_ovlstoff(0);
  }
}

// Without memory for the column block the row table and the list stay as
// they were, still agreeing, and the memory-full flag is raised.
TEST_F(MemberList, FillingWithoutMemoryLeavesTheList) {
  open(1);
  member_entry(3).show = 0;
  qz::crt::fail_nth(1);
  C_ovut1_ovlstdat(1);
  EXPECT_EQ(C_subcore_msgflg(5), 1);
  EXPECT_EQ(window_members().size(), 8u);
  expect_agreement("after the failed fill");
  EXPECT_EQ(qz::dlm::calls_named("DLM_pop_AddListItem2").size(), 9u) << "only the fill of the opening";
}

TEST_F(MemberList, ContentModeZeroListsEverySlot) {
  open(0);
  const auto rows = qz::pop1::list_cells(kWindow, kList);
  ASSERT_EQ(rows.size(), 200u);
  for (int r = 1; r <= 200; ++r) {
    EXPECT_EQ(rows[static_cast<std::size_t>(r - 1)][0], std::to_string(r));
    EXPECT_EQ(table_row(r), r);
  }
  int count = 0;
  C_ovut1_ovlstmem(1, &count);
  EXPECT_EQ(count, 8) << "content mode 1: the eight shown members";
}

// Content mode 1 with members 2 and 7 shown (the others hidden).
class ShownMembers : public MemberList {
 protected:
  void SetUp() override {
    MemberList::SetUp();
    for (int n = 1; n <= 8; ++n) member_entry(n).show = n == 2 || n == 7 ? 1 : 0;
    member_entry(2).status = ovl::kActive;
    member_entry(1).status = ovl::kInactive;
    member_entry(2).colour = 12;
    member_entry(4).colour = 44;
    member_entry(7).colour = 77;
    open(1);
  }
};

TEST_F(ShownMembers, AnAddedMemberTakesItsPlaceInMemberOrder) {
  ASSERT_EQ(window_members(), (std::vector<int>{2, 7}));
  member_entry(4).show = 1;
  C_ovut1_addovlst(4);
  EXPECT_EQ(window_members(), (std::vector<int>{2, 4, 7}));
  EXPECT_EQ(row_table(), (std::vector<int>{2, 4, 7}));
  EXPECT_EQ(row_cells(2), (Cells{"4", "M4" + std::string(18, ' '), "K", "SHO", "PLOT", "4", "44", "ON", ""}));
  EXPECT_EQ((std::vector<int>{row_colour(1), row_colour(2), row_colour(3)}), (std::vector<int>{12, 44, 77}));
  expect_agreement("after the add");
}

// A member the row table lists already keeps its one row: adding it again
// only rewrites its cells, so the rows below still name their members.
TEST_F(ShownMembers, AddingAListedMemberRefreshesItsOneRow) {
  member_entry(7).colour = 70;
  C_ovut1_addovlst(7);
  EXPECT_EQ(window_members(), (std::vector<int>{2, 7}));
  EXPECT_EQ(row_table(), (std::vector<int>{2, 7}));
  EXPECT_EQ(row_cells(2).at(6), "70") << "the row shows the member as it is now";
  expect_agreement("after adding a listed member");
}

TEST_F(ShownMembers, RemovingLeavesAMemberThatStillBelongsAndDropsAHiddenOne) {
  const std::size_t before = qz::dlm::calls().size();
  C_ovut1_delovlst(2);  // still loaded and shown
  EXPECT_EQ(cell_writes(before), std::vector<std::string>{});
  EXPECT_EQ(window_members(), (std::vector<int>{2, 7}));

  member_entry(2).show = 0;
  C_ovut1_delovlst(2);
  EXPECT_EQ(window_members(), (std::vector<int>{7}));
  EXPECT_EQ(row_table(), (std::vector<int>{7}));
  EXPECT_EQ(row_colour(1), 77) << "the row below keeps its member's colour";
  expect_agreement("after the removal");
}

// A shown member that is no longer loaded stays in the row table, so it
// keeps its row too: later rows still name their own members.
TEST_F(ShownMembers, AShownMemberThatIsNotLoadedKeepsItsRow) {
  FKOVY2.word(ovy2::load_state(2)) = ovl::kExists;
  C_ovut1_delovlst(2);
  expect_agreement("after the purge");
  qz::pop1::set_list_highlights(kWindow, kList, {2});
  int picked = 0;
  C_ovut1_gethino(1, &picked);
  EXPECT_EQ(picked, 7);
}

// Each refresh bit writes its own column, in bit order, with the row
// colour set again before columns 2, 3, 7 and 8.
TEST_F(MemberList, RefreshBitsWriteTheirColumnsInOrder) {
  open(0);
  struct Case {
    int bits;
    std::vector<std::string> writes;
  };
  const Case cases[] = {
      {0x1, {"colour", "2"}},
      {0x4, {"4"}},
      {0x24, {"4", "colour", "7"}},
      {0x18, {"5", "6"}},
      {0x80, {"9"}},
      {0xff, {"colour", "2", "colour", "3", "4", "5", "6", "colour", "7", "colour", "8", "9"}},
      {0x7f, {"colour", "2", "colour", "3", "4", "5", "6", "colour", "7", "colour", "8"}},
      {0, {}},
  };
  member_entry(3).colour = -4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    const std::size_t before = qz::dlm::calls().size();
    C_ovut1_rplovlst(3, c.bits);
    EXPECT_EQ(cell_writes(before), c.writes);
    for (const auto& call : qz::dlm::calls_named("DLM_pop_AddListItem")) EXPECT_EQ(call.ints[3], 3) << "cell form";
  }
  EXPECT_EQ(row_cells(3), (Cells{"3", "M3" + std::string(18, ' '), "K", "SHO", "PLOT", "3", "4", "OFF", ""}));
  // a member without a row is left alone
  FKOVY3.word(ovy3::kListContent) = 1;
  member_entry(5).show = 0;
  C_ovut1_ovlstmem(1, nullptr);
  const std::size_t before = qz::dlm::calls().size();
  C_ovut1_rplovlst(5, 0xff);
  C_ovut1_setscrol(5, 1);
  EXPECT_EQ(qz::dlm::calls().size(), before);
}

TEST_F(MemberList, OpeningFromTheOverlayMenuAndClosingAgain) {
  FKOVY3.word(ovy3::kMultiSelect) = 1;
  DLM_menu_setid(4);
  ASSERT_EQ(C_mltmi_micrnt(member_model(3)), 0);
  open(1);
  EXPECT_TRUE(qz::pop1::is_open(kWindow));
  EXPECT_EQ(MD.current(), member_model(3)) << "the current model is kept";
  EXPECT_EQ(qz::pop1::visible(kWindow, 17), 1);
  for (int object : {2, 4, 5, 6}) EXPECT_EQ(qz::pop1::visible(kWindow, object), 0) << object;
  EXPECT_EQ(qz::pop1::list_select_flag(kWindow, kList), 5) << "FKOVY3 word 211";
  EXPECT_TRUE(qz::pop1::enabled(kWindow, 2));
  EXPECT_EQ(qz::pop1::button_flag(kWindow, 8), 1) << "content mode 1";
  EXPECT_EQ(qz::pop1::button_flag(kWindow, 7), 0);
  EXPECT_EQ(qz::pop1::window_mode(kWindow), 0);
  EXPECT_EQ(qz::pop1::focus(kWindow), kList);
  EXPECT_EQ(qz::pop1::list_highlights(kWindow, kList), std::vector<int>{});
  EXPECT_EQ(window_members().size(), 8u);
  EXPECT_EQ(FKOVY2.word(ovy2::kListWindow), 1);
  EXPECT_EQ(qz::bar::state(41), 0);
  EXPECT_EQ(qz::bar::kind(41), 1);
  EXPECT_EQ(qz::dlm::item_enabled(2, 2, -2), 0);

  C_fkov1_ovlstoff(0);
  EXPECT_FALSE(qz::pop1::is_open(kWindow));
  EXPECT_EQ(FKOVY2.word(ovy2::kListWindow), 0);
  EXPECT_EQ(qz::ut3::overlay_bar_refreshes(), 1);
  EXPECT_EQ(qz::dlm::item_enabled(2, 2, -2), 1);
  EXPECT_EQ(DLM_menu_getid(), 4) << "the menu shown before";
  const auto setids = qz::dlm::calls_named("DLM_menu_setid");
  ASSERT_GE(setids.size(), 2u);
  EXPECT_EQ(setids[setids.size() - 2].ints[0], 2) << "menu 2 shown for the enable";
}

// The colours come from the overlay drawing's colour table, whichever
// model is current.
TEST_F(MemberList, TheListColoursComeFromTheOverlaysColourTable) {
  const std::array<std::int32_t, 2> entries{1, 2};
  ElementPointer table{};
  int status = -1;
  ASSERT_EQ(C_mltmi_miactv(overlay), 0);
  C_merpl_stcolr(2, entries.data(), &table, &status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(C_mltmi_miactv(member_model(1)), 0);
  ASSERT_EQ(C_mltmi_micrnt(member_model(2)), 0);
  open(0);
  EXPECT_EQ(qz::pop1::list_colour_table().model, overlay);
  EXPECT_EQ(qz::pop1::list_colour_table().index, table.index);
  EXPECT_EQ(qz::pop1::list_colours().size(), 200u);
  EXPECT_EQ(MD.current(), member_model(2));
}

TEST_F(MemberList, OpeningForAnotherCaller) {
  struct Case {
    int choose;
    std::string label;
  };
  qz::dlm::set_label_text(9, 1, "ACTIVATE");
  qz::dlm::set_label_text(9, 2, "A LABEL OF SIXTEEN");
  for (const Case& c : {Case{0, "ACTIVATE"}, Case{1, ""}, Case{2, "A LABEL OF SIX"}}) {
    SCOPED_TRACE(c.choose);
    FKOVY3.word(ovy3::kChooseMode) = c.choose;
    FKOVY3.word(ovy3::kListContent) = 1;
    FKOVY3.word(ovy3::kMultiSelect) = 1;
    ASSERT_EQ(C_fkov1_ovlston(1), 0);
    EXPECT_EQ(qz::pop1::label(kWindow, 17), c.label);
    EXPECT_EQ(qz::pop1::visible(kWindow, 17), 0);
    for (int object : {2, 4, 5, 6}) EXPECT_EQ(qz::pop1::visible(kWindow, object), 1) << object;
    EXPECT_EQ(qz::pop1::list_select_flag(kWindow, kList), 4);
    EXPECT_EQ(qz::pop1::window_mode(kWindow), 1);
    EXPECT_EQ(window_members().size(), 200u) << "every slot";
    EXPECT_EQ(FKOVY2.word(ovy2::kListWindow), 0);
    EXPECT_EQ(qz::bar::state(41), -1);
    C_fkov1_ovlstoff(1);
    EXPECT_FALSE(qz::pop1::is_open(kWindow));
    EXPECT_EQ(qz::ut3::overlay_bar_refreshes(), 0);
    EXPECT_EQ(qz::dlm::item_enabled(2, 2, -2), -1);
  }
}

TEST_F(MemberList, AWindowThatCannotBeMadeGivesMessageBox126) {
  qz::pop1::fail_make(kWindow);
  FKOVY3.word(ovy3::kListContent) = 0;
  EXPECT_EQ(C_fkov1_ovlston(0), 1);
  EXPECT_FALSE(qz::pop1::is_open(kWindow));
  const auto& m = qz::dlm::messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].kind, "msgbox");
  EXPECT_EQ(m[0].number, 126);
  EXPECT_EQ(m[0].block, 23);
  EXPECT_EQ(m[0].ints, (std::vector<int>{4, 4}));
  EXPECT_EQ(FKOVY2.word(ovy2::kListWindow), 0);
  EXPECT_EQ(qz::bar::state(41), -1);
}

TEST_F(MemberList, PickingModeEnablesTheButtonsOfSeveralPicks) {
  open(0);
  for (int several : {1, 0, 3}) {
    SCOPED_TRACE(several);
    C_ovut1_setovlst(several);
    EXPECT_EQ(qz::pop1::list_select_flag(kWindow, kList), several != 0 ? 5 : 4);
    EXPECT_EQ(qz::pop1::enabled(kWindow, 2), several != 0);
    EXPECT_EQ(qz::pop1::enabled(kWindow, 4), several != 0);
  }
}

// Highlighted rows, set by the user, give their members in row order.
TEST_F(ShownMembers, SeveralHighlightedRowsGiveTheirMembersInOrder) {
  member_entry(4).show = 1;
  C_ovut1_addovlst(4);
  C_ovut1_setovlst(1);
  qz::pop1::set_list_highlights(kWindow, kList, {3, 1});
  int count = 0;
  DLM_pop_GetListHighlightCount2(kWindow, kList, &count);
  ASSERT_EQ(count, 2);
  std::array<int, 3> picked{-1, -1, -1};
  C_ovut1_gethino(count, picked.data());
  EXPECT_EQ(picked, (std::array<int, 3>{2, 7, -1}));
  // the user's own picks in the window add up the same way
  DLM_pop_SetListHighlight(kWindow, kList, 5, nullptr);
  qz::dlm::set_script({qz::dlm::popup(kWindow, kList, 10, 2), qz::dlm::popup(kWindow, kList, 10, 1)});
  int event = 0;
  DLM_attn_attn(0x40, &event);
  DLM_attn_attn(0x40, &event);
  C_ovut1_gethino(2, picked.data());
  EXPECT_EQ(picked, (std::array<int, 3>{2, 4, -1}));
}

// The member commands, run with the list of shown members open, leave the
// window's rows equal to the row table after each action: a member that is
// shown already, keyed or picked as a list row, keeps its one row; a hidden
// member shown gets its row at its place; hiding a hidden member changes
// nothing; hiding a shown one takes its row away; a hidden member chosen
// (mode 2, neither filed nor reloaded) is shown and gets its row; a deleted
// member loses its row.
TEST_F(ShownMembers, TheMemberCommandsKeepOneRowPerMember) {
  namespace dlm = qz::dlm;
  FKOVY2.word(ovy2::kShownLoaded) = 2;  // members 2 and 7
  FKOVY3.word(ovy3::kChooseMode) = 2;
  ASSERT_EQ(store_list(), 0);
  struct Case {
    const char* what;
    void (*command)(int*);
    dlm::Script steps;
    std::vector<int> rows;  // the row table afterwards
  };
  const std::vector<Case> cases = {
      {"show member 7, shown already", C_fkov1_ovsho, {dlm::key_ints({7})}, {2, 7}},
      {"show list row 2 (member 7)", C_fkov1_ovsho, {dlm::popup(kWindow, 1, 10, 2), dlm::popup(kWindow, 2, 10)}, {2, 7}},
      {"show hidden member 4", C_fkov1_ovsho, {dlm::key_ints({4})}, {2, 4, 7}},
      {"show member 4 again", C_fkov1_ovsho, {dlm::key_ints({4})}, {2, 4, 7}},
      {"no-show hidden member 5", C_fkov1_ovnosho, {dlm::key_ints({5})}, {2, 4, 7}},
      {"no-show member 4", C_fkov1_ovnosho, {dlm::key_ints({4})}, {2, 7}},
      {"choose hidden member 5", C_fkov1_ovchoose, {dlm::key_ints({5})}, {2, 5, 7}},
      {"delete member 7", C_fkov1_ovdel, {dlm::key_ints({7}), dlm::confirm()}, {2, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dlm::Script script = c.steps;
    script.push_back(dlm::end());
    qz::test::run_member_command(c.command, std::move(script));
    EXPECT_EQ(row_table(), c.rows);
    expect_agreement(c.what);
  }
  int act = 0;
  C_ovut2_getact(&act);
  EXPECT_EQ(act, 5);
  EXPECT_EQ(member_entry(7).status, ovl::kFree);
}

// Plot and colour on/off with the list open: a keyed member's row is
// scrolled into view; a member taken from the list is not scrolled to, its
// row's highlight is cleared. Either way the member is changed and its row
// refreshed.
TEST_F(ShownMembers, PlotAndColourScrollToAKeyedMemberAndClearAListRowsHighlight) {
  namespace dlm = qz::dlm;
  struct Case {
    const char* what;
    void (*command)(int*);
    int menu;
    dlm::Script steps;
    int position;  // the list's first shown row afterwards
  };
  const std::vector<Case> cases = {
      {"plot, member 7 keyed", C_fkov1_ovplot, 5, {dlm::key_ints({7})}, 2},
      {"plot, list row 2 (member 7)", C_fkov1_ovplot, 5, {dlm::popup(kWindow, 1, 10, 2), dlm::popup(kWindow, 2, 10)}, 1},
      {"colour off, member 7 keyed", C_fkov1_ovclrmod, 6, {dlm::key_ints({7})}, 2},
      {"colour off, list row 2 (member 7)", C_fkov1_ovclrmod, 6,
       {dlm::popup(kWindow, 1, 10, 2), dlm::popup(kWindow, 2, 10)}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    member_entry(7).plot = 0;
    member_entry(7).colour = 77;
    C_ovut1_setscrol(2, 0);
    ASSERT_EQ(qz::pop1::list_position(kWindow, kList), 1);
    dlm::Script script = c.steps;
    script.push_back(dlm::end());
    // Plot on (line 1 value 1); colour off (line 1 value 0).
    qz::test::run_member_command(c.command, std::move(script),
                                 [&] { DLM_menu_change(c.menu, 1, c.menu == 5 ? 1 : 0); });
    if (c.menu == 5) {
      EXPECT_EQ(member_entry(7).plot, 1);
      EXPECT_EQ(row_cells(2)[4], "PLOT");
    } else {
      EXPECT_EQ(member_entry(7).colour, -77);
    }
    EXPECT_EQ(qz::pop1::list_position(kWindow, kList), c.position);
    EXPECT_EQ(qz::pop1::list_highlights(kWindow, kList), std::vector<int>{});
    expect_agreement(c.what);
  }
}

TEST_F(ShownMembers, ScrollingPositionsAndHighlightsTheMembersRow) {
  C_ovut1_setscrol(7, 1);
  EXPECT_EQ(qz::pop1::list_position(kWindow, kList), 2);
  EXPECT_EQ(qz::pop1::list_highlights(kWindow, kList), std::vector<int>{2});
  C_ovut1_setscrol(2, 0);
  EXPECT_EQ(qz::pop1::list_position(kWindow, kList), 1);
  EXPECT_EQ(qz::pop1::list_highlights(kWindow, kList), std::vector<int>{});
}

TEST_F(ShownMembers, RedisplayFollowsTheContentMode) {
  FKOVY3.word(ovy3::kListContent) = 0;
  C_fkov1_ovdisplt();
  EXPECT_EQ(window_members().size(), 200u);
  FKOVY3.word(ovy3::kListContent) = 1;
  C_fkov1_ovdisplt();
  EXPECT_EQ(window_members(), (std::vector<int>{2, 7}));
  expect_agreement("redisplayed");
}

// Random member changes, each followed by the window call the overlay
// commands make for it; after every step the row table and the window's
// rows agree, in both content modes.
TEST_F(MemberList, RowTableAndWindowAgreeAfterRandomChanges) {
  const qz::OvMemberTable start_table = OVLY;
  const auto start_state = FKOVY2;
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    for (unsigned seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(seed);
      std::mt19937 rng(seed * 7919 + static_cast<unsigned>(mode));
      auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
      FKOVY2.word(ovy2::kColourMode) = pick(0, 2);
      open(mode);
      const std::array<int, 8> colours{0, 5, -5, -1000, 120, 37, 5000, -3000};
      for (int step = 0; step < 120; ++step) {
        const int n = pick(2, 24);  // member 1 stays the active one
        OvMemberEntry& e = member_entry(n);
        std::string what;
        switch (pick(0, 5)) {
          case 0:  // no-show
            if (e.status == ovl::kFree || e.show == 0) continue;
            e.show = 0;
            C_ovut1_delovlst(n);
            what = "hide";
            break;
          case 1:  // show
            if (e.status == ovl::kFree || e.show == 1) continue;
            e.show = 1;
            C_ovut1_addovlst(n);
            what = "show";
            break;
          case 2:  // colour
            if (e.status == ovl::kFree) continue;
            e.colour = static_cast<std::int16_t>(colours[static_cast<std::size_t>(pick(0, 7))]);
            C_ovut1_rplovlst(n, 0x60);
            what = "colour";
            break;
          case 3:  // delete: the slot is free again
            if (e.status == ovl::kFree) continue;
            e.status = ovl::kFree;
            e.priority = 0;
            e.show = 1;
            C_ovut1_delovlst(n);
            what = "delete";
            break;
          case 4:  // add a member drawing to a free slot
            if (e.status != ovl::kFree) continue;
            e.status = ovl::kInactive;
            e.priority = static_cast<std::int16_t>(n);
            e.show = 1;
            C_ovut1_addovlst(n);
            what = "add";
            break;
          default:  // purge: the model closed, the member still shown
            if (e.status == ovl::kFree) continue;
            FKOVY2.word(ovy2::load_state(n)) = ovl::kExists;
            C_ovut1_delovlst(n);
            what = "purge";
            break;
        }
        expect_agreement("step " + std::to_string(step) + ": " + what + " " + std::to_string(n));
        if (HasFailure()) return;
      }
      C_fkov1_ovlstoff(0);
      OVLY = start_table;
      FKOVY2 = start_state;
    }
  }
}

}  // namespace
