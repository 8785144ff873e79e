// End-to-end tests of the parallel dimension command, run from the
// dimension menu through the scripted dialogue with the dimension previews
// removed: points, a line alone and a line with points, the zero-length
// stop, parallel lines in sequences and datum series, the baseline spacing,
// the datum choice by dimension type, the edit step with re-placement onto
// a picked dimension, the sequences and datum series carried on by the
// horizontal and vertical command, and a full model at the build.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "QZDM/creation_fixture.h"
#include "QZDM/internal/dm_members.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;
namespace qck = qz::dm::qck;

class Parallel : public DimCreate {
 protected:
  void SetUp() override {
    DimCreate::SetUp();
    use_type(2);
  }
  void use_type(int t) {
    C_merpl_setdim(t);
    C_utdim_stdimtyp(t);
  }
  // Runs the dimension function with item 3 chosen first, then the script
  // and an end.
  DialogueRun para(dlm::Script script, DialogueOptions options = DimPreviews::options()) {
    dlm::reset();
    script.insert(script.begin(), dlm::menu(1, 3));
    script.push_back(dlm::end());
    C_mgqry_update(1);  // the fixture's elements are kept
    return run_dialogue(C_fkdm2_maindm, std::move(script), options);
  }
  // The first two doubles of a loaded member slot (a line's normal).
  static std::vector<double> normal_of(std::size_t k) { return slot_reals(k, 2); }
  static bool contains(const std::vector<int>& shown, std::initializer_list<int> run) {
    return std::search(shown.begin(), shown.end(), run.begin(), run.end()) != shown.end();
  }
  // True when the numbers come in this order, others between them.
  static bool in_order(const std::vector<int>& shown, std::initializer_list<int> seq) {
    auto at = shown.begin();
    for (int n : seq) {
      at = std::find(at, shown.end(), n);
      if (at == shown.end()) return false;
      ++at;
    }
    return true;
  }
  void clear_dimensions() {
    for (const ElementPointer& d : dimensions()) {
      for (const ElementPointer& m : members(d)) qz::vmi1::take_out(m);
      qz::vmi1::take_out(d);
    }
  }
  // A line of the given unit normal through (x, y), parameters -20 to 20
  // about that point.
  ElementPointer line_with_normal(double a, double b, double x, double y) {
    const double t = b * x - a * y;
    return member(2, 0, {a, b, a * x + b * y, t - 20.0, t + 20.0});
  }
};

