// End-to-end tests of the edit menu of one dimension through the scripted
// dialogue, on dimensions the construction engine makes: the menu of the
// creation item, the item states it applies, arrows reversed by picking the
// dimension, moves by an indicated position and by a point element, keyed
// texts in place of a value (the empty-text mark, the second value, a
// refused key-in on an out-of-scale value), an incomplete or protected
// dimension, the move preview with its failures, and the confirm that takes
// the work list off the screen. The decimal-places item runs end to end as
// well; every item is run against the dimensions it admits and refuses;
// and a creation item without an edit menu ends the commands that call
// the edit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <unistd.h>

#include "QZDM/command_run.h"
#include "QZDM/dm_change_fixture.h"
#include "support/dim_preview.h"
#include "qzdlm.h"
#include "qzincl_dim.h"
#include "qzpd1.h"
#include "qzut1.h"
#include "qzvmi1.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;
namespace dta = qz::dm::dta;

class EditMenu : public DimChange {
 protected:
  void SetUp() override {
    DimChange::SetUp();
    DMDTA.word(dta::kDimensionType) = 2;
    DMDTA.word(dta::kTypeStyle) = 0;
    DMDTA.word(dta::kMenuItem) = 3;
    DMDTA.word(dta::kPrimaryUnit) = 1;
  }
  void TearDown() override {
    qz::pdu::reset();
    qz::vmi1::fail_store(0);
    DimChange::TearDown();
  }
  // The horizontal dimension of 30 from (0, 0) to (30, 0), its line on y = 20.
  ElementPointer horizontal() { return made(1, {15, 20, 30, 0, 0, 30, 0, 0, -1}); }
  // An angle of 45 degrees about the origin at radius 10.
  ElementPointer angle() {
    const double q = std::numbers::pi / 4;
    return made(7, {10 * std::cos(q / 2), 10 * std::sin(q / 2), 45, 30, 0, 30 * std::cos(q), 30 * std::sin(q), 0, q,
                    0, 0});
  }
  static ElementPointer member_of(const ElementPointer& set, std::size_t k) {
    C_fkdm2_dmprim(&set);
    return qz::dm::slot(k);
  }
  // Erases a preview element as the dialogue service does: a set with its
  // members.
  static void erase_preview(const ElementPointer& e) {
    if (C_mgqry_getgt(&e) >= 3011) {
      C_meers_setutl(&e, 4);
    } else {
      int st = 0;
      C_mgers_erasee(&e, &st);
    }
  }
  DialogueOptions with_remover() {
    DialogueOptions o;
    o.remover = &erase_preview;
    o.alive = [](const ElementPointer& e) { return qz::dm::live(e); };
    return o;
  }
  static std::vector<int> menus_shown(const DialogueRun& run) {
    std::vector<int> ids;
    for (const auto& c : run.named("DLM_menu_setid")) ids.push_back(c.ints.at(0));
    return ids;
  }
  // The header words and data record of the set and of each member. The
  // bright bit of the status word (bit 20) is left out: the edit
  // highlights the set it edits, whatever it then does.
  std::vector<std::int32_t> bytes_of(const ElementPointer& set) const {
    constexpr std::int32_t kBright = 0x800;
    const RawModel raw{model};
    std::vector<std::int32_t> out;
    std::vector<ElementPointer> all = members(set);
    all.insert(all.begin(), set);
    for (const ElementPointer& e : all) {
      for (int i = 0; i < 12; ++i) out.push_back(raw.h(e.index + i) & (i == 4 ? ~kBright : ~0));
      const std::int32_t rec = raw.h(e.index + 7);  // the data record
      for (std::int32_t i = 0; rec > 0 && i < raw.d(rec); ++i) out.push_back(raw.d(rec + i));
    }
    return out;
  }
  // The numbers of the messages shown before the first wait of a run.
  static std::vector<int> before_first_wait(const DialogueRun& run) {
    std::vector<int> out;
    for (const auto& c : run.calls) {
      if (c.name == "DLM_attn_attn") break;
      if (c.name.starts_with("DLM_msg_pcmsg")) out.push_back(c.ints.at(0));
    }
    return out;
  }
  static double line_y(const ElementPointer& set) {
    double a[2] = {0, 0}, b[2] = {0, 0};
    const ElementPointer l = member_of(set, qz::dm::kSlotLine);
    C_fkdm1_dmendp(&l, a, b);
    return a[1];
  }
};

