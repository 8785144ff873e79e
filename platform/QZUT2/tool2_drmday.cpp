// Utility library stand-in: month and day of a day of the year, for the
// date stamps of the drawing log.
//
// Workload: two conversions per drawing information file.
#include <array>

#include "qzut2.h"

extern "C" int C_tool2_drmday(const char* text, int* month, int* day) {
  if (month != nullptr) *month = 0;
  if (day != nullptr) *day = 0;
  if (text == nullptr) return 1;
  std::array<int, 5> digit{};
  for (int i = 0; i < 5; ++i) {
    if (text[i] < '0' || text[i] > '9') return 1;
    digit[static_cast<std::size_t>(i)] = text[i] - '0';
  }
  const int year = digit[0] * 10 + digit[1];
  int rest = digit[2] * 100 + digit[3] * 10 + digit[4];
  std::array<int, 12> length = {31, year % 4 == 0 ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (rest < 1) return 1;
  for (int m = 0; m < 12; ++m) {
    if (rest <= length[static_cast<std::size_t>(m)]) {
      if (month != nullptr) *month = m + 1;
      if (day != nullptr) *day = rest;
      return 0;
    }
    rest -= length[static_cast<std::size_t>(m)];
  }
  return 1;
}
