// Element transform: the record transforms of composite data, the sub-data
// rescale, the composite walk, the header-keep flag and the mode table of
// C_mgrpl_trelem on plain elements and sets (with the display calls each
// mode makes), texts through the geometry service's rule.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "qz_geom2d.h"
#include "qzut4.h"
#include "qzssr.h"
#include "qzvmi2.h"
#include "QZVMI2/mirrored_set.h"
#include "plane_transforms.h"
#include "support/xform_fixture.h"

namespace qz::test {
namespace {

// An axis record holds a position, the direction of its x axis and a signed scale. Here the
// direction stays (1, 0) and lengths double, so (1, 2) goes to (2, 4). A negative last value adds
// a mirror: {0, 0, -1, 0, -2}, used further down, takes x to -2x and y to 2y.
const double kDouble[5] = {0, 0, 1, 0, 2};  // scale 2 about the origin

// The model point of the line record at parameter t.
qz::geom::Vec2 line_at(const std::vector<double>& r, double t) { return qz::geom::load_line(r.data()).at(t); }

// The coordinates are worked out from the record's normal, c and parameter, so they are compared
// with a tolerance. A miss is reported with its reason and the test runs on.
void expect_point(qz::geom::Vec2 p, double x, double y, const char* why) {
  EXPECT_NEAR(p.x, x, 1e-9) << why;
  EXPECT_NEAR(p.y, y, 1e-9) << why;
}

// Rather than comparing raw records, the cases compare the model points at s and e, since a line's
// normal and parameters may change together. The quarter turn takes (1, 2) to (-2, 1), and the
// shift adds (10, 5).
TEST(TelemRecords, LineUnderEachKindOfMap) {
  // The line from (1, 2) to (4, 2): normal (0, 1), c = 2, running
  // direction (1, 0), s = 1, e = 4.
  const std::vector<double> line{0.0, 1.0, 2.0, 1.0, 4.0};
  struct Case {
    const double* to;
    double sx, sy, ex, ey;
    const char* why;
  };
  const Case cases[] = {
      {kShift, 11, 7, 14, 7, "translation"},
      {kQuarter, -2, 1, -2, 4, "quarter turn"},
      {kDouble, 2, 4, 8, 4, "scale 2"},
      {kMirrorY, -1, 2, -4, 2, "mirror"},
  };
  for (const auto& c : cases) {
    std::vector<double> r = line;
    C_geom_telem_line(kIdentity, c.to, r.data());
    expect_point(line_at(r, r[3]), c.sx, c.sy, c.why);
    expect_point(line_at(r, r[4]), c.ex, c.ey, c.why);
    // A transformed record must keep s below e and a normal of unit length. For the mirror the
    // line runs from (-1, 2) to (-4, 2), that is in direction (-1, 0), so the normal turns to (0,
    // -1) with c = -2, and s = 1, e = 4 still rise.
    EXPECT_LT(r[3], r[4]) << c.why;
    EXPECT_NEAR(std::hypot(r[0], r[1]), 1.0, 1e-12) << c.why;
  }
  // A pure translation keeps the direction and changes only c, s and e.
  std::vector<double> r = line;
  // These values are compared exactly, as no rotation or scale enters: c = 2 + 5 along the normal,
  // s = 1 + 10 and e = 4 + 10 along the line.
  C_geom_telem_line(kIdentity, kShift, r.data());
  EXPECT_EQ(r[0], 0.0);
  EXPECT_EQ(r[1], 1.0);
  EXPECT_EQ(r[2], 7.0);
  EXPECT_EQ(r[3], 11.0);
  EXPECT_EQ(r[4], 14.0);
  // A degenerate axis record changes nothing.
  const double flat[5] = {0, 0, 0, 0, 1};
  // The direction of this record is (0, 0), which gives no axis to map onto, so the line must come
  // back value for value.
  r = line;
  C_geom_telem_line(kIdentity, flat, r.data());
  EXPECT_EQ(r, line);
}

TEST(TelemRecords, CircleUnderEachKindOfMap) {
  struct Case {
    const double* to;
    std::vector<double> in, want;
    const char* why;
  };
  // The values are centre x, centre y, radius, start angle and end angle. In the third case the
  // angles 3.0 and 3.5 turn to about 4.57 and 5.07, and both lose a full turn, giving about -1.71
  // and -1.21 with the span of 0.5 unchanged. The mirror takes an angle a to pi - a, which
  // reverses the sense, so the ends swap: 0 to pi/2 becomes pi/2 to pi.
  const Case cases[] = {
      {kShift, {1, 1, 2, 0.5, 1.5}, {11, 6, 2, 0.5, 1.5}, "translation keeps the angles"},
      {kQuarter, {1, 0, 1, 0.0, kPi / 2}, {0, 1, 1, kPi / 2, kPi}, "quarter turn turns both angles"},
      {kQuarter, {1, 0, 1, 3.0, 3.5}, {0, 1, 1, 3.0 + kPi / 2 - kTwoPi, 3.5 + kPi / 2 - kTwoPi}, "then the angle pair rule"},
      {kDouble, {1, 1, 2, 0.5, 1.5}, {2, 2, 4, 0.5, 1.5}, "scale"},
      {kMirrorY, {1, 0, 1, 0.0, kPi / 2}, {-1, 0, 1, kPi / 2, kPi}, "mirror: image of the end is the start"},
      {kMirrorY, {0, 0, 1, 0.0, kTwoPi}, {0, 0, 1, -kPi, kPi}, "full circle stays full"},
  };
  for (const auto& c : cases) {
    std::vector<double> r = c.in;
    C_geom_telem_circle(kIdentity, c.to, r.data());
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(r[k], c.want[k], 1e-12) << c.why << " value " << k;
  }
}

// Adds access to the log of display calls on top of the mirrored-set model. Tests that check the
// log reset it after building their elements, so that it holds just the calls of the transform.
class TransformTest : public qz::test::MirroredSetModel {
 protected:
  std::vector<std::string> display() { return qz::display::log(); }
};

// The calls share one element, so a rescale in a case that should be skipped would also upset the
// checks after it. Two calls do change the value: 5 times 2 gives 10, then 10 times the size of -2
// gives 20.
TEST_F(TransformTest, SubDataRescaleOnlyForSubtype12) {
  const ElementPointer sub = store_reals(3009, 0, {0, 0, 0, 0, 0, 0, 5.0, 0});
  C_merpl_trsdta(kIdentity, kIdentity, 3015, 12, &sub, 16);
  EXPECT_EQ(real(sub, 6), 5.0) << "equal scales";
  C_merpl_trsdta(kIdentity, kDouble, 3015, 11, &sub, 16);
  EXPECT_EQ(real(sub, 6), 5.0) << "other subtype";
  C_merpl_trsdta(kIdentity, kDouble, 3012, 12, &sub, 16);
  EXPECT_EQ(real(sub, 6), 5.0) << "no dimension";
  // Real 6 fills the 32-bit words 12 and 13, so a payload must have at least 14 words to hold it;
  // 13 would cut it in half.
  C_merpl_trsdta(kIdentity, kDouble, 3015, 12, &sub, 13);
  EXPECT_EQ(real(sub, 6), 5.0) << "payload too short";
  C_merpl_trsdta(kIdentity, kDouble, 3020, 12, &sub, 16);
  EXPECT_EQ(real(sub, 6), 10.0);
  const double mirrored_double[5] = {0, 0, -1, 0, -2};
  C_merpl_trsdta(kIdentity, mirrored_double, 3016, 12, &sub, 16);
  EXPECT_EQ(real(sub, 6), 20.0) << "a mirror keeps the length positive";
}

// The setter hands back the value it stored, and 3 comes back as 3, so the flag is not reduced to
// 0 or 1.
TEST_F(TransformTest, HeaderKeepFlag) {
  EXPECT_EQ(C_mgrpl_gthdkeep(), 0);
  EXPECT_EQ(C_mgrpl_sthdkeep(3), 3);
  EXPECT_EQ(C_mgrpl_gthdkeep(), 3);
  EXPECT_EQ(C_mgrpl_sthdkeep(0), 0);
}

// Composite data: groups from payload word 1, each with its length in the
// low half of its first word; items with subtype (low) and type (high).
class CompositeTest : public TransformTest {
 protected:
  // The shift is done unsigned so that the type can fill the upper half without signed overflow.
  // Item (15, 3) gives 15 * 65536 + 3 = 983043. The subtype must fit in 16 bits, or it would run
  // into the type.
  static std::int32_t item(int type, int subtype) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(type) << 16) | static_cast<std::uint32_t>(subtype));
  }
  // Each real takes two words and may start at an odd word, so the bytes are copied instead of
  // writing through a double pointer. The old size is kept as an index because the resize may move
  // the storage.
  static void put(std::vector<std::int32_t>& w, const std::vector<double>& reals) {
    const std::size_t at = w.size();
    w.resize(at + 2 * reals.size());
    std::memcpy(w.data() + at, reals.data(), reals.size() * sizeof(double));
  }
  // The word index counts from 0 at the start of the payload and need not be even, so the two
  // words are fetched and then joined by a byte copy.
  double real_at_word(const ElementPointer& e, int w) {
    std::int32_t pair[2];
    EXPECT_EQ(C_mgqry_retrve_l(&e, 2, w, pair), 0);
    double v;
    std::memcpy(&v, pair, sizeof v);
    return v;
  }
};

