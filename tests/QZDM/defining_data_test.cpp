// Tests of the defining data read back from a dimension: the text position
// and value, the points and pairs by subtype, the full-range reading of
// dimension lines kept trimmed, the witness points of angle dimensions and
// the subtypes that leave the record alone.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "made_dims.h"

namespace qz::test {
namespace {

namespace spc = qz::dm::spc;

using DefiningData = MadeDims;
using Record = std::array<double, 11>;

constexpr double kUntouched = 7.25;

Record untouched() {
  Record r{};
  r.fill(kUntouched);
  return r;
}

void expect_record(const Record& got, const Record& want, const char* what) {
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i], want[i], 1e-9) << what << ", double " << i;
  }
}

TEST_F(DefiningData, StraightDimensionGivesWitnessPointsAndNormal) {
  const ElementPointer set = horizontal();
  Record r = untouched();
  int type = 0, subtype = 0;
  C_fkdm1_brkdim(&set, &type, &subtype, r.data());
  EXPECT_EQ(type, 3015);
  EXPECT_EQ(subtype, 1);
  const Rec5 line = reals(qz::dm::slot(0));
  expect_record(r, {15.0, 20.0, 30.0, 0.0, 0.0, 30.0, 10.0, line[0], line[1], kUntouched, kUntouched}, "subtype 1");
}

TEST_F(DefiningData, WitnessPointIsTheEndWhenTheSecondEndIsMarked) {
  const ElementPointer line = seg(1, {0.0, 20.0}, {30.0, 20.0});
  const ElementPointer w1 = seg(2, {0.0, 22.0}, {0.0, 0.0}, 0, 4);  // drawn from the far end
  const ElementPointer w2 = seg(3, {30.0, 10.0}, {30.0, 22.0}, 4, 0);
  const ElementPointer set = made(3015, 2, {30.0, 0.0}, {line, w1, w2, dim_text({15.0, 20.0})});
  Record r = untouched();
  int type = 0, subtype = 0;
  C_fkdm1_brkdim(&set, &type, &subtype, r.data());
  EXPECT_EQ(r[3], 0.0);
  EXPECT_EQ(r[4], 0.0);
  EXPECT_EQ(r[5], 30.0);
  EXPECT_EQ(r[6], 10.0);
}

TEST_F(DefiningData, ASetWithoutLiveTextGivesTheOrigin) {
  const ElementPointer set = horizontal();
  qz::dm::set_slot(4, ElementPointer{model, 0});  // the text slot empty
  Record r = untouched();
  int type = 0, subtype = 0;
  C_fkdm1_brkdim(&set, &type, &subtype, r.data());
  EXPECT_EQ(r[0], 0.0);
  EXPECT_EQ(r[1], 0.0);
  EXPECT_EQ(r[2], 30.0) << "the value as usual";
  EXPECT_EQ(r[5], 30.0) << "and the witness points";
}

TEST_F(DefiningData, SubtypesOutsideTheRangeLeaveRecordAndLineAlone) {
  for (int subtype : {0, 31}) {
    const ElementPointer line = seg(1, {0.0, 20.0}, {30.0, 20.0});
    const ElementPointer set = made(3016, subtype, {30.0, 0.0, -5.0, 40.0}, {line, dim_text({15.0, 20.0})});
    const Rec5 before = reals(line);
    Record r = untouched();
    int type = 0, got = -1;
    C_fkdm1_brkdim(&set, &type, &got, r.data());
    EXPECT_EQ(got, subtype);
    expect_record(r, untouched(), "subtype outside 1 to 30");
    EXPECT_EQ(reals(line), before);
  }
}

TEST_F(DefiningData, BentRadiusPointLiesTheScaledValueFromTheEnd) {
  // Subtype 14: E (0, 0) the end, the start at (10, 0), value 5, scale 1.
  const ElementPointer line = seg(1, {10.0, 0.0}, {0.0, 0.0});
  const ElementPointer w1 = seg(2, {12.0, 3.0}, {20.0, 3.0});
  const ElementPointer set = made(3015, 14, {5.0, 0.0}, {line, w1, dim_text({5.0, 0.0})});
  double scale = 0.0;
  C_fkdm2_dmscle(&scale);
  ASSERT_EQ(scale, 1.0);
  Record r = untouched();
  int type = 0, subtype = 0;
  C_fkdm1_brkdim(&set, &type, &subtype, r.data());
  EXPECT_NEAR(r[3], 12.0, 1e-12) << "start of witness line 1";
  EXPECT_NEAR(r[4], 3.0, 1e-12);
  EXPECT_NEAR(r[5], 5.0, 1e-12);
  EXPECT_NEAR(r[6], 0.0, 1e-12);
  EXPECT_NEAR(r[7], 5.0, 1e-12);
}

