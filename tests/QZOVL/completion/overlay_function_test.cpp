// End-to-end tests of the overlay function: scripted sessions through the
// module entry on drawings filed on the stand-in volumes, one member
// command per session, with the overlay tables checked against each other
// and the stored member list after every session: refusals, start and call
// of an overlay, and the choose, add, replace and delete commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "QZOVL/completion/filed_overlay.h"
#include "QZOVL/completion/function_entry.h"
#include "qzdlm.h"
#include "qzdrm1.h"
#include "qzdwm.h"
#include "qzidm.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qznet.h"
#include "qzovl.h"
#include "qzparts2.h"
#include "qzpop1.h"
#include "qzssr.h"
#include "qzty1.h"
#include "qzut3_mnbar.h"
#include "support/dialogue_harness.h"
#include "support/qz_model.h"
#include "support/qz_overlay.h"

namespace {

namespace dlm = qz::dlm;
namespace ovy2 = qz::ovy2;
namespace ovy3 = qz::ovy3;
namespace ovl = qz::ovl;
namespace fs = std::filesystem;

class OverlayFunction : public OverlayFunctionEntry {
 protected:
  void TearDown() override {
    FKOVY3.word(ovy3::kDefaultChooseSet) = 0;
    OverlayFunctionEntry::TearDown();
  }

  // Files drawing `name` and calls it into the current window: the drawing
  // the user works on when entering the overlay function.
  std::int32_t open_current(const std::string& name = "CUR", bool file = true) {
    if (file) file_member(name);
    std::int32_t model = 0, status = -1;
    EXPECT_EQ(C_dwgut_dwgcal(kWin, "MECH", "ALICE", name.c_str(), 0, call_callback, &model, &status), 0);
    return model;
  }
  // An overlay "OVL1" with the members given, called into the window by the
  // call command from drawing `current`.
  void call_in(const std::vector<Member>& members, const std::vector<std::string>& stored,
               const std::string& current = "M1") {
    file_overlay(members, stored);
    if (std::find(stored.begin(), stored.end(), current) == stored.end()) file_member(current);
    open_current(current, false);
    session({dlm::menu(1, 2), dlm::key("OVL1"), dlm::end()});
    ASSERT_EQ(word(ovy2::kOverlayMode), 1);
  }
  static std::vector<int> masks(const qz::test::DialogueRun& run) {
    std::vector<int> out;
    for (const auto& w : run.waits) out.push_back(w.mask);
    return out;
  }
  // Puts members first .. 199 (or up to `last`) into the table as members
  // whose drawings exist but are not loaded, and stores the list.
  void fill_members(int first, int last) {
    for (int n = first; n <= last; ++n) {
      OvMemberEntry& e = ovl_entry(n);
      e.status = ovl::kInactive;
      e.priority = static_cast<std::int16_t>(n);
      e.colour = 1;
      e.show = 0;
      e.plot = 1;
      std::memcpy(e.name, qz::test::drawing_name("F" + std::to_string(n)).data(), 20);
      FKOVY2.word(ovy2::load_state(n)) = ovl::kExists;
      ++FKOVY2.word(ovy2::kMemberCount);
    }
    C_ovut2_setcur();
    ASSERT_EQ(C_ovut2_ovlyput(word(ovy2::kLastUsed), &ovl_entry(1)), 0);
  }
};

// In a detail or a parts model the function refuses at once, after a wait
// that admits only a menu selection or the end.
TEST_F(OverlayFunction, RefusedInADetailOrAPartsModel) {
  struct Case {
    bool detail;
    int message;
  };
  for (const Case c : {Case{true, 91}, Case{false, 102}}) {
    SCOPED_TRACE(c.message);
    TearDown();
    SetUp();
    const std::int32_t m = open_current();
    if (c.detail) {
      qz::test::ModelBuilder b(m);
      b.detail(true);
    } else {
      qz::parts::state().partsm = 1;
    }
    const auto run = session({dlm::end()});
    qz::parts::state().partsm = 0;
    EXPECT_TRUE(shown(run, c.message));
    EXPECT_EQ(masks(run), std::vector<int>{0x200000});
    EXPECT_EQ(word(ovy2::kOverlayMode), 0);
  }
}

TEST_F(OverlayFunction, StartingAnOverlay) {
  file_member("STOR");
  const std::int32_t current = open_current();
  const auto run = session({dlm::menu(1, 1), dlm::key("CUR"), dlm::key("STOR"), dlm::key("OVN"), dlm::end()});
  const auto s = run.shown();
  // the current drawing's own name, then a stored drawing's name asking for
  // a confirm, answered by the next name
  EXPECT_NE(std::find(s.begin(), s.end(), 87), s.end());
  EXPECT_NE(std::find(s.begin(), s.end(), 86), s.end());
  EXPECT_EQ(word(ovy2::kOverlayMode), 1);
  EXPECT_EQ(word(ovy2::kMemberCount), 1);
  EXPECT_EQ(word(ovy2::kShownLoaded), 1);
  EXPECT_EQ(word(ovy2::kCurrentMember), 1);
  EXPECT_EQ(active(), 1);
  EXPECT_EQ(ovl_entry(1).priority, 1);
  EXPECT_EQ(name_of(1), padded("CUR"));
  EXPECT_EQ(model(1), current);
  const int overlay_model = word(ovy2::kOverlayModel);
  EXPECT_NE(overlay_model, current);
  EXPECT_TRUE(qz::mlt::is_open(overlay_model));
  EXPECT_EQ(C_mltmi_miqatr(overlay_model, 2), overlay_model);
  EXPECT_EQ(C_mltmi_miqatr(current, 2), overlay_model);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(FKOVY2.bytes(ovy2::kOverlayNameByte, 20).data()), 20),
            padded("OVN"));
  EXPECT_EQ(MD.active(), current);
  // the window shows the overlay drawing now; with one member delete is
  // disabled
  EXPECT_EQ(C_ovut2_chkovmd(0), 1);
  EXPECT_EQ(dlm::item_enabled(2, 1, 4), 0);
  EXPECT_EQ(dlm::item_enabled(2, 1, 2), 1);
  EXPECT_GE(qz::ut3::overlay_bar_refreshes(), 1);

  // entering again skips the start menu
  const auto again = session({dlm::end()});
  EXPECT_FALSE(shown(again, 1));
  EXPECT_EQ(word(ovy2::kOverlayMode), 1);
}

