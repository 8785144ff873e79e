// End-to-end tests of the move edit of a dimension through the scripted
// dialogue: the picks it passes over (the edited dimension itself, plain
// elements), a confirm without a pick, the traversal it puts back, and on
// dimensions the builders make: a shared witness line hidden, a datum
// dimension only moved, angles of one centre on one arc, a curve dimension
// and a radius lined up where its line crosses the picked line ahead of its
// centre, or else at the kept distance to the picked line's middle. Also,
// on a built dimension, the stretch of a text height change that goes
// through the move.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <algorithm>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "QZDM/dm_change_fixture.h"
#include "support/curve_fixture.h"
#include "qzdlm.h"
#include "qzincl_dim.h"
#include "qzvmi1.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

class MoveEdit : public DimChange {
 protected:
  // Runs one pass of the edit on `dim`; its event.
  int run_pass(const ElementPointer& dim, int pass, dlm::Script script, DialogueRun* run_out = nullptr) {
    int event = -1;
    DialogueRun run = run_dialogue([&] {
      C_fkdm2_mvdim2(&dim, &event, pass);
      return 1;
    }, std::move(script));
    if (run_out != nullptr) *run_out = std::move(run);
    return event;
  }
};

TEST_F(MoveEdit, PicksThatAreNoOtherDimensionWaitAgainAndConfirmEnds) {
  const Straight d = straight(30.0, kFrame + "30" + kFrame);
  const ElementPointer plain = line(0, 0, 50, 40, 50);
  const std::string before = dump_model(model);
  C_mgoper_sttrvs(7, 0, 0, 0, 0, 0, 0, 0, 0);
  for (int pass : {0, 1}) {
    SCOPED_TRACE(pass);
    DialogueRun run;
    const int event = run_pass(d.set, pass, {dlm::pick(d.set, 15, 20), dlm::pick(plain, 20, 50), dlm::confirm()}, &run);
    EXPECT_EQ(event, 4);
    EXPECT_EQ(run.shown(), (std::vector<int>{pass == 1 ? 218 : 205}));
    ASSERT_EQ(run.waits.size(), 3u) << "one wait per pick, then the confirm";
    for (const auto& w : run.waits) EXPECT_EQ(w.mask, 9);
    EXPECT_EQ(dump_model(model), before) << "nothing changed";
    const qz::vmi1::Selection after = qz::vmi1::selection();
    EXPECT_EQ(after.classes[0], 7) << "the traversal selection is put back";
    EXPECT_EQ(after.classes[1], 0);
    EXPECT_EQ(C_mgoper_rsttrv(2), 1) << "and nothing left pushed";
  }
  // The end of the function ends the pass as well.
  EXPECT_EQ(run_pass(d.set, 0, {dlm::end()}), 6);
  EXPECT_EQ(dump_model(model), before);
}

// ---- lining up, on dimensions the builders make ----

class MoveEditBuilt : public MoveEdit {
 protected:
  static ElementPointer member_of(const ElementPointer& set, std::size_t k) {
    C_fkdm2_dmprim(&set);
    return qz::dm::slot(k);
  }
};

TEST_F(MoveEditBuilt, SharedWitnessLineIsHiddenOnTheEditedDimension) {
  const ElementPointer edited = made(1, {15, 20, 30, 0, 0, 30, 0, 0, -1});
  const ElementPointer picked = made(1, {45, 30, 30, 30, 0, 60, 0, 0, -1});
  const std::string picked_before = [&] {
    std::string s;
    for (const ElementPointer& m : members(picked)) s += std::to_string(m.index) + ":" + std::to_string(reals(m)[2]) + " ";
    return s;
  }();
  DialogueRun run;
  EXPECT_EQ(run_pass(edited, 0, {dlm::pick(picked, 45, 30)}, &run), 0);
  EXPECT_TRUE(run.sound());
  const ElementPointer line1 = member_of(edited, qz::dm::kSlotLine);
  double p1[2], p2[2];
  C_fkdm1_dmendp(&line1, p1, p2);
  EXPECT_NEAR(p1[1], 30.0, 1e-9) << "on the picked dimension's line";
  EXPECT_NEAR(p2[1], 30.0, 1e-9);
  const ElementPointer w1 = member_of(edited, qz::dm::kSlotWitness1), w2 = member_of(edited, qz::dm::kSlotWitness2);
  EXPECT_FALSE(C_mgqry_gethidb(&w1) == 1);
  EXPECT_TRUE(C_mgqry_gethidb(&w2) == 1) << "the witness line at x = 30 doubles the picked one's";
  const ElementPointer t = member_of(edited, qz::dm::kSlotText);
  EXPECT_NEAR(position(t)[0], 15.0, 1e-9) << "the text keeps its place along the line";
  EXPECT_NEAR(special(edited, 0), 30.0, 1e-12);
  std::string picked_after;
  for (const ElementPointer& m : members(picked)) picked_after += std::to_string(m.index) + ":" + std::to_string(reals(m)[2]) + " ";
  EXPECT_EQ(picked_after, picked_before) << "the picked dimension stays";
  EXPECT_MODEL_SOUND(model);
}

