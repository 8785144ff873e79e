// End-to-end tests of everyday paths of the horizontal and vertical
// command run from the dimension menu: dimensions to circles and arcs (as
// first element, second element, reference side and datum point), the
// next element picked at the edit step, the outside arrows of a short
// dimension, a new dimension lined up with a picked one (at the line
// prompt and at the edit step), take back and keep inside the
// baseline and chain sequences and for the overall dimension, the datum
// move loop, stacked datum dimensions on the far side of the datum and the
// datum witness line after a move, the hand-over of the automatic command
// to the change command, and the justification of second-form datum
// dimensions, horizontal and vertical.
//
// Workload: each test runs the command once or twice on a handful of
// elements through the dialogue harness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "QZDM/internal/dm_members.h"
#include "dm_fixture.h"
#include "qzdlm.h"
#include "qzut1.h"
#include "qzvmi1.h"
#include "support/dim_preview.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;
namespace dta = qz::dm::dta;

class HzvtPaths : public DimModel {
 protected:
  void SetUp() override {
    DimModel::SetUp();
    C_utdim_stdimtyp(2);
    C_mgqry_update(1);
  }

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
  void clear_dimensions() {
    for (const ElementPointer& d : dimension_sets()) qz::vmi1::take_out(d);
    C_mgqry_update(1);
  }
  static double value_of(const ElementPointer& set) { return special(set, 0); }
  DialogueRun run(dlm::Script script) {
    dlm::reset();
    return run_dialogue(C_fkdm2_maindm, std::move(script), DimPreviews::options());
  }
  static dlm::Step on(const ElementPointer& p, double x, double y) { return dlm::pick(p, x, y, p); }
  static bool contains(const std::vector<int>& shown, std::initializer_list<int> run) {
    return std::search(shown.begin(), shown.end(), run.begin(), run.end()) != shown.end();
  }
  // The member in a slot of a dimension (its members loaded first).
  static ElementPointer slot_of(const ElementPointer& set, std::size_t k) {
    C_fkdm2_dmprim(&set);
    return qz::dm::slot(k);
  }
  static bool hidden(const ElementPointer& e) { return C_mgqry_gethidb(&e) == 1; }
  // The position of a dimension's text.
  static std::array<double, 2> text_place(const ElementPointer& set) {
    const ElementPointer text = slot_of(set, qz::dm::kSlotText);
    double g[6] = {};
    int kind[2] = {0, 0};
    int st = 1;
    C_cptxt_brktxt(1, &text, kind, g, nullptr, nullptr, nullptr, &st);
    EXPECT_EQ(st, 0);
    return {g[0], g[1]};
  }
  // The end points of a dimension's line.
  static std::array<double, 4> line_ends(const ElementPointer& set) {
    const ElementPointer line = slot_of(set, qz::dm::kSlotLine);
    double a[2] = {}, b[2] = {};
    C_fkdm1_dmendp(&line, a, b);
    return {a[0], a[1], b[0], b[1]};
  }
};

// --------------------------------------------------- circles and arcs --

