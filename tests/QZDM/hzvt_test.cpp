// Tests of the horizontal and vertical command, run end to end from the
// dimension menu through the dialogue harness with the dimension preview
// remover: single dimensions between points and lines, sequences, take
// back, datum dimensioning and the automatic mode; and the direction
// sectors of the automatic mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "QZDM/internal/dm_members.h"
#include "dm_fixture.h"
#include "qzdlm.h"
#include "qzvmi1.h"
#include "support/dim_preview.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;
namespace dta = qz::dm::dta;
namespace qck = qz::dm::qck;

class Hzvt : public DimModel {
 protected:
  void SetUp() override {
    DimModel::SetUp();
    C_utdim_stdimtyp(2);
    C_mgqry_update(1);  // the fixture's elements are kept
  }

  // The live elements of the model.
  std::set<int> live_elements() const {
    RawModel m{model};
    std::set<int> out;
    for (std::int32_t e = 1; e < m.header_end(); e += 12) {
      if (m.live(e)) out.insert(e);
    }
    return out;
  }
  // The dimension sets (3015, 3016) of the model, in storing order.
  std::vector<ElementPointer> dimension_sets() const {
    std::vector<ElementPointer> out;
    for (int e : live_elements()) {
      const ElementPointer p{model, e};
      const int t = C_mgqry_getgt(&p);
      if (t == 3015 || t == 3016) out.push_back(p);
    }
    return out;
  }
  static double value_of(const ElementPointer& set) { return special(set, 0); }
  // The member of a set whose header subtype is `kind` (the n-th of them).
  static ElementPointer member_of_kind(const ElementPointer& set, int type, int kind, int n = 0) {
    for (const ElementPointer& m : members(set)) {
      if (C_mgqry_getgt(&m) == type && C_mgqry_getsgt(&m) == kind && n-- == 0) return m;
    }
    return {};
  }
  DialogueRun run(dlm::Script script, DialogueOptions base = {}) {
    dlm::reset();  // no menu selection of an earlier run
    return run_dialogue(C_fkdm2_maindm, std::move(script), DimPreviews::options(base));
  }
  static dlm::Step pick_point(const ElementPointer& p, double x, double y) { return dlm::pick(p, x, y, p); }
  // A horizontal dimension from (0, 0) to (30, 10) with its line at y = 20,
  // and the two points (50, 5) and (80, 0) of a second one that is to be
  // lined up with it.
  struct Realignment {
    ElementPointer c, d;        // the second one's points
    ElementPointer first;       // the first dimension
    ElementPointer first_line;  // and its dimension line
  };
  Realignment realignment() {
    const ElementPointer a = build->point(0.0, 0.0), b = build->point(30.0, 10.0);
    Realignment g{build->point(50.0, 5.0), build->point(80.0, 0.0), {}, {}};
    C_mgqry_update(1);
    const DialogueRun r =
        run({dlm::menu(1, 1), pick_point(a, 0, 0), pick_point(b, 30, 10), dlm::indicate(15.0, 20.0), dlm::end()});
    EXPECT_TRUE(r.sound());
    const auto sets = dimension_sets();
    if (sets.size() != 1u) return g;
    g.first = sets[0];
    C_fkdm2_dmprim(&g.first);
    g.first_line = qz::dm::slot(qz::dm::kSlotLine);
    return g;
  }
  static bool contains(const std::vector<int>& shown, std::initializer_list<int> run) {
    return std::search(shown.begin(), shown.end(), run.begin(), run.end()) != shown.end();
  }
};

// ------------------------------------------------------ direction sectors --

TEST(Cklocate, SectorsOfTheCursorAroundTheMidPoint) {
  struct Case {
    double nx, ny;  // normal in view coordinates (identity axis)
    double phi;     // direction of the cursor from the mid point
    int mode;
  };
  const double half_pi = 1.570796326794897;
  const Case cases[] = {
      {0.6, 0.8, 0.5, 3},                   // first case, row 1 (0.464 .. 1.249)
      {0.6, 0.8, 1.4, 1},                   // row 2 up to 3pi/4
      {0.6, 0.8, 3.0, 2},                   // row 3
      {0.6, 0.8, 0.5 + 3.141592653589793, 3},  // row 4, the opposite side
      {0.6, 0.8, 0.1, 2},                   // below a: the last row
      {0.6, -0.8, 2.214, 3},                // second case: theta + pi
      {0.6, -0.8, half_pi, 1},              // straight above
      {0.6, -0.8, 0.3, 2},
      {0.6, -0.8, 2.214 + 3.141592653589793, 3},
  };
  for (const Case& c : cases) {
    const double mid[2] = {10.0, -4.0};
    const double points[4] = {mid[0] - 5.0, mid[1] - 3.0, mid[0] + 5.0, mid[1] + 3.0};
    const double cursor[2] = {mid[0] + 20.0 * std::cos(c.phi), mid[1] + 20.0 * std::sin(c.phi)};
    const double normal[2] = {c.nx, c.ny};
    int mode = 0;
    C_fkdm1_cklocate(cursor, normal, points, &mode);
    EXPECT_EQ(mode, c.mode) << "normal (" << c.nx << ", " << c.ny << "), phi " << c.phi;
  }
}

