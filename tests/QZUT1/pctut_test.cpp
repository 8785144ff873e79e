// Picture frames: corners, translation between axis systems and the overlap
// test with a closed curve.
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "common/model_word.h"
#include "support/qz_model.h"
#include "qzut1.h"
#include "qzvmi1.h"

namespace {

// Listed in the order of the stored record: eight reals, then two integers with y before x. In
// kAxisParallel the trailing 30, 40 therefore means 30 high and 40 wide.
struct FrameData {
  double origin[2];
  double cs[2];       // cosine, sine
  double scale[2];    // x, y (times the units value)
  double divisor[2];  // x, y
  int size_y, size_x;
};

class PictureFrames : public qz::test::BuiltModel {
 protected:
  void SetUp() override {
    BuiltModel::SetUp();
    // A units value other than 1 makes a lost factor visible: without it, hx of the sample frame
    // would come out as 5 instead of 10.
    UNITS.set_real(0, 2.0);
  }
  // Packs the frame into 18 words: the eight reals fill words 0 to 15 and the sizes go to 16 and
  // 17. The reals are copied bytewise because the record is an array of 32-bit words.
  ElementPointer frame(const FrameData& f) {
    std::vector<std::int32_t> w(18, 0);
    const double r[8] = {f.origin[0], f.origin[1], f.cs[0], f.cs[1], f.scale[0], f.scale[1], f.divisor[0], f.divisor[1]};
    std::memcpy(w.data(), r, sizeof r);
    w[16] = f.size_y;
    w[17] = f.size_x;
    const std::int32_t hv[QZ_HEADER_VALUES] = {2005, 0, 1};
    ElementPointer e{};
    int status = -1;
    C_mgcrt_stoelm_l(hv, 18, w.data(), qz::vmi::Word{}, &e, &status);
    EXPECT_EQ(status, 0);
    return e;
  }
  // Reads back origin x and y, cosine, sine, and scale x and y. The divisors are reals 6 and 7 and
  // are not fetched.
  std::array<double, 6> reals(const ElementPointer& e) {
    std::array<double, 6> r{};
    EXPECT_EQ(C_mgqry_retrve(&e, 6, 0, r.data()), 0);
    return r;
  }
};

// Units 2, scale 0.5 and 0.25, divisors 2 and 1, sizes 40 (x) and 30 (y):
// hx = 40 * (2 * 0.5) * 0.5 / 2 = 10, hy = 30 * (2 * 0.25) * 0.5 / 1 = 7.5.
constexpr FrameData kAxisParallel{{100, 50}, {1.0, 0.0}, {0.5, 0.25}, {2, 1}, 30, 40};

TEST_F(PictureFrames, CornersOfAnAxisParallelFrame) {
  const ElementPointer f = frame(kAxisParallel);
  double c[8], o[2];
  C_pctut_gtdfpt(&f, c, o);
  // The corners run counterclockwise from (-hx, +hy): with hx = 10 and hy = 7.5 around (100, 50)
  // the first is (90, 57.5). These values are exact in binary, so plain equality works.
  EXPECT_EQ((std::vector<double>(c, c + 8)), (std::vector<double>{90, 57.5, 90, 42.5, 110, 42.5, 110, 57.5}));
  EXPECT_EQ(o[0], 100);
  EXPECT_EQ(o[1], 50);
}

TEST_F(PictureFrames, QuarterTurnMovesTheFirstCorner) {
  FrameData d = kAxisParallel;
  d.cs[0] = 0.0;
  d.cs[1] = 1.0;
  const ElementPointer f = frame(d);
  double c[8], o[2];
  C_pctut_gtdfpt(&f, c, o);
  // (-hx, hy) = (-10, 7.5) turns into (-hy, -hx) = (-7.5, -10).
  EXPECT_DOUBLE_EQ(c[0], 100 - 7.5);
  EXPECT_DOUBLE_EQ(c[1], 50 - 10);
  // The third corner is opposite the first: (hx, -hy) = (10, -7.5) turns into (7.5, 10), which is
  // added to the origin.
  EXPECT_DOUBLE_EQ(c[4], 100 + 7.5);
  EXPECT_DOUBLE_EQ(c[5], 50 + 10);
}

TEST_F(PictureFrames, DamagedDivisorsPutTheCornersOnTheOrigin) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // One bad divisor is enough to collapse both directions: with {0, 1} only x is damaged, yet the
  // y coordinates fall back to 50 as well.
  for (auto divisors : {std::array<double, 2>{0, 1}, {1, 0}, {0, 0}, {nan, 1}}) {
    FrameData d = kAxisParallel;
    d.divisor[0] = divisors[0];
    d.divisor[1] = divisors[1];
    const ElementPointer f = frame(d);
    double c[8], o[2];
    C_pctut_gtdfpt(&f, c, o);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(c[2 * k], 100) << divisors[0] << " " << divisors[1];
      EXPECT_EQ(c[2 * k + 1], 50);
    }
  }
}

