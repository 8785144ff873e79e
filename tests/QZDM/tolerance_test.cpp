// End-to-end tests of the tolerance item through the scripted dialogue: the
// plus-minus and stacked forms keyed on one- and two-byte texts, refused
// key-ins, a tolerance over a fit, the switch to the fits mode and back
// (chamfers, a failed table read, a value beyond the table), the mode kept
// for the next use, refused picks, the group command, and item 7 of the
// edit menus.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "QZDM/command_run.h"
#include "QZDM/fits_fixture.h"
#include "qzut1.h"
#include "qzvmi1.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

using Tolerance = FitsFixture;

// One keyed value and a pair take different routes. One value leaves the text two-byte even if it
// was one-byte before, while a pair keeps the width the text had. The rows vary the two height
// settings to show which control bytes frame the tolerance in each case.
TEST_F(Tolerance, KeyedTolerancesByForm) {
  fresh([&] {
    struct Case {
      const char* what;
      bool two_byte;
      // h0 is the height mode that acts on one value and h1 the one that acts on a pair: with 2
      // and 1 a single value gets the bracket form, and with 1 and 2 a pair gets it.
      int h0, h1;
      const char* keyed;
      std::string after;
      int subtype_after;  // 0: the two-byte subtype of the language
    };
    const std::string v = one_byte();
    // Both parts of a pair are stored round a "$", which stays even when the second part is empty.
    // In the last row the first part is cut after 16 bytes: the sign, "0." and 13 digits.
    const Case cases[] = {
        {"one value widens a one-byte text", false, 1, 1, "0.1", cells(v) + kSign + cells("0.1"), 0},
        {"one value, mode 2", false, 2, 1, "0.1", cells(v + "[") + kSign + cells("0.1\x16"), 0},
        {"one value, mode 3", true, 3, 1, "0.1", cells(v + "\x15\x01") + kSign + cells("0.1\x16"), 0},
        {"a pair stays one-byte", false, 1, 1, "+0.1,-0.2", v + "\x15\x10+0.1$-0.2\x16", 3},
        {"a pair, mode 2", false, 1, 2, "+0.1,-0.2", v + "[+0.1$-0.2\x16", 3},
        {"a pair on a two-byte text", true, 1, 3, "+0.1,-0.2", cells(v + "\x15\x01+0.1$-0.2\x16"), 0},
        {"one empty part of a pair", false, 1, 1, "+0.1,", v + "\x15\x10+0.1$\x16", 3},
        {"values cut to 16 bytes", false, 1, 1, "+0.12345678901234567,-1",
         v + "\x15\x10+0.1234567890123$-1\x16", 3},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      // The rows share one process, so both heights are set again for each row; otherwise a row
      // would run with those of the row before.
      C_utdim_sttoleht(0, c.h0);
      C_utdim_sttoleht(1, c.h1);
      // A new dimension per row, so that no row starts from a text that an earlier one has widened
      // or given a tolerance.
      const Straight d = dim_of(30.0, c.two_byte);
      DialogueRun run;
      EXPECT_EQ(run_tole(d.set, {dlm::key(c.keyed), dlm::end()}, &run), 6);
      EXPECT_EQ(stored(d.text), c.after);
      EXPECT_EQ(C_mgqry_getsgt(&d.text), c.subtype_after == 0 ? two_byte_subtype() : c.subtype_after);
      EXPECT_EQ(count(run.shown(), 79), 0);
      EXPECT_EQ(run.shown().front(), 281);
      // Keyed again: the new tolerance replaces the old.
      EXPECT_EQ(run_tole(d.set, {dlm::key(c.keyed), dlm::end()}), 6);
      // For a single value the second run starts from a text that is already two-byte and already
      // carries the sign. Equal bytes show that the old tolerance was taken off first and not
      // added to.
      EXPECT_EQ(stored(d.text), c.after);
    }
  });
}