TEST(Cklocate, TheStoredDiagonalsLieJustAboveTheExactOnes) {
  // Cursors exactly on a diagonal: the stored pi/4 and 3pi/4 lie above the
  // nearest doubles, so the exact diagonal falls on the side below them.
  struct Case {
    double nx, ny, cx, cy;
    int mode;
  };
  const Case cases[] = {
      {0.6, 0.8, -1.0, 1.0, 1},   // first case: phi <= c (3pi/4 stored) still row 2
      {0.6, -0.8, 1.0, 1.0, 2},   // second case: phi < a (pi/4 stored) falls through to the last row
      {0.6, -0.8, 1.0, 1.0000000000000004, 1},  // phi is the stored pi/4 itself: the bound counts, row 1
  };
  const double points[4] = {0.0, 0.0, 0.0, 0.0};
  for (const Case& c : cases) {
    const double cursor[2] = {c.cx, c.cy}, normal[2] = {c.nx, c.ny};
    int mode = 0;
    C_fkdm1_cklocate(cursor, normal, points, &mode);
    EXPECT_EQ(mode, c.mode) << "normal (" << c.nx << ", " << c.ny << "), cursor (" << c.cx << ", " << c.cy << ")";
  }
}

TEST_F(Hzvt, DirectionSectorsAreSeenInTheViewsAxis) {
  // A view turned by a quarter: model directions are view directions plus
  // pi/2; the model normal (0.8, -0.6) is seen as +-(0.6, 0.8).
  qz::vmi1::view_state() = {0.0, 0.0, 1.570796326794897, 1.0};
  const double normal[2] = {0.8, -0.6};
  const double points[4] = {0.0, 0.0, 0.0, 0.0};
  struct Case {
    double view_phi;
    int mode;
  };
  for (const Case c : {Case{0.5, 3}, Case{1.4, 1}, Case{3.0, 2}}) {
    const double phi = c.view_phi + 1.570796326794897;
    const double cursor[2] = {std::cos(phi), std::sin(phi)};
    int mode = 0;
    C_fkdm1_cklocate(cursor, normal, points, &mode);
    EXPECT_EQ(mode, c.mode) << "view direction " << c.view_phi;
  }
  qz::vmi1::view_state() = {};
}

// ------------------------------------------------------ single dimensions --

TEST_F(Hzvt, BetweenTwoPointsFromTheMenuWithPreview) {
  struct Case {
    int item;
    double scale;
    int subtype;
    double value;
  };
  for (const Case c : {Case{1, 1.0, 1, 30.0}, Case{2, 1.0, 2, 10.0}, Case{1, 2.0, 1, 15.0}}) {
    SCOPED_TRACE("item " + std::to_string(c.item) + ", scale " + std::to_string(c.scale));
    for (const ElementPointer& d : dimension_sets()) qz::vmi1::take_out(d);
    qz::vmi1::view_state().scale = c.scale;
    const ElementPointer a = build->point(0.0, 0.0), b = build->point(30.0, 10.0);
    C_mgqry_update(1);
    const DialogueRun r = run({dlm::menu(1, c.item), pick_point(a, 0.0, 0.0), pick_point(b, 30.0, 10.0),
                               dlm::move(10.0, 25.0), dlm::move(12.0, 22.0), dlm::indicate(15.0, 20.0), dlm::end()});
    EXPECT_TRUE(r.sound());
    EXPECT_EQ(r.returned, 1);
    const auto sets = dimension_sets();
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(C_mgqry_getgt(&sets[0]), 3015);
    EXPECT_EQ(C_mgqry_getsgt(&sets[0]), c.subtype);
    EXPECT_NEAR(value_of(sets[0]), c.value, 1e-9);
    ASSERT_EQ(r.previews.size(), 2u) << "one preview per cursor move";
    for (const auto& p : r.previews) {
      EXPECT_EQ(p.result, 1);
      EXPECT_EQ(p.elements.size(), 1u);
    }
    EXPECT_TRUE(r.preview_left.empty());
    EXPECT_TRUE(contains(r.shown(), {22, 23})) << "first prompt with the datum choice";
    EXPECT_MODEL_SOUND(model);
  }
  qz::vmi1::view_state() = {};
}

TEST_F(Hzvt, PreviewOverAPointElementTakesItsPlaceAndOverAnythingElseBuildsNothing) {
  const ElementPointer a = build->point(0.0, 0.0), b = build->point(30.0, 10.0);
  const ElementPointer spot = build->point(12.0, 40.0), other = build->line(50.0, 0.0, 60.0, 5.0);
  C_mgqry_update(1);
  const DialogueRun r = run({dlm::menu(1, 1), pick_point(a, 0, 0), pick_point(b, 30, 10), dlm::hover(spot, 11.0, 39.0, spot),
                             dlm::hover(other, 55.0, 2.5, other), dlm::pick(spot, 11.0, 39.0, spot), dlm::end()});
  EXPECT_TRUE(r.sound());
  ASSERT_EQ(r.previews.size(), 2u);
  EXPECT_EQ(r.previews[0].result, 1);
  EXPECT_EQ(r.previews[1].result, 0) << "a line under the cursor builds no preview";
  const auto sets = dimension_sets();
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_NEAR(definition(sets[0])[1], 40.0, 1e-9) << "the picked point element places the dimension line";
}

