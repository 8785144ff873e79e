// Tests of the dimension value text: one case table of the value pieces
// (units, decimal places, fractions on one line and stacked, feet and
// inches with their carry, limits, tolerance texts, angles), the stored
// text of unit mode 0, zero suppression, and the capacity of every piece.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "QZDM/dim_text_bytes.h"
#include "QZDM/internal/dm_members.h"
#include "common/model_word.h"
#include "dm_fixture.h"
#include "qzut1.h"

namespace qz::test {
namespace {

namespace dta = qz::dm::dta;
namespace txt = qz::dm::txt;

const std::string F = "\xff";
const std::string IN = "\"";
// A stacked fraction numerator/denominator, as its control bytes.
std::string stacked(const std::string& num, const std::string& den) {
  return std::string("\x15\x11") + num + "$\x14\x06" + den + "\x14\x07\x16";
}

// The settings a case changes from those of a millimetre drawing.
struct Settings {
  int unit = 1;         // DMDTA word 0 (word 16 for the secondary line)
  int form = 0;         // word 1 (word 17)
  int height = 1;       // tolerance text height mode, word 120
  int boxed = 0;        // word 122
  double upper = 0.0;   // deviations
  double lower = 0.0;
  std::string upper_text = {};
  std::string lower_text = {};
  int indent = 0;       // DMTXT word 322
};

class ValueText : public DimModel {
 protected:
  static void apply(const Settings& s, bool secondary) {
    DMDTA.word(secondary ? dta::kSecondaryUnit : dta::kPrimaryUnit) = s.unit;
    DMDTA.word(secondary ? dta::kSecondaryForm : dta::kPrimaryForm) = s.form;
    DMDTA.word(dta::kDevTolHeight) = s.height;
    DMDTA.word(dta::kBoxedText) = s.boxed;
    DMDTA.set_real(secondary ? dta::kSecondaryUpperDevByte : dta::kPrimaryUpperDevByte, s.upper);
    DMDTA.set_real(secondary ? dta::kSecondaryLowerDevByte : dta::kPrimaryLowerDevByte, s.lower);
    put_field16(secondary ? dta::kSecondaryUpperTolByte : dta::kPrimaryUpperTolByte, s.upper_text);
    put_field16(secondary ? dta::kSecondaryLowerTolByte : dta::kPrimaryLowerTolByte, s.lower_text);
    DMTXT.word(txt::kIndentWord) = s.indent;
  }
  // The piece of `mode` for `inches` (model units: the units value is 25.4
  // per inch), written into a field that shows any byte past the piece.
  static std::string piece(int mode, double inches, int decimals) {
    std::array<char, 96> buf;
    buf.fill('#');
    int n = -1;
    C_utdim_dimtxt(mode, mode == 3 ? inches : inches * kDimUnitsValue, decimals, buf.data(), &n);
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 80) << "a value piece holds 80 bytes";
    for (std::size_t i = static_cast<std::size_t>(std::max(n, 0)); i < buf.size(); ++i) {
      if (buf[i] != '#') ADD_FAILURE() << "byte " << i << " written past the piece";
    }
    return std::string(buf.data(), static_cast<std::size_t>(std::max(n, 0)));
  }
};

TEST_F(ValueText, PiecesByteForByte) {
  struct Case {
    std::string name;
    Settings s;
    int mode;
    double inches;  // degrees for mode 3; millimetres are inches * 25.4
    int decimals;
    std::string text;
  };
  const double mm = 1.0 / 25.4;
  std::vector<Case> cases = {
      // Units and decimal places.
      {"one inch in mm", {}, 1, 1.0, 2, F + "25.40" + F},
      {"no value text", {.unit = 9}, 1, 1.0, 2, F + F},
      {"inches 0 decimals", {.unit = 7}, 1, 13.2, 0, F + "13" + F},
      {"inches whole units", {.unit = 7}, 1, 12.6, -1, F + "13" + F},
      {"inch mark", {.unit = 8}, 1, 1.5, 1, F + "1.5" + IN + F},
      {"centimetres", {.unit = 2}, 1, 1.0, 2, F + "2.54" + F},
      {"metres", {.unit = 3}, 1, 100.0, 3, F + "2.540" + F},
      {"feet by the seven-digit factor", {.unit = 4}, 1, 12.0, 3, F + "1.000" + F},
      {"feet with the foot mark", {.unit = 5}, 1, 12.0, 3, F + "1.000'" + F},
      {"large numbers", {.unit = 7}, 1, 2.0e6, 2, F + "2000000.00" + F},
      {"tiny numbers", {.unit = 7}, 1, 0.00004, 2, F + "0.00" + F},
      {"a negative number", {}, 1, -2.5 * mm, 1, F + "-2.5" + F},
      // Fractions.
      {"quarter reduced", {.unit = 8}, 1, 2.3, -8, F + "2 1/4" + IN + F},
      {"half", {.unit = 8}, 1, 2.5, -8, F + "2 1/2" + IN + F},
      {"fraction alone", {.unit = 8}, 1, 0.5, -8, F + " 1/2" + IN + F},
      {"fraction rounds to a whole", {.unit = 8}, 1, 2.97, -8, F + "3" + IN + F},
      {"nothing shows as 0", {.unit = 7}, 1, 0.01, -8, F + "0" + F},
      {"stacked quarters", {.unit = 7}, 1, 2.25, 104, F + "2" + stacked("1", "4") + F},
      {"stacked alone", {.unit = 7}, 1, 0.75, 104, F + stacked("3", "4") + F},
      // A negative length in a fraction form keeps its sign and magnitude:
      // a form that wrote nothing for the negative whole part would show
      // this length as "0", which is plainly wrong.
      {"a negative fraction", {.unit = 7}, 1, -2.5, -2, F + "-2 1/2" + F},
      {"a negative fraction that shows as nothing", {.unit = 7}, 1, -0.01, -2, F + "0" + F},
      {"denominators above 10000", {.unit = 7}, 1, 0.5, -2000000000, F + " 1/2" + F},
      // Feet and inches.
      {"feet and inches", {.unit = 6}, 1, 30.0, 2, F + "2'6.00" + IN + F},
      {"inches only", {.unit = 6}, 1, 6.0, 2, F + "6.00" + IN + F},
      {"inches carry into a foot", {.unit = 6}, 1, 11.997, 2, F + "1'0.00" + IN + F},
      {"whole feet by the carry", {.unit = 6}, 1, 36.0, 2, F + "3'0.00" + IN + F},
      {"one foot exactly", {.unit = 6}, 1, 12.0, 0, F + "1'0" + IN + F},
      // The feet factor falls short of 1/12 by a few millionths, so a large
      // length can leave an inch part just above 12: it carries, keeping
      // what lies past the 12 inches.
      {"the carry keeps what lies past 12 inches", {.unit = 6}, 1, 12000.004, 4, F + "1000'0.0040" + IN + F},
      {"no carry below the rounding", {.unit = 6}, 1, 11.99, 2, F + "11.99" + IN + F},
      {"fraction inches", {.unit = 6}, 1, 14.5, -8, F + "1'2 1/2" + IN + F},
      {"fraction inches carry", {.unit = 6}, 1, 11.97, -8, F + "1'" + IN + F},
      {"fraction inches below the carry", {.unit = 6}, 1, 11.9, -8, F + "11 7/8" + IN + F},
      {"negative feet and inches", {.unit = 6}, 1, -30.0, 2, F + "-2'6.00" + IN + F},
      // Limits.
      {"limits", {.form = 2, .upper = 0.02, .lower = -0.01, .indent = 1}, 1, 10.0 * mm, 2, "10.02$ 9.99"},
      {"a negative limit drops its deviation", {.form = 2, .upper = 0.02, .lower = -1.0}, 1, 0.5 * mm, 2,
       "0.52$0.50"},
      {"limits without a value text", {.unit = 9, .form = 2, .indent = 2}, 1, 1.0, 2, "$  "},
      {"no tolerance in the limits form", {.form = 2, .upper_text = "+0.1"}, -1, 1.0, 2, ""},
      {"boxed: no limits", {.form = 2, .boxed = 1, .upper = 1.0}, 1, 1.0, 2, F + "25.40" + F},
      // Tolerance texts.
      {"tolerances height 1", {.form = 1, .upper_text = "+0.1", .lower_text = "-0.2"}, -1, 0, 0,
       "\x15\x10+0.1$-0.2\x16"},
      {"tolerances height 2", {.form = 1, .height = 2, .upper_text = "+0.1", .lower_text = "-0.2"}, -1, 0, 0,
       "[+0.1$-0.2["},
      {"upper text alone height 3", {.form = 1, .height = 3, .upper_text = "+0.1"}, -1, 0, 0,
       "\x15\x01+0.1$\x16"},
      {"lower text alone", {.form = 1, .lower_text = "-0.2"}, -1, 0, 0, "\x15\x10-0.2\x16"},
      {"both texts blank", {.form = 1}, -1, 0, 0, ""},
      {"form 0 has no tolerances", {.upper_text = "+0.1"}, -1, 0, 0, ""},
      {"boxed limits form shows tolerances", {.form = 2, .boxed = 1, .upper_text = "+1"}, -1, 0, 0,
       "\x15\x10+1$\x16"},
      {"16 bytes of each text", {.form = 1, .upper_text = "+0.0123456789abc", .lower_text = "x"}, -1, 0, 0,
       "\x15\x10+0.0123456789abc$x\x16"},
      // Angles.
      {"decimal degrees", {}, 3, 30.25, 2, F + "30.25!" + F},
      {"whole degrees", {}, 3, 30.0, 0, F + "30!" + F},
      {"whole degrees by -1", {}, 3, 30.4, -1, F + "30!" + F},
      {"degrees and minutes", {}, 3, 30.25, -2, F + "30!15'" + F},
      {"degrees, minutes and seconds", {}, 3, 30.25, -3, F + "30!15'0" + IN + F},
      {"seconds round up the minute", {}, 3, 30.0 + 59.0 / 60 + 45.0 / 3600, -2, F + "31!0'" + F},
      {"seconds with a decimal", {}, 3, 30.0 + 15.0 / 60 + 20.5 / 3600, -4, F + "30!15'20.5" + IN + F},
      {"codes below -4 as -4", {}, 3, 30.0 + 15.0 / 60 + 20.5 / 3600, -9, F + "30!15'20.5" + IN + F},
      {"a negative angle", {}, 3, -0.5, -2, F + "-0!30'" + F},
      {"angles of any display form", {.form = 2}, 3, 45.0, 1, F + "45.0!" + F},
      {"an angle that does not fit", {}, 3, 1.0e30, -3, F + std::string(20, '*') + "!" + F},
      // Modes.
      {"no such mode", {}, 4, 1.0, 2, ""},
      // Numbers of two digits written digit by digit: all of them shown.
      {"ten degrees, ten minutes, ten seconds", {}, 3, 10.0 + 10.0 / 60 + 10.0 / 3600, -3,
       F + "10!10'10" + IN + F},
      {"a numerator of ten", {.unit = 7}, 1, 10.0 / 11, -11, F + " 10/11" + F},
  };
  // Numbers of three digits that begin with 10: degrees and denominators.
  for (int d = 100; d <= 109; ++d) {
    const std::string t = std::to_string(d);
    cases.push_back({t + " degrees", {}, 3, d + 10.0 / 60, -2, F + t + "!10'" + F});
    cases.push_back({"one " + t + "th", {.unit = 7}, 1, 1.0 / d, -d, F + " 1/" + t + F});
  }
  for (const Case& c : cases) {
    apply(c.s, false);
    EXPECT_EQ(hex(piece(c.mode, c.inches, c.decimals)), hex(c.text)) << c.name;
  }
}

TEST_F(ValueText, TheSecondaryLineHasItsOwnSettings) {
  apply({.unit = 1, .form = 0}, false);
  apply({.unit = 8, .form = 2, .upper = 0.5, .lower = -0.25, .indent = 2}, true);
  EXPECT_EQ(hex(piece(2, 2.0, 2)), hex("2.50" + IN + "$  1.75" + IN));
  EXPECT_EQ(hex(piece(1, 1.0, 2)), hex(F + "25.40" + F)) << "the primary line stays in millimetres";
  apply({.unit = 8, .form = 1, .upper_text = "+1", .lower_text = "-2"}, true);
  put_field16(dta::kPrimaryUpperTolByte, "+9");
  DMDTA.word(dta::kPrimaryForm) = 1;
  EXPECT_EQ(hex(piece(-2, 0, 0)), hex("\x15\x10+1$-2\x16"));
  EXPECT_EQ(hex(piece(-1, 0, 0)), hex("\x15\x10+9$\x16"));
}

TEST_F(ValueText, UnitModeZeroTakesTheStoredValueTextAndLeavesDmtxt) {
  // A dimension whose text member holds a framed value, in slot 4.
  const auto cells = [](const std::string& s) {
    std::string out;
    for (char ch : s) out += std::string(1, '\0') + ch;
    return out;
  };
  std::array<unsigned char, 1492> before{};
  for (std::size_t i = 0; i < before.size(); ++i) before[i] = static_cast<unsigned char>(i * 7);
  struct Case {
    const char* name;
    std::string stored;
    int subtype;
    int mode;
    std::string value;
  };
  const Case cases[] = {
      {"primary value", "R" + F + "12.50" + F + "mm" + F + "0.49" + F, 3, 1, "12.50"},
      {"secondary value", "R" + F + "12.50" + F + "mm" + F + "0.49" + F, 3, 2, "0.49"},
      {"two-byte text", cells("R" + F + "7.5" + F), 11, 1, "7.5"},
      {"at most 35 bytes", F + std::string(40, '9') + F, 3, 1, std::string(34, '9')},
      {"no framed value", "abc", 3, 1, ""},
  };
  for (const Case& c : cases) {
    const ElementPointer t = text_element(c.stored, c.subtype);
    qz::dm::set_slot(qz::dm::kSlotText, t);
    std::memcpy(DMTXT.bytes(0, before.size()).data(), before.data(), before.size());
    DMDTA.word(dta::kPrimaryUnit) = 0;
    DMDTA.word(dta::kSecondaryUnit) = 0;
    std::array<char, 80> buf;
    buf.fill('#');
    int n = -1;
    C_utdim_digmod(c.mode, 99.0, 1.0, 3, buf.data(), &n);
    EXPECT_EQ(hex(std::string(buf.data(), static_cast<std::size_t>(n))), hex(c.value)) << c.name;
    EXPECT_EQ(std::string(buf.data() + n, static_cast<std::size_t>(std::max(0, 35 - n))),
              std::string(static_cast<std::size_t>(std::max(0, 35 - n)), ' '))
        << c.name << ": the first 35 bytes are blank-filled";
    EXPECT_TRUE(std::memcmp(DMTXT.bytes(0, before.size()).data(), before.data(), before.size()) == 0)
        << c.name << ": DMTXT as it was";
  }
  // Through the value text builder: framed again, no unit mark.
  const ElementPointer t = text_element("P" + F + "1/4" + F);
  qz::dm::set_slot(qz::dm::kSlotText, t);
  EXPECT_EQ(hex(piece(1, 1.0, 2)), hex(F + "1/4" + F));
  // A dimension without a text member has no stored value text.
  qz::dm::set_slot(qz::dm::kSlotText, ElementPointer{t.model, 0});
  EXPECT_EQ(hex(piece(1, 1.0, 2)), hex(F + F));
  // Nor has one whose text record is damaged (too short for a text): the
  // pieces of the text split before are not taken for it.
  const std::int32_t hv[QZ_HEADER_VALUES] = {1000, 3, 1};
  const std::vector<std::int32_t> words(5, -1);
  ElementPointer damaged{};
  int status = 1;
  C_mgcrt_stoelm_l(hv, 5, words.data(), qz::vmi::Word{}, &damaged, &status);
  ASSERT_EQ(status, 0);
  C_fkdm1_dmbrkt(1, &t);
  qz::dm::set_slot(qz::dm::kSlotText, damaged);
  EXPECT_EQ(hex(piece(1, 1.0, 2)), hex(F + F));
  EXPECT_EQ(hex(std::string(reinterpret_cast<const char*>(DMTXT.bytes(txt::kPrimaryByte, 5).data()), 5)),
            hex(F + "1/4" + F)) << "DMTXT as it was";
}

TEST_F(ValueText, ZeroSuppressionOfTheFirstValue) {
  struct Case {
    int mode;
    std::string in, out;
  };
  const Case cases[] = {
      {1, F + "12.500" + F, F + "12.5" + F},
      {1, F + "3.000" + F, F + "3" + F},
      {3, F + "0.250" + F, F + ".25" + F},
      {3, F + "0.000" + F, F + "0" + F},
      {2, F + "0.50" + F, F + ".50" + F},
      {2, F + "10.50" + F, F + "10.50" + F},
      {0, F + "12.500" + F, F + "12.500" + F},
      {4, F + "12.500" + F, F + "12.500" + F},
      {3, F + "6.00" + IN + F, F + "6.00" + IN + F},   // an inch mark keeps the zeros
      {3, F + "0.50" + IN + F, F + ".50" + IN + F},
      {3, F + "12." + F, F + "12." + F},               // the point last: nothing at all
      {3, F + "0." + F, F + "0." + F},
      {3, F + "120" + F, F + "120" + F},               // no point
      {3, "P" + F + "12.500" + F + "mm" + F + "1.50" + F, "P" + F + "12.5" + F + "mm" + F + "1.50" + F},
      {1, F + "1.50$2.50", F + "1.5$2.50"},            // the value ends at "$"
      {1, F + "2.50", F + "2.5"},                      // or at the text end
      {3, "12.500", "12.500"},                         // no marker
      {3, "12.500" + F, "12.500" + F},                 // the marker last
  };
  for (const Case& c : cases) {
    std::string s = c.in;
    int n = static_cast<int>(s.size());
    C_utdim_dsply0(c.mode, &n, s.data());
    EXPECT_EQ(hex(s.substr(0, static_cast<std::size_t>(n))), hex(c.out)) << "mode " << c.mode << " " << hex(c.in);
  }
  int n = 0;
  std::string s = F + "1.0" + F;
  C_utdim_dsply0(1, &n, s.data());
  EXPECT_EQ(n, 0);
  C_utdim_dsply0(1, nullptr, s.data());
  n = 5;
  C_utdim_dsply0(1, &n, nullptr);
  EXPECT_EQ(n, 5);
}

TEST_F(ValueText, IntegersAndAnglesThroughTheirOwnServices) {
  char digits[12];
  EXPECT_EQ(C_utdim_dmi2c(-305, digits), 0) << "what the digit routine returns";
  EXPECT_STREQ(digits, "-305");
  std::array<char, 80> buf{};
  int n = -1;
  C_utdim_angtxt(90.0, 3, buf.data(), &n);
  EXPECT_EQ(std::string(buf.data(), static_cast<std::size_t>(n)), "90.000!");
  C_utdim_angtxt(1.0, 2, nullptr, &n);  // no field: nothing written
  EXPECT_EQ(n, 7);
}

TEST_F(ValueText, HostileSettingsStayInsideTheirPieces) {
  // Widths and decimals far outside what the settings dialog accepts.
  apply({.unit = 6, .form = 2, .upper = 1.0e300, .lower = -1.0e300, .indent = 1000000}, false);
  for (int decimals : {8, 99, 10100, -10000, 2147483647, -2147483647 - 1}) {
    for (double v : {1.0e300, 12.0, -1.0e300, 0.0}) {
      piece(1, v, decimals);
      piece(3, v, decimals);
    }
  }
  for (int unit : {-1, 10, 1 << 30}) {
    apply({.unit = unit}, false);
    EXPECT_EQ(hex(piece(1, 1.0, 2)), hex(F + F)) << "unit " << unit << " gives no value text";
  }
  UNITS.set_real(0, 0.0);
  apply({.unit = 1}, false);
  EXPECT_EQ(piece(1, 1.0, 2).size(), 25u) << "a value over a units value of 0 fills its field with stars";
}

}  // namespace
}  // namespace qz::test
