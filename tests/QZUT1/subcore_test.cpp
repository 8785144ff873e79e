// Memory wrappers, message flags and the timed interruption checks.
#include <cstring>
#include <string>
#include <vector>

#include "support/qz_fixture.h"

// In qz::test, so that the shared clean-process fixture names the suite.
namespace qz::test {
namespace {

// Modes 2, 4 and 6 raise the model, memory and bad flags, 8, 9 and 10 clear them one by one, and 0
// clears all. The odd modes 1, 3, 5 and 7 only ask, mode 1 for whether anything is raised.
struct FlagCase {
  const char* name;
  std::vector<int> modes;  // modes applied in order
  int iueqz;               // IUEQZ word 0 while they are applied
  int any, model, memory, bad;  // answers of modes 1, 3, 5, 7 afterwards
};

class Flags : public CleanState, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(Flags, ModesActOnTheFlags) {
  const FlagCase& c = GetParam();
  IUEQZ.word(0) = c.iueqz;
  for (int m : c.modes) EXPECT_EQ(C_subcore_msgflg(m), 0) << "mode " << m;
  // Put back before asking, so that the answers show what the modes left behind. In
  // user_exit_blocks_raise, modes 4 and 2 ran with the word at 1 and left no flag.
  IUEQZ.word(0) = 0;
  EXPECT_EQ(C_subcore_msgflg(1), c.any);
  EXPECT_EQ(C_subcore_msgflg(3), c.model);
  EXPECT_EQ(C_subcore_msgflg(5), c.memory);
  EXPECT_EQ(C_subcore_msgflg(7), c.bad);
}

// Only the low 16 bits of a mode count: 65540 is 65536 + 4 and raises the memory flag, while 65535
// reads as -1 and does nothing. Raising is not counted, so one 9 undoes two 4s. The name becomes
// part of the test name and has to be unique.
INSTANTIATE_TEST_SUITE_P(
    Table, Flags,
    ::testing::Values(
        FlagCase{"raise_each", {2, 4, 6}, 0, 1, 1, 1, 1},
        FlagCase{"memory_twice_then_cleared", {4, 4, 9}, 0, 0, 0, 0, 0},
        FlagCase{"clear_one_of_two", {2, 4, 9}, 0, 1, 1, 0, 0},
        FlagCase{"clear_model_and_bad", {2, 6, 8, 10}, 0, 0, 0, 0, 0},
        FlagCase{"clear_all", {2, 4, 6, 0}, 0, 0, 0, 0, 0},
        FlagCase{"low_16_bits_count", {65540}, 0, 1, 0, 1, 0},
        FlagCase{"minus_one_and_eleven_do_nothing", {4, 65535, -1, 11}, 0, 1, 0, 1, 0},
        FlagCase{"user_exit_blocks_raise", {4, 2}, 1, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CleanState, UserExitWordBlocksSingleClearsButNotClearAll) {
  C_subcore_msgflg(4);
  IUEQZ.word(0) = 1;
  C_subcore_msgflg(9);
  EXPECT_EQ(C_subcore_msgflg(5), 1);
  C_subcore_msgflg(0);
  EXPECT_EQ(C_subcore_msgflg(1), 0);
}

// The model flag (message 1) and the memory flag (13) each win over the bad flag (72), although
// the bad one was raised earlier. With nothing raised, the message block is still opened and
// closed, but no box is shown.
TEST_F(CleanState, CommsgShowsTheFirstRaisedFlagOnlyAndClearsAll) {
  struct {
    std::vector<int> raise;
    int message;  // 0: none shown
  } cases[] = {{{6, 2}, 1}, {{6, 4}, 13}, {{6}, 72}, {{}, 0}};
  for (const auto& c : cases) {
    qz::dlm::reset();
    for (int m : c.raise) C_subcore_msgflg(m);
    EXPECT_EQ(C_subcore_commsg(), 0);
    std::vector<std::string> names;
    for (const auto& call : qz::dlm::calls()) names.push_back(call.name);
    std::vector<std::string> expected{"DLM_msg_setblock"};
    if (c.message != 0) expected.push_back("DLM_msg_msgbox");
    expected.push_back("DLM_msg_endblock");
    EXPECT_EQ(names, expected);
    EXPECT_EQ(qz::dlm::calls().front().ints, std::vector<int>{25});
    if (c.message != 0) {
      EXPECT_EQ(qz::dlm::calls()[1].ints, (std::vector<int>{c.message, 4, 4}));
    }
    for (int ask : {1, 3, 5, 7}) EXPECT_EQ(C_subcore_msgflg(ask), 0);
  }
}

// Mode 9 is blocked while IUEQZ word 0 is set, but the clearing in C_subcore_commsg is not.
TEST_F(CleanState, CommsgClearsEvenWhileAUserExitRuns) {
  C_subcore_msgflg(2);
  IUEQZ.word(0) = 1;
  C_subcore_commsg();
  IUEQZ.word(0) = 0;
  EXPECT_EQ(C_subcore_msgflg(1), 0);
}

TEST_F(CleanState, WrappersRaiseMemoryFullOnlyOnFailure) {
  void* p = C_subcore_malloc(16);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(C_subcore_msgflg(1), 0);
  // Fifteen letters and the terminating zero fill the 16 bytes exactly, so the block can be
  // compared as a string later.
  std::memcpy(p, "abcdefghijklmno", 16);
  qz::crt::fail_nth(1);
  EXPECT_EQ(C_subcore_realloc(p, 1 << 20), nullptr);
  EXPECT_EQ(C_subcore_msgflg(5), 1);
  EXPECT_STREQ(static_cast<char*>(p), "abcdefghijklmno") << "the old block stays readable";
  // Cleared so that the next check proves the failed malloc raised the flag itself.
  C_subcore_msgflg(0);
  qz::crt::fail_nth(1);
  EXPECT_EQ(C_subcore_malloc(8), nullptr);
  EXPECT_EQ(C_subcore_msgflg(5), 1);
  // After the failed realloc, p still owns its block. This successful call takes it over, so only
  // q is freed.
  void* q = C_subcore_realloc(p, 32);
  ASSERT_NE(q, nullptr);
  std::free(q);
}

// Mode 0 stores the interval in milliseconds, mode 1 records the start time, and mode 2 polls once
// more than the interval has passed. From 1000, the time 3000 is exactly 2000 ms later and gives
// no poll; 3001 does.
TEST_F(CleanState, PeekAsksOnlyAfterMoreThanTheInterval) {
  qz_sysrt_set_time(1000);
  C_subcore_peek(0, 2);  // 2 s
  EXPECT_EQ(SUBCORE.word(1), 2000);
  C_subcore_peek(1, 0);
  EXPECT_EQ(SUBCORE.word(0), 1000);
  qz::dlm::script_peek({7});
  qz_sysrt_set_time(3000);  // exactly one interval
  EXPECT_EQ(C_subcore_peek(2, 5), 0);
  EXPECT_TRUE(qz::dlm::calls_named("DLM_attn_peek").empty());
  qz_sysrt_set_time(3001);
  EXPECT_EQ(C_subcore_peek(2, 5), 7);
  ASSERT_EQ(qz::dlm::calls_named("DLM_attn_peek").size(), 1u);
  EXPECT_EQ(qz::dlm::calls_named("DLM_attn_peek")[0].ints, std::vector<int>{5});
  EXPECT_EQ(SUBCORE.word(0), 3001) << "the recorded time moves forward";
  EXPECT_EQ(C_subcore_peek(9, 0), 0);
}

TEST_F(CleanState, AbortStartsPollsAndEnds) {
  qz_sysrt_set_time(500);
  C_subcore_abort(3, 1);  // shares the interval with the peek
  EXPECT_EQ(SUBCORE.word(1), 1000);
  // One answer for each expected call: start, first poll, later poll, end. The attempt at 1500
  // uses none, because 1500 - 500 equals the interval; at 1501 the third answer, 2, comes through.
  qz::dlm::script_abort({0, 0, 2, 0});
  EXPECT_EQ(C_subcore_abort(0, 8), 0);  // start, then a first poll at once
  EXPECT_EQ(SUBCORE.word(2), 500);
  qz_sysrt_set_time(1500);
  EXPECT_EQ(C_subcore_abort(1, 0), 0) << "exactly one interval: no poll";
  qz_sysrt_set_time(1501);
  EXPECT_EQ(C_subcore_abort(1, 0), 2) << "the user asked to stop";
  EXPECT_EQ(C_subcore_abort(2, 0), 0);
  std::vector<std::vector<int>> args;
  for (const auto& c : qz::dlm::calls_named("DLM_msg_abort")) args.push_back(c.ints);
  EXPECT_EQ(args, (std::vector<std::vector<int>>{{0, 8}, {1, 0}, {1, 0}, {2, 0}}));
}

// A nonzero answer to the start is returned as it is: SUBCORE word 2 keeps its 123, and the
// immediate first poll is left out, hence a single call.
TEST_F(CleanState, AbortStartRefusedLeavesTheTimerAlone) {
  SUBCORE.word(2) = 123;
  qz::dlm::script_abort({4});
  EXPECT_EQ(C_subcore_abort(0, 8), 4);
  EXPECT_EQ(SUBCORE.word(2), 123);
  EXPECT_EQ(qz::dlm::calls_named("DLM_msg_abort").size(), 1u);
}

TEST_F(CleanState, EnabledShowsTheMenuForTheChangeAndRestoresTheShownOne) {
  DLM_menu_setid(3);
  qz::dlm::reset();
  // Repeated after the reset so that it is the first logged call. The other two are then the
  // switch to menu 7 and the return to menu 3.
  DLM_menu_setid(3);
  EXPECT_EQ(C_subcore_enabled(0, 7, 2, 5), 0);
  EXPECT_EQ(qz::dlm::item_enabled(7, 2, 5), 0);
  EXPECT_EQ(DLM_menu_getid(), 3);
  const auto sets = qz::dlm::calls_named("DLM_menu_setid");
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_EQ(sets[1].ints, std::vector<int>{7});
  EXPECT_EQ(sets[2].ints, std::vector<int>{3});
}

}  // namespace
}  // namespace qz::test
