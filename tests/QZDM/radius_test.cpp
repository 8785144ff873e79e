// End-to-end tests of the radius and diameter command through the scripted
// dialogue with the dimension previews removed: the automatic run's choice
// of radius or diameter, the range check of dimension type 3, the leader
// fallback of a text too wide, the leader angle, the datum series with its
// concentricity check, counter and restart, the forms each dimension type
// offers, a full model and the preview.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "QZDM/creation_fixture.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzut3_math.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

// Two pi, the span in radians that the automatic run takes for a closed circle. The cases add it
// to a start angle, so a circle need not begin at 0.
constexpr double kFullTurn = 6.283185307179586;

// Fixture for the radius and diameter command. It starts from dimension type 2, and a test that
// needs another type selects it in its own body. The two run helpers reset last_event to -1 first,
// so an event left by an earlier run in the same test cannot pass for the result of the current
// one.
class Radius : public DimCreate {
 protected:
  void SetUp() override {
    DimCreate::SetUp();
    C_utdim_stdimtyp(2);
  }
  // Runs the command in mode 1 (radius) or 2 (diameter) with the script and
  // an end, entered as the menu loop enters it: the dimension menu (1)
  // current with the command's item (5 or 6) selected.
  DialogueRun rdia(int mode, dlm::Script script, DialogueOptions options = {}) {
    // The script is taken by value, so the end is added to the helper's own copy and callers list
    // just the steps they mean to test.
    script.push_back(dlm::end());
    last_event = -1;
    DMDTA.word(qz::dm::dta::kMenuItem) = mode == 2 ? 6 : 5;
    DLM_menu_setid(1);
    DLM_menu_change(1, 1, mode == 2 ? 6 : 5);
    return run_dialogue([&] {
      C_fkdm2_dmrdia(mode, &last_event);
      return 1;
    }, std::move(script), DimPreviews::options(options));
  }
  // The automatic run: the first step is the pick the automatic command's
  // wait returned.
  DialogueRun automatic(dlm::Script script, bool end = true) {
    // Pass end = false when a scripted step is itself expected to finish the command, such as the
    // pick of an element that is not an arc or a build that fails.
    if (end) script.push_back(dlm::end());
    last_event = -1;
    DMDTA.word(qz::dm::dta::kMenuItem) = 15;
    return run_dialogue([&] {
      int event = 0;
      // This wait consumes the first scripted step before the command starts in mode 0, so the
      // command finds the pick already made. The script therefore has to begin with that pick.
      DLM_attn_attn(1, &event);
      C_fkdm2_dmrdia(0, &last_event);
      return 1;
    }, std::move(script), DimPreviews::options());
  }
  // The end of the loaded dimension's line far from (cx, cy).
  static std::array<double, 2> line_far_end(double cx, double cy) {
    // Slot 0 holds the line of the dimension loaded last, so C_fkdm2_dmprim has to be called on
    // the wanted dimension first. Otherwise the end points belong to an earlier one.
    const ElementPointer line = slot_of(0);
    double a[2] = {}, b[2] = {};
    C_fkdm1_dmendp(&line, a, b);
    // The comparison makes the result independent of the direction in which the line is stored. At
    // equal distances b is returned.
    const bool a_far = std::hypot(a[0] - cx, a[1] - cy) > std::hypot(b[0] - cx, b[1] - cy);
    return a_far ? std::array<double, 2>{a[0], a[1]} : std::array<double, 2>{b[0], b[1]};
  }
  // The start of the loaded dimension's line.
  static std::array<double, 2> line_start() {
    // Returns the first end point as stored, with no choice by distance. The leader tests use it
    // because their line is expected to begin on the arc. It needs the same loading by
    // C_fkdm2_dmprim beforehand.
    const ElementPointer line = slot_of(0);
    double a[2] = {}, b[2] = {};
    C_fkdm1_dmendp(&line, a, b);
    return {a[0], a[1]};
  }
  // Clears a dimension between the cases of a loop, so that the next case again finds just its
  // own. The member list is read from the set before anything is removed, and the set itself goes
  // last.
  static void take_out_all(const ElementPointer& set) {
    for (const ElementPointer& m : members(set)) qz::vmi1::take_out(m);
    qz::vmi1::take_out(set);
  }
  static int count_of(const std::vector<int>& v, int n) { return static_cast<int>(std::count(v.begin(), v.end(), n)); }
};

