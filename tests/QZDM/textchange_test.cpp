// Tests of the text change of a dimension: the out-of-scale mark (signs,
// the zero value, the special-data element's line style, a refused store),
// the recomposition of the value texts (dual decimals, the kept dual text,
// the length limit) and the fit of the dimension to its new text (stretch
// of a second piece, no stretch without a text, the clearance of type 3016).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "QZDM/dm_change_fixture.h"
#include "qzincl_dim.h"
#include "qzvmi1.h"

namespace qz::test {
namespace {

namespace txt = qz::dm::txt;
namespace dta = qz::dm::dta;

class TextChange : public DimChange {
 protected:
  void SetUp() override {
    DimChange::SetUp();
    DMDTA.word(dta::kPrimaryUnit) = 1;
    DMDTA.word(dta::kSecondaryUnit) = 7;
    DMDTA.word(dta::kTypeStyle) = 0;
  }
  static std::string piece(std::size_t len_word, std::size_t byte) {
    const int n = DMTXT.word(len_word);
    if (n <= 0) return "";
    const auto b = DMTXT.bytes(byte, static_cast<std::size_t>(n));
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
  }
  static std::string dual_text(double v, int decimals) {
    char buf[80] = {};
    int n = 0;
    C_utdim_dimtxt(2, v, decimals, buf, &n);
    return std::string(buf, static_cast<std::size_t>(n));
  }
  int chgtxt(int mode, const ElementPointer& set, int first = 2, int second = 99) {
    int status = -1;
    C_fkdm1_chgtxt(mode, &set, first, second, &status);
    return status;
  }
};

TEST_F(TextChange, OutOfScaleMarkBySign) {
  struct Case {
    const char* what;
    double value;
    int mode;
    int status;
    double after;
    int style;  // line style of the special-data element after the change
  };
  const Case cases[] = {
      {"mark a positive value", 30.0, 4, 0, -30.0, 1},
      {"mark zero", 0.0, 4, 0, -1e-10, 1},
      {"mark a negative value", -30.0, 4, 9, -30.0, 0},
      {"unmark a negative value", -30.0, 5, 0, 30.0, 0},
      {"unmark zero", 0.0, 5, 0, 0.0, 0},
      {"unmark a positive value", 30.0, 5, 9, 30.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Straight d = straight(c.value, kFrame + "30.00" + kFrame);
    const ElementPointer sub = sub_data(d.set);
    C_mgrpl_chgsgt(&sub, 5);
    EXPECT_EQ(chgtxt(c.mode, d.set), c.status);
    EXPECT_EQ(special(d.set, 0), c.after);
    EXPECT_EQ(special(d.set, 1), 0.0) << "the doubles after the value stay";
    EXPECT_EQ(special(d.set, 3), 30.0);
    EXPECT_EQ(line_style(sub), c.style);
    EXPECT_EQ(C_mgqry_getsgt(&sub), c.status == 0 ? 0 : 5) << "a refusal writes nothing";
  }
}

TEST_F(TextChange, MarkedZeroComesBackPositive) {
  const Straight d = straight(0.0, kFrame + "0.00" + kFrame);
  ASSERT_EQ(chgtxt(4, d.set), 0);
  ASSERT_EQ(chgtxt(5, d.set), 0);
  EXPECT_EQ(special(d.set, 0), 1e-10);
  EXPECT_EQ(line_style(sub_data(d.set)), 0);
  EXPECT_EQ(chgtxt(6, d.set), 9) << "no such mode";
}

TEST_F(TextChange, RefusedStoreKeepsTheMeasuredValue) {
  for (int mode : {4, 5}) {
    const Straight d = straight(mode == 4 ? 12.5 : -12.5, kFrame + "12.50" + kFrame);
    for (long n : {1L, 2L}) {
      qz::vmi1::fail_store(n);
      const int status = chgtxt(mode, d.set);
      qz::vmi1::fail_store(0);
      EXPECT_EQ(status, 0) << "the value is replaced in place, no store needed";
      EXPECT_EQ(special(d.set, 0), mode == 4 ? -12.5 : 12.5);
      EXPECT_EQ(special(d.set, 1), 0.0);
      EXPECT_EQ(special(d.set, 3), 30.0);
      // Back again for the next round.
      ASSERT_EQ(chgtxt(mode == 4 ? 5 : 4, d.set), 0);
      EXPECT_EQ(special(d.set, 0), mode == 4 ? 12.5 : -12.5);
    }
  }
}

TEST_F(TextChange, RecomposedDualDecimals) {
  const double v = 25.4;
  struct Case {
    const char* what;
    int second;
    int used;  // the decimals the dual text must show; -99 kept as it was
  };
  const Case cases[] = {
      {"plain count", 3, 3},
      {"count above 8", 12, 8},
      {"largest plain", 101, 8},
      {"stacked fraction", 102, 102},
      {"stacked fraction, large", 10100, 10100},
      {"fraction", -16, -16},
      {"kept", 99, -99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string old_dual = kFrame + "1.0" + kFrame;
    const Straight d = straight(v, kFrame + "25.40" + kFrame + "$" + old_dual);
    EXPECT_EQ(chgtxt(3, d.set, 1, c.second), 0);
    const std::string dual = c.used == -99 ? old_dual : dual_text(v, c.used);
    EXPECT_EQ(piece(txt::kSecondaryLenWord, txt::kSecondaryByte), dual);
    EXPECT_EQ(stored(d.text), kFrame + "25.4" + kFrame + "$" + dual);
  }
  // Without a dual value only the main value is recomposed.
  const Straight single = straight(v, kFrame + "25.40" + kFrame);
  EXPECT_EQ(chgtxt(3, single.set, 3, 2), 0);
  EXPECT_EQ(stored(single.text), kFrame + "25.400" + kFrame);
  // A marked dimension is refused.
  const Straight marked = straight(-v, kFrame + "25.40" + kFrame);
  EXPECT_EQ(chgtxt(3, marked.set, 3, 2), 9);
  EXPECT_EQ(stored(marked.text), kFrame + "25.40" + kFrame);
}

TEST_F(TextChange, RecomposedTextTooLongIsRefused) {
  // A two-byte text with a prefix of 496 bytes: 2 x 7 + 496 fits, 2 x 13 +
  // 496 does not.
  const std::string prefix(248, 'P');
  for (int decimals : {2, 8}) {
    SCOPED_TRACE(decimals);
    const ElementPointer l = line(1, 0, 20, 30, 20);
    const ElementPointer t = text(cells(prefix + kFrame + "30.00" + kFrame), 15, 20, 11);
    const ElementPointer set = loaded(3015, 1, {30.0, 0.0}, {l, t});
    const std::string before = stored(t);
    const int status = chgtxt(3, set, decimals);
    EXPECT_EQ(DMTXT.word(txt::kIndentWord), 496);
    if (decimals == 2) {
      EXPECT_EQ(status, 0);
    } else {
      EXPECT_EQ(status, 500);
      EXPECT_EQ(stored(t), before) << "nothing joined";
    }
  }
}

TEST_F(TextChange, StretchFollowsTheTextWidth) {
  // Subtype 5 with a second piece (slot 1): its real 4 grows by the change
  // of the half width.
  const ElementPointer l = line(1, 0, 20, 20, 20);
  const ElementPointer piece2 = line(6, 20, 20, 30, 20);
  const ElementPointer t = text(kFrame + "7.5" + kFrame, 25, 20);
  const ElementPointer set = loaded(3015, 5, {7.5, 0.0}, {l, piece2, t});
  const double h0 = half_width(t), end0 = reals(piece2)[4];
  ASSERT_EQ(chgtxt(3, set, 4), 0);
  const double h1 = half_width(t);
  ASSERT_GT(h1, h0);
  EXPECT_NEAR(reals(piece2)[4], end0 + (h1 - h0), 1e-12);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(TextChange, NoTextNoStretch) {
  // A subtype-11 dimension (its line is the part that stretches) without a
  // text is left as it is, also through a text change.
  const ElementPointer l = line(1, 0, 20, 20, 20);
  const ElementPointer set = dim_set(3015, 11, {20.0, 0.0}, {l});
  for (std::size_t k = 0; k < 8; ++k) qz::dm::set_slot(k, ElementPointer{model, 0});
  qz::dm::set_slot(qz::dm::kSlotLine, l);
  const auto before = reals(l);
  double delta = 2.0;
  C_fkdm1_dmdlta(&set, &delta);
  EXPECT_EQ(reals(l), before);
  EXPECT_EQ(chgtxt(1, set), 0);
  EXPECT_EQ(reals(l), before);
}

TEST_F(TextChange, PartsThatStretchInPlace) {
  // With both leader legs the second leg (slot 6, no slot 1) stretches at
  // its end; an arc part turns the change into an angle and stretches its
  // end when it starts where the dimension line ends, else its start.
  struct Case {
    const char* what;
    bool arc_part;
    bool after_line;
    int real;
    double change;
  };
  const Case cases[] = {
      {"second leader leg", false, false, 4, 2.0},
      {"arc after the line", true, true, 4, std::atan(0.2)},
      {"arc before the line", true, false, 3, -std::atan(0.2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ElementPointer l = c.arc_part ? arc(1, 0, 0, 10, 0.2, 0.8) : line(1, 0, 20, 20, 20);
    const ElementPointer t = text(kFrame + "20" + kFrame, 5, 8);
    const ElementPointer leg1 = line(4, 10, 20, 12, 25), leg2 = line(5, 12, 25, 18, 25);
    std::vector<ElementPointer> list{l, t, leg1, leg2};
    ElementPointer part = leg2;
    if (c.arc_part) {
      part = c.after_line ? arc(6, 0, 0, 10, 0.8, 1.0) : arc(6, 0, 0, 10, 0.0, 0.2);
      list.push_back(part);
    }
    const ElementPointer set = loaded(3015, c.arc_part ? 7 : 1, {20.0, 0.0}, list);
    const auto before = reals(part);
    double delta = 2.0;
    C_fkdm1_dmdlta(&set, &delta);
    auto expected = before;
    expected[static_cast<std::size_t>(c.real)] += c.change;
    const auto now = reals(part);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(now[i], expected[i], 1e-12) << "real " << i;
    EXPECT_NEAR(delta, c.arc_part ? c.change : 2.0, 1e-12) << "the change as used";
  }
}

TEST_F(TextChange, Type3016IsClearedAgainInsteadOfStretched) {
  // A type-3016 dimension whose line runs through its text: the text
  // change leaves the line as the text clearance alone leaves an identical
  // dimension, not stretched.
  auto make = [&](ElementPointer& l) {
    l = line(1, 0, 20, 30, 20);
    const ElementPointer t = text(kFrame + "30" + kFrame, 15, 20);
    return loaded(3016, 1, {30.0, 0.0, 0.0, 30.0}, {l, t});
  };
  ElementPointer cleared{}, changed{};
  const ElementPointer reference = make(cleared);
  const auto before = reals(cleared);
  int status = -1;
  C_fkdm2_isoans(&reference, &status);
  ASSERT_EQ(status, 0);
  ASSERT_NE(reals(cleared), before) << "the fixture's line crosses its text";
  const ElementPointer set = make(changed);
  ASSERT_EQ(chgtxt(1, set), 0);
  EXPECT_EQ(reals(changed), reals(cleared));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(TextChange, RejoinWritesThePiecesBack) {
  const Straight d = straight(30.0, "A" + kFrame + "30.00" + kFrame + "B");
  const std::string changed = kFrame + "31.00" + kFrame;
  DMTXT.word(txt::kPrimaryLenWord) = static_cast<int>(changed.size());
  std::memcpy(DMTXT.bytes(txt::kPrimaryByte, changed.size()).data(), changed.data(), changed.size());
  ASSERT_EQ(chgtxt(2, d.set), 0);
  EXPECT_EQ(stored(d.text), "A" + changed + "B");
}

}  // namespace
}  // namespace qz::test
