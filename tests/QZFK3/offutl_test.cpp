// The single-element offset service: the side rule per type and mode, the
// radius limit of arcs, texts, offset curves and their groups, similar
// ellipses, multi-lines, the refusals, and the model sound after each.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "offset_fixture.h"

namespace qz::test {
namespace {

class OffsetService : public OffsetModel {};

// Line n = (0, 1), c = 0 (the x axis from 0 to 10), distance 4.
TEST_F(OffsetService, LineSideRuleByMode) {
  const struct {
    int mode;
    double px, py;
    double c, d;  // the copy's real 2, the distance returned
  } cases[] = {
      {0, 3, -2, -4, -4},  // negative side: negated
      {0, 3, 0, 4, 4},     // on the line: positive side
      {0, 3, 5, 4, 4},
      {1, 3, 7, 7, 7},     // through the point
      {1, 3, -2, -2, -2},
      {2, 3, -2, 4, 4},    // as given, wherever the point is
      {3, 3, -9, 4, 4},
      {6, 3, -2, -4, -4},  // lines follow mode 0
  };
  const ElementPointer l = line(0, 0, 10, 0);
  ASSERT_NEAR(real(l, 1), 1.0, kNear);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at (" << c.px << ", " << c.py << ")");
    const Offset r = offset(c.mode, l, c.px, c.py, 4.0);
    ASSERT_EQ(r.status, 0);
    EXPECT_NEAR(r.distance, c.d, kNear);
    const auto rec = reals(r.made, 5);
    EXPECT_NEAR(rec[0], 0.0, kNear);
    EXPECT_NEAR(rec[1], 1.0, kNear);
    EXPECT_NEAR(rec[2], c.c, kNear);
    EXPECT_EQ(C_mgqry_getgt(&r.made), 2);
  }
  EXPECT_MODEL_SOUND(model);
}

TEST_F(OffsetService, ArcSideRuleAndRadiusLimit) {
  const ElementPointer a = arc(0, 0, 5, 0, 1.5);
  const struct {
    int mode;
    double px, py, d;
    double radius, returned;
  } cases[] = {
      {0, 2, 0, 1, 4, -1},   // inside: toward the centre
      {0, 5, 0, 1, 6, 1},    // on the circle counts as outside
      {0, 9, 0, 1, 6, 1},
      {1, 0, 8, 1, 8, 3},    // through the point
      {1, 0, 2, 1, 2, -3},
      {2, 1, 0, 1, 6, 1},    // outward whatever the point
      {6, 1, 0, 1, 4, -1},   // arcs follow mode 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at (" << c.px << ", " << c.py << ")");
    const Offset r = offset(c.mode, a, c.px, c.py, c.d);
    ASSERT_EQ(r.status, 0);
    EXPECT_NEAR(real(r.made, 2), c.radius, kNear);
    EXPECT_NEAR(r.distance, c.returned, kNear);
    EXPECT_NEAR(real(r.made, 3), 0.0, kNear);
    EXPECT_NEAR(real(r.made, 4), 1.5, kNear);
  }
  // A radius not above 1e-6 is refused and nothing is stored.
  const ElementPointer small = arc(0, 0, 2e-6, 0, 1);
  const int before = MODEL.word(4);
  EXPECT_EQ(offset(2, small, 0, 0, -1e-6).status, 2);
  EXPECT_EQ(offset(0, a, 1, 0, 5.0).status, 2);  // inward by its radius
  EXPECT_EQ(MODEL.word(4), before);
  const Offset kept = offset(2, small, 0, 0, -0.9e-6);
  ASSERT_EQ(kept.status, 0);
  EXPECT_NEAR(real(kept.made, 2), 1.1e-6, 1e-15);
  EXPECT_MODEL_SOUND(model);
}

// Text at angle 90 degrees: its left is -x.
TEST_F(OffsetService, TextMovesItsReferencePointToTheLeft) {
  const ElementPointer t = build->text(4, 6, "AB", 2.5, 900);
  const struct {
    int mode;
    double px, py, d;
    double x, y, returned;
  } cases[] = {
      {6, 100, 100, 2, 2, 6, 2},  // as given, whatever the point
      {2, 100, 100, 2, 2, 6, 2},
      {0, 9, 0, 2, 6, 6, -2},     // the point on the right side
      {0, 0, 0, 2, 2, 6, 2},
      {1, 1, 0, 0, 1, 6, 3},      // through x = 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    const Offset r = offset(c.mode, t, c.px, c.py, c.d);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(C_mgqry_getgt(&r.made), 1000);
    EXPECT_NEAR(r.distance, c.returned, kNear);
    double x = 0, y = 0;
    const auto w = std::vector<std::int32_t>{word(r.made, 3), word(r.made, 4), word(r.made, 5), word(r.made, 6)};
    std::memcpy(&x, &w[0], 8);
    std::memcpy(&y, &w[2], 8);
    EXPECT_NEAR(x, c.x, 1e-9);
    EXPECT_NEAR(y, c.y, 1e-9);
    EXPECT_EQ(C_mgqry_getdleng(&r.made), C_mgqry_getdleng(&t));
    EXPECT_EQ(word(r.made, 7), word(t, 7)) << "the text bytes are copied";
  }
  EXPECT_MODEL_SOUND(model);
}

TEST_F(OffsetService, TextSubtypeFourIsStoredAsZero) {
  const ElementPointer t = build->text(0, 0, "A");
  C_mgrpl_chgsgt(&t, 4);
  const Offset r = offset(2, t, 0, 0, 1);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(C_mgqry_getsgt(&r.made), 0);
  C_mgrpl_chgsgt(&t, 11);
  const Offset plain = offset(2, t, 0, 0, 1);
  EXPECT_EQ(C_mgqry_getsgt(&plain.made), 11);
}

TEST_F(OffsetService, RefusesWhatItCannotOffset) {
  const int before_point = MODEL.word(4);
  const ElementPointer p = build->point(1, 1);
  // A text payload above 150 words.
  std::vector<std::int32_t> long_text(151, 0);
  const ElementPointer t = store_words(1000, 0, long_text);
  // A point curve.
  const ElementPointer pc = store_reals(15, 3, {1, 0, 2, 1, 0, 0, 1, 1, 2, 0});
  // An offset curve whose base word is 0.
  std::vector<std::int32_t> orphan = qz::test::words_of({1, 0, 1, 1, 2});
  orphan.push_back(0);
  const ElementPointer oc = store_words(15, 2, orphan);
  // A multi-line of 401 points.
  std::vector<std::pair<double, double>> many;
  for (int k = 0; k < 401; ++k) many.emplace_back(k, (k % 2) * 0.5);
  const ElementPointer ml = multi_line(many);
  (void)before_point;
  const int before = MODEL.word(4);
  for (const ElementPointer& e : {p, t, pc, oc}) {
    SCOPED_TRACE(testing::Message() << "type " << C_mgqry_getgt(&e) << " subtype " << C_mgqry_getsgt(&e));
    EXPECT_EQ(offset(2, e, 0, 0, 1).status, 1);
  }
  EXPECT_EQ(offset(2, ml, 5, 5, 1, 0, 0).status, 1);
  // A multi-line picked where it has no segment.
  const ElementPointer ml2 = multi_line({{0, 0}, {10, 0}});
  const int before2 = MODEL.word(4);
  EXPECT_EQ(offset(2, ml2, 5, 5, 1, 5, 50).status, 1);
  EXPECT_EQ(MODEL.word(4), before2);
  EXPECT_LE(before, before2);
  EXPECT_TRUE(qz::vmi1::store_modes().empty());
  EXPECT_MODEL_SOUND(model);
}

TEST_F(OffsetService, AFullModelStoresNothing) {
  const ElementPointer l = line(0, 0, 10, 0);
  const int end = MODEL.word(4);
  qz::vmi1::fail_store(1);
  EXPECT_EQ(offset(2, l, 0, 0, 1).status, 3);
  EXPECT_EQ(MODEL.word(4), end);
  EXPECT_TRUE(qz::vmi1::store_modes().empty()) << "the bracket is closed on the failure";
  EXPECT_MODEL_SOUND(model);
}

// Damaged data as a drawing file may bring it: nothing is stored and the
// bracket is closed.
TEST_F(OffsetService, DamagedElementsAreRefused) {
  const ElementPointer short_line = store_reals(2, 0, {0, 1, 0});
  const ElementPointer short_text = store_words(1000, 0, {0, 0, 900, 0});
  const ElementPointer short_curve = store_reals(15, 0, {1, 0});
  const ElementPointer bad_count = store_reals(21, 0, {50, 0, 0, 10, 0});
  std::vector<std::int32_t> wild = qz::test::words_of({1, 0, 1, 1, 2});
  wild.push_back(1 << 30);  // a base word that names no element
  const ElementPointer wild_offset = store_words(15, 2, wild);
  const int before = live_count();
  const struct {
    const char* name;
    ElementPointer e;
    int status;
  } cases[] = {
      {"line of three reals", short_line, 1},     {"text of four words", short_text, 1},
      {"curve of two reals", short_curve, 2},     {"multi-line counting 50 points", bad_count, 1},
      {"offset curve on nothing", wild_offset, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(offset(2, c.e, 1, 1, 1, 5, 0).status, c.status);
    EXPECT_TRUE(qz::vmi1::store_modes().empty());
  }
  ELPUTL.word(qz::corner::elp::kSimilarEllipse) = 1;
  const ElementPointer short_ellipse = store_reals(15, 1, {1, 0, 4, 1, 10, 0});
  EXPECT_EQ(offset(2, short_ellipse, 1, 1, 1).status, 2);
  EXPECT_EQ(live_count(), before + 1);
  EXPECT_MODEL_SOUND(model);
}

// ---- curves ----

class CurveOffset : public OffsetModel {
 protected:
  int group_count(const ElementPointer& base, int* set = nullptr) {
    int count = -1, s = -1;
    EXPECT_EQ(C_meqry_getoffsp(&base, &count, &s), 0);
    if (set != nullptr) *set = s;
    return count;
  }
  std::vector<std::int32_t> members(int set) { return build->raw().list(build->raw().h(set + 7)); }
};

TEST_F(CurveOffset, AnOffsetOfAnOffsetCurveSumsOnTheFirstBase) {
  const ElementPointer base = store_reals(15, 0, qz::test::hump_reals());
  const Offset first = offset(2, base, 5, 5, 3);
  ASSERT_EQ(first.status, 0);
  EXPECT_EQ(C_mgqry_getsgt(&first.made), 2);
  EXPECT_EQ(C_mgqry_getdleng(&first.made), 11);
  EXPECT_NEAR(real(first.made, 4), 3.0, kNear);
  EXPECT_EQ(word(first.made, 10), base.index);
  const Offset second = offset(2, first.made, 5, 5, 2);
  ASSERT_EQ(second.status, 0);
  EXPECT_NEAR(real(second.made, 4), 5.0, kNear);
  EXPECT_EQ(word(second.made, 10), base.index) << "the base of the chain, not the offset curve";
  for (int k = 0; k < 4; ++k) EXPECT_EQ(real(second.made, k), real(first.made, k));
  int set = 0;
  EXPECT_EQ(group_count(base, &set), 2);
  const ElementPointer group{model, set};
  EXPECT_EQ(C_mgqry_getgt(&group), 3011);
  EXPECT_EQ(members(set), (std::vector<std::int32_t>{first.made.index, second.made.index}));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(CurveOffset, CurveSideRule) {
  // The hump runs left to right; its left is up.
  const ElementPointer base = store_reals(15, 0, qz::test::hump_reals());
  // Rows with an old offset work on an offset curve that far above the base;
  // the side and the through distance are then judged from that curve.
  const struct {
    int mode;
    double old;
    double px, py, d;
    double total, returned;
  } cases[] = {
      {0, 0, 5, 5, 1, 1, 1},       // above: left, positive
      {0, 0, 5, -3, 1, -1, -1},    // below: negated
      {1, 0, 5, 4.5, 1, 2, 2},     // through, 2 above the top
      {1, 0, 5, 0, 1, -2.5, -2.5},
      {6, 0, 5, -3, 1, 1, 1},      // as given
      {0, 4, 5, 4.5, 1, 3, -1},    // between the base (2 below) and the curve (2 above): toward the base
      {1, 4, 5, 4.5, 1, 2, -2},    // through a point 2 above the top, 2 below the curve
  };
  int made = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", old offset " << c.old);
    ElementPointer source = base;
    if (c.old != 0) {
      const Offset first = offset(2, base, 5, 5, c.old);
      ASSERT_EQ(first.status, 0);
      ++made;
      source = first.made;
    }
    const Offset r = offset(c.mode, source, c.px, c.py, c.d);
    ASSERT_EQ(r.status, 0);
    ++made;
    EXPECT_NEAR(real(r.made, 4), c.total, 1e-6);
    EXPECT_NEAR(r.distance, c.returned, 1e-6);
  }
  EXPECT_EQ(group_count(base), made);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(CurveOffset, InwardLimits) {
  // An ellipse a = 10, b = 5 running counter-clockwise: its left is inside.
  const ElementPointer ellipse = store_reals(15, 1, qz::test::ellipse_reals({0, 0, 10, 5, 0}));
  EXPECT_EQ(offset(2, ellipse, 20, 0, 6).status, 2) << "inward beyond the shorter semi-axis";
  EXPECT_EQ(offset(2, ellipse, 20, 0, 4).status, 0);
  EXPECT_EQ(offset(2, ellipse, 20, 0, -40).status, 0) << "outward has no limit";
  // An open curve of subtype 4: the hump, concave side below.
  std::vector<double> hump = qz::test::hump_reals();
  const ElementPointer open = store_reals(15, 4, hump);
  EXPECT_EQ(offset(2, open, 5, 5, -6).status, 2) << "to the concave side beyond half the chord";
  EXPECT_EQ(offset(2, open, 5, 5, -4).status, 0);
  EXPECT_EQ(offset(2, open, 5, 5, 6).status, 0);
  EXPECT_MODEL_SOUND(model);
}

// The ellipses a = 10, b = 5 centred at the origin and not turned, and
// centred at (100, 50) with its major axis along (0.8, 0.6) (its minor axis
// along (-0.6, 0.8)): a point given by its plain coordinates lies at
// (100, 50) + u (0.8, 0.6) + w (-0.6, 0.8), so the points below sit on the
// axes of the moved ellipse at u = 12, w = 4, u = 8 (inside) and w = 5.5
// (outside, though inside the same ellipse not turned).
TEST_F(CurveOffset, SimilarEllipse) {
  ELPUTL.word(qz::corner::elp::kSimilarEllipse) = 1;
  constexpr double kTurn = 0.6435011087932844;  // atan2(0.6, 0.8)
  const struct {
    double cx, cy, theta;
    int mode;
    double px, py, d;
    double a, b, returned;
  } cases[] = {
      {0, 0, 0, 1, 12, 0, 0, 12, 6, 2},   // through (12, 0)
      {0, 0, 0, 1, 0, 4, 0, 8, 4, 2},     // through (0, 4): unsigned distance
      {0, 0, 0, 0, 0, 0, 1, 9, 4.5, 1},   // toward a point inside
      {0, 0, 0, 0, 30, 0, 1, 11, 5.5, 1}, // toward a point outside
      {0, 0, 0, 2, 30, 0, -1, 9, 4.5, -1},
      {100, 50, kTurn, 1, 109.6, 57.2, 0, 12, 6, 2},  // through u = 12
      {100, 50, kTurn, 1, 97.6, 53.2, 0, 8, 4, 2},    // through w = 4
      {100, 50, kTurn, 0, 106.4, 54.8, 1, 9, 4.5, 1}, // inside at u = 8
      {100, 50, kTurn, 0, 96.7, 54.4, 1, 11, 5.5, 1}, // outside at w = 5.5
      {100, 50, kTurn, 2, 96.7, 54.4, -1, 9, 4.5, -1},
      {100, 50, kTurn, 2, 106.4, 54.8, -1, 11, 5.5, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "ellipse at (" << c.cx << ", " << c.cy << ") turned " << c.theta << ", mode "
                                    << c.mode << " at (" << c.px << ", " << c.py << ")");
    const ElementPointer ellipse = store_reals(15, 1, qz::test::ellipse_reals({c.cx, c.cy, 10, 5, c.theta}));
    const Offset r = offset(c.mode, ellipse, c.px, c.py, c.d);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(C_mgqry_getsgt(&r.made), 1);
    EXPECT_NEAR(r.distance, c.returned, 1e-9);
    double e[6];
    int st = -1;
    C_splin_cvrpe2(&r.made, e, &st);
    ASSERT_EQ(st, 0);
    EXPECT_NEAR(e[0], c.cx, 1e-9);
    EXPECT_NEAR(e[1], c.cy, 1e-9);
    EXPECT_NEAR(std::hypot(e[2], e[3]), c.a, 1e-9);
    EXPECT_NEAR(std::hypot(e[4], e[5]), c.b, 1e-9);
    // The quarters are those of the scaled ellipse, tangents included.
    const auto want = qz::test::ellipse_reals({c.cx, c.cy, c.a, c.b, c.theta});
    const auto got = reals(r.made, 47);
    for (int k = 4; k < 46; ++k) EXPECT_NEAR(got[static_cast<std::size_t>(k)], want[static_cast<std::size_t>(k)], 1e-9) << "real " << k;
  }
  const ElementPointer ellipse = store_reals(15, 1, qz::test::ellipse_reals({0, 0, 10, 5, 0}));
  EXPECT_EQ(offset(2, ellipse, 30, 0, -20).status, 2) << "smaller than the resolution";
  EXPECT_MODEL_SOUND(model);
}

TEST_F(CurveOffset, SimilarEllipseDoesNotShareTheSourceGroup) {
  const ElementPointer ellipse = store_reals(15, 1, qz::test::ellipse_reals({0, 0, 10, 5, 0}));
  ASSERT_EQ(offset(2, ellipse, 20, 0, 1).status, 0);  // an offset curve: the source gets a group
  ASSERT_EQ(group_count(ellipse), 1);
  ELPUTL.word(qz::corner::elp::kSimilarEllipse) = 1;
  const Offset r = offset(2, ellipse, 20, 0, 1);
  ASSERT_EQ(r.status, 0);
  int count = -1, set = -1;
  EXPECT_EQ(C_meqry_getoffsp(&r.made, &count, &set), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(set, 0);
  EXPECT_MODEL_SOUND(model);
}

// ---- multi-lines ----

TEST_F(OffsetService, MultiLines) {
  using Points = std::vector<std::pair<double, double>>;
  const struct {
    const char* name;
    Points source;
    int mode;
    double px, py, d, pickx, picky;
    Points want;
  } cases[] = {
      {"one segment", {{0, 0}, {10, 0}}, 2, 0, 0, 3, 5, 0, {{0, 3}, {10, 3}}},
      {"collinear neighbours merged", {{0, 0}, {5, 0}, {10, 0}}, 2, 0, 0, 3, 5, 0, {{0, 3}, {10, 3}}},
      {"an L toward the inside", {{0, 0}, {10, 0}, {10, 10}}, 0, 5, 5, 1, 5, 0, {{0, 1}, {9, 1}, {9, 10}}},
      {"an L toward the outside", {{0, 0}, {10, 0}, {10, 10}}, 0, 5, -5, 1, 5, 0, {{0, -1}, {11, -1}, {11, 10}}},
      {"through a point", {{0, 0}, {10, 0}}, 1, 3, -2, 0, 5, 0, {{0, -2}, {10, -2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ElementPointer ml = multi_line(c.source);
    const int before = live_count();
    const Offset r = offset(c.mode, ml, c.px, c.py, c.d, c.pickx, c.picky);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(C_mgqry_getgt(&r.made), 21);
    const auto got = points_of(r.made);
    ASSERT_EQ(got.size(), c.want.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
      EXPECT_NEAR(got[k].first, c.want[k].first, 1e-9) << "point " << k + 1;
      EXPECT_NEAR(got[k].second, c.want[k].second, 1e-9) << "point " << k + 1;
    }
    // Only the copy is left; the working elements are gone again.
    EXPECT_EQ(live_count(), before + 1);
  }
  EXPECT_MODEL_SOUND(model);
}

}  // namespace
}  // namespace qz::test
