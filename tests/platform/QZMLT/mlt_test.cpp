// Table of open models: each model keeps its own MODEL state and arrays.
#include <cstring>
#include <fstream>

#include "support/qz_fixture.h"

namespace {

using qz::test::CleanState;

// Drives the model table through its C calls and checks the result in the global MODEL words and
// in the table MD. A model is opened first, which yields a positive number, and made current
// before MODEL stands for it; switching stores the words of the model being left and loads those
// of the next. The later tests cover refusals, closing, traversal saves, plot data, array growth
// and keyed copies. Most calls return 0 for success and 1 for a refusal.
TEST_F(CleanState, TwoModelsKeepTheirOwnModelState) {
  const int a = C_mltmi_miopen(24, 32);
  const int b = C_mltmi_miopen(36, 48);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  ASSERT_NE(a, b);
  ASSERT_EQ(C_mltmi_micrnt(a), 0);
  EXPECT_EQ(MODEL.word(4), 1);
  EXPECT_EQ(MODEL.word(30), 24);
  // These values are written to MODEL alone, with no explicit save, so only the switch to b can
  // preserve them for a.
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
  // Word 27 was set for a but not for b; a 13 here would mean that a's state leaked across the
  // switch.
  EXPECT_EQ(MODEL.word(27), 0);
  // Making the current model current again changes nothing.
  MODEL.word(5) = 7;
  // The 7 exists only in MODEL so far, so reloading b from its stored words would lose it.
  ASSERT_EQ(C_mltmi_micrnt(b), 0);
  EXPECT_EQ(MODEL.word(5), 7);
}

TEST_F(CleanState, UnknownModelsAreRefusedAndNothingChanges) {
  const int a = C_mltmi_miopen(12, 12);
  ASSERT_EQ(C_mltmi_micrnt(a), 0);
  ASSERT_EQ(C_mltmi_miactv(a), 0);
  MODEL.word(4) = 13;
  // The bad numbers are zero, a negative, the slot after the only open model, and one past the
  // table's limit.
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
  // miqatr returns the attribute's value, not a status, so this 1 is what was stored, while the 1
  // below is a refusal of attribute 17.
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
  // mitrvs sets three values; mistrv(1) saves them and mistrv(2) restores the latest save. The 3,
  // 3, 3 set last is not saved, so the restores give a = 1 and then a = 2.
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
  // Starting at -1 shows that the 0 expected below was written by the call.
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


namespace qz::test {
namespace {
// Resident pages of this process.
long resident_pages() {
  // The first two numbers in statm are total and resident size, both counted in pages, not bytes.
  std::ifstream in("/proc/self/statm");
  long size = 0, resident = 0;
  in >> size >> resident;
  return resident;
}

TEST_F(CleanState, LargeModelsReserveWithoutTouching) {
  const long before = resident_pages();
  // Two arrays of 16777216 four-byte words take 64 MiB each.
  const int m = C_mltmi_miopen(16777216, 16777216);
  ASSERT_GT(m, 0);
  const long after = resident_pages();
  // 128 MiB asked for; only the words written may cost pages.
  EXPECT_LT((after - before) * 4096L, 8L * 1024 * 1024);
  C_mltmi_miclos(m);
}

TEST_F(CleanState, SlotWordsAndDrawingRecords) {
  const int a = C_mltmi_miopen(12, 12), b = C_mltmi_miopen(12, 12);
  EXPECT_EQ(MD.open_models(), 2);
  EXPECT_EQ(MD.in_use(a), 1);
  ASSERT_NE(MD.parameter_block(a), nullptr);
  char text[100];
  std::memset(text, 'T', sizeof text);
  EXPECT_EQ(C_mltmi_drmtxt(1, a, text), 0);
  EXPECT_EQ(MD.parameter_block(a)[84], 'T') << "the text lies at block offset 84";
  EXPECT_EQ(C_mltmi_drmtxt(2, a, text), 1);
  EXPECT_EQ(C_mltmi_drmtxt(0, 999, text), 1);
  // Array growth keeps the words and refuses impossible ends.
  MD.slot(a)->header_block[3] = 77;
  EXPECT_EQ(C_mltmi_miexp(a, 0, 5000), 0);
  EXPECT_EQ(MD.slot(a)->header_capacity, 5000u);
  EXPECT_EQ(MD.slot(a)->header_block[3], 77);
  EXPECT_EQ(MD.slot(a)->header_block[4999], 0);
  // The sizes of the readers' bound checks follow the ends, also when the
  // array is already large enough.
  EXPECT_EQ(qz::mlt::model_words(a)->word(18), 4999);
  // An end of 7 does not shrink the array of 12 words; only the bound moves, to the last index, 7
  // - 1 = 6.
  EXPECT_EQ(C_mltmi_miexp(a, 1, 7), 0);
  EXPECT_EQ(MD.slot(a)->data_capacity, 12u);
  EXPECT_EQ(qz::mlt::model_words(a)->word(19), 6);
  EXPECT_EQ(C_mltmi_miexp(a, 1, 16777217), 1);
  EXPECT_EQ(qz::mlt::model_words(a)->word(19), 6) << "a refused end changes nothing";
  EXPECT_EQ(C_mltmi_miexp(a, 1, 0), 1);
  EXPECT_EQ(C_mltmi_miexp(a, 2, 10), 1);
  // The pv item: (c x b x a) / 8 + 1024 bytes; sizes above 255 refused.
  EXPECT_EQ(C_mltmi_pviget(a, nullptr, nullptr, nullptr), nullptr);
  EXPECT_NE(C_mltmi_pviadd(a, 64, 64, 8), nullptr);
  // 64 x 64 x 8 / 8 = 4096, plus 1024 gives 5120.
  EXPECT_EQ(qz::mlt::pv_image_bytes(64, 64, 8), 5120);
  EXPECT_EQ(C_mltmi_pviadd(a, 256, 1, 1), nullptr);
  // Copies under a key.
  EXPECT_EQ(C_mdlut_mdlsave(a, 0), 1);
  EXPECT_EQ(C_mdlut_mdlrstr(a, 9000), 1) << "no copy kept";
  EXPECT_EQ(C_mdlut_mdlsave(a, 9000), 0);
  const int copy = C_mltmi_mifind(9000);
  ASSERT_NE(copy, 0);
  EXPECT_EQ(MD.slot(copy)->header_block[3], 77);
  EXPECT_NE(C_mltmi_pviget(copy, nullptr, nullptr, nullptr), nullptr);
  // The kept copy takes a slot of its own, so it counts as open beside a and b.
  EXPECT_EQ(MD.open_models(), 3);
  EXPECT_EQ(C_mdlut_mdlrstr(b, 9000), 0);
  EXPECT_EQ(MD.slot(b)->header_block[3], 77);
  // Restoring uses up the copy: its key is no longer found, and after a closes only b is left
  // open.
  EXPECT_EQ(C_mltmi_mifind(9000), 0);
  C_mltmi_miclos(a);
  EXPECT_EQ(MD.in_use(a), 0);
  EXPECT_EQ(MD.parameter_block(a), nullptr);
  EXPECT_EQ(MD.open_models(), 1);
}
}  // namespace
}  // namespace qz::test
