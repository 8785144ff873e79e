// Language query, byte classes, Shift-JIS/JIS/VKX arithmetic and the text
// subtype classes.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <string>

#include "qznls.h"
#include "support/nls_installation.h"

namespace qz::test {
namespace {

struct LanguageCase {
  std::uint32_t code_page;
  int language;
};

TEST(NlsLanguage, ByOemCodePage) {
  // Each page needs an installation of its own, because a language other than 0 is kept once
  // found: the Japanese answer would still hold in the Chinese round.
  for (const LanguageCase c : {LanguageCase{kJapaneseCp, 1}, {kChineseCp, 2}, {kKoreanCp, 3}, {kWesternCp, 0}, {437, 0}}) {
    in_installation(c.code_page, [c] {
      EXPECT_EQ(NLS_code_getlang(), c.language);
      EXPECT_EQ(NLS_code_QuerySystemLang(), c.language);
    });
  }
}

TEST(NlsLanguage, KnownLanguageIsKeptAndZeroIsAskedAgain) {
  in_installation(kWesternCp, [] {
    EXPECT_EQ(NLS_code_getlang(), 0);
    qz::test::set_oem_code_page(kJapaneseCp);
    // The order of the steps matters. The 0 found before is not kept, so the new page is asked and
    // gives 1; from then on the change to the Chinese page no longer shows.
    EXPECT_EQ(NLS_code_getlang(), 1);
    qz::test::set_oem_code_page(kChineseCp);
    EXPECT_EQ(NLS_code_getlang(), 1);
    // The second query has a cache of its own.
    EXPECT_EQ(NLS_code_QuerySystemLang(), 2);
  });
}

// Lead-byte answers per language: Japanese, Chinese, Korean, other.
struct LeadCase {
  // May go past 0xFF: the row 0x181 expects the answers of 0x81, so the bits above the low byte
  // must not count.
  int byte;
  int j, c, k, o;
};
// The rows sit around the places where an answer flips: Japanese takes 0x81 to 0x9F and 0xE0 to
// 0xFC, Chinese 0x81 to 0xFC, Korean 0x81 to 0xBF, and the last column goes on to 0xFF.
constexpr LeadCase kLeadCases[] = {
    {0x41, 0, 0, 0, 0}, {0x80, 0, 0, 0, 1}, {0x81, 1, 1, 1, 1}, {0x9F, 1, 1, 1, 1}, {0xA0, 0, 1, 1, 1},
    {0xA1, 0, 1, 1, 1}, {0xBF, 0, 1, 1, 1}, {0xC0, 0, 1, 0, 1}, {0xDF, 0, 1, 0, 1}, {0xE0, 1, 1, 0, 1},
    {0xEC, 1, 1, 0, 1}, {0xFC, 1, 1, 0, 1}, {0xFD, 0, 0, 0, 1}, {0xFF, 0, 0, 0, 1}, {0x181, 1, 1, 1, 1},
};

TEST(NlsLeadByte, PerLanguage) {
  const std::uint32_t cps[] = {kJapaneseCp, kChineseCp, kKoreanCp, kWesternCp};
  for (int l = 0; l < 4; ++l) {
    in_installation(cps[l], [l] {
      for (const LeadCase& c : kLeadCases) {
        const int want[] = {c.j, c.c, c.k, c.o};
        EXPECT_EQ(NLS_code_sjischk(c.byte), want[l]) << std::hex << c.byte;
      }
    });
  }
}

// Second-byte answers at the edges of the two valid ranges, 0x40 to 0x7E
// and 0x80 to 0xFC, with the gap 0x7F between them.
struct SecondCase {
  int byte;
  int valid;
};
constexpr SecondCase kSecondCases[] = {
    {0x00, 0}, {0x3F, 0}, {0x40, 1}, {0x41, 1}, {0x7E, 1}, {0x7F, 0}, {0x80, 1}, {0x81, 1},
    {0x9F, 1}, {0xA0, 1}, {0xDF, 1}, {0xFB, 1}, {0xFC, 1}, {0xFD, 0}, {0xFF, 0},
    {0x140, 1}, {0x17F, 0}, {0x1FC, 1}, {0x1FD, 0},  // only the low byte counts
};

TEST(NlsSecondByte, ValidRanges) {
  for (const SecondCase& c : kSecondCases) EXPECT_EQ(NLS_code_sjischk2(c.byte), c.valid) << std::hex << c.byte;
}

// Single-byte answers (set, byte) per language: Japanese, Korean, other.
struct SbcsCase {
  int set, byte;
  int j, k, o;
};
// Answer 1 covers 0x20 to 0x7E in set 0 and 0x00 to 0x7F in set 1, so 0x7F tells the sets apart.
// Answer 2 holds in both sets, for 0xA1 to 0xDF in Japanese and 0xC1 to 0xFC in Korean. Set
// numbers other than 0 and 1 give 0.
constexpr SbcsCase kSbcsCases[] = {
    {1, 0x00, 1, 1, 1}, {1, 0x7F, 1, 1, 1}, {0, 0x1F, 0, 0, 0}, {0, 0x20, 1, 1, 1}, {0, 0x7E, 1, 1, 1},
    {0, 0x7F, 0, 0, 0}, {1, 0xA1, 2, 0, 0}, {0, 0xDF, 2, 2, 0}, {1, 0xE0, 0, 2, 0}, {0, 0xC0, 2, 0, 0},
    {0, 0xC1, 2, 2, 0}, {1, 0xFC, 0, 2, 0}, {1, 0xFD, 0, 0, 0}, {2, 0x41, 0, 0, 0}, {-1, 0xA1, 0, 0, 0},
};

TEST(NlsSingleByte, PerLanguage) {
  const std::uint32_t cps[] = {kJapaneseCp, kKoreanCp, kWesternCp};
  for (int l = 0; l < 3; ++l) {
    in_installation(cps[l], [l] {
      for (const SbcsCase& c : kSbcsCases) {
        const int want[] = {c.j, c.k, c.o};
        EXPECT_EQ(NLS_code_sbcschk(c.set, c.byte), want[l]) << c.set << " " << std::hex << c.byte;
      }
    });
  }
}

TEST(NlsSjisToJis, TellingCodes) {
  EXPECT_EQ(NLS_code_SJIStoJIS(0x8140), 0x2121);
  // Each first byte covers two JIS rows, and second byte 0x9F starts the latter: (0x88 - 0x81) * 2
  // + 0x22 = 0x30, and 0x9F - 0x7E = 0x21.
  EXPECT_EQ(NLS_code_SJIStoJIS(0x889F), 0x3021);
  EXPECT_EQ(NLS_code_SJIStoJIS(0x817F), 0);  // second byte 0x7F
  EXPECT_EQ(NLS_code_SJIStoJIS(0x4141), 0);  // no first byte
  EXPECT_EQ(NLS_code_SJIStoJIS(0x81FD), 0);
  EXPECT_EQ(NLS_code_SJIStoJIS(0xEAA4), 0x7426);
  // Up to 0x7E the low JIS byte is the second byte less 0x1F, so 0x7E gives 0x5F; past the gap it
  // is less 0x20, so 0x80 follows on with 0x60.
  EXPECT_EQ(NLS_code_SJIStoJIS(0x8180), 0x2160);  // the second byte after the gap
}

// Every JIS X 0208 character that the C library's Shift-JIS converter knows
// gives the JIS code of its EUC-JP form (EUC-JP = JIS + 0x8080).
TEST(NlsSjisToJis, AgreesWithTheCLibrary) {
  iconv_t cd = iconv_open("EUC-JP", "SHIFT_JIS");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  int checked = 0;
  for (int h = 0x81; h <= 0xEF; ++h) {
    for (int l = 0x40; l <= 0xFC; ++l) {
      char in[2] = {static_cast<char>(h), static_cast<char>(l)};
      unsigned char out[4] = {};
      char* ip = in;
      char* op = reinterpret_cast<char*>(out);
      std::size_t il = 2, ol = 4;
      // Puts the converter back in its initial state, so that a pair it refused cannot affect the
      // next one.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      // ol is the room left of 4 bytes, so 2 means that exactly two were written; a half-width
      // katakana with another character, or a three-byte form, leaves less. Below 0xA1 the first
      // byte is outside the part of EUC-JP where taking off 0x8080 gives JIS.
      if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1) || ol != 2 || out[0] < 0xA1) continue;
      EXPECT_EQ(NLS_code_SJIStoJIS(h * 256 + l), ((out[0] << 8) | out[1]) - 0x8080) << std::hex << h * 256 + l;
      ++checked;
    }
  }
  iconv_close(cd);
  // Without this a converter that refused nearly everything would let the loop pass with hardly a
  // comparison made.
  EXPECT_GT(checked, 6800);
}