TEST_F(Parallel, TwoPointsMeasureAlongTheirSegment) {
  const ElementPointer a = build->point(0, 0), b = build->point(30, 40);
  const DialogueRun r = para({pick_on(a, 0, 0), pick_on(b, 30, 40), dlm::move(90, 5), dlm::indicate(100, 0)});
  EXPECT_TRUE(r.sound());
  const ElementPointer d = the_dimension();
  EXPECT_EQ(C_mgqry_getgt(&d), 3015);
  EXPECT_EQ(C_mgqry_getsgt(&d), 3);
  EXPECT_NEAR(special(d, 0), 50.0, 1e-9);
  const auto def = definition(d);
  EXPECT_NEAR(def[3], 0.0, 1e-9);
  EXPECT_NEAR(def[4], 0.0, 1e-9);
  EXPECT_NEAR(def[5], 30.0, 1e-9);
  EXPECT_NEAR(def[6], 40.0, 1e-9);
  // The dimension line runs along P1 P2, across w = (0.8, -0.6); the
  // builder turns its record round so that its parameter grows from the
  // first point to the second: its normal is -w.
  EXPECT_NEAR(def[7], -0.8, 1e-12);
  EXPECT_NEAR(def[8], 0.6, 1e-12);
  // The witness lines run along w.
  C_fkdm2_dmprim(&d);
  const auto n = normal_of(qz::dm::kSlotWitness1);
  EXPECT_NEAR(std::fabs(n[0] * 0.8 - n[1] * 0.6), 0.0, 1e-12) << "witness normal across w";
  ASSERT_EQ(r.previews.size(), 1u);
  EXPECT_EQ(r.previews[0].result, 1);
  EXPECT_TRUE(r.preview_left.empty());
  EXPECT_TRUE(contains(r.shown(), {40, 23})) << "the first prompt offers the datum form";
  EXPECT_TRUE(contains(r.shown(), {20})) << "the second-point prompt";
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Parallel, PointsThatDifferByAnyAmountGiveADimension) {
  struct Case {
    double dx;
    bool made;
  };
  for (const Case c : {Case{0.0, false}, Case{1e-9, true}}) {
    SCOPED_TRACE(c.dx);
    clear_dimensions();
    const ElementPointer a = build->point(5, 5), b = build->point(5 + c.dx, 5);
    dlm::Script s{pick_on(a, 5, 5), pick_on(b, 5 + c.dx, 5)};
    if (c.made) s.push_back(dlm::indicate(5, 20));
    const DialogueRun r = para(s);
    EXPECT_TRUE(r.sound());
    const std::vector<int> shown = r.shown();
    if (!c.made) {
      EXPECT_TRUE(dimensions().empty());
      EXPECT_TRUE(contains(shown, {20, 99, 40, 23})) << "message 99, then the first prompt";
      EXPECT_EQ(C_mgqry_getbrtb(&a), 0);
      EXPECT_EQ(C_mgqry_getbrtb(&b), 0);
    } else {
      EXPECT_EQ(std::count(shown.begin(), shown.end(), 99), 0);
      EXPECT_NEAR(special(the_dimension(), 0), 1e-9, 1e-15);
    }
  }
}

TEST_F(Parallel, APickedLineMeasuresItsLengthOrTheDistanceAlongIt) {
  struct Case {
    const char* what;
    bool points;  // two points after the line, else the position
    double value;
  };
  for (const Case c : {Case{"the line alone", false, 50.0}, Case{"two points along it", true, 6.0}}) {
    SCOPED_TRACE(c.what);
    clear_dimensions();
    const ElementPointer l = build->line(0, 0, 30, 40);
    const ElementPointer a = build->point(0, 0), b = build->point(10, 0);
    dlm::Script s{dlm::pick(l, 15, 20, l)};
    if (c.points) {
      s.push_back(pick_on(a, 0, 0));
      s.push_back(pick_on(b, 10, 0));
    }
    s.push_back(dlm::indicate(40, 0));
    const DialogueRun r = para(s);
    EXPECT_TRUE(r.sound());
    EXPECT_TRUE(contains(r.shown(), {41, 42})) << "the line-position prompt";
    const ElementPointer d = the_dimension();
    EXPECT_EQ(C_mgqry_getsgt(&d), 3);
    EXPECT_NEAR(special(d, 0), c.value, 1e-9);
  }
}

TEST_F(Parallel, ASecondLineIsTakenOnlyWhenParallelToTheFirst) {
  // w runs along the first line (y = 0); the second line's normal leans by
  // |w . v| from the first's.
  struct Case {
    const char* what;
    dlm::Script start;  // up to the first line's prompt
    double lean;
    bool taken;
  };
  auto baseline = [] { return dlm::Script{dlm::menu(1, 2), dlm::key("5")}; };
  const Case cases[] = {
      {"baseline, 0.99e-4", baseline(), 0.99e-4, true},
      {"baseline, 1e-4", baseline(), 1e-4, false},
      {"datum, 0.99e-4", {dlm::confirm()}, 0.99e-4, true},
      {"datum, 1e-4", {dlm::confirm()}, 1e-4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_dimensions();
    const ElementPointer first = line_with_normal(0.0, 1.0, 0, 0);
    const ElementPointer second = line_with_normal(c.lean, std::sqrt(1.0 - c.lean * c.lean), 0, 10);
    dlm::Script s = c.start;
    s.push_back(dlm::pick(first, 3, 0, first));
    s.push_back(dlm::pick(second, 3, 10, second));
    if (c.taken) s.push_back(dlm::indicate(30, 5));
    const DialogueRun r = para(s);
    EXPECT_TRUE(r.sound());
    const std::vector<int> shown = r.shown();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 99), 0) << "no message";
    if (c.taken) {
      EXPECT_NEAR(special(the_dimension(), 0), 10.0, 1e-2);
    } else {
      EXPECT_TRUE(dimensions().empty());
      // The second-point prompt (message 64 with 2 and 2) came twice.
      int asked = 0;
      for (const auto& m : r.messages) asked += m.number == 64 && m.ints == std::vector<int>{2, 2};
      EXPECT_EQ(asked, 2);
    }
  }
}

