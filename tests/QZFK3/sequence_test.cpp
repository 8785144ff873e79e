// Offset sequences: an L inside and outside, a closed rectangle closed
// again, a line joined to an arc, collinear touching lines, gaps that split
// or keep a group, an arc offset inward by its radius, a copy that
// degenerates when cut back (every copy erased), a full model, and the
// sequence tolerance at its steps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/model_word.h"
#include "offset_fixture.h"

namespace qz::test {
namespace {

struct Ends {
  double sx, sy, ex, ey;
};

class OffsetSequence : public OffsetModel {
 protected:
  struct Run {
    int status = -1;
    double distance = 0;
    std::vector<ElementPointer> results;
  };
  Run run(int mode, const std::vector<ElementPointer>& list, double px, double py, double d) {
    Run r;
    r.results.assign(list.size(), ElementPointer{-1, -1});
    double points[4] = {px, py, 0, 0};
    r.distance = d;
    C_fkof1_offut2(mode, list.data(), points, static_cast<int>(list.size()), &r.distance, r.results.data(),
                   &r.status);
    return r;
  }
  // The end points of each result.
  void expect_ends(const Run& r, const std::vector<Ends>& want) {
    ASSERT_EQ(r.results.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
      SCOPED_TRACE(testing::Message() << "copy " << k + 1);
      ASSERT_TRUE(live(r.results[k]));
      double s[2], e[2];
      int st = -1;
      C_mgqry_endpts(&r.results[k], s, e, qz::vmi::Direction{}, qz::vmi::Direction{}, &st);
      ASSERT_EQ(st, 0);
      EXPECT_NEAR(s[0], want[k].sx, 1e-9);
      EXPECT_NEAR(s[1], want[k].sy, 1e-9);
      EXPECT_NEAR(e[0], want[k].ex, 1e-9);
      EXPECT_NEAR(e[1], want[k].ey, 1e-9);
    }
  }
};

TEST_F(OffsetSequence, TwoLinesOfAnL) {
  const struct {
    const char* name;
    double px, py;
    double distance;
    std::vector<Ends> want;
  } cases[] = {
      {"inside: both shortened", 5, 5, 1, {{0, 1, 9, 1}, {9, 1, 9, 10}}},
      {"outside: both lengthened", 5, -5, -1, {{0, -1, 11, -1}, {11, -1, 11, 10}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<ElementPointer> chain = {line(0, 0, 10, 0), line(10, 0, 10, 10)};
    const Run r = run(0, chain, c.px, c.py, 1);
    ASSERT_EQ(r.status, 0);
    EXPECT_NEAR(r.distance, c.distance, 1e-12);
    expect_ends(r, c.want);
  }
  // Outside the offset function each copy is stored in its own bracket 6.
  const std::size_t from = qz::vmi1::store_mode_log().size();
  run(0, {line(0, 0, 10, 0), line(10, 0, 10, 10)}, 5, 5, 1);
  // The two chain lines stored by the test come first.
  EXPECT_EQ(log_from(from), "s s (6 s 6) (6 s 6) ");
  // Inside it with the inherit flag no bracket is opened.
  switches(0, 1, 1);
  const std::size_t from2 = qz::vmi1::store_mode_log().size();
  ASSERT_EQ(run(0, {line(0, 0, 10, 0), line(10, 0, 10, 10)}, 5, 5, 1).status, 0);
  EXPECT_EQ(log_from(from2), "s s s s ");
  switches(0, 0, 0);
  // The second element reversed (it ends at the joint) gives the same copies.
  const std::vector<ElementPointer> reversed = {line(0, 0, 10, 0), line(10, 10, 10, 0)};
  const Run r = run(0, reversed, 5, 5, 1);
  ASSERT_EQ(r.status, 0);
  expect_ends(r, {{0, 1, 9, 1}, {9, 10, 9, 1}});
  EXPECT_MODEL_SOUND(model);
}

TEST_F(OffsetSequence, AClosedRectangleIsClosedAgain) {
  const std::vector<ElementPointer> chain = {line(0, 0, 10, 0), line(10, 0, 10, 5), line(10, 5, 0, 5),
                                             line(0, 5, 0, 0)};
  const Run r = run(0, chain, 5, 2, 1);
  ASSERT_EQ(r.status, 0);
  expect_ends(r, {{1, 1, 9, 1}, {9, 1, 9, 4}, {9, 4, 1, 4}, {1, 4, 1, 1}});
  EXPECT_MODEL_SOUND(model);
}

TEST_F(OffsetSequence, ALineJoinedToAnArc) {
  // A right turn: the arc about (15, 0) from the half turn to three quarters.
  {
    const std::vector<ElementPointer> chain = {line(0, 0, 10, 0), arc(15, 0, 5, kPi, 1.5 * kPi)};
    const Run r = run(0, chain, 5, 1, 1);
    ASSERT_EQ(r.status, 0);
    const double x = 15 - std::sqrt(15.0);  // the crossing of y = 1 and r = 4 nearest (10, 0)
    expect_ends(r, {{0, 1, x, 1}, {x, 1, 15, -4}});
    EXPECT_NEAR(real(r.results[1], 2), 4, 1e-12);
  }
  // A tangent arc: the copies touch, the joint is their one point.
  {
    const std::vector<ElementPointer> chain = {line(0, 0, 10, 0), arc(10, 5, 5, -kPi / 2, 0)};
    const Run r = run(0, chain, 5, 1, 1);
    ASSERT_EQ(r.status, 0);
    expect_ends(r, {{0, 1, 10, 1}, {10, 1, 14, 5}});
  }
  EXPECT_MODEL_SOUND(model);
}

TEST_F(OffsetSequence, TwoArcsOfAnS) {
  // The second arc runs against its stored sense (it ends at the joint):
  // the copies go to opposite sides of their centres and touch at (0, 6).
  const std::vector<ElementPointer> chain = {arc(0, 0, 5, 0, kPi / 2), arc(0, 10, 5, kPi, 1.5 * kPi)};
  const Run r = run(0, chain, 10, 10, 1);
  ASSERT_EQ(r.status, 0);
  EXPECT_NEAR(real(r.results[0], 2), 6, 1e-12);
  EXPECT_NEAR(real(r.results[1], 2), 4, 1e-12);
  expect_ends(r, {{6, 0, 0, 6}, {-4, 10, 0, 6}});
  EXPECT_MODEL_SOUND(model);
}

TEST_F(OffsetSequence, CollinearLinesMeetAtTheOffsetOfTheirCommonEnd) {
  const std::vector<ElementPointer> chain = {line(0, 0, 5, 0), line(5, 0, 10, 0)};
  const Run r = run(0, chain, 3, 3, 1);
  ASSERT_EQ(r.status, 0);
  expect_ends(r, {{0, 1, 5, 1}, {5, 1, 10, 1}});
  EXPECT_MODEL_SOUND(model);
}

TEST_F(OffsetSequence, Gaps) {
  // Parallel lines apart cannot meet: each is offset on its own, toward the
  // point.
  {
    const std::vector<ElementPointer> chain = {line(0, 0, 10, 0), line(20, 5, 30, 5)};
    const Run r = run(0, chain, 5, 3, 1);
    ASSERT_EQ(r.status, 0);
    expect_ends(r, {{0, 1, 10, 1}, {20, 4, 30, 4}});
  }
  // Lines whose offsets can cross stay one group, unjoined across the gap.
  {
    const std::vector<ElementPointer> chain = {line(0, 0, 10, 0), line(12, 2, 12, 10)};
    const Run r = run(0, chain, 5, 5, 1);
    ASSERT_EQ(r.status, 0);
    expect_ends(r, {{0, 1, 10, 1}, {11, 2, 11, 10}});
  }
  // One element alone is the offset service's copy.
  {
    const Run r = run(0, {line(0, 0, 10, 0)}, 5, -5, 2);
    ASSERT_EQ(r.status, 0);
    EXPECT_NEAR(r.distance, -2, 1e-12);
    expect_ends(r, {{0, -2, 10, -2}});
  }
  EXPECT_MODEL_SOUND(model);
}

TEST_F(OffsetSequence, AnArcOffsetInwardByItsRadius) {
  const std::vector<ElementPointer> chain = {arc(0, 0, 2, 0, kPi / 2), line(0, 2, -10, 2)};
  const int before = live_count();
  const Run r = run(0, chain, 0.5, 0.5, 2);
  EXPECT_EQ(r.status, 10);
  EXPECT_EQ(live_count(), before);
  // The same arc after a line that ends where the arc ends: the copy of the
  // line is not stored either.
  const std::vector<ElementPointer> after = {line(-10, 2, 0, 2), arc(0, 0, 2, 0, kPi / 2)};
  const Run r2 = run(0, after, -5, 1, 2);
  EXPECT_EQ(r2.status, 10);
  EXPECT_EQ(live_count(), before + 2);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(OffsetSequence, ACopyThatDegeneratesErasesEveryCopy) {
  // A U of height 2 offset inward by 1: the middle copy has no length.
  const std::vector<ElementPointer> chain = {line(0, 0, 10, 0), line(10, 0, 10, 2), line(10, 2, 0, 2)};
  const int before = live_count();
  const std::size_t log = qz::vmi1::store_mode_log().size();
  const Run r = run(0, chain, 5, 1, 1);
  EXPECT_EQ(r.status, 10);
  const auto events = qz::vmi1::store_mode_log();
  int stores = 0;
  for (std::size_t k = log; k < events.size(); ++k) stores += events[k].op == 0 ? 1 : 0;
  EXPECT_EQ(stores, 2) << "the first copy and the degenerate one were stored";
  EXPECT_EQ(live_count(), before) << "no copy is left";
  EXPECT_MODEL_SOUND(model);
}

TEST_F(OffsetSequence, AFullModelEndsWithThree) {
  const std::vector<ElementPointer> chain = {line(0, 0, 10, 0), line(10, 0, 10, 10), line(10, 10, 0, 10)};
  qz::vmi1::fail_store(2);
  const Run r = run(0, chain, 5, 5, 1);
  EXPECT_EQ(r.status, 3);
  EXPECT_TRUE(qz::vmi1::store_modes().empty());
  EXPECT_MODEL_SOUND(model);
}

TEST_F(OffsetSequence, ThroughAPointAndLaterGroups) {
  // Mode 1: the distance is that of the point from the first element.
  const std::vector<ElementPointer> chain = {line(0, 0, 10, 0), line(10, 0, 10, 10)};
  const Run r = run(1, chain, 5, 3, 0);
  ASSERT_EQ(r.status, 0);
  EXPECT_NEAR(r.distance, 3, 1e-12);
  expect_ends(r, {{0, 3, 7, 3}, {7, 3, 7, 10}});
  // Both sides (OFCM2 word 2 = 2): the distance as given, no side rule.
  OFCM2.word(qz::corner::of2::kBothSides) = 2;
  const Run both = run(2, chain, 5, 3, -1);
  ASSERT_EQ(both.status, 0);
  expect_ends(both, {{0, -1, 11, -1}, {11, -1, 11, 10}});
  EXPECT_MODEL_SOUND(model);
}

TEST(SequenceTolerance, StepsAtThousandsOfTheResolution) {
  qz::test::reset_process_state();
  UNITS.set_real(8, 0.001);
  const struct {
    double x, tolerance;
  } cases[] = {
      {0, 0.001},      {1000, 0.001},    {1000.5, 0.01}, {-2000, 0.01},
      {10000, 0.01},   {10001, 0.1},     {100000, 0.1},  {100001, 1.0},
      {1e12, 1.0},
  };
  for (const auto& c : cases) {
    double t = -1;
    qz::fk3::C_toler(c.x, &t);
    EXPECT_DOUBLE_EQ(t, c.tolerance) << "x = " << c.x;
  }
  qz::test::reset_process_state();
}

}  // namespace
}  // namespace qz::test