TEST_F(DefiningData, RadiusAndOtherSubtypesByTheirTable) {
  struct Case {
    int subtype;
    Pt start, end;  // of the dimension line
    std::vector<std::pair<std::size_t, double>> want;
  };
  const Case cases[] = {
      {4, {1.0, 2.0}, {7.0, 10.0}, {{3, 1.0}, {4, 2.0}, {5, 7.0}, {6, 10.0}}},
      {5, {1.0, 2.0}, {7.0, 10.0}, {{5, 1.0}, {6, 2.0}, {7, 10.0}}},
      {6, {1.0, 2.0}, {7.0, 10.0}, {{5, 4.0}, {6, 6.0}, {7, 5.0}}},
      {25, {1.0, 2.0}, {7.0, 10.0}, {{3, 1.0}, {4, 2.0}, {5, 0.6}, {6, 0.8}}},
      {11, {1.0, 2.0}, {7.0, 10.0}, {{3, 1.0}, {4, 2.0}}},
  };
  for (const Case& c : cases) {
    const ElementPointer line = seg(1, c.start, c.end);
    const ElementPointer set = made(3015, c.subtype, {10.0, 0.0}, {line, dim_text({3.0, 3.0})});
    Record r = untouched();
    int type = 0, subtype = 0;
    C_fkdm1_brkdim(&set, &type, &subtype, r.data());
    for (const auto& [i, v] : c.want) EXPECT_NEAR(r[i], v, 1e-12) << "subtype " << c.subtype << " double " << i;
    if (c.subtype == 5) {
      EXPECT_EQ(r[3], kUntouched) << "subtype 5 leaves its first point";
    }
    if (c.subtype == 11) {
      EXPECT_EQ(r[5], reals(line)[0]) << "the chamfer line's normal";
      EXPECT_EQ(r[6], reals(line)[1]);
    }
  }
}

TEST_F(DefiningData, AdditionalLineFormTakesTheMiddleOfTheDimensionLine) {
  const ElementPointer line = seg(1, {0.0, 20.0}, {30.0, 20.0});
  const ElementPointer w1 = seg(2, {0.0, 0.0}, {0.0, 22.0});
  const ElementPointer w2 = seg(3, {30.0, 10.0}, {30.0, 22.0});
  const ElementPointer extra = seg(12, {15.0, 20.0}, {50.0, 40.0});
  const ElementPointer set = made(3016, 28, {30.0, 0.0, 0.0, 30.0}, {line, w1, w2, extra, dim_text({50.0, 40.0})});
  Record r = untouched();
  int type = 0, subtype = 0;
  C_fkdm1_brkdim(&set, &type, &subtype, r.data());
  EXPECT_NEAR(r[9], 15.0, 1e-12);
  EXPECT_NEAR(r[10], 20.0, 1e-12);
  EXPECT_NEAR(r[0], 50.0, 1e-12) << "the text position stays the location";
}

TEST_F(DefiningData, TrimmedDimensionLineIsReadAtItsFullRangeAndPutBackExactly) {
  // A one-witness dimension of type 3016 whose line the text clearance cut
  // to 5.1 .. 12.3 of its full 0 .. 20.
  const ElementPointer line = member(2, 1, {0.0, -1.0, -20.0, 5.1, 12.3});
  const ElementPointer w1 = seg(2, {20.0, 0.0}, {20.0, 22.0});
  const ElementPointer set = made(3016, 9, {20.0, 0.0, 0.0, 20.0}, {line, w1, dim_text({20.0, 22.0})});
  const Rec5 before = reals(line);
  Record r = untouched();
  int type = 0, subtype = 0;
  C_fkdm1_brkdim(&set, &type, &subtype, r.data());
  // n (0, -1), c -20: the point at t is (-t, 20); the full start t = 0.
  EXPECT_NEAR(r[3], 0.0, 1e-12);
  EXPECT_NEAR(r[4], 20.0, 1e-12);
  EXPECT_NEAR(r[5], 20.0, 1e-12) << "witness point 1";
  EXPECT_EQ(r[7], 0.0);
  EXPECT_EQ(r[8], -1.0);
  const Rec5 after = reals(line);
  EXPECT_EQ(std::memcmp(after.data(), before.data(), sizeof after), 0) << "the reals are written back exactly";
  EXPECT_EQ(DMSPC.real(spc::kScratchPairByte), 0.0);
  EXPECT_EQ(DMSPC.real(spc::kScratchPairByte + 8), 20.0);
}

