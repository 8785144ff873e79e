// End-to-end runs of a small command loop written here, through the run
// harness: pick, rubber-band preview over cursor moves and a hover, confirm,
// end; a step outside the wait's mask and a script that runs out.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstring>

#include "support/dialogue_harness.h"
#include "support/qz_fixture.h"

namespace {

namespace dlm = qz::dlm;

constexpr int kLine = 2, kPoint = 1, kDimension = 3015;

class Loop;
Loop* g_loop = nullptr;  // the fixture the toy entry and callback work on

class Loop : public qz::test::OneModel {
 protected:
  void SetUp() override {
    OneModel::SetUp();
    g_loop = this;
    line = {model, add_element(kLine)};
    point = {model, store(kPoint, 3.0, 4.0)};
    ASSERT_EQ(line.index, 1);   // the script files name these elements
    ASSERT_EQ(point.index, 13);
    options.remover = [this](const ElementPointer& e) {
      removed.push_back(e);
      slot().header_block[e.index - 1] = 0;  // type 0: no longer stored
    };
    options.alive = [this](const ElementPointer& e) { return type_of(e) != 0; };
  }
  void TearDown() override {
    g_loop = nullptr;
    OneModel::TearDown();
  }

 public:
  // Stores an element of `type` whose data are the point (x, y).
  int store(int type, double x, double y) {
    std::int32_t w[4];
    std::memcpy(w, &x, 8);
    std::memcpy(w + 2, &y, 8);
    return add_element(type, {w[0], w[1], w[2], w[3]});
  }
  int type_of(const ElementPointer& e) { return static_cast<int>(static_cast<std::uint32_t>(header(e.index)) >> 16); }
  void point_of(int h, double p[2]) {
    const int d = header(h + 7);
    std::int32_t w[4] = {data(d + 2), data(d + 3), data(d + 4), data(d + 5)};
    std::memcpy(&p[0], w, 8);
    std::memcpy(&p[1], w + 2, 8);
  }
  // Preview callback of the toy: a point element at the cursor, or at the
  // point element under the cursor.
  static int preview(int event, void* data, ElementPointer* out) {
    Loop& t = *static_cast<Loop*>(data);
    double at[2] = {0.0, 0.0};
    if (event == 2) {
      DLM_attn_ind(at);
    } else if (event == 1) {
      ElementPointer e{}, second{};
      std::int32_t type[2] = {0, 0}, fourth = 0;
      DLM_attn_select(&e, type, &second, &fourth, at);
      if (type[0] != kPoint) return 0;
      t.point_of(e.index, at);
    } else {
      return 0;
    }
    if (t.model_full) return 10000;
    t.last[0] = at[0];
    t.last[1] = at[1];
    out[0] = {t.model, t.store(kPoint, at[0], at[1])};
    return 1;
  }

  // The toy module entry: block 15, menu 1; pick a line (mask 1), then place
  // a dimension with a preview (mask 0xB: pick, indicate, confirm).
  static int entry() {
    Loop& t = *g_loop;
    DLM_menu_setblock(15);
    DLM_msg_setblock(15);
    DLM_menu_setid(1);
    int event = 0;
    while (true) {
      DLM_msg_pcmsg(12);
      DLM_attn_attn(0x1, &event);
      DLM_msg_clrlin(3);
      if (event == 6) break;
      if (event != 1) continue;
      ElementPointer picked{}, second{};
      std::int32_t type[2] = {0, 0}, fourth = 0;
      double at[2];
      DLM_attn_select(&picked, type, &second, &fourth, at);
      DLM_msg_pcmsgi(20, 2, type);
      DLM_msg_pcmsg(21);
      DLM_smart_rubber(3, &Loop::preview, &t);
      DLM_attn_attn(0xB, &event);
      DLM_msg_clrlin(3);
      if (event == 6) break;
      if (event == 2) DLM_attn_ind(t.last);
      if (event == 2 || event == 4) {
        t.placed = {t.model, t.store(kDimension, t.last[0], t.last[1])};
        DLM_msg_pcmsgd(22, 2, t.last);
      }
    }
    DLM_msg_endblock(15);
    DLM_menu_endblock(15);
    return 1;
  }

