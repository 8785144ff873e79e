// End-to-end tests of the symmetric dimension command through the scripted
// dialogue with the dimension previews removed: the half dimension of a
// side point (value, shortened line, hidden mirrored witness line, moved
// text), the spacing series and its keyed spacing, side lines parallel to
// the centre line or meeting it, side arcs, and the preview.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "QZDM/creation_fixture.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

// Drives the command with scripted picks and reads the result back from the model. In most tests
// sym() runs the script, the_dimension() or dimensions() fetches what was built, and
// C_fkdm2_dmprim loads it before slot_of(), line_ends() and text_at() look at its parts. The
// centre line stands at x = 0, so a side point's x is its distance and the expected value is twice
// that: x = 20 gives 40. Tests that loop over cases take their dimensions out again, because the
// next pass looks at what the model then holds.
constexpr double kReach = 3.0;

// Fixture with the symmetric item's menu state and an upright centre line. last_event comes from
// the base fixture and receives the command's closing event.
class Symmetric : public DimCreate {
 protected:
  // The base SetUp has to run first, since build and the command tables are used right after it.
  // The reach is set here so that the expected line ends follow from kReach and not from a
  // default.
  void SetUp() override {
    DimCreate::SetUp();
    C_utdim_stdimtyp(2);
    DMDTA.set_real(qz::dm::dta::kSymmetricReachByte, kReach);
    DLM_menu_setid(45);
    DLM_menu_change(45, 1, 1);
    centre = build->line(0, -50, 0, 50);
  }
  // Appends the end event, so scripts leave it out and the command can finish. The script is taken
  // by value, which leaves the caller's copy unchanged. last_event starts at -1 so that an event
  // the command never sets is not mistaken for a result.
  DialogueRun sym(dlm::Script script) {
    script.push_back(dlm::end());
    last_event = -1;
    DMDTA.word(qz::dm::dta::kMenuItem) = 10;
    return run_dialogue([&] {
      C_fkdm2_dmsym(&last_event);
      return 1;
    }, std::move(script), DimPreviews::options());
  }
  // The start and the end of the loaded dimension's line: a half
  // dimension's line runs from just past the centre line to P2.
  static std::array<double, 4> line_ends() {
    // Slot 0 belongs to whichever dimension was loaded last, so C_fkdm2_dmprim must have run for
    // the one under test.
    const ElementPointer line = slot_of(0);
    double a[2] = {}, b[2] = {};
    C_fkdm1_dmendp(&line, a, b);
    return {a[0], a[1], b[0], b[1]};
  }
  static std::array<double, 2> text_at(const ElementPointer& text) {
    std::int32_t w[4] = {};
    // The two coordinates come as four 32-bit words; copying the 16 bytes into two doubles avoids
    // reading them through a pointer of the wrong type.
    C_mgqry_retrve_l(&text, 4, 3, w);
    std::array<double, 2> p{};
    std::memcpy(p.data(), w, sizeof w);
    return p;
  }
  // Removes the members before the set, because the member list is read from the set and needs it
  // still in place.
  static void take_out_all(const ElementPointer& set) {
    for (const ElementPointer& m : members(set)) qz::vmi1::take_out(m);
    qz::vmi1::take_out(set);
  }

  ElementPointer centre{};
};

