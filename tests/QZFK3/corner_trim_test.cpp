// Corner picks and end trimming: which picks a fillet takes, and how lines,
// arcs, curves and multi-lines are trimmed or extended to a new end on
// either side, with the full circle, the arc normalisation, the wrap of a
// closed curve's range and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "corner_fixture.h"

namespace qz::test {
namespace {

// Checks two steps of the corner commands against a real model: reading a picked element, and
// moving one end of an element to a new point. Both fixtures wrap one command call, so a test
// passes an element and coordinates and gets back the outputs or a status. The tests store an
// element, make the call and read the element's data back from the model. Expected values are
// therefore in stored form: line parameters, arc angles, curve ranges or multi-line points.
// Refusal tests compare model snapshots taken before and after the call.
class CornerPick : public CornerModel {
 protected:
  struct Result {
    ElementPointer element{};
    // Negative starting values cannot pass for a real type or count, so an output that the call
    // leaves unwritten fails the comparison.
    int type[2] = {-1, -1};
    int count = -1;
    double position[2] = {0.0, 0.0};
    bool refused_message = false;
  };
  // The pick has to be recorded first, because the command call gets no element or position as
  // input and returns both through its arguments.
  Result pick(const ElementPointer& e, double x, double y) {
    picked(e, x, y);
    Result r;
    C_fkcn1_crnsel(&r.element, r.type, &r.count, r.position);
    const auto shown = qz::dlm::shown_messages();
    // Message 2 must be the last one shown; the test for an empty list keeps back() from being
    // called on no messages.
    r.refused_message = !shown.empty() && shown.back() == 2;
    return r;
  }
};

// A refused element still reports its index, subtype and data count, and only its type becomes 0.
// The point curve, for instance, gives type 0 but subtype 3 and count 10. The multi-line shows
// that position matters too: picked on a segment it is type 21, picked 50 units away it is
// refused.
TEST_F(CornerPick, TakesWhatAFilletWorksOn) {
  const struct {
    std::string what;
    ElementPointer element;
    double x, y;
    int type, subtype, count;
  } cases[] = {
      {"line", line(0, 0, 10, 0), 5, 0, 2, 0, 5},
      {"arc", arc(0, 0, 5, 0, 1), 5, 0, 3, 1, 5},
      {"ellipse curve", circle_curve(0, 0, 10), 10, 0, 15, 1, 47},
      {"cubic curve", straight_curve({{0, 0}, {10, 0}}), 5, 0, 15, 0, 17},
      {"multi-line on a segment", multi_line({{0, 0}, {10, 0}, {10, 10}}), 10, 5, 21, 0, 7},
      {"point curve", point_curve({{0, 0}, {10, 0}, {10, 10}}), 5, 0, 0, 3, 10},
      {"point", build->point(1, 1), 1, 1, 0, 0, 2},
      {"text", build->text(1, 1, "AB"), 1, 1, 0, 0, 8},
      {"multi-line away from its segments", multi_line({{0, 0}, {10, 0}}), 5, 50, 0, 0, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Result r = pick(c.element, c.x, c.y);
    EXPECT_EQ(r.element.index, c.element.index);
    EXPECT_EQ(r.type[0], c.type);
    EXPECT_EQ(r.type[1], c.subtype);
    EXPECT_EQ(r.count, c.count);
    EXPECT_EQ(r.position[0], c.x);
    EXPECT_EQ(r.position[1], c.y) << "the position stays as picked";
    EXPECT_EQ(r.refused_message, c.type == 0);
  }
}

class CornerTrim : public CornerModel {
 protected:
  // Calls the end step in mode 4 with value slot 1 and returns its status: 0 for trimmed, 1 for a
  // remainder that is too short, 2 for refused. Side 0 moves the end and keeps the start part;
  // side 1 moves the start. The segment matters for multi-lines.
  int trim(const ElementPointer& e, double x, double y, int side, int segment = 0) {
    ElementPointer element = e;
    const double end[2] = {x, y}, unused[2] = {0.0, 0.0};
    int status = -1;
    C_fkcn1_cnends(4, &element, 1, end, unused, unused, segment, &side, unused, &status);
    EXPECT_EQ(element.index, e.index);
    return status;
  }
};

TEST_F(CornerTrim, LinesKeepOneSideAndExtend) {
  // The x axis from 0 to 10: parameters run with x.
  const struct {
    double x;
    int side;
    double start, end;
  } cases[] = {
      {6, 0, 0, 6},     // the start part
      {14, 0, 0, 14},   // extended past its end
      {6, 1, 6, 10},    // the end part
      {-3, 1, -3, 10},  // extended before its start
      {-2, 0, -2, 0},   // a new end below the start: the two are ordered
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "new end x " << c.x << " side " << c.side);
    // Each case needs a new line, since the trim rewrites the stored element.
    const ElementPointer l = line(0, 0, 10, 0);
    ASSERT_EQ(trim(l, c.x, 0, c.side), 0);
    const auto rec = reals(l, 5);
    EXPECT_NEAR(rec[1], 1.0, kNear);
    EXPECT_NEAR(rec[2], 0.0, kNear);
    EXPECT_NEAR(rec[3], c.start, kNear);
    EXPECT_NEAR(rec[4], c.end, kNear);
    // The values before the trim are kept in UTLTY from byte 32.
    EXPECT_NEAR(UTLTY.real(ut::value_byte(1, 3)), 0.0, kNear);
    EXPECT_NEAR(UTLTY.real(ut::value_byte(1, 4)), 10.0, kNear);
  }
  EXPECT_MODEL_SOUND(model);
}

// Angles are stored in a normal form. With start 3.5, above pi, and new end 4.0, both drop by one
// turn to about -2.783 and -2.283. A new end that falls on the start gives a full circle stored as
// 0 to 2 pi, even when the arc started at pi.
TEST_F(CornerTrim, ArcsTrimNormaliseAndCloseToAFullCircle) {
  const double r = 5.0;
  auto at = [&](double a) { return std::pair<double, double>{r * std::cos(a), r * std::sin(a)}; };
  const struct {
    std::string what;
    double start, end;  // the arc
    std::pair<double, double> new_end;
    int side;
    double s, e;  // the arc after the trim
  } cases[] = {
      {"side 1 moves the start", 0, kPi / 2, at(kPi / 4), 1, kPi / 4, kPi / 2},
      {"side 0 moves the end", 0, kPi / 2, at(kPi / 4), 0, 0, kPi / 4},
      {"side 0 at its own start", 0, kPi / 2, at(0), 0, 0, 2 * kPi},
      // The angle of the new end comes back as -pi: still the start.
      {"side 0 at a start of pi", kPi, 1.5 * kPi, {-5.0, -1e-13}, 0, 0, 2 * kPi},
      {"an end below the start is raised", kPi / 2, 1.5 * kPi, at(-0.75 * kPi), 0, kPi / 2, 1.25 * kPi},
      {"a start above pi is lowered", 3.5, 4.5, at(4.0), 0, 3.5 - 2 * kPi, 4.0 - 2 * kPi},
      {"a start beyond two turns lowers both", 10.0, 11.0, at(10.5), 0, 10.0 - 4 * kPi, 10.5 - 4 * kPi},
      {"an end beyond a turn is lowered", 0, 2 * kPi, at(-kPi / 2), 1, -kPi / 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ElementPointer a = arc(0, 0, r, c.start, c.end);
    ASSERT_EQ(trim(a, c.new_end.first, c.new_end.second, c.side), 0);
    const auto rec = reals(a, 5);
    EXPECT_NEAR(rec[2], r, kNear);
    // The angles are compared directly, not modulo a turn, so a result that is one whole turn off
    // fails.
    EXPECT_NEAR(rec[3], c.s, 1e-9);
    EXPECT_NEAR(rec[4], c.e, 1e-9);
  }
}

TEST_F(CornerTrim, AnArcShorterThanTheResolutionIsRefused) {
  // 5 x 1e-5 = 5e-5 of arc length is left: below 0.001.
  const ElementPointer a = arc(0, 0, 5, 0, kPi / 2);
  // Taken after the arc is stored, so the comparison covers the trim alone.
  const auto before = build->raw().snapshot();
  // Side 1 keeps the part from this angle to pi / 2, which is 1e-5 radians.
  const double a0 = kPi / 2 - 1e-5;
  EXPECT_EQ(trim(a, 5 * std::cos(a0), 5 * std::sin(a0), 1), 1);
  EXPECT_EQ(build->raw().snapshot(), before) << "the arc stays unchanged";
}

// A range is four reals: start segment, start parameter, end segment, end parameter. The circle
// has four segments of 90 degrees, so 135 degrees is segment 2 at 0.5. When the new end lies on
// the far side of the kept end, a closed curve cannot keep both, so the kept end goes to the limit
// of the curve: 1, 0 for side 0 or 4, 1 for side 1.
TEST_F(CornerTrim, CurveRangesAndTheWrapOfAClosedCurve) {
  auto at = [](double degrees) {
    const double a = degrees * kPi / 180.0;
    return std::pair<double, double>{10 * std::cos(a), 10 * std::sin(a)};
  };
  const struct {
    std::string what;
    int subtype;
    std::vector<double> range;
    std::pair<double, double> new_end;
    int side;
    std::vector<double> expected;
  } cases[] = {
      {"side 0 ends at the new end", 1, {1, 0, 4, 1}, at(135), 0, {1, 0, 2, 0.5}},
      {"side 1 starts at the new end", 1, {1, 0, 4, 1}, at(45), 1, {1, 0.5, 4, 1}},
      {"side 0 before the start restarts at 1, 0", 1, {2, 0.5, 4, 1}, at(45), 0, {1, 0, 1, 0.5}},
      {"side 1 beyond the end ends at N, 1", 1, {1, 0, 2, 0.5}, at(315), 1, {4, 0.5, 4, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> data = qz::test::circle_curve_reals(0, 0, 10);
    // Overwrites just the four leading range reals; the shape data behind them stays that of the
    // whole circle.
    std::copy(c.range.begin(), c.range.end(), data.begin());
    const ElementPointer e = store_reals(15, c.subtype, data);
    ASSERT_EQ(trim(e, c.new_end.first, c.new_end.second, c.side), 0);
    const auto rec = reals(e, 4);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(rec[k], c.expected[k], 1e-6) << "real " << k;
  }
  // An open curve keeps a range that runs backwards: there is no wrap.
  const ElementPointer open = straight_curve({{0, 0}, {10, 0}, {20, 0}});
  // This range covers x from 15 to 20, so the new end at x = 5, segment 1 at 0.5, lies before its
  // start.
  const double range[4] = {2, 0.5, 2, 1};
  C_mgrpl_replce(&open, 4, 0, range);
  ASSERT_EQ(trim(open, 5, 0, 0), 0);
  const auto rec = reals(open, 4);
  EXPECT_NEAR(rec[0], 2, 1e-9);
  EXPECT_NEAR(rec[1], 0.5, 1e-9);
  EXPECT_NEAR(rec[2], 1, 1e-9);
  EXPECT_NEAR(rec[3], 0.5, 1e-6);
}

// With a single segment the side chooses the point that moves. In a longer multi-line the side has
// no effect on segment 1, which moves point 1, while segment 2 moves point 3. Points are not
// reordered: in the last case segment 2 then runs back from x = 10 to x = 7.
TEST_F(CornerTrim, MultiLinesMoveThePointOfTheTrimmedSegment) {
  using Points = std::vector<std::pair<double, double>>;
  const struct {
    std::string what;
    Points points;
    int segment, side;
    Points expected;
  } cases[] = {
      {"one segment, side 0: point 2", {{0, 0}, {10, 0}}, 1, 0, {{0, 0}, {7, 0}}},
      {"one segment, side 1: point 1", {{0, 0}, {10, 0}}, 1, 1, {{7, 0}, {10, 0}}},
      {"segment 1 of a longer line: point 1", {{0, 0}, {10, 0}, {10, 10}}, 1, 0, {{7, 0}, {10, 0}, {10, 10}}},
      {"segment 1 on side 1 as well", {{0, 0}, {10, 0}, {10, 10}}, 1, 1, {{7, 0}, {10, 0}, {10, 10}}},
      {"segment 2 of three: point 3", {{0, 0}, {10, 0}, {20, 0}, {20, 10}}, 2, 0, {{0, 0}, {10, 0}, {7, 0}, {20, 10}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ElementPointer m = multi_line(c.points);
    ASSERT_EQ(trim(m, 7, 0, c.side, c.segment), 0);
    // Compares the full list exactly, so a point that should stay must keep its value and the
    // number of points must not change.
    EXPECT_EQ(points_of(m), c.expected);
  }
  EXPECT_MODEL_SOUND(model);
}

TEST_F(CornerTrim, RefusesWhatCannotBeTrimmed) {
  const ElementPointer m = multi_line({{0, 0}, {10, 0}});
  const struct {
    std::string what;
    ElementPointer element;
    int segment;
  } cases[] = {
      {"point", build->point(1, 1), 0},
      {"text", build->text(1, 1, "AB"), 0},
      {"a multi-line segment that does not exist", m, 5},
      {"a dead element", ElementPointer{model, MODEL.word(4) + 12}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken anew for each case, after the table has stored its point and text, so a difference can
    // come only from the refused call.
    const auto before = build->raw().snapshot();
    EXPECT_EQ(trim(c.element, 1, 1, 0, c.segment), 2);
    EXPECT_EQ(build->raw().snapshot(), before);
  }
  // Another mode, and a slot whose values do not fit UTLTY.
  ElementPointer l = line(0, 0, 10, 0);
  const double end[2] = {5, 0}, unused[2] = {0, 0};
  int side = 0, status = -1;
  C_fkcn1_cnends(3, &l, 1, end, unused, unused, 0, &side, unused, &status);
  EXPECT_EQ(status, 2);
  C_fkcn1_cnends(4, &l, 25, end, unused, unused, 0, &side, unused, &status);
  EXPECT_EQ(status, 2);
  // The end parameter is still 10, so neither refused call moved the line's end to 5.
  EXPECT_NEAR(real(l, 4), 10.0, kNear);
}

}  // namespace
}  // namespace qz::test
