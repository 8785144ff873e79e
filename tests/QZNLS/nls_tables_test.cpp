// Exhaustive tests of the six code tables: telling entries, identity where
// nothing is mapped, exact inverses, round trips of every mapped native code,
// one character per common code point across the three languages, and a
// cross-check of every mapped pair against the C library's converters.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <string>

#include "qznls.h"

namespace {

struct TablePair {
  const char* name;
  const std::uint16_t* from_common;  // common code to native
  const std::uint16_t* to_common;    // native to common code
  const char* charset;               // the C library's name of the native code
  int unchanged;                     // identity entries of the common-to-native table
};

std::vector<TablePair> table_pairs() {
  return {{"Shift-JIS", NLS_code_ccssjist(), NLS_code_sjisccst(), "CP932", 56330},
          {"Big5", NLS_code_ccsbig5t(), NLS_code_big5ccst(), "CP950", 51635},
          {"KS", NLS_code_ccskst(), NLS_code_ksccst(), "CP949", 48488}};
}

// The character of a two-byte code of `charset`, or 0 when it has none.
class Decoder {
 public:
  explicit Decoder(const char* charset) : cd_(iconv_open("UTF-32LE", charset)) {}
  ~Decoder() { iconv_close(cd_); }
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  std::uint32_t operator()(unsigned code) {
    char in[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    std::uint32_t out[2] = {};
    char* ip = in;
    char* op = reinterpret_cast<char*>(out);
    std::size_t il = 2, ol = sizeof out;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd_, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1) || ol != 4) return 0;
    return out[0];
  }

 private:
  iconv_t cd_;
};

TEST(NlsTables, TellingEntries) {
  struct Case {
    const std::uint16_t* table;
    unsigned code, entry;
  };
  const Case cases[] = {
      {NLS_code_ccssjist(), 0x4140, 0x8140}, {NLS_code_ccssjist(), 0x42C1, 0x8260}, {NLS_code_ccssjist(), 0x4541, 0x88EA},
      {NLS_code_ccsbig5t(), 0x4140, 0xA140}, {NLS_code_ccsbig5t(), 0x42C1, 0xA2CF}, {NLS_code_ccsbig5t(), 0x4541, 0xA440},
      {NLS_code_big5ccst(), 0xA140, 0x4140}, {NLS_code_big5ccst(), 0xA2CF, 0x42C1}, {NLS_code_big5ccst(), 0xA440, 0x4541},
      {NLS_code_ccskst(), 0x42C1, 0xA3C1},   {NLS_code_ccskst(), 0x4541, 0xECE9},   {NLS_code_ccskst(), 0x4140, 0x4140},
      {NLS_code_ccskst(), 0xA1A1, 0xA1A1},   {NLS_code_sjisccst(), 0x8140, 0x4140}, {NLS_code_sjisccst(), 0x8260, 0x42C1},
      {NLS_code_ksccst(), 0xA3C1, 0x42C1},   {NLS_code_ksccst(), 0xECE9, 0x4541},
  };
  for (const Case& c : cases) EXPECT_EQ(c.table[c.code], c.entry) << std::hex << c.code;
}

TEST(NlsTables, IdentityWhereNothingIsMapped) {
  for (const TablePair& p : table_pairs()) {
    int unchanged = 0;
    for (unsigned c = 0; c < 65536; ++c) unchanged += p.from_common[c] == c;
    EXPECT_EQ(unchanged, p.unchanged) << p.name;
    // Single-byte pairs: a first byte below 0x40 is never a double-byte code
    // in any of the codes, and pairs of ASCII letters pass every native table.
    for (unsigned c = 0; c < 0x4000; ++c) {
      ASSERT_EQ(p.from_common[c], c) << p.name << std::hex << c;
      ASSERT_EQ(p.to_common[c], c) << p.name << std::hex << c;
    }
    for (unsigned hi = 0x20; hi < 0x7F; ++hi)
      for (unsigned lo = 0x20; lo < 0x7F; ++lo) ASSERT_EQ(p.to_common[hi * 256 + lo], hi * 256 + lo) << p.name;
    // The row of first byte 0x41 holds the blank alone, so that pairs of
    // single-byte characters such as "AB" pass the common-to-native tables too.
    for (unsigned c = 0x4141; c <= 0x41FF; ++c) ASSERT_EQ(p.from_common[c], c) << p.name << std::hex << c;
  }
  for (unsigned c = 0; c < 0x2486; ++c) ASSERT_EQ(NLS_code_ksccst()[c], c);
}

