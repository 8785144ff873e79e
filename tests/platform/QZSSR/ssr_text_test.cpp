// Tests of the text extents of the display stand-in: cells by measuring
// mode, extent from the cell size, refusals.
#include <gtest/gtest.h>

#include "qzssr.h"

namespace {

TEST(TextExtents, CellsAndExtentFollowTheMeasuringMode) {
  double cells = -1, extent[2] = {0, 0};
  const double size[3] = {3.0, 2.0, 0.5};
  EXPECT_EQ(SSR_ssr_TextXY(1, "ABC", 3, size, extent, &cells), 0);
  EXPECT_EQ(cells, 3.0);
  EXPECT_EQ(extent[0], 7.5);
  EXPECT_EQ(extent[1], 3.0);
  const char mixed[] = {'\x41', '\x42', '\0', 'A', '\x43'};
  EXPECT_EQ(SSR_ssr_TextXY(2, mixed, 5, nullptr, nullptr, &cells), 0);
  EXPECT_EQ(cells, 2 + 1 + 1.0);
  EXPECT_EQ(SSR_ssr_TextXY(3, "A", 1, nullptr, nullptr, &cells), 1);
  EXPECT_EQ(SSR_ssr_TextXY(1, nullptr, 2, nullptr, nullptr, &cells), 1);
  EXPECT_EQ(SSR_ssr_TextXY(1, "A", -1, nullptr, nullptr, &cells), 1);
  EXPECT_EQ(SSR_ssr_TextXY(1, nullptr, 0, nullptr, nullptr, &cells), 0);
  EXPECT_EQ(cells, 0.0);
}

}  // namespace
