// The corner and offset work blocks: element pointers kept in two words at
// their byte offsets, the reset that a fresh load stands for, and the header
// values of new elements.
#include "qzincl_corner.h"
#include "support/qz_fixture.h"

namespace {

using namespace qz::corner;

// Writes values into the shared blocks at named offsets and reads them back, so a shifted offset
// or an overlap between neighbouring fields shows up as a wrong value. The blocks are global, and
// the zero checks rely on CleanState for a cleared start, since this class adds no setup.
class CornerBlocks : public qz::test::CleanState {};

TEST_F(CornerBlocks, PointersLieInTheirTwoWords) {
  set_pointer_at(CNCOM, cn::kSlotElementByte, ElementPointer{3, 25});
  EXPECT_EQ(CNCOM.word(cn::kSlotElement), 3);
  EXPECT_EQ(CNCOM.word(cn::kSlotElement + 1), 25);
  EXPECT_EQ(CNCOM.real(cn::kFirstSavedByte), 0.0) << "the saved data after it untouched";
  set_pointer_at(OFCM2, of2::chain_byte(of2::kChainEntries), ElementPointer{1, 1201});
  EXPECT_EQ(OFCM2.word(of2::kChainCount), 0) << "the last chain entry ends before the count";
  // Reads entry 100 to find what was stored at kChainEntries, which also pins the length of the
  // chain at 100.
  const ElementPointer e = pointer_at(OFCM2, of2::chain_byte(100));
  EXPECT_EQ(e.model, 1);
  EXPECT_EQ(e.index, 1201);
}

TEST_F(CornerBlocks, ResetClearsEveryBlock) {
  // One nonzero value goes into each block, through words and reals alike, so a block the reset
  // skipped would fail below.
  CNCOM.set_real(cn::kChamferAngleByte, cn::kDefaultChamferAngle);
  CNCOM.word(cn::kSecondSegment) = 4;
  OFCM1.word(of1::kInherit) = 1;
  OFCM2.set_real(of2::kLastPickByte + 8, 2.5);
  UTLTY.set_real(ut::value_byte(1, 9), 1.0);
  ELPUTL.word(elp::kSimilarEllipse) = 1;
  qz::reset_common_blocks();
  EXPECT_EQ(CNCOM.real(cn::kChamferAngleByte), 0.0);
  EXPECT_EQ(CNCOM.word(cn::kSecondSegment), 0);
  EXPECT_EQ(OFCM1.word(of1::kInherit), 0);
  EXPECT_EQ(OFCM2.real(of2::kLastPickByte + 8), 0.0);
  EXPECT_EQ(UTLTY.real(ut::value_byte(1, 9)), 0.0);
  EXPECT_EQ(ELPUTL.word(elp::kSimilarEllipse), 0);
}

TEST_F(CornerBlocks, HeaderValuesOfNewElements) {
  const HeaderValues hidden_line = header_values(2, 0, 0);
  const HeaderValues shown_point = header_values(1, 0, 1);
  EXPECT_EQ(hidden_line.size(), static_cast<std::size_t>(QZ_HEADER_VALUES));
  EXPECT_EQ(hidden_line[kType], 2);
  EXPECT_EQ(shown_point[kShowFlag], 1);
  // From kLineStyle to the end the values stay zero.
  for (std::size_t i = kLineStyle; i < hidden_line.size(); ++i) EXPECT_EQ(hidden_line[i], 0) << i;
}

}  // namespace