TEST_F(Parallel, TypeFiveOffersNoDatumAtTheFirstPrompt) {
  struct Case {
    int type;
    int mask;
  };
  for (const Case c : {Case{5, 1}, Case{2, 9}}) {
    SCOPED_TRACE(c.type);
    use_type(c.type);
    const DialogueRun r = para({});
    EXPECT_TRUE(r.sound());
    ASSERT_GE(r.waits.size(), 2u);
    EXPECT_EQ(r.waits[1].mask, c.mask) << "the command's first wait";
    const std::vector<int> shown = r.shown();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 23), c.mask == 9 ? 1 : 0);
  }
}

TEST_F(Parallel, KeyedBaselineSpacing) {
  struct Case {
    std::string keyed;
    double spacing;
  };
  for (const Case& c : {Case{"-5", 5.0}, Case{"-5,2", -5.0}, Case{"7", 7.0}}) {
    SCOPED_TRACE(c.keyed);
    const DialogueRun r = para({dlm::menu(1, 2), dlm::key(c.keyed)});
    EXPECT_TRUE(r.sound());
    EXPECT_DOUBLE_EQ(DMQCK.real(qck::kSpacingByte), c.spacing);
    EXPECT_TRUE(contains(r.shown(), {226, 86})) << "the spacing prompt";
    EXPECT_TRUE(contains(r.shown(), {86, 64})) << "then the sequence's first prompt";
  }
}

