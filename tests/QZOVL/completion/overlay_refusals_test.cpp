// Tests of the overlay commands' refusals and failing paths, run end to end
// on the filed overlay of filed_overlay.h: starting an overlay from a drawing
// with a grid; cancelling a member's password prompt while an overlay is
// called; the active member's drawing gone with only hidden members stored;
// a replace by a name another member has; a choose whose old member finds no
// room; storing a status set whose filing of the overlay drawing finds its
// folder missing or its volume full. Workload: one overlay call and a few
// scripted waits per case.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "QZOVL/completion/filed_overlay.h"
#include "QZOVL/completion/function_entry.h"
#include "qzdlm.h"
#include "qzdrm1.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qznet.h"
#include "qzovl.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"
#include "support/dialogue_harness.h"
#include "support/qz_overlay.h"

namespace {

namespace dlm = qz::dlm;
namespace fs = std::filesystem;

class OverlayRefusals : public OverlayFunctionEntry {
 protected:
  // Files and calls the overlay "OVL1" of three members, member 1 active.
  void call_filed_overlay() {
    file_overlay({{"M1", 1, 1}, {"M2", 0, 1}, {"M3", 0, 0}}, {"M1", "M2", "M3"});
    std::int32_t status = -1;
    ASSERT_EQ(call_overlay(&status), 0);
    ASSERT_EQ(status, 0);
  }
  // Stores set `set` with the store option on, as the status-set command
  // does inside its blocks; the run's result is the store's.
  static qz::test::DialogueRun store_set(int set, dlm::Script script, int expected) {
    FKOVY3.word(qz::ovy3::kStoreOption) = 1;
    qz::test::DialogueOptions o;
    o.expect_return = expected;
    return qz::test::run_dialogue(
        [set] {
          DLM_menu_setblock(23);
          DLM_msg_setblock(23);
          int event = 0;
          const int r = C_fkov1_statkeep(set, &event);
          DLM_msg_endblock(23);
          DLM_menu_endblock(23);
          return r;
        },
        std::move(script), o);
  }
  static std::vector<int> numbers(const qz::test::DialogueRun& r) {
    std::vector<int> out;
    for (const auto& m : r.messages)
      if (m.kind.rfind("pcmsg", 0) == 0) out.push_back(m.number);
    return out;
  }
  static std::vector<int> masks(const qz::test::DialogueRun& r) {
    std::vector<int> out;
    for (const auto& w : r.waits) out.push_back(w.mask);
    return out;
  }
  static int active_member_model() {
    int m = 0;
    C_ovut2_ovactmno(&m);
    return m;
  }
  static std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The overlay "OVL1" with the members given, called into the window by
  // the call command from the drawing of member 1.
  void call_in(const std::vector<Member>& members, const std::vector<std::string>& stored) {
    file_overlay(members, stored);
    std::int32_t model = 0, status = -1;
    ASSERT_EQ(C_dwgut_dwgcal(kWin, "MECH", "ALICE", "M1", 0, call_callback, &model, &status), 0);
    session({dlm::menu(1, 2), dlm::key("OVL1"), dlm::end()});
    ASSERT_EQ(word(qz::ovy2::kOverlayMode), 1);
  }
  static int member_model(int n) { return FKOVY2.word(qz::ovy2::member_model(n)); }
};

// A new name that another member already has is refused with message 37
// and asked again; the member keeps its drawing.
TEST_F(OverlayRefusals, ReplacingByANameAlreadyInUse) {
  call_in({{"M1", 1, 1}, {"M2", 0, 1}, {"M3", 0, 0}}, {"M1", "M2", "M3"});
  const int m2 = member_model(2);
  const auto run = session({dlm::menu(1, 3), dlm::key_ints({2}), dlm::key("M3"), dlm::key("M1"), dlm::end()});
  const auto s = run.shown();
  EXPECT_EQ(std::count(s.begin(), s.end(), 37), 2);
  EXPECT_FALSE(shown(run, 17)) << "no drawing check for a refused name";
  EXPECT_EQ(name_of(2), padded("M2"));
  EXPECT_EQ(name_of(1), padded("M1"));
  EXPECT_EQ(name_of(3), padded("M3"));
  EXPECT_EQ(member_model(2), m2);
  EXPECT_TRUE(qz::mlt::is_open(m2));
  EXPECT_EQ(word(qz::ovy2::kMemberCount), 3);
  const std::vector<OvMemberEntry> list = qz::test::stored_member_list(word(qz::ovy2::kOverlayModel));
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(std::string(list[1].name, 20), padded("M2"));
}

// Starting an overlay from a drawing with a grid gives the new overlay
// drawing that grid (header, origin and pitches) with the drawing's show
// bit, whether the grid is shown or hidden.
TEST_F(OverlayRefusals, StartingAnOverlayFromADrawingWithAGrid) {
  std::vector<int> bits;
  for (const int flag : {0, 1}) {
    SCOPED_TRACE(flag);
    TearDown();
    SetUp();
    file_member("CUR");
    std::int32_t current = 0, status = -1;
    ASSERT_EQ(C_dwgut_dwgcal(kWin, "MECH", "ALICE", "CUR", 0, call_callback, &current, &status), 0);
    ASSERT_EQ(C_mltmi_micrnt(current), 0);
    ASSERT_EQ(C_mltmi_miactv(current), 0);
    const std::int32_t header[9] = {0, 1, 7, 3, 2, 11, 12, 13, 14};
    const double origin[2] = {1.5, -2.5}, xs[3] = {10, 5, 2}, ys[2] = {4, 4};
    ElementPointer g{};
    int st = -1;
    C_grid_makgrd(1, header, origin, xs, ys, &g, &st);
    ASSERT_EQ(st, 0);
    C_mgrpl_setshob(flag, &g);
    const int bit = C_mgqry_getshob(&g);
    bits.push_back(bit);
    std::int32_t h0[9] = {};
    double o0[2] = {}, x0[20] = {}, y0[20] = {};
    ElementPointer g0{};
    C_grid_grdutl(1, &g0, h0, o0, x0, y0, &st);
    ASSERT_EQ(st, 0);

    session({dlm::menu(1, 1), dlm::key("OVN"), dlm::end()});
    ASSERT_EQ(word(qz::ovy2::kOverlayMode), 1);
    const int overlay_model = word(qz::ovy2::kOverlayModel);
    ASSERT_NE(overlay_model, current);
    ASSERT_EQ(C_mltmi_micrnt(overlay_model), 0);
    ASSERT_EQ(C_mltmi_miactv(overlay_model), 0);
    std::int32_t h[9] = {};
    double o[2] = {}, x[20] = {}, y[20] = {};
    ElementPointer found{};
    st = -1;
    C_grid_grdutl(1, &found, h, o, x, y, &st);
    ASSERT_EQ(st, 0) << "the overlay drawing has a grid";
    EXPECT_EQ(found.model, overlay_model);
    EXPECT_EQ(std::vector<std::int32_t>(h, h + 9), std::vector<std::int32_t>(h0, h0 + 9));
    EXPECT_EQ(o[0], o0[0]);
    EXPECT_EQ(o[1], o0[1]);
    EXPECT_EQ(std::vector<double>(x, x + 3), std::vector<double>(x0, x0 + 3));
    EXPECT_EQ(std::vector<double>(y, y + 2), std::vector<double>(y0, y0 + 2));
    EXPECT_EQ(C_mgqry_getshob(&found), bit);
    C_mltmi_micrnt(current);
    C_mltmi_miactv(current);
  }
  ASSERT_EQ(bits.size(), 2u);
  EXPECT_NE(bits[0], bits[1]) << "both show states were tried";
}

// Calling an overlay whose second member asks for a password that the user
// cancels: that member is not loaded and no longer shown, the members after
// it are not called either (hidden, their drawings noted as existing), and
// the call still opens the overlay with the current drawing as its active
// member (message 95: something changed).
TEST_F(OverlayRefusals, CancellingAMembersPasswordWhileCallingAnOverlay) {
  file_overlay({{"M1", 1, 1}, {"M2", 0, 1}, {"M3", 0, 1}}, {"M1", "M2", "M3"});
  store("M2", drawing_layout(25.4, '2', "ABC"));
  file_member("CUR");
  std::int32_t current = 0, status = -1;
  ASSERT_EQ(C_dwgut_dwgcal(kWin, "MECH", "ALICE", "CUR", 0, call_callback, &current, &status), 0);
  const auto run = session({dlm::menu(1, 2), dlm::key("OVL1"), dlm::popup(26, 8, 4), dlm::end()});
  EXPECT_TRUE(shown(run, 95));
  EXPECT_EQ(word(qz::ovy2::kOverlayMode), 1);
  EXPECT_NE(member_model(1), 0);
  for (const int n : {2, 3}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(member_model(n), 0);
    EXPECT_EQ(ovl_entry(n).show, 0);
    EXPECT_EQ(FKOVY2.word(qz::ovy2::load_state(n)), qz::ovl::kExists);
  }
  EXPECT_EQ(name_of(4), padded("CUR"));
  EXPECT_EQ(member_model(4), current);
  int act = 0;
  C_ovut2_getact(&act);
  EXPECT_EQ(act, 4);
  EXPECT_EQ(MD.active(), current);
  EXPECT_EQ(word(qz::ovy2::kMemberCount), 4);
  const std::vector<OvMemberEntry> list = qz::test::stored_member_list(word(qz::ovy2::kOverlayModel));
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[1].show, 0);
  EXPECT_EQ(list[2].show, 0);
}

