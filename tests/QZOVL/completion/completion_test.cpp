// Tests of the overlay completion at a drawing call: an overlay drawing and
// its member drawings are filed on the native stand-in volume; the overlay
// is called through the overlay-aware drawing call and the member model
// services work on the members it loaded. The overlay tables are checked
// against each other and the stored list after every step.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "QZOVL/completion/filed_overlay.h"
#include "qzdrm1.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qzovl.h"
#include "qzut2.h"
#include "qzvmi2.h"
#include "support/qz_overlay.h"

namespace {

namespace ovy2 = qz::ovy2;
namespace ovl = qz::ovl;

TEST_F(OverlayCompletion, StoredActiveMemberStaysActive) {
  file_overlay({{"M1", 0, 1}, {"M2", 1, 1}, {"M3", 0, 1}}, {"M1", "M2", "M3"});
  int32_t status = -1;
  ASSERT_EQ(call_overlay(&status), 0);
  EXPECT_EQ(status, 0);
  EXPECT_NE(overlay, 0);
  EXPECT_EQ(word(ovy2::kOverlayModel), overlay);
  EXPECT_EQ(ovl_entry(2).status, ovl::kActive);
  EXPECT_EQ(word(ovy2::kCurrentMember), 3);  // the last member called
  EXPECT_EQ(word(ovy2::kOverlayMode), 1);
  EXPECT_EQ(word(ovy2::kMemberCount), 3);
  EXPECT_EQ(word(ovy2::kShownLoaded), 3);
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(word(ovy2::load_state(n)), ovl::kLoaded) << n;
    EXPECT_TRUE(qz::mlt::is_open(word(ovy2::member_model(n)))) << n;
  }
  EXPECT_DOUBLE_EQ(UNITS.real(8), UNITS.real(0) / 25400.0);
  EXPECT_OVERLAY_SOUND();
}

// The active member's drawing is missing: the member that becomes active
// depends on what was loaded before it.
TEST_F(OverlayCompletion, MissingActiveMemberMovesTheActiveStatus) {
  struct Case {
    std::vector<Member> members;
    std::vector<std::string> stored;
    int active;       // member active after the call
    int last_called;  // FKOVY2 word 1
  };
  const std::vector<Case> cases = {
      // an earlier loaded member takes over
      {{{"M1", 0, 1}, {"M2", 1, 1}, {"M3", 0, 1}}, {"M1", "M3"}, 1, 3},
      // none loaded before it: the next inactive member is shown and called
      {{{"M1", 0, 0}, {"M2", 1, 1}, {"M3", 0, 0}}, {"M1", "M3"}, 3, 3},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    TearDown();
    SetUp();
    const Case& c = cases[i];
    file_overlay(c.members, c.stored);
    int32_t status = -1;
    ASSERT_EQ(call_overlay(&status), 0);
    EXPECT_EQ(status, 1);
    int active = 0;
    C_ovut2_getact(&active);
    EXPECT_EQ(active, c.active);
    EXPECT_EQ(word(ovy2::load_state(c.active)), ovl::kLoaded);
    EXPECT_EQ(ovl_entry(c.active).show, 1);
    EXPECT_EQ(word(ovy2::not_allocated(2)), 1);
    EXPECT_EQ(ovl_entry(2).status, ovl::kInactive);
    EXPECT_EQ(word(ovy2::kCurrentMember), c.last_called);
    EXPECT_OVERLAY_SOUND();
  }
}

TEST_F(OverlayCompletion, NoLoadableMemberGetsTheTemporaryMember) {
  file_overlay({{"M1", 1, 1}, {"M2", 0, 1}}, {});
  int32_t status = -1;
  ASSERT_EQ(call_overlay(&status), 0);
  EXPECT_EQ(status, 1);
  int active = 0;
  C_ovut2_getact(&active);
  EXPECT_EQ(active, 3);  // the first free slot
  EXPECT_EQ(name_of(3), std::string("TEMP") + std::string(16, ' '));
  EXPECT_EQ(word(ovy2::kMemberCount), 3);
  EXPECT_EQ(word(ovy2::kCurrentMember), 3);
  EXPECT_EQ(word(ovy2::kOverlayMode), 1);
  EXPECT_OVERLAY_SOUND();
  const auto stored = qz::test::stored_member_list(overlay);
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[2].status, ovl::kActive);

}

// A stored list that names a "TEMP" member already: its slot is reused,
// even past a free slot, and the member count does not grow.
TEST_F(OverlayCompletion, TemporaryMemberReusesItsSlot) {
  file_overlay({{"M1", 1, 1}, {"", 9, 0}, {"TEMP", 0, 0}}, {});
  int32_t status = -1;
  ASSERT_EQ(call_overlay(&status), 0);
  EXPECT_EQ(status, 1);
  int active = 0;
  C_ovut2_getact(&active);
  EXPECT_EQ(active, 3);
  EXPECT_EQ(ovl_entry(2).status, ovl::kFree);
  EXPECT_EQ(word(ovy2::kMemberCount), 2);
  EXPECT_EQ(word(ovy2::kLastUsed), 3);
  EXPECT_EQ(ovl_entry(3).show, 1);
  EXPECT_OVERLAY_SOUND();
}