  ElementPointer line{}, point{}, placed{};
  std::vector<ElementPointer> removed;
  double last[2] = {0.0, 0.0};
  bool model_full = false;
  qz::test::DialogueOptions options;
};

// What every run of the full scenario shows, whether it came from code or
// from the script file.
void expect_full_scenario(Loop& t, const qz::test::DialogueRun& run) {
  EXPECT_EQ(run.shown(), (std::vector<int>{12, 20, 21, 22, 12}));
  ASSERT_EQ(run.named("DLM_msg_pcmsgi").size(), 1u);
  EXPECT_EQ(run.named("DLM_msg_pcmsgi")[0].ints, (std::vector<int>{20, 2, kLine, 0})) << "type and subtype of the pick";
  EXPECT_EQ(run.events(), (std::vector<int>{1, 4, 6}));
  ASSERT_EQ(run.waits.size(), 3u);
  EXPECT_FALSE(run.waits[0].armed);
  EXPECT_TRUE(run.waits[1].armed);
  EXPECT_FALSE(run.waits[2].armed) << "a preview arms the next wait only";

  ASSERT_EQ(run.previews.size(), 3u);
  struct {
    int event;
    double x, y;
  } expected[] = {{2, 10, 20}, {2, 11, 21.5}, {1, 3, 4}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(run.previews[i].wait, 1);
    EXPECT_EQ(run.previews[i].event, expected[i].event);
    EXPECT_EQ(run.previews[i].x, expected[i].x);
    EXPECT_EQ(run.previews[i].y, expected[i].y);
    EXPECT_EQ(run.previews[i].result, 1);
    ASSERT_EQ(run.previews[i].elements.size(), 1u);
  }
  // Each preview element was removed before the next call, the last at the end of the wait.
  ASSERT_EQ(t.removed.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(t.removed[i].index, run.previews[i].elements[0].index);
    EXPECT_EQ(t.type_of(t.removed[i]), 0);
  }
  // The confirm placed the dimension where the preview showed it last: on the hovered point.
  ASSERT_NE(t.placed.index, 0);
  EXPECT_EQ(t.type_of(t.placed), kDimension);
  double p[2];
  t.point_of(t.placed.index, p);
  EXPECT_EQ(p[0], 3.0);
  EXPECT_EQ(p[1], 4.0);
}

TEST_F(Loop, PickPreviewConfirmEnd) {
  const qz::test::DialogueRun run = qz::test::run_dialogue(&Loop::entry,
                                       {dlm::pick(line, 1.5, 2.5), dlm::move(10, 20), dlm::move(11, 21.5), dlm::hover(point, 3, 4),
                                        dlm::confirm(), dlm::end()},
                                       options);
  EXPECT_TRUE(run.faults.empty());
  expect_full_scenario(*this, run);
}

TEST_F(Loop, TheSameScenarioFromAScriptFile) {
  const qz::test::DialogueRun run = qz::test::run_dialogue_file(&Loop::entry, QZ_DLM_SCRIPTS "/toy_loop.txt", options);
  expect_full_scenario(*this, run);
}

TEST_F(Loop, WiredToTheModelInterfaceTakeOut) {
  // The remover the harness is meant to use: the model interface's take-out,
  // with its liveness check as the probe.
  qz::test::DialogueOptions wired;
  wired.remover = [](const ElementPointer& e) { qz::vmi1::take_out(e); };
  wired.alive = [](const ElementPointer& e) {
    int status = 1;
    C_mgqry_ptrchk(&e, &status);
    return status == 0;
  };
  const qz::test::DialogueRun run =
      qz::test::run_dialogue(&Loop::entry, {dlm::pick(line), dlm::move(1, 1), dlm::move(2, 2), dlm::confirm(), dlm::end()}, wired);
  ASSERT_EQ(run.previews.size(), 2u);
  EXPECT_TRUE(run.preview_left.empty());
  EXPECT_TRUE(wired.alive(placed)) << "the placed dimension stays";
}

TEST_F(Loop, HoverOverAnElementThatIsNoPointShowsNothing) {
  const qz::test::DialogueRun run =
      qz::test::run_dialogue(&Loop::entry, {dlm::pick(line), dlm::hover(line, 5, 5), dlm::indicate(7, 8), dlm::end()}, options);
  ASSERT_EQ(run.previews.size(), 1u);
  EXPECT_EQ(run.previews[0].result, 0);
  EXPECT_TRUE(run.previews[0].elements.empty());
  EXPECT_TRUE(removed.empty());
  double p[2];
  point_of(placed.index, p);
  EXPECT_EQ(p[0], 7.0) << "an indication places the dimension at the indicated position";
  EXPECT_EQ(p[1], 8.0);
}

TEST_F(Loop, AFullModelIsRecordedAndNothingIsRemoved) {
  model_full = true;
  const qz::test::DialogueRun run = qz::test::run_dialogue(&Loop::entry, {dlm::pick(line), dlm::move(1, 1), dlm::end()}, options);
  ASSERT_EQ(run.previews.size(), 1u);
  EXPECT_EQ(run.previews[0].result, 10000);
  EXPECT_TRUE(removed.empty());
}

TEST_F(Loop, AStepOutsideTheMaskFailsTheTestAndEndsTheLoop) {
  qz::test::DialogueRun run;
  // The first wait admits picks only: a key-in there is refused.
  EXPECT_NONFATAL_FAILURE(run = qz::test::run_dialogue(&Loop::entry, {dlm::key("5"), dlm::pick(line), dlm::end()}, options),
                          "is not admitted by mask 0x1");
  EXPECT_EQ(run.events(), (std::vector<int>{6})) << "the refused step ends the run";
  EXPECT_EQ(run.returned, 1);
  ASSERT_EQ(run.faults.size(), 1u);
  EXPECT_NE(run.faults[0].find("step 'key'"), std::string::npos);
}

TEST_F(Loop, AnExhaustedScriptEndsTheLoop) {
  qz::test::DialogueOptions lenient = options;
  lenient.allow_exhausted = true;
  const qz::test::DialogueRun run = qz::test::run_dialogue(&Loop::entry, {dlm::pick(line), dlm::move(2, 2)}, lenient);
  EXPECT_TRUE(run.exhausted);
  EXPECT_EQ(run.events(), (std::vector<int>{1, 6}));
  EXPECT_EQ(removed.size(), 1u) << "the preview element goes when the wait ends";
  EXPECT_EQ(placed.index, 0);
  // Without the leniency the harness reports the exhaustion.
  EXPECT_NONFATAL_FAILURE(qz::test::run_dialogue(&Loop::entry, {dlm::pick(line)}, options), "waited after the last step");
}

TEST_F(Loop, MovesAtAWaitWithoutPreviewFail) {
  EXPECT_NONFATAL_FAILURE(qz::test::run_dialogue(&Loop::entry, {dlm::move(1, 1), dlm::end()}, options),
                          "reached a wait without a preview");
}

TEST_F(Loop, PreviewElementsWithoutARemoverFailTheRun) {
  qz::test::DialogueOptions no_remover;
  EXPECT_NONFATAL_FAILURE(qz::test::run_dialogue(&Loop::entry, {dlm::pick(line), dlm::move(1, 1), dlm::confirm(), dlm::end()}, no_remover),
                          "was never removed");
}

TEST_F(Loop, ARemoverThatLeavesTheElementIsCaught) {
  qz::test::DialogueOptions leaky = options;
  leaky.remover = [](const ElementPointer&) {};
  EXPECT_NONFATAL_FAILURE(qz::test::run_dialogue(&Loop::entry, {dlm::pick(line), dlm::move(1, 1), dlm::confirm(), dlm::end()}, leaky),
                          "is still in the model");
}

TEST_F(Loop, LeftOverStepsAndAWrongResultAreReported) {
  EXPECT_NONFATAL_FAILURE(qz::test::run_dialogue(&Loop::entry, {dlm::end(), dlm::pick(line)}, options), "before the script was used up");
  qz::test::DialogueOptions two = options;
  two.expect_return = 2;
  EXPECT_NONFATAL_FAILURE(qz::test::run_dialogue(&Loop::entry, {dlm::end()}, two), "the module entry's result");
}

int unbalanced_entry() {
  DLM_menu_setblock(9);
  DLM_msg_setblock(9);
  int event = 0;
  DLM_attn_attn(0, &event);
  DLM_menu_endblock(9);
  return 1;
}

int crossed_entry() {
  DLM_msg_setblock(15);
  DLM_msg_setblock(25);
  DLM_msg_endblock(15);  // out of turn: 25 is the innermost block
  DLM_msg_endblock(25);
  DLM_msg_endblock(15);
  return 1;
}

TEST_F(Loop, UnbalancedBlocksFailTheRun) {
  EXPECT_NONFATAL_FAILURE(qz::test::run_dialogue(&unbalanced_entry, {dlm::end()}, options), "message blocks left open");
  // Blocks are closed innermost first: one closed out of turn is a fault.
  EXPECT_NONFATAL_FAILURE(qz::test::run_dialogue(&crossed_entry, {}, options), "message block 15 closed, but block 25 is the innermost");
}

}  // namespace