TEST_F(MoveEditBuilt, DatumDimensionIsOnlyMoved) {
  // Two identical datum dimensions: one through the edit, one moved
  // directly to the position the pick gives (the picked dimension's text
  // place); their members end alike.
  for (int subtype : {9, 10}) {
    SCOPED_TRACE(subtype);
    const std::vector<double> def = {0, 20, 20, 0, 20, 0, 0, 0, -1};
    const ElementPointer edited = made(subtype, def), twin = made(subtype, def);
    const ElementPointer picked = made(1, {15, 40, 30, 0, 0, 30, 0, 0, -1});
    ASSERT_EQ(run_pass(edited, 0, {dlm::pick(picked, 25, 35)}), 0);
    double position_[2] = {15, 40}, previous[2] = {0, 0};
    int status = -1;
    C_fkdm2_dmprim(&twin);
    C_fkdm2_movdim(1, &twin, position_, previous, &status);
    ASSERT_EQ(status, 0);
    const auto a = members(edited), b = members(twin);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 1; i < a.size(); ++i) {
      if (C_mgqry_getgt(&a[i]) == 1000) {
        EXPECT_EQ(position(a[i]), position(b[i]));
      } else {
        EXPECT_EQ(reals(a[i]), reals(b[i])) << "member " << i;
      }
    }
  }
}

TEST_F(MoveEditBuilt, AnglesOfOneCentreShareTheirArc) {
  // Two angle dimensions about the origin: legs 0 and q at radius 10 (the
  // edited one), legs q and 2q at radius 20. The edited one moves onto the
  // picked one's arc, and its witness line along the shared leg q is
  // hidden.
  const double q = std::numbers::pi / 4;
  const ElementPointer edited = made(7, {10 * std::cos(q / 2), 10 * std::sin(q / 2), 45, 30, 0, 30 * std::cos(q),
                                         30 * std::sin(q), 0, q, 0, 0});
  const ElementPointer picked = made(7, {20 * std::cos(1.5 * q), 20 * std::sin(1.5 * q), 45, 30 * std::cos(q),
                                         30 * std::sin(q), 0, 30, q, 2 * q, 0, 0});
  const double r_picked = reals(member_of(picked, qz::dm::kSlotLine))[2];
  ASSERT_NEAR(r_picked, 20.0, 1e-9);
  DialogueRun run;
  ASSERT_EQ(run_pass(edited, 0, {dlm::pick(picked, 20 * std::cos(1.5 * q), 20 * std::sin(1.5 * q))}, &run), 0);
  EXPECT_TRUE(run.sound());
  const auto arc_edited = reals(member_of(edited, qz::dm::kSlotLine));
  EXPECT_NEAR(arc_edited[2], r_picked, 1e-9) << "on the picked arc";
  EXPECT_NEAR(arc_edited[0], 0.0, 1e-9);
  EXPECT_NEAR(arc_edited[1], 0.0, 1e-9);
  EXPECT_NEAR(special(edited, 0), 45.0, 1e-9);
  const ElementPointer w2 = member_of(edited, qz::dm::kSlotWitness2);
  EXPECT_EQ(C_mgqry_gethidb(&w2), 1) << "the witness line on the shared leg";
  EXPECT_MODEL_SOUND(model);
}

