// The overlay-aware drawing call: a plain drawing passes straight through,
// an overlay drawing is completed by the overlay management (scripted
// here), the temporary member is added when no member can be made active,
// the models before the call are put back unless the caller keeps the
// completion's, and a counterpart overlay drawing is put to the callback
// first.
#include <gtest/gtest.h>

#include "QZDRM1/windows/windows_fixture.h"

namespace qz::test {
namespace {

class OverlayCall : public WindowsFixture {};

TEST_F(OverlayCall, APlainDrawingIsTheLifeCycleCallAlone) {
  // Status starts at -1, a value the call is not expected to give, so the 3 below proves that the
  // call wrote it.
  int32_t m = 0, status = -1;
  ASSERT_EQ(C_dwgut_dwgcal(kWin, "MECH", "ALICE", "PART1", 0, call_callback, &m, &status), 0);
  EXPECT_EQ(status, 3) << "no completion took place";
  EXPECT_TRUE(completion().ovgetpar_calls.empty());
  EXPECT_TRUE(qz::mlt::is_open(m));
  EXPECT_EQ(MD.current(), m) << "as the call left it";
  EXPECT_EQ(MD.active(), window_model);
  EXPECT_EQ(callback_log().reports(), 1);
}

TEST_F(OverlayCall, AFailedCallKeepsStatus3AndItsCode) {
  // The model number enters as 5 so that the 0 checked below shows the failed call clearing it,
  // not a variable left untouched.
  int32_t m = 5, status = -1;
  const int r = C_dwgut_dwgcal(kWin, "MECH", "ALICE", "NOSUCH", 0, call_callback, &m, &status);
  EXPECT_NE(r, 0);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(m, 0);
  EXPECT_TRUE(completion().ovgetpar_calls.empty());
}

// The completion's result, the temporary member and the options decide the
// status, the result and what the overlay model keeps.
TEST_F(OverlayCall, CompletionOutcomes) {
  struct Case {
    const char* what;
    int options;
    int ovgetpar;      // scripted result
    int tempmem;       // scripted result (-1: must not be called)
    int mode;          // mode given to C_ovut1_ovgetpar
    int tempmem_mode;  // mode given to C_ovut1_tempmem
    int status, result;
  };
  // The completion mode is 1 by default and 2 with 0x200000, and 0x80000 adds 8 to either:
  // 0x280000 sets both and gives 10. Only a completion result of 2 without 0x400 leads to the
  // temporary member; if that is added, status becomes 1 with result 0, and if it is refused,
  // status stays 2 and the result is 80.
  const std::vector<Case> cases = {
      {"complete, nothing changed", 0, 0, -1, 1, 0, 0, 0},
      {"complete, something changed", 0, 1, -1, 1, 0, 1, 0},
      {"no active member, 0x400: no temporary member", 0x400, 2, -1, 1, 0, 2, 0},
      {"no active member, temporary member added", 0, 2, 0, 1, 0, 1, 0},
      {"no active member, temporary member refused", 0, 2, 1, 1, 0, 2, 80},
      {"exits: modes 9 and 8", 0x80000, 2, 0, 9, 8, 1, 0},
      {"quiet completion", 0x200000, 0, -1, 2, 0, 0, 0},
      {"quiet completion with exits", 0x280000, 1, -1, 10, 0, 1, 0},
      {"member list unreadable", 0, 3, -1, 1, 0, 3, 0},
      {"interrupted by the user", 0, 80, -1, 1, 0, 80, 80},
      {"list written back with a code", 0, 65, -1, 1, 0, 65, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Has to come before the scripts are set, since it drops them together with the recorded
    // calls; the call counts below hold for one case only.
    reset_completion();
    int called = 0;
    // Captures this pass's locals by reference, so the script may run only within the pass; the
    // reset at the top of the next one discards it.
    completion().ovgetpar = [&](const CompletionCall& call) {
      // Kept apart from m, because a failed call sets m to 0 and the closed model could then no
      // longer be named.
      called = call.active;
      // Set before the possible close below, while the model still exists. Without it the later
      // check for a cleared mark would pass even if nothing cleared it.
      C_mltmi_miattr(call.active, 8, 1);  // the completion changed the overlay drawing
      if (c.ovgetpar == 80) close_overlay_as_the_library_does();
      return c.ovgetpar;
    };
    completion().tempmem = [&](int, int* active) {
      *active = 1;
      if (c.tempmem != 0) close_overlay_as_the_library_does();
      return c.tempmem;
    };
    int32_t m = 0, status = -1;
    EXPECT_EQ(C_dwgut_dwgcal(kWin, "MECH", "ALICE", "OVL1", c.options, call_callback, &m, &status), c.result);
    EXPECT_EQ(status, c.status);
    // An assertion, not an expectation, because the next line reads element 0 and must not run on
    // an empty list.
    ASSERT_EQ(completion().ovgetpar_calls.size(), 1u);
    const CompletionCall& call = completion().ovgetpar_calls[0];
    EXPECT_EQ(call.mode, c.mode);
    EXPECT_EQ(call.volume, kWin);
    EXPECT_EQ(call.group, "MECH");
    EXPECT_EQ(call.user, "ALICE");
    EXPECT_EQ(call.callback, &call_callback);
    if (c.tempmem < 0) {
      EXPECT_TRUE(completion().tempmem_modes.empty());
    } else {
      // Comparing with a one-element list checks the mode and also that the temporary member was
      // asked for exactly once.
      EXPECT_EQ(completion().tempmem_modes, std::vector<int>{c.tempmem_mode});
    }
    // Checked before the cleanup below, which sets the current and active models itself and would
    // hide a wrong one.
    expect_models_before();
    if (c.result == 0) {
      EXPECT_EQ(m, called) << "the completion ran on the called drawing, made active";
      EXPECT_TRUE(qz::mlt::is_open(m));
      EXPECT_EQ(C_mltmi_miqatr(m, 8), 0) << "the changed mark is cleared";
      // A successful call leaves the drawing open, so the case closes it and makes the window
      // model current and active again for the next one.
      C_drm_flclose(m);
      C_mltmi_micrnt(window_model);
      C_mltmi_miactv(window_model);
    } else {
      EXPECT_EQ(m, 0) << "no model of the call is left";
      EXPECT_FALSE(qz::mlt::is_open(called)) << "the overlay library closed it";
    }
  }
}

// Option 0x80 keeps the models the completion left current and active,
// unless the completion did not finish.
TEST_F(OverlayCall, ActiveOnlyKeepsTheCompletionsModels) {
  struct Case {
    int options;
    int ovgetpar;
    bool kept;
  };
  // In the last case 0x400 rules out the temporary member, so the completion's 2 stands and the
  // earlier models return despite 0x80. The third shows that a finished completion without 0x80
  // keeps nothing either.
  const std::vector<Case> cases = {
      {0x80, 0, true}, {0x80, 1, true}, {0, 1, false}, {0x80 | 0x400, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "options " << c.options << " result " << c.ovgetpar);
    reset_completion();
    int member = 0;
    completion().ovgetpar = [&](const CompletionCall&) {
      // Opened by the script but stored outside it, so the test can compare it after the call and
      // close it at the end of the pass.
      member = C_mltmi_miopen(16, 16);  // the active member the completion loaded
      C_mltmi_miactv(member);
      C_mltmi_micrnt(member);
      return c.ovgetpar;
    };
    int32_t m = 0, status = 0;
    ASSERT_EQ(C_dwgut_dwgcal(kWin, "MECH", "ALICE", "OVL1", c.options, call_callback, &m, &status), 0);
    if (c.kept) {
      EXPECT_EQ(MD.current(), member);
      EXPECT_EQ(MD.active(), member);
    } else {
      expect_models_before();
    }
    C_mltmi_miclos(member);
    C_drm_flclose(m);
    // Needed above all in the kept cases, where the current and active model was the member just
    // closed.
    C_mltmi_micrnt(window_model);
    C_mltmi_miactv(window_model);
  }
}

TEST_F(OverlayCall, TheMemberCallbackServesOnlyTheMembers) {
  completion().ovgetpar = [](const CompletionCall&) { return 0; };
  int32_t m = 0, status = 0;
  ASSERT_EQ(C_dwgut_dwgcal2(kWin, "MECH", "ALICE", "OVL1", 0, call_callback, member_callback, &m, &status),
            0);
  ASSERT_EQ(completion().ovgetpar_calls.size(), 1u);
  EXPECT_EQ(completion().ovgetpar_calls[0].callback, &member_callback);
  // The double only records the callback it receives and the script does not call it, so this one
  // report comes from the call of the drawing itself.
  EXPECT_EQ(callback_log().reports(), 1) << "the drawing's own call reported to the callback";
  EXPECT_EQ(status, 0);
}

class CounterpartOverlay : public WindowsFixture {
 protected:
  void SetUp() override {
    WindowsFixture::SetUp();
    start_front_end();
    store_counterpart("OVLJ", drawing_layout(0.0, '1', "", 'O'));
    // Comes last so that the display log no longer holds what the setup itself caused.
    qz::display::reset();
  }
};

// The question of mode 3: a refusal closes the overlay drawing; an answer
// of 0 lets the completion run.
TEST_F(CounterpartOverlay, TheCallbackIsAskedBeforeTheCompletion) {
  struct Case {
    int answer;
    int result, status;
    bool completed;
  };
  // Both nonzero answers, 80 and 1, end in result 80: the answer is not passed through as the
  // result. Status is then 3, as for a plain drawing, because no completion ran.
  for (const Case& c : std::vector<Case>{{80, 80, 3, false}, {1, 80, 3, false}, {0, 0, 0, true}}) {
    SCOPED_TRACE(c.answer);
    reset_completion();
    callback_log() = {};
    // Set after the log is replaced, since the replacement would also discard the scripted answer.
    callback_log().answers = {c.answer};
    const int open_before = MD.open_models();
    int32_t m = 0, status = -1;
    EXPECT_EQ(C_dwgut_dwgcal(kJv, "DSGN", "KATO", "OVLJ", 0, call_callback, &m, &status), c.result);
    EXPECT_EQ(status, c.status);
    std::vector<Callback> questions;
    // The log may also hold reports of other modes, so only the mode 3 entries are counted as
    // questions.
    for (const auto& cb : callback_log().calls)
      if (cb.mode == 3) questions.push_back(cb);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].volume, kJv);
    EXPECT_EQ(questions[0].group, "DSGN");
    EXPECT_EQ(questions[0].user, "KATO");
    EXPECT_EQ(questions[0].name, "OVLJ");
    EXPECT_EQ(questions[0].code, 0);
    // Built with an explicit length, because a string made from a literal would end at the first
    // zero byte and compare as empty.
    EXPECT_EQ(questions[0].password, std::string(8, '\0')) << "a zeroed password field";
    EXPECT_EQ(completion().ovgetpar_calls.size(), c.completed ? 1u : 0u);
    expect_models_before();
    if (c.completed) {
      C_drm_flclose(m);
      C_mltmi_micrnt(window_model);
    } else {
      EXPECT_EQ(m, 0);
      EXPECT_EQ(MD.open_models(), open_before) << "the overlay drawing is closed again";
    }
  }
}

// With nobody to ask, the outcome equals a refusal by the callback: result 80, status 3, no model,
// and the completion is not started.
TEST_F(CounterpartOverlay, WithoutACallbackTheOverlayIsRefused) {
  int32_t m = 0, status = -1;
  EXPECT_EQ(C_dwgut_dwgcal(kJv, "DSGN", "KATO", "OVLJ", 0, nullptr, &m, &status), 80);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(m, 0);
  EXPECT_TRUE(completion().ovgetpar_calls.empty());
  expect_models_before();
}

// The status pointer is optional and leaving it out does not skip the completion, which still runs
// once. No script is set here, so the double answers 0.
TEST_F(OverlayCall, ANullStatusIsAllowed) {
  int32_t m = 0;
  ASSERT_EQ(C_dwgut_dwgcal(kWin, "MECH", "ALICE", "OVL1", 0, call_callback, &m, nullptr), 0);
  EXPECT_EQ(completion().ovgetpar_calls.size(), 1u);
}

}  // namespace
}  // namespace qz::test