// Entering the function from the window of an overlay whose tables were
// given up (here by entering it from a drawing that is no member of it)
// offers menu 1 again: the overlay drawing keeps its parent model in the
// model table, but the tables no longer hold its overlay. Line 1's second
// item and a key-in are then a call of that drawing as an overlay, which
// it is not, and no member list is written into any drawing.
TEST_F(OverlayFunction, AGivenUpOverlaysWindowOffersTheStartMenu) {
  file_member("A1");
  file_member("OTHER");
  call_in({{"M1", 1, 1}, {"M2", 0, 1}}, {"M1", "M2"});
  const int first_window = qz::dwm::current_window();
  const int overlay = word(ovy2::kOverlayModel);
  ASSERT_EQ(qz::dwm::model_info().w[70], overlay);
  const std::vector<OvMemberEntry> list_before = qz::test::stored_member_list(overlay);

  // The host shows OTHER in a window of its own.
  qz::dwm::select_window(first_window + 1);
  const std::int32_t other = open_current("OTHER", false);
  DwmModelInfo shown_other = qz::dwm::model_info();
  shown_other.w[70] = other;
  qz::dwm::set_model_info(shown_other);
  session({dlm::end()});
  ASSERT_EQ(word(ovy2::kOverlayMode), 0) << "the tables were given up";

  qz::dwm::select_window(first_window);
  ASSERT_EQ(C_ovut2_chkovmd(0), 1) << "the overlay drawing is still its own parent";
  const auto run = session({dlm::menu(1, 2), dlm::key("A1"), dlm::end()});
  EXPECT_TRUE(shown(run, 151)) << "A1 was called as an overlay from menu 1";
  EXPECT_EQ(word(ovy2::kOverlayMode), 0);
  for (int m = 1; m <= 400; ++m) {
    if (!qz::mlt::is_open(m) || m == overlay) continue;
    bool found = true;
    qz::test::stored_member_list(m, &found);
    EXPECT_FALSE(found) << "model " << m << " holds a member list";
  }
  const std::vector<OvMemberEntry> list_after = qz::test::stored_member_list(overlay);
  ASSERT_EQ(list_after.size(), list_before.size());
  EXPECT_EQ(std::memcmp(list_after.data(), list_before.data(), list_before.size() * sizeof(OvMemberEntry)), 0);
}

// A re-entry while the overlay is open keeps the overlay's place, also when
// the user's default place changed since the call: the choose command then
// files the old active member where it was called from, not into the new
// default directory (which does not exist).
TEST_F(OverlayFunction, ReEntryKeepsThePlaceOfTheOpenOverlay) {
  call_in({{"M1", 1, 1}, {"M2", 0, 1}}, {"M1", "M2"});
  ASSERT_TRUE(fs::remove(drawing_path("M1")));
  C_drm_cfssgp("BOB");
  const auto run = session({dlm::menu(1, 1), dlm::key_ints({2}), dlm::end()});
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(FKOVY2.bytes(ovy2::kSubgroupByte, 6).data())), "ALICE");
  EXPECT_FALSE(shown(run, 42)) << "no directory missing";
  EXPECT_EQ(active(), 2);
  EXPECT_TRUE(fs::exists(drawing_path("M1"))) << "M1 filed at MECH / ALICE";
  EXPECT_FALSE(fs::exists(user_dir().parent_path() / "BOB"));
}

