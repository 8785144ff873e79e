// Attributes of offset copies: the four attribute steps of the offset
// service by OFCM1 words 6 to 8 with the store-mode bracket asserted, and
// the five inheritance switches of C_fkof1_cpinhert with the current
// settings, the line-end marks and a failure that erases the copy again.
#include <gtest/gtest.h>

#include <vector>

#include "offset_fixture.h"
#include "qzut1.h"

namespace qz::test {
namespace {

// MODAL word of inheritance switch n.
constexpr int kSwitchWord = 3;

// The source line gets a non-zero value in each of the five header attributes (colour 5, style 3,
// width 2, ends 1 and 2), while a copy that takes nothing over shows zeros. A value that was
// carried across is therefore told apart from one that was left out.
class Attributes : public OffsetModel {
 protected:
  void SetUp() override {
    OffsetModel::SetUp();
    source = line(0, 0, 10, 0);
    C_mgrpl_chghcolr(&source, 5);
    C_mgrpl_chghls(&source, 3);
    C_mgrpl_chghlw(&source, 2);
    C_mgrpl_chghend1(&source, 1);
    C_mgrpl_chghend2(&source, 2);
  }
  // Members stand in the order in which look() and the brace-initialised expectations of the
  // tables fill them, so a reordering would silently change what each row means. The defaulted
  // comparison covers all five.
  struct Look {
    int colour, style, width, end1, end2;
    bool operator==(const Look&) const = default;
  };
  static Look look(const ElementPointer& e) {
    return {C_mgqry_gethcolr(&e), C_mgqry_gethls(&e), C_mgqry_gethlw(&e), C_mgqry_gethend1(&e), C_mgqry_gethend2(&e)};
  }
  // Sets MODAL words 3 to 7, one for each inheritance switch.
  static void all_switches(int on) {
    for (int n = 0; n < 5; ++n) MODAL.word(kSwitchWord + n) = on;
  }
  ElementPointer source{};
};

// Each row sets copy, running and inherit, offsets the source once and compares both the
// store-mode log and the look of the copy. In the log "s" is the store and "(6 ... 6)" the
// bracket, so "(6 s 6) " says that the store happened inside it. The inherit rows expect ends 0
// although every switch is on, because line ends are not inherited while the offset function runs.
TEST_F(Attributes, FourStepsByTheOffsetSwitches) {
  all_switches(1);
  const struct {
    const char* name;
    int copy, running, inherit;
    const char* log;
    Look want;
  } cases[] = {
      {"not in the offset function: bracketed, template attributes", 0, 0, 0, "(6 s 6) ", {0, 0, 0, 0, 0}},
      {"inherit", 0, 1, 1, "s ", {5, 3, 2, 0, 0}},
      {"inherit wins over copy", 1, 1, 1, "s ", {5, 3, 2, 0, 0}},
      {"copy attributes: bracketed, the source's header values", 1, 1, 0, "(6 s 6) ", {5, 3, 2, 1, 2}},
      {"neither: the store's attributes", 0, 1, 0, "s ", {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    switches(c.copy, c.running, c.inherit);
    // The log keeps growing over the rows; remembering its length first limits the comparison to
    // the entries of this one offset.
    const std::size_t from = qz::vmi1::store_mode_log().size();
    const Offset r = offset(2, source, 0, 0, 1);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(log_from(from), c.log);
    EXPECT_TRUE(qz::vmi1::store_modes().empty());
    EXPECT_EQ(look(r.made), c.want);
  }
  EXPECT_MODEL_SOUND(model);
}

// Three failures with three different statuses (2, 1 and 3) must all log "(6 6) ": the bracket
// opened and closed with no store between. An open mode left behind would also affect later
// stores, hence the check that no store mode remains.
TEST_F(Attributes, TheBracketIsClosedOnEveryFailure) {
  const ElementPointer small = arc(0, 0, 1, 0, 1);
  const ElementPointer ml = multi_line({{0, 0}, {10, 0}});
  const ElementPointer curve = store_reals(15, 0, qz::test::hump_reals());
  for (int copy : {0, 1}) {
    // One value drives both copy and running, which gives exactly the two bracketed ways: 0, 0 is
    // outside the offset function and 1, 1 copies attributes.
    switches(copy, copy, 0);
    SCOPED_TRACE(copy ? "copy attributes" : "outside the offset function");
    std::size_t from = qz::vmi1::store_mode_log().size();
    EXPECT_EQ(offset(2, small, 0, 0, -2).status, 2);
    EXPECT_EQ(log_from(from), "(6 6) ");
    from = qz::vmi1::store_mode_log().size();
    EXPECT_EQ(offset(2, ml, 0, 0, 1, 5, 40).status, 1);
    EXPECT_EQ(log_from(from), "(6 6) ");
    qz::vmi1::fail_store(1);
    from = qz::vmi1::store_mode_log().size();
    EXPECT_EQ(offset(2, curve, 5, 5, 1).status, 3);
    EXPECT_EQ(log_from(from), "(6 6) ");
    EXPECT_TRUE(qz::vmi1::store_modes().empty());
  }
}

// The user style with its two extra values and the table width go beyond the plain header values
// that Look compares, so they are read back one by one.
TEST_F(Attributes, CopyAttributesCarriesUserStyleAndTableWidth) {
  ASSERT_EQ(C_styl2_chgstyl(&source, 250, 7, 8), 0);
  ASSERT_EQ(C_styl2_chgwdth(&source, 100, 0.5, 3), 0);
  switches(1, 1, 0);
  const Offset r = offset(2, source, 0, 0, 1);
  ASSERT_EQ(r.status, 0);
  int style = 0;
  std::int32_t extra[2] = {0, 0};
  C_styl2_getstyl(&r.made, &style, extra);
  EXPECT_EQ(style, 250);
  EXPECT_EQ(extra[0], 7);
  EXPECT_EQ(extra[1], 8);
  int code = 0, entry = 0, attribute = 0;
  double width = 0;
  EXPECT_EQ(C_mgqry_getwdth(&r.made, &code, &entry, &attribute, &width), 0);
  EXPECT_EQ(code, 100);
  EXPECT_NEAR(width, 0.5, 1e-12);
  EXPECT_EQ(attribute, 3);
  EXPECT_MODEL_SOUND(model);
}

// The current settings differ from the source's values (colour 9 against 5, style 4 against 3,
// width 5 against 2, modal style 6), so each result shows where it was taken from.
class Inherit : public Attributes {
 protected:
  void SetUp() override {
    Attributes::SetUp();
    switches(0, 1, 1);
    MODAL.word(0) = 9;  // current colour
    MODAL.word(1) = 6;  // modal style
    LWLS2.word(0) = 4;  // current style
    LWLS2.word(1) = 5;  // current width code
  }
  Look inherit(const ElementPointer& from) {
    // A fresh line per call keeps earlier results out of the look. The status starts at -1, so a 0
    // has to come from the call itself.
    const ElementPointer made = line(0, 5, 10, 5);
    int st = -1;
    C_fkof1_cpinhert(&from, &made, &st);
    EXPECT_EQ(st, 0);
    return look(made);
  }
};

// A switch that is on takes the source's value, one that is off the current setting. Current style
// 0 falls through to MODAL word 1, giving 6, while -1 gives a plain 0. With current style 8 the
// width stays 0 instead of becoming 5.
TEST_F(Inherit, EachSwitchFromTheSourceOrTheCurrentSettings) {
  const struct {
    const char* name;
    int switches[5];  // style, width, table width, colour, links
    int current_style;
    Look want;
  } cases[] = {
      {"all from the source", {1, 1, 1, 1, 0}, 4, {5, 3, 2, 0, 0}},
      {"colour from MODAL", {1, 1, 1, 0, 0}, 4, {9, 3, 2, 0, 0}},
      {"style from LWLS2", {0, 1, 1, 1, 0}, 4, {5, 4, 2, 0, 0}},
      {"style -1 is style 0", {0, 1, 1, 1, 0}, -1, {5, 0, 2, 0, 0}},
      {"style 0 is the modal style", {0, 1, 1, 1, 0}, 0, {5, 6, 2, 0, 0}},
      {"width from LWLS2", {1, 0, 1, 1, 0}, 4, {5, 3, 5, 0, 0}},
      {"style 8 takes no current width", {0, 0, 0, 1, 0}, 8, {5, 8, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int n = 0; n < 5; ++n) MODAL.word(kSwitchWord + n) = c.switches[n];
    LWLS2.word(0) = c.current_style;
    EXPECT_EQ(inherit(source), c.want);
  }
  // A text takes no current style or width.
  for (int n = 0; n < 5; ++n) MODAL.word(kSwitchWord + n) = 0;
  // Puts back an ordinary current style, since the last row left 8, which would suppress the width
  // by itself.
  LWLS2.word(0) = 4;
  const ElementPointer t = build->text(0, 0, "A");
  int st = -1;
  C_fkof1_cpinhert(&source, &t, &st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(look(t), (Look{9, 0, 0, 0, 0}));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Inherit, TableWidthSwitch) {
  ASSERT_EQ(C_styl2_chgwdth(&source, 100, 0.5, 3), 0);
  all_switches(1);
  const ElementPointer kept = line(0, 5, 10, 5);
  int st = -1;
  C_fkof1_cpinhert(&source, &kept, &st);
  ASSERT_EQ(st, 0);
  int code = 0, entry = 0, attribute = 0;
  double width = 0;
  C_mgqry_getwdth(&kept, &code, &entry, &attribute, &width);
  EXPECT_EQ(code, 100);
  EXPECT_NEAR(width, 0.5, 1e-12);
  MODAL.word(kSwitchWord + 2) = 0;  // the width switch alone does not keep a table width
  const ElementPointer current = line(0, 6, 10, 6);
  C_fkof1_cpinhert(&source, &current, &st);
  ASSERT_EQ(st, 0);
  // Width 5 is the current code from LWLS2, not the source's, although the width switch is still
  // on.
  EXPECT_EQ(C_mgqry_gethlw(&current), 5);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Inherit, LinksAndLineEnds) {
  const ElementPointer attribute = build->attribute(source);
  all_switches(1);
  OFCM1.word(qz::test::of1::kOffsetFunction) = 0;  // outside the offset function: the ends too
  const ElementPointer made = line(0, 5, 10, 5);
  int st = -1;
  C_fkof1_cpinhert(&source, &made, &st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(look(made), (Look{5, 3, 2, 1, 2}));
  // The links are read through the word at the element's index plus 9; the copy must list exactly
  // the source's one attribute.
  EXPECT_EQ(build->raw().list(build->raw().h(made.index + 9)), std::vector<std::int32_t>{attribute.index});
  MODAL.word(kSwitchWord + 4) = 0;
  const ElementPointer bare = line(0, 6, 10, 6);
  C_fkof1_cpinhert(&source, &bare, &st);
  EXPECT_TRUE(build->raw().list(build->raw().h(bare.index + 9)).empty());
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Inherit, AFailureErasesTheCopy) {
  ASSERT_EQ(C_styl2_chgstyl(&source, 250, 7, 8), 0);
  build->attribute(source);
  all_switches(1);
  // The user style's item cannot be written, or the links cannot be copied.
  for (long fault : {1L, 2L}) {
    SCOPED_TRACE(testing::Message() << "fault at call " << fault);
    const ElementPointer made = line(0, 5, 10, 5);
    qz::vmi1::fail_store(fault);
    int st = 0;
    // The status starts at 0 here, so the failure code must be written by the call.
    C_fkof1_cpinhert(&source, &made, &st);
    // Disarmed at once, so that no pending fault can hit the line stored in the next round.
    qz::vmi1::fail_store(0);
    EXPECT_NE(st, 0);
    EXPECT_FALSE(live(made));
  }
  // Through the offset service the failure is status 3 and no copy stays.
  switches(0, 1, 1);
  // Counted after the loop, so an equal count later means that the failed offset left no element
  // behind.
  const int before = live_count();
  qz::vmi1::fail_store(2);
  EXPECT_EQ(offset(2, source, 0, 0, 1).status, 3);
  EXPECT_EQ(live_count(), before);
  EXPECT_MODEL_SOUND(model);
}

}  // namespace
}  // namespace qz::test