// The four items follow one another without gaps at words 2, 14, 26 and 38. The walk finds each
// one from the length of the item before it, so a wrong length would show up as unmoved or damaged
// values in the later items.
TEST_F(CompositeTest, ItemsOfEachTypeAreTransformed) {
  std::vector<std::int32_t> w{0, 0};  // payload word 0, then the group word at 1
  // Line item (12 words).
  w.push_back(item(2, 0));
  put(w, {0.0, 1.0, 2.0, 1.0, 4.0});
  w.push_back(0);
  // Circle item (12 words).
  w.push_back(item(3, 1));
  put(w, {1, 1, 2, 0.5, 1.5});
  w.push_back(0);
  // Multi-line item with two points (4c + 4 = 12 words).
  const int ml = static_cast<int>(w.size());
  w.push_back(item(21, 0));
  put(w, {2.0});
  put(w, {1, 1});
  put(w, {2, 3});
  w.push_back(0);
  // Curve item of subtype 3 with k = 1: L = 17, two points from j + 9.
  const int cv = static_cast<int>(w.size());
  w.push_back(item(15, 3));
  w.push_back(17);
  for (int k = 0; k < 7; ++k) w.push_back(0);
  put(w, {5, 5});
  put(w, {6, 7});
  w.insert(w.end(), {0, 0});  // the rest of the L words
  // The length can be set only once all items are in. It counts from the group word itself: the
  // payload has 57 words, so the group at word 1 holds 56.
  w[1] = static_cast<std::int32_t>(w.size() - 1);  // the group holds everything
  const ElementPointer e = store_words(3018, 0, w);

  C_merpl_telemcnt(kIdentity, kShift, &e);

  // The line's reals start at word 3, after its item word, and take two words each, so c is at 3 +
  // 4 and s at 3 + 6.
  EXPECT_EQ(real_at_word(e, 3 + 4), 7.0) << "line c";
  EXPECT_EQ(real_at_word(e, 3 + 6), 11.0) << "line s";
  EXPECT_EQ(real_at_word(e, 15), 11.0) << "circle x";
  EXPECT_EQ(real_at_word(e, 17), 6.0) << "circle y";
  EXPECT_EQ(real_at_word(e, ml + 1), 2.0) << "count kept";
  EXPECT_EQ(real_at_word(e, ml + 3), 11.0);
  EXPECT_EQ(real_at_word(e, ml + 5), 6.0);
  EXPECT_EQ(real_at_word(e, ml + 7), 12.0);
  EXPECT_EQ(real_at_word(e, ml + 9), 8.0);
  // The first curve point (5, 5) lies at words 9 to 12 of the item and the second, (6, 7), at
  // words 13 to 16; the shift makes them (15, 10) and (16, 12).
  EXPECT_EQ(real_at_word(e, cv + 9), 15.0);
  EXPECT_EQ(real_at_word(e, cv + 13), 16.0);
  EXPECT_EQ(real_at_word(e, cv + 15), 12.0);
  EXPECT_MODEL_SOUND(model);
}