TEST_F(Symmetric, ASidePointGivesAHalfDimensionOfTwiceItsDistance) {
  const ElementPointer pt = build->point(20, 10);
  const DialogueRun r = sym({pick_on(centre, 0, 0), pick_on(pt, 20, 10), dlm::indicate(25, 40)});
  EXPECT_EQ(last_event, 6);
  EXPECT_TRUE(r.sound());
  const ElementPointer d = the_dimension();
  EXPECT_EQ(C_mgqry_getsgt(&d), 3);
  EXPECT_NEAR(special(d, 0), 40.0, 1e-9);
  // Loads the dimension; the slots read below are 0 for the line, 2 and 3 for the witness lines
  // and 4 for the text.
  C_fkdm2_dmprim(&d);
  // From P2's witness line to the reach past the centre line.
  const auto ends = line_ends();
  EXPECT_NEAR(ends[0], -kReach, 1e-9);
  EXPECT_NEAR(ends[1], 40.0, 1e-9);
  EXPECT_NEAR(ends[2], 20.0, 1e-9);
  EXPECT_NEAR(ends[3], 40.0, 1e-9);
  const ElementPointer line = slot_of(0), mirrored = slot_of(2), kept = slot_of(3);
  EXPECT_EQ(C_mgqry_gethend1(&line), 0) << "no arrowhead past the centre line";
  EXPECT_NE(C_mgqry_gethend2(&line), 0) << "the arrowhead at P2 stays";
  // The mirrored witness line remains a member of the dimension and is only hidden, so it can
  // still be read from its slot.
  EXPECT_EQ(C_mgqry_gethidb(&mirrored), 1);
  EXPECT_EQ(C_mgqry_gethidb(&kept), 0);
  const std::vector<int> shown = r.shown();
  ASSERT_GE(shown.size(), 3u);
  // First prompt, side prompt, position prompt. Only the first three are compared, so prompts
  // after the build do not matter here.
  EXPECT_EQ((std::vector<int>{shown[0], shown[1], shown[2]}), (std::vector<int>{225, 94, 24}));
}

TEST_F(Symmetric, TheValueIsTwiceTheDistanceOverTheViewScale) {
  for (const double scale : {2.0, 0.5}) {
    SCOPED_TRACE(scale);
    qz::vmi1::view_state().scale = scale;
    const ElementPointer pt = build->point(20, 10);
    sym({pick_on(centre, 0, 0), pick_on(pt, 20, 10), dlm::indicate(25, 40)});
    // The scale goes back to 1 before the checks, so it applies to the command's run alone. At
    // scale 2 the value is 40 / 2 = 20, at 0.5 it is 80.
    qz::vmi1::view_state().scale = 1.0;
    const ElementPointer d = the_dimension();
    EXPECT_NEAR(special(d, 0), 40.0 / scale, 1e-9);
    take_out_all(d);
  }
}

// Where the builder puts the text of the whole dimension, and how far the
// half dimension moves it along its line: its length and its spacing value.
TEST_F(Symmetric, TheTextMovesAlongTheLineByItsLengthAndSpacing) {
  const ElementPointer pt = build->point(20, 10);
  // The side point and its mirror image across x = 0, the two points a whole dimension would
  // measure between.
  const double p1[2] = {-20, 10}, p2[2] = {20, 10};
  double seg[5] = {};
  // Starts as a failure, so a call that leaves the status untouched is caught by the assertion.
  int st = 1;
  C_geom_ptlpt(p1, p2, seg, &st);
  ASSERT_EQ(st, 0);
  // The same dimension as the dialogue run below builds: position (25, 40), value 40, both points,
  // then the first two values of the segment between them.
  std::array<double, 11> def{25, 40, 40, -20, 10, 20, 10, seg[0], seg[1], 0, 0};
  ElementPointer whole{};
  DMDTA.word(qz::dm::dta::kMenuItem) = 10;  // the value text of the symmetric item
  C_mgqry_update(1);
  C_fkdm2_makdim(1, 3015, 3, def.data(), &whole, &st);
  ASSERT_EQ(st, 0);
  // Read directly after the build and before the whole dimension is taken out, as are the text's
  // length, its spacing value and the line's record.
  const ElementPointer text0 = slot_of(4), line0 = slot_of(0);
  const auto home = text_at(text0);
  double length = 0.0, rec[5] = {};
  C_fkdm2_dmtlen(&text0, &length);
  std::int32_t w[2] = {};
  C_mgqry_retrve_l(&text0, 2, 10, w);
  double spacing = 0.0;
  std::memcpy(&spacing, w, sizeof spacing);
  C_mgqry_retrve(&line0, 5, 0, rec);
  take_out_all(whole);
  // With a shift of zero the checks below would pass even if the text never moved.
  ASSERT_GT(length + spacing, 0.0);

  sym({pick_on(centre, 0, 0), pick_on(pt, 20, 10), dlm::indicate(25, 40)});
  const ElementPointer d = the_dimension();
  C_fkdm2_dmprim(&d);
  const auto moved = text_at(slot_of(4));
  // The first two values of the line's record act as its normal (a, b), so (b, -a) runs along the
  // line. For this level line a is 0: the text shifts in x and keeps its y.
  EXPECT_NEAR(moved[0], home[0] + (length + spacing) * rec[1], 1e-9);
  EXPECT_NEAR(moved[1], home[1] - (length + spacing) * rec[0], 1e-9);
}