TEST_F(EditMenu, MenuOfTheCreationItem) {
  const int menus[] = {3, 8, 13, 17, 22, 27, 31, 36, 41, 46, 50};
  for (int w = 1; w <= 11; ++w) {
    SCOPED_TRACE(w);
    ElementPointer set = horizontal();
    DMDTA.word(dta::kMenuItem) = w;
    DialogueRun run;
    EXPECT_EQ(edit(1, set, {dlm::end()}, &run), 6);
    const std::vector<int> ids = menus_shown(run);
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.back(), menus[w - 1]);
    EXPECT_EQ(run.waits.size(), 1u);
  }
  // Outside 1 to 11 the edit ends at once with an end, its prompt line
  // cleared.
  for (int w : {0, 12}) {
    SCOPED_TRACE(w);
    ElementPointer set = horizontal();
    DMDTA.word(dta::kMenuItem) = w;
    DialogueRun run;
    EXPECT_EQ(edit(1, set, {}, &run), 6);
    EXPECT_TRUE(run.waits.empty());
    EXPECT_TRUE(run.named("DLM_menu_setid").empty());
    bool cleared3 = false;
    for (const auto& m : run.messages) cleared3 = cleared3 || (m.kind == "clrlin" && m.number == 3);
    EXPECT_TRUE(cleared3);
  }
}

