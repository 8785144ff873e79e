// View chains: taking an element out of its chain at the head, middle and
// tail, moving the last element to the front, and holders whose triples do
// not name the element.
#include <vector>

#include "qzvmi2.h"
#include "support/qz_chains.h"
#include "support/qz_model.h"

namespace qz::test {
namespace {

constexpr int kLines = 2;  // traversal class, and so chain, of lines

class Chains : public qz::test::BuiltModel {
 protected:
  void SetUp() override {
    BuiltModel::SetUp();
    a = build->line(0, 0, 1, 0);
    b = build->line(0, 1, 1, 1);
    c = build->line(0, 2, 1, 2);
  }
  // Detaches an element that updown took out, so the model is whole again.
  void detach(const ElementPointer& e) {
    C_mgrpl_chgvwptr(&e, 0);
    C_mgrpl_chgupptr(&e, 0);
    C_mgrpl_chgdwptr(&e, 0);
  }
  std::vector<std::int32_t> lines() { return chain(build->raw(), view.index, kLines); }
  void set_mark(std::int32_t e) { build->raw().set_d(build->raw().h(view.index + 7) + 2 + 3 * (kLines - 1) + 2, e); }
  std::int32_t mark() { return triple(build->raw(), view.index, kLines, 2); }
  ElementPointer a{}, b{}, c{};
};

TEST_F(Chains, TakingOutAtHeadMiddleAndTail) {
  struct Case {
    const char* name;
    int which;                     // 0 a, 1 b, 2 c
    std::vector<int> rest;         // remaining order, as indices into {a, b, c}
    int mark_on;                   // element carrying the mark before
    int mark_after;                // -1: the holder
  };
  const std::vector<Case> cases = {
      {"head", 0, {1, 2}, 0, -1},
      {"middle", 1, {0, 2}, 1, 0},
      {"tail", 2, {0, 1}, 2, 1},
      {"mark elsewhere stays", 0, {1, 2}, 2, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetUp();
    const ElementPointer all[] = {a, b, c};
    set_mark(all[k.mark_on].index);
    C_mgrpl_updown(&all[k.which]);
    std::vector<std::int32_t> want;
    for (int i : k.rest) want.push_back(all[i].index);
    EXPECT_EQ(lines(), want);
    EXPECT_EQ(triple(build->raw(), view.index, kLines, 0), want.front());
    EXPECT_EQ(triple(build->raw(), view.index, kLines, 1), want.back());
    EXPECT_EQ(build->raw().h(want.front() + 10), view.index);
    EXPECT_EQ(build->raw().h(want.back() + 11), view.index);
    EXPECT_EQ(mark(), k.mark_after < 0 ? view.index : all[k.mark_after].index);
    // The element keeps its own pointers until the caller relinks it.
    EXPECT_EQ(build->raw().h(all[k.which].index + 5), view.index);
    detach(all[k.which]);
    EXPECT_MODEL_SOUND(model);
    TearDown();
  }
}

TEST_F(Chains, TakingOutTheOnlyElementEmptiesTheTriple) {
  const ElementPointer p = build->point(1, 1);
  C_mgrpl_updown(&p);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(triple(build->raw(), view.index, 1, k), view.index);
  detach(p);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Chains, RefusedWhenNotEditable) {
  const auto before = build->raw().snapshot();
  qz::test::RawModel raw = build->raw();
  const int other = C_mltmi_miopen(12, 16);
  ASSERT_EQ(C_mltmi_miactv(other), 0);
  C_mgrpl_updown(&b);
  ASSERT_EQ(C_mltmi_miactv(model), 0);
  ASSERT_EQ(C_mltmi_micrnt(model), 0);
  EXPECT_EQ(raw.snapshot(), before);
}

TEST_F(Chains, DamagedHolderKeepsItsPayload) {
  // The triples no longer name b where its pointers say: b claims to be
  // first and last of the chain while the holder says a and c.
  build->raw().set_h(b.index + 10, view.index);
  build->raw().set_h(b.index + 11, view.index);
  const auto before = build->raw().snapshot();
  C_mgrpl_updown(&b);
  EXPECT_EQ(build->raw().snapshot(), before);
  // A "holder" whose record is too short for eight triples (a point):
  // nothing past its payload is written, and its coordinates stay.
  const ElementPointer p = build->point(3, 4);
  const ElementPointer q = build->point(5, 6);
  build->raw().set_h(q.index + 5, p.index);
  build->raw().set_h(q.index + 10, p.index);
  build->raw().set_h(q.index + 11, p.index);
  const auto before2 = build->raw().snapshot();
  C_mgrpl_updown(&q);
  EXPECT_EQ(build->raw().snapshot(), before2);
}

TEST_F(Chains, CommitMovesTheLastToTheFront) {
  set_mark(b.index);
  EXPECT_EQ(C_mgrpl_commite(&c), 0);
  EXPECT_EQ(lines(), (std::vector<std::int32_t>{c.index, a.index, b.index}));
  EXPECT_EQ(mark(), b.index);
  EXPECT_EQ(triple(build->raw(), view.index, kLines, 1), b.index);
  EXPECT_MODEL_SOUND(model);
  // a now stands in the middle: not the last of any chain.
  EXPECT_EQ(C_mgrpl_commite(&a), 1);
  // The mark already on the last element: nothing to do.
  EXPECT_EQ(C_mgrpl_commite(&b), 0);
  EXPECT_EQ(lines(), (std::vector<std::int32_t>{c.index, a.index, b.index}));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Chains, CommitOfAMiddleElementIsRefused) {
  set_mark(b.index);
  const auto before = build->raw().snapshot();
  EXPECT_EQ(C_mgrpl_commite(&b), 1);
  EXPECT_EQ(build->raw().snapshot(), before);
}

TEST_F(Chains, CommitOfALoneElementSetsTheMark) {
  const ElementPointer p = build->point(1, 1);
  build->raw().set_d(build->raw().h(view.index + 7) + 2 + 2, view.index);  // mark of chain 1 cleared
  EXPECT_EQ(C_mgrpl_commite(&p), 0);
  EXPECT_EQ(triple(build->raw(), view.index, 1, 2), p.index);
  EXPECT_MODEL_SOUND(model);
}

}  // namespace
}  // namespace qz::test