// Subtype 6 is the diameter and 5 the radius. On the arc of radius 10 they give 20 and 10. A span
// of 6.28 is about 0.003 short of a full turn and must already count as an open arc.
TEST_F(Radius, TheAutomaticRunGivesAFullCircleADiameterAndAnyOtherArcARadius) {
  struct Case {
    const char* what;
    double s, e;
    int subtype;
    double value;
  } cases[] = {
      {"a full turn from 0", 0.0, kFullTurn, 6, 20.0},
      {"a full turn from 1", 1.0, 1.0 + kFullTurn, 6, 20.0},
      {"just short of a full turn", 0.0, 6.28, 5, 10.0},
      {"a half turn", 0.0, 3.141592653589793, 5, 10.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ElementPointer arc = build->arc(0, 0, 10, c.s, c.e);
    // The pick lies on the arc half a radian after its start, and the position at twice the radius
    // one radian after it. Both angles fall inside the span of each case, the half turn included.
    const DialogueRun r = automatic({pick_on(arc, 10 * std::cos(c.s + 0.5), 10 * std::sin(c.s + 0.5)),
                                     dlm::indicate(20 * std::cos(c.s + 1.0), 20 * std::sin(c.s + 1.0))});
    EXPECT_EQ(last_event, 6);
    const ElementPointer d = the_dimension();
    EXPECT_EQ(C_mgqry_getsgt(&d), c.subtype);
    EXPECT_NEAR(special(d, 0), c.value, 1e-9);
    const std::vector<int> shown = r.shown();
    // The first prompt already depends on the form chosen: 267 for a diameter, 268 for a radius. A
    // wrong choice thus shows before the dimension is built.
    EXPECT_EQ(shown.front(), c.subtype == 6 ? 267 : 268) << "the position prompt of the automatic run";
    EXPECT_NE(std::find(shown.begin(), shown.end(), 25), shown.end()) << "its edit prompt";
    take_out_all(d);
    qz::vmi1::take_out(arc);
  }
}

// The arc has radius 10 in the model. At scale 2 the radius gives 10 / 2 = 5 and the diameter 20 /
// 2 = 10; at scale 0.5 the diameter gives 20 / 0.5 = 40.
TEST_F(Radius, TheValueIsTheRadiusOrDiameterOverTheViewScale) {
  struct Case {
    int mode;
    double scale, value;
  } cases[] = {{1, 2.0, 5.0}, {2, 2.0, 10.0}, {2, 0.5, 40.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " scale " << c.scale);
    qz::vmi1::view_state().scale = c.scale;
    const ElementPointer arc = build->arc(0, 0, 10, 0.0, 3.0);
    rdia(c.mode, {pick_on(arc, 10, 0), dlm::indicate(5, 20)});
    // The scale is put back right after the run, so neither the checks nor the arc built for the
    // next case work under this case's scale.
    qz::vmi1::view_state().scale = 1.0;
    const ElementPointer d = the_dimension();
    EXPECT_EQ(C_mgqry_getsgt(&d), c.mode == 1 ? 5 : 6);
    EXPECT_NEAR(special(d, 0), c.value, 1e-9);
    take_out_all(d);
    qz::vmi1::take_out(arc);
  }
}

// The arc spans 2 radians, so the run starts as a radius with prompt 268. The confirm switches to
// the diameter, prompt 267 follows, and the value becomes 2 x 10 = 20.
TEST_F(Radius, ConfirmAtTheAutomaticPositionPromptSwitchesRadiusAndDiameter) {
  const ElementPointer arc = build->arc(0, 0, 10, 0.0, 2.0);
  const DialogueRun r = automatic({pick_on(arc, 10, 0), dlm::confirm(), dlm::indicate(5, 15)});
  const ElementPointer d = the_dimension();
  EXPECT_EQ(C_mgqry_getsgt(&d), 6);
  EXPECT_NEAR(special(d, 0), 20.0, 1e-9);
  const std::vector<int> shown = r.shown();
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown[0], 268);
  EXPECT_EQ(shown[2], 267);
  // Changing the form inside the automatic run must leave its own menu item, 15, selected.
  EXPECT_EQ(DMDTA.word(qz::dm::dta::kMenuItem), 15);
}

TEST_F(Radius, TheAutomaticRunLeavesWithOneOnThePickOfTheNextElement) {
  const ElementPointer arc = build->arc(0, 0, 10, 0.0, 2.0);
  const ElementPointer line = build->line(50, 0, 60, 0);
  // No end is added here: the pick of the line has to finish the command by itself. Event 1 tells
  // this exit apart from the 6 that follows an end, and the radius already placed stays in the
  // model.
  const DialogueRun r = automatic({pick_on(arc, 10, 0), dlm::indicate(5, 15), pick_on(line, 55, 0)}, false);
  EXPECT_EQ(last_event, 1);
  EXPECT_EQ(dimensions().size(), 1u);
}

