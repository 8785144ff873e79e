// Text clearance of dimension lines: the interval sorter as a case table,
// the clearance of fixture dimensions (a text clear of the line, a centred
// text, a rotated centred text that keeps its angle and justification, a
// dimension too short for its text, a text outside the witness
// lines, a line through a box corner, an arc across angle 0, a radius
// dimension with its tail only, a datum variant whose additional line is
// parallel to its dimension line), the crossing test of the dimension line
// (texts on the line's carrier within and beyond its ends) and the range
// re-computation after a transform.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "QZDM/dm_fixture.h"
#include "common/model_word.h"
#include "support/curve_fixture.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzut2.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kDegrees = 57.29577951308232;

// ---- the interval sorter ----

struct SortCase {
  double a, b;
  int subtype;
  int code;
  std::array<double, 4> pieces;  // first start, first end, second start, second end
};

class Sorter : public qz::test::DimModel, public ::testing::WithParamInterface<SortCase> {};

TEST_P(Sorter, ClassifiesAndCutsThePieces) {
  const SortCase c = GetParam();
  double piece[10] = {0.0, 1.0, 0.0, 0.0, 10.0, -1, -1, -1, -1, -1};
  EXPECT_EQ(C_fkdm2_answitx(piece, c.a, c.b, c.subtype), c.code);
  EXPECT_NEAR(piece[3], c.pieces[0], 1e-12);
  EXPECT_NEAR(piece[4], c.pieces[1], 1e-12);
  EXPECT_NEAR(piece[8], c.pieces[2], 1e-12);
  EXPECT_NEAR(piece[9], c.pieces[3], 1e-12);
  EXPECT_EQ(piece[5], 0.0) << "the second piece is a copy of the first";
  EXPECT_EQ(piece[6], 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Sorter,
    ::testing::Values(SortCase{4, 6, 1, 0, {0, 4, 6, 10}},             // box in the middle
                      SortCase{6, 4, 1, 0, {0, 4, 6, 10}},             // either order
                      SortCase{-1, 11, 1, 1, {0, 0.001, 9.999, 10}},   // box over the whole range
                      SortCase{12, 14, 1, 2, {0, 10, 10, 12}},         // box beyond the end: bridge
                      SortCase{-4, -2, 1, 2, {0, 10, -2, 0}},          // box before the start
                      SortCase{8, 12, 1, 5, {0, 8, 9.999, 10}},        // box over the end
                      SortCase{8, 12, 5, 3, {0, 10, 0, 10}},           // ... unchanged for subtype 5
                      SortCase{-2, 5, 1, 5, {0, 0.001, 5, 10}},        // box over the start
                      SortCase{12, 14, 27, 2, {0, 12, 0, 10}},         // chamfer: the first piece reaches
                      SortCase{-4, -2, 27, 2, {-2, 0, 0, 10}},
                      SortCase{8, 12, 27, 3, {0, 8, 0, 10}},           // chamfer: the first piece stops
                      SortCase{-2, 5, 27, 3, {5, 10, 0, 10}},
                      SortCase{10, 10, 1, 0, {0, 10, 10, 10}}));       // one touching point at the end

TEST(SorterForms, LineAndArcPointsBecomeParameters) {
  // A line with normal (0, 1), c = 0, from 0 to 10: points (4, 0) and (6, 0).
  double line[10] = {0.0, 1.0, 0.0, 0.0, 10.0};
  const double p1[2] = {6.0, 0.0}, p2[2] = {4.0, 0.0};
  EXPECT_EQ(C_fkdm2_answitl(line, p1, p2, 1), 0);
  EXPECT_DOUBLE_EQ(line[4], 4.0);
  EXPECT_DOUBLE_EQ(line[8], 6.0);
  // An arc stored from 2 pi - 0.5 to 2 pi + 0.5: points at -0.2 and 0.2 rad
  // are compared as 2 pi - 0.2 and 2 pi + 0.2.
  double arc[10] = {0.0, 0.0, 10.0, kTwoPi - 0.5, kTwoPi + 0.5};
  const double q1[2] = {10 * std::cos(-0.2), 10 * std::sin(-0.2)};
  const double q2[2] = {10 * std::cos(0.2), 10 * std::sin(0.2)};
  EXPECT_EQ(C_fkdm2_answitc(arc, q1, q2, 7), 0);
  EXPECT_NEAR(arc[4], kTwoPi - 0.2, 1e-12);
  EXPECT_NEAR(arc[8], kTwoPi + 0.2, 1e-12);
  // Damaged angles far beyond a turn (where a turn is below the spacing of
  // the doubles) are brought near in whole turns at once.
  double far[10] = {0.0, 0.0, 10.0, 1e17, 1e17 + 1e3};
  C_fkdm2_answitc(far, q1, q2, 7);
  EXPECT_TRUE(std::isfinite(far[4]));
}

// ---- clearance of fixture dimensions ----

// Dimensions along the x axis: line records with normal (0, 1) and c = y,
// so that the parameter is x. The text "12" of height 2, character width
// 1.5 and spacing 0.5 is 4 wide: its box reaches 4 to either side and 3
// up and down (JVSSR word 4 = 0). The clearance unit is 2, three units 6.
class Clearance : public qz::test::DimModel {
 protected:
  static constexpr double kHalfX = 4.0;

  // A member of the header values hv with the five doubles r.
  static ElementPointer stored(const std::int32_t* hv, const double* r) {
    ElementPointer e{};
    int status = -1;
    C_mgcrt_stoelm(hv, 5, r, qz::vmi::Word{}, &e, &status);
    EXPECT_EQ(status, 0);
    return e;
  }
  ElementPointer piece(int kind, double c, double t1, double t2, int end1, int end2, int style = 1) {
    const std::int32_t hv[QZ_HEADER_VALUES] = {2, kind, 1, style, 0, 3, end1, end2};
    const double r[5] = {0.0, 1.0, c, t1, t2};
    return stored(hv, r);
  }
  ElementPointer arc_piece(int kind, double r, double a1, double a2, int end1, int end2) {
    const std::int32_t hv[QZ_HEADER_VALUES] = {3, kind, 1, 1, 0, 0, end1, end2};
    const double d[5] = {0.0, 0.0, r, a1, a2};
    return stored(hv, d);
  }
  // The text "12" at (x, y); angle in tenths of a degree, justification 0
  // (starts at its position) or 1 (centred).
  ElementPointer text(double x, double y, int angle = 0, int justification = 0) {
    TextParameters p{};
    p.reals[0] = 2.0f;
    p.reals[1] = 1.5f;
    p.reals[2] = 0.5f;
    p.ints[0] = angle;
    p.ints[5] = justification;
    const double pos[2] = {x, y};
    ElementPointer e{model, 0};
    int status = -1;
    C_merpl_puttxt(1, pos, &p, 2, "12", &e, &status);
    EXPECT_EQ(status, 0);
    return e;
  }
  // The additional line (kind 12) of a datum variant on x = 30, from
  // (30, 0) down to (30, -5): it starts on a dimension line along y = 0.
  static ElementPointer additional_line_at_30() {
    const std::int32_t hv[QZ_HEADER_VALUES] = {2, 12, 1, 1, 0, 0, 0, 0};
    const double vertical[5] = {1.0, 0.0, 30.0, 0.0, 5.0};
    return stored(hv, vertical);
  }
  // Loads the members and clears the text; the status of the call.
  int clear(const ElementPointer& set) {
    C_fkdm2_dmprim(&set);
    int status = -1;
    C_fkdm2_isoans(&set, &status);
    return status;
  }
  static std::array<double, 2> range(const ElementPointer& e) {
    double r[5] = {};
    C_mgqry_retrve(&e, 5, 0, r);
    return {r[3], r[4]};
  }
  static std::vector<std::int32_t> header(const ElementPointer& e) {
    std::vector<std::int32_t> v(QZ_HEADER_VALUES);
    int n = 0;
    C_mgqry_retrvh(&e, v.data(), &n);
    return v;
  }
  static bool hidden(const ElementPointer& e) { return C_mgqry_gethidb(&e) == 1; }
};

TEST_F(Clearance, TextClearOfTheLineHidesTheSecondPiece) {
  const ElementPointer first = piece(1, 0.0, 0.0, 15.0, 1, 0);
  const ElementPointer second = piece(6, 0.0, 25.0, 40.0, 0, 1);
  const ElementPointer set = dim_set(3016, 1, {40.0, 0.0, 0.0, 40.0}, {first, second, text(20.0, 10.0)});
  EXPECT_EQ(clear(set), 0);
  EXPECT_TRUE(hidden(second));
  EXPECT_EQ(range(first), (std::array<double, 2>{0.0, 40.0})) << "the first piece carries the whole range";
  EXPECT_EQ(C_mgqry_gethend2(&first), 1) << "and the arrow of the second";
  EXPECT_EQ(C_mgqry_gethend1(&first), 1);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Clearance, CentredTextCutsTheLineAtTheBox) {
  const ElementPointer first = piece(1, 0.0, 0.0, 40.0, 1, 0);
  const ElementPointer second = piece(6, 0.0, 0.0, 40.0, 0, 1);
  const ElementPointer set = dim_set(3016, 1, {40.0, 0.0, 0.0, 40.0}, {first, second, text(20.0, 0.0)});
  EXPECT_EQ(clear(set), 0);
  EXPECT_EQ(range(first), (std::array<double, 2>{0.0, 20.0 - kHalfX}));
  EXPECT_EQ(range(second), (std::array<double, 2>{20.0 + kHalfX, 40.0}));
  const auto h0 = header(first), h1 = header(second);
  EXPECT_EQ(h0[1], 1);
  EXPECT_EQ(h1[1], 6);
  EXPECT_EQ(h0[5], 0) << "colour";
  EXPECT_EQ(h1[5], 0);
  EXPECT_EQ(h0[6], 1) << "each piece keeps its arrow";
  EXPECT_EQ(h0[7], 0);
  EXPECT_EQ(h1[6], 0);
  EXPECT_EQ(h1[7], 1);
  EXPECT_FALSE(hidden(first));
  EXPECT_FALSE(hidden(second));
  EXPECT_MODEL_SOUND(model);
}

// The clearance only reads the text: a rotated, centred dimension text
// keeps its packed angle and justification (data word 2) while the line is
// cut at its box.
TEST_F(Clearance, RotatedCentredTextKeepsItsAngleAndJustification) {
  const ElementPointer first = piece(1, 0.0, 0.0, 40.0, 1, 0);
  const ElementPointer second = piece(6, 0.0, 0.0, 40.0, 0, 1);
  const ElementPointer t = text(20.0, 0.0, 300, 1);
  std::int32_t before = 0;
  ASSERT_EQ(C_mgqry_retrve_l(&t, 1, 2, &before), 0);
  std::int32_t params[7] = {};
  C_meqry_txtp2(1, params, &before);
  ASSERT_EQ(params[0], 300) << "the fixture text is turned by 30 degrees";
  ASSERT_EQ(params[5], 1) << "and centred";
  const ElementPointer set = dim_set(3016, 1, {40.0, 0.0, 0.0, 40.0}, {first, second, t});
  EXPECT_EQ(clear(set), 0);
  std::int32_t after = 0;
  ASSERT_EQ(C_mgqry_retrve_l(&t, 1, 2, &after), 0);
  EXPECT_EQ(after, before) << std::hex << after;
  EXPECT_EQ(range(first), (std::array<double, 2>{0.0, 20.0 - kHalfX}));
  EXPECT_EQ(range(second), (std::array<double, 2>{20.0 + kHalfX, 40.0}));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Clearance, ShortDimensionGetsStubsAndOutwardArrows) {
  // L = 10 < 8 (box width) + 6, and below the box height 6 + 6.
  struct Case {
    int inward, outward;
  };
  for (const Case c : {Case{1, 2}, Case{9, 10}, Case{11, 12}, Case{31, 32}, Case{17, 18}}) {
    const ElementPointer first = piece(1, 0.0, 0.0, 10.0, c.inward, 0);
    const ElementPointer second = piece(6, 0.0, 0.0, 10.0, 0, c.inward);
    const ElementPointer set = dim_set(3016, 1, {10.0, 0.0, 0.0, 10.0}, {first, second, text(5.0, 0.0)});
    EXPECT_EQ(clear(set), 0);
    EXPECT_NEAR(range(first)[1], 0.001, 1e-12);
    EXPECT_NEAR(range(second)[0], 9.999, 1e-12);
    EXPECT_EQ(C_mgqry_gethend1(&first), c.outward) << "code " << c.inward;
    EXPECT_EQ(C_mgqry_gethend2(&second), c.outward);
    EXPECT_EQ(C_mgqry_gethls(&first), 9) << "outward pieces are drawn in style 9";
    EXPECT_EQ(C_mgqry_gethls(&second), 9);
  }
}

TEST_F(Clearance, ShortDimensionWhoseTextCoversOneEndGetsStubsToo) {
  // L = 5 <= 6 with the box (-4 to 4) over the start only: the sorter gives
  // code 5, settled to 0 (the box centre lies within the line), and that
  // code meets the short-dimension rule like any other: stubs and outward
  // arrows, as for a text in the middle.
  const ElementPointer first = piece(1, 0.0, 0.0, 5.0, 1, 0);
  const ElementPointer second = piece(6, 0.0, 0.0, 5.0, 0, 1);
  const ElementPointer set = dim_set(3016, 1, {5.0, 0.0, 0.0, 5.0}, {first, second, text(0.0, 0.0)});
  EXPECT_EQ(clear(set), 0);
  EXPECT_NEAR(range(first)[0], 0.0, 1e-12);
  EXPECT_NEAR(range(first)[1], 0.001, 1e-12);
  EXPECT_NEAR(range(second)[0], 4.999, 1e-12);
  EXPECT_NEAR(range(second)[1], 5.0, 1e-12);
  EXPECT_EQ(C_mgqry_gethend1(&first), 2) << "no inward arrow under the text";
  EXPECT_EQ(C_mgqry_gethend2(&second), 2);
  EXPECT_EQ(C_mgqry_gethls(&first), 9);
  EXPECT_EQ(C_mgqry_gethls(&second), 9);
}

TEST_F(Clearance, ShortDimensionWhoseTextCentreLiesBeforeItsStartKeepsItsPiecesAndTurnsItsArrows) {
  // L = 5 <= 6 with the box (-6 to 2) over the start: the sorter gives
  // code 5; the box centre (-2) lies outside the line (0 to 5), so 5 reads
  // as 3, and a short dimension turns 3 into 1 without changing the
  // ranges: the stub at the start, the piece from the box to the end, both
  // arrows outward.
  const ElementPointer first = piece(1, 0.0, 0.0, 5.0, 1, 0);
  const ElementPointer second = piece(6, 0.0, 0.0, 5.0, 0, 1);
  const ElementPointer set = dim_set(3016, 1, {5.0, 0.0, 0.0, 5.0}, {first, second, text(-2.0, 0.0)});
  EXPECT_EQ(clear(set), 0);
  EXPECT_NEAR(range(first)[0], 0.0, 1e-12);
  EXPECT_NEAR(range(first)[1], 0.001, 1e-12);
  EXPECT_NEAR(range(second)[0], 2.0, 1e-12) << "from the box, not a stub";
  EXPECT_NEAR(range(second)[1], 5.0, 1e-12);
  EXPECT_EQ(C_mgqry_gethend1(&first), 2);
  EXPECT_EQ(C_mgqry_gethend2(&second), 2);
  EXPECT_EQ(C_mgqry_gethls(&first), 9);
  EXPECT_EQ(C_mgqry_gethls(&second), 9);
}

TEST_F(Clearance, TextOutsideTheWitnessLinesGetsABridge) {
  // Long: the second piece runs from the line's end to the box (code 2),
  // the arrow moves to the first piece's end.
  {
    const ElementPointer first = piece(1, 0.0, 0.0, 40.0, 1, 0);
    const ElementPointer second = piece(6, 0.0, 0.0, 40.0, 0, 1, 9);
    const ElementPointer set = dim_set(3016, 1, {40.0, 0.0, 0.0, 40.0}, {first, second, text(50.0, 0.0)});
    EXPECT_EQ(clear(set), 0);
    EXPECT_EQ(range(first), (std::array<double, 2>{0.0, 40.0}));
    EXPECT_EQ(range(second), (std::array<double, 2>{40.0, 50.0 - kHalfX}));
    EXPECT_EQ(C_mgqry_gethend2(&first), 1);
    EXPECT_EQ(C_mgqry_gethend2(&second), 0);
    EXPECT_EQ(C_mgqry_gethls(&second), 1) << "style 9 of the bridge becomes 1";
  }
  // Short (L = 5 <= 6): code 6 turns both arrows of the first piece outward.
  {
    const ElementPointer first = piece(1, 0.0, 0.0, 5.0, 1, 0);
    const ElementPointer second = piece(6, 0.0, 0.0, 5.0, 0, 1);
    const ElementPointer set = dim_set(3016, 1, {5.0, 0.0, 0.0, 5.0}, {first, second, text(15.0, 0.0)});
    EXPECT_EQ(clear(set), 0);
    EXPECT_EQ(range(first), (std::array<double, 2>{0.0, 5.0}));
    EXPECT_EQ(range(second), (std::array<double, 2>{5.0, 15.0 - kHalfX}));
    EXPECT_EQ(C_mgqry_gethend1(&first), 2);
    EXPECT_EQ(C_mgqry_gethend2(&first), 2);
    EXPECT_EQ(C_mgqry_gethend2(&second), 0);
  }
}

TEST_F(Clearance, LineThroughABoxCornerMeetsItInOnePoint) {
  // The box of a text at (20, 0) has its lower right corner at (24, -3); a
  // line at 45 degrees through that corner touches the box there only.
  const double s = std::sqrt(0.5);
  const double nx = -s, ny = s, c = nx * 24.0 + ny * -3.0;
  const double corner = ny * 24.0 - nx * -3.0;
  const std::int32_t hv0[QZ_HEADER_VALUES] = {2, 1, 1, 1, 0, 0, 1, 0};
  const std::int32_t hv1[QZ_HEADER_VALUES] = {2, 6, 1, 1, 0, 0, 0, 1};
  const double r[5] = {nx, ny, c, 0.0, 40.0};
  ElementPointer first{}, second{};
  int st = -1;
  C_mgcrt_stoelm(hv0, 5, r, qz::vmi::Word{}, &first, &st);
  C_mgcrt_stoelm(hv1, 5, r, qz::vmi::Word{}, &second, &st);
  const ElementPointer set = dim_set(3016, 1, {40.0, 0.0, 0.0, 40.0}, {first, second, text(20.0, 0.0)});
  EXPECT_EQ(clear(set), 0);
  EXPECT_NEAR(range(first)[1], corner, 1e-9) << "a = b: the pieces meet at the corner";
  EXPECT_NEAR(range(second)[0], corner, 1e-9);
  EXPECT_FALSE(hidden(second));
}

TEST_F(Clearance, ArcWhoseTextStraddlesAngleZero) {
  // Arc of radius 20 about the origin, stored from 2 pi - 0.5 to 2 pi + 0.5;
  // the text at (20, 0) is met by the circle at angles +-asin(3 / 20).
  const double a0 = kTwoPi - 0.5, a1 = kTwoPi + 0.5;
  const ElementPointer first = arc_piece(1, 20.0, a0, a1, 1, 0);
  const ElementPointer second = arc_piece(6, 20.0, a0, a1, 0, 1);
  const ElementPointer set = dim_set(3016, 7, {57.3, 0.0, a0, a1}, {first, second, text(20.0, 0.0)});
  EXPECT_EQ(clear(set), 0);
  const double cut = std::asin(3.0 / 20.0);
  EXPECT_NEAR(range(first)[0], a0, 1e-12);
  EXPECT_NEAR(range(first)[1], kTwoPi - cut, 1e-9);
  EXPECT_NEAR(range(second)[0], kTwoPi + cut, 1e-9);
  EXPECT_NEAR(range(second)[1], a1, 1e-12);
  EXPECT_EQ(C_mgqry_gethend1(&first), 1);
  EXPECT_EQ(C_mgqry_gethend2(&second), 1);
}

TEST_F(Clearance, RadiusWithoutSecondPieceClearsOnlyItsTail) {
  const ElementPointer line = piece(1, 0.0, 0.0, 30.0, 0, 1);
  const ElementPointer tail = piece(2, 0.0, 30.0, 50.0, 0, 0);
  const ElementPointer set = dim_set(3016, 25, {30.0, 0.0}, {line, tail, text(50.0, 0.0)});
  EXPECT_EQ(clear(set), 0);
  EXPECT_EQ(range(line), (std::array<double, 2>{0.0, 30.0})) << "the dimension line is left";
  EXPECT_EQ(range(tail), (std::array<double, 2>{30.0, 50.0 - kHalfX})) << "the tail stops at the box";
  EXPECT_EQ(special(set, 0), 30.0);
}

TEST_F(Clearance, AdditionalLineParallelToTheDimensionLine) {
  // Subtype 28: the additional line (kind 12) runs parallel to the
  // dimension line, so the two have no crossing to measure the text from;
  // the box sides cut the line at the text, far from the origin where an
  // unset crossing would lie.
  const ElementPointer first = piece(1, 0.0, 0.0, 40.0, 1, 0);
  const ElementPointer second = piece(6, 0.0, 0.0, 40.0, 0, 1);
  const ElementPointer extra = piece(12, 1.0, 10.0, 20.0, 0, 0);
  const ElementPointer set = dim_set(3016, 28, {40.0, 0.0, 0.0, 40.0}, {first, second, extra, text(20.0, 0.0)});
  EXPECT_EQ(clear(set), 0);
  EXPECT_EQ(range(first), (std::array<double, 2>{0.0, 20.0 - kHalfX}));
  EXPECT_EQ(range(second), (std::array<double, 2>{20.0 + kHalfX, 40.0}));
  EXPECT_EQ(range(extra), (std::array<double, 2>{10.0, 20.0 - kHalfX})) << "the tail pass stops it at the box";
}

TEST_F(Clearance, AdditionalLineThatCrossesSplitsWhereItStarts) {
  // The additional line meets the dimension line at x = 30, far from the
  // text at (20, 0): the line is split at the additional line's start.
  const ElementPointer first = piece(1, 0.0, 0.0, 40.0, 1, 0);
  const ElementPointer second = piece(6, 0.0, 0.0, 40.0, 0, 1);
  const ElementPointer set =
      dim_set(3016, 28, {40.0, 0.0, 0.0, 40.0}, {first, second, additional_line_at_30(), text(20.0, 0.0)});
  EXPECT_EQ(clear(set), 0);
  EXPECT_EQ(range(first), (std::array<double, 2>{0.0, 30.0}));
  EXPECT_EQ(range(second), (std::array<double, 2>{30.0, 40.0}));
}

TEST_F(Clearance, DeadTextOrLineChangesNothing) {
  const ElementPointer first = piece(1, 0.0, 0.0, 40.0, 1, 0);
  const ElementPointer set = dim_set(3016, 1, {40.0, 0.0, 0.0, 40.0}, {first, text(20.0, 0.0)});
  C_fkdm2_dmprim(&set);
  DMSPC.word(qz::dm::spc::slot_word(0) + 1) = 999 * 12 + 1;  // the dimension line slot names no element
  int status = -1;
  C_fkdm2_isoans(&set, &status);
  EXPECT_NE(status, 0);
  EXPECT_EQ(range(first), (std::array<double, 2>{0.0, 40.0}));
  const int refused = status;
  status = 0;
  EXPECT_EQ(C_utdim_witans(&set, &status), 0);
  EXPECT_EQ(status, refused) << "the older name passes the clearance's refusal on";
  EXPECT_EQ(range(first), (std::array<double, 2>{0.0, 40.0}));
}

TEST_F(Clearance, TheOlderNameClearsAsTheClearanceDoes) {
  // C_utdim_witans is the clearance under its older name: a centred text's
  // line is cut at the box, the status is the clearance's, and its own
  // result is 0.
  const ElementPointer first = piece(1, 0.0, 0.0, 40.0, 1, 0);
  const ElementPointer second = piece(6, 0.0, 0.0, 40.0, 0, 1);
  const ElementPointer set = dim_set(3016, 1, {40.0, 0.0, 0.0, 40.0}, {first, second, text(20.0, 0.0)});
  C_fkdm2_dmprim(&set);
  int status = -1;
  EXPECT_EQ(C_utdim_witans(&set, &status), 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(range(first), (std::array<double, 2>{0.0, 20.0 - kHalfX}));
  EXPECT_EQ(range(second), (std::array<double, 2>{20.0 + kHalfX, 40.0}));
}

TEST_F(Clearance, WithoutSecondPieceTheRangeIsRecordedFromTheText) {
  // One piece: the range runs from the text's place to the line's end and
  // is kept as special doubles 2-3; the piece then runs from the box on.
  const ElementPointer first = piece(1, 0.0, 0.0, 40.0, 1, 1);
  const ElementPointer set = dim_set(3016, 1, {40.0, 0.0, 0.0, 0.0}, {first, text(20.0, 0.0)});
  EXPECT_EQ(clear(set), 0);
  EXPECT_EQ(special(set, 2), 20.0);
  EXPECT_EQ(special(set, 3), 40.0);
  EXPECT_EQ(range(first), (std::array<double, 2>{24.0, 40.0}));
}

TEST_F(Clearance, CurveDimensionIsCutAtTheBoxInPlacesAlongTheCurve) {
  // Subtype 12: two curve pieces along (0, 0) - (20, 0) - (40, 0), two
  // segments of 20; the whole range from place 1 + 0 to 2 + 1. The text at
  // (20, 0) is met at x = 16 (in segment 1) and x = 24 (in segment 2).
  const auto reals = qz::test::straight_cubic_reals({{0, 0}, {20, 0}, {40, 0}});
  const ElementPointer first = member(15, 1, reals), second = member(15, 6, reals);
  const ElementPointer set = dim_set(3016, 12, {40.0, 0.0, 1.0, 0.0, 2.0, 1.0}, {first, second, text(20.0, 0.0)});
  EXPECT_EQ(clear(set), 0);
  double a[4] = {}, b[4] = {};
  C_mgqry_retrve(&first, 4, 0, a);
  C_mgqry_retrve(&second, 4, 0, b);
  // The point of the curve at a place.
  auto x_at = [&](double segment, double t) {
    double bay[QZ_BAY_REALS] = {}, p[2] = {-1, -1};
    int st = 1;
    if (C_splin_getbay(&first, static_cast<int>(segment), bay) == 0) C_splin_baypt(t, bay, nullptr, p, &st);
    return p[0];
  };
  EXPECT_EQ(a[0], 1.0);
  EXPECT_EQ(a[1], 0.0);
  EXPECT_EQ(a[2], 1.0) << "the first piece ends in segment 1";
  EXPECT_NEAR(x_at(a[2], a[3]), 16.0, 1e-6);
  EXPECT_EQ(b[0], 2.0) << "the second piece starts in segment 2";
  EXPECT_NEAR(x_at(b[0], b[1]), 24.0, 1e-6);
  EXPECT_EQ(b[2], 2.0) << "an end on a whole place is the end of the segment before";
  EXPECT_EQ(b[3], 1.0);
  EXPECT_FALSE(hidden(second));
}

// Damaged sets as a drawing file may bring them: non-finite and absurd
// ranges and positions, every subtype the clearance treats apart. Nothing
// may hang or crash and the model must stay sound.
TEST_F(Clearance, DamagedSetsAreSurvived) {
  const double inf = 1.0 / 0.0, nan = std::nan("");
  struct Case {
    double t1, t2, x, y;
  };
  for (const int subtype : {1, 5, 7, 9, 11, 12, 25, 27, 28}) {
    for (const Case c : {Case{nan, 40, 20, 0}, Case{0, inf, 20, 0}, Case{-1e300, 1e300, 20, 0},
                         Case{0, 40, nan, nan}, Case{1e300, -1e300, 1e300, 0}}) {
      const ElementPointer first = piece(1, 0.0, c.t1, c.t2, 1, 0);
      const ElementPointer second = subtype == 7 ? arc_piece(6, 20.0, c.t1, c.t2, 0, 1) : piece(6, 0.0, c.t1, c.t2, 0, 1);
      const ElementPointer tail = piece(2, 0.0, c.t2, c.t1, 0, 0);
      const ElementPointer extra = piece(12, 1.0, c.t1, c.t2, 0, 0);
      const ElementPointer set =
          dim_set(3016, subtype, {c.t1, c.t2, c.t1, c.t2, c.x, c.y}, {first, second, tail, extra, text(c.x, c.y)});
      clear(set);
      C_utdim_ckanswit(&set);
      C_utdim_ansmod(&set);
      C_utdim_ckrdiadt(&set);
    }
  }
  C_utdim_cvdimtyp(1);
  C_utdim_cvdimtyp(0);
  EXPECT_MODEL_SOUND(model);
}

// ---- crossing test of the dimension line ----

TEST_F(Clearance, CrossingTestResults) {
  const ElementPointer a = piece(1, 0.0, 0.0, 40.0, 1, 0), b = piece(6, 0.0, 0.0, 40.0, 0, 1);
  const ElementPointer crossing = dim_set(3016, 1, {40.0}, {a, b, text(20.0, 0.0)});
  EXPECT_EQ(C_utdim_ckanswit(&crossing), 0);
  const ElementPointer c = piece(1, 0.0, 0.0, 40.0, 1, 0), d = piece(6, 0.0, 0.0, 40.0, 0, 1);
  const ElementPointer clear_of = dim_set(3016, 1, {40.0}, {c, d, text(20.0, 10.0)});
  EXPECT_EQ(C_utdim_ckanswit(&clear_of), 1);
  const ElementPointer lone = dim_set(3016, 1, {40.0}, {piece(1, 0.0, 0.0, 40.0, 1, 0), text(20.0, 0.0)});
  EXPECT_EQ(C_utdim_ckanswit(&lone), 2) << "no second piece";
  const ElementPointer curve = dim_set(3016, 12, {40.0}, {piece(1, 0.0, 0.0, 40.0, 1, 0),
                                                          piece(6, 0.0, 0.0, 40.0, 0, 1), text(20.0, 0.0)});
  EXPECT_EQ(C_utdim_ckanswit(&curve), 3);
  const ElementPointer no_line = dim_set(3016, 1, {40.0}, {piece(6, 0.0, 0.0, 40.0, 0, 1), text(20.0, 0.0)});
  EXPECT_EQ(C_utdim_ckanswit(&no_line), 600);
  // A set without text gets a blank one when the members are loaded; when
  // that cannot be stored there is no text.
  const ElementPointer no_text = dim_set(3016, 1, {40.0}, {piece(1, 0.0, 0.0, 40.0, 1, 0), piece(6, 0.0, 0.0, 40.0, 0, 1)});
  qz::vmi1::fail_store(1);
  EXPECT_EQ(C_utdim_ckanswit(&no_text), 600);

  // Texts on the carrier of a line from x = 0 on y = 0 (box 4 to either
  // side, 3 up and down) and of an arc of radius 20 about the origin from
  // angle 0: the box meets the carrier in every row, and only where it
  // meets the line itself is it crossed. Each row is asked as drawn and
  // again after the text clearance, which cuts the line at the box, leaves
  // stubs at the ends of a line too short for its text, or bridges the gap
  // to a text beyond an end.
  //
  // The datum-variant rows (subtype 28) have their additional line start
  // on the dimension line at x = 30, more than the box's half width from
  // each text: the clearance splits the line there into 0-30 and 30-40,
  // and the second part carries the line on to its end, through the box
  // or not; it is no bridge, even where a box side falls on the line's end.
  struct Row {
    const char* what;
    bool arc;
    bool datum;
    double end;  // of the line (x) or of the arc (angle)
    double x, y;
    int answer;
  };
  const double r = 20.0;
  const Row rows[] = {
      {"text in the middle", false, false, 40.0, 20.0, 0.0, 0},
      {"text beyond the end", false, false, 40.0, 60.0, 0.0, 1},
      {"text before the start", false, false, 40.0, -20.0, 0.0, 1},
      {"text over the end", false, false, 40.0, 40.0, 0.0, 0},
      {"text over the start", false, false, 40.0, 0.0, 0.0, 0},
      {"line too short for its text", false, false, 10.0, 5.0, 0.0, 0},
      {"arc, text at its mid angle", true, false, 1.0, r * std::cos(0.5), r * std::sin(0.5), 0},
      {"arc, text past its end angle", true, false, 0.5, r * std::cos(1.0), r * std::sin(1.0), 1},
      {"arc, text before its start angle", true, false, 0.5, r * std::cos(-0.6), r * std::sin(-0.6), 1},
      {"arc, text over its end angle", true, false, 1.0, r * std::cos(1.0), r * std::sin(1.0), 0},
      {"arc too short for its text", true, false, 0.5, r * std::cos(0.25), r * std::sin(0.25), 0},
      {"datum split, box 31-39 within the second part", false, true, 40.0, 35.0, 0.0, 0},
      {"datum split, box 32-40 ending on the line's end", false, true, 40.0, 36.0, 0.0, 0},
      {"datum split, box 33-41 over the line's end", false, true, 40.0, 37.0, 0.0, 0},
      {"datum split, text beyond the end", false, true, 40.0, 60.0, 0.0, 1},
      {"datum split, text before the start", false, true, 40.0, -20.0, 0.0, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const ElementPointer first = row.arc ? arc_piece(1, r, 0.0, row.end, 1, 0) : piece(1, 0.0, 0.0, row.end, 1, 0);
    const ElementPointer second = row.arc ? arc_piece(6, r, 0.0, row.end, 0, 1) : piece(6, 0.0, 0.0, row.end, 0, 1);
    const double value = row.arc ? row.end * kDegrees : row.end;
    std::vector<ElementPointer> parts{first, second};
    if (row.datum) parts.push_back(additional_line_at_30());
    parts.push_back(text(row.x, row.y));
    const ElementPointer set = dim_set(3016, row.arc ? 7 : row.datum ? 28 : 1, {value, 0.0, 0.0, row.end}, parts);
    EXPECT_EQ(C_utdim_ckanswit(&set), row.answer) << "as drawn";
    ASSERT_EQ(clear(set), 0);
    EXPECT_FALSE(hidden(second)) << "the box meets the carrier";
    if (row.datum) {
      ASSERT_EQ(range(first), (std::array<double, 2>{0.0, 30.0}));
      ASSERT_EQ(range(second), (std::array<double, 2>{30.0, 40.0}));
    }
    EXPECT_EQ(C_utdim_ckanswit(&set), row.answer) << "after the clearance";
  }
}

// ---- range re-computation ----

class RangeAgain : public Clearance {
 protected:
  ElementPointer two_pieces(int subtype, std::array<double, 2> a, std::array<double, 2> b, double value = 0.0,
                            int type = 3016) {
    return dim_set(type, subtype, {value, 0.0, 99.0, 99.0},
                   {piece(1, 0.0, a[0], a[1], 1, 0), piece(6, 0.0, b[0], b[1], 0, 1), text(20.0, 10.0)});
  }
  static std::array<double, 2> stored(const ElementPointer& set) { return {special(set, 2), special(set, 3)}; }
};

TEST_F(RangeAgain, LinearPieces) {
  const ElementPointer apart = two_pieces(1, {0, 10}, {20, 35});
  C_utdim_ansmod(&apart);
  EXPECT_EQ(stored(apart), (std::array<double, 2>{0, 35}));
  const ElementPointer meeting = two_pieces(1, {0, 10}, {10, 35});
  C_utdim_ansmod(&meeting);
  EXPECT_EQ(stored(meeting), (std::array<double, 2>{0, 10}));
  const ElementPointer chamfer = two_pieces(11, {0, 10}, {20, 35});
  C_utdim_ansmod(&chamfer);
  EXPECT_EQ(stored(chamfer), (std::array<double, 2>{0, 10}));
  EXPECT_EQ(special(apart, 0), 0.0) << "the measured value stays";
}

TEST_F(RangeAgain, HiddenSecondPieceLeavesTheFirstPiecesRange) {
  const ElementPointer set = two_pieces(1, {0, 40}, {25, 33});
  const ElementPointer second = members(set)[2];
  C_mgrpl_sethidb(1, &second);
  C_utdim_ansmod(&set);
  EXPECT_EQ(stored(set), (std::array<double, 2>{0, 40}));
}

TEST_F(RangeAgain, AngleSignPatterns) {
  struct Case {
    std::array<double, 2> a, b, expected;
  };
  for (const Case c : {Case{{-0.5, 0.1}, {0.2, 0.5}, {-0.5, 0.5}},     // N P P P: (a1, b2)
                       Case{{0.2, 0.5}, {0.1, 0.3}, {0.1, 0.5}},       // P P P P: smallest to largest
                       Case{{0.1, 0.3}, {-0.5, 0.6}, {-0.5, 0.3}},     // P P N P: (b1, a2)
                       Case{{-0.5, -0.3}, {-0.2, 0.4}, {-0.5, 0.4}}}) {  // N N N P: (a1, b2)
    const ElementPointer set = two_pieces(7, c.a, c.b);
    C_utdim_ansmod(&set);
    EXPECT_EQ(stored(set), c.expected) << c.a[0] << " " << c.a[1] << " " << c.b[0] << " " << c.b[1];
  }
}

TEST_F(RangeAgain, AngleCutByItsTextAcrossAngleZeroSpansThroughTheText) {
  // An angle of radius 20 about the origin from -0.5 to 0.5 rad cut by its
  // text at (20, 0) into (-0.5, -cut) and (cut, 0.5): the signs N N P P.
  // The line crosses the box, so the span checked is b2 - a1 = 1 rad; a
  // measured value of 1 rad in degrees keeps (a1, b2), any other the pair
  // (b1, a2).
  const double cut = std::asin(3.0 / 20.0);
  struct Case {
    double value;
    std::array<double, 2> expected;
  };
  for (const Case c : {Case{kDegrees, {-0.5, 0.5}}, Case{(0.5 - cut) * kDegrees, {cut, -cut}}}) {
    SCOPED_TRACE(c.value);
    const ElementPointer set = dim_set(3016, 7, {c.value, 0.0, 99.0, 99.0},
                                       {arc_piece(1, 20.0, -0.5, -cut, 1, 0), arc_piece(6, 20.0, cut, 0.5, 0, 1),
                                        text(20.0, 0.0)});
    EXPECT_EQ(C_utdim_ckanswit(&set), 0);
    C_utdim_ansmod(&set);
    EXPECT_NEAR(stored(set)[0], c.expected[0], 1e-12);
    EXPECT_NEAR(stored(set)[1], c.expected[1], 1e-12);
  }
}

TEST_F(RangeAgain, RadiusSetsRecordedAs3020Or3021AreLeft) {
  const ElementPointer set = two_pieces(25, {0, 10}, {20, 35});
  C_utdim_st5dimgt(&set, 3020);
  C_utdim_ansmod(&set);
  EXPECT_EQ(stored(set), (std::array<double, 2>{99, 99}));
  const ElementPointer kept = two_pieces(25, {0, 10}, {20, 35});
  C_utdim_ansmod(&kept);
  EXPECT_EQ(stored(kept), (std::array<double, 2>{0, 35})) << "without the code it is re-computed";
}

}  // namespace