TEST_F(Tolerance, RefusedKeyInsLeaveTheTextAlone) {
  fresh([&] {
    const Straight d = dim_of(30.0);
    // Three parts, a comma with nothing on either side, and two strings with bytes above 7F are
    // refused with message 79. As a refusal changes nothing, one dimension can serve all four.
    for (const char* keyed : {"+0.1,-0.2,0", "\x82\xa0", ",", "0.1\x81"}) {
      SCOPED_TRACE(keyed);
      DialogueRun run;
      run_tole(d.set, {dlm::key(keyed), dlm::end()}, &run);
      EXPECT_EQ(count(run.shown(), 79), 1);
      EXPECT_EQ(stored(d.text), one_byte());
    }
    const std::array<char, 34> empty{};
    EXPECT_EQ(C_fkdm1_settole(&d.set, 2, empty.data()), 300) << "a result, not a message";
    EXPECT_EQ(stored(d.text), one_byte());
    // One value empty removes the tolerance.
    run_tole(d.set, {dlm::key("0.1"), dlm::key(""), dlm::end()});
    // Taking the tolerance off removes the sign and the value but does not undo the widening, so
    // the expected bytes are the cells of the first text and not the text itself.
    EXPECT_EQ(stored(d.text), cells(one_byte()));
    EXPECT_EQ(C_mgqry_getsgt(&d.text), two_byte_subtype()) << "the text stays two-byte";
  });
}

TEST_F(Tolerance, AToleranceOverAFitReplacesIt) {
  fresh([&] {
    const Straight d = dim_of(30.0);
    // The script goes to the fits mode, keys H7, returns to the tolerance mode and keys a pair.
    // The H7 and its bracketed deviations must be gone, not followed by the pair.
    run_tole(d.set, {dlm::menu(2, 2), dlm::key("H7"), dlm::menu(2, 1), dlm::key("+0.1,-0.2"), dlm::end()});
    EXPECT_EQ(stored(d.text), one_byte() + "\x15\x10+0.1$-0.2\x16");
    // A text without a closing value marker keeps its bytes.
    const Straight plain = dim_of(30.0, false, 1, "R5");
    run_tole(plain.set, {dlm::key("+0.1,-0.2"), dlm::end()});
    EXPECT_EQ(stored(plain.text), "R5\x15\x10+0.1$-0.2\x16");
  });
}

TEST_F(Tolerance, TheModeLastUsedIsTheModeOfTheNextUse) {
  fresh([&] {
    const Straight a = dim_of(30.0), b = dim_of(10.0);
    DialogueRun run;
    // The four runs depend on their order: each starts in the mode the one before it ended in, so
    // they have to stay in one process.
    EXPECT_EQ(run_tole(a.set, {dlm::menu(2, 2), dlm::key("H7"), dlm::end()}, &run), 6);
    EXPECT_EQ(stored(a.text), one_byte() + "H7(\x15\x10+21$0\x16)");
    EXPECT_EQ(run_tole(b.set, {dlm::key("G7"), dlm::end()}, &run), 6);
    EXPECT_EQ(stored(b.text), one_byte() + "G7(\x15\x10+20$+5\x16)") << "started in the fits mode";
    // The record holds the latest run alone: the first message is 284, the prompt of the fits
    // mode, although the run before had started with the tolerance prompt 281.
    EXPECT_EQ(run.messages.front().number, 284);
    EXPECT_EQ(dlm::selected_item(59, 2), 2);
    EXPECT_EQ(run_tole(b.set, {dlm::menu(2, 1), dlm::key("0.5"), dlm::end()}, &run), 6);
    EXPECT_EQ(stored(b.text), cells(one_byte()) + kSign + cells("0.5"));
    EXPECT_EQ(run_tole(a.set, {dlm::key("0.2"), dlm::end()}, &run), 6);
    EXPECT_EQ(run.shown().front(), 281) << "back in the tolerance mode";
  });
}