TEST_F(Hzvt, DefiningPointsTakenOnPickedLines) {
  struct Case {
    std::string what;
    std::vector<std::vector<double>> lines;  // x1 y1 x2 y2; a point when two values
    double px, py;                           // the position of the dimension line
    double value;
    double p1x, p1y;
  };
  const Case cases[] = {
      {"a vertical line and a point", {{0, 0, 0, 50}, {40, 10}}, 20, 60, 40, 0, 60},
      {"two vertical lines", {{0, 0, 0, 50}, {30, 0, 30, 50}}, 15, 60, 30, 0, 60},
      {"a point and a vertical line", {{40, 10}, {0, 0, 0, 50}}, 20, 60, 40, 40, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const ElementPointer& d : dimension_sets()) qz::vmi1::take_out(d);
    dlm::Script script{dlm::menu(1, 1)};
    for (const auto& e : c.lines) {
      const ElementPointer p = e.size() == 2 ? build->point(e[0], e[1]) : build->line(e[0], e[1], e[2], e[3]);
      script.push_back(e.size() == 2 ? pick_point(p, e[0], e[1]) : dlm::pick(p, e[0], e[1] + 5.0, p));
    }
    C_mgqry_update(1);
    script.push_back(dlm::indicate(c.px, c.py));
    script.push_back(dlm::end());
    const DialogueRun r = run(script);
    EXPECT_TRUE(r.sound());
    const auto sets = dimension_sets();
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_NEAR(value_of(sets[0]), c.value, 1e-9);
    const auto d = definition(sets[0]);
    EXPECT_NEAR(d[3], c.p1x, 1e-9);
    EXPECT_NEAR(d[4], c.p1y, 1e-9);
  }
}

TEST_F(Hzvt, AnObliqueLineIsMeasuredAloneButRefusedInABaselineSequence) {
  const ElementPointer l = build->line(0.0, 0.0, 30.0, 40.0);
  C_mgqry_update(1);
  const DialogueRun single = run({dlm::menu(1, 1), dlm::pick(l, 15.0, 20.0, l), dlm::indicate(10.0, 60.0), dlm::end()});
  EXPECT_TRUE(single.sound());
  auto sets = dimension_sets();
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_NEAR(value_of(sets[0]), 30.0, 1e-9) << "its end points, horizontally";

  qz::vmi1::take_out(sets[0]);
  const DialogueRun seq = run({dlm::menu(1, 1), dlm::menu(1, 2), dlm::key("5"), dlm::pick(l, 15.0, 20.0, l), dlm::end()});
  EXPECT_TRUE(seq.sound());
  EXPECT_TRUE(contains(seq.shown(), {86})) << "the spacing prompt";
  EXPECT_TRUE(contains(seq.shown(), {99, 22})) << "refused, first prompt again";
  EXPECT_TRUE(dimension_sets().empty());
}

// --------------------------------------------------------------- sequences --

TEST_F(Hzvt, BaselineSpacingKeyedInAsOneOrTwoValues) {
  struct Case {
    std::string keyed;
    double spacing;
  };
  for (const Case& c : {Case{"-5", 5.0}, Case{"-5,2", -5.0}, Case{"7", 7.0}}) {
    const DialogueRun r = run({dlm::menu(1, 1), dlm::menu(1, 2), dlm::key(c.keyed), dlm::end()});
    EXPECT_TRUE(r.sound()) << c.keyed;
    EXPECT_DOUBLE_EQ(DMQCK.real(qck::kSpacingByte), c.spacing) << c.keyed;
  }
}

TEST_F(Hzvt, BaselineSpacingZeroPutsTheNextDimensionAtTheTextOfTheLast) {
  const ElementPointer a = build->point(0.0, 0.0), b = build->point(30.0, 10.0), c = build->point(50.0, 5.0);
  C_mgqry_update(1);
  const DialogueRun r = run({dlm::menu(1, 1), dlm::menu(1, 2), dlm::key("0"), pick_point(a, 0, 0), pick_point(b, 30, 10),
                             dlm::indicate(15.0, 20.0), pick_point(c, 50, 5), dlm::end()});
  EXPECT_TRUE(r.sound());
  const auto sets = dimension_sets();
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_NEAR(value_of(sets[0]), 30.0, 1e-9);
  EXPECT_NEAR(value_of(sets[1]), 50.0, 1e-9) << "measured from the base point";
  // Both dimension lines on the line indicated for the first, y = 20.
  for (const ElementPointer& set : sets) {
    C_fkdm2_dmprim(&set);
    const ElementPointer line = qz::dm::slot(qz::dm::kSlotLine);
    double e1[2], e2[2];
    C_fkdm1_dmendp(&line, e1, e2);
    EXPECT_NEAR(e1[1], 20.0, 1e-9);
    EXPECT_NEAR(e2[1], 20.0, 1e-9);
  }
  // The first witness line of the first dimension is hidden under the second's.
  const ElementPointer wit = member_of_kind(sets[0], 2, 2);
  EXPECT_EQ(C_mgqry_gethidb(&wit), 1);
}