TEST_F(HzvtPaths, ACircleOrArcIsMeasuredAtItsExtremePointOnTheSideOfThePick) {
  // The extreme points of a circle of centre c and radius r along the
  // measuring direction: c -+ r along x for a horizontal dimension, along y
  // for a vertical one; the one nearer the pick is the defining point.
  struct Case {
    std::string what;
    int item;           // 1 horizontal, 2 vertical
    bool circle_first;  // the circle is the first element, else the second
    bool arc;           // an arc instead of a full circle
    double cx, cy, r;   // the circle
    double kx, ky;      // where it is picked
    double px, py;      // the point element
    double value;
    double dx, dy;  // the defining point taken on the circle
  };
  const Case cases[] = {
      {"horizontal, second element, far side", 1, false, false, 50, 0, 10, 57, 7, 0, 0, 60, 60, 0},
      {"horizontal, second element, near side", 1, false, false, 50, 0, 10, 43, 7, 0, 0, 40, 40, 0},
      {"horizontal, first element", 1, true, false, 0, 0, 5, -3, 4, 30, 10, 35, -5, 0},
      {"horizontal, first element, other side", 1, true, false, 0, 0, 5, 3, 4, 30, 10, 25, 5, 0},
      {"horizontal, an arc", 1, false, true, 50, 0, 10, 52, 9.8, 0, 0, 60, 60, 0},
      {"vertical, second element, top", 2, false, false, 10, 50, 10, 14, 58, 0, 0, 60, 10, 60},
      {"vertical, second element, bottom", 2, false, false, 10, 50, 10, 14, 42, 0, 0, 40, 10, 40},
      {"vertical, first element, an arc", 2, true, true, 0, 0, 5, 3, -4, 30, 10, 15, 0, -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_dimensions();
    // The arc runs from 0 to 3 radians: the picks of the arc cases lie on it
    // (angle about 1.37 and 5.36 = -0.93: the second is on a full turn).
    const ElementPointer circle = c.arc ? (c.circle_first ? build->arc(c.cx, c.cy, c.r, 4.0, 6.2)
                                                           : build->arc(c.cx, c.cy, c.r, 0.0, 3.0))
                                        : build->circle(c.cx, c.cy, c.r);
    const ElementPointer point = build->point(c.px, c.py);
    C_mgqry_update(1);
    dlm::Script script{dlm::menu(1, c.item)};
    if (c.circle_first) {
      script.push_back(on(circle, c.kx, c.ky));
      script.push_back(on(point, c.px, c.py));
    } else {
      script.push_back(on(point, c.px, c.py));
      script.push_back(on(circle, c.kx, c.ky));
    }
    // The dimension line well away from both.
    script.push_back(c.item == 1 ? dlm::indicate(20.0, 80.0) : dlm::indicate(-40.0, 30.0));
    script.push_back(dlm::end());
    const DialogueRun r = run(script);
    EXPECT_TRUE(r.sound());
    const auto sets = dimension_sets();
    ASSERT_EQ(sets.size(), 1u) << dump_model(model);
    EXPECT_EQ(C_mgqry_getsgt(&sets[0]), c.item);
    EXPECT_NEAR(value_of(sets[0]), c.value, 1e-9);
    const auto d = definition(sets[0]);
    const std::size_t at = c.circle_first ? 3 : 5;  // P1 or P2
    EXPECT_NEAR(d[at], c.dx, 1e-9);
    EXPECT_NEAR(d[at + 1], c.dy, 1e-9);
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(HzvtPaths, ACircleAsTheReferenceSideOfAVerticalLine) {
  // First element a vertical line at x = 0 (a reference line of a
  // horizontal dimension), the reference side a circle of centre (50, 20)
  // and radius 10 picked on its right: measured from the line to x = 60.
  const ElementPointer line = build->line(0.0, 0.0, 0.0, 50.0);
  const ElementPointer circle = build->circle(50.0, 20.0, 10.0);
  C_mgqry_update(1);
  const DialogueRun r = run({dlm::menu(1, 1), dlm::pick(line, 0.0, 25.0, line), on(circle, 58.0, 26.0),
                             dlm::indicate(30.0, 70.0), dlm::end()});
  EXPECT_TRUE(r.sound());
  const auto sets = dimension_sets();
  ASSERT_EQ(sets.size(), 1u) << dump_model(model);
  EXPECT_NEAR(value_of(sets[0]), 60.0, 1e-9);
  const auto d = definition(sets[0]);
  EXPECT_NEAR(d[5], 60.0, 1e-9) << "the circle's right extreme point";
  EXPECT_NEAR(d[6], 20.0, 1e-9);
  EXPECT_NEAR(d[3], 0.0, 1e-9) << "the defining point on the line";
}

TEST_F(HzvtPaths, ACircleAsTheDatumPoint) {
  // Datum at the axis origin (confirm at the base prompt); the point
  // measured is the circle's extreme point on the side of the pick.
  struct Case {
    double kx, ky, value;
  };
  for (const Case c : {Case{57.0, 5.0, 60.0}, Case{44.0, -5.0, 40.0}}) {
    SCOPED_TRACE(c.value);
    clear_dimensions();
    const ElementPointer circle = build->circle(50.0, 0.0, 10.0);
    C_mgqry_update(1);
    const DialogueRun r = run({dlm::menu(1, 1), dlm::confirm(), dlm::confirm(), on(circle, c.kx, c.ky),
                               dlm::indicate(15.0, 20.0), dlm::confirm(), dlm::end()});
    EXPECT_TRUE(r.sound());
    const auto sets = dimension_sets();
    ASSERT_EQ(sets.size(), 1u) << dump_model(model);
    EXPECT_EQ(C_mgqry_getsgt(&sets[0]), 9);
    EXPECT_NEAR(value_of(sets[0]), c.value, 1e-9);
  }
}

// ----------------------------------------------------- the edit step --

TEST_F(HzvtPaths, AnElementPickedAtTheEditStepStartsTheNextDimension) {
  // A plain horizontal dimension a-b; at its edit step the user picks the
  // point c, then d, and places the line: a second dimension c-d. Likewise
  // for a vertical one.
  struct Case {
    int item;
    double value1, value2;
  };
  for (const Case c : {Case{1, 30.0, 25.0}, Case{2, 10.0, 15.0}}) {
    SCOPED_TRACE(c.item);
    clear_dimensions();
    const ElementPointer a = build->point(0.0, 0.0), b = build->point(30.0, 10.0);
    const ElementPointer p = build->point(40.0, -5.0), q = build->point(65.0, 10.0);
    C_mgqry_update(1);
    const DialogueRun r =
        run({dlm::menu(1, c.item), on(a, 0, 0), on(b, 30, 10), dlm::indicate(-20.0, 30.0), on(p, 40, -5),
             on(q, 65, 10), dlm::indicate(-20.0, 40.0), dlm::end()});
    EXPECT_TRUE(r.sound());
    const auto sets = dimension_sets();
    ASSERT_EQ(sets.size(), 2u) << dump_model(model);
    EXPECT_NEAR(value_of(sets[0]), c.value1, 1e-9);
    EXPECT_NEAR(value_of(sets[1]), c.value2, 1e-9);
    const std::vector<int> shown = r.shown();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 88), 2) << "the second-element prompt once per dimension";
    EXPECT_TRUE(all_shown(sets[0], true));
    EXPECT_MODEL_SOUND(model);
  }
}

// ------------------------------------------------------------ end marks --

TEST_F(HzvtPaths, AShortDimensionTurnsItsArrowsToTheirOutsideForms) {
  // A horizontal dimension of 3 with a minimum space of 5: each arrow code
  // that has an outside form gets it at both ends of the dimension line.
  struct Case {
    int arrow, outside;
  };
  for (const Case c : {Case{11, 12}, Case{17, 18}, Case{31, 32}, Case{1, 2}}) {
    SCOPED_TRACE(c.arrow);
    clear_dimensions();
    DMDTA.word(dta::kDimLineEndMark) = c.arrow;
    DMDTA.set_real(dta::kMinimumSpaceByte, 5.0);
    const ElementPointer a = build->point(0.0, 0.0), b = build->point(3.0, 0.0);
    C_mgqry_update(1);
    EXPECT_TRUE(run({dlm::menu(1, 1), on(a, 0, 0), on(b, 3, 0), dlm::indicate(1.5, 20.0), dlm::end()}).sound());
    const auto sets = dimension_sets();
    ASSERT_EQ(sets.size(), 1u) << dump_model(model);
    EXPECT_NEAR(value_of(sets[0]), 3.0, 1e-9);
    const ElementPointer line = slot_of(sets[0], qz::dm::kSlotLine);
    EXPECT_EQ(C_mgqry_gethend1(&line), c.outside);
    EXPECT_EQ(C_mgqry_gethend2(&line), c.outside);
  }
}

// ------------------------------------------- aligned with a dimension --

TEST_F(HzvtPaths, ADimensionPickedForTheLineLinesUpWithItAndHidesTheSharedWitnessLine) {
  // D0 from a to b, its line through `line_at`; then D1 from b to d, its
  // line shown by a pick of D0: D1's line lies on D0's line, and D1's first
  // witness line, which starts at b as D0's second one does, is hidden.
  struct Case {
    int item;  // 1 horizontal, 2 vertical
    std::array<double, 2> b, d, line_at;
    std::array<double, 4> d1_line;  // from the foot of b to the foot of d
  };
  const Case cases[] = {
      {1, {30, 10}, {60, 0}, {15, 20}, {30, 20, 60, 20}},
      {2, {10, 30}, {0, 60}, {20, 15}, {20, 30, 20, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    clear_dimensions();
    const ElementPointer a = build->point(0.0, 0.0), b = build->point(c.b[0], c.b[1]);
    const ElementPointer d = build->point(c.d[0], c.d[1]);
    C_mgqry_update(1);
    EXPECT_TRUE(run({dlm::menu(1, c.item), on(a, 0, 0), on(b, c.b[0], c.b[1]), dlm::indicate(c.line_at[0], c.line_at[1]),
                     dlm::end()})
                    .sound());
    ASSERT_EQ(dimension_sets().size(), 1u);
    const ElementPointer d0 = dimension_sets()[0];
    const ElementPointer d0_line = slot_of(d0, qz::dm::kSlotLine);
    const DialogueRun r = run({dlm::menu(1, c.item), on(b, c.b[0], c.b[1]), on(d, c.d[0], c.d[1]),
                               dlm::pick(d0, c.line_at[0], c.line_at[1], d0_line), dlm::end()});
    EXPECT_TRUE(r.sound());
    const auto sets = dimension_sets();
    ASSERT_EQ(sets.size(), 2u) << dump_model(model);
    EXPECT_NEAR(value_of(sets[1]), 30.0, 1e-9);
    const auto ends = line_ends(sets[1]);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(ends[k], c.d1_line[k], 1e-9) << "coordinate " << k;
    EXPECT_TRUE(hidden(slot_of(sets[1], qz::dm::kSlotWitness1))) << "the witness line at b";
    EXPECT_FALSE(hidden(slot_of(sets[1], qz::dm::kSlotWitness2)));
    EXPECT_FALSE(hidden(slot_of(d0, qz::dm::kSlotWitness2))) << "D0 keeps its own";
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(HzvtPaths, ADimensionPickedAtTheEditStepTakesTheNewOneOntoItsLineWithItsText) {
  // D0 from a to b with its line on y = 20 and its text over the middle
  // (15); D1 from b to d placed on y = 40 over its middle (45), then at its
  // edit step D0 is picked: D1 moves onto y = 20, its text with it (across
  // the line only), and its witness line at b is hidden under D0's.
  const ElementPointer a = build->point(0.0, 0.0), b = build->point(30.0, 10.0), d = build->point(60.0, 0.0);
  C_mgqry_update(1);
  EXPECT_TRUE(run({dlm::menu(1, 1), on(a, 0, 0), on(b, 30, 10), dlm::indicate(15.0, 20.0), dlm::end()}).sound());
  ASSERT_EQ(dimension_sets().size(), 1u);
  const ElementPointer d0 = dimension_sets()[0];
  const ElementPointer d0_line = slot_of(d0, qz::dm::kSlotLine);
  const DialogueRun r = run({dlm::menu(1, 1), on(b, 30, 10), on(d, 60, 0), dlm::indicate(45.0, 40.0),
                             dlm::pick(d0, 15, 20, d0_line), dlm::end()});
  EXPECT_TRUE(r.sound());
  const auto sets = dimension_sets();
  ASSERT_EQ(sets.size(), 2u) << dump_model(model);
  const auto ends = line_ends(sets[1]);
  EXPECT_NEAR(ends[1], 20.0, 1e-9);
  EXPECT_NEAR(ends[3], 20.0, 1e-9);
  const auto t0 = text_place(d0), t1 = text_place(sets[1]);
  EXPECT_NEAR(t1[0] - t0[0], 30.0, 1e-9) << "over D1's middle as before";
  EXPECT_NEAR(t1[1] - t0[1], 0.0, 1e-9) << "at D0's height above the common line";
  EXPECT_TRUE(hidden(slot_of(sets[1], qz::dm::kSlotWitness1)));
  EXPECT_FALSE(hidden(slot_of(sets[1], qz::dm::kSlotWitness2)));
  EXPECT_MODEL_SOUND(model);
}

// ----------------------------------------------------------- sequences --

TEST_F(HzvtPaths, BaselineTakeBackKeptHidesTheWitnessLineAgainAndGoesOn) {
  // Baseline from a (0, 0): b (30, 10), then c (50, 5); the take-back
  // question after c shows the first witness line of a-b again (it lies
  // under the one of a-c); keeping c hides it again, and the sequence goes
  // on with d (70, 0) measured from a too.
  const ElementPointer a = build->point(0.0, 0.0), b = build->point(30.0, 10.0), c = build->point(50.0, 5.0),
                       d = build->point(70.0, 0.0);
  C_mgqry_update(1);
  const DialogueRun r = run({dlm::menu(1, 1), dlm::menu(1, 2), dlm::key("8"), on(a, 0, 0), on(b, 30, 10),
                             dlm::indicate(15.0, 20.0), on(c, 50, 5), dlm::confirm(), dlm::confirm(), on(d, 70, 0),
                             dlm::end()});
  EXPECT_TRUE(r.sound());
  EXPECT_TRUE(contains(r.shown(), {26})) << "the take-back question";
  const auto sets = dimension_sets();
  ASSERT_EQ(sets.size(), 3u) << dump_model(model);
  EXPECT_NEAR(value_of(sets[0]), 30.0, 1e-9);
  EXPECT_NEAR(value_of(sets[1]), 50.0, 1e-9);
  EXPECT_NEAR(value_of(sets[2]), 70.0, 1e-9) << "still measured from the base point";
  EXPECT_TRUE(hidden(slot_of(sets[0], qz::dm::kSlotWitness1))) << "kept: hidden again";
  EXPECT_TRUE(hidden(slot_of(sets[1], qz::dm::kSlotWitness1))) << "under the third's";
  EXPECT_FALSE(hidden(slot_of(sets[2], qz::dm::kSlotWitness1)));
  // Stacked at the keyed spacing of 8 along the first witness line's
  // direction (up, away from the measured points): each one 8 above the
  // one before.
  const double y0 = line_ends(sets[0])[1], y1 = line_ends(sets[1])[1], y2 = line_ends(sets[2])[1];
  EXPECT_NEAR(y1 - y0, 8.0, 1e-9);
  EXPECT_NEAR(y2 - y1, 8.0, 1e-9);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(HzvtPaths, BaselineTakeBackByAPickReplacesTheLastDimension) {
  // Baseline a-b, a-c; at the take-back question after c the user picks d:
  // a-c goes, a-d takes its place, and the witness line of a-b that a-c had
  // hidden is hidden under a-d's.
  const ElementPointer a = build->point(0.0, 0.0), b = build->point(30.0, 10.0), c = build->point(50.0, 5.0),
                       d = build->point(70.0, 0.0);
  C_mgqry_update(1);
  const DialogueRun r = run({dlm::menu(1, 1), dlm::menu(1, 2), dlm::key("8"), on(a, 0, 0), on(b, 30, 10),
                             dlm::indicate(15.0, 20.0), on(c, 50, 5), dlm::confirm(), on(d, 70, 0), dlm::end()});
  EXPECT_TRUE(r.sound());
  const auto sets = dimension_sets();
  ASSERT_EQ(sets.size(), 2u) << dump_model(model);
  EXPECT_NEAR(value_of(sets[0]), 30.0, 1e-9);
  EXPECT_NEAR(value_of(sets[1]), 70.0, 1e-9);
  EXPECT_TRUE(hidden(slot_of(sets[0], qz::dm::kSlotWitness1)));
  EXPECT_NEAR(line_ends(sets[1])[1] - line_ends(sets[0])[1], 8.0, 1e-9)
      << "the replacement takes the place of the one taken back, 8 above the first";
  EXPECT_MODEL_SOUND(model);
}

TEST_F(HzvtPaths, ChainTakeBackByAPickContinuesFromTheKeptDimension) {
  // Chain a-b, b-c; at the take-back question after b-c the user picks d:
  // b-c goes and b-d follows a-b.
  const ElementPointer a = build->point(0.0, 0.0), b = build->point(30.0, 10.0), c = build->point(50.0, 5.0),
                       d = build->point(45.0, 0.0);
  C_mgqry_update(1);
  const DialogueRun r = run({dlm::menu(1, 1), dlm::menu(1, 3), on(a, 0, 0), on(b, 30, 10), dlm::indicate(15.0, 20.0),
                             on(c, 50, 5), dlm::confirm(), on(d, 45, 0), dlm::end()});
  EXPECT_TRUE(r.sound());
  const auto sets = dimension_sets();
  ASSERT_EQ(sets.size(), 2u) << dump_model(model);
  EXPECT_NEAR(value_of(sets[0]), 30.0, 1e-9);
  EXPECT_NEAR(value_of(sets[1]), 15.0, 1e-9) << "from the end of a-b";
  EXPECT_TRUE(hidden(slot_of(sets[1], qz::dm::kSlotWitness1))) << "the shared witness line";
  EXPECT_FALSE(hidden(slot_of(sets[0], qz::dm::kSlotWitness2)));
  const auto e0 = line_ends(sets[0]), e1 = line_ends(sets[1]);
  EXPECT_NEAR(e1[1], e0[1], 1e-9) << "on the line of the chain";
  EXPECT_MODEL_SOUND(model);
}

TEST_F(HzvtPaths, ChainKeptAfterTheTakeBackQuestionGoesOn) {
  const ElementPointer a = build->point(0.0, 0.0), b = build->point(30.0, 10.0), c = build->point(50.0, 5.0),
                       d = build->point(65.0, 0.0);
  C_mgqry_update(1);
  const DialogueRun r = run({dlm::menu(1, 1), dlm::menu(1, 3), on(a, 0, 0), on(b, 30, 10), dlm::indicate(15.0, 20.0),
                             on(c, 50, 5), dlm::confirm(), dlm::confirm(), on(d, 65, 0), dlm::end()});
  EXPECT_TRUE(r.sound());
  const auto sets = dimension_sets();
  ASSERT_EQ(sets.size(), 3u) << dump_model(model);
  EXPECT_NEAR(value_of(sets[1]), 20.0, 1e-9);
  EXPECT_NEAR(value_of(sets[2]), 15.0, 1e-9) << "from the end of the kept one";
  EXPECT_TRUE(hidden(slot_of(sets[2], qz::dm::kSlotWitness1)));
  EXPECT_MODEL_SOUND(model);
}

TEST_F(HzvtPaths, OverallDimensionTakenBackShowsTheChainsOuterWitnessLinesAgain) {
  // Chain a-b-c and the overall a-c; the take-back question shows the two
  // outer witness lines of the chain again; the user keeps it (they are
  // hidden again) or ends (the overall dimension goes, the lines stay
  // shown).
  struct Case {
    bool keep;
  };
  for (const Case k : {Case{true}, Case{false}}) {
    SCOPED_TRACE(k.keep ? "kept" : "taken back");
    clear_dimensions();
    const ElementPointer a = build->point(0.0, 0.0), b = build->point(30.0, 10.0), c = build->point(50.0, 5.0);
    C_mgqry_update(1);
    dlm::Script script{dlm::menu(1, 1),          dlm::menu(1, 3), on(a, 0, 0), on(b, 30, 10),
                       dlm::indicate(15.0, 20.0), on(c, 50, 5),    dlm::menu(1, 4), dlm::indicate(25.0, 40.0),
                       dlm::confirm()};
    if (k.keep) script.push_back(dlm::confirm());
    script.push_back(dlm::end());
    const DialogueRun r = run(script);
    EXPECT_TRUE(r.sound());
    EXPECT_TRUE(contains(r.shown(), {26}));
    const auto sets = dimension_sets();
    ASSERT_EQ(sets.size(), k.keep ? 3u : 2u) << dump_model(model);
    const ElementPointer first_outer = slot_of(sets[0], qz::dm::kSlotWitness1);
    const ElementPointer last_outer = slot_of(sets[1], qz::dm::kSlotWitness2);
    EXPECT_EQ(hidden(first_outer), k.keep);
    EXPECT_EQ(hidden(last_outer), k.keep);
    EXPECT_TRUE(hidden(slot_of(sets[1], qz::dm::kSlotWitness1))) << "the chain's shared line stays hidden";
    if (k.keep) {
      EXPECT_NEAR(value_of(sets[2]), 50.0, 1e-9);
    }
    EXPECT_MODEL_SOUND(model);
  }
}

// --------------------------------------------------- datum move loop --

TEST_F(HzvtPaths, TheDatumMoveLoopMovesTheStartOfTheDimensionLine) {
  // A datum dimension from the origin to b (30, 10) with its line at
  // y = 20; an indicated (-10, 27) and a pick of the point p (-20, 5) move
  // the start of the line to their feet on it; the end stays.
  const ElementPointer b = build->point(30.0, 10.0), p = build->point(-20.0, 5.0);
  C_mgqry_update(1);
  const DialogueRun plain =
      run({dlm::menu(1, 1), dlm::confirm(), dlm::confirm(), on(b, 30, 10), dlm::indicate(15.0, 20.0), dlm::confirm(),
           dlm::end()});
  ASSERT_TRUE(plain.sound());
  auto sets = dimension_sets();
  ASSERT_EQ(sets.size(), 1u);
  const auto unmoved = line_ends(sets[0]);
  EXPECT_NEAR(unmoved[1], 20.0, 1e-9);
  EXPECT_NEAR(unmoved[3], 20.0, 1e-9);

  struct Case {
    std::string what;
    dlm::Step move;
    double x;
  };
  const Case cases[] = {{"indicated", dlm::indicate(-10.0, 27.0), -10.0}, {"picked", on(p, -20.0, 5.0), -20.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_dimensions();
    const DialogueRun r = run({dlm::menu(1, 1), dlm::confirm(), dlm::confirm(), on(b, 30, 10),
                               dlm::indicate(15.0, 20.0), c.move, dlm::confirm(), dlm::end()});
    EXPECT_TRUE(r.sound());
    const std::vector<int> shown = r.shown();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 29), 2) << "the move prompt again after the move";
    sets = dimension_sets();
    ASSERT_EQ(sets.size(), 1u) << dump_model(model);
    EXPECT_NEAR(value_of(sets[0]), 30.0, 1e-9);
    const auto moved = line_ends(sets[0]);
    EXPECT_NEAR(moved[0], c.x, 1e-9) << "the start at the foot on the line";
    EXPECT_NEAR(moved[1], 20.0, 1e-9);
    EXPECT_NEAR(moved[2], unmoved[2], 1e-9) << "the end stays";
    EXPECT_NEAR(moved[3], unmoved[3], 1e-9);
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(HzvtPaths, TheDatumMoveLoopRefusesADimensionWhoseLineIsHidden) {
  // Confirm at the dimension-line prompt turns to the form whose line is
  // hidden; a move in the loop is refused with message 258, the line
  // unchanged.
  const ElementPointer b = build->point(30.0, 10.0);
  C_mgqry_update(1);
  DMDTA.word(dta::kDatumSwitch) = 1;
  struct Case {
    std::string what;
    dlm::Step move;
  };
  const Case cases[] = {{"indicated", dlm::indicate(-10.0, 27.0)}, {"picked", on(b, 30.0, 10.0)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_dimensions();
    DMDTA.word(dta::kDatumSwitch) = 1;
    const DialogueRun r = run({dlm::menu(1, 1), dlm::confirm(), dlm::confirm(), on(b, 30, 10), dlm::confirm(),
                               dlm::indicate(15.0, 20.0), c.move, dlm::confirm(), dlm::end()});
    EXPECT_TRUE(r.sound());
    EXPECT_EQ(DMDTA.word(dta::kDatumSwitch), 0);
    EXPECT_TRUE(contains(r.shown(), {258, 29, 31})) << "refused, the move prompt again";
    const auto sets = dimension_sets();
    ASSERT_EQ(sets.size(), 1u) << dump_model(model);
    const ElementPointer line = slot_of(sets[0], qz::dm::kSlotLine);
    EXPECT_TRUE(hidden(line));
    const auto ends = line_ends(sets[0]);
    EXPECT_GT(std::min(ends[0], ends[2]), -1e-9) << "not moved to x = -10";
  }
}

// ------------------------------------------- stacked datum, far side --

TEST_F(HzvtPaths, StackedDatumDimensionsOnTheFarSideOfTheDatum) {
  // Stacked datum dimensions from the datum at x = 0, the shared line at
  // y = 20: 30 first (its line from the datum to x = 30), then c at
  // x = -20 on the other side of the datum: the shared line grows there
  // from the datum to -20. Then d at x = -35: after c was kept it grows on
  // from -20; after c was taken back by picking d in its place, d's piece
  // runs from the datum, as the far side had not grown.
  struct Case {
    std::string what;
    dlm::Script after_c;  // the steps between c and d
    bool c_kept;
    double d_from;
  };
  const Case cases[] = {
      {"c kept at its take-back question", {dlm::confirm(), dlm::confirm()}, true, -20.0},
      {"c left as it is", {}, true, -20.0},
      {"c replaced by d", {dlm::confirm()}, false, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_dimensions();
    const ElementPointer datum = build->point(0.0, 0.0), p30 = build->point(30.0, 10.0),
                         pc = build->point(-20.0, 10.0), pd = build->point(-35.0, 10.0);
    C_mgqry_update(1);
    dlm::Script script{dlm::menu(1, 1), dlm::confirm(), dlm::menu(1, 3), on(datum, 0, 0), on(p30, 30, 10),
                       dlm::indicate(15.0, 20.0), on(pc, -20, 10)};
    script.insert(script.end(), c.after_c.begin(), c.after_c.end());
    script.push_back(on(pd, -35, 10));
    script.push_back(dlm::end());
    const DialogueRun r = run(script);
    EXPECT_TRUE(r.sound());
    std::map<long, std::array<double, 2>> pieces;  // by value: x of the line's start and end
    for (const ElementPointer& d : dimension_sets()) {
      if (C_mgqry_getsgt(&d) != 9) continue;
      const auto e = line_ends(d);
      EXPECT_NEAR(e[1], 20.0, 1e-9);
      EXPECT_NEAR(e[3], 20.0, 1e-9);
      pieces[std::lround(value_of(d))] = {e[0], e[2]};
    }
    ASSERT_EQ(pieces.size(), c.c_kept ? 3u : 2u) << dump_model(model);
    ASSERT_EQ(pieces.count(30), 1u);
    EXPECT_NEAR(pieces[30][0], 0.0, 1e-9);
    EXPECT_NEAR(pieces[30][1], 30.0, 1e-9);
    if (c.c_kept) {
      ASSERT_EQ(pieces.count(20), 1u);
      EXPECT_NEAR(pieces[20][0], 0.0, 1e-9) << "from the datum";
      EXPECT_NEAR(pieces[20][1], -20.0, 1e-9);
    }
    ASSERT_EQ(pieces.count(35), 1u);
    EXPECT_NEAR(pieces[35][0], c.d_from, 1e-9);
    EXPECT_NEAR(pieces[35][1], -35.0, 1e-9);
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(HzvtPaths, TheDatumWitnessLineFollowsTheFirstStackedDimensionMovedAtItsEdit) {
  // A stacked datum sequence from the datum (0, 0) to b (30, 10), its line
  // indicated at y = 20 and then, at the edit step, moved by an indicated
  // (15, 35). The datum's own witness line (the set of subtype 11) runs
  // from the datum to the point where the first witness line, continued
  // past the moved dimension line by the overshoot, ends.
  const ElementPointer datum = build->point(0.0, 0.0), b = build->point(30.0, 10.0);
  C_mgqry_update(1);
  const DialogueRun r = run({dlm::menu(1, 1), dlm::confirm(), dlm::menu(1, 3), on(datum, 0, 0), on(b, 30, 10),
                             dlm::indicate(15.0, 20.0), dlm::indicate(15.0, 35.0), dlm::end()});
  EXPECT_TRUE(r.sound());
  ElementPointer dim{}, witness_set{};
  for (const ElementPointer& d : dimension_sets()) {
    if (C_mgqry_getsgt(&d) == 9) dim = d;
    if (C_mgqry_getsgt(&d) == 11) witness_set = d;
  }
  ASSERT_NE(dim.index, 0) << dump_model(model);
  ASSERT_NE(witness_set.index, 0) << dump_model(model);
  const auto moved = line_ends(dim);
  EXPECT_NEAR(moved[1], 35.0, 1e-6) << "the dimension moved";
  const ElementPointer wit1 = slot_of(dim, qz::dm::kSlotWitness1);
  double n[2] = {};
  C_mgqry_retrve(&wit1, 2, 0, n);
  const double g = DMDTA.real(152);
  const double px = moved[0] + g * n[1], py = moved[1] - g * n[0];
  const auto w = line_ends(witness_set);
  EXPECT_NEAR(w[0], 0.0, 1e-9) << "from the datum";
  EXPECT_NEAR(w[1], 0.0, 1e-9);
  EXPECT_NEAR(w[2], px, 1e-9) << "to the end of the continued witness line";
  EXPECT_NEAR(w[3], py, 1e-9);
  EXPECT_NEAR(py - 35.0, g, 1e-9) << "continued upward, past the dimension line";
  EXPECT_MODEL_SOUND(model);
}

// ------------------------------------------- automatic -> change --

TEST_F(HzvtPaths, TheAutomaticCommandHandsAPickedDimensionToTheChangeAndEndsWithItsBreakUp) {
  // A dimension picked in the automatic command opens the change command
  // on it; confirmed at the change's edit menu it is broken up into plain
  // elements, and the automatic command ends with the change's event 4.
  const ElementPointer a = build->point(0.0, 0.0), b = build->point(30.0, 10.0);
  C_mgqry_update(1);
  ASSERT_TRUE(run({dlm::menu(1, 1), on(a, 0, 0), on(b, 30, 10), dlm::indicate(15.0, 20.0), dlm::end()}).sound());
  auto sets = dimension_sets();
  ASSERT_EQ(sets.size(), 1u);
  const ElementPointer first = sets[0];
  const ElementPointer first_line = slot_of(first, qz::dm::kSlotLine);
  const auto loose_lines = [this] {
    int n = 0;
    for (int e : live_elements()) {
      const ElementPointer p{model, e};
      int t = 0, count = 0, parents = 0, attributes = 0;
      C_meqry_qryset(&p, &t, &count, &parents, &attributes);
      if (C_mgqry_getgt(&p) == 2 && parents == 0) ++n;
    }
    return n;
  };
  const int lines_before = loose_lines();
  C_mgqry_update(1);
  DMDTA.word(dta::kMenuItem) = 15;
  int out = -99;
  dlm::reset();
  const DialogueRun r = run_dialogue(
      [&] {
        C_fkdm1_dmauto(&out);
        return 1;
      },
      {dlm::pick(first, 15.0, 20.0, first_line), dlm::confirm(), dlm::confirm(), dlm::confirm()},
      DimPreviews::options());
  EXPECT_TRUE(r.sound());
  EXPECT_EQ(out, 4) << "the change's break-up ends the automatic command";
  EXPECT_TRUE(contains(r.shown(), {278})) << "the automatic command's prompt";
  EXPECT_TRUE(contains(r.shown(), {17})) << "the change command's prompt";
  EXPECT_TRUE(dimension_sets().empty()) << "the dimension is broken up";
  EXPECT_GT(loose_lines(), lines_before) << "into plain lines";
  EXPECT_EQ(DMDTA.word(dta::kMenuItem), 15);
  EXPECT_MODEL_SOUND(model);
}

// ------------------------------- justification of the second datum form --

TEST_F(HzvtPaths, TheJustificationPutsASecondFormDatumTextAtItsFootOnTheLine) {
  // A datum dimension of the second form (subtype 17) from the origin to
  // b (30, 10), its line at y = 20. The justification's indicated (12, 27)
  // puts its text at the foot of that point on the dimension line.
  C_merpl_setdim(3);  // the drawing's dimension type: the second datum form is offered for 3 and 5
  const ElementPointer b = build->point(30.0, 10.0);
  C_mgqry_update(1);
  ASSERT_TRUE(run({dlm::menu(1, 1), dlm::menu(2, 1), dlm::confirm(), on(b, 30, 10), dlm::indicate(15.0, 20.0),
                   dlm::confirm(), dlm::end()})
                  .sound());
  const auto sets = dimension_sets();
  ASSERT_EQ(sets.size(), 1u) << dump_model(model);
  const ElementPointer dim = sets[0];
  ASSERT_EQ(C_mgqry_getsgt(&dim), 17);
  const auto line = line_ends(dim);
  ASSERT_NEAR(line[1], 20.0, 1e-9);
  const DialogueRun r = run_dialogue(
      [&] {
        int event = 0;
        C_fkdm1_dmjust(&dim, &event);
        return 1;
      },
      {dlm::indicate(12.0, 27.0), dlm::end()}, DimPreviews::options());
  EXPECT_TRUE(r.sound());
  const auto g = text_place(dim);
  EXPECT_NEAR(g[0], 12.0, 1e-9) << "the foot of the indicated point";
  EXPECT_NEAR(g[1], 20.0, 1e-9);
  EXPECT_NEAR(line_ends(dim)[1], 20.0, 1e-9) << "the line stays";
  EXPECT_MODEL_SOUND(model);
}

TEST_F(HzvtPaths, TheJustificationOfAVerticalSecondFormDatumKeepsItsTextOnTheLine) {
  // A vertical datum dimension of the second form (subtype 18) from the
  // origin to b (10, 30), its line indicated at x = 20: the line runs up
  // x = 20 from the datum's foot (20, 0) to (20, 30), where the witness
  // line from b meets it. The justification puts the text at the foot of
  // the indicated point on that line; a foot beyond the end where the
  // witness line meets it goes back to that crossing, and a foot beyond the
  // datum's end stays where it is. A confirm after the move puts the text
  // back.
  struct Case {
    const char* what;
    double x, y;  // indicated
    bool undo;    // a confirm follows the move
    double tx, ty;  // the text afterwards; NAN: where it stood before
  };
  const Case cases[] = {
      {"a foot between the ends", 27.0, 12.0, false, 20.0, 12.0},
      {"a foot beyond the witness line's end", 27.0, 40.0, false, 20.0, 30.0},
      {"a foot beyond the datum's end", 27.0, -8.0, false, 20.0, -8.0},
      {"the move undone", 27.0, 12.0, true, NAN, NAN},
  };
  C_merpl_setdim(3);  // the drawing's dimension type: the second datum form is offered for 3 and 5
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_dimensions();
    const ElementPointer b = build->point(10.0, 30.0);
    C_mgqry_update(1);
    ASSERT_TRUE(run({dlm::menu(1, 2), dlm::menu(2, 1), dlm::confirm(), on(b, 10, 30), dlm::indicate(20.0, 15.0),
                     dlm::confirm(), dlm::end()})
                    .sound());
    const auto sets = dimension_sets();
    ASSERT_EQ(sets.size(), 1u) << dump_model(model);
    const ElementPointer dim = sets[0];
    ASSERT_EQ(C_mgqry_getsgt(&dim), 18);
    const auto line = line_ends(dim);
    ASSERT_NEAR(line[0], 20.0, 1e-9);
    ASSERT_NEAR(line[1], 0.0, 1e-9);
    ASSERT_NEAR(line[2], 20.0, 1e-9);
    ASSERT_NEAR(line[3], 30.0, 1e-9);
    const auto before = text_place(dim);
    dlm::Script script{dlm::indicate(c.x, c.y)};
    if (c.undo) script.push_back(dlm::confirm());
    script.push_back(dlm::end());
    const DialogueRun r = run_dialogue(
        [&] {
          int event = 0;
          C_fkdm1_dmjust(&dim, &event);
          return 1;
        },
        std::move(script), DimPreviews::options());
    EXPECT_TRUE(r.sound());
    const auto after = text_place(dim);
    const double tx = c.undo ? before[0] : c.tx, ty = c.undo ? before[1] : c.ty;
    EXPECT_NEAR(after[0], tx, 1e-9);
    EXPECT_NEAR(after[1], ty, 1e-9);
    const auto now = line_ends(dim);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(now[k], line[k], 1e-9) << "the line stays, end " << k;
    // No centring for this subtype: the first wait offers no confirm; once
    // moved, the confirm undoes the move.
    ASSERT_GE(r.waits.size(), 2u);
    EXPECT_EQ(r.waits[0].mask & 0xFFFF, 3);
    EXPECT_EQ(r.waits[1].mask & 0xFFFF, 11);
    EXPECT_MODEL_SOUND(model);
  }
}

}  // namespace
}  // namespace qz::test