// Dimension type 3: the only one that checks the position against the arc.
TEST_F(Radius, ThePositionOfARadiusOfDimensionType3StaysOnTheArcsSpan) {
  C_utdim_stdimtyp(3);
  // Both words are asserted up front, so that a wrong state after selecting the type is reported
  // as such and not as a failure of the range check below.
  ASSERT_EQ(DMDTA.word(qz::dm::dta::kTypeStyle), 0);
  ASSERT_NE(DMCM2.word(qz::dm::cm2::kType3Flag), 0);
  // The two cases at a limit need the arc's angle to be bit for bit the angle computed for the
  // position. A typed pi / 4 could differ in the last digit and land on either side.
  const double quarter = C_func1_atanx(1.0, 1.0);  // the angle of (1, 1), exactly as the check sees it
  // A position outside the span is replaced by the middle of the arc: for 0.5 to 2.0 that is 1.25.
  // A limit counts as outside, except the start at angle 0. For 5.0 to 7.0 the position 0.3 is
  // inside, since 7.0 less a full turn is about 0.717, while 1.0 is outside and moves to 6.0.
  struct Case {
    const char* what;
    double s, e;
    double at;     // angle of the position
    double lands;  // angle at which the dimension line meets the arc
  } cases[] = {
      {"inside stays", 0.5, 2.0, 1.0, 1.0},
      {"outside moves to the middle", 0.5, 2.0, 3.0, 1.25},
      {"exactly at the start moves", quarter, 2.0, quarter, (quarter + 2.0) / 2.0},
      {"exactly at the end moves", 0.2, quarter, quarter, (0.2 + quarter) / 2.0},
      {"exactly at angle 0 stays", 0.0, 2.0, 0.0, 0.0},
      {"both angles negative, inside", -2.0, -0.5, -1.0, -1.0},
      {"both angles negative, outside", -2.0, -0.5, 1.0, -1.25},
      {"across angle 0, inside", 5.0, 7.0, 0.3, 0.3},
      {"across angle 0, outside", 5.0, 7.0, 1.0, 6.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ElementPointer arc = build->arc(0, 0, 50, c.s, c.e);
    // The position (60 cos a, 60 sin a); the quarter case exactly on (1, 1).
    const double px = c.at == quarter ? 60.0 : 60.0 * std::cos(c.at);
    // Comparing doubles with == holds here because c.at is a copy of quarter, not a recomputed
    // value. The point (60, 60) has the same direction as (1, 1).
    const double py = c.at == quarter ? 60.0 : 60.0 * std::sin(c.at);
    rdia(1, {pick_on(arc, 50 * std::cos(c.s), 50 * std::sin(c.s)), dlm::indicate(px, py)});
    const ElementPointer d = the_dimension();
    ASSERT_EQ(C_mgqry_getsgt(&d), 5);
    // Loads the dimension into the slots that line_far_end reads. The far end is then expected at
    // distance 50 from the centre, on the arc, although the position was given at distance 60: the
    // position settles the direction.
    C_fkdm2_dmprim(&d);
    const auto end = line_far_end(0, 0);
    EXPECT_NEAR(end[0], 50 * std::cos(c.lands), 1e-9);
    EXPECT_NEAR(end[1], 50 * std::sin(c.lands), 1e-9);
    take_out_all(d);
    qz::vmi1::take_out(arc);
  }
}

// An arc of radius 1 has no room for the text inside. The plain radius, subtype 5, is refused and
// the same step goes on as the leader radius, subtype 25.
TEST_F(Radius, ARadiusTooNarrowForItsTextBecomesALeaderRadiusAtOnce) {
  C_utdim_stdimtyp(3);
  const ElementPointer arc = build->arc(0, 0, 1, 0.0, 3.0);
  const DialogueRun r = rdia(1, {pick_on(arc, 1, 0), dlm::indicate(0.5, 2.0)});
  const ElementPointer d = the_dimension();
  EXPECT_EQ(C_mgqry_getsgt(&d), 25);
  EXPECT_NEAR(special(d, 0), 1.0, 1e-9);
  const std::vector<int> shown = r.shown();
  // The script holds a single indicate, so the leader has to be built from that same position. A
  // second position prompt would find just the end step.
  EXPECT_EQ(count_of(shown, 2), 1) << "no new position prompt: " << testing::PrintToString(shown);
  EXPECT_EQ(count_of(shown, 99), 0) << "the refusal shows no message";
  EXPECT_EQ(shown.front(), 214);
  // The leader starts on the arc in the direction of the position.
  C_fkdm2_dmprim(&d);
  const auto start = line_start();
  EXPECT_NEAR(std::hypot(start[0], start[1]), 1.0, 1e-9);
}

// Dimension type 5 offers only the leader form.
TEST_F(Radius, TheLeaderAngleStartsAt45DegreesAndAKeyedAngleReplacesIt) {
  C_utdim_stdimtyp(5);
  const ElementPointer a = build->arc(0, 0, 10, 0.0, 3.0), b = build->arc(100, 0, 10, 0.0, 3.0);
  // One run makes both dimensions. Arc a keeps the offered angle by a confirm and gets its
  // position. Arc b is picked while the command is still running, and there an angle of 30 is
  // keyed in place of the offer.
  const DialogueRun r = rdia(1, {pick_on(a, 10, 0), dlm::confirm(), dlm::indicate(30, 30), dlm::pick(b, 110, 0, b),
                                 dlm::key_angle(30.0), dlm::indicate(140, 30)});
  // Message 216 carries the offered angle as its first real. The second offer comes before 30 is
  // keyed, so it must still be 45.
  std::vector<double> offered;
  for (const auto& m : r.messages) {
    if (m.number == 216 && !m.reals.empty()) offered.push_back(m.reals[0]);
  }
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_DOUBLE_EQ(offered[0], 45.0);
  EXPECT_NEAR(offered[1], 45.0, 1e-9) << "confirm keeps the angle";
  const auto dims = dimensions();
  ASSERT_EQ(dims.size(), 2u);
  // The expectations rely on dimensions() giving the first arc's dimension first. The starts
  // should be 10 from each centre: about (7.071, 7.071) for 45 degrees round (0, 0), and (108.660,
  // 5) for 30 degrees round (100, 0).
  struct Expect {
    double cx, degrees;
  } expect[] = {{0.0, 45.0}, {100.0, 30.0}};
  for (std::size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(C_mgqry_getsgt(&dims[k]), 25);
    C_fkdm2_dmprim(&dims[k]);
    const auto start = line_start();
    // The angles in the table are degrees and the factor is pi / 180.
    const double a_rad = expect[k].degrees * 0.0174532925199433;
    EXPECT_NEAR(start[0], expect[k].cx + 10 * std::cos(a_rad), 1e-9);
    EXPECT_NEAR(start[1], 10 * std::sin(a_rad), 1e-9);
  }
}

TEST_F(Radius, AnIndicatedOrPickedAimGivesTheLeaderAngle) {
  C_utdim_stdimtyp(5);
  // This arc and its plain radius serve as the direction to aim along. They stay in the model
  // through both cases.
  const ElementPointer first = build->arc(0, 0, 10, 0.0, 3.0);
  // A plain radius along 60 degrees, made as dimension type 2.
  C_utdim_stdimtyp(2);
  const double sixty = 1.0471975511965976;
  rdia(1, {pick_on(first, 10, 0), dlm::indicate(30 * std::cos(sixty), 30 * std::sin(sixty))});
  const ElementPointer plain = the_dimension();
  ASSERT_EQ(C_mgqry_getsgt(&plain), 5);
  // The plain radius needed type 2. The leader angle prompt under test belongs to type 5, so the
  // type goes back before the cases run.
  C_utdim_stdimtyp(5);
  // The point (100, 20) lies straight above the centre (100, 0), which gives 90 degrees. The
  // picked point (5, 5) lies at 45 degrees from the origin, so the expected 60 can only come from
  // the line of the picked dimension and not from the place of the pick.
  struct Case {
    const char* what;
    dlm::Step aim;
    double degrees;
  } cases[] = {
      {"an indicated aim", dlm::indicate(100, 20), 90.0},
      {"a picked dimension aims along its line", dlm::pick(plain, 5, 5), 60.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ElementPointer arc = build->arc(100, 0, 10, 0.0, 3.0);
    rdia(1, {pick_on(arc, 110, 0), c.aim, dlm::indicate(140, 40)});
    const auto dims = dimensions();
    // Two are expected in each case: the plain radius and the leader just made, which is the last
    // in the list. Just the leader and its arc are removed at the end of the case.
    ASSERT_EQ(dims.size(), 2u);
    const ElementPointer made = dims.back();
    EXPECT_EQ(C_mgqry_getsgt(&made), 25);
    C_fkdm2_dmprim(&made);
    const auto start = line_start();
    const double a = c.degrees * 0.0174532925199433;
    EXPECT_NEAR(start[0], 100 + 10 * std::cos(a), 1e-9);
    EXPECT_NEAR(start[1], 10 * std::sin(a), 1e-9);
    take_out_all(made);
    qz::vmi1::take_out(arc);
  }
}

TEST_F(Radius, ARadiusPickedAtTheEditStepRePlacesTheLastAlongIt) {
  const double sixty = 1.0471975511965976;
  const ElementPointer a = build->arc(0, 0, 10, 0.0, 3.0);
  rdia(1, {pick_on(a, 10, 0), dlm::indicate(30 * std::cos(sixty), 30 * std::sin(sixty))});
  const ElementPointer along = the_dimension();
  const ElementPointer b = build->arc(100, 0, 10, -1.0, 3.0);
  // The second radius is first placed level, towards (130, 0). The pick of the first dimension
  // then turns it to 60 degrees, so its end moves from (110, 0) to about (105, 8.660). Arc b spans
  // -1 to 3 radians and contains both directions.
  rdia(1, {pick_on(b, 110, 0), dlm::indicate(130, 0), dlm::pick(along, 5, 5)});
  const auto dims = dimensions();
  ASSERT_EQ(dims.size(), 2u);
  // The new dimension is found by excluding the one picked, so the check does not depend on the
  // order of the list.
  const ElementPointer made = dims[0].index == along.index ? dims[1] : dims[0];
  C_fkdm2_dmprim(&made);
  const auto end = line_far_end(100, 0);
  EXPECT_NEAR(end[0], 100 + 10 * std::cos(sixty), 1e-9);
  EXPECT_NEAR(end[1], 10 * std::sin(sixty), 1e-9);
}

// Types 5 and 6 enable item 3 alone, types 1 and 2 item 1 alone, and the earlier selection has to
// move there. Type 3 enables all the items, so an earlier selection of 2 or 3 has to survive the
// entry.
TEST_F(Radius, TypesFiveAndSixOfferOnlyTheLeaderForm) {
  // Each run is entered from the dimension menu (rdia: menu 1 current,
  // the command's own item 5 or 6 selected there); the sub-menu keeps the
  // selection it had from an earlier run.
  struct Case {
    int type;
    int mode;
    int earlier;               // the sub-menu's own selection before the run
    std::vector<int> enabled;  // items 1 to 3 (4 for a radius)
    int selected;
  } cases[] = {
      {5, 1, 1, {0, 0, 1, 0}, 3}, {6, 1, 1, {0, 0, 1, 0}, 3}, {5, 2, 1, {0, 0, 1}, 3}, {6, 2, 1, {0, 0, 1}, 3},
      {2, 1, 2, {1, 0, 0, 0}, 1}, {1, 2, 3, {1, 0, 0}, 1},    {3, 1, 1, {1, 1, 1, 1}, 1},
      {3, 1, 2, {1, 1, 1, 1}, 2}, {3, 2, 3, {1, 1, 1}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " mode " << c.mode << " earlier " << c.earlier);
    C_utdim_stdimtyp(c.type);
    // The radius has its own sub-menu, 21, with four items; the diameter uses 26 with three.
    const int menu = c.mode == 1 ? 21 : 26;
    DLM_menu_setid(menu);
    DLM_menu_change(menu, 1, c.earlier);
    // With no steps but the added end, the menu state read afterwards is what the entry of the
    // command set up.
    rdia(c.mode, {});
    for (std::size_t i = 0; i < c.enabled.size(); ++i) {
      EXPECT_EQ(dlm::item_enabled(menu, 1, static_cast<int>(i) + 1), c.enabled[i]) << "item " << i + 1;
    }
    EXPECT_EQ(dlm::selected_item(menu, 1), c.selected);
  }
}

TEST_F(Radius, ASelectionInColumnOneChangesTheForm) {
  C_utdim_stdimtyp(3);
  const ElementPointer arc = build->arc(0, 0, 20, 0.0, 3.0);
  // Item 1 comes last on purpose of the order: the plain form must be reached again from another
  // one, not just found as the starting state.
  struct Case {
    int item;
    int subtype;
  } cases[] = {{2, 15}, {3, 25}, {4, 14}, {1, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // The form is chosen before the arc is picked. Which steps follow depends on it: item 3 asks
    // for the leader angle and item 4 for a bend point before the position.
    dlm::Script s{dlm::menu(1, c.item), pick_on(arc, 20, 0)};
    if (c.item == 3) s.push_back(dlm::confirm());            // the leader angle
    if (c.item == 4) s.push_back(dlm::indicate(12, 10));     // the bend point
    s.push_back(dlm::indicate(10, 30));
    const DialogueRun r = rdia(1, s);
    const ElementPointer d = the_dimension();
    EXPECT_EQ(C_mgqry_getsgt(&d), c.subtype) << testing::PrintToString(r.shown());
    take_out_all(d);
  }
}

TEST_F(Radius, ASelectionOutsideColumnOneEndsTheCommandWithFive) {
  const ElementPointer arc = build->arc(0, 0, 10, 0.0, 3.0);
  struct Case {
    const char* what;
    dlm::Script script;
  } cases[] = {
      {"at the arc prompt", {dlm::menu(3, 1)}},
      {"at the position prompt", {pick_on(arc, 10, 0), dlm::menu(3, 1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DMDTA.word(qz::dm::dta::kMenuItem) = 5;
    last_event = -1;
    // The dialogue is run directly and not through rdia, because rdia would add an end. The
    // selection in column 3 has to finish the command by itself, with 5 where an end gives 6.
    run_dialogue([&] {
      C_fkdm2_dmrdia(1, &last_event);
      return 1;
    }, c.script, DimPreviews::options());
    EXPECT_EQ(last_event, 5);
    EXPECT_TRUE(dimensions().empty());
  }
}

TEST_F(Radius, ADatumSeriesTakesOnlyConcentricArcs) {
  C_utdim_stdimtyp(3);
  DMDTA.word(qz::dm::dta::kDatumSwitch) = 0;
  const ElementPointer a = build->arc(0, 0, 20, 0.0, 3.0), b = build->arc(0, 0, 30, 0.0, 3.0);
  const ElementPointer off = build->arc(0.5, 0, 40, 0.0, 3.0);
  // The confirm at the arc prompt starts the datum series. The arc off has its centre 0.5 away and
  // is refused; b shares the centre of a and is built with no position step of its own.
  const DialogueRun r = rdia(1, {dlm::confirm(), pick_on(a, 20, 0), dlm::indicate(10, 40), pick_on(off, 40.5, 0),
                                 pick_on(b, 30, 0)});
  const auto dims = dimensions();
  ASSERT_EQ(dims.size(), 2u);
  for (const ElementPointer& d : dims) {
    EXPECT_EQ(C_mgqry_getsgt(&d), 13);
    // Built while the datum switch is 0: complete, with the line hidden.
    C_fkdm2_dmprim(&d);
    const ElementPointer line = slot_of(0), text = slot_of(4);
    // The hidden line is still a member of the set, so its end points can be read below although
    // it is not displayed.
    EXPECT_EQ(C_mgqry_gethidb(&line), 1);
    EXPECT_EQ(C_mgqry_getgt(&text), 1000) << "a text member";
    EXPECT_EQ(C_utdim_gt5dimgt(&d), 0) << "no type code recorded outside mode 1";
  }
  EXPECT_NEAR(special(dims[0], 0), 20.0, 1e-9);
  EXPECT_NEAR(special(dims[1], 0), 30.0, 1e-9);
  const std::vector<int> shown = r.shown();
  EXPECT_EQ(count_of(shown, 212), 1);
  int cleared = 0;
  // The at(0) throws if a recorded call has no integers, so a malformed record fails the test
  // instead of being read past its end.
  for (const auto& call : r.named("DLM_msg_clrfld")) cleared += call.ints.at(0) == 212 ? 1 : 0;
  EXPECT_EQ(cleared, 1) << "message 212 is cleared for the concentric arc";
  // The second radius runs along the first.
  C_fkdm2_dmprim(&dims[1]);
  const auto end = line_far_end(0, 0);
  // The position (10, 40) gives a direction of about 76 degrees. On the arc of radius 30 the
  // second line must end at about (7.276, 29.104).
  const double a40 = std::atan2(40.0, 10.0);
  EXPECT_NEAR(end[0], 30 * std::cos(a40), 1e-9);
  EXPECT_NEAR(end[1], 30 * std::sin(a40), 1e-9);
}

// The switch value in force when the datum radius is built decides the result: 0 hides the line
// and records no type code, 1 shows it and records 3015. In the last case a confirm changes the
// switch between the arc pick and the position.
TEST_F(Radius, TheDatumSwitchDecidesWhetherTheDatumRadiusShowsItsLine) {
  C_utdim_stdimtyp(3);
  struct Case {
    const char* what;
    int switch_before;
    bool confirm_at_position;  // a confirm there flips the switch
    int hidden;
    int code;  // the type code recorded
  } cases[] = {
      {"switch 0: built in mode 11", 0, false, 1, 0},
      {"switch 1: built in mode 1", 1, false, 0, 3015},
      {"a confirm at the position prompt flips 0 to 1", 0, true, 0, 3015},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set anew for each case, since a confirm in the dialogue changes the word itself and the
    // value would otherwise carry over.
    DMDTA.word(qz::dm::dta::kDatumSwitch) = c.switch_before;
    const ElementPointer a = build->arc(0, 0, 20, 0.0, 3.0);
    dlm::Script s{dlm::confirm(), pick_on(a, 20, 0)};
    if (c.confirm_at_position) s.push_back(dlm::confirm());
    s.push_back(dlm::indicate(10, 40));
    rdia(1, s);
    const ElementPointer d = the_dimension();
    EXPECT_EQ(C_mgqry_getsgt(&d), 13);
    C_fkdm2_dmprim(&d);
    const ElementPointer line = slot_of(0);
    EXPECT_EQ(C_mgqry_gethidb(&line), c.hidden);
    EXPECT_EQ(C_utdim_gt5dimgt(&d), c.code);
    take_out_all(d);
    qz::vmi1::take_out(a);
  }
  DMDTA.word(qz::dm::dta::kDatumSwitch) = 0;
}

TEST_F(Radius, TakeBackLowersTheSeriesCounterAndKeepRaisesItAgain) {
  C_utdim_stdimtyp(3);
  const ElementPointer a = build->arc(0, 0, 20, 0.0, 3.0), b = build->arc(0, 0, 30, 0.0, 3.0);
  // First radius (next is 2); take back (1: message 5); keep (2); a
  // concentric arc (next is 3); take back (2: message 213).
  const DialogueRun r = rdia(1, {dlm::confirm(), pick_on(a, 20, 0), dlm::indicate(10, 40), dlm::confirm(),
                                 dlm::confirm(), pick_on(b, 30, 0), dlm::confirm()});
  const std::vector<int> shown = r.shown();
  const auto first5 = std::find(shown.begin(), shown.end(), 5);
  const auto first213 = std::find(shown.begin(), shown.end(), 213);
  // Both prompts must have been found before their places are compared. Message 5 belongs to
  // taking back the first dimension, 213 to a later one, so their order follows the counter.
  ASSERT_NE(first5, shown.end()) << testing::PrintToString(shown);
  ASSERT_NE(first213, shown.end()) << testing::PrintToString(shown);
  EXPECT_LT(first5, first213);
  EXPECT_EQ(count_of(shown, 5), 1);
  // The script stops at the second take-back prompt. The end there removes the radius of b, and
  // the kept one of a remains.
  EXPECT_EQ(dimensions().size(), 1u) << "the end of the function at the take-back prompt takes the last back";
}

// Each take back with a concentric pick starts again from the dimension
// before the one taken back, also twice running.
TEST_F(Radius, RepeatedTakeBacksInADatumSeriesRunAlongTheDimensionKept) {
  C_utdim_stdimtyp(3);
  DMDTA.word(qz::dm::dta::kDatumSwitch) = 1;
  const ElementPointer a = build->arc(0, 0, 20, 0.0, 3.0), b = build->arc(0, 0, 30, 0.0, 3.0);
  const ElementPointer c = build->arc(0, 0, 40, 0.0, 3.0), d = build->arc(0, 0, 50, 0.0, 3.0);
  // The radius of b is built along that of a. The first take back replaces it with c and the
  // second replaces c with d, so the dimensions of a and d remain, with values 20 and 50.
  rdia(1, {dlm::confirm(), pick_on(a, 20, 0), dlm::indicate(10, 40), pick_on(b, 30, 0), dlm::confirm(),
           pick_on(c, 40, 0), dlm::confirm(), pick_on(d, 50, 0)});
  // Put back before the assertions, because a failing ASSERT leaves the test body at once and
  // would skip it.
  DMDTA.word(qz::dm::dta::kDatumSwitch) = 0;
  auto dims = dimensions();
  ASSERT_EQ(dims.size(), 2u);
  // Sorted by value, so the check does not assume where a replaced dimension stands in the list.
  if (special(dims[0], 0) > special(dims[1], 0)) std::swap(dims[0], dims[1]);
  EXPECT_NEAR(special(dims[0], 0), 20.0, 1e-9);
  EXPECT_NEAR(special(dims[1], 0), 50.0, 1e-9);
  C_fkdm2_dmprim(&dims[1]);
  const ElementPointer line = slot_of(0);
  double p[2] = {}, q[2] = {};
  C_fkdm1_dmendp(&line, p, q);
  const double a40 = std::atan2(40.0, 10.0);
  // The start shows which dimension the step ran on from. Had the last take back started from a
  // radius already removed, the line would begin at 30 or 40 and not at 20.
  const double rp = std::hypot(p[0], p[1]), rq = std::hypot(q[0], q[1]);
  EXPECT_NEAR(rp, 20.0, 1e-9) << "from the kept radius";
  EXPECT_NEAR(rq, 50.0, 1e-9) << "to the picked arc";
  EXPECT_NEAR(std::atan2(q[1], q[0]), a40, 1e-9) << "along it";
}

// A pick the take-back prompt refuses (an arc of another centre, twice)
// shows the prompt again without lowering the counter further: keep leaves
// the series where it was, so the next concentric arc is built at once
// along the kept radius, and a second take back with a concentric pick
// starts again from that radius.
TEST_F(Radius, ARefusedPickAtTheTakeBackPromptLeavesTheSeriesRunningOn) {
  C_utdim_stdimtyp(3);
  DMDTA.word(qz::dm::dta::kDatumSwitch) = 1;
  const ElementPointer a = build->arc(0, 0, 20, 0.0, 3.0), b = build->arc(0, 0, 30, 0.0, 3.0);
  const ElementPointer c = build->arc(0, 0, 40, 0.0, 3.0), d = build->arc(0, 0, 50, 0.0, 3.0);
  const ElementPointer other = build->arc(100, 0, 10, 0.0, 3.0);
  // a and b; take back, twice refused, keep; c; take back with d.
  const DialogueRun r = rdia(1, {dlm::confirm(), pick_on(a, 20, 0), dlm::indicate(10, 40), pick_on(b, 30, 0),
                                 dlm::confirm(), pick_on(other, 110, 0), pick_on(other, 110, 0), dlm::confirm(),
                                 pick_on(c, 40, 0), dlm::confirm(), pick_on(d, 50, 0)});
  DMDTA.word(qz::dm::dta::kDatumSwitch) = 0;
  const std::vector<int> shown = r.shown();
  // Message 5 would appear if each refused pick lowered the counter again and the series fell back
  // to its first dimension.
  EXPECT_EQ(count_of(shown, 5), 0) << "never the first dimension's take back: " << testing::PrintToString(shown);
  EXPECT_EQ(count_of(shown, 212), 2);
  // The four are the first take back, the prompt again after each of the two refusals, and the
  // second take back: 1 + 2 + 1.
  EXPECT_EQ(count_of(shown, 213), 4) << "the take back of a later dimension each time it is asked";
  EXPECT_EQ(count_of(shown, 252) + count_of(shown, 254), 1) << "one position prompt, for the first radius";
  auto dims = dimensions();
  ASSERT_EQ(dims.size(), 3u);
  std::sort(dims.begin(), dims.end(),
            [](const ElementPointer& x, const ElementPointer& y) { return special(x, 0) < special(y, 0); });
  EXPECT_NEAR(special(dims[0], 0), 20.0, 1e-9);
  EXPECT_NEAR(special(dims[1], 0), 30.0, 1e-9);
  EXPECT_NEAR(special(dims[2], 0), 50.0, 1e-9) << "c taken back, d in its place";
  C_fkdm2_dmprim(&dims[2]);
  const ElementPointer line = slot_of(0);
  double p[2] = {}, q[2] = {};
  C_fkdm1_dmendp(&line, p, q);
  const double a40 = std::atan2(40.0, 10.0);
  // The radius of c was built from 30 to 40 and then taken back. Its replacement d must start at
  // 30 again, the end of the radius of b.
  EXPECT_NEAR(std::hypot(p[0], p[1]), 30.0, 1e-9) << "from the radius kept";
  EXPECT_NEAR(std::hypot(q[0], q[1]), 50.0, 1e-9) << "to the picked arc";
  EXPECT_NEAR(std::atan2(q[1], q[0]), a40, 1e-9) << "along it";
}

TEST_F(Radius, AFailedBuildOfADatumStepRestartsTheSeries) {
  C_utdim_stdimtyp(3);
  const ElementPointer a = build->arc(0, 0, 20, 0.0, 3.0);
  // The same arc again: the second radius would end where the first does.
  const DialogueRun r =
      rdia(1, {dlm::confirm(), pick_on(a, 20, 0), dlm::indicate(10, 40), pick_on(a, 20, 0), pick_on(a, 20, 0),
               dlm::indicate(40, 10)});
  // The first pass places a radius towards (10, 40), and the repeated pick of the same arc is
  // refused. The third pick begins a new series, so it needs a position, (40, 10), and gives the
  // second dimension.
  const auto dims = dimensions();
  ASSERT_EQ(dims.size(), 2u);
  const std::vector<int> shown = r.shown();
  // After the refusal the arc prompt of the series, then the position
  // prompt of a first radius.
  EXPECT_EQ(count_of(shown, 252) + count_of(shown, 254), 2) << testing::PrintToString(shown);
  C_fkdm2_dmprim(&dims[1]);
  const auto end = line_far_end(0, 0);
  // The second line must follow its own position and not the first radius: it ends at about
  // (19.403, 4.851).
  const double a10 = std::atan2(10.0, 40.0);
  EXPECT_NEAR(end[0], 20 * std::cos(a10), 1e-9);
  EXPECT_NEAR(end[1], 20 * std::sin(a10), 1e-9);
}

TEST_F(Radius, AFullModelAtTheBuildReturnsToTheArcPrompt) {
  const ElementPointer arc = build->arc(0, 0, 10, 0.0, 3.0);
  qz::vmi1::fail_store(1);
  const DialogueRun r = rdia(1, {pick_on(arc, 10, 0), dlm::indicate(5, 15)});
  // The forced failure is switched off right after the run, so it affects nothing but the build
  // inside the dialogue.
  qz::vmi1::fail_store(0);
  EXPECT_TRUE(dimensions().empty());
  const std::vector<int> shown = r.shown();
  ASSERT_GE(shown.size(), 2u);
  // The last prompt shown is the one for an arc, so the command went on after the failed build. It
  // then ended by the scripted end, hence event 6.
  EXPECT_EQ(shown.back(), 1) << testing::PrintToString(shown);
  EXPECT_EQ(last_event, 6);
}

TEST_F(Radius, AFullModelAtTheBuildEndsTheAutomaticRunWith100) {
  const ElementPointer arc = build->arc(0, 0, 10, 0.0, 3.0);
  qz::vmi1::fail_store(1);
  // No end is scripted: in the automatic run the failed build has to finish the command by itself.
  // In mode 1 the same failure returns to the arc prompt.
  automatic({pick_on(arc, 10, 0), dlm::indicate(5, 15)}, false);
  qz::vmi1::fail_store(0);
  EXPECT_EQ(last_event, 100);
  EXPECT_TRUE(dimensions().empty());
}

TEST_F(Radius, ThePreviewBuildsAndRemovesOneDimensionPerMove) {
  const ElementPointer arc = build->arc(0, 0, 10, 0.0, 3.0);
  const DialogueRun r = rdia(1, {pick_on(arc, 10, 0), dlm::move(5, 20), dlm::move(-5, 20), dlm::indicate(5, 15)});
  // Two moves give two previews, each with one element built. The single dimension left after the
  // indicate shows that neither preview stayed in the model.
  ASSERT_EQ(r.previews.size(), 2u);
  for (const auto& p : r.previews) {
    EXPECT_EQ(p.result, 1);
    EXPECT_EQ(p.elements.size(), 1u);
  }
  EXPECT_EQ(dimensions().size(), 1u);
}

TEST_F(Radius, ThePreviewAnswers10000OnAFullModel) {
  const ElementPointer arc = build->arc(0, 0, 10, 0.0, 3.0);
  // The arc is built before the room is limited, so what fails for lack of room is the preview of
  // the dimension and not the preparation.
  room_for_nine_elements();
  const DialogueRun r = rdia(1, {pick_on(arc, 10, 0), dlm::move(5, 20)});
  ASSERT_EQ(r.previews.size(), 1u);
  // A preview that is built answers 1; 10000 reports that it could not be.
  EXPECT_EQ(r.previews[0].result, 10000);
}

}  // namespace
}  // namespace qz::test
