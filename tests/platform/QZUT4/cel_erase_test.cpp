// Erase of a detail's information in the detail cells: the entry keeps its
// number and is emptied.
#include <array>
#include <cstring>

#include "qzut4.h"
#include "support/qz_fixture.h"

namespace {

// Fills the detail cells of one model through add, erases entries and reads them back. A first
// argument of 0 selects an entry by its number and 1 by its header index, so both routes are
// checked against the same entries.
class CelErase : public qz::test::OneModel {
 protected:
  void add(int header, const char* name) {
    std::array<char, 24> info{};
    // The name starts at byte 12 of the 24, so it may have at most 12 characters.
    std::memcpy(info.data() + 12, name, std::strlen(name));
    int slot = 0;
    ASSERT_EQ(C_cel_addtinf(1, header, info.data(), &slot), 0);
  }
};

TEST_F(CelErase, EntryKeepsItsNumber) {
  add(13, "ONE");
  add(25, "TWO");
  add(37, "THREE");
  int value = 0;
  EXPECT_EQ(C_cel_erdtinf(0, 2, &value), 0);
  EXPECT_EQ(value, 2);
  // The count stays at 3, which is why "THREE" is still found as number 3 below.
  EXPECT_EQ(C_cel_gtdtcnt(), 3);
  std::array<char, 24> info{};
  int slot = 0;
  EXPECT_NE(C_cel_gtdtinf(1, 25, info.data(), &slot), 0);  // no longer found by header index
  ASSERT_EQ(C_cel_gtdtinf(0, 2, info.data(), &slot), 0);
  EXPECT_EQ(info, (std::array<char, 24>{}));
  ASSERT_EQ(C_cel_gtdtinf(1, 37, info.data(), &slot), 0);
  EXPECT_EQ(slot, 3);
  // By header index.
  EXPECT_EQ(C_cel_erdtinf(1, 37, &value), 0);
  EXPECT_EQ(value, 3);
  EXPECT_NE(C_cel_gtdtinf(1, 37, info.data(), &slot), 0);
}

TEST_F(CelErase, Refusals) {
  add(13, "ONE");
  int value = -1;
  EXPECT_EQ(C_cel_erdtinf(0, 2, &value), 1);
  EXPECT_EQ(C_cel_erdtinf(0, 0, &value), 1);
  EXPECT_EQ(C_cel_erdtinf(1, 25, &value), 1);
  EXPECT_EQ(C_cel_erdtinf(2, 1, &value), 1);
  // None of the four refused calls wrote the number.
  EXPECT_EQ(value, -1);
  qz::cel::fail_next("C_cel_erdtinf");
  EXPECT_EQ(C_cel_erdtinf(0, 1, &value), 1);
  std::array<char, 24> info{};
  int slot = 0;
  // The forced failure must leave the entry findable.
  EXPECT_EQ(C_cel_gtdtinf(1, 13, info.data(), &slot), 0);
}

}  // namespace
