// Number and character texts: a double in a fixed-width field (rounding,
// the point of 0 decimals, truncation of -1, overflow stars, the exponent
// form of the alternative conversion), first and last character, digits.
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "qzut3_numtext.h"

#include <gtest/gtest.h>

namespace {

using Convert = void (*)(double, int, int, char*);

std::string field(Convert f, double x, int width, int decimals) {
  char buf[64];
  std::memset(buf, '#', sizeof buf);
  f(x, width, decimals, buf);
  EXPECT_EQ(buf[width > 0 ? width : 0], '\0') << "the field ends in a zero byte";
  return buf;
}

TEST(Dchar, RightAlignedFixedFormWithItsDecimalsRule) {
  const struct {
    double x;
    int width, decimals;
    const char* text;
  } cases[] = {
      {25.4, 8, 2, "   25.40"},
      {30.0, 5, 0, "  30."},      // 0 decimals keep the point
      {12.6, 4, -1, "  12"},      // -1 truncates
      {-12.6, 4, -1, " -12"},
      {2.5, 3, 0, " 3."},         // ties round away from zero
      {0.125, 5, 2, " 0.13"},
      {-0.125, 6, 2, " -0.13"},
      {9.999, 5, 2, "10.00"},     // the carry reaches the whole part
      {0.96, 3, 0, " 1."},
      {-0.001, 5, 2, " 0.00"},    // a number that rounds to zero has no sign
      {0.0, 4, 1, " 0.0"},
      {7.0, 1, -1, "7"},
      {123456.0, 4, 0, "****"},   // does not fit
      {NAN, 3, 1, "***"},
      {INFINITY, 2, 1, "**"},
      {1.5, 5, 99, "*****"},      // 40 decimals at most, still too wide
  };
  for (const auto& c : cases) {
    EXPECT_EQ(field(C_func1_dchar, c.x, c.width, c.decimals), c.text) << c.x << " w" << c.width << " d" << c.decimals;
  }
  EXPECT_EQ(field(C_func1_dchar, 1.0, 0, 2), "");
  C_func1_dchar(1.0, 4, 2, nullptr);  // nothing to write to
}

TEST(Dcharx, FixedFormWhenItFitsElseTheExponentForm) {
  const struct {
    double x;
    int width, decimals;
    const char* text;
  } cases[] = {
      {1234567.891, 12, 2, "  1234567.89"},
      {0.00001, 6, 2, "  0.00"},
      {-0.00004, 8, 4, "  0.0000"},
      {-3.5, 6, 1, "  -3.5"},
      {1.0e30, 10, 2, "  1.00E+30"},
      {1.0e30, 6, 2, " 1E+30"},  // fewer mantissa decimals until it fits
      {-2.5e300, 23, -1, "                -3E+300"},  // the mantissa is rounded
      {1.0e30, 4, 2, "****"},
      {NAN, 4, 2, "****"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(field(C_func1_dcharx, c.x, c.width, c.decimals), c.text) << c.x << " w" << c.width << " d" << c.decimals;
  }
}

TEST(CharacterPositions, FirstNonBlankAndLastCharacter) {
  EXPECT_EQ(C_func1_firchr("   ab "), 4);
  EXPECT_EQ(C_func1_firchr("x"), 1);
  EXPECT_EQ(C_func1_firchr("    "), 0);
  EXPECT_EQ(C_func1_firchr(""), 0);
  EXPECT_EQ(C_func1_firchr(nullptr), 0);
  EXPECT_EQ(C_func1_zlen("  12.5"), 6);
  EXPECT_EQ(C_func1_zlen(""), 0);
  EXPECT_EQ(C_func1_zlen(nullptr), 0);
}

TEST(I2chr, DigitsFromPositionOne) {
  const struct {
    int n;
    const char* text;
  } cases[] = {{0, "0"}, {7, "7"}, {-42, "-42"}, {10000, "10000"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
  for (const auto& c : cases) {
    char buf[12];
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(C_func1_i2chr(c.n, buf), 0) << "no count to lean on";
    EXPECT_STREQ(buf, c.text);
  }
  EXPECT_EQ(C_func1_i2chr(5, nullptr), 0);
}

}  // namespace