TEST_F(Symmetric, TheSeriesStepsBeyondThePreviousTextByTheKeyedSpacing) {
  struct Case {
    const char* keyed;
    double stored;  // the spacing kept
    double step;    // how far the second dimension line lies beyond the first text
  } cases[] = {
      {"5", 5.0, 5.0},
      {"-5", 5.0, 5.0},          // one value: its absolute value
      {"-5,2", -5.0, 0.0},       // two values: the first as keyed, no step
      {"0", 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyed);
    // Selects item 2 of column 1, the spacing series, before the command starts; SetUp chose item
    // 1.
    DLM_menu_setid(45);
    DLM_menu_change(45, 1, 2);
    const ElementPointer a = build->point(20, 10), b = build->point(30, 10);
    // The second side point needs no indicated position: the spacing places its dimension line.
    const DialogueRun r = sym({dlm::key(c.keyed), pick_on(centre, 0, 0), pick_on(a, 20, 10), dlm::indicate(25, 40),
                               pick_on(b, 30, 10)});
    EXPECT_DOUBLE_EQ(DMQCK.real(qz::dm::qck::kSpacingByte), c.stored);
    const std::vector<int> shown = r.shown();
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ((std::vector<int>{shown[0], shown[1], shown[2]}), (std::vector<int>{225, 225, 86}))
        << "the spacing prompt at once";
    ASSERT_FALSE(r.waits.empty());
    // The wait has to accept a key-in, as the spacing is typed here.
    EXPECT_EQ(r.waits[0].mask, 13);
    auto dims = dimensions();
    ASSERT_EQ(dims.size(), 2u);
    // Sorting by value makes the checks independent of the order in which the model lists the
    // dimensions.
    if (special(dims[0], 0) > special(dims[1], 0)) std::swap(dims[0], dims[1]);
    EXPECT_NEAR(special(dims[0], 0), 40.0, 1e-9);
    EXPECT_NEAR(special(dims[1], 0), 60.0, 1e-9);
    C_fkdm2_dmprim(&dims[0]);
    // Must be read before the second dimension is loaded, which changes what slot 4 refers to.
    const double first_text_y = text_at(slot_of(4))[1];
    C_fkdm2_dmprim(&dims[1]);
    // The step runs along the first witness line's direction, up (+y)
    // from the points at y = 10 to the dimension line.
    EXPECT_NEAR(line_ends()[1] - first_text_y, c.step, 1e-9);
    for (const ElementPointer& d : dims) take_out_all(d);
    qz::vmi1::take_out(a);
    qz::vmi1::take_out(b);
  }
}

TEST_F(Symmetric, ASideLineParallelToTheCentreLineIsMeasuredAtThePosition) {
  const ElementPointer side = build->line(15, -30, 15, 30);
  // The side line is picked at y = 0 but the position is at y = 25, so the kept end must lie at
  // (15, 25) and not at the pick.
  sym({pick_on(centre, 0, 0), pick_on(side, 15, 0), dlm::indicate(20, 25)});
  const ElementPointer d = the_dimension();
  EXPECT_NEAR(special(d, 0), 30.0, 1e-9);
  C_fkdm2_dmprim(&d);
  const auto ends = line_ends();
  EXPECT_NEAR(ends[2], 15.0, 1e-9);
  EXPECT_NEAR(ends[3], 25.0, 1e-9);
}

