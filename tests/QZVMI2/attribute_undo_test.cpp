// Adding attribute links when the model fills part-way: the element's own
// list grows first, then each attribute element's list takes the back
// link. When the n-th of those expansions is refused the call answers 100
// and the links made stay paired: the attributes linked before the refusal
// stay in the element's list with their back links, the others leave it;
// a refusal of the element's own list changes nothing.
//
// Workload: one element and three attribute elements per case.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "erase_fixture.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace qz::test {
namespace {

class AttributeUndo : public EraseModel {
 protected:
  void TearDown() override {
    qz::vmi1::fail_store(0);
    EraseModel::TearDown();
  }
};

TEST_F(AttributeUndo, ARefusedExpansionKeepsTheLinksPaired) {
  // refused: the expansion that fails (1 the element's list, 2 to 4 the
  // back links of the first to the third attribute), 0 none.
  for (int refused = 0; refused <= 4; ++refused) {
    SCOPED_TRACE(refused);
    const ElementPointer e = build->point(0, 0);
    const ElementPointer a[3] = {element(3008, 0, {1}), element(3008, 0, {2}), element(3008, 0, {3})};
    const auto before = raw().snapshot();
    qz::vmi1::fail_store(refused);
    ElementPointer list[] = {a[0], a[1], a[2]};
    int st = -1;
    C_merpl_addatt(&e, 3, 0, list, &st);
    qz::vmi1::fail_store(0);
    if (refused == 0) {
      EXPECT_EQ(st, 0);
      EXPECT_EQ(attributes_of(e), (std::vector<std::int32_t>{a[0].index, a[1].index, a[2].index}));
    } else {
      EXPECT_EQ(st, 100);
    }
    if (refused == 1) {
      EXPECT_EQ(raw().snapshot(), before) << "nothing written";
    }
    const int linked = refused == 0 ? 3 : refused <= 1 ? 0 : refused - 2;
    std::vector<std::int32_t> want;
    for (int k = 0; k < linked; ++k) want.push_back(a[k].index);
    EXPECT_EQ(attributes_of(e), want) << "the element's list holds the linked attributes only";
    for (int k = 0; k < 3; ++k) {
      const std::vector<std::int32_t> back = attributes_of(a[k]);
      if (k < linked) {
        EXPECT_EQ(back, std::vector<std::int32_t>{e.index}) << "attribute " << k;
      } else {
        EXPECT_TRUE(back.empty()) << "attribute " << k;
      }
    }
    EXPECT_MODEL_SOUND(model);
  }
}

}  // namespace
}  // namespace qz::test
