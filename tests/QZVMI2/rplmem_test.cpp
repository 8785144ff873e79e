// Member replacement: the new element takes the old one's place in its
// named sets and attribute lists.
#include <vector>

#include "erase_fixture.h"

namespace {

class Replace : public qz::test::EraseModel {};

// Mended: the new member went to a position taken from the old element's
// set-list count instead of the old member's own place in the set.
TEST_F(Replace, NewMemberTakesTheOldPlace) {
  const ElementPointer a = build->point(0, 0), b = build->point(1, 0), c = build->point(2, 0);
  const ElementPointer old = build->point(3, 0), fresh = build->point(4, 0);
  const ElementPointer n1 = named_set({a, b, old, c});
  const ElementPointer n2 = named_set({old, a});
  const ElementPointer plain = make_set(3011, {old, b});
  const std::int32_t name1 = members(n1)[0], name2 = members(n2)[0];
  EXPECT_EQ(C_mgrpl_rplmem(&old, &fresh), 0);
  EXPECT_EQ(members(n1), (std::vector<std::int32_t>{name1, a.index, b.index, fresh.index, c.index}));
  EXPECT_EQ(members(n2), (std::vector<std::int32_t>{name2, fresh.index, a.index}));
  EXPECT_EQ(members(plain), (std::vector<std::int32_t>{old.index, b.index}));  // not a named set
  EXPECT_EQ(sets_of(old), (std::vector<std::int32_t>{plain.index}));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Replace, AttributesMoveToTheNewElement) {
  const ElementPointer old = build->point(0, 0), fresh = build->point(1, 1), other = build->point(2, 2);
  const ElementPointer attr = build->attribute(old);
  ElementPointer list[] = {attr};
  int st = -1;
  C_merpl_addatt(&other, 1, 0, list, &st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(C_mgrpl_rplmem(&old, &fresh), 0);
  EXPECT_TRUE(attributes_of(old).empty());
  EXPECT_EQ(attributes_of(fresh), (std::vector<std::int32_t>{attr.index}));
  EXPECT_EQ(attributes_of(attr), (std::vector<std::int32_t>{fresh.index, other.index}));
  EXPECT_TRUE(live(attr));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Replace, RefusedAddEndsWithItsStatus) {
  const ElementPointer old = build->point(0, 0), fresh = build->point(1, 1);
  const ElementPointer n1 = named_set({old});
  qz::vmi1::set_limits(model, -1, MODEL.word(2) - 1);  // no room left
  const auto before = raw().snapshot();
  EXPECT_EQ(C_mgrpl_rplmem(&old, &fresh), 100);
  EXPECT_EQ(raw().snapshot(), before);
  qz::vmi1::set_limits(model, -1, -1);
  EXPECT_EQ(members(n1)[1], old.index);
  EXPECT_MODEL_SOUND(model);
}

}  // namespace
