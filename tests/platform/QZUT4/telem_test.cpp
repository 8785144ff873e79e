// Transform of stored elements between axis systems: lines, arcs, curves,
// multi-lines and the text rule (angle, readability, justification, mirror).
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "qz_geom2d.h"
#include "qzut4.h"
#include "support/geom_fixture.h"

namespace {

using qz::geom::kTwoPi;

// Stores elements of several types, moves them with C_geom_telem from one axis system to another,
// and reads their reals and words back. Expected positions come from sending the original points
// through C_geom_dtabc with the same pair of records, so element and point transforms must agree.
// Lines and arcs run through a table of maps with turns, scales and mirrors; curves, multi-lines
// and texts use chosen maps. The text tests add the rule that keeps a turned text readable.
constexpr double kId[5] = {0, 0, 1, 0, 1};

// A named pair of axis records.
struct Map {
  const char* name;
  // Each record is origin x and y, the x axis direction, and a signed unit length whose negative
  // sign turns the y axis round.
  double from[5];
  double to[5];
};

// Some tests pick rows by index, 1 for the quarter turn and 2 for the turn with scale, so the
// order matters. In the mirror about the y axis, the direction (-1, 0) reverses both axes and the
// unit -1 turns y back, leaving only x reversed.
const Map kMaps[] = {
    {"translation", {0, 0, 1, 0, 1}, {3, 4, 1, 0, 1}},
    {"quarter turn", {0, 0, 1, 0, 1}, {0, 0, 0, 1, 1}},
    {"turn about a point, scale 2", {1, 1, 0.6, 0.8, 1}, {-2, 5, 0, -1, 2}},
    {"mirror about the y axis", {0, 0, 1, 0, 1}, {0, 0, -1, 0, -1}},
    {"mirror about the x axis, shrink", {0, 0, 1, 0, 2}, {1, 0, 1, 0, -1}},
};

class Telem : public qz::test::GeomModel {
 protected:
  void SetUp() override {
    GeomModel::SetUp();
    UNITS.set_real(8, 0.001);
  }
  static qz::geom::Vec2 map_point(const Map& m, qz::geom::Vec2 p) {
    double v[2] = {p.x, p.y};
    C_geom_dtabc(m.from, m.to, v);
    return {v[0], v[1]};
  }
  // Two mirrored systems cancel out, so only a difference in sign between the units reverses the
  // sense.
  static bool mirrors(const Map& m) { return (m.from[4] < 0) != (m.to[4] < 0); }
  // Magnitudes only, as the sign stands for the mirror: the last map gives 1 / 2 = 0.5.
  static double scale(const Map& m) { return std::fabs(m.to[4]) / std::fabs(m.from[4]); }
};

// Expects a Map named m in scope for the failure text. An argument with commas inside braces needs
// its own parentheses, or the preprocessor splits it.
#define EXPECT_POINT(p, q)                        \
  do {                                            \
    EXPECT_NEAR((p).x, (q).x, 1e-9) << m.name;    \
    EXPECT_NEAR((p).y, (q).y, 1e-9) << m.name;    \
  } while (0)

TEST_F(Telem, LineEndsFollowTheMapAndStayInOrder) {
  const qz::geom::Vec2 P{1, 2}, Q{6, -1};
  for (const Map& m : kMaps) {
    double rec[5];
    int st = 1;
    const double p[2] = {P.x, P.y}, q[2] = {Q.x, Q.y};
    // The record is built from P to Q, so s belongs to P and e to Q before the move.
    C_geom_ptlpt(p, q, rec, &st);
    ASSERT_EQ(st, 0);
    const ElementPointer e = store_reals(2, 0, {rec[0], rec[1], rec[2], rec[3], rec[4]});
    ASSERT_EQ(C_geom_telem(m.from, m.to, &e), 0) << m.name;
    const qz::geom::Line l{{real(e, 0), real(e, 1)}, real(e, 2), real(e, 3), real(e, 4)};
    EXPECT_NEAR(std::hypot(l.n.x, l.n.y), 1.0, 1e-12) << m.name;
    EXPECT_LT(l.s, l.e) << m.name;
    // The line's direction is tied to its normal as (b, -a). A mirror would reverse that relation,
    // so the normal has to be turned for s to remain the image of P and stay below e.
    EXPECT_POINT(l.at(l.s), map_point(m, P));
    EXPECT_POINT(l.at(l.e), map_point(m, Q));
    // P and Q differ by (5, -3), so their distance is sqrt(34); the factors of 5 cancel.
    EXPECT_NEAR(l.e - l.s, 5.0 * std::sqrt(34.0) / 5.0 * scale(m), 1e-9) << m.name;
  }
}

TEST_F(Telem, TranslationKeepsTheLineDirection) {
  const ElementPointer e = store_reals(2, 0, {0, 1, 1, 0, 5});  // y = 1, x from 0 to 5
  const double to[5] = {3, 4, 1, 0, 1};
  ASSERT_EQ(C_geom_telem(kId, to, &e), 0);
  EXPECT_EQ(real(e, 0), 0.0);
  EXPECT_EQ(real(e, 1), 1.0);
  // The offset grows by the shift along the normal, 1 + 4 = 5, and both ends by the shift along
  // the direction, 0 + 3 and 5 + 3.
  EXPECT_DOUBLE_EQ(real(e, 2), 5.0);
  EXPECT_DOUBLE_EQ(real(e, 3), 3.0);
  EXPECT_DOUBLE_EQ(real(e, 4), 8.0);
}

TEST_F(Telem, ArcEndsFollowTheMap) {
  const double s = 0.25, en = 2.0, r = 3.0;
  const qz::geom::Vec2 c{1, -1};
  for (const Map& m : kMaps) {
    const ElementPointer e = store_reals(3, 0, {c.x, c.y, r, s, en});
    ASSERT_EQ(C_geom_telem(m.from, m.to, &e), 0) << m.name;
    const qz::geom::Vec2 c2{real(e, 0), real(e, 1)};
    const double r2 = real(e, 2), s2 = real(e, 3), e2 = real(e, 4);
    EXPECT_POINT(c2, map_point(m, c));
    // The radius follows the size of the scale and stays positive under a mirror.
    EXPECT_NEAR(r2, r * scale(m), 1e-12) << m.name;
    EXPECT_LT(s2, e2);
    // The sweep of 1.75 is kept by every map, since turning, scaling and mirroring do not change
    // an angle's size.
    EXPECT_NEAR(e2 - s2, en - s, 1e-12) << m.name;
    const qz::geom::Vec2 start = c + r * qz::geom::Vec2{std::cos(s), std::sin(s)};
    const qz::geom::Vec2 end = c + r * qz::geom::Vec2{std::cos(en), std::sin(en)};
    const qz::geom::Vec2 start2 = c2 + r2 * qz::geom::Vec2{std::cos(s2), std::sin(s2)};
    const qz::geom::Vec2 end2 = c2 + r2 * qz::geom::Vec2{std::cos(e2), std::sin(e2)};
    // A mirror reverses the sense of the arc: the image of its end starts it.
    EXPECT_POINT(start2, map_point(m, mirrors(m) ? end : start));
    EXPECT_POINT(end2, map_point(m, mirrors(m) ? start : end));
  }
}

TEST_F(Telem, FullCircleStaysFull) {
  for (const Map& m : kMaps) {
    const ElementPointer e = store_reals(3, 1, {0, 0, 1, 0, kTwoPi});
    ASSERT_EQ(C_geom_telem(m.from, m.to, &e), 0);
    EXPECT_NEAR(real(e, 4) - real(e, 3), kTwoPi, 1e-12) << m.name;
    // The start is brought into the turn from -pi up to but not including pi, while the end may
    // pass pi to keep the sweep.
    EXPECT_GE(real(e, 3), -qz::geom::kPi);
    EXPECT_LT(real(e, 3), qz::geom::kPi);
  }
}

TEST_F(Telem, PointsMultiLinesAndDirectedElements) {
  const Map& m = kMaps[2];
  const ElementPointer pt = store_reals(1, 0, {2, 3});
  // The first real is the number of points, here 3, followed by their coordinates; it must not be
  // moved or scaled.
  const ElementPointer ml = store_reals(21, 0, {3, 0, 0, 1, 0, 1, 1});
  const ElementPointer dir = store_reals(2002, 2, {4, 4, 1, 0, 7.5});
  ASSERT_EQ(C_geom_telem(m.from, m.to, &pt), 0);
  ASSERT_EQ(C_geom_telem(m.from, m.to, &ml), 0);
  ASSERT_EQ(C_geom_telem(m.from, m.to, &dir), 0);
  EXPECT_POINT((qz::geom::Vec2{real(pt, 0), real(pt, 1)}), map_point(m, {2, 3}));
  EXPECT_EQ(real(ml, 0), 3.0);
  EXPECT_POINT((qz::geom::Vec2{real(ml, 1), real(ml, 2)}), map_point(m, {0, 0}));
  EXPECT_POINT((qz::geom::Vec2{real(ml, 3), real(ml, 4)}), map_point(m, {1, 0}));
  EXPECT_POINT((qz::geom::Vec2{real(ml, 5), real(ml, 6)}), map_point(m, {1, 1}));
  EXPECT_POINT((qz::geom::Vec2{real(dir, 0), real(dir, 1)}), map_point(m, {4, 4}));
  // The direction turns (from axis angle atan2(0.8, 0.6) to -pi/2) but keeps
  // its length; real 4 is kept.
  const double turn = -qz::geom::kPi / 2 - std::atan2(0.8, 0.6);
  EXPECT_NEAR(real(dir, 2), std::cos(turn), 1e-12);
  EXPECT_NEAR(real(dir, 3), std::sin(turn), 1e-12);
  EXPECT_EQ(real(dir, 4), 7.5);
}

TEST_F(Telem, CurveSegmentsTangentsAndClosingPoint) {
  // One segment: range (1, 0, 1, 1), start point, start tangent, four
  // further reals, end tangent, closing point, then the offset-group words.
  std::vector<double> reals = {1, 0, 1, 1, 0, 0, 1, 0, 7, 7, 7, 7, 0, 1, 1, 1};
  std::vector<std::int32_t> words = qz::test::words_of(reals);
  words.push_back(2);   // offset-group count
  words.push_back(99);  // offset-group set
  // Sixteen reals take two words each, and the two offset-group words make 34.
  ASSERT_EQ(words.size(), 34u);
  const ElementPointer e = store(15, 0, words);
  const double to[5] = {10, 0, 0, 1, 2};
  ASSERT_EQ(C_geom_telem(kId, to, &e), 0);
  // The map sends x to +y and y to -x, doubles, and shifts by (10, 0). The closing point (1, 1)
  // becomes (10 - 2, 2) = (8, 2). Unlike the direction above, tangents are scaled too: (1, 0)
  // becomes (0, 2). The four sevens are kept.
  const double expect[16] = {1, 0, 1, 1, 10, 0, 0, 2, 7, 7, 7, 7, -2, 0, 8, 2};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(real(e, i), expect[i], 1e-12) << i;
  EXPECT_EQ(word(e, 32), 2);
  EXPECT_EQ(word(e, 33), 99);
}

TEST_F(Telem, PointCurveMovesEveryPoint) {
  // A closed frame outline: range 1, 0, 4, 1, four corners and the first
  // corner again, 28 words without offset-group words.
  const ElementPointer e = store_reals(15, 3, {1, 0, 4, 1, 0, 0, 4, 0, 4, 3, 0, 3, 0, 0});
  const double shift[5] = {10, 5, 1, 0, 1};
  ASSERT_EQ(C_geom_telem(kId, shift, &e), 0);
  // Four segments have five points, and each moves by (10, 5). The numbers are whole, so they can
  // be compared exactly.
  const double expect[14] = {1, 0, 4, 1, 10, 5, 14, 5, 14, 8, 10, 8, 10, 5};
  for (int i = 0; i < 14; ++i) EXPECT_EQ(real(e, i), expect[i]) << i;
}

TEST_F(Telem, OffsetCurveDistanceScalesAndMirrors) {
  // In this form the fifth real is a distance and not a coordinate: it scales with the map but
  // ignores its origin.
  const ElementPointer e = store(15, 2, [] {
    auto w = qz::test::words_of({1, 0, 1, 1, 2.5});
    w.push_back(13);
    return w;
  }());
  const double twice[5] = {0, 0, 1, 0, 2};
  ASSERT_EQ(C_geom_telem(kId, twice, &e), 0);
  EXPECT_DOUBLE_EQ(real(e, 4), 5.0);
  const double mirror[5] = {0, 0, 1, 0, -1};
  // Works on the element already doubled, so the mirror turns 5 into -5: the offset changes sides.
  ASSERT_EQ(C_geom_telem(kId, mirror, &e), 0);
  EXPECT_DOUBLE_EQ(real(e, 4), -5.0);
  EXPECT_EQ(word(e, 10), 13);
}

// Builds text elements and takes apart their packed word 2, which holds the angle in its low 16
// bits, the justification in a field above it, and other bits that a transform has to keep. Reals
// start at odd word numbers too, which is why the tests read them with real_at_word.
class TelemText : public Telem {
 protected:
  ElementPointer text(double x, double y, int angle, int justification, std::uint32_t other_bits = 0) {
    std::vector<std::int32_t> w = qz::test::words_of({2.5});  // words 0-1 height
    const std::uint32_t a = (static_cast<std::uint32_t>(justification) << qz::geom::kTextJustifyShift) |
                            other_bits | (static_cast<std::uint32_t>(angle) & 0xFFFF);
    w.push_back(static_cast<std::int32_t>(a));                     // word 2
    for (std::int32_t v : qz::test::words_of({x, y, 0.5})) w.push_back(v);  // words 3-8
    w.push_back(0x01020304);                                       // word 9
    for (std::int32_t v : qz::test::words_of({0.25, 9, 9})) w.push_back(v); // words 10-15
    w.push_back(0x41424344);                                       // text bytes
    return store(1000, 0, w);
  }
  int angle(const ElementPointer& e) { return static_cast<std::int16_t>(word(e, 2) & 0xFFFF); }
  int justification(const ElementPointer& e) {
    return static_cast<int>((static_cast<std::uint32_t>(word(e, 2)) & qz::geom::kTextJustifyMask) >>
                            qz::geom::kTextJustifyShift);
  }
};

TEST_F(TelemText, AngleJustificationAndPosition) {
  const double turn30[5] = {0, 0, std::cos(qz::geom::kPi / 6), std::sin(qz::geom::kPi / 6), 1};
  const double turn180[5] = {0, 0, -1, 0, 1};
  const double mirror_y[5] = {0, 0, -1, 0, -1};  // x -> -x
  const double mirror_x[5] = {0, 0, 1, 0, -1};   // y -> -y
  const struct {
    const char* name;
    const double* to;
    // Angles are in tenths of a degree. A text at 800 turned by 30 degrees reaches 1100, which
    // would read upside down, so a half turn makes it 2900 and justification 0 becomes 4 to keep
    // its place. Justification 1 stays 1 in the half-turn row.
    int angle, just;
    int angle2, just2;
    double x2, y2;
  } cases[] = {
      {"turn 30", turn30, 0, 0, 300, 0, std::cos(qz::geom::kPi / 6) * 3 - std::sin(qz::geom::kPi / 6) * 1,
       std::sin(qz::geom::kPi / 6) * 3 + std::cos(qz::geom::kPi / 6) * 1},
      {"turn 30 of a text at 80 degrees: readable", turn30, 800, 0, 1100 + 1800, 4, 0, 0},
      {"half turn: readable, justification swapped", turn180, 0, 0, 0, 4, -3, -1},
      {"half turn of an end-justified text", turn180, 450, 4, 450, 0, -3, -1},
      {"half turn keeps a centred text centred", turn180, 0, 1, 0, 1, -3, -1},
      {"mirror about y: runs back along x, readable", mirror_y, 0, 0, 0, 4, -3, 1},
      {"mirror about y of a 30-degree text", mirror_y, 300, 0, 3300, 4, -3, 1},
      {"mirror about x: angle negated, no turn", mirror_x, 300, 0, 3300, 0, 3, -1},
      {"mirror about x of a vertical text", mirror_x, 900, 4, 900, 0, 3, -1},
  };
  for (const auto& c : cases) {
    // The extra bits lie outside both the angle and the justification, so the mask check below
    // shows whether rewriting word 2 disturbed them.
    const ElementPointer e = text(3, 1, c.angle, c.just, 0x00220000u);
    ASSERT_EQ(C_geom_telem(kId, c.to, &e), 0) << c.name;
    EXPECT_EQ(angle(e), c.angle2) << c.name;
    EXPECT_EQ(justification(e), c.just2) << c.name;
    EXPECT_EQ(static_cast<std::uint32_t>(word(e, 2)) & 0x00FF0000u, 0x00220000u) << "other bits kept: " << c.name;
    // A row with zeros for both coordinates skips the position check.
    if (c.x2 != 0 || c.y2 != 0) {
      EXPECT_NEAR(real_at_word(e, 3), c.x2, 1e-12) << c.name;
      EXPECT_NEAR(real_at_word(e, 5), c.y2, 1e-12) << c.name;
    }
  }
}

TEST_F(TelemText, SizesScaleAndTheRestIsKept) {
  const ElementPointer e = text(1, 1, 0, 0);
  // The unit of -3 mirrors as well as scales, and the sizes must still come out positive: 2.5 * 3
  // = 7.5.
  const double to[5] = {0, 0, 1, 0, -3};
  ASSERT_EQ(C_geom_telem(kId, to, &e), 0);
  EXPECT_DOUBLE_EQ(real_at_word(e, 0), 7.5);    // height
  EXPECT_DOUBLE_EQ(real_at_word(e, 7), 1.5);    // real 1
  EXPECT_DOUBLE_EQ(real_at_word(e, 10), 0.75);  // real 2
  // The last two reals, word 9 and the text bytes are no sizes to the transform and keep their
  // values.
  EXPECT_EQ(real_at_word(e, 12), 9.0);
  EXPECT_EQ(real_at_word(e, 14), 9.0);
  EXPECT_EQ(word(e, 9), 0x01020304);
  EXPECT_EQ(word(e, 16), 0x41424344);
}

TEST(ReadableTextAngle, Ranges) {
  const struct {
    // The angle is first brought into 0 to 3599, then turned by 1800 if it lies above 900 and up
    // to 2700. So 900 stays, 901 becomes 2701, 2700 becomes 900, and 5400 counts as 1800 and
    // becomes 0.
    int in, out;
    bool turned;
  } cases[] = {{0, 0, false},    {900, 900, false},  {901, 2701, true}, {1799, 3599, true},
               {1800, 0, true},  {2700, 900, true},  {2701, 2701, false}, {3599, 3599, false},
               {3600, 0, false}, {-300, 3300, false}, {5400, 0, true}};
  for (const auto& c : cases) {
    // Starts as the opposite of the expected flag, so a call that does not write it fails.
    bool turned = !c.turned;
    EXPECT_EQ(qz::geom::readable_text_angle(c.in, &turned), c.out) << c.in;
    EXPECT_EQ(turned, c.turned) << c.in;
  }
}

TEST_F(Telem, RefusalsChangeNothing) {
  const ElementPointer line = store_reals(2, 0, {0, 1, 1, 0, 5});
  // A copy of the stored words, to show that a bad record on either side is refused before the
  // element is changed.
  const auto before = payload(line);
  const double bad[5] = {0, 0, 0, 0, 1};
  EXPECT_EQ(C_geom_telem(kId, bad, &line), 1);
  EXPECT_EQ(C_geom_telem(bad, kId, &line), 1);
  EXPECT_EQ(payload(line), before);
  const ElementPointer table = store_reals(3003, 0, {1, 2, 3});
  const auto table_before = payload(table);
  // A type without a transform gives 2, apart from the 1 of bad records and malformed data.
  EXPECT_EQ(C_geom_telem(kId, kMaps[1].to, &table), 2);
  EXPECT_EQ(payload(table), table_before);
  // Two reals where a line needs five; the text below is likewise too short for its fixed words.
  const ElementPointer short_line = store_reals(2, 0, {0, 1});
  EXPECT_EQ(C_geom_telem(kId, kMaps[1].to, &short_line), 1);
  const ElementPointer short_text = store(1000, 0, {1, 2, 3});
  EXPECT_EQ(C_geom_telem(kId, kMaps[1].to, &short_text), 1);
  // Claims five points but stores only two, so trusting the count would run past the element.
  const ElementPointer bad_count = store_reals(21, 0, {5, 0, 0, 1, 1});
  EXPECT_EQ(C_geom_telem(kId, kMaps[1].to, &bad_count), 1);
  // Neither value fits an integer, and converting such a double is undefined in C++, so the count
  // has to be judged before it is converted.
  for (double huge : {1e190, std::numeric_limits<double>::infinity()}) {
    const ElementPointer ml = store_reals(21, 0, {huge, 0, 0, 1, 1});
    EXPECT_EQ(C_geom_telem(kId, kMaps[1].to, &ml), 1) << "a count beyond every size";
  }
  // An element number outside the model, a model number above the fixture's and a null pointer all
  // give the same 1 as malformed data.
  const ElementPointer outside{model, 12 * 1000 + 1};
  EXPECT_EQ(C_geom_telem(kId, kMaps[1].to, &outside), 1);
  const ElementPointer no_model{model + 1, 1};
  EXPECT_EQ(C_geom_telem(kId, kMaps[1].to, &no_model), 1);
  EXPECT_EQ(C_geom_telem(kId, kMaps[1].to, nullptr), 1);
}

}  // namespace
