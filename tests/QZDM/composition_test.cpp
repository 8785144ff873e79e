// Tests of the dimension text composition: a case table of whole texts
// (prefix by dimension type, subtype and command, radius and diameter
// marks, separators, the indent of the dual part, boxed values, angles, a
// value in two units), the prefix of every subtype, and the pieces kept in
// DMTXT.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "QZDM/dim_text_bytes.h"
#include "QZDM/internal/dm_members.h"
#include "dm_fixture.h"

namespace qz::test {
namespace {

namespace dta = qz::dm::dta;
namespace txt = qz::dm::txt;

const std::string F = "\xff";
const std::string IN = "\"";
const std::string PAIR = "\x14\x13";
const std::string TOL = "\x15\x10+0.1$-0.2\x16";

// What a case sets beyond the millimetre drawing: the prefix texts are
// those of the host settings, text n being "P<n-1>".
struct CaseSettings {
  int type = 2;        // dimension type
  int subtype = 1;
  int command = 1;     // DMDTA word 14
  int prefix = 0;      // DMDTA word 12
  int dual = 0;        // DMDTA word 16 (8: inches with the mark)
  int layout = 0;      // DMDTA word 11
  int boxed = 0;
  int form = 1;        // primary display form (1: with tolerance texts)
  int suppress = 0;    // DMCM2 word 0
};

class Composition : public DimModel {
 protected:
  void SetUp() override {
    DimModel::SetUp();
    DMDTA.word(dta::kPrimaryUnit) = 1;
    DMDTA.word(dta::kDevTolHeight) = 1;
    put_field16(dta::kPrimaryUpperTolByte, "+0.1");
    put_field16(dta::kPrimaryLowerTolByte, "-0.2");
    put_field16(dta::kSecondaryUpperTolByte, "+1");
    put_field16(dta::kPrimaryUserTextByte, "U1");
    put_field16(dta::kSecondaryUserTextByte, "U2");
  }
  static void apply(const CaseSettings& s) {
    C_utdim_stdimtyp(s.type);
    DMDTA.word(dta::kMenuItem) = s.command;
    DMDTA.word(dta::kValueTextSwitch) = s.prefix;
    DMDTA.word(dta::kSecondaryUnit) = s.dual;
    DMDTA.word(dta::kSecondaryForm) = 1;
    DMDTA.word(dta::kSecondaryLayout) = s.layout;
    C_utdim_stboxtxt(s.boxed);
    DMDTA.word(dta::kPrimaryForm) = s.form;
    DMCM2.word(qz::dm::cm2::kZeroSuppression) = s.suppress;
  }
  // The composed text of `value` (model units), into a buffer that shows
  // any byte written past the length.
  static std::string compose(int subtype, double value) {
    std::array<char, 600> buf;
    buf.fill('#');
    int n = -1;
    C_fkdm1_digits(12345, subtype, value, buf.data(), &n);
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 512);
    for (std::size_t i = static_cast<std::size_t>(std::max(n, 4)); i < buf.size(); ++i) {
      if (buf[i] != '#') {
        ADD_FAILURE() << "byte " << i << " written past the text";
        break;
      }
    }
    return std::string(buf.data(), static_cast<std::size_t>(std::max(n, 0)));
  }
  static std::string piece(std::size_t len_word, std::size_t byte) {
    const int n = DMTXT.word(len_word);
    if (n <= 0) return "";
    const auto b = DMTXT.bytes(byte, static_cast<std::size_t>(n));
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
  }
};

TEST_F(Composition, WholeTextsByteForByte) {
  struct Case {
    const char* name;
    CaseSettings s;
    double value;  // model units: millimetres
    std::string text;
    int indent;    // DMTXT word 322 afterwards
  };
  const std::string main = F + "25.40" + F;
  const std::string dual = F + "1.0" + IN + F;
  const Case cases[] = {
      {"type 1 radius without prefix", {.type = 1, .subtype = 15}, 25.4, main + TOL + "U1 R", 0},
      {"type 1 diameter", {.type = 1, .subtype = 26}, 25.4, main + TOL + "U1 DIA", 0},
      {"type 1 plain subtype", {.type = 1, .subtype = 1}, 25.4, main + TOL + "U1", 0},
      {"type 1 prefix by word 12", {.type = 1, .subtype = 15, .prefix = 5}, 25.4, "P4" + main + TOL + "U1 R", 2},
      {"type 1 prefix beyond 16", {.type = 1, .prefix = 17}, 25.4, main + TOL + "U1", 0},
      {"marks only for type 1", {.type = 2, .subtype = 15}, 25.4, "P4" + main + TOL + "U1", 2},
      {"parallel by command 4", {.subtype = 3, .command = 4}, 25.4, "P3" + main + TOL + "U1", 2},
      {"parallel by command 10", {.subtype = 3, .command = 10}, 25.4, "P11" + main + TOL + "U1", 3},
      {"parallel by command 3", {.subtype = 3, .command = 3}, 25.4, "P2" + main + TOL + "U1", 2},
      {"type 4 subtype 9 joins by $", {.type = 4, .subtype = 9, .dual = 8}, 25.4,
       "P8" + main + TOL + "U1$  " + dual + "\x15\x10+1$\x16U2", 2},
      {"type 4 subtype 10 joins by $", {.type = 4, .subtype = 10, .dual = 8}, 25.4,
       "P9" + main + TOL + "U1$  " + dual + "\x15\x10+1$\x16U2", 2},
      {"type 4 subtype 1 joins by the pair", {.type = 4, .subtype = 1, .dual = 8}, 25.4,
       "P0" + main + TOL + "U1" + PAIR + "  " + dual + "\x15\x10+1$\x16U2", 2},
      {"type 5 joins by the pair", {.type = 5, .subtype = 9, .dual = 8}, 25.4,
       "P8" + main + TOL + "U1" + PAIR + "  " + dual + "\x15\x10+1$\x16U2", 2},
      {"layout 5550 joins by the pair", {.subtype = 9, .dual = 8, .layout = 5550}, 25.4,
       "P8" + main + TOL + "U1" + PAIR + "  " + dual + "\x15\x10+1$\x16U2", 2},
      {"a 3-byte prefix indents by 3", {.subtype = 3, .command = 10, .dual = 8}, 25.4,
       "P11" + main + TOL + "U1$   " + dual + "\x15\x10+1$\x16U2", 3},
      {"no prefix, no indent", {.type = 1, .dual = 8}, 25.4, main + TOL + "U1$" + dual + "\x15\x10+1$\x16U2", 0},
      {"boxed with a dual value", {.subtype = 1, .dual = 8, .boxed = 1}, 25.4,
       "P0|" + main + "|U1$  |" + dual + "|U2", 2},
      {"boxed without dual", {.type = 1, .subtype = 15, .boxed = 1}, 25.4, "|" + main + "|U1 R", 0},
      {"an angle never gets a dual part", {.subtype = 7, .dual = 8}, 30.0, "P6" + F + "30.0!" + F + "U1", 2},
      {"a boxed angle", {.subtype = 7, .boxed = 1}, 30.0, "P6|" + F + "30.0!" + F + "|U1", 2},
      {"a dual value of unit 9", {.subtype = 1, .dual = 9}, 25.4, "P0" + main + TOL + "U1$  " + F + F + "\x15\x10+1$\x16U2", 2},
  };
  for (const Case& c : cases) {
    apply(c.s);
    EXPECT_EQ(hex(compose(c.s.subtype, c.value)), hex(c.text)) << c.name;
    EXPECT_EQ(DMTXT.word(txt::kIndentWord), c.indent) << c.name;
  }
}

TEST_F(Composition, AValueInTwoUnitsIsSuppressedAfterItsDollarOnly) {
  // Limits of 10 mm +0.5 -0.25 with 3 decimals and trailing-zero suppression.
  DMDTA.word(dta::kLengthDecimals) = 3;
  DMDTA.set_real(dta::kPrimaryUpperDevByte, 0.5);
  DMDTA.set_real(dta::kPrimaryLowerDevByte, -0.25);
  apply({.subtype = 1, .form = 2, .suppress = 1});
  EXPECT_EQ(hex(compose(1, 10.0)), hex("P010.500$  9.75U1"));
  EXPECT_EQ(hex(piece(txt::kPrimaryLenWord, txt::kPrimaryByte)), hex("10.500$  9.75"));
  // Without a prefix the lower line follows the "$" at once, and its leading
  // zero goes too; behind the indent of a prefix it stays.
  DMDTA.set_real(dta::kPrimaryLowerDevByte, -9.75);
  apply({.type = 1, .subtype = 1, .form = 2, .suppress = 3});
  EXPECT_EQ(hex(compose(1, 10.0)), hex("10.500$.25U1"));
  apply({.subtype = 1, .form = 2, .suppress = 3});
  EXPECT_EQ(hex(compose(1, 10.0)), hex("P010.500$  0.25U1"));
  // Without suppression both lines stay.
  apply({.type = 1, .subtype = 1, .form = 2});
  EXPECT_EQ(hex(compose(1, 10.0)), hex("10.500$0.250U1"));
}

TEST_F(Composition, ThePrefixOfEverySubtype) {
  struct Case {
    int subtype, command;
    const char* prefix;
  };
  const Case cases[] = {
      {17, 3, "P13"}, {19, 3, "P13"}, {21, 3, "P13"}, {17, 1, "P8"},  {21, 5, "P8"},  {18, 3, "P9"},
      {20, 1, "P9"},  {22, 1, "P9"},  {14, 1, "P4"},  {25, 1, "P4"},  {16, 1, "P5"},  {26, 1, "P5"},
      {9, 3, "P13"},  {9, 1, "P8"},   {3, 8, "P7"},   {12, 1, "P7"},  {27, 1, "P10"}, {1, 3, "P0"},
      {16, 3, "P5"},  {13, 1, "P12"}, {10, 3, "P9"},
      // Subtypes above 16 that no row names: the prefix of their base form.
      {30, 1, "P0"},  {28, 1, "P1"},  {29, 1, "P2"},  {23, 1, "P4"},  {24, 1, "P5"},
      // No prefix text lies outside 1 to 16.
      {31, 1, ""},    {0, 1, ""},     {-3, 1, ""},    {1000, 1, ""},
  };
  for (const Case& c : cases) {
    apply({.subtype = c.subtype, .command = c.command});
    const std::string t = compose(c.subtype, 25.4);
    EXPECT_EQ(t.substr(0, t.find('\xff')), c.prefix) << "subtype " << c.subtype << " command " << c.command;
  }
  // A prefix text of ten characters without its zero is taken as ten.
  std::memset(DMDTA.bytes(dta::kPrefixTextsByte, 11).data(), 'x', 11);
  apply({.subtype = 1});
  const std::string t = compose(1, 25.4);
  EXPECT_EQ(t.substr(0, t.find('\xff')), std::string(10, 'x'));
  EXPECT_EQ(DMTXT.word(txt::kIndentWord), 10);
}

TEST_F(Composition, ThePiecesStayInDmtxt) {
  // Earlier pieces leave nothing behind.
  std::memset(DMTXT.bytes(0, 1492).data(), 'z', 1492);
  apply({.type = 4, .subtype = 1, .dual = 8});
  const std::string t = compose(1, 25.4);
  EXPECT_EQ(hex(piece(txt::kPrimaryLenWord, txt::kPrimaryByte)), hex(F + "25.40" + F));
  EXPECT_EQ(hex(piece(txt::kPrimaryTolLenWord, txt::kPrimaryTolByte)), hex(TOL + "U1"));
  EXPECT_EQ(hex(piece(txt::kSecondaryLenWord, txt::kSecondaryByte)), hex(F + "1.0" + IN + F));
  EXPECT_EQ(hex(piece(txt::kSecondaryTolLenWord, txt::kSecondaryTolByte)), hex("\x15\x10+1$\x16U2"));
  EXPECT_EQ(DMTXT.bytes(txt::kPrimaryByte + 7, 1)[0], 0) << "the rest of a piece's field is cleared";
  EXPECT_EQ(DMTXT.bytes(txt::kWorkByte, 1)[0], 'z') << "the work areas are not the composer's";
  // Boxed: no tolerances, the dual piece enclosed.
  apply({.type = 4, .subtype = 1, .dual = 8, .boxed = 1});
  compose(1, 25.4);
  EXPECT_EQ(hex(piece(txt::kPrimaryTolLenWord, txt::kPrimaryTolByte)), hex("U1"));
  EXPECT_EQ(hex(piece(txt::kSecondaryLenWord, txt::kSecondaryByte)), hex("|" + F + "1.0" + IN + F + "|"));
  EXPECT_EQ(hex(piece(txt::kSecondaryTolLenWord, txt::kSecondaryTolByte)), hex("U2"));
  // Dual off: pieces 3 and 4 empty.
  apply({.type = 4, .subtype = 1});
  compose(1, 25.4);
  EXPECT_EQ(DMTXT.word(txt::kSecondaryLenWord), 0);
  EXPECT_EQ(DMTXT.word(txt::kSecondaryTolLenWord), 0);
  // A null buffer or length composes nothing.
  DMTXT.word(txt::kIndentWord) = 77;
  int n = -1;
  C_fkdm1_digits(0, 1, 25.4, nullptr, &n);
  EXPECT_EQ(n, -1);
  EXPECT_EQ(DMTXT.word(txt::kIndentWord), 77);
}

TEST_F(Composition, IntoTheWholeTextOfDmtxtAsTheTextFunctionCallsIt) {
  apply({.type = 4, .subtype = 1, .dual = 8});
  int n = 0;
  char* whole = reinterpret_cast<char*>(DMTXT.bytes(txt::kWholeByte, txt::kWholeBytes).data());
  C_fkdm1_digits(0, 1, 25.4, whole, &DMTXT.word(txt::kWholeLenWord));
  n = DMTXT.word(txt::kWholeLenWord);
  EXPECT_EQ(hex(std::string(whole, static_cast<std::size_t>(n))),
            hex("P0" + F + "25.40" + F + TOL + "U1" + PAIR + "  " + F + "1.0" + IN + F + "\x15\x10+1$\x16U2"));
  // Then the zero suppression of the caller on the whole text.
  C_utdim_dsply0(3, &n, whole);
  EXPECT_EQ(hex(std::string(whole, static_cast<std::size_t>(n))),
            hex("P0" + F + "25.4" + F + TOL + "U1" + PAIR + "  " + F + "1.0" + IN + F + "\x15\x10+1$\x16U2"));
}

}  // namespace
}  // namespace qz::test
