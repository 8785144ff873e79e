// Tests of the model interface's dimensioning reads: the dimension setting
// byte of the drawing, the active-view walk with its enclosing elements, and
// the header-order walk over a model with free slots.
#include <gtest/gtest.h>

#include <vector>

#include "qzvmi2.h"
#include "support/qz_model.h"

namespace qz::test {
namespace {

using DimensionReads = BuiltModel;

// One element given by the walk, with its enclosing element, or {0, 0} when it has none.
struct WalkStep {
  std::int32_t index;
  ElementPointer owner;
};

// Runs the walk from {0, 0}, feeding each result back as the next position until index 0 comes
// back. The guard ends the loop after 1000 steps if that does not happen.
std::vector<WalkStep> walk_nextall(int cls) {
  std::vector<WalkStep> out;
  ElementPointer cur{0, 0}, next{}, owner{};
  for (int guard = 0; guard < 1000; ++guard) {
    int status = -1;
    C_mgqry_nextall(cls, &cur, &next, &owner, &status);
    EXPECT_EQ(status, 0);
    if (next.index == 0) break;
    out.push_back({next.index, owner});
    cur = next;
  }
  return out;
}

TEST_F(DimensionReads, DimensionSettingIsTheLowByteOfTheActiveModelsHeaderWord) {
  int type = -1;
  C_meqry_getdim(&type);
  EXPECT_EQ(type, 0);
  C_mgrpl_setview(3);  // bits 8-15 of the same word
  // With 3 in the next byte, a read of the whole word would give 3 * 256 + 4 = 772 for the first
  // setting. Going from 4 to 1 also shows that the old value is replaced, as merged bits would
  // read 5.
  for (int v : {4, 1, 6}) {
    C_merpl_setdim(v);
    C_meqry_getdim(&type);
    EXPECT_EQ(type, v);
  }
  // Another model current: the active model's setting is read.
  const int other = C_mltmi_miopen(12, 16);
  // Only the current model changes here; the active one keeps the 6 from the loop's last pass.
  ASSERT_EQ(C_mltmi_micrnt(other), 0);
  C_meqry_getdim(&type);
  EXPECT_EQ(type, 6);
  // An active model without a model-header element gives 0.
  ASSERT_EQ(C_mltmi_miactv(other), 0);
  C_meqry_getdim(&type);
  EXPECT_EQ(type, 0);
}

TEST_F(DimensionReads, ActiveViewWalkGivesTheViewsElementsOfOneClassAndTheirEnclosure) {
  const ElementPointer l = build->line(0, 0, 1, 0);
  const ElementPointer d1 = build->dimension({1.0}, {l});
  const ElementPointer d2 = build->dimension({2.0}, {build->line(0, 1, 1, 1)});
  const ElementPointer part = build->enclosure(10, {d2});
  // The new view becomes the active one, so d3 and its line are built into it and must stay out of
  // the first walk.
  const ElementPointer other_view = build->view();
  const ElementPointer d3 = build->dimension({3.0}, {build->line(0, 2, 1, 2)});
  ASSERT_EQ(C_mgoper_activv(&view), 0);
  EXPECT_MODEL_SOUND(model);
  ElementPointer m[1];
  C_meqry_getmem(&d1, 1, 0, m);
  const std::int32_t sub1 = m[0].index;
  C_meqry_getmem(&d2, 1, 0, m);
  const std::int32_t sub2 = m[0].index;

  const auto steps = walk_nextall(7);
  std::vector<std::int32_t> order;
  for (const WalkStep& s : steps) order.push_back(s.index);
  EXPECT_EQ(order, (std::vector<std::int32_t>{sub1, d1.index, sub2, d2.index})) << "header order, this view only";
  for (const WalkStep& s : steps) {
    // Only d2 was put into the enclosure. Its sub-element sub2 gets no owner, so being a member of
    // a dimension does not count as being enclosed.
    const bool enclosed = s.index == d2.index;
    EXPECT_EQ(s.owner.model, enclosed ? model : 0) << "h" << s.index;
    EXPECT_EQ(s.owner.index, enclosed ? part.index : 0) << "h" << s.index;
  }
  std::vector<std::int32_t> lines;
  for (const WalkStep& s : walk_nextall(2)) lines.push_back(s.index);
  EXPECT_EQ(lines.size(), 2u) << "class 2: the two lines of this view";
  EXPECT_TRUE(walk_nextall(5).empty());

  ASSERT_EQ(C_mgoper_activv(&other_view), 0);
  const auto there = walk_nextall(7);
  ASSERT_EQ(there.size(), 2u);
  EXPECT_EQ(there[1].index, d3.index);
  MODEL.word(5) = 0;
  EXPECT_TRUE(walk_nextall(7).empty()) << "no active view";
}

TEST_F(DimensionReads, HeaderWalksStepOverFreedSlotsBothWays) {
  std::vector<ElementPointer> lines;
  for (int k = 0; k < 6; ++k) lines.push_back(build->line(0, k, 1, k));
  ASSERT_TRUE(qz::vmi1::take_out(lines[1]));
  ASSERT_TRUE(qz::vmi1::take_out(lines[4]));
  // Admits lines only, so that other elements of the model stay out of both lists.
  C_mgoper_sttrvs(2, 0, 0, 0, 0, 0, 0, 0, 0);
  const std::vector<std::int32_t> expected{lines[0].index, lines[2].index, lines[3].index, lines[5].index};
  std::vector<std::int32_t> forward, backward;
  ElementPointer cur{0, 0}, next{};
  for (C_mgqry_nexte3(&cur, &next); next.index != 0; C_mgqry_nexte3(&cur, &next)) forward.push_back((cur = next).index);
  cur = {0, 0};
  // Inserting at the front turns the backward order round, so both walks can be compared with the
  // same list.
  for (C_mgqry_bnexte3(&cur, &next); next.index != 0; C_mgqry_bnexte3(&cur, &next)) backward.insert(backward.begin(), (cur = next).index);
  EXPECT_EQ(forward, expected);
  EXPECT_EQ(backward, expected);
  // A walk position that is no element still moves on in header order.
  cur = {model, lines[1].index};
  // Both steps start at the freed slot of lines[1] and reach its live neighbours, so a caller that
  // has just taken out the element it stands on can still go on.
  C_mgqry_nexte3(&cur, &next);
  EXPECT_EQ(next.index, lines[2].index);
  C_mgqry_bnexte3(&cur, &next);
  EXPECT_EQ(next.index, lines[0].index);
}

}  // namespace
}  // namespace qz::test
