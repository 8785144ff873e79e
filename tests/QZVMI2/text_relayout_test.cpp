// Texts and leader notes under the element transform: a copied vertical
// text turned horizontal, the text of a line-leader note laid out again
// beside its moved bend (offset rule, scale, the set that moved, display
// calls), and the leader lines of a point-leader note rebuilt towards their
// point symbol. Every change of the model is followed by the invariant
// checker.
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "plane_transforms.h"
#include "qzincl.h"
#include "qzincl_text.h"
#include "qzparts2.h"
#include "qzssr.h"
#include "qzsy.h"
#include "qzut1.h"
#include "qzut4.h"
#include "qzvmi2.h"
#include "support/qz_text.h"
#include "support/xform_fixture.h"

namespace qz::test {
namespace {

const double kQuarter2[5] = {0, 0, 0, 1, 2};   // quarter turn and scale 2

class TextRelayout : public XformModel {
 protected:
  void SetUp() override {
    XformModel::SetUp();
    qz::reset_text_blocks();
    UNITS.set_real(8, kResolution);
    SYCOM.set_real(264, 0.5);
    SYCOM.set_real(272, 1.0);
    KANJI.word(8) = 0;
  }
  void TearDown() override {
    qz::reset_text_blocks();
    XformModel::TearDown();
  }

