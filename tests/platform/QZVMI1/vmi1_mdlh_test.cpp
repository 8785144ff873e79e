// Model-header lookup of the model-interface stand-in: the word of the
// model-header record each model-header element type is kept in, and the
// count word (payload word 21) that is never taken for a pointer.
#include <gtest/gtest.h>

#include <cstdint>

#include "support/qz_model.h"

namespace {

class ModelHeaderLookup : public qz::test::BuiltModel {};

TEST_F(ModelHeaderLookup, EachTypeLivesInItsOwnWord) {
  struct Case {
    int type, word;
  };
  const Case cases[] = {{3002, 22}, {3003, 23}, {3004, 24}, {3110, 25}, {3100, 26}, {3120, 27}, {3200, 28},
                        {2004, 29}, {3017, 30}, {3300, 31}, {3131, 33}, {3400, 34}, {3140, 35}};
  MODEL.word(5) = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const ElementPointer t = build->table(c.type, c.word, {0, 0});
    ElementPointer found{};
    EXPECT_EQ(C_meqry_getmdlh(c.type, &found), 0);
    EXPECT_EQ(found.index, t.index);
  }
  // Every type found again, none in another's word.
  for (const Case& c : cases) {
    ElementPointer found{};
    EXPECT_EQ(C_meqry_getmdlh(c.type, &found), 0) << c.type;
    EXPECT_EQ(build->raw().type(found.index), c.type);
  }
}

TEST_F(ModelHeaderLookup, TheCountWordIsNoPointer) {
  MODEL.word(5) = 0;
  const ElementPointer details = build->table(3003, 23, {1, 0});
  // Payload word 21 counts the header-index words that follow it; even
  // when the count happens to equal a header index, no type is found there.
  const std::int32_t record = build->raw().h(1 + 7);
  build->raw().set_d(record + 2 + 21, details.index);
  ElementPointer found{};
  EXPECT_EQ(C_meqry_getmdlh(3003, &found), 0);
  EXPECT_EQ(found.index, details.index);
  build->raw().set_d(record + 2 + 23, 0);
  EXPECT_EQ(C_meqry_getmdlh(3003, &found), 1) << "word 21 is not looked at";
}

}  // namespace