// The length of an item follows from its type, so after an unknown type there is no way to find
// the next item and the walk must stop. What it transformed before that point stays transformed.
TEST_F(CompositeTest, UnknownItemEndsTheWalkAndLengthsStayInside) {
  std::vector<std::int32_t> w{0, 0};
  w.push_back(item(3, 0));
  put(w, {1, 1, 2, 0.5, 1.5});
  w.push_back(0);
  w.push_back(item(7, 0));  // unknown type
  w.push_back(0);
  w.push_back(item(3, 0));
  put(w, {1, 1, 2, 0.5, 1.5});
  w.push_back(0);
  w[1] = static_cast<std::int32_t>(w.size() - 1);
  const ElementPointer e = store_words(3018, 0, w);
  C_merpl_telemcnt(kIdentity, kShift, &e);
  EXPECT_EQ(real_at_word(e, 3), 11.0) << "first circle moved";
  EXPECT_EQ(real_at_word(e, 17), 1.0) << "circle after the unknown item kept";

  // A group length beyond the data and a multi-line count beyond its group
  // change nothing.
  std::vector<std::int32_t> bad{0, 500, item(3, 0)};
  put(bad, {1, 1, 2, 0.5, 1.5});
  bad.push_back(0);
  const ElementPointer b = store_words(3018, 0, bad);
  // The group length is right here but the count is not: 1000 points would need 4 * 1000 + 4 =
  // 4004 words, while the group has 9. The item must be turned down before any point is touched.
  std::vector<std::int32_t> liar{0, 0, item(21, 0)};
  put(liar, {1000.0});
  put(liar, {1, 1});
  liar.push_back(0);
  liar[1] = static_cast<std::int32_t>(liar.size() - 1);
  const ElementPointer l = store_words(3018, 0, liar);
  // Taken after both elements are stored, so one comparison of the whole model covers both calls.
  const auto before = build->raw().snapshot();
  C_merpl_telemcnt(kIdentity, kShift, &b);
  C_merpl_telemcnt(kIdentity, kShift, &l);
  EXPECT_EQ(build->raw().snapshot(), before);
}

