// Tests of the shared dimensioning services: the text direction table, the
// coincidence test at the resolution, the decimal key-ins as scripted
// key-ins, the values of the dimension in hand, the removal of a member,
// highlighting and drawing in the display log, the set size, the user texts,
// the text half width and the view scale.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "QZDM/internal/dm_members.h"
#include "dm_fixture.h"
#include "qzssr.h"
#include "qzut1.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;
namespace dta = qz::dm::dta;

using DimServices = DimModel;

// Angles are in tenths of a degree. A direction that would put the text upside down is turned by
// half a turn and the justification changes from 4 to 0: 135 degrees becomes 3150 with 0, while 45
// stays 450 with 4. Exactly 90 still counts as readable, 90.2 does not and gives 2702. The result
// wraps, so 359.999 rounds to 0 and not 3600.
TEST(TextDirection, ReadableAngleAndJustificationFromALineNormal) {
  struct Case {
    double a, b;
    int angle, just;
  };
  // Turns the direction of a line, in degrees, into the normal on its right: direction 0 gives (0,
  // -1).
  auto dir = [](double deg) {
    const double r = deg * 3.141592653589793 / 180.0;
    return std::pair{std::sin(r), -std::cos(r)};
  };
  std::vector<Case> cases;
  for (auto [deg, angle, just] : std::vector<std::tuple<double, int, int>>{
           {135.0, 3150, 0}, {45.0, 450, 4}, {180.0, 0, 0}, {0.0, 0, 4}, {90.0, 900, 4}, {90.2, 2702, 0},
           {270.0, 900, 0}, {270.2, 2702, 4}, {200.0, 200, 0}, {-30.0, 3300, 4}, {359.999, 0, 4}}) {
    const auto [a, b] = dir(deg);
    cases.push_back({a, b, angle, just});
  }
  cases.push_back({0.0, 1.0, 0, 0});  // the normal of a horizontal line
  for (const Case& c : cases) {
    int angle = -1, just = -1;
    C_fkdm2_txtang(c.a, c.b, &angle, &just);
    EXPECT_EQ(angle, c.angle) << c.a << ", " << c.b;
    EXPECT_EQ(just, c.just) << c.a << ", " << c.b;
  }
}

// The test is made on each axis by itself. The point (res, res) still coincides although its
// distance is about 1.41 times the resolution. The answer is 0 for coinciding and 1 for apart.
TEST_F(DimServices, PointsCoincideUpToTheResolutionInclusive) {
  const double res = UNITS.real(8);
  const double o[2] = {0.0, 0.0};
  struct Case {
    double dx, dy;
    int want;
  };
  const Case cases[] = {{res, res / 2, 0}, {res, res, 0}, {-res, 0.0, 0}, {res * 1.01, 0.0, 1}, {0.0, -res * 1.01, 1}};
  for (const Case& c : cases) {
    const double p[2] = {c.dx, c.dy};
    EXPECT_EQ(C_fkdm1_dmclsp(o, p), c.want) << c.dx << ", " << c.dy;
  }
}

// Runs a key-in service on one scripted key-in.
DialogueRun run_key(void (*service)(), const std::string& keyed) {
  // The wait takes the scripted key-in first and the service then works on it, so the order of the
  // two calls matters.
  return run_dialogue([&] {
    int event = 0;
    DLM_attn_attn(4, &event);
    service();
    return 1;
  }, {dlm::key(keyed)});
}