TEST_F(MoveEditBuilt, CurveDimensionGoesOntoThePickedLine) {
  // A curve dimension along a straight spline on y = 0 at distance 5 is
  // rebuilt through the curve dimension's own rebuild onto the line y = 12
  // (x from 0 to 30) of a horizontal dimension. Its text goes to the kept
  // distance: from the first end of its line, (0, 5) before and (0, 12)
  // after, to the middle (15, 12) of the picked line is sqrt(15^2 + 7^2)
  // = sqrt(274), taken along the new line from (0, 12) toward the picked
  // line's end nearer (0, 5), which is (0, 12) itself: the line's own
  // direction.
  const ElementPointer curve = member(15, 0, straight_cubic_reals({{0.0, 0.0}, {10.0, 0.0}, {20.0, 0.0}}));
  std::array<double, 11> def{10.0, 5.0, 20.0, 1.0, 0.0, 2.0, 1.0};
  std::memcpy(&def[7], &curve, sizeof curve);
  ElementPointer edited{model, 0};
  int status = -1;
  C_fkdm2_makdms(1, def.data(), &edited, &status);
  ASSERT_EQ(status, 0);
  const ElementPointer picked = made(1, {15, 12, 30, 0, -10, 30, -10, 0, -1});
  DialogueRun run;
  ASSERT_EQ(run_pass(edited, 0, {dlm::pick(picked, 15, 12)}, &run), 0);
  EXPECT_TRUE(run.sound());
  const ElementPointer offset = member_of(edited, qz::dm::kSlotLine);
  double p1[2], p2[2];
  C_fkdm1_dmendp(&offset, p1, p2);
  EXPECT_NEAR(p1[1], 12.0, 1e-6) << "the offset curve runs on the picked line";
  EXPECT_NEAR(p2[1], 12.0, 1e-6);
  const auto at = position(member_of(edited, qz::dm::kSlotText));
  EXPECT_NEAR(at[0], std::sqrt(274.0), 1e-6);
  EXPECT_NEAR(at[1], 12.0, 1e-6);
  C_fkdm2_dmprim(&edited);
  EXPECT_EQ(C_fkdm2_dmchck(&edited), 0);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(MoveEditBuilt, WiderTextLengthensTheExtensionThroughTheMove) {
  // A horizontal dimension whose text stands beyond its end has an
  // extension line (slot 1); a larger text height places the dimension
  // again through its text (the stretch goes through the move), and the
  // extension reaches farther.
  const ElementPointer set = made(1, {15, 20, 30, 0, 0, 30, 0, 0, -1});
  double beyond[2] = {45, 20}, previous[2] = {0, 0};
  int status = -1;
  C_fkdm2_movdim(1, &set, beyond, previous, &status);
  ASSERT_EQ(status, 0);
  const ElementPointer ext = member_of(set, qz::dm::kSlotExtension);
  ASSERT_NE(ext.index, 0);
  const ElementPointer text = member_of(set, qz::dm::kSlotText);
  const double half0 = half_width(text);
  double a1[2], a2[2];
  C_fkdm1_dmendp(&ext, a1, a2);
  // The extension runs from the dimension line's end on the text's side
  // out to the text.
  EXPECT_NEAR(a1[0], 30.0, 1e-6);
  const double reach0 = a2[0];
  double point[4] = {2 * parameters(text).reals[0], 0, 0, 0};
  int value[2] = {0, 0};
  C_fkdm2_dmprim(&set);
  C_fkdm1_chgdim(8, &set, point, value, &status);
  ASSERT_EQ(status, 0);
  const ElementPointer ext_now = member_of(set, qz::dm::kSlotExtension);
  ASSERT_NE(ext_now.index, 0);
  C_fkdm1_dmendp(&ext_now, a1, a2);
  const double half1 = half_width(member_of(set, qz::dm::kSlotText));
  ASSERT_GT(half1, half0);
  // Half the text width plus the gap of QZPF2 byte 192 times the height.
  const double gap_change = QZPF2.real(192) * (point[0] - point[1]);
  EXPECT_NEAR(a1[0], 30.0, 1e-6);
  EXPECT_NEAR(a2[0], reach0 + (half1 - half0) + gap_change, 1e-6);
  EXPECT_MODEL_SOUND(model);
}

TEST_F(MoveEditBuilt, RadiusKeepsItsDirectionOntoAPickedLineAheadOfOrBehindItsCentre) {
  // A radius of 5 about the origin pointing at 45 degrees, lined up with a
  // horizontal dimension whose line runs from (0, y) to (30, y). Its line
  // keeps its direction. On y = 30 that line crosses the picked one ahead
  // of the centre, at (30, 30), and the text goes there. On y = -30 its
  // carrier meets the picked line only behind the centre, at (-30, -30):
  // the text goes to the kept distance, from the centre to the picked
  // line's middle (15, -30), sqrt(15^2 + 30^2), toward its second end.
  struct Case {
    const char* what;
    double y;
    std::array<double, 2> text;
  };
  const double kept = std::sqrt(15.0 * 15.0 + 30.0 * 30.0) * std::sqrt(0.5);
  const Case cases[] = {
      {"crossing ahead of the centre", 30.0, {30.0, 30.0}},
      {"crossing behind the centre", -30.0, {kept, kept}},
  };
  const double c = std::cos(std::numbers::pi / 4);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const ElementPointer edited = made(5, {7 * c, 7 * c, 5, 5 * c, 5 * c, 0, 0, 5});
    const ElementPointer picked = made(1, {15, k.y, 30, 0, k.y - 10, 30, k.y - 10, 0, -1});
    double q1[2], q2[2];
    const ElementPointer pl = member_of(picked, qz::dm::kSlotLine);
    C_fkdm1_dmendp(&pl, q1, q2);
    ASSERT_NEAR(q1[0], 0.0, 1e-9);
    ASSERT_NEAR(q1[1], k.y, 1e-9);
    ASSERT_NEAR(q2[0], 30.0, 1e-9);
    ASSERT_NEAR(q2[1], k.y, 1e-9);
    DialogueRun run;
    ASSERT_EQ(run_pass(edited, 0, {dlm::pick(picked, 15, k.y)}, &run), 0);
    EXPECT_TRUE(run.sound());
    double p1[2], p2[2];
    const ElementPointer l = member_of(edited, qz::dm::kSlotLine);
    C_fkdm1_dmendp(&l, p1, p2);
    EXPECT_NEAR(p1[0], 0.0, 1e-9) << "the centre stays";
    EXPECT_NEAR(p1[1], 0.0, 1e-9);
    EXPECT_NEAR(std::atan2(p2[1] - p1[1], p2[0] - p1[0]), std::numbers::pi / 4, 1e-9);
    const auto at = position(member_of(edited, qz::dm::kSlotText));
    EXPECT_NEAR(at[0], k.text[0], 1e-6);
    EXPECT_NEAR(at[1], k.text[1], 1e-6);
    EXPECT_MODEL_SOUND(model);
  }
}