// The overlay's drive is released on every way out of the start and the
// call: on a counterpart drive that closes its socket, once per command.
// The call is seen on its ways out without an overlay called; a called
// overlay leaves through the same release.
TEST_F(OverlayFunction, StartAndCallReleaseTheDriveOnEveryExit) {
  struct Case {
    const char* what;
    dlm::Script script;
    int mode;  // the overlay mode afterwards
  };
  const std::vector<Case> cases = {
      {"start, ended at the name", {dlm::menu(1, 1), dlm::end()}, 0},
      {"start, the current name refused", {dlm::menu(1, 1), dlm::key("CUR"), dlm::end()}, 0},
      {"start, a new overlay", {dlm::menu(1, 1), dlm::key("OVN"), dlm::end()}, 1},
      {"call, ended at the name", {dlm::menu(1, 2), dlm::end()}, 0},
      {"call, no overlay drawing", {dlm::menu(1, 2), dlm::key("PLN"), dlm::end()}, 0},
  };
  const auto releases = [] {
    int n = 0;
    for (const auto& c : qzidm::calls())
      n += c.name == "IDM_idm_jvsocket_disconnect" && c.args.at(0) == std::to_string(qz::test::kJv) ? 1 : 0;
    return n;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    start_front_end();
    store_counterpart("PLN", drawing_layout());
    open_current();
    C_drm_cfsdrv(qz::test::kJv);
    C_drm_cfsgrp("DSGN");
    C_drm_cfssgp("KATO");
    const int before = releases();
    session(c.script);
    EXPECT_EQ(releases() - before, 1);
    EXPECT_EQ(word(ovy2::kOverlayMode), c.mode);
  }
}

TEST_F(OverlayFunction, CallingAnOverlay) {
  struct Case {
    std::vector<Member> members;
    std::vector<std::string> stored;
    int slot;   // the current drawing's member afterwards
    int count;  // members afterwards
  };
  const std::vector<Case> cases = {
      {{{"M1", 1, 1}, {"M2", 0, 1}, {"CUR", 0, 1}}, {"M1", "M2", "CUR"}, 3, 3},  // listed: keeps its slot
      {{{"M1", 1, 1}, {"M2", 0, 1}}, {"M1", "M2"}, 3, 3},                        // unlisted: first free slot
      {{{"M1", 1, 1}, {"X", 9, 1}, {"M3", 0, 0}}, {"M1", "M3"}, 2, 3},           // a free slot inside the list
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    TearDown();
    SetUp();
    const Case& c = cases[i];
    file_overlay(c.members, c.stored);
    const bool listed = std::find(c.stored.begin(), c.stored.end(), "CUR") != c.stored.end();
    const std::int32_t current = open_current("CUR", !listed);
    session({dlm::menu(1, 2), dlm::key("OVL1"), dlm::end()});
    EXPECT_EQ(word(ovy2::kOverlayMode), 1);
    EXPECT_EQ(active(), c.slot);
    EXPECT_EQ(model(c.slot), current);
    EXPECT_EQ(name_of(c.slot), padded("CUR"));
    EXPECT_EQ(word(ovy2::kMemberCount), c.count);
    EXPECT_EQ(MD.active(), current);
  }
}

TEST_F(OverlayFunction, CallingADrawingThatIsNoOverlay) {
  file_member("PLN");
  open_current();
  const auto run = session({dlm::menu(1, 2), dlm::key("PLN"), dlm::key("NOSU"), dlm::end()});
  EXPECT_TRUE(shown(run, 151));
  EXPECT_TRUE(shown(run, 13));
  EXPECT_EQ(word(ovy2::kOverlayMode), 0);
}

TEST_F(OverlayFunction, ChooseCyclesTheModesAndRefusesNonMembers) {
  call_in({{"M1", 1, 1}, {"M2", 0, 1}, {"M3", 0, 1}}, {"M1", "M2", "M3"});
  const auto run = session({dlm::menu(1, 1), dlm::confirm(), dlm::confirm(), dlm::confirm(), dlm::key_ints({1}),
                            dlm::key_ints({7}), dlm::key_ints({201}), dlm::confirm(), dlm::confirm(),
                            dlm::key_ints({2}), dlm::end()});
  std::vector<int> prompts;
  for (int m : run.shown())
    if (m >= 61 && m <= 66) prompts.push_back(m);
  // modes 0, 1, 2, 0; the active member asks again; 7 and 201 also ask
  // again; then modes 1, 2 and the switch in mode 2
  const std::vector<int> expected = {61, 64, 62, 65, 63, 66, 61, 64, 61, 64, 61, 64, 61, 64, 62, 65, 63, 66, 63, 66};
  EXPECT_EQ(prompts, expected);
  const auto messages = run.shown();
  EXPECT_EQ(std::count(messages.begin(), messages.end(), 18), 2);
  EXPECT_EQ(active(), 2);
  EXPECT_EQ(MD.active(), model(2));
  EXPECT_GE(qz::ut3::origin_bar_refreshes(), 1);
}

TEST_F(OverlayFunction, ADefaultChooseModeAppliesAtEveryPick) {
  call_in({{"M1", 1, 1}, {"M2", 0, 1}, {"M3", 0, 1}}, {"M1", "M2", "M3"});
  FKOVY3.word(ovy3::kDefaultChooseSet) = 1;
  FKOVY3.word(ovy3::kDefaultChoose) = 2;
  const auto run = session({dlm::menu(1, 1), dlm::confirm(), dlm::key_ints({2}), dlm::key_ints({3}), dlm::end()});
  std::vector<int> prompts;
  for (int m : run.shown())
    if (m >= 61 && m <= 63) prompts.push_back(m);
  // default mode 2, confirm to mode 0 (member 1 filed), then the default
  // again before the next pick
  EXPECT_EQ(prompts, (std::vector<int>{63, 61, 63, 63}));
  EXPECT_EQ(active(), 3);
  EXPECT_EQ(FKOVY3.word(ovy3::kChooseMode), 2);
}