// The table pins the limits of the first number: 8, 102, 10100 and -10000 are taken, while 9, 101,
// 10101 and -10001 are refused with message 97. A second number out of range, as in 3,9, is
// dropped without a message and the first is still stored.
TEST_F(DimServices, DecimalPlacesKeyIn) {
  struct Case {
    std::string keyed;
    int word6, word10;
    bool refused;
  };
  const Case cases[] = {
      {"8", 8, 1, false},        {"102", 102, 1, false},    {"-10000", -10000, 1, false},
      {"10100,3", 10100, 3, false}, {"9", 2, 1, true},    {"101", 2, 1, true},
      {"10101", 2, 1, true},     {"-10001", 2, 1, true},    {"3,9", 3, 1, false},
      {"3,101", 3, 1, false},    {"4,-7", 4, -7, false},    {"", 2, 1, true},
  };
  for (const Case& c : cases) {
    // The start values 2 and 1 are set again for each case. A refused key-in has to leave both as
    // they are.
    DMDTA.word(dta::kLengthDecimals) = 2;
    DMDTA.word(dta::kSecondaryDecimals) = 1;
    const DialogueRun run = run_key(&C_fkdm1_dmkey1, c.keyed);
    EXPECT_EQ(DMDTA.word(dta::kLengthDecimals), c.word6) << c.keyed;
    EXPECT_EQ(DMDTA.word(dta::kSecondaryDecimals), c.word10) << c.keyed;
    EXPECT_EQ(run.shown(), c.refused ? std::vector<int>{97} : std::vector<int>{}) << c.keyed;
  }
}

// Values from -3 to 3 are taken. Anything beyond, and an empty key-in, shows message 97 and keeps
// the 1 set before the case.
TEST_F(DimServices, AngleDecimalsKeyIn) {
  for (auto [keyed, want, refused] : std::vector<std::tuple<std::string, int, bool>>{
           {"3", 3, false}, {"-3", -3, false}, {"4", 1, true}, {"-4", 1, true}, {"", 1, true}}) {
    DMDTA.word(dta::kAngleDecimals) = 1;
    const DialogueRun run = run_key(&C_fkdm1_dmkey2, keyed);
    EXPECT_EQ(DMDTA.word(dta::kAngleDecimals), want) << keyed;
    EXPECT_EQ(run.shown(), refused ? std::vector<int>{97} : std::vector<int>{}) << keyed;
  }
}

TEST_F(DimServices, ValuesOfTheDimensionInHand) {
  const ElementPointer text = build->text(1.0, 2.0, "\xff" "12\xff", 3.5, 450);
  const ElementPointer set = dim_set(3015, 1, {12.0, 0.25}, {line_member(1, 0, 0, 10, 0), text});
  // Loads the set into the slots, where code 1 looks for the text member.
  C_fkdm2_dmprim(&set);
  // The filler makes it visible whether the service writes the block: the first call must replace
  // it with the text's parameters, and the call without a text must leave each byte alone.
  std::memset(DMSPC.bytes(0, 56).data(), 0x5a, 56);
  double v = -1.0;
  EXPECT_EQ(C_fkdm1_dminfo(1, &set, &v), 0);
  EXPECT_EQ(v, 3.5);
  const TextParameters p = qz::dm::text_parameters();
  EXPECT_EQ(p.reals[0], 3.5f);
  EXPECT_EQ(p.ints[0], 450) << "DMSPC words 0-13 hold the text's parameters";
  // Codes 3 and 4 read the values of the set in reverse order: 3 gives the second, 0.25, and 4 the
  // first, 12.0. Code 2 gives 0.0 for this set.
  C_fkdm1_dminfo(3, &set, &v);
  EXPECT_EQ(v, 0.25);
  C_fkdm1_dminfo(4, &set, &v);
  EXPECT_EQ(v, 12.0);
  C_fkdm1_dminfo(2, &set, &v);
  EXPECT_EQ(v, 0.0);
  v = -1.0;
  C_fkdm1_dminfo(5, &set, &v);
  EXPECT_EQ(v, -1.0) << "another code writes nothing";

  // Without a text member: 0.0 and DMSPC untouched.
  qz::dm::set_slot(4, {model, 0});
  std::memset(DMSPC.bytes(0, 56).data(), 0x5a, 56);
  C_fkdm1_dminfo(1, &set, &v);
  EXPECT_EQ(v, 0.0);
  for (unsigned char b : DMSPC.bytes(0, 56)) ASSERT_EQ(b, 0x5a);
}

