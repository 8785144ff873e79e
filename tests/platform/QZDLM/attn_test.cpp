// The attention protocol of the dialogue stand-in on its own: masks, the
// readers of the last action, pending menu selections, menus and the message
// transcript.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <vector>

#include "support/qz_fixture.h"

namespace {

namespace dlm = qz::dlm;

int attn_event(int mask) {
  int event = -1;
  DLM_attn_attn(mask, &event);
  return event;
}

// Bits 1, 2, 4 and 8 admit events 1 to 4, and any of 0x40, 0x40000 and 0x80000 admits 10. Events 5
// and 6 pass under every mask here, even 0. For example 0x20004a is 0x200000 + 0x40 + 8 + 2: the
// first bit adds nothing, the others give 10, 4 and 2.
TEST(DialogueMask, AdmitsEventsByBitAndIgnoresUnknownBits) {
  struct {
    int mask;
    std::vector<int> admitted;  // of the events 1, 2, 3, 4, 5, 6, 10
  } cases[] = {
      {0, {5, 6}},
      {0x200000, {5, 6}},
      {1, {1, 5, 6}},
      {0xF, {1, 2, 3, 4, 5, 6}},
      {0xB, {1, 2, 4, 5, 6}},
      {0x43, {1, 2, 5, 6, 10}},
      {0x4B, {1, 2, 4, 5, 6, 10}},
      {0x20004a, {2, 4, 5, 6, 10}},
      {0x1000000 | 0x5, {1, 3, 5, 6}},
      {0x2000c, {3, 4, 5, 6}},
      // the modal waits of the drawing dialogs
      {0x2c0000, {5, 6, 10}},
      {0x40000, {5, 6, 10}},
      {0x80000, {5, 6, 10}},
      {0x240000 | 0x1, {1, 5, 6, 10}},
  };
  for (const auto& c : cases) {
    std::vector<int> got;
    // The events are tried in ascending order, so the expected lists must be ascending too: the
    // vectors are compared element by element.
    for (int e : {1, 2, 3, 4, 5, 6, 10}) {
      if (dlm::mask_admits(c.mask, e)) got.push_back(e);
    }
    EXPECT_EQ(got, c.admitted) << "mask 0x" << std::hex << c.mask;
  }
}

// Adds nothing of its own; the model and add_element used by the tests come from the base.
class Attn : public qz::test::OneModel {};

TEST_F(Attn, SelectAnswersThePickWithTypesFromTheModel) {
  const ElementPointer line{model, add_element(2)};
  const ElementPointer point{model, add_element(1)};
  // Naming a second element makes the fourth value 1 by default, and 0 without one; a value set in
  // the step wins, here 7.
  dlm::Step explicit_fourth = dlm::pick(line, 0, 0, point);
  explicit_fourth.fourth = 7;
  // No element 999 is added here, so the step carries the type and subtype itself instead of
  // having them looked up in the model.
  dlm::Step given_types = dlm::pick({model, 999}, 0, 0);
  given_types.type = 3015;
  given_types.subtype = 7;
  dlm::set_script({dlm::pick(line, 1.5, -2, point), dlm::pick(point, 0, 0), explicit_fourth, given_types});
  struct {
    int type, subtype;
    ElementPointer second;
    int fourth;
  } expected[] = {{2, 0, point, 1}, {1, 0, {}, 0}, {2, 0, point, 7}, {3015, 7, {}, 0}};
  // The rows follow the script's steps one to one, since each wait plays one pick.
  for (const auto& e : expected) {
    ASSERT_EQ(attn_event(1), 1);
    ElementPointer picked{}, second{};
    // The start values differ from every expected answer, so a value the call leaves unwritten
    // fails the comparison.
    std::int32_t type[2] = {-1, -1}, fourth = -1;
    double at[2] = {9, 9};
    ASSERT_EQ(DLM_attn_select(&picked, type, &second, &fourth, at), 0);
    EXPECT_EQ(type[0], e.type);
    EXPECT_EQ(type[1], e.subtype);
    EXPECT_EQ(second.index, e.second.index);
    EXPECT_EQ(fourth, e.fourth);
  }
  // The first pick's position is what DLM_attn_ind answers after it.
  dlm::set_script({dlm::pick(line, 1.5, -2)});
  attn_event(1);
  double at[2];
  DLM_attn_ind(at);
  EXPECT_EQ(at[0], 1.5);
  EXPECT_EQ(at[1], -2.0);
}

TEST_F(Attn, SelectedPartDefaultsToThePickedElement) {
  const ElementPointer line{model, add_element(2)};
  const ElementPointer part{model, add_element(3410)};
  dlm::Step in_part = dlm::pick(line);
  in_part.part = part;
  dlm::set_script({dlm::pick(line), in_part});
  // The script's two picks hit the same line; the second also names a part, and then the part and
  // its type 3410 are answered instead of the line and 2.
  for (const ElementPointer& want : {line, part}) {
    attn_event(1);
    ElementPointer e{};
    std::int32_t kind = 0;
    DLM_attn_selpart(&e, &kind);
    EXPECT_EQ(e.index, want.index);
    EXPECT_EQ(kind, want.index == line.index ? 2 : 3410);
  }
}

TEST_F(Attn, KeyInsAreReadAsIntegersRealsAnglesAndText) {
  // Each attn_event(4) below moves on to the next of these six key-ins, so the order of the blocks
  // must follow this list. Between two waits the same key-in can be read repeatedly and by
  // different readers.
  dlm::set_script({dlm::key("12, -3,x,4"), dlm::key(",5"), dlm::key_angle(30.5), dlm::key("ABCDEFGH"), dlm::key_cancel(), dlm::key_ints({1, 2, 3})});
  ASSERT_EQ(attn_event(4), 3);
  std::int32_t ints[5] = {};
  int count = -1;
  // The blank before -3 is accepted, x ends the reading, and the 4 behind it is not reached
  // although there is room for it.
  DLM_attn_keyint(5, &count, ints);
  EXPECT_EQ(count, 2) << "reading stops at the first field that is no number";
  EXPECT_EQ(ints[0], 12);
  EXPECT_EQ(ints[1], -3);
  DLM_attn_keyint(1, &count, ints);
  EXPECT_EQ(count, 1) << "at most max values";

  attn_event(4);
  double reals[2] = {9, 9};
  DLM_attn_keydbl(2, &count, reals);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(reals[0], 0.0) << "an empty field reads 0";
  EXPECT_EQ(reals[1], 5.0);
  char text[8];
  int length = 0;
  DLM_attn_keytext(8, &length, text);
  EXPECT_EQ(length, 2);
  EXPECT_STREQ(text, ",5") << "the same key-in read as text";

  attn_event(4);
  double radians = 0, degrees = 0;
  std::int32_t dms[3] = {};
  ASSERT_EQ(DLM_attn_keyang(&radians, &degrees, dms), 0);
  EXPECT_DOUBLE_EQ(radians, 30.5 * std::numbers::pi / 180.0);
  EXPECT_EQ(degrees, 30.5);
  // 30.5 degrees split into 30 degrees, 30 minutes and 0 seconds.
  EXPECT_EQ(dms[0], 30);
  EXPECT_EQ(dms[1], 30);
  EXPECT_EQ(dms[2], 0);

  attn_event(4);
  char small[4] = {'?', '?', '?', '?'};
  DLM_attn_keytext(4, &length, small);
  EXPECT_EQ(length, 4) << "a text is cut to the caller's size";
  // Built from an explicit length, because four characters fill the buffer and leave no place for
  // a terminator.
  EXPECT_EQ(std::string(small, 4), "ABCD");

  attn_event(4);
  DLM_attn_keytext(78, &length, text);
  EXPECT_EQ(length, -1) << "a cancelled key-in";
  DLM_attn_keyint(2, &count, ints);
  EXPECT_EQ(count, 0);

  attn_event(4);
  DLM_attn_keyint(3, &count, ints);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(ints[2], 3);
  // Stopping at x and reading a cancelled key-in are ordinary outcomes, so neither has been
  // recorded as a fault.
  EXPECT_TRUE(dlm::faults().empty());
}

// A numeric key-in field takes finite numbers in range only: what is not
// one reads as no number (reading stops there), and an angle's whole
// degrees must fit 32 bits. None of it is a fault of the caller.
TEST_F(Attn, NumberKeyInsTakeOnlyFiniteNumbersInRange) {
  struct Case {
    const char* keyed;
    int reals;   // values DLM_attn_keydbl(2) reads
    int ints;    // values DLM_attn_keyint(2) reads
    int angle;   // what DLM_attn_keyang answers
  };
  // The three readers judge the same text differently. 2147483646.5 is a finite real but no
  // integer, and its whole degrees fit, so the angle is taken. -2147483648 fits an integer, but as
  // an angle its magnitude is one over 2147483647 and it is refused. 5,nan gives the 5 to each
  // reader and stops there.
  const Case cases[] = {
      {"inf", 0, 0, 1},
      {"-inf", 0, 0, 1},
      {"nan", 0, 0, 1},
      {"infinity", 0, 0, 1},
      {"1e400", 0, 0, 1},
      {"5,nan", 1, 1, 0},
      {"1e300", 1, 0, 1},
      {"-1e300", 1, 0, 1},
      {"-3e9", 1, 0, 1},
      {"-2147483648", 1, 1, 1},
      {"2147483646.5", 1, 0, 0},
      {"3000000000", 1, 0, 1},
      {"-45", 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyed);
    dlm::set_script({dlm::key(c.keyed)});
    ASSERT_EQ(attn_event(4), 3);
    // The readers may store fewer than two values, so the loop below looks at the first count
    // entries and not at these start values.
    double reals[2] = {7, 7};
    std::int32_t ints[2] = {7, 7};
    int count = -1;
    DLM_attn_keydbl(2, &count, reals);
    EXPECT_EQ(count, c.reals);
    for (int k = 0; k < count; ++k) EXPECT_TRUE(std::isfinite(reals[k]));
    DLM_attn_keyint(2, &count, ints);
    EXPECT_EQ(count, c.ints);
    double radians = 0, degrees = 0;
    std::int32_t dms[3] = {};
    EXPECT_EQ(DLM_attn_keyang(&radians, &degrees, dms), c.angle);
  }
  // The largest angle taken: its whole degrees and the carry of its
  // seconds.
  dlm::set_script({dlm::key("2147483646.99999")});
  attn_event(4);
  double radians = 0, degrees = 0;
  std::int32_t dms[3] = {};
  ASSERT_EQ(DLM_attn_keyang(&radians, &degrees, dms), 0);
  EXPECT_EQ(dms[0], 2147483647);
  EXPECT_EQ(dms[1], 0);
  EXPECT_EQ(dms[2], 0);
  EXPECT_TRUE(dlm::faults().empty());
}

// A pick is played only when the wait's classes can find what it picked
// (the element under the pick when the step names one); texts and
// dimension sets are found with class 5 as well. A pick outside them is the
// script's fault and stops it, as a step the mask does not admit.
TEST_F(Attn, APickOutsideTheWaitsClassesIsAFaultThatStopsTheScript) {
  const ElementPointer line{model, add_element(2)};
  const ElementPointer point{model, add_element(1)};
  const ElementPointer text{model, add_element(1000)};
  const ElementPointer dimension{model, add_element(3015)};
  // Index 0 stands for no element, and such a pick passes whatever classes are selected.
  const ElementPointer nothing{model, 0};
  struct Case {
    const char* what;
    std::array<int, 4> classes;  // selected, 0 ends
    dlm::Step pick;
    bool admitted;
  };
  // Where a row names an element under the pick, that one is judged: a dimension picked over its
  // line passes with classes 1 and 2 because the line is of type 2, and fails with class 1 alone.
  // Four zeros select no class and put no limit on the pick.
  const Case cases[] = {
      {"a line among lines", {2, 0, 0, 0}, dlm::pick(line, 1, 1), true},
      {"a text among lines", {2, 0, 0, 0}, dlm::pick(text, 1, 1), false},
      {"a point among lines and arcs", {2, 3, 0, 0}, dlm::pick(point, 1, 1), false},
      {"a point among points", {2, 3, 1, 0}, dlm::pick(point, 1, 1), true},
      {"a text with class 5", {1, 2, 3, 5}, dlm::pick(text, 1, 1), true},
      {"a dimension with class 5", {1, 2, 5, 0}, dlm::pick(dimension, 1, 1, dimension), true},
      {"a dimension without class 5", {1, 2, 3, 4}, dlm::pick(dimension, 1, 1, dimension), false},
      {"a dimension's line among lines", {1, 2, 0, 0}, dlm::pick(dimension, 1, 1, line), true},
      {"a dimension's line among points", {1, 0, 0, 0}, dlm::pick(dimension, 1, 1, line), false},
      {"a line under a text's pick", {2, 0, 0, 0}, dlm::pick(text, 1, 1, line), true},
      {"nothing under the pick", {2, 0, 0, 0}, dlm::pick(nothing, 1, 1), true},
      {"no class selected", {0, 0, 0, 0}, dlm::pick(text, 1, 1), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Needed in each round, because a refused pick leaves the script stopped with a fault and a
    // wait on record, and the checks below expect this round's alone.
    dlm::reset();
    C_mgoper_sttrvs(c.classes[0], c.classes[1], c.classes[2], c.classes[3], 0, 0, 0, 0, 0);
    dlm::set_script({c.pick, dlm::confirm()});
    // Mask 9 is 1 + 8 and admits both the pick and the confirmation behind it. A refusal therefore
    // comes from the classes and not from the mask.
    EXPECT_EQ(attn_event(9), c.admitted ? 1 : 6);
    EXPECT_EQ(dlm::faults().empty(), c.admitted);
    EXPECT_EQ(dlm::stopped(), !c.admitted);
    // A refused wait is recorded as well, marked as refused.
    ASSERT_EQ(dlm::waits().size(), 1u);
    EXPECT_EQ(dlm::waits()[0].refused, !c.admitted);
    EXPECT_EQ(attn_event(9), c.admitted ? 4 : 6) << "a refused pick stops the script";
  }
}

TEST_F(Attn, ReadingAValueTheUserDidNotGiveIsAFault) {
  // An indication brings a position but neither a key-in nor a pick, so both readers below have
  // nothing to answer. They return 1, and the integer reader still sets the count to 0.
  dlm::set_script({dlm::indicate(1, 2)});
  attn_event(2);
  int count = -1;
  std::int32_t v[1];
  EXPECT_EQ(DLM_attn_keyint(1, &count, v), 1);
  EXPECT_EQ(count, 0);
  ElementPointer e{};
  EXPECT_EQ(DLM_attn_select(&e, nullptr, nullptr, nullptr, nullptr), 1);
  // One fault per wrong read, kept in the order of the calls.
  ASSERT_EQ(dlm::faults().size(), 2u);
  EXPECT_NE(dlm::faults()[0].find("no key-in"), std::string::npos);
  EXPECT_NE(dlm::faults()[1].find("no pick"), std::string::npos);
}

TEST_F(Attn, MenuSelectionStaysPendingUntilTheNextWait) {
  DLM_menu_setid(1);
  int column = -1, item = -1;
  DLM_attn_mnuslt(&column, &item);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(item, 0) << "nothing pending";
  dlm::set_script({qz::dlm::menu(1, 3), dlm::confirm()});
  // Mask 8 admits the confirmation; the menu click needs no bit of its own.
  EXPECT_EQ(attn_event(8), 5);
  for (int read = 0; read < 2; ++read) {
    DLM_attn_mnuslt(&column, &item);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(item, 3) << "a read does not clear the selection";
  }
  // Two states are kept. The pending selection read by DLM_attn_mnuslt ends at the next wait,
  // while the mark in the column read by DLM_menu_query is separate and is taken away below by
  // selecting item 0.
  EXPECT_EQ(DLM_menu_query(1), 3) << "the selection marks the item in its column";
  EXPECT_EQ(attn_event(8), 4);
  DLM_attn_mnuslt(&column, &item);
  EXPECT_EQ(item, 0) << "the next wait ended the selection";
  DLM_menu_change(1, 1, 0);
  EXPECT_EQ(DLM_menu_query(1), 0);
}

TEST_F(Attn, EachWaitRecordsThePickClassesSelectedWhenItBegan) {
  dlm::set_script({dlm::confirm(), dlm::confirm(), dlm::confirm()});
  attn_event(8);  // nothing selected yet
  C_mgoper_sttrvs(1, 2, 5, 3, 0, 0, 0, 0, 0);
  attn_event(8);
  C_mgoper_sttrvs(2, 0, 7, 0, 0, 0, 0, 0, 0);  // the list ends at the first 0
  attn_event(8);
  ASSERT_EQ(dlm::waits().size(), 3u);
  // The records keep their own lists: later selections do not change earlier waits, and a new
  // selection replaces the last one, so the third wait has {2} and not 1, 2, 5, 3 with 2 added.
  EXPECT_EQ(dlm::waits()[0].classes, std::vector<int>{});
  EXPECT_EQ(dlm::waits()[1].classes, (std::vector<int>{1, 2, 5, 3}));
  EXPECT_EQ(dlm::waits()[2].classes, std::vector<int>{2});
}

// Each wait names the script's step that answered it, past the moves an
// armed preview played; a wait that found no step, or refused its step,
// names none.
TEST_F(Attn, EachWaitNamesTheStepThatAnsweredIt) {
  // Steps count from 0: key-in 0, move 1, indication 2, pick 3, confirmation 4. The first wait
  // takes step 0, the second plays move 1 for the preview and is answered by step 2, the third
  // refuses step 3, and step 4 is not reached.
  dlm::set_script({dlm::key("7"), dlm::move(1, 1), dlm::indicate(2, 3), dlm::pick({model, 1}), dlm::confirm()});
  attn_event(0xF);
  // Armed after the first wait and before the one that meets the move. The callback returns 0, so
  // it names no preview elements.
  DLM_smart_rubber(1, [](int, void*, ElementPointer*) { return 0; }, nullptr);
  attn_event(0x2);
  attn_event(0x2);  // the pick is not admitted
  attn_event(0xF);  // the script is stopped
  ASSERT_EQ(dlm::waits().size(), 4u);
  EXPECT_EQ(dlm::waits()[0].step, std::optional<std::size_t>(0));
  EXPECT_EQ(dlm::waits()[1].step, std::optional<std::size_t>(2)) << "the move before the indication";
  EXPECT_FALSE(dlm::waits()[2].step.has_value()) << "refused";
  EXPECT_FALSE(dlm::waits()[3].step.has_value()) << "unscripted";
}

// A host's reset between runs: the records go, with their storage, and
// what the next run starts from stays (the menus, the blocks, the script
// played, the hooks).
TEST_F(Attn, ClearingTheRecordsKeepsTheStateANextRunStartsFrom) {
  int removed = 0;
  dlm::set_preview_remover([&](const ElementPointer&) { ++removed; });
  DLM_menu_setblock(4);
  DLM_menu_setid(7);
  DLM_menu_change(7, 1, 2);
  DLM_msg_pcmsg(3);
  dlm::set_script({dlm::confirm(), dlm::confirm()});
  attn_event(8);
  // Puts an entry in the fault list, so that the clearing below has something to remove there.
  dlm::report_fault("a fault");
  ASSERT_FALSE(dlm::calls().empty());
  dlm::clear_records();
  // Capacity is checked and not just emptiness, because clearing a vector leaves its storage
  // allocated.
  EXPECT_EQ(dlm::calls().capacity(), 0u);
  EXPECT_EQ(dlm::messages().capacity(), 0u);
  EXPECT_EQ(dlm::waits().capacity(), 0u);
  EXPECT_EQ(dlm::faults().capacity(), 0u);
  EXPECT_EQ(dlm::journal().capacity(), 0u);
  EXPECT_TRUE(dlm::previews().empty());
  EXPECT_EQ(dlm::menu_blocks(), std::vector<int>{4});
  EXPECT_EQ(DLM_menu_getid(), 7);
  EXPECT_EQ(DLM_menu_query(1), 2);
  // Two confirmations were queued and one was played before the clearing; the other is still to
  // come.
  EXPECT_EQ(dlm::steps_left(), 1u);
  // The records count from the reset again.
  DLM_smart_rubber(1, [](int, void*, ElementPointer* out) {
    out[0] = {1, 13};
    return 1;
  }, nullptr);
  dlm::set_script({dlm::move(4, 5), dlm::confirm()});
  attn_event(8);
  ASSERT_EQ(dlm::waits().size(), 1u);
  ASSERT_EQ(dlm::previews().size(), 1u);
  // The wait played before the clearing no longer counts, so the preview belongs to wait 0.
  EXPECT_EQ(dlm::previews()[0].wait, 0);
  EXPECT_EQ(removed, 1) << "the remover is kept";
  ASSERT_FALSE(dlm::journal().empty());
  EXPECT_EQ(dlm::journal().back().index, 0u);
  // Closes block 4 opened at the start of the test, which the clearing left open.
  DLM_menu_endblock(4);
}

// A step that names its menu clicks in that menu: in the menu shown it
// selects as any menu step, in another it is a fault that stops the script.
TEST_F(Attn, AMenuStepThatNamesItsMenuClicksOnlyInTheMenuShown) {
  DLM_menu_setid(3);
  dlm::Step in_shown = qz::dlm::menu(2, 5);
  in_shown.menu = 3;
  dlm::Step elsewhere = qz::dlm::menu(1, 1);
  elsewhere.menu = 4;
  dlm::set_script({in_shown, elsewhere, dlm::confirm()});
  // Mask 0 is enough for a menu click. The step names menu 3, which is shown, so item 5 is
  // selected in its column 2.
  EXPECT_EQ(attn_event(0), 5);
  EXPECT_EQ(qz::dlm::selected_item(3, 2), 5);
  EXPECT_TRUE(dlm::faults().empty());
  EXPECT_EQ(attn_event(8), 6) << "the fault stops the script";
  ASSERT_EQ(dlm::faults().size(), 1u);
  EXPECT_NE(dlm::faults()[0].find("clicks in menu 4, but menu 3 is shown"), std::string::npos) << dlm::faults()[0];
  // Asked with the menu number, because DLM_menu_query takes just a column and answers for the
  // menu shown.
  EXPECT_EQ(qz::dlm::selected_item(4, 1), 0) << "nothing selected in a menu not shown";
  EXPECT_TRUE(dlm::stopped());
}

// The host's hooks: the menus at its start (no menu shown, nothing
// selected, greyed items kept), and an item it selects before a call.
TEST_F(Attn, TheHostClearsAndPresetsMenuSelections) {
  DLM_menu_setid(1);
  DLM_menu_change(1, 1, 3);
  DLM_menu_change(2, 4, 1);
  // The leading 0 greys the item: menu 1, column 2, item 2.
  DLM_menu_enabled(0, 1, 2, 2);
  // Counted after the setup calls, so that the difference at the end covers the calls from here
  // on. The qz::dlm hooks and readers in between leave no entry.
  const std::size_t calls_before = dlm::calls().size();
  qz::dlm::clear_menu_selections();
  EXPECT_EQ(DLM_menu_getid(), 0);
  EXPECT_EQ(qz::dlm::selected_item(1, 1), 0);
  EXPECT_EQ(qz::dlm::selected_item(2, 4), 0);
  EXPECT_EQ(qz::dlm::item_enabled(1, 2, 2), 0) << "greyed items stay greyed";
  qz::dlm::select_item(1, 1, 2);
  EXPECT_EQ(qz::dlm::selected_item(1, 1), 2);
  // Item 0 takes the selection in the column away again.
  qz::dlm::select_item(1, 1, 0);
  EXPECT_EQ(qz::dlm::selected_item(1, 1), 0);
  EXPECT_EQ(dlm::calls().size(), calls_before + 1) << "only the getid call above is recorded";
}

TEST_F(Attn, MenuMinusOneIsTheMenuShown) {
  DLM_menu_setid(2);
  // The -1 is turned into the number of the menu shown before the item is stored, so the selection
  // is found under menu 2.
  DLM_menu_change(-1, 1, 4);
  EXPECT_EQ(DLM_menu_query(1), 4);
  EXPECT_EQ(qz::dlm::selected_item(2, 1), 4);
  EXPECT_EQ(qz::dlm::selected_item(-1, 1), 0) << "not filed under -1";
  DLM_menu_change(-1, 1, 0);
  EXPECT_EQ(DLM_menu_query(1), 0);
}

TEST_F(Attn, SelectingAGreyedItemIsAFault) {
  DLM_menu_setid(1);
  DLM_menu_enabled(0, 1, 1, 10);
  dlm::set_script({qz::dlm::menu(1, 10)});
  // Unlike a step that is refused, the click still hands out its event 5; the fault is recorded
  // beside it.
  EXPECT_EQ(attn_event(0), 5);
  ASSERT_EQ(dlm::faults().size(), 1u);
  EXPECT_NE(dlm::faults()[0].find("greyed"), std::string::npos);
}

TEST_F(Attn, AGreyedItemSelectedOnPurposeIsPlayedWithoutFault) {
  DLM_menu_setid(35);
  DLM_menu_enabled(0, 35, 1, 1);
  // The same greyed state as a plain menu step would meet, but this kind of step declares it as
  // intended, so no fault is recorded.
  dlm::set_script({qz::dlm::menu_greyed(1, 1)});
  EXPECT_EQ(attn_event(0), 5);
  EXPECT_TRUE(dlm::faults().empty());
  int menu = 0, item = 0;
  DLM_attn_mnuslt(&menu, &item);
  // The first value answered is the column, 1, and not the number of the menu shown, 35.
  EXPECT_EQ(menu, 1);
  EXPECT_EQ(item, 1);
  EXPECT_EQ(DLM_menu_query(1), 1) << "selected as a click would";
}

TEST_F(Attn, MessagesGoToTheTranscriptWithTheirBlockAndValues) {
  // One answer for two boxes, so the second box below finds the list used up.
  dlm::script_msgbox({2});
  DLM_msg_setblock(15);
  const std::int32_t ints[2] = {7, 8};
  const double reals[1] = {2.5};
  DLM_msg_pcmsg(12);
  DLM_msg_pcmsgi(80, 2, ints);
  DLM_msg_pcmsgd(86, 1, reals);
  DLM_msg_pcmsgc(85, 1, "MEMBER-NAME");
  DLM_msg_clrlin(3);
  DLM_msg_clrfld(99);
  EXPECT_EQ(DLM_msg_msgbox(29, 3, 1), 2);
  EXPECT_EQ(DLM_msg_msgbox(29, 3, 1), 0) << "answers run out to 0";
  DLM_msg_endblock(15);
  DLM_msg_pcmsg(1);
  const auto& m = dlm::messages();
  // Four texts, two clearings, two boxes and the text after the block make nine; opening and
  // closing the block add no entry.
  ASSERT_EQ(m.size(), 9u);
  EXPECT_EQ(m[0].block, 15);
  EXPECT_EQ(m[1].ints, (std::vector<int>{7, 8}));
  EXPECT_EQ(m[2].reals, (std::vector<double>{2.5}));
  EXPECT_EQ(m[3].text, "MEMBER-NAME");
  EXPECT_EQ(m[4].kind, "clrlin");
  EXPECT_EQ(m[4].number, 3);
  EXPECT_EQ(m[5].kind, "clrfld");
  EXPECT_EQ(m[6].answer, 2);
  EXPECT_EQ(m[8].block, 0) << "shown outside any block";
  // The numbers of the shown texts alone, in call order: the clearings 3 and 99 and the box 29 are
  // in the transcript but not in this list.
  EXPECT_EQ(dlm::shown_messages(), (std::vector<int>{12, 80, 86, 85, 1}));
  EXPECT_TRUE(dlm::blocks_balanced());
}

TEST_F(Attn, LabelTextsComeFromTheOpenTextBlock) {
  dlm::set_label_text(16, 1, "Overview window");
  char text[48];
  EXPECT_EQ(DLM_text_gettext(1, 48, text), 1) << "no block open";
  DLM_text_setblock(16);
  DLM_text_gettext(1, 48, text);
  EXPECT_STREQ(text, "Overview window");
  DLM_text_gettext(2, 4, text);
  // Of the size 4 one place goes to the terminator, which leaves three characters. A key-in read
  // as text differs: it may fill the whole buffer.
  EXPECT_STREQ(text, "T16") << "the default label, cut to the size";
  DLM_text_endblock(16);
  EXPECT_TRUE(dlm::blocks_balanced());
}

TEST_F(Attn, AWaitInsideAPreviewCallbackIsAFault) {
  dlm::set_script({dlm::move(1, 1), dlm::confirm()});
  // The script has one move, so the callback runs once and its inner wait causes one fault.
  DLM_smart_rubber(
      3, [](int, void*, ElementPointer*) {
        int e = 0;
        DLM_attn_attn(0xF, &e);
        return 0;
      },
      nullptr);
  // The inner wait does not take the confirmation from the outer one, which still ends with 4.
  EXPECT_EQ(attn_event(8), 4);
  ASSERT_EQ(dlm::faults().size(), 1u);
  EXPECT_NE(dlm::faults()[0].find("inside a preview callback"), std::string::npos);
}

TEST_F(Attn, PreviewElementsAreRemovedBeforeTheNextCallAndAtTheEnd) {
  // The callback names two elements per call (result 10002: the model became
  // full after the second); the remover sees each pair before the next call.
  static std::vector<std::string> order;
  order.clear();
  dlm::set_preview_remover([](const ElementPointer& e) { order.push_back("remove " + std::to_string(e.index)); });
  static int n = 0;
  n = 0;
  DLM_smart_rubber(
      3,
      [](int event, void*, ElementPointer* out) {
        order.push_back("call " + std::to_string(event));
        out[0] = {1, 100 + n};
        out[1] = {1, 200 + n};
        ++n;
        return 10002;
      },
      nullptr);
  dlm::set_script({dlm::move(0, 0), dlm::move(1, 1), dlm::indicate(2, 2)});
  EXPECT_EQ(attn_event(2), 2);
  // With n at 0 the first move names 100 and 200, which go before the second call; that one names
  // 101 and 201, and the indication that ends the wait removes them. The indication itself causes
  // no call.
  EXPECT_EQ(order, (std::vector<std::string>{"call 2", "remove 100", "remove 200", "call 2", "remove 101",
                                             "remove 201"}));
  ASSERT_EQ(dlm::previews().size(), 2u);
  EXPECT_EQ(dlm::previews()[1].result, 10002);
  EXPECT_EQ(dlm::previews()[1].elements.size(), 2u);
  EXPECT_TRUE(dlm::preview_left().empty());
}

// A message box takes the script's answer step when the script's next
// step is one, the answers a test set otherwise; a wait that meets an
// answer step refuses it and the script stops there.
TEST_F(Attn, AMessageBoxTakesTheAnswerStepThatFollowsAndAWaitRefusesOne) {
  // The set answers are a second source beside the script's steps, used when the next step is no
  // answer.
  dlm::script_msgbox({7});
  dlm::Step a1 = dlm::answer(1), a2 = dlm::answer(2);
  // The line numbers are carried along to the message record and the fault text, where the checks
  // below find them.
  a1.line = 2;
  a2.line = 4;
  // The confirmation stands between the two answers, so the second box cannot reach a2 and takes
  // the 7.
  dlm::set_script({dlm::key("5"), a1, dlm::confirm(), a2, dlm::end()});
  EXPECT_EQ(attn_event(0xF), 3);
  EXPECT_EQ(DLM_msg_msgbox(29, 3, 1), 1) << "the answer step after the key-in";
  EXPECT_EQ(DLM_msg_msgbox(29, 3, 1), 7) << "no answer step next: the answers set";
  EXPECT_EQ(DLM_msg_msgbox(29, 3, 1), 0) << "none left";
  // The box consumed a1 without a wait, so this wait finds the confirmation next.
  EXPECT_EQ(attn_event(0xF), 4);
  ASSERT_EQ(dlm::messages().size(), 3u);
  EXPECT_EQ(dlm::messages()[0].answer, 1);
  EXPECT_EQ(dlm::messages()[0].line, 2);
  // An answer that came from the set list has no script line, which is recorded as 0.
  EXPECT_EQ(dlm::messages()[1].line, 0);
  std::vector<std::string> seen;
  // Installed just before the refusal, so that the list holds this one fault.
  dlm::set_fault_handler([&](const std::string& f) { seen.push_back(f); });
  EXPECT_EQ(attn_event(0xF), 6) << "the answer step meets a wait: refused";
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].find("step 'answer' (script line 4) answers a message box, but a wait came first"), std::string::npos)
      << seen[0];
  EXPECT_TRUE(dlm::waits().back().refused);
  EXPECT_TRUE(dlm::stopped());
  EXPECT_EQ(DLM_msg_msgbox(29, 3, 1), 0) << "a stopped script answers no box";
}

}  // namespace