TEST_F(MoveEditBuilt, RadiusAndDiameterAgainstAStraightPickedLine) {
  // The picked dimension is horizontal, its line on y = `picked_y` from x = 0
  // to 30 (middle (15, picked_y)). Where the rebuilt dimension's own line
  // crosses that line its text goes there; a line that runs along the
  // picked one crosses it nowhere, and the text goes to the kept distance
  // from the centre to that middle, along the line toward its second end.
  struct Case {
    const char* what;
    int subtype;
    std::vector<double> def;
    double picked_y;
    std::array<double, 2> pick, text;
  };
  const Case cases[] = {
      // Diameter of 20 about (2, 0), rebuilt through the foot (15, 30) of
      // the pick on y = 30: its line through the centre crosses y = 30 there.
      {"diameter, crossing", 6, {25, 5, 20, 12, 0, 2, 0, 10, 0, 0, 0}, 30, {15, 30}, {15, 30}},
      // Radius of 5 about the origin along +x, on the picked line y = 0
      // itself: no crossing, the kept distance 15 toward its second end.
      {"radius along the picked line", 5, {7, 0, 5, 5, 0, 0, 0, 5}, 0, {20, 0}, {15, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ElementPointer edited = made(c.subtype, c.def);
    const ElementPointer picked = made(1, {15, c.picked_y, 30, 0, c.picked_y - 10, 30, c.picked_y - 10, 0, -1});
    DialogueRun run;
    ASSERT_EQ(run_pass(edited, 0, {dlm::pick(picked, c.pick[0], c.pick[1])}, &run), 0);
    EXPECT_TRUE(run.sound());
    const auto at = position(member_of(edited, qz::dm::kSlotText));
    EXPECT_NEAR(at[0], c.text[0], 1e-6);
    EXPECT_NEAR(at[1], c.text[1], 1e-6);
    // The text lies on the rebuilt line through the centre.
    double p1[2], p2[2];
    const ElementPointer l = member_of(edited, qz::dm::kSlotLine);
    C_fkdm1_dmendp(&l, p1, p2);
    const double centre[2] = {c.def[5], c.def[6]};
    const double cross = (p2[0] - p1[0]) * (at[1] - centre[1]) - (p2[1] - p1[1]) * (at[0] - centre[0]);
    EXPECT_NEAR(cross, 0.0, 1e-6);
    EXPECT_MODEL_SOUND(model);
  }
}

}  // namespace
}  // namespace qz::test
