// Tests of the member model services on an overlay called through the
// overlay-aware drawing call: showing with the member call options,
// switching the active member, reloading, replacing and deleting members,
// the completion of mode 13, the interruption of the member calls and the
// close of the overlay drawing through the drawing-window layer. The overlay
// tables are checked against each other and the stored list after every
// step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "QZOVL/completion/filed_overlay.h"
#include "qzcvt.h"
#include "qzdlm.h"
#include "qzdrm1.h"
#include "qzincl_ovly.h"
#include "qzincl_qzfile.h"
#include "qzmlt.h"
#include "qznet.h"
#include "qzovl.h"
#include "qzut2.h"
#include "qzvmi1.h"
#include "qzvmi2.h"
#include "support/qz_overlay.h"
#include "sys.h"

namespace {

namespace ovy2 = qz::ovy2;
namespace ovl = qz::ovl;
namespace fs = std::filesystem;

class MemberServices : public qz::test::OverlayCompletion {
 protected:
  void TearDown() override {
    SYS_proc_wait();
    qz::cvt::clear_model_type();
    qz::cvt::reset_v2dchk();
    OverlayCompletion::TearDown();
  }
  // Files the overlay and its members and calls it; the call must succeed.
  void open(const std::vector<Member>& members, const std::vector<std::string>& stored, int expected = 0) {
    file_overlay(members, stored);
    int32_t status = -1;
    ASSERT_EQ(call_overlay(&status), 0);
    ASSERT_EQ(status, expected);
    qz::mlt::reset_micsav();
  }
  static int active_member() {
    int a = 0;
    C_ovut2_getact(&a);
    return a;
  }
  void remove_drawing(const std::string& name) { ASSERT_TRUE(fs::remove(user_dir() / (name + ".QZD"))); }
  static std::vector<int> closes() { return qz::mlt::close_calls(); }
  // Installs the user-exit program as D:\<name>, ending with `code`, and
  // defines it as the check exit of drawing calls.
  void veto_calls() {
    const fs::path exe = base / "d" / "check";
    fs::copy_file(QZ_UEXIT_PROG, exe, fs::copy_options::overwrite_existing);
    std::ofstream(exe.string() + ".cfg") << (base / "exit.log").string() << "\n0\n3\n";
    std::ofstream(base / "d" / "UEXIT.DEF", std::ios::binary) << "CALL_CHECK_SHELL=D:\\check\n";
    qz::qzfile::set_user_exit_path("D:\\UEXIT.DEF");
    ASSERT_EQ(C_uexit_uexitfl(), 0);
  }
};

// Showing a member that is not loaded calls it with 0x32000, or 0xb2000
// with flag 8, and 0x40 more in symbol modes 1 and 3: the symbol set-up,
// the privilege check and the exits of the call show which bits it got.
TEST_F(MemberServices, ShowingCallsWithTheMemberOptions) {
  struct Case {
    int flags;
    int symbol_mode;
    bool guest;   // logged in without privilege for MECH / ALICE
    bool veto;    // a check exit of drawing calls that says no
    int result;
    int symbol_setups;
  };
  const std::vector<Case> cases = {
      {8, 0, false, false, 0, 0},  {8, 1, false, false, 0, 1}, {8, 3, false, false, 0, 1},
      {0, 2, false, false, 0, 0},  {0, 1, false, false, 0, 1}, {8, 0, true, false, 90, 0},
      {8, 0, false, true, 81, 0},  {0, 0, false, true, 0, 0},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    TearDown();
    SetUp();
    const Case& c = cases[i];
    open({{"M1", 1, 1}, {"M2", 0, 0}}, {"M1", "M2"});
    ASSERT_EQ(word(ovy2::load_state(2)), ovl::kExists);
    if (c.guest) login("GUEST", "GUESTPW");
    if (c.veto) veto_calls();
    qz::ut2::set_symbol_mode(c.symbol_mode);
    qz::display::reset();
    const int shown = word(ovy2::kShownLoaded), opened = open_models();
    EXPECT_EQ(C_ovut2_chgsho(2, 1, call_callback, c.flags), c.result);
    EXPECT_EQ(count_of("C_fksy1_autintsy"), c.symbol_setups);
    if (c.result == 0) {
      EXPECT_EQ(word(ovy2::kShownLoaded), shown + 1);
      EXPECT_EQ(word(ovy2::load_state(2)), ovl::kLoaded);
      EXPECT_EQ(C_mltmi_miqatr(model(2), 2), overlay);
      EXPECT_EQ(C_mltmi_miqatr(model(2), 5), ovl_entry(2).priority);
      EXPECT_EQ(C_mltmi_miqatr(model(2), 3), 1);
    } else {
      EXPECT_EQ(word(ovy2::kShownLoaded), shown);
      EXPECT_EQ(word(ovy2::load_state(2)), ovl::kExists);
      EXPECT_EQ(ovl_entry(2).show, 0);
      EXPECT_EQ(open_models(), opened);
    }
    EXPECT_OVERLAY_SOUND(false);
  }
}

// A member whose drawing is an overlay drawing itself is refused by the
// member call (55) and stays hidden.
TEST_F(MemberServices, ShowingAnOverlayDrawingIsRefused) {
  open({{"M1", 1, 1}, {"M2", 0, 0}}, {"M1"});
  file_member("M2", 25.4, true);
  EXPECT_EQ(C_ovut2_chgsho(2, 1, call_callback, 8), 55);
  EXPECT_EQ(ovl_entry(2).show, 0);
  EXPECT_EQ(model(2), 0);
  EXPECT_OVERLAY_SOUND();
}

TEST_F(MemberServices, SwitchingTheActiveMember) {
  open({{"M1", 1, 1}, {"M2", 0, 0}, {"M3", 0, 1}}, {"M1", "M2", "M3"});
  qz::cvt::set_model_type(2);

  // to the active member: nothing loaded, nothing closed
  const auto closed = closes().size();
  const int opened = open_models();
  EXPECT_EQ(C_ovut2_chgact(1, call_callback, 8), 0);
  EXPECT_EQ(open_models(), opened);
  EXPECT_EQ(closes().size(), closed);
  EXPECT_TRUE(qz::cvt::v2dchk_calls().empty());

  // to a loaded member: its model active, older-format check, view back
  EXPECT_EQ(C_ovut2_chgact(3, call_callback, 8), 0);
  EXPECT_EQ(active_member(), 3);
  EXPECT_EQ(ovl_entry(1).status, ovl::kInactive);
  EXPECT_EQ(word(ovy2::kCurrentMember), 3);
  EXPECT_EQ(MD.active(), model(3));
  EXPECT_EQ(FKOVY3.word(qz::ovy3::kViewSaved), 0);
  EXPECT_EQ(qz::cvt::v2dchk_calls(), std::vector<int>{model(3)});
  EXPECT_EQ(open_models(), opened);
  EXPECT_OVERLAY_SOUND(false);

  // to a member that is not loaded: called, shown, active
  const int shown = word(ovy2::kShownLoaded);
  EXPECT_EQ(C_ovut2_chgact(2, call_callback, 8), 0);
  EXPECT_EQ(active_member(), 2);
  EXPECT_EQ(ovl_entry(2).show, 1);
  EXPECT_EQ(word(ovy2::kShownLoaded), shown + 1);
  EXPECT_EQ(MD.active(), model(2));
  EXPECT_EQ(open_models(), opened + 1);
  EXPECT_OVERLAY_SOUND(false);
}

// Colour mode 1 gives the active member its colour switched off. A switch
// that fails leaves the old member active with an active member's colour; a
// switch that succeeds swaps the two.
TEST_F(MemberServices, SwitchColoursFollowTheOutcome) {
  struct Case {
    bool guest;          // the call of member 2 is refused for privilege
    int result;
    int active;          // afterwards
    int colour1, colour2;  // effective colours of members 1 and 2 afterwards
  };
  const std::vector<Case> cases = {
      {true, 4, 1, -1, 0},
      {false, 0, 2, 1, -2},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    TearDown();
    SetUp();
    const Case& c = cases[i];
    open({{"M1", 1, 1}, {"M2", 0, 0}}, {"M1", "M2"});
    FKOVY2.word(ovy2::kColourMode) = 1;
    ASSERT_EQ(C_ovut2_ovcolr(model(1), ovl_entry(1).colour), 0);
    ASSERT_EQ(C_mltmi_miqatr(model(1), 4), -1);
    if (c.guest) login("GUEST", "GUESTPW");
    EXPECT_EQ(C_ovut2_chgact(2, call_callback, 8), c.result);
    EXPECT_EQ(active_member(), c.active);
    EXPECT_EQ(C_mltmi_miqatr(model(1), 4), c.colour1);
    if (model(2) != 0) {
      EXPECT_EQ(C_mltmi_miqatr(model(2), 4), c.colour2);
    }
    EXPECT_OVERLAY_SOUND(false);
  }
}

TEST_F(MemberServices, ReloadingAMember) {
  open({{"M1", 1, 1}, {"M2", 0, 1}}, {"M1", "M2"});
  const int m1 = model(1), m2 = model(2);

  // mode 1 with equal stamps: nothing reloaded
  EXPECT_EQ(C_ovut2_ovrecall(1, 1, 2, call_callback), 0);
  EXPECT_EQ(model(2), m2);
  EXPECT_TRUE(qz::mlt::is_open(m2));

  // mode 1 with the model's stamp older than the file's: a new model
  const int32_t older[6] = {1999, 1, 1, 0, 0, 0};
  ASSERT_EQ(C_mltmi_mistim(m2, older), 0);
  EXPECT_EQ(C_ovut2_ovrecall(1, 1, 2, call_callback), 0);
  EXPECT_NE(model(2), m2);
  EXPECT_EQ(word(ovy2::load_state(2)), ovl::kLoaded);
  EXPECT_EQ(C_mltmi_miqatr(model(2), 2), overlay);
  EXPECT_EQ(C_mltmi_miqatr(model(2), 3), 1);
  const auto closed = closes();
  EXPECT_EQ(std::count(closed.begin(), closed.end(), m2), 1);
  EXPECT_EQ(MD.active(), m1);
  EXPECT_OVERLAY_SOUND(false);

  // mode 0: the active member's model is replaced and made active
  EXPECT_EQ(C_ovut2_ovrecall(0, 1, 2, call_callback), 0);
  EXPECT_NE(model(1), m1);
  EXPECT_EQ(MD.active(), model(1));
  EXPECT_FALSE(qz::mlt::is_open(m1));
  EXPECT_OVERLAY_SOUND(false);

  // mode 1 without the member's file: no stamp to compare
  remove_drawing("M2");
  const int m2b = model(2);
  EXPECT_EQ(C_ovut2_ovrecall(1, 1, 2, call_callback), 991);
  EXPECT_EQ(model(2), m2b);
  EXPECT_TRUE(qz::mlt::is_open(m2b));

  // a refused call keeps the old model
  const int kept = model(1);
  login("GUEST", "GUESTPW");
  EXPECT_EQ(C_ovut2_ovrecall(0, 1, 2, call_callback), 991);
  EXPECT_EQ(model(1), kept);
  EXPECT_TRUE(qz::mlt::is_open(kept));
  EXPECT_EQ(MD.active(), kept);
  EXPECT_OVERLAY_SOUND(false);
}

// Refusals of a replacement: the tables stay as they were.
TEST_F(MemberServices, ReplacementsThatAreRefused) {
  struct Case {
    int mode;
    const char* name;
    bool guest;
    int result;
  };
  const std::vector<Case> cases = {
      {1, "M3", false, 3},      // another member's name
      {0, "M2", false, 3},      // the member's own name
      {1, "OVL2", false, 55},   // an overlay drawing
      {1, "NOSUCH", false, 1},  // no such drawing
      {1, "M4", true, 90},      // no privilege
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    TearDown();
    SetUp();
    const Case& c = cases[i];
    file_member("M4");
    file_member("OVL2", 25.4, true);
    open({{"M1", 1, 1}, {"M2", 0, 1}, {"M3", 0, 1}}, {"M1", "M2", "M3"});
    if (c.guest) login("GUEST", "GUESTPW");
    const int m2 = model(2), opened = open_models();
    EXPECT_EQ(C_ovut2_replmem(c.mode, 2, qz::test::drawing_name(c.name).data(), call_callback, 8), c.result);
    EXPECT_EQ(name_of(2), std::string(qz::test::drawing_name("M2").data(), 20));
    EXPECT_EQ(model(2), m2);
    EXPECT_EQ(open_models(), opened);
    EXPECT_OVERLAY_SOUND();
  }
}

// A drawing that cannot be started into a free slot leaves the slot free,
// without the defaults of a new entry.
TEST_F(MemberServices, AFailedStartLeavesAFreeSlotFree) {
  open({{"M1", 1, 1}, {"M2", 0, 1}}, {"M1", "M2"});
  login("GUEST", "GUESTPW");
  const auto name = qz::test::drawing_name("NEW3");
  EXPECT_EQ(C_ovut2_replmem(0, 3, name.data(), call_callback, 8), 90);
  EXPECT_EQ(ovl_entry(3).status, ovl::kFree);
  EXPECT_EQ(ovl_entry(3).priority, 0);
  EXPECT_EQ(model(3), 0);
  EXPECT_EQ(word(ovy2::kMemberCount), 2);
  EXPECT_EQ(word(ovy2::kShownLoaded), 2);
  EXPECT_OVERLAY_SOUND();
}

TEST_F(MemberServices, ReplacingMembers) {
  file_member("M4");
  file_member("M5");
  open({{"M1", 1, 1}, {"M2", 0, 0}, {"M3", 0, 1}}, {"M1", "M2", "M3"});
  const auto padded = [](const char* n) { return std::string(qz::test::drawing_name(n).data(), 20); };

  // a member that is not loaded only gets the new name
  int opened = open_models();
  EXPECT_EQ(C_ovut2_replmem(1, 2, padded("M4").c_str(), call_callback, 8), 0);
  EXPECT_EQ(name_of(2), padded("M4"));
  EXPECT_EQ(model(2), 0);
  EXPECT_EQ(open_models(), opened);
  EXPECT_OVERLAY_SOUND(false);

  // a loaded member gets the called drawing's model, the old one closed
  const int m3 = model(3);
  EXPECT_EQ(C_ovut2_replmem(1, 3, padded("M5").c_str(), call_callback, 8), 0);
  EXPECT_EQ(name_of(3), padded("M5"));
  EXPECT_NE(model(3), m3);
  EXPECT_FALSE(qz::mlt::is_open(m3));
  EXPECT_EQ(C_mltmi_miqatr(model(3), 2), overlay);
  EXPECT_EQ(open_models(), opened);
  EXPECT_OVERLAY_SOUND(false);

  // the active member replaced by a new drawing stays active with it
  const int m1 = model(1);
  EXPECT_EQ(C_ovut2_replmem(0, 1, padded("NEW1").c_str(), call_callback, 8), 0);
  EXPECT_EQ(active_member(), 1);
  EXPECT_NE(model(1), m1);
  EXPECT_EQ(MD.active(), model(1));
  EXPECT_EQ(MD.current(), model(1));
  EXPECT_FALSE(qz::mlt::is_open(m1));
  EXPECT_EQ(FKOVY3.word(qz::ovy3::kViewSaved), 0);
  EXPECT_OVERLAY_SOUND(false);
}

// The first member of an overlay without members gives the overlay drawing
// its view number, its grid (with the grid's show bit) and its units.
TEST_F(MemberServices, TheFirstMemberGivesTheOverlayItsViewGridAndUnits) {
  std::filesystem::create_directories(user_dir());
  {
    int32_t m = 0;
    ASSERT_EQ(C_drm_flstart(kWin, "MECH", "ALICE", "FIRST", 0x800, &m), 0);
    ASSERT_EQ(C_mltmi_miactv(m), 0);
    const double units = 254.0;
    ASSERT_EQ(C_merpl_setupi(&units), 0);
    ASSERT_EQ(C_mgrpl_setview(7), 0);
    const int32_t header[9] = {0, 1, 0, 1, 1, 0, 0, 0, 0};
    const double origin[2] = {1.0, 2.0}, xpitch[20] = {5.0}, ypitch[20] = {4.0};
    ElementPointer grid{};
    int status = -1;
    C_grid_makgrd(0, header, origin, xpitch, ypitch, &grid, &status);
    ASSERT_EQ(status, 0);
    C_mgrpl_setshob(0, &grid);
    char name[21] = "FIRST";
    ASSERT_EQ(C_drm_flfile(m, kWin, "MECH", "ALICE", name, 0, qz::test::file_callback), 0);
    C_drm_flclose(m);
  }
  // an overlay drawing just started: no member yet
  int32_t o = 0;
  ASSERT_EQ(C_drm_flstart(kWin, "MECH", "ALICE", "OVL9", 0x800, &o), 0);
  C_ovut2_ovinitia();
  FKOVY2.word(ovy2::kOverlayModel) = o;
  C_mltmi_miattr(o, 2, o);
  FKOVY2.bytes(ovy2::kDriveByte, 1)[0] = static_cast<unsigned char>(kWin);
  std::memcpy(FKOVY2.bytes(ovy2::kGroupByte, 5).data(), "MECH", 5);
  std::memcpy(FKOVY2.bytes(ovy2::kSubgroupByte, 6).data(), "ALICE", 6);
  UNITS.set_real(0, 1.0);

  const std::string name = std::string("FIRST") + std::string(15, ' ');
  ASSERT_EQ(C_ovut2_replmem(1, 1, name.c_str(), call_callback, 8), 0);
  EXPECT_EQ(ovl_entry(1).status, ovl::kInactive);
  EXPECT_EQ(word(ovy2::load_state(1)), ovl::kLoaded);
  EXPECT_EQ(word(ovy2::kMemberCount), 1);
  EXPECT_EQ(word(ovy2::kShownLoaded), 1);
  EXPECT_EQ(word(ovy2::kLastUsed), 1);
  EXPECT_DOUBLE_EQ(FKOVY2.real(ovy2::kUnitsByte), 254.0);
  EXPECT_DOUBLE_EQ(UNITS.real(8), 254.0 / 25400.0);
  ASSERT_EQ(C_mltmi_micrnt(o), 0);
  ASSERT_EQ(C_mltmi_miactv(o), 0);
  double units = 0.0;
  ASSERT_EQ(C_meqry_getupi(&units), 0);
  EXPECT_DOUBLE_EQ(units, 254.0);
  int view = 0;
  ASSERT_EQ(C_meqry_getview(&view), 0);
  EXPECT_EQ(view, 7);
  ElementPointer grid{};
  ASSERT_EQ(C_meqry_grdptr(2, &grid), 0);
  int type = 0, subtype = 0, shown = -1, length = 0;
  ASSERT_EQ(C_mgqry_gethdr(&grid, &type, &subtype, &shown, &length), 0);
  EXPECT_EQ(shown, 0);
  EXPECT_OVERLAY_SOUND(false);
}

TEST_F(MemberServices, DeletingMembers) {
  // the only real member
  open({{"M1", 1, 1}, {"M2", 0, 1}}, {"M1"}, 1);
  ASSERT_EQ(word(ovy2::not_allocated(2)), 1);
  EXPECT_EQ(C_ovut2_delmem(1, call_callback, 8), 5);
  EXPECT_EQ(active_member(), 1);
  EXPECT_OVERLAY_SOUND(false);
  // a member that is not allocated can go
  EXPECT_EQ(C_ovut2_delmem(2, call_callback, 8), 0);
  EXPECT_EQ(ovl_entry(2).status, ovl::kFree);
  EXPECT_EQ(word(ovy2::kMemberCount), 1);
  EXPECT_OVERLAY_SOUND(false);

  TearDown();
  SetUp();
  open({{"M1", 0, 0}, {"M2", 0, 1}, {"M3", 1, 1}, {"M4", 0, 1}}, {"M1", "M2", "M3", "M4"});
  // an inactive loaded member: its model closed, its slot free
  const int m4 = model(4);
  EXPECT_EQ(C_ovut2_delmem(4, call_callback, 8), 0);
  EXPECT_FALSE(qz::mlt::is_open(m4));
  EXPECT_EQ(ovl_entry(4).status, ovl::kFree);
  EXPECT_EQ(word(ovy2::kLastUsed), 3);
  EXPECT_EQ(word(ovy2::kMemberCount), 3);
  EXPECT_OVERLAY_SOUND(false);
  // the active member: the first loaded shown member takes over
  const int m3 = model(3);
  EXPECT_EQ(C_ovut2_delmem(3, call_callback, 8), 0);
  EXPECT_EQ(active_member(), 2);
  EXPECT_EQ(MD.active(), model(2));
  EXPECT_FALSE(qz::mlt::is_open(m3));
  EXPECT_EQ(ovl_entry(3).status, ovl::kFree);
  EXPECT_EQ(ovl_entry(3).priority, 0);
  EXPECT_EQ(model(3), 0);
  EXPECT_EQ(word(ovy2::kMemberCount), 2);
  EXPECT_EQ(word(ovy2::kLastUsed), 2);
  EXPECT_OVERLAY_SOUND(false);
  // the active member again: the only other is not loaded, so it is called
  EXPECT_EQ(C_ovut2_delmem(2, call_callback, 8), 0);
  EXPECT_EQ(active_member(), 1);
  EXPECT_EQ(ovl_entry(1).show, 1);
  EXPECT_EQ(word(ovy2::load_state(1)), ovl::kLoaded);
  EXPECT_EQ(MD.active(), model(1));
  EXPECT_EQ(word(ovy2::kMemberCount), 1);
  EXPECT_OVERLAY_SOUND(false);
}

// The successor of a deleted active member that is not loaded: a missing
// drawing is started anew; a call refused for want of privilege fails the
// delete and starts nothing, as the stored drawing still exists (here the
// privilege lookup of the call alone fails, so that a start after it would
// pass its own check).
TEST_F(MemberServices, TheSuccessorOfTheActiveMemberIsCalledOrStarted) {
  struct Case {
    bool removed;      // the successor's drawing deleted after the call
    bool guest;        // logged in without privilege for MECH / ALICE
    bool lookup_fails; // the next privilege lookup fails
    int result;
  };
  const std::vector<Case> cases = {
      {false, false, false, 0}, {true, false, false, 0}, {false, true, false, 5}, {false, false, true, 5}};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    TearDown();
    SetUp();
    const Case& c = cases[i];
    open({{"M1", 1, 1}, {"M2", 0, 0}}, {"M1", "M2"});
    if (c.removed) remove_drawing("M2");
    if (c.guest) login("GUEST", "GUESTPW");
    if (c.lookup_fails) qznet::fail_nth(qznet::Family::privileges, 1, 65);
    const auto stored_m2 = fs::exists(user_dir() / "M2.QZD") ? fs::file_size(user_dir() / "M2.QZD") : 0;
    const int m1 = model(1), opened = open_models();
    EXPECT_EQ(C_ovut2_delmem(1, call_callback, 8), c.result);
    if (c.result == 0) {
      EXPECT_EQ(active_member(), 2);
      EXPECT_EQ(ovl_entry(1).status, ovl::kFree);
      EXPECT_FALSE(qz::mlt::is_open(m1));
      EXPECT_EQ(open_models(), opened);
    } else {
      EXPECT_EQ(active_member(), 1);
      EXPECT_EQ(model(1), m1);
      EXPECT_EQ(word(ovy2::load_state(1)), ovl::kLoaded);
      EXPECT_EQ(word(ovy2::load_state(2)), ovl::kExists);
      EXPECT_EQ(model(2), 0);
      EXPECT_EQ(open_models(), opened);
      EXPECT_EQ(fs::file_size(user_dir() / "M2.QZD"), stored_m2);
    }
    EXPECT_OVERLAY_SOUND(false);
  }
}

