// Tests of the leader change of a dimension: a leader built from a point
// and relative angles or from given angles, the readable text angle, the
// text put back onto the dimension by subtype, the removal that keeps the
// first leg's mark, the mirror about the bend and the refusals.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "made_dims.h"

namespace qz::test {
namespace {

namespace cm2 = qz::dm::cm2;

// The leader record carries angles in radians, while a text element stores its angle as whole
// tenths of a degree in ints[0], so degrees in these tests pass through this factor on the way in.
constexpr double kRadPerDeg = std::numbers::pi / 180.0;

// Each test makes a dimension, calls C_fkdm1_chgldr with a mode and a six-value record, and reads
// the outcome through the slots: 4 holds the text, 5 the leg at the dimension and 6 the leg from
// the bend. Most reads follow the call directly, with no C_fkdm2_dmprim between, so they also
// depend on the change leaving the slots filled for the dimension it worked on.
class LeaderChange : public MadeDims {
 protected:
  // A leader from the middle of the horizontal dimension's line to the
  // text point, made with mode 3.
  int lead(const ElementPointer& set, Pt to, double text_angle_deg = 0.0) {
    // The record holds the text point, the leader's start, the leader angle and the text angle, in
    // that order. The start (15, 20) is fixed here, so this helper fits only dimensions made by
    // horizontal().
    double record[6] = {to[0], to[1], 15.0, 20.0, 45.0 * kRadPerDeg, text_angle_deg * kRadPerDeg};
    // The status starts at -1, so a call that never writes it cannot pass for success (0) or
    // refusal (9).
    int st = -1;
    C_fkdm1_chgldr(3, &set, record, &st);
    return st;
  }
  int member_count(const ElementPointer& set) { return static_cast<int>(members(set).size()); }
};

// An angle that would read upside down is turned by half a turn, and the result is kept from 0 up
// to 360 degrees. So 95 becomes 275 and is stored as 2750, 200 becomes 20, and -30 becomes 330.
// Exactly 90 stays as it is, which pins the limit.
TEST_F(LeaderChange, TextAngleIsStoredReadable) {
  struct Case {
    double degrees;
    int tenths;
  };
  for (const Case& c : {Case{95.0, 2750}, Case{200.0, 200}, Case{-30.0, 3300}, Case{0.0, 0}, Case{90.0, 900}}) {
    // Each case needs a new dimension, because mode 3 answers 9 on one that already has a leader.
    const ElementPointer set = horizontal();
    ASSERT_EQ(lead(set, {40.0, 35.0}, c.degrees), 0) << c.degrees;
    const TextParameters p = params(qz::dm::slot(4));
    EXPECT_EQ(p.ints[0], c.tenths) << c.degrees << " degrees";
    EXPECT_EQ(p.ints[5], 2) << "justification";
    EXPECT_EQ(p.ints[6], 0) << "no leader style without a recorded 3019 or 3021";
    EXPECT_TRUE(near(text_at(qz::dm::slot(4)), {40.0, 35.0}));
  }
}

TEST_F(LeaderChange, ALeaderTakesTheTextAndRemovesTheExtension) {
  const ElementPointer set = horizontal(3015, 1, {45.0, 20.0});
  const ElementPointer ext = seg(6, {30.0, 20.0}, {48.0, 20.0});
  int st = -1;
  ElementPointer add[2] = {ext, {model, 0}};
  C_merpl_addmem(&set, 1, 100, add, &st);
  ASSERT_EQ(st, 0);
  // The type recorded here decides the leader style checked at the end: 3019 gives 5, where an
  // unrecorded dimension gives 0.
  C_utdim_st5dimgt(&set, 3019);
  // The slots are filled again after the member is added; the check below and the leader change
  // both need slot 1 to hold the extension.
  C_fkdm2_dmprim(&set);
  ASSERT_EQ(qz::dm::slot(1).index, ext.index);
  const int before = member_count(set);

  ASSERT_EQ(lead(set, {40.0, 35.0}), 0);
  EXPECT_EQ(qz::dm::slot(1).index, 0);
  // An empty slot would not prove that the element is gone, so the extension is also asked for its
  // type through the pointer kept from before.
  EXPECT_NE(C_mgqry_getgt(&ext), 2) << "the extension is erased";
  EXPECT_EQ(member_count(set), before - 1 + 2) << "two legs instead of the extension";
  EXPECT_TRUE(qz::dm::live(qz::dm::slot(5)));
  EXPECT_TRUE(qz::dm::live(qz::dm::slot(6)));
  const auto [q, bend] = ends(qz::dm::slot(5));
  EXPECT_TRUE(near(q, {15.0, 20.0})) << "leg 1 starts at the dimension's point";
  EXPECT_EQ(params(qz::dm::slot(4)).ints[6], 5) << "leader style of a dimension recorded 3019";
}

TEST_F(LeaderChange, ModeOneFindsTheReferenceAndTheLeaderAngle) {
  const ElementPointer set = horizontal();
  // The line runs along +x (direction 0); the text point lies up and right.
  double record[6] = {40.0, 30.0, 0.5, 0.25, 0.0, 0.0};
  int st = -1;
  C_fkdm1_chgldr(1, &set, record, &st);
  ASSERT_EQ(st, 0);
  // Mode 1 takes the relative angles a and b in places 2 and 3 and overwrites them with the
  // leader's start, so a caller must not reuse the record as input without filling it again.
  EXPECT_NEAR(record[2], 15.0, 1e-12);
  EXPECT_NEAR(record[3], 20.0, 1e-12);
  EXPECT_NEAR(record[4], 0.5, 1e-12) << "a + D in the first quarter";
  EXPECT_NEAR(record[5], 0.25, 1e-12) << "b + D";
  // 0.25 rad is 14.32 degrees, which is stored as 143 tenths.
  EXPECT_EQ(params(qz::dm::slot(4)).ints[0], 143) << "0.25 rad readable";

  // Up and left of the point: D + 2 pi - a.
  const ElementPointer other = horizontal();
  // From (15, 20) this point lies at (-10, 10), in the second quarter, so the angle a is taken off
  // a full turn: 2 pi - 0.5 = 5.783.
  double left[6] = {5.0, 30.0, 0.5, 0.0, 0.0, 0.0};
  C_fkdm1_chgldr(1, &other, left, &st);
  ASSERT_EQ(st, 0);
  EXPECT_NEAR(left[4], 2.0 * std::numbers::pi - 0.5, 1e-12);
}

// With the switch on, subtype 6 starts its leader at an end of the line and not at the middle. The
// point (-10, 5) is about 11.2 from (0, 0) and 30.4 from (20, 0), so it takes the first end; (30,
// 5) takes the second by the same distances. Both leader angles point up and away from the line.
TEST_F(LeaderChange, LineFormTakesTheDiameterEndNearerThePoint) {
  DMCM2.word(cm2::kLeaderForm56) = 1;
  struct Case {
    Pt p;
    Pt q;
    double leader;  // D + 2 pi - a behind the line, a + D ahead of it
  };
  const double pi = std::numbers::pi;
  for (const Case& c : {Case{{-10.0, 5.0}, {0.0, 0.0}, pi - 0.3}, Case{{30.0, 5.0}, {20.0, 0.0}, 0.3}}) {
    const ElementPointer line = seg(1, {0.0, 0.0}, {20.0, 0.0});
    const ElementPointer set = made(3015, 6, {20.0, 0.0}, {line, dim_text({10.0, 0.0})});
    double record[6] = {c.p[0], c.p[1], 0.3, 0.7, 0.0, 0.0};
    int st = -1;
    C_fkdm1_chgldr(1, &set, record, &st);
    ASSERT_EQ(st, 0);
    EXPECT_TRUE(near({record[2], record[3]}, c.q)) << "point " << c.p[0];
    // The record asks for b = 0.7, yet 0 comes back: the line form ignores the relative text
    // angle.
    EXPECT_EQ(record[5], 0.0) << "the text stands level";
    EXPECT_NEAR(record[4], c.leader, 1e-12);
  }
}

TEST_F(LeaderChange, LineFormLeavesOtherSubtypesOnTheDimensionLineRule) {
  DMCM2.word(cm2::kLeaderForm56) = 1;
  // This has the same dimension and record as the mode 1 test above, so the switch alone explains
  // the difference: the text angle drops from 0.25 to 0, while start and leader angle stay the
  // same.
  const ElementPointer set = horizontal();
  double record[6] = {40.0, 30.0, 0.5, 0.25, 0.0, 0.0};
  int st = -1;
  C_fkdm1_chgldr(1, &set, record, &st);
  ASSERT_EQ(st, 0);
  EXPECT_TRUE(near({record[2], record[3]}, {15.0, 20.0})) << "the middle of the dimension line";
  EXPECT_NEAR(record[4], 0.5, 1e-12);
  EXPECT_EQ(record[5], 0.0) << "the text stands level in the line form";
  EXPECT_EQ(params(qz::dm::slot(4)).ints[0], 0);
}

TEST_F(LeaderChange, ModeThreeOnALeaderAnswersNineAndChangesNothing) {
  const ElementPointer set = horizontal();
  ASSERT_EQ(lead(set, {40.0, 35.0}), 0);
  const int count = member_count(set);
  const Rec5 leg2 = reals(qz::dm::slot(6));
  // The second point differs from the first, so a leader that moved in spite of the refusal would
  // show in the text position and in leg 2, which is compared without a tolerance.
  EXPECT_EQ(lead(set, {60.0, 50.0}), 9);
  EXPECT_EQ(member_count(set), count);
  EXPECT_EQ(reals(qz::dm::slot(6)), leg2);
  EXPECT_TRUE(near(text_at(qz::dm::slot(4)), {40.0, 35.0}));
}

TEST_F(LeaderChange, MirrorTwiceGivesTheLeaderBack) {
  const ElementPointer set = horizontal();
  ASSERT_EQ(lead(set, {40.0, 35.0}), 0);
  const Rec5 leg2 = reals(qz::dm::slot(6));
  // The bend is the first end of leg 2. It is the fixed centre of the mirror, so the text goes to
  // twice the bend minus its old place: about a bend at (30, 35), (40, 35) would go to (20, 35)
  // and back.
  const Pt bend = ends(qz::dm::slot(6)).first;
  double record[6] = {};
  int st = -1;
  C_fkdm1_chgldr(5, &set, record, &st);
  ASSERT_EQ(st, 0);
  EXPECT_TRUE(near(text_at(qz::dm::slot(4)), {2.0 * bend[0] - 40.0, 2.0 * bend[1] - 35.0}, 1e-9));
  EXPECT_TRUE(near(ends(qz::dm::slot(6)).first, bend, 1e-9)) << "leg 2 still starts at the bend";
  C_fkdm1_chgldr(5, &set, record, &st);
  ASSERT_EQ(st, 0);
  EXPECT_TRUE(near(text_at(qz::dm::slot(4)), {40.0, 35.0}, 1e-9));
  const Rec5 back = reals(qz::dm::slot(6));
  for (std::size_t i = 0; i < back.size(); ++i) EXPECT_NEAR(back[i], leg2[i], 1e-9) << "leg 2 real " << i;
}

TEST_F(LeaderChange, RefusalsLeaveTheDimension) {
  // Radius and diameter forms refuse every mode.
  for (int subtype : {25, 26}) {
    const ElementPointer line = seg(1, {0.0, 0.0}, {10.0, 10.0});
    const ElementPointer set = made(3015, subtype, {10.0, 0.0}, {line, dim_text({12.0, 10.0})});
    const int count = member_count(set);
    // The range runs past the real modes at both ends, since 0 and 6 must be refused as well.
    for (int mode = 0; mode <= 6; ++mode) {
      double record[6] = {30.0, 30.0, 10.0, 10.0, 0.5, 0.0};
      int st = -1;
      C_fkdm1_chgldr(mode, &set, record, &st);
      EXPECT_EQ(st, 9) << "subtype " << subtype << " mode " << mode;
    }
    EXPECT_EQ(member_count(set), count);
    EXPECT_TRUE(near(text_at(qz::dm::slot(4)), {12.0, 10.0}));
  }
  // Without a leader: modes 2 and 5 refuse, modes 0 and 6 are no modes.
  const ElementPointer set = horizontal();
  for (int mode : {0, 2, 5, 6}) {
    double record[6] = {};
    int st = -1;
    C_fkdm1_chgldr(mode, &set, record, &st);
    EXPECT_EQ(st, 9) << "mode " << mode;
  }
  EXPECT_TRUE(near(text_at(qz::dm::slot(4)), {15.0, 20.0}));
}

TEST_F(LeaderChange, RemovalKeepsTheFirstLegsMarkForTheNextLeader) {
  const ElementPointer set = horizontal();
  ASSERT_EQ(lead(set, {40.0, 35.0}), 0);
  // The pointers are copied because the removal empties the slots; the copies then show that the
  // leg elements themselves are dead, not just unlisted.
  const ElementPointer leg1 = qz::dm::slot(5), leg2 = qz::dm::slot(6);
  C_mgrpl_chghend1(&leg1, 9);
  const int count = member_count(set);
  double record[6] = {};
  int st = -1;
  C_fkdm1_chgldr(4, &set, record, &st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(qz::dm::slot(5).index, 0);
  EXPECT_EQ(qz::dm::slot(6).index, 0);
  EXPECT_EQ(member_count(set), count - 2);
  EXPECT_FALSE(qz::dm::live(leg1));
  EXPECT_FALSE(qz::dm::live(leg2));
  // The leg that carried mark 9 no longer exists, so the mark must have been kept outside it for
  // this new leader to take over.
  ASSERT_EQ(lead(set, {50.0, 40.0}), 0);
  const ElementPointer again = qz::dm::slot(5);
  EXPECT_EQ(C_mgqry_gethend1(&again), 9) << "the new first leg takes the kept mark";
}

// Mode 2 puts the text back where the subtype has it, then removes the
// leader.
TEST_F(LeaderChange, TextGoesBackBySubtype) {
  const double half_pi = std::numbers::pi / 2.0;
  // The text returns to the place the subtype's rule gives, not to where it first stood. Subtype
  // 13 starts with its text at (5, 0) and gets it back at (10, 0); subtypes 11 and 17 also end at
  // a place other than the one they were made with.
  for (int subtype : {9, 11, 13, 17}) {
    ElementPointer set{};
    ElementPointer line{}, witness{};
    switch (subtype) {
      case 9:
        line = seg(1, {0.0, 20.0}, {20.0, 20.0});
        witness = seg(2, {20.0, 0.0}, {20.0, 22.0});
        set = made(3015, 9, {20.0, 0.0}, {line, witness, dim_text({20.0, 22.0})});
        break;
      case 11:
        line = seg(1, {0.0, 0.0}, {10.0, 0.0});
        set = made(3015, 11, {10.0, 0.0}, {line, dim_text({12.0, 0.0})});
        break;
      case 13:
        line = seg(1, {0.0, 0.0}, {10.0, 0.0});
        witness = arc_member(2, {0.0, 0.0}, 10.0, 0.0, half_pi);
        set = made(3015, 13, {10.0, 0.0}, {line, witness, dim_text({5.0, 0.0})});
        break;
      default:
        line = seg(1, {0.0, 0.0}, {20.0, 0.0});
        set = made(3015, 17, {20.0, 0.0}, {line, dim_text({20.0, 0.0})});
        break;
    }
    const int count = member_count(set);
    double record[6] = {40.0, 35.0, 5.0, 0.0, 45.0 * kRadPerDeg, 0.0};
    int st = -1;
    C_fkdm1_chgldr(3, &set, record, &st);
    ASSERT_EQ(st, 0) << "subtype " << subtype;
    // Start and bend must be read before mode 2 runs, because it deletes both legs and empties
    // their slots.
    const Pt leg1_start = ends(qz::dm::slot(5)).first;
    const Pt bend = ends(qz::dm::slot(6)).first;

    double back[6] = {};
    C_fkdm1_chgldr(2, &set, back, &st);
    ASSERT_EQ(st, 0) << "subtype " << subtype;
    EXPECT_EQ(member_count(set), count) << "subtype " << subtype << ": the legs are gone";
    EXPECT_EQ(qz::dm::slot(5).index, 0);
    EXPECT_TRUE(near({back[0], back[1]}, {40.0, 35.0})) << "the old text position comes out";
    EXPECT_TRUE(near({back[2], back[3]}, leg1_start));
    // Both returned angles are seen from the bend, one towards the start of leg 1 and one towards
    // the text. The first is therefore the reverse of the direction in which leg 1 runs from the
    // dimension.
    EXPECT_NEAR(back[4], std::atan2(leg1_start[1] - bend[1], leg1_start[0] - bend[0]), 1e-12);
    EXPECT_NEAR(back[5], std::atan2(35.0 - bend[1], 40.0 - bend[0]), 1e-12);

    const ElementPointer text = qz::dm::slot(4);
    const TextParameters p = params(text);
    switch (subtype) {
      case 9: {
        EXPECT_TRUE(near(text_at(text), {20.0, 22.0})) << "the end of the witness line";
        const Rec5 w = reals(witness);
        int angle = 0, just = 0;
        // The expected angle and justification come from the text angle routine itself, fed with
        // the witness line's first two reals, so the test follows that routine's rules instead of
        // repeating them.
        C_fkdm2_txtang(w[0], w[1], &angle, &just);
        EXPECT_EQ(p.ints[0], angle);
        EXPECT_EQ(p.ints[5], just);
        EXPECT_EQ(p.ints[6], 2);
        break;
      }
      case 11: {
        double h = 0.0;
        C_fkdm2_dmtlen(&text, &h);
        // With h at zero the expected place would be the line's end itself, and the step back
        // would go untested.
        ASSERT_GT(h, 0.0);
        EXPECT_TRUE(near(text_at(text), {10.0 - h, 0.0})) << "half a text back from the line's end";
        EXPECT_EQ(p.ints[5], 2);
        break;
      }
      case 13: {
        EXPECT_TRUE(near(text_at(text), {10.0, 0.0})) << "placed at the extension arc's first end";
        const Rec5 r = reals(line);
        int angle = 0, just = 0;
        // Swapping the two reals and negating one turns the direction by a quarter turn; subtype 9
        // above passes them unturned.
        C_fkdm2_txtang(r[1], -r[0], &angle, &just);
        EXPECT_EQ(p.ints[0], angle);
        break;
      }
      default:
        EXPECT_TRUE(near(text_at(text), {20.0 - static_cast<double>(p.reals[3]), 0.0}))
            << "the datum text at the line's second end";
        break;
    }
  }
}

}  // namespace
}  // namespace qz::test