TEST_F(Parallel, EditStepReplacesTheLastDimensionOntoAPickedOne) {
  const ElementPointer a = build->point(0, 0), b = build->point(30, 0), c = build->point(60, 0);
  // D0 from a to b at y = 20; then D1 from b to c at y = 35, and from its
  // edit step D0 picked: D1 goes onto D0's line, its witness line at b
  // hidden under D0's.
  EXPECT_TRUE(para({pick_on(a, 0, 0), pick_on(b, 30, 0), dlm::indicate(15, 20)}).sound());
  const ElementPointer d0 = the_dimension();
  C_fkdm2_dmprim(&d0);
  const ElementPointer d0_line = slot_of(qz::dm::kSlotLine);
  const DialogueRun r = para({pick_on(b, 30, 0), pick_on(c, 60, 0), dlm::indicate(45, 35), dlm::pick(d0, 15, 20, d0_line)});
  EXPECT_TRUE(r.sound());
  const auto sets = dimensions();
  ASSERT_EQ(sets.size(), 2u);
  const ElementPointer placed = sets[1];
  EXPECT_NEAR(special(placed, 0), 30.0, 1e-9);
  C_fkdm2_dmprim(&placed);
  const ElementPointer line = slot_of(qz::dm::kSlotLine), wit1 = slot_of(qz::dm::kSlotWitness1);
  double a_end[2], b_end[2];
  C_fkdm1_dmendp(&line, a_end, b_end);
  EXPECT_NEAR(a_end[1], 20.0, 1e-9) << "on the picked dimension's line";
  EXPECT_NEAR(b_end[1], 20.0, 1e-9);
  EXPECT_EQ(C_mgqry_gethidb(&wit1), 1) << "the shared witness line";
  const std::vector<int> shown = r.shown();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 43), 2) << "the edit step again";
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Parallel, APickOfTheLastDimensionReturnsToItsEditStep) {
  const ElementPointer a = build->point(0, 0), b = build->point(30, 0);
  // A first run tells where the dimension and its line land; its elements
  // are then taken out last first, so that the second run's stores take the
  // same header slots again in the same order.
  const int end0 = RawModel{model}.header_end();
  EXPECT_TRUE(para({pick_on(a, 0, 0), pick_on(b, 30, 0), dlm::indicate(15, 20)}).sound());
  const ElementPointer made = the_dimension();
  C_fkdm2_dmprim(&made);
  const ElementPointer made_line = slot_of(qz::dm::kSlotLine);
  for (int e = RawModel{model}.header_end() - 12; e >= end0; e -= 12) qz::vmi1::take_out({model, e});
  ASSERT_TRUE(dimensions().empty());
  // Confirm in the edit step asks whether to take the dimension back; a
  // pick of the dimension itself there goes back to its edit.
  const DialogueRun r = para({pick_on(a, 0, 0), pick_on(b, 30, 0), dlm::indicate(15, 20), dlm::confirm(),
                              dlm::pick(made, 15, 20, made_line)});
  EXPECT_TRUE(r.sound());
  EXPECT_TRUE(in_order(r.shown(), {43, 44, 43})) << "edit, take-back question, edit again";
  ASSERT_EQ(dimensions().size(), 1u) << "kept";
  EXPECT_EQ(dimensions()[0].index, made.index);
}