// The overlay drawing filed after a temporary member was added (the
// temporary drawing itself never filed): the next call reuses the "TEMP"
// slot and starts a new empty drawing for it; the member count stays.
TEST_F(OverlayCompletion, ASecondCallReusesTheTemporaryMember) {
  file_overlay({{"M1", 1, 1}, {"M2", 0, 1}}, {});
  int32_t status = -1;
  ASSERT_EQ(call_overlay(&status), 0);
  ASSERT_EQ(status, 1);
  ASSERT_EQ(word(ovy2::kMemberCount), 3);
  const int first_temp = word(ovy2::member_model(3));
  char name[21] = "OVL1";
  qz::test::callback_log().answers = {2};  // replace the stored overlay drawing
  ASSERT_EQ(C_drm_flfile(overlay, qz::test::kWin, "MECH", "ALICE", name, 0, qz::test::file_callback), 0);
  C_ovut2_ovclear();
  C_drm_flclose(overlay);
  ASSERT_FALSE(qz::mlt::is_open(first_temp));
  ASSERT_EQ(open_models(), 0);

  ASSERT_EQ(call_overlay(&status), 0);
  EXPECT_EQ(status, 1);
  int active = 0;
  C_ovut2_getact(&active);
  EXPECT_EQ(active, 3);
  EXPECT_EQ(name_of(3), std::string("TEMP") + std::string(16, ' '));
  EXPECT_EQ(word(ovy2::kMemberCount), 3);
  EXPECT_EQ(word(ovy2::kLastUsed), 3);
  EXPECT_TRUE(qz::mlt::is_open(word(ovy2::member_model(3))));
  EXPECT_OVERLAY_SOUND();
}

// 200 members, none free, none "TEMP", none loadable: no temporary member;
// the call ends with the overlay closed and the tables initial.
TEST_F(OverlayCompletion, FullListWithoutTemporaryMemberClosesTheOverlay) {
  std::vector<std::string> names;
  for (int n = 1; n <= 200; ++n) names.push_back("X" + std::to_string(n));
  std::vector<Member> full;
  for (int n = 1; n <= 200; ++n) full.push_back({names[static_cast<std::size_t>(n - 1)].c_str(), n == 1 ? 1 : 0, 1});
  file_overlay(full, {});
  const int before = open_models();
  int32_t status = -1;
  EXPECT_EQ(call_overlay(&status), 80);
  EXPECT_EQ(overlay, 0);
  EXPECT_EQ(open_models(), before);
  EXPECT_EQ(word(ovy2::kOverlayMode), 0);
  EXPECT_EQ(word(ovy2::kOverlayModel), 0);
  EXPECT_EQ(word(ovy2::kLastUsed), 0);
}

TEST_F(OverlayCompletion, MemberServicesOnTheCalledOverlay) {
  file_overlay({{"M1", 1, 1}, {"M2", 0, 0}, {"M3", 0, 1}}, {"M1", "M2", "M3"});
  int32_t status = -1;
  ASSERT_EQ(call_overlay(&status), 0);
  ASSERT_EQ(status, 0);  // M2 is not shown in the list: checked, not called
  EXPECT_EQ(word(ovy2::load_state(2)), ovl::kExists);
  EXPECT_OVERLAY_SOUND();

  // showing a shown member: nothing called
  const auto opened = open_models();
  EXPECT_EQ(C_ovut2_chgsho(3, 1, call_callback, 8), 0);
  EXPECT_EQ(open_models(), opened);
  // hiding the active member is refused
  EXPECT_EQ(C_ovut2_chgsho(1, 0, call_callback, 8), 4);
  EXPECT_EQ(ovl_entry(1).show, 1);
  EXPECT_OVERLAY_SOUND();

  // showing the unloaded member calls it; symbol mode 1 adds 0x40
  qz::ut2::set_symbol_mode(1);
  const int shown = word(ovy2::kShownLoaded);
  EXPECT_EQ(C_ovut2_chgsho(2, 1, call_callback, 8), 0);
  EXPECT_EQ(word(ovy2::kShownLoaded), shown + 1);
  EXPECT_EQ(word(ovy2::load_state(2)), ovl::kLoaded);
  EXPECT_TRUE(qz::mlt::is_open(word(ovy2::member_model(2))));
  EXPECT_OVERLAY_SOUND(false);

  // hiding and purging an inactive member
  EXPECT_EQ(C_ovut2_chgsho(3, 0, call_callback, 8), 0);
  const int m3 = word(ovy2::member_model(3));
  EXPECT_EQ(C_ovut2_purge(3), 0);
  EXPECT_FALSE(qz::mlt::is_open(m3));
  EXPECT_EQ(word(ovy2::load_state(3)), ovl::kExists);
  EXPECT_EQ(word(ovy2::member_model(3)), 0);
  EXPECT_OVERLAY_SOUND(false);
}

// A member whose drawing is missing cannot be shown; the tables stay.
TEST_F(OverlayCompletion, ShowingAMissingMemberChangesNothing) {
  file_overlay({{"M1", 1, 1}, {"M2", 0, 1}}, {"M1"});
  int32_t status = -1;
  ASSERT_EQ(call_overlay(&status), 0);
  ASSERT_EQ(word(ovy2::not_allocated(2)), 1);
  const int shown = word(ovy2::kShownLoaded);
  EXPECT_NE(C_ovut2_chgsho(2, 1, call_callback, 8), 0);
  EXPECT_EQ(word(ovy2::kShownLoaded), shown);
  EXPECT_EQ(word(ovy2::member_model(2)), 0);
  EXPECT_EQ(ovl_entry(2).show, 0);
  EXPECT_OVERLAY_SOUND();
}

}  // namespace