TEST_F(CompositeTest, SplineSegmentsAndClosingPoint) {
  // Curve item of subtype 0 with one segment: L = 33, the segment's 24-word
  // run at j + 9: start point, tangent at words 4-7, tangent at 16-19,
  // closing point at 20-23.
  std::vector<std::int32_t> w{0, 0, item(15, 0), 33};
  for (int k = 0; k < 7; ++k) w.push_back(0);
  put(w, {1, 0});     // start point
  put(w, {1, 0});     // start tangent
  for (int k = 0; k < 8; ++k) w.push_back(0);
  put(w, {0, 1});     // end tangent
  put(w, {2, 2});     // closing point
  while (w.size() < 2 + 35) w.push_back(0);
  // The item takes L + 2 = 35 words from word 2, so the payload is padded to 37 words and the
  // group length is 36.
  w[1] = static_cast<std::int32_t>(w.size() - 1);
  const ElementPointer e = store_words(3018, 0, w);
  const int s = 2 + 9;
  // The turn takes (x, y) to (-y, x). The start point and start tangent (1, 0) become (0, 1), the
  // end tangent (0, 1) becomes (-1, 0) and the closing point (2, 2) becomes (-2, 2).
  C_merpl_telemcnt(kIdentity, kQuarter, &e);
  EXPECT_NEAR(real_at_word(e, s), 0.0, 1e-12);
  EXPECT_NEAR(real_at_word(e, s + 2), 1.0, 1e-12);
  EXPECT_NEAR(real_at_word(e, s + 4), 0.0, 1e-12);
  EXPECT_NEAR(real_at_word(e, s + 6), 1.0, 1e-12);
  EXPECT_NEAR(real_at_word(e, s + 16), -1.0, 1e-12);
  EXPECT_NEAR(real_at_word(e, s + 18), 0.0, 1e-12);
  EXPECT_NEAR(real_at_word(e, s + 20), -2.0, 1e-12);
  EXPECT_NEAR(real_at_word(e, s + 22), 2.0, 1e-12);
}

// ---- C_mgrpl_trelem on plain elements ----

struct ModeCase {
  int mode;
  bool copy;           // a new element results
  bool source_moves;   // the source is transformed (else the copy is)
  std::vector<std::string> display;  // with S the source, C the copy
};