// An overlay whose active member's drawing is gone and whose other members
// are all hidden: no loaded member comes before it, so the first inactive
// member after it becomes active, is shown and is called; the gone member
// is marked not allocated and left inactive and hidden.
TEST_F(OverlayRefusals, TheActiveMembersDrawingGoneWithOnlyHiddenMembers) {
  file_overlay({{"M1", 1, 1}, {"M2", 0, 0}, {"M3", 0, 0}}, {"M2", "M3"});
  std::int32_t status = -1;
  call_overlay(&status);
  EXPECT_EQ(word(qz::ovy2::kOverlayMode), 1);
  int act = 0;
  C_ovut2_getact(&act);
  EXPECT_EQ(act, 2);
  EXPECT_EQ(ovl_entry(1).status, qz::ovl::kInactive);
  EXPECT_EQ(ovl_entry(1).show, 0);
  EXPECT_EQ(word(qz::ovy2::not_allocated(1)), 1);
  EXPECT_EQ(member_model(1), 0);
  EXPECT_EQ(ovl_entry(2).status, qz::ovl::kActive);
  EXPECT_EQ(ovl_entry(2).show, 1);
  EXPECT_NE(member_model(2), 0);
  EXPECT_EQ(FKOVY2.word(qz::ovy2::load_state(2)), qz::ovl::kLoaded);
  EXPECT_EQ(MD.active(), member_model(2));
  EXPECT_EQ(ovl_entry(3).show, 0);
  EXPECT_EQ(member_model(3), 0);
  EXPECT_EQ(FKOVY2.word(qz::ovy2::load_state(3)), qz::ovl::kExists);
  const std::vector<OvMemberEntry> list = qz::test::stored_member_list(word(qz::ovy2::kOverlayModel));
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].status, qz::ovl::kInactive);
  EXPECT_EQ(list[1].status, qz::ovl::kActive);
  EXPECT_EQ(list[1].show, 1);
  EXPECT_OVERLAY_SOUND();
}

