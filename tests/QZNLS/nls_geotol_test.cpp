// Tolerance-symbol cells, their size and adjustment values, and the
// built-in ASCII strokes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "qznls.h"

namespace {

// gtolchk wants the marker 2 in the first byte in memory and returns the second byte; gtolchk2
// wants them the other way round. So 2, 5 gives 5 and 0, while 5, 2 gives 0 and 5. Neither applies
// the limit of 29: 2, 30 still gives 30.
TEST(NlsGeotol, CellTests) {
  struct Case {
    unsigned char a, b;
    int first_order, stored_order;  // gtolchk, gtolchk2
  };
  const Case cases[] = {{2, 5, 5, 0}, {5, 2, 0, 5}, {2, 0, 0, 0}, {2, 2, 2, 2}, {0, 0, 0, 0}, {2, 30, 30, 0}};
  for (const Case& c : cases) {
    const unsigned char cell[2] = {c.a, c.b};
    // A byte array need not be aligned for a short, so the cell is copied, which also keeps its
    // byte order in memory.
    short aligned;
    std::memcpy(&aligned, cell, 2);
    EXPECT_EQ(NLS_geotl_gtolchk(&aligned), c.first_order) << int(c.a) << "," << int(c.b);
    EXPECT_EQ(NLS_geotl_gtolchk2(reinterpret_cast<const char*>(cell)), c.stored_order) << int(c.a) << "," << int(c.b);
  }
}

TEST(NlsGeotol, TextScanTakesWholeCellsOnly) {
  const std::string with = std::string("AB") + '\x02' + '\x07' + "CD";
  EXPECT_EQ(NLS_geotl_gtolschk(with.data(), static_cast<int>(with.size())), 1);
  // A symbol cell straddling two cells is no symbol; nor is 2, 0.
  const std::string odd = std::string("A") + '\x02' + '\x07' + "C";
  EXPECT_EQ(NLS_geotl_gtolschk(odd.data(), 4), 0);
  // Appending the zero as a char keeps it in the string; inside a plain literal it would end the
  // text.
  const std::string zero = std::string("AB") + '\x02' + '\x00';
  EXPECT_EQ(NLS_geotl_gtolschk(zero.data(), 4), 0);
  // An odd length ignores the last byte.
  const std::string tail = std::string("AB") + '\x02' + '\x07';
  EXPECT_EQ(NLS_geotl_gtolschk(tail.data(), 3), 0);
  EXPECT_EQ(NLS_geotl_gtolschk(tail.data(), 4), 1);
}

TEST(NlsGeotol, TablesAcceptOneToTwentyNine) {
  for (int s : {0, -1, 30, 1000}) {
    // The 7.0 is a sentinel: finding it again below shows that refused calls left the array alone.
    double v[2] = {7.0, 7.0}, size = 7.0, a = 0, b = 0;
    EXPECT_EQ(NLS_geotl_gtolscl(s, v), -1);
    EXPECT_EQ(NLS_geotl_gtoladj(s, v), -1);
    EXPECT_EQ(NLS_geotl_gtolmods(s, &a, &b), -1);
    EXPECT_EQ(NLS_geotl_gtolknjs(s, &size, v), -1);
    EXPECT_EQ(v[0], 7.0);
  }
  for (int s = 1; s <= 29; ++s) {
    double scale[2], adjust[2], first, second;
    ASSERT_EQ(NLS_geotl_gtolscl(s, scale), 0);
    EXPECT_GT(scale[0], 0.0);
    EXPECT_GT(scale[1], 0.0);
    ASSERT_EQ(NLS_geotl_gtoladj(s, adjust), 0);
    EXPECT_EQ(adjust[0], static_cast<int>(adjust[0]));  // whole numbers
    ASSERT_EQ(NLS_geotl_gtolmods(s, &first, &second), 0);
    // Both values are the same for every symbol number, unlike the scales and adjustments.
    EXPECT_DOUBLE_EQ(first, 0.007288425419785272);
    EXPECT_DOUBLE_EQ(second, 253.0 / 26.0);
  }
}

TEST(NlsGeotol, KanjiSizeUsesTheLargerScale) {
  for (int s = 1; s <= 29; ++s) {
    double scale[2], adjust[2], size, expected_adjust[2];
    NLS_geotl_gtolscl(s, scale);
    NLS_geotl_gtoladj(s, expected_adjust);
    ASSERT_EQ(NLS_geotl_gtolknjs(s, &size, adjust), 0);
    // Dividing by the larger scale gives the smaller of the two possible sizes.
    EXPECT_DOUBLE_EQ(size, 0.007288425419785272 / std::max(scale[0], scale[1])) << s;
    // The first adjustment is a fixed 26; only the second is passed on from gtoladj.
    EXPECT_EQ(adjust[0], 26.0);
    EXPECT_EQ(adjust[1], expected_adjust[1]);
  }
}

TEST(NlsGeotol, ExtentsOfTheSymbolsOfAText) {
  double scale[2], adjust[2];
  const std::string none = "ABCD";
  EXPECT_EQ(NLS_geotl_gtolsmax(none.data(), 4, scale, adjust), 0);
  EXPECT_EQ(scale[0], 0.0);
  EXPECT_EQ(scale[1], 0.0);
  EXPECT_EQ(adjust[0], -9999.0);
  EXPECT_EQ(adjust[1], -9999.0);

  // The literals are split because a hex escape takes every hex digit that follows: "\x01AB" would
  // be read as one character.
  const std::string two = std::string("\x02\x01", 2) + "AB" + std::string("\x02\x05", 2);
  ASSERT_EQ(NLS_geotl_gtolsmax(two.data(), 6, scale, adjust), 1);
  double s1[2], s5[2], a1[2], a5[2];
  NLS_geotl_gtolscl(1, s1);
  NLS_geotl_gtolscl(5, s5);
  NLS_geotl_gtoladj(1, a1);
  NLS_geotl_gtoladj(5, a5);
  // Each maximum is taken on its own, so the two scales may come from different symbols.
  EXPECT_EQ(scale[0], std::max(s1[0], s5[0]));
  EXPECT_EQ(scale[1], std::max(s1[1], s5[1]));
  EXPECT_EQ(adjust[0], std::max(a1[0], a5[0]));
  EXPECT_EQ(adjust[1], std::max(a1[1], a5[1]));

  // A number above 29 is found but changes nothing.
  const std::string big = std::string("\x02\x40", 2);
  EXPECT_EQ(NLS_geotl_gtolsmax(big.data(), 2, scale, adjust), 1);
  // The arrays still held the maxima of the previous text, so these values show that each call
  // resets its outputs.
  EXPECT_EQ(scale[0], 0.0);
  EXPECT_EQ(adjust[1], -9999.0);
}

TEST(NlsAsciiStrokes, PrintableRangeOnly) {
  NlsAsciiPoint p[22];
  // 32 and 106 lie just outside the accepted range, so 'j' and the printable characters after it
  // have no strokes here.
  for (int c : {0, 32, 106, 127, -1}) EXPECT_EQ(NLS_strk_GetStrokeAscii(c, p), 0) << c;
  for (int c = 33; c <= 105; ++c) {
    const int n = NLS_strk_GetStrokeAscii(c, p);
    EXPECT_GE(n, 2) << c;
    EXPECT_LE(n, 22) << c;
    for (int i = 0; i < n; ++i) {
      EXPECT_GE(p[i].x, 0);
      EXPECT_LE(p[i].x, 15);
      EXPECT_GE(p[i].y, 0);
      EXPECT_LE(p[i].y, 15);
    }
  }
  // The letter L: down the stem and along the base line.
  ASSERT_EQ(NLS_strk_GetStrokeAscii('L', p), 3);
  // Y grows upwards: the stem starts at 14 and the base line ends at 2. The corner point, p[1], is
  // not checked.
  EXPECT_EQ(p[0].x, 3);
  EXPECT_EQ(p[0].y, 14);
  EXPECT_EQ(p[2].x, 12);
  EXPECT_EQ(p[2].y, 2);
}

}  // namespace
