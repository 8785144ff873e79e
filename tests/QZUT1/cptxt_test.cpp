// Tests of the text services: text parameters, making, breaking up and
// changing texts and leader notes (line leaders, circle and marker notes,
// gap notes), trimming of stored texts, vertical-text padding and the
// failures of each. Every change of a model is followed by the invariant
// checker.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/model_word.h"
#include "qzincl.h"
#include "qzincl_text.h"
#include "qzssr.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"
#include "support/qz_model.h"
#include "support/qz_text.h"

namespace qz::test {
namespace {

constexpr double kRes = 0.001;
constexpr double kF1 = 0.5;  // SYCOM byte 264
constexpr double kF2 = 1.0;  // SYCOM byte 272

struct Ends {
  double sx, sy, ex, ey;
};

class TextServices : public BuiltModel {
 protected:
  void SetUp() override {
    BuiltModel::SetUp();
    qz::reset_text_blocks();
    UNITS.set_real(8, kRes);
    SYCOM.set_real(264, kF1);
    SYCOM.set_real(272, kF2);
    KANJI.word(8) = 0;
  }
  void TearDown() override {
    qz::reset_text_blocks();
    BuiltModel::TearDown();
  }

  // Height 3, character width 2, spacing 0.5; the given leader style.
  static TextParameters params(int style = 0) { return sample_text_parameters(style); }

  ElementPointer make(std::array<int, 2> kind, std::vector<double> g, TextParameters& p, std::string text,
                      int expect = 0, int mode = 0) {
    int st = -1;
    const ElementPointer e = make_text(model, mode, kind, std::move(g), p, text, st);
    EXPECT_EQ(st, expect);
    EXPECT_MODEL_SOUND(model);
    return e;
  }

  using Broken = BrokenText;
  static Broken brk(const ElementPointer& e, int mode = 0) { return break_text(e, mode); }

  int modify(int mode, const ElementPointer& e, std::vector<double> g, TextParameters* p, std::string text) {
    g.resize(6, 0.0);
    int kind[2] = {0, 0};
    int st = -1;
    std::vector<char> buf(text.begin(), text.end());
    buf.resize(std::max<std::size_t>(buf.size(), 1));
    const int result = C_cptxt_modtxt(mode, &e, kind, g.data(), p, static_cast<int>(text.size()), buf.data(), &st);
    EXPECT_EQ(result, st);
    EXPECT_MODEL_SOUND(model);
    return st;
  }

  struct Split {
    int kind[2] = {0, 0};
    int count = -1;
    ElementPointer members[2] = {};
    ElementPointer text{};
    int status = -1;
  };
  Split split(const ElementPointer& e) {
    Split s;
    C_cptxt_spttxt(&e, s.kind, &s.count, s.members, &s.text, &s.status);
    return s;
  }

  static Ends ends(const ElementPointer& line) {
    double r[5];
    EXPECT_EQ(C_mgqry_retrve(&line, 5, 0, r), 0);
    const double a = r[0], b = r[1], c = r[2];
    // Point at parameter t: c (a, b) + t (b, -a).
    return {c * a + r[3] * b, c * b - r[3] * a, c * a + r[4] * b, c * b - r[4] * a};
  }

  std::vector<ElementPointer> members_of(const ElementPointer& set) {
    std::vector<ElementPointer> out;
    for (int i = 0;; ++i) {
      ElementPointer m{};
      if (C_meqry_getmem(&set, 1, i, &m) != 0 || m.index == 0) break;
      out.push_back(m);
    }
    return out;
  }

