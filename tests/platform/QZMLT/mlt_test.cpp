// Table of open models: each model keeps its own MODEL state and arrays.
#include "support/qz_fixture.h"

namespace {

using qz::test::CleanState;

TEST_F(CleanState, TwoModelsKeepTheirOwnModelState) {
  const int a = C_mltmi_miopen(24, 32);
  const int b = C_mltmi_miopen(36, 48);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  ASSERT_NE(a, b);
  ASSERT_EQ(C_mltmi_micrnt(a), 0);
  EXPECT_EQ(MODEL.word(4), 1);
  EXPECT_EQ(MODEL.word(30), 24);
  MODEL.word(4) = 25;
  MODEL.word(27) = 13;
  ASSERT_EQ(C_mltmi_micrnt(b), 0);
  EXPECT_EQ(MD.current(), b);
  EXPECT_EQ(MODEL.word(4), 1) << "b starts empty";
  EXPECT_EQ(MODEL.word(31), 48);
  MODEL.word(4) = 49;
  ASSERT_EQ(C_mltmi_micrnt(a), 0);
  EXPECT_EQ(MODEL.word(4), 25);
  EXPECT_EQ(MODEL.word(27), 13);
  ASSERT_EQ(C_mltmi_micrnt(b), 0);
  EXPECT_EQ(MODEL.word(4), 49);
  EXPECT_EQ(MODEL.word(27), 0);
  // Making the current model current again changes nothing.
  MODEL.word(5) = 7;
  ASSERT_EQ(C_mltmi_micrnt(b), 0);
  EXPECT_EQ(MODEL.word(5), 7);
}

TEST_F(CleanState, UnknownModelsAreRefusedAndNothingChanges) {
  const int a = C_mltmi_miopen(12, 12);
  ASSERT_EQ(C_mltmi_micrnt(a), 0);
  ASSERT_EQ(C_mltmi_miactv(a), 0);
  MODEL.word(4) = 13;
  for (int bad : {0, -1, a + 1, qz::kMaxModel + 1}) {
    EXPECT_EQ(C_mltmi_micrnt(bad), 1);
    EXPECT_EQ(C_mltmi_miactv(bad), 1);
    EXPECT_EQ(C_mltmi_miattr(bad, 8, 1), 1);
    EXPECT_EQ(C_mltmi_miclos(bad), 1);
  }
  EXPECT_EQ(MD.current(), a);
  EXPECT_EQ(MD.active(), a);
  EXPECT_EQ(MODEL.word(4), 13);
}

TEST_F(CleanState, AttributesAndClose) {
  const int a = C_mltmi_miopen(12, 12);
  EXPECT_EQ(C_mltmi_miattr(a, 8, 1), 0);
  EXPECT_EQ(C_mltmi_miqatr(a, 8), 1);
  EXPECT_EQ(C_mltmi_miattr(a, 17, 1), 1);
  ASSERT_EQ(C_mltmi_micrnt(a), 0);
  ASSERT_EQ(C_mltmi_miactv(a), 0);
  EXPECT_EQ(C_mltmi_miclos(a), 0);
  EXPECT_EQ(MD.current(), 0);
  EXPECT_EQ(MD.active(), 0);
  EXPECT_EQ(MD.slot(a)->header_block, nullptr);
  EXPECT_EQ(C_mltmi_miqatr(a, 8), 0);
  // The slot is handed out again, with fresh attributes.
  EXPECT_EQ(C_mltmi_miopen(12, 12), a);
  EXPECT_EQ(C_mltmi_miqatr(a, 8), 0);
}

TEST_F(CleanState, TraversalSavesNest) {
  C_mltmi_mitrvs(2, 0, 1);
  EXPECT_EQ(C_mltmi_mistrv(1), 0);
  C_mltmi_mitrvs(1, 0, 2);
  EXPECT_EQ(C_mltmi_mistrv(1), 0);
  C_mltmi_mitrvs(3, 3, 3);
  EXPECT_EQ(qz::mlt::traversal_saves(), 2);
  EXPECT_EQ(C_mltmi_mistrv(2), 0);
  EXPECT_EQ(qz::mlt::traversal().a, 1);
  EXPECT_EQ(qz::mlt::traversal().c, 2);
  EXPECT_EQ(C_mltmi_mistrv(2), 0);
  EXPECT_EQ(qz::mlt::traversal().a, 2);
  EXPECT_EQ(C_mltmi_mistrv(2), 1) << "nothing left to restore";
  EXPECT_EQ(qz::mlt::traversal().a, 2);
}

}  // namespace

namespace qz::test {
namespace {
TEST_F(CleanState, PlotDataPerModel) {
  const int m = C_mltmi_miopen(12, 16);
  int32_t ints[2] = {-1, -1};
  char flag = 'x';
  char text[40] = {};
  double plot[qz::mlt::kPlotReals] = {};
  EXPECT_EQ(C_mltmi_drmplt(0, m, ints, &flag, plot, text), 0);
  EXPECT_EQ(ints[0], 0) << "no plot frame yet";
  const double reals[qz::mlt::kPlotReals] = {1, 2, 3, 4, 5, 6, 7, 8};
  qz::mlt::set_plot(m, 1, reals);
  EXPECT_EQ(C_mltmi_drmplt(0, m, ints, &flag, plot, text), 0);
  EXPECT_EQ(ints[0], 1);
  EXPECT_EQ(plot[6], 7.0);
  EXPECT_EQ(ints[1], 0);
  EXPECT_EQ(C_mltmi_drmplt(2, m, ints, &flag, plot, text), 1);
  EXPECT_EQ(C_mltmi_drmplt(0, m + 1, ints, &flag, plot, text), 1);
  qz::mlt::reset();
  EXPECT_EQ(C_mltmi_drmplt(0, C_mltmi_miopen(12, 16), ints, &flag, plot, text), 0);
  EXPECT_EQ(ints[0], 0) << "a closed model's plot data do not survive";
}
}  // namespace
}  // namespace qz::test