// Choose in mode 0 files the old active member first; with no room on the
// volume it says so (44) and waits for a confirm or the end, the end ending
// the command. The old member stays active and its stored drawing as it was.
TEST_F(OverlayRefusals, ChooseWhenTheOldMemberCannotBeFiledForLackOfRoom) {
  call_in({{"M1", 1, 1}, {"M2", 0, 1}}, {"M1", "M2"});
  const int m1 = member_model(1);
  const fs::path filed = user_dir() / "M1.QZD";
  const std::string before = contents(filed);
  ASSERT_FALSE(before.empty());
  qznet::HostConfig h;
  h.name = "WSRV";
  h.home_drive = 'D';
  h.free_bytes = 0;
  qznet::set_host(h);
  const auto run = session({dlm::menu(1, 1), dlm::key_ints({2}), dlm::end()});
  const auto s = run.shown();
  EXPECT_EQ(std::count(s.begin(), s.end(), 44), 1);
  EXPECT_FALSE(shown(run, 42));
  for (const int box : {124, 125, 126, 128}) EXPECT_FALSE(shown(run, box)) << box;
  ASSERT_FALSE(run.waits.empty());
  EXPECT_EQ(run.waits.back().mask, 0x200008 | 0x40);
  int act = 0;
  C_ovut2_getact(&act);
  EXPECT_EQ(act, 1);
  EXPECT_EQ(member_model(1), m1);
  EXPECT_EQ(MD.active(), m1);
  EXPECT_EQ(contents(filed), before);
}

