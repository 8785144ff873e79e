// Tests of the note extents and of the two-byte cell form of dimension
// texts: a stored text measures what SSR_ssr_TextXY measures for its bytes
// (single-byte and cell texts, trailing blanks left out), refusals of
// what is no text; widening and narrowing are inverses on single-byte
// texts and the widened form counts one cell per character.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/geom_fixture.h"
#include "qzssr.h"
#include "qzut3.h"

namespace qz::test {
namespace {

class NoteInfo : public GeomModel {
 protected:
  // A text record: height, width and spacing as reals 0, 1 and 2 of its
  // parameters, the bytes from word 16.
  ElementPointer text(int subtype, const std::string& bytes, double h, double w, double s) {
    std::vector<std::int32_t> words(16 + (bytes.size() + 3) / 4, 0);
    std::memcpy(&words[0], &h, 8);
    std::memcpy(&words[7], &w, 8);
    std::memcpy(&words[10], &s, 8);
    std::memset(reinterpret_cast<char*>(&words[16]), ' ', 4 * (words.size() - 16));
    std::memcpy(&words[16], bytes.data(), bytes.size());
    return store(1000, subtype, words);
  }
};

TEST_F(NoteInfo, ATextMeasuresWhatTheTextExtentGivesForItsBytes) {
  struct Case {
    int subtype;
    std::string bytes;
    double cells;
  };
  const std::string cell_text("\0" "1\0" "2\x82\xa0", 6);  // two single-byte cells and a full-width character
  const Case cases[] = {{3, "12.5", 4}, {3, "ab   ", 2}, {11, cell_text, 4}, {0, "", 0}};
  for (const Case& c : cases) {
    const ElementPointer t = text(c.subtype, c.bytes, 3.5, 2.0, 0.5);
    std::int32_t info[1] = {-1};
    double extent[2] = {-1, -1};
    ASSERT_EQ(SSR_ssr_GetNoteInfo(&t, info, extent), 0) << c.subtype;
    EXPECT_EQ(info[0], c.cells) << c.bytes;
    EXPECT_DOUBLE_EQ(extent[0], c.cells * 2.5) << c.bytes;
    EXPECT_DOUBLE_EQ(extent[1], 3.5);
    const double size[3] = {3.5, 2.0, 0.5};
    double cells = 0, direct[2] = {0, 0};
    std::string trimmed = c.bytes;
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    SSR_ssr_TextXY(c.subtype == 11 ? 2 : 1, trimmed.data(), static_cast<int>(trimmed.size()), size, direct, &cells);
    EXPECT_DOUBLE_EQ(direct[0], extent[0]) << "the two display stand-ins agree";
  }
}

TEST_F(NoteInfo, WhatIsNoTextIsRefused) {
  const ElementPointer line = store_reals(2, 0, {0.0, 1.0, 0.0, 0.0, 1.0});
  const ElementPointer shorty = store(1000, 3, std::vector<std::int32_t>(8, 0));
  double extent[2] = {7, 7};
  for (const ElementPointer& e : {line, shorty, ElementPointer{model, 0}}) {
    EXPECT_EQ(SSR_ssr_GetNoteInfo(&e, nullptr, extent), 1) << e.index;
  }
  EXPECT_EQ(extent[0], 7.0);
  const ElementPointer t = text(3, "A", 1, 1, 0);
  EXPECT_EQ(SSR_ssr_GetNoteInfo(&t, nullptr, nullptr), 1);
}

TEST(CellForm, WideningAndNarrowingAreInversesOnSingleByteTexts) {
  for (const std::string s : {"12.5", "\xff" "3\xff", "", "a"}) {
    char buf[32] = {};
    std::memcpy(buf, s.data(), s.size());
    int len = static_cast<int>(s.size());
    ASSERT_EQ(C_func1_kjchng(0, buf, &len), 0);
    ASSERT_EQ(len, 2 * static_cast<int>(s.size()));
    double cells = -1;
    SSR_ssr_TextXY(2, buf, len, nullptr, nullptr, &cells);
    EXPECT_EQ(cells, static_cast<double>(s.size())) << "one cell per character";
    for (int i = 0; i < len; i += 2) EXPECT_EQ(buf[i], 0);
    ASSERT_EQ(C_func1_kjchng(1, buf, &len), 0);
    EXPECT_EQ(std::string(buf, static_cast<std::size_t>(len)), s);
  }
  // Narrowing keeps double-byte characters and a lone last byte.
  char mixed[] = {'\x82', '\xa0', '\0', '7', 'x'};
  int len = 5;
  ASSERT_EQ(C_func1_kjchng(1, mixed, &len), 0);
  EXPECT_EQ(std::string(mixed, static_cast<std::size_t>(len)), std::string("\x82\xa0" "7x"));
  char mark[4] = {'%'};
  len = 1;
  ASSERT_EQ(C_func1_kjchng(2, mark, &len), 0);
  EXPECT_EQ(std::string(mark, 2), std::string("\0%", 2));
  len = 1;
  EXPECT_EQ(C_func1_kjchng(3, mark, &len), 1);
  len = -1;
  EXPECT_EQ(C_func1_kjchng(0, mark, &len), 1);
  EXPECT_EQ(C_func1_kjchng(0, nullptr, &len), 1);
}

}  // namespace
}  // namespace qz::test