// Mode 0 files the old active member; a missing directory is created on a
// confirm and the switch retried.
TEST_F(OverlayFunction, ChooseFilesTheOldMemberAndCreatesItsDirectory) {
  call_in({{"M1", 1, 1}, {"M2", 0, 1}}, {"M1", "M2"});
  fs::remove_all(user_dir());
  const auto run = session({dlm::menu(1, 1), dlm::key_ints({2}), dlm::confirm(), dlm::end()});
  EXPECT_TRUE(shown(run, 42));
  EXPECT_TRUE(fs::exists(user_dir() / "M1.QZD"));
  EXPECT_EQ(active(), 2);
}

// Mode 1 reloads the old active member from its file, without its changes.
TEST_F(OverlayFunction, ChooseReloadsTheOldMemberWithoutItsChanges) {
  call_in({{"M1", 1, 1}, {"M2", 0, 1}}, {"M1", "M2"});
  const int m1 = model(1);
  qz::test::ModelBuilder b(m1);
  b.line(0, 0, 10, 0);
  C_mltmi_miattr(m1, 8, 1);
  FKOVY3.word(ovy3::kChooseMode) = 1;
  session({dlm::menu(1, 1), dlm::key_ints({2}), dlm::end()});
  EXPECT_EQ(active(), 2);
  EXPECT_NE(model(1), m1);
  EXPECT_FALSE(qz::mlt::is_open(m1));
  EXPECT_EQ(C_mltmi_miqatr(model(1), 8), 0);
}