TEST(NlsJisToVkx, ExceptionsAndArithmetic) {
  struct Case {
    int jis, vkx;
  };
  // The plain rule adds 0x8080 and drops the carry: 0x9921 gives 0x19A1. The rows from 0x7F to
  // 0x98 add 0x180 instead: 0x8021 gives 0x81A1. Codes such as 0x223A, 0x3033 and 0x982A follow
  // neither rule, and their neighbours are listed to pin the edges. Low bytes outside 0x21 to 0x7E
  // are not refused: 0x2120 gives 0xA1A0.
  const Case cases[] = {
      {0x7F21, 0x80A1}, {0x7F7E, 0x80FE}, {0x223A, 0x7FD0}, {0x223F, 0x7FD5}, {0x2239, 0xA2B9},
      {0x2240, 0xA2C0}, {0x3033, 0xF2CD}, {0x3034, 0xB0B4}, {0x982A, 0x79A2}, {0x982B, 0x99AB},
      {0x2121, 0xA1A1}, {0x8021, 0x81A1}, {0x2821, 0xA8A1}, {0x9921, 0x19A1}, {0x2120, 0xA1A0},
      {0x217F, 0xA1FF}, {0x0000, 0x8080}, {0x1F21, 0x9FA1},
  };
  for (const Case& c : cases) EXPECT_EQ(NLS_code_JIStoVKX(c.jis), c.vkx) << std::hex << c.jis;
}