// Modes 0, 2 and 10 move the element in place. Modes 1 and 11 move the source and leave a copy at
// the old place, while 21 and 31 leave the source and move the copy. Adding 100 to one of these
// copying modes gives the same result and display calls.
TEST_F(TransformTest, ModeTableOfPlainElements) {
  const ModeCase cases[] = {
      {0, false, true, {"C_meoper_trssho 1 0 S", "C_meoper_trssho 2 0 S", "SSR_ssr_ssr 5 0 S"}},
      {2, false, true, {}},
      {10, false, true, {}},
      {1, true, true, {"SSR_ssr_ssr 5 0 C", "C_meoper_trssho 1 1 C", "C_meoper_trssho 2 1 S", "SSR_ssr_ssr 5 0 S"}},
      {11, true, true, {"C_meoper_trssho 1 1 C"}},
      {101, true, true, {"SSR_ssr_ssr 5 0 C", "C_meoper_trssho 1 1 C", "C_meoper_trssho 2 1 S", "SSR_ssr_ssr 5 0 S"}},
      {111, true, true, {"C_meoper_trssho 1 1 C"}},
      {21, true, false, {"SSR_ssr_ssr 5 0 C", "C_meoper_trssho 1 1 C", "SSR_ssr_ssr 5 0 C"}},
      {31, true, false, {}},
      {121, true, false, {"SSR_ssr_ssr 5 0 C", "C_meoper_trssho 1 1 C", "SSR_ssr_ssr 5 0 C"}},
      {131, true, false, {}},
  };
  for (const auto& c : cases) {
    // Each mode gets a new line, because several modes move their source and the shifts would
    // otherwise add up. The log is reset after the line is built.
    const ElementPointer line = build->line(1, 2, 4, 2);
    qz::display::reset();
    ElementPointer result{};
    int status = -1;
    C_mgrpl_trelem(c.mode, kIdentity, kShift, &line, &result, &status);
    ASSERT_EQ(status, 0) << "mode " << c.mode;
    EXPECT_EQ(result.index != line.index, c.copy) << "mode " << c.mode;
    const ElementPointer& moved = c.source_moves ? line : result;
    const auto r = reals(moved, 5);
    expect_point(line_at(r, r[3]), 11, 7, "moved start");
    if (c.copy) {
      const ElementPointer& kept = c.source_moves ? result : line;
      const auto k = reals(kept, 5);
      expect_point(line_at(k, k[3]), 1, 2, "kept start");
    }
    std::vector<std::string> want;
    for (std::string s : c.display) {
      // The copy's index is known only after the call, so the table uses letters. Only the last
      // character is replaced; the S at the front of the SSR names must stay.
      s.back() == 'S' ? s.replace(s.size() - 1, 1, at_(line)) : s.replace(s.size() - 1, 1, at_(result));
      want.push_back(s);
    }
    EXPECT_EQ(display(), want) << "mode " << c.mode;
    EXPECT_MODEL_SOUND(model);
  }
}

