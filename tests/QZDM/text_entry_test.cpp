// End-to-end tests of the text command of one dimension through the
// scripted dialogue: the half turn and its justification exchange, the
// prompts and offers by subtype, the keyed text taken back through the text
// entry, out-of-scale texts, protected dimensions, the placement of a datum
// text at a point, at a picked point element or at another dimension's text
// with its preview (a picked line refused), and the edit menu's item 6.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "QZDM/command_run.h"
#include "QZDM/dm_change_fixture.h"
#include "support/dim_preview.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzpd1.h"
#include "qztin.h"
#include "qzut1.h"
#include "qzvmi1.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;
namespace dta = qz::dm::dta;

class TextEntry : public DimChange {
 protected:
  void SetUp() override {
    DimChange::SetUp();
    use_text_member_writer();
    DMDTA.word(dta::kMenuItem) = 1;
  }

  // A text at angle and justification.
  static void turn_to(const ElementPointer& t, int angle, int just) {
    TextParameters p = parameters(t);
    p.ints[0] = angle;
    p.ints[5] = just;
    int status = 1;
    C_cptxt_modtxt(2, &t, nullptr, nullptr, &p, 0, nullptr, &status);
  }
  static std::array<int, 2> angle_and_just(const ElementPointer& t) {
    const TextParameters p = parameters(t);
    return {p.ints[0], p.ints[5]};
  }

  // A datum dimension: dimension line from (0, start_y) to (end, end_y);
  // its witness line upright at x = `end`, from (end, 0) up to (end, 40),
  // or, measured from above, from (end, 40) down to (end, 0);
  // its text at (end, text_y); a leader when asked.
  struct DatumDim {
    ElementPointer set, line, wit, text, leg1, leg2;
  };
  DatumDim datum(int subtype, double end, double text_y, bool leader = false, double start_y = 20.0,
              double end_y = 20.0, bool from_above = false) {
    DatumDim d;
    d.line = line(1, 0.0, start_y, end, end_y);
    d.wit = from_above ? line(2, end, 40.0, end, 0.0) : line(2, end, 0.0, end, 40.0);
    d.text = text(kFrame + "30" + kFrame, end, text_y);
    std::vector<ElementPointer> list = {d.line, d.wit, d.text};
    if (leader) {
      d.leg1 = line(4, end, 22.0, end + 5.0, 27.0);
      d.leg2 = line(5, end + 5.0, 27.0, end + 10.0, 27.0);
      list.push_back(d.leg1);
      list.push_back(d.leg2);
    }
    d.set = loaded(3015, subtype, {end, 0.0, 0.0, end}, list);
    C_utdim_st5dimgt(&d.set, 3015);
    return d;
  }

  int run_text(const ElementPointer& dim, dlm::Script script, DialogueRun* out = nullptr,
               const DialogueOptions& options = DimPreviews::options()) {
    const int event =
        run_event_command([&](int* e) { C_fkdm2_dmtext(&dim, e); }, std::move(script), out, options);
    EXPECT_EQ(KANJI.word(8), 0);
    return event;
  }
};

