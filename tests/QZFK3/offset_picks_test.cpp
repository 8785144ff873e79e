// End-to-end tests of picks in the offset function entry: the chain offset
// built by picking its elements one by one (an element already in the
// chain is refused with message 21, the last one picked again leaves the
// chain, a pick beyond the hundred elements the chain holds shows message
// 34 and offsets the chain as it is), and a multi-line picked for a normal
// offset (every segment moves by the distance, the corners where the moved
// segments meet, the ends at the feet of the old ends).
//
// Workload: one run per test on up to 101 elements.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "offset_run_fixture.h"
#include "qzdlm.h"

namespace qz::test {
namespace {

class ChainPick : public OffsetFunction {
 protected:
  void SetUp() override {
    OffsetFunction::SetUp();
    menus(1, 2, 1, 1);  // chain offset, one side, not continuous
  }
};

TEST_F(ChainPick, AnElementAlreadyInTheChainIsRefusedAndTheLastPickedAgainLeavesIt) {
  // Three lines that do not meet: picks need no connection.
  const ElementPointer a = line(0, 0, 10, 0), b = line(0, 5, 10, 5), c = line(0, 10, 10, 10);
  const DialogueRun r = run({dlm::pick(a, 5, 0), dlm::pick(b, 5, 5), dlm::pick(a, 5, 0), dlm::pick(c, 5, 10),
                             dlm::pick(b, 5, 5), dlm::pick(c, 5, 10), dlm::end()});
  EXPECT_TRUE(r.sound());
  // a, b; a refused (21); c appended; b refused (21); c picked again: it is
  // the last entry and leaves the chain.
  EXPECT_EQ(times_shown(r, 21), 2);
  ASSERT_EQ(chain_count(), 2);
  EXPECT_EQ(chain_entry(1).index, a.index);
  EXPECT_EQ(chain_entry(2).index, b.index);
  EXPECT_EQ(times_shown(r, 34), 0);
}

TEST_F(ChainPick, APickBeyondAHundredElementsShowsMessage34AndOffsetsTheChain) {
  std::vector<ElementPointer> lines;
  for (int k = 0; k < 101; ++k) lines.push_back(line(0, 3.0 * k, 10, 3.0 * k));
  dlm::Script script;
  for (int k = 0; k < 101; ++k) script.push_back(dlm::pick(lines[static_cast<std::size_t>(k)], 5, 3.0 * k));
  script.push_back(dlm::end());
  const DialogueRun r = run(script);
  EXPECT_TRUE(r.sound());
  EXPECT_EQ(times_shown(r, 34), 1);
  ASSERT_EQ(chain_count(), 100) << "the hundred-and-first is not taken";
  EXPECT_EQ(chain_entry(1).index, lines[0].index);
  EXPECT_EQ(chain_entry(100).index, lines[99].index);
  // The offset has started on the chain: its side prompt follows message
  // 34, not the chain's own prompt again.
  const std::vector<int> shown = r.shown();
  const auto at = std::find(shown.begin(), shown.end(), 34);
  ASSERT_NE(at, shown.end());
  EXPECT_NE(std::find(at, shown.end(), 5), shown.end()) << "the chain offset's side prompt";
  EXPECT_EQ(std::count(at, shown.end(), 22), 0) << "no further chain pick is asked for";
}

TEST_F(OffsetFunction, AMultiLineIsOffsetSegmentBySegment) {
  // The multi-line (0, 0) - (10, 0) - (10, 10) offset by 1 toward (5, 5):
  // its segments move onto y = 1 and x = 9; they meet at (9, 1), and the
  // ends are the feet of the old ends, (0, 1) and (9, 10).
  const ElementPointer ml = multi_line({{0, 0}, {10, 0}, {10, 10}});
  const DialogueRun r = run({dlm::pick(ml, 5, 0), dlm::indicate(5, 5), dlm::key("1"), dlm::end()});
  EXPECT_TRUE(r.sound());
  std::vector<ElementPointer> made;
  for (int h = 1; h < MODEL.word(4); h += 12) {
    const ElementPointer e{model, h};
    if (h != ml.index && live(e) && C_mgqry_getgt(&e) == 21) made.push_back(e);
  }
  ASSERT_EQ(made.size(), 1u);
  const auto p = points_of(made[0]);
  const std::vector<std::pair<double, double>> want = {{0, 1}, {9, 1}, {9, 10}};
  ASSERT_EQ(p.size(), want.size());
  for (std::size_t k = 0; k < p.size(); ++k) {
    EXPECT_NEAR(p[k].first, want[k].first, 1e-9) << k;
    EXPECT_NEAR(p[k].second, want[k].second, 1e-9) << k;
  }
  EXPECT_EQ(points_of(ml), (std::vector<std::pair<double, double>>{{0, 0}, {10, 0}, {10, 10}})) << "the source stays";
  EXPECT_MODEL_SOUND(model);
}

}  // namespace
}  // namespace qz::test
