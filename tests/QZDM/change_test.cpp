// End-to-end tests of the change command and the automatic command through
// the scripted dialogue: the group prompt, picks that end the command, the
// break-up of a dimension into plain elements (inheritance, texts, hidden
// members, a full model), a protected dimension in the edit menu, and the
// dispatch of the automatic command by what is picked.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "QZDM/command_run.h"
#include "QZDM/dm_change_fixture.h"
#include "support/dim_preview.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzpd1.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

// Each test plays a script into the change command, then judges it by the event it returned, by
// the messages and waits recorded in the DialogueRun, and by what is live in the model.
class Change : public DimChange {
 protected:
  void SetUp() override {
    DimChange::SetUp();
    DMDTA.word(qz::dm::dta::kMenuItem) = 11;  // as the menu loop sets it for the change command
  }
  // The lambda binds the mode, so the command fits a runner that passes only the event pointer.
  // The result is the event: 6 when the script's end step closes the command, 0 when a picked line
  // does. Pass `out` only when the messages or waits matter.
  int run_change(int mode, dlm::Script script, DialogueRun* out = nullptr) {
    return run_event_command([mode](int* event) { C_fkdm1_dmchng(mode, event); }, std::move(script), out);
  }
  // The edit menu's confirm, then one confirm at each of its two move
  // passes: the dimension is broken up.
  static dlm::Script break_up(const ElementPointer& set) {
    // The pick at (15, 20) is the midpoint of the dimension line, which runs from x 0 to 30 at y
    // 20. The command prompts again after the break-up, so a caller has to append dlm::end().
    return {dlm::pick(set, 15, 20), dlm::confirm(), dlm::confirm(), dlm::confirm()};
  }
  // The live elements of the model of `type`, not members of any set.
  std::vector<ElementPointer> loose(int type) {
    // Walks the header handles 13, 25, 37 and so on in steps of 12, so the result is in ascending
    // handle order. A caller that takes back() relies on that.
    std::vector<ElementPointer> out;
    const int end = RawModel{model}.header_end();
    for (int h = 13; h < end; h += 12) {
      const ElementPointer e{model, h};
      // Liveness is tested first, so the type is asked only of live elements.
      if (!qz::dm::live(e) || C_mgqry_getgt(&e) != type) continue;
      int t = 0, count = 0, parents = 0, attributes = 0;
      C_meqry_qryset(&e, &t, &count, &parents, &attributes);
      if (parents == 0) out.push_back(e);
    }
    return out;
  }
  static int colour(const ElementPointer& e) { return C_mgqry_gethcolr(&e); }
  // The fixture's straight dimension with a text of the code set given.
  Straight straight_in(const std::string& s, int code_set) {
    // The dimension line lies at y 20 between witness lines at x 0 and x 30, which run one unit
    // past it to y 21. The code set is passed on to the text, whose subtype then equals it.
    Straight d;
    d.line = line(1, 0.0, 20.0, 30.0, 20.0, 1, 1);
    d.w1 = line(2, 0.0, 0.0, 0.0, 21.0);
    d.w2 = line(3, 30.0, 0.0, 30.0, 21.0);
    d.text = text(s, 15.0, 20.0, code_set);
    d.set = loaded(3015, 1, {30.0, 0.0, 0.0, 30.0}, {d.line, d.w1, d.w2, d.text});
    return d;
  }
};