// Mode 13 (the overlay function's call of an overlay): no active member is
// chosen and nothing is written back, yet the overlay is complete.
TEST_F(MemberServices, Mode13CompletesWithoutWritingBack) {
  file_overlay({{"M1", 1, 1}, {"M2", 0, 1}, {"M3", 0, 0}}, {"M1", "M3"});
  int32_t m = 0;
  ASSERT_EQ(C_drm_flcall(kWin, "MECH", "ALICE", "OVL1", 0, call_callback, &m), 0);
  const auto before = qz::test::stored_member_list(m);
  UNITS.set_real(0, 1.0);
  UNITS.set_real(8, 1.0);
  EXPECT_EQ(C_ovut1_ovgetpar(13, kWin, "MECH", "ALICE", C_flut_passwd_only_cb), 1);
  const auto after = qz::test::stored_member_list(m);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(std::memcmp(after.data(), before.data(), after.size() * sizeof(OvMemberEntry)), 0);
  EXPECT_EQ(ovl_entry(2).show, 0);  // missing: hidden in the table only
  EXPECT_EQ(word(ovy2::not_allocated(2)), 1);
  EXPECT_EQ(word(ovy2::kOverlayMode), 1);
  EXPECT_EQ(word(ovy2::kCurrentMember), 1);
  EXPECT_EQ(word(ovy2::kMemberCount), 3);
  EXPECT_DOUBLE_EQ(UNITS.real(0), 12.7);  // the overlay drawing's, not a member's
  EXPECT_DOUBLE_EQ(UNITS.real(8), 12.7 / 25400.0);
  EXPECT_TRUE(qz::dlm::blocks_balanced());
  EXPECT_OVERLAY_SOUND(false);
  C_ovut2_ovclear();
  C_drm_flclose(m);
}