TEST_F(Tolerance, FitsForAChamferAreRefused) {
  fresh([&] {
    for (int subtype : {11, 27}) {
      SCOPED_TRACE(subtype);
      const Straight d = dim_of(30.0, false, subtype);
      DialogueRun run;
      // The key-in after the fits item tells which mode is in force: the pair is stored as a
      // tolerance, so choosing item 2 did not switch.
      EXPECT_EQ(run_tole(d.set, {dlm::menu_greyed(2, 2), dlm::key("+0.1,-0.2"), dlm::end()}, &run), 6);
      const std::vector<int> shown = run.shown();
      EXPECT_EQ(count(shown, 294), 1);
      EXPECT_EQ(count(shown, 298), 1);
      EXPECT_EQ(dlm::item_enabled(59, 2, 2), 0) << "the fits item is greyed";
      EXPECT_EQ(stored(d.text), one_byte() + "\x15\x10+0.1$-0.2\x16") << "still in the tolerance mode";
    }
  });
}

TEST_F(Tolerance, FitsThatCannotRunGoOnInTheToleranceMode) {
  struct Case {
    const char* what;
    const char* table;  // nullptr: no file
    double value;
    std::vector<int> messages;
  };
  const Case cases[] = {
      {"no table file", nullptr, 30.0, {291}},
      {"one block", "DIM  /10\nH7  U/+15\n", 5.0, {292}},
      {"beyond the table", "", 60.0, {297, 298}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets its own process, since the table path set by the first row and the mode would
    // otherwise carry over into the next.
    fresh([&] {
      if (c.table == nullptr) qz::qzfile::set_fits_table_path("T:\\NONE.TBL");
      // A non-empty text is written as the table; without one the table of the fixture stays in
      // use, and 60 lies beyond it.
      if (c.table != nullptr && *c.table != '\0') write_table(c.table);
      const Straight d = dim_of(c.value);
      DialogueRun run;
      // No menu event leads back to the tolerance mode here. That 0.1 is stored with the sign
      // shows that the failed switch fell back by itself.
      run_tole(d.set, {dlm::menu(2, 2), dlm::key("0.1"), dlm::end()}, &run);
      std::vector<int> shown = run.shown();
      for (int m : c.messages) EXPECT_EQ(count(shown, m), 1) << m;
      EXPECT_EQ(stored(d.text), cells(one_byte()) + kSign + cells("0.1"));
      EXPECT_EQ(dlm::selected_item(59, 2), 1);
      EXPECT_EQ(dlm::item_enabled(59, 3, 1), 0);
    });
  }
}

TEST_F(Tolerance, PicksOfDimensionsThatCannotTakeATolerance) {
  fresh([&] {
    // The negative value makes a dimension that is out of scale, refused with 234; subtype 7 makes
    // an angle, refused with 275.
    const Straight d = dim_of(30.0), marked = dim_of(-30.0), angle = dim_of(30.0, false, 7), other = dim_of(20.0);
    DialogueRun run;
    EXPECT_EQ(run_tole(d.set, {dlm::pick(marked.set, 15, 20), dlm::pick(angle.set, 15, 20),
                               dlm::pick(other.set, 15, 20)},
                       &run),
              1);
    const std::vector<int> shown = run.shown();
    EXPECT_EQ(count(shown, 234), 1);
    EXPECT_EQ(count(shown, 275), 1);
    // One prompt before each of the three picks: a refused pick goes back to waiting, and the
    // third, of a dimension that can take a tolerance, ends the item with 1.
    EXPECT_EQ(count(shown, 281), 3);
  });
}

// The group command writes into the dimensions it can and passes over the
// rest; a full model stops it.
TEST_F(Tolerance, TheGroupCommand) {
  fresh([&] {
    const Straight a = dim_of(30.0), angle = dim_of(30.0, false, 7), marked = dim_of(-30.0), b = dim_of(10.0);
    const ElementPointer plain = text("30", 0.0, 0.0);
    // The three elements that cannot take a tolerance stand between a and b, so a change in b
    // proves that the walk went on past them.
    for (const ElementPointer& e : {a.set, angle.set, plain, marked.set, b.set}) C_group_addtmp(&e);
    DialogueRun run;
    int event =
        run_event_command([](int* e) { C_fkdm1_dmtole_g(e); }, {dlm::key("+0.1,-0.2"), dlm::menu(-1, 0)}, &run);
    EXPECT_EQ(event, 0) << "a selection outside the menus";
    const std::string pair = one_byte() + "\x15\x10+0.1$-0.2\x16";
    EXPECT_EQ(stored(a.text), pair);
    EXPECT_EQ(stored(b.text), pair);
    EXPECT_EQ(stored(angle.text), one_byte());
    EXPECT_EQ(stored(marked.text), one_byte());
    EXPECT_EQ(stored(plain), "30");
    // Passed-over dimensions give no message here, unlike single picks, which bring up 234 or 275.
    EXPECT_EQ(run.shown(), (std::vector<int>{276}));
    EXPECT_EQ(dlm::item_enabled(70, 2, 2), 1) << "enabled again at the end";
    EXPECT_EQ(dlm::item_enabled(70, 3, 1), 1);
    ASSERT_EQ(run.waits.size(), 2u);
    EXPECT_EQ(run.waits[0].mask, 4);

    // The model fills up at the first: the walk stops there.
    run = run_dialogue([&] {
      // The failure is switched on around the command alone and off again before returning, so
      // that the next run can store.
      qz::vmi1::fail_store(1);
      C_fkdm1_dmtole_g(&event);
      qz::vmi1::fail_store(0);
      return 1;
    }, {dlm::key("0.123456789"), dlm::end()});
    EXPECT_EQ(event, 6);
    // Both texts still hold the pair from the first run. A failed store must not leave a with its
    // old tolerance removed and no new one written.
    EXPECT_EQ(stored(a.text), pair) << "the old text kept";
    EXPECT_EQ(stored(b.text), pair) << "not reached";
    EXPECT_EQ(count(run.shown(), 79), 0);
    // A lone comma: message 79, nothing written.
    run = run_dialogue([&] {
      C_fkdm1_dmtole_g(&event);
      return 1;
    }, {dlm::key(","), dlm::end()});
    EXPECT_EQ(count(run.shown(), 79), 1);
    EXPECT_EQ(stored(a.text), pair);
  });
}

// Item 7 of the edit menu runs the tolerance item for a dimension that can
// take one; item 7 of the group edit menu runs the group command.
TEST_F(Tolerance, Item7OfTheEditMenus) {
  fresh([&] {
    const Straight d = dim_of(30.0), marked = dim_of(-30.0);
    DialogueRun run;
    ElementPointer set = d.set;
    int event = run_event_command([&](int* e) { C_fkdm1_dmedit(2, &set, e); },
                                  {dlm::menu(2, 7), dlm::key("+0.1,-0.2"), dlm::end()}, &run);
    EXPECT_EQ(event, 6);
    EXPECT_EQ(stored(d.text), one_byte() + "\x15\x10+0.1$-0.2\x16");
    // The script has three events, but the wait for the menu choice belongs to the edit menu; the
    // tolerance item waits twice, for the key-in and for the end.
    EXPECT_EQ(count(run.shown(), 282), 2) << "the prompt of the change mode, before each wait";
    EXPECT_EQ(count(run.shown(), 281), 0);

    set = marked.set;
    // No key-in is scripted: the refusal comes as soon as item 7 is chosen, and the edit menu then
    // takes the end event.
    run = run_dialogue([&] {
      C_fkdm1_dmedit(2, &set, &event);
      return 1;
    }, {dlm::menu(2, 7), dlm::end()});
    EXPECT_EQ(count(run.shown(), 234), 1) << "out of scale";
    EXPECT_EQ(stored(marked.text), one_byte());

    C_group_addtmp(&d.set);
    run = run_dialogue([&] {
      C_fkdm1_dmedit_g(&event);
      return 1;
    }, {dlm::menu(2, 7), dlm::key("0.1"), dlm::menu(-1, 0), dlm::end()});
    // The dimension still held the pair from the first part, so the single value both replaces it
    // and widens the text.
    EXPECT_EQ(stored(d.text), cells(one_byte()) + kSign + cells("0.1"));
  });
}

}  // namespace
}  // namespace qz::test