TEST_F(DimServices, RemovingAMemberTakesItOffTheScreenOutOfTheSetAndOutOfTheModel) {
  const ElementPointer wit = line_member(2, 0, 0, 0, 5);
  const ElementPointer set = dim_set(3015, 1, {1.0}, {line_member(1, 0, 0, 10, 0), wit, build->text(1, 1, "1")});
  // A copy is passed because the call clears the pointer it is given. The original wit is still
  // needed to look for the erased element, and later serves as the dead pointer.
  ElementPointer member = wit;
  qz::display::reset();
  C_fkdm1_dmdelm(&set, &member);
  EXPECT_EQ(member.model, 0);
  EXPECT_EQ(member.index, 0);
  EXPECT_EQ(C_mgqry_getgt(&wit), 0) << "erased";
  for (const ElementPointer& m : members(set)) EXPECT_NE(m.index, wit.index);
  const std::string at = "@" + std::to_string(model) + ":" + std::to_string(wit.index);
  // The log is compared as a whole, so both the order of the two display calls and the absence of
  // further ones are checked.
  EXPECT_EQ(qz::display::log(), (std::vector<std::string>{"SSR_ssr_ssr 5 1 " + at, "C_disp_shdupelm 0 0 " + at}));
  EXPECT_MODEL_SOUND(model);

  // An empty slot and a dead pointer change nothing.
  const auto before = build->raw().snapshot();
  qz::display::reset();
  for (ElementPointer m : {ElementPointer{0, 0}, ElementPointer{model, 0}, wit}) {
    const ElementPointer given = m;
    C_fkdm1_dmdelm(&set, &m);
    EXPECT_EQ(m.index, given.index);
    EXPECT_EQ(m.model, given.model);
  }
  EXPECT_EQ(build->raw().snapshot(), before);
  EXPECT_TRUE(qz::display::log().empty());
}

TEST_F(DimServices, HighlightAndDrawingInTheDisplayLog) {
  const ElementPointer line = line_member(1, 0, 0, 10, 0);
  const ElementPointer set = dim_set(3015, 1, {1.0}, {line});
  const std::string l = "@" + std::to_string(model) + ":" + std::to_string(line.index);
  const std::string s = "@" + std::to_string(model) + ":" + std::to_string(set.index);
  // Mode 1 highlights with brightness 2 and mode 2 sets it back to 1. A set in mode 2 goes through
  // its own display call, and another mode or an empty pointer logs nothing.
  struct Case {
    int mode;
    ElementPointer e;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {1, line, {"C_disp_bright 2 " + l}},
      {2, line, {"C_disp_bright 1 " + l}},
      {2, set, {"C_disp_compbr 1 " + s}},
      {3, line, {}},
      {1, ElementPointer{model, 0}, {}},
  };
  for (const Case& c : cases) {
    qz::display::reset();
    C_fkdm1_dmelmbrt(c.mode, &c.e);
    EXPECT_EQ(qz::display::log(), c.log) << c.mode << " " << c.e.index;
  }
  qz::display::reset();
  C_fkdm1_dmelmbrt(1, &set);
  const auto log = qz::display::log();
  // Searched for and not compared as a whole log, because highlighting a set may log more than the
  // entry of this one member.
  EXPECT_NE(std::find(log.begin(), log.end(), "C_disp_bright 2 " + l), log.end()) << "members highlighted";
  EXPECT_EQ(C_mgqry_getbrtb(&set), 1);

  qz::display::reset();
  C_fkdm2_dmssr0(&line);
  C_fkdm2_dmssr1(&line);
  EXPECT_EQ(qz::display::log(), (std::vector<std::string>{"SSR_ssr_ssr 5 0 " + l, "SSR_ssr_ssr 5 1 " + l}));
  qz::display::reset();
  IUEQZ.word(0) = 1;
  C_fkdm2_dmssr0(&line);
  C_fkdm2_dmssr1(&line);
  IUEQZ.word(0) = 0;
  EXPECT_TRUE(qz::display::log().empty()) << "user-exit mode draws nothing";
}