// The overlay drawing's folder is gone: message 42 asks for a confirm, which
// creates the folder and files the drawing there (message 35). The set is
// stored in the overlay drawing either way.
TEST_F(OverlayRefusals, StoringASetWhenTheFolderIsMissing) {
  call_filed_overlay();
  fs::remove_all(user_dir());
  ASSERT_FALSE(fs::exists(user_dir()));
  const auto run = store_set(2, {dlm::confirm()}, 0);
  EXPECT_EQ(numbers(run), (std::vector<int>{42, 35}));
  // the overlay wait adds the pop-up mask
  EXPECT_EQ(masks(run), std::vector<int>{0x8 | 0x40});
  EXPECT_TRUE(fs::is_directory(user_dir()));
  EXPECT_TRUE(fs::exists(user_dir() / "OVL1.QZD"));
  EXPECT_EQ(MD.active(), active_member_model());
  int failed = -1;
  EXPECT_EQ(C_fkov1_statrstr(2, &failed), 0);
  EXPECT_EQ(failed, 0);
  EXPECT_OVERLAY_SOUND();
}

// The volume has no room for the overlay drawing: message 44 and a wait
// that admits a confirm or the end; the set is stored but the filing failed
// (10), and the filed drawing is left as it was.
TEST_F(OverlayRefusals, StoringASetWhenTheVolumeIsFull) {
  for (const bool by_confirm : {true, false}) {
    SCOPED_TRACE(by_confirm ? "confirm" : "end");
    TearDown();
    SetUp();
    call_filed_overlay();
    const fs::path filed = user_dir() / "OVL1.QZD";
    const std::string before = contents(filed);
    ASSERT_FALSE(before.empty());
    qznet::HostConfig h;
    h.name = "WSRV";
    h.home_drive = 'D';
    h.free_bytes = 0;
    qznet::set_host(h);
    const auto run = store_set(3, {by_confirm ? dlm::confirm() : dlm::end()}, 10);
    EXPECT_EQ(numbers(run), std::vector<int>{44});
    EXPECT_EQ(masks(run), std::vector<int>{0x200008 | 0x40});
    EXPECT_EQ(contents(filed), before);
    EXPECT_EQ(MD.active(), active_member_model());
    int failed = -1;
    EXPECT_EQ(C_fkov1_statrstr(3, &failed), 0) << "the set was stored in the overlay drawing";
    EXPECT_OVERLAY_SOUND();
  }
}

}  // namespace