// Closing the overlay drawing through the drawing-window layer closes its
// members when the window manager holds it (called into a page); after a
// plain overlay-aware call the members are left to the overlay library.
TEST_F(MemberServices, ClosingTheOverlayDrawing) {
  for (const bool page : {true, false}) {
    SCOPED_TRACE(page);
    TearDown();
    SetUp();
    file_overlay({{"M1", 1, 1}, {"M2", 0, 1}}, {"M1", "M2"});
    int32_t status = -1;
    if (page)
      ASSERT_EQ(C_dwgut_dwgcall(0x1, kWin, "MECH", "ALICE", "OVL1", 0, call_callback, &overlay, &status), 0);
    else
      ASSERT_EQ(call_overlay(&status), 0);
    ASSERT_EQ(status, 0);
    const int m1 = model(1), m2 = model(2);
    EXPECT_EQ(C_dwgut_dwgclose(overlay), 0);
    EXPECT_FALSE(qz::mlt::is_open(overlay));
    EXPECT_EQ(qz::mlt::is_open(m1), !page);
    EXPECT_EQ(qz::mlt::is_open(m2), !page);
    EXPECT_EQ(word(ovy2::kOverlayMode), page ? 0 : 1);
    if (!page) {
      C_ovut2_ovclear();
      EXPECT_FALSE(qz::mlt::is_open(m1));
      EXPECT_FALSE(qz::mlt::is_open(m2));
    }
    EXPECT_EQ(open_models(), 0);
  }
}