TEST_F(Hzvt, ChainThenOverallDimension) {
  const ElementPointer a = build->point(0.0, 0.0), b = build->point(30.0, 10.0), c = build->point(50.0, 5.0);
  C_mgqry_update(1);
  const DialogueRun r = run({dlm::menu(1, 1), dlm::menu(1, 3), pick_point(a, 0, 0), pick_point(b, 30, 10),
                             dlm::indicate(15.0, 20.0), pick_point(c, 50, 5), dlm::menu(1, 4),
                             dlm::indicate(25.0, 40.0), dlm::end()});
  EXPECT_TRUE(r.sound());
  EXPECT_EQ(dlm::item_enabled(2, 1, 4), 1) << "offered after two chain dimensions (selecting a greyed item is a fault)";
  const auto sets = dimension_sets();
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_NEAR(value_of(sets[0]), 30.0, 1e-9);
  EXPECT_NEAR(value_of(sets[1]), 20.0, 1e-9) << "from the end of the first";
  EXPECT_NEAR(value_of(sets[2]), 50.0, 1e-9) << "the overall dimension";
  // The two outer witness lines of the chain are hidden under the overall
  // dimension's.
  C_fkdm2_dmprim(&sets[0]);
  const ElementPointer first_outer = qz::dm::slot(qz::dm::kSlotWitness1);
  C_fkdm2_dmprim(&sets[1]);
  const ElementPointer last_outer = qz::dm::slot(qz::dm::kSlotWitness2);
  const ElementPointer hidden_inner = qz::dm::slot(qz::dm::kSlotWitness1);
  EXPECT_EQ(C_mgqry_gethidb(&first_outer), 1);
  EXPECT_EQ(C_mgqry_gethidb(&last_outer), 1);
  EXPECT_EQ(C_mgqry_gethidb(&hidden_inner), 1) << "the shared witness line of the chain";
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Hzvt, ConfirmThenAPickTakesTheLastDimensionBack) {
  const ElementPointer a = build->point(0.0, 0.0), b = build->point(30.0, 10.0);
  C_mgqry_update(1);
  const std::set<int> before = live_elements();
  const DialogueRun r = run({dlm::menu(1, 1), pick_point(a, 0, 0), pick_point(b, 30, 10), dlm::indicate(15.0, 20.0),
                             dlm::confirm(), pick_point(a, 0, 0), dlm::end()});
  EXPECT_TRUE(r.sound());
  EXPECT_TRUE(contains(r.shown(), {26})) << "the take-back question";
  EXPECT_EQ(live_elements(), before);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Hzvt, TakeBackInABaselineSequenceShowsTheHiddenWitnessLineAgain) {
  const ElementPointer a = build->point(0.0, 0.0), b = build->point(30.0, 10.0), c = build->point(50.0, 5.0);
  C_mgqry_update(1);
  const DialogueRun r = run({dlm::menu(1, 1), dlm::menu(1, 2), dlm::key("8"), pick_point(a, 0, 0), pick_point(b, 30, 10),
                             dlm::indicate(15.0, 20.0), pick_point(c, 50, 5), dlm::confirm(), dlm::end()});
  EXPECT_TRUE(r.sound());
  const auto sets = dimension_sets();
  ASSERT_EQ(sets.size(), 1u) << "the second dimension taken back";
  const ElementPointer wit = member_of_kind(sets[0], 2, 2);
  EXPECT_EQ(C_mgqry_gethidb(&wit), 0);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Hzvt, TheEditStepOffersDimensionsAgainAfterAKeptDimension) {
  // Dimension, confirm (the take-back question, points, lines and circles),
  // confirm again (keep it): the edit step's wait offers dimensions again,
  // in the order of the dimension-line prompt.
  const ElementPointer a = build->point(0.0, 0.0), b = build->point(30.0, 10.0);
  C_mgqry_update(1);
  const DialogueRun r = run({dlm::menu(1, 1), pick_point(a, 0, 0), pick_point(b, 30, 10), dlm::indicate(15.0, 20.0),
                             dlm::confirm(), dlm::confirm(), dlm::end()});
  EXPECT_TRUE(r.sound());
  ASSERT_GE(r.waits.size(), 3u);
  const std::size_t n = r.waits.size();
  EXPECT_EQ(r.waits[n - 3].classes, (std::vector<int>{1, 2, 5, 3})) << "the edit step";
  EXPECT_EQ(r.waits[n - 2].classes, (std::vector<int>{1, 2, 3})) << "the take-back question";
  EXPECT_EQ(r.waits[n - 1].classes, (std::vector<int>{1, 2, 5, 3})) << "the edit step after the keep";
}

