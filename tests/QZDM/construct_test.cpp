// Tests of the construction engine's lower half: the end marks of dimension
// lines, witness lines and their alignment with picked lines, extension
// arcs, leaders, the store step with its special doubles, the curve
// dimension on a spline (made, rebuilt, and under injected store failures)
// and the text member of a new dimension.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "QZDM/internal/construct.h"
#include "QZDM/internal/dm_members.h"
#include "dm_fixture.h"
#include "qzdlm.h"
#include "qzut1.h"
#include "support/curve_fixture.h"

namespace qz::test {
namespace {

namespace dta = qz::dm::dta;

// The fixture of this file's tests. Its methods set up and read state that outlives a call: the
// settings words (DMDTA, DMQCK, DMCM2) steer the engine, the slots hand it members and receive the
// elements it makes, and the model holds what was stored. A test therefore sets words and slots
// before the call, then checks status, slots and model after it.
class Construct : public DimModel {
 protected:
  void SetUp() override {
    DimModel::SetUp();
    DMDTA.word(dta::kDimLineEndMark) = 1;
    DMDTA.word(dta::kDimensionType) = 2;
    DMDTA.word(dta::kTypeStyle) = 0;
    // The slots are global, so they could still point to elements of an earlier test's model.
    // Index 0 marks a slot as empty, and the model number already in it is that of the model under
    // test.
    for (std::size_t k = 0; k < qz::dm::spc::kSlots; ++k) qz::dm::set_slot(k, ElementPointer{model, 0});
  }
  // Number of live elements of the model.
  int live_count() const {
    // Header positions start at 1 and step by 12, with header_end() as the exclusive bound. Erased
    // elements do not count, so equal numbers before and after a refused call show that it left
    // nothing extra behind.
    RawModel m{model};
    int n = 0;
    for (std::int32_t e = 1; e < m.header_end(); e += 12) n += m.live(e) ? 1 : 0;
    return n;
  }
  static std::array<double, 5> reals5(const ElementPointer& e) {
    // For a line the five reals are the unit normal (0, 1), the distance along it (2) and the
    // start and end parameters (3, 4). For an arc they are the centre (0, 1), the radius (2) and
    // the start and end angles in radians (3, 4).
    std::array<double, 5> r{};
    EXPECT_EQ(C_mgqry_retrve(&e, 5, 0, r.data()), 0);
    return r;
  }
  static std::pair<int, int> marks(const ElementPointer& e) { return {C_mgqry_gethend1(&e), C_mgqry_gethend2(&e)}; }
  // The first-leg mark a leader removal remembers lives as long as the
  // library: a leader removed by an earlier test of this program leaves its
  // mark. Removing a leader whose first leg has none sets it back to none.
  void forget_leader_mark() {
    // The leader is made on a throwaway set with its own text, since a mark can be cleared only on
    // a leg that exists. The call loads the slots from that set, so a test must load its own set
    // again afterwards.
    ElementPointer t{};
    TextParameters tp{};
    tp.reals[0] = 3.5f;
    int st = 1;
    C_merpl_puttxt(1, std::array<double, 2>{50.0, 0.0}.data(), &tp, 1, "1", &t, &st);
    ASSERT_EQ(st, 0);
    const ElementPointer scratch = dim_set(3015, 1, {1.0, 0.0, 0.0, 10.0}, {line_member(1, 40, 0, 60, 0), t});
    C_fkdm2_dmprim(&scratch);
    // The layout is text-side point, dimension-side point, angle of the first leg, angle of the
    // second. From (50, 0) at 45 degrees the first leg meets the horizontal through (60, 10) in
    // (60, 10) itself.
    const double leader[6] = {60.0, 10.0, 50.0, 0.0, std::numbers::pi / 4, 0.0};
    int just = 0;
    C_fkdm2_makldr(&scratch, leader, &just, &st);
    ASSERT_EQ(st, 0);
    const ElementPointer leg1 = qz::dm::slot(qz::dm::kSlotLeader1);
    std::int32_t v[QZ_HEADER_VALUES] = {};
    int length = 0;
    // The header is read whole and written back with one value changed, so the leg keeps its other
    // header values. This has to come before the removal below, which is the step that remembers
    // the mark.
    C_mgqry_retrvh(&leg1, v, &length);
    v[6] = 0;
    C_mgrpl_replch(&leg1, v);
    double record[6] = {};
    C_fkdm1_chgldr(4, &scratch, record, &st);
  }
  // The point of parameter t of a line record.
  static std::array<double, 2> at(const std::array<double, 5>& l, double t) {
    // The foot of the normal plus t times the direction, which is the normal turned clockwise. For
    // {0, 1, 2, 10, 14} and t = 10 this gives (2*0 + 10*1, 2*1 - 10*0) = (10, 2).
    return {l[2] * l[0] + t * l[1], l[2] * l[1] - t * l[0]};
  }
};

// ---- dimension line end marks ----

TEST_F(Construct, DimensionLineEndMarksBySubtypeSpanAndSequence) {
  // The limit that the spans of the table are chosen around: 4 lies below it and 6 above. For
  // subtype 6 a span of 2 counts as 4 and still turns the arrows outside.
  DMDTA.set_real(dta::kMinimumSpaceByte, 5.0);
  struct Case {
    int subtype;
    double span;
    int arrow;
    int sequence_mode, sequence_count;
    std::pair<int, int> want;
  };
  // Each row gives subtype, span, arrow setting, sequence mode and count, and the expected marks
  // at the first and second end. An outside form is the arrow number plus one, as 1 to 2 or 31 to
  // 32, and 0 means no mark.
  const Case cases[] = {
      {1, 4.0, 1, 0, 0, {2, 2}},   // too short: arrows outside
      {1, 6.0, 1, 0, 0, {1, 1}},   // room: inside
      {1, 4.0, 11, 0, 0, {12, 12}},  // each arrow with an outside form turns to it
      {1, 4.0, 17, 0, 0, {18, 18}},
      {1, 4.0, 31, 0, 0, {32, 32}},
      {1, 6.0, 31, 0, 0, {31, 31}},
      {1, 4.0, 3, 0, 0, {3, 3}},     // a mark without one stays
      {1, 0.0, 1, 0, 0, {0, 0}},   // no length: no arrows
      {5, 6.0, 1, 0, 0, {0, 1}},   // radius: the second end only
      {5, 4.0, 1, 0, 0, {0, 2}},
      {25, 4.0, 1, 0, 0, {1, 0}},  // the first end only, never outside
      {25, 6.0, 1, 0, 0, {1, 0}},
      {1, 6.0, 3, 2, 1, {0, 3}},   // chain sequence drops a first mark 3
      {1, 6.0, 14, 2, 1, {0, 14}},
      {1, 6.0, 3, 2, 0, {3, 3}},   // first of the chain keeps it
      {1, 6.0, 3, 1, 1, {3, 3}},   // baseline keeps it
      {9, 1.0, 1, 0, 0, {0, 1}},   // no space test
      {11, 1.0, 1, 0, 0, {1, 0}},
      {6, 3.0, 9, 0, 0, {9, 9}},   // the span counts twice: 6 > 5
      {6, 2.0, 9, 0, 0, {10, 10}},
  };
  for (const Case& c : cases) {
    DMDTA.word(dta::kDimLineEndMark) = c.arrow;
    DMQCK.word(0) = c.sequence_mode;
    DMQCK.word(1) = c.sequence_count;
    ElementPointer e{model, 0};
    int status = -1;
    // Subtypes 1 and 9 hand over a line record, the others two points.
    const bool record = c.subtype == 1 || c.subtype == 9;
    // The record is the line y = 2 from x = 10 to x = 10 + span. Because it starts at parameter
    // 10, a span wrongly taken from the end parameter alone would exceed the limit of 5 in the
    // rows of span 4 and fail them.
    const double line[5] = {0.0, 1.0, 2.0, 10.0, 10.0 + c.span};
    const double points[5] = {0.0, 0.0, c.span, 0.0, 0.0};
    C_fkdm2_makwit(1, 1, c.subtype, record ? line : points, &e, &status);
    if (c.span == 0.0 && !record) {
      EXPECT_NE(status, 0);
      continue;
    }
    // A line record of length zero is accepted too: the row with span 0 expects a stored line
    // without arrows, not a refusal.
    ASSERT_EQ(status, 0) << c.subtype << " " << c.span;
    EXPECT_EQ(marks(e), c.want) << "subtype " << c.subtype << " span " << c.span << " arrow " << c.arrow;
    EXPECT_EQ(C_mgqry_getgt(&e), 2);
    EXPECT_EQ(C_mgqry_getsgt(&e), 1);
  }
}

// The first argument of the call selects creation (1) or rebuild in place (2), the second the kind
// of line. With kind 4, an arrow segment, the mark sits at the second end alone, although subtype
// 1 puts marks at both ends of a dimension line.
TEST_F(Construct, ArrowSegmentsAndArcsAndRebuildInPlace) {
  DMDTA.word(dta::kDimLineEndMark) = 1;
  ElementPointer arrow{model, 0};
  int status = -1;
  const double pts[4] = {1.0, 5.0, 0.0, 5.0};
  C_fkdm2_makwit(1, 4, 1, pts, &arrow, &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(marks(arrow), std::make_pair(0, 1));
  const auto l = reals5(arrow);
  // Parameter l[4] is the end of the line, so the arrow mark at the second end must lie at x = 0,
  // the second point handed in.
  EXPECT_NEAR(at(l, l[4])[0], 0.0, 1e-12) << "the arrow sits at the second point";

  DMDTA.set_real(dta::kMinimumSpaceByte, 3.0);
  ElementPointer arc{model, 0};
  // The layout is centre, radius, start angle and end angle. The length is 0.2 * 10 = 2, below the
  // minimum space of 3, so the arrows go outside; comparing the bare angle or the radius with the
  // limit would not test the product.
  const double small[5] = {0.0, 0.0, 10.0, 0.0, 0.2};  // 2 long along the arc
  C_fkdm2_makwit(1, 1, 7, small, &arc, &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(C_mgqry_getgt(&arc), 3);
  EXPECT_EQ(marks(arc), std::make_pair(2, 2)) << "arc span is angle times radius";
  // This arc is 1.0 * 10 = 10 long and would get inside arrows if it were created. The rebuild
  // leaves the marks at 2, so a mark changed after creation is not lost when the geometry moves.
  const double wide[5] = {0.0, 0.0, 10.0, 0.0, 1.0};
  C_fkdm2_makwit(2, 1, 7, wide, &arc, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(reals5(arc)[4], 1.0) << "a rebuild rewrites the data";
  EXPECT_EQ(marks(arc), std::make_pair(2, 2)) << "and keeps the header";
}

// ---- witness lines ----

TEST_F(Construct, DegenerateWitnessLineFailsCreationAndShrinksInRebuild) {
  // Taken before the refused creation, so that the count below shows an element stored and not
  // removed again.
  const int before = live_count();
  ElementPointer w{model, 0};
  int status = -1;
  // Defining point and foot coincide, so the line has no direction. Creation refuses this with
  // status 1 and leaves the caller's pointer at index 0.
  const double on_line[4] = {3.0, 4.0, 3.0, 4.0};
  C_fkdm2_makxtn(1, 2, on_line, &w, &status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(w.index, 0);
  EXPECT_EQ(live_count(), before);

  // From the defining point (0, 0) to the foot (0, 10): a length of 10 plus the overshoot of 1
  // gives the 11 checked below.
  const double good[4] = {0.0, 0.0, 0.0, 10.0};
  C_fkdm2_makxtn(1, 2, good, &w, &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(marks(w), std::make_pair(4, 0)) << "the witness mark at the defining point";
  auto l = reals5(w);
  EXPECT_NEAR(l[4] - l[3], 11.0, 1e-12) << "overshoot 1 past the foot";
  // The same coincident points in a rebuild must not fail, since the element already exists. It is
  // kept with a tiny length, so it still has a direction and a later rebuild can stretch it again.
  C_fkdm2_makxtn(2, 2, on_line, &w, &status);
  EXPECT_EQ(status, 0);
  l = reals5(w);
  EXPECT_DOUBLE_EQ(l[4], l[3] + UNITS.real(8)) << "kept one resolution long";
}

// ---- extension arcs ----

TEST_F(Construct, ExtensionArcsOfRadiusAndDiameterDimensions) {
  const double pi = std::numbers::pi;
  auto on_circle = [](double deg) {
    const double r = deg * std::numbers::pi / 180.0;
    return std::array<double, 2>{10.0 * std::cos(r), 10.0 * std::sin(r)};
  };
  // The slots of the definition used here are the first defining point in 3 and 4, the centre in 5
  // and 6, the radius in 7 and the second defining point in 8 and 9.
  std::array<double, 11> def{};
  def[5] = 0.0;
  def[6] = 0.0;
  def[7] = 10.0;
  // The end point is moved 1 along the tangent and its angle taken again, which gives atan(0.1),
  // about 0.09967, and not the 0.1 of an arc length of 1. The tolerance of 1e-9 below tells the
  // two apart.
  const double over = std::atan(1.0 / 10.0);  // overshoot 1 at radius 10, as an angle from the moved point
  struct Case {
    int subtype;
    double defining, first_end, second_end, second_defining;
    std::vector<std::array<double, 2>> ranges;
    std::vector<std::pair<int, int>> marks;
  };
  // Subtype 15 runs from 0 to the second end at 90 degrees. Subtype 13 runs from its defining
  // point at 90 back to 0, so the overshoot lies before the start, which is given as 2 pi - over
  // to stay positive, and the mark is at the second end. Subtype 16 makes two arcs, 0 to 80 and
  // 180 to 260 degrees, one for each defining point.
  const Case cases[] = {
      {15, 0.0, 180.0, 90.0, 0.0, {{0.0, pi / 2 + over}}, {{4, 0}}},
      {13, 90.0, 180.0, 0.0, 0.0, {{2 * pi - over, 2 * pi + pi / 2}}, {{0, 4}}},
      {16, 0.0, 80.0, 260.0, 180.0,
       {{0.0, 80.0 * pi / 180 + over}, {pi, 260.0 * pi / 180 + over}}, {{4, 0}, {4, 0}}},
  };
  for (const Case& c : cases) {
    const auto d = on_circle(c.defining), e1 = on_circle(c.first_end), e2 = on_circle(c.second_end);
    const auto d2 = on_circle(c.second_defining);
    def[3] = d[0];
    def[4] = d[1];
    def[8] = d2[0];
    def[9] = d2[1];
    const double ends[4] = {e1[0], e1[1], e2[0], e2[1]};
    ElementPointer arcs[2] = {{model, 0}, {model, 0}};
    int status = -1;
    C_fkdm2_makxtc(1, c.subtype, def.data(), ends, arcs, &status);
    ASSERT_EQ(status, 0) << c.subtype;
    for (std::size_t i = 0; i < c.ranges.size(); ++i) {
      const auto a = reals5(arcs[i]);
      EXPECT_EQ(C_mgqry_getgt(&arcs[i]), 3);
      // The two arcs are told apart by their element subtype: 2 for the first, 3 for the second.
      EXPECT_EQ(C_mgqry_getsgt(&arcs[i]), static_cast<int>(2 + i));
      EXPECT_EQ(a[2], 10.0);
      EXPECT_NEAR(a[3], c.ranges[i][0], 1e-9) << c.subtype << " arc " << i;
      EXPECT_NEAR(a[4], c.ranges[i][1], 1e-9) << c.subtype << " arc " << i;
      EXPECT_EQ(marks(arcs[i]), c.marks[i]) << c.subtype << " arc " << i;
    }
    // A radius dimension has one arc, so the second pointer must come back still empty.
    if (c.ranges.size() == 1) {
      EXPECT_EQ(arcs[1].index, 0);
    }
  }
  // A rebuild moves the arc and keeps the existing mark at the defining point.
  const auto d = on_circle(0.0), e2 = on_circle(45.0);
  def[3] = d[0];
  def[4] = d[1];
  ElementPointer arcs[2] = {{model, 0}, {model, 0}};
  const double ends[4] = {0.0, 0.0, on_circle(90.0)[0], on_circle(90.0)[1]};
  int status = -1;
  C_fkdm2_makxtc(1, 15, def.data(), ends, arcs, &status);
  ASSERT_EQ(status, 0);
  // Mark 6 differs from the 4 that creation puts there, so finding 6 after the rebuild proves that
  // the mark was kept and not written afresh.
  C_mgrpl_chghend1(&arcs[0], 6);
  // The second end moves from 90 to 45 degrees, which shortens the arc to pi/4 plus the overshoot.
  // The first pair stays at zero, as subtype 15 takes its end from the second pair.
  const double moved[4] = {0.0, 0.0, e2[0], e2[1]};
  C_fkdm2_makxtc(2, 15, def.data(), moved, arcs, &status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(reals5(arcs[0])[4], pi / 4 + over, 1e-9);
  EXPECT_EQ(marks(arcs[0]), std::make_pair(6, 0));
  // Subtype 14 is not one that gets extension arcs, and the call reports this with status 9.
  C_fkdm2_makxtc(1, 14, def.data(), ends, arcs, &status);
  EXPECT_EQ(status, 9);
}

// ---- leaders ----

TEST_F(Construct, LeaderWithTheTextSidePointOnTheBend) {
  TextParameters tp{};
  tp.reals[0] = 3.5f;
  tp.reals[1] = 2.0f;
  tp.reals[2] = 0.5f;
  ElementPointer text{};
  int stored = 1;
  C_merpl_puttxt(1, std::array<double, 2>{5.0, 0.0}.data(), &tp, 4, "12.5", &text, &stored);
  ASSERT_EQ(stored, 0);
  const ElementPointer line = line_member(1, 0.0, 0.0, 10.0, 0.0);
  const ElementPointer set = dim_set(3015, 1, {12.5, 0.0, 0.0, 10.0}, {line, text});
  // This must come before the set is loaded, because it loads the slots from its own throwaway
  // set. In the other order the leader below would be made with the members of that set.
  forget_leader_mark();
  C_fkdm2_dmprim(&set);
  // Half the length of the text, which the second leg has to cover beyond the bend. The check for
  // a positive value keeps the length comparison below from passing with nothing added.
  double half = 0.0;
  C_fkdm2_dmtlen(&text, &half);
  ASSERT_GT(half, 0.0);
  // Dimension side (0, 0) at 45 degrees, text side (10, 10) horizontal: the
  // bend is the text-side point.
  const double leader[6] = {10.0, 10.0, 0.0, 0.0, std::numbers::pi / 4, 0.0};
  int just = -1, status = -1;
  const auto count = members(set).size();
  C_fkdm2_makldr(&set, leader, &just, &status);
  ASSERT_EQ(status, 0);
  const ElementPointer s1 = qz::dm::slot(qz::dm::kSlotLeader1), s2 = qz::dm::slot(qz::dm::kSlotLeader2);
  ASSERT_NE(s1.index, 0);
  ASSERT_NE(s2.index, 0);
  EXPECT_EQ(members(set).size(), count + 2);
  EXPECT_EQ(C_mgqry_getsgt(&s1), 4);
  EXPECT_EQ(C_mgqry_getsgt(&s2), 5);
  EXPECT_EQ(marks(s1), std::make_pair(0, 0)) << "no leader edit chose a mark yet";
  EXPECT_EQ(marks(s2), std::make_pair(0, 0));
  const auto l2 = reals5(s2);
  // With the bend on the text-side point the second leg would have no length. It is given ten
  // resolutions instead, and half the text length on top of that.
  EXPECT_NEAR(l2[4] - l2[3], 10.0 * UNITS.real(8) + half, 1e-9);
  const auto start = at(l2, l2[3]);
  EXPECT_NEAR(start[0], 10.0, 1e-9);
  EXPECT_NEAR(start[1], 10.0, 1e-9);
  EXPECT_EQ(just, 4) << "segment 2 runs along +x";
  // The first leg runs from (0, 0) to (10, 10), which is the square root of 200, about 14.14.
  const auto l1 = reals5(s1);
  EXPECT_NEAR(l1[4] - l1[3], std::sqrt(200.0), 1e-9);

  // Parallel lines: no bend.
  const double parallel[6] = {10.0, 10.0, 0.0, 0.0, 0.0, 0.0};
  // Both angles are 0, so the legs lie on y = 0 and y = 10 and never meet. The call has to report
  // a failure and leave the model sound.
  C_fkdm2_makldr(&set, parallel, &just, &status);
  EXPECT_NE(status, 0);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Construct, LeaderRewrittenInPlaceAndRefusedWithoutLeftovers) {
  const ElementPointer line = line_member(1, 0.0, 0.0, 10.0, 0.0);
  const ElementPointer set = dim_set(3015, 5, {12.5, 0.0}, {line});
  C_fkdm2_dmprim(&set);
  // The first leg climbs from (0, 0) at 45 degrees to the bend at (10, 10), and the second runs
  // level to (20, 10).
  const double leader[6] = {20.0, 10.0, 0.0, 0.0, std::numbers::pi / 4, 0.0};
  int just = -1, status = -1;
  // The second segment refused: both go, slot 5 is empty again.
  const int before = live_count();
  const auto count = members(set).size();
  // The argument is the number of the store to refuse, and 0 turns the refusal off. Refusing the
  // second lets the first leg be stored, so the call must take back a leg that is already in the
  // set and in its slot.
  qz::vmi1::fail_store(2);
  C_fkdm2_makldr(&set, leader, &just, &status);
  qz::vmi1::fail_store(0);
  EXPECT_EQ(status, 100);
  EXPECT_EQ(live_count(), before);
  EXPECT_EQ(members(set).size(), count);
  EXPECT_EQ(qz::dm::slot(qz::dm::kSlotLeader1).index, 0);

  // The same call without the refusal must succeed, which also shows that the failed attempt left
  // the set and the slots usable.
  C_fkdm2_makldr(&set, leader, &just, &status);
  ASSERT_EQ(status, 0);
  const ElementPointer s1 = qz::dm::slot(qz::dm::kSlotLeader1), s2 = qz::dm::slot(qz::dm::kSlotLeader2);
  // Counted with both legs in place, so an unchanged count after the next call means they were
  // rewritten and no new pair was stored.
  const int stored = live_count();
  // Rewritten in place; the leader form of subtype 5 puts mark 4 on it.
  DMCM2.word(qz::dm::cm2::kLeaderForm56) = 1;
  // Only the text side moves, from x = 20 to x = 30. The bend stays at (10, 10) and the second leg
  // grows by 10.
  const double moved[6] = {30.0, 10.0, 0.0, 0.0, std::numbers::pi / 4, 0.0};
  C_fkdm2_makldr(&set, moved, &just, &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(live_count(), stored);
  EXPECT_EQ(qz::dm::slot(qz::dm::kSlotLeader1).index, s1.index);
  EXPECT_EQ(C_mgqry_gethend1(&s1), 4);
  const auto l2 = reals5(s2);
  EXPECT_NEAR(at(l2, l2[4])[0], 30.0, 1e-9) << "to the text-side point";
  EXPECT_MODEL_SOUND(model);
}

// ---- store step ----

TEST_F(Construct, StoreStepSpecialDoublesByTypeAndSign) {
  struct Case {
    const char* what;
    int gt, subtype, dimension_type, form;
    double value;
    int doubles;
    double stored;
    int style;
  };
  // The special data holds two doubles, or four when the set is of type 3016 or the angle belongs
  // to dimension type 5. In the limits form a linear value is stored with its sign turned and
  // style 1, while an angle keeps both its sign and style 0.
  const Case cases[] = {
      {"3015 subtype 3", 3015, 3, 2, 0, 12.0, 2, 12.0, 0},
      {"3016 subtype 3", 3016, 3, 1, 0, 12.0, 4, 12.0, 0},
      {"angle in dimension type 5", 3015, 7, 5, 0, 30.0, 4, 30.0, 0},
      {"angle in dimension type 2", 3015, 7, 2, 0, 30.0, 2, 30.0, 0},
      {"limits form: a linear value negative", 3015, 3, 2, 2, 12.0, 2, -12.0, 1},
      {"limits form: an angle stays positive", 3015, 7, 2, 2, 30.0, 2, 30.0, 0},
  };
  for (const Case& c : cases) {
    DMDTA.word(dta::kDimensionType) = c.dimension_type;
    DMDTA.word(dta::kPrimaryForm) = c.form;
    const ElementPointer line = c.subtype == 7 ? member(3, 1, {0.0, 0.0, 10.0, 0.25, 0.75})
                                               : line_member(1, 0.0, 0.0, 10.0, 0.0);
    // The store step takes its members from the slots and not from an argument. With slots 0 and 2
    // filled the set gets three members: the special data, the line and the witness line.
    qz::dm::set_slot(0, line);
    qz::dm::set_slot(2, line_member(2, 0.0, -5.0, 0.0, 1.0));
    ElementPointer set{model, 0};
    double value = c.value;
    int status = -1;
    // The value is passed by pointer and written back as stored, so in the limits form the
    // caller's 12 becomes -12.
    C_fkdm2_stodim(1, c.gt, c.subtype, &value, &set, &status);
    ASSERT_EQ(status, 0) << c.what;
    EXPECT_EQ(C_mgqry_getgt(&set), c.gt);
    EXPECT_EQ(C_mgqry_getsgt(&set), c.subtype);
    const auto list = members(set);
    ASSERT_EQ(list.size(), 3u) << c.what;
    EXPECT_EQ(C_mgqry_getgt(&list[0]), 3009);
    // The length counts 32-bit words, two for each double: 4 words for two doubles, 8 for four.
    EXPECT_EQ(C_mgqry_getdleng(&list[0]), 2 * c.doubles) << c.what;
    EXPECT_EQ(special(set, 0), c.stored) << c.what;
    EXPECT_EQ(value, c.stored);
    EXPECT_EQ(C_mgqry_gethls(&list[0]), c.style) << c.what;
    EXPECT_EQ(C_mgqry_getsgt(&list[0]), 0);
    // Doubles 2 and 3 repeat the range of the dimension line, which are reals 3 and 4 of its
    // record. For the arc of the angle case that is 0.25 and 0.75.
    if (c.doubles == 4) {
      double range[2] = {};
      C_mgqry_retrve(&line, 2, 3, range);
      EXPECT_EQ(special(set, 2), range[0]);
      EXPECT_EQ(special(set, 3), range[1]);
    }
    qz::dm::set_slot(0, ElementPointer{model, 0});
    qz::dm::set_slot(2, ElementPointer{model, 0});
  }
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Construct, FailedMemberAddEmptiesTheNewSet) {
  const ElementPointer line = line_member(1, 0.0, 0.0, 10.0, 0.0);
  qz::dm::set_slot(0, line);
  const int before = live_count();
  qz::vmi1::fail_store(2);  // the set is made, adding its members fails
  ElementPointer set{model, 0};
  double value = 10.0;
  int status = 0;
  C_fkdm2_stodim(1, 3015, 1, &value, &set, &status);
  EXPECT_EQ(status, 100);
  EXPECT_FALSE(qz::dm::live(set)) << "the empty set went";
  // Only the new set is taken away. The line was stored before the call and belongs to the caller,
  // so the count returns to what it was and not to one less.
  EXPECT_EQ(live_count(), before) << "the members stay for the builder's clean-up";
  EXPECT_TRUE(qz::dm::live(line));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Construct, RebuildRewritesTheRangeAndKeepsOldDoublesOnRefusal) {
  // A 3016 set whose special data holds all four doubles: rewritten in
  // place, even while every store would be refused.
  const ElementPointer line = line_member(1, 0.0, 0.0, 10.0, 0.0);
  ElementPointer set = dim_set(3016, 3, {-7.0, 0.0, 1.0, 2.0}, {line});
  qz::dm::set_slot(0, line);
  const double range[2] = {3.0, 9.0};
  C_mgrpl_replce(&line, 2, 3, range);
  // With the first store refused, status 0 is possible only if the rebuild overwrites the existing
  // special data and allocates nothing.
  qz::vmi1::fail_store(1);
  double value = 7.0;
  int status = -1;
  C_fkdm2_stodim(2, 3016, 3, &value, &set, &status);
  qz::vmi1::fail_store(0);
  EXPECT_EQ(status, 0);
  // The range comes from the line in slot 0, now 3 to 9, and replaces the 1 and 2 the set was made
  // with.
  EXPECT_EQ(special(set, 2), 3.0);
  EXPECT_EQ(special(set, 3), 9.0);
  EXPECT_EQ(C_mgqry_gethls(&members(set)[0]), 1) << "the stored value is negative";

  // A set with two doubles only: the two new ones must be added; without
  // room the old doubles stay as they were.
  ElementPointer old = dim_set(3016, 3, {5.0, 0.0}, {line_member(1, 0.0, 0.0, 1.0, 0.0)});
  // The slot holds the line with the range 3 to 9, not the old set's own line of 0 to 1. That is
  // why the last double below must become 9.
  qz::dm::set_slot(0, line);
  qz::vmi1::fail_store(1);
  C_fkdm2_stodim(2, 3016, 3, &value, &old, &status);
  qz::vmi1::fail_store(0);
  EXPECT_EQ(status, 100);
  // Fetched once and used on both sides of the retry: the special data grows from 4 to 8 words as
  // the same element, so the pointer stays valid.
  const ElementPointer sub = members(old)[0];
  EXPECT_EQ(C_mgqry_getdleng(&sub), 4);
  EXPECT_EQ(special(old, 0), 5.0);
  EXPECT_EQ(special(old, 1), 0.0);
  C_fkdm2_stodim(2, 3016, 3, &value, &old, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(C_mgqry_getdleng(&sub), 8);
  // The measured value stays 5, although the caller began with 7: a rebuild extends the doubles
  // but does not replace the first one.
  EXPECT_EQ(special(old, 0), 5.0);
  EXPECT_EQ(special(old, 3), 9.0);

  EXPECT_MODEL_SOUND(model);
}

// ---- curve dimension ----

class CurveDimension : public Construct {
 protected:
  void SetUp() override {
    Construct::SetUp();
    // A spline along the x axis from 0 to 20. Being straight, its offset curve is the line y =
    // distance, so the expected figures below can be read off the coordinates.
    curve = member(15, 0, straight_cubic_reals({{0.0, 0.0}, {10.0, 0.0}, {20.0, 0.0}}));
  }
  // Doubles 0 and 1 are the text location, 2 the value, and 5 and 6 the two bounds, given here as
  // 2 and 1 while the set stores them in rising order. The curve's pointer follows from double 7
  // on.
  std::array<double, 11> definition(double x, double y, const ElementPointer& c) const {
    std::array<double, 11> d{};
    d[0] = x;
    d[1] = y;
    d[2] = 20.0;
    d[3] = 1.0;
    d[4] = 0.0;
    d[5] = 2.0;
    d[6] = 1.0;
    // The bytes of the pointer are copied into the array of doubles as they are. Assigning its
    // numbers as doubles would change the bit pattern that the engine reads back as an element
    // pointer.
    std::memcpy(&d[7], &c, sizeof c);
    return d;
  }
  ElementPointer curve{};
};

TEST_F(CurveDimension, MadeOnASplineAndRebuiltFromAMovedLocation) {
  auto def = definition(10.0, 5.0, curve);
  ElementPointer set{model, 0};
  int status = -1;
  // The tables are cleared and the log started before the creation, so the brackets counted below
  // come from this one call.
  qz::vmi1::reset_tables();
  qz::vmi1::start_store_mode_log();
  C_fkdm2_makdms(1, def.data(), &set, &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(C_mgqry_getgt(&set), 3015);
  EXPECT_EQ(C_mgqry_getsgt(&set), 12);
  EXPECT_EQ(C_utdim_gt5dimgt(&set), 3015);
  const ElementPointer offset = qz::dm::slot(qz::dm::kSlotLine);
  EXPECT_EQ(C_mgqry_getgt(&offset), 15);
  EXPECT_EQ(C_mgqry_getsgt(&offset), 2);
  EXPECT_EQ(C_mgqry_getdleng(&offset), 11);
  // Word 10 of an offset curve's data holds the index of the curve it was made from.
  std::int32_t base = 0;
  C_mgqry_retrve_l(&offset, 1, 10, &base);
  EXPECT_EQ(base, curve.index);
  int groups = 0, group = 0;
  C_meqry_getoffsp(&curve, &groups, &group);
  EXPECT_EQ(groups, 2) << "both offset curves are in the curve's offset group";
  // The store brackets around both offset curves.
  int opened = 0;
  for (const auto& ev : qz::vmi1::store_mode_log()) opened += (ev.op == 1 && ev.bracket == 7) ? 1 : 0;
  // One bracket for each of the two offset curves. The empty mode table on the next line shows
  // that each one opened was also closed.
  EXPECT_EQ(opened, 2);
  EXPECT_TRUE(qz::vmi1::store_modes().empty());

  // The offset curve runs at distance 5; the text clearance cut it into two
  // pieces round the text.
  double p1[2], p2[2], q1[2], q2[2];
  C_fkdm1_dmendp(&offset, p1, p2);
  const ElementPointer piece2 = qz::dm::slot(qz::dm::kSlotExtension);
  C_fkdm1_dmendp(&piece2, q1, q2);
  EXPECT_NEAR(p1[0], 0.0, 1e-9);
  EXPECT_NEAR(p1[1], 5.0, 1e-9);
  // The text sits at x = 10, so the first piece ends before it and the second begins after it;
  // together they still reach from 0 to 20.
  EXPECT_LT(p2[0], 10.0);
  EXPECT_GT(q1[0], 10.0);
  EXPECT_NEAR(q2[0], 20.0, 1e-9);
  EXPECT_NEAR(q2[1], 5.0, 1e-9);
  // Witness line 1 from the curve's start up past the offset curve.
  const auto w1 = reals5(qz::dm::slot(qz::dm::kSlotWitness1));
  EXPECT_NEAR(at(w1, w1[3])[1], 0.0, 1e-9);
  // The offset distance of 5 plus the overshoot of 1.
  EXPECT_NEAR(w1[4] - w1[3], 6.0, 1e-9);
  // Arrow segments, one millimetre long, the arrow at the offset curve's ends.
  const ElementPointer a1 = qz::dm::slot(qz::dm::kSlotLeader1), a2 = qz::dm::slot(qz::dm::kSlotLeader2);
  EXPECT_EQ(C_mgqry_getsgt(&a1), 4);
  EXPECT_EQ(C_mgqry_getsgt(&a2), 5);
  EXPECT_EQ(marks(a1), std::make_pair(0, 1));
  auto l = reals5(a2);
  EXPECT_NEAR(at(l, l[4])[0], 20.0, 1e-9);
  EXPECT_NEAR(l[4] - l[3], 1.0, 1e-9);
  // Special doubles: value, 0, the bounds, the distance.
  ASSERT_EQ(C_mgqry_getdleng(&members(set)[0]), 14);
  EXPECT_EQ(special(set, 0), 20.0);
  EXPECT_EQ(special(set, 2), 1.0);
  EXPECT_EQ(special(set, 4), 2.0);
  EXPECT_NEAR(special(set, 6), 5.0, 1e-9);
  const ElementPointer text = qz::dm::slot(qz::dm::kSlotText);
  EXPECT_EQ(C_mgqry_getgt(&text), 1000);
  // The special data, two pieces of the offset curve, two witness lines, two arrow segments and
  // the text.
  EXPECT_EQ(members(set).size(), 8u);

  // Rebuild from (10, 8).
  C_fkdm2_dmprim(&set);
  def = definition(10.0, 8.0, curve);
  C_fkdm2_makdms(2, def.data(), &set, &status);
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(special(set, 6), 8.0, 1e-9);
  double distance = 0.0;
  // The pointer was taken before the rebuild. Reading the new distance through it shows that the
  // offset curve was changed in place, which the unchanged member count below confirms for the set
  // as a whole.
  C_mgqry_retrve(&offset, 1, 4, &distance);
  EXPECT_NEAR(distance, 8.0, 1e-9);
  const auto w2 = reals5(qz::dm::slot(qz::dm::kSlotWitness2));
  EXPECT_NEAR(w2[4] - w2[3], 9.0, 1e-9);
  double pos[2] = {};
  // The position is two doubles that begin at word 3, so it is read as four 32-bit words into the
  // storage of the two doubles.
  C_mgqry_retrve_l(&text, 4, 3, reinterpret_cast<std::int32_t*>(pos));
  EXPECT_EQ(pos[1], 8.0);
  EXPECT_EQ(members(set).size(), 8u);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(CurveDimension, OnAnOffsetCurveMeasuresItsBase) {
  auto def = definition(10.0, 5.0, curve);
  ElementPointer first{model, 0};
  int status = -1;
  C_fkdm2_makdms(1, def.data(), &first, &status);
  ASSERT_EQ(status, 0);
  // The pointer must be saved here, because the next creation puts its own offset curve into the
  // same slot.
  const ElementPointer offset = qz::dm::slot(qz::dm::kSlotLine);
  // The picked curve lies at y = 5 and the text at y = 9. The new dimension refers to the original
  // spline as its base, but its distance of 4 is measured from the picked curve.
  def = definition(10.0, 9.0, offset);
  ElementPointer second{model, 0};
  C_fkdm2_makdms(1, def.data(), &second, &status);
  ASSERT_EQ(status, 0);
  std::int32_t base = 0;
  const ElementPointer line0 = qz::dm::slot(qz::dm::kSlotLine);
  C_mgqry_retrve_l(&line0, 1, 10, &base);
  EXPECT_EQ(base, curve.index);
  EXPECT_NEAR(special(second, 6), 4.0, 1e-9) << "beyond the picked offset curve";
  const auto w1 = reals5(qz::dm::slot(qz::dm::kSlotWitness1));
  EXPECT_NEAR(at(w1, w1[3])[1], 5.0, 1e-9) << "from the picked offset curve";
}

TEST_F(CurveDimension, FailedCreationLeavesNothing) {
  for (int rubber : {0, 1}) {
    DMDTA.word(dta::kRubberBandWait) = rubber;
    int failures = 0;
    // Each round refuses a later store, so the failure moves through the creation step by step.
    // The loop ends when creation needs fewer than n stores and succeeds.
    for (long n = 1; n <= 40; ++n) {
      const int before = live_count();
      auto def = definition(10.0, 5.0, curve);
      ElementPointer set{model, 0};
      int status = -1;
      qz::dlm::reset();
      qz::vmi1::fail_store(n);
      C_fkdm2_makdms(1, def.data(), &set, &status);
      qz::vmi1::fail_store(0);
      if (status == 0) {
        C_meers_setutl(&set, 4);
        break;
      }
      ++failures;
      EXPECT_EQ(live_count(), before) << "store " << n << " refused, rubber band " << rubber;
      EXPECT_EQ(qz::dlm::shown_messages().empty(), true) << "status 100 shows no message";
      EXPECT_MODEL_SOUND(model);
    }
    // Guards against a sweep that proves nothing: had creation succeeded after a few rounds, few
    // of its stores would have been tested.
    EXPECT_GT(failures, 5);
  }
  // On the curve itself: no witness line, message 99 outside a rubber band.
  DMDTA.word(dta::kRubberBandWait) = 0;
  qz::dlm::reset();
  const int before = live_count();
  // At y = 0 the location lies on the curve, the distance is zero and the witness lines would have
  // no length, so creation ends with status 1 and not with the 100 of a refused store.
  auto def = definition(10.0, 0.0, curve);
  ElementPointer set{model, 0};
  int status = -1;
  C_fkdm2_makdms(1, def.data(), &set, &status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(live_count(), before);
  EXPECT_EQ(qz::dlm::shown_messages(), std::vector<int>{99});
  EXPECT_MODEL_SOUND(model);
}

TEST_F(CurveDimension, ModelLimitsRefuseWithoutLeftovers) {
  RawModel m{model};
  for (long long extra = 0; extra < 400; extra += 7) {
    const int before = live_count();
    // The limit leaves room for `extra` more units of data, and it grows by 7 each round so that
    // creation runs out at different steps. It is taken from the current end of the data each time
    // and lifted again before the checks.
    qz::vmi1::set_limits(model, -1, m.data_end() - 1 + extra);
    auto def = definition(10.0, 5.0, curve);
    ElementPointer set{model, 0};
    int status = -1;
    C_fkdm2_makdms(1, def.data(), &set, &status);
    qz::vmi1::set_limits(model, -1, -1);
    if (status == 0) break;
    EXPECT_EQ(live_count(), before) << "room " << extra;
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(CurveDimension, CurveOfAnotherModelIsMeasuredOnAHiddenCopy) {
  const int other = C_mltmi_miopen(12, 16);
  ASSERT_GT(other, 0);
  // The other model has to be current while the curve is built, and the test's own model again
  // before the dimension is made; otherwise the elements would go into the wrong model.
  ASSERT_EQ(C_mltmi_micrnt(other), 0);
  ModelBuilder ob(other);
  ob.model_header();
  ob.view();
  const ElementPointer foreign = member(15, 0, straight_cubic_reals({{0.0, 0.0}, {10.0, 0.0}, {20.0, 0.0}}));
  ASSERT_EQ(C_mltmi_micrnt(model), 0);
  const int before = live_count();
  auto def = definition(10.0, 0.0, foreign);  // on the curve: fails
  ElementPointer set{model, 0};
  int status = -1;
  C_fkdm2_makdms(1, def.data(), &set, &status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(live_count(), before) << "the working copy went with the failed creation";
  def = definition(10.0, 5.0, foreign);
  C_fkdm2_makdms(1, def.data(), &set, &status);
  ASSERT_EQ(status, 0);
  std::int32_t base = 0;
  const ElementPointer line0 = qz::dm::slot(qz::dm::kSlotLine);
  // The base is stored as a bare index without a model number, so it must name an element of the
  // dimension's own model. This is why a foreign curve needs a copy.
  C_mgqry_retrve_l(&line0, 1, 10, &base);
  const ElementPointer copy{model, base};
  EXPECT_EQ(C_mgqry_getgt(&copy), 15);
  EXPECT_EQ(C_mgqry_getshob(&copy), 0) << "the copy is hidden";
  EXPECT_MODEL_SOUND(model);
}

// ---- text member ----

TEST_F(Construct, TextMemberParameters) {
  struct Case {
    int subtype, dimension_type;
    double default_height;
    double nx, ny;
    int angle, just, next;
    double k;
  };
  // k is the text height of 3.5 over the default height: 3.5 / 7 = 0.5 and 3.5 / 3.5 = 1. The
  // angle is in tenths of a degree and follows the normal, so (0, 1) gives 0 and (-1, 0) gives
  // 900.
  const Case cases[] = {
      {1, 4, 7.0, 0.0, 1.0, 0, 2, 5, 0.5},
      {1, 2, 3.5, 0.0, 1.0, 0, 2, 0, 1.0},
      {9, 2, 3.5, -1.0, 0.0, 900, 0, 2, 1.0},
      {1, 4, 0.0, 0.0, 1.0, 0, 2, 5, 1.0},  // default height unset: ratio 1
  };
  for (const Case& c : cases) {
    DMDTA.word(dta::kDimensionType) = c.dimension_type;
    DMDEF.set_real(dta::kTextHeightByte, c.default_height);
    // Text position, value, then the normal of the dimension line.
    const double geometry[5] = {4.0, 6.0, 12.0, c.nx, c.ny};
    ElementPointer text{model, 0};
    int status = -1;
    C_fkdm1_addtxt(1, 3015, c.subtype, geometry, &text, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(C_mgqry_getsgt(&text), 3);
    const TextParameters p = qz::dm::text_parameters();
    EXPECT_EQ(p.ints[0], c.angle) << c.subtype;
    EXPECT_EQ(p.ints[5], c.just) << c.subtype;
    EXPECT_EQ(p.ints[6], c.next) << c.subtype;
    EXPECT_EQ(p.ints[7], 20);
    EXPECT_FLOAT_EQ(p.reals[0], 3.5f);
    EXPECT_FLOAT_EQ(p.reals[1], static_cast<float>(c.k * 2.5));
    // The second size is the pitch less the width, 2.0 - 2.5 = -0.5, and so it is negative even
    // with ordinary settings.
    EXPECT_FLOAT_EQ(p.reals[2], static_cast<float>(c.k * -0.5));
    EXPECT_FLOAT_EQ(p.reals[3], static_cast<float>(c.k * 0.5));
    EXPECT_EQ(DMSPC.real(qz::dm::spc::kScratchPairByte), c.k);
    // A default height of 0 must not be divided by; without the fallback to ratio 1 the sizes
    // would be infinite.
    EXPECT_TRUE(std::isfinite(p.reals[1]));
    double pos[2] = {};
    C_mgqry_retrve_l(&text, 4, 3, reinterpret_cast<std::int32_t*>(pos));
    EXPECT_EQ(pos[0], 4.0);
    EXPECT_EQ(pos[1], 6.0);
  }
}

// Text parameter 12 is the host's QZPF2 word 14 times ten: a setting beyond
// what fits ten times over in 32 bits is held to the largest that does.
TEST_F(Construct, TextMemberParameterOfTheHostSettingFitsItsWord) {
  struct Case {
    std::int32_t setting;
    std::int32_t parameter;
  };
  // 214748364 times ten is 2147483640 and still fits; one more would give 2147483650, above
  // 2147483647. The negative side is held at the same magnitude. The smallest integer is written
  // as a difference because 2147483648 does not fit an int.
  const Case cases[] = {
      {2, 20},
      {-7, -70},
      {214748364, 2147483640},
      {214748365, 2147483640},
      {2147483647, 2147483640},
      {-214748364, -2147483640},
      {-214748365, -2147483640},
      {-2147483647 - 1, -2147483640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    QZPF2.word(14) = c.setting;
    const double geometry[5] = {4.0, 6.0, 12.0, 0.0, 1.0};
    ElementPointer text{model, 0};
    int status = -1;
    C_fkdm1_addtxt(1, 3015, 1, geometry, &text, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(qz::dm::text_parameters().ints[7], c.parameter);
  }
  QZPF2.word(14) = 2;
}

// The text height setting is the text's first real, and its ratio to the
// default height scales the three sizes of QZPF2: each setting is held to
// the model's values where it is read (one that is no number reads as 0),
// and a size made from them is held again.
TEST_F(Construct, TextMemberSizesOfTheHostSettingsStayWithinTheModel) {
  struct Case {
    const char* what;
    double height;          // DMDTA's text height (the default is 2.5)
    double d32, d40, d48;   // the QZPF2 settings
    float r0, r1, r2, r3;   // text reals 0-3
  };
  const double inf = HUGE_VAL, nan = std::nan("");
  // Real 1 is the width times the ratio, real 2 the pitch less the width times the ratio, real 3
  // the third setting times the ratio. With both settings infinite each is held to 1e9 first, so
  // their difference is 0 and not "no number". A second setting of minus infinity gives -1e9 -
  // 2.5, which is held to -1e9 again.
  const Case cases[] = {
      {"in range", 2.5, 2.5, 2.0, 0.5, 2.5f, 2.5f, -0.5f, 0.5f},
      {"huge", 2.5, 1e300, 2.0, -1e300, 2.5f, 1e9f, -1e9f, -1e9f},
      {"infinite", 2.5, inf, inf, -inf, 2.5f, 1e9f, 0.0f, -1e9f},
      {"infinite second", 2.5, 2.5, -inf, 0.5, 2.5f, 2.5f, -1e9f, 0.5f},
      // The width reads as 0: the spacing is the pitch alone.
      {"nan", 2.5, nan, 2.0, nan, 2.5f, 0.0f, 2.0f, 0.0f},
      {"height in range", 5.0, 2.5, 2.0, 0.5, 5.0f, 5.0f, -1.0f, 1.0f},
      // The height reads as 1e9, a ratio of 4e8 to the default 2.5.
      {"huge height", 1e300, 2.5, 2.0, 0.5, 1e9f, 1e9f, -2e8f, 2e8f},
      {"infinite height", inf, 2.5, 2.0, 0.5, 1e9f, 1e9f, -2e8f, 2e8f},
      {"minus infinite height", -inf, 2.5, 2.0, 0.5, -1e9f, -1e9f, 2e8f, -2e8f},
      {"height no number", nan, 2.5, 2.0, 0.5, 0.0f, 0.0f, 0.0f, 0.0f},
  };
  // The heights are global settings that this test drives to extremes, so they are kept here and
  // put back after the loop, as are the three sizes.
  const double kept = DMDTA.real(dta::kTextHeightByte);
  const double kept_default = DMDEF.real(dta::kTextHeightByte);
  DMDEF.set_real(dta::kTextHeightByte, 2.5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DMDTA.set_real(dta::kTextHeightByte, c.height);
    QZPF2.set_real(32, c.d32);
    QZPF2.set_real(40, c.d40);
    QZPF2.set_real(48, c.d48);
    const double geometry[5] = {4.0, 6.0, 12.0, 0.0, 1.0};
    ElementPointer text{model, 0};
    int status = -1;
    C_fkdm1_addtxt(1, 3015, 1, geometry, &text, &status);
    ASSERT_EQ(status, 0);
    const TextParameters p = qz::dm::text_parameters();
    // The comparisons are exact: the limits 1e9 and 2e8 and the small sizes can all be held by a
    // float without rounding.
    EXPECT_EQ(p.reals[0], c.r0);
    EXPECT_EQ(p.reals[1], c.r1);
    EXPECT_EQ(p.reals[2], c.r2);
    EXPECT_EQ(p.reals[3], c.r3);
    EXPECT_MODEL_SOUND(model);
  }
  DMDTA.set_real(dta::kTextHeightByte, kept);
  DMDEF.set_real(dta::kTextHeightByte, kept_default);
  QZPF2.set_real(32, 2.5);
  QZPF2.set_real(40, 2.0);
  QZPF2.set_real(48, 0.5);
}

TEST_F(Construct, TextMemberZeroSuppressed) {
  DMDTA.word(dta::kPrimaryUnit) = 1;
  DMDTA.word(dta::kLengthDecimals) = 2;
  // With two decimals 12.5 is composed as 12.50, and this setting drops the trailing zero. The
  // checks below need both halves: the value is still there and the zero is gone.
  DMCM2.word(qz::dm::cm2::kZeroSuppression) = 1;
  const double geometry[5] = {0.0, 0.0, 12.5, 0.0, 1.0};
  ElementPointer text{model, 0};
  int status = -1;
  C_fkdm1_addtxt(1, 3015, 1, geometry, &text, &status);
  ASSERT_EQ(status, 0);
  // The text is cut by its length word, so the string does not depend on a closing zero in the
  // field.
  const std::string whole(reinterpret_cast<const char*>(DMTXT.bytes(qz::dm::txt::kWholeByte, 512).data()),
                          static_cast<std::size_t>(DMTXT.word(qz::dm::txt::kWholeLenWord)));
  EXPECT_NE(whole.find("12.5"), std::string::npos) << whole;
  EXPECT_EQ(whole.find("12.50"), std::string::npos) << whole;
}

TEST_F(Construct, TextMemberMovedInModeNine) {
  const double geometry[5] = {1.0, 2.0, 12.0, 0.0, 1.0};
  ElementPointer text{model, 0};
  int status = -1;
  C_fkdm1_addtxt(1, 3015, 1, geometry, &text, &status);
  ASSERT_EQ(status, 0);
  const int before = live_count();
  const double moved[5] = {7.0, 8.0, 12.0, -1.0, 0.0};
  // Mode 9 takes the pointer of an existing text and changes its position; the unchanged count
  // shows that no second text is stored.
  C_fkdm1_addtxt(9, 3015, 1, moved, &text, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(live_count(), before);
  double pos[2] = {};
  C_mgqry_retrve_l(&text, 4, 3, reinterpret_cast<std::int32_t*>(pos));
  EXPECT_EQ(pos[0], 7.0);
  EXPECT_EQ(pos[1], 8.0);
  // Set to a value the call would have to overwrite, so that finding it unchanged shows mode 3
  // does not even write a status.
  status = -1;
  C_fkdm1_addtxt(3, 3015, 1, moved, &text, &status);
  EXPECT_EQ(status, -1) << "other modes do nothing";
}

}  // namespace
}  // namespace qz::test
