// A tolerance keyed on a dimension of element type 3016: the text takes the
// tolerance after its value and stays where it stood (only type 3015
// dimensions are shifted by the change of the text's length), and the
// dimension line is cleared again around the longer text.
//
// Workload: one keyed tolerance on a hand-made dimension, in a fresh
// process as the tolerance item keeps its mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "QZDM/fits_fixture.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

using TolerancePaths = FitsFixture;

TEST_F(TolerancePaths, AToleranceOnAType3016DimensionKeepsItsPlaceAndClearsTheLine) {
  fresh([&] {
    // The horizontal 30 with its dimension line on y = 20 in two pieces
    // round the text at (15, 20).
    const ElementPointer first = line(1, 0.0, 20.0, 13.0, 20.0, 1, 0);
    const ElementPointer second = line(6, 17.0, 20.0, 30.0, 20.0, 0, 1);
    const ElementPointer w1 = line(2, 0.0, 0.0, 0.0, 21.0), w2 = line(3, 30.0, 0.0, 30.0, 21.0);
    const ElementPointer t = text(one_byte());
    const ElementPointer set = loaded(3016, 1, {30.0, 0.0, 0.0, 30.0}, {first, second, w1, w2, t});
    ASSERT_EQ(C_mgqry_getgt(&set), 3016);
    DialogueRun run;
    EXPECT_EQ(run_tole(set, {dlm::key("0.1"), dlm::end()}, &run), 6);
    EXPECT_EQ(count(run.shown(), 79), 0);
    EXPECT_EQ(stored(t), cells(one_byte()) + kSign + cells("0.1"));

    double g[6] = {};
    int kind[2] = {0, 0};
    int st = 1;
    C_cptxt_brktxt(1, &t, kind, g, nullptr, nullptr, nullptr, &st);
    ASSERT_EQ(st, 0);
    EXPECT_NEAR(g[0], 15.0, 1e-9) << "no shift for a 3016 dimension";
    EXPECT_NEAR(g[1], 20.0, 1e-9);

    // Neither piece of the line reaches into the longer text; each still
    // ends at its witness line.
    double half = 0.0;
    C_fkdm2_dmtlen(&t, &half);
    ASSERT_GT(half, 2.0) << "the text is longer than the gap it had";
    C_fkdm2_dmprim(&set);
    const ElementPointer p0 = qz::dm::slot(qz::dm::kSlotLine), p1 = qz::dm::slot(qz::dm::kSlotExtension);
    ASSERT_NE(p0.index, 0);
    ASSERT_NE(p1.index, 0);
    double a0[2], b0[2], a1[2], b1[2];
    C_fkdm1_dmendp(&p0, a0, b0);
    C_fkdm1_dmendp(&p1, a1, b1);
    // The clearance trims the pieces along their lines, which keep their
    // direction (left to right): the first still starts at the first
    // witness line, the second still ends at the second.
    EXPECT_NEAR(a0[0], 0.0, 1e-9);
    EXPECT_LE(b0[0], 15.0 - half + 1e-9);
    EXPECT_GE(a1[0], 15.0 + half - 1e-9);
    EXPECT_NEAR(b1[0], 30.0, 1e-9);
    for (const double y : {a0[1], b0[1], a1[1], b1[1]}) EXPECT_NEAR(y, 20.0, 1e-9);
    EXPECT_MODEL_SOUND(model);
  });
}

}  // namespace
}  // namespace qz::test