// 1001 stands for mode 1 with the flag raised during the call: a copy results, and the flag is
// back at 0 afterwards. The second call has no 1000 in its code and must leave the host's own flag
// alone.
TEST_F(TransformTest, HeaderKeepCodeBehavesAsItsModeAndClearsTheFlag) {
  const ElementPointer line = build->line(1, 2, 4, 2);
  ElementPointer result{};
  int status = -1;
  C_mgrpl_trelem(1001, kIdentity, kShift, &line, &result, &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(result.index, line.index);
  EXPECT_EQ(C_mgrpl_gthdkeep(), 0);
  // A flag the host set stays set.
  C_mgrpl_sthdkeep(1);
  C_mgrpl_trelem(2, kIdentity, kShift, &line, &result, &status);
  EXPECT_EQ(C_mgrpl_gthdkeep(), 1);
}

TEST_F(TransformTest, HiddenLineDataGoesUnlessKept) {
  const std::int32_t word = 7;
  struct Case {
    int mode;
    bool on_copy;  // the hidden data checked is the copy's
    bool kept;
  };
  // The element checked is the one that moves: the source in modes 1, 2 and 10, the copy in mode
  // 21. Adding 1000 keeps its hidden data; mode 10 keeps it without that.
  const Case cases[] = {{1, false, false}, {1001, false, true}, {2, false, false},
                        {10, false, true}, {21, true, false}, {1021, true, true}};
  for (const auto& c : cases) {
    const ElementPointer line = build->line(1, 2, 4, 2);
    ASSERT_EQ(C_mgrpl_repadta(&line, 0, 5101, 1, &word), 0);
    ElementPointer result{};
    int status = -1;
    C_mgrpl_trelem(c.mode, kIdentity, kShift, &line, &result, &status);
    ASSERT_EQ(status, 0) << "mode " << c.mode;
    EXPECT_EQ(C_mgqry_gthiden(c.on_copy ? &result : &line), c.kept ? 1 : 0) << "mode " << c.mode;
    EXPECT_EQ(C_mgrpl_gthdkeep(), 0);
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(TransformTest, RefusalsAndOffsetCurves) {
  const ElementPointer line = build->line(1, 2, 4, 2);
  const ElementPointer text = build->text(0, 0, "A");
  const ElementPointer dim = build->dimension({1.0}, {line, text});
  (void)dim;
  ElementPointer result{};
  int status = -1;
  // A refused call must leave the model as it was, so this one snapshot is compared after the
  // three refusals.
  const auto before = build->raw().snapshot();
  C_mgrpl_trelem(0, kIdentity, kShift, &line, &result, &status);
  EXPECT_EQ(status, 1) << "member of a dimension";
  C_mgrpl_trelem(5, kIdentity, kShift, &text, &result, &status);
  EXPECT_EQ(status, 1) << "unknown mode";
  const ElementPointer dead{model, 12 * 90 + 1};
  C_mgrpl_trelem(0, kIdentity, kShift, &dead, &result, &status);
  EXPECT_EQ(status, 1) << "dead element";
  EXPECT_EQ(build->raw().snapshot(), before);

  const ElementPointer offset = store_reals(15, 2, std::vector<double>(8, 0.0));
  // Result and status are cleared first so that values left from the refusals cannot pass the
  // checks. An offset curve gives status 0 without a copy: the result is the source itself,
  // although mode 1 copies a plain line.
  result = {};
  status = -1;
  C_mgrpl_trelem(1, kIdentity, kShift, &offset, &result, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(result.index, offset.index);

  // This step comes last because it leaves the other model active.
  const int other = C_mltmi_miopen(12, 16);
  ASSERT_EQ(C_mltmi_miactv(other), 0);
  C_mgrpl_trelem(0, kIdentity, kShift, &text, &result, &status);
  EXPECT_EQ(status, 1) << "not in the active model";
}

TEST_F(TransformTest, FailedCopyLeavesNothing) {
  const ElementPointer line = build->line(1, 2, 4, 2);
  // Armed after the line is stored, so that the failure falls on the copy. The status is then 100,
  // not the 1 of a refusal, and no half-made element may remain.
  qz::vmi1::fail_store(1);
  const auto before = build->raw().snapshot();
  ElementPointer result{};
  int status = -1;
  C_mgrpl_trelem(21, kIdentity, kShift, &line, &result, &status);
  EXPECT_EQ(status, 100);
  EXPECT_EQ(result.index, 0);
  EXPECT_EQ(build->raw().snapshot(), before);
}

// ---- sets moved in place ----

TEST_F(TransformTest, SetMovesMemberByMemberWithTextRule) {
  UNITS.set_real(16, 0.0);
  const ElementPointer line = build->line(1, 2, 4, 2);
  const ElementPointer text = build->text(2, 1, "AB");
  // Angle 0, justification 0 (text starts at its position).
  const ElementPointer arc = build->arc(0, 0, 1, 0.0, kPi / 2);
  std::vector<double> sub(8, 0.0);
  sub[6] = 5.0;
  const ElementPointer data = store_reals(3009, 0, sub);
  // The sub-data comes first, and an entry with index 0 ends the list, as no count is passed.
  std::vector<ElementPointer> members{data, line, text, arc, {model, 0}};
  ElementPointer set{};
  int status = -1;
  C_mecrt_makset(3015, 12, 1, members.data(), &set, &status);
  ASSERT_EQ(status, 0);
  qz::display::reset();

  ElementPointer result{};
  const double mirror_double[5] = {0, 0, -1, 0, -2};  // x -> -2x, y -> 2y
  C_mgrpl_trelem(0, kIdentity, mirror_double, &set, &result, &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(result.index, set.index);
  // Type 3015 with subtype 12 has its sub-data rescaled as part of the set's transform: 5 times 2,
  // positive in spite of the mirror.
  EXPECT_EQ(real(data, 6), 10.0);
  // The line from (1, 2) to (4, 2) runs from (-2, 4) to (-8, 4), normalised
  // with its start below its end.
  const auto r = reals(line, 5);
  EXPECT_LT(r[3], r[4]);
  // The text and the arc mirrored.
  ASSERT_NO_FATAL_FAILURE(expect_mirrored_text(text));
  expect_mirrored_arc(arc);
  // Mode 0 highlights every shown member.
  const auto log = display();
  EXPECT_NE(std::find(log.begin(), log.end(), "C_disp_bright 4 " + at_(line)), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "C_disp_bright 4 " + at_(text)), log.end());
  EXPECT_MODEL_SOUND(model);
}

}  // namespace
}  // namespace qz::test