// An interruption of the member calls on a counterpart volume closes the
// overlay drawing and every member loaded so far exactly once and leaves
// the tables initial; clearing the overlay state again changes nothing. A
// stop asked for in the first poll, which the start of the check answers,
// interrupts before any member is called.
TEST_F(MemberServices, AnInterruptClosesEverythingOnce) {
  struct Case {
    const char* what;
    bool page;
    bool at_once;
  };
  for (const Case c : {Case{"before member 2", false, false}, Case{"before member 2, page form", true, false},
                       Case{"at the start", false, true}, Case{"at the start, page form", true, true}}) {
    SCOPED_TRACE(c.what);
    const bool page = c.page;
    TearDown();
    SetUp();
    start_front_end();
    file_counterpart_overlay();
    if (HasFatalFailure()) return;
    qz::mlt::reset();
    qz::test::callback_log() = {};
    // every poll asks the dialogue; the user stops before member 2, or in
    // the first poll of the start
    SUBCORE.word(1) = -1;
    if (c.at_once) {
      qz::dlm::script_abort({0, 2});
    } else {
      qz::dlm::script_abort({0, 0, 0, 2});
    }
    int32_t status = -1;
    overlay = 0;
    const int r = page ? C_dwgut_dwgcall(0x1, qz::test::kJv, "DSGN", "KATO", "OVLJ", 0, call_callback, &overlay,
                                         &status)
                       : C_dwgut_dwgcal(qz::test::kJv, "DSGN", "KATO", "OVLJ", 0, call_callback, &overlay, &status);
    EXPECT_EQ(r, 80);
    EXPECT_EQ(status, 80);
    EXPECT_EQ(open_models(), 0);
    std::map<int, int> times;
    for (const int m : closes()) ++times[m];
    EXPECT_EQ(times.size(), c.at_once ? 1u : 2u);  // the overlay drawing and member 1 when it was called
    int ended = 0;  // the interruption check is ended once
    for (const auto& call : qz::dlm::calls())
      ended += call.name == "DLM_msg_abort" && !call.ints.empty() && call.ints[0] == 2 ? 1 : 0;
    EXPECT_EQ(ended, 1);
    for (const auto& [m, n] : times) EXPECT_EQ(n, 1) << "model " << m;
    // no closed model was made active on the way (the second clearing of a
    // page-form close asks for model 0, which changes nothing)
    for (const int m : qz::mlt::refused_activations()) EXPECT_EQ(m, 0);
    EXPECT_EQ(word(ovy2::kOverlayMode), 0);
    EXPECT_EQ(word(ovy2::kOverlayModel), 0);
    EXPECT_EQ(word(ovy2::kLastUsed), 0);
    for (int n = 1; n <= 200; ++n) ASSERT_EQ(ovl_entry(n).status, ovl::kFree) << n;
    EXPECT_EQ(FKOVY3.word(qz::ovy3::kExistCheckMode), 0);
    EXPECT_TRUE(qz::dlm::blocks_balanced());
    const int active = MD.active();
    const auto closed = closes().size();
    C_ovut2_ovclear();
    EXPECT_EQ(closes().size(), closed);
    EXPECT_EQ(MD.active(), active);
    EXPECT_EQ(open_models(), 0);
  }
}

}  // namespace