TEST_F(PictureFrames, TranslationCarriesOriginDirectionAndScale) {
  const ElementPointer f = frame(kAxisParallel);
  // From the model system to one moved by (10, 20), turned a quarter and of scale 2.
  const double from[5] = {0, 0, 1, 0, 1};
  // An axis system is given as origin x, origin y, cosine, sine, scale. The frame origin (100, 50)
  // is scaled by 2 / 1, turned to (-100, 200) and shifted by (10, 20), which gives (-90, 220). The
  // scales 0.5 and 0.25 double too.
  const double to[5] = {10, 20, 0, 1, 2};
  C_pctut_transl(from, to, &f);
  const auto r = reals(f);
  EXPECT_NEAR(r[0], 10 - 2 * 50, 1e-9);
  EXPECT_NEAR(r[1], 20 + 2 * 100, 1e-9);
  EXPECT_NEAR(r[2], 0.0, 1e-12);
  EXPECT_NEAR(r[3], 1.0, 1e-12) << "the rotation stays a unit vector";
  EXPECT_DOUBLE_EQ(r[4], 1.0);
  EXPECT_DOUBLE_EQ(r[5], 0.5);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(PictureFrames, TranslationKeepsTheScaleUnlessTheRatioIsPositiveAndFinite) {
  struct Case {
    double from_scale, to_scale, expect_x;
  };
  // The ratio is to_scale / from_scale. Ratios of 0, -0.5 and infinity leave the x scale at 0.5,
  // while 2 / 4 halves it to 0.25. Each case needs a new frame because the translation changes the
  // element in place.
  for (const Case c : {Case{1, 1, 0.5}, Case{2, 0, 0.5}, Case{2, -1, 0.5}, Case{0, 2, 0.5}, Case{4, 2, 0.25}}) {
    const ElementPointer f = frame(kAxisParallel);
    const double from[5] = {0, 0, 1, 0, c.from_scale};
    const double to[5] = {0, 0, 1, 0, c.to_scale};
    C_pctut_transl(from, to, &f);
    EXPECT_DOUBLE_EQ(reals(f)[4], c.expect_x) << c.from_scale << " -> " << c.to_scale;
  }
}

// Overlap of a frame (axis-parallel, x 90..110, y 42.5..57.5) with closed
// point curves.
class FrameOverlap : public PictureFrames {
 protected:
  // Four leading reals come before the coordinates, the third being the point count less one: 3
  // for the four-point curves used here. xy must hold at least one point, because the subtraction
  // is unsigned.
  ElementPointer curve(std::vector<double> xy, int subtype = 3) {
    std::vector<double> r{1.0, 0.0, static_cast<double>(xy.size() / 2 - 1), 1.0};
    r.insert(r.end(), xy.begin(), xy.end());
    const std::int32_t hv[QZ_HEADER_VALUES] = {15, subtype, 1};
    ElementPointer e{};
    int status = -1;
    C_mgcrt_stoelm(hv, static_cast<int>(r.size()), r.data(), qz::vmi::Word{}, &e, &status);
    EXPECT_EQ(status, 0);
    return e;
  }
  // Collects the header indices in use, stepping 12 words per header. Comparing the lists before
  // and after a call shows an element that was left behind or wrongly erased.
  std::vector<int> live() {
    std::vector<int> out;
    qz::test::RawModel raw{model};
    for (int h = 1; h < raw.header_end(); h += 12) {
      if (raw.live(h)) out.push_back(h);
    }
    return out;
  }
};

TEST_F(FrameOverlap, Cases) {
  const ElementPointer f = frame(kAxisParallel);
  struct Case {
    const char* what;
    std::vector<double> xy;
    int expect;
  };
  const std::vector<Case> cases{
      {"a corner inside the curve", {80, 30, 95, 30, 95, 50, 80, 50}, 1},
      {"crossing without a corner inside", {100, 0, 102, 0, 102, 100, 100, 100}, 1},
      {"wholly inside the frame", {95, 45, 105, 45, 105, 55, 95, 55}, 1},
      {"apart", {0, 0, 10, 0, 10, 10, 0, 10}, 0},
      {"around the frame", {0, 0, 200, 0, 200, 200, 0, 200}, 1},
  };
  for (const Case& c : cases) {
    const ElementPointer cv = curve(c.xy);
    // Taken after the curve is made, since the curves of earlier cases stay in the model and only
    // what the check itself stores must be gone.
    const auto before = live();
    EXPECT_EQ(C_pctut_trpchk(&cv, &f), c.expect) << c.what;
    EXPECT_EQ(live(), before) << c.what << ": the outline is not left behind";
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(FrameOverlap, WrongKindsDamagedFramesAndAFullModel) {
  const ElementPointer f = frame(kAxisParallel);
  const ElementPointer cv = curve({95, 45, 105, 45, 105, 55, 95, 55});
  const ElementPointer spline = curve({95, 45, 105, 45, 105, 55, 95, 55}, 0);
  EXPECT_EQ(C_pctut_trpchk(&spline, &f), -1) << "subtype other than 3";
  EXPECT_EQ(C_pctut_trpchk(&cv, &cv), -1) << "no picture frame";
  EXPECT_EQ(C_pctut_trpchk(&f, &cv), -1);
  FrameData d = kAxisParallel;
  // A zero y divisor puts all four corners on the origin, so there is no outline to test and the
  // answer is -1 rather than 0.
  d.divisor[1] = 0.0;
  const ElementPointer damaged = frame(d);
  EXPECT_EQ(C_pctut_trpchk(&cv, &damaged), -1) << "a frame without a size";
  const auto before = live();
  // Armed after the frames and curves are built, so that the failure falls on the store inside
  // C_pctut_trpchk.
  qz::vmi1::fail_store(1);
  EXPECT_EQ(C_pctut_trpchk(&cv, &f), -1) << "the outline could not be stored";
  EXPECT_EQ(live(), before);
  EXPECT_MODEL_SOUND(model);
}

}  // namespace
