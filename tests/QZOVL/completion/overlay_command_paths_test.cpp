// Paths of the overlay function that a user takes through its entry: the
// delete command run on the active member (the next member takes its
// place), a new overlay whose drawing cannot be started (reported, the
// name asked again, nothing left open), and the user stopping the member
// calls while a stored overlay is called on a counterpart volume (message
// 5, the name asked again, the current drawing kept as it was).
//
// Workload: a few scripted sessions on drawings filed on the stand-in
// volumes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "QZOVL/completion/filed_overlay.h"
#include "QZOVL/completion/function_entry.h"
#include "qzcvt.h"
#include "qzdlm.h"
#include "qzdrm1.h"
#include "qzidm.h"
#include "qzincl_ovly.h"
#include "qzmlt.h"
#include "qznet.h"
#include "qzovl.h"
#include "qzssr.h"
#include "qzut3_mnbar.h"
#include "qzvmi2.h"
#include "support/dialogue_harness.h"
#include "support/qz_overlay.h"

namespace {

namespace dlm = qz::dlm;
namespace ovy2 = qz::ovy2;
namespace ovl = qz::ovl;

class OverlayCommandPaths : public OverlayFunctionEntry {
 protected:
  // Files drawing `name` (unless it is filed already) and calls it into
  // the current window; its model.
  std::int32_t open_current(const std::string& name = "CUR", bool file = true) {
    if (file) file_member(name);
    std::int32_t model = 0, status = -1;
    EXPECT_EQ(C_dwgut_dwgcal(kWin, "MECH", "ALICE", name.c_str(), 0, qz::test::call_callback, &model, &status), 0);
    return model;
  }
  static int times(const qz::test::DialogueRun& run, int message) {
    const auto s = run.shown();
    return static_cast<int>(std::count(s.begin(), s.end(), message));
  }
  // The texts that message `number` was shown with, in order.
  static std::vector<std::string> texts(const qz::test::DialogueRun& run, int number) {
    std::vector<std::string> out;
    for (const auto& m : run.messages)
      if (m.number == number && !m.text.empty()) out.push_back(m.text);
    return out;
  }
};

// Deleting the active member through the delete command: member 2, the
// first loaded, shown member, becomes active and takes the window; member
// 1 leaves the list and its model is closed; the overlay's name and the
// new active member's are shown and the menu bar's origin refreshed; with
// two members left the command asks for the next member.
TEST_F(OverlayCommandPaths, DeletingTheActiveMemberHandsOverToTheNextMember) {
  file_overlay({{"M1", 1, 1}, {"M2", 0, 1}, {"M3", 0, 1}}, {"M1", "M2", "M3"});
  const std::int32_t current = open_current("M1", false);
  session({dlm::menu(1, 2), dlm::key("OVL1"), dlm::end()});
  ASSERT_EQ(word(ovy2::kOverlayMode), 1);
  ASSERT_EQ(active(), 1);
  ASSERT_EQ(model(1), current);
  const int m2 = model(2);
  const int overlay = word(ovy2::kOverlayModel);
  const int origins = qz::ut3::origin_bar_refreshes();

  const auto run = session({dlm::menu(1, 4), dlm::key_ints({1}), dlm::confirm(), dlm::end()});
  EXPECT_EQ(times(run, 9), 1) << "the deletion is confirmed";
  EXPECT_EQ(times(run, 21), 1) << "deleted";
  EXPECT_EQ(times(run, 3), 2) << "the next member is asked for";
  EXPECT_EQ(ovl_entry(1).status, ovl::kFree);
  EXPECT_EQ(model(1), 0);
  EXPECT_FALSE(qz::mlt::is_open(current)) << "the deleted member's model is closed";
  EXPECT_EQ(active(), 2);
  EXPECT_EQ(word(ovy2::kCurrentMember), 2);
  EXPECT_EQ(MD.active(), m2);
  EXPECT_EQ(word(ovy2::kMemberCount), 2);
  EXPECT_EQ(word(ovy2::kShownLoaded), 2);
  // After the deletion message 20 names the new active member.
  const auto names = texts(run, 20);
  ASSERT_FALSE(names.empty());
  EXPECT_NE(names.back().find("M2"), std::string::npos) << names.back();
  EXPECT_GT(qz::ut3::origin_bar_refreshes(), origins);
  // The stored list agrees: member 1 free, member 2 active.
  const std::vector<OvMemberEntry> stored = qz::test::stored_member_list(overlay);
  ASSERT_GE(stored.size(), 2u);
  EXPECT_EQ(stored[0].status, ovl::kFree);
  EXPECT_EQ(stored[1].status, ovl::kActive);
  EXPECT_EQ(dlm::item_enabled(2, 1, 4), 1) << "two members left: delete stays enabled";
}

// A new overlay whose drawing the user may not add in the overlay's place
// (no privilege, 90):
// the failure goes to the file error report, the name is asked again, and
// the current drawing is left as it was with no overlay open.
TEST_F(OverlayCommandPaths, ANewOverlayThatCannotBeStartedAsksForTheNameAgain) {
  const std::int32_t current = open_current();
  const double units = UNITS.real(0);
  const int models = open_models();
  // The overlay's place: ALICE of group ELEC, where she may look but not
  // add drawings.
  std::filesystem::create_directories(user_dir().parent_path().parent_path() / "ELEC" / "ALICE");
  C_drm_cfsgrp("ELEC");
  const auto run = session({dlm::menu(1, 1), dlm::key("OVN"), dlm::end()});
  EXPECT_EQ(times(run, 1), 2) << "the name is asked again";
  // by the same command: it cleared message line 10 once, when it started
  const auto starts = std::count_if(run.messages.begin(), run.messages.end(),
                                    [](const auto& m) { return m.kind == "clrlin" && m.number == 10; });
  EXPECT_EQ(starts, 1);
  const auto reports = call_reports();
  ASSERT_EQ(reports.size(), 1u);
  const std::string prefix = "C_errut_dwgio_errut 0 " + std::to_string(0x80200) + " 4 4 " +
                             std::to_string(qz::test::kWin) + " ";
  EXPECT_EQ(reports[0], prefix + "90");
  EXPECT_EQ(word(ovy2::kOverlayMode), 0);
  EXPECT_EQ(word(ovy2::kOverlayModel), 0);
  EXPECT_EQ(word(ovy2::kMemberCount), 0);
  EXPECT_EQ(open_models(), models) << "no overlay drawing is left open";
  EXPECT_EQ(MD.active(), current);
  EXPECT_DOUBLE_EQ(UNITS.real(0), units);
}

// The user stops the member calls of a stored overlay called on a
// counterpart volume, before any member or before member 2: the overlay
// drawing and the members called are closed, message 5 is shown and the
// name asked again; the current drawing stays open and active with its
// units, and no overlay is open.
TEST_F(OverlayCommandPaths, StoppingTheMemberCallsOfACalledOverlayAsksForTheNameAgain) {
  struct Case {
    const char* what;
    bool at_once;  // the stop comes in the first poll, which the start answers
  };
  const std::vector<Case> cases = {{"at the start", true}, {"before member 2", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    start_front_end();
    file_counterpart_overlay();
    if (HasFatalFailure()) return;
    // The user works on CUR of the native volume; the overlay's place is
    // the counterpart volume.
    const std::int32_t current = open_current();
    const double units = UNITS.real(0);
    ASSERT_EQ(open_models(), 1);
    C_drm_cfsdrv(qz::test::kJv);
    C_drm_cfsgrp("DSGN");
    C_drm_cfssgp("KATO");
    SUBCORE.word(1) = -1;  // every poll asks the dialogue
    if (c.at_once) {
      dlm::script_abort({0, 2});
    } else {
      dlm::script_abort({0, 0, 0, 2});
    }
    const auto closed_before = qz::mlt::close_calls().size();
    const auto run = session({dlm::menu(1, 2), dlm::key("OVLJ"), dlm::end()});
    EXPECT_EQ(times(run, 5), 1) << testing::PrintToString(run.shown());
    EXPECT_EQ(times(run, 150), 2) << "the name is asked again";
    int ended = 0;  // the interruption check is ended once
    for (const auto& call : dlm::calls())
      ended += call.name == "DLM_msg_abort" && !call.ints.empty() && call.ints[0] == 2 ? 1 : 0;
    EXPECT_EQ(ended, 1);
    const auto closes = qz::mlt::close_calls();
    EXPECT_EQ(closes.size() - closed_before, c.at_once ? 1u : 2u)
        << "the overlay drawing, and member 1 when it was called";
    EXPECT_EQ(std::count(closes.begin() + static_cast<std::ptrdiff_t>(closed_before), closes.end(), current), 0)
        << "the current drawing stays open";
    EXPECT_EQ(open_models(), 1);
    EXPECT_TRUE(qz::mlt::is_open(current));
    EXPECT_EQ(MD.active(), current);
    EXPECT_DOUBLE_EQ(UNITS.real(0), units);
    EXPECT_EQ(word(ovy2::kOverlayMode), 0);
    EXPECT_EQ(word(ovy2::kOverlayModel), 0);
    EXPECT_EQ(word(ovy2::kMemberCount), 0);
    for (int n = 1; n <= 200; ++n) ASSERT_EQ(ovl_entry(n).status, ovl::kFree) << n;
  }
}

}  // namespace
