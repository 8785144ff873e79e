// Tests of the placement services on built dimensions: the centre of a
// dimension line (line, arc, curve), the text move along a witness line,
// the datum and radius text places, and the justification ends of straight
// and angle dimensions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "QZDM/internal/dm_members.h"
#include "common/model_word.h"
#include "dm_fixture.h"
#include "qzssr.h"
#include "qzut1.h"
#include "support/curve_fixture.h"

namespace qz::test {
namespace {

// Fixture shared by the tests below. A test builds its elements with text_at and the inherited
// builders, runs one placement service on them, then reads the stored result back from the model
// with params or ends, so what is checked is the element itself and not just a return code.
class DimPlace : public DimModel {
 protected:
  // A text at (x, y) with the given real parameter 3 (the offset of a datum
  // text).
  ElementPointer text_at(double x, double y, double offset = 0.0) {
    TextParameters p{};
    p.reals[0] = 3.5f;
    p.reals[3] = static_cast<float>(offset);
    const double at[2] = {x, y};
    ElementPointer t{};
    // Starts at 1 so that a call which never sets the status fails the check below.
    int status = 1;
    C_merpl_puttxt(1, at, &p, 1, "1", &t, &status);
    EXPECT_EQ(status, 0);
    return t;
  }
  // Reads a text back in two calls: the first fills the parameters, the second fills only the
  // place in at. The caller's array must hold two doubles.
  static TextParameters params(const ElementPointer& t, double at[2]) {
    TextParameters p{};
    int kind[2], status = 1;
    C_cptxt_brktxt(2, &t, kind, nullptr, &p, nullptr, nullptr, &status);
    C_cptxt_brktxt(1, &t, kind, at, nullptr, nullptr, nullptr, &status);
    return p;
  }
  static void ends(const ElementPointer& e, double p1[2], double p2[2]) { C_fkdm1_dmendp(&e, p1, p2); }
};

TEST_F(DimPlace, CentreOfLineArcAndCurveDimensionLines) {
  struct Case {
    const char* what;
    ElementPointer line;
    std::vector<double> special;
    double x, y;
  };
  // h is both the cosine and the sine of 45 degrees, so (10 * h, 10 * h), about (7.071, 7.071), is
  // the middle of the first quarter of the circle with radius 10.
  const double r = 10.0, d = 2.0, h = std::sqrt(0.5);
  const ElementPointer circle = member(15, 1, circle_curve_reals(0.0, 0.0, r));
  // Stores a new curve at distance o from the circle. It refers to the circle by index, so the
  // circle must be in the model first; with o = 0 it coincides with the circle.
  auto offset = [&](double o) {
    const auto w = offset_curve_words(1.0, 0.0, 4.0, 1.0, o, circle.index);
    const std::int32_t hv[QZ_HEADER_VALUES] = {15, 2, 1};
    ElementPointer e{};
    int status = -1;
    C_mgcrt_stoelm_l(hv, static_cast<int>(w.size()), w.data(), qz::vmi::Word{}, &e, &status);
    EXPECT_EQ(status, 0);
    return e;
  };
  // For the line and the arc the last two special values bound the measured part: 0 to 10 gives x
  // = 5, 0 to pi / 2 gives 45 degrees. For curves the last four are two places, each a span number
  // and a position inside that span, with a quarter circle per span. Span 1 at 0.5 to span 2 at
  // 0.5 is 45 to 135 degrees, so the centre is at 90 degrees, and the offset of 2 shortens the
  // radius to 8.
  const Case cases[] = {
      {"a line", member(2, 1, {0.0, 1.0, 0.0, 0.0, 10.0}), {1.0, 0.0, 0.0, 10.0}, 5.0, 0.0},
      {"an arc", member(3, 1, {0.0, 0.0, 10.0, 0.0, 2 * kPi}), {1.0, 0.0, 0.0, kPi / 2}, 10 * h, 10 * h},
      {"a curve's first quarter", offset(0.0), {1.0, 0.0, 1.0, 0.0, 1.0, 1.0}, 10 * h, 10 * h},
      {"half a circle", offset(0.0), {1.0, 0.0, 1.0, 0.0, 3.0, 0.0}, 0.0, 10.0},
      {"an offset curve", offset(d), {1.0, 0.0, 1.0, 0.5, 2.0, 0.5}, 0.0, 10.0 - d},
  };
  for (const Case& c : cases) {
    const ElementPointer set = dim_set(3015, 1, c.special, {c.line, build->text(0, 0, "1")});
    C_fkdm2_dmprim(&set);
    // The centre is computed from the loaded slots, so the load must have put the dimension line
    // in slot 0 before the result means anything.
    ASSERT_EQ(qz::dm::slot(0).index, c.line.index) << c.what;
    // No expected centre lies at -99, so an unwritten result cannot pass for a computed one.
    double p[2] = {-99, -99};
    C_fkdm1_dmactr(&set, p);
    EXPECT_NEAR(p[0], c.x, 1e-7) << c.what;
    EXPECT_NEAR(p[1], c.y, 1e-7) << c.what;
  }
  // No special data, a curve place outside the curve, another element type:
  // nothing written.
  const ElementPointer nosdt = build->set(3015, 1, {member(2, 1, {0.0, 1.0, 0.0, 0.0, 10.0}), build->text(0, 0, "1")});
  // Span 9 lies beyond the end of the curve, since one turn is used up after four quarter spans.
  const ElementPointer outside = dim_set(3015, 1, {1.0, 0.0, 1.0, 0.0, 9.0, 0.0}, {offset(0.0), build->text(0, 0, "1")});
  const ElementPointer point = dim_set(3015, 1, {1.0, 0.0, 0.0, 1.0}, {build->text(0, 0, "1")});
  for (const ElementPointer& set : {nosdt, outside, point}) {
    C_fkdm2_dmprim(&set);
    // The slot is replaced after the load, because loading would fill it again from the set. This
    // puts an element in slot 0 that is neither line, arc nor curve.
    if (set.index == point.index) qz::dm::set_slot(0, build->point(1, 1));
    double p[2] = {-99, -99};
    C_fkdm1_dmactr(&set, p);
    EXPECT_EQ(p[0], -99.0) << set.index;
  }
}

TEST_F(DimPlace, TheTextMovesAlongItsWitnessLine) {
  for (int subtype : {9, 10}) {
    const ElementPointer line = line_member(1, 0, 0, 10, 0);
    // The witness line is vertical at x = 5 and meets the dimension line at (5, 0). The target (6,
    // 3) is therefore projected to (5, 3): the text keeps x = 5 and takes only the new height.
    const ElementPointer wit = line_member(2, 5, -5, 5, 0);
    const ElementPointer text = text_at(5, 1);
    const ElementPointer set = dim_set(3015, subtype, {10.0}, {line, wit, text});
    qz::display::reset();
    const double to[2] = {6.0, 3.0};
    EXPECT_EQ(C_fkdm2_dmtxtm(&set, to), 0);
    double at[2];
    params(text, at);
    EXPECT_NEAR(at[0], 5.0, 1e-12);
    EXPECT_NEAR(at[1], 3.0, 1e-12);
    double a[2], b[2];
    ends(wit, a, b);
    EXPECT_NEAR(a[0], 5.0, 1e-12);
    EXPECT_NEAR(a[1], -5.0, 1e-12);
    EXPECT_NEAR(b[0], 5.0, 1e-12);
    EXPECT_NEAR(b[1], 3.0, 1e-12) << "the witness line reaches the text";
    // A successful move also changes the subtype of the set, 9 to 21 and 10 to 22.
    EXPECT_EQ(C_mgqry_getsgt(&set), subtype == 9 ? 21 : 22);
    const std::string w = "@" + std::to_string(model) + ":" + std::to_string(wit.index);
    const std::string t = "@" + std::to_string(model) + ":" + std::to_string(text.index);
    std::vector<std::string> drawn;
    for (const std::string& s : qz::display::log()) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      if (s.rfind("SSR_ssr_ssr", 0) == 0) drawn.push_back(s);
    }
    // The comparison is exact, so order and number count: both elements are handled with 1 before
    // either is handled with 0, and the witness line precedes the text in each pass.
    EXPECT_EQ(drawn, (std::vector<std::string>{"SSR_ssr_ssr 5 1 " + w, "SSR_ssr_ssr 5 1 " + t,
                                               "SSR_ssr_ssr 5 0 " + w, "SSR_ssr_ssr 5 0 " + t}));
  }
  // In a rubber band the screen is left alone.
  const ElementPointer wit = line_member(2, 5, -5, 5, 0);
  const ElementPointer set = dim_set(3015, 9, {10.0}, {line_member(1, 0, 0, 10, 0), wit, text_at(5, 1)});
  DMDTA.word(qz::dm::dta::kRubberBandWait) = 1;
  qz::display::reset();
  const double to[2] = {4.0, 8.0};
  // The move itself still succeeds in a rubber band; only the display calls are left out.
  EXPECT_EQ(C_fkdm2_dmtxtm(&set, to), 0);
  DMDTA.word(qz::dm::dta::kRubberBandWait) = 0;
  for (const std::string& s : qz::display::log()) EXPECT_NE(s.rfind("SSR_ssr_ssr", 0), 0u) << s;
}

TEST_F(DimPlace, ATextMoveBeforeTheCrossingOrBehindTheStartIsRefused) {
  const ElementPointer wit = line_member(2, 5, -5, 5, 0);
  const ElementPointer set = dim_set(3015, 9, {10.0}, {line_member(1, 0, 0, 10, 0), wit, text_at(5, 1)});
  const ElementPointer bare = dim_set(3015, 9, {10.0}, {line_member(1, 0, 0, 10, 0), text_at(5, 1)});
  C_fkdm2_dmprim(&bare);  // its blank-free load, so that the refusal changes nothing
  struct Case {
    const ElementPointer* set;
    double x, y;
  };
  // On the witness line, which starts at y = -5 and meets the dimension line at y = 0, the targets
  // project to y = -2 (between start and crossing), then -7 and -15 (behind the start). The last
  // case has a valid target but its set has no witness line.
  const Case cases[] = {{&set, 6.0, -2.0}, {&set, 6.0, -7.0}, {&set, 6.0, -15.0}, {&bare, 6.0, 3.0}};
  for (const Case& c : cases) {
    C_fkdm2_dmprim(c.set);
    // Taken after the load, so that anything the load writes is not counted as a change made by
    // the refused move.
    const auto before = build->raw().snapshot();
    const double to[2] = {c.x, c.y};
    EXPECT_EQ(C_fkdm2_dmtxtm(c.set, to), 300) << c.x << ", " << c.y;
    EXPECT_EQ(build->raw().snapshot(), before);
  }
  // A text that may not be changed (its model is not the active one).
  C_fkdm2_dmprim(&set);
  const auto before = build->raw().snapshot();
  const int other = C_mltmi_miopen(12, 16);
  ASSERT_GT(other, 0);
  ASSERT_EQ(C_mltmi_miactv(other), 0);
  // Active and current model are set separately here: the other model stays active while the one
  // holding the set is current, which is the state the refusal depends on.
  ASSERT_EQ(C_mltmi_micrnt(model), 0);
  const double to[2] = {6.0, 3.0};
  EXPECT_EQ(C_fkdm2_dmtxtm(&set, to), 300);
  ASSERT_EQ(C_mltmi_miactv(model), 0);
  EXPECT_EQ(build->raw().snapshot(), before);
  // Still 9, where an accepted move would have made it 21.
  EXPECT_EQ(C_mgqry_getsgt(&set), 9);
}

TEST_F(DimPlace, DatumTextsSitAtTheLineEndJustifiedByItsDirection) {
  struct Case {
    double x1, y1, x2, y2;
    int code;
    int just, next;
    double x, y;
  };
  // The two directions lie either side of the limit at which a steep downward line stops counting
  // as running to the right: at -89.8 degrees the justification is still 4, at -89.95 it is 0.
  const double c = std::cos(-89.8 * kPi / 180), s = std::sin(-89.8 * kPi / 180);
  const double c2 = std::cos(-89.95 * kPi / 180), s2 = std::sin(-89.95 * kPi / 180);
  // Each line is 10 long and the text offset is 1, so the text sits 9 along from the first point:
  // (9, 0) on the first line, (1, 5) on the one running left from (10, 5). The code decides the
  // second value, 0 for 3015 and 5 for 3019 and 3020.
  const Case cases[] = {
      {0, 0, 10, 0, 3015, 4, 0, 9.0, 0.0},
      {10, 5, 0, 5, 3019, 0, 5, 1.0, 5.0},
      {0, 0, 10 * c, 10 * s, 3015, 4, 0, 9 * c, 9 * s},
      {0, 0, 10 * c2, 10 * s2, 3015, 0, 0, 9 * c2, 9 * s2},
      {0, 0, 0, 10, 3020, 4, 5, 0.0, 9.0},
  };
  for (const Case& k : cases) {
    const ElementPointer line = line_member(1, k.x1, k.y1, k.x2, k.y2);
    const ElementPointer text = text_at(50, 50, 1.0);
    EXPECT_EQ(C_fkdm2_dt2pos(k.code, &line, &text), 0);
    double at[2];
    const TextParameters p = params(text, at);
    EXPECT_EQ(p.ints[5], k.just) << k.x2 << ", " << k.y2;
    EXPECT_EQ(p.ints[6], k.next) << k.code;
    EXPECT_NEAR(at[0], k.x, 1e-9) << k.x2 << ", " << k.y2;
    EXPECT_NEAR(at[1], k.y, 1e-9) << k.x2 << ", " << k.y2;
    int angle = 0, just = 0;
    // The unit direction turned clockwise by 90 degrees; a line from (0, 0) to (10, 0) gives (0,
    // -1). Dividing by 10 is right only because every case has that length.
    const double n[2] = {(k.y2 - k.y1) / 10, -(k.x2 - k.x1) / 10};
    C_fkdm2_txtang(n[0], n[1], &angle, &just);
    EXPECT_EQ(p.ints[0], angle);
  }
}

TEST_F(DimPlace, RadiusTextsSitAtTheFreeEndOfTheExtensionArc) {
  struct Case {
    double x2, y2;  // the dimension line runs from the origin to here
    int mark;
    int just;
    double x, y;
  };
  const double h = 10 * std::sqrt(0.5);
  // The arc runs from (10, 0) to (h, h). Mark 1 puts the text at the second end, mark 0 at the
  // first, and changing the mark also swaps the justification between 4 and 0 for the same
  // dimension line.
  const Case cases[] = {
      {10, 0, 1, 4, h, h},  // 180 degrees from the second end to the first: inside 0 to 1800
      {10, 0, 0, 0, 10, 0},
      {0, 10, 1, 0, h, h},  // 270 degrees: outside
      {0, 10, 0, 4, 10, 0},
  };
  for (const Case& c : cases) {
    const ElementPointer line = line_member(1, 0, 0, c.x2, c.y2);
    const ElementPointer arc = member(3, 2, {0.0, 0.0, 10.0, 0.0, kPi / 4});
    C_mgrpl_chghend1(&arc, c.mark);
    const ElementPointer text = text_at(50, 50);
    EXPECT_EQ(C_fkdm2_rddpos(1, &line, &arc, &text), 0);
    double at[2];
    const TextParameters p = params(text, at);
    EXPECT_EQ(p.ints[5], c.just) << c.x2 << " mark " << c.mark;
    EXPECT_EQ(p.ints[6], 2);
    EXPECT_NEAR(at[0], c.x, 1e-9);
    EXPECT_NEAR(at[1], c.y, 1e-9);
  }
}

// A straight dimension of `subtype` between the witness lines from (0, 0)
// to (0, 6) and from (10, 0) to (10, 6), its dimension line at y = 5.
struct StraightSet {
  ElementPointer set, w1, w2;
};

TEST_F(DimPlace, JustificationEndOfAStraightDimension) {
  auto make = [&](int type, int subtype, bool second_witness = true) {
    StraightSet s;
    s.w1 = line_member(2, 0, 0, 0, 6);
    s.w2 = line_member(3, 10, 0, 10, 6);
    std::vector<ElementPointer> list{line_member(1, 0, 5, 10, 5), s.w1, text_at(5, 6)};
    // Without it the second witness line still exists in the model but is not a member of the set.
    if (second_witness) list.push_back(s.w2);
    s.set = dim_set(type, subtype, {10.0}, list);
    return s;
  };
  // off lies on neither witness line, so it can never match; up runs along the witness lines and
  // side across them.
  const double A[2] = {0, 0}, B[2] = {10, 0}, off[2] = {3, 3}, up[2] = {0, 1}, side[2] = {1, 0};
  struct Case {
    const char* what;
    StraightSet s;
    const double *a, *b, *va, *vb;
    bool hide_w1;
    int want;
    double x, y;
  };
  const Case cases[] = {
      {"A at witness line 1", make(3015, 1), A, B, up, up, false, 1, 0, 5},
      {"B at witness line 2", make(3015, 2), off, B, up, up, false, 2, 10, 5},
      {"B when witness line 1 is hidden", make(3015, 3), A, B, up, up, true, 2, 10, 5},
      {"a vector across the witness line", make(3015, 7), A, B, side, up, false, 0, -1, -1},
      {"no match", make(3015, 1), off, off, up, up, false, 0, -1, -1},
      {"type 3016", make(3016, 1), A, B, up, up, false, 0, -1, -1},
      {"subtype 9", make(3015, 9), A, B, up, up, false, 0, -1, -1},
      {"one witness line", make(3015, 1, false), A, B, up, up, false, 0, -1, -1},
  };
  for (const Case& c : cases) {
    if (c.hide_w1) C_mgrpl_sethidb(1, &c.s.w1);
    // The cases without a match expect this same (-1, -1), which shows that the point was left
    // alone.
    double out[2] = {-1, -1};
    EXPECT_EQ(C_fkdm2_jstang(1, &c.s.set, c.a, c.b, c.va, c.vb, out), c.want) << c.what;
    EXPECT_NEAR(out[0], c.x, 1e-9) << c.what;
    EXPECT_NEAR(out[1], c.y, 1e-9) << c.what;
  }
  // A matched point on the dimension line itself makes no line to the crossing.
  const ElementPointer w1 = line_member(2, 0, 5, 0, 8);
  const ElementPointer set = dim_set(3015, 1, {10.0}, {line_member(1, 0, 5, 10, 5), w1, line_member(3, 10, 0, 10, 6),
                                                        text_at(5, 6)});
  // This is both the start of the witness line and its crossing with the dimension line, so the
  // distance between them is zero and no direction can be formed.
  const double on[2] = {0, 5};
  double out[2] = {-1, -1};
  EXPECT_EQ(C_fkdm2_jstang(1, &set, on, off, up, up, out), 0);
  EXPECT_EQ(out[0], -1.0) << "the out point is restored";
}

TEST_F(DimPlace, JustificationEndOfAnAngleDimension) {
  // Lines run from their first point to the second with the normal on
  // their left.
  const ElementPointer below = build->line(5, 0, -5, 0);  // normal (0, -1): y > 0 is its negative side
  const ElementPointer above = build->line(-5, 0, 5, 0);  // normal (0, 1)
  const double A[2] = {0, 0}, B[2] = {10, 0};
  auto make = [&](int type, int subtype) {
    StraightSet s;
    s.w1 = line_member(2, 0, 0, 0, 6);
    s.w2 = line_member(3, 10, 0, 10, 6);
    s.set = dim_set(type, subtype, {10.0}, {line_member(1, 0, 5, 10, 5), s.w1, s.w2, text_at(5, 6)});
    return s;
  };
  struct Case {
    const char* what;
    StraightSet s;
    ElementPointer l1, l2;
    bool hide_w1;
    int want;
    double x, y;
  };
  const Case cases[] = {
      {"A with witness line 1", make(3015, 1), below, below, false, 1, 0, 5},
      {"the far end on the positive side of line 1", make(3015, 1), above, below, false, 2, 10, 5},
      {"both on the positive side", make(3015, 1), above, above, false, 0, -1, -1},
      {"a hidden witness line still moves the point", make(3015, 7), below, below, true, 0, 0, 5},
      {"type 3021", make(3021, 1), below, below, false, 0, -1, -1},
      {"subtype 8", make(3015, 8), below, below, false, 0, -1, -1},
  };
  for (const Case& c : cases) {
    if (c.hide_w1) C_mgrpl_sethidb(1, &c.s.w1);
    double out[2] = {-1, -1};
    EXPECT_EQ(C_fkdm2_jstang2(7, &c.s.set, &c.l1, &c.l2, A, B, out), c.want) << c.what;
    EXPECT_NEAR(out[0], c.x, 1e-9) << c.what;
    EXPECT_NEAR(out[1], c.y, 1e-9) << c.what;
  }
}

}  // namespace
}  // namespace qz::test