TEST_F(Hzvt, APickedDimensionAtTheEditStepLinesTheNewOneUpWithIt) {
  // A dimension at y = 20, then one at y = 40 whose edit step picks the
  // first: the second is rebuilt on the first one's line and the edit step
  // asks again.
  const Realignment g = realignment();
  ASSERT_NE(g.first.index, 0);
  const ElementPointer c = g.c, d = g.d, first = g.first, first_line = g.first_line;
  const DialogueRun r = run({dlm::menu(1, 1), pick_point(c, 50, 5), pick_point(d, 80, 0), dlm::indicate(65.0, 40.0),
                             dlm::pick(first, 15, 20, first_line), dlm::end()});
  EXPECT_TRUE(r.sound());
  const std::vector<int> shown = r.shown();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 25), 2) << "the edit step after the re-alignment";
  const auto sets = dimension_sets();
  ASSERT_EQ(sets.size(), 2u);
  C_fkdm2_dmprim(&sets[1]);
  const ElementPointer line = qz::dm::slot(qz::dm::kSlotLine);
  // The rebuilt line runs from the foot of the first defining point to the
  // foot of the second, on the picked dimension's line.
  double e1[2], e2[2];
  C_fkdm1_dmendp(&line, e1, e2);
  EXPECT_NEAR(e1[0], 50.0, 1e-9);
  EXPECT_NEAR(e1[1], 20.0, 1e-9);
  EXPECT_NEAR(e2[0], 80.0, 1e-9);
  EXPECT_NEAR(e2[1], 20.0, 1e-9);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Hzvt, ARefusalAtTheReAlignmentIsNoSuccessAndLeavesTheDimensionShown) {
  // A dimension at y = 20; then one at y = 40 whose text the edit step
  // moves past its second witness line (an extension joins it), and whose
  // edit step then picks the first: the re-alignment rebuilds it (the
  // extension goes) and moves the text back past the witness line, which
  // adds the extension again. From the end of the wait that delivers that
  // pick on, the model refuses: the n-th store, for every n until one run
  // refuses nothing, and a model full before the rebuild. A refused rebuild
  // or move is no success: the command asks for a new first element
  // (message 22) and not for the next edit (25), and the dimension stays
  // in the model shown.
  const Realignment g = realignment();
  ASSERT_NE(g.first.index, 0);
  const ElementPointer c = g.c, d = g.d, first = g.first, first_line = g.first_line;
  C_mgqry_update(1);  // each round starts from the first dimension alone
  struct Outcome {
    long edits = 0;            // edit prompts (25) shown
    bool new_first = false;    // the first-element prompt (22) after the first edit prompt
    std::vector<int> unshown;  // the second dimension and those of its members neither shown nor hidden
    bool realigned = false;    // its line on the first one's, y = 20
    bool extended = false;     // it has an extension line
  };
  const auto round = [&](const std::function<void()>& refuse) {
    C_mgqry_update(0);
    C_mgqry_update(1);
    Outcome out;
    EXPECT_EQ(dimension_sets().size(), 1u);
    DialogueOptions o = DimPreviews::options();
    o.remover = [remove = o.remover, refuse](const ElementPointer& e) {
      remove(e);
      refuse();
    };
    dlm::reset();
    const DialogueRun r = run_dialogue(C_fkdm2_maindm,
                                       {dlm::menu(1, 1), pick_point(c, 50, 5), pick_point(d, 80, 0),
                                        dlm::indicate(65.0, 40.0), dlm::indicate(95.0, 40.0), dlm::move(90.0, 40.0),
                                        dlm::pick(first, 15, 20, first_line), dlm::end()},
                                       o);
    qz::vmi1::fail_store(0);
    qz::vmi1::set_limits(model, -1, -1);
    EXPECT_TRUE(r.sound());
    EXPECT_MODEL_SOUND(model);
    const std::vector<int> shown = r.shown();
    out.edits = std::count(shown.begin(), shown.end(), 25);
    out.new_first = std::find(std::find(shown.begin(), shown.end(), 25), shown.end(), 22) != shown.end();
    const auto sets = dimension_sets();
    if (sets.size() != 2u) {
      ADD_FAILURE() << "the second dimension went";
      return out;
    }
    if (C_mgqry_getshob(&sets[1]) == 0) out.unshown.push_back(sets[1].index);
    for (const ElementPointer& m : members(sets[1])) {
      if (C_mgqry_getshob(&m) == 0 && C_mgqry_gethidb(&m) == 0) out.unshown.push_back(m.index);
    }
    C_fkdm2_dmprim(&sets[1]);
    const ElementPointer line = qz::dm::slot(qz::dm::kSlotLine);
    double e1[2], e2[2];
    C_fkdm1_dmendp(&line, e1, e2);
    out.realigned = std::fabs(e1[1] - 20.0) < 1e-9 && std::fabs(e2[1] - 20.0) < 1e-9;
    out.extended = qz::dm::slot(qz::dm::kSlotExtension).index != 0;
    return out;
  };
  bool extension_refused = false;
  bool refused_nothing = false;
  for (long n = 1; n <= 40 && !refused_nothing; ++n) {
    SCOPED_TRACE(n);
    const Outcome o = round([n] { qz::vmi1::fail_store(n); });
    EXPECT_EQ(o.unshown, std::vector<int>{}) << "left unshown";
    if (o.edits == 2) {
      // Nothing was refused: lined up, its text past the witness line with
      // its extension.
      EXPECT_TRUE(o.realigned);
      EXPECT_TRUE(o.extended);
      refused_nothing = true;
      continue;
    }
    EXPECT_EQ(o.edits, 1);
    EXPECT_TRUE(o.new_first) << "a new first element";
    if (o.realigned && !o.extended) extension_refused = true;
  }
  EXPECT_TRUE(refused_nothing) << "some run refuses nothing";
  EXPECT_TRUE(extension_refused) << "one run refuses the extension the move adds back";

  // A model full before the rebuild: the dimension stays as it was, on its
  // own line with its extension, and shown.
  SCOPED_TRACE("full model");
  const Outcome full = round([this] {
    const RawModel m{model};
    qz::vmi1::set_limits(model, -1, m.data_end() - 1);
  });
  EXPECT_EQ(full.unshown, std::vector<int>{}) << "left unshown";
  EXPECT_EQ(full.edits, 1);
  EXPECT_TRUE(full.new_first) << "a new first element";
  EXPECT_FALSE(full.realigned);
  EXPECT_TRUE(full.extended);
}