TEST_F(DimServices, SetSizeAndElementData) {
  const ElementPointer line = line_member(1, 0, 0, 10, 0);
  const ElementPointer text = build->text(1, 1, "12345");
  const ElementPointer set = dim_set(3015, 1, {1.0, 2.0}, {line, text});
  int count = -1, length = -1;
  EXPECT_EQ(C_fkdm1_cmpsiz(&set, &count, &length), 0);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(length, C_mgqry_getdleng(&set) + 4 + 10 + 18);
  // Both counters are reset once for the two failing calls, so the -1 checked below shows that
  // neither call wrote the count. The answer is 2 for an element that is no set and 1 for a dead
  // pointer.
  count = length = -1;
  EXPECT_EQ(C_fkdm1_cmpsiz(&line, &count, &length), 2);
  const ElementPointer dead{model, 9999};
  EXPECT_EQ(C_fkdm1_cmpsiz(&dead, &count, &length), 1);
  EXPECT_EQ(count, -1);

  double d[5] = {};
  C_fkdm2_dmrtrv(&line, 5, d);
  // The line from (0, 0) to (10, 0): normal (0, 1) on its left, t2 = 10.
  EXPECT_EQ(d[1], 1.0);
  EXPECT_EQ(d[4], 10.0);
}

TEST_F(DimServices, UserTextsHalfWidthsAndScale) {
  // The texts fill 16 characters and are padded with blanks. The length leaves out the trailing
  // blanks, 2 for mm, while the copy covers all 16.
  std::memcpy(DMDTA.bytes(dta::kPrimaryUserTextByte, 16).data(), "mm              ", 16);
  std::memcpy(DMDTA.bytes(dta::kSecondaryUserTextByte, 16).data(), "                ", 16);
  char out[16];
  std::memset(out, '#', 16);
  int len = -1;
  C_fkdm2_usrtxt(1, out, &len);
  EXPECT_EQ(len, 2);
  EXPECT_EQ(std::string(out, 16), "mm              ");
  std::memset(out, '#', 16);
  C_fkdm2_usrtxt(2, out, &len);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(out[0], '#') << "a blank text is not copied";

  // Width = cells x (width + spacing) of the text's parameters.
  TextParameters p{};
  p.reals[0] = 3.5f;
  p.reals[1] = 2.0f;
  p.reals[2] = 0.5f;
  ElementPointer text{};
  // Starts at 1, so the 0 asserted below must have been written by the call.
  int status = 1;
  C_merpl_puttxt(1, std::array<double, 2>{0, 0}.data(), &p, 4, "12.5", &text, &status);
  ASSERT_EQ(status, 0);
  double half = -1;
  C_fkdm2_dmtlen(&text, &half);
  EXPECT_EQ(half, 5.0);
  EXPECT_EQ(UTLTY.real(32), 10.0);
  EXPECT_EQ(UTLTY.real(40), 3.5);
  const ElementPointer line = build->line(0, 0, 1, 0);
  C_fkdm2_dmtlen(&line, &half);
  EXPECT_EQ(half, 0.0);
  EXPECT_EQ(UTLTY.real(32), 10.0) << "no text: UTLTY stays";

  // The fourth value is the view scale. C_fkdm2_dmscle returns it alone, and C_fkdm1_dmaxis puts
  // it in the last of its five values.
  qz::vmi1::view_state() = {1.0, 2.0, 0.0, 0.5};
  double scale = 0.0, axis[5] = {};
  C_fkdm2_dmscle(&scale);
  EXPECT_EQ(scale, 0.5);
  C_fkdm1_dmaxis(axis);
  EXPECT_EQ(axis[0], 1.0);
  EXPECT_EQ(axis[2], 1.0);
  EXPECT_EQ(axis[4], 0.5);
}

}  // namespace
}  // namespace qz::test