TEST_F(Change, TheGroupPromptAppearsOnlyWithUsableDimensionsListed) {
  const Straight d = straight(30.0, kFrame + "30" + kFrame);
  DialogueRun run;
  EXPECT_EQ(run_change(1, {dlm::end()}, &run), 6);
  EXPECT_EQ(run.shown(), (std::vector<int>{16}));
  ASSERT_EQ(run.waits.size(), 1u);
  EXPECT_EQ(run.waits[0].mask, 1) << "only picks";

  // From here the set is in the temporary group, so the first prompt changes from 16 to 219 and
  // the wait mask from 1 to 9, which is the pick bit plus 8.
  C_group_chggpmdl();
  C_group_intcurgp();
  for (int g = 1; g <= 4; ++g) C_group_setgrpmd(1, g);
  C_group_addtmp(&d.set);
  EXPECT_EQ(run_change(1, {dlm::confirm(), dlm::end()}, &run), 6);
  // Guards the two indexed reads below, which would run past the end of a shorter list.
  ASSERT_GE(run.shown().size(), 2u);
  EXPECT_EQ(run.shown()[0], 219);
  EXPECT_EQ(run.shown()[1], 12) << "the confirm opened the group edit menu";
  EXPECT_EQ(run.waits[0].mask, 9);
  bool menu50 = false;
  for (const auto& c : run.named("DLM_menu_setid")) menu50 = menu50 || c.ints.at(0) == 50;
  EXPECT_TRUE(menu50);
}

TEST_F(Change, APickedLineEndsTheCommandWithZero) {
  const ElementPointer plain = line(0, 0, 50, 40, 50);
  // No end step is needed: the pick itself makes the command return.
  EXPECT_EQ(run_change(1, {dlm::pick(plain, 20, 50)}), 0);
  // Through the menu loop: the command ended, and the loop's next pass
  // starts the item still selected, which prompts and waits anew.
  DialogueRun run = run_dialogue([] {
    C_fkdm1_dimiso();
    return 1;
  }, {dlm::menu(1, 11), dlm::pick(plain, 20, 50), dlm::end()});
  // 12 belongs to the menu, the first 16 to the change command, and the second 16 to its restart
  // after the picked line. The three script steps answer one wait each.
  EXPECT_EQ(run.shown(), (std::vector<int>{12, 16, 16}));
  EXPECT_EQ(run.waits.size(), 3u);
}

TEST_F(Change, AConfirmedDimensionIsBrokenUpIntoPlainElements) {
  const Straight d = straight(30.0, kFrame + "30" + kFrame);
  // Settings 3 and 4 are both on here, so the copies must take over the set's colour and
  // attribute. The next test turns the same two off.
  C_styl2_stinhert(3, 1);
  C_styl2_stinhert(4, 1);
  std::int32_t hv[QZ_HEADER_VALUES] = {};
  int n = 0;
  // The header values are read first and written back as a whole, so only value 5, the colour,
  // differs afterwards.
  C_mgqry_retrvh(&d.set, hv, &n);
  hv[5] = 6;
  C_mgrpl_replch(&d.set, hv);
  const ElementPointer attr = build->attribute(d.set);
  C_mgrpl_sethidb(1, &d.w1);

  DialogueRun run;
  dlm::Script s = break_up(d.set);
  s.push_back(dlm::end());
  EXPECT_EQ(run_change(1, s, &run), 6);
  EXPECT_FALSE(qz::dm::live(d.set)) << "the dimension is gone";
  EXPECT_FALSE(qz::dm::live(d.w1)) << "its hidden witness line erased";
  const std::vector<ElementPointer> lines = loose(2), texts = loose(1000);
  ASSERT_EQ(lines.size(), 2u) << "the dimension line and witness line 2, not the hidden one";
  ASSERT_EQ(texts.size(), 1u);
  // The one attribute was attached to the set alone, so a count of 1 on a copy can only come from
  // inheritance.
  for (const ElementPointer& e : {lines[0], lines[1], texts[0]}) {
    EXPECT_EQ(colour(e), 6) << "the set's colour";
    int t = 0, count = 0, parents = 0, attributes = 0;
    C_meqry_qryset(&e, &t, &count, &parents, &attributes);
    EXPECT_EQ(attributes, 1) << "and its attribute";
  }
  EXPECT_TRUE(qz::dm::live(attr));
  // Only the first two characters are compared. A marker left in front would shift the "30" and
  // fail the test.
  EXPECT_EQ(stored(texts[0]).substr(0, 2), "30") << "the markers are gone";
  EXPECT_EQ(C_mgqry_getsgt(&texts[0]), 0) << "a dimension text of subtype 3 becomes 0";
  EXPECT_TRUE(check_model(model).empty());
}