TEST_F(TextEntry, AConfirmTurnsTheTextByHalfATurn) {
  struct Case {
    int subtype, angle, just;
    std::array<int, 2> after;
  };
  const Case cases[] = {
      {1, 1800, 2, {0, 2}},   {1, 2700, 4, {900, 4}}, {1, 0, 2, {1800, 2}},
      {9, 0, 4, {1800, 0}},   {10, 900, 0, {2700, 4}}, {17, 0, 4, {1800, 0}},
      {18, 0, 0, {1800, 4}},  {9, 0, 2, {1800, 2}},   // only 4 and 0 are exchanged
      {21, 0, 4, {1800, 4}},  // the placed datum texts keep their justification here
      {22, 0, 0, {1800, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "subtype " << c.subtype << " angle " << c.angle);
    const Straight d = straight(30.0, kFrame + "30" + kFrame, 3015, c.subtype);
    turn_to(d.text, c.angle, c.just);
    DialogueRun run;
    EXPECT_EQ(run_text(d.set, {dlm::confirm(), dlm::end()}, &run), 6);
    EXPECT_EQ(angle_and_just(d.text), c.after);
    EXPECT_EQ(run.shown(), (std::vector<int>{208, 208}));
    ASSERT_EQ(run.waits.size(), 2u);
    EXPECT_EQ(run.waits[0].mask, 13);
    EXPECT_EQ(run.named("DLM_tin_reselm").size(), 1u) << "the turned text leaves the entry";
    EXPECT_EQ(run.named("DLM_tin_putelm").size(), 2u) << "and comes back to it";
  }
}

TEST_F(TextEntry, PromptsAndOffersFollowTheDimension) {
  struct Case {
    const char* what;
    int type, subtype;
    short code;
    int menu_item;
    int message, mask;
  };
  const Case cases[] = {
      {"a type-3016 dimension", 3016, 1, 0, 1, 84, 5},
      {"a curve dimension", 3015, 12, 0, 1, 84, 5},
      {"a 3021 angle", 3015, 7, 3021, 1, 84, 5},
      {"a 3021 radius", 3015, 25, 3021, 1, 84, 5},
      {"a datum dimension from the change command", 3015, 9, 3015, 11, 206, 13},
      {"a placed datum dimension", 3015, 22, 3015, 11, 206, 13},
      {"a datum dimension of another item", 3015, 9, 3015, 1, 208, 13},
      {"a datum dimension of another type code", 3015, 10, 3019, 11, 208, 13},
      {"subtype 13", 3015, 13, 0, 1, 207, 5},
      {"a plain dimension", 3015, 2, 0, 1, 208, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Straight d = straight(30.0, kFrame + "30" + kFrame, c.type, c.subtype);
    if (c.code != 0) C_utdim_st5dimgt(&d.set, c.code);
    DMDTA.word(dta::kMenuItem) = c.menu_item;
    DialogueRun run;
    EXPECT_EQ(run_text(d.set, {dlm::end()}, &run), 6);
    EXPECT_EQ(run.shown(), (std::vector<int>{c.message}));
    ASSERT_EQ(run.waits.size(), 1u);
    EXPECT_EQ(run.waits[0].mask, c.mask);
  }
  // Dimension type 3 offers the placement whatever the menu item.
  const Straight d = straight(30.0, kFrame + "30" + kFrame, 3015, 9);
  C_utdim_st5dimgt(&d.set, 3015);
  DMDTA.word(dta::kDimensionType) = 3;
  DialogueRun run;
  EXPECT_EQ(run_text(d.set, {dlm::end()}, &run), 6);
  EXPECT_EQ(run.shown(), (std::vector<int>{206}));
}

TEST_F(TextEntry, AKeyedTextIsTakenBackAndSubtype13IsNotTurned) {
  const Straight d = straight(30.0, kFrame + "30" + kFrame, 3015, 13);
  turn_to(d.text, 0, 2);
  DialogueRun run;
  EXPECT_EQ(run_text(d.set, {dlm::key("R" + kFrame + "31" + kFrame), dlm::end()}, &run), 6);
  EXPECT_EQ(stored(d.text), "R" + kFrame + "31" + kFrame);
  EXPECT_EQ(qz::tin::taken(), (std::vector<std::string>{"R" + kFrame + "31" + kFrame}));
  EXPECT_EQ(angle_and_just(d.text), (std::array<int, 2>{0, 2}));
  ASSERT_EQ(run.named("DLM_tin_putelm").size(), 2u);
  EXPECT_EQ(run.named("DLM_tin_putelm")[0].ints, (std::vector<int>{d.set.model, d.set.index, 0}))
      << "the entry is handed the dimension";
  EXPECT_EQ(run.named("DLM_msg_clrlin").size(), 1u) << "line 3 stays after a key-in, goes after the end";
}

TEST_F(TextEntry, AnOutOfScaleTextIsEditedWithoutItsValueMarkers) {
  const Straight d = straight(-30.0, kFrame + "30" + kFrame);
  KANJI.word(7) = 3;
  DialogueRun run;
  EXPECT_EQ(run_text(d.set, {dlm::end()}, &run), 6);
  EXPECT_EQ(stored(d.text), "30") << "the markers are gone from the model before the entry gets the text";
  EXPECT_EQ(DMTXT.word(qz::dm::txt::kWholeLenWord), 2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(DMTXT.bytes(qz::dm::txt::kWholeByte, 2).data()), 2), "30");
  const auto put = run.named("DLM_tin_putelm");
  ASSERT_EQ(put.size(), 1u);
}

TEST_F(TextEntry, AProtectedDimensionHasNoTextEntryButIsStillTurned) {
  struct Case {
    int subtype;
    short code;
    int menu_item;
    int message, mask;
  };
  const Case cases[] = {{1, 0, 1, 244, 9}, {13, 0, 1, 243, 1}, {9, 3015, 11, 232, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subtype);
    const Straight d = straight(30.0, kFrame + "30" + kFrame, 3015, c.subtype);
    if (c.code != 0) C_utdim_st5dimgt(&d.set, c.code);
    DMDTA.word(dta::kMenuItem) = c.menu_item;
    qz::pdu::protect(d.set);
    DialogueRun run;
    EXPECT_EQ(run_text(d.set, {dlm::end()}, &run), 6);
    EXPECT_EQ(run.shown(), (std::vector<int>{c.message}));
    ASSERT_EQ(run.waits.size(), 1u);
    EXPECT_EQ(run.waits[0].mask, c.mask) << "no key-in";
    EXPECT_TRUE(run.named("DLM_tin_start").empty());
    EXPECT_TRUE(run.named("DLM_tin_putelm").empty());
    bool cleared = false;
    for (const auto& m : run.messages) cleared = cleared || (m.kind == "clrfld" && m.number == 243);
    EXPECT_TRUE(cleared);
  }
  const Straight d = straight(30.0, kFrame + "30" + kFrame);
  qz::pdu::protect(d.set);
  EXPECT_EQ(run_text(d.set, {dlm::confirm(), dlm::end()}), 6);
  EXPECT_EQ(angle_and_just(d.text), (std::array<int, 2>{1800, 2}));
}

TEST_F(TextEntry, TheTextEntryIsClosedOnEveryWayOut) {
  const Straight d = straight(30.0, kFrame + "30" + kFrame);
  const ElementPointer plain = line(0, 0, 50, 40, 50);
  struct Case {
    const char* what;
    dlm::Script script;
    int event;
  };
  const Case cases[] = {
      {"end", {dlm::end()}, 6},
      {"menu", {dlm::menu(1, 3)}, 5},
      {"pick", {dlm::pick(plain, 20, 50)}, 1},
      {"key-in, then a menu", {dlm::key("a"), dlm::menu(2, 3)}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DialogueRun run;
    EXPECT_EQ(run_text(d.set, c.script, &run), c.event);
    EXPECT_FALSE(qz::tin::is_open());
    EXPECT_EQ(run.named("DLM_tin_start").size(), 1u);
    EXPECT_EQ(run.named("DLM_tin_end").size(), 1u);
    EXPECT_EQ(run.named("DLM_attn_mnuslt").size(), c.event == 5 ? 1u : 0u) << "a menu pick is read";
  }
}

TEST_F(TextEntry, ADatumTextPlacedAtAnAlignedDimensionLosesItsLeader) {
  DMDTA.word(dta::kMenuItem) = 11;
  const DatumDim a = datum(21, 30.0, 22.0, true);
  const DatumDim b = datum(9, 50.0, 25.0);
  turn_to(a.text, 900, 4);
  DialogueRun run;
  EXPECT_EQ(run_text(a.set, {dlm::confirm(), dlm::pick(b.set, 50.0, 25.0), dlm::end()}, &run), 6);
  EXPECT_EQ(C_mgqry_getsgt(&a.set), 9);
  EXPECT_FALSE(has_member(a.set, a.leg1));
  EXPECT_FALSE(has_member(a.set, a.leg2));
  EXPECT_FALSE(DimPreviews::stored(a.leg1));
  EXPECT_EQ(position(a.text), (std::array<double, 2>{30.0, 25.0}));
  EXPECT_EQ(angle_and_just(a.text), (std::array<int, 2>{0, 2})) << "turned to the datum angle";
  EXPECT_EQ(run.shown(), (std::vector<int>{206, 209}));
  ASSERT_EQ(run.waits.size(), 3u);
  EXPECT_EQ(run.waits[1].mask, 3);
  EXPECT_TRUE(run.waits[1].armed);
  EXPECT_EQ(run.named("DLM_tin_end").size(), 1u) << "closed once, when the placement starts";
}

TEST_F(TextEntry, APlacementThatIsNotAlignedKeepsLeaderAndSubtype) {
  DMDTA.word(dta::kMenuItem) = 11;
  struct Case {
    const char* what;
    double b_start_y, b_end_y, b_text_y;
  };
  const Case cases[] = {
      {"not parallel", 20.0, 40.0, 45.0},
      {"parallel on another line", 10.0, 10.0, 30.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DatumDim a = datum(21, 30.0, 22.0, true);
    const DatumDim b = datum(9, 50.0, c.b_text_y, false, c.b_start_y, c.b_end_y);
    turn_to(a.text, 900, 4);
    EXPECT_EQ(run_text(a.set, {dlm::confirm(), dlm::pick(b.set, 50.0, c.b_text_y), dlm::end()}), 6);
    EXPECT_EQ(position(a.text), (std::array<double, 2>{30.0, c.b_text_y})) << "the text moves";
    EXPECT_EQ(C_mgqry_getsgt(&a.set), 21);
    EXPECT_TRUE(has_member(a.set, a.leg1));
    EXPECT_TRUE(has_member(a.set, a.leg2));
    EXPECT_EQ(angle_and_just(a.text), (std::array<int, 2>{900, 4})) << "not turned";
  }
}

TEST_F(TextEntry, AnIndicatedPointPlacesTheTextAlongItsWitnessLine) {
  DMDTA.word(dta::kMenuItem) = 11;
  const DatumDim a = datum(9, 30.0, 22.0, true);
  EXPECT_EQ(run_text(a.set, {dlm::confirm(), dlm::indicate(33.0, 28.0), dlm::indicate(33.0, 5.0), dlm::end()}), 6);
  EXPECT_EQ(position(a.text), (std::array<double, 2>{30.0, 28.0})) << "a point below the line is refused";
  EXPECT_EQ(C_mgqry_getsgt(&a.set), 21);
  EXPECT_FALSE(has_member(a.set, a.leg1));
}

TEST_F(TextEntry, APickedPositionPlacesTheTextAsAnIndicatedOneAndAnyOtherPickIsRefused) {
  // A picked point element is a position: the text goes where an indicated
  // point there would put it (its foot on the witness line, beyond the
  // crossing with the dimension line at (30, 20) as seen from the witness
  // line's start), and the leader goes. A picked plain text is neither a
  // position nor a dimension: the dimension stays as it was and the
  // placement waits again. Measured from above, the witness line starts at (30, 40), so
  // the foot (30, 0) of the origin lies beyond the crossing: a pick taken
  // for a position at (0, 0) would move the text there.
  DMDTA.word(dta::kMenuItem) = 11;
  struct Case {
    const char* what;
    bool from_above;
    double text_y;                 // where the text stands first
    std::array<double, 2> point;   // the picked point element
    double placed_y;               // its foot on the witness line
  };
  const Case cases[] = {
      {"measured from below", false, 22.0, {33.0, 28.0}, 28.0},
      {"measured from above", true, 18.0, {33.0, 12.0}, 12.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The pick names the point element itself, or a line through it
    // with the point as the element under the pick: the position is the
    // point's, never read from the line.
    for (const bool through_line : {false, true}) {
      SCOPED_TRACE(through_line ? "picked on a line through the point" : "picked on the point");
      const DatumDim a = datum(9, 30.0, c.text_y, true, 20.0, 20.0, c.from_above);
      const ElementPointer p = build->point(c.point[0], c.point[1]);
      const ElementPointer picked =
          through_line ? line(0, c.point[0] - 10.0, c.point[1], c.point[0] + 10.0, c.point[1]) : p;
      EXPECT_EQ(run_text(a.set, {dlm::confirm(), dlm::pick(picked, c.point[0], c.point[1], p), dlm::end()}), 6);
      EXPECT_EQ(position(a.text), (std::array<double, 2>{30.0, c.placed_y}));
      EXPECT_EQ(C_mgqry_getsgt(&a.set), 21) << "a moved datum text";
      EXPECT_FALSE(has_member(a.set, a.leg1));
      EXPECT_FALSE(has_member(a.set, a.leg2));
    }
    {
      const DatumDim a = datum(9, 30.0, c.text_y, true, 20.0, 20.0, c.from_above);
      const ElementPointer l = build->text(45.0, 30.0, "A");
      DialogueRun run;
      EXPECT_EQ(run_text(a.set, {dlm::confirm(), dlm::pick(l, 45.0, 30.0, l), dlm::end()}, &run), 6);
      EXPECT_EQ(position(a.text), (std::array<double, 2>{30.0, c.text_y}));
      EXPECT_EQ(C_mgqry_getsgt(&a.set), 9);
      EXPECT_TRUE(has_member(a.set, a.leg1));
      EXPECT_TRUE(has_member(a.set, a.leg2));
      int placement_waits = 0;
      for (const auto& w : run.waits) placement_waits += w.mask == 3;
      EXPECT_EQ(placement_waits, 2) << "the placement asks again after the refused pick";
    }
  }
}

TEST_F(TextEntry, ThePlacementPreviewMovesACopy) {
  DMDTA.word(dta::kMenuItem) = 11;
  const DatumDim a = datum(9, 30.0, 22.0);
  const int elements = count_elements(model);
  DialogueRun run;
  EXPECT_EQ(run_text(a.set, {dlm::confirm(), dlm::move(31.0, 35.0), dlm::end()}, &run), 6);
  ASSERT_EQ(run.previews.size(), 1u);
  EXPECT_EQ(run.previews[0].result, 1);
  EXPECT_EQ(position(a.text), (std::array<double, 2>{30.0, 22.0})) << "the dimension stays";
  EXPECT_EQ(C_mgqry_getsgt(&a.set), 9);
  EXPECT_EQ(count_elements(model), elements);

  // A cursor the text move refuses (the foot on the witness line lies
  // before its crossing with the dimension line): no copy is shown.
  DialogueRun refused;
  EXPECT_EQ(run_text(a.set, {dlm::confirm(), dlm::move(33.0, 5.0), dlm::end()}, &refused), 6);
  ASSERT_EQ(refused.previews.size(), 1u);
  EXPECT_EQ(refused.previews[0].result, 0);
  EXPECT_TRUE(refused.previews[0].elements.empty());
  EXPECT_EQ(count_elements(model), elements) << "the copy went again";
  EXPECT_EQ(position(a.text), (std::array<double, 2>{30.0, 22.0}));

  struct Case {
    long fail;
    int result;
    std::size_t named;
  };
  for (const Case c : {Case{2, 10001, 1}, Case{3, 10002, 2}}) {
    SCOPED_TRACE(c.result);
    qz::vmi1::fail_store(0);
    int event = 0;
    DialogueRun failed = run_dialogue([&] {
      qz::vmi1::fail_store(c.fail);
      C_fkdm2_dmtext(&a.set, &event);
      return 1;
    }, {dlm::confirm(), dlm::move(31.0, 35.0), dlm::end()}, DimPreviews::options());
    qz::vmi1::fail_store(0);
    ASSERT_EQ(failed.previews.size(), 1u);
    EXPECT_EQ(failed.previews[0].result, c.result);
    EXPECT_EQ(failed.previews[0].elements.size(), c.named);
    EXPECT_EQ(count_elements(model), elements) << "nothing left behind";
  }
}

TEST_F(TextEntry, TheDatumAngleFollowsTheLineOrTheViewAxis) {
  const DatumDim a = datum(9, 30.0, 22.0);
  turn_to(a.text, 900, 4);
  C_fkdm2_dmtext_datum_angle(&a.set);
  EXPECT_EQ(angle_and_just(a.text), (std::array<int, 2>{0, 2}));
  const Straight plain = straight(30.0, kFrame + "30" + kFrame, 3015, 1);
  turn_to(plain.text, 900, 4);
  C_fkdm2_dmtext_datum_angle(&plain.set);
  EXPECT_EQ(angle_and_just(plain.text), (std::array<int, 2>{900, 4})) << "only datum subtypes";
}

TEST_F(TextEntry, TheEditMenuRunsTheTextAsItsItem6) {
  DMDTA.word(dta::kMenuItem) = 11;
  const Straight d = straight(30.0, kFrame + "30" + kFrame);
  turn_to(d.text, 0, 2);
  ElementPointer in_hand = d.set;
  EXPECT_EQ(edit(2, in_hand, {dlm::menu(2, 6), dlm::confirm(), dlm::end()}, nullptr, DimPreviews::options()), 6);
  EXPECT_EQ(angle_and_just(d.text), (std::array<int, 2>{1800, 2}));

  // An out-of-scale protected dimension is refused.
  const Straight p = straight(-30.0, kFrame + "30" + kFrame);
  qz::pdu::protect(p.set);
  DialogueRun run;
  in_hand = p.set;
  EXPECT_EQ(edit(2, in_hand, {dlm::menu(2, 6), dlm::end()}, &run, DimPreviews::options()), 6);
  const std::vector<int> shown = run.shown();
  EXPECT_NE(std::find(shown.begin(), shown.end(), 243), shown.end());
  EXPECT_TRUE(run.named("DLM_tin_start").empty());
}


}  // namespace
}  // namespace qz::test
