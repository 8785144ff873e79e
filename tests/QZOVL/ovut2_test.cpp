// Tests of the member queries of the overlay tables: the active member and
// the model numbers of the active member and of the overlay drawing.
#include <gtest/gtest.h>

#include "qzovl.h"
#include "support/qz_fixture.h"

namespace qz::test {
namespace {

using MemberQueries = CleanState;

constexpr std::size_t kEntryBytes = 52;

TEST_F(MemberQueries, ActiveMemberAndItsModel) {
  FKOVY2.word(7) = 4;   // the overlay drawing
  FKOVY2.word(7 + 2) = 11;
  FKOVY2.word(7 + 5) = 12;
  for (int n = 1; n <= 200; ++n) OVLY.set_half(n * kEntryBytes, 9);
  const struct {
    int active;  // member set to status 1, 0 none
    int member, model;
  } cases[] = {{0, 0, 4}, {5, 5, 12}, {2, 2, 11}};
  for (const auto& c : cases) {
    if (c.active != 0) OVLY.set_half(c.active * kEntryBytes, 1);
    int member = -1, model = -1, overlay = -1;
    C_ovut2_getact(&member);
    C_ovut2_ovactmno(&model);
    C_ovut2_ovparmno(&overlay);
    EXPECT_EQ(member, c.member) << "active " << c.active;
    EXPECT_EQ(model, c.model) << "active " << c.active;
    EXPECT_EQ(overlay, 4);
  }
  C_ovut2_ovactmno(nullptr);
}

}  // namespace
}  // namespace qz::test
