// Bound-checked readers of the current model's arrays.
#include <array>

#include "qzvmi2.h"
#include "support/qz_fixture.h"

namespace {

// Checks the readers that fetch single words, halfwords or short runs from the active model's
// header and data arrays by one-based index. Each test starts from a model whose last element
// carries a known three-word payload and whose first header word is overwritten with 0x0BB8FFFE,
// so every expected value follows from those words and the sizes in MODEL words 18 and 19. An
// index outside the size must give zero, and a damaged size word must not widen the reach beyond
// the allocated block.
class Readers : public qz::test::OneModel {
 protected:
  void SetUp() override {
    OneModel::SetUp();
    h = add_element(3008, {0x7FFF0001, -1, 42});
    // Halfword 1 of the element at 1 holds subtype and width; make it negative.
    slot().header_block[0] = static_cast<std::int32_t>(0x0BB8FFFEu);
  }
  int h = 0;
};

TEST_F(Readers, WordReadersAnswerInsideTheSizeAndZeroOutside) {
  ASSERT_EQ(MODEL.word(18), 12);
  slot().header_block[11] = 1234;
  EXPECT_EQ(C_chk_ivmih4(12), 1234);
  EXPECT_EQ(C_chk_ivmih4(13), 0);
  EXPECT_EQ(C_chk_ivmih4(0), 0);
  EXPECT_EQ(C_chk_ivmih4(-1), 0);
  // The added payload ends the data in use, so its last word, 42, sits exactly at the size in word
  // 19.
  const int last = MODEL.word(19);
  EXPECT_EQ(C_chk_ivmid4(last), 42);
  EXPECT_EQ(C_chk_ivmid4(last + 1), 0);
  EXPECT_EQ(C_chk_ivmid4(INT32_MIN), 0);
}

TEST_F(Readers, HalfwordReadersSignExtendAndCountTwiceTheWords) {
  // Halfword n lies in word (n + 1) / 2, odd n in the low half: 0xFFFE reads as -2 and 0x0BB8 as
  // 3000.
  EXPECT_EQ(C_chk_ivmih2(1), -2);
  EXPECT_EQ(C_chk_ivmih2(2), 3000);
  EXPECT_EQ(C_chk_ivmih2(24), 0);  // high half of word 12
  EXPECT_EQ(C_chk_ivmih2(25), 0);  // outside 2 x 12
  const int d = header(h + 7);
  EXPECT_EQ(C_chk_ivmid2(2 * (d + 2) - 1), 1);
  EXPECT_EQ(C_chk_ivmid2(2 * (d + 2)), 0x7FFF);
  EXPECT_EQ(C_chk_ivmid2(2 * (d + 3)), -1);
  EXPECT_EQ(C_chk_ivmid2(0), 0);
}

TEST_F(Readers, CopyingReadersWriteOneZeroWhenRefused) {
  std::array<std::int32_t, 3> w{9, 9, 9};
  C_chk_gvmid4(w.data(), 1, 0);
  EXPECT_EQ(w, (std::array<std::int32_t, 3>{0, 9, 9}));
  w = {9, 9, 9};
  C_chk_gvmih4(w.data(), 13, 2);
  EXPECT_EQ(w, (std::array<std::int32_t, 3>{0, 9, 9}));
  w = {9, 9, 9};
  C_chk_gvmid4(w.data(), header(h + 7), 3);
  EXPECT_EQ(w[0], 5);  // record length: two leading words and three payload words
  EXPECT_EQ(w[1], h);  // owner
  EXPECT_EQ(w[2], 0x7FFF0001);

  std::array<std::int16_t, 3> s{9, 9, 9};
  C_chk_gvmih2(s.data(), 1, 2);
  EXPECT_EQ(s, (std::array<std::int16_t, 3>{-2, 3000, 9}));
  s = {9, 9, 9};
  C_chk_gvmid2(s.data(), 0, 2);
  EXPECT_EQ(s, (std::array<std::int16_t, 3>{0, 9, 9}));
}

TEST_F(Readers, ADamagedSizeWordNeverReadsPastTheBlock) {
  MODEL.word(18) = 1 << 30;
  MODEL.word(19) = 1 << 30;
  EXPECT_EQ(C_chk_ivmih4(1 << 29), 0);
  EXPECT_EQ(C_chk_ivmid2(1 << 29), 0);
  std::array<std::int32_t, 4> w{};
  // Starting one word before the capacity, only w[0] and w[1] fall inside the block; w[2] and w[3]
  // would be read past it.
  C_chk_gvmid4(w.data(), static_cast<int>(slot().data_capacity) - 1, 4);
  EXPECT_EQ(w[2], 0);
  EXPECT_EQ(w[3], 0);
}

}  // namespace