// Mode 0 files the old member over its stored drawing, which has gained a
// password since the call (its time stamp unchanged): the password is asked
// for. Given, the member is
// filed; refused, the stored drawing stays as it is, the switch goes on
// and says the old member was not filed (69).
TEST_F(OverlayFunction, ChooseAsksForThePasswordTheStoredMemberGained) {
  struct Case {
    const char* what;
    dlm::Script answers;  // the password window's steps
    bool filed;
  };
  const std::vector<Case> cases = {
      {"given", {dlm::popup_detail(26, 6, 10, 6, "abc")}, true},
      {"refused", {dlm::popup_detail(26, 6, 10, 6, "abd"), dlm::popup(26, 8, 4)}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    call_in({{"M1", 1, 1}, {"M2", 0, 1}}, {"M1", "M2"});
    // The stored drawing keeps the time stamp M1 was called with: only the
    // password question is asked, not the changed-drawing question, also
    // when the rewrite falls into a later second than the call.
    const auto called_stamp = fs::last_write_time(drawing_path("M1"));
    store("M1", drawing_layout(25.4, '2', "ABC"));
    fs::last_write_time(drawing_path("M1"), called_stamp);
    const auto before = qz::test::read_file(drawing_path("M1"));
    dlm::Script script = {dlm::menu(1, 1), dlm::key_ints({2})};
    script.insert(script.end(), c.answers.begin(), c.answers.end());
    script.push_back(dlm::end());
    const auto run = session(std::move(script));
    EXPECT_EQ(qz::pop1::is_open(26), false);
    EXPECT_EQ(qz::test::read_file(drawing_path("M1")) != before, c.filed);
    EXPECT_EQ(shown(run, 69), !c.filed);
    EXPECT_EQ(active(), 2);
  }
}

TEST_F(OverlayFunction, AddingMembers) {
  file_member("A1");
  file_member("A2");
  file_member("A3");
  call_in({{"M1", 1, 1}, {"M2", 0, 1}}, {"M1", "M2"});
  qzidm::script_window({1, {"A2", "A3"}, {}, {}, {}, {}});
  const auto run = session({dlm::menu(1, 2), dlm::key("M2"), dlm::key("A1"), dlm::confirm(), dlm::key("NEW5"),
                            dlm::confirm(), dlm::end()});
  EXPECT_TRUE(shown(run, 60));  // M2 is a member already
  EXPECT_EQ(name_of(3), padded("A1"));
  EXPECT_EQ(name_of(4), padded("A2"));
  EXPECT_EQ(name_of(5), padded("A3"));
  EXPECT_TRUE(shown(run, 6));   // NEW5 is not stored: started new on the confirm
  EXPECT_EQ(name_of(6), padded("NEW5"));
  EXPECT_NE(model(6), 0);
  EXPECT_EQ(word(ovy2::kMemberCount), 6);
  EXPECT_EQ(qzidm::windows_left(), 0u);
}

// The 200th member ends the add command: the overlay menu is read again
// with line 1 cleared, and add is disabled.
TEST_F(OverlayFunction, TheTwoHundredthMemberEndsAdding) {
  file_member("LAST");
  call_in({{"M1", 1, 1}, {"M2", 0, 1}}, {"M1", "M2"});
  fill_members(3, 199);
  const auto run = session({dlm::menu(1, 2), dlm::key("LAST"), dlm::end()});
  EXPECT_EQ(word(ovy2::kMemberCount), 200);
  EXPECT_EQ(name_of(200), padded("LAST"));
  EXPECT_EQ(dlm::selected_item(2, 1), 0);
  EXPECT_EQ(dlm::item_enabled(2, 1, 2), 0);
  // after the add: the overlay menu's no-selection wait, which took the end
  EXPECT_TRUE(shown(run, 84));
}

TEST_F(OverlayFunction, ReplacingByADrawingThatDoesNotExist) {
  call_in({{"M1", 1, 1}, {"M2", 0, 1}}, {"M1", "M2"});
  const int m2 = model(2);
  const auto run = session({dlm::menu(1, 3), dlm::key_ints({2}), dlm::key("NOSU"), dlm::confirm(), dlm::end()});
  EXPECT_TRUE(shown(run, 17));
  EXPECT_TRUE(shown(run, 36));
  EXPECT_EQ(name_of(2), padded("NOSU"));
  EXPECT_NE(model(2), m2);
  EXPECT_NE(model(2), 0);
  EXPECT_FALSE(qz::mlt::is_open(m2));
}

// Rows picked in the member list are deleted without a confirm; deleting
// down to one member ends the command and enables add again.
TEST_F(OverlayFunction, DeletingRowsOfTheMemberList) {
  call_in({{"M1", 1, 1}, {"M2", 0, 1}, {"M3", 0, 1}}, {"M1", "M2", "M3"});
  const auto run = session({dlm::menu(1, 4), dlm::menu(2, 1), dlm::popup(85, 1, 10, 2), dlm::popup(85, 1, 10, 3),
                            dlm::popup(85, 2, 10), dlm::end()});
  EXPECT_FALSE(shown(run, 9));  // no confirm asked
  EXPECT_TRUE(shown(run, 21));
  EXPECT_EQ(word(ovy2::kMemberCount), 1);
  EXPECT_EQ(ovl_entry(2).status, ovl::kFree);
  EXPECT_EQ(ovl_entry(3).status, ovl::kFree);
  EXPECT_EQ(dlm::selected_item(2, 1), 0);
  EXPECT_EQ(dlm::item_enabled(2, 1, 2), 1);
  EXPECT_EQ(dlm::item_enabled(2, 1, 4), 0);
}

TEST_F(OverlayFunction, DeletingAPickedMemberAfterAConfirm) {
  call_in({{"M1", 1, 1}, {"M2", 0, 1}, {"M3", 0, 1}}, {"M1", "M2", "M3"});
  const int m2 = model(2);
  const auto run = session({dlm::menu(1, 4), dlm::key_ints({2}), dlm::confirm(), dlm::key_ints({9}), dlm::end()});
  EXPECT_TRUE(shown(run, 9));
  EXPECT_TRUE(shown(run, 18));  // 9 is a free slot
  EXPECT_EQ(ovl_entry(2).status, ovl::kFree);
  EXPECT_FALSE(qz::mlt::is_open(m2));
  EXPECT_EQ(word(ovy2::kMemberCount), 2);
}

// The overlay wait handles the list window and the colour mode itself:
// the list opened from menu 2 line 2, colour mode 1 from line 3 (the
// active member's colour switched off), the content mode buttons and the
// close button, all while the menu waits for a command.
TEST_F(OverlayFunction, TheOverlayWaitHandlesTheListAndTheColourMode) {
  call_in({{"M1", 1, 1}, {"M2", 0, 1}, {"M3", 0, 0}}, {"M1", "M2", "M3"});
  const auto run = session({dlm::menu(2, 1), dlm::menu(3, 2), dlm::popup(85, 8, 10), dlm::popup(85, 3, 10),
                            dlm::end()});
  EXPECT_EQ(word(ovy2::kColourMode), 1);
  EXPECT_EQ(C_mltmi_miqatr(model(1), 4), -ovl_entry(1).colour);
  EXPECT_EQ(C_mltmi_miqatr(model(2), 4), ovl_entry(2).colour);
  EXPECT_EQ(FKOVY3.word(ovy3::kListContent), 1);
  EXPECT_EQ(word(ovy2::kListWindow), 0);
  EXPECT_EQ(DLM_pop_QryWindowOpen(85), 0);
  // the menu's own wait took every one of these events
  EXPECT_EQ(masks(run), std::vector<int>(5, 0x40));
}

// Running out of memory while one member is deleted stays the result when a
// later member's deletion fails otherwise, so that the command ends.
TEST_F(OverlayFunction, TheDeleteWorkerKeepsOutOfMemory) {
  call_in({{"M1", 1, 1}, {"M2", 0, 0}}, {"M1", "M2"});
  ASSERT_EQ(word(ovy2::load_state(2)), ovl::kExists);
  // Member 1 does not count as a real member, so member 2 is the last one:
  // its deletion is refused (5) after member 1's failed for memory (200).
  FKOVY2.word(ovy2::not_allocated(1)) = 1;
  // The model table can open no further model while its count says it
  // can: loading member 2 as member 1's successor runs out of memory.
  std::vector<int> fillers;
  for (int m = C_mltmi_miopen(1, 1); m != 0 && fillers.size() < 2000; m = C_mltmi_miopen(1, 1)) fillers.push_back(m);
  const std::int32_t counted = MD.open_models();
  MD.open_models() = 0;
  const int members[2] = {1, 2};
  int active_deleted = -1;
  const int result = C_ovut1_utdel(2, members, &active_deleted);
  MD.open_models() = counted;
  for (int m : fillers) C_mltmi_miclos(m);
  EXPECT_EQ(result, 200);
  EXPECT_EQ(active_deleted, 0);
  EXPECT_EQ(active(), 1);
  EXPECT_EQ(ovl_entry(2).status, ovl::kInactive);
  FKOVY2.word(ovy2::not_allocated(1)) = 0;
  EXPECT_OVERLAY_SOUND();
}

// Show with a confirm shows the loaded hidden members only; a member that
// is not loaded stays hidden until it is named.
TEST_F(OverlayFunction, ShowOnAConfirmTakesTheLoadedHiddenMembers) {
  call_in({{"M1", 1, 1}, {"M2", 0, 1}, {"M3", 0, 0}}, {"M1", "M2", "M3"});
  ASSERT_EQ(word(ovy2::load_state(2)), ovl::kLoaded);
  ASSERT_EQ(word(ovy2::load_state(3)), ovl::kExists);
  session({dlm::menu(1, 11), dlm::key_ints({2}), dlm::end()});
  ASSERT_EQ(ovl_entry(2).show, 0);
  session({dlm::menu(1, 5), dlm::confirm(), dlm::end()});
  EXPECT_EQ(ovl_entry(2).show, 1);
  EXPECT_EQ(ovl_entry(3).show, 0);
  EXPECT_EQ(word(ovy2::load_state(3)), ovl::kExists);
  session({dlm::menu(1, 5), dlm::key_ints({3}), dlm::end()});
  EXPECT_EQ(ovl_entry(3).show, 1);
  EXPECT_EQ(word(ovy2::load_state(3)), ovl::kLoaded);
}

// No-show with file and purge on one member files it and closes its model;
// showing it later calls its drawing again.
// The show command with the member list open: after a keyed member or a
// confirm the first member whose show flag changed is scrolled into view;
// rows picked from the list are not scrolled to, their highlight is
// cleared instead. A keyed member that is shown already changes nothing
// and is not scrolled to.
TEST_F(OverlayFunction, ShowUpdatesTheListByWhereTheMembersCameFrom) {
  struct Case {
    const char* what;
    dlm::Script picks;
    std::vector<int> scrolled;  // rows scrolled into view by the show
    bool cleared;               // the list's highlight cleared by the show
    std::vector<int> shown;     // members 3 and 4 shown afterwards
  };
  const std::vector<Case> cases = {
      {"a confirm: members 3 and 4", {dlm::confirm()}, {3}, false, {1, 1}},
      {"member 4 keyed", {dlm::key_ints({4})}, {4}, false, {0, 1}},
      {"member 2 keyed, shown already", {dlm::key_ints({2})}, {}, false, {0, 0}},
      {"the row of member 4", {dlm::popup(85, 1, 10, 4), dlm::popup(85, 2, 10)}, {}, true, {0, 1}},
      {"the rows of members 4 and 3",
       {dlm::popup(85, 1, 10, 4), dlm::popup(85, 1, 10, 3), dlm::popup(85, 2, 10)}, {}, true, {1, 1}},
  };
  call_in({{"M1", 1, 1}, {"M2", 0, 1}, {"M3", 0, 1}, {"M4", 0, 1}}, {"M1", "M2", "M3", "M4"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int hidden[] = {3, 4};
    C_ovut1_utnsho(2, hidden);
    ASSERT_EQ(ovl_entry(3).show + ovl_entry(4).show, 0);
    // The list of all slots (row n is member n), open when the menu starts.
    FKOVY3.word(ovy3::kListContent) = 0;
    ASSERT_EQ(C_fkov1_ovlston(0), 0);
    dlm::Script script = {dlm::menu(1, 5)};
    script.insert(script.end(), c.picks.begin(), c.picks.end());
    script.push_back(dlm::end());
    const auto run = session(std::move(script));
    // The list calls of the first pass: from the first prompt (message 11)
    // to the second.
    std::vector<int> scrolled;
    bool cleared = false;
    int prompts = 0;
    for (const auto& call : run.calls) {
      if (call.name == "DLM_msg_pcmsg" && call.ints == std::vector<int>{11}) ++prompts;
      if (prompts != 1 || call.ints.size() < 4 || call.ints[0] != 85) continue;
      if (call.name == "DLM_pop_SetListPosition" && call.ints[2] == 1) scrolled.push_back(call.ints[3]);
      if (call.name == "DLM_pop_SetListHighlight" && call.ints[2] == 5 && call.ints[3] == 0) cleared = true;
    }
    EXPECT_EQ(prompts, 2) << "the next members are asked for";
    EXPECT_EQ(scrolled, c.scrolled);
    EXPECT_EQ(cleared, c.cleared);
    EXPECT_EQ((std::vector<int>{ovl_entry(3).show, ovl_entry(4).show}), c.shown);
  }
}

// A member whose drawing cannot be called stays hidden and unloaded, and
// the show reports it: a keyed member's failure goes to the file error
// report (a missing directory, 20, reported as 1) and the next member is
// asked for; after rows picked from the list message 127 says that a
// member failed, and nothing goes to the report. Running out of memory
// (200) is reported, waits for a menu selection or the end, and ends the
// command.
TEST_F(OverlayFunction, ShowReportsAMemberThatCannotBeCalled) {
  struct Case {
    const char* what;
    bool memory;  // no model can be opened for the call (else the directory is missing)
    dlm::Script picks;
    std::vector<std::string> reports;  // codes of the call reports
    bool message127;
    int prompts;  // prompts of the command (message 11)
  };
  const std::vector<Case> cases = {
      {"member 3 keyed, its directory missing", false, {dlm::key_ints({3})}, {"1"}, false, 2},
      {"the row of member 3, its directory missing", false, {dlm::popup(85, 1, 10, 3), dlm::popup(85, 2, 10)},
       {}, true, 2},
      {"member 3 keyed, out of memory", true, {dlm::key_ints({3})}, {"200"}, false, 1},
  };
  const std::string prefix = "C_errut_dwgio_errut 0 " + std::to_string(0x80200) + " 4 4 " + std::to_string(kWin) + " ";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    call_in({{"M1", 1, 1}, {"M2", 0, 1}, {"M3", 0, 0}}, {"M1", "M2", "M3"});
    ASSERT_EQ(word(ovy2::load_state(3)), ovl::kExists);
    FKOVY3.word(ovy3::kListContent) = 0;
    ASSERT_EQ(C_fkov1_ovlston(0), 0);
    const fs::path away = user_dir().string() + ".away";
    std::vector<int> fillers;
    std::int32_t counted = 0;
    if (c.memory) {
      // The model table can open no further model while its count says
      // it can: the call runs out of memory.
      for (int m = C_mltmi_miopen(1, 1); m != 0 && fillers.size() < 2000; m = C_mltmi_miopen(1, 1))
        fillers.push_back(m);
      counted = MD.open_models();
      MD.open_models() = 0;
    } else {
      fs::rename(user_dir(), away);
      C_drm_dirchk_term();  // the directory was found before: forget it
    }
    const std::size_t reported = call_reports().size();
    dlm::Script script = {dlm::menu(1, 5)};
    script.insert(script.end(), c.picks.begin(), c.picks.end());
    script.push_back(dlm::end());
    const auto run = session(std::move(script));
    if (c.memory) {
      MD.open_models() = counted;
      for (int m : fillers) C_mltmi_miclos(m);
    } else {
      fs::rename(away, user_dir());
    }
    std::vector<std::string> codes;
    const auto reports = call_reports();
    for (std::size_t k = reported; k < reports.size(); ++k) {
      EXPECT_EQ(reports[k].rfind(prefix, 0), 0u) << reports[k];
      codes.push_back(reports[k].substr(std::min(prefix.size(), reports[k].size())));
    }
    EXPECT_EQ(codes, c.reports);
    EXPECT_EQ(shown(run, 127), c.message127);
    const auto messages = run.shown();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), 11), c.prompts);
    if (c.memory) {
      ASSERT_FALSE(run.waits.empty());
      EXPECT_EQ(run.waits.back().mask, 0x200000) << "the wait that ends the command";
    }
    EXPECT_EQ(ovl_entry(3).show, 0);
    EXPECT_EQ(word(ovy2::load_state(3)), ovl::kExists);
    EXPECT_EQ(model(3), 0);
  }
}