TEST_F(Change, WithoutInheritanceCopiesKeepTheirOwnColour) {
  const Straight d = straight(30.0, kFrame + "30" + kFrame);
  C_styl2_stinhert(3, 0);
  C_styl2_stinhert(4, 0);
  std::int32_t hv[QZ_HEADER_VALUES] = {};
  int n = 0;
  C_mgqry_retrvh(&d.set, hv, &n);
  // The set gets colour 6 although the copies are expected to have 0, so a colour inherited by
  // mistake would show.
  hv[5] = 6;
  C_mgrpl_replch(&d.set, hv);
  build->attribute(d.set);
  dlm::Script s = break_up(d.set);
  s.push_back(dlm::end());
  EXPECT_EQ(run_change(1, s), 6);
  for (const ElementPointer& e : loose(2)) {
    EXPECT_EQ(colour(e), 0);
    int t = 0, count = 0, parents = 0, attributes = 0;
    C_meqry_qryset(&e, &t, &count, &parents, &attributes);
    EXPECT_EQ(attributes, 0);
  }
}

TEST_F(Change, TextsOfTheBreakUp) {
  struct Case {
    const char* name;
    std::string text;
    int code_set;
    int subtype_after;
    std::string after;  // empty: no text element is left
  };
  // One two-byte character whose second byte is 0xFF. It has to survive while the frame cells on
  // both sides of it are removed.
  const std::string odd = std::string("\x81\xff", 2);
  const std::vector<Case> cases = {
      {"empty", "", 3, 0, ""},
      {"two-byte of subtype 13", cells(kFrame + "30" + kFrame), 13, 12, cells("30")},
      {"two-byte keeps a 0xFF after another byte", cells(kFrame) + odd + cells(kFrame), 13, 12, odd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Straight d = straight_in(c.text, c.code_set);
    // Checks the setup before the command runs, so that a text built wrongly is not mistaken for a
    // failure of the break-up.
    if (c.text.empty()) {
      // The dimension's text holds no characters.
      ASSERT_LE(C_mgqry_getdleng(&d.text), 16);
    } else {
      ASSERT_EQ(C_mgqry_getsgt(&d.text), c.code_set);
    }
    // Plain texts of earlier cases stay in the model, so the count is relative. The empty case
    // leaves none, the second case leaves one, and the third therefore starts at 1 and must end at
    // 2. The dimension's own text is a member and is not counted.
    const std::size_t texts_before = loose(1000).size();
    dlm::Script s = break_up(d.set);
    s.push_back(dlm::end());
    EXPECT_EQ(run_change(1, s), 6);
    EXPECT_FALSE(qz::dm::live(d.set));
    const std::vector<ElementPointer> texts = loose(1000);
    if (c.after.empty()) {
      EXPECT_EQ(texts.size(), texts_before);
      EXPECT_FALSE(qz::dm::live(d.text));
      continue;
    }
    ASSERT_EQ(texts.size(), texts_before + 1);
    // With the texts in ascending handle order, the last one is taken as the text this case added.
    const ElementPointer t = texts.back();
    EXPECT_EQ(C_mgqry_getsgt(&t), c.subtype_after);
    EXPECT_EQ(stored(t).substr(0, c.after.size()), c.after);
  }
}

TEST_F(Change, AFullModelDuringTheBreakUpLeavesTheDimensionAsItWas) {
  const Straight d = straight(30.0, kFrame + "30" + kFrame);
  C_mgrpl_sethidb(1, &d.w1);
  const std::vector<ElementPointer> before = members(d.set);
  // The dimension is built once and used by all three passes, so each pass also depends on the one
  // before having left it intact.
  for (long fail_at : {1L, 2L, 3L}) {
    SCOPED_TRACE(fail_at);
    dlm::Script s = break_up(d.set);
    s.push_back(dlm::end());
    DialogueRun run;
    int event = -99;
    run = run_dialogue([&] {
      // Armed inside the dialogue, just before the command, so the count starts with the command's
      // own stores and not with those of the setup. It is cleared straight after, so the checks
      // and the next pass run with stores working.
      qz::vmi1::fail_store(fail_at);
      C_fkdm1_dmchng(1, &event);
      qz::vmi1::fail_store(0);
      return 1;
    }, s);
    EXPECT_EQ(event, 6);
    EXPECT_TRUE(qz::dm::live(d.set));
    EXPECT_EQ(members(d.set).size(), before.size());
    for (const ElementPointer& m : before) EXPECT_TRUE(qz::dm::live(m)) << "the hidden witness line too";
    // The model held no lines or texts outside the dimension, so anything listed here would be a
    // leftover copy.
    EXPECT_TRUE(loose(2).empty()) << "no copy is left";
    EXPECT_TRUE(loose(1000).empty());
    EXPECT_TRUE(check_model(model).empty());
    const std::vector<int> shown = run.shown();
    // The first 16 opens the command and the second follows the refused store. The script's end
    // step answers that second prompt.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 16), 2) << "the change starts again with its first prompt";
  }
}

TEST_F(Change, AProtectedDimensionIsReportedAfterItsMovePasses) {
  const Straight d = straight(30.0, kFrame + "30" + kFrame);
  qz::pdu::protect(d.set);
  dlm::Script s = break_up(d.set);
  s.push_back(dlm::end());
  DialogueRun run;
  EXPECT_EQ(run_change(1, s, &run), 6);
  EXPECT_TRUE(qz::dm::live(d.set)) << "a protected dimension is not broken up";
  const std::vector<int> shown = run.shown();
  const std::array<int, 2> notice = {277, 243};
  // The search needs 277 directly followed by 243; the two messages apart or in reverse order do
  // not match.
  const auto at = std::search(shown.begin(), shown.end(), notice.begin(), notice.end());
  EXPECT_NE(at, shown.end()) << "messages 277 and 243: " << testing::PrintToString(shown);
  EXPECT_EQ(run.waits.back().mask, 1) << "and a wait for a pick";
}

// ---- automatic dimensioning ----

class Automatic : public Change {
 protected:
  // SetUp is inherited and leaves the menu item word at 11, so a test that depends on the
  // automatic command's own item has to set 15 itself.
  int run_auto(dlm::Script script, DialogueRun* out = nullptr) {
    return run_event_command([](int* event) { C_fkdm1_dmauto(event); }, std::move(script), out);
  }
};

TEST_F(Automatic, APickedDimensionOpensTheChangeCommand) {
  const Straight d = straight(30.0, kFrame + "30" + kFrame);
  // The word is 11 while the change runs, so finding 15 again afterwards shows that the caller's
  // item was put back.
  DMDTA.word(qz::dm::dta::kMenuItem) = 15;
  DialogueRun run;
  EXPECT_EQ(run_auto({dlm::pick(d.set, 15, 20), dlm::end()}, &run), 6);
  EXPECT_EQ(DMDTA.word(qz::dm::dta::kMenuItem), 15);
  bool menu50 = false;
  for (const auto& c : run.named("DLM_menu_setid")) menu50 = menu50 || c.ints.at(0) == 50;
  EXPECT_TRUE(menu50) << "the edit menu of item 11 (word 14 at 11) is shown during the change";
  EXPECT_EQ(run.shown().front(), 278);
}

TEST_F(Automatic, APickOfAClassItDoesNotTakeEndsWithZero) {
  const ElementPointer plain = line(0, 0, 50, 40, 50);
  dlm::Step curve = dlm::pick(plain, 20, 50);
  // The step is an ordinary pick of a line in all but this fourth value, so the refusal comes from
  // the value and not from the element.
  curve.fourth = 15;
  DialogueRun run;
  EXPECT_EQ(run_auto({curve}, &run), 0);
  ASSERT_EQ(run.waits.size(), 1u);
  EXPECT_EQ(run.waits[0].mask, 1);
  // The menu loop then waits for a new selection.
  run = run_dialogue([] {
    C_fkdm1_dimiso();
    return 1;
  }, {dlm::menu(1, 15), curve, dlm::end()});
  EXPECT_EQ(run.shown(), (std::vector<int>{12, 278, 278}));
}

TEST_F(Automatic, APickedLineGetsAHorizontalDimensionThroughTheMenu) {
  const ElementPointer h = build->line(0.0, 0.0, 30.0, 0.0);
  DialogueRun run = run_dialogue(C_fkdm2_maindm,
                                 {dlm::menu(1, 15), dlm::pick(h, 15, 0, h), dlm::indicate(15.0, 10.0), dlm::end()},
                                 DimPreviews::options());
  EXPECT_TRUE(run.sound());
  // Sets of both types, 3015 and 3016, are collected, so the test accepts either but still
  // requires exactly one in total.
  std::vector<ElementPointer> sets = loose(3015);
  for (const ElementPointer& e : loose(3016)) sets.push_back(e);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(C_mgqry_getsgt(&sets[0]), 1) << "horizontal";
  EXPECT_NEAR(special(sets[0], 0), 30.0, 1e-9);
}

// An incomplete dimension picked in the automatic command: its edit refuses
// it at once (message 249, event 1); the change then waits for a new pick
// instead of reading the same pick again and again.
TEST_F(Automatic, AnIncompleteDimensionIsRefusedAndANewPickAwaited) {
  const ElementPointer l = line(1, 0.0, 20.0, 30.0, 20.0, 1, 1);
  const ElementPointer set = loaded(3015, 1, {30.0, 0.0, 0.0, 30.0}, {l, text(kFrame + "30" + kFrame)});
  // Confirms that the set counts as incomplete before the run; otherwise the refusal below would
  // prove nothing.
  ASSERT_NE(C_fkdm2_dmchck(&set), 0) << "no witness lines";
  DialogueRun run;
  EXPECT_EQ(run_auto({dlm::pick(set, 15, 20), dlm::end()}, &run), 6);
  const std::vector<int> shown = run.shown();
  EXPECT_NE(std::find(shown.begin(), shown.end(), 249), shown.end());
  EXPECT_EQ(shown.back(), 16);
  // One wait takes the pick and the other the end step. Reading the old pick again would not reach
  // the second wait.
  ASSERT_EQ(run.waits.size(), 2u);
  EXPECT_EQ(run.waits[1].mask, 1);
  EXPECT_TRUE(qz::dm::live(set)) << "nothing broken up";
}

TEST_F(Automatic, APickedArcGetsARadiusAndAFullCircleADiameter) {
  struct Case {
    const char* what;
    bool full;
    int subtype;
    // The expected measure: the radius 12 for the arc, and 2 × 12 = 24 for the full circle.
    double value;
  } cases[] = {{"an arc", false, 5, 12.0}, {"a full circle", true, 6, 24.0}};
  C_utdim_stdimtyp(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both shapes have centre (100, 0) and radius 12, and the arc starts at angle 0, so the pick
    // at (112, 0) lies on either one.
    const ElementPointer arc = c.full ? build->circle(100, 0, 12) : build->arc(100, 0, 12, 0.0, 2.0);
    DialogueRun run = run_dialogue([] {
      int event = -99;
      C_fkdm1_dmauto(&event);
      EXPECT_EQ(event, 6);
      return 1;
    }, {dlm::pick(arc, 112, 0, arc), dlm::indicate(110, 10), dlm::end()}, DimPreviews::options());
    EXPECT_TRUE(run.sound());
    std::vector<ElementPointer> sets = loose(3015);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(C_mgqry_getsgt(&sets[0]), c.subtype);
    EXPECT_NEAR(special(sets[0], 0), c.value, 1e-9);
    // The dimension is taken out so that the next case again finds exactly one set. The members go
    // first because they are listed from the set.
    for (const ElementPointer& m : members(sets[0])) qz::vmi1::take_out(m);
    qz::vmi1::take_out(sets[0]);
  }
}

TEST_F(Automatic, AFirstMenuSelectionEndsWithFive) {
  // A menu selection ends the command by itself with 5, which a caller can tell from the 6 of an
  // end step.
  EXPECT_EQ(run_auto({dlm::menu(1, 3)}), 5);
  EXPECT_EQ(run_auto({dlm::end()}), 6);
}

}  // namespace
}  // namespace qz::test