// The side line reaches x = 0 only when extended, at (0, -40). The pick (28, 16) is nearer the end
// (30, 20), so a confirm gives 2 * 30 = 60; the point (20, 0) lies on the side line and gives 40.
TEST_F(Symmetric, ASideLineMeetingTheCentreLineAsksForAPointOrConfirm) {
  struct Case {
    const char* what;
    bool confirm;
    double value;
    double p2x, p2y;
  } cases[] = {{"confirm takes the end nearer the pick", true, 60.0, 30.0, 20.0},
               {"a point is carried across to the side line", false, 40.0, 20.0, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ElementPointer side = build->line(10, -20, 30, 20);
    const ElementPointer pt = build->point(20, 0);
    const DialogueRun r = sym({pick_on(centre, 0, 0), pick_on(side, 28, 16),
                               c.confirm ? dlm::confirm() : pick_on(pt, 20, 0), dlm::indicate(c.p2x + 5, 35)});
    const std::vector<int> shown = r.shown();
    const std::array<int, 2> ask = {37, 38};
    // The two prompts must follow each other directly, wherever in the run they come.
    EXPECT_NE(std::search(shown.begin(), shown.end(), ask.begin(), ask.end()), shown.end());
    const ElementPointer d = the_dimension();
    EXPECT_NEAR(special(d, 0), c.value, 1e-9);
    C_fkdm2_dmprim(&d);
    EXPECT_NEAR(line_ends()[2], c.p2x, 1e-9);
    take_out_all(d);
  }
}

// An arc centred on the centre line: the side of the pick decides.
TEST_F(Symmetric, ASideArcIsMeasuredOnThePicksSideOfItsCentre) {
  struct Case {
    const char* what;
    double px, py;
    double kept_x;  // the end of the half line at the arc
  } cases[] = {{"picked right", 7, 13, 8.0}, {"picked left", -7, 12, -8.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ElementPointer arc = build->circle(0, 10, 8);
    sym({pick_on(centre, 0, 0), pick_on(arc, c.px, c.py), dlm::indicate(c.px, 30)});
    const ElementPointer d = the_dimension();
    EXPECT_NEAR(special(d, 0), 16.0, 1e-9);
    C_fkdm2_dmprim(&d);
    // From just past the centre line, on the side away from the pick, to
    // the arc.
    const auto ends = line_ends();
    EXPECT_NEAR(ends[0], c.kept_x > 0 ? -kReach : kReach, 1e-9);
    EXPECT_NEAR(ends[2], c.kept_x, 1e-9);
    take_out_all(d);
    // Removed so that the next pass does not pick among two coincident circles.
    qz::vmi1::take_out(arc);
  }
}

TEST_F(Symmetric, TakeBackKeepsOnConfirmAndStartsAgainFromAPick) {
  struct Case {
    const char* what;
    bool keep;
    std::vector<double> values;
  } cases[] = {{"confirm keeps the dimension", true, {40.0}},
               {"a pick takes it back and measures the pick", false, {60.0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ElementPointer a = build->point(20, 10), b = build->point(30, 10);
    // The last confirm, given after the dimension is built, leads to the take-back prompt; the
    // event added next answers it.
    dlm::Script s{pick_on(centre, 0, 0), pick_on(a, 20, 10), dlm::indicate(25, 40), dlm::confirm()};
    if (c.keep) {
      s.push_back(dlm::confirm());
    } else {
      // Taken as the new side element against the same centre line, which is not picked again: 2 *
      // 30 = 60.
      s.push_back(pick_on(b, 30, 10));
      s.push_back(dlm::indicate(35, 45));
    }
    const DialogueRun r = sym(s);
    const std::vector<int> shown = r.shown();
    EXPECT_NE(std::find(shown.begin(), shown.end(), 126), shown.end()) << "the take-back prompt";
    std::vector<double> values;
    for (const ElementPointer& d : dimensions()) values.push_back(special(d, 0));
    // Comparing the whole list also catches a dimension that should have been taken back but is
    // still there.
    EXPECT_EQ(values, c.values);
    for (const ElementPointer& d : dimensions()) take_out_all(d);
  }
}

// Item 2 is chosen during the run, so the first prompt comes twice before the spacing prompt 86.
// No spacing is keyed; the pick answers that prompt and leads straight to the side prompt 94.
TEST_F(Symmetric, ASpacingPromptPickBecomesTheCentreLine) {
  const ElementPointer pt = build->point(20, 10);
  const DialogueRun r =
      sym({dlm::menu(1, 2), pick_on(centre, 0, 0), pick_on(pt, 20, 10), dlm::indicate(25, 40)});
  const ElementPointer d = the_dimension();
  EXPECT_NEAR(special(d, 0), 40.0, 1e-9);
  const std::vector<int> shown = r.shown();
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ((std::vector<int>{shown[0], shown[1], shown[2], shown[3]}), (std::vector<int>{225, 225, 86, 94}));
}

TEST_F(Symmetric, ASelectionOutsideColumnOneEndsTheCommandWithFive) {
  last_event = -1;
  DMDTA.word(qz::dm::dta::kMenuItem) = 10;
  // Run without sym(), so the script stops at the menu selection and no end event follows it.
  run_dialogue([&] {
    C_fkdm2_dmsym(&last_event);
    return 1;
  }, {pick_on(centre, 0, 0), dlm::menu(3, 1)}, DimPreviews::options());
  EXPECT_EQ(last_event, 5);
  EXPECT_EQ(DMQCK.word(qz::dm::qck::kSequenceMode), 0);
}

TEST_F(Symmetric, AFirstPickThatIsNoLineIsPassedOver) {
  // A multi-line is found with the lines, but is no centre line.
  const ElementPointer pt = build->point(20, 10);
  const std::array<std::array<double, 2>, 2> ends = {{{20, -10}, {20, 10}}};
  const ElementPointer m = build->multiline(ends);
  // The multi-line is picked first and must leave no trace: prompt 94 comes second in the list,
  // directly after the opening one.
  const DialogueRun r = sym({pick_on(m, 20, 0), pick_on(centre, 0, 0), pick_on(pt, 20, 10), dlm::indicate(25, 40)});
  EXPECT_EQ(dimensions().size(), 1u);
  ASSERT_GE(r.waits.size(), 3u);
  EXPECT_EQ(r.shown()[1], 94) << "the side prompt after the second pick only";
}

TEST_F(Symmetric, ThePreviewBuildsAndRemovesOneDimensionPerMove) {
  const ElementPointer pt = build->point(20, 10);
  const DialogueRun r =
      sym({pick_on(centre, 0, 0), pick_on(pt, 20, 10), dlm::move(25, 30), dlm::move(25, 35), dlm::indicate(25, 40)});
  // One preview for each of the two moves; the indicated position builds the real dimension and
  // adds none.
  ASSERT_EQ(r.previews.size(), 2u);
  for (const auto& p : r.previews) {
    EXPECT_EQ(p.result, 1);
    ASSERT_EQ(p.elements.size(), 1u);
  }
  const ElementPointer d = the_dimension();
  EXPECT_NEAR(special(d, 0), 40.0, 1e-9) << "the preview's scaling does not reach the final value";
}

TEST_F(Symmetric, ThePreviewAnswers10000OnAFullModel) {
  const ElementPointer pt = build->point(20, 10);
  // Called after the point is stored, so the point itself does not need any of the remaining room.
  room_for_nine_elements();
  const DialogueRun r = sym({pick_on(centre, 0, 0), pick_on(pt, 20, 10), dlm::move(25, 30)});
  ASSERT_EQ(r.previews.size(), 1u);
  EXPECT_EQ(r.previews[0].result, 10000);
}

TEST_F(Symmetric, AFailedBuildReturnsToTheFirstPrompt) {
  const ElementPointer pt = build->point(20, 10);
  // Set only after the point exists, since building it stores an element too, and cleared before
  // the checks so that later stores work.
  qz::vmi1::fail_store(1);
  const DialogueRun r = sym({pick_on(centre, 0, 0), pick_on(pt, 20, 10), dlm::indicate(25, 40)});
  qz::vmi1::fail_store(0);
  EXPECT_TRUE(dimensions().empty());
  // The last prompt is the opening one again, so the command went on after the failure and waited
  // for a new centre line until the end event.
  EXPECT_EQ(r.shown().back(), 225);
}

}  // namespace
}  // namespace qz::test