  int count_type(int type) {
    int n = 0;
    for (int h = 1; h < MODEL.word(4); h += 12) {
      const ElementPointer e{model, h};
      int st = 1;
      C_mgqry_ptrchk(&e, &st);
      if (st == 0 && C_mgqry_getgt(&e) == type) ++n;
    }
    return n;
  }
};

// ---- parameters ----

TEST_F(TextServices, ParametersMoveBetweenArrayAndBlocksByMode) {
  TextParameters p{};
  for (int k = 0; k < 5; ++k) p.reals[k] = 1.5f + static_cast<float>(k);
  for (int k = 0; k < 9; ++k) p.ints[k] = 10 + k;
  C_cptxt_txtprm(0, &p);
  EXPECT_EQ(TXTCM.real(0), 1.5);
  EXPECT_EQ(TXTCM.real(32), 5.5);
  EXPECT_EQ(TXTCM.word(10), 10);
  EXPECT_EQ(TXTCM.word(18), 18);

  TextParameters q{};
  C_cptxt_txtprm(2, &q);
  EXPECT_EQ(std::memcmp(&p, &q, sizeof p), 0);

  TXTDF.set_real(8, 7.25);
  TXTDF.word(15) = 4;
  C_cptxt_txtprm(1, &q);
  EXPECT_EQ(q.reals[1], 7.25f);
  EXPECT_EQ(q.ints[5], 4);
  EXPECT_EQ(q.ints[0], 0);

  // Mode 10: real 4, integers 0 to 6 and 8 only.
  TextParameters r{};
  for (int k = 0; k < 5; ++k) r.reals[k] = 100.0f;
  for (int k = 0; k < 9; ++k) r.ints[k] = 100 + k;
  C_cptxt_txtprm(10, &r);
  EXPECT_EQ(TXTCM.real(0), 1.5);
  EXPECT_EQ(TXTCM.real(32), 100.0);
  for (int k = 0; k <= 6; ++k) EXPECT_EQ(TXTCM.word(10 + k), 100 + k) << k;
  EXPECT_EQ(TXTCM.word(17), 17);
  EXPECT_EQ(TXTCM.word(18), 108);

  const auto before = TXTCM;
  EXPECT_EQ(C_cptxt_txtprm(3, &r), 1);
  EXPECT_EQ(C_cptxt_txtprm(0, nullptr), 1);
  EXPECT_EQ(std::memcmp(&before, &TXTCM, sizeof before), 0);
  for (int mode : {0, 1, 2, 10}) EXPECT_EQ(C_cptxt_txtprm(mode, &r), 0) << mode;
}

// ---- plain texts ----

TEST_F(TextServices, TextMadeAndBrokenUpWithItsParameters) {
  TextParameters p = params();
  p.ints[0] = 450;
  p.ints[5] = 1;
  p.ints[7] = -3;
  p.ints[8] = 9;
  p.reals[3] = 0.25f;
  p.reals[4] = -1.0f;
  const ElementPointer t = make({1000, 0}, {12.5, -4.0}, p, "HELLO");
  EXPECT_EQ(C_mgqry_getgt(&t), 1000);
  EXPECT_EQ(C_mgqry_getsgt(&t), 0);
  const Broken b = brk(t);
  ASSERT_EQ(b.status, 0);
  EXPECT_EQ(b.kind[0], 1000);
  EXPECT_EQ(b.g[0], 12.5);
  EXPECT_EQ(b.g[1], -4.0);
  EXPECT_EQ(std::memcmp(&b.p, &p, sizeof p), 0);
  EXPECT_EQ(b.text, "HELLO");
  EXPECT_EQ(KANJI.word(7), 0);
}

TEST_F(TextServices, DefaultAndCurrentParametersFillTheArray) {
  TXTDF.set_real(0, 5.0);
  TXTCM.set_real(0, 7.0);
  TextParameters p = params();
  const ElementPointer d = make({1000, 0}, {0, 0}, p, "A", 0, 1);
  EXPECT_EQ(p.reals[0], 5.0f);
  EXPECT_EQ(brk(d, 2).p.reals[0], 5.0f);
  const ElementPointer c = make({1000, 0}, {0, 0}, p, "A", 0, 2);
  EXPECT_EQ(brk(c, 2).p.reals[0], 7.0f);
}

// Makings that store nothing: bad modes and kinds, a text too long for its
// record (516 bytes in a single-byte code set, 512 in a double-byte one), and
// a text of length 0, which is no refusal but names no element.
TEST_F(TextServices, MakingThatStoresNothing) {
  struct Case {
    int mode;
    std::array<int, 2> kind;
    int code_set;  // KANJI word 8
    std::string text;
    int status;
  };
  const std::vector<Case> cases = {
      {3, {1000, 0}, 0, "A", 1},
      {0, {2, 0}, 0, "A", 1},
      {0, {3018, 5}, 0, "A", 1},
      {0, {3018, 0}, 0, "A", 1},
      {0, {1000, 0}, 0, std::string(517, 'A'), 1},
      {0, {1000, 0}, 10, std::string(513, 'A'), 1},
      {0, {1000, 0}, 0, "", 0},
      {2, {1000, 0}, 10, "", 0},
  };
  for (const Case& c : cases) {
    KANJI.word(8) = c.code_set;
    TextParameters p = params();
    const auto before = build->raw().snapshot();
    const std::int32_t end = MODEL.word(4);
    const ElementPointer e = make(c.kind, {0, 0}, p, c.text, c.status, c.mode);
    EXPECT_EQ(before, build->raw().snapshot()) << c.kind[0] << "/" << c.kind[1] << " length " << c.text.size();
    EXPECT_EQ(MODEL.word(4), end);
    if (c.status == 0) {
      EXPECT_EQ(e.index, 0);
    }
  }
  EXPECT_EQ(count_type(3018), 0);
  // The longest texts the records hold are stored.
  KANJI.word(8) = 0;
  TextParameters p = params();
  EXPECT_EQ(brk(make({1000, 0}, {0, 0}, p, std::string(516, 'B')), 3).length, 516);
  KANJI.word(8) = 10;
  EXPECT_EQ(brk(make({1000, 0}, {0, 0}, p, std::string(512, 'A')), 3).length, 512);
}

// The break-up writes the geometry its kind defines and nothing after it.
TEST_F(TextServices, BreakUpWritesOnlyTheGeometryOfItsKind) {
  struct Case {
    std::array<int, 2> kind;
    std::vector<double> g;
    int doubles;
  };
  const std::vector<Case> cases = {
      {{1000, 0}, {1, 2}, 2},
      {{3018, 1}, {1, 2, 10, 10, 20, 10}, 6},
      {{3018, 2}, {4, 5, 3}, 3},
      {{3018, 3}, {1, 2, 0, 0, 6.5}, 2},
      {{3018, 4}, {0, 0, 100, 0, 40, 0}, 6},
  };
  constexpr double kSentinel = -12345.0;
  for (const Case& c : cases) {
    TextParameters p = params();
    const ElementPointer e = make(c.kind, c.g, p, "AB");
    for (int mode : {0, 1}) {
      std::array<double, 8> g;
      g.fill(kSentinel);
      int kind[2] = {0, 0};
      TextParameters q{};
      int length = 0;
      char buf[600];
      int st = -1;
      const int result = C_cptxt_brktxt(mode, &e, kind, g.data(), &q, &length, buf, &st);
      ASSERT_EQ(st, 0) << c.kind[1];
      EXPECT_EQ(result, st);
      for (int k = 0; k < c.doubles; ++k) EXPECT_NE(g[k], kSentinel) << c.kind[1] << " double " << k;
      for (int k = c.doubles; k < 8; ++k) EXPECT_EQ(g[k], kSentinel) << c.kind[1] << " double " << k;
    }
  }
  // Results follow the status, failures included; the status may be left out.
  const ElementPointer line = build->line(0, 0, 1, 0);
  int st = -1;
  EXPECT_EQ(C_cptxt_brktxt(5, &line, nullptr, nullptr, nullptr, nullptr, nullptr, &st), 1);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(C_cptxt_brktxt(0, &line, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 3);
}

// Trimming of the stored text as the break-up returns it.
TEST_F(TextServices, BreakUpTrimsTrailingBlanks) {
  struct Case {
    int subtype;
    std::string stored;
    std::string expect;
  };
  const std::string sjis_blank = "\x81\x40";
  const std::vector<Case> cases = {
      {0, "AB", "AB"},
      {0, "AB ", "AB"},
      {0, "AB    ", "AB"},
      {0, "A  B", "A  B"},
      {0, "    ", ""},
      {0, " ", ""},
      {0, "X", "X"},
      {10, "AB" + sjis_blank, "AB"},
      {10, "AB" + sjis_blank + sjis_blank, "AB"},
      {10, std::string("AB\0 ", 4), "AB"},
      {10, "AB  ", "AB"},
      {10, sjis_blank + "AD", sjis_blank + "AD"},
  };
  for (const Case& c : cases) {
    KANJI.word(8) = c.subtype;
    TextParameters p = params();
    const ElementPointer t = make({1000, 0}, {0, 0}, p, c.stored);
    const Broken b = brk(t, 3);
    ASSERT_EQ(b.status, 0) << c.stored;
    EXPECT_EQ(b.text, c.expect) << "subtype " << c.subtype << " '" << c.stored << "'";
    EXPECT_EQ(b.length, static_cast<int>(c.expect.size()));
  }
}

TEST_F(TextServices, VerticalTextKeepsItsBlanksAndLosesOnlyThePadding) {
  KANJI.word(8) = 4;
  TextParameters p = params();
  const ElementPointer t = make({1000, 0}, {0, 0}, p, "AB ");
  EXPECT_EQ(C_cptxt_putvtmax(&t, 1), 0);
  int count = -1;
  EXPECT_EQ(C_cptxt_getvtmax(&t, &count), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(brk(t, 3).text, "AB ");

  // A change writes the padding count itself, and a length that is a
  // multiple of four writes none (0 is no count).
  EXPECT_EQ(modify(3, t, {}, nullptr, "XYZ  "), 0);
  EXPECT_EQ(C_cptxt_getvtmax(&t, &count), 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(brk(t, 3).text, "XYZ  ");
  EXPECT_EQ(modify(3, t, {}, nullptr, "WXYZ"), 0);
  EXPECT_EQ(C_cptxt_getvtmax(&t, &count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(brk(t, 3).text, "WXYZ");

  // A move of a vertical text keeps its padding and its text.
  EXPECT_EQ(modify(3, t, {}, nullptr, "UV"), 0);
  EXPECT_EQ(modify(1, t, {5.0, 6.0}, nullptr, ""), 0);
  EXPECT_EQ(C_cptxt_getvtmax(&t, &count), 0);
  EXPECT_EQ(count, 2);
  const Broken b = brk(t);
  EXPECT_EQ(b.text, "UV");
  EXPECT_EQ(b.g[0], 5.0);
}

TEST_F(TextServices, PaddingCountIsRefusedOutsideVerticalTextsAndRange) {
  KANJI.word(8) = 4;
  TextParameters p = params();
  p.ints[7] = 0x1234;
  p.ints[8] = 0x56;
  const ElementPointer v = make({1000, 0}, {0, 0}, p, "ABCDE");
  for (int bad : {0, 5, -1}) EXPECT_EQ(C_cptxt_putvtmax(&v, bad), 1) << bad;
  EXPECT_EQ(C_cptxt_putvtmax(&v, 4), 0);
  std::int32_t w9 = 0;
  ASSERT_EQ(C_mgqry_retrve_l(&v, 1, 9, &w9), 0);
  EXPECT_EQ(static_cast<std::uint32_t>(w9), 0x56041234u);

  KANJI.word(8) = 0;
  const ElementPointer h = make({1000, 0}, {0, 0}, p, "ABCDE");
  int count = -1;
  EXPECT_EQ(C_cptxt_putvtmax(&h, 2), 1);
  EXPECT_EQ(C_cptxt_getvtmax(&h, &count), 1);
  EXPECT_EQ(C_cptxt_getvtmax(&header, &count), 1);
  EXPECT_EQ(count, -1);

  // A vertical text of a model that is not the active one cannot be
  // written: refused, not answered as done.
  const int other = C_mltmi_miopen(12, 16);
  ASSERT_GT(other, 0);
  ASSERT_EQ(C_mltmi_micrnt(other), 0);
  ModelBuilder b2(other);
  b2.model_header();
  b2.view();
  std::vector<std::int32_t> w(17, 0);
  const std::int32_t hv[QZ_HEADER_VALUES] = {1000, 4, 1};
  ElementPointer far{};
  int st = -1;
  C_mgcrt_stoelm_l(hv, 17, w.data(), qz::vmi::Word{}, &far, &st);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(C_mltmi_micrnt(model), 0);
  EXPECT_EQ(C_cptxt_putvtmax(&far, 2), 1);
  EXPECT_EQ(C_cptxt_getvtmax(&far, &count), 0);
  EXPECT_EQ(count, 0);
}

TEST_F(TextServices, ReadingAnElementThatIsNoTextMarksTheCodeSetUnknown) {
  const ElementPointer line = build->line(0, 0, 1, 0);
  double pos[2];
  TextParameters p{};
  int length = -7, st = -1;
  char buf[600];
  C_cptxt_gettxt(pos, &p, &length, buf, &line, &st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(KANJI.word(7), -1);
  EXPECT_EQ(KANJI.word(47), -1);
  EXPECT_EQ(length, -7);
  EXPECT_EQ(brk(line).status, 3);
}

TEST_F(TextServices, ReadingAnEmptyTextGivesTwoBlanks) {
  TextParameters p = params();
  const ElementPointer t = build->text(1.0, 2.0, "");
  double pos[2];
  int length = -1, st = -1;
  char buf[4] = {'x', 'x', 'x', 'x'};
  C_cptxt_gettxt(pos, &p, &length, buf, &t, &st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(buf[0], ' ');
  EXPECT_EQ(buf[1], ' ');
  EXPECT_EQ(pos[0], 1.0);
  EXPECT_EQ(pos[1], 2.0);
}

// Damaged records: shorter than the head, or longer than any text the
// writer makes (which would overrun a caller's text buffer).
TEST_F(TextServices, DamagedTextRecordsAreRefused) {
  for (int words : {15, 0, 16 + 130}) {
    // One word more than stored, so that the data is an address for 0 words too.
    std::vector<std::int32_t> w(static_cast<std::size_t>(words) + 1, 0x41414141);
    std::int32_t hv[QZ_HEADER_VALUES] = {1000, 0, 1};
    ElementPointer t{};
    int st = -1;
    C_mgcrt_stoelm_l(hv, words, w.data(), qz::vmi::Word{}, &t, &st);
    ASSERT_EQ(st, 0);
    char buf[600];
    int length = -1;
    C_cptxt_gettxt(nullptr, nullptr, &length, buf, &t, &st);
    EXPECT_EQ(st, 1) << words;
    EXPECT_EQ(brk(t).status, 3) << words;
  }
}

// A vertical text whose padding count exceeds its stored length reads as
// empty instead of a negative length.
TEST_F(TextServices, HostilePaddingCountReadsAsEmpty) {
  std::vector<std::int32_t> w(17, 0);
  w[9] = 0xC8 << 16;  // padding count 200
  std::memcpy(&w[16], "ABCD", 4);
  const std::int32_t hv[QZ_HEADER_VALUES] = {1000, 4, 1};
  ElementPointer t{};
  int st = -1;
  C_mgcrt_stoelm_l(hv, 17, w.data(), qz::vmi::Word{}, &t, &st);
  ASSERT_EQ(st, 0);
  const Broken b = brk(t, 3);
  EXPECT_EQ(b.status, 0);
  EXPECT_EQ(b.length, 0);
}

TEST_F(TextServices, CodeSetChangeRewritesTheSubtype) {
  TextParameters p = params();
  const ElementPointer t = make({1000, 0}, {0, 0}, p, "AB");
  KANJI.word(8) = 10;
  EXPECT_EQ(modify(4, t, {}, nullptr, "AD"), 0);
  EXPECT_EQ(C_mgqry_getsgt(&t), 10);
  // Padding now uses the two-byte blank of the new code set.
  std::int32_t w = 0;
  ASSERT_EQ(C_mgqry_retrve_l(&t, 1, 16, &w), 0);
  const auto* b = reinterpret_cast<const unsigned char*>(&w);
  EXPECT_EQ(b[0], 'A');
  EXPECT_EQ(b[2], 0x81);
  EXPECT_EQ(b[3], 0x40);
  EXPECT_EQ(brk(t, 3).text, "AD");
}

TEST_F(TextServices, ChangeIsRefusedOutsideTheActiveModelAndForBadArguments) {
  TextParameters p = params();
  const ElementPointer t = make({1000, 0}, {0, 0}, p, "AB");
  EXPECT_EQ(modify(5, t, {}, &p, "X"), 1);
  EXPECT_EQ(modify(0, {model, 0}, {}, &p, "X"), 3);
  EXPECT_EQ(modify(0, build->line(0, 0, 1, 0), {}, &p, "X"), 3);
  const ElementPointer other{model + 1, t.index};
  EXPECT_EQ(modify(0, other, {}, &p, "X"), 8);
  EXPECT_EQ(brk(t, 3).text, "AB");
}

// ---- line leaders ----

TEST_F(TextServices, LineLeaderWithoutTextStoresOnlyTheFirstLeg) {
  TextParameters p = params();
  const ElementPointer n = make({3018, 1}, {0, 0, 10, 10, 20, 10}, p, "");
  EXPECT_EQ(C_mgqry_getgt(&n), 3018);
  EXPECT_EQ(C_mgqry_getsgt(&n), 1);
  const auto m = members_of(n);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(C_mgqry_getsgt(&m[0]), 7);
  EXPECT_EQ(C_mgqry_gethls(&m[0]), 1);
  EXPECT_EQ(C_mgqry_gethend1(&m[0]), 1);
  const Broken b = brk(n, 1);
  ASSERT_EQ(b.status, 0);
  EXPECT_NEAR(b.g[0], 0, 1e-9);
  EXPECT_NEAR(b.g[3], 10, 1e-9);
  EXPECT_NEAR(b.g[4], 10, 1e-9);  // the end point stands in for the text position
  EXPECT_NEAR(b.g[5], 10, 1e-9);
  EXPECT_EQ(brk(n, 3).status, 4);
  EXPECT_EQ(brk(n, 0).status, 4);
}

// Where the last leg ends: text right or left of the bend, close to it, and
// the two leader styles.
TEST_F(TextServices, LineLeaderLastLegEndsUnderOrShortOfTheText) {
  struct Case {
    double tx;
    int style;
    double end_x;
    int justification;
  };
  const double run = (2.0 + 0.5) * 3 + 0.5 * kF2;  // "ABC": (B + A) w + |A| F2
  const std::vector<Case> cases = {
      {20.0, 0, 20.0 + run, 0},
      {0.0, 0, 0.0 - run, 4},
      {20.0, 1, 20.0 - 0.5 * kF1, 0},
      {0.0, 1, 0.0 + 0.5 * kF1, 4},
      {10.2, 0, 10.0 + 1.1 * kRes + run, 0},
      {9.8, 0, 10.0 - 1.1 * kRes - run, 4},
      {10.0, 1, 10.0 + 1.1 * kRes, 0},
  };
  for (const Case& c : cases) {
    TextParameters p = params(c.style);
    const ElementPointer n = make({3018, 1}, {0, 0, 10, 10, c.tx, 10}, p, "ABC");
    const auto m = members_of(n);
    ASSERT_EQ(m.size(), 3u) << c.tx;
    EXPECT_EQ(C_mgqry_getsgt(&m[1]), 11);
    EXPECT_EQ(C_mgqry_gethls(&m[1]), 1);
    const Ends e = ends(m[1]);
    EXPECT_NEAR(e.sx, 10.0, 1e-9);
    EXPECT_NEAR(e.sy, 10.0, 1e-9);
    EXPECT_NEAR(e.ex, c.end_x, 1e-6) << "text x " << c.tx << " style " << c.style;
    EXPECT_NEAR(e.ey, 10.0, 1e-9);
    EXPECT_EQ(C_mgqry_getgt(&m[2]), 1000);
    EXPECT_EQ(p.ints[5], c.justification);
    EXPECT_EQ(brk(n, 2).p.ints[5], c.justification);
  }
}

TEST_F(TextServices, LineLeaderBreaksUpIntoItsPointsParametersAndText) {
  TextParameters p = params();
  const ElementPointer n = make({3018, 1}, {1, 2, 10, 10, 20, 10}, p, "NOTE  ");
  const Broken b = brk(n);
  ASSERT_EQ(b.status, 0);
  EXPECT_EQ(b.kind[0], 3018);
  EXPECT_EQ(b.kind[1], 1);
  const double want[6] = {1, 2, 10, 10, 20, 10};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(b.g[k], want[k], 1e-9) << k;
  EXPECT_EQ(b.text, "NOTE");
  EXPECT_EQ(b.p.reals[1], 2.0f);
  const Split s = split(n);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.count, 2);
  EXPECT_EQ(C_mgqry_getgt(&s.text), 1000);
}

TEST_F(TextServices, LineLeaderChangesMoveBothLegsAndTheText) {
  TextParameters p = params();
  const ElementPointer n = make({3018, 1}, {0, 0, 10, 10, 20, 10}, p, "ABC");
  const double run3 = (2.0 + 0.5) * 3 + 0.5 * kF2;
  // Geometry: the text goes to the left of a new bend.
  ASSERT_EQ(modify(1, n, {5, 0, 10, 20, 2, 20}, nullptr, ""), 0);
  auto m = members_of(n);
  ASSERT_EQ(m.size(), 3u);
  Ends e0 = ends(m[0]), e1 = ends(m[1]);
  EXPECT_NEAR(e0.sx, 5, 1e-9);
  EXPECT_NEAR(e0.ey, 20, 1e-9);
  EXPECT_NEAR(e1.ex, 2.0 - run3, 1e-6);
  EXPECT_NEAR(e1.ey, 20, 1e-9);
  Broken b = brk(n);
  EXPECT_EQ(b.p.ints[5], 4);
  EXPECT_NEAR(b.g[4], 2, 1e-9);
  EXPECT_EQ(b.text, "ABC");

  // Text: a longer text lengthens the last leg.
  ASSERT_EQ(modify(3, n, {5, 0, 10, 20, 2, 20}, nullptr, "ABCDEF"), 0);
  m = members_of(n);
  ASSERT_EQ(m.size(), 3u);
  const double run6 = (2.0 + 0.5) * 6 + 0.5 * kF2;
  EXPECT_NEAR(ends(m[1]).ex, 2.0 - run6, 1e-6);
  EXPECT_EQ(brk(n, 3).text, "ABCDEF");

  // Parameters: a leader style other than 0 stops short of the text.
  TextParameters q = params(1);
  ASSERT_EQ(modify(2, n, {5, 0, 10, 20, 2, 20}, &q, ""), 0);
  m = members_of(n);
  EXPECT_NEAR(ends(m[1]).ex, 2.0 + 0.5 * kF1, 1e-6);
  b = brk(n);
  EXPECT_EQ(b.p.ints[6], 1);
  EXPECT_EQ(b.text, "ABCDEF");
  EXPECT_EQ(count_type(2), 2);
}

TEST_F(TextServices, LineLeaderWithoutSecondLegGetsOneWhenChanged) {
  TextParameters p = params();
  const ElementPointer n = make({3018, 1}, {0, 0, 10, 10, 20, 10}, p, "ABC");
  auto m = members_of(n);
  ASSERT_EQ(m.size(), 3u);
  // Take the second leg away, as an edit of the drawing might have done.
  int st = -1;
  C_meers_delmem(&n, &m[1], &st);
  ASSERT_EQ(st, 0);
  C_mgers_erasee(&m[1], &st);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(members_of(n).size(), 2u);
  ASSERT_EQ(modify(0, n, {0, 0, 10, 10, 20, 10}, &p, "XY"), 0);
  m = members_of(n);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(C_mgqry_getsgt(&m[1]), 11);  // back in its place after the first leg
  EXPECT_EQ(C_mgqry_gethls(&m[1]), 1);
  EXPECT_NEAR(ends(m[1]).ex, 20.0 + 2.5 * 2 + 0.5 * kF2, 1e-6);
  EXPECT_EQ(brk(n, 3).text, "XY");
}

// A line leader whose stored text is all blanks: moving it (mode 1) or
// changing its parameters (mode 2) measures the trimmed text, no cell, so
// the last leg cannot be placed; the note loses its second leg, which is
// erased, and keeps the first leg and the text at its new place.
TEST_F(TextServices, LineLeaderWithABlankTextLosesItsSecondLegWhenMoved) {
  for (const int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    TextParameters p = params();
    const int lines_before = count_type(2);
    const ElementPointer n = make({3018, 1}, {0, 0, 10, 10, 20, 10}, p, "   ");
    auto m = members_of(n);
    ASSERT_EQ(m.size(), 3u) << "made with a second leg under its three blanks";
    const ElementPointer second = m[1];
    ASSERT_EQ(C_mgqry_getsgt(&second), 11);
    ASSERT_EQ(modify(mode, n, {5, 0, 15, 20, 25, 20}, mode == 2 ? &p : nullptr, ""), 0);
    m = members_of(n);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(C_mgqry_getgt(&m[0]), 2);
    EXPECT_EQ(C_mgqry_getgt(&m[1]), 1000);
    int st = 1;
    C_mgqry_ptrchk(&second, &st);
    EXPECT_NE(st, 0) << "the second leg is erased";
    EXPECT_EQ(count_type(2), lines_before + 1) << "only the first leg is left";
    const Ends e0 = ends(m[0]);
    EXPECT_NEAR(e0.sx, 5, 1e-9);
    EXPECT_NEAR(e0.sy, 0, 1e-9);
    EXPECT_NEAR(e0.ex, 15, 1e-9);
    EXPECT_NEAR(e0.ey, 20, 1e-9);
    const Broken b = brk(n);
    ASSERT_EQ(b.status, 0);
    EXPECT_NEAR(b.g[4], 25, 1e-9);
    EXPECT_NEAR(b.g[5], 20, 1e-9);
    EXPECT_EQ(b.text, "");
  }
}

TEST_F(TextServices, LineLeaderWithCoincidingPointsIsRefused) {
  TextParameters p = params();
  const auto before = build->raw().snapshot();
  make({3018, 1}, {10, 10, 10, 10, 20, 10}, p, "ABC", 5);
  EXPECT_EQ(before, build->raw().snapshot());
  const ElementPointer n = make({3018, 1}, {0, 0, 10, 10, 20, 10}, p, "ABC");
  EXPECT_EQ(modify(1, n, {3, 3, 3, 3, 20, 10}, nullptr, ""), 5);
}

TEST_F(TextServices, MakingInAFullModelKeepsWhatWasStoredAndSaysSo) {
  for (long nth = 1; nth <= 4; ++nth) {
    TextParameters p = params();
    qz::vmi1::fail_store(nth);
    ElementPointer n{model, 0};
    int st = -1;
    char text[] = "ABC";
    const int kind[2] = {3018, 1};
    const double g[6] = {0, 0, 10, 10, 20, 10};
    C_cptxt_maktxt(0, kind, g, &p, 3, text, &n, &st);
    qz::vmi1::fail_store(0);
    EXPECT_EQ(st, 100) << "store " << nth;
    EXPECT_MODEL_SOUND(model);
  }
}

// ---- circle and marker notes ----

TEST_F(TextServices, CircleAndMarkerNotesCarryTheirTextAtTheirPoint) {
  TextParameters p = params();
  const ElementPointer c = make({3018, 2}, {4, 5, 3}, p, "1");
  auto m = members_of(c);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(C_mgqry_getgt(&m[0]), 3);
  double r[5];
  ASSERT_EQ(C_mgqry_retrve(&m[0], 5, 0, r), 0);
  EXPECT_EQ(r[2], 3.0);
  EXPECT_NEAR(r[4], 6.283185307179586, 1e-12);
  Broken b = brk(c);
  EXPECT_EQ(b.g[0], 4.0);
  EXPECT_EQ(b.g[2], 3.0);
  EXPECT_EQ(b.text, "1");
  ASSERT_EQ(modify(1, c, {7, 8, 2}, nullptr, ""), 0);
  b = brk(c);
  EXPECT_EQ(b.g[0], 7.0);
  EXPECT_EQ(b.g[2], 2.0);
  double pos[2];
  int st = -1;
  C_cptxt_gettxt(pos, nullptr, nullptr, nullptr, &m[1], &st);
  EXPECT_EQ(pos[0], 7.0);

  const ElementPointer k = make({3018, 3}, {1, 2, 0, 0, 6.5}, p, "AB");
  m = members_of(k);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(C_mgqry_getgt(&m[0]), 2002);
  EXPECT_EQ(C_mgqry_getsgt(&m[0]), 2);
  ASSERT_EQ(C_mgqry_retrve(&m[0], 5, 0, r), 0);
  EXPECT_EQ(r[0], 1.0);
  EXPECT_EQ(r[2], 1.0);
  EXPECT_EQ(r[4], 6.5);
  // A marker note keeps at most two single-byte characters.
  ASSERT_EQ(modify(3, k, {}, nullptr, "WXYZ"), 0);
  EXPECT_EQ(brk(k, 3).text, "WX");
}

// ---- split ----

TEST_F(TextServices, SplitCountsLeaderMembersAndRefusesOtherElements) {
  const ElementPointer l1 = build->line(0, 0, 1, 0);
  const ElementPointer l2 = build->line(1, 0, 2, 0);
  const ElementPointer l3 = build->line(2, 0, 3, 0);
  const ElementPointer t = build->text(0, 0, "AB");
  Split s = split(build->set(3018, 1, {l1, l2}));
  EXPECT_EQ(s.status, 1);  // two leader members and no text
  EXPECT_EQ(s.count, 2);
  s = split(build->set(3018, 1, {l1, l2, t, l3}));
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.count, 3);
  EXPECT_EQ(s.text.index, t.index);
  // Circle notes skip lines among their members.
  const ElementPointer c = build->circle(0, 0, 1);
  s = split(build->set(3018, 2, {l1, c, t}));
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.count, 1);
  EXPECT_EQ(s.members[0].index, c.index);
  s = split(l1);
  EXPECT_EQ(s.status, 1);
  s = split(t);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.text.index, t.index);
  EXPECT_EQ(s.count, 0);
}

// ---- gap notes ----

TEST_F(TextServices, GapNoteCutsAGapForItsText) {
  TextParameters p = params();
  p.reals[2] = 1.0f;  // width 2, spacing 1: "AB" gives a half gap of ((3)(3) - 2) / 2 = 3.5
  const ElementPointer n = make({3018, 4}, {0, 0, 100, 0, 40, 0}, p, "AB");
  auto m = members_of(n);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(C_mgqry_getsgt(&m[0]), 9);
  EXPECT_EQ(C_mgqry_getsgt(&m[1]), 10);
  EXPECT_EQ(C_mgqry_gethls(&m[0]), 1);
  EXPECT_EQ(C_mgqry_gethls(&m[1]), 1);
  const Ends a = ends(m[0]), b = ends(m[1]);
  EXPECT_NEAR(a.sx, 0, 1e-9);
  EXPECT_NEAR(a.ex, 36.5, 1e-9);
  EXPECT_NEAR(b.sx, 43.5, 1e-9);
  EXPECT_NEAR(b.ex, 100, 1e-9);
  EXPECT_EQ(p.ints[0], 0);
  EXPECT_EQ(p.ints[5], 1);
  const Broken k = brk(n);
  ASSERT_EQ(k.status, 0);
  EXPECT_NEAR(k.g[0], 0, 1e-9);
  EXPECT_NEAR(k.g[2], 100, 1e-9);
  EXPECT_NEAR(k.g[4], 40, 1e-9);
  EXPECT_EQ(k.text, "AB");
  double pos[2];
  int st = -1;
  C_cptxt_gettxt(pos, nullptr, nullptr, nullptr, &m[2], &st);
  EXPECT_NEAR(pos[0], 38.5, 1e-9);  // gap start + real 1
  EXPECT_NE(std::find(qz::display::log().begin(), qz::display::log().end(), "SSR_ssr_TextXY 1 2"),
            qz::display::log().end());
}

TEST_F(TextServices, GapNoteAngleFollowsItsDirection) {
  struct Case {
    std::vector<double> g;
    int angle;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0, 100, 0, 50}, 900},
      {{100, 0, 0, 0, 50, 0}, 1800},
      {{0, 0, 100, 100, 50, 50}, 450},
      {{0, 100, 0, 0, 0, 50}, 2700},
  };
  for (const Case& c : cases) {
    TextParameters p = params();
    const ElementPointer n = make({3018, 4}, c.g, p, "AB");
    EXPECT_EQ(p.ints[0], c.angle);
    EXPECT_EQ(brk(n, 2).p.ints[0], c.angle);
  }
}

TEST_F(TextServices, GapNoteThatCannotHoldItsTextStoresNothing) {
  const std::vector<std::vector<double>> refused = {
      {0, 0, 100, 0, 2, 0},     // gap reaches past the start
      {0, 0, 100, 0, 98, 0},    // past the end
      {0, 0, 100, 0, 120, 0},   // text x beyond the end
      {0, 0, 100, 0, 40, 5},    // off the line
      {0, 0, 10, 0, 5, 0},      // too short for the text
      {0, 0, 100, 0, 0, 0},     // at the start
  };
  for (const auto& g : refused) {
    TextParameters p = params();
    const auto before = build->raw().snapshot();
    make({3018, 4}, g, p, "ABCD", 5);
    EXPECT_EQ(before, build->raw().snapshot()) << g[4] << "," << g[5];
  }
}

// A gap that ends short of the note's end by less than the resolution
// leaves no room for the second leg: the leg cannot be stored, and a
// failing store of it answers 100 (only the first leg may vanish).
TEST_F(TextServices, GapNoteWhoseSecondLegCannotBeStoredAnswers100) {
  TextParameters p = params();
  p.reals[2] = 1.0f;  // "AB": half gap 3.5
  const double x = 100.0 - 3.5 - 0.4 * kRes;
  make({3018, 4}, {0, 0, 100, 0, x, 0}, p, "AB", 100);
}

TEST_F(TextServices, GapNoteWithEmptyTextGetsOneBlank) {
  TextParameters p = params();
  char buf[4] = {'x', 'x', 'x', 'x'};
  const int kind[2] = {3018, 4};
  const double g[6] = {0, 0, 100, 0, 50, 0};
  ElementPointer n{model, 0};
  int st = -1;
  C_cptxt_maktxt(0, kind, g, &p, 0, buf, &n, &st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(buf[0], ' ');
  EXPECT_MODEL_SOUND(model);
  const Split s = split(n);
  EXPECT_EQ(s.count, 2);
  ASSERT_NE(s.text.index, 0);
  const Ends a = ends(s.members[0]);
  EXPECT_NEAR(a.ex, 50 - (2.5 * 2 - 1.0) / 2, 1e-6);  // one cell: h = ((A + B) 2 - 2 A) / 2
}

TEST_F(TextServices, GapNoteChangesRebuildItsLegs) {
  TextParameters p = params();
  p.reals[2] = 1.0f;
  const ElementPointer n = make({3018, 4}, {0, 0, 100, 0, 40, 0}, p, "AB");
  // A longer text widens the gap: h = (3 x 5 - 2) / 2 = 6.5.
  ASSERT_EQ(modify(3, n, {0, 0, 100, 0, 40, 0}, nullptr, "ABCD"), 0);
  auto m = members_of(n);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_NEAR(ends(m[0]).ex, 33.5, 1e-9);
  EXPECT_NEAR(ends(m[1]).sx, 46.5, 1e-9);
  // New geometry: a vertical line.
  ASSERT_EQ(modify(1, n, {0, 0, 0, 100, 0, 60}, nullptr, ""), 0);
  m = members_of(n);
  EXPECT_NEAR(ends(m[0]).ey, 53.5, 1e-9);
  EXPECT_NEAR(ends(m[1]).sy, 66.5, 1e-9);
  Broken b = brk(n);
  EXPECT_EQ(b.p.ints[0], 900);
  EXPECT_EQ(b.text, "ABCD");
  // A refused change leaves the legs alone.
  EXPECT_EQ(modify(1, n, {0, 0, 0, 100, 0, 99}, nullptr, ""), 5);
  EXPECT_NEAR(ends(members_of(n)[1]).sy, 66.5, 1e-9);
}

TEST_F(TextServices, GapNoteMissingALegGetsItBack) {
  TextParameters p = params();
  p.reals[2] = 1.0f;
  const ElementPointer n = make({3018, 4}, {0, 0, 100, 0, 40, 0}, p, "AB");
  auto m = members_of(n);
  ASSERT_EQ(m.size(), 3u);
  int st = -1;
  C_meers_delmem(&n, &m[0], &st);
  ASSERT_EQ(st, 0);
  C_mgers_erasee(&m[0], &st);
  ASSERT_EQ(st, 0);
  // One leg, of subtype 10: the break-up puts its start at doubles 2-3.
  Broken b = brk(n, 1);
  ASSERT_EQ(b.status, 0);
  EXPECT_NEAR(b.g[2], 43.5, 1e-9);
  ASSERT_EQ(modify(0, n, {0, 0, 100, 0, 60, 0}, &p, "AB"), 0);
  m = members_of(n);
  ASSERT_EQ(m.size(), 3u);
  const ElementPointer added = m[0];  // the first leg goes back in front
  EXPECT_EQ(C_mgqry_getsgt(&added), 9);
  EXPECT_EQ(C_mgqry_gethls(&added), 0);
  EXPECT_NEAR(ends(added).ex, 56.5, 1e-9);
  EXPECT_NEAR(ends(m[1]).sx, 63.5, 1e-9);
  b = brk(n);
  EXPECT_NEAR(b.g[4], 60, 1e-9);
}

// A gap that begins at the start leaves no first leg, in making and in
// every change; a change that moves the text away brings the leg back, and
// one that moves it to the start again takes it out.
TEST_F(TextServices, GapNoteWhoseGapBeginsAtItsStartHasNoFirstLeg) {
  TextParameters p = params();
  p.reals[2] = 1.0f;                     // "AB": half gap 3.5
  const double at_start = 3.5 + 0.0004;  // gap start within the resolution of the start
  const ElementPointer n = make({3018, 4}, {0, 0, 100, 0, at_start, 0}, p, "AB");
  ASSERT_EQ(members_of(n).size(), 2u);
  EXPECT_EQ(C_mgqry_getsgt(&members_of(n)[0]), 10);
  EXPECT_EQ(modify(1, n, {0, 0, 100, 0, at_start, 0}, nullptr, ""), 0);
  EXPECT_EQ(modify(3, n, {0, 0, 100, 0, at_start, 0}, nullptr, "AB"), 0);
  EXPECT_EQ(modify(0, n, {0, 0, 100, 0, at_start, 0}, &p, "AB"), 0);
  EXPECT_EQ(members_of(n).size(), 2u);
  EXPECT_EQ(count_type(2), 1);

  ASSERT_EQ(modify(1, n, {0, 0, 100, 0, 40, 0}, nullptr, ""), 0);
  auto m = members_of(n);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(C_mgqry_getsgt(&m[0]), 9);
  EXPECT_EQ(C_mgqry_getsgt(&m[1]), 10);
  EXPECT_NEAR(ends(m[0]).ex, 36.5, 1e-9);

  ASSERT_EQ(modify(1, n, {0, 0, 100, 0, at_start, 0}, nullptr, ""), 0);
  m = members_of(n);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(C_mgqry_getsgt(&m[0]), 10);
  EXPECT_EQ(count_type(2), 1);
  EXPECT_NEAR(ends(m[0]).sx, at_start + 3.5, 1e-9);
  EXPECT_EQ(brk(n, 3).text, "AB");
}

// ---- mode 10: adding to a note ----

TEST_F(TextServices, AddingMembersToAnExistingNote) {
  TextParameters p = params();
  const ElementPointer n = make({3018, 2}, {0, 0, 5}, p, "");
  ASSERT_EQ(members_of(n).size(), 1u);
  ElementPointer same = n;
  int st = -1;
  char text[] = "7";
  const int kind[2] = {3018, 2};
  const double g[6] = {0, 0, 5};
  TextParameters q = params();
  q.ints[0] = 77;
  C_cptxt_maktxt(10, kind, g, &q, 1, text, &same, &st);
  ASSERT_EQ(st, 0);
  EXPECT_MODEL_SOUND(model);
  EXPECT_EQ(same.index, n.index);
  EXPECT_EQ(TXTCM.word(10), 77);  // mode 10 keeps the parameters as the current ones
  EXPECT_EQ(members_of(n).size(), 3u);
  EXPECT_EQ(count_type(3018), 1);
  EXPECT_EQ(brk(n, 3).text, "7");
}

}  // namespace
}  // namespace qz::test