TEST_F(OverlayFunction, NoShowFilesAndPurgesAMember) {
  call_in({{"M1", 1, 1}, {"M2", 0, 1}}, {"M1", "M2"});
  const int before = model(2);
  ASSERT_TRUE(fs::remove(user_dir() / "M2.QZD"));
  const auto run = session({dlm::menu(1, 11), dlm::menu(1, 1), dlm::menu(2, 1), dlm::key_ints({2}), dlm::end()});
  EXPECT_TRUE(shown(run, 76));
  EXPECT_TRUE(fs::exists(user_dir() / "M2.QZD"));
  EXPECT_EQ(ovl_entry(2).show, 0);
  EXPECT_EQ(word(ovy2::load_state(2)), ovl::kExists);
  EXPECT_FALSE(qz::mlt::is_open(before));
  session({dlm::menu(1, 5), dlm::key_ints({2}), dlm::end()});
  EXPECT_EQ(ovl_entry(2).show, 1);
  EXPECT_EQ(word(ovy2::load_state(2)), ovl::kLoaded);
  EXPECT_TRUE(qz::mlt::is_open(model(2)));
}

// No room for the filing of a hidden member (120): message 44 and a wait
// that only takes note. A confirm files nothing more and purges nothing;
// the command asks for the next member.
TEST_F(OverlayFunction, NoShowWithoutRoomGoesOnAfterAConfirm) {
  call_in({{"M1", 1, 1}, {"M2", 0, 1}}, {"M1", "M2"});
  const int before = model(2);
  qznet::set_disk_full(true);
  const auto run = session({dlm::menu(1, 11), dlm::menu(1, 1), dlm::menu(2, 1), dlm::key_ints({2}), dlm::confirm(),
                            dlm::end()});
  qznet::set_disk_full(false);
  const auto s = run.shown();
  EXPECT_EQ(std::count(s.begin(), s.end(), 44), 1) << "no second filing";
  const auto at44 = std::find(s.begin(), s.end(), 44);
  EXPECT_NE(std::find(at44, s.end(), 10), s.end()) << "the member prompt again";
  EXPECT_FALSE(shown(run, 76));
  EXPECT_EQ(ovl_entry(2).show, 0);
  EXPECT_EQ(word(ovy2::load_state(2)), ovl::kLoaded);
  EXPECT_EQ(model(2), before);
  EXPECT_TRUE(qz::mlt::is_open(before));
}