TEST(NlsTables, NativeToCommonIsTheExactInverse) {
  for (const TablePair& p : table_pairs()) {
    int mapped = 0;
    for (unsigned c = 0; c < 65536; ++c) {
      const unsigned n = p.from_common[c];
      if (n == c) continue;
      ++mapped;
      ASSERT_EQ(p.to_common[n], c) << p.name << std::hex << " common " << c;
    }
    int mapped_back = 0;
    for (unsigned n = 0; n < 65536; ++n) {
      const unsigned c = p.to_common[n];
      if (c == n) continue;
      ++mapped_back;
      // Round trip of every mapped native code: native -> common -> native.
      ASSERT_EQ(p.from_common[c], n) << p.name << std::hex << " native " << n;
    }
    EXPECT_EQ(mapped, mapped_back) << p.name;
    EXPECT_EQ(mapped, 65536 - p.unchanged) << p.name;
  }
}

// Every mapped native code is a double-byte character of its set.
TEST(NlsTables, MappedCodesAreDoubleByteCharacters) {
  for (const TablePair& p : table_pairs()) {
    Decoder native(p.charset);
    ASSERT_TRUE(native.ok()) << p.charset;
    for (unsigned c = 0; c < 65536; ++c) {
      const unsigned n = p.from_common[c];
      if (n == c) continue;
      ASSERT_GE(n, 0x8140u) << p.name;
      ASSERT_NE(native(n), 0u) << p.name << std::hex << " native " << n;
    }
  }
}

// One character per common code point: where two tables map a code point,
// the C library reads the same character from both native codes.
TEST(NlsTables, OneCharacterPerCommonCodeAcrossLanguages) {
  auto all = table_pairs();
  Decoder sjis("CP932"), big5("CP950"), ks("CP949");
  Decoder* decoders[] = {&sjis, &big5, &ks};
  int shared = 0;
  for (unsigned c = 0; c < 65536; ++c) {
    std::uint32_t seen = 0;
    for (int t = 0; t < 3; ++t) {
      const unsigned n = all[t].from_common[c];
      if (n == c) continue;
      const std::uint32_t u = (*decoders[t])(n);
      if (seen == 0) {
        seen = u;
      } else {
        ++shared;
        ASSERT_EQ(u, seen) << std::hex << "common " << c << " in " << all[t].name;
      }
    }
  }
  EXPECT_GT(shared, 5000);
}

// The common code's Japanese part is the double-byte part of the Japanese
// host code: every code point that the C library's host converter reads
// names the character its Shift-JIS entry names (the blank sits at 0x4140).
TEST(NlsTables, JapanesePartAgreesWithTheHostCode) {
  iconv_t cd = iconv_open("UTF-32LE", "IBM939");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  Decoder sjis("CP932");
  const std::uint16_t* t = NLS_code_ccssjist();
  int checked = 0;
  for (unsigned c = 0x4141; c < 0xFF00; ++c) {
    if (t[c] == c) continue;
    char in[4] = {'\x0E', static_cast<char>(c >> 8), static_cast<char>(c & 0xFF), '\x0F'};
    std::uint32_t out[2] = {};
    char* ip = in;
    char* op = reinterpret_cast<char*>(out);
    std::size_t il = 4, ol = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1) || ol != 4) continue;
    EXPECT_EQ(sjis(t[c]), out[0]) << std::hex << c;
    ++checked;
  }
  iconv_close(cd);
  EXPECT_EQ(sjis(t[0x4140]), 0x3000u);
  EXPECT_GT(checked, 9000);
}

}  // namespace
