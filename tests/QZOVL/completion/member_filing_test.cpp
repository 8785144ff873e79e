// Tests of filing and purging a hidden member of an overlay called through
// the overlay-aware drawing call: a purge follows a successful filing only,
// a purged member keeps its slot and is called again when shown; and the
// no-show command whose filing ends it, with the list of shown members
// open, leaving the list's rows and its row table in step.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "QZOVL/completion/filed_overlay.h"
#include "QZOVL/member_rows.h"
#include "qzdlm.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qznet.h"
#include "qzpop1.h"
#include "qzovl.h"
#include "support/dialogue_harness.h"
#include "support/qz_overlay.h"

namespace {

namespace ovy2 = qz::ovy2;
namespace ovl = qz::ovl;

// The overlay completion with readers of a member's model and of the
// drawing file of a member of MECH / ALICE.
class FilingFixture : public qz::test::OverlayCompletion {
 protected:
  std::filesystem::path drawing_file(const char* name) { return user_dir() / (std::string(name) + ".QZD"); }
};

class MemberFiling : public FilingFixture {
 protected:
  void SetUp() override {
    FilingFixture::SetUp();
    file_overlay({{"M1", 1, 1}, {"M2", 0, 1}}, {"M1", "M2"});
    int32_t status = -1;
    ASSERT_EQ(call_overlay(&status), 0);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(FKOVY2.word(ovy2::load_state(2)), ovl::kLoaded);
    const int two[] = {2};
    C_ovut1_utnsho(1, two);
    ASSERT_EQ(qz::test::ovl_entry(2).show, 0);
  }
};

TEST_F(MemberFiling, FileAndPurgeThenShowCallsAgain) {
  const int before = model(2);
  ASSERT_TRUE(std::filesystem::remove(drawing_file("M2")));
  EXPECT_EQ(C_ovut1_utflpur(2, 1, 1), 0);
  EXPECT_TRUE(std::filesystem::exists(drawing_file("M2")));
  EXPECT_EQ(FKOVY2.word(ovy2::load_state(2)), ovl::kExists);
  EXPECT_EQ(model(2), 0);
  EXPECT_FALSE(qz::mlt::is_open(before));
  EXPECT_OVERLAY_SOUND(false);
  const int two[] = {2};
  int failed = -1;
  EXPECT_EQ(C_ovut1_utsho(1, two, &failed), 0);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(FKOVY2.word(ovy2::load_state(2)), ovl::kLoaded);
  EXPECT_TRUE(qz::mlt::is_open(model(2)));
  EXPECT_OVERLAY_SOUND();
}

TEST_F(MemberFiling, AFailedFilingPurgesNothing) {
  login("GUEST", "GUESTPW");  // no privilege to file into MECH / ALICE
  const int before = model(2);
  struct Case {
    int file, purge;
  };
  for (const Case c : {Case{1, 1}, Case{1, 0}}) {
    EXPECT_EQ(C_ovut1_utflpur(2, c.file, c.purge), 992) << c.purge;
    EXPECT_EQ(FKOVY2.word(ovy2::load_state(2)), ovl::kLoaded) << c.purge;
    EXPECT_EQ(model(2), before) << c.purge;
    EXPECT_TRUE(qz::mlt::is_open(before)) << c.purge;
    EXPECT_EQ(qz::test::ovl_entry(2).show, 0) << c.purge;
  }
  EXPECT_OVERLAY_SOUND(false);
}

TEST_F(MemberFiling, PurgeWithoutFiling) {
  ASSERT_TRUE(std::filesystem::remove(drawing_file("M2")));
  EXPECT_EQ(C_ovut1_utflpur(2, 0, 1), 0);
  EXPECT_FALSE(std::filesystem::exists(drawing_file("M2")));
  EXPECT_EQ(FKOVY2.word(ovy2::load_state(2)), ovl::kExists);
  EXPECT_OVERLAY_SOUND();
}

// An overlay of M1 (active, shown), M2 (shown) and M3 (hidden, not
// loaded) with the member list window open on the shown members (content
// mode 1): rows 1 and 2 name members 1 and 2.
class NoShowFiling : public FilingFixture {
 protected:
  void SetUp() override {
    FilingFixture::SetUp();
    file_overlay({{"M1", 1, 1}, {"M2", 0, 1}, {"M3", 0, 0}}, {"M1", "M2", "M3"});
    int32_t status = -1;
    ASSERT_EQ(call_overlay(&status), 0);
    ASSERT_EQ(status, 0);
    FKOVY3.word(qz::ovy3::kListContent) = 1;
    ASSERT_EQ(C_fkov1_ovlston(0), 0);
    ASSERT_EQ(qz::test::row_table(), (std::vector<int>{1, 2}));
  }
  void TearDown() override {
    C_fkov1_ovlstoff(0);
    qznet::set_disk_full(false);
    FilingFixture::TearDown();
  }
  // Runs a member command of block 23 under the script; with `file_purge`
  // the no-show options file and purge are both selected in menu 3.
  static qz::test::DialogueRun run(void (*command)(int*), qz::dlm::Script script, bool file_purge = false) {
    return qz::test::run_member_command(command, std::move(script), [file_purge] {
      if (!file_purge) return;
      DLM_menu_change(3, 1, 1);
      DLM_menu_change(3, 2, 1);
    });
  }
  // Opens the list again in content mode `content`.
  static void reopen(int content) {
    C_fkov1_ovlstoff(0);
    FKOVY3.word(qz::ovy3::kListContent) = content;
    ASSERT_EQ(C_fkov1_ovlston(0), 0);
  }
  // The window's rows name the members of the row table, which are
  // `members`.
  static void expect_rows(const std::vector<int>& members, const std::string& when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(qz::test::row_table(), members);
    EXPECT_EQ(qz::test::window_members(), members);
  }
  // The show column (4) of member n's row in the list of all slots.
  static std::string show_cell(int n) {
    return qz::pop1::list_cells(85, 1).at(static_cast<std::size_t>(n - 1)).at(3);
  }
};

// Each way the filing of a no-show ends the command: the directory is
// missing and the user answers with a menu selection, the store has no
// space and the user answers with a menu selection, the model copy of the
// filing fails. Member 2 is hidden, neither filed nor purged, and has left
// the list of shown members; a following show of member 3 gives it its row
// after member 1. In the list of all slots member 2's row says it is hidden.
TEST_F(NoShowFiling, AFilingThatEndsTheCommandStillTakesTheHiddenMemberOffTheList) {
  namespace dlm = qz::dlm;
  struct Case {
    const char* what;
    int message;                   // the message of the filing's answer (0 none)
    int mask;                      // the mask of the wait that takes the answer
    dlm::Step answer;              // the user's action at the filing's wait
    std::function<void()> fault;   // sets the filing up to fail
    std::function<void()> mend;    // takes the fault back before the show
  };
  std::filesystem::path away;  // where the missing directory is kept meanwhile
  std::vector<int> fillers;
  const Case cases[] = {
      {"directory missing (20), then a menu selection", 42, 0x8, dlm::menu(1, 1),
       [&] {
         away = user_dir().string() + ".away";
         std::filesystem::rename(user_dir(), away);
       }, [&] { std::filesystem::rename(away, user_dir()); }},
      {"no space (120), then a menu selection", 44, 0x200008, dlm::menu(1, 1), [] { qznet::set_disk_full(true); },
       [] { qznet::set_disk_full(false); }},
      {"model copy failed (200)", 0, 0x200000, dlm::end(),
       [&] {
         // No model slot is left for the copy the filing keeps.
         for (int m = C_mltmi_miopen(1, 1); m != 0; m = C_mltmi_miopen(1, 1)) fillers.push_back(m);
       },
       [&] {
         for (int m : fillers) C_mltmi_miclos(m);
         fillers.clear();
       }},
  };
  std::vector<int> all_slots(200);
  for (int r = 1; r <= 200; ++r) all_slots[static_cast<std::size_t>(r - 1)] = r;
  for (const int content : {1, 0}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(content == 1 ? "shown members" : "all slots");
      TearDown();
      SetUp();
      if (content == 0) reopen(0);
      ASSERT_TRUE(std::filesystem::remove(drawing_file("M2")));
      const int model2 = model(2);
      c.fault();
      const auto o = run(C_fkov1_ovnosho, {dlm::key_ints({2}), c.answer}, true);
      // The attention wrapper admits the list's pop-up events (0x40) while
      // the list is open; the rest is the filing's own wait.
      const int last_mask = dlm::waits().empty() ? -1 : dlm::waits().back().mask & ~0x40;
      c.mend();
      EXPECT_EQ(last_mask, c.mask) << "the command ended at the filing's wait";
      EXPECT_EQ(qz::test::ovl_entry(2).show, 0);
      EXPECT_EQ(FKOVY2.word(ovy2::load_state(2)), ovl::kLoaded) << "nothing purged";
      EXPECT_EQ(model(2), model2);
      EXPECT_FALSE(std::filesystem::exists(drawing_file("M2"))) << "nothing filed";
      if (c.message != 0) {
        const auto shown = o.shown();
        EXPECT_NE(std::find(shown.begin(), shown.end(), c.message), shown.end()) << c.message;
      }
      expect_rows(content == 1 ? std::vector<int>{1} : all_slots, "after the no-show");
      if (content == 0) {
        EXPECT_EQ(show_cell(2), "NO-SHO");
      }
      run(C_fkov1_ovsho, {dlm::key_ints({3}), dlm::end()});
      ASSERT_EQ(qz::test::ovl_entry(3).show, 1);
      expect_rows(content == 1 ? std::vector<int>{1, 3} : all_slots, "after showing member 3");
      if (content == 0) {
        EXPECT_EQ(show_cell(3), "SHO");
      }
      EXPECT_OVERLAY_SOUND();
    }
  }
}

}  // namespace
