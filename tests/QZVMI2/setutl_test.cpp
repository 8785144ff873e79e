// Set-wide operations: the display and flag codes on a set and its members
// (status bits and the screen calls in the display log), the erase codes
// with their two passes (derived offset curves first), the data-end trim
// after the erase codes of the downward walk, and the erase of the members
// of a named set found by its number.
#include <string>
#include <vector>

#include "erase_fixture.h"
#include "qzssr.h"

namespace qz::test {
namespace {

constexpr std::int32_t kBright = 0x800;
constexpr std::int32_t kDisplayFlags = kShown | kDisplay1 | kBright;

class SetWide : public qz::test::EraseModel {
 protected:
  std::int32_t flags(const ElementPointer& e) { return status_bits(e, kDisplayFlags); }
  void set_flags(const ElementPointer& e, std::int32_t f) { set_status_bits(e, kDisplayFlags, f); }
  // A derived offset curve whose base curve has no offset group yet.
  ElementPointer offset_curve() { return offset_curves().second; }
};

// One display or flag code: the set's and the members' flags before and
// after, and the screen calls made for the set (before its members) and for
// each member ("" none).
struct DisplayCase {
  int code;
  std::int32_t member_before, set_before;
  std::int32_t member_after, set_after;
  const char* set_call;
  const char* member_call;
  bool upward_only;  // code 12: the downward walk does nothing
};

const DisplayCase kDisplayCases[] = {
    {1, kShown | kBright, kShown, kShown | kBright, kShown, "", "", false},
    {2, 0, 0, 0, 0, "", "SSR_ssr_ssr 5 0", false},
    {3, kShown, 0, kShown, kShown | kBright, "", "C_disp_bright 2", false},
    {6, 0, 0, kShown, kShown | kDisplay1, "", "SSR_ssr_ssr 5 0", false},
    {16, 0, 0, kShown, kShown | kDisplay1, "", "", false},
    {7, kShown | kDisplay1, kShown | kDisplay1, 0, 0, "", "SSR_ssr_ssr 5 1", false},
    {17, kShown | kDisplay1, kShown | kDisplay1, 0, 0, "", "", false},
    {8, kShown, kShown, kShown, kShown, "C_disp_compbr 1", "", false},
    {9, kBright, kBright, kShown, kShown, "", "", false},
    {10, 0, 0, kShown, kShown, "", "", false},
    {11, kShown | kDisplay1, kShown, kDisplay1, 0, "", "", false},
    {12, 0, 0, kShown | kDisplay1, kShown | kDisplay1, "", "", true},
    {99, kShown, 0, kShown, 0, "", "", false},
};

TEST_F(SetWide, DisplayCodesOnEveryMemberAndTheSet) {
  for (const bool upward : {true, false}) {
    for (const DisplayCase& c : kDisplayCases) {
      SCOPED_TRACE("code " + std::to_string(c.code) + (upward ? " upward" : " downward"));
      const ElementPointer a = build->line(0, 0, 1, 0), b = build->point(2, 2), t = build->text(0, 5, "T");
      const ElementPointer s = make_set(3018, {a, b, t});
      for (const ElementPointer& m : {a, b, t}) set_flags(m, c.member_before);
      set_flags(s, c.set_before);
      qz::display::reset();
      if (upward) {
        C_meers_setutl(&s, c.code);
      } else {
        C_meers_setutl2(&s, c.code);
      }
      const bool acts = upward || !c.upward_only;
      std::vector<std::string> want;
      if (acts && *c.set_call != '\0') want.push_back(c.set_call + at(s));
      if (acts && *c.member_call != '\0') {
        const std::vector<ElementPointer> order = upward ? std::vector{a, b, t} : std::vector{t, b, a};
        for (const ElementPointer& m : order) want.push_back(c.member_call + at(m));
      }
      EXPECT_EQ(qz::display::log(), want);
      for (const ElementPointer& m : {a, b, t}) EXPECT_EQ(flags(m), acts ? c.member_after : c.member_before);
      EXPECT_EQ(flags(s), acts ? c.set_after : c.set_before);
      EXPECT_EQ(members(s).size(), 3u);
      EXPECT_MODEL_SOUND(model);
    }
  }
}

TEST_F(SetWide, DisplayCodesLeaveNonSetsAndEmptySetsAlone) {
  const ElementPointer p = build->point(0, 0);
  const ElementPointer s = make_set(3011, {});
  const auto before = raw().snapshot();
  qz::display::reset();
  for (int code : {2, 3, 6, 7, 8, 9, 12}) {
    C_meers_setutl(&p, code);
    C_meers_setutl(&s, code);
    C_meers_setutl2(&p, code);
    C_meers_setutl2(&s, code);
  }
  EXPECT_TRUE(qz::display::log().empty());
  EXPECT_EQ(raw().snapshot(), before);
}

// Code 5 erases each member's image before the member: the log shows the
// order of the two passes (offset curve first, then the others).
TEST_F(SetWide, EraseCodesTakeOffsetCurvesFirst) {
  for (const bool upward : {true, false}) {
    SCOPED_TRACE(upward ? "upward" : "downward");
    const ElementPointer a = build->line(0, 0, 1, 0), b = offset_curve(), c = build->point(3, 3);
    const ElementPointer s = make_set(3011, {a, b, c});
    qz::display::reset();
    if (upward) {
      C_meers_setutl(&s, 5);
    } else {
      C_meers_setutl2(&s, 5);
    }
    const std::vector<std::string> want =
        upward ? std::vector<std::string>{"SSR_ssr_ssr 5 1" + at(b), "SSR_ssr_ssr 5 1" + at(a), "SSR_ssr_ssr 5 1" + at(c)}
               : std::vector<std::string>{"SSR_ssr_ssr 5 1" + at(b), "SSR_ssr_ssr 5 1" + at(c), "SSR_ssr_ssr 5 1" + at(a)};
    EXPECT_EQ(qz::display::log(), want);
    for (const ElementPointer& e : {a, b, c, s}) EXPECT_FALSE(live(e)) << e.index;
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(SetWide, EraseCodeFourDrawsNothingAndTakesNestedNamedSets) {
  const ElementPointer a = build->line(0, 0, 1, 0), b = build->point(1, 1);
  const ElementPointer named = named_set({a, b});
  const std::int32_t name = members(named)[0];
  const ElementPointer keep = build->point(7, 7);
  const ElementPointer outer = make_set(3011, {named, keep});
  qz::display::reset();
  C_meers_setutl(&named, 4);
  EXPECT_TRUE(qz::display::log().empty());
  EXPECT_FALSE(live(a));
  EXPECT_FALSE(live(b));
  EXPECT_FALSE(raw().live(name));
  EXPECT_FALSE(live(named));
  EXPECT_EQ(members(outer), (std::vector<std::int32_t>{keep.index}));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(SetWide, EraseCodesOnAnEmptySetEraseTheSet) {
  for (const bool upward : {true, false}) {
    const ElementPointer s = make_set(3011, {});
    if (upward) {
      C_meers_setutl(&s, 4);
    } else {
      C_meers_setutl2(&s, 4);
    }
    EXPECT_FALSE(live(s));
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(SetWide, EraseCodesRefusedElsewhere) {
  const ElementPointer a = build->point(0, 0), b = build->point(1, 0);
  const ElementPointer s = make_set(3011, {a, b});
  const auto before = raw().snapshot();
  // setutl: only while the current model is the active one.
  const int other = C_mltmi_miopen(12, 16);
  ASSERT_GT(other, 0);
  ASSERT_EQ(C_mltmi_micrnt(other), 0);
  C_meers_setutl(&s, 4);
  ASSERT_EQ(C_mltmi_micrnt(model), 0);
  EXPECT_EQ(raw().snapshot(), before);
  // setutl2: only on an editable set (here: its model is no longer the
  // active one), and then not even the data-end trim runs.
  MODEL.word(29) = MODEL.word(2) - 1;
  ASSERT_EQ(C_mltmi_miactv(other), 0);
  ASSERT_EQ(C_parts_modelm(&s), 0);
  C_meers_setutl2(&s, 5);
  EXPECT_EQ(raw().words().word(2), before[2]);
  ASSERT_EQ(C_mltmi_miactv(model), 0);
  MODEL.word(29) = 1;
  EXPECT_EQ(members(s).size(), 2u);
  EXPECT_TRUE(live(s));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(SetWide, DataEndTrimAfterTheDownwardErase) {
  // Everything behind the compaction point is a free record or a zero word:
  // the data end moves back to it.
  const std::int32_t compacted = MODEL.word(2);
  MODEL.word(29) = compacted;
  const ElementPointer a = build->point(0, 0), b = build->line(0, 0, 1, 1);
  const ElementPointer s = make_set(3011, {a, b});
  ASSERT_GT(MODEL.word(2), compacted);
  C_meers_setutl2(&s, 4);
  EXPECT_FALSE(live(s));
  EXPECT_EQ(MODEL.word(2), compacted);
  EXPECT_MODEL_SOUND(model);

  // A live record behind the point keeps the data end.
  const ElementPointer kept = build->point(5, 5);
  const ElementPointer c = build->point(6, 6);
  const ElementPointer s2 = make_set(3011, {c});
  const std::int32_t end = MODEL.word(2);
  C_meers_setutl2(&s2, 4);
  EXPECT_TRUE(live(kept));
  EXPECT_EQ(MODEL.word(2), end);
  EXPECT_MODEL_SOUND(model);

  // Also an element that is no set trims the data end.
  int st = -1;
  C_mgers_erasee(&kept, &st);
  ASSERT_EQ(st, 0);
  ASSERT_GT(MODEL.word(2), compacted);
  const ElementPointer p = build->point(9, 9);
  MODEL.word(29) = compacted;
  C_mgers_erasee(&p, &st);
  C_meers_setutl2(&header, 4);  // the model-header element is no set
  EXPECT_EQ(MODEL.word(2), compacted);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(SetWide, DataEndTrimStopsOnDamage) {
  const std::int32_t compacted = MODEL.word(2);
  const ElementPointer a = build->point(0, 0);
  int st = -1;
  C_mgers_erasee(&a, &st);
  ASSERT_EQ(st, 0);
  const std::int32_t end = MODEL.word(2);
  // A negative length behind the compaction point ends the walk unchanged.
  MODEL.word(29) = compacted;
  const std::int32_t length = raw().d(compacted);
  raw().set_d(compacted, -5);
  C_meers_setutl2(&header, 4);
  EXPECT_EQ(MODEL.word(2), end);
  raw().set_d(compacted, length);
  // A compaction point of 0 (never compacted) trims nothing.
  MODEL.word(29) = 0;
  C_meers_setutl2(&header, 5);
  EXPECT_EQ(MODEL.word(2), end);
  // A walk that passes the data end changes nothing.
  MODEL.word(29) = compacted;
  MODEL.word(2) = end - 1;
  C_meers_setutl2(&header, 4);
  EXPECT_EQ(MODEL.word(2), end - 1);
  MODEL.word(2) = end;
  C_meers_setutl2(&header, 4);
  EXPECT_EQ(MODEL.word(2), compacted);
}

// The named set's number is its line-style halfword.
TEST_F(SetWide, EraseMembersOfANamedSet) {
  const ElementPointer a = build->point(0, 0), b = build->point(1, 0), c = build->point(2, 0);
  const ElementPointer named = named_set({a, b, c});
  C_mgrpl_chghls(&named, 7);
  const ElementPointer marked = build->point(3, 0);
  const ElementPointer other = named_set({marked, build->point(4, 0)});
  C_mgrpl_chghls(&other, 8);
  C_merpl_setersb(1, &marked);  // the erase check refuses it
  const auto selection = qz::vmi1::selection();

  EXPECT_EQ(C_meers_delusm(99), 0);  // no such set
  EXPECT_EQ(C_meers_delusm(8), 1);   // one member kept
  EXPECT_TRUE(live(marked));
  EXPECT_TRUE(live(other));
  EXPECT_EQ(C_meers_delusm(7), 0);
  EXPECT_FALSE(live(c));
  EXPECT_FALSE(live(b));
  EXPECT_FALSE(live(a));
  // Taking out the last member besides the name element dissolves the set
  // with its name element (member removal rule).
  EXPECT_FALSE(live(named));
  // The traversal selection is put back.
  const auto after = qz::vmi1::selection();
  EXPECT_EQ(std::vector<int>(after.classes, after.classes + 8), std::vector<int>(selection.classes, selection.classes + 8));
  EXPECT_EQ(after.flag, selection.flag);
  EXPECT_TRUE(qz::test::check_model(model).empty());
}

TEST_F(SetWide, NamedSetOfAnotherSubtypeIsLeftAlone) {
  const ElementPointer a = build->point(0, 0);
  const ElementPointer named = named_set({a, build->point(1, 0)});
  C_mgrpl_chghls(&named, 3);
  C_mgrpl_chgsgt(&named, 1);
  const auto before = raw().snapshot();
  EXPECT_EQ(C_meers_delusm(3), 0);
  EXPECT_EQ(raw().snapshot(), before);
}

}  // namespace
}  // namespace qz::test
