// Geometry normalisation: the angle-pair rule, line, arc and curve repair
// of one element, the model-wide normalisation, and the point-list
// compaction with its refusals.
#include <cmath>
#include <vector>

#include "plane_transforms.h"
#include "qzvmi2.h"
#include "support/xform_fixture.h"

namespace qz::test {
namespace {

// One row holds an input pair and the pair expected for it. In the rows below, each expected start
// lies in [-pi, pi) and each expected end is more than 0 and at most one full turn above its
// start, so a new row has to keep to both ranges.
struct AnglePair {
  double s, e;      // input
  double ws, we;    // expected
  const char* why;
};

// Whole turns are the only change, and start and end may move by different amounts. For {4.0, 3.5}
// the start drops to about -2.283 while the end stays at 3.5, a sweep of about 5.783; for {1.0,
// 7.3} only the end drops, to about 1.017.
const AnglePair kAnglePairs[] = {
    {-4.0, -1.0, 2.2831853071795862, 5.283185307179586, "far negative start moves up a turn"},
    {0.0, 0.0, 0.0, kTwoPi, "equal angles are a full circle"},
    {1.0, 7.3, 1.0, 7.3 - kTwoPi, "more than one turn loses a turn"},
    {0.0, kTwoPi, 0.0, kTwoPi, "full circle kept"},
    {3.5, 4.0, 3.5 - kTwoPi, 4.0 - kTwoPi, "start at or beyond pi goes down a turn"},
    {kPi, 4.0, kPi - kTwoPi, 4.0 - kTwoPi, "start exactly pi goes down a turn"},
    {2.0, 1.0, 2.0, 1.0 + kTwoPi, "end below start gains a turn"},
    {4.0, 3.5, 4.0 - kTwoPi, 3.5, "end below a start beyond pi: the start goes down"},
    {7.0, 8.0, 7.0 - kTwoPi, 8.0 - kTwoPi, "both beyond a turn"},
    {-1.0, 1.0, -1.0, 1.0, "small negative start kept"},
};

class AnglePairTest : public XformModel {};

// The pair is corrected in place through the two pointers, so each row works on copies and leaves
// the shared table intact for the next test.
TEST_F(AnglePairTest, FixcircTable) {
  for (const auto& c : kAnglePairs) {
    double s = c.s, e = c.e;
    EXPECT_EQ(C_merpl_fixcirc(7, 9, &s, &e), 0);
    EXPECT_NEAR(s, c.ws, 1e-12) << c.why;
    EXPECT_NEAR(e, c.we, 1e-12) << c.why;
  }
  // Null angle pointers are accepted with the same return value of 0 as a corrected pair.
  EXPECT_EQ(C_merpl_fixcirc(0, 0, nullptr, nullptr), 0);
}

// Stores each pair as reals 3 and 4 of an arc record, so the element repair must give the same
// result as the direct call on two doubles. The leading reals are compared exactly because the
// repair must not touch them.
TEST_F(AnglePairTest, ArcElementsFollowTheSameTable) {
  for (const auto& c : kAnglePairs) {
    const ElementPointer arc = store_reals(3, 1, {1.0, 2.0, 3.0, c.s, c.e});
    // No expected status is -1, so a call that forgets to write its status fails the check.
    int status = -1;
    C_mgrpl_fixelm(&arc, &status);
    EXPECT_EQ(status, 0) << c.why;
    const auto r = reals(arc, 5);
    EXPECT_EQ(r[0], 1.0);
    EXPECT_EQ(r[2], 3.0);
    EXPECT_NEAR(r[3], c.ws, 1e-12) << c.why;
    EXPECT_NEAR(r[4], c.we, 1e-12) << c.why;
  }
  EXPECT_MODEL_SOUND(model);
}

class FixelmTest : public XformModel {};

// Only the two end parameters change places, 5 and 2 becoming 2 and 5. The direction (0, 1) and
// the third real stay, so the line still covers the same stretch.
TEST_F(FixelmTest, ReversedLineIsExchanged) {
  const ElementPointer line = store_reals(2, 0, {0.0, 1.0, 3.0, 5.0, 2.0});
  int status = -1;
  C_mgrpl_fixelm(&line, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(reals(line, 5), (std::vector<double>{0.0, 1.0, 3.0, 2.0, 5.0}));
  EXPECT_MODEL_SOUND(model);
}

// Status 1 means too short to repair. The snapshot comparison matters most for the reversed case:
// its ends must not be exchanged before the line is refused.
TEST_F(FixelmTest, DegenerateLinesAreReportedAndLeftAlone) {
  struct Case {
    double s, e;
    const char* why;
  };
  const Case cases[] = {
      {2.0, 2.0, "no extent"},
      {2.0, 2.0 + 0.5 * kResolution, "shorter than the minimum extent"},
      {2.0, 2.0 + kResolution, "exactly the minimum extent"},
      {2.0, 2.0 - 0.5 * kResolution, "reversed and shorter than the minimum extent"},
  };
  for (const auto& c : cases) {
    const ElementPointer line = store_reals(2, 0, {0.0, 1.0, 3.0, c.s, c.e});
    const auto before = build->raw().snapshot();
    int status = -1;
    C_mgrpl_fixelm(&line, &status);
    EXPECT_EQ(status, 1) << c.why;
    EXPECT_EQ(build->raw().snapshot(), before) << c.why;
  }
}

// Reals 0 and 1 give the first segment and the parameter in it, reals 2 and 3 the last segment and
// its parameter; segments count from 1. A range start at parameter 1.0 becomes 0.0 of the
// following segment, and a range end at 0.0 becomes 1.0 of the preceding one, wrapping around the
// three segments.
TEST_F(FixelmTest, CurveRangeMovesToWholeSegments) {
  // A curve of subtype 0 with three segments: 14 + 3 * 20 payload words.
  auto curve = [&](double f, double pf, double l, double pl) {
    // A real takes two words, so the 74 payload words are 37 reals. The length has to match, since
    // the wrap from segment 3 to segment 1 depends on there being three segments.
    std::vector<double> r(37, 0.0);
    r[0] = f, r[1] = pf, r[2] = l, r[3] = pl;
    return store_reals(15, 0, r);
  };
  struct Case {
    double f, pf, l, pl;
    std::vector<double> want;
    const char* why;
  };
  const Case cases[] = {
      {3, 1.0, 2, 0.5, {1, 0.0, 2, 0.5}, "first at the end of the last segment wraps to segment 1"},
      {1, 1.0, 3, 0.5, {2, 0.0, 3, 0.5}, "first at the end of a segment moves to the next"},
      {1, 0.2, 2, 0.0, {1, 0.2, 1, 1.0}, "last at the start of a segment moves to the one before"},
      {1, 0.2, 1, 0.0, {1, 0.2, 3, 1.0}, "last at the start of segment 1 wraps to the last"},
  };
  for (const auto& c : cases) {
    const ElementPointer e = curve(c.f, c.pf, c.l, c.pl);
    int status = -1;
    C_mgrpl_fixelm(&e, &status);
    EXPECT_EQ(status, 0) << c.why;
    EXPECT_EQ(reals(e, 4), c.want) << c.why;
  }
  // Both ends lie in segment 2, half the resolution apart, so the curve is refused like a line
  // that is too short and nothing is written.
  const ElementPointer piece = curve(2, 0.5, 2, 0.5 + 0.5 * kResolution);
  const auto before = build->raw().snapshot();
  int status = -1;
  C_mgrpl_fixelm(&piece, &status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(build->raw().snapshot(), before);
  EXPECT_MODEL_SOUND(model);
}

// Status 2 covers what the repair cannot handle, as opposed to status 1 for geometry that is too
// short.
TEST_F(FixelmTest, OtherTypesAndDeadElements) {
  const ElementPointer p = build->point(1.0, 2.0);
  int status = -1;
  C_mgrpl_fixelm(&p, &status);
  EXPECT_EQ(status, 2);
  // Header slots are 12 words long and start at index 1, so this is the start of the slot 40
  // places after the first, where the test has built no element.
  const ElementPointer dead{model, 12 * 40 + 1};
  status = -1;
  C_mgrpl_fixelm(&dead, &status);
  EXPECT_EQ(status, 2);
  // A line record too short to hold five reals cannot be read.
  const ElementPointer stub = store_reals(2, 0, {0.0, 1.0});
  status = -1;
  C_mgrpl_fixelm(&stub, &status);
  EXPECT_EQ(status, 2);
}

class ModelNormaliseTest : public XformModel {};

// Each record carries one defect with a result that can be worked out by hand: (3, 4) has length 5
// and becomes (0.6, 0.8), while the distance 10 is not scaled.
TEST_F(ModelNormaliseTest, EveryElementOfTheModelIsNormalised) {
  const ElementPointer line = store_reals(2, 0, {3.0, 4.0, 10.0, 0.0, 1.0});
  // The end lies about 2e-7 above a full turn and must come back as exactly kTwoPi. The start,
  // just below a full turn, stays as it is: this pass does not take it down a turn as the
  // angle-pair rule would.
  const ElementPointer arc = store_reals(3, 1, {0.0, 0.0, 1.0, 6.2831839, 6.2831855});
  const ElementPointer curve = [&] {
    std::vector<double> r(37, 0.0);
    // Segment numbers 0 and 9 lie outside the three segments and are expected back as 1 and 3.
    r[0] = 0.0, r[2] = 9.0;
    return store_reals(15, 0, r);
  }();
  const ElementPointer vec3 = store_reals(3006, 0, {2, 0, 0, 0, 0, 0, 1, 2, 2});
  const ElementPointer placed = store_reals(2002, 4, {5.0, 5.0, 0.0, 2.0});
  // Same data as the element before, but with subtype 5: the fourth real becomes 1.0 for subtype 4
  // and must stay 2.0 here.
  const ElementPointer other = store_reals(2002, 5, {5.0, 5.0, 0.0, 2.0});
  const ElementPointer mark = store_reals(2000, 0, {1.0, 1.0, -3.0, 0.0});

  C_merpl_mdlnrm();

  EXPECT_EQ(reals(line, 5), (std::vector<double>{0.6, 0.8, 10.0, 0.0, 1.0}));
  EXPECT_EQ(reals(arc, 2, 3), (std::vector<double>{6.2831839, kTwoPi}));
  EXPECT_EQ(reals(curve, 4), (std::vector<double>{1.0, 0.0, 3.0, 0.0}));
  // The zero vector in the middle has no direction and stays zero.
  EXPECT_EQ(reals(vec3, 9), (std::vector<double>{1, 0, 0, 0, 0, 0, 1.0 / 3, 2.0 / 3, 2.0 / 3}));
  EXPECT_EQ(reals(placed, 4), (std::vector<double>{5.0, 5.0, 0.0, 1.0}));
  EXPECT_EQ(reals(other, 4), (std::vector<double>{5.0, 5.0, 0.0, 2.0}));
  EXPECT_EQ(reals(mark, 4), (std::vector<double>{1.0, 1.0, -1.0, 0.0}));
  EXPECT_MODEL_SOUND(model);
}

// The snapshot would miss a rewrite with identical values, so the test also clears model attribute
// 8 first and expects it still 0 afterwards.
TEST_F(ModelNormaliseTest, SoundDataIsNotRewritten) {
  store_reals(2, 0, {0.6, 0.8, 10.0, 0.0, 1.0});
  store_reals(3, 0, {0.0, 0.0, 1.0, 0.0, kTwoPi});
  C_mltmi_miattr(model, 8, 0);
  const auto before = build->raw().snapshot();
  C_merpl_mdlnrm();
  EXPECT_EQ(build->raw().snapshot(), before);
  // Passing -1 reads the attribute, whereas the 0 above set it.
  EXPECT_EQ(C_mltmi_miattr(model, 8, -1), 0) << "model marked changed";
}

class PointListTest : public XformModel {
 protected:
  // Record layout: real 0 is the point count, followed by x and y of each point. A list of n
  // points therefore takes 2 + 2 * (1 + 2n) words, including the two leading words of the record.
  ElementPointer multi(const std::vector<std::pair<double, double>>& pts) {
    std::vector<double> r{static_cast<double>(pts.size())};
    for (auto [x, y] : pts) r.insert(r.end(), {x, y});
    return store_reals(21, 0, r);
  }
  // Reads as many points as the stored count says, so the count must be right for the comparison
  // to hold.
  std::vector<double> points(const ElementPointer& e) {
    const int n = static_cast<int>(real(e, 0));
    return reals(e, 2 * n, 1);
  }
};

// (0, 0) appears twice and (1, 0) lies between (0, 0) and (2, 0), leaving three points. The record
// shrinks from 24 words to 16, and the 8 words cut off must form a record of their own with owner
// 0, so that a walk by record lengths still works.
TEST_F(PointListTest, DuplicatesAndCollinearPointsGo) {
  const ElementPointer e = multi({{0, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 1}});
  const std::int32_t d = record(e);
  int status = -1;
  C_merpl_mlcmpr(&e, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(real(e, 0), 3.0);
  EXPECT_EQ(points(e), (std::vector<double>{0, 0, 2, 0, 2, 1}));
  EXPECT_EQ(data(d), 16);
  EXPECT_EQ(data(d + 16), 8);
  EXPECT_EQ(data(d + 17), 0);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(PointListTest, NearPointsWithinTheResolution) {
  const double r = kResolution;
  // The second point is within the resolution of the first, the fourth
  // within the resolution of the line through the second and third kept.
  const ElementPointer e = multi({{0, 0}, {0.5 * r, -0.5 * r}, {5, 0}, {10, 0.5 * r}, {10, 10}});
  int status = -1;
  C_merpl_mlcmpr(&e, &status);
  EXPECT_EQ(status, 0);
  // The third point goes as well, being about 0.25 r away from the line joining its kept
  // neighbours. Kept points are not moved: the 0.5 * r survives exactly.
  EXPECT_EQ(points(e), (std::vector<double>{0, 0, 10, 0.5 * r, 10, 10}));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(PointListTest, NothingToRemoveLeavesTheRecord) {
  const ElementPointer e = multi({{0, 0}, {1, 0}, {1, 1}});
  const std::int32_t d = record(e);
  int status = -1;
  C_merpl_mlcmpr(&e, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(points(e), (std::vector<double>{0, 0, 1, 0, 1, 1}));
  // Three points need 2 + 14 = 16 words, so the length is unchanged and no free remainder is split
  // off.
  EXPECT_EQ(data(d), 16);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(PointListTest, RefusalsChangeNothing) {
  // More points than the work lists hold: refused instead of overrunning.
  std::vector<std::pair<double, double>> many;
  // All points lie on one line, so the list could be reduced to two; only its size of 401 stands
  // in the way.
  for (int k = 0; k < 401; ++k) many.emplace_back(k, 0.0);
  const ElementPointer big = multi(many);
  // A count larger than the record, and one that is no whole number.
  const ElementPointer liar = store_reals(21, 0, {9.0, 0, 0, 0, 0, 1, 0});
  const ElementPointer odd = store_reals(21, 0, {2.5, 0, 0, 0, 0, 1, 0});
  const ElementPointer negative = store_reals(21, 0, {-1.0, 0, 0});
  for (const ElementPointer& e : {big, liar, odd, negative}) {
    const auto before = build->raw().snapshot();
    int status = -1;
    C_merpl_mlcmpr(&e, &status);
    EXPECT_EQ(status, 1) << "h" << e.index;
    EXPECT_EQ(build->raw().snapshot(), before) << "h" << e.index;
  }
  // 400 points is the limit and is compacted.
  many.pop_back();
  const ElementPointer full = multi(many);
  int status = -1;
  C_merpl_mlcmpr(&full, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(points(full), (std::vector<double>{0, 0, 399, 0}));
  EXPECT_MODEL_SOUND(model);
}

// The list has a duplicate to remove, so status 1 and the unchanged snapshot come from the model
// not being active, not from a lack of work.
TEST_F(PointListTest, GateRefusesElementsOutsideTheActiveModel) {
  const ElementPointer e = multi({{0, 0}, {0, 0}, {1, 0}});
  const int other = C_mltmi_miopen(12, 16);
  ASSERT_GT(other, 0);
  ASSERT_EQ(C_mltmi_miactv(other), 0);
  const auto before = build->raw().snapshot();
  int status = -1;
  C_merpl_mlcmpr(&e, &status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(build->raw().snapshot(), before);
  const ElementPointer none{model, 0};
  // The first model is made active again so that index 0 is refused on its own account.
  ASSERT_EQ(C_mltmi_miactv(model), 0);
  status = -1;
  C_merpl_mlcmpr(&none, &status);
  EXPECT_EQ(status, 1);
}

// Dropping one point frees 4 words: the record goes from 16 words to 12, and the rest becomes a
// free record of length 4 with owner 0.
TEST_F(PointListTest, MoveupDropsTheLastPoint) {
  const ElementPointer e = multi({{0, 0}, {1, 0}, {2, 2}});
  const std::int32_t d = record(e);
  C_merpl_moveup(&e);
  EXPECT_EQ(real(e, 0), 2.0);
  EXPECT_EQ(points(e), (std::vector<double>{0, 0, 1, 0}));
  EXPECT_EQ(data(d), 12);
  EXPECT_EQ(data(d + 12), 4);
  EXPECT_EQ(data(d + 13), 0);
  EXPECT_MODEL_SOUND(model);

  // A list of a single point is left as it is, so the count does not reach 0.
  const ElementPointer one = multi({{5, 5}});
  const auto before = build->raw().snapshot();
  C_merpl_moveup(&one);
  EXPECT_EQ(build->raw().snapshot(), before);
}

}  // namespace
}  // namespace qz::test
