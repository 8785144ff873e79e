// Upper-casing and directory clean-up of the utility library stand-in.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "qzut2.h"

namespace {

// Runs upper-casing and directory normalising through tables of inputs, then through single calls
// for in-place use and null input. Each upper-casing row starts from an eight-byte buffer full of
// dots, so the expected text also shows which bytes the call left alone. Directory rows compare
// the result code and, where a text is given, the cleaned path.
TEST(DrawingTexts, UpperCasingLeavesDoubleByteCharactersAlone) {
  struct {
    std::string text;
    int length;
    std::string out;
    int status;
  } cases[] = {
      {"abc", 3, "ABC.....", 0},
      {"aBc1*?", 6, "ABC1*?..", 0},
      {"ab", 1, "A.......", 0},
      {std::string("\x82" "a" "b", 3), 3, std::string("\x82" "a" "B.....", 8), 0},  // second byte kept
      {std::string("a\0b", 3), 3, "A.......", 2},                                   // stops at the zero byte
      {"abc", -1, "........", 1},
  };
  for (const auto& c : cases) {
    std::array<char, 8> out;
    out.fill('.');
    // No row expects -1, so a call that never sets the status fails.
    int status = -1;
    C_tool2_drmupp(c.text.data(), c.length, out.data(), &status);
    EXPECT_EQ(status, c.status) << c.text;
    // The length is explicit because the output gets no zero byte: "ab" with length 1 leaves "A"
    // and seven dots.
    EXPECT_EQ(std::string(out.data(), 8), c.out) << c.text;
  }
  char same[] = "mixed Case";
  int status = -1;
  C_tool2_drmupp(same, 10, same, &status);
  EXPECT_STREQ(same, "MIXED CASE");
  C_tool2_drmupp(nullptr, 1, same, &status);
  EXPECT_EQ(status, 1);
}

TEST(DrawingTexts, DirectoriesAreCleaned) {
  struct {
    std::string in;
    int result;
    const char* out;
  } cases[] = {
      {"D:\\DATA", 0, "D:\\DATA"},     {"  D:\\DATA\\  ", 0, "D:\\DATA"}, {"D:\\\\A\\\\B", 0, "D:\\A\\B"},
      {"D:\\", 0, "D:\\"},             {"/", 0, "/"},                    {"/usr//dwg/", 0, "/usr/dwg"},
      {"   ", 1, ""},                  {"D:\\A\tB", 1, ""},              {std::string(256, 'a'), 1, ""},
      {std::string(255, 'a'), 0, nullptr},
  };
  for (const auto& c : cases) {
    std::array<char, 256> out;
    out.fill('?');
    EXPECT_EQ(C_tool2_clndir(c.in.c_str(), out.data()), c.result) << c.in;
    // A null text means only the result is compared: 255 characters plus the zero byte just fill
    // the buffer, 256 are refused.
    if (c.out != nullptr) {
      EXPECT_STREQ(out.data(), c.out) << c.in;
    }
  }
  char out[256];
  EXPECT_EQ(C_tool2_clndir(nullptr, out), 1);
}

}  // namespace
