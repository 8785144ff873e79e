// The overlay on the counterpart volume that the random users call
// (counterpart_overlays.h): at each stop of its interrupt check the call
// through the entry ends whole, the overlay opened with every member or
// cut cleanly with only the user's drawing left open; the generator's
// overlay sessions in CI's window call it, stopped and not; and random
// users' cases that call it, one for each stop, run in child processes
// and end soundly.
//
// Workload: a few sessions in process and a few child runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "QZOVL/completion/function_entry.h"
#include "counterpart_overlays.h"
#include "filed_overlays.h"
#include "qzincl_ovly.h"
#include "random_user.h"

namespace qz::test::random_users {
namespace {

namespace dlm = qz::dlm;

// The drawing CUR called into the window from MECH / ALICE, and the
// counterpart overlay OVLJ filed with the conversion front end started.
class CounterpartOverlay : public OverlayFunctionEntry {
 protected:
  void SetUp() override {
    OverlayFunctionEntry::SetUp();
    file_member("CUR");
    start_front_end();
    file_counterpart_overlay();
  }
  // CUR in the window, as the random users' child set-up calls it; 0 when
  // the call fails.
  static int call_current() {
    std::int32_t model = 0, status = -1;
    if (C_dwgut_dwgcal(kWin, "MECH", "ALICE", "CUR", 0, call_callback, &model, &status) != 0) return 0;
    return model;
  }
  // A case of the overlay entry that keys the counterpart overlay, whose
  // seed gives the stop asked for.
  static Case case_stopping_at(int stop) {
    Case c;
    c.entry = Entry::overlays;
    Action key;
    key.kind = Action::Kind::key;
    key.text = kCounterpartOverlay;
    c.script = {key};
    for (c.seed = 1; counterpart_stop(c) != stop; ++c.seed) {
    }
    return c;
  }
};

// Each stop through the entry: members called before it (their call
// messages, 85), then either the overlay open with the three members and
// CUR, the active one, or the interruption's message 5 with the overlay
// given up, its drawing and every member called so far closed, CUR alone
// left open and the tables initial (the session checks their invariants).
TEST_F(CounterpartOverlay, EveryStopOfTheInterruptCheckEndsWhole) {
  const struct {
    int stop;
    int called;  // members called before it
    bool opened;
  } cases[] = {{0, 3, true}, {1, 0, false}, {2, 0, false}, {3, 1, false}, {4, 2, false}, {5, 3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("stop " + std::to_string(c.stop));
    TearDown();
    SetUp();
    if (HasFatalFailure()) return;
    const int cur = call_current();
    ASSERT_NE(cur, 0);
    const Case k = case_stopping_at(c.stop);
    enter_counterpart_place(k);
    const DialogueRun run = session({dlm::menu(1, 2), dlm::key(kCounterpartOverlay), dlm::end()});
    const auto messages = run.shown();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), 85), c.called);
    EXPECT_EQ(shown(run, 5), !c.opened);
    EXPECT_EQ(FKOVY2.word(qz::ovy2::kOverlayMode), c.opened ? 1 : 0);
    EXPECT_TRUE(qz::mlt::is_open(cur));
    if (c.opened) {
      EXPECT_EQ(FKOVY2.word(qz::ovy2::kMemberCount), kCounterpartMembers + 1);
      EXPECT_EQ(active(), kCounterpartMembers + 1) << "CUR joins as the active member";
      EXPECT_EQ(open_models(), kCounterpartMembers + 2) << "the members, the overlay drawing and CUR";
    } else {
      EXPECT_EQ(open_models(), 1) << "CUR alone";
      EXPECT_EQ(FKOVY2.word(qz::ovy2::kLastUsed), 0);
      for (int n = 1; n <= 200; ++n) ASSERT_EQ(ovl_entry(n).status, qz::ovl::kFree) << n;
    }
    EXPECT_TRUE(dlm::blocks_balanced());
  }
}

// A case of another overlay, or of another entry, keeps the user's place.
TEST_F(CounterpartOverlay, OnlyACaseThatCallsItMovesThePlace) {
  Case other = case_stopping_at(1);
  other.script[0].text = kManyMembersOverlay;
  enter_counterpart_place(other);
  EXPECT_EQ(C_drm_cfgdrv(), kWin);
  Case entry = case_stopping_at(1);
  entry.entry = Entry::offsets;
  enter_counterpart_place(entry);
  EXPECT_EQ(C_drm_cfgdrv(), kWin);
  enter_counterpart_place(case_stopping_at(1));
  EXPECT_EQ(C_drm_cfgdrv(), kJv);
  EXPECT_EQ(std::string(C_drm_cfggrp()).substr(0, 4), "DSGN");
}

// In CI's window (seeds 610 to 849) the overlay sessions call the
// counterpart overlay, some of them stopped by the interrupt check and
// some not (each stop is met by the cases below).
TEST(CounterpartSessions, CisWindowCallsItStoppedAndNot) {
  int stopped = 0, completed = 0;
  for (std::uint64_t seed = 610; seed < 850; ++seed) {
    const Case c = generate(seed);
    if (!calls_counterpart_overlay(c)) continue;
    (counterpart_stop(c) == 0 ? completed : stopped) += 1;
  }
  EXPECT_GT(stopped, 0);
  EXPECT_GT(completed, 0);
}

// Random users' cases that call the counterpart overlay, run and mended in
// child processes with the child set-up the campaign uses, end soundly.
TEST_F(CounterpartOverlay, RandomUsersCasesThatCallItEndSoundly) {
  const fs::path pristine = base / "pristine", store = base / "j";
  fs::create_directories(pristine);
  fs::copy(user_dir(), pristine / "user", fs::copy_options::recursive);
  fs::copy(store, pristine / "store", fs::copy_options::recursive);
  const ChildSetUp setup = [](const Case& c) {
    const int model = call_current();
    enter_counterpart_place(c);
    return model;
  };
  const auto restore = [&] {
    put_back_files(pristine / "user", user_dir());
    put_back_files(pristine / "store", store);
  };
  std::map<int, int> stops;
  int cases = 0;
  for (std::uint64_t seed = 1; cases < 6 && seed < 2000; ++seed) {
    const Case c = generate(seed);
    if (!calls_counterpart_overlay(c) || stops[counterpart_stop(c)] > 0) continue;
    ++stops[counterpart_stop(c)];
    ++cases;
    const Verdict v = run_mended(c, std::chrono::milliseconds(8000), 40, setup, restore);
    EXPECT_FALSE(v.failed) << "seed " << seed << "\n" << v.why << describe(v.mended);
  }
  EXPECT_EQ(cases, 6) << "a case for each stop";
}

}  // namespace
}  // namespace qz::test::random_users
