// Conversion of a model's texts at save (direction 1) and load (direction 0)
// on Japanese, Chinese and Korean installations, row by row of the decision
// tables, for text and attribute elements; the conversion flags; the edit
// check.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "QZNLS/nls_model_fixture.h"
#include "qzincl_nls.h"
#include "qznls.h"
#include "qzvmi1.h"
#include "support/nls_installation.h"

namespace qz::test {
namespace {

// The same characters "Ａ一" in every form a text takes.
enum Form { kAscii, kSjis, kBig5, kKs, kCommon, kStored };
Bytes form_bytes(Form f) {
  switch (f) {
    case kAscii: return {'A', 'B', 'C', 'D'};
    case kSjis: return {0x82, 0x60, 0x88, 0xEA};
    case kBig5: return {0xA2, 0xCF, 0xA4, 0x40};
    case kKs: return {0xA3, 0xC1, 0xEC, 0xE9};
    case kCommon: return {0x42, 0xC1, 0x45, 0x41};
    case kStored: return {0xC1, 0x42, 0x41, 0x45};  // common code, bytes exchanged
  }
  return {};
}

struct Row {
  std::uint32_t cp;
  int direction;
  int s, g;
  Form in;
  int new_s, new_g;
  Form out;
};

// The rows of the decision tables, with the characters they must give.
// Marked rows are mended: (a) a common-code text without a language on a
// Japanese installation is bound to Japanese and exchanged at save, so that
// the load that exchanges it back gives the same characters; (b) a Shift-JIS
// text on another installation is stored as it is, not exchanged.
const Row kRows[] = {
    // Japanese installation, save.
    {kJapaneseCp, 1, 3, 0, kAscii, 3, 1, kAscii},
    {kJapaneseCp, 1, 3, 2, kAscii, 3, 2, kAscii},
    {kJapaneseCp, 1, 10, 0, kSjis, 10, 0, kSjis},
    {kJapaneseCp, 1, 11, 2, kSjis, 11, 2, kSjis},
    {kJapaneseCp, 1, 20, 3, kSjis, 20, 3, kSjis},
    {kJapaneseCp, 1, 14, 0, kBig5, 14, 0, kBig5},
    {kJapaneseCp, 1, 12, 1, kCommon, 12, 1, kStored},
    {kJapaneseCp, 1, 13, 2, kCommon, 13, 2, kStored},
    {kJapaneseCp, 1, 22, 3, kCommon, 22, 3, kStored},
    {kJapaneseCp, 1, 12, 0, kCommon, 12, 1, kStored},  // (a)
    // Japanese installation, load.
    {kJapaneseCp, 0, 3, 0, kAscii, 3, 1, kAscii},
    {kJapaneseCp, 0, 5, 3, kAscii, 5, 3, kAscii},
    {kJapaneseCp, 0, 10, 0, kSjis, 10, 0, kSjis},
    {kJapaneseCp, 0, 20, 2, kSjis, 20, 2, kSjis},
    {kJapaneseCp, 0, 12, 0, kStored, 10, 0, kSjis},
    {kJapaneseCp, 0, 12, 1, kStored, 10, 0, kSjis},
    {kJapaneseCp, 0, 13, 1, kStored, 11, 0, kSjis},
    {kJapaneseCp, 0, 22, 1, kStored, 20, 0, kSjis},
    {kJapaneseCp, 0, 12, 2, kStored, 12, 2, kCommon},
    {kJapaneseCp, 0, 13, 3, kStored, 13, 3, kCommon},
    // Chinese installation, save.
    {kChineseCp, 1, 3, 0, kAscii, 3, 2, kAscii},
    {kChineseCp, 1, 14, 0, kBig5, 12, 2, kStored},
    {kChineseCp, 1, 15, 2, kBig5, 13, 2, kStored},
    {kChineseCp, 1, 24, 5, kBig5, 22, 2, kStored},
    {kChineseCp, 1, 12, 1, kCommon, 12, 1, kStored},
    {kChineseCp, 1, 12, 0, kCommon, 12, 2, kStored},
    {kChineseCp, 1, 13, 3, kCommon, 13, 3, kStored},
    {kChineseCp, 1, 10, 0, kSjis, 10, 0, kSjis},  // (b)
    // Chinese installation, load.
    {kChineseCp, 0, 3, 0, kAscii, 3, 1, kAscii},
    {kChineseCp, 0, 10, 0, kSjis, 12, 1, kCommon},
    {kChineseCp, 0, 11, 2, kSjis, 13, 1, kCommon},
    {kChineseCp, 0, 20, 0, kSjis, 22, 1, kCommon},
    {kChineseCp, 0, 12, 0, kStored, 12, 1, kCommon},
    {kChineseCp, 0, 12, 2, kStored, 14, 0, kBig5},
    {kChineseCp, 0, 13, 2, kStored, 15, 0, kBig5},
    {kChineseCp, 0, 22, 2, kStored, 24, 0, kBig5},
    {kChineseCp, 0, 12, 1, kStored, 12, 1, kCommon},
    {kChineseCp, 0, 12, 3, kStored, 12, 3, kCommon},
    // Korean installation, save.
    {kKoreanCp, 1, 4, 0, kAscii, 4, 3, kAscii},
    {kKoreanCp, 1, 14, 0, kKs, 12, 3, kStored},
    {kKoreanCp, 1, 15, 3, kKs, 13, 3, kStored},
    {kKoreanCp, 1, 12, 2, kCommon, 12, 2, kStored},
    {kKoreanCp, 1, 22, 0, kCommon, 22, 3, kStored},
    {kKoreanCp, 1, 11, 1, kSjis, 11, 1, kSjis},  // (b)
    // Korean installation, load.
    {kKoreanCp, 0, 12, 3, kStored, 14, 0, kKs},
    {kKoreanCp, 0, 22, 3, kStored, 24, 0, kKs},
    {kKoreanCp, 0, 13, 3, kStored, 15, 0, kKs},
    {kKoreanCp, 0, 10, 0, kSjis, 12, 1, kCommon},
    {kKoreanCp, 0, 12, 1, kStored, 12, 1, kCommon},
    {kKoreanCp, 0, 12, 0, kStored, 12, 1, kCommon},
};

class NlsCnvmain : public qz::test::NlsModel {
 protected:
  // Runs every row of one installation and direction on one model of text
  // and attribute elements.
  void run_rows(std::uint32_t cp, int direction) {
    std::vector<std::pair<const Row*, std::pair<int, int>>> made;
    for (const Row& r : kRows) {
      if (r.cp != cp || r.direction != direction) continue;
      const bool dim = r.s == 11 || r.s == 13 || r.s == 15;
      const int t = add_text(r.s, r.g, form_bytes(r.in));
      const int a = add_attribute(r.s, r.g, dim ? 2 : 4, form_bytes(r.in), 8);
      made.push_back({&r, {t, a}});
    }
    ASSERT_FALSE(made.empty());
    ASSERT_EQ(NLS_code_cnvmain(direction, model), 0);
    for (const auto& [r, ha] : made) {
      const auto [t, a] = ha;
      const std::string row = "row s " + std::to_string(r->s) + " g " + std::to_string(r->g);
      EXPECT_EQ(subtype(t), r->new_s) << row;
      EXPECT_EQ(language(t), r->new_g) << row;
      EXPECT_EQ(text_of(t, 4), form_bytes(r->out)) << row;
      EXPECT_EQ(width(t), 0x07) << row;
      EXPECT_EQ(line_end2(t), 0x05) << row;
      const bool dim = r->new_s == 11 || r->new_s == 13 || r->new_s == 15;
      EXPECT_EQ(language(a), r->new_g) << row << " (attribute)";
      EXPECT_EQ(subtype(a), r->s) << row << " (attribute header)";
      EXPECT_EQ(attribute_half(a, 1), r->new_s) << row << " (attribute)";
      EXPECT_EQ(attribute_half(a, 2), dim ? 2 : 4) << row << " (attribute)";
      EXPECT_EQ(attribute_half(a, 0), 0x1111);
      EXPECT_EQ(attribute_half(a, 3), 0x3333);
      EXPECT_EQ(attribute_text(a, 4), form_bytes(r->out)) << row << " (attribute)";
    }
    EXPECT_EQ(MD.current(), model);
    EXPECT_EQ(MD.active(), model);
    EXPECT_EQ(C_mltmi_miqatr(model, 8), 0) << "the conversion does not mark the model changed";
  }
};

TEST_F(NlsCnvmain, JapaneseSaveRows) { in_installation(kJapaneseCp, [this] { run_rows(kJapaneseCp, 1); }); }
TEST_F(NlsCnvmain, JapaneseLoadRows) { in_installation(kJapaneseCp, [this] { run_rows(kJapaneseCp, 0); }); }
TEST_F(NlsCnvmain, ChineseSaveRows) { in_installation(kChineseCp, [this] { run_rows(kChineseCp, 1); }); }
TEST_F(NlsCnvmain, ChineseLoadRows) { in_installation(kChineseCp, [this] { run_rows(kChineseCp, 0); }); }
TEST_F(NlsCnvmain, KoreanSaveRows) { in_installation(kKoreanCp, [this] { run_rows(kKoreanCp, 1); }); }
TEST_F(NlsCnvmain, KoreanLoadRows) { in_installation(kKoreanCp, [this] { run_rows(kKoreanCp, 0); }); }

// The characters of a text of subtype s in the common code, whatever its
// form, on an installation of language L.
Bytes characters(int L, int s, Bytes text) {
  int from = 0;
  if (s == 10 || s == 11 || s == 20) from = -1;
  if (s == 14 || s == 15 || s == 24) from = -L;
  if (from != 0) NLS_code_cvtall(from, text.data(), -from, text.data(), static_cast<int>(text.size()));
  return text;
}

// Save then load (both through the model conversion, as drawing save and
// load call it) gives back the same characters for every subtype and stored
// language, and the very bytes wherever the text was in the installation's
// own form.
TEST_F(NlsCnvmain, SaveThenLoadKeepsTheCharacters) {
  struct Install {
    std::uint32_t cp;
    int L;
    Form native;
  };
  for (const Install in : {Install{kJapaneseCp, 1, kSjis}, {kChineseCp, 2, kBig5}, {kKoreanCp, 3, kKs}}) {
    in_installation(in.cp, [this, in] {
      struct Made {
        int h, s, g;
        Bytes chars;
      };
      std::vector<Made> made;
      for (int s : {0, 3, 10, 11, 12, 13, 14, 15, 20, 22, 24}) {
        // The native forms of another language cannot be read here.
        if (in.L == 1 && (s == 14 || s == 15 || s == 24)) continue;
        for (int g = 0; g <= 3; ++g) {
          // A common-code text bound to another language needs its table.
          if ((s == 12 || s == 13 || s == 22) && g != 0 && g != in.L) continue;
          const Form f = s < 10 ? kAscii : (s == 10 || s == 11 || s == 20) ? kSjis : (s == 14 || s == 15 || s == 24) ? in.native : kCommon;
          const int h = add_text(s, g, form_bytes(f));
          made.push_back({h, s, g, characters(in.L, s, form_bytes(f))});
        }
      }
      ASSERT_EQ(NLS_code_cnvmain(1, model), 0);
      ASSERT_EQ(NLS_code_cnvmain(0, model), 0);
      for (const Made& m : made) {
        const int s = subtype(m.h);
        EXPECT_EQ(characters(in.L, s, text_of(m.h, 4)), m.chars) << "subtype " << m.s << " language " << m.g << " now " << s;
        if (m.s == NLS_code_asptxsgt(m.s) && m.s >= 10) {
          EXPECT_EQ(s, m.s) << "subtype " << m.s;
        }
      }
    });
  }
}

// The cells of `b` as the conversion's rule makes them, one cell at a time:
// the two bytes exchanged when `before`, looked up in `t` unless it is
// nullptr, exchanged when `after`; a lone last byte stays.
Bytes by_cells(Bytes b, const std::uint16_t* t, bool before, bool after) {
  for (std::size_t i = 0; i + 1 < b.size(); i += 2) {
    unsigned char x = b[i], y = b[i + 1];
    if (before) std::swap(x, y);
    if (t != nullptr) {
      const std::uint16_t e = t[x * 256 + y];
      x = static_cast<unsigned char>(e >> 8);
      y = static_cast<unsigned char>(e & 0xFF);
    }
    if (after) std::swap(x, y);
    b[i] = x;
    b[i + 1] = y;
  }
  return b;
}

// Random texts of random lengths, as text elements and as attributes (odd
// character counts included), give the bytes of the plain cell-by-cell rule
// over the published tables, for every kind of step the decision tables
// make: a table step with the exchange before or after it, the exchange
// alone, and nothing.
TEST_F(NlsCnvmain, RandomTextsFollowTheCellRule) {
  struct Case {
    int direction, s, g;
    const std::uint16_t* (*table)();  // the table step, or nullptr
    bool before, after;               // the exchanges
  };
  struct Installation {
    std::uint32_t cp;
    std::vector<Case> cases;
  };
  const Installation installations[] = {
      {kChineseCp,
       {{1, 14, 0, NLS_code_big5ccst, false, true},
        {1, 24, 5, NLS_code_big5ccst, false, true},
        {1, 12, 1, nullptr, false, true},
        {1, 3, 0, nullptr, false, false},
        {0, 12, 2, NLS_code_ccsbig5t, true, false},
        {0, 10, 0, NLS_code_sjisccst, false, false},
        {0, 12, 3, nullptr, true, false}}},
      {kJapaneseCp,
       {{1, 12, 0, nullptr, false, true}, {0, 12, 1, NLS_code_ccssjist, true, false}, {0, 22, 2, nullptr, true, false}}},
      {kKoreanCp, {{1, 14, 0, NLS_code_ksccst, false, true}, {0, 22, 3, NLS_code_ccskst, true, false}}},
  };
  for (const Installation& in : installations) {
    in_installation(in.cp, [this, &in] {
      std::mt19937 random(in.cp);
      for (int direction : {1, 0}) {
        // Each direction on a model of its own, so that no text is converted twice.
        model = C_mltmi_miopen(kHeaderWords, kDataWords);
        ASSERT_GT(model, 0);
        ASSERT_EQ(C_mltmi_micrnt(model), 0);
        ASSERT_EQ(C_mltmi_miactv(model), 0);
        struct Made {
          int h;
          bool attribute;
          Bytes expected;
        };
        std::vector<Made> made;
        for (const Case& c : in.cases) {
          if (c.direction != direction) continue;
          const std::uint16_t* t = c.table ? c.table() : nullptr;
          for (int k = 0; k < 6; ++k) {
            Bytes text(4 * (1 + random() % 30));
            for (unsigned char& b : text) b = static_cast<unsigned char>(random());
            made.push_back({add_text(c.s, c.g, text), false, by_cells(text, t, c.before, c.after)});
            Bytes chars(1 + random() % 200);
            for (unsigned char& b : chars) b = static_cast<unsigned char>(random());
            const int words = 2 + static_cast<int>(chars.size() + 3) / 4;
            made.push_back({add_attribute(c.s, c.g, static_cast<int>(chars.size()), chars, words), true,
                            by_cells(chars, t, c.before, c.after)});
          }
        }
        ASSERT_EQ(NLS_code_cnvmain(direction, model), 0);
        for (const Made& m : made) {
          const Bytes got = m.attribute ? attribute_text(m.h, m.expected.size()) : text_of(m.h, m.expected.size());
          EXPECT_EQ(got, m.expected) << "direction " << direction << (m.attribute ? " attribute " : " text ") << m.h;
        }
      }
    });
  }
}

// A text element with no text words is left alone, even its language.
TEST_F(NlsCnvmain, ShortTextElementIsSkipped) {
  in_installation(kJapaneseCp, [this] {
    const int h = add_text(3, 0, {}, 16);
    const int k = add_text(12, 1, {}, 10);
    ASSERT_EQ(NLS_code_cnvmain(1, model), 0);
    EXPECT_EQ(language(h), 0);
    EXPECT_EQ(subtype(k), 12);
    EXPECT_EQ(language(k), 1);
  });
}

// The character count of an attribute comes from the model: it is clamped
// to the payload (and to 512 bytes), so neither the read nor the conversion
// reaches past the record, and the count written back is what was there.
TEST_F(NlsCnvmain, AttributeCountIsClampedToThePayload) {
  in_installation(kChineseCp, [this] {
    const int a = add_attribute(14, 0, 0, form_bytes(kBig5), 3);     // count 0 = 256 bytes, 4 present
    const int b = add_attribute(15, 0, 300, Bytes(8, 0xA4), 4);  // 300 characters, 8 bytes present
    const int c = add_attribute(12, 2, 300, Bytes(600, 0x42), 160);  // 600 bytes claimed, 632 present
    const int after = add_text(3, 0, form_bytes(kAscii));
    ASSERT_EQ(NLS_code_cnvmain(1, model), 0);
    EXPECT_EQ(attribute_text(a, 4), form_bytes(kStored));
    EXPECT_EQ(attribute_half(a, 1), 12);
    EXPECT_EQ(attribute_half(a, 2), 4);
    EXPECT_EQ(attribute_half(b, 1), 13);
    EXPECT_EQ(attribute_half(b, 2), 4);  // 8 bytes, 4 characters
    EXPECT_EQ(attribute_half(c, 2), 0);  // 512 bytes: 256 and more is written 0
    EXPECT_EQ(attribute_text(c, 512), Bytes(512, 0x42));
    EXPECT_EQ(text_of(after, 4), form_bytes(kAscii));
  });
}

TEST_F(NlsCnvmain, AttributeTrimmedToNothingAtLoad) {
  in_installation(kJapaneseCp, [this] {
    const int a = add_attribute(13, 1, 2, {0x40, 0x41, 0x40, 0x41}, 4);  // a dimension text of two stored blanks
    const int k = add_attribute(12, 1, 4, {0x40, 0x41, 0x40, 0x41}, 4);  // a plain text keeps two-byte blanks
    const int b = add_attribute(3, 0, 3, {' ', ' ', ' '}, 4);
    ASSERT_EQ(NLS_code_cnvmain(0, model), 0);
    EXPECT_EQ(attribute_half(a, 1), 0);
    EXPECT_EQ(attribute_half(a, 2), 0);
    EXPECT_EQ(attribute_text(a, 4), (Bytes{0x81, 0x40, 0x81, 0x40}));
    EXPECT_EQ(attribute_half(k, 1), 10);
    EXPECT_EQ(attribute_half(k, 2), 4);
    EXPECT_EQ(attribute_half(b, 1), 0);
    EXPECT_EQ(attribute_half(b, 2), 0);
    EXPECT_EQ(language(b), 1);
  });
}

// Another model is converted as the drawing; the current and active models
// are put back; a model that is not open is refused before anything changes.
TEST_F(NlsCnvmain, ModelSwitching) {
  in_installation(kChineseCp, [this] {
    const int h = add_text(14, 0, form_bytes(kBig5));
    const int other = C_mltmi_miopen(12, 16);
    ASSERT_GT(other, 0);
    ASSERT_EQ(C_mltmi_micrnt(other), 0);
    ASSERT_EQ(C_mltmi_miactv(other), 0);
    EXPECT_EQ(NLS_code_cnvmain(1, 999), -1);
    EXPECT_EQ(MD.current(), other);
    EXPECT_EQ(MD.active(), other);
    ASSERT_EQ(NLS_code_cnvmain(1, model), 0);
    EXPECT_EQ(MD.current(), other);
    EXPECT_EQ(MD.active(), other);
    ASSERT_EQ(C_mltmi_micrnt(model), 0);
    EXPECT_EQ(subtype(h), 12);
    EXPECT_EQ(text_of(h, 4), form_bytes(kStored));
  });
}

// A failed allocation of the work buffer raises the memory-full flag and
// skips that element; the walk goes on and the models are put back.
TEST_F(NlsCnvmain, FailedAllocationSkipsTheElement) {
  in_installation(kChineseCp, [this] {
    const int h = add_text(14, 0, form_bytes(kBig5));
    qz::crt::fail_nth(1);
    ASSERT_EQ(NLS_code_cnvmain(1, model), 0);
    EXPECT_NE(C_subcore_msgflg(5), 0);
    EXPECT_EQ(subtype(h), 14);
    EXPECT_EQ(text_of(h, 4), form_bytes(kBig5));
  });
}

TEST_F(NlsCnvmain, ConversionFlag) {
  in_installation(kKoreanCp, [this] {
    struct Case {
      int s, g, flag;
    };
    for (const Case c : {Case{0, 2, 3}, {3, 0, 3 * 256 + 3}, {5, 1, 5 * 256 + 3}, {12, 2, 12 * 256 + 2}, {22, 0, 22 * 256},
                         {14, 2, 14 * 256}, {10, 1, 10 * 256}, {9, 1, 9 * 256}}) {
      const ElementPointer e{model, add_text(c.s, c.g, form_bytes(kAscii))};
      int flag = -5;
      EXPECT_EQ(NLS_code_gtcnvflg(&e, &flag), 0);
      EXPECT_EQ(flag, c.flag) << c.s;
    }
    const ElementPointer line{model, add_element(2)};
    int flag = -5;
    EXPECT_EQ(NLS_code_gtcnvflg(&line, &flag), -1);
    EXPECT_EQ(flag, -5);
  });
}

TEST_F(NlsCnvmain, UserConversionTablesFlag) {
  in_installation(kChineseCp, [] {
    EXPECT_EQ(NLS_code_txcnvflg(14), 0);
    NLSUCD.word(1) = 1;
    EXPECT_EQ(NLS_code_txcnvflg(14), 2);
    EXPECT_EQ(NLS_code_txcnvflg(10), 2);
    EXPECT_EQ(NLS_code_txcnvflg(9), 0);
  });
  in_installation(kJapaneseCp, [] {
    NLSUCD.word(1) = 1;
    EXPECT_EQ(NLS_code_txcnvflg(14), 0);
  });
}

TEST_F(NlsCnvmain, EditCheck) {
  struct Case {
    int type, s;
    int japanese, other;
  };
  static constexpr Case cases[] = {{1000, 0, 0, 0},   {1000, 9, 0, 0},   {1000, 10, 0, 1}, {1000, 11, 0, 1},
                                   {1000, 20, 0, 1},  {1000, 12, 1, 1},  {1000, 13, 1, 1}, {1000, 22, 1, 1},
                                   {1000, 14, 1, 0},  {1000, 15, 1, 0},  {1000, 24, 1, 0}, {1010, 14, 1, 0},
                                   {1010, 3, 0, 0},   {2, 0, 1, 1},      {3008, 10, 1, 1}, {1000, 16, 1, 1}};
  for (std::uint32_t cp : {kJapaneseCp, kChineseCp, kKoreanCp}) {
    in_installation(cp, [this, cp] {
      for (const Case& c : cases) {
        const ElementPointer e{model, add_typed(c.type, c.s, 0, {0})};
        EXPECT_EQ(NLS_code_chkedit(&e), cp == kJapaneseCp ? c.japanese : c.other) << c.type << "/" << c.s;
      }
    });
  }
}

}  // namespace
}  // namespace qz::test
