// Tests of storing and restoring status sets on an overlay called through
// the overlay-aware drawing call: a stored set is filed with the overlay
// drawing and restored after the overlay was closed and called again; the
// command reports a failed filing and a member that cannot be shown again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "QZOVL/completion/filed_overlay.h"
#include "qzdlm.h"
#include "qzdrm1.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "qzssr.h"
#include "qzut3_mnbar.h"
#include "support/dialogue_harness.h"
#include "support/qz_overlay.h"

namespace {

namespace ovy2 = qz::ovy2;

class StatusSetFiling : public qz::test::OverlayCompletion {
 protected:
  void SetUp() override {
    OverlayCompletion::SetUp();
    file_overlay({{"M1", 1, 1}, {"M2", 0, 1}, {"M3", 0, 0}}, {"M1", "M2", "M3"});
    open_overlay();
    DLM_msg_setblock(23);
  }
  void TearDown() override {
    DLM_msg_endblock(23);
    OverlayCompletion::TearDown();
  }
  void open_overlay() {
    int32_t status = -1;
    ASSERT_EQ(call_overlay(&status), 0);
    ASSERT_EQ(status, 0);
  }
  static int active_member() {
    int a = 0;
    C_ovut2_getact(&a);
    return a;
  }
  static int active_member_model() {
    int m = 0;
    C_ovut2_ovactmno(&m);
    return m;
  }
};

TEST_F(StatusSetFiling, SetsSurviveFilingAndCallingAgain) {
  // Stored state: member 2 active, member 1 hidden and unplotted, member 3
  // shown with priority 9.
  ASSERT_EQ(C_ovut2_chgact(2, C_flut_passwd_only_cb, 8), 0);
  const int one[] = {1}, three[] = {3};
  C_ovut1_utnsho(1, one);
  C_ovut1_utplot(1, one, 0);
  int failed = 0;
  C_ovut1_utsho(1, three, &failed);
  ASSERT_EQ(C_ovut1_utprty(3, 9), 0);
  FKOVY3.word(qz::ovy3::kStoreOption) = 1;
  int event = 0;
  EXPECT_EQ(C_fkov1_statkeep(4, &event), 0);
  EXPECT_EQ(MD.active(), active_member_model());
  EXPECT_EQ(qz::dlm::shown_messages().back(), 35);

  C_ovut2_ovclear();
  C_drm_flclose(FKOVY2.word(ovy2::kOverlayModel));
  open_overlay();
  ASSERT_EQ(active_member(), 2);  // as filed with the member list
  // Changed after the call: member 1 active and plotted, member 3 hidden.
  ASSERT_EQ(C_ovut2_chgact(1, C_flut_passwd_only_cb, 8), 0);
  C_ovut1_utplot(1, one, 1);
  C_ovut1_utnsho(1, three);
  ASSERT_EQ(C_ovut1_utprty(3, 2), 0);
  ASSERT_EQ(ovl_entry(1).show, 1);

  qz::ut3::reset_menu_bar();
  EXPECT_EQ(C_fkov1_statrstr(4, &failed), 0);
  EXPECT_EQ(failed, 0);
  // the active member changed back: the menu bar's origin is checked
  EXPECT_EQ(qz::ut3::origin_bar_refreshes(), 1);
  EXPECT_EQ(active_member(), 2);
  EXPECT_EQ(MD.active(), active_member_model());
  EXPECT_EQ(ovl_entry(1).show, 0);
  EXPECT_EQ(ovl_entry(1).plot, 0);
  EXPECT_EQ(ovl_entry(3).show, 1);
  EXPECT_EQ(ovl_entry(3).priority, 9);
  EXPECT_OVERLAY_SOUND();
}

TEST_F(StatusSetFiling, RestoresThatFindNoSet) {
  int event = 0;
  ASSERT_EQ(C_fkov1_statkeep(3, &event), 0);
  struct Case {
    int set, result;
  };
  for (const Case c : {Case{1, 2}, Case{2, 2}, Case{5, 2}, Case{0, 4}, Case{21, 4}}) {
    // Made current elsewhere: every early return gives the active member's
    // model back.
    C_mltmi_miactv(FKOVY2.word(ovy2::kOverlayModel));
    int failed = -1;
    EXPECT_EQ(C_fkov1_statrstr(c.set, &failed), c.result) << c.set;
    EXPECT_EQ(MD.active(), active_member_model()) << c.set;
  }
  EXPECT_OVERLAY_SOUND();
}

// The command run as the overlay menu runs it: menu 4 line 1, value 1 the
// store mode, values 2 to 21 the sets 1 to 20.
class StatusSetCommand : public StatusSetFiling {
 protected:
  void SetUp() override {
    StatusSetFiling::SetUp();
    DLM_msg_endblock(23);  // the run opens its own blocks
  }
  void TearDown() override {
    DLM_msg_setblock(23);
    StatusSetFiling::TearDown();
  }
  qz::test::DialogueRun run(qz::dlm::Script script) {
    script.push_back(qz::dlm::end());
    qz::test::DialogueOptions o;
    o.expect_return = 6;
    return qz::test::run_dialogue(
        [] {
          DLM_menu_setblock(23);
          DLM_msg_setblock(23);
          int event = 0;
          C_fkov1_ovstatus(&event);
          DLM_msg_endblock(23);
          DLM_menu_endblock(23);
          return event;
        },
        std::move(script), o);
  }
  static std::vector<int> numbers(const qz::test::DialogueRun& r) {
    std::vector<int> out;
    for (const auto& m : r.messages)
      if (m.kind.rfind("pcmsg", 0) == 0 && m.number != 19 && m.number != 20) out.push_back(m.number);
    return out;
  }
};

TEST_F(StatusSetCommand, StoreThenRestore) {
  namespace dlm = qz::dlm;
  const int two[] = {2};
  C_ovut1_utnsho(1, two);
  // Store set 2 (hidden member 2), then show member 2 again.
  auto r = run({dlm::menu(1, 1), dlm::menu(1, 3)});
  EXPECT_EQ(numbers(r), (std::vector<int>{84, 114, 117, 84}));
  EXPECT_EQ(FKOVY3.word(qz::ovy3::kStatusSetRuns), 0);
  int failed = 0;
  C_ovut1_utsho(1, two, &failed);
  ASSERT_EQ(ovl_entry(2).show, 1);
  // Set 4 was never stored; set 2 hides member 2 again.
  r = run({dlm::menu(1, 5), dlm::menu(1, 3)});
  EXPECT_EQ(numbers(r), (std::vector<int>{84, 123, 84, 84}));
  EXPECT_EQ(ovl_entry(2).show, 0);
  EXPECT_EQ(MD.active(), active_member_model());
  EXPECT_OVERLAY_SOUND();
}

// The failures the command hands to the overlay error report: a store
// whose filing of the overlay drawing is refused (90, no privilege) for the
// overlay drawing, and a restore whose member drawing is gone (1, the
// drawing does not exist) for that member, after message 116 with its
// number. Both are reported as calls (kind 0) with the styles 4 and 4; the
// filing's own report through its callback (kind 3) comes before.
TEST_F(StatusSetCommand, FailuresGoToTheErrorReport) {
  namespace dlm = qz::dlm;
  const auto reports = [] {
    std::vector<std::string> out;
    for (const auto& line : qz::display::log())
      if (line.rfind("C_errut_dwgio_errut 0 ", 0) == 0) out.push_back(line);
    return out;
  };
  const std::string prefix = "C_errut_dwgio_errut 0 " + std::to_string(0x80200) + " 4 4 " +
                             std::to_string(qz::test::kWin) + " ";
  struct Case {
    const char* what;
    bool store;  // store a set with filing (else restore one)
    std::vector<int> messages;
    int code;
  };
  const std::vector<Case> cases = {
      {"store, filing refused", true, {84, 115, 117, 84}, 90},
      {"restore, member drawing gone", false, {84, 116, 84}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    if (c.store) {
      FKOVY3.word(qz::ovy3::kStoreOption) = 1;
      login("GUEST", "GUESTPW");
    } else {
      // Set 2 shows member 3; member 3 is then hidden and purged, and its
      // drawing deleted.
      const int three[] = {3};
      int failed = 0;
      ASSERT_EQ(C_ovut1_utsho(1, three, &failed), 0);
      FKOVY3.word(qz::ovy3::kStoreOption) = 0;
      int event = 0;
      ASSERT_EQ(C_fkov1_statkeep(2, &event), 0);
      C_ovut1_utnsho(1, three);
      ASSERT_EQ(C_ovut2_purge(3), 0);
      ASSERT_TRUE(std::filesystem::remove(user_dir() / "M3.QZD"));
    }
    const std::size_t before = reports().size();
    const auto r = c.store ? run({dlm::menu(1, 1), dlm::menu(1, 3)}) : run({dlm::menu(1, 3)});
    EXPECT_EQ(numbers(r), c.messages);
    const std::vector<std::string> all = reports();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()),
              std::vector<std::string>{prefix + std::to_string(c.code)});
    if (!c.store) {
      std::int32_t failed_member = 0;
      for (const auto& m : r.messages)
        if (m.number == 116 && !m.ints.empty()) failed_member = m.ints[0];
      EXPECT_EQ(failed_member, 3);
      EXPECT_EQ(ovl_entry(3).show, 0);
    }
    EXPECT_EQ(MD.active(), active_member_model());
    login("ALICE", "ALICEPW");
  }
}

TEST_F(StatusSetCommand, ConfirmSwitchesTheStoreOption) {
  namespace dlm = qz::dlm;
  FKOVY3.word(qz::ovy3::kStoreOption) = 0;
  const auto r = run({dlm::menu(1, 1), dlm::confirm(), dlm::confirm(), dlm::confirm()});
  EXPECT_EQ(numbers(r), (std::vector<int>{84, 114, 115, 114, 115}));
  EXPECT_EQ(FKOVY3.word(qz::ovy3::kStoreOption), 1);
}

}  // namespace
