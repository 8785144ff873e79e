// Vectors, line records, nearer points and axis transforms of the geometry
// library, on exact cases.
#include <cmath>
#include <cstdint>

#include "qz_tolerance.h"
#include "qzut4.h"
#include "support/qz_fixture.h"
#include "sysrt.h"

namespace {

// Checks the geometry library on small cases whose results can be worked by hand: line records,
// nearer points, feet, vectors, axis transforms, and the bit and character helpers. The fixture
// sets real 8 of UNITS to 0.001 after the base set-up, and qz::geom::resolution() reads that
// value. Tests that depend on a tolerance, such as the refusal of coincident points, count on this
// setting.
class Geom : public qz::test::CleanState {
 protected:
  void SetUp() override {
    qz::test::CleanState::SetUp();
    UNITS.set_real(8, 0.001);
  }
};

TEST_F(Geom, ToleranceFollowsTheModelResolution) {
  EXPECT_DOUBLE_EQ(qz::geom::resolution(), 0.001);
  // Zero, negative and NaN settings cannot serve as a tolerance, so each falls back to
  // kLengthEpsilon.
  UNITS.set_real(8, 0.0);
  EXPECT_DOUBLE_EQ(qz::geom::resolution(), qz::geom::kLengthEpsilon);
  UNITS.set_real(8, -1.0);
  EXPECT_DOUBLE_EQ(qz::geom::resolution(), qz::geom::kLengthEpsilon);
  UNITS.set_real(8, NAN);
  EXPECT_DOUBLE_EQ(qz::geom::resolution(), qz::geom::kLengthEpsilon);
}

TEST_F(Geom, LineThroughTwoPoints) {
  const struct {
    double p[2], q[2];
    // A line record holds the unit normal (a, b), the offset c, and the positions s and e of the
    // two points along the direction (b, -a). From (1, 1) to (4, 5) the direction is (0.6, 0.8),
    // so the normal is (-0.8, 0.6), c = -0.8 + 0.6 = -0.2, s = 0.6 + 0.8 = 1.4 and e = 1.4 + 5 =
    // 6.4.
    double line[5];
  } cases[] = {
      {{0, 0}, {10, 0}, {0, 1, 0, 0, 10}},
      {{0, 5}, {0, -5}, {1, 0, 0, -5, 5}},
      {{1, 1}, {4, 5}, {-0.8, 0.6, -0.2, 1.4, 6.4}},
      {{-2, 3}, {-7, 3}, {0, -1, -3, 2, 7}},
  };
  for (const auto& c : cases) {
    double line[5] = {};
    int st = -1;
    C_geom_ptlpt(c.p, c.q, line, &st);
    EXPECT_EQ(st, 0);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(line[i], c.line[i], 1e-12) << i << " of " << c.q[0];
    // Both points lie on the line, and e - s is their distance.
    EXPECT_NEAR(line[0] * c.p[0] + line[1] * c.p[1] - line[2], 0.0, 1e-12);
    EXPECT_NEAR(line[0] * c.q[0] + line[1] * c.q[1] - line[2], 0.0, 1e-12);
    EXPECT_NEAR(line[4] - line[3], C_geom_v2dist(c.p, c.q), 1e-12);
  }
}

TEST_F(Geom, LineThroughCoincidentPointsIsRefused) {
  const double p[2] = {1, 1};
  const struct {
    double q[2];
    // The distance decides, against the resolution of 0.001: offsets of 0.0005 in both x and y are
    // about 0.0007 apart and refused, while 0.002 gives a line.
    int status;
  } cases[] = {{{1, 1}, 1}, {{1.0005, 1}, 1}, {{1.0005, 0.9995}, 1}, {{1.002, 1}, 0}};
  for (const auto& c : cases) {
    double line[5] = {9, 9, 9, 9, 9};
    int st = -1;
    C_geom_ptlpt(p, c.q, line, &st);
    EXPECT_EQ(st, c.status) << c.q[0];
    if (st != 0) {
      EXPECT_EQ(line[0], 9.0) << "refused line left untouched";
    }
  }
  int st = 0;
  C_geom_ptlpt(nullptr, p, nullptr, &st);
  EXPECT_EQ(st, 1);
}

TEST_F(Geom, DistanceOfAPointFromTheLine) {
  // The collinearity test of point lists: a·x + b·y - c is the signed distance.
  const double p[2] = {0, 0}, q[2] = {2, 0};
  double line[5];
  int st = 1;
  C_geom_ptlpt(p, q, line, &st);
  ASSERT_EQ(st, 0);
  // The line runs along +x with normal (0, 1), so points to the left of its direction count as
  // positive and those to the right as negative.
  EXPECT_DOUBLE_EQ(line[0] * 5 + line[1] * 3 - line[2], 3.0);
  EXPECT_DOUBLE_EQ(line[0] * 5 + line[1] * -2 - line[2], -2.0);
}

TEST_F(Geom, NearerOfTwoPoints) {
  const double a[2] = {0, 0}, b[2] = {10, 0};
  const struct {
    double ref[2];
    // A tie goes to the first point: (5, 100) is equally far from both and gives 1, while x =
    // 5.001 is enough to give 2.
    int k;
  } cases[] = {{{3, 0}, 1}, {{7, 0}, 2}, {{5, 0}, 1}, {{5, 100}, 1}, {{5.001, -4}, 2}};
  for (const auto& c : cases) {
    int k = -1;
    EXPECT_EQ(C_geom_nearpt(a, b, c.ref, &k), c.k) << c.ref[0];
    EXPECT_EQ(k, c.k);
    double out[2] = {};
    C_geom_ptnear(a, b, c.ref, out);
    // The point returned is the chosen end itself, so the comparison can be exact.
    EXPECT_EQ(out[0], c.k == 1 ? 0.0 : 10.0);
  }
  // With a point absent the answer is 0, which names neither point.
  EXPECT_EQ(C_geom_nearpt(a, nullptr, a, nullptr), 0);
}

TEST_F(Geom, FootOfAPositionAndPointOfAnArc) {
  const double line[5] = {0, 1, 2, 0, 10};  // y = 2
  const double pos[2] = {3, 7};
  double p[2];
  // The foot moves the position along the normal (0, 1) until it meets c = 2, so x is kept.
  C_geom_ptmln(pos, line, p);
  EXPECT_DOUBLE_EQ(p[0], 3.0);
  EXPECT_DOUBLE_EQ(p[1], 2.0);
  const double arc[5] = {1, 2, 2, 0, qz::geom::kPi};
  C_geom_ggarcxy2(arc, qz::geom::kPi / 2, p);
  // The cosine of the rounded pi/2 is not exactly 0, hence a tolerance for this coordinate; the
  // same holds for the sine of pi below.
  EXPECT_NEAR(p[0], 1.0, 1e-15);
  EXPECT_DOUBLE_EQ(p[1], 4.0);
  C_geom_ggarcxy2(arc, qz::geom::kPi, p);
  EXPECT_DOUBLE_EQ(p[0], -1.0);
  EXPECT_NEAR(p[1], 2.0, 1e-15);
}

TEST_F(Geom, VectorOperations) {
  const double a[2] = {3, 4}, b[2] = {-2, 1};
  EXPECT_DOUBLE_EQ(C_geom_v2dot(a, b), -2.0);
  // 3 * 1 - 4 * (-2) = 11; swapping the vectors changes the sign, so argument order matters to
  // callers.
  EXPECT_DOUBLE_EQ(C_geom_v2cros(a, b), 11.0);
  EXPECT_DOUBLE_EQ(C_geom_v2cros(b, a), -11.0);
  EXPECT_DOUBLE_EQ(C_geom_v2dist(a, b), std::hypot(5.0, 3.0));
  // Three places, because the three-component copy further down writes out[2].
  double out[3] = {};
  C_geom_v2add(a, b, out);
  EXPECT_EQ(out[0], 1.0);
  EXPECT_EQ(out[1], 5.0);
  C_geom_v2mult(-0.5, a, out);
  EXPECT_EQ(out[0], -1.5);
  EXPECT_EQ(out[1], -2.0);
  C_geom_v2sto(b, out);
  EXPECT_EQ(out[0], -2.0);
  const double v3[3] = {1, 2, 3};
  C_geom_v3sto(v3, out);
  EXPECT_EQ(out[2], 3.0);
  // Outputs may alias inputs.
  double c[2] = {1, 2};
  C_geom_v2add(c, c, c);
  EXPECT_EQ(c[0], 2.0);
  EXPECT_EQ(c[1], 4.0);
}

TEST_F(Geom, Normalise) {
  const struct {
    double v[2];
    double unit[2];
    double len;
    int result;
  } cases[] = {
      {{3, 4}, {0.6, 0.8}, 5, 0},
      {{0, -2}, {0, -1}, 2, 0},
      {{1e-6, 0}, {1, 0}, 1e-6, 0},  // small but real: still a direction
      {{0, 0}, {0, 0}, 0, 1},
      {{1e-10, 0}, {0, 0}, 1e-10, 1},
  };
  for (const auto& c : cases) {
    // The nines show that a refused vector still has its unit vector written, as zeros. Its length
    // is reported too: 1e-10 comes back as 1e-10 together with result 1.
    double unit[2] = {9, 9}, len = -1;
    EXPECT_EQ(C_geom_v2norm(c.v, unit, &len), c.result) << c.v[0];
    EXPECT_DOUBLE_EQ(unit[0], c.unit[0]);
    EXPECT_DOUBLE_EQ(unit[1], c.unit[1]);
    EXPECT_DOUBLE_EQ(len, c.len);
  }
  double v[2] = {INFINITY, 1}, unit[2], len = -1;
  EXPECT_EQ(C_geom_v2norm(v, unit, &len), 1);
  // An infinite component gives length 0, unlike the too-short vector above, whose real length is
  // returned.
  EXPECT_EQ(len, 0.0);
}

TEST_F(Geom, AxisTransformsOfPointsAndVectors) {
  // An axis record is the origin, the direction of its x axis and a signed unit length. A negative
  // unit turns the y axis round and leaves x as it is, which makes the system a mirrored one.
  const double turned[5] = {10, 20, 0, 1, 2};    // x axis along +y, unit 2
  const double mirrored[5] = {0, 0, 1, 0, -1};   // y axis along -y
  const struct {
    const double* axis;
    // Mode 1 goes out of the axis system and mode 2 back into it. In turned, (1, 0) becomes (10,
    // 20) + 2 * (0, 1) = (10, 22) as a point; as a vector the origin is left out and it becomes
    // (0, 2).
    int mode;
    double in[2];
    double point[2];
    double vector[2];
  } cases[] = {
      {turned, 1, {1, 0}, {10, 22}, {0, 2}},
      {turned, 1, {0, 1}, {8, 20}, {-2, 0}},
      {turned, 2, {10, 22}, {1, 0}, {11, -5}},
      {turned, 2, {8, 20}, {0, 1}, {10, -4}},
      {mirrored, 1, {2, 3}, {2, -3}, {2, -3}},
      {mirrored, 2, {2, -3}, {2, 3}, {2, 3}},
  };
  for (const auto& c : cases) {
    double p[2] = {}, v[2] = {};
    EXPECT_EQ(C_geom_t2dpt(c.mode, c.axis, c.in, p), 0);
    EXPECT_EQ(C_geom_t2dvc(c.mode, c.axis, c.in, v), 0);
    EXPECT_NEAR(p[0], c.point[0], 1e-12) << c.mode << " " << c.in[0];
    EXPECT_NEAR(p[1], c.point[1], 1e-12);
    EXPECT_NEAR(v[0], c.vector[0], 1e-12);
    EXPECT_NEAR(v[1], c.vector[1], 1e-12);
  }
}

TEST_F(Geom, DegenerateAxisRecordsAreRefused) {
  // In order: a zero unit, a direction of no length, a NaN in the direction, and a unit too small
  // to divide by.
  const double bad[][5] = {{0, 0, 1, 0, 0}, {0, 0, 0, 0, 1}, {0, 0, NAN, 0, 1}, {0, 0, 1, 0, 1e-12}};
  const double ok[5] = {0, 0, 1, 0, 1};
  for (const auto& axis : bad) {
    double p[2] = {5, 6};
    // Input and output are the same array, so a refusal has to come before the first write for (5,
    // 6) to survive.
    EXPECT_EQ(C_geom_t2dpt(1, axis, p, p), 1);
    EXPECT_EQ(C_geom_dtabc(axis, ok, p), 1);
    EXPECT_EQ(C_geom_dabc(ok, axis, p), 1);
    EXPECT_EQ(C_geom_dabcs(axis, ok, p), 1);
    EXPECT_EQ(p[0], 5.0);
    EXPECT_EQ(p[1], 6.0);
  }
  double p[2] = {5, 6};
  // Only the mode is wrong here; the axis record is a valid one.
  EXPECT_EQ(C_geom_t2dpt(3, ok, p, p), 1);
}

TEST_F(Geom, PointsDirectionsAndVectorsBetweenAxisSystems) {
  // Turning about a centre: (centre, 1, 0, 1) to (centre, cos, sin, 1).
  const double from[5] = {5, 5, 1, 0, 1};
  const double to[5] = {5, 5, 0, 1, 1};
  double p[2] = {6, 5};
  // (6, 5) lies one unit along the x axis of from, and one unit along the x axis of to is (5, 6).
  EXPECT_EQ(C_geom_dtabc(from, to, p), 0);
  EXPECT_NEAR(p[0], 5.0, 1e-15);
  EXPECT_NEAR(p[1], 6.0, 1e-15);
  // dtabc is t2dpt(2, from) then t2dpt(1, to).
  const double a[5] = {1, 2, 0.6, 0.8, 2};
  // The negative unit adds a mirror to the turn and the change of scale, so the comparison covers
  // all three at once.
  const double b[5] = {-3, 4, -0.8, 0.6, -0.5};
  double q[2] = {7, -1}, r[2];
  C_geom_t2dpt(2, a, q, r);
  C_geom_t2dpt(1, b, r, r);
  C_geom_dtabc(a, b, q);
  EXPECT_NEAR(q[0], r[0], 1e-12);
  EXPECT_NEAR(q[1], r[1], 1e-12);
  // A direction is turned but not scaled; a vector is scaled too.
  const double unit[5] = {0, 0, 1, 0, 1};
  const double turned3[5] = {4, 4, 0, 1, 3};
  double d[2] = {1, 0}, v[2] = {1, 0};
  C_geom_dabc(unit, turned3, d);
  C_geom_dabcs(unit, turned3, v);
  EXPECT_NEAR(d[0], 0.0, 1e-15);
  EXPECT_DOUBLE_EQ(d[1], 1.0);
  EXPECT_NEAR(v[0], 0.0, 1e-15);
  EXPECT_DOUBLE_EQ(v[1], 3.0);
}

TEST_F(Geom, BitSetterNumbersLikeTheSystemLibrary) {
  for (int bit : {0, 8, 20, 31}) {
    // Both words start equal, so any bit on which the two setters disagree shows up.
    std::uint32_t a = 0x5A5A5A5Au, b = a;
    C_func2_zsetb(&a, bit, 1, 2);
    SYS_mem_zsetb(&b, bit, 1, 2);
    EXPECT_EQ(a, b) << bit;
    C_func2_zsetb(&a, bit, 0, 2);
    SYS_mem_zsetb(&b, bit, 0, 2);
    EXPECT_EQ(a, b) << bit;
  }
  // Giving work bit b back clears 2^(b-1): bit number 32 - b.
  std::uint32_t w = 0xFFFFFFFFu;
  C_func2_zsetb(&w, 32 - 3, 0, 2);
  EXPECT_EQ(w, 0xFFFFFFFBu);
  std::uint16_t h = 0;
  // Bit 0 is the highest bit of a 16-bit word as well, so bit 10 is 2^(15-10) = 0x0020. The last
  // argument is 1 here and 2 for the 32-bit words.
  C_func2_zsetb(&h, 10, 1, 1);
  EXPECT_EQ(h, 0x0020u);
}

TEST_F(Geom, CharacterMoves) {
  char dst[12] = "abcdefghij";
  // Positions 2 to 4 of the source, "YZW", replace positions 3 to 5, "cde".
  C_func2_zmovec(dst, 3, 5, "XYZW", 2, 4);
  EXPECT_STREQ(dst, "abYZWfghij");
  C_func2_zmovec(dst, 9, 20, "12", 1, 2);  // the shorter range counts
  EXPECT_STREQ(dst, "abYZWfgh12");
  C_func2_zmovec(dst, 0, 3, "zz", 1, 2);   // positions are 1-based
  EXPECT_STREQ(dst, "abYZWfgh12");
  // The result is 1 for equal and 0 for different, the reverse of strcmp; comparing no characters
  // counts as equal.
  EXPECT_EQ(C_func2_zcompc("abcd", "abcX", 3), 1);
  EXPECT_EQ(C_func2_zcompc("abcd", "abcX", 4), 0);
  EXPECT_EQ(C_func2_zcompc("a", "b", 0), 1);
  char field[6];
  C_func2_txtcpy(field, 5, "xy", 2);
  // The copy fills five positions, with blanks if the text is short and cutting it if it is long;
  // the zero byte is placed here for the string comparison.
  field[5] = 0;
  EXPECT_STREQ(field, "xy   ");
  C_func2_txtcpy(field, 5, "longer text", 11);
  EXPECT_STREQ(field, "longe");
}

}  // namespace
