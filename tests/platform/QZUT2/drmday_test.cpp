// Day of the year to month and day: month ends in leap and common years,
// and texts that are no date.
#include <gtest/gtest.h>

#include "qzut2.h"

namespace {

TEST(DrmDay, MonthAndDay) {
  struct Case {
    const char* text;
    int result, month, day;
  };
  const Case cases[] = {{"24001", 0, 1, 1},   {"24060", 0, 2, 29},  {"23060", 0, 3, 1},  {"24075", 0, 3, 15},
                        {"24366", 0, 12, 31}, {"23365", 0, 12, 31}, {"23366", 1, 0, 0},  {"24000", 1, 0, 0},
                        {"24999", 1, 0, 0},   {"2407", 1, 0, 0},    {"24a75", 1, 0, 0},  {"", 1, 0, 0}};
  for (const Case& c : cases) {
    int month = -1, day = -1;
    EXPECT_EQ(C_tool2_drmday(c.text, &month, &day), c.result) << c.text;
    EXPECT_EQ(month, c.month) << c.text;
    EXPECT_EQ(day, c.day) << c.text;
  }
  int month = -1, day = -1;
  EXPECT_EQ(C_tool2_drmday(nullptr, &month, &day), 1);
  EXPECT_EQ(month, 0);
}

}  // namespace