// A filing refused for lack of privilege purges nothing: the member keeps
// its model, stays hidden, and the failure is reported.
TEST_F(OverlayFunction, NoShowKeepsAMemberWhoseFilingFailed) {
  call_in({{"M1", 1, 1}, {"M2", 0, 1}}, {"M1", "M2"});
  const int before = model(2);
  login("GUEST", "GUESTPW");
  const auto run = session({dlm::menu(1, 11), dlm::menu(1, 1), dlm::menu(2, 1), dlm::key_ints({2}), dlm::end()});
  EXPECT_TRUE(shown(run, 119));
  EXPECT_FALSE(shown(run, 76));
  EXPECT_FALSE(shown(run, 78));
  EXPECT_EQ(ovl_entry(2).show, 0);
  EXPECT_EQ(word(ovy2::load_state(2)), ovl::kLoaded);
  EXPECT_EQ(model(2), before);
  EXPECT_TRUE(qz::mlt::is_open(before));
}

// The active member can neither be hidden nor given another priority;
// priorities outside 1..200 are refused and asked again.
TEST_F(OverlayFunction, RefusalsOfNoShowAndPriority) {
  call_in({{"M1", 1, 1}, {"M2", 0, 1}}, {"M1", "M2"});
  const int priority = ovl_entry(1).priority;
  const auto hide = session({dlm::menu(1, 11), dlm::key_ints({1}), dlm::end()});
  EXPECT_TRUE(shown(hide, 75));
  EXPECT_EQ(ovl_entry(1).show, 1);
  const auto active_priority = session({dlm::menu(1, 7), dlm::key_ints({1}), dlm::end()});
  EXPECT_TRUE(shown(active_priority, 94));
  EXPECT_EQ(ovl_entry(1).priority, priority);
  const auto run = session({dlm::menu(1, 7), dlm::key_ints({2}), dlm::key_ints({0}), dlm::key_ints({201}),
                            dlm::key_ints({150}), dlm::end()});
  const auto s = run.shown();
  EXPECT_EQ(std::count(s.begin(), s.end(), 26), 2);
  EXPECT_EQ(ovl_entry(2).priority, 150);
}

