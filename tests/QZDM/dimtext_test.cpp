// Tests of the split of a dimension text into its pieces and their join:
// single-byte texts with one and two framed numbers, an unclosed frame, a
// text without frames, the cut to the kind's maximum, the limit of the
// dimension type on a join, two-byte dimension texts through the cell
// conversion, and a split that cannot read its text.
#include <gtest/gtest.h>

#include <string>

#include "QZDM/internal/dm_members.h"
#include "common/model_word.h"
#include "dm_fixture.h"
#include "qzut1.h"

namespace qz::test {
namespace {

namespace txt = qz::dm::txt;

const std::string F = "\xff";
std::string cells(const std::string& s) {  // the two-byte cell form (0, c)
  std::string out;
  for (char c : s) out += std::string(1, '\0') + c;
  return out;
}

class DimText : public DimModel {
 protected:
  // A text element of the code set `subtype` holding exactly `s` (padded
  // with its code set's blank, as the text services store texts).
  ElementPointer text(const std::string& s, int subtype = 3) { return text_element(s, subtype); }
  static std::string stored(const ElementPointer& t) {
    char buf[520] = {};
    int kind[2], length = 0, status = 1;
    C_cptxt_brktxt(3, &t, kind, nullptr, nullptr, &length, buf, &status);
    return std::string(buf, static_cast<std::size_t>(length));
  }
  static std::string piece(int k) {
    const std::size_t len_word[4] = {txt::kPrimaryLenWord, txt::kPrimaryTolLenWord, txt::kSecondaryLenWord,
                                     txt::kSecondaryTolLenWord};
    const std::size_t byte[4] = {txt::kPrimaryByte, txt::kPrimaryTolByte, txt::kSecondaryByte, txt::kSecondaryTolByte};
    const int n = DMTXT.word(len_word[k - 1]);
    if (n <= 0) return "";
    const auto b = DMTXT.bytes(byte[k - 1], static_cast<std::size_t>(n));
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
  }
  static void set_piece(int k, const std::string& s) {
    const std::size_t len_word[4] = {txt::kPrimaryLenWord, txt::kPrimaryTolLenWord, txt::kSecondaryLenWord,
                                     txt::kSecondaryTolLenWord};
    const std::size_t byte[4] = {txt::kPrimaryByte, txt::kPrimaryTolByte, txt::kSecondaryByte, txt::kSecondaryTolByte};
    DMTXT.word(len_word[k - 1]) = static_cast<int>(s.size());
    if (!s.empty()) std::memcpy(DMTXT.bytes(byte[k - 1], s.size()).data(), s.data(), s.size());
  }
  static int prefix() { return DMTXT.word(txt::kIndentWord); }
};

TEST_F(DimText, SingleByteTextsSplitIntoTheirPiecesAndJoinBack) {
  struct Case {
    std::string text;
    int prefix;
    std::string p1, p2, p3, p4;
  };
  const Case cases[] = {
      {"P" + F + "12.5" + F + "abc", 1, F + "12.5" + F, "abc", "", ""},
      {F + "7" + F, 0, F + "7" + F, "", "", ""},
      {"R" + F + "1" + F + "$" + F + "2" + F + "in", 1, F + "1" + F, "$", F + "2" + F, "in"},
      // An opening frame that is never closed: no dual part.
      {"P" + F + "1" + F + "x" + F + "2", 1, F + "1" + F, "x" + F + "2", "", ""},
      {"P" + F + "1" + F + "x" + F + "2  ", 1, F + "1" + F, "x" + F + "2", "", ""},
  };
  for (const Case& c : cases) {
    const ElementPointer t = text(c.text);
    C_fkdm1_dmbrkt(1, &t);
    EXPECT_EQ(prefix(), c.prefix) << c.text;
    EXPECT_EQ(piece(1), c.p1) << c.text;
    EXPECT_EQ(piece(2), c.p2) << c.text;
    EXPECT_EQ(piece(3), c.p3) << c.text;
    EXPECT_EQ(piece(4), c.p4) << c.text;
    EXPECT_EQ(DMTXT.word(txt::kWholeLenWord), static_cast<int>(stored(t).size()));
    C_fkdm1_dmbrkt(2, &t);
    std::string want = c.text;
    while (!want.empty() && want.back() == ' ') want.pop_back();
    EXPECT_EQ(stored(t), want) << "joined back byte for byte";
  }
}

TEST_F(DimText, AJoinRebuildsTheTextFromChangedPieces) {
  const ElementPointer t = text("P" + F + "12.5" + F + "abc");
  C_fkdm1_dmbrkt(1, &t);
  set_piece(1, F + "13.75" + F);
  set_piece(2, "");
  set_piece(3, F + "0.5" + F);
  set_piece(4, "in");
  C_fkdm1_dmbrkt(2, &t);
  EXPECT_EQ(stored(t), "P" + F + "13.75" + F + F + "0.5" + F + "in") << "an empty second piece does not end the join";
  EXPECT_EQ(DMTXT.word(txt::kWholeLenWord), 15);
}

TEST_F(DimText, ATextWithoutAFramedNumberLeavesNoPiecesAndIsNotRewritten) {
  const ElementPointer framed = text("P" + F + "1" + F + "abc");
  C_fkdm1_dmbrkt(1, &framed);
  for (const std::string& s : {std::string("abc"), "P" + F + "12", std::string("   ")}) {
    const ElementPointer t = text(s);
    C_fkdm1_dmbrkt(1, &t);
    EXPECT_EQ(prefix(), 0) << s;
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(piece(k), "") << s << " piece " << k << " left from the earlier split";
    const auto before = build->raw().snapshot();
    C_fkdm1_dmbrkt(2, &t);
    EXPECT_EQ(build->raw().snapshot(), before) << "nothing written for " << s;
  }
}

TEST_F(DimText, LongTextsAreCutAndLongJoinsRefusedByTheDimensionType) {
  // A single-byte text of 300 bytes is cut to 256 before the split.
  const ElementPointer t = text("P" + F + "5" + F + std::string(296, 'y'));
  C_fkdm1_dmbrkt(1, &t);
  EXPECT_EQ(DMTXT.word(txt::kWholeLenWord), 256);
  EXPECT_EQ(piece(2), std::string(252, 'y'));

  // A two-byte dimension text of 300 bytes: written with DMDTA word 13 = 0,
  // not with 1 (256 bytes at most).
  const std::string long_text = cells("P" + F + "1" + F + std::string(146, 'a'));
  ASSERT_EQ(long_text.size(), 300u);
  for (int style : {1, 0}) {
    const ElementPointer d = text(long_text, 11);
    DMDTA.word(qz::dm::dta::kTypeStyle) = style;
    C_fkdm1_dmbrkt(1, &d);
    EXPECT_EQ(piece(1), F + "1" + F) << "narrowed";
    set_piece(1, F + "2" + F);
    C_fkdm1_dmbrkt(2, &d);
    const std::string now = stored(d);
    EXPECT_EQ(now, style == 1 ? long_text : cells("P" + F + "2" + F + std::string(146, 'a'))) << "style " << style;
  }
  DMDTA.word(qz::dm::dta::kTypeStyle) = 0;
}

TEST_F(DimText, TwoByteDimensionTextsSplitByCellsAndJoinBack) {
  struct Case {
    std::string text;  // in cells
    int prefix;
    std::string p1, p2, p3, p4;  // p1 and p3 narrowed, p2 and p4 as stored
  };
  const Case cases[] = {
      {cells("P" + F + "12.5" + F + "mm"), 2, F + "12.5" + F, cells("mm"), "", ""},
      {cells(F + "1" + F + "$" + F + "2" + F + "in"), 0, F + "1" + F, cells("$"), F + "2" + F, cells("in")},
      // A last cell holding a blank: the end falls back to the cell before it.
      {cells("P" + F + "3" + F + "a "), 2, F + "3" + F, cells("a"), "", ""},
      // A byte 255 first in its cell frames nothing.
      {"\xff" "A" + cells(F + "1" + F), 2, F + "1" + F, "", "", ""},
  };
  for (const Case& c : cases) {
    const ElementPointer t = text(c.text, 11);
    C_fkdm1_dmbrkt(1, &t);
    EXPECT_EQ(prefix(), c.prefix);
    EXPECT_EQ(piece(1), c.p1);
    EXPECT_EQ(piece(2), c.p2);
    EXPECT_EQ(piece(3), c.p3);
    EXPECT_EQ(piece(4), c.p4);
    const std::string before = stored(t);
    C_fkdm1_dmbrkt(2, &t);
    EXPECT_EQ(stored(t), before);
  }
}

TEST_F(DimText, DamagedTextRecordsAreSurvived) {
  // A text record too short for its parameters, inside a dimension.
  const std::int32_t hv[QZ_HEADER_VALUES] = {1000, 3, 1};
  const std::vector<std::int32_t> words(5, -1);
  ElementPointer t{};
  int status = 1;
  C_mgcrt_stoelm_l(hv, 5, words.data(), qz::vmi::Word{}, &t, &status);
  ASSERT_EQ(status, 0);
  const ElementPointer set = dim_set(3015, 1, {3.0}, {line_member(1, 0, 0, 10, 0), t});
  DMTXT.word(txt::kIndentWord) = 7;
  C_fkdm2_dmprim(&set);
  EXPECT_EQ(qz::dm::slot(4).index, t.index);
  EXPECT_EQ(DMTXT.word(txt::kIndentWord), 7) << "the split read nothing";
  double half = -1, v = -1;
  C_fkdm2_dmtlen(&t, &half);
  EXPECT_EQ(half, 0.0);
  C_fkdm1_dminfo(1, &set, &v);
  EXPECT_EQ(v, 0.0);
  C_fkdm1_dmbrkt(2, &t);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(DimText, ASplitThatCannotReadItsTextChangesNothing) {
  const ElementPointer t = text("P" + F + "1" + F + "abc");
  C_fkdm1_dmbrkt(1, &t);
  const std::vector<unsigned char> before(DMTXT.bytes(0, decltype(DMTXT)::kBytes).begin(),
                                          DMTXT.bytes(0, decltype(DMTXT)::kBytes).end());
  const ElementPointer line = build->line(0, 0, 1, 0);
  for (const ElementPointer& e : {line, ElementPointer{model, 0}}) {
    C_fkdm1_dmbrkt(1, &e);
    C_fkdm1_dmbrkt(2, &e);
  }
  const auto after = DMTXT.bytes(0, decltype(DMTXT)::kBytes);
  EXPECT_TRUE(std::equal(after.begin(), after.end(), before.begin()));
  EXPECT_EQ(stored(t), "P" + F + "1" + F + "abc");
}

}  // namespace
}  // namespace qz::test
