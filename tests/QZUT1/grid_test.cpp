// Grid elements: writing and reading the grid record, conversion between
// points and grid steps, snapping, damaged records, and the overlay's
// active member.
#include <cstring>
#include <vector>

#include "support/qz_model.h"
#include "qzovl.h"
#include "qzut1.h"
#include "qzvmi1.h"

namespace {

// Tests work on a built model through two helpers: one stores a grid record from x and y pitch
// lists, the other sends a single x coordinate through the snapping call. The pitches repeat as a
// cycle outward from the origin, so expected grid lines come from adding them up. Later tests
// damage the stored record word by word, ask for a grid where there is none, or reach one through
// an overlay member. A grid that cannot be read leaves the point where it was.
class Grid : public qz::test::BuiltModel {
 protected:
  void SetUp() override {
    BuiltModel::SetUp();
    // Word 28 subdivides the grid. At 1, snapping lands on the lines the pitches give;
    // SnappingExamples changes it per case.
    PTCOM.word(28) = 1;
  }
  // Writes a grid with these pitches (snap switch on) and returns it.
  ElementPointer write(std::vector<double> xs, std::vector<double> ys, double ox = 0, double oy = 0,
                       int snap = 1) {
    // Entry 1 is the snap switch and entries 3 and 4 are the pitch counts, taken from the vectors
    // so that they agree with the data. The 7 and 11 to 14 differ from each other so that a
    // swapped entry shows up on reading back.
    std::int32_t h[9] = {0, snap, 7, static_cast<int>(xs.size()), static_cast<int>(ys.size()), 11, 12, 13, 14};
    const double o[2] = {ox, oy};
    ElementPointer g{};
    int st = -1;
    C_grid_makgrd(1, h, o, xs.data(), ys.data(), &g, &st);
    EXPECT_EQ(st, 0);
    return g;
  }
  // The call both moves p in place and fills out, and the two must agree. On a refusal the result
  // is x itself, so tests compare against their own input.
  double snap_x(const ElementPointer& g, double x, int mode = 1) {
    double p[2] = {x, 0}, out[2] = {};
    C_grid_getgrdpt(mode, &g, p, out);
    EXPECT_EQ(out[0], p[0]);
    return p[0];
  }
};

TEST_F(Grid, WriteCreatesTheElementAndReadsBack) {
  ElementPointer none{};
  C_meqry_grdptr(2, &none);
  ASSERT_EQ(none.index, 0);
  const ElementPointer g = write({10, 5, 2}, {4, 4}, 1.5, -2.5);
  ASSERT_NE(g.index, 0);
  EXPECT_EQ(C_mgqry_getgt(&g), qz::vmi1::kGridType);
  std::int32_t raw[2] = {};
  ASSERT_EQ(C_mgqry_retrve_l(&g, 2, 0, raw), 0);
  EXPECT_EQ((static_cast<std::uint32_t>(raw[0]) >> 16), 13u) << "halfword 1 is the x count + 10";
  EXPECT_EQ(raw[0] & 0xFFFF, 0);

  std::int32_t h[9] = {};
  double o[2] = {}, xs[20] = {}, ys[20] = {};
  int st = -1;
  C_grid_grdutl(1, &none, h, o, xs, ys, &st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(none.index, g.index);
  EXPECT_EQ((std::vector<int>(h, h + 9)), (std::vector<int>{0, 1, 7, 3, 2, 11, 12, 13, 14}));
  EXPECT_EQ(o[0], 1.5);
  EXPECT_EQ(o[1], -2.5);
  EXPECT_EQ((std::vector<double>(xs, xs + 3)), (std::vector<double>{10, 5, 2}));
  EXPECT_EQ((std::vector<double>(ys, ys + 2)), (std::vector<double>{4, 4}));

  // A second write reuses the element.
  const ElementPointer again = write({3}, {3});
  EXPECT_EQ(again.index, g.index);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Grid, SnappingExamples) {
  const ElementPointer g = write({10, 5}, {1});
  struct Case {
    int k;
    double x, expect;
  };
  // Pitches 10 and 5 put lines at 0, 10, 15, 25, 30 going up. Going down the cycle runs backwards,
  // giving -5, -15, -20, -30, so -12 goes to -15 and not to -10. With k 2 there is also a line at
  // 12.5, which is nearer to 12 than 10 is.
  for (const Case c : {Case{1, 13, 15}, Case{1, 12, 10}, Case{1, -12, -15}, Case{1, 0, 0}, Case{2, 12, 12.5},
                       Case{1, 31, 30}, Case{1, 29, 30}, Case{1, -31, -30}}) {
    PTCOM.word(28) = c.k;
    EXPECT_DOUBLE_EQ(snap_x(g, c.x), c.expect) << "k " << c.k << " x " << c.x;
  }
}

TEST_F(Grid, StepCountsOfTheConversion) {
  const double o[2] = {0, 0}, xs[2] = {10, 5}, ys[1] = {1};
  struct Case {
    double x;
    int steps;
  };
  // Steps count grid lines from the origin, not distance: 45 is three whole cycles of 15, hence 6
  // steps, and -12 rounds to -15, the second line below zero.
  for (const Case c : {Case{13, 2}, Case{12, 1}, Case{-12, -2}, Case{0, 0}, Case{45, 6}}) {
    double p[2] = {c.x, 0};
    std::int32_t s[2] = {};
    C_grid_grcnvt(3, p, s, o, xs, ys, 2, 1);
    EXPECT_EQ(s[0], c.steps) << c.x;
  }
  // At 15 units per two steps this is over 1e11 steps, more than 32 bits can hold, so the count
  // stops at 100000000 with the sign kept.
  double far[2] = {1e12, 0};
  std::int32_t s[2] = {};
  C_grid_grcnvt(3, far, s, o, xs, ys, 2, 1);
  EXPECT_EQ(s[0], 100000000);
  far[0] = -1e12;
  C_grid_grcnvt(3, far, s, o, xs, ys, 2, 1);
  EXPECT_EQ(s[0], -100000000);
}

TEST_F(Grid, ConversionWorksInTheViewAxisSystem) {
  const ElementPointer g = write({10}, {10});
  qz::vmi1::view_state() = {100.0, 0.0, 0.0, 2.0};  // origin (100, 0), scale 2
  // Model x 123 is local 11.5, which snaps to local 10: model 120.
  EXPECT_DOUBLE_EQ(snap_x(g, 123), 120);
}

TEST_F(Grid, SnapSwitchAndFarPoints) {
  const ElementPointer g = write({10}, {10}, 0, 0, /*snap=*/0);
  EXPECT_EQ(snap_x(g, 13, 2), 13) << "mode 2 with the switch off";
  EXPECT_EQ(snap_x(g, 13, 1), 10) << "any other mode snaps";
  // Pitch 10 makes this 1e11 steps. Converting the capped count back would drag the point to 1e9,
  // so it has to stay put.
  EXPECT_EQ(snap_x(g, 1e12, 1), 1e12) << "too far to snap";
}

TEST_F(Grid, DamagedRecordsAreRefused) {
  const ElementPointer g = write({10, 5}, {4});
  const std::int32_t d = C_mgqry_getdtptr(&g);
  qz::test::RawModel raw{model};
  // The payload starts two words after the data pointer, and the x count plus 10 sits in the upper
  // half of its first word.
  auto set_count = [&](int nx) {
    raw.set_d(d + 2, static_cast<std::int32_t>(static_cast<std::uint32_t>(nx + 10) << 16));
  };
  // Pitches are doubles of two words each from payload word 10, x pitches first and y pitches
  // directly behind. Raising the x count to 3 therefore takes the only y pitch as an x pitch and
  // leaves none for y.
  auto set_pitch = [&](int i, double v) {
    std::int32_t w[2];
    std::memcpy(w, &v, 8);
    raw.set_d(d + 2 + 10 + 2 * i, w[0]);
    raw.set_d(d + 2 + 11 + 2 * i, w[1]);
  };
  struct Case {
    const char* what;
    int nx;
    double third;  // the third pitch (the y pitch as written)
  };
  for (const Case c : {Case{"x pitches and no y pitch", 3, 4}, Case{"count beyond the pitches", 9, 4},
                       Case{"x count 0", 0, 4}, Case{"negative x count", -5, 4}, Case{"negative pitch", 2, -4}}) {
    // Both values are rewritten for every case, so damage from the previous case does not carry
    // over.
    set_count(c.nx);
    set_pitch(2, c.third);
    std::int32_t h[9] = {-1};
    double o[2] = {}, xs[20] = {}, ys[20] = {};
    int st = -1;
    C_grid_brkgrd(1, &g, h, o, xs, ys, &st);
    EXPECT_EQ(st, 1) << c.what;
    EXPECT_EQ(h[0], -1) << c.what << ": nothing written";
    EXPECT_EQ(snap_x(g, 13), 13) << c.what << ": snapping leaves the point";
  }
  // The conversion itself refuses pitch lists it cannot walk.
  const double o[2] = {0, 0}, xs[2] = {10, 0}, ys[1] = {1};
  double p[2] = {13, 0};
  std::int32_t s[2] = {};
  // A refused list gives the same count as a point too far away.
  C_grid_grcnvt(3, p, s, o, xs, ys, 2, 1);
  EXPECT_EQ(s[0], 100000000) << "a zero pitch";
  C_grid_grcnvt(3, p, s, o, xs, ys, 1, 0);
  EXPECT_EQ(s[0], 100000000) << "no y pitch";
  // Three steps of pitch 10 would give 30, so an unchanged 13 shows that no conversion took place.
  s[0] = 3;
  C_grid_grcnvt(4, p, s, o, xs, ys, 1, 0);
  EXPECT_EQ(p[0], 13) << "steps back with no y pitch leave the point";
}

TEST_F(Grid, WritingRefusesPitchListsTheRecordCannotHold) {
  // The vector has 21 entries, so even the oversized counts stay inside it if they are read.
  std::vector<double> many(21, 1.0);
  for (auto [nx, ny] : {std::pair{21, 1}, {1, 21}, {0, 1}, {1, 0}}) {
    std::int32_t h[9] = {0, 1, 0, nx, ny};
    const double o[2] = {};
    ElementPointer g{};
    int st = -1;
    C_grid_makgrd(1, h, o, many.data(), many.data(), &g, &st);
    EXPECT_EQ(st, 1) << nx << " " << ny;
  }
  ElementPointer none{};
  C_meqry_grdptr(2, &none);
  EXPECT_EQ(none.index, 0) << "no grid element made";
}

TEST_F(Grid, NoGridReadsStatus1) {
  std::int32_t h[9] = {};
  double o[2] = {}, xs[20] = {}, ys[20] = {};
  ElementPointer g{};
  int st = -1;
  C_grid_grdutl(1, &g, h, o, xs, ys, &st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(snap_x(g, 13), 13);
}

TEST_F(Grid, ActiveOverlayMember) {
  int member = -1;
  C_ovut2_getact(&member);
  EXPECT_EQ(member, 0);
  // Table entries lie 52 halfwords apart with the active flag first. The lowest flagged entry
  // wins, so 7 is found before 9.
  OVLY.set_half(52 * 3, 0);
  OVLY.set_half(52 * 7, 1);
  OVLY.set_half(52 * 9, 1);
  C_ovut2_getact(&member);
  EXPECT_EQ(member, 7);
  OVLY.set_half(0, 1);  // entry 0 is never a member
  OVLY.set_half(52 * 7, 0);
  C_ovut2_getact(&member);
  EXPECT_EQ(member, 9);
}

TEST_F(Grid, AMemberSnapsToTheOverlayDrawingsGrid) {
  // Written while the drawing's model is still current; the member opened next gets no grid of its
  // own.
  const ElementPointer g = write({10}, {10});
  const int member = C_mltmi_miopen(12, 16);
  ASSERT_GT(member, 0);
  ASSERT_EQ(C_mltmi_miattr(member, 2, model), 0);  // parent: the overlay drawing
  FKOVY2.word(7) = model;
  FKOVY2.word(7 + 4) = member;
  OVLY.set_half(52 * 4, 1);
  ASSERT_EQ(C_mltmi_micrnt(member), 0);
  ASSERT_EQ(C_mltmi_miactv(member), 0);
  std::int32_t h[9] = {};
  double o[2] = {}, xs[20] = {}, ys[20] = {};
  ElementPointer found{};
  int st = -1;
  C_grid_grdutl(1, &found, h, o, xs, ys, &st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(found.index, g.index);
  EXPECT_EQ(found.model, model);
  // The lookup has to reach into the parent model, yet the member must still be active and current
  // afterwards.
  EXPECT_EQ(MD.active(), member);
  EXPECT_EQ(snap_x(found, 13), 10);
  EXPECT_EQ(MD.active(), member);
  EXPECT_EQ(MD.current(), member);
}

}  // namespace