  // Height 3, character width 2 (real 1), spacing 0.5 (real 2).
  static TextParameters params() { return qz::test::sample_text_parameters(); }
  ElementPointer make(std::array<int, 2> kind, std::vector<double> g, const std::string& text) {
    TextParameters p = params();
    int st = -1;
    const ElementPointer e = qz::test::make_text(model, 0, kind, std::move(g), p, text, st);
    EXPECT_EQ(st, 0);
    EXPECT_MODEL_SOUND(model);
    return e;
  }
  using Broken = qz::test::BrokenText;
  static Broken brk(const ElementPointer& e, int mode = 0) { return qz::test::break_text(e, mode); }
  ElementPointer transform(int mode, const ElementPointer& e, const double* to, const double* from = kIdentity) {
    ElementPointer result{};
    int status = -1;
    C_mgrpl_trelem(mode, from, to, &e, &result, &status);
    EXPECT_EQ(status, 0) << "mode " << mode;
    EXPECT_MODEL_SOUND(model);
    return result;
  }
};

// ---- vertical text ----

TEST_F(TextRelayout, CopiedVerticalTextBecomesHorizontalWithItsText) {
  for (const int mode : {1, 11, 21, 31, 101, 131}) {
    KANJI.word(8) = 4;
    const ElementPointer t = make({1000, 0}, {1, 2}, "AB ");
    ASSERT_EQ(C_mgqry_getsgt(&t), 4);
    ASSERT_EQ(C_cptxt_putvtmax(&t, 1), 0);
    KANJI.word(8) = 0;
    const ElementPointer c = transform(mode, t, kShift);
    ASSERT_NE(c.index, t.index) << "mode " << mode;
    EXPECT_EQ(C_mgqry_getsgt(&c), 0) << "mode " << mode;
    EXPECT_EQ(C_mgqry_getsgt(&t), 4) << "the source stays vertical, mode " << mode;
    // The text of the copy is the vertical text without its padding,
    // re-padded as a horizontal text (trailing blanks trimmed on reading).
    const Broken b = brk(c);
    EXPECT_EQ(b.status, 0);
    EXPECT_EQ(b.text, "AB") << "mode " << mode;
    EXPECT_EQ(brk(t, 3).text, "AB ");
    const bool copy_moves = mode == 21 || mode == 31 || mode == 131;
    EXPECT_EQ(b.g[0], copy_moves ? 11.0 : 1.0) << "mode " << mode;
    EXPECT_EQ(brk(t).g[0], copy_moves ? 1.0 : 11.0) << "mode " << mode;
  }
  // A vertical text that moves itself stays vertical.
  KANJI.word(8) = 4;
  const ElementPointer t = make({1000, 0}, {1, 2}, "CD");
  ASSERT_EQ(C_cptxt_putvtmax(&t, 2), 0);
  KANJI.word(8) = 0;
  EXPECT_EQ(transform(0, t, kShift).index, t.index);
  EXPECT_EQ(C_mgqry_getsgt(&t), 4);
  EXPECT_EQ(brk(t, 3).text, "CD");
}

// ---- line-leader notes ----

class LeaderRelayout : public TextRelayout {
 protected:
  // A line leader: arrow (0, 0), bend (10, 10), text "ABC" at (10 + d, 10).
  ElementPointer note(double d) { return make({3018, 1}, {0, 0, 10, 10, 10 + d, 10}, "ABC"); }
  ElementPointer text_of(const ElementPointer& n) {
    int kind[2] = {0, 0}, count = 0, st = -1;
    ElementPointer legs[2] = {}, text{};
    C_cptxt_spttxt(&n, kind, &count, legs, &text, &st);
    EXPECT_EQ(st, 0);
    return text;
  }
  // Rewrites the justification (integer 5) of the note's text record.
  void justify(const ElementPointer& n, int j) {
    const ElementPointer t = text_of(n);
    std::int32_t w = 0;
    ASSERT_EQ(C_mgqry_retrve_l(&t, 1, 2, &w), 0);
    auto u = static_cast<std::uint32_t>(w);
    u = (u & ~qz::geom::kTextJustifyMask) | (static_cast<std::uint32_t>(j) << qz::geom::kTextJustifyShift);
    w = static_cast<std::int32_t>(u);
    C_mgrpl_replce_l(&t, 1, 2, &w);
    ASSERT_EQ(brk(n, 2).p.ints[5], j);
  }
  // The text sits level with the bend at the offset d from it.
  void expect_text_beside_bend(const ElementPointer& n, double d, const std::string& why) {
    const Broken b = brk(n, 1);
    ASSERT_EQ(b.status, 0) << why;
    EXPECT_NEAR(b.g[4] - b.g[2], d, 1e-9) << why;
    EXPECT_NEAR(b.g[5], b.g[3], 1e-9) << why;
  }
};

// The offset taken before the move, by side and justification: one shorter
// than real 1 (2.0) on the side away from the justification becomes 1.1
// resolutions on the justified side; it is then scaled by the transform.
TEST_F(LeaderRelayout, OffsetRuleAndScale) {
  struct Case {
    double d;
    int justification;
    double kept;  // the offset the text keeps (before scaling)
  };
  const double step = 1.1 * kResolution;
  const Case cases[] = {
      {10, 0, 10}, {-10, 4, -10}, {-1, 0, step}, {1, 4, -step}, {1, 0, 1}, {-1, 4, -1},
  };
  const double half[5] = {0, 0, 1, 0, 2};  // from a record of scale 2: ratio 1/2
  for (const auto& c : cases) {
    const std::string why = "d " + std::to_string(c.d) + ", justification " + std::to_string(c.justification);
    ElementPointer n = note(c.d);
    justify(n, c.justification);
    transform(0, n, kQuarter2);
    // The arrow and bend turned and scaled, the text laid out beside the bend.
    const Broken b = brk(n, 1);
    EXPECT_NEAR(b.g[0], 0.0, 1e-9);
    EXPECT_NEAR(b.g[2], -20.0, 1e-9);
    EXPECT_NEAR(b.g[3], 20.0, 1e-9);
    expect_text_beside_bend(n, 2 * c.kept, why + ", scale 2");
    EXPECT_EQ(brk(n).text, "ABC");
    n = note(c.d);
    justify(n, c.justification);
    transform(0, n, kQuarter, half);
    expect_text_beside_bend(n, c.kept / 2, why + ", scale 1/2");
  }
}

// Moves and copies: the note that moved is laid out again, the other one is
// left as it was; with the re-layout only modes 1 and 101 draw the new set
// before the finish (S the source, C the copy).
TEST_F(LeaderRelayout, MovesAndCopiesByMode) {
  struct Case {
    int mode;
    bool source_moves;
    std::vector<std::string> display;
  };
  const Case cases[] = {
      {0, true, {}},
      {2, true, {}},
      {1, true, {"SSR_ssr_ssr 5 0 C", "SSR_ssr_ssr 5 0 S"}},
      {11, true, {}},
      {101, true, {"SSR_ssr_ssr 5 0 C", "SSR_ssr_ssr 5 0 S"}},
      {21, false, {"SSR_ssr_ssr 5 0 C"}},
      {31, false, {}},
      {121, false, {"SSR_ssr_ssr 5 0 C"}},
      {131, false, {}},
  };
  for (const auto& c : cases) {
    const std::string why = "mode " + std::to_string(c.mode);
    const ElementPointer n = note(10);
    qz::display::reset();
    const ElementPointer r = transform(c.mode, n, kQuarter);
    const bool copy = c.mode != 0 && c.mode != 2;
    EXPECT_EQ(r.index != n.index, copy) << why;
    const ElementPointer& moved = c.source_moves ? n : r;
    // Turned about the origin: bend (-10, 10); the text stays level and to
    // the right of it instead of turning with the note.
    const Broken b = brk(moved, 1);
    EXPECT_NEAR(b.g[2], -10.0, 1e-9) << why;
    EXPECT_NEAR(b.g[3], 10.0, 1e-9) << why;
    expect_text_beside_bend(moved, 10, why);
    if (copy) {
      const ElementPointer& kept = c.source_moves ? r : n;
      const Broken k = brk(kept, 1);
      EXPECT_NEAR(k.g[2], 10.0, 1e-9) << why;
      EXPECT_NEAR(k.g[4], 20.0, 1e-9) << why;
      EXPECT_NEAR(k.g[5], 10.0, 1e-9) << why;
      std::vector<std::string> want;
      for (std::string s : c.display) {
        s.replace(s.size() - 1, 1, s.back() == 'S' ? at_(n) : at_(r));
        want.push_back(s);
      }
      // Drawing calls only (the text services also measure the text).
      std::vector<std::string> drawn;
      for (const auto& line : qz::display::log())
        if (line.rfind("SSR_ssr_ssr ", 0) == 0) drawn.push_back(line);
      EXPECT_EQ(drawn, want) << why;
    }
  }
}

// A mirror with a negative scale turns the offset round with the note; a
// note whose text cannot be read is transformed without a re-layout.
TEST_F(LeaderRelayout, MirrorAndNoteWithoutText) {
  const ElementPointer n = note(10);
  transform(0, n, kMirrorY);
  const Broken b = brk(n, 1);
  EXPECT_NEAR(b.g[2], -10.0, 1e-9);
  expect_text_beside_bend(n, -10, "mirrored");

  const ElementPointer bare = make({3018, 1}, {0, 0, 10, 10}, "");
  transform(0, bare, kQuarter);
  const Broken e = brk(bare, 1);
  EXPECT_NEAR(e.g[0], 0.0, 1e-9);
  EXPECT_NEAR(e.g[2], -10.0, 1e-9);
  EXPECT_NEAR(e.g[3], 10.0, 1e-9);
}

// ---- point-leader notes ----

// Start and end points of a line record.
std::array<double, 4> line_ends(const std::vector<double>& r) {
  return {r[2] * r[0] + r[3] * r[1], r[2] * r[1] - r[3] * r[0], r[2] * r[0] + r[4] * r[1], r[2] * r[1] - r[4] * r[0]};
}

bool near_point(double x, double y, double px, double py) {
  return std::abs(x - px) < 1e-9 && std::abs(y - py) < 1e-9;
}
// The line a has the ends of b moved by (dx, dy), in either order.
bool same_ends(const std::array<double, 4>& a, const std::array<double, 4>& b, double dx, double dy) {
  const bool forward = near_point(a[0], a[1], b[0] + dx, b[1] + dy) && near_point(a[2], a[3], b[2] + dx, b[3] + dy);
  const bool back = near_point(a[0], a[1], b[2] + dx, b[3] + dy) && near_point(a[2], a[3], b[0] + dx, b[1] + dy);
  return forward || back;
}

// The lines of a point leader are rebuilt from their start to the point the
// symbol library gives (the symbol's position); a line before the symbol
// only moves. In the copy modes the lines of the resulting note are rebuilt.
TEST_F(TextRelayout, PointLeaderLinesRunToTheirSymbol) {
  for (const int mode : {0, 21, 1}) {
    const std::string why = "mode " + std::to_string(mode);
    const ElementPointer before = build->line(0, 0, 3, 0);
    const ElementPointer symbol = store_reals(2002, 2, {1, 2, 1, 0, 4});
    const ElementPointer leg = build->line(5, 5, 7, 7);  // does not reach the symbol
    const ElementPointer text = build->text(1, 2, "AB");
    const ElementPointer n = build->set(3018, 3, {before, symbol, leg, text});
    // The stored start of each line (the record's start parameter).
    const auto leg_was = line_ends(reals(leg, 5));
    const auto before_was = line_ends(reals(before, 5));
    qz::symbol::calls().clear();
    const ElementPointer r = transform(mode, n, kShift);
    const auto m = members(r);
    ASSERT_EQ(m.size(), 4u) << why;
    const bool result_moved = mode != 1;
    const double dx = result_moved ? 10 : 0, dy = result_moved ? 5 : 0;
    const auto q = reals(m[1], 5);
    EXPECT_NEAR(q[0], 1 + dx, 1e-9) << why;
    EXPECT_NEAR(q[1], 2 + dy, 1e-9) << why;
    const auto rebuilt = line_ends(reals(m[2], 5));
    // It starts at the moved line's start (the normalisation of the moved
    // line decides which of its two ends that is).
    EXPECT_TRUE(near_point(rebuilt[0], rebuilt[1], leg_was[0] + dx, leg_was[1] + dy) ||
                near_point(rebuilt[0], rebuilt[1], leg_was[2] + dx, leg_was[3] + dy))
        << why;
    EXPECT_NEAR(rebuilt[2], 1 + dx, 1e-9) << why;
    EXPECT_NEAR(rebuilt[3], 2 + dy, 1e-9) << why;
    const auto first = line_ends(reals(m[0], 5));
    EXPECT_TRUE(same_ends(first, before_was, dx, dy)) << why << ": the line before the symbol only moves";
    ASSERT_EQ(qz::symbol::calls().size(), 1u) << why;
    if (mode == 1) {
      // The source moved as a whole; its lines are not rebuilt.
      EXPECT_TRUE(same_ends(line_ends(reals(leg, 5)), leg_was, 10, 5));
    }
  }
}

// ---- part elements ----

// A copied part element (type 2003, subtype 30) drawn with its box is not
// drawn when the parts library takes its display over (answer 0); with the
// no-box bit set the library is not asked. Other drawing stays.
TEST_F(TextRelayout, CopiedPartElementDrawnByThePartsLibrary) {
  struct Case {
    int mode;
    int no_box;
    int answer;
    std::vector<std::string> display;  // drawing calls, S the source, C the copy
    bool asked;
  };
  const Case cases[] = {
      {1, 0, 0, {"SSR_ssr_ssr 5 0 S"}, true},
      {1, 0, 1, {"SSR_ssr_ssr 5 0 C", "SSR_ssr_ssr 5 0 S"}, true},
      {1, 1, 0, {"SSR_ssr_ssr 5 0 C", "SSR_ssr_ssr 5 0 S"}, false},
      {101, 0, 0, {"SSR_ssr_ssr 5 0 S"}, true},
      {21, 0, 0, {"SSR_ssr_ssr 5 0 C"}, true},
      {21, 1, 0, {"SSR_ssr_ssr 5 0 C", "SSR_ssr_ssr 5 0 C"}, false},
      {121, 0, 1, {"SSR_ssr_ssr 5 0 C", "SSR_ssr_ssr 5 0 C"}, true},
  };
  for (const auto& c : cases) {
    const std::string why = "mode " + std::to_string(c.mode) + ", no-box " + std::to_string(c.no_box) +
                            ", answer " + std::to_string(c.answer);
    const ElementPointer part = store_reals(2003, 30, {1, 2, 1, 0, 1});
    C_mgrpl_setnbxb(c.no_box, &part);
    qz::parts::show_answer() = c.answer;
    qz::parts::show_calls().clear();
    qz::display::reset();
    const ElementPointer r = transform(c.mode, part, kShift);
    ASSERT_NE(r.index, part.index) << why;
    std::vector<std::string> want, drawn;
    for (std::string s : c.display) {
      s.replace(s.size() - 1, 1, s.back() == 'S' ? at_(part) : at_(r));
      want.push_back(s);
    }
    for (const auto& line : qz::display::log())
      if (line.rfind("SSR_ssr_ssr ", 0) == 0) drawn.push_back(line);
    EXPECT_EQ(drawn, want) << why;
    const auto asked = c.asked ? std::vector<std::string>{"C_parts_chgsmsho 1 4 " + at_(r)} : std::vector<std::string>{};
    // Mode 21 and 121 ask once, at the finish.
    EXPECT_EQ(qz::parts::show_calls(), asked) << why;
  }
  qz::parts::show_answer() = 1;
}

}  // namespace
}  // namespace qz::test
