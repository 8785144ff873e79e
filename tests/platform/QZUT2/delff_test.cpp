// Removal of the value markers: single-byte pieces, stored texts of the
// single-byte and of the two-byte cell code sets, and what is refused.
#include <string>

#include "qzut2.h"

#include <gtest/gtest.h>

namespace {

const std::string F = "\xff";
std::string cells(const std::string& s) {
  std::string out;
  for (char c : s) out += std::string(1, '\0') + c;
  return out;
}

std::string delff(int form, int kind, std::string s) {
  int n = static_cast<int>(s.size());
  C_tool1_delff(form, kind, &n, s.data());
  return s.substr(0, static_cast<std::size_t>(n));
}

TEST(Delff, EachFormReadsItsKind) {
  const struct {
    int form, kind;
    std::string in, out;
  } cases[] = {
      {2, 3, F + "12.5" + F, "12.5"},
      {2, 3, "P" + F + "1" + F + "$" + F + "2" + F, "P1$2"},
      // A piece is single bytes whatever the subtype it came from.
      {2, 11, F + "12.5" + F, "12.5"},
      {4, 3, F + "7" + F + "mm", "7mm"},
      {4, 0, F + "7" + F, "7"},
      // Dimension texts of the two-byte code sets: whole marker cells go.
      {4, 11, cells(F + "12" + F), cells("12")},
      {4, 13, cells("R" + F + "5" + F), cells("R5")},
      {4, 15, cells(F + "5" + F) + "x", cells("5") + "x"},  // a lone last byte stays
      {4, 11, std::string("\x88\xff") + cells("1"), cells("1")},  // as the split finds frames
      {4, 10, F + "1" + F, "1"},  // plain two-byte texts have no cells
      {7, 3, F + "1" + F, F + "1" + F},  // another form changes nothing
      {2, 3, "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(delff(c.form, c.kind, c.in), c.out) << c.form << "/" << c.kind;
}

TEST(Delff, NullArgumentsAndNegativeLengthsChangeNothing) {
  std::string s = F + "1" + F;
  int n = -3;
  C_tool1_delff(2, 3, &n, s.data());
  EXPECT_EQ(n, -3);
  EXPECT_EQ(s, F + "1" + F);
  C_tool1_delff(2, 3, nullptr, s.data());
  n = 3;
  C_tool1_delff(2, 3, &n, nullptr);
  EXPECT_EQ(n, 3);
}

}  // namespace
