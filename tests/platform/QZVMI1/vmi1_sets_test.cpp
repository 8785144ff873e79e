// Named-set lookup of the model-interface stand-in, and the work list when
// an erased element's slot is reused.
#include <vector>

#include "qzvmi1.h"
#include "qzvmi2.h"
#include "support/qz_model.h"

namespace {

class NamedSets : public qz::test::BuiltModel {
 protected:
  ElementPointer named(int number) {
    const ElementPointer s = build->set(3012, 0, {build->point(number, 0)});
    build->raw().set_h(s.index + 2, number & 0xFFFF);  // line style := the number
    return s;
  }
};

TEST_F(NamedSets, FoundByNumberAmongTheSelectedClasses) {
  const ElementPointer five = named(5);
  const ElementPointer other = build->set(3011, 0, {build->point(9, 9)});
  build->raw().set_h(other.index + 2, 6);  // not a named set
  C_mgoper_sttrvs(7, 0, 0, 0, 0, 0, 0, 0, 0);
  ElementPointer s{};
  EXPECT_EQ(C_meqry_namset(5, &s), 0);
  EXPECT_EQ(s.model, model);
  EXPECT_EQ(s.index, five.index);
  EXPECT_EQ(C_meqry_namset(6, &s), 1);
  EXPECT_EQ(s.index, 0);
  // A selection without the set class finds nothing.
  C_mgoper_sttrvs(1, 2, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(C_meqry_namset(5, &s), 1);
  // An erase-marked set walks as class 8 and only with the flag.
  build->raw().set_h(five.index + 4, build->raw().h(five.index + 4) | 0x4);
  C_mgoper_sttrvs(7, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(C_meqry_namset(5, &s), 1);
  C_mgoper_sttrvs(8, 0, 0, 0, 0, 0, 0, 0, 1);
  EXPECT_EQ(C_meqry_namset(5, &s), 0);
}

// The model layer's erase frees a slot without telling the work list; the
// next store into that slot names a new element, listed once, and a walk of
// the list ends.
TEST_F(NamedSets, ReusedSlotIsListedOnce) {
  C_mgqry_update(1);
  const ElementPointer a = build->point(0, 0);
  const ElementPointer b = build->point(1, 0);
  int st = -1;
  C_mgers_erasee(&a, &st);
  ASSERT_EQ(st, 0);
  const ElementPointer c = build->point(2, 0);
  ASSERT_EQ(c.index, a.index);  // the freed slot is reused
  EXPECT_EQ(qz::vmi1::work_list(model), (std::vector<int>{b.index, c.index}));
  ElementPointer e{model, 0};
  std::vector<int> walked;
  for (int steps = 0; steps < 10; ++steps) {
    ElementPointer next{};
    C_mgqry_lst2nx(&e, &next);
    if (next.index == 0) break;
    walked.push_back(next.index);
    e = next;
  }
  EXPECT_EQ(walked, (std::vector<int>{b.index, c.index}));
}

}  // namespace