TEST(NlsSjisToVkx, ThroughJis) {
  // The blank does not follow the JIS arithmetic: its JIS code 0x2121 would give 0xA1A1.
  EXPECT_EQ(NLS_code_SJIStoVKX(0x8140), 0x4040);
  EXPECT_EQ(NLS_code_SJIStoVKX(0x889F), 0xB0A1);
  EXPECT_EQ(NLS_code_SJIStoVKX(0x817F), 0x8080);  // invalid: 0 + 0x8080
  EXPECT_EQ(NLS_code_SJIStoVKX(0x81B8), 0x7FD0);  // JIS 0x223A, an exception
}

TEST(NlsSubtypes, ClassTests) {
  for (int s = -1; s <= 30; ++s) {
    EXPECT_EQ(NLS_code_aspstxch(s), (s == 10 || s == 12 || s == 14) ? 10 : 0) << s;
    EXPECT_EQ(NLS_code_aspstxdm(s), (s == 11 || s == 13 || s == 15) ? 11 : 0) << s;
    EXPECT_EQ(NLS_code_aspstxiu(s), (s == 20 || s == 22 || s == 24) ? 20 : 0) << s;
    EXPECT_EQ(NLS_code_CheckStringDimension(s), (s == 3 || s == 11 || s == 13 || s == 15) ? 11 : 0) << s;
    const bool text = (s >= 10 && s <= 15) || s == 20 || s == 22 || s == 24;
    EXPECT_EQ(NLS_code_aspcksgt(0, s), text ? 1 : 0) << s;
    EXPECT_EQ(NLS_code_aspcksgt(10, s), NLS_code_aspstxch(s) ? 1 : 0) << s;
    EXPECT_EQ(NLS_code_aspcksgt(11, s), NLS_code_aspstxdm(s) ? 1 : 0) << s;
    EXPECT_EQ(NLS_code_aspcksgt(20, s), NLS_code_aspstxiu(s) ? 1 : 0) << s;
    // 12 is a text subtype but not the number of a class, so it matches nothing, not even itself.
    EXPECT_EQ(NLS_code_aspcksgt(12, s), 0) << s;
  }
  EXPECT_EQ(NLS_code_aspckssr(), 0);
}