// ------------------------------------------------------------------ datum --

TEST_F(Hzvt, DatumFromTheAxisOriginAndFromTheDatumElementItself) {
  const ElementPointer a = build->point(5.0, 0.0), b = build->point(30.0, 10.0);
  C_mgqry_update(1);
  struct Case {
    std::string what;
    dlm::Script base;  // the steps at the datum base prompt
    double value;
  };
  const Case cases[] = {
      {"the origin", {dlm::confirm(), pick_point(b, 30, 10)}, 30.0},
      {"a point", {pick_point(a, 5, 0), pick_point(b, 30, 10)}, 25.0},
      {"the datum point itself", {pick_point(a, 5, 0), pick_point(a, 5, 0)}, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const ElementPointer& d : dimension_sets()) qz::vmi1::take_out(d);
    dlm::Script script{dlm::menu(1, 1), dlm::confirm()};
    script.insert(script.end(), c.base.begin(), c.base.end());
    script.push_back(dlm::indicate(15.0, 20.0));  // the dimension line
    script.push_back(dlm::confirm());             // keep the place
    script.push_back(dlm::end());
    const DialogueRun r = run(script);
    EXPECT_TRUE(r.sound());
    const auto sets = dimension_sets();
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(C_mgqry_getsgt(&sets[0]), 9) << "the datum form of a horizontal dimension";
    EXPECT_NEAR(value_of(sets[0]), c.value, 1e-9);
    EXPECT_TRUE(contains(r.shown(), {27, 31, 253})) << "the datum base prompt";
  }
}

TEST_F(Hzvt, ConfirmAtTheDimensionLinePromptFlipsTheDatumForm) {
  const ElementPointer b = build->point(30.0, 10.0);
  C_mgqry_update(1);
  DMDTA.word(dta::kDatumSwitch) = 1;
  const DialogueRun r = run({dlm::menu(1, 1), dlm::confirm(), dlm::confirm(), pick_point(b, 30, 10), dlm::confirm(),
                             dlm::indicate(15.0, 20.0), dlm::confirm(), dlm::end()});
  EXPECT_TRUE(r.sound());
  EXPECT_EQ(DMDTA.word(dta::kDatumSwitch), 0);
  EXPECT_TRUE(contains(r.shown(), {31, 252, 253, 3}));
  EXPECT_TRUE(contains(r.shown(), {31, 254, 255, 3})) << "the other pair after the confirm";
  const auto sets = dimension_sets();
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_FALSE(contains(r.shown(), {249})) << "the dimension made in mode 11 is complete for its edit";
  EXPECT_NEAR(value_of(sets[0]), 30.0, 1e-9);
  C_fkdm2_dmprim(&sets[0]);
  EXPECT_EQ(C_fkdm2_dmchck(&sets[0]), 0);
}

TEST_F(Hzvt, FirstStackedDatumDimensionOfValueZeroMarksItsOwnLine) {
  const ElementPointer a = build->point(5.0, 0.0);
  C_mgqry_update(1);
  const DialogueRun r = run({dlm::menu(1, 1), dlm::confirm(), dlm::menu(1, 3), pick_point(a, 5, 0), pick_point(a, 5, 0),
                             dlm::indicate(15.0, 20.0), dlm::end()});
  EXPECT_TRUE(r.sound());
  const auto sets = dimension_sets();
  ASSERT_EQ(sets.size(), 1u) << "no separate datum witness line";
  C_fkdm2_dmprim(&sets[0]);
  const ElementPointer line = qz::dm::slot(qz::dm::kSlotLine);
  EXPECT_EQ(C_mgqry_gethend1(&line), 3);
}

TEST_F(Hzvt, FirstStackedDatumPreviewNamesTheDatumWitnessLine) {
  const ElementPointer a = build->point(5.0, 0.0), b = build->point(30.0, 10.0);
  C_mgqry_update(1);
  const DialogueRun r = run({dlm::menu(1, 1), dlm::confirm(), dlm::menu(1, 3), pick_point(a, 5, 0), pick_point(b, 30, 10),
                             dlm::move(15.0, 25.0), dlm::indicate(15.0, 20.0), dlm::end()});
  EXPECT_TRUE(r.sound());
  ASSERT_EQ(r.previews.size(), 1u);
  EXPECT_EQ(r.previews[0].result, 2);
  ASSERT_EQ(r.previews[0].elements.size(), 2u);
  EXPECT_TRUE(r.preview_left.empty()) << "both preview sets removed with their members";
  const auto sets = dimension_sets();
  ASSERT_EQ(sets.size(), 2u) << "the dimension and the datum's own witness line";
  EXPECT_NEAR(value_of(sets[0]) + value_of(sets[1]), 25.0 - 1e-10, 1e-9);
}