TEST_F(DefiningData, TrimmedDimensionLineWithoutItsFullRangeIsReadAtItsOwn) {
  // The same dimension whose sub-data stops after the value pair: its full
  // range cannot be read, so the line's own 5.1 .. 12.3 stands.
  const ElementPointer line = member(2, 1, {0.0, -1.0, -20.0, 5.1, 12.3});
  const ElementPointer w1 = seg(2, {20.0, 0.0}, {20.0, 22.0});
  const ElementPointer set = made(3016, 9, {20.0, 0.0}, {line, w1, dim_text({20.0, 22.0})});
  const Rec5 before = reals(line);
  Record r = untouched();
  int type = 0, subtype = 0;
  C_fkdm1_brkdim(&set, &type, &subtype, r.data());
  // The point at t is (-t, 20): the start of the line at t = 5.1.
  EXPECT_NEAR(r[3], -5.1, 1e-12);
  EXPECT_NEAR(r[4], 20.0, 1e-12);
  EXPECT_EQ(reals(line), before);
}

TEST_F(DefiningData, CurveDimensionOutsideTheRestoredCaseStopsAfterTheValue) {
  const ElementPointer curve = member(15, 2, std::vector<double>(6, 0.0));
  const ElementPointer set = made(3015, 12, {44.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, {curve, dim_text({1.0, 2.0})});
  Record r = untouched();
  int type = 0, subtype = 0;
  C_fkdm1_brkdim(&set, &type, &subtype, r.data());
  EXPECT_EQ(r[0], 1.0);
  EXPECT_EQ(r[2], 44.0);
  for (std::size_t i = 3; i < r.size(); ++i) EXPECT_EQ(r[i], kUntouched) << "double " << i;
}

// Angle dimensions: the witness points come out in the order of the arc,
// whichever witness line is first among the members.
TEST_F(DefiningData, AngleWitnessPointsFollowTheArc) {
  constexpr double kSpan = std::numbers::pi / 3.0;
  const Pt on_ray{3.0 * std::cos(kSpan), 3.0 * std::sin(kSpan)};
  struct Case {
    int subtype;
    bool first_at_end;  // witness line 1 meets the arc at its end
  };
  for (const Case& c : {Case{7, true}, Case{7, false}, Case{8, true}, Case{8, false}}) {
    const ElementPointer arc = arc_member(1, {0.0, 0.0}, 10.0, 0.0, kSpan);
    const ElementPointer along_x = seg(2, {3.0, 0.0}, {11.0, 0.0});
    const ElementPointer along_ray = seg(3, on_ray, {11.0 * std::cos(kSpan), 11.0 * std::sin(kSpan)});
    const ElementPointer w1 = c.first_at_end ? along_ray : along_x;
    const ElementPointer w2 = c.first_at_end ? along_x : along_ray;
    // Members in slot order: the first witness kind 2, the second 3.
    C_mgrpl_chgsgt(&w1, 2);
    C_mgrpl_chgsgt(&w2, 3);
    const ElementPointer set = made(3015, c.subtype, {60.0, 0.0}, {arc, w1, w2, dim_text({7.0, 4.0})});
    ASSERT_EQ(qz::dm::slot(2).index, w1.index);
    Record r = untouched();
    int type = 0, subtype = 0;
    C_fkdm1_brkdim(&set, &type, &subtype, r.data());
    const char* what = c.first_at_end ? "witness line 1 at the arc's end" : "witness line 1 at its start";
    EXPECT_NEAR(r[3], 3.0, 1e-12) << "subtype " << c.subtype << ", " << what;
    EXPECT_NEAR(r[4], 0.0, 1e-12);
    EXPECT_NEAR(r[5], on_ray[0], 1e-12);
    EXPECT_NEAR(r[6], on_ray[1], 1e-12);
    if (c.subtype == 7) {
      EXPECT_EQ(r[7], 0.0);
      EXPECT_EQ(r[8], kSpan);
      EXPECT_EQ(r[9], 0.0);
    }
    // The arc's ends and witness line 1 are left in DMSPC.
    EXPECT_NEAR(DMSPC.real(spc::kScratchPairByte), 10.0, 1e-12);
    EXPECT_NEAR(DMSPC.real(spc::kScratchPointsByte), 5.0, 1e-12);
    EXPECT_EQ(DMSPC.real(spc::kScratchPointsByte + 16), reals(w1)[0]);
  }
}

TEST_F(DefiningData, AngleRecordedAs3021WithoutAWitnessLineFillsOnlyTheArc) {
  constexpr double kQuarter = std::numbers::pi / 2.0;
  const ElementPointer arc = arc_member(1, {1.0, 2.0}, 10.0, 0.25, 1.0);
  const ElementPointer set = made(3015, 7, {90.0, 0.0, 0.0, kQuarter}, {arc, dim_text({7.0, 7.0})});
  C_utdim_st5dimgt(&set, 3021);
  Record r = untouched();
  int type = 0, subtype = 0;
  C_fkdm1_brkdim(&set, &type, &subtype, r.data());
  for (std::size_t i : {3u, 4u, 5u, 6u}) EXPECT_EQ(r[i], kUntouched) << "double " << i;
  EXPECT_EQ(r[7], 0.0) << "the full range of the arc";
  EXPECT_EQ(r[8], kQuarter);
  EXPECT_EQ(r[9], 1.0);
  EXPECT_EQ(r[10], 2.0);
  EXPECT_EQ(reals(arc)[3], 0.25) << "the arc's own range is back";
  EXPECT_EQ(reals(arc)[4], 1.0);
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

// What a dimension is made of: per member its type, subtype, marks and
// data (doubles; a text by its position and parameters), and the special
// doubles of the set.
struct Snapshot {
  std::vector<std::vector<double>> members;
  std::vector<double> special;
};

Snapshot snapshot_of(const ElementPointer& set) {
  Snapshot s;
  int type = 0, count = 0, parents = 0, attributes = 0;
  C_meqry_qryset(&set, &type, &count, &parents, &attributes);
  std::vector<ElementPointer> list(static_cast<std::size_t>(count));
  if (count > 0) C_meqry_getmem(&set, count, 0, list.data());
  for (const ElementPointer& m : list) {
    const int gt = C_mgqry_getgt(&m);
    std::vector<double> v{static_cast<double>(gt), static_cast<double>(C_mgqry_getsgt(&m)),
                          static_cast<double>(C_mgqry_gethend1(&m)), static_cast<double>(C_mgqry_gethend2(&m)),
                          static_cast<double>(C_mgqry_gethidb(&m))};
    if (gt == 1000) {
      double g[6] = {};
      TextParameters p{};
      int kind[2] = {0, 0}, st = 0;
      C_cptxt_brktxt(1, &m, kind, g, nullptr, nullptr, nullptr, &st);
      C_cptxt_brktxt(2, &m, kind, nullptr, &p, nullptr, nullptr, &st);
      v.insert(v.end(), {g[0], g[1]});
      for (float r : p.reals) v.push_back(r);
      for (int i : p.ints) v.push_back(i);
    } else if (gt == 2 || gt == 3) {
      double r[5] = {};
      C_mgqry_retrve(&m, 5, 0, r);
      v.insert(v.end(), r, r + 5);
    }
    s.members.push_back(v);
  }
  const ElementPointer sub{set.model, list.empty() ? 0 : list[0].index};
  const int n = sub.index != 0 && C_mgqry_getgt(&sub) == 3009 ? C_mgqry_getdleng(&sub) / 2 : 0;
  s.special.resize(static_cast<std::size_t>(n));
  if (n > 0) C_meqry_getsdt(&set, n, 0, s.special.data());
  return s;
}

using Rebuild = MadeDims;

// Every subtype the builders make comes back the same from its own defining
// data, in a dimension type of sets of 3015 and in one of sets of 3016.
// Where the stored members themselves do not hold what the builder reads,
// the rebuild in place cannot give the dimension back, and the case is left
// out: a diameter (6, 16) keeps its text at the centre, which gives the
// builder no direction (the move service does not rebuild it there); a
// radius with its text placed at the extension arc (13) and a one-witness
// dimension of 3015 (9, 10), whose text stands past the dimension line by
// the witness overshoot, take the text as a new location; in sets of 3016
// the full range of the radius family's line (special doubles 2-3) does not
// start at the centre. The straight variants with an additional line (28
// to 30) are rebuilt by the move tests.
TEST_F(Rebuild, DefiningDataRebuildsTheSameDimension) {
  const double pi = std::numbers::pi;
  enum Holds { kBoth, kOnly3015, kOnly3016 };
  struct Case {
    int subtype;
    Record def;
    Holds holds = kBoth;
  };
  const Case cases[] = {
      {1, {12, 25, 40, -5, 0, 35, 8, 0, -1, 0, 0}},
      {2, {12, 25, 40, -5, 0, 35, 8, 0, -1, 0, 0}},
      {3, {30, 20, 25, 0, 0, 20, 15, 0.6, 0.8, 0, 0}},
      {5, {25, 5, 10, 12, 0, 2, 0, 10, 8, 8, 0}},
      {14, {40, 0, 20, 10, 10, 0, 0, 20, 0, 0, 0}},
      {15, {25, 5, 10, 12, 0, 2, 0, 10, 8, 8, 0}, kOnly3015},
      {25, {40, 20, 10, 15, 5, 0.6, 0.8, 0, 0, 0, 0}},
      {26, {40, 20, 20, 15, 5, 0.6, 0.8, 0, 0, 0, 0}},
      {9, {30, 20, 15, 0, 0, 15, 0, 0, 1, 0, 0}, kOnly3016},
      {10, {30, 20, 15, 0, 0, 15, 0, 0, 1, 0, 0}, kOnly3016},
      {17, {30, 20, 15, 0, 0, 15, 0, 0, 1, 0, 0}},
      {18, {30, 20, 15, 0, 0, 15, 0, 0, 1, 0, 0}},
      {4, {0, 0, 13, 1, 1, 13, 6, 0, 0, 0, 0}},
      {7, {2, 6, 90, 12, 0, 0, 12, 0, pi / 2, 0, 0}},
      {8, {9, 9, 18.85, 12, 0, 0, 12, 0, 0, 0, 0}},
      {11, {12, 2, 4, 0, 0, 0.6, 0.8, 0, 0, 0, 0}},
      {27, {12, 6, 4, 0, 0, 0.6, 0.8, 0, 0, 0, 0}},
  };
  // Subtype 8 with its arc ends on the radii through the defining points:
  // the form a rebuild in place makes.
  DMDTA.word(qz::dm::dta::kAngleCurveSwitch) = 1;
  for (int dimension_type : {2, 1}) {
    C_utdim_stdimtyp(dimension_type);
    for (const Case& c : cases) {
      if ((c.holds == kOnly3015 && dimension_type == 1) || (c.holds == kOnly3016 && dimension_type == 2)) continue;
      const std::string what = "subtype " + std::to_string(c.subtype) + ", dimension type " +
                               std::to_string(dimension_type);
      Record def = c.def;
      ElementPointer set{model, 0};
      int st = -1;
      C_fkdm2_makdim(1, 0, c.subtype, def.data(), &set, &st);
      ASSERT_EQ(st, 0) << what;
      C_fkdm2_dmprim(&set);
      const Snapshot before = snapshot_of(set);

      Record back{};
      int type = 0, subtype = 0;
      C_fkdm1_brkdim(&set, &type, &subtype, back.data());
      ASSERT_EQ(subtype, c.subtype);
      C_fkdm2_makdim(9, 0, c.subtype, back.data(), &set, &st);
      ASSERT_EQ(st, 0) << what;
      const Snapshot after = snapshot_of(set);

      ASSERT_EQ(after.members.size(), before.members.size()) << what;
      for (std::size_t i = 0; i < before.members.size(); ++i) {
        ASSERT_EQ(after.members[i].size(), before.members[i].size()) << what << ", member " << i;
        for (std::size_t j = 0; j < before.members[i].size(); ++j) {
          EXPECT_NEAR(after.members[i][j], before.members[i][j], 1e-9) << what << ", member " << i << " value " << j;
        }
      }
      ASSERT_EQ(after.special.size(), before.special.size()) << what;
      for (std::size_t i = 0; i < before.special.size(); ++i) {
        EXPECT_NEAR(after.special[i], before.special[i], 1e-9) << what << ", special double " << i;
      }
      EXPECT_MODEL_SOUND(model);
    }
  }
}

}  // namespace
}  // namespace qz::test