// The plot flag follows menu 5 line 1 and changes no display.
TEST_F(OverlayFunction, PlotChangesTheFlagOnly) {
  call_in({{"M1", 1, 1}, {"M2", 0, 1}}, {"M1", "M2"});
  ASSERT_EQ(ovl_entry(2).plot, 1);
  qz::display::reset();
  const auto run = session({dlm::menu(1, 8), dlm::menu(1, 2), dlm::key_ints({2}), dlm::end()});
  EXPECT_TRUE(shown(run, 29));
  EXPECT_EQ(ovl_entry(2).plot, 0);
  for (const auto& line : qz::display::log()) EXPECT_EQ(line.find("TraverseSSR"), std::string::npos) << line;
  session({dlm::menu(1, 8), dlm::menu(1, 1), dlm::key_ints({2}), dlm::end()});
  EXPECT_EQ(ovl_entry(2).plot, 1);
}

// Colour off and on through the command, then a colour chosen in the
// colour panel, which the command closes again with COLR word 0 restored.
TEST_F(OverlayFunction, ColourSwitchAndColourPanel) {
  call_in({{"M1", 1, 1}, {"M2", 0, 1}}, {"M1", "M2"});
  ASSERT_EQ(ovl_entry(2).colour, 2);
  session({dlm::menu(1, 9), dlm::menu(1, 2), dlm::key_ints({2}), dlm::end()});
  EXPECT_EQ(ovl_entry(2).colour, -2);
  session({dlm::menu(1, 9), dlm::menu(1, 1), dlm::key_ints({2}), dlm::end()});
  EXPECT_EQ(ovl_entry(2).colour, 2);

  qz::col::reset();
  FKOVY3.word(ovy3::kUseColourPanel) = 0;
  COLR.word(0) = 41;
  qz::col::script({7});
  session({dlm::menu(1, 10), dlm::key_ints({2}), dlm::confirm(), dlm::popup(55, 1, 10), dlm::end()});
  EXPECT_EQ(ovl_entry(2).colour, 7);
  const auto& calls = qz::col::panel().calls;
  EXPECT_NE(std::find(calls.begin(), calls.end(), "open"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "driver 7"), calls.end());
  EXPECT_EQ(calls.back(), "close");
  EXPECT_FALSE(qz::col::panel().open);
  EXPECT_EQ(FKOVY3.word(ovy3::kColourPanelOpen), 0);
  EXPECT_EQ(COLR.word(0), 41);

  // keyed colours: 0..120 taken, others refused (message 34)
  const auto keyed = session({dlm::menu(1, 10), dlm::key_ints({2}), dlm::key_ints({121}), dlm::key_ints({0}),
                              dlm::end()});
  EXPECT_TRUE(shown(keyed, 34));
  EXPECT_EQ(ovl_entry(2).colour, 0);
  FKOVY3.word(ovy3::kUseColourPanel) = 0;
  qz::col::reset();
}

}  // namespace