TEST(NlsSubtypes, FormChange) {
  const int subtypes[] = {10, 11, 12, 13, 14, 15, 20, 22, 24};
  // Columns follow subtypes and rows follow forms. A text keeps its family (10, 11 or 20) and only
  // the form within it moves: in the middle row 10 becomes 14, while 12 stays 12.
  const int want[3][9] = {
      {10, 11, 10, 11, 10, 11, 20, 20, 20},
      {14, 15, 12, 13, 14, 15, 24, 22, 24},
      {14, 15, 14, 15, 14, 15, 24, 24, 24},
  };
  const int forms[3][3] = {{10, 11, 20}, {12, 13, 22}, {14, 15, 24}};
  for (int r = 0; r < 3; ++r)
    for (int f : forms[r])
      for (int c = 0; c < 9; ++c) EXPECT_EQ(NLS_code_aspcpsgt(subtypes[c], f), want[r][c]) << subtypes[c] << " " << f;
  EXPECT_EQ(NLS_code_aspcpsgt(3, 12), 3);
  EXPECT_EQ(NLS_code_aspcpsgt(12, 3), 12);
  // The additional text change asks for 11 in the family of the text.
  EXPECT_EQ(NLS_code_aspcpsgt(11, 20), 11);
  EXPECT_EQ(NLS_code_aspcpsgt(11, 22), 15);
}

TEST(NlsSubtypes, NativeFormPerLanguage) {
  struct Case {
    int s, j, other;
  };
  // 16, 21, 23 and 25 lie beside the text subtypes and must come back unchanged. The array is
  // static so that the lambdas below can read it without a capture.
  static constexpr Case cases[] = {{3, 3, 3},    {10, 10, 14}, {11, 11, 15}, {12, 10, 14}, {13, 11, 15},
                                   {14, 10, 14}, {15, 11, 15}, {20, 20, 24}, {22, 20, 24}, {24, 20, 24},
                                   {16, 16, 16}, {21, 21, 21}, {23, 23, 23}, {25, 25, 25}};
  in_installation(kJapaneseCp, [] {
    for (const Case& c : cases) EXPECT_EQ(NLS_code_asptxsgt(c.s), c.j) << c.s;
  });
  for (std::uint32_t cp : {kChineseCp, kKoreanCp, kWesternCp}) {
    in_installation(cp, [] {
      for (const Case& c : cases) EXPECT_EQ(NLS_code_asptxsgt(c.s), c.other) << c.s;
    });
  }
}

TEST(NlsFontLetter, PerLanguageAndLength) {
  struct Case {
    std::uint32_t cp;
    char letter;
  };
  for (const Case c : {Case{kJapaneseCp, 'K'}, {kChineseCp, 'C'}, {kKoreanCp, 'H'}, {kWesternCp, 'K'}}) {
    in_installation(c.cp, [c] {
      // length goes in as the size of the field and comes back as 1. The second byte is blanked;
      // the third lies past the size given and must survive.
      char field[3] = {'x', 'y', 'z'};
      int length = 2;
      EXPECT_EQ(NLS_code_aspckfnt(&length, field), 0);
      EXPECT_EQ(length, 1);
      EXPECT_EQ(field[0], c.letter);
      EXPECT_EQ(field[1], ' ');
      EXPECT_EQ(field[2], 'z');
      length = 1;
      field[0] = 'x';
      EXPECT_EQ(NLS_code_aspckfnt(&length, field), 0);
      EXPECT_EQ(field[0], c.letter);
    });
  }
  char field[3] = {'x', 'y', 'z'};
  for (int bad : {0, 3, -1}) {
    int length = bad;
    EXPECT_EQ(NLS_code_aspckfnt(&length, field), -1);
    EXPECT_EQ(length, bad);
    EXPECT_EQ(std::string(field, 3), "xyz");
  }
}

}  // namespace
}  // namespace qz::test