TEST_F(EditMenu, ACreationItemWithoutAnEditMenuEndsTheCommandsThatCallTheEdit) {
  // Each command calls the edit again while it answers 0; with DMDTA word
  // 14 at 12 the edit must answer so that the command ends instead. Each
  // runs in a child process that an alarm stops, so that a command going
  // round without a wait fails the test instead of hanging it.
  const ElementPointer lx = build->line(-10, 0, 10, 0);
  const ElementPointer ly = build->line(0, -10, 0, 10);
  const ElementPointer chamfer = build->line(0, 2, 2, 0);
  const ElementPointer circle = build->circle(0, 0, 10);
  const ElementPointer dimension = horizontal();
  const auto on = [](const ElementPointer& e, double x, double y) { return dlm::pick(e, x, y, e); };
  struct Case {
    const char* what;
    std::function<void(int*)> command;
    dlm::Script script;  // up to the edit of the dimension made or picked
  };
  const Case cases[] = {
      {"angle", [](int* e) { C_fkdm1_dmangl(e); }, {on(lx, 5, 0), on(ly, 0, 5), dlm::indicate(5, 5)}},
      {"chamfer", [](int* e) { C_fkdm1_dmcham(e); }, {on(chamfer, 1, 1), dlm::indicate(5, 5)}},
      {"curve", [](int* e) { C_fkdm1_dmcurv(e); }, {on(circle, 15, 0), dlm::indicate(15, 0)}},
      {"change", [](int* e) { C_fkdm1_dmchng(1, e); }, {dlm::pick(dimension, 15, 20)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DMDTA.word(dta::kMenuItem) = 12;
    EXPECT_EXIT(
        {
          alarm(5);
          int event = -1;
          const DialogueRun run = run_dialogue([&] {
            c.command(&event);
            return 1;
          }, c.script, DimPreviews::options());
          // The event the command ended with; 99 when the run broke a
          // rule of the dialogue (a wait beyond the script among them).
          std::_Exit(run.sound() ? event : 99);
        },
        ::testing::ExitedWithCode(6), "");
  }
}

TEST_F(EditMenu, ItemStatesAreApplied) {
  struct Case {
    const char* what;
    int type, w;
    std::array<int, 5> states;  // items 2, 7, 8, 9, 10
  };
  const Case cases[] = {
      {"parallel item", 2, 3, {1, 1, 1, 1, 1}},
      {"angle item, type 5", 5, 7, {1, 0, 1, 0, 0}},
      {"angle item, type 2", 2, 7, {1, 0, 1, 1, 0}},
      {"curve item, type 6", 6, 8, {1, 1, 1, 0, 0}},
      {"group item", 2, 9, {0, 1, 1, 1, 0}},
  };
  const int items[] = {2, 7, 8, 9, 10};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ElementPointer set = horizontal();
    DMDTA.word(dta::kDimensionType) = c.type;
    DMDTA.word(dta::kMenuItem) = c.w;
    DialogueRun run;
    edit(1, set, {dlm::end()}, &run);
    const int menu = menus_shown(run).back();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(dlm::item_enabled(menu, 2, items[i]), c.states[i]) << "item " << items[i];
  }
}

TEST_F(EditMenu, PickingTheDimensionReversesItsArrowsEachTime) {
  ElementPointer set = horizontal();
  const ElementPointer line = member_of(set, qz::dm::kSlotLine);
  const auto before = end_marks(line);
  EXPECT_EQ(edit(1, set, {dlm::pick(set, 15, 20), dlm::end()}), 6);
  const auto once = end_marks(line);
  EXPECT_NE(once, before);
  EXPECT_EQ(edit(1, set, {dlm::pick(set, 15, 20), dlm::end()}), 6);
  EXPECT_EQ(end_marks(line), before) << "reversed back";
  DialogueRun run;
  edit(1, set, {dlm::pick(set, 15, 20), dlm::pick(set, 15, 20), dlm::end()}, &run);
  EXPECT_EQ(end_marks(line), before) << "twice in one edit";
  EXPECT_EQ(run.waits.size(), 3u) << "each pick goes back to the wait";
  EXPECT_MODEL_SOUND(model);
}

TEST_F(EditMenu, IndicatedPositionMovesTheDimension) {
  ElementPointer set = horizontal();
  DialogueRun run;
  EXPECT_EQ(edit(1, set, {dlm::indicate(15, 40), dlm::end()}, &run, with_remover()), 6);
  EXPECT_NEAR(line_y(set), 40.0, 1e-9);
  ASSERT_EQ(run.waits.size(), 2u);
  EXPECT_FALSE(run.waits[0].armed);
  EXPECT_TRUE(run.waits[1].armed) << "the indicated position switches the preview on";
  EXPECT_MODEL_SOUND(model);
}

TEST_F(EditMenu, PointPickMovesOnlyTheSubtypesOfTheMode) {
  // In mode 1 a point element moves subtypes 5 to 8 (here an angle); any
  // other subtype ends the edit with the pick pending.
  const ElementPointer point = build->point(15, 45);
  {
    ElementPointer set = horizontal();
    EXPECT_EQ(edit(1, set, {dlm::pick(point, 15, 45)}), 1);
    EXPECT_NEAR(line_y(set), 20.0, 1e-9) << "not moved";
  }
  {
    ElementPointer set = angle();
    const double r0 = reals(member_of(set, qz::dm::kSlotLine))[2];
    EXPECT_EQ(edit(1, set, {dlm::pick(point, 15, 45), dlm::end()}, nullptr, with_remover()), 6);
    const double r1 = reals(member_of(set, qz::dm::kSlotLine))[2];
    EXPECT_NEAR(r0, 10.0, 1e-9);
    EXPECT_NEAR(r1, std::hypot(15.0, 45.0), 1e-6) << "the arc passes through the point";
  }
  {
    // Mode 2 moves every subtype.
    ElementPointer set = horizontal();
    EXPECT_EQ(edit(2, set, {dlm::pick(point, 15, 45), dlm::end()}, nullptr, with_remover()), 6);
    EXPECT_NEAR(line_y(set), 45.0, 1e-9);
  }
}

TEST_F(EditMenu, KeyedTextTakesThePlaceOfTheValue) {
  struct Case {
    const char* what;
    std::string text;  // the dimension text before
    std::string keyed;
    std::string after;
  };
  // The value and what follows it give way to the keyed text; the value's
  // two frame bytes stay in its place.
  const std::string v = kFrame + "30" + kFrame;
  const std::string framed = kFrame + kFrame;
  const Case cases[] = {
      {"empty mark alone", "R" + v, "*[Z[D$@[", "R" + framed},
      {"empty mark inside", "R" + v, "ab*[Z[D$@[cd", "R" + framed},
      {"seven bytes stay", "R" + v, "*[Z[D$@", "R" + framed + "*[Z[D$@"},
      {"suffix gives way", v + " mm", "45", framed + "45"},
      {"second value", v + "$" + kFrame + "1.18" + kFrame + " in", "X", v + "$" + framed + "X"},
      {"keyed frame bytes are dropped", "R" + v, "4" + kFrame + "5", "R" + framed + "45"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ElementPointer set = horizontal();
    const ElementPointer t = member_of(set, qz::dm::kSlotText);
    int st = 1;
    std::string text = c.text;
    C_cptxt_modtxt(3, &t, nullptr, nullptr, nullptr, static_cast<int>(text.size()), text.data(), &st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(edit(1, set, {dlm::key(c.keyed), dlm::end()}), 6);
    EXPECT_EQ(stored(t), c.after);
  }
}

TEST_F(EditMenu, KeyInRefusals) {
  // Out of scale: message 99, the text stays.
  ElementPointer set = horizontal();
  const ElementPointer t = member_of(set, qz::dm::kSlotText);
  const std::string before = stored(t);
  int st = -1;
  C_fkdm1_chgtxt(4, &set, 0, 0, &st);
  ASSERT_EQ(st, 0);
  DialogueRun run;
  EXPECT_EQ(edit(1, set, {dlm::key("45"), dlm::end()}, &run), 6);
  EXPECT_EQ(stored(t), before);
  const std::vector<int> shown = run.shown();
  EXPECT_NE(std::find(shown.begin(), shown.end(), 99), shown.end());
  // A cancelled key-in: message 96, the text stays.
  ElementPointer other = horizontal();
  const ElementPointer t2 = member_of(other, qz::dm::kSlotText);
  const std::string before2 = stored(t2);
  edit(1, other, {dlm::key_cancel(), dlm::end()}, &run);
  EXPECT_EQ(stored(t2), before2);
  const std::vector<int> shown2 = run.shown();
  EXPECT_NE(std::find(shown2.begin(), shown2.end(), 96), shown2.end());
  // A text without a framed value: message 249, the text stays, and the
  // edit waits again rather than leaving as if the user had picked.
  ElementPointer unframed = horizontal();
  const ElementPointer t3 = member_of(unframed, qz::dm::kSlotText);
  std::string plain = "R30";
  int st3 = 1;
  C_cptxt_modtxt(3, &t3, nullptr, nullptr, nullptr, static_cast<int>(plain.size()), plain.data(), &st3);
  ASSERT_EQ(st3, 0);
  EXPECT_EQ(edit(1, unframed, {dlm::key("45"), dlm::end()}, &run), 6);
  EXPECT_EQ(stored(t3), plain);
  const std::vector<int> shown3 = run.shown();
  EXPECT_NE(std::find(shown3.begin(), shown3.end(), 249), shown3.end());
  EXPECT_TRUE(run.sound());
}

TEST_F(EditMenu, IncompleteDimensionEndsAtOnce) {
  // Without its text the dimension is incomplete: the completeness check
  // comes first and ends the edit.
  ElementPointer set = horizontal();
  ElementPointer text = qz::dm::slot(qz::dm::kSlotText);
  C_fkdm1_dmdelm(&set, &text);
  qz::dm::set_slot(qz::dm::kSlotText, text);
  DialogueRun run;
  EXPECT_EQ(edit(1, set, {}, &run), 1);
  EXPECT_TRUE(run.waits.empty());
  EXPECT_EQ(run.shown(), std::vector<int>{249});
  EXPECT_EQ(menus_shown(run), std::vector<int>{1});
  EXPECT_TRUE(qz::dm::live(set)) << "not deleted";
}

TEST_F(EditMenu, ProtectedDimensionWaitsWithoutKeyIn) {
  ElementPointer set = horizontal();
  qz::pdu::protect(set);
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    DialogueRun run;
    edit(mode, set, {dlm::end()}, &run, with_remover());
    ASSERT_EQ(run.waits.size(), 1u);
    EXPECT_EQ(run.waits[0].mask, 0xB);
    EXPECT_EQ(run.shown().front(), mode == 2 ? 57 : 56);
  }
  qz::pdu::protect(set, false);
  DialogueRun run;
  edit(2, set, {dlm::end()}, &run, with_remover());
  EXPECT_EQ(run.waits[0].mask, 0xF);
  EXPECT_EQ(run.shown().front(), 61);
}

TEST_F(EditMenu, PreviewMovesACopy) {
  ElementPointer set = horizontal();
  const auto original = members(set);
  const int elements = count_elements(model);
  double copy_y = 0.0;
  std::size_t copy_members = 0;
  DialogueOptions o = with_remover();
  o.remover = [&](const ElementPointer& e) {
    if (C_mgqry_getgt(&e) == 3015) {
      copy_y = line_y(e);
      copy_members = members(e).size();
      EXPECT_EQ(C_mgqry_getsgt(&e), 1);
      EXPECT_EQ(C_utdim_gt5dimgt(&e), C_utdim_gt5dimgt(&set));
    }
    erase_preview(e);
  };
  DialogueRun run;
  EXPECT_EQ(edit(2, set, {dlm::move(15, 50), dlm::end()}, &run, o), 6);
  ASSERT_EQ(run.previews.size(), 1u);
  EXPECT_EQ(run.previews[0].result, 1);
  EXPECT_NEAR(copy_y, 50.0, 1e-9);
  EXPECT_EQ(copy_members, original.size());
  EXPECT_NEAR(line_y(set), 20.0, 1e-9) << "the dimension itself stays";
  EXPECT_EQ(count_elements(model), elements) << "the copy is gone";
  EXPECT_MODEL_SOUND(model);
}

TEST_F(EditMenu, PreviewFailuresNameWhatToErase) {
  struct Case {
    const char* what;
    long fail;      // the store that fails, counted from the wait
    int result;
    std::size_t named;
  };
  const Case cases[] = {
      {"set refused", 1, 10000, 0},
      {"first copy refused", 2, 10001, 1},
      {"member add refused", 3, 10002, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ElementPointer set = horizontal();
    const int elements = count_elements(model);
    DialogueRun run;
    qz::vmi1::fail_store(0);
    dlm::Script script = {dlm::move(15, 50), dlm::end()};
    int event = -1;
    run = run_dialogue([&] {
      // Arm the fault right before the wait's callback runs: the edit
      // stores nothing before its wait.
      qz::vmi1::fail_store(c.fail);
      C_fkdm1_dmedit(2, &set, &event);
      return 1;
    }, std::move(script), with_remover());
    qz::vmi1::fail_store(0);
    ASSERT_EQ(run.previews.size(), 1u);
    EXPECT_EQ(run.previews[0].result, c.result);
    EXPECT_EQ(run.previews[0].elements.size(), c.named);
    EXPECT_EQ(count_elements(model), elements) << "nothing left behind";
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(EditMenu, ConfirmAfterCreationTakesTheWorkListOffTheScreen) {
  C_mgqry_update(1);
  ElementPointer set = horizontal();
  const std::vector<int> work = qz::vmi1::work_list(model);
  ASSERT_FALSE(work.empty());
  for (int h : work) {
    const ElementPointer e{model, h};
    C_mgrpl_setshob(1, &e);
  }
  EXPECT_EQ(edit(1, set, {dlm::confirm()}), 4);
  for (int h : work) {
    const ElementPointer e{model, h};
    EXPECT_EQ(C_mgqry_getshob(&e), 0) << "h" << h;
  }
  // In mode 2 a confirm runs the move edit instead; the work list stays.
  C_mgqry_update(1);
  ElementPointer other = horizontal();
  const std::vector<int> work2 = qz::vmi1::work_list(model);
  EXPECT_EQ(edit(2, other, {dlm::confirm(), dlm::confirm(), dlm::confirm()}, nullptr, with_remover()), 4);
  for (int h : work2) {
    const ElementPointer e{model, h};
    EXPECT_EQ(C_mgqry_getshob(&e), 1) << "h" << h;
  }
}

TEST_F(EditMenu, DecimalPlacesItemRunsFromTheMenu) {
  ElementPointer set = horizontal();
  const ElementPointer t = member_of(set, qz::dm::kSlotText);
  DialogueRun run;
  // Item 5 of column 2, a keyed 3, then a pick elsewhere ends the item and
  // (mode 1, no point) the edit with the pick pending.
  const ElementPointer plain = build->line(0, 80, 10, 80);
  EXPECT_EQ(edit(1, set, {dlm::menu(2, 5), dlm::key("3"), dlm::pick(plain, 5, 80)}, &run), 1);
  EXPECT_NE(stored(t).find(kFrame + "30.000" + kFrame), std::string::npos) << stored(t);
  // Out of scale: message 85 and a wait for a pick.
  C_fkdm2_dmprim(&set);
  int st = -1;
  C_fkdm1_chgtxt(4, &set, 0, 0, &st);
  ASSERT_EQ(st, 0);
  edit(1, set, {dlm::menu(2, 5), dlm::pick(plain, 5, 80)}, &run);
  const std::vector<int> shown = run.shown();
  EXPECT_NE(std::find(shown.begin(), shown.end(), 85), shown.end());
  EXPECT_EQ(run.waits.back().mask, 1);
}

TEST_F(EditMenu, WitnessLineAndAdditionalTextItemsRunFromTheMenu) {
  ElementPointer set = horizontal();
  const ElementPointer w1 = member_of(set, qz::dm::kSlotWitness1);
  const ElementPointer w2 = member_of(set, qz::dm::kSlotWitness2);
  const ElementPointer plain = build->line(0, 80, 10, 80);
  // Item 2, then item 1 of its choice menu, a point near the first witness
  // line; a pick elsewhere ends the item and the edit.
  EXPECT_EQ(edit(1, set, {dlm::menu(2, 2), dlm::menu(2, 1), dlm::indicate(1, 10), dlm::pick(plain, 5, 80)}), 1);
  EXPECT_EQ(C_mgqry_gethidb(&w1) + C_mgqry_gethidb(&w2), 1);

  // Item 11 copies the prefix of a picked dimension.
  ElementPointer source = horizontal();
  const ElementPointer st = member_of(source, qz::dm::kSlotText);
  std::string with_prefix = "R" + stored(st);
  int status = 1;
  C_cptxt_modtxt(3, &st, nullptr, nullptr, nullptr, static_cast<int>(with_prefix.size()), with_prefix.data(), &status);
  ASSERT_EQ(status, 0);
  const ElementPointer t = member_of(set, qz::dm::kSlotText);
  const std::string before = stored(t);
  DLM_menu_change(13, 2, 0);  // the witness item is left chosen by the pick that ended it
  EXPECT_EQ(edit(1, set, {dlm::menu(2, 11), dlm::pick(source, 15, 20), dlm::end()}), 6);
  EXPECT_EQ(stored(t), "R" + before);
}

TEST_F(EditMenu, ItemsOutsideTheTableAreClearedBackToThePrompt) {
  ElementPointer set = horizontal();
  DialogueRun run;
  EXPECT_EQ(edit(1, set, {dlm::menu(2, 12), dlm::end()}, &run), 6);
  EXPECT_EQ(dlm::selected_item(menus_shown(run).back(), 2), 0) << "cleared";
  EXPECT_EQ(run.waits.size(), 2u);
}

TEST_F(EditMenu, ItemsRunOnlyOnTheDimensionsThatAdmitThem) {
  // Each item is left selected in the edit column, so the edit runs it at
  // once (after message 94), whatever the item states show. A refused item
  // shows what refused it and waits for a pick, or is cleared and the edit
  // prompts again (message 60); either way the dimension stays as it was,
  // to the byte. An admitted item runs its command, which prompts for
  // itself.
  struct State {
    bool locked = false;        // protected
    bool out_of_scale = false;  // value stored negative
    int subtype = 1;
    int kind = 3015;            // the set is of type 3016 for kind 3016, else 3015
  };
  struct Case {
    std::string what;
    int item;
    State state;
    std::vector<int> refusal;  // messages before the first wait; empty: the item runs
    int mask;                  // of that wait
  };
  const std::vector<int> cleared{94, 60}, notice{94, 277, 243};
  std::vector<Case> cases = {
      {"witness lines, subtype 1", 2, {}, {}, 0},
      {"witness lines, subtype 15", 2, {.subtype = 15}, {}, 0},
      {"out-of-scale mark", 4, {}, {}, 0},
      {"out-of-scale mark, marked", 4, {.out_of_scale = true}, {94, 85}, 1},
      {"out-of-scale mark, protected", 4, {.locked = true}, notice, 1},
      {"out-of-scale mark, protected and marked", 4, {.locked = true, .out_of_scale = true}, {94, 85}, 1},
      {"decimal places, marked", 5, {.out_of_scale = true}, {94, 85}, 1},
      {"decimal places, protected", 5, {.locked = true}, {}, 0},
      {"text, protected and marked", 6, {.locked = true, .out_of_scale = true}, notice, 1},
      {"text, marked", 6, {.out_of_scale = true}, {}, 0},
      {"text, protected", 6, {.locked = true}, {}, 0},
      {"tolerance, marked", 7, {.out_of_scale = true}, {94, 234}, 1},
      {"tolerance, angle", 7, {.subtype = 7}, {94, 275}, 1},
      {"tolerance, marked angle", 7, {.out_of_scale = true, .subtype = 7}, {94, 234}, 1},
      {"leader, kind 3019", 9, {.kind = 3019}, {}, 0},
      {"leader, kind 3021", 9, {.kind = 3021}, {}, 0},
      {"leader, kind 3016", 9, {.kind = 3016}, cleared, 0xF},
      {"leader, kind 3020", 9, {.kind = 3020}, cleared, 0xF},
      {"leader, kind 3021 angle", 9, {.subtype = 7, .kind = 3021}, cleared, 0xF},
      {"leader, kind 3021 arc length", 9, {.subtype = 8, .kind = 3021}, cleared, 0xF},
      {"second text height", 10, {.subtype = 3, .kind = 3021}, {}, 0},
      {"second text height, protected", 10, {.locked = true}, notice, 1},
      {"second text height, protected subtype 4", 10, {.locked = true, .subtype = 4}, notice, 1},
      {"second text height, subtype 4", 10, {.subtype = 4}, {94, 280}, 1},
      {"second text height, kind 3016", 10, {.kind = 3016}, {94, 280}, 1},
      {"second text height, kind 3020", 10, {.kind = 3020}, {94, 280}, 1},
  };
  for (int subtype : {4, 5, 6, 11, 14, 23, 24, 25, 26, 27}) {
    cases.push_back({"witness lines, subtype " + std::to_string(subtype), 2, {.subtype = subtype}, cleared, 0xF});
  }
  const std::vector<int> refusals{60, 85, 234, 243, 275, 277, 280};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const State& s = c.state;
    const Straight d = straight(s.out_of_scale ? -30.0 : 30.0, kFrame + "30" + kFrame, s.kind == 3016 ? 3016 : 3015,
                                s.subtype);
    ElementPointer set = d.set;
    C_utdim_st5dimgt(&set, static_cast<short>(s.kind));
    qz::pdu::protect(set, s.locked);
    const std::vector<std::int32_t> before = bytes_of(set);
    DLM_menu_change(13, 2, c.item);
    DialogueRun run;
    EXPECT_EQ(edit(1, set, {dlm::end()}, &run, with_remover()), 6);
    ASSERT_FALSE(run.waits.empty());
    const std::vector<int> shown = before_first_wait(run);
    if (c.refusal.empty()) {
      ASSERT_GE(shown.size(), 2u);
      EXPECT_EQ(shown[0], 94);
      EXPECT_EQ(std::count(refusals.begin(), refusals.end(), shown[1]), 0)
          << "refused: " << ::testing::PrintToString(shown);
      continue;
    }
    EXPECT_EQ(shown, c.refusal);
    EXPECT_EQ(run.waits[0].mask, c.mask);
    EXPECT_EQ(run.waits.size(), 1u);
    EXPECT_EQ(bytes_of(set), before) << "the dimension changed";
    DLM_menu_change(13, 2, 0);
    qz::pdu::protect(set, false);
  }
}

TEST_F(EditMenu, KeyedTextInATextOfTwoByteCells) {
  ElementPointer set = horizontal();
  const ElementPointer t = member_of(set, qz::dm::kSlotText);
  const int saved = KANJI.word(8);
  KANJI.word(8) = 11;
  std::string text = cells("R" + kFrame + "30" + kFrame);
  int st = 1;
  C_cptxt_modtxt(4, &t, nullptr, nullptr, nullptr, static_cast<int>(text.size()), text.data(), &st);
  KANJI.word(8) = saved;
  ASSERT_EQ(st, 0);
  DialogueRun run;
  EXPECT_EQ(edit(1, set, {dlm::key("AB"), dlm::end()}, &run), 6);
  EXPECT_EQ(stored(t), cells("R" + kFrame + kFrame + "AB")) << "the keyed bytes become cells";
  const auto keys = run.named("DLM_attn_keytext");
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].ints.at(0), 256) << "half the room: each byte takes a cell";
}

TEST_F(EditMenu, MenuSelections) {
  struct Case {
    const char* what;
    int mode;
    dlm::Step selection;
    int event;
    std::size_t waits;
  };
  const Case cases[] = {
      {"outside the menus ends", 1, dlm::menu(-1, 0), 5, 1},
      {"dimension menu: back to the prompt", 1, dlm::menu(1, 3), 6, 2},
      {"any selection ends mode 3", 3, dlm::menu(1, 3), 5, 1},
      {"any selection ends mode 5", 5, dlm::menu(2, 5), 5, 1},
      {"any selection ends mode 7", 7, dlm::menu(2, 5), 5, 1},
      {"change mode: dimension menu", 2, dlm::menu(1, 3), 6, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ElementPointer set = horizontal();
    DialogueRun run;
    dlm::Script script{c.selection};
    if (c.waits > 1) script.push_back(dlm::end());
    EXPECT_EQ(edit(c.mode, set, std::move(script), &run, with_remover()), c.event);
    EXPECT_EQ(run.waits.size(), c.waits);
  }
  // A selection made while an item runs is read again: outside the menus
  // it clears the item and ends the edit.
  ElementPointer set = horizontal();
  DialogueRun run;
  EXPECT_EQ(edit(1, set, {dlm::menu(2, 5), dlm::menu(-1, 0)}, &run), 5);
  EXPECT_EQ(dlm::selected_item(menus_shown(run).back(), 2), 0);
  // In the edit menu's own column it runs the new item at once.
  edit(1, set, {dlm::menu(2, 5), dlm::menu(2, 5), dlm::end()}, &run);
  std::size_t prompts = 0;
  for (const auto& m : run.messages) prompts += (m.kind == "pcmsgi" && m.number == 80) ? 1 : 0;
  EXPECT_EQ(prompts, 2u) << "decimal places twice";
}

TEST_F(EditMenu, AnItemSelectedBeforeTheFirstWaitLeavesTheEditPromptForIt) {
  // The additional-text item is left selected in the edit column, so the
  // edit runs it before its first wait. On a dimension that another part
  // owns (it may not be changed) the item does nothing and answers 0: the
  // edit goes to its wait, which must show the prompt that the mode and the
  // dimension's protection give, not a number left unset.
  struct Case {
    int mode;
    bool locked;
    int item_prompt;  // shown before the item runs
    int prompt;       // shown by the wait
  };
  const Case cases[] = {
      {1, false, 94, 60}, {1, true, 94, 56}, {11, false, 94, 60},
      {11, true, 94, 56}, {2, false, 277, 61}, {2, true, 277, 57},
  };
  // The set is put under a part instance (its view word names it).
  const ElementPointer owner = build->part_instance();
  const ElementPointer owned = horizontal();
  const RawModel raw{model};
  const std::int32_t view = raw.h(owned.index + 5);
  raw.set_h(owned.index + 5, owner.index);
  ASSERT_EQ(C_parts_modelm(&owned), 0) << "the part instance owns the dimension";
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << (c.locked ? ", protected" : ""));
    qz::pdu::protect(owned, c.locked);
    DLM_menu_change(13, 2, 11);
    ElementPointer set = owned;
    DialogueRun run;
    EXPECT_EQ(edit(c.mode, set, {dlm::end()}, &run, with_remover()), 6);
    ASSERT_EQ(run.waits.size(), 1u);
    EXPECT_EQ(run.waits[0].mask, c.locked ? 0xB : 0xF);
    EXPECT_EQ(before_first_wait(run), std::vector<int>{c.item_prompt});
    EXPECT_EQ(run.shown(), (std::vector<int>{c.item_prompt, c.prompt}));
    DLM_menu_change(13, 2, 0);
  }
  qz::pdu::protect(owned, false);
  raw.set_h(owned.index + 5, view);
}

TEST_F(EditMenu, ChangeModeTakesAnotherPickedDimension) {
  ElementPointer set = horizontal();
  const ElementPointer first = set;
  const ElementPointer other = made(1, {15, 60, 30, 0, 40, 30, 40, 0, -1});
  DialogueRun run;
  EXPECT_EQ(edit(2, set, {dlm::pick(other, 15, 60), dlm::end()}, &run, with_remover()), 6);
  EXPECT_EQ(set.index, other.index) << "the picked dimension is the one in hand";
  const std::vector<int> shown = run.shown();
  EXPECT_NE(std::find(shown.begin(), shown.end(), 17), shown.end());
  // In another mode such a pick leaves the edit with the pick pending.
  ElementPointer again = first;
  EXPECT_EQ(edit(1, again, {dlm::pick(other, 15, 60)}), 1);
  EXPECT_EQ(again.index, first.index);
}

TEST_F(EditMenu, APickedDimensionRunsThePendingItemUnderItsOwnProtection) {
  // Item 4 is refused on the first dimension (marked out of scale, message
  // 85 and a wait); the pick of a protected dimension makes that one the
  // dimension in hand, and the pending item is refused again for it, now
  // by its protection, and leaves it as it was.
  const Straight first = straight(-30.0, kFrame + "30" + kFrame);
  const ElementPointer other = made(1, {15, 60, 30, 0, 40, 30, 40, 0, -1});
  qz::pdu::protect(other);
  const std::vector<std::int32_t> before = bytes_of(other);
  ElementPointer set = first.set;
  DLM_menu_change(13, 2, 4);
  DialogueRun run;
  EXPECT_EQ(edit(2, set, {dlm::pick(other, 15, 60), dlm::end()}, &run, with_remover()), 6);
  EXPECT_EQ(set.index, other.index);
  const std::vector<int> shown = run.shown();
  EXPECT_NE(std::find(shown.begin(), shown.end(), 85), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), 243), shown.end()) << ::testing::PrintToString(shown);
  EXPECT_EQ(wait_masks(run), (std::vector<int>{1, 1}));
  EXPECT_EQ(bytes_of(other), before);
  DLM_menu_change(13, 2, 0);
}

