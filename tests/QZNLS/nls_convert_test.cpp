// String conversion between the codes, the character of a subtype, the
// native form and the trimmed length.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "QZNLS/nls_model_fixture.h"
#include "qznls.h"
#include "support/nls_installation.h"

namespace qz::test {
namespace {

// "Ａ一" in each code.
const Bytes kSjisBytes = {0x82, 0x60, 0x88, 0xEA};
const Bytes kBig5Bytes = {0xA2, 0xCF, 0xA4, 0x40};
const Bytes kKsBytes = {0xA3, 0xC1, 0xEC, 0xE9};
const Bytes kCommonBytes = {0x42, 0xC1, 0x45, 0x41};

// Fills the output with 0xEE first, so that a refused call shows as untouched bytes.
Bytes convert_code(int from, const Bytes& in, int to, int* result = nullptr) {
  Bytes out(in.size(), 0xEE);
  const int r = NLS_code_cvtall(from, in.data(), to, out.data(), static_cast<int>(in.size()));
  if (result) *result = r;
  return out;
}

TEST(NlsCvtall, OneAndTwoStepConversions) {
  struct Case {
    int from;
    const Bytes* in;
    int to;
    const Bytes* out;
  };
  // -1, -2 and -3 are Shift-JIS, Big5 and KS; 1, 2 and 3 are the common code bound to the same
  // language. One native code reaches another through the common code. Equal numbers, and pairs
  // such as 4 to -4, copy the bytes as they are, while -4 to -1 reads its input as common code and
  // -1 to -5 writes common code.
  const Case cases[] = {
      {-1, &kSjisBytes, 1, &kCommonBytes}, {1, &kCommonBytes, -1, &kSjisBytes},  {-2, &kBig5Bytes, 2, &kCommonBytes},
      {2, &kCommonBytes, -2, &kBig5Bytes}, {-3, &kKsBytes, 3, &kCommonBytes},    {3, &kCommonBytes, -3, &kKsBytes},
      {-1, &kSjisBytes, -2, &kBig5Bytes},  {-2, &kBig5Bytes, -3, &kKsBytes},     {-3, &kKsBytes, -1, &kSjisBytes},
      {-1, &kSjisBytes, -1, &kSjisBytes},  {2, &kCommonBytes, 2, &kCommonBytes}, {4, &kSjisBytes, -4, &kSjisBytes},
      {-7, &kSjisBytes, 7, &kSjisBytes},   {-4, &kCommonBytes, -1, &kSjisBytes}, {-1, &kSjisBytes, -5, &kCommonBytes},
  };
  for (const Case& c : cases) {
    int r = 1;
    EXPECT_EQ(convert_code(c.from, *c.in, c.to, &r), *c.out) << c.from << " to " << c.to;
    EXPECT_EQ(r, 0);
  }
  // The Shift-JIS blank becomes the Big5 blank through 0x4140.
  EXPECT_EQ(convert_code(-1, {0x81, 0x40}, -2), (Bytes{0xA1, 0x40}));
  // Single-byte pairs pass unchanged.
  EXPECT_EQ(convert_code(-1, {0x41, 0x42}, -3), (Bytes{0x41, 0x42}));
}

TEST(NlsCvtall, RefusedConversionsWriteNothing) {
  struct Case {
    int from, to;
  };
  // A common code bound to one language is not converted as another's, so 2 to -1 is refused
  // although these characters have the same common code in both. Unequal numbers beyond 3, such as
  // 5 to 6 or 4 to -5, are refused too, and so is 8 with either sign.
  for (const Case c : {Case{1, 2}, {2, -1}, {1, -3}, {3, 1}, {8, -1}, {-1, -8}, {-8, 1}, {5, 6}, {4, -5}}) {
    int r = 0;
    EXPECT_EQ(convert_code(c.from, kSjisBytes, c.to, &r), Bytes(4, 0xEE)) << c.from << " to " << c.to;
    EXPECT_EQ(r, -1) << c.from << " to " << c.to;
  }
}

TEST(NlsCvtall, SameBufferInPlace) {
  Bytes b = kSjisBytes;
  // b is source and destination at once, and native to native takes two steps; a cell overwritten
  // before it was read would spoil the result.
  ASSERT_EQ(NLS_code_cvtall(-1, b.data(), -3, b.data(), 4), 0);
  EXPECT_EQ(b, kKsBytes);
  ASSERT_EQ(NLS_code_cvtall(-3, b.data(), 3, b.data(), 4), 0);
  EXPECT_EQ(b, kCommonBytes);
}

TEST(NlsCvtall, CurrentLanguageAsZero) {
  in_installation(qz::test::kJapaneseCp, [] {
    EXPECT_EQ(convert_code(0, kCommonBytes, -1), kSjisBytes);
    EXPECT_EQ(convert_code(-1, kSjisBytes, 0), kCommonBytes);
  });
  in_installation(qz::test::kKoreanCp, [] {
    EXPECT_EQ(convert_code(0, kCommonBytes, -3), kKsBytes);
    int r = 0;
    // 0 stands for the language of the installation, so this asks for 3 to -1, a change of
    // language.
    convert_code(0, kCommonBytes, -1, &r);
    EXPECT_EQ(r, -1);  // the common code of Korean to Shift-JIS
  });
  in_installation(qz::test::kWesternCp, [] {
    int r = 0;
    // With language 0 there is no native code to pair with: 0 to 0 only copies, and -1 to 0 is
    // refused.
    EXPECT_EQ(convert_code(0, kSjisBytes, 0, &r), kSjisBytes);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(convert_code(-1, kSjisBytes, 0, &r), Bytes(4, 0xEE));
    EXPECT_EQ(r, -1);
  });
}

// An odd length: the lone last byte is copied and nothing beyond the length
// is read or written. The buffers are exactly the length long, so the
// sanitizer stops any access past them.
TEST(NlsCvtall, OddLengthNeverTouchesBeyondTheLength) {
  using Fn = int (*)(const unsigned char*, unsigned char*, int);
  struct Case {
    Fn fn;
    Bytes in, out;
    // For length 3 the Shift-JIS and Big5 functions return 4, the length rounded up to whole
    // cells, while the KS ones return the length as given.
    int result;
  };
  const Case cases[] = {
      {NLS_code_sjisccs, {0x82, 0x60, 0x88}, {0x42, 0xC1, 0x88}, 4},
      {NLS_code_big5ccs, {0xA2, 0xCF, 0xA4}, {0x42, 0xC1, 0xA4}, 4},
      {NLS_code_ksccs, {0xA3, 0xC1, 0xEC}, {0x42, 0xC1, 0xEC}, 3},
      {NLS_code_ccssjis, {0x42, 0xC1, 0x45}, {0x82, 0x60, 0x45}, 4},
      {NLS_code_ccsbig5, {0x42, 0xC1, 0x45}, {0xA2, 0xCF, 0x45}, 4},
      {NLS_code_ccsks, {0x42, 0xC1, 0x45}, {0xA3, 0xC1, 0x45}, 3},
      {NLS_code_ccsks, {0x45}, {0x45}, 1},
  };
  for (const Case& c : cases) {
    auto src = std::make_unique<unsigned char[]>(c.in.size());
    auto dst = std::make_unique<unsigned char[]>(c.in.size());
    std::memcpy(src.get(), c.in.data(), c.in.size());
    EXPECT_EQ(c.fn(src.get(), dst.get(), static_cast<int>(c.in.size())), c.result);
    EXPECT_EQ(Bytes(dst.get(), dst.get() + c.in.size()), c.out);
  }
  auto b = std::make_unique<unsigned char[]>(3);
  std::memcpy(b.get(), kSjisBytes.data(), 3);
  // Both steps must pass over the lone 0x88; only the first cell changes, from 0x8260 to 0xA2CF.
  EXPECT_EQ(NLS_code_cvtall(-1, b.get(), -2, b.get(), 3), 0);
  EXPECT_EQ(Bytes(b.get(), b.get() + 3), (Bytes{0xA2, 0xCF, 0x88}));
  // Lengths below 1 touch nothing.
  unsigned char one = 0x82;
  EXPECT_EQ(NLS_code_sjisccs(&one, &one, 0), 0);
  // The KS function hands back even a negative length, where the Shift-JIS one above returns 0 for
  // length 0.
  EXPECT_EQ(NLS_code_ksccs(&one, &one, -3), -3);
  EXPECT_EQ(NLS_code_cvtall(-1, &one, 1, &one, -1), 0);
  EXPECT_EQ(one, 0x82);
}

const unsigned char kSjisBlank[2] = {0x81, 0x40};

Bytes first_two(const unsigned char* p) { return {p[0], p[1]}; }

TEST(NlsCharacter, InTheCodeOfTheSubtype) {
  in_installation(qz::test::kJapaneseCp, [] {
    EXPECT_EQ(first_two(NLS_code_object(10, kSjisBlank)), (Bytes{0x81, 0x40}));
    EXPECT_EQ(first_two(NLS_code_object(11, kSjisBlank)), (Bytes{0x81, 0x40}));
    EXPECT_EQ(first_two(NLS_code_object(12, kSjisBlank)), (Bytes{0x41, 0x40}));
    EXPECT_EQ(first_two(NLS_code_object(22, kSjisBytes.data())), (Bytes{0x42, 0xC1}));
    EXPECT_EQ(first_two(NLS_code_native(kSjisBytes.data())), (Bytes{0x82, 0x60}));
  });
  in_installation(qz::test::kChineseCp, [] {
    EXPECT_EQ(first_two(NLS_code_object(14, kSjisBlank)), (Bytes{0xA1, 0x40}));
    EXPECT_EQ(first_two(NLS_code_object(13, kSjisBlank)), (Bytes{0x41, 0x40}));
    // The input is Shift-JIS whatever the installation, and data() + 2 is its second character,
    // 0x88EA.
    EXPECT_EQ(first_two(NLS_code_native(kSjisBytes.data() + 2)), (Bytes{0xA4, 0x40}));
  });
  in_installation(qz::test::kKoreanCp, [] {
    EXPECT_EQ(first_two(NLS_code_object(15, kSjisBytes.data())), (Bytes{0xA3, 0xC1}));
    EXPECT_EQ(first_two(NLS_code_native(kSjisBytes.data() + 2)), (Bytes{0xEC, 0xE9}));
  });
}

// On an installation of another language no conversion to a native code is
// offered; the result is the character as given, not an unwritten buffer.
TEST(NlsCharacter, LanguageZeroGivesADefinedResult) {
  in_installation(qz::test::kWesternCp, [] {
    NLS_code_object(12, kSjisBytes.data());  // leaves the common form in the buffer
    // Must follow the call above: if nothing were written for subtype 10, the 0x42C1 left by that
    // call would show here instead of 0x8260.
    EXPECT_EQ(first_two(NLS_code_object(10, kSjisBytes.data())), (Bytes{0x82, 0x60}));
    EXPECT_EQ(first_two(NLS_code_object(12, kSjisBlank)), (Bytes{0x41, 0x40}));
    EXPECT_EQ(first_two(NLS_code_native(kSjisBytes.data() + 2)), (Bytes{0x88, 0xEA}));
    EXPECT_EQ(first_two(NLS_code_native(kSjisBlank)), (Bytes{0x81, 0x40}));
    EXPECT_EQ(first_two(NLS_code_object(10, nullptr)), (Bytes{0, 0}));
  });
}

TEST(NlsTrimmedLength, SingleByteAndDimensionTexts) {
  in_installation(qz::test::kJapaneseCp, [] {
    struct Case {
      int subtype;
      Bytes text;
      int length;
    };
    // Subtypes 11, 13 and 15 lose whole two-byte cells from the end, the others single spaces: in
    // the row for 12 the space goes and the common-code blank 0x4140 stays. The blank cell depends
    // on the subtype, 0x8140 for 11 and 0x4140 for 13. A cell 0x0020 is dropped in the row for 15,
    // but 0x2020 is kept in the row for 11. An odd length is rounded up, so 3 gives 4.
    const Case cases[] = {
        {10, {'A', 'B', ' ', ' '}, 2},
        {0, {' ', ' '}, 0},
        {12, {0x41, 0x40, ' '}, 2},
        {11, {0x82, 0x60, 0x81, 0x40, 0x81, 0x40}, 2},
        {11, {0x81, 0x40, 0x81, 0x40}, 0},
        {13, {0x42, 0xC1, 0x41, 0x40}, 2},
        {13, {0x42, 0xC1, 0x81, 0x40}, 4},  // a Shift-JIS blank is no common-code blank
        {15, {0x82, 0x60, 0x00, 0x20}, 2},
        {11, {0x82, 0x60, 0x20, 0x20}, 4},
        {11, {0x82, 0x60, 0x81}, 4},         // odd: the rounded-up cell stays
        {11, {0x82, 0x60, 0x00}, 4},
    };
    for (const Case& c : cases) {
      // The buffer is exactly as long as the text, so that a sanitizer catches a read of the
      // missing half of an odd cell.
      auto t = std::make_unique<char[]>(c.text.size());
      std::memcpy(t.get(), c.text.data(), c.text.size());
      EXPECT_EQ(NLS_code_txtlen(c.subtype, t.get(), static_cast<int>(c.text.size())), c.length) << c.subtype;
    }
    EXPECT_EQ(NLS_code_txtlen(10, "  ", 0), 0);
    EXPECT_EQ(NLS_code_txtlen(11, "  ", -2), 0);
  });
  in_installation(qz::test::kChineseCp, [] {
    // Here the native form of subtype 15 is Big5, whose blank is 0xA140, so the last two of the
    // four bytes go.
    const char text[] = {'\xA2', '\xCF', '\xA1', '\x40'};
    EXPECT_EQ(NLS_code_txtlen(15, text, 4), 2);
  });
}

}  // namespace
}  // namespace qz::test