TEST_F(Hzvt, EveryDatumEditStepOfAStackedSequenceOffersDimensions) {
  const ElementPointer a = build->point(5.0, 0.0), b = build->point(30.0, 10.0), c = build->point(50.0, 10.0);
  C_mgqry_update(1);
  const DialogueRun r = run({dlm::menu(1, 1), dlm::confirm(), dlm::menu(1, 3), pick_point(a, 5, 0), pick_point(b, 30, 10),
                             dlm::indicate(15.0, 20.0), pick_point(c, 50, 10), dlm::end()});
  EXPECT_TRUE(r.sound());
  ASSERT_EQ(dimension_sets().size(), 3u) << "two stacked dimensions and the datum's own witness line";
  ASSERT_GE(r.waits.size(), 2u);
  const std::size_t n = r.waits.size();
  EXPECT_EQ(r.waits[n - 2].classes, (std::vector<int>{1, 2, 3, 5})) << "after the first dimension";
  EXPECT_EQ(r.waits[n - 1].classes, (std::vector<int>{1, 2, 3, 5})) << "after the second";
}

TEST_F(Hzvt, StackedSecondDatumFormPlacesTheTextAtTheLineEnd) {
  C_merpl_setdim(3);  // the drawing's dimension type: the second datum form is offered for 3 and 5
  const ElementPointer a = build->point(10.0, 0.0), b = build->point(30.0, 10.0);
  C_mgqry_update(1);
  const DialogueRun r = run({dlm::menu(1, 1), dlm::menu(2, 1), dlm::menu(1, 3), dlm::confirm(), pick_point(a, 10, 0),
                             dlm::indicate(15.0, 20.0), pick_point(b, 30, 10), dlm::end()});
  EXPECT_TRUE(r.sound());
  const auto sets = dimension_sets();
  ASSERT_EQ(sets.size(), 3u) << "two stacked dimensions and the datum's own witness line";
  std::vector<ElementPointer> second_form;
  for (const ElementPointer& d : sets) {
    if (C_mgqry_getsgt(&d) == 17) second_form.push_back(d);
  }
  ASSERT_EQ(second_form.size(), 2u);
  EXPECT_NEAR(value_of(second_form[0]), 10.0, 1e-9);
  EXPECT_NEAR(value_of(second_form[1]), 30.0, 1e-9);
  // The later dimension's text stands where the second-form placement puts
  // it: placing it again moves nothing.
  C_fkdm2_dmprim(&second_form[1]);
  const ElementPointer line = qz::dm::slot(qz::dm::kSlotLine), text = qz::dm::slot(qz::dm::kSlotText);
  auto text_at = [&text] {
    std::int32_t w[4] = {};
    C_mgqry_retrve_l(&text, 4, 3, w);
    std::array<double, 2> p{};
    std::memcpy(p.data(), w, sizeof w);
    return p;
  };
  const auto before = text_at();
  C_fkdm2_dt2pos(C_utdim_gt5dimgt(&second_form[1]), &line, &text);
  const auto after = text_at();
  EXPECT_DOUBLE_EQ(before[0], after[0]);
  EXPECT_DOUBLE_EQ(before[1], after[1]);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Hzvt, AKeptReplacementLeavesThePiecesOfTheSharedLineApart) {
  // Stacked datum dimensions from the datum at x = 0: 30, then 60 (an
  // extension of the shared line), taken back at its edit step and replaced
  // at the take-back prompt by 15 (which splits the piece 0 to 30), that
  // one kept after its own take-back question, then 45. The shared line's
  // pieces are 0-15, 15-30, 30-60 gone, and the new piece must run from the
  // end of the line at 30 to 45, not over an existing piece.
  const ElementPointer datum = build->point(0.0, 0.0);
  const ElementPointer p30 = build->point(30.0, 10.0), p60 = build->point(60.0, 10.0), p15 = build->point(15.0, 10.0),
                       p45 = build->point(45.0, 10.0);
  C_mgqry_update(1);
  const DialogueRun r = run({dlm::menu(1, 1), dlm::confirm(), dlm::menu(1, 3), pick_point(datum, 0, 0),
                             pick_point(p30, 30, 10), dlm::indicate(15.0, 20.0), pick_point(p60, 60, 10),
                             dlm::confirm(), pick_point(p15, 15, 10), dlm::confirm(), dlm::confirm(),
                             pick_point(p45, 45, 10), dlm::end()});
  EXPECT_TRUE(r.sound());
  // The dimension lines of the stacked dimensions (subtype 9), by value:
  // the x of their start and end. A split piece keeps its part from the
  // foot on, the new dimension runs from the piece's start to the foot; an
  // extension runs from the far end of the shared line to the new foot.
  std::map<long, std::array<double, 2>> pieces;
  for (const ElementPointer& d : dimension_sets()) {
    if (C_mgqry_getsgt(&d) != 9) continue;
    C_fkdm2_dmprim(&d);
    const ElementPointer line = qz::dm::slot(qz::dm::kSlotLine);
    double a[2], b[2];
    C_fkdm1_dmendp(&line, a, b);
    pieces[std::lround(value_of(d))] = {a[0], b[0]};
  }
  ASSERT_EQ(pieces.size(), 3u) << "30, 15 and 45; 60 was replaced\n" << dump_model(model);
  ASSERT_EQ(pieces.count(45), 1u);
  EXPECT_NEAR(pieces[15][0], 0.0, 1e-9);
  EXPECT_NEAR(pieces[15][1], 15.0, 1e-9);
  EXPECT_NEAR(pieces[30][0], 15.0, 1e-9);
  EXPECT_NEAR(pieces[30][1], 30.0, 1e-9);
  EXPECT_NEAR(pieces[45][0], 30.0, 1e-9) << "from the far end of the shared line";
  EXPECT_NEAR(pieces[45][1], 45.0, 1e-9);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(Hzvt, ALaterStackedPreviewWithoutALineLeavesNothingBehind) {
  // A stacked sequence whose second point repeats the first: that
  // dimension is refused (message 240) and the sequence waits for another
  // point, its shared line ending where the first dimension's does. The
  // command's rubber band, armed again at that state, is handed a cursor
  // on the first dimension line: the later dimension's line would run from
  // that line's end to itself, so no preview can be shown, and the set the
  // callback built for it must go again.
  const ElementPointer a = build->point(5.0, 0.0), b = build->point(30.0, 10.0);
  C_mgqry_update(1);
  DialogueRun r = run({dlm::menu(1, 1), dlm::confirm(), dlm::menu(1, 3), pick_point(a, 5, 0), pick_point(b, 30, 10),
                       dlm::indicate(15.0, 20.0), pick_point(b, 30, 10), dlm::end()});
  ASSERT_TRUE(r.sound());
  ASSERT_TRUE(contains(r.shown(), {240, 28})) << "the repeated point is refused";
  const std::set<int> before = live_elements();
  r = run_dialogue(
      [] {
        DLM_menu_setblock(15);
        DLM_msg_setblock(15);
        int event = 0;
        // Armed as the command's own preview wait arms it.
        DMDTA.word(dta::kRubberBandWait) = 1;
        DLM_smart_rubber(3, C_fkdm1_dmhzvt_rb, nullptr);
        DLM_attn_attn(7, &event);
        DMDTA.word(dta::kRubberBandWait) = 0;
        DLM_msg_endblock(15);
        DLM_menu_endblock(15);
        return 1;
      },
      {dlm::move(15.0, 20.0), dlm::end()}, DimPreviews::options());
  EXPECT_TRUE(r.sound());
  ASSERT_EQ(r.previews.size(), 1u);
  EXPECT_EQ(r.previews[0].result, 0);
  EXPECT_EQ(r.shown(), std::vector<int>{99});
  EXPECT_EQ(live_elements(), before) << "no preview set left in the model\n" << dump_model(model);
  EXPECT_MODEL_SOUND(model);
}

// --------------------------------------------------------- automatic mode --

// Runs the command in the automatic mode with the first pick pending.
DialogueRun run_automatic(dlm::Script script, int* out) {
  dlm::reset();
  return run_dialogue(
      [out] {
        DLM_menu_setblock(15);
        DLM_msg_setblock(15);
        int event = 0;
        DLM_attn_attn(1, &event);
        C_fkdm1_dmhzvt(0, out);
        DLM_msg_endblock(15);
        DLM_menu_endblock(15);
        return 1;
      },
      std::move(script), DimPreviews::options());
}

TEST_F(Hzvt, AutomaticModeLocksOnAHorizontalLineAndFollowsTheCursorOtherwise) {
  const ElementPointer h = build->line(0.0, 0.0, 30.0, 0.0);
  C_mgqry_update(1);
  int out = 0;
  DialogueRun r = run_automatic({dlm::pick(h, 10, 0, h), dlm::move(40.0, 10.0), dlm::indicate(40.0, 10.0), dlm::end()}, &out);
  EXPECT_TRUE(r.sound());
  EXPECT_EQ(out, 6);
  auto sets = dimension_sets();
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(C_mgqry_getsgt(&sets[0]), 1) << "locked horizontal whatever the cursor";
  EXPECT_NEAR(value_of(sets[0]), 30.0, 1e-9);

  struct Case {
    double x, y;
    int subtype;
    double value;
  };
  const ElementPointer a = build->point(0.0, 0.0), b = build->point(30.0, 30.0);
  for (const Case c : {Case{15, 40, 1, 30.0}, Case{-5, 35, 3, 30.0 * std::sqrt(2.0)}, Case{40, 15, 2, 30.0}}) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    for (const ElementPointer& d : dimension_sets()) qz::vmi1::take_out(d);
    C_mgqry_update(1);
    r = run_automatic({pick_point(a, 0, 0), pick_point(b, 30, 30), dlm::move(c.x, c.y), dlm::indicate(c.x, c.y), dlm::end()},
                      &out);
    EXPECT_TRUE(r.sound());
    sets = dimension_sets();
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(C_mgqry_getsgt(&sets[0]), c.subtype);
    EXPECT_NEAR(value_of(sets[0]), c.value, 1e-9);
    ASSERT_EQ(r.previews.size(), 1u);
    EXPECT_EQ(r.previews[0].result, 1);
  }
}

}  // namespace
}  // namespace qz::test