TEST_F(EditMenu, ProtectedConfirmInChangeModeAsksForAPick) {
  ElementPointer set = horizontal();
  qz::pdu::protect(set);
  DialogueRun run;
  // Both move passes confirmed, then the notice and its wait for a pick.
  EXPECT_EQ(edit(2, set, {dlm::confirm(), dlm::confirm(), dlm::confirm(), dlm::end()}, &run, with_remover()), 6);
  const std::vector<int> shown = run.shown();
  EXPECT_NE(std::find(shown.begin(), shown.end(), 243), shown.end());
  EXPECT_EQ(run.waits.back().mask, 1);
}

TEST_F(EditMenu, ProtectedNoticeWaitsForAPick) {
  const ElementPointer plain = build->line(0, 80, 10, 80);
  int event = -1;
  DialogueRun run = run_dialogue([&] {
    C_fkdm1_dmpdelm(&event);
    return 1;
  }, {dlm::pick(plain, 5, 80)});
  EXPECT_EQ(event, 1);
  EXPECT_EQ(run.shown(), (std::vector<int>{277, 243}));
  ASSERT_EQ(run.waits.size(), 1u);
  EXPECT_EQ(run.waits[0].mask, 1);
  bool cleared10 = false;
  for (const auto& m : run.messages) cleared10 = cleared10 || (m.kind == "clrlin" && m.number == 10);
  EXPECT_TRUE(cleared10);
}

}  // namespace
}  // namespace qz::test