TEST_F(Parallel, ABaselineSequenceRunsThroughTheHorizontalCommand) {
  const ElementPointer a = build->point(0, 0), b = build->point(30, 40), c = build->point(60, 80);
  const DialogueRun r = para({dlm::menu(1, 2), dlm::key("8"), pick_on(a, 0, 0), pick_on(b, 30, 40), dlm::move(70, 0),
                              dlm::indicate(80, 0), pick_on(c, 60, 80)});
  EXPECT_TRUE(r.sound());
  const auto sets = dimensions();
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_NEAR(special(sets[0], 0), 50.0, 1e-9);
  EXPECT_NEAR(special(sets[1], 0), 100.0, 1e-9) << "from the base point, along the same direction";
  for (const ElementPointer& d : sets) EXPECT_EQ(C_mgqry_getsgt(&d), 3);
  EXPECT_TRUE(contains(r.shown(), {227, 3})) << "the sequence-start prompt";
  EXPECT_TRUE(contains(r.shown(), {25})) << "the horizontal command's edit step";
  ASSERT_EQ(r.previews.size(), 1u);
  EXPECT_EQ(r.previews[0].result, 1) << "the horizontal command's preview result";
  // The second dimension line lies 8 further out than the first: further
  // from the measured points a, b, c on the side of the indicated (80, 0),
  // along (0.8, -0.6) across the measuring direction (0.6, 0.8).
  C_fkdm2_dmprim(&sets[0]);
  const auto l0 = slot_reals(qz::dm::kSlotLine, 3);
  C_fkdm2_dmprim(&sets[1]);
  const auto l1 = slot_reals(qz::dm::kSlotLine, 3);
  EXPECT_NEAR(l0[0] * l1[0] + l0[1] * l1[1], 1.0, 1e-12) << "parallel dimension lines, the same way";
  const auto out_of = [](const ElementPointer& set) {
    C_fkdm2_dmprim(&set);
    const ElementPointer line = qz::dm::slot(qz::dm::kSlotLine);
    double e1[2], e2[2];
    C_fkdm1_dmendp(&line, e1, e2);
    return std::array<double, 2>{0.8 * e1[0] - 0.6 * e1[1], 0.8 * e2[0] - 0.6 * e2[1]};
  };
  const auto o0 = out_of(sets[0]), o1 = out_of(sets[1]);
  EXPECT_GT(o0[0], 0.0) << "on the indicated side";
  for (int k = 0; k < 2; ++k) EXPECT_NEAR(o1[k] - o0[k], 8.0, 1e-9) << "end " << k;
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Parallel, DatumSeriesRunThroughTheHorizontalCommand) {
  struct Case {
    const char* what;
    int type;
    dlm::Script start;
    int subtype;
  };
  const Case cases[] = {
      {"datum form", 2, {dlm::confirm()}, 9},
      {"second datum form", 3, {dlm::menu(2, 1)}, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_dimensions();
    use_type(c.type);
    const ElementPointer a = build->point(0, 0), b = build->point(30, 40), e = build->point(60, 80);
    dlm::Script s = c.start;
    for (const dlm::Step& st : {pick_on(a, 0, 0), pick_on(b, 30, 40), dlm::indicate(80, 0), dlm::confirm(),
                                pick_on(e, 60, 80), dlm::indicate(90, 0), dlm::confirm()}) {
      s.push_back(st);
    }
    const DialogueRun r = para(s);
    EXPECT_TRUE(r.sound());
    EXPECT_TRUE(contains(r.shown(), {27, 31})) << "the datum-base prompt";
    // Each dimension of the series measures from the datum (0, 0) to its
    // own point along (0.6, 0.8), as it stands, in scale: its witness line
    // starts at that point.
    struct Measured {
      double x, y;
      double value;
      int seen;
    };
    Measured want[] = {{30, 40, 50.0, 0}, {60, 80, 100.0, 0}};
    for (const ElementPointer& d : dimensions()) {
      if (C_mgqry_getsgt(&d) != c.subtype) continue;
      C_fkdm2_dmprim(&d);
      const ElementPointer wit = qz::dm::slot(qz::dm::kSlotWitness1);
      double from[2] = {0, 0}, to[2] = {0, 0};
      C_fkdm1_dmendp(&wit, from, to);
      Measured* m = nullptr;
      for (Measured& w : want) {
        if (std::hypot(from[0] - w.x, from[1] - w.y) < 1e-9) m = &w;
      }
      ASSERT_NE(m, nullptr) << "a witness line from (" << from[0] << ", " << from[1] << ")\n" << dump_model(model);
      ++m->seen;
      EXPECT_NEAR(special(d, 0), m->value, 1e-9) << "to (" << m->x << ", " << m->y << ")";
    }
    for (const Measured& w : want) EXPECT_EQ(w.seen, 1) << "to (" << w.x << ", " << w.y << ")\n" << dump_model(model);
  }
}

TEST_F(Parallel, PreviewsOfASeriesPassOnTheHorizontalCommandsResult) {
  struct Case {
    const char* what;
    dlm::Script start;
    bool full;  // the preview's build finds the model full
    int result;
  };
  const Case cases[] = {
      {"baseline", {dlm::menu(1, 2), dlm::key("8")}, false, 1},
      {"stacked datum: the datum's own witness line too", {dlm::confirm(), dlm::menu(1, 3)}, false, 2},
      {"baseline, model full", {dlm::menu(1, 2), dlm::key("8")}, true, 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_dimensions();
    const ElementPointer a = build->point(0, 0), b = build->point(30, 40);
    dlm::Script s = c.start;
    s.push_back(pick_on(a, 0, 0));
    s.push_back(pick_on(b, 30, 40));
    s.push_back(dlm::move(70, 0));
    if (c.full) qz::vmi1::fail_store(1);
    const DialogueRun r = para(s);
    qz::vmi1::fail_store(0);
    EXPECT_TRUE(r.sound());
    ASSERT_EQ(r.previews.size(), 1u);
    EXPECT_EQ(r.previews[0].result, c.result);
    EXPECT_TRUE(dimensions().empty());
  }
}

TEST_F(Parallel, TheFirstPreviewOfASeriesIsParallelAfterAnAutomaticDimension) {
  const ElementPointer a = build->point(0, 0), b = build->point(30, 40);
  // The horizontal command in its automatic mode, left at its second
  // element.
  int out = 0;
  dlm::reset();
  const DialogueRun automatic = run_dialogue(
      [&out] {
        DLM_menu_setblock(15);
        DLM_msg_setblock(15);
        int event = 0;
        DLM_attn_attn(1, &event);
        C_fkdm1_dmhzvt(0, &out);
        DLM_msg_endblock(15);
        DLM_menu_endblock(15);
        return 1;
      },
      {pick_on(a, 0, 0), dlm::end()}, DimPreviews::options());
  EXPECT_TRUE(automatic.sound());
  // A baseline sequence's first preview, the cursor straight above the
  // middle of the points: the parallel dimension, not a horizontal one.
  std::vector<int> subtypes;
  std::vector<double> values;
  DialogueOptions o = DimPreviews::options();
  o.remover = [&subtypes, &values, inner = o.remover](const ElementPointer& e) {
    subtypes.push_back(C_mgqry_getsgt(&e));
    values.push_back(special(e, 0));
    inner(e);
  };
  const DialogueRun r =
      para({dlm::menu(1, 2), dlm::key("8"), pick_on(a, 0, 0), pick_on(b, 30, 40), dlm::move(15, 60)}, o);
  EXPECT_TRUE(r.sound());
  ASSERT_EQ(subtypes.size(), 1u);
  EXPECT_EQ(subtypes[0], 3);
  EXPECT_NEAR(values[0], 50.0, 1e-9);
}

TEST_F(Parallel, AFullModelAtTheBuildRestartsAtTheFirstPrompt) {
  const ElementPointer a = build->point(0, 0), b = build->point(30, 40);
  qz::vmi1::fail_store(1);
  const DialogueRun r = para({pick_on(a, 0, 0), pick_on(b, 30, 40), dlm::indicate(80, 0), pick_on(a, 0, 0),
                              pick_on(b, 30, 40), dlm::indicate(80, 0)});
  qz::vmi1::fail_store(0);
  EXPECT_TRUE(r.sound());
  EXPECT_TRUE(contains(r.shown(), {24, 3, 40, 23})) << "the first prompt after the failed build";
  EXPECT_NEAR(special(the_dimension(), 0), 50.0, 1e-9) << "the second try";
  EXPECT_EQ(C_mgqry_getbrtb(&a), 0);
  EXPECT_EQ(C_mgqry_getbrtb(&b), 0);
}

TEST_F(Parallel, ANewDimensionFromTheEditStepMeasuresItsOwnTwoPoints) {
  // Two points, then from the edit step two more: the second dimension
  // measures the two new points. (The second-point prompt of a single
  // dimension offers points only.)
  const ElementPointer a = build->point(0, 0), b = build->point(20, 0);
  const ElementPointer p = build->point(0, 30), q = build->point(40, 30);
  const DialogueRun r = para({pick_on(a, 0, 0), pick_on(b, 20, 0), dlm::indicate(10, -20), pick_on(p, 0, 30),
                              pick_on(q, 40, 30), dlm::indicate(20, 50)});
  EXPECT_TRUE(r.sound());
  const auto sets = dimensions();
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_NEAR(special(sets[0], 0), 20.0, 1e-9);
  EXPECT_NEAR(special(sets[1], 0), 40.0, 1e-9);
  const auto def = definition(sets[1]);
  EXPECT_NEAR(std::hypot(def[5] - 40.0, def[6] - 30.0), 0.0, 1e-9) << "P2 is the picked point";
}

}  // namespace
}  // namespace qz::test
